/*
 * Builds its list of attribute names on the first call and returns that same list afterwards.
 */
#include "platform/zynmixins/GoogleAnalyticsFormatterHelpers.h"

const std::vector<TString>& GoogleAnalyticsFormatterHelpers::GetSecretKeys() {
    static const std::vector<TString> keys{u"REFRESHTOKEN", u"CLIENTID", u"CLIENTSECRET", u"ACCESSTOKEN",
                                           u"id-token"};
    return keys;
}
