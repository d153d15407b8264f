#pragma once
// A function of a dialect's table: name, categories, result and argument types and the SQL template
// that writes it. Function objects with their own writing rule (split functions) derive from it.

#include "platform/zyncore/TString.h"
#include "platform/zyndata/Expression.h"
#include "platform/zyndata/FunctionRow.h"
#include "platform/zynsys/RefCntObject.h"

#include <cstdint>
#include <vector>

class DialectFunction : public RefCntObject {
public:
    DialectFunction(TString name, std::uint32_t categories, Expression::Type result,
                    std::vector<Expression::Type> args, TString formula,
                    FunctionRow::Kind kind = FunctionRow::Plain, TString singleRow = {});
    explicit DialectFunction(const FunctionRow& row);

    const TString& GetName() const { return m_name; }
    std::uint32_t GetCategories() const { return m_categories; }
    Expression::Type GetResultType() const { return m_result; }
    const std::vector<Expression::Type>& GetArgTypes() const { return m_args; }
    const TString& GetFormula() const { return m_formula; }
    const TString& GetSingleRowFormula() const { return m_singleRow; }
    FunctionRow::Kind GetKind() const { return m_kind; }
    bool IsAggregate() const { return m_kind == FunctionRow::Aggregate; }
    bool IsDatepart() const { return m_kind == FunctionRow::Datepart; }

    // Writes the call from the argument texts (for a date-part function the first text is the
    // date-part word). The base fills the template.
    virtual TString Format(const std::vector<TString>& argTexts) const;

    // Fills %1..%9 in one pass, so an argument text holding "%2" is never filled again; a placeholder
    // without an argument stays as it is.
    static TString Substitute(const TString& formula, const std::vector<TString>& argTexts);
    // The highest %n in the template (0 for none).
    static int HighestPlaceholder(const TString& formula);

private:
    TString m_name;
    std::uint32_t m_categories;
    Expression::Type m_result;
    std::vector<Expression::Type> m_args;
    TString m_formula;
    FunctionRow::Kind m_kind;
    TString m_singleRow;
};
