/*
 * Builds a column reference from a qualified name and a type, and clones it by copy construction.
 */
#include "platform/zyndata/IdentifierQueryExpression.h"

IdentifierQueryExpression::IdentifierQueryExpression(const QualifiedName& name, Expression::Type type)
    : m_name(name) {
    SetExprType(type);
}

QueryExpressionRef IdentifierQueryExpression::Clone() const {
    return MakeRefCnt<IdentifierQueryExpression>(*this);
}
