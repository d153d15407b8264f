#pragma once
// Base of the relation tree a SQL connection reads from: tables, joins, custom SQL, subqueries, stored
// procedures, unions and pivots. Relations are immutable once built and shared through counted
// pointers; editing a tree means cloning it (RelationCloner).

#include "platform/zyncore/TString.h"
#include "platform/zynsys/RefCntObject.h"
#include "platform/zynsys/RefCntPtr.h"

#include <map>
#include <vector>

class SQLRelationVisitor;

using RelationAttributes = std::map<TString, TString>;
// The relation's column definitions as the data-source document gives them, one map per column.
using RelationColumns = std::vector<RelationAttributes>;

class SQLRelation : public RefCntObject {
public:
    enum Kind { Join, Subquery, Table, StoredProc, Text, Union, Pivot };

    virtual Kind GetKind() const = 0;
    virtual void Accept(SQLRelationVisitor& visitor) const = 0;

    // The relation's alias in the generated SQL; empty for a join.
    const TString& GetName() const { return m_name; }
    const RelationAttributes& GetAttributes() const { return m_attributes; }
    // Empty when absent.
    TString GetAttribute(const TString& name) const;
    const RelationColumns& GetColumns() const { return m_columns; }

protected:
    SQLRelation(TString name, RelationAttributes attributes, RelationColumns columns);

private:
    TString m_name;
    RelationAttributes m_attributes;
    RelationColumns m_columns;
};

using SQLRelationRef = RefCntPtr<const SQLRelation>;
