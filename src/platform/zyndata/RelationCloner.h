#pragma once
// Copies a relation tree, so that a subclass can rewrite some of its nodes: each visit pushes the
// clone of the visited relation onto the result stack. A subclass overrides the visits it cares about
// and pushes its own node; a visit that pushes nothing keeps the relation as it was.

#include "platform/zyndata/SQLRelation.h"
#include "platform/zyndata/SQLRelationVisitor.h"

#include <vector>

class RelationCloner : public SQLRelationVisitor {
public:
    // The clone of the relation (null for null).
    SQLRelationRef Visit(const SQLRelationRef& relation);
    // A plain copy of the tree.
    static SQLRelationRef Clone(const SQLRelationRef& relation);

    void VisitSQLJoinRelation(const SQLJoinRelation& relation) override;
    void VisitSQLSubqueryRelation(const SQLSubqueryRelation& relation) override;
    void VisitSQLTableRelation(const SQLTableRelation& relation) override;
    void VisitSQLStoredProcRelation(const SQLStoredProcRelation& relation) override;
    void VisitSQLTextRelation(const SQLTextRelation& relation) override;
    void VisitSQLUnionRelation(const SQLUnionRelation& relation) override;
    void VisitSQLPivotRelation(const SQLPivotRelation& relation) override;

protected:
    // The result of the visit that is running.
    void Push(SQLRelationRef relation);

private:
    std::vector<SQLRelationRef> m_results;
};
