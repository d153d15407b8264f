/*
 * Fills numbered placeholders in a text, one argument at a time. The constructor cuts the pattern
 * once into literal and placeholder pieces; every arg overload turns its value into text and hands
 * it to Fill, and ToString joins the pieces. A filled piece becomes a literal one with number 0,
 * which is why its text is not parsed again.
 */
#include "platform/zyncore/TFormatString.h"

#include <climits>
#include <set>

// Takes at most two digits, the first not 0. "%1 of %12" gives the pieces "%1" (1), " of " (0) and
// "%12" (12); "%100" is placeholder 10 followed by the literal "0", and "%0" or a lone "%" stays
// literal.
TFormatString::TFormatString(const TString& pattern) {
    const std::u16string& s = pattern.str();
    TString literal;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == u'%' && i + 1 < s.size() && s[i + 1] >= u'1' && s[i + 1] <= u'9') {
            int n = s[i + 1] - u'0';
            std::size_t len = 2;
            if (i + 2 < s.size() && s[i + 2] >= u'0' && s[i + 2] <= u'9') {
                n = n * 10 + (s[i + 2] - u'0');
                len = 3;
            }
            if (!literal.empty()) m_pieces.push_back({literal, 0});
            literal.clear();
            m_pieces.push_back({TString(s.substr(i, len)), n});
            i += len;
        } else {
            literal += s[i++];
        }
    }
    if (!literal.empty()) m_pieces.push_back({literal, 0});
}

TFormatString& TFormatString::Fill(const TString& value) {
    int lowest = INT_MAX;
    for (const Piece& p : m_pieces)
        if (p.number > 0 && p.number < lowest) lowest = p.number;
    // With nothing left to fill, a surplus argument is dropped.
    if (lowest == INT_MAX) return *this;
    for (Piece& p : m_pieces) {
        if (p.number == lowest) {
            p.text = value;
            p.number = 0;
        }
    }
    return *this;
}

TFormatString& TFormatString::arg(const TString& a) { return Fill(a); }

TFormatString& TFormatString::arg(long long a, int fieldWidth, int base, char16_t fill) {
    return Fill(TString::number(a, base, fieldWidth, fill));
}

TFormatString& TFormatString::arg(unsigned long long a, int fieldWidth, int base, char16_t fill) {
    TString digits = TString::number(a, base);
    if (static_cast<int>(digits.size()) < fieldWidth)
        digits = TString(static_cast<std::size_t>(fieldWidth) - digits.size(), fill) + digits;
    return Fill(digits);
}

TFormatString& TFormatString::arg(double a, char fmt, int precision) {
    return Fill(TString::number(a, fmt, precision));
}

TString TFormatString::ToString() const {
    TString out;
    // An unfilled piece still holds its own "%n" text, so it appears in the result as written in
    // the pattern.
    for (const Piece& p : m_pieces) out += p.text;
    return out;
}

int TFormatString::UnfilledCount() const {
    std::set<int> numbers;
    for (const Piece& p : m_pieces)
        if (p.number > 0) numbers.insert(p.number);
    return static_cast<int>(numbers.size());
}
