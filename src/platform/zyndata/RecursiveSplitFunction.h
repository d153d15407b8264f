#pragma once
// SPLIT for databases without a split function of their own: written with the dialect's FIND, MID, LEN
// and text concatenation, each token's start found from the one before; tokens from the right split the
// reversed text.

#include "platform/zyndata/SplitFunction.h"

class RecursiveSplitFunction : public SplitFunction {
public:
    // `reverseFormula` reverses its %1 ("REVERSE(%1)"); empty: no counting from the right.
    RecursiveSplitFunction(const BaseDialect& dialect, TString reverseFormula);

    const TString& GetReverseFormula() const { return m_reverseFormula; }
    // An empty token, and a token past the last, is NULL instead of an empty text (for databases where
    // the two are the same).
    void SetUseNullForEmptyResult(bool on) { m_useNullForEmptyResult = on; }
    bool GetUseNullForEmptyResult() const { return m_useNullForEmptyResult; }

    // The text grows with the token number: each token's start repeats the previous one as often as the
    // dialect's FIND formula repeats its start argument.
    TString Format(const std::vector<TString>& argTexts) const override;

private:
    // Token `n` (1 or more) of the text, NULL when the text has fewer tokens.
    TString FormatFromTheLeft(const TString& text, const TString& delimiter, long long n) const;
    TString Call(const char16_t* name, std::vector<Expression::Type> types,
                 const std::vector<TString>& texts) const;

    TString m_reverseFormula;
    bool m_useNullForEmptyResult = false;
};
