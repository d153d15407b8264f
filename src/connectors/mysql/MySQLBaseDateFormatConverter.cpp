/*
 * Translates a date pattern piece by piece into MySQL's percent format, appending each result to
 * the shared m_output. Fields are looked up in a table built once from a constant list, and
 * literal text is escaped. Both inspection methods return true to refuse a piece and false to
 * accept it.
 */
#include "connectors/mysql/MySQLBaseDateFormatConverter.h"

#include "platform/zyncore/InitOnce.h"

#include <memory>
#include <string_view>

namespace {

// The views point at string literals, which live as long as the program, so the table owns no
// text.
struct Token {
    std::u16string_view field;
    std::u16string_view specifier;
};

// Every ICU field the converter knows; an empty specifier marks one MySQL cannot write.
// clang-format off
constexpr Token kTokens[] = {
    {u"G", u""},
    {u"y", u"%Y"}, {u"yyyy", u"%Y"},
    {u"yy", u"%y"},
    {u"Y", u"%X"},
    {u"u", u""}, {u"U", u""},
    {u"Q", u""}, {u"QQ", u""}, {u"QQQ", u""}, {u"QQQQ", u""},
    {u"q", u""}, {u"qq", u""}, {u"qqq", u""}, {u"qqqq", u""},
    {u"M", u"%c"}, {u"L", u"%c"},
    {u"MM", u"%m"}, {u"LL", u"%m"},
    {u"MMM", u"%b"}, {u"MMMMM", u"%b"}, {u"LLL", u"%b"}, {u"LLLLL", u"%b"},
    {u"MMMM", u"%M"}, {u"LLLL", u"%M"},
    {u"w", u"%V"}, {u"ww", u"%V"},
    {u"W", u""},
    {u"d", u"%e"},
    {u"dd", u"%d"},
    {u"D", u"%j"},
    {u"F", u""},
    {u"g", u""},
    {u"E", u"%a"}, {u"EE", u"%a"}, {u"EEE", u"%a"}, {u"EEEEE", u"%a"}, {u"eee", u"%a"}, {u"eeeee", u"%a"},
    {u"ccc", u"%a"}, {u"ccccc", u"%a"},
    {u"EEEE", u"%W"}, {u"eeee", u"%W"}, {u"cccc", u"%W"},
    {u"e", u"%w"}, {u"ee", u"%w"}, {u"c", u"%w"}, {u"cc", u"%w"},
    {u"a", u"%p"},
    {u"h", u"%h"}, {u"hh", u"%h"},
    {u"H", u"%H"}, {u"HH", u"%H"},
    {u"k", u""}, {u"kk", u""},
    {u"K", u""}, {u"KK", u""},
    {u"m", u"%i"}, {u"mm", u"%i"},
    {u"s", u"%s"}, {u"ss", u"%s"},
    {u"S", u"%f"}, {u"SS", u"%f"}, {u"SSS", u"%f"}, {u"SSSS", u"%f"}, {u"SSSSS", u"%f"}, {u"SSSSSS", u"%f"},
    {u"A", u""},
    {u"z", u""}, {u"zz", u""}, {u"zzz", u""}, {u"zzzz", u""},
    {u"Z", u""}, {u"ZZ", u""}, {u"ZZZ", u""}, {u"ZZZZ", u""}, {u"ZZZZZ", u""},
    {u"v", u""}, {u"vvvv", u""},
    {u"V", u""}, {u"VVVV", u""},
};
// clang-format on

using TokenMap = std::unordered_map<TString, TString>;

InitOnceSlot sMySQLDateTokens;

// Entries with an empty specifier are left out, so a field MySQL cannot write looks the same to a
// lookup as one that is not listed.
std::shared_ptr<TokenMap> MakeTokens() {
    auto tokens = std::make_shared<TokenMap>();
    for (const Token& t : kTokens)
        if (!t.specifier.empty())
            tokens->emplace(TString(t.field), TString(t.specifier));
    return tokens;
}

} // namespace

const std::unordered_map<TString, TString>& MySQLBaseDateFormatConverter::GetDateTokens() {
    // The slot keeps the table alive for the rest of the process.
    return *InitOnceShared<TokenMap>(sMySQLDateTokens, MakeTokens);
}

// "yyyy" appends "%Y" and returns false. "Q" has no specifier and so is missing from the map: the
// result is true and m_output is untouched.
bool MySQLBaseDateFormatConverter::InspectField(const TString& field) {
    const auto& tokens = GetDateTokens();
    const auto it = tokens.find(field);
    if (it == tokens.end())
        return true;
    m_output += it->second;
    return false;
}

// Never refuses a piece: "50%" is appended as "50%%", and empty text adds nothing.
bool MySQLBaseDateFormatConverter::InspectLiteral(const TString& text) {
    if (text.empty())
        return false;
    // A literal percent sign would start a specifier.
    m_output += text.replaced(u"%", u"%%");
    return false;
}
