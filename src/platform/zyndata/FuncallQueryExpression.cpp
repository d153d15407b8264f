/*
 * Builds a call node from a name, arguments and result type, and clones it deeply by cloning each
 * argument in turn.
 */
#include "platform/zyndata/FuncallQueryExpression.h"

#include <utility>

FuncallQueryExpression::FuncallQueryExpression(const TString& name, std::vector<QueryExpressionRef> args,
                                               Expression::Type type)
    : m_name(name), m_args(std::move(args)) {
    SetExprType(type);
}

QueryExpressionRef FuncallQueryExpression::Clone() const {
    std::vector<QueryExpressionRef> args;
    args.reserve(m_args.size());
    // A null argument stays null in its place, so argument count and positions are kept.
    for (const auto& a : m_args)
        args.push_back(a ? a->Clone() : QueryExpressionRef());
    auto copy = MakeRefCnt<FuncallQueryExpression>(m_name, std::move(args), GetExprType());
    // The constructor takes neither aggregation nor collation, so both are carried over
    // separately.
    copy->SetAggrType(GetAggrType());
    copy->SetCollation(GetCollation());
    return copy;
}
