/*
 * Holds one function of a SQL dialect and writes its call from a numbered template. Table rows and
 * single values end in the same constructor. Format hands the stored template to Substitute, which
 * scans it once and copies whatever is not a fillable placeholder.
 */
#include "platform/zyndata/DialectFunction.h"

#include <algorithm>
#include <utility>

DialectFunction::DialectFunction(TString name, std::uint32_t categories, Expression::Type result,
                                 std::vector<Expression::Type> args, TString formula, FunctionRow::Kind kind,
                                 TString singleRow)
    : m_name(std::move(name)), m_categories(categories), m_result(result), m_args(std::move(args)),
      m_formula(std::move(formula)), m_kind(kind), m_singleRow(std::move(singleRow)) {}

// Only the first arity entries of the row's argument array are taken, so arity must not exceed the
// array's size.
DialectFunction::DialectFunction(const FunctionRow& row)
    : DialectFunction(TString(row.name), row.categories, row.result,
                      std::vector<Expression::Type>(row.args.begin(), row.args.begin() + row.arity),
                      TString(row.formula), row.kind, TString(row.singleRow)) {}

TString DialectFunction::Format(const std::vector<TString>& argTexts) const {
    return Substitute(m_formula, argTexts);
}

TString DialectFunction::Substitute(const TString& formula, const std::vector<TString>& argTexts) {
    TString out;
    out.reserve(formula.size() + 16 * argTexts.size());
    const std::u16string& f = formula.str();
    for (std::size_t i = 0; i < f.size(); ++i) {
        const char16_t c = f[i];
        if (c == u'%' && i + 1 < f.size() && f[i + 1] >= u'1' && f[i + 1] <= u'9') {
            // "%1" means index 0: "LEFT(%1, %2)" with "name" and "3" gives "LEFT(name, 3)". One
            // digit is read, so "%10" is the first argument followed by "0".
            const std::size_t index = static_cast<std::size_t>(f[i + 1] - u'1');
            if (index < argTexts.size()) {
                out += argTexts[index];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

int DialectFunction::HighestPlaceholder(const TString& formula) {
    int highest = 0;
    const std::u16string& f = formula.str();
    // Adding to i instead of subtracting from the unsigned size keeps an empty template from
    // wrapping the bound.
    for (std::size_t i = 0; i + 1 < f.size(); ++i)
        if (f[i] == u'%' && f[i + 1] >= u'1' && f[i + 1] <= u'9')
            highest = std::max(highest, static_cast<int>(f[i + 1] - u'0'));
    return highest;
}
