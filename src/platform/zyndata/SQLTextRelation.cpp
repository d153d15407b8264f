/*
 * Keeps the SQL text exactly as given, without parsing it, and sends visitors to the method for
 * text relations.
 */
#include "platform/zyndata/SQLTextRelation.h"

#include "platform/zyndata/SQLRelationVisitor.h"

SQLTextRelation::SQLTextRelation(const TString& name, const TString& sql,
                                 const RelationAttributes& attributes, const RelationColumns& columns)
    : SQLRelation(name, attributes, columns), m_sql(sql) {}

void SQLTextRelation::Accept(SQLRelationVisitor& visitor) const {
    visitor.VisitSQLTextRelation(*this);
}
