/*
 * Translates between Windows locale ids and collations. An id is first turned into a locale name,
 * whose language, region and script are then reassembled as an ICU short name. Both GetCollation
 * overloads end in the one taking a name, which adds the strength before the Collation constructor
 * normalises the case.
 */
#include "platform/zyncore/CollationAdapter.h"

#include "platform/zyncore/ICUUtils.h"

#include <unicode/uloc.h>

std::uint32_t CollationAdapter::LCIDFromLocale(const TString& locale, std::uint32_t fallback) {
    const std::uint32_t lcid = ICUUtils::GetLCID(locale);
    // ICUUtils answers 0 when it finds no id.
    return lcid != 0 ? lcid : fallback;
}

Collation CollationAdapter::GetCollation(std::uint32_t lcid, int ignoreCase, std::uint16_t code) {
    const std::string locale = ICUUtils::GetLocaleForLCID(lcid).toStdString();
    if (locale.empty())
        return GetUnknownCollation();
    char part[ULOC_FULLNAME_CAPACITY];
    // Every call reuses the buffer, so the result is copied out at once. Failure, absence and a
    // result that fills the buffer all read as empty.
    auto get = [&](int32_t (*fn)(const char*, char*, int32_t, UErrorCode*)) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = fn(locale.c_str(), part, sizeof part, &status);
        return U_FAILURE(status) || n <= 0 || n >= static_cast<int32_t>(sizeof part)
                   ? TString()
                   : TString::fromUtf8(std::string_view(part, static_cast<std::size_t>(n)));
    };
    const TString language = get(uloc_getLanguage);
    if (language.empty())
        return GetUnknownCollation();
    TString name = u"L" + language;
    const TString region = get(uloc_getCountry);
    if (!region.empty())
        name += u"_R" + region;
    const TString script = get(uloc_getScript);
    if (!script.empty())
        name += u"_Z" + script;
    return GetCollation(name, ignoreCase, code);
}

Collation CollationAdapter::GetCollation(const TString& icuShortName, int ignoreCase, std::uint16_t code) {
    TString name = icuShortName;
    // A strength already in the name wins: "LFR" becomes "LFR_S2", but "LFR_S1" stays as it is.
    if (ignoreCase != 0 && !name.toUpper().contains(u"_S"))
        name += u"_S2";
    return Collation(name, code);
}
