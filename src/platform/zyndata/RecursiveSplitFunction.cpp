/*
 * Writes the SQL text of a SPLIT call out of the dialect's own function formulas; only the token
 * number is worked out here. Format chooses the direction by the sign of that number, lets
 * FormatFromTheLeft build the token expression, and wraps it in the rule for empty results. Every
 * function formula is fetched through Call, so a dialect that lacks one fails while the text is
 * being formatted, not when this object is made.
 */
#include "platform/zyndata/RecursiveSplitFunction.h"

#include "platform/zyndata/BaseDialect.h"
#include "platform/zyndata/DataSourceException.h"

namespace {
using E = Expression;
} // namespace

RecursiveSplitFunction::RecursiveSplitFunction(const BaseDialect& dialect, TString reverseFormula)
    : SplitFunction(dialect, {}), m_reverseFormula(std::move(reverseFormula)) {}

TString RecursiveSplitFunction::Call(const char16_t* name, std::vector<Expression::Type> types,
                                     const std::vector<TString>& texts) const {
    const DialectFunction* row = Dialect().FindFunction(name, types);
    if (!row)
        throw DataSourceException(TString::Format(u"The %s dialect has no %s function to write SPLIT with",
                                                  Dialect().GetDialectName(), name),
                                  DataSourceExceptionType::UnsupportedOperation);
    return row->Format(texts);
}

TString RecursiveSplitFunction::FormatFromTheLeft(const TString& text, const TString& delimiter,
                                                  long long n) const {
    // A delimiter appended to the text ends the last token like every other. A FIND that finds nothing
    // turns into NULL, so every later start, and the token, is NULL too.
    const TString padded = Call(E::OPFN_PLUS.data(), {E::ET_STRING, E::ET_STRING}, {text, delimiter});
    const TString length = Call(u"LEN", {E::ET_STRING}, {delimiter});
    // NULLIF turns FIND's 0 for "not found" into NULL, which the additions and subtractions around
    // it carry on.
    const auto find = [&](const TString& start) {
        return u"NULLIF(" +
               Call(u"FIND", {E::ET_STRING, E::ET_STRING, E::ET_INT}, {padded, delimiter, start}) + u", 0)";
    };
    // Token 2 of "a,b,c": the padded text is "a,b,c,", the first comma is at 2, so start is 2 + 1
    // = 3; the next comma is at 4, the length 4 - 3 = 1, and MID gives "b". For token 4 the start
    // is 7, where no comma follows, so the result is NULL.
    TString start = u"1";
    for (long long k = 2; k <= n; ++k)
        start = u"(" + find(start) + u" + " + length + u")";
    const TString tokenLength = u"(" + find(start) + u" - " + start + u")";
    return Call(u"MID", {E::ET_STRING, E::ET_INT, E::ET_INT}, {padded, start, tokenLength});
}

TString RecursiveSplitFunction::Format(const std::vector<TString>& argTexts) const {
    const long long token = TokenNumber(argTexts);
    if (token == 0)
        return Dialect().FormatNULL();
    // Checked before the formula is used, since counting from the right cannot be written without
    // it.
    if (token < 0 && m_reverseFormula.empty())
        ThrowNoSplitFromTheRight();
    const TString& text = argTexts[0];
    const TString& delimiter = argTexts[1];
    TString piece;
    if (token > 0) {
        piece = FormatFromTheLeft(text, delimiter, token);
    } else {
        const auto reverse = [&](const TString& t) { return Substitute(m_reverseFormula, {t}); };
        // The delimiter is reversed too, because one of several characters stands backwards in the
        // reversed text. Token -1 of "ab,cd" is token 1 of "dc,ba", "dc", which the outer reverse
        // turns back into "cd".
        piece = reverse(FormatFromTheLeft(reverse(text), reverse(delimiter), -token));
    }
    const TString empty = Dialect().QuoteStringLiteral(TString());
    // A token past the last is NULL already; NULLIF brings an empty token to the same answer.
    if (m_useNullForEmptyResult)
        return u"NULLIF(" + piece + u", " + empty + u")";
    // A token past the last is an empty text; a NULL text or delimiter stays NULL.
    return TString::Format(u"(CASE WHEN %s IS NULL OR %s IS NULL THEN %s ELSE COALESCE(%s, %s) END)", text,
                           delimiter, Dialect().FormatNULL(), piece, empty);
}
