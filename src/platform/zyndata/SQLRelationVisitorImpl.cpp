/*
 * Walks a relation tree depth first by double dispatch: Visit calls the relation's Accept, which
 * calls back the method for its kind, and that method calls Visit on the children. An override
 * therefore replaces the descent too, and has to call the base version if the relations below are
 * still to be reached.
 */
#include "platform/zyndata/SQLRelationVisitorImpl.h"

#include "platform/zyndata/SQLJoinRelation.h"
#include "platform/zyndata/SQLPivotRelation.h"
#include "platform/zyndata/SQLSubquery.h"
#include "platform/zyndata/SQLSubqueryRelation.h"
#include "platform/zyndata/SQLUnionRelation.h"

void SQLRelationVisitorImpl::Visit(const SQLRelation* relation) {
    // Absent children end the descent here, so the callers below pass their pointers unchecked.
    if (relation)
        relation->Accept(*this);
}

void SQLRelationVisitorImpl::VisitSQLJoinRelation(const SQLJoinRelation& relation) {
    Visit(relation.GetLeftRelation().get());
    Visit(relation.GetRightRelation().get());
}

void SQLRelationVisitorImpl::VisitSQLSubqueryRelation(const SQLSubqueryRelation& relation) {
    // A subquery is not itself a relation, so the walk steps through it to its FROM; its select,
    // filter and order expressions are not visited.
    if (const SQLSubquery* subquery = relation.GetSubquery().get())
        Visit(subquery->GetFrom().get());
}

void SQLRelationVisitorImpl::VisitSQLTableRelation(const SQLTableRelation&) {}
// The delegated relation is not entered either; a visitor that needs it has to override this and
// visit it.
void SQLRelationVisitorImpl::VisitSQLStoredProcRelation(const SQLStoredProcRelation&) {}
void SQLRelationVisitorImpl::VisitSQLTextRelation(const SQLTextRelation&) {}

void SQLRelationVisitorImpl::VisitSQLUnionRelation(const SQLUnionRelation& relation) {
    Visit(relation.GetLeftRelation().get());
    Visit(relation.GetRightRelation().get());
}

void SQLRelationVisitorImpl::VisitSQLPivotRelation(const SQLPivotRelation& relation) {
    Visit(relation.GetRelation().get());
}
