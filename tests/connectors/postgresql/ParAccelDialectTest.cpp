// The four ParAccel dialects: their properties record, the function tables by version, and the SQL of
// their own forms (sampled SELECT INTO, bulk inserts, literals, intervals, start of week, names).
#include "connectors/postgresql/ParAccelDialect.h"

#include "connectors/common/ConnectorFileConstants.h"
#include "connectors/postgresql/ParAccel30Dialect.h"
#include "connectors/postgresql/ParAccel35Dialect.h"
#include "connectors/postgresql/ParAccel40Dialect.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DialectFunction.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using E = Expression;

// Pins down the SQL that the four ParAccel dialects write, mostly by comparing exact text. The
// dialects are singletons that share one properties record and build on the base dialect's tables,
// so many checks run over all four and others show where a later version departs from the base.
// Functions are looked up by name and argument types, date parts by function and part, and the
// statement formatters are called directly. No connection is involved.
const ParAccelDialect& Base() {
    return *ParAccelDialect::Singleton();
}

// The order runs from the oldest version to the newest, and the first test pairs it by index with
// its list of versions.
std::vector<const ParAccelDialect*> All() {
    return {ParAccelDialect::Singleton(), ParAccel30Dialect::Singleton(), ParAccel35Dialect::Singleton(),
            ParAccel40Dialect::Singleton()};
}

TEST(ParAccelDialect, EachDialectHasItsVersionAndTheOneRecord) {
    // One entry for each dialect, in the order of All(). The base dialect stands for every version
    // below 3.0 and so carries 0.0.0.
    const std::vector<VersionNumber> versions = {
        VersionNumber(0, 0, 0), ParAccelConnectionConstants::sVersion3000,
        ParAccelConnectionConstants::sVersion3500, ParAccelConnectionConstants::sVersion4000};
    for (std::size_t i = 0; i < All().size(); ++i) {
        // All() returns a temporary vector, but the reference is to the singleton behind the
        // pointer and stays valid after the vector is gone.
        const ParAccelDialect& d = *All()[i];
        EXPECT_EQ(d.GetVersion(), versions[i]);
        EXPECT_EQ(d.GetDialectName(), TString(ParAccelConstants::valueClassAttr));
        EXPECT_EQ(d.GetDatabaseName(), TString(u"ParAccel"));
        EXPECT_EQ(d.GetMaxIdentifierLength(), 126);
        EXPECT_TRUE(d.GetFunctionTable().GetDuplicates().empty());
    }
    const GenericODBC::DialectProperties& p = ParAccelDialect::DialectPropertiesSingleton();
    // Two calls must give the same address, because the record is one shared object and not a copy
    // for each caller.
    EXPECT_EQ(&p, &ParAccelDialect::DialectPropertiesSingleton());
    EXPECT_EQ(p.code, 1);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.quoteText, TString(u"\""));
    EXPECT_TRUE(p.flagByte1);
    EXPECT_EQ(p.set11.size(), 21u);
    EXPECT_EQ(p.set12.size(), 28u);
    // Compared element by element, while the larger sets around it are checked only by size;
    // replacing one code by another in those would go unnoticed here.
    EXPECT_EQ(p.set13,
              (GenericODBC::DialectProperties::CodeSet{2449, 2450, 2457, 2461, 2482, 2495, 2496, 2497}));
    EXPECT_EQ(p.set14.size(), 16u);
    EXPECT_EQ(p.set15.size(), 9u);
    EXPECT_TRUE(p.set16.empty() && p.set17.empty() && p.set19.empty() && p.set23.empty());
    EXPECT_EQ(p.set18, (GenericODBC::DialectProperties::CodeSet{0, 2, 4, 7, 8, 9}));
    EXPECT_EQ(p.pairs24.size(), 20u);
    EXPECT_TRUE(p.pairs25.empty() && p.pairs26.empty() && p.pairs27.empty());
    EXPECT_EQ(p.set28.size(), 4u);
    EXPECT_EQ(p.set29.size(), 5u);
    EXPECT_EQ(p.count, 1);
    // Names are quoted unless every character is one of the record's.
    EXPECT_EQ(Base().QuoteIdentifier(u"abc_1"), TString(u"abc_1"));
    // The blank is not among the characters the record allows in a plain name, so the whole name
    // is put between the record's quote marks.
    EXPECT_EQ(Base().QuoteIdentifier(u"a b"), TString(u"\"a b\""));
}

// The name and the argument types form the lookup key, and sql is the text expected once the
// arguments are written as a, b and c.
struct RowCase {
    const char16_t* name;
    std::vector<E::Type> args;
    const char16_t* sql;
};

TEST(ParAccelDialect, TheBaseTableWritesParAccelSQL) {
    constexpr E::Type R = E::ET_REAL, I = E::ET_INT, S = E::ET_STRING;
    // A negative base with a fractional exponent has no real result, so the real form returns NULL
    // for it: with a = -8 and b = 0.5, FLOOR(b) is 0 and differs from b. An integer exponent can't
    // get there and needs no CASE. FIND searches from position c and adds the skipped part back:
    // for 'banana', 'an' and 3 it searches 'nana', finds 2 and returns 2 + 3 - 1 = 4. INT4LARGER
    // lifts a start below 1 to 1.
    const RowCase rows[] = {
        {u"^",              {R, R}, u"(CASE WHEN a < 0 AND FLOOR(b) <> b THEN NULL ELSE a ^ b END)"       },
        {u"^",              {R, I}, u"a ^ b"                                                              },
        {u"POWER",          {R, R}, u"(CASE WHEN a < 0 AND FLOOR(b) <> b THEN NULL ELSE a ^ b END)"       },
        {u"POWER",          {R, I}, u"a ^ b"                                                              },
        {u"POWER_INTERNAL", {R, I}, u"a ^ b"                                                              },
        {u"+",              {S, S}, u"(a || b)"                                                           },
        {u"FIND",
         {S, S, I},
         u"(CASE\n\tWHEN c IS NULL THEN NULL\n\tWHEN 0 = STRPOS(SUBSTR(a,INT4LARGER(1,c)),CAST(b AS TEXT)) "
         u"THEN 0\n\tELSE (STRPOS(SUBSTR(a,INT4LARGER(1,c)),CAST(b AS TEXT)) + INT4LARGER(1,c) - 1)\tEND)"},
        {u"INT",            {R},    u"CAST(a AS BIGINT)"                                                  },
 // A string goes to a real (no conversion row) and then to an integer.
        {u"INT",            {S},    u"CAST(a AS BIGINT)"                                                  },
        {u"NOW",            {},     u"SYSDATE"                                                            },
    };
    // Later dialects must write the same SQL for these rows, so an override in one of them would
    // show up here.
    for (const ParAccelDialect* d : All())
        for (const RowCase& c : rows) {
            SCOPED_TRACE(TString(c.name).toStdString());
            // The argument types have to match as they stand, so each overload in the list needs
            // its own row in the table. The ASSERT stops before a null pointer would be used.
            const DialectFunction* fn = d->GetFunctionTable().FindExact(c.name, c.args);
            ASSERT_NE(fn, nullptr);
            // Three arguments are passed whatever the function takes; a formula uses those it
            // refers to, so INT shows only a and NOW none.
            EXPECT_EQ(fn->Format({u"a", u"b", u"c"}), TString(c.sql));
        }
    // Ten of these eleven rows are spelled out above. A row added to the base table changes all
    // four counts, as the later tables have at least as many rows.
    EXPECT_EQ(Base().GetFunctionTable().size(), 11u);
    EXPECT_EQ(ParAccel30Dialect::Singleton()->GetFunctionTable().size(), 11u);
    EXPECT_EQ(ParAccel35Dialect::Singleton()->GetFunctionTable().size(), 11u);
    EXPECT_EQ(ParAccel40Dialect::Singleton()->GetFunctionTable().size(), 13u);
    // CHAR with an integer is missing from the base table and present in the 4.0 one, whose count
    // is two higher.
    EXPECT_EQ(Base().GetFunctionTable().FindExact(u"CHAR", {I}), nullptr);
    EXPECT_NE(ParAccel40Dialect::Singleton()->GetFunctionTable().FindExact(u"CHAR", {I}), nullptr);
    EXPECT_NE(ParAccel40Dialect::Singleton()->GetFunctionTable().FindExact(u"CHAR", {R}), nullptr);
}

TEST(ParAccelDialect, DatePartFormulasBy35) {
    // The lookup gives a null pointer when the table has no formula for the part. Turning that
    // into a visible text lets a missing formula be compared like any other result.
    auto formula = [](const ParAccelDialect& d, E::DateFunction fn, E::DatePart part) {
        const TString* f = d.GetFunctionTable().FindDatepartFormula(fn, part);
        return f ? *f : TString(u"<none>");
    };
    const ParAccelDialect& d30 = *ParAccel30Dialect::Singleton();
    const ParAccelDialect& d35 = *ParAccel35Dialect::Singleton();
    const ParAccelDialect& d40 = *ParAccel40Dialect::Singleton();
    EXPECT_EQ(formula(Base(), E::DF_DATENAME, E::DP_MONTH), TString(u"TO_CHAR(%2, 'FMMonth')"));
    EXPECT_EQ(formula(d30, E::DF_DATENAME, E::DP_MONTH), TString(u"TO_CHAR(%2, 'FMMonth')"));
    // In PostgreSQL's TO_CHAR the FM prefix removes the blank padding, so from 3.5 on the month
    // name is requested in its padded form.
    EXPECT_EQ(formula(d35, E::DF_DATENAME, E::DP_MONTH), TString(u"TO_CHAR(%2, 'Month')"));
    EXPECT_EQ(formula(d40, E::DF_DATENAME, E::DP_MONTH), TString(u"TO_CHAR(%2, 'Month')"));
    // The weekday name is the base's in every dialect; 3.5 has no week or weekday part of its own.
    EXPECT_EQ(formula(d40, E::DF_DATENAME, E::DP_WEEKDAY), TString(u"TO_CHAR(%2, 'FMDay')"));
    EXPECT_EQ(formula(d35, E::DF_DATEPART, E::DP_WEEK), TString(u"<none>"));
    EXPECT_EQ(formula(d35, E::DF_DATEPART, E::DP_WEEKDAY), TString(u"<none>"));
    // The base adds quarters as months, so two quarters become 3 * 2 = 6 months; from 3.5 on the
    // server is given the quarter itself.
    EXPECT_EQ(formula(Base(), E::DF_DATEADD, E::DP_QUARTER), TString(u"DATEADD(MONTH, 3 * %2, %3)"));
    EXPECT_EQ(formula(d35, E::DF_DATEADD, E::DP_QUARTER), TString(u"DATEADD('QUARTER', %2, %3)"));
    EXPECT_EQ(formula(d35, E::DF_DATEDIFF, E::DP_WEEK), TString(u"DATEDIFF(WEEK, %2, %3)"));
    EXPECT_EQ(formula(d35, E::DF_DATETRUNC, E::DP_QUARTER), TString(u"DATE_TRUNC('QUARTER', %2)"));
    EXPECT_EQ(Base().GetFunctionTable().GetDatepartFormulas().size(), 12u);
    // The 12 formulas of the base and 39 of the 3.5 dialect have 11 keys in common, where the
    // later formula replaces the earlier one, which leaves 40. The one base formula that remains
    // is the weekday name checked above.
    EXPECT_EQ(d35.GetFunctionTable().GetDatepartFormulas().size(), 12u + 39u - 11u);
}

TEST(ParAccelDialect, SelectIntoWritesTopAndTemporaryTables) {
    struct Case {
        float limit;
        SortUnits units;
        const char16_t* into;
        const char16_t* expected;
    };
    // A negative limit means no TOP at all, and NaN counts as 0. Rows are cut to a whole number,
    // 10.7 giving 10, while a percentage keeps its fraction, as in 2.5. For random rows the
    // requested order gives way to random(), so that TOP takes a sample and not the first rows. A
    // table name turns the SELECT into CREATE TEMPORARY TABLE ... AS.
    const Case cases[] = {
        {-1.0f,         SU_ROWS,           nullptr, u"SELECT a\nFROM t\nWHERE a > 1\nORDER BY a"                              },
        {10.7f,         SU_ROWS,           nullptr, u"SELECT TOP 10 a\nFROM t\nWHERE a > 1\nORDER BY a"                       },
        {5.0f,          SU_PERCENT,        nullptr, u"SELECT TOP 5 PERCENT a\nFROM t\nWHERE a > 1\nORDER BY a"                },
        {2.5f,          SU_PERCENT,        nullptr, u"SELECT TOP 2.5 PERCENT a\nFROM t\nWHERE a > 1\nORDER BY a"              },
 // A random percentage writes no TOP and samples nothing.
        {5.0f,          SU_RANDOM_PERCENT, nullptr, u"SELECT a\nFROM t\nWHERE a > 1\nORDER BY a"                              },
        {10.7f,         SU_RANDOM_ROWS,    nullptr, u"SELECT TOP 10 a\nFROM t\nWHERE a > 1\nORDER BY random()"                },
        {std::nanf(""), SU_ROWS,           nullptr, u"SELECT TOP 0 a\nFROM t\nWHERE a > 1\nORDER BY a"                        },
        {-1.0f,         SU_ROWS,           u"tmp",  u"CREATE TEMPORARY TABLE tmp AS SELECT a\nFROM t\nWHERE a > 1\nORDER BY a"},
    };
    for (const Case& c : cases)
        for (const ParAccelDialect* d : All())
            EXPECT_EQ(d->FormatSelectInto(u"a", {u"a"}, u"t", u"a > 1", nullptr, nullptr, u"a", c.limit,
                                          c.units, c.into),
                      (SQLDialect::Statements{c.expected}));
    // Null and empty text are not the same here. A null select list or WHERE leaves the clause
    // out, while an empty GROUP BY or HAVING still writes its keyword. An empty ORDER BY is left
    // out like a null one.
    EXPECT_EQ(Base().FormatSelectInto(nullptr, {}, u"t", nullptr, u"", u"", u"", -1.0f, SU_ROWS, nullptr),
              (SQLDialect::Statements{u"\nFROM t\nGROUP BY \nHAVING "}));
}

// The remote type matters only to the column definitions at the end; the insert tests leave it at
// 0.
MetadataRecord Column(const char16_t* name, DataType type, long remote = 0) {
    return MetadataRecord(MetadataRecord::MC_COLUMN, name, remote, type);
}

TEST(ParAccelDialect, BulkInsertsJoinStatementsBelowTheMaximum) {
    const MetadataRecordList columns = {Column(u"s", DT_STRING)};
    // Gives three rows of one string each, made of a, b and c, so the order of the statements can
    // be seen in the joined text.
    auto rowsOf = [](int length) {
        SQLDialect::Rows rows;
        for (char16_t c : {u'a', u'b', u'c'})
            rows.push_back({DataValue::MakeString(TString(static_cast<std::size_t>(length), c))});
        return rows;
    };
    // Two statements of 20000 characters exceed 32768 together: each goes out alone.
    const auto large = Base().FormatInsert(u"t", columns, rowsOf(20000));
    ASSERT_EQ(large.size(), 3u);
    // Texts that stand alone must not contain the separator used for joining.
    for (const TString& text : large)
        EXPECT_EQ(text.indexOf(u";\n"), -1);
    // Three statements of about 10030 characters come to a little over 30000 with their
    // separators, which is below 32768, so they share one text.
    const auto small = Base().FormatInsert(u"t", columns, rowsOf(10000));
    ASSERT_EQ(small.size(), 1u);
    EXPECT_TRUE(small[0].startsWith(u"INSERT INTO t (s) VALUES ('aaa"));
    // The statements are joined by a semicolon and a line break, and the rows keep their order.
    EXPECT_NE(small[0].indexOf(u"');\nINSERT INTO t (s) VALUES ('bbb"), -1);
    // A statement longer than the maximum alone is one text, not an empty one.
    const auto alone =
        Base().FormatBulkInsert(u"t", columns, {{DataValue::MakeString(TString(100, u'x'))}}, 50);
    ASSERT_EQ(alone.size(), 1u);
    // The row alone has 100 characters against a maximum of 50. The statement is neither cut nor
    // dropped; the maximum decides only what is joined.
    EXPECT_GT(alone[0].size(), 100u);
    // A maximum of 0 does not split anything: three short rows still come out as one text.
    EXPECT_EQ(Base().FormatBulkInsert(u"t", columns, rowsOf(10), 0).size(), 1u);

    const MetadataRecordList typed = {Column(u"i", DT_INTEGER), Column(u"r", DT_REAL),
                                      Column(u"s", DT_STRING),  Column(u"t", DT_DATETIME),
                                      Column(u"b", DT_BOOLEAN), Column(u"d", DT_DATE)};
    // A bare NULL has no type, so it is cast to the type of its column; strings are the exception
    // and are written as plain NULL.
    const SQLDialect::Rows nulls = {
        {DataValue(DataValue::SV_NULL, DT_INTEGER), DataValue(DataValue::SV_NULL, DT_REAL),
         DataValue(DataValue::SV_NULL, DT_STRING), DataValue(DataValue::SV_NULL, DT_DATETIME),
         DataValue(DataValue::SV_NULL, DT_BOOLEAN), DataValue(DataValue::SV_NULL, DT_DATE)}
    };
    EXPECT_EQ(Base().FormatBulkInsert(u"t", typed, nulls, 0)[0],
              TString(u"INSERT INTO t (i, r, s, t, b, d) VALUES (CAST(NULL AS INTEGER), CAST(NULL "
                      u"AS DOUBLE PRECISION), NULL, CAST(NULL AS TIMESTAMP), CAST(NULL AS BOOLEAN), "
                      u"CAST(NULL AS DATE))"));
    // An insert without rows is refused instead of giving an empty statement.
    EXPECT_THROW(Base().FormatBulkInsert(u"t", typed, {}, 0), VeltaraException);
    // A row must have one value for each column; here a single value meets six columns.
    EXPECT_THROW(Base().FormatBulkInsert(u"t", typed, {{DataValue::MakeInt(1)}}, 0), VeltaraException);
    // From 3.0 the platform's multi-row VALUES.
    EXPECT_EQ(ParAccel30Dialect::Singleton()->FormatInsert(u"t", columns, rowsOf(5)).size(), 1u);
    // The rows are in one statement with one VALUES list, so the separator between statements does
    // not occur.
    EXPECT_EQ(ParAccel30Dialect::Singleton()->FormatInsert(u"t", columns, rowsOf(5))[0].indexOf(u";\n"), -1);
}

TEST(ParAccelDialect, LiteralsIntervalsNamesAndTheStartOfWeek) {
    EXPECT_EQ(Base().FormatDataValue(DataValue::MakeBool(true)), TString(u"TRUE"));
    EXPECT_EQ(Base().FormatDataValue(DataValue::MakeBool(false)), TString(u"FALSE"));
    EXPECT_EQ(Base().FormatDataValue(DataValue::MakeDate(DateTime(2021, 3, 4))),
              TString(u"(DATE '2021-03-04')"));
    // The quarter of a second is dropped: the literal stops at whole seconds.
    EXPECT_EQ(Base().FormatDataValue(DataValue::MakeDatetime(DateTime(2021, 3, 4, 5, 6, 7, 0.25))),
              TString(u"(TIMESTAMP '2021-03-04 05:06:07')"));
    EXPECT_EQ(Base().FormatDataValue(DataValue::MakeReal(2.5)), TString(u"2.5"));
    // Units are rewritten into smaller ones with a fixed factor: 2 quarters are 2 * 3 = 6 months,
    // and 3 weeks below are 3 * 7 = 21 days.
    EXPECT_EQ(Base().FormatIntervalLiteral(2, E::DP_QUARTER), TString(u"INTERVAL '6 MONTH'"));
    EXPECT_EQ(Base().FormatIntervalLiteral(3, E::DP_WEEK), TString(u"INTERVAL '21 DAY'"));
    EXPECT_EQ(Base().FormatIntervalLiteral(-1, E::DP_SECOND), TString(u"INTERVAL '-1 SECOND'"));
    // A weekday has no interval unit, so only the number and the blank after it are written and
    // nothing is thrown.
    EXPECT_EQ(Base().FormatIntervalLiteral(4, E::DP_WEEKDAY), TString(u"INTERVAL '4 '"));
    // TRUNC cuts towards zero, and the fractional part below uses it as well, so the two add up to
    // the value again: -2.5 gives -2 and -0.5.
    EXPECT_EQ(Base().FormatIntegerPart(u"x"), TString(u"CAST(TRUNC(x) AS INTEGER)"));
    EXPECT_EQ(Base().FormatFractionalPart(u"x"), TString(u"(x - TRUNC(x))"));
    // The enumeration counts from 0 and the SQL from 1, so the first day gives 1 and the seventh,
    // with value 6, gives 7. The invalid marker has no number and throws.
    EXPECT_EQ(Base().FormatStartOfWeek(static_cast<E::DateStartOfWeek>(0)), TString(u"1"));
    EXPECT_EQ(Base().FormatStartOfWeek(static_cast<E::DateStartOfWeek>(6)), TString(u"7"));
    EXPECT_THROW(Base().FormatStartOfWeek(E::DSW_INVALID), VeltaraException);
    EXPECT_EQ(Base().MangleIdentifier(u"Join_Flag"), TString(u"join_flag"));
    EXPECT_EQ(Base().FormatExplainPlan(u"SELECT 1"), (SQLDialect::Statements{u"EXPLAIN SELECT 1"}));
    // The encoding after the dot plays no part in the choice of collation.
    EXPECT_EQ(Base().CollationFromLocale(u"en_US.UTF-8"), Base().CollationFromLocale(u"en_US"));
    // A locale that isn't known falls back to the collation of en-US, the same one the connection
    // uses when the server can't be asked.
    EXPECT_EQ(Base().CollationFromLocale(u"xx_YY"), Base().CollationFromLocale(u"en-US"));
    // A time of day is defined as a timestamp; strings are narrow.
    EXPECT_EQ(Base().FormatColumnDefinition(Column(u"t", DT_DATETIME, 134)),
              Base().FormatColumnDefinition(Column(u"t", DT_DATETIME, 135)));
}

} // namespace
