#pragma once
// Test seam: lets GoogleTest print a DataValue readably ("integer:5", "string:\"x\"") in failures.

#include "platform/zyncore/DataValue.h"
#include "platform/zyncore/DataValueFormatter.h"

#include <ostream>

inline void PrintTo(const DataValue& value, std::ostream* os) {
    DataValueFormatter::FormatOptions options;
    options.showType = true;
    *os << DataValueFormatter::Format(value, options).toStdString();
}
