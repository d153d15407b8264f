/*
 * Wraps a constant value as an expression node whose type is derived from the value's data type at
 * construction.
 */
#include "platform/zyndata/LiteralQueryExpression.h"

LiteralQueryExpression::LiteralQueryExpression(const DataValue& value) : m_value(value) {
    SetExprType(ExprTypeFromDataType(value.GetType()));
}

// Copies the whole object rather than rebuilding it from the value, because the value constructor
// would derive the expression type again.
QueryExpressionRef LiteralQueryExpression::Clone() const {
    return MakeRefCnt<LiteralQueryExpression>(*this);
}

Expression::Type LiteralQueryExpression::ExprTypeFromDataType(DataType type) {
    switch (type) {
    case DT_INTEGER:
        return Expression::ET_INT;
    case DT_REAL:
        return Expression::ET_REAL;
    case DT_STRING:
        return Expression::ET_STRING;
    case DT_DATETIME:
        return Expression::ET_DATETIME;
    case DT_BOOLEAN:
        return Expression::ET_BOOL;
    case DT_DATE:
        return Expression::ET_DATE;
    case DT_UNKNOWN:
        return Expression::ET_UNKNOWN;
    }
    // Reached only by a value outside the cases above, which is then treated like DT_UNKNOWN.
    return Expression::ET_UNKNOWN;
}
