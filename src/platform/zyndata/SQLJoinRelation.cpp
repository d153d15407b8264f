/*
 * Stores a join's parts and hands the join to a visitor's matching method.
 */
#include "platform/zyndata/SQLJoinRelation.h"

#include "platform/zyndata/SQLRelationVisitor.h"

#include <utility>

// The base gets an empty name and no columns, so only the two sides carry these.
SQLJoinRelation::SQLJoinRelation(SQLJoinType type, SQLRelationRef left, SQLRelationRef right,
                                 QueryExpressionRef condition, const RelationAttributes& attributes)
    : SQLRelation(TString(), attributes, {}), m_type(type), m_left(std::move(left)),
      m_right(std::move(right)), m_condition(std::move(condition)) {}

void SQLJoinRelation::Accept(SQLRelationVisitor& visitor) const {
    visitor.VisitSQLJoinRelation(*this);
}
