#pragma once
// A column of the query's relation: [relation alias].[column], or a bare name bound to a column.

#include "platform/zyncore/QualifiedName.h"
#include "platform/zyndata/QueryExpression.h"

class IdentifierQueryExpression : public QueryExpression {
public:
    explicit IdentifierQueryExpression(const QualifiedName& name,
                                       Expression::Type type = Expression::ET_UNKNOWN);

    Kind GetKind() const override { return Identifier; }
    QueryExpressionRef Clone() const override;
    const QualifiedName& GetName() const { return m_name; }

private:
    QualifiedName m_name;
};
