/*
 * Translates ICU date patterns piece by piece into PostgreSQL templates. A caller passes each
 * field to AppendField and each stretch of plain text to AppendLiteral, both adding to the same
 * output string. The field table is built once on first use and shared from then on.
 */
#include "connectors/postgresql/PostgreSQLDateFormat.h"

#include "platform/zyncore/InitOnce.h"

#include <memory>
#include <string_view>

namespace {

struct Element {
    std::u16string_view token;
    std::u16string_view pattern;
};

// Every ICU token the converter knows; an empty pattern marks a field PostgreSQL cannot write.
// clang-format off
constexpr Element kElements[] = {
    {u"G", u"AD"},
    {u"y", u"YYYY"}, {u"yyyy", u"YYYY"},
    {u"yy", u"YY"},
    {u"Y", u"IYYY"},
    {u"M", u"MM"}, {u"MM", u"MM"}, {u"L", u"MM"}, {u"LL", u"MM"},
    {u"MMM", u"Mon"}, {u"LLL", u"Mon"},
    {u"MMMM", u"Month"}, {u"LLLL", u"Month"},
    {u"w", u"WW"},
    {u"ww", u"IW"},
    {u"W", u"W"},
    {u"d", u"FMDD"},
    {u"dd", u"DD"},
    {u"D", u"FMDDD"},
    {u"g", u"J"},
    {u"E", u"Dy"}, {u"EE", u"Dy"}, {u"EEE", u"Dy"}, {u"EEEEE", u"Dy"}, {u"eee", u"Dy"}, {u"eeeee", u"Dy"},
    {u"ccc", u"Dy"}, {u"ccccc", u"Dy"},
    {u"EEEE", u"FMDay"}, {u"eeee", u"FMDay"}, {u"cccc", u"FMDay"},
    {u"e", u"D"}, {u"ee", u"D"}, {u"c", u"D"}, {u"cc", u"D"},
    {u"a", u"AM"},
    {u"h", u"FMHH12"},
    {u"hh", u"HH12"},
    {u"H", u"FMHH24"},
    {u"HH", u"HH24"},
    {u"m", u"FMMI"},
    {u"mm", u"MI"},
    {u"s", u"FMSS"},
    {u"ss", u"SS"},
    {u"SSS", u"MS"},
    {u"z", u"TZ"}, {u"zz", u"TZ"}, {u"zzz", u"TZ"}, {u"zzzz", u"TZ"}, {u"v", u"TZ"}, {u"vvvv", u"TZ"},
    {u"V", u"TZ"}, {u"VVVV", u"TZ"},
    // No PostgreSQL counterpart.
    {u"u", u""}, {u"U", u""},
    {u"Q", u""}, {u"QQ", u""}, {u"QQQ", u""}, {u"QQQQ", u""}, {u"q", u""}, {u"qq", u""}, {u"qqq", u""}, {u"qqqq", u""},
    {u"MMMMM", u""}, {u"LLLLL", u""},
    {u"F", u""},
    {u"k", u""}, {u"kk", u""}, {u"K", u""}, {u"KK", u""},
    {u"S", u""}, {u"SS", u""}, {u"SSSS", u""},
    {u"A", u""},
    {u"Z", u""}, {u"ZZ", u""}, {u"ZZZ", u""}, {u"ZZZZ", u""}, {u"ZZZZZ", u""},
};
// clang-format on

using ElementMap = std::map<TString, TString>;

InitOnceSlot sPostgreSQLDateFormatElements;

// Goes through a scratch map, where emplace keeps the first row if a token is listed twice. Rows
// with an empty pattern are then left out, so AppendField finds no entry for MMMMM and returns
// false, just as for an unknown token.
std::shared_ptr<ElementMap> MakeElements() {
    ElementMap scratch;
    for (const Element& e : kElements)
        scratch.emplace(TString(e.token), TString(e.pattern));
    auto elements = std::make_shared<ElementMap>();
    for (const auto& [token, pattern] : scratch)
        if (!pattern.empty())
            elements->emplace(token, pattern);
    return elements;
}

// ASCII letters, but also '[' to '_', '{' to U+007F and U+0080 to U+00BF.
bool IsLetterClass(char16_t c) {
    // Setting bit 0x20 folds upper case onto lower case, so one range test covers both. T (0x54)
    // becomes 0x74 and is inside; a hyphen (0x2D) stays 0x2D and is outside; U+00E9 is above the
    // upper bound.
    const unsigned folded = static_cast<unsigned>(c) | 0x20u;
    return folded >= 0x61u && folded <= 0xDBu;
}

} // namespace

const std::map<TString, TString>& PostgreSQLDateFormat::GetElements() {
    // The slot keeps the map alive for the rest of the process.
    return *InitOnceShared<ElementMap>(sPostgreSQLDateFormatElements, MakeElements);
}

bool PostgreSQLDateFormat::AppendField(TString& out, const TString& token) {
    const auto& elements = GetElements();
    const auto it = elements.find(token);
    if (it == elements.end())
        return false;
    out += it->second;
    return true;
}

// Letters must be quoted because PostgreSQL would otherwise read them as template patterns. The
// text "- at " becomes - "at ", with the leading hyphen and space left bare.
void PostgreSQLDateFormat::AppendLiteral(TString& out, const TString& text) {
    bool quoted = false;
    for (char16_t c : text.str()) {
        if (!quoted && (c == u'"' || IsLetterClass(c))) {
            out += u'"';
            quoted = true;
        }
        // The opening quote has been written by now, so the backslash falls inside the quoted
        // part: 5" becomes 5"\"".
        if (c == u'"')
            out += u'\\';
        out += c;
    }
    // Each piece closes its own quotes, otherwise the pattern of the next field would be taken as
    // literal text.
    if (quoted)
        out += u'"';
}
