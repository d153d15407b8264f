#pragma once
// A logical select (SQLSubquery) used as a derived table under the subquery's alias.

#include "platform/zyndata/SQLRelation.h"

class SQLSubquery;

class SQLSubqueryRelation : public SQLRelation {
public:
    SQLSubqueryRelation(RefCntPtr<const SQLSubquery> subquery, const RelationAttributes& attributes = {},
                        const RelationColumns& columns = {});
    ~SQLSubqueryRelation() override;

    Kind GetKind() const override { return Subquery; }
    void Accept(SQLRelationVisitor& visitor) const override;
    const RefCntPtr<const SQLSubquery>& GetSubquery() const { return m_subquery; }

private:
    RefCntPtr<const SQLSubquery> m_subquery;
};
