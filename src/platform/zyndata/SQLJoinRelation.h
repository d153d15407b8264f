/*
 * Represents a join as an immutable tree node whose sides can be any relation, including other
 * joins, so several tables form nested pairs. A visitor receives the node through Accept, then
 * reads the sides, type and condition to continue the walk.
 */
#pragma once
// Two relations joined on a condition.

#include "platform/zyndata/QueryExpression.h"
#include "platform/zyndata/SQLRelation.h"

enum SQLJoinType : int { SQL_JOIN_INNER = 0, SQL_JOIN_LEFT = 1, SQL_JOIN_RIGHT = 2, SQL_JOIN_FULL = 3 };

class SQLJoinRelation : public SQLRelation {
public:
    // A null condition joins every pair of rows.
    SQLJoinRelation(SQLJoinType type, SQLRelationRef left, SQLRelationRef right, QueryExpressionRef condition,
                    const RelationAttributes& attributes = {});

    Kind GetKind() const override { return Join; }
    void Accept(SQLRelationVisitor& visitor) const override;
    SQLJoinType GetJoinType() const { return m_type; }
    const SQLRelationRef& GetLeftRelation() const { return m_left; }
    const SQLRelationRef& GetRightRelation() const { return m_right; }
    const QueryExpressionRef& GetCondition() const { return m_condition; }

private:
    SQLJoinType m_type;
    // Counted pointers keep both sides alive while this node exists.
    SQLRelationRef m_left;
    SQLRelationRef m_right;
    QueryExpressionRef m_condition;
};
