#pragma once
// Conversions between the value types.

#include "platform/zyncore/DataType.h"
#include "platform/zyncore/DataValue.h"

class DataValueOperators {
public:
    // The value as the target type. A special value stays special (same kind, the target type). Text
    // that is no value of the target type gives its null; a number that does not fit (a real beyond 64
    // bits, NaN, a number as a date) gives the unrepresentable value. Reals become integers toward zero,
    // a decimal first rounded to its scale; booleans are 0 and 1; dates and date-times convert at
    // midnight; everything becomes text as DataValue::GetString writes it.
    static DataValue ExplicitCast(const DataValue& value, DataType target);
};
