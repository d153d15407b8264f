#pragma once
// Bridges Windows locale ids, which several servers report, to collations.

#include "platform/zyncore/Collation.h"
#include "platform/zyncore/TString.h"

#include <cstdint>

class CollationAdapter {
public:
    // The Windows locale id of a locale name ("en-US", "en_US", "de"), or fallback when there is none.
    static std::uint32_t LCIDFromLocale(const TString& locale, std::uint32_t fallback);
    // The collation of a locale id ("LEN_RUS" for 1033): ignoreCase non-zero asks for strength 2; the
    // code is the collation's 16-bit code. An unknown id gives the unknown collation.
    static Collation GetCollation(std::uint32_t lcid, int ignoreCase, std::uint16_t code);
    // The same for a locale already written as a short collation name ("LFR", "LROOT").
    static Collation GetCollation(const TString& icuShortName, int ignoreCase, std::uint16_t code);
};
