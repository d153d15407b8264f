#pragma once
// A constant of a calculation. Its expression type follows the value's data type unless set.

#include "platform/zyncore/DataValue.h"
#include "platform/zyndata/QueryExpression.h"

class LiteralQueryExpression : public QueryExpression {
public:
    explicit LiteralQueryExpression(const DataValue& value);

    Kind GetKind() const override { return Literal; }
    QueryExpressionRef Clone() const override;
    const DataValue& GetValue() const { return m_value; }

    static Expression::Type ExprTypeFromDataType(DataType type);

private:
    DataValue m_value;
};
