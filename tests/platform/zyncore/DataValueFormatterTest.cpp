/*
 * DataValueFormatter turns typed values into text in two separate ways. As an inspector it is
 * passed to DataValue::Accept, and each accepted value adds an SQL literal to a result that grows
 * until it is cleared. The static Format instead writes one value for reading, with quoting,
 * delimiters and type names chosen by its options. A database dialect derives from the class and
 * overrides single steps, while the other forms stay as inherited.
 */
#include "platform/zyncore/DataValueFormatter.h"

#include "platform/zyncore/testing/DataValuePrinter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Uses a new formatter for each value, because a shared one would put the literals one after
// another.
std::string Literal(const DataValue& v) {
    DataValueFormatter f;
    v.Accept(f);
    return f.GetResult().toStdString();
}

// Real numbers are written with 17 significant digits, enough for a double to be read back
// exactly, hence 0.10000000000000001. Infinity and NaN have no literal and become NULL, as both
// special kinds do. In strings each quote is doubled, so a text starting with two quotes gives
// five: the opening one and four from the text.
TEST(DataValueFormatter, WritesStandardSqlLiterals) {
    // For decimals the scale sets the places written, so 3.14159 at scale 2 gives 3.14, and 2.5 at
    // scale 0 gives 2 because a tie goes to the even digit. A precision of -1 means no decimal
    // type, and the scale is then ignored.
    struct Case {
        DataValue value;
        const char* literal;
    };
    // clang-format off
    const Case cases[] = {
        {DataValue::MakeSpecial(1, DT_INTEGER), "NULL"},
        {DataValue::MakeSpecial(7, DT_DATE), "NULL"},
        {DataValue::MakeBool(true), "1"},
        {DataValue::MakeBool(false), "0"},
        {DataValue::MakeInt(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {DataValue::MakeReal(0.1), "0.10000000000000001"},
        {DataValue::MakeReal(1e300), "1.0000000000000001E+300"},
        {DataValue::MakeDecimal(3.14159, 10, 2), "3.14"},
        {DataValue::MakeDecimal(2.5, 10, 0), "2"},
        {DataValue::MakeDecimal(2.5, -1, 3), "2.5"},
        {DataValue::MakeReal(std::numeric_limits<double>::infinity()), "NULL"},
        {DataValue::MakeReal(std::nan("")), "NULL"},
        {DataValue::MakeString(u"it's"), "'it''s'"},
        {DataValue::MakeString(u"''; DROP TABLE t; --"), "'''''; DROP TABLE t; --'"},
        {DataValue::MakeString(u""), "''"},
        {DataValue::MakeDate(DateTime(2024, 2, 29)), "DATE '2024-02-29'"},
        {DataValue::MakeDatetime(DateTime(2024, 2, 29, 1, 2, 3)), "TIMESTAMP '2024-02-29 01:02:03'"},
        {DataValue::MakeDatetime(DateTime(2024, 2, 29, 1, 2, 3, 0.000001)), "TIMESTAMP '2024-02-29 01:02:03.000001'"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(Literal(c.value), c.literal);
}

TEST(DataValueFormatter, AppendsEachAcceptedValue) {
    DataValueFormatter f;
    DataValue::MakeInt(1).Accept(f);
    DataValue::MakeString(u"a").Accept(f);
    // Nothing separates the two literals, so a caller building a list has to write its own commas.
    EXPECT_EQ(f.GetResult(), u"1'a'");
    f.ClearResult();
    EXPECT_TRUE(f.GetResult().empty());
}

// A dialect's formatter replaces only the forms its database writes differently.
class BracketFormatter : public DataValueFormatter {
public:
    void InspectBool(bool v) override { Write(v ? u"TRUE" : u"FALSE"); }

protected:
    // Only the prefix is new. The quoting and doubling still come from the base class, so x'y
    // becomes 'x''y' and then N'x''y'. The integer in the test below goes through the inherited
    // method untouched.
    TString QuoteStringLiteral(const TString& text) const override {
        return u"N" + DataValueFormatter::QuoteStringLiteral(text);
    }
};

TEST(DataValueFormatter, SubclassesReplaceSingleForms) {
    BracketFormatter f;
    DataValue::MakeBool(true).Accept(f);
    DataValue::MakeString(u"x'y").Accept(f);
    DataValue::MakeInt(2).Accept(f);
    EXPECT_EQ(f.GetResult(), u"TRUEN'x''y'2");
}

TEST(DataValueFormatter, FormatWritesValuesForTheLog) {
    using Options = DataValueFormatter::FormatOptions;
    // The members are filled by position, so reordering the struct would silently change what
    // these cases mean. The first one limits the digits of a real: 0 leaves 0.1 as it is, 4 turns
    // two thirds into 0.6667. A 1 in the last place puts the type name in front, giving
    // "integer:5", and just "date:" for a null date.
    const Options logLine{0, 1, 1, 1, 1, 1, 0};
    struct Case {
        DataValue value;
        Options options;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {DataValue::MakeString(u"en_US.\"UTF-8\""), logLine, "\"en_US.\"\"UTF-8\"\"\""},
        {DataValue::MakeSpecial(1, DT_STRING), logLine, "null"},
        {DataValue::MakeSpecial(7, DT_REAL), logLine, "unrepresentable"},
        {DataValue::MakeBool(true), logLine, "true"},
        {DataValue::MakeReal(0.1), logLine, "0.1"},
        {DataValue::MakeReal(2.0 / 3.0), Options{4, 1, 1, 1, 1, 1, 0}, "0.6667"},
        {DataValue::MakeDate(DateTime(2024, 1, 2)), logLine, "#2024-01-02#"},
        {DataValue::MakeDatetime(DateTime(2024, 1, 2, 3, 4, 5, 0.5)), logLine, "#2024-01-02 03:04:05.500000#"},
        {DataValue::MakeDatetime(DateTime(2024, 1, 2, 3, 4, 5, 0.5)), Options{0, 1, 1, 1, 0, 0, 0}, "2024-01-02 03:04:05"},
        {DataValue::MakeInt(5), Options{0, 0, 0, 0, 0, 0, 1}, "integer:5"},
        {DataValue::MakeSpecial(1, DT_DATE), Options{0, 0, 0, 0, 0, 0, 1}, "date:"},
        {DataValue::MakeBool(false), Options{0, 0, 0, 0, 0, 0, 0}, "0"},
        {DataValue::MakeString(u"plain"), Options{0, 0, 0, 0, 0, 0, 0}, "plain"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(DataValueFormatter::Format(c.value, c.options).toStdString(), c.text);
    // Without options the value is written bare, with no type name in front.
    EXPECT_EQ(DataValueFormatter::Format(DataValue::MakeInt(1)), u"1");
}

TEST(DataValueFormatter, NamesEveryDataType) {
    EXPECT_EQ(DataValueFormatter::sDataTypeEncodings.size(), 7u);
    EXPECT_EQ(DataValueFormatter::GetDataTypeName(DT_BOOLEAN), u"boolean");
    // A number with no entry among the encodings still gets a readable name built from the number,
    // so a bad type in a log line does not fail.
    EXPECT_EQ(DataValueFormatter::GetDataTypeName(static_cast<DataType>(6)), u"type 6");
}

} // namespace
