#pragma once
// A visitor over the kinds of DataValue: DataValue::Accept calls the method of the value's kind.
// Literal formatters (DataValueFormatter and the dialects' subclasses) are inspectors.

#include "platform/zyncore/Collation.h"
#include "platform/zyncore/DataType.h"
#include "platform/zyncore/DataValue.h"
#include "platform/zyncore/DateTime.h"
#include "platform/zyncore/TString.h"

#include <cstdint>

class DataValueInspector {
public:
    virtual ~DataValueInspector() = default;

    // Any special value (null, unrepresentable) of the given type.
    virtual void InspectSpecial(DataValue::Special special, DataType type) = 0;
    virtual void InspectBool(bool value) = 0;
    virtual void InspectInt(std::int64_t value) = 0;
    // precision and scale of a decimal; either is -1 for a plain real (17 significant digits).
    virtual void InspectReal(double value, int precision, int scale) = 0;
    virtual void InspectDate(const DateTime& date) = 0;
    virtual void InspectDatetime(const DateTime& datetime) = 0;
    virtual void InspectString(const Collation& collation, const TString& text) = 0;
};
