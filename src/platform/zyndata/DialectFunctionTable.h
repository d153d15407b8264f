#pragma once
// The function table of one dialect: functions keyed by name and argument types, the date-part
// formulas that override one date function and part, and the custom start-of-week variants.
// Filled while the dialect is built, read-only afterwards.

#include "platform/zyndata/DialectFunction.h"
#include "platform/zyndata/Expression.h"
#include "platform/zynsys/RefCntPtr.h"

#include <map>
#include <utility>
#include <vector>

class DialectFunctionTable {
public:
    enum class AddResult { Added, Replaced, DuplicateKept };

    // A row whose name and argument types are already present replaces the earlier one only when
    // `replace` is set; otherwise the earlier row stays and the attempt is recorded as a duplicate.
    AddResult Add(RefCntPtr<DialectFunction> function, bool replace);

    // The row with exactly these argument types, else the one reachable with the fewest implicit
    // widenings (integer to real, date to datetime; an unknown type, a null, fits any), earliest
    // registered on a tie. Null when none fits.
    const DialectFunction* Find(const TString& name, const std::vector<Expression::Type>& args) const;
    const DialectFunction* FindExact(const TString& name, const std::vector<Expression::Type>& args) const;
    bool HasFunction(const TString& name) const;

    // An empty formula removes the pair's formula, so the date-part function's own formula applies.
    void SetDatepartFormula(Expression::DateFunction fn, Expression::DatePart part, const TString& formula);
    void SetDatepartFormulaForCustomSOW(Expression::DateFunction fn, Expression::DatePart part,
                                        const TString& formula);
    const TString* FindDatepartFormula(Expression::DateFunction fn, Expression::DatePart part) const;
    const TString* FindDatepartFormulaForCustomSOW(Expression::DateFunction fn,
                                                   Expression::DatePart part) const;

    // Every row in registration order (a replaced row keeps its place).
    std::vector<const DialectFunction*> GetFunctions() const;
    // Rows refused because their key existed and they were not marked replace.
    const std::vector<RefCntPtr<DialectFunction>>& GetDuplicates() const { return m_duplicates; }
    const std::map<std::pair<int, int>, TString>& GetDatepartFormulas() const { return m_datepartFormulas; }
    const std::map<std::pair<int, int>, TString>& GetCustomSOWFormulas() const { return m_customSOWFormulas; }
    std::size_t size() const { return m_order.size(); }

    // Whether a value of type `from` may stand where `to` is expected, and at what cost (0 exact).
    static int WideningCost(Expression::Type from, Expression::Type to);

private:
    using Key = std::pair<TString, std::vector<Expression::Type>>;
    std::map<Key, std::size_t> m_index;
    std::vector<RefCntPtr<DialectFunction>> m_order;
    std::multimap<TString, std::size_t> m_byName;
    std::vector<RefCntPtr<DialectFunction>> m_duplicates;
    std::map<std::pair<int, int>, TString> m_datepartFormulas;
    std::map<std::pair<int, int>, TString> m_customSOWFormulas;
};
