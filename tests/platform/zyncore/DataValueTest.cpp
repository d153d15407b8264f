/*
 * A DataValue carries one value together with its type, or a special marker in place of the value,
 * and these tests fix how it is read. Accept hands the content to the one inspector method that
 * fits its kind, which RecordingInspector writes down as text for comparison. The getters convert
 * instead of failing, so they return a result for special or unsuitable values as well. Equality
 * takes in the type and the special kind, but for strings not the collation.
 */
#include "platform/zyncore/DataValue.h"

#include "platform/zyncore/AliasedDataValue.h"
#include "platform/zyncore/DataValueInspector.h"
#include "platform/zyncore/testing/DataValuePrinter.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

std::string Utf8(const TString& s) {
    return s.toStdString();
}

// Records which Inspect method a value reaches, with its arguments.
class RecordingInspector : public DataValueInspector {
public:
    // Each call overwrites this text, so it holds the last visit only; Inspect below therefore
    // uses a new recorder for each value.
    std::string seen;
    void InspectSpecial(DataValue::Special s, DataType t) override {
        seen = "special " + std::to_string(s) + " type " + std::to_string(t);
    }
    void InspectBool(bool v) override { seen = std::string("bool ") + (v ? "1" : "0"); }
    void InspectInt(std::int64_t v) override { seen = "int " + std::to_string(v); }
    void InspectReal(double v, int a, int b) override {
        seen = "real " + std::to_string(v) + " " + std::to_string(a) + " " + std::to_string(b);
    }
    // Format writes the time as well as the day, which lets the tests see whether a date still
    // carries a time of day.
    void InspectDate(const DateTime& d) override { seen = "date " + Utf8(d.Format()); }
    void InspectDatetime(const DateTime& d) override { seen = "datetime " + Utf8(d.Format()); }
    void InspectString(const Collation& c, const TString& t) override {
        seen = "string " + Utf8(c.GetName()) + " " + Utf8(t);
    }
};

std::string Inspect(const DataValue& v) {
    RecordingInspector r;
    v.Accept(r);
    return r.seen;
}

TEST(DataValue, DefaultIsTheNullOfTheUnknownType) {
    // A value that was never set is a null and not a zero or an empty string, so it can be told
    // apart from real data.
    const DataValue v;
    EXPECT_TRUE(v.IsNull());
    EXPECT_TRUE(v.IsSpecial());
    EXPECT_EQ(v.GetType(), DT_UNKNOWN);
    EXPECT_EQ(v, DataValue::MakeSpecial(1, DT_UNKNOWN));
}

TEST(DataValue, SpecialValuesAreTypedAndNotPresent) {
    // Kind 1 is null and kind 7 is unrepresentable. Both count as special, but IsNull is true for
    // the first alone, so a test for null does not catch a failed conversion.
    const DataValue null = DataValue::MakeSpecial(1, DT_DATETIME);
    const DataValue bad = DataValue::MakeSpecial(7, DT_REAL);
    EXPECT_TRUE(null.IsNull());
    EXPECT_EQ(null.GetType(), DT_DATETIME);
    EXPECT_FALSE(bad.IsNull());
    EXPECT_TRUE(bad.IsSpecial());
    EXPECT_EQ(bad.GetSpecial(), DataValue::SV_UNREPRESENTABLE);
    // Two nulls of different types are unequal, and so are two kinds of special value of the same
    // type.
    EXPECT_NE(null, DataValue::MakeSpecial(1, DT_DATE));
    EXPECT_NE(null, DataValue::MakeSpecial(7, DT_DATETIME));
    // Reading a null gives the neutral value of the getter's type: 0, empty text or the OLE epoch.
    // The result looks like real data, so code that cares has to ask IsSpecial first.
    EXPECT_EQ(null.GetInt(), 0);
    EXPECT_EQ(null.GetString(), u"");
    EXPECT_EQ(null.GetDatetime(), DateTime::s_OLEEpoch);
    EXPECT_EQ(Inspect(bad), "special 7 type 1");
    // Setting a value clears the special kind.
    DataValue v = null;
    // A setter replaces the type along with the value: the datetime null becomes an ordinary
    // integer, with no reset needed beforehand.
    v.SetInt(3);
    EXPECT_FALSE(v.IsSpecial());
    EXPECT_EQ(v.GetType(), DT_INTEGER);
}

TEST(DataValue, AcceptCallsTheMethodOfTheKind) {
    const Collation german(u"LDE_S2", 0);
    EXPECT_EQ(Inspect(DataValue::MakeInt(std::numeric_limits<std::int64_t>::min())),
              "int -9223372036854775808");
    // A plain real reports -1 for both precision and scale, while a decimal reports the pair it
    // was made with. Inspectors can tell the two apart by this alone.
    EXPECT_EQ(Inspect(DataValue::MakeReal(1.5)), "real 1.500000 -1 -1");
    EXPECT_EQ(Inspect(DataValue::MakeDecimal(1.5, 10, 2)), "real 1.500000 10 2");
    EXPECT_EQ(Inspect(DataValue::MakeBool(true)), "bool 1");
    EXPECT_EQ(Inspect(DataValue::MakeString(u"x", german)), "string LDE_S2 x");
    // The time 07:08:09 is dropped when the date is made, not when it is printed, so it cannot
    // reappear later.
    EXPECT_EQ(Inspect(DataValue::MakeDate(DateTime(2024, 5, 6, 7, 8, 9))), "date 2024-05-06 00:00:00");
    EXPECT_EQ(Inspect(DataValue::MakeDatetime(DateTime(2024, 5, 6, 7, 8, 9))),
              "datetime 2024-05-06 07:08:09");
}

// The getters are lenient where a cast would mark the value: 1e300 as an integer stops at the
// 64-bit maximum, and text that is no number reads as 0. Dates give 0 and false.
TEST(DataValue, GettersConvertBetweenTypes) {
    // The boolean is not derived from the integer: 0.1 reads as 0 but is true, and "yes" reads as
    // 0 but is true. The text of a decimal is padded to its scale, so 12.5 at scale 3 gives
    // 12.500, while " 17 " keeps its blanks as text and loses them only when read as a number.
    struct Case {
        DataValue value;
        std::int64_t asInt;
        double asReal;
        bool asBool;
        const char* asString;
    };
    // clang-format off
    const Case cases[] = {
        {DataValue::MakeInt(-42), -42, -42.0, true, "-42"},
        {DataValue::MakeReal(2.9), 2, 2.9, true, "2.9"},
        {DataValue::MakeReal(-2.9), -2, -2.9, true, "-2.9"},
        {DataValue::MakeReal(0.1), 0, 0.1, true, "0.1"},
        {DataValue::MakeReal(1e300), std::numeric_limits<std::int64_t>::max(), 1e300, true, "1e+300"},
        {DataValue::MakeDecimal(12.5, 10, 3), 12, 12.5, true, "12.500"},
        {DataValue::MakeBool(false), 0, 0.0, false, "false"},
        {DataValue::MakeString(u" 17 "), 17, 17.0, true, " 17 "},
        {DataValue::MakeString(u"yes"), 0, 0.0, true, "yes"},
        {DataValue::MakeString(u"abc"), 0, 0.0, false, "abc"},
        {DataValue::MakeDate(DateTime(2020, 2, 29)), 0, 0.0, false, "2020-02-29"},
        {DataValue::MakeDatetime(DateTime(2020, 2, 29, 1, 2, 3, 0.5)), 0, 0.0, false, "2020-02-29 01:02:03.500000"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.GetInt(), c.asInt) << c.asString;
        EXPECT_DOUBLE_EQ(c.value.GetReal(), c.asReal) << c.asString;
        EXPECT_EQ(c.value.GetBool(), c.asBool) << c.asString;
        EXPECT_EQ(Utf8(c.value.GetString()), c.asString);
    }
    // Text is parsed as a datetime on request, and GetDate on a datetime returns midnight of the
    // same day.
    EXPECT_EQ(DataValue::MakeString(u"2021-03-04 05:06:07").GetDatetime(), DateTime(2021, 3, 4, 5, 6, 7));
    EXPECT_EQ(DataValue::MakeDatetime(DateTime(2021, 3, 4, 5, 6, 7)).GetDate(), DateTime(2021, 3, 4));
}

TEST(DataValue, StringsKeepTheirCollationButCompareByText) {
    const Collation german(u"LDE_S2", 0);
    const DataValue a = DataValue::MakeString(u"Stra\u00dfe", german);
    EXPECT_EQ(a.GetCollation(), german);
    EXPECT_EQ(a.GetText(), u"Stra\u00dfe");
    // The other value has no German collation and is still equal. The collation is carried for
    // those who compare by it; == itself looks at the exact text, so the next line differs even
    // under a case-insensitive collation.
    EXPECT_EQ(a, DataValue::MakeString(u"Stra\u00dfe"));
    EXPECT_NE(a, DataValue::MakeString(u"strasse", german));
    // Values other than strings answer with the unknown collation, so asking is allowed for them
    // too.
    EXPECT_TRUE(DataValue::MakeInt(1).GetCollation().IsUnknown());
}

TEST(AliasedDataValue, PairsAValueWithItsCaption) {
    const AliasedDataValue item(DataValue::MakeInt(3), u"Three");
    EXPECT_EQ(item.GetValue(), DataValue::MakeInt(3));
    EXPECT_EQ(item.GetAlias(), u"Three");
    // The caption takes part in equality, so the same value under two captions makes two different
    // items.
    EXPECT_NE(item, AliasedDataValue(DataValue::MakeInt(3), u"3"));
}

} // namespace
