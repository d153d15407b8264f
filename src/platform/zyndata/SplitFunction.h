#pragma once
// The SPLIT function of a dialect's table, SPLIT(text, delimiter, token number) -> text: the token
// number is a whole-number constant, counted from the left from 1, or from the right when negative;
// token 0 is NULL. NativeSplitFunction and RecursiveSplitFunction write it for their databases.

#include "platform/zyndata/DialectFunction.h"

#include <optional>
#include <string_view>

class BaseDialect;

class SplitFunction : public DialectFunction {
public:
    static constexpr std::u16string_view kName = u"SPLIT";

    // The token number an argument text holds: an integer literal, in parentheses or not; nothing for
    // any other text.
    static std::optional<long long> ParseTokenNumber(const TString& text);

protected:
    // The dialect writes NULL and reads its own function rows when a call is written, never before: a
    // split function is made while its dialect is still being built.
    SplitFunction(const BaseDialect& dialect, TString formula);

    const BaseDialect& Dialect() const { return m_dialect; }
    // The token number of a call's three argument texts. A token number that is no constant, or lies
    // outside a 32-bit integer (databases take the position as a plain integer), is an invalid query.
    long long TokenNumber(const std::vector<TString>& argTexts) const;
    [[noreturn]] void ThrowNoSplitFromTheRight() const;

private:
    const BaseDialect& m_dialect;
};
