/*
 * Hands out one shared list of attribute names, built on first use.
 */
#include "platform/zynmixins/GoogleBigQueryFormatterHelpers.h"

const std::vector<TString>& GoogleBigQueryFormatterHelpers::GetSecretKeys() {
    static const std::vector<TString> keys{u"REFRESHTOKEN", u"CLIENTID", u"CLIENTSECRET", u"ACCESSTOKEN"};
    return keys;
}
