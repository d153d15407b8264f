/*
 * Reads and checks the token number of a SPLIT call while the call is being written as SQL.
 * TokenNumber checks the argument count, has ParseTokenNumber turn the third text into an integer,
 * then applies the 32-bit range. Zero and negative numbers pass, leaving their meaning to the
 * derived classes.
 */
#include "platform/zyndata/SplitFunction.h"

#include "platform/zyndata/BaseDialect.h"
#include "platform/zyndata/DataSourceException.h"

#include <cstdint>
#include <limits>

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

SplitFunction::SplitFunction(const BaseDialect& dialect, TString formula)
    : DialectFunction(TString(kName), Expression::FC_STRING, Expression::ET_STRING,
                      {Expression::ET_STRING, Expression::ET_STRING, Expression::ET_INT}, std::move(formula)),
      m_dialect(dialect) {}

std::optional<long long> SplitFunction::ParseTokenNumber(const TString& text) {
    const std::u16string& s = text.str();
    // The range [begin, end) narrows over the text without copying it.
    std::size_t begin = 0, end = s.size();
    // Blanks and balanced parentheses around the number, as operators and casts of literals leave them.
    for (;;) {
        while (begin < end && IsBlank(s[begin]))
            ++begin;
        while (end > begin && IsBlank(s[end - 1]))
            --end;
        // One pair is removed per round, so "( (3) )" becomes "(3)" and then "3". The ends are not
        // matched to each other, but "(1)+(2)" still fails, as the remaining "1)+(2" contains a
        // non-digit.
        if (end - begin >= 2 && s[begin] == u'(' && s[end - 1] == u')') {
            ++begin;
            --end;
            continue;
        }
        break;
    }
    bool negative = false;
    // The sign is read after the parentheses are gone: "(-2)" gives -2, while "-(2)" gives
    // nothing.
    if (begin < end && (s[begin] == u'-' || s[begin] == u'+'))
        negative = s[begin++] == u'-';
    if (begin == end)
        return std::nullopt;
    // Anything beyond 32 bits is out of range anyway; stop before the value could overflow.
    long long value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return std::nullopt;
        // Later digits are still checked but no longer added: 99999999999 stops at 9999999999,
        // which is enough for TokenNumber to reject it.
        if (value <= std::numeric_limits<std::int32_t>::max())
            value = value * 10 + (s[i] - u'0');
    }
    return negative ? -value : value;
}

long long SplitFunction::TokenNumber(const std::vector<TString>& argTexts) const {
    if (argTexts.size() != 3)
        throw DataSourceException(u"SPLIT takes a text, a delimiter and a token number",
                                  DataSourceExceptionType::InvalidQuery);
    const std::optional<long long> token = ParseTokenNumber(argTexts[2]);
    if (!token)
        throw DataSourceException(
            TString::Format(u"SPLIT needs a whole-number constant as its token number, not %s", argTexts[2]),
            DataSourceExceptionType::InvalidQuery);
    // The range is symmetric, so -2147483648 is rejected and an accepted number can be negated
    // within 32 bits.
    if (*token > std::numeric_limits<std::int32_t>::max() ||
        *token < -std::numeric_limits<std::int32_t>::max())
        throw DataSourceException(TString::Format(u"The SPLIT token number %s is out of range", argTexts[2]),
                                  DataSourceExceptionType::InvalidQuery);
    return *token;
}

void SplitFunction::ThrowNoSplitFromTheRight() const {
    throw DataSourceException(TString::Format(u"The %s dialect cannot count SPLIT tokens from the right",
                                              m_dialect.GetDialectName()),
                              DataSourceExceptionType::UnsupportedOperation);
}
