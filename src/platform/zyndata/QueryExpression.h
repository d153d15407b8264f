#pragma once
// A node of a compiled calculation as the dialects write it: a literal, a column identifier or a
// function call (operators and RAWSQL pass-through included). Each node knows its expression type,
// its aggregation and its collation.

#include "platform/zyncore/Collation.h"
#include "platform/zyndata/Expression.h"
#include "platform/zynsys/RefCntObject.h"
#include "platform/zynsys/RefCntPtr.h"

class QueryExpression;
using QueryExpressionRef = RefCntPtr<QueryExpression>;

class QueryExpression : public RefCntObject {
public:
    enum Kind { Literal, Identifier, Funcall };

    virtual Kind GetKind() const = 0;
    virtual QueryExpressionRef Clone() const = 0;

    Expression::Type GetExprType() const { return m_exprType; }
    void SetExprType(Expression::Type type) { m_exprType = type; }
    void SetExprType(int type) { m_exprType = static_cast<Expression::Type>(type); }
    // The aggregation the node carries (an AggType value, 0 when none).
    int GetAggrType() const { return m_aggrType; }
    void SetAggrType(int aggr) { m_aggrType = aggr; }
    const Collation& GetCollation() const { return m_collation; }
    void SetCollation(const Collation& collation) { m_collation = collation; }

protected:
    QueryExpression() = default;
    QueryExpression(const QueryExpression&) = default;

private:
    Expression::Type m_exprType = Expression::ET_UNKNOWN;
    int m_aggrType = 0;
    Collation m_collation;
};
