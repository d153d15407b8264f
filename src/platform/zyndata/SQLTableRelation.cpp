/*
 * Stores the qualified table name beside the base's alias, attributes and columns, and routes a
 * visitor to its table method.
 */
#include "platform/zyndata/SQLTableRelation.h"

#include "platform/zyndata/SQLRelationVisitor.h"

SQLTableRelation::SQLTableRelation(const TString& name, const QualifiedName& table,
                                   const RelationAttributes& attributes, const RelationColumns& columns)
    : SQLRelation(name, attributes, columns), m_table(table) {}

void SQLTableRelation::Accept(SQLRelationVisitor& visitor) const {
    visitor.VisitSQLTableRelation(*this);
}
