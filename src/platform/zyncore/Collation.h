#pragma once
// How a database orders and compares text: an ICU short collation name ("LDE_S2", "LEN_RUS", "LROOT",
// "LZH_S2_ZHANS"), or one of our two names "binary" (code-unit order) and "unknown" (nothing known).
// It also carries a 16-bit code that the connector gives it (a character-set form or number).
// Copying is cheap: the parsed name lives in a process-wide table and is never freed.

#include "platform/zyncore/TString.h"

#include <cstdint>

struct CollationInfo;

class Collation {
public:
    static const Collation s_unknown;

    // The unknown collation.
    constexpr Collation() noexcept = default;
    // Name components are case-insensitive ("lde_s2" is "LDE_S2"); "binary" and "unknown" name ours.
    // A name that is no short collation name is kept as a name that only equals itself.
    Collation(const TString& icuShortName, std::uint16_t flags);

    // The canonical name: the components upper-case in the given order, or "binary" / "unknown".
    const TString& GetName() const noexcept;
    std::uint16_t GetFlags() const noexcept { return m_flags; }
    // The ICU locale id the name stands for ("de", "en_US", "zh_Hans", "root"); empty for ours.
    const TString& GetLocale() const noexcept;
    // For the log: "German, case-insensitive", "English (United States)", "binary", "unknown".
    TString GetDescription() const;
    // English and lower case: "german", "root" for LROOT; empty for binary and unknown.
    const TString& GetDisplayLanguage() const noexcept;
    // English and lower case: "united states"; empty when the name has no region.
    const TString& GetDisplayCountry() const noexcept;

    // False at strength 1 or 2 (S1, S2) unless the case level is on (EO); true otherwise, for binary
    // and for unknown.
    bool IsCaseSensitive() const noexcept;
    bool IsBinary() const noexcept;
    bool IsUnknown() const noexcept { return m_info == nullptr; }
    // Orders text the same way: the same components once defaults are filled in (LEN = LEN_S3). The
    // code is not compared.
    bool IsEquivalent(const Collation& other) const noexcept;
    bool IsEquivalentToBinary() const noexcept { return IsBinary(); }

    // Same canonical name and code.
    bool operator==(const Collation& other) const noexcept {
        return m_info == other.m_info && m_flags == other.m_flags;
    }

private:
    const CollationInfo* m_info = nullptr;
    std::uint16_t m_flags = 0;
};

inline constexpr Collation Collation::s_unknown{};

const Collation& GetUnknownCollation() noexcept;
const Collation& GetBinaryCollation();
