/*
 * Keeps a dialect's function rows in one vector in registration order, with two indexes that hold
 * positions in it: one by name and argument types, one by name alone. Add fills all three, exact
 * lookup reads the first index, and overload resolution falls back to the second. Because the
 * indexes hold positions and not pointers, a row can be replaced without touching them. Date-part
 * formulas sit apart in two maps keyed by function and part.
 */
#include "platform/zyndata/DialectFunctionTable.h"

#include <limits>

DialectFunctionTable::AddResult DialectFunctionTable::Add(RefCntPtr<DialectFunction> function, bool replace) {
    // The key and both index entries take the name from the function before it is moved into a
    // vector; moving it earlier would leave nothing to read.
    Key key{function->GetName(), function->GetArgTypes()};
    auto it = m_index.find(key);
    if (it == m_index.end()) {
        m_index.emplace(key, m_order.size());
        m_byName.emplace(function->GetName(), m_order.size());
        m_order.push_back(std::move(function));
        return AddResult::Added;
    }
    if (!replace) {
        // The refused row never enters m_order or an index, so no lookup can return it.
        m_duplicates.push_back(std::move(function));
        return AddResult::DuplicateKept;
    }
    // The name and argument types are unchanged, so both indexes stay valid. The table drops its
    // reference to the old row and no longer keeps alive a raw pointer to it that an earlier Find
    // returned.
    m_order[it->second] = std::move(function);
    return AddResult::Replaced;
}

// Returns -1 when the types do not fit. Widening runs one way: an integer fits a real parameter at
// cost 1, but a real does not fit an integer one.
int DialectFunctionTable::WideningCost(Expression::Type from, Expression::Type to) {
    if (from == to)
        return 0;
    if (from == Expression::ET_UNKNOWN)
        return 1;
    if (from == Expression::ET_INT && (to == Expression::ET_REAL || to == Expression::ET_CONST_REAL))
        return 1;
    if (from == Expression::ET_REAL && to == Expression::ET_CONST_REAL)
        return 1;
    if (from == Expression::ET_DATE && to == Expression::ET_DATETIME)
        return 1;
    return -1;
}

const DialectFunction* DialectFunctionTable::FindExact(const TString& name,
                                                       const std::vector<Expression::Type>& args) const {
    auto it = m_index.find(Key{name, args});
    return it == m_index.end() ? nullptr : m_order[it->second].get();
}

const DialectFunction* DialectFunctionTable::Find(const TString& name,
                                                  const std::vector<Expression::Type>& args) const {
    if (const DialectFunction* exact = FindExact(name, args))
        return exact;
    const DialectFunction* best = nullptr;
    std::size_t bestIndex = std::numeric_limits<std::size_t>::max();
    int bestCost = std::numeric_limits<int>::max();
    auto [first, last] = m_byName.equal_range(name);
    for (auto it = first; it != last; ++it) {
        const DialectFunction* candidate = m_order[it->second].get();
        const auto& params = candidate->GetArgTypes();
        if (params.size() != args.size())
            continue;
        int cost = 0;
        // Costs add up over the arguments, and the first misfit ends the loop. For (ET_INT,
        // ET_DATE), a row taking (ET_REAL, ET_DATETIME) costs 2 and one taking (ET_INT,
        // ET_DATETIME) costs 1, so the second wins.
        for (std::size_t i = 0; i < args.size() && cost >= 0; ++i) {
            const int c = WideningCost(args[i], params[i]);
            cost = c < 0 ? -1 : cost + c;
        }
        if (cost < 0)
            continue;
        // On equal cost the lower position wins; a replaced row keeps its position and therefore
        // its rank in ties.
        if (cost < bestCost || (cost == bestCost && it->second < bestIndex)) {
            best = candidate;
            bestCost = cost;
            bestIndex = it->second;
        }
    }
    return best;
}

bool DialectFunctionTable::HasFunction(const TString& name) const {
    return m_byName.count(name) > 0;
}

void DialectFunctionTable::SetDatepartFormula(Expression::DateFunction fn, Expression::DatePart part,
                                              const TString& formula) {
    if (formula.empty())
        m_datepartFormulas.erase({fn, part});
    else
        m_datepartFormulas[{fn, part}] = formula;
}

void DialectFunctionTable::SetDatepartFormulaForCustomSOW(Expression::DateFunction fn,
                                                          Expression::DatePart part, const TString& formula) {
    if (formula.empty())
        m_customSOWFormulas.erase({fn, part});
    else
        m_customSOWFormulas[{fn, part}] = formula;
}

const TString* DialectFunctionTable::FindDatepartFormula(Expression::DateFunction fn,
                                                         Expression::DatePart part) const {
    auto it = m_datepartFormulas.find({fn, part});
    // The pointer refers to the text inside the map: it survives changes to other pairs, but not
    // the removal of this one.
    return it == m_datepartFormulas.end() ? nullptr : &it->second;
}

const TString* DialectFunctionTable::FindDatepartFormulaForCustomSOW(Expression::DateFunction fn,
                                                                     Expression::DatePart part) const {
    auto it = m_customSOWFormulas.find({fn, part});
    return it == m_customSOWFormulas.end() ? nullptr : &it->second;
}

// The pointers are borrowed; the table keeps the references that hold the rows alive.
std::vector<const DialectFunction*> DialectFunctionTable::GetFunctions() const {
    std::vector<const DialectFunction*> out;
    out.reserve(m_order.size());
    for (const auto& f : m_order)
        out.push_back(f.get());
    return out;
}
