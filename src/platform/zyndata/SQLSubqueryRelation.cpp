/*
 * Wraps a subquery as a relation that takes its name from the subquery's alias and gives visitors
 * access to it.
 */
#include "platform/zyndata/SQLSubqueryRelation.h"

#include "platform/zyndata/SQLRelationVisitor.h"
#include "platform/zyndata/SQLSubquery.h"

#include <utility>

// The base is initialised before the member, so the alias is read before the pointer is moved
// away. A null subquery gives an empty name.
SQLSubqueryRelation::SQLSubqueryRelation(RefCntPtr<const SQLSubquery> subquery,
                                         const RelationAttributes& attributes, const RelationColumns& columns)
    : SQLRelation(subquery ? subquery->GetAlias() : TString(), attributes, columns),
      m_subquery(std::move(subquery)) {}

// Defined here because the header only forward-declares SQLSubquery, and releasing the reference
// needs the complete type.
SQLSubqueryRelation::~SQLSubqueryRelation() = default;

void SQLSubqueryRelation::Accept(SQLRelationVisitor& visitor) const {
    visitor.VisitSQLSubqueryRelation(*this);
}
