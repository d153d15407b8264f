/*
 * Rebuilds a relation tree from the leaves up by double dispatch. Visit calls the relation's
 * Accept, the matching visit method clones the children through Visit again, and Push leaves the
 * new node on m_results for the waiting Visit to take. Each finished Visit returns the stack to
 * the height it found, so nested visits do not see each other's results.
 */
#include "platform/zyndata/RelationCloner.h"

#include "platform/zyndata/SQLJoinRelation.h"
#include "platform/zyndata/SQLPivotRelation.h"
#include "platform/zyndata/SQLStoredProcRelation.h"
#include "platform/zyndata/SQLSubquery.h"
#include "platform/zyndata/SQLSubqueryRelation.h"
#include "platform/zyndata/SQLTableRelation.h"
#include "platform/zyndata/SQLTextRelation.h"
#include "platform/zyndata/SQLUnionRelation.h"

#include <utility>

SQLRelationRef RelationCloner::Visit(const SQLRelationRef& relation) {
    if (!relation)
        return {};
    // The height tells this visit's pushes from those of visits still running. For a join of two
    // tables, the left clone raises the stack from 0 to 1 and is taken off, the right one
    // likewise, and then the join's own node is pushed at 0 and taken by the outer Visit.
    const std::size_t depth = m_results.size();
    relation->Accept(*this);
    // Nothing was pushed, so the original node itself is returned and shared with the new tree.
    if (m_results.size() == depth)
        return relation;
    // The last push wins, so a subclass may call the base visit first and then push its own node
    // over the plain clone.
    SQLRelationRef result = std::move(m_results.back());
    // Only one result per visit counts; extra pushes of a subclass are dropped with it.
    m_results.resize(depth);
    return result;
}

// Runs the visits of this class only, so a subclass's rewriting does not apply here.
SQLRelationRef RelationCloner::Clone(const SQLRelationRef& relation) {
    RelationCloner cloner;
    return cloner.Visit(relation);
}

void RelationCloner::Push(SQLRelationRef relation) {
    m_results.push_back(std::move(relation));
}

void RelationCloner::VisitSQLJoinRelation(const SQLJoinRelation& r) {
    // Separate statements fix the order, left before right; as constructor arguments the two
    // visits could run in either order, which matters to a subclass that keeps state.
    SQLRelationRef left = Visit(r.GetLeftRelation());
    SQLRelationRef right = Visit(r.GetRightRelation());
    Push(MakeRefCnt<SQLJoinRelation>(r.GetJoinType(), std::move(left), std::move(right), r.GetCondition(),
                                     r.GetAttributes()));
}

void RelationCloner::VisitSQLSubqueryRelation(const SQLSubqueryRelation& r) {
    RefCntPtr<const SQLSubquery> subquery = r.GetSubquery();
    // Only a subquery with a FROM is copied, and the new FROM is set on the copy, because the
    // source tree still uses the original. Without a FROM there is nothing to rewrite and both
    // trees share the subquery.
    if (subquery && subquery->GetFrom()) {
        SQLRelationRef from = Visit(subquery->GetFrom());
        auto copy = MakeRefCnt<SQLSubquery>(*subquery);
        copy->SetFrom(std::move(from));
        subquery = copy;
    }
    Push(MakeRefCnt<SQLSubqueryRelation>(std::move(subquery), r.GetAttributes(), r.GetColumns()));
}

void RelationCloner::VisitSQLTableRelation(const SQLTableRelation& r) {
    Push(MakeRefCnt<SQLTableRelation>(r.GetName(), r.GetTableName(), r.GetAttributes(), r.GetColumns()));
}

void RelationCloner::VisitSQLStoredProcRelation(const SQLStoredProcRelation& r) {
    // A procedure without a delegated relation needs no check here, as Visit returns null for
    // null.
    Push(MakeRefCnt<SQLStoredProcRelation>(r.GetName(), r.GetProcedureName(), r.GetAttributes(),
                                           r.GetColumns(), r.GetFormalParameters(), r.GetActualParameters(),
                                           Visit(r.GetDelegatedRelation()), r.GetDelegatedRelationKey(),
                                           r.GetTempTableName()));
}

void RelationCloner::VisitSQLTextRelation(const SQLTextRelation& r) {
    Push(MakeRefCnt<SQLTextRelation>(r.GetName(), r.GetSQL(), r.GetAttributes(), r.GetColumns()));
}

void RelationCloner::VisitSQLUnionRelation(const SQLUnionRelation& r) {
    SQLRelationRef left = Visit(r.GetLeftRelation());
    SQLRelationRef right = Visit(r.GetRightRelation());
    Push(MakeRefCnt<SQLUnionRelation>(r.GetName(), std::move(left), std::move(right), r.IsUnionAll(),
                                      r.GetAttributes(), r.GetColumns()));
}

void RelationCloner::VisitSQLPivotRelation(const SQLPivotRelation& r) {
    Push(MakeRefCnt<SQLPivotRelation>(r.GetName(), Visit(r.GetRelation()), r.GetPivotedColumns(),
                                      r.GetNameColumn(), r.GetValueColumn(), r.GetAttributes(),
                                      r.GetColumns()));
}
