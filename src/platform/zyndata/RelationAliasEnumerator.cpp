/*
 * Walks a relation tree as a visitor and gathers the visible aliases in m_aliases, which Enumerate
 * hands out at the end.
 */
#include "platform/zyndata/RelationAliasEnumerator.h"

#include "platform/zyndata/SQLStoredProcRelation.h"
#include "platform/zyndata/SQLSubqueryRelation.h"
#include "platform/zyndata/SQLTableRelation.h"
#include "platform/zyndata/SQLTextRelation.h"
#include "platform/zyndata/SQLUnionRelation.h"

std::map<TString, QualifiedName> RelationAliasEnumerator::Enumerate(const SQLRelation* relation) {
    RelationAliasEnumerator enumerator;
    enumerator.Visit(relation);
    // A member of a local is not moved by a plain return, so without std::move the map would be
    // copied.
    return std::move(enumerator.m_aliases);
}

// The base visit is not called, which is what keeps the subquery's inner aliases out.
void RelationAliasEnumerator::VisitSQLSubqueryRelation(const SQLSubqueryRelation& r) {
    m_aliases.emplace(r.GetName(), QualifiedName());
}

// emplace keeps the first entry, so when an alias occurs twice the relation visited first decides
// its table name.
void RelationAliasEnumerator::VisitSQLTableRelation(const SQLTableRelation& r) {
    m_aliases.emplace(r.GetName(), r.GetTableName());
}

void RelationAliasEnumerator::VisitSQLStoredProcRelation(const SQLStoredProcRelation& r) {
    m_aliases.emplace(r.GetName(), QualifiedName());
}

void RelationAliasEnumerator::VisitSQLTextRelation(const SQLTextRelation& r) {
    m_aliases.emplace(r.GetName(), QualifiedName());
}

void RelationAliasEnumerator::VisitSQLUnionRelation(const SQLUnionRelation& r) {
    // A named union hides its branches behind its name; an unnamed one adds no entry itself and is
    // left to the base visit.
    if (!r.GetName().empty())
        m_aliases.emplace(r.GetName(), QualifiedName());
    else
        SQLRelationVisitorImpl::VisitSQLUnionRelation(r);
}
