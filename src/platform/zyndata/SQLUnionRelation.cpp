/*
 * Joins two relation references under one name and dispatches visitors to the union method, from
 * which they can reach both sides.
 */
#include "platform/zyndata/SQLUnionRelation.h"

#include "platform/zyndata/SQLRelationVisitor.h"

#include <utility>

// Neither side is checked for null here, so code that reads them has to allow for it.
SQLUnionRelation::SQLUnionRelation(const TString& name, SQLRelationRef left, SQLRelationRef right, bool all,
                                   const RelationAttributes& attributes, const RelationColumns& columns)
    : SQLRelation(name, attributes, columns), m_left(std::move(left)), m_right(std::move(right)), m_all(all) {
}

void SQLUnionRelation::Accept(SQLRelationVisitor& visitor) const {
    visitor.VisitSQLUnionRelation(*this);
}
