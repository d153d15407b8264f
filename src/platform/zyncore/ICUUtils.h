#pragma once
// Small ICU services over TString: full upper-casing and Windows locale ids.

#include "platform/zyncore/TString.h"

#include <cstdint>

class ICUUtils {
public:
    // Full Unicode upper-casing in the root locale ("ß" becomes "SS").
    static TString StrToUpper(const TString& text);
    // The Windows locale id of an ICU locale id ("en_US") or a language tag ("en-US"); 0 when unknown.
    static std::uint32_t GetLCID(const TString& locale);
    // The ICU locale id of a Windows locale id ("en_US" for 1033); empty when unknown.
    static TString GetLocaleForLCID(std::uint32_t lcid);
};
