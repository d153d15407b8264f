/*
 * Passes TString text through ICU and back, turning ICU's failures in the locale lookups into 0 or
 * an empty string.
 */
#include "platform/zyncore/ICUUtils.h"

#include <unicode/locid.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

TString ICUUtils::StrToUpper(const TString& text) {
    icu::UnicodeString u(text.data(), static_cast<int32_t>(text.size()));
    // The root locale keeps the result independent of the process's locale; Turkish rules would
    // map "i" differently.
    u.toUpper(icu::Locale::getRoot());
    return TString(std::u16string(u.getBuffer(), static_cast<std::size_t>(u.length())));
}

std::uint32_t ICUUtils::GetLCID(const TString& locale) {
    std::string id = locale.trimmed().toStdString();
    if (id.empty())
        return 0;
    // A hyphen marks a language tag, which is first rewritten as an ICU id: "en-US" becomes
    // "en_US".
    if (id.find('-') != std::string::npos) {
        char buf[ULOC_FULLNAME_CAPACITY];
        int32_t parsed = 0;
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = uloc_forLanguageTag(id.c_str(), buf, sizeof buf, &parsed, &status);
        if (U_FAILURE(status) || n <= 0 || n >= static_cast<int32_t>(sizeof buf))
            return 0;
        id.assign(buf, static_cast<std::size_t>(n));
    }
    return uloc_getLCID(id.c_str());
}

TString ICUUtils::GetLocaleForLCID(std::uint32_t lcid) {
    if (lcid == 0)
        return {};
    char buf[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = uloc_getLocaleForLCID(lcid, buf, sizeof buf, &status);
    // U_FAILURE does not cover warnings, so the fallback to a default locale is tested separately
    // and treated as unknown.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || n <= 0 ||
        n >= static_cast<int32_t>(sizeof buf))
        return {};
    return TString::fromUtf8(std::string_view(buf, static_cast<std::size_t>(n)));
}
