/*
 * Rewrites a UNC path as an https address by turning its slashes and replacing the leading pair.
 */
#include "platform/zynmixins/PowerPivotConnectionHelpers.h"

bool PowerPivotConnectionHelpers::UNCToHTTP(const TString& unc, TString& url) {
    const TString path = unc.trimmed().replaced(u"\\", u"/");
    if (!path.startsWith(u"//"))
        return false;
    const TString rest = path.mid(2);
    const int slash = rest.Find(u'/');
    const TString host = slash < 0 ? rest : rest.left(slash);
    // "///share" leaves "/share", whose host part is empty.
    if (host.isEmpty())
        return false;
    url = u"https://" + rest;
    return true;
}
