#pragma once
// The rows of two relations one after the other (UNION ALL), or without duplicates.

#include "platform/zyndata/SQLRelation.h"

class SQLUnionRelation : public SQLRelation {
public:
    SQLUnionRelation(const TString& name, SQLRelationRef left, SQLRelationRef right, bool all = true,
                     const RelationAttributes& attributes = {}, const RelationColumns& columns = {});

    Kind GetKind() const override { return Union; }
    void Accept(SQLRelationVisitor& visitor) const override;
    const SQLRelationRef& GetLeftRelation() const { return m_left; }
    const SQLRelationRef& GetRightRelation() const { return m_right; }
    bool IsUnionAll() const { return m_all; }

private:
    SQLRelationRef m_left;
    SQLRelationRef m_right;
    bool m_all;
};
