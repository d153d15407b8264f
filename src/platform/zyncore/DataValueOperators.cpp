/*
 * Converts a value to another type by a fixed sequence of tests: special values and same-type
 * casts leave first, text goes to DataValueParser, and the remaining pairs are settled by a switch
 * on the target. A pair that the switch does not convert breaks out of it and ends as the
 * unrepresentable value.
 */
#include "platform/zyncore/DataValueOperators.h"

#include "platform/zyncore/DataValueParser.h"
#include "platform/zyncore/VeltaraException.h"

#include <cmath>

namespace {

DataValue Unrepresentable(DataType type) {
    return DataValue(DataValue::SV_UNREPRESENTABLE, type);
}

// Rounds a decimal to its scale before dropping the fraction: 1.9999999999999998 with scale 2 is
// scaled to about 200, rounded, and divided back to 2, where plain truncation would give 1. A real
// without a scale is just truncated, so 2.9 gives 2 and -2.9 gives -2.
DataValue RealToInt(const DataValue& value) {
    double d = value.GetReal();
    if (value.GetScale() >= 0 && value.GetScale() <= 18) {
        // A decimal such as 2.0000000000000004 (a double's view of 2.00) must not become 1 or 3.
        const double factor = std::pow(10.0, value.GetScale());
        const double scaled = std::round(d * factor) / factor;
        // Multiplying a huge value by the factor can overflow to infinity; the unrounded number is
        // then kept for the range test.
        if (std::isfinite(scaled))
            d = scaled;
    }
    // The bounds are 2^63 and -2^63, both exact as doubles. The upper one is excluded because the
    // largest 64-bit integer is 2^63 - 1. The test must precede the cast, which is undefined
    // outside this range.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
        return Unrepresentable(DT_INTEGER);
    return DataValue::MakeInt(static_cast<std::int64_t>(std::trunc(d)));
}

} // namespace

DataValue DataValueOperators::ExplicitCast(const DataValue& value, DataType target) {
    if (value.IsSpecial())
        return DataValue(value.GetSpecial(), target);
    const DataType source = value.GetType();
    if (source == target)
        return value;

    if (source == DT_STRING) {
        // Tested before parsing because the parser throws for this type, and the catch below would
        // turn that into null.
        if (target == DT_UNKNOWN)
            return Unrepresentable(target);
        // Text to text has already returned above, so the parser's unquoting does not apply to
        // casts. The two -1 arguments make a parsed real a plain one, without precision or scale.
        try {
            return DataValueParser::ParseGeneric(target, value.GetCollation(), -1, -1, value.GetText());
        } catch (const VeltaraException&) {
            return DataValue(DataValue::SV_NULL, target);
        }
    }

    switch (target) {
    case DT_STRING:
        return DataValue::MakeString(value.GetString());
    case DT_INTEGER:
        if (source == DT_REAL)
            return RealToInt(value);
        if (source == DT_BOOLEAN)
            return DataValue::MakeInt(value.GetInt());
        break;
    case DT_REAL:
        if (source == DT_INTEGER || source == DT_BOOLEAN)
            return DataValue::MakeReal(value.GetReal());
        break;
    case DT_BOOLEAN:
        if (source == DT_INTEGER || source == DT_REAL) {
            // NaN is neither zero nor non-zero, so it leaves the switch and becomes
            // unrepresentable.
            if (source == DT_REAL && std::isnan(value.GetReal()))
                break;
            return DataValue::MakeBool(value.GetBool());
        }
        break;
    case DT_DATE:
        if (source == DT_DATETIME)
            return DataValue::MakeDate(value.GetDatetime());
        break;
    case DT_DATETIME:
        if (source == DT_DATE)
            return DataValue::MakeDatetime(value.GetDatetime());
        break;
    default:
        break;
    }
    return Unrepresentable(target);
}
