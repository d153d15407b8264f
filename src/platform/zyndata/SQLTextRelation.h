#pragma once
// Custom SQL under an alias: the user's own SELECT, used as a derived table.

#include "platform/zyndata/SQLRelation.h"

class SQLTextRelation : public SQLRelation {
public:
    SQLTextRelation(const TString& name, const TString& sql, const RelationAttributes& attributes = {},
                    const RelationColumns& columns = {});

    Kind GetKind() const override { return Text; }
    void Accept(SQLRelationVisitor& visitor) const override;
    const TString& GetSQL() const { return m_sql; }

private:
    TString m_sql;
};
