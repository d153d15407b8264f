#pragma once
// Lists the aliases of a relation tree: alias -> table name, ordered by alias. An alias of custom SQL,
// a subquery, a stored procedure or a union maps to an empty name. Joins and pivots add no alias of
// their own; the relations inside a subquery are not listed (they are not visible outside it).

#include "platform/zyncore/QualifiedName.h"
#include "platform/zyncore/TString.h"
#include "platform/zyndata/SQLRelationVisitorImpl.h"

#include <map>

class SQLRelation;

class RelationAliasEnumerator : public SQLRelationVisitorImpl {
public:
    static std::map<TString, QualifiedName> Enumerate(const SQLRelation* relation);

    void VisitSQLSubqueryRelation(const SQLSubqueryRelation& relation) override;
    void VisitSQLTableRelation(const SQLTableRelation& relation) override;
    void VisitSQLStoredProcRelation(const SQLStoredProcRelation& relation) override;
    void VisitSQLTextRelation(const SQLTextRelation& relation) override;
    void VisitSQLUnionRelation(const SQLUnionRelation& relation) override;

private:
    std::map<TString, QualifiedName> m_aliases;
};
