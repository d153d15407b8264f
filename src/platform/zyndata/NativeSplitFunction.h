#pragma once
// SPLIT written with the database's own split function: one formula for tokens counted from the left,
// another (or none) for tokens counted from the right.

#include "platform/zyndata/SplitFunction.h"

class NativeSplitFunction : public SplitFunction {
public:
    // In both formulas %1 is the text, %2 the delimiter and %3 the token number as given, so the right
    // formula receives a negative number. An empty right formula: no counting from the right.
    NativeSplitFunction(const BaseDialect& dialect, TString leftFormula, TString rightFormula);

    const TString& GetLeftFormula() const { return GetFormula(); }
    const TString& GetRightFormula() const { return m_rightFormula; }
    bool SplitsFromTheRight() const { return !m_rightFormula.empty(); }

    TString Format(const std::vector<TString>& argTexts) const override;

private:
    TString m_rightFormula;
};
