#pragma once
// The text type of the whole program: UTF-16 code units over std::u16string, never shared or
// copy-on-write, so a secret can be wiped in the one buffer that holds it (WipeTString).

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class TString;

// One argument of TString::Format / FormatV. Built implicitly from numbers, texts and pointers.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Real, Text, Pointer };

    template <typename T>
        requires(std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, bool>)
    FormatArg(T v) : m_kind(Kind::Signed), m_signed(v) {}
    template <typename T>
        requires(std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool> &&
                 !std::is_same_v<T, char16_t>)
    FormatArg(T v) : m_kind(Kind::Unsigned), m_unsigned(v) {}
    FormatArg(bool v) : m_kind(Kind::Signed), m_signed(v ? 1 : 0) {}
    FormatArg(char16_t c) : m_kind(Kind::Text), m_text(1, c) {}
    FormatArg(double v) : m_kind(Kind::Real), m_real(v) {}
    FormatArg(float v) : m_kind(Kind::Real), m_real(v) {}
    FormatArg(const char16_t* s) : m_kind(Kind::Text), m_text(s ? s : u"") {}
    FormatArg(std::u16string_view s) : m_kind(Kind::Text), m_text(s) {}
    FormatArg(const TString& s);
    FormatArg(const void* p) : m_kind(Kind::Pointer), m_pointer(p) {}

    Kind kind() const { return m_kind; }
    std::int64_t AsSigned() const;
    std::uint64_t AsUnsigned() const;
    double AsReal() const;
    const std::u16string& AsText() const { return m_text; }
    const void* AsPointer() const { return m_pointer; }

private:
    Kind m_kind;
    std::int64_t m_signed = 0;
    std::uint64_t m_unsigned = 0;
    double m_real = 0;
    std::u16string m_text;
    const void* m_pointer = nullptr;
};

class TString {
public:
    // Qt's values: 0 = case-insensitive, 1 = case-sensitive.
    enum CaseSensitivity { CaseInsensitive = 0, CaseSensitive = 1 };
    using value_type = char16_t;
    using size_type = std::size_t;
    static constexpr int npos = -1;

    TString() = default;
    TString(const char16_t* s) : m_s(s ? s : u"") {}
    TString(const char16_t* s, size_type n) : m_s(s, n) {}
    TString(std::u16string s) : m_s(std::move(s)) {}
    TString(std::u16string_view s) : m_s(s) {}
    TString(size_type count, char16_t ch) : m_s(count, ch) {}
    // No wchar_t or narrow constructor: narrow text is UTF-8 and goes through fromUtf8.
    TString(const wchar_t*) = delete;
    TString(const char*) = delete;

    static TString fromUtf8(std::string_view utf8);
    static TString fromStdString(const std::string& utf8) { return fromUtf8(utf8); }
    static TString fromLocal8Bit(std::string_view text) { return fromUtf8(text); }
    static TString fromAscii(std::string_view ascii);
    std::string toStdString() const;
    // Appends the text as UTF-8 (a lone surrogate as U+FFFD), as toStdString gives it.
    static void AppendUtf8(std::u16string_view text, std::string& out);
    std::string toUtf8() const { return toStdString(); }

    size_type size() const { return m_s.size(); }
    size_type length() const { return m_s.size(); }
    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool empty() const { return m_s.empty(); }
    bool isEmpty() const { return m_s.empty(); }
    bool IsEmpty() const { return m_s.empty(); }
    void clear() { m_s.clear(); }
    void reserve(size_type n) { m_s.reserve(n); }
    size_type capacity() const { return m_s.capacity(); }
    void resize(size_type n, char16_t fill = u'\0') { m_s.resize(n, fill); }

    char16_t* data() { return m_s.data(); }
    const char16_t* data() const { return m_s.data(); }
    const char16_t* c_str() const { return m_s.c_str(); }
    const std::u16string& str() const { return m_s; }
    std::u16string& str() { return m_s; }
    operator std::u16string_view() const { return m_s; }

    char16_t& operator[](size_type i) { return m_s[i]; }
    char16_t operator[](size_type i) const { return m_s[i]; }
    char16_t at(size_type i) const { return m_s.at(i); }

    TString& operator+=(const TString& o) { m_s += o.m_s; return *this; }
    TString& operator+=(const char16_t* o) { m_s += o; return *this; }
    TString& operator+=(std::u16string_view o) { m_s += o; return *this; }
    TString& operator+=(char16_t c) { m_s += c; return *this; }
    TString& append(std::u16string_view o) { m_s += o; return *this; }

    friend TString operator+(TString a, const TString& b) { a += b; return a; }
    friend TString operator+(TString a, const char16_t* b) { a += b; return a; }
    friend TString operator+(const char16_t* a, const TString& b) { TString r(a); r += b; return r; }
    friend TString operator+(TString a, char16_t b) { a += b; return a; }

    friend bool operator==(const TString& a, const TString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const TString& a, const char16_t* b) { return a.m_s == (b ? b : u""); }
    // Ordinal order by code unit: the order of every std::set<TString>.
    friend std::strong_ordering operator<=>(const TString& a, const TString& b) { return a.m_s <=> b.m_s; }

    // <0, 0, >0 like strcmp; case-insensitive compares the simple upper-case mapping.
    int compare(const TString& other, CaseSensitivity cs = CaseSensitive) const;
    int CompareNoCase(const TString& other) const { return compare(other, CaseInsensitive); }
    bool EqualsIgnoreCase(const TString& other) const { return compare(other, CaseInsensitive) == 0; }
    bool LessIgnoreCase(const TString& other) const { return compare(other, CaseInsensitive) < 0; }

    // Position of t at or after pos, or -1; an empty t is found at pos.
    int Find(const TString& t, int pos = 0) const;
    int Find(char16_t c, int pos = 0) const;
    int ReverseFind(char16_t c) const;
    int indexOf(const TString& t, CaseSensitivity cs = CaseSensitive) const { return indexOf(t, 0, cs); }
    int indexOf(const TString& t, int from, CaseSensitivity cs = CaseSensitive) const;
    int lastIndexOf(const TString& t, CaseSensitivity cs = CaseSensitive) const;
    bool contains(const TString& t, CaseSensitivity cs = CaseSensitive) const { return indexOf(t, cs) >= 0; }
    bool startsWith(const TString& t, CaseSensitivity cs = CaseSensitive) const;
    bool endsWith(const TString& t, CaseSensitivity cs = CaseSensitive) const;

    TString mid(int pos, int n = -1) const;
    TString left(int n) const { return mid(0, n); }
    TString right(int n) const;
    TString Mid(int pos, int n = -1) const { return mid(pos, n); }
    TString Left(int n) const { return left(n); }
    TString Right(int n) const { return right(n); }
    // Qt's section: fields a..b between separators; negative indices count from the end.
    TString section(const TString& sep, int start, int end = -1) const;

    TString& MakeUpper();
    TString& MakeLower();
    TString toUpper() const { TString r(*this); r.MakeUpper(); return r; }
    TString toLower() const { TString r(*this); r.MakeLower(); return r; }

    TString& TrimLeft();
    TString& TrimRight();
    TString& Trim() { return TrimRight().TrimLeft(); }
    TString trimmed() const { TString r(*this); r.Trim(); return r; }

    // Replaces every occurrence; returns the number replaced.
    int Replace(const TString& from, const TString& to);
    TString replaced(const TString& from, const TString& to) const { TString r(*this); r.Replace(from, to); return r; }

    static bool isAlpha(char16_t c);
    static bool isDigit(char16_t c);
    static bool isSpace(char16_t c);

    // Reads a leading integer after optional blanks and sign: "255)" gives 255. No digits: 0, ok false.
    int toInt(bool* ok = nullptr, int base = 10) const;
    std::int64_t toLongLong(bool* ok = nullptr, int base = 10) const;
    // The whole text must be a number.
    double toDouble(bool* ok = nullptr) const;

    static TString number(long long v, int base = 10);
    static TString number(long long v, int base, int width, char16_t fill);
    static TString number(unsigned long long v, int base = 10);
    static TString number(int v, int base = 10) { return number(static_cast<long long>(v), base); }
    static TString number(unsigned v, int base = 10) { return number(static_cast<unsigned long long>(v), base); }
    static TString number(long v, int base = 10) { return number(static_cast<long long>(v), base); }
    static TString number(unsigned long v, int base = 10) { return number(static_cast<unsigned long long>(v), base); }
    // fmt 'g', 'G', 'f', 'e', 'E' as printf; locale-independent.
    static TString number(double v, char fmt = 'g', int precision = 6);
    static TString pointer(const void* p);

    // Our own printf: %s takes a TString; %d %i %u %x %X %o %c %g %G %f %e %E %p %%, flags, width and
    // precision (also '*'). A missing argument prints as empty text, never reading past the arguments.
    template <typename... Args>
    static TString Format(std::u16string_view fmt, const Args&... args) {
        const std::vector<FormatArg> v{FormatArg(args)...};
        return FormatV(fmt, v);
    }
    static TString FormatV(std::u16string_view fmt, const std::vector<FormatArg>& args);

private:
    std::u16string m_s;
};

// Zeroes the buffer in place, then empties the text.
void WipeTString(TString& s);

std::vector<TString> SplitString(const TString& text, const TString& sep);
TString JoinString(const std::vector<TString>& parts, const TString& sep);

template <>
struct std::hash<TString> {
    std::size_t operator()(const TString& s) const noexcept { return std::hash<std::u16string>{}(s.str()); }
};

// Case-insensitive comparators for ordered containers keyed by TString.
struct TStringLessNoCase {
    bool operator()(const TString& a, const TString& b) const { return a.LessIgnoreCase(b); }
};
