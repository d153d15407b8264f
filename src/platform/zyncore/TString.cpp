/*
 * Implements the platform's UTF-16 text type: conversion from and to UTF-8, comparison and search,
 * number parsing and printing, and printf-like formatting. Positions and lengths count UTF-16
 * units, so a character above U+FFFF counts as two. The helpers in the unnamed namespace do the
 * character and digit work that the methods share. FormatV draws on most of it: it reads each
 * argument through the FormatArg conversions, which turn any kind of value into the kind a
 * conversion letter asks for.
 */
#include "platform/zyncore/TString.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <strings.h>

// The argument keeps its own copy of the text.
FormatArg::FormatArg(const TString& s) : m_kind(Kind::Text), m_text(s.str()) {}

// Lets an integer conversion take any kind of argument: a real loses its fraction, and a text
// gives its leading number, or 0 when it has none.
std::int64_t FormatArg::AsSigned() const {
    switch (m_kind) {
    case Kind::Signed: return m_signed;
    case Kind::Unsigned: return static_cast<std::int64_t>(m_unsigned);
    case Kind::Real: return static_cast<std::int64_t>(m_real);
    case Kind::Text: return TString(m_text).toLongLong();
    case Kind::Pointer: return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(m_pointer));
    }
    return 0;
}

std::uint64_t FormatArg::AsUnsigned() const {
    switch (m_kind) {
    case Kind::Unsigned: return m_unsigned;
    case Kind::Pointer: return reinterpret_cast<std::uintptr_t>(m_pointer);
    case Kind::Signed:
    case Kind::Real:
    // Negative values wrap modulo 2^64, so -1 becomes 18446744073709551615.
    case Kind::Text: return static_cast<std::uint64_t>(AsSigned());
    }
    return 0;
}

double FormatArg::AsReal() const {
    switch (m_kind) {
    case Kind::Real: return m_real;
    case Kind::Signed: return static_cast<double>(m_signed);
    case Kind::Unsigned: return static_cast<double>(m_unsigned);
    case Kind::Text: return TString(m_text).toDouble();
    case Kind::Pointer: return 0;
    }
    return 0;
}

namespace {

// Writes one code point as one unit or as a surrogate pair. For U+1F600 the rest is 0xF600: its
// upper bits 0x3D give 0xD83D, its lower ten bits 0x200 give 0xDE00.
void AppendCodePoint(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// Applies map to whole code points, since the two halves of a surrogate pair have no case of their
// own. The mapping is one to one, so "ß" stays "ß" in upper case. A lone surrogate passes through
// unchanged.
template <typename Map>
void MapCase(std::u16string& s, Map map) {
    std::u16string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        UChar32 c;
        U16_NEXT(s.data(), i, s.size(), c);
        AppendCodePoint(out, static_cast<char32_t>(map(c)));
    }
    s.swap(out);
}

// Simple per-code-point upper-case folding, so comparisons ignore case the same way everywhere.
char32_t FoldUpper(const std::u16string& s, std::size_t& i) {
    // U16_NEXT moves i past the one or two units it read, which is how the caller's loop advances.
    UChar32 c;
    U16_NEXT(s.data(), i, s.size(), c);
    return static_cast<char32_t>(u_toupper(c));
}

// Orders by folded code point, and when one text is a prefix of the other the shorter comes first:
// "abc" against "ABCD" gives -1. Each side has its own index because equal folded characters need
// not be tied to equal positions.
int CompareFolded(const std::u16string& a, const std::u16string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = FoldUpper(a, i);
        const char32_t y = FoldUpper(b, j);
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

// Compares single units, so that a search can step by position. Surrogate halves have no case
// mapping and match only when equal.
bool EqualUnitsNoCase(char16_t a, char16_t b) {
    return a == b || u_toupper(a) == u_toupper(b);
}

// The 99 for a non-digit is above every base up to 36, so the caller's single test d >= base ends
// the number for foreign characters and for digits too large for the base.
int DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    return 99;
}

// Turns each byte into one unit, which is right for ASCII only; other text must go through
// fromUtf8.
std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Formats by std::to_chars, which ignores the locale, so the decimal point is always ".". A
// negative precision means 6. With 'g' the precision counts significant digits: 1234.5 with 3
// gives "1.23e+03". A letter other than f and e, in either case, is treated as 'g'.
std::string RealToChars(double v, char fmt, int precision) {
    if (std::isnan(v)) return std::isupper(static_cast<unsigned char>(fmt)) ? "NAN" : "nan";
    if (std::isinf(v)) {
        const bool up = std::isupper(static_cast<unsigned char>(fmt));
        return v < 0 ? (up ? "-INF" : "-inf") : (up ? "INF" : "inf");
    }
    if (precision < 0) precision = 6;
    std::chars_format f = std::chars_format::general;
    switch (fmt) {
    case 'f':
    case 'F': f = std::chars_format::fixed; break;
    case 'e':
    case 'E': f = std::chars_format::scientific; break;
    default: f = std::chars_format::general; break;
    }
    // The general form needs at least one significant digit, so 0 counts as 1, as in printf.
    if (f == std::chars_format::general && precision == 0) precision = 1;
    // The largest double has 309 digits before the point in fixed form, which leaves about 200 for
    // decimals. A result that does not fit comes out as "0".
    char buf[512];
    auto res = std::to_chars(buf, buf + sizeof buf, v, f, precision);
    std::string out = res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("0");
    if (fmt == 'G' || fmt == 'E') std::transform(out.begin(), out.end(), out.begin(), ::toupper);
    return out;
}

std::string UnsignedToChars(std::uint64_t v, int base, bool upper) {
    // Room for the longest case, 64 digits in base 2. The base must be between 2 and 36.
    char buf[80];
    auto res = std::to_chars(buf, buf + sizeof buf, v, base);
    std::string out(buf, res.ptr);
    if (upper) std::transform(out.begin(), out.end(), out.begin(), ::toupper);
    return out;
}

} // namespace

// Decodes UTF-8 and replaces what is malformed by U+FFFD instead of failing. Each branch tests the
// remaining length before it looks at the following bytes. The bytes E2 82 AC give 0x2000 + 0x80 +
// 0x2C = 0x20AC.
TString TString::fromUtf8(std::string_view in) {
    std::u16string out;
    // UTF-8 never has fewer bytes than UTF-16 has units, so the output needs no further
    // allocation.
    out.reserve(in.size());
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const std::size_t n = in.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        // Default when no branch below matches: a stray or cut-off sequence costs one byte and
        // gives one U+FFFD, and decoding resumes at the next byte.
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
            cp = ((c & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
            len = 2;
            // An overlong form, such as C0 80 for 0, is refused; its two bytes together give one
            // U+FFFD.
            if (cp < 0x80) cp = 0xFFFD;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
            cp = ((c & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
            len = 3;
            // Besides overlong forms this refuses encoded surrogates, which are not characters in
            // UTF-8.
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        } else if ((c & 0xF8) == 0xF0 && i + 3 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80 &&
                   (p[i + 3] & 0xC0) == 0x80) {
            cp = ((c & 0x07u) << 18) | ((p[i + 1] & 0x3Fu) << 12) | ((p[i + 2] & 0x3Fu) << 6) | (p[i + 3] & 0x3Fu);
            len = 4;
            if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
        }
        AppendCodePoint(out, cp);
        i += len;
    }
    return TString(std::move(out));
}

TString TString::fromAscii(std::string_view ascii) { return TString(Widen(ascii)); }

std::string TString::toStdString() const {
    std::string out;
    AppendUtf8(m_s, out);
    return out;
}

void TString::AppendUtf8(std::u16string_view in, std::string& out) {
    // written through a pointer into room for the longest form, then cut to what was written
    const std::size_t start = out.size();
    out.resize(start + in.size() * 3);
    char* d = out.data() + start;
    std::size_t i = 0;
    while (i < in.size()) {
        char32_t cp = in[i++];
        if (cp < 0x80) {
            *d++ = static_cast<char>(cp);
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF && i < in.size() && in[i] >= 0xDC00 && in[i] <= 0xDFFF) {
            // Joins a surrogate pair and consumes its second unit: D834 DD1E gives 0x10000 +
            // 0xD000 + 0x11E = 0x1D11E.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i++] - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD; // lone surrogate
        }
        if (cp < 0x800) {
            *d++ = static_cast<char>(0xC0 | (cp >> 6));
            *d++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *d++ = static_cast<char>(0xE0 | (cp >> 12));
            *d++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *d++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // two UTF-16 units became four bytes: within the room of six
            *d++ = static_cast<char>(0xF0 | (cp >> 18));
            *d++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *d++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *d++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    out.resize(static_cast<std::size_t>(d - out.data()));
}

// The result is exactly -1, 0 or 1. The case-sensitive order is that of UTF-16 units, so a
// surrogate pair sorts before U+E000 to U+FFFF; the folded order goes by code point and puts it
// after them.
int TString::compare(const TString& other, CaseSensitivity cs) const {
    if (cs == CaseSensitive) {
        const int r = m_s.compare(other.m_s);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    return CompareFolded(m_s, other.m_s);
}

int TString::Find(const TString& t, int pos) const { return indexOf(t, pos, CaseSensitive); }

int TString::Find(char16_t c, int pos) const {
    // A negative start means the beginning here, while the overload for a text passes it to
    // indexOf, which counts it from the end.
    if (pos < 0) pos = 0;
    const auto r = m_s.find(c, static_cast<std::size_t>(pos));
    return r == std::u16string::npos ? -1 : static_cast<int>(r);
}

int TString::ReverseFind(char16_t c) const {
    const auto r = m_s.rfind(c);
    return r == std::u16string::npos ? -1 : static_cast<int>(r);
}

int TString::indexOf(const TString& t, int from, CaseSensitivity cs) const {
    // A negative start counts from the end, and no further back than the beginning: -3 in a text
    // of 10 units starts at 7.
    if (from < 0) from = std::max(0, static_cast<int>(m_s.size()) + from);
    // A start equal to the length is allowed, so an empty text is still found at the very end.
    if (static_cast<std::size_t>(from) > m_s.size()) return -1;
    if (cs == CaseSensitive) {
        const auto r = m_s.find(t.m_s, static_cast<std::size_t>(from));
        return r == std::u16string::npos ? -1 : static_cast<int>(r);
    }
    const std::size_t n = t.m_s.size();
    // The bound is written as a sum because m_s.size() - n would wrap around when t is the longer
    // text.
    for (std::size_t i = static_cast<std::size_t>(from); i + n <= m_s.size(); ++i) {
        std::size_t k = 0;
        while (k < n && EqualUnitsNoCase(m_s[i + k], t.m_s[k])) ++k;
        if (k == n) return static_cast<int>(i);
    }
    return -1;
}

int TString::lastIndexOf(const TString& t, CaseSensitivity cs) const {
    if (t.m_s.size() > m_s.size()) return -1;
    // Tries the last possible position first: "an" in "banana" is tested at 4 and found at 3. The
    // test i-- > 0 lets the unsigned index reach 0 without wrapping. An empty t is found at the
    // end of the text.
    for (std::size_t i = m_s.size() - t.m_s.size() + 1; i-- > 0;) {
        std::size_t k = 0;
        while (k < t.m_s.size() &&
               (cs == CaseSensitive ? m_s[i + k] == t.m_s[k] : EqualUnitsNoCase(m_s[i + k], t.m_s[k])))
            ++k;
        if (k == t.m_s.size()) return static_cast<int>(i);
    }
    return -1;
}

bool TString::startsWith(const TString& t, CaseSensitivity cs) const {
    if (t.size() > size()) return false;
    return TString(m_s.substr(0, t.size())).compare(t, cs) == 0;
}

bool TString::endsWith(const TString& t, CaseSensitivity cs) const {
    // Must come before the subtraction below, which would wrap for a longer t.
    if (t.size() > size()) return false;
    return TString(m_s.substr(size() - t.size())).compare(t, cs) == 0;
}

// A negative n takes everything up to the end. The part of the range before the text is cut off:
// mid(-2, 5) becomes the first 3 units.
TString TString::mid(int pos, int n) const {
    if (pos < 0) {
        if (n >= 0) n = std::max(0, n + pos);
        pos = 0;
    }
    if (static_cast<std::size_t>(pos) >= m_s.size()) return TString();
    const std::size_t count = n < 0 ? std::u16string::npos : static_cast<std::size_t>(n);
    return TString(m_s.substr(static_cast<std::size_t>(pos), count));
}

TString TString::right(int n) const {
    if (n <= 0) return TString();
    if (static_cast<std::size_t>(n) >= m_s.size()) return *this;
    return TString(m_s.substr(m_s.size() - static_cast<std::size_t>(n)));
}

// Picks the parts start to end, both included, and joins them with the separator again. Negative
// numbers count from the last part: for "a,b,c" the section -2 to -1 is parts 1 to 2, "b,c". An
// end past the last part is cut back; a range that holds no part gives an empty text.
TString TString::section(const TString& sep, int start, int end) const {
    const std::vector<TString> parts = SplitString(*this, sep);
    const int count = static_cast<int>(parts.size());
    if (start < 0) start += count;
    if (end < 0) end += count;
    if (start < 0) start = 0;
    if (start >= count || end < 0 || start > end) return TString();
    if (end >= count) end = count - 1;
    TString out;
    for (int i = start; i <= end; ++i) {
        if (i > start) out += sep;
        out += parts[static_cast<std::size_t>(i)];
    }
    return out;
}

TString& TString::MakeUpper() {
    MapCase(m_s, [](UChar32 c) { return u_toupper(c); });
    return *this;
}

TString& TString::MakeLower() {
    MapCase(m_s, [](UChar32 c) { return u_tolower(c); });
    return *this;
}

TString& TString::TrimLeft() {
    std::size_t i = 0;
    while (i < m_s.size() && isSpace(m_s[i])) ++i;
    m_s.erase(0, i);
    return *this;
}

TString& TString::TrimRight() {
    std::size_t n = m_s.size();
    while (n > 0 && isSpace(m_s[n - 1])) --n;
    m_s.resize(n);
    return *this;
}

// Scans the original from left to right and never looks at inserted text, so a replacement that
// contains from cannot loop: "aaa" with "aa" replaced by "b" gives "ba" and the count 1.
int TString::Replace(const TString& from, const TString& to) {
    // An empty text would be found at every position without moving forward.
    if (from.empty()) return 0;
    int count = 0;
    std::u16string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = m_s.find(from.m_s, pos);
        if (hit == std::u16string::npos) break;
        out.append(m_s, pos, hit - pos);
        out += to.m_s;
        pos = hit + from.size();
        ++count;
    }
    if (count == 0) return 0;
    out.append(m_s, pos, std::u16string::npos);
    m_s.swap(out);
    return count;
}

bool TString::isAlpha(char16_t c) { return u_isalpha(c); }
bool TString::isDigit(char16_t c) { return u_isdigit(c); }
bool TString::isSpace(char16_t c) { return u_isUWhiteSpace(c) || c == u'\t' || c == u'\n' || c == u'\r'; }

// Reads optional white space, a sign, with base 16 an optional "0x", and then digits up to the
// first character that is not one. The rest is ignored: "12abc" gives 12 with ok true. No digits
// or an overflow give 0 with ok false, so ok is what tells a real 0 from a failure.
std::int64_t TString::toLongLong(bool* ok, int base) const {
    std::size_t i = 0;
    while (i < m_s.size() && isSpace(m_s[i])) ++i;
    bool negative = false;
    if (i < m_s.size() && (m_s[i] == u'-' || m_s[i] == u'+')) negative = m_s[i++] == u'-';
    if (base == 16 && i + 1 < m_s.size() && m_s[i] == u'0' && (m_s[i + 1] == u'x' || m_s[i + 1] == u'X')) i += 2;
    std::uint64_t value = 0;
    bool any = false;
    bool overflow = false;
    for (; i < m_s.size(); ++i) {
        const int d = DigitValue(m_s[i]);
        if (d >= base) break;
        any = true;
        // Tests before multiplying whether value * base + d still fits in 64 bits. The flag stays
        // set, so a wrapped value is never returned.
        if (value > (UINT64_MAX - static_cast<unsigned>(d)) / static_cast<unsigned>(base)) overflow = true;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    }
    // The negative side reaches one further: 9223372036854775808 is accepted only with a minus
    // sign.
    const std::uint64_t limit = negative ? static_cast<std::uint64_t>(INT64_MAX) + 1 : INT64_MAX;
    if (value > limit) overflow = true;
    if (ok) *ok = any && !overflow;
    if (!any || overflow) return 0;
    // Negating in unsigned arithmetic also works for the lowest value, whose magnitude has no
    // positive int64 form.
    return negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
}

int TString::toInt(bool* ok, int base) const {
    bool good = false;
    const std::int64_t v = toLongLong(&good, base);
    // Parsed in 64 bits first, so a value outside the int range is reported as a failure instead
    // of being cut.
    if (!good || v < INT32_MIN || v > INT32_MAX) {
        if (ok) *ok = false;
        return 0;
    }
    if (ok) *ok = true;
    return static_cast<int>(v);
}

double TString::toDouble(bool* ok) const {
    const std::string narrow = trimmed().toStdString();
    double v = 0;
    const char* first = narrow.data();
    const char* last = narrow.data() + narrow.size();
    // std::from_chars does not accept a leading plus sign.
    if (first != last && *first == '+') ++first;
    auto res = std::from_chars(first, last, v);
    // Unlike toLongLong this needs the whole trimmed text to be a number: "1.5x" gives 0.0 with ok
    // false.
    const bool good = !narrow.empty() && res.ec == std::errc() && res.ptr == last;
    if (ok) *ok = good;
    return good ? v : 0.0;
}

TString TString::number(long long v, int base) {
    char buf[80];
    auto res = std::to_chars(buf, buf + sizeof buf, v, base);
    return TString(Widen(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf))));
}

TString TString::number(long long v, int base, int width, char16_t fill) {
    TString digits = number(v, base);
    if (static_cast<int>(digits.size()) >= width) return digits;
    const std::size_t pad = static_cast<std::size_t>(width) - digits.size();
    // Zeros go between the sign and the digits: -5 with width 4 gives "-005". Other fill
    // characters go before the sign.
    if (fill == u'0' && v < 0) return TString(u"-") + TString(pad, u'0') + digits.mid(1);
    return TString(pad, fill) + digits;
}

TString TString::number(unsigned long long v, int base) { return TString(Widen(UnsignedToChars(static_cast<std::uint64_t>(v), base, false))); }

TString TString::number(double v, char fmt, int precision) {
    return TString(Widen(RealToChars(v, fmt, precision)));
}

TString TString::pointer(const void* p) {
    return TString(u"0x") + TString(Widen(UnsignedToChars(reinterpret_cast<std::uintptr_t>(p), 16, false)));
}

// Works through the format once, reading for each "%" the flags, width, precision, size letters
// and conversion in printf order. Arguments are used up in that order too: "%*.*f" with 8, 2 and
// 3.14159 takes the width 8, the precision 2 and then the value, and gives "3.14" after four
// spaces. Each value is split into sign and body, and the padding is added at the end.
TString TString::FormatV(std::u16string_view fmt, const std::vector<FormatArg>& args) {
    std::u16string out;
    out.reserve(fmt.size() + 16 * args.size());
    std::size_t next = 0;
    // Gives null once the arguments run out; the conversion then has an empty body, and only its
    // width is still padded.
    auto take = [&]() -> const FormatArg* { return next < args.size() ? &args[next++] : nullptr; };

    std::size_t i = 0;
    while (i < fmt.size()) {
        const char16_t c = fmt[i++];
        if (c != u'%') {
            out += c;
            continue;
        }
        if (i >= fmt.size()) {
            out += u'%';
            break;
        }
        if (fmt[i] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        bool left = false, zero = false, plus = false, space = false;
        // A leading 0 is a flag here, so "%05d" has the zero flag and width 5. "#" is accepted
        // without effect.
        for (; i < fmt.size(); ++i) {
            const char16_t f = fmt[i];
            if (f == u'-') left = true;
            else if (f == u'0') zero = true;
            else if (f == u'+') plus = true;
            else if (f == u' ') space = true;
            else if (f == u'#') continue;
            else break;
        }
        int width = 0;
        if (i < fmt.size() && fmt[i] == u'*') {
            const FormatArg* a = take();
            width = a ? static_cast<int>(a->AsSigned()) : 0;
            // As in printf, a negative width argument means left alignment with its absolute
            // value.
            if (width < 0) {
                left = true;
                width = -width;
            }
            ++i;
        } else {
            while (i < fmt.size() && fmt[i] >= u'0' && fmt[i] <= u'9') width = width * 10 + (fmt[i++] - u'0');
        }
        // -1 stands for no precision given, which differs from 0: a "." without digits means 0,
        // and a negative "*" argument counts as not given.
        int precision = -1;
        if (i < fmt.size() && fmt[i] == u'.') {
            ++i;
            precision = 0;
            if (i < fmt.size() && fmt[i] == u'*') {
                const FormatArg* a = take();
                precision = a ? static_cast<int>(a->AsSigned()) : 0;
                if (precision < 0) precision = -1;
                ++i;
            } else {
                while (i < fmt.size() && fmt[i] >= u'0' && fmt[i] <= u'9')
                    precision = precision * 10 + (fmt[i++] - u'0');
            }
        }
        // The size letters are skipped because each argument carries its own kind and value;
        // nothing is read from memory by the size the format claims.
        while (i < fmt.size() && (fmt[i] == u'l' || fmt[i] == u'h' || fmt[i] == u'z' || fmt[i] == u'j' ||
                                  fmt[i] == u'L' || fmt[i] == u't'))
            ++i;
        if (i < fmt.size() && fmt[i] == u'I') { // I64
            ++i;
            while (i < fmt.size() && fmt[i] >= u'0' && fmt[i] <= u'9') ++i;
        }
        if (i >= fmt.size()) break;
        const char16_t conv = fmt[i++];
        const FormatArg* a = take();

        std::u16string body;
        std::u16string sign;
        bool numeric = true;
        switch (conv) {
        case u'd':
        case u'i': {
            if (!a) break;
            const std::int64_t v = a->AsSigned();
            // Subtracting in unsigned arithmetic gives the magnitude even for INT64_MIN, where -v
            // would overflow.
            std::string digits = UnsignedToChars(v < 0 ? 0 - static_cast<std::uint64_t>(v) : v, 10, false);
            if (precision >= 0 && static_cast<int>(digits.size()) < precision)
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            // As in printf, the value 0 with precision 0 prints no digits; a sign asked for by a
            // flag stays.
            if (precision == 0 && v == 0) digits.clear();
            body = Widen(digits);
            sign = v < 0 ? u"-" : (plus ? u"+" : (space ? u" " : u""));
            break;
        }
        case u'u':
        case u'x':
        case u'X':
        case u'o': {
            if (!a) break;
            const int base = conv == u'u' ? 10 : (conv == u'o' ? 8 : 16);
            std::string digits = UnsignedToChars(a->AsUnsigned(), base, conv == u'X');
            if (precision >= 0 && static_cast<int>(digits.size()) < precision)
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            body = Widen(digits);
            break;
        }
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G': {
            if (!a) break;
            const double v = a->AsReal();
            // The magnitude is formatted without its sign, so that zero padding can later go
            // between the two.
            std::string text = RealToChars(std::fabs(v), static_cast<char>(conv), precision);
            body = Widen(text);
            // signbit also sees the minus of -0.0, which a test v < 0 would miss.
            sign = std::signbit(v) && !std::isnan(v) ? u"-" : (plus ? u"+" : (space ? u" " : u""));
            break;
        }
        case u'p':
            if (!a) break;
            body = TString::pointer(a->AsPointer()).str();
            numeric = false;
            break;
        case u'c':
        case u'C':
        case u's':
        case u'S': {
            numeric = false;
            if (!a) break;
            // The argument's kind decides, not the letter: a text prints as it is and a number
            // under %s in decimal. Only %c and %C turn an integer into the character with that
            // code.
            if (a->kind() == FormatArg::Kind::Text) {
                body = a->AsText();
            } else if (a->kind() == FormatArg::Kind::Real) {
                body = TString::number(a->AsReal()).str();
            } else if (conv == u'c' || conv == u'C') {
                AppendCodePoint(body, static_cast<char32_t>(a->AsUnsigned()));
            } else {
                body = TString::number(a->AsSigned()).str();
            }
            // For text the precision is the greatest length, in UTF-16 units: "%.3s" with "abcdef"
            // gives "abc".
            if (precision >= 0 && body.size() > static_cast<std::size_t>(precision) && conv != u'c')
                body.resize(static_cast<std::size_t>(precision));
            break;
        }
        default:
            // An unknown conversion is printed as written.
            out += u'%';
            out += conv;
            // Puts the argument back for the next conversion, since this one did not use it.
            if (a) --next;
            continue;
        }
        const std::size_t len = sign.size() + body.size();
        // The comparison comes first because the unsigned subtraction would wrap for a body longer
        // than the width. A width never cuts the text.
        const std::size_t pad = static_cast<std::size_t>(width) > len ? static_cast<std::size_t>(width) - len : 0;
        // Left alignment wins over the zero flag. Otherwise zeros follow the sign, so "%05d" with
        // -42 gives "-0042". A decimal integer with a precision is padded with spaces, since the
        // precision already sets its number of digits.
        if (left) {
            out += sign;
            out += body;
            out.append(pad, u' ');
        } else if (zero && numeric && !(precision >= 0 && (conv == u'd' || conv == u'i' || conv == u'u'))) {
            out += sign;
            out.append(pad, u'0');
            out += body;
        } else {
            out.append(pad, u' ');
            out += sign;
            out += body;
        }
    }
    return TString(std::move(out));
}

// Overwrites the string's present buffer and leaves it empty. Copies made earlier and buffers the
// string gave up while growing are not reached, so text to be wiped should not be copied or grown
// on the way.
void WipeTString(TString& s) {
    if (s.capacity() > 0) {
        // Wipe the whole allocation, not only the used part.
        s.resize(s.capacity());
        // A plain memset could be dropped by the optimiser, as the content is not read again;
        // explicit_bzero is kept. The length is in bytes, two for each unit.
        explicit_bzero(s.data(), s.size() * sizeof(char16_t));
    }
    s.clear();
}

// Keeps empty parts, so n separators always give n + 1 parts: "a,,b" gives "a", "" and "b", and an
// empty text gives one empty part.
std::vector<TString> SplitString(const TString& text, const TString& sep) {
    std::vector<TString> parts;
    // An empty separator would be found at pos again and again without moving on, so the text is
    // returned as one part.
    if (sep.empty()) {
        parts.push_back(text);
        return parts;
    }
    std::size_t pos = 0;
    const std::u16string& s = text.str();
    for (;;) {
        const std::size_t hit = s.find(sep.str(), pos);
        if (hit == std::u16string::npos) {
            parts.emplace_back(s.substr(pos));
            break;
        }
        parts.emplace_back(s.substr(pos, hit - pos));
        pos = hit + sep.size();
    }
    return parts;
}

// Reverses SplitString when given the same separator. No parts give an empty text, the same as one
// empty part.
TString JoinString(const std::vector<TString>& parts, const TString& sep) {
    TString out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += sep;
        out += parts[i];
    }
    return out;
}
