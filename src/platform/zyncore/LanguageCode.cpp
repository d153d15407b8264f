/*
 * Chooses the interface language from the process environment. UserLocale reduces the locale
 * variables to a text such as "de_DE", and ClosestSupported maps that text onto the supported
 * list, falling back to the default when nothing fits.
 */
#include "platform/zyncore/LanguageCode.h"

#include <cstdlib>
#include <string>

namespace {

constexpr const char16_t* kSupported[] = {u"en_US", u"de_DE", u"es_ES", u"fr_FR", u"ja_JP",
                                          u"ko_KR", u"pt_BR", u"zh_CN", u"zh_TW", u"en_GB"};

// "de_DE.UTF-8@euro" gives "de_DE"; "C" and "POSIX" give nothing.
TString UserLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is set and not empty decides: LC_ALL=C gives no locale even when
        // LANG names one.
        if (!value || !*value)
            continue;
        std::string text(value);
        text = text.substr(0, text.find_first_of(".@"));
        if (text == "C" || text == "POSIX")
            return TString();
        return TString::fromUtf8(text);
    }
    return TString();
}

TString ClosestSupported(const TString& locale) {
    if (locale.empty())
        return LanguageCode::GetDefaultISOString();
    for (const char16_t* supported : kSupported)
        if (locale.compare(supported, TString::CaseInsensitive) == 0)
            return supported;
    // Only the language is compared now, and the list order breaks ties: "de_AT" gives de_DE,
    // "en_AU" gives en_US because it stands before en_GB.
    const TString language = locale.section(u"_", 0, 0);
    for (const char16_t* supported : kSupported)
        if (TString(supported).section(u"_", 0, 0).compare(language, TString::CaseInsensitive) == 0)
            return supported;
    return LanguageCode::GetDefaultISOString();
}

} // namespace

LanguageCode LanguageCode::GetClosestSupportedLanguageCode(int languageId) {
    return LanguageCode(languageId == kUserDefaultLanguage ? ClosestSupported(UserLocale())
                                                           : GetDefaultISOString());
}

LanguageCode LanguageCode::GetUILanguageCode() {
    return LanguageCode(ClosestSupported(UserLocale()));
}

TString LanguageCode::GetDefaultISOString() {
    return u"en_US";
}
