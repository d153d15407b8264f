#pragma once
// The default walk over a relation tree: joins and unions visit left then right, a pivot its inner
// relation, a subquery the FROM relation of its query; tables, stored procedures and text relations
// are leaves. Visitors override only the kinds they care about.

#include "platform/zyndata/SQLRelationVisitor.h"

class SQLRelation;

class SQLRelationVisitorImpl : public SQLRelationVisitor {
public:
    // Accepts the relation; a null relation is skipped.
    void Visit(const SQLRelation* relation);

    void VisitSQLJoinRelation(const SQLJoinRelation& relation) override;
    void VisitSQLSubqueryRelation(const SQLSubqueryRelation& relation) override;
    void VisitSQLTableRelation(const SQLTableRelation& relation) override;
    void VisitSQLStoredProcRelation(const SQLStoredProcRelation& relation) override;
    void VisitSQLTextRelation(const SQLTextRelation& relation) override;
    void VisitSQLUnionRelation(const SQLUnionRelation& relation) override;
    void VisitSQLPivotRelation(const SQLPivotRelation& relation) override;
};
