/*
 * Turns a marked hex name back into text, checking the marker, then the digits, then the UTF-8.
 * The output is assigned only after all checks pass: "%HEX%C3A9" gives "é", while an odd digit
 * count fails.
 */
#include "platform/zyncore/HexEncodedString.h"

#include <string>
#include <unicode/utf8.h>

namespace {

constexpr std::u16string_view kMarker = u"%HEX%";

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

bool IsValidUtf8(const std::string& bytes) {
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        // U8_NEXT advances i past the sequence and sets c negative when it is ill-formed; the
        // explicit length lets zero bytes through.
        U8_NEXT(s, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

} // namespace

bool DecodeHexEncodedString(const TString& text, TString& out) {
    const std::u16string_view s = text;
    // The marker is case-sensitive, although the digits are not.
    if (s.substr(0, kMarker.size()) != kMarker)
        return false;
    const std::u16string_view digits = s.substr(kMarker.size());
    if (digits.empty() || digits.size() % 2 != 0)
        return false;
    std::string bytes;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = HexDigit(digits[i]);
        const int low = HexDigit(digits[i + 1]);
        if (high < 0 || low < 0)
            return false;
        // "C3" gives 12 * 16 + 3 = 195.
        bytes += static_cast<char>(high * 16 + low);
    }
    if (!IsValidUtf8(bytes))
        return false;
    out = TString::fromUtf8(bytes);
    return true;
}
