#include "platform/zyndata/NativeSplitFunction.h"

#include "platform/zyndata/BaseDialect.h"

NativeSplitFunction::NativeSplitFunction(const BaseDialect& dialect, TString leftFormula,
                                         TString rightFormula)
    : SplitFunction(dialect, std::move(leftFormula)), m_rightFormula(std::move(rightFormula)) {}

TString NativeSplitFunction::Format(const std::vector<TString>& argTexts) const {
    const long long token = TokenNumber(argTexts);
    // No token has number 0; databases either fail or answer arbitrarily.
    if (token == 0)
        return Dialect().FormatNULL();
    if (token < 0 && !SplitsFromTheRight())
        ThrowNoSplitFromTheRight();
    // The number written as plain digits reaches the database as an integer literal.
    const std::vector<TString> texts{argTexts[0], argTexts[1], TString::number(token)};
    return Substitute(token > 0 ? GetFormula() : m_rightFormula, texts);
}
