#pragma once
// Columns of an inner relation turned into rows: each pivoted column gives one row holding its name
// and its value, beside the inner relation's other columns.

#include "platform/zyndata/SQLRelation.h"

#include <vector>

class SQLPivotRelation : public SQLRelation {
public:
    SQLPivotRelation(const TString& name, SQLRelationRef relation, std::vector<TString> pivotedColumns,
                     const TString& nameColumn, const TString& valueColumn,
                     const RelationAttributes& attributes = {}, const RelationColumns& columns = {});

    Kind GetKind() const override { return Pivot; }
    void Accept(SQLRelationVisitor& visitor) const override;
    const SQLRelationRef& GetRelation() const { return m_relation; }
    const std::vector<TString>& GetPivotedColumns() const { return m_pivoted; }
    const TString& GetNameColumn() const { return m_nameColumn; }
    const TString& GetValueColumn() const { return m_valueColumn; }

private:
    SQLRelationRef m_relation;
    std::vector<TString> m_pivoted;
    TString m_nameColumn;
    TString m_valueColumn;
};
