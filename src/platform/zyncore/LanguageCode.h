#pragma once
// Languages of the user interface and the repository, as ISO texts ("en_US"). The user's language
// comes from LC_ALL, LC_MESSAGES or LANG; the supported languages are a fixed list with en_US first.

#include "platform/zyncore/TString.h"

class LanguageCode {
public:
    // The identifier of the user's default language.
    static constexpr int kUserDefaultLanguage = 0x400;

    explicit LanguageCode(TString isoString) : m_isoString(std::move(isoString)) {}

    // The supported language closest to the one the identifier names: same language and country,
    // else same language, else the default. Only the user's default identifier is known.
    static LanguageCode GetClosestSupportedLanguageCode(int languageId);
    // The user's interface language, made a supported one.
    static LanguageCode GetUILanguageCode();
    static TString GetDefaultISOString();

    const TString& GetISOString() const { return m_isoString; }

private:
    TString m_isoString;
};
