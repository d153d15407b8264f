/*
 * Parses a dotted version out of text into a list of 32-bit parts, then compares and prints that
 * list. Parts beyond the end read as 0 through GetPart, which lets compare and GetAsString treat
 * short versions as if padded with zeros.
 */
#include "platform/zyncore/VersionNumber.h"

#include <algorithm>
#include <limits>

namespace {

bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

} // namespace

// Skips whole blank-separated words, then reads digit runs joined by either separator. With
// skipWords 1 and '.' as separator, "Name 12.3 beta" gives 12 and 3; text that does not start with
// a digit after the skip gives no parts.
VersionNumber::VersionNumber(const TString& text, char16_t sep1, char16_t sep2, int skipWords) {
    const std::u16string& s = text.str();
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < s.size() && IsBlank(s[i]))
            ++i;
    };
    skipBlanks();
    for (int w = 0; w < skipWords && i < s.size(); ++w) {
        while (i < s.size() && !IsBlank(s[i]))
            ++i;
        skipBlanks();
    }
    while (i < s.size() && IsAsciiDigit(s[i])) {
        std::uint64_t value = 0;
        while (i < s.size() && IsAsciiDigit(s[i])) {
            // Clamping at each digit keeps the 64-bit product from overflowing, however long the
            // run: 4294967296 is stored as 4294967295.
            value = std::min<std::uint64_t>(value * 10 + (s[i] - u'0'),
                                            std::numeric_limits<std::uint32_t>::max());
            ++i;
        }
        m_parts.push_back(static_cast<std::uint32_t>(value));
        // A blank never joins parts: it ends the version text.
        if (i + 1 >= s.size())
            break;
        // A separator counts only with a digit behind it, so "5.1.x" ends after 5 and 1.
        const bool joins = (s[i] == sep1 || s[i] == sep2) && !IsBlank(s[i]);
        if (joins && IsAsciiDigit(s[i + 1]))
            ++i;
        else
            break;
    }
}

std::uint32_t VersionNumber::GetPart(int index) const {
    return index >= 0 && index < GetPartCount() ? m_parts[static_cast<std::size_t>(index)] : 0;
}

// Only shortens: an n beyond the current count changes nothing, and a negative n clears the list.
VersionNumber& VersionNumber::Truncate(int n) {
    if (n < 0)
        n = 0;
    if (static_cast<std::size_t>(n) < m_parts.size())
        m_parts.resize(static_cast<std::size_t>(n));
    return *this;
}

// Runs to the longer length, so 1.2 equals 1.2.0 and is less than 1.2.1.
int VersionNumber::compare(const VersionNumber& other) const {
    const int n = std::max(GetPartCount(), other.GetPartCount());
    for (int i = 0; i < n; ++i) {
        const std::uint32_t a = GetPart(i);
        const std::uint32_t b = other.GetPart(i);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

// Prints at least three parts, so 5.1 becomes "5.1.0", while a fourth part is still shown.
TString VersionNumber::GetAsString() const {
    TString out;
    const int n = std::max(GetPartCount(), 3);
    for (int i = 0; i < n; ++i) {
        if (i)
            out += u'.';
        out += TString::number(GetPart(i));
    }
    return out;
}

TString VersionNumber::GetNumbersAsString(char16_t sep) const {
    int n = GetPartCount();
    // Drops trailing zeros but keeps the first part: 5.0.0 gives "5", 5.0.1 stays whole and 0.0
    // gives "0".
    while (n > 1 && GetPart(n - 1) == 0)
        --n;
    if (n == 0)
        return u"0";
    TString out;
    for (int i = 0; i < n; ++i) {
        if (i)
            out += sep;
        out += TString::number(GetPart(i));
    }
    return out;
}
