/*
 * Text becomes typed values by two routes that differ in how they fail. ParseGeneric reads a text
 * as a given type and throws VeltaraException when it does not fit. ExplicitCast starts from an
 * existing DataValue and does not throw in these cases: it returns a special value of the target
 * type, kind 1 for text it cannot read and kind 7 for a value the type cannot hold. Callers
 * therefore have to check the result of a cast, but must catch the failure of a parse.
 */
#include "platform/zyncore/DataValueParser.h"

#include "platform/zyncore/DataValueOperators.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyncore/testing/DataValuePrinter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Shortens the calls below: -1 for precision and scale means that none is given, and the collation
// matters only to strings, which have a test of their own.
DataValue Parse(DataType type, const TString& text, int precision = -1, int scale = -1) {
    return DataValueParser::ParseGeneric(type, GetUnknownCollation(), precision, scale, text);
}

// Blanks around a number are dropped but those in a string are kept. A string in double quotes
// loses them, and each doubled quote inside becomes one, so two quotes alone give the empty
// string. Both ends of the 64-bit range must be read exactly, which a detour through double would
// not manage.
TEST(DataValueParser, ReadsEachTypeFromText) {
    // Dates and times convert into each other on reading: a date drops a time that follows it, and
    // a datetime without a time starts at midnight. Either a space or a T may stand between the
    // two parts.
    struct Case {
        DataType type;
        const char16_t* text;
        DataValue expected;
    };
    // clang-format off
    const Case cases[] = {
        {DT_INTEGER, u"42", DataValue::MakeInt(42)},
        {DT_INTEGER, u" -7 ", DataValue::MakeInt(-7)},
        {DT_INTEGER, u"+9223372036854775807", DataValue::MakeInt(std::numeric_limits<std::int64_t>::max())},
        {DT_INTEGER, u"-9223372036854775808", DataValue::MakeInt(std::numeric_limits<std::int64_t>::min())},
        {DT_REAL, u"1.25", DataValue::MakeReal(1.25)},
        {DT_REAL, u"-2e3", DataValue::MakeReal(-2000.0)},
        {DT_BOOLEAN, u"TRUE", DataValue::MakeBool(true)},
        {DT_BOOLEAN, u"no", DataValue::MakeBool(false)},
        {DT_BOOLEAN, u"0", DataValue::MakeBool(false)},
        {DT_STRING, u" as is ", DataValue::MakeString(u" as is ")},
        {DT_STRING, u"\"\"", DataValue::MakeString(u"")},
        {DT_STRING, u"\"say \"\"hi\"\"\"", DataValue::MakeString(u"say \"hi\"")},
        {DT_DATE, u"2024-02-29", DataValue::MakeDate(DateTime(2024, 2, 29))},
        {DT_DATE, u"2024-02-29 13:00:00", DataValue::MakeDate(DateTime(2024, 2, 29))},
        {DT_DATETIME, u"2024-02-29 13:14:15", DataValue::MakeDatetime(DateTime(2024, 2, 29, 13, 14, 15))},
        {DT_DATETIME, u"2024-02-29T13:14:15.25", DataValue::MakeDatetime(DateTime(2024, 2, 29, 13, 14, 15, 0.25))},
        {DT_DATETIME, u"2024-02-29", DataValue::MakeDatetime(DateTime(2024, 2, 29))},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.type, c.text), c.expected) << TString(c.text).toStdString();

    // Precision and scale are checked through the getters and describe the type asked for, not the
    // text: "3.10" has three digits, yet the precision is 5.
    const DataValue decimal = Parse(DT_REAL, u"3.10", 5, 2);
    EXPECT_EQ(decimal.GetPrecision(), 5);
    EXPECT_EQ(decimal.GetScale(), 2);
    const Collation german(u"LDE_S2", 0);
    EXPECT_EQ(DataValueParser::ParseGeneric(DT_STRING, german, 255, 255, u"x").GetCollation(), german);
}

// Several of these are near misses. 9223372036854775808 is one above the largest 64-bit integer,
// 1e999 is beyond a double, 2023 has no 29 February, and hour 24 is past the last valid hour, 23.
// Empty text is an error for numbers and does not become null.
TEST(DataValueParser, ThrowsOnTextThatIsNoValueOfTheType) {
    struct Case {
        DataType type;
        const char16_t* text;
    };
    // clang-format off
    const Case cases[] = {
        {DT_INTEGER, u""},           {DT_INTEGER, u"12abc"},      {DT_INTEGER, u"1.5"},
        {DT_INTEGER, u"9223372036854775808"}, {DT_INTEGER, u"-"}, {DT_REAL, u"abc"},
        {DT_REAL, u"1e999"},         {DT_REAL, u""},              {DT_BOOLEAN, u"maybe"},
        {DT_DATE, u"2023-02-29"},    {DT_DATETIME, u"yesterday"}, {DT_DATETIME, u"2024-01-01 24:00:00"},
        {DT_UNKNOWN, u"1"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_THROW(Parse(c.type, c.text), VeltaraException) << TString(c.text).toStdString();
}

// Reals are cut towards zero, so 2.9 gives 2 and -2.9 gives -2. 1e19 lies above the integer limit
// of about 9.22e18 and is marked with 7. A value that is already special keeps its kind and only
// changes its type.
TEST(DataValueOperators, ExplicitCastConvertsOrMarksTheValue) {
    // An integer is not taken as a day number, so 45000 cast to a date is marked with 7. Text in
    // another date order, such as 01/02/2024, is not guessed at and becomes null.
    struct Case {
        DataValue value;
        DataType target;
        DataValue expected;
    };
    // clang-format off
    const Case cases[] = {
        {DataValue::MakeReal(2.9), DT_INTEGER, DataValue::MakeInt(2)},
        {DataValue::MakeReal(-2.9), DT_INTEGER, DataValue::MakeInt(-2)},
        // 0.29 * 100 is 28.999999999999996 as a double; the decimal's scale puts it back at 29.
        {DataValue::MakeDecimal(0.29 * 100, 10, 2), DT_INTEGER, DataValue::MakeInt(29)},
        {DataValue::MakeReal(1e19), DT_INTEGER, DataValue::MakeSpecial(7, DT_INTEGER)},
        {DataValue::MakeReal(std::nan("")), DT_INTEGER, DataValue::MakeSpecial(7, DT_INTEGER)},
        {DataValue::MakeInt(5), DT_REAL, DataValue::MakeReal(5.0)},
        {DataValue::MakeInt(5), DT_BOOLEAN, DataValue::MakeBool(true)},
        {DataValue::MakeBool(true), DT_INTEGER, DataValue::MakeInt(1)},
        {DataValue::MakeInt(5), DT_STRING, DataValue::MakeString(u"5")},
        {DataValue::MakeString(u"12"), DT_INTEGER, DataValue::MakeInt(12)},
        {DataValue::MakeString(u"twelve"), DT_INTEGER, DataValue::MakeSpecial(1, DT_INTEGER)},
        {DataValue::MakeString(u"2024-01-02"), DT_DATE, DataValue::MakeDate(DateTime(2024, 1, 2))},
        {DataValue::MakeString(u"01/02/2024"), DT_DATETIME, DataValue::MakeSpecial(1, DT_DATETIME)},
        {DataValue::MakeDatetime(DateTime(2024, 1, 2, 3, 4, 5)), DT_DATE, DataValue::MakeDate(DateTime(2024, 1, 2))},
        {DataValue::MakeDate(DateTime(2024, 1, 2)), DT_DATETIME, DataValue::MakeDatetime(DateTime(2024, 1, 2))},
        {DataValue::MakeInt(45000), DT_DATE, DataValue::MakeSpecial(7, DT_DATE)},
        {DataValue::MakeSpecial(1, DT_STRING), DT_INTEGER, DataValue::MakeSpecial(1, DT_INTEGER)},
        {DataValue::MakeSpecial(7, DT_STRING), DT_DATE, DataValue::MakeSpecial(7, DT_DATE)},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(DataValueOperators::ExplicitCast(c.value, c.target), c.expected)
            << c.value.GetString().toStdString() << " -> " << c.target;
}

} // namespace
