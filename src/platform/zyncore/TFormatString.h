#pragma once
// A text with positional placeholders %1 ... %99. Each arg() fills every occurrence of the lowest
// unfilled number; filled text is never scanned again, so an argument holding "%2" stays as it is.

#include "platform/zyncore/TString.h"

#include <cstdint>
#include <vector>

class TFormatString {
public:
    TFormatString() = default;
    TFormatString(const TString& pattern);
    TFormatString(const char16_t* pattern) : TFormatString(TString(pattern)) {}

    TFormatString& arg(const TString& a);
    TFormatString& arg(const char16_t* a) { return arg(TString(a)); }
    TFormatString& arg(long long a, int fieldWidth = 0, int base = 10, char16_t fill = u' ');
    TFormatString& arg(unsigned long long a, int fieldWidth = 0, int base = 10, char16_t fill = u' ');
    TFormatString& arg(int a, int fieldWidth = 0, int base = 10, char16_t fill = u' ') {
        return arg(static_cast<long long>(a), fieldWidth, base, fill);
    }
    TFormatString& arg(long a, int fieldWidth = 0, int base = 10, char16_t fill = u' ') {
        return arg(static_cast<long long>(a), fieldWidth, base, fill);
    }
    TFormatString& arg(unsigned a, int fieldWidth = 0, int base = 10, char16_t fill = u' ') {
        return arg(static_cast<unsigned long long>(a), fieldWidth, base, fill);
    }
    TFormatString& arg(unsigned long a, int fieldWidth = 0, int base = 10, char16_t fill = u' ') {
        return arg(static_cast<unsigned long long>(a), fieldWidth, base, fill);
    }
    // fmt 'g', 'f', 'e' as TString::number; precision -1 = 6.
    TFormatString& arg(double a, char fmt = 'g', int precision = -1);

    TString ToString() const;
    operator TString() const { return ToString(); }
    // Number of placeholders not filled yet (distinct numbers).
    int UnfilledCount() const;

private:
    struct Piece {
        TString text;
        int number = 0; // 0: literal text
    };
    TFormatString& Fill(const TString& value);
    std::vector<Piece> m_pieces;
};
