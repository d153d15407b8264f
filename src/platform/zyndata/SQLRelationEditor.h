#pragma once
// Builds the relation of a SQL connection step by step: a first table, then tables joined to what is
// there on two columns. The connection is the one the relation is meant for; the editor does not
// change it.

#include "platform/zyncore/QualifiedName.h"
#include "platform/zyndata/SQLJoinRelation.h"
#include "platform/zyndata/SQLRelation.h"

class SQLConnection;

class SQLRelationEditor {
public:
    explicit SQLRelationEditor(const SQLConnection& connection) : m_connection(connection) {}
    SQLRelationEditor(const SQLRelationEditor&) = delete;
    SQLRelationEditor& operator=(const SQLRelationEditor&) = delete;

    const SQLConnection& GetConnection() const { return m_connection; }
    // Empty until something was added.
    const SQLRelationRef& GetRelation() const { return m_relation; }
    void SetRelation(SQLRelationRef relation) { m_relation = std::move(relation); }

    // The table under the alias becomes the relation when there is none yet; otherwise it is joined
    // to the relation, leftColumn (of the relation) equal to rightColumn (of the table).
    void AddTable(const TString& alias, const QualifiedName& table, SQLJoinType join = SQL_JOIN_INNER,
                  const QualifiedName& leftColumn = {}, const QualifiedName& rightColumn = {});

private:
    const SQLConnection& m_connection;
    SQLRelationRef m_relation;
};
