/*
 * Declares the relation that names a stored table directly, so it holds no child relation and ends
 * a walk of the tree.
 */
#pragma once
// A database table or view under an alias.

#include "platform/zyncore/QualifiedName.h"
#include "platform/zyndata/SQLRelation.h"

class SQLTableRelation : public SQLRelation {
public:
    SQLTableRelation(const TString& name, const QualifiedName& table,
                     const RelationAttributes& attributes = {}, const RelationColumns& columns = {});

    Kind GetKind() const override { return Table; }
    void Accept(SQLRelationVisitor& visitor) const override;
    const QualifiedName& GetTableName() const { return m_table; }

private:
    // The name in the database, kept apart from the alias passed to the base.
    QualifiedName m_table;
};
