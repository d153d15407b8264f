/*
 * Stores what is needed to turn columns into rows and passes itself to a visitor; the
 * transformation itself is not done here.
 */
#include "platform/zyndata/SQLPivotRelation.h"

#include "platform/zyndata/SQLRelationVisitor.h"

#include <utility>

// With two pivoted columns, one inner row stands for two result rows.
SQLPivotRelation::SQLPivotRelation(const TString& name, SQLRelationRef relation,
                                   std::vector<TString> pivotedColumns, const TString& nameColumn,
                                   const TString& valueColumn, const RelationAttributes& attributes,
                                   const RelationColumns& columns)
    : SQLRelation(name, attributes, columns), m_relation(std::move(relation)),
      m_pivoted(std::move(pivotedColumns)), m_nameColumn(nameColumn), m_valueColumn(valueColumn) {}

void SQLPivotRelation::Accept(SQLRelationVisitor& visitor) const {
    visitor.VisitSQLPivotRelation(*this);
}
