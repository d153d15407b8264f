// The SQL the five PostgreSQL dialects write: golden texts side by side, by the server version at
// which each form changes.
#include "connectors/postgresql/PostgreSQLDialect.h"

#include "connectors/postgresql/PostgreSQL73Dialect.h"
#include "connectors/postgresql/PostgreSQL82Dialect.h"
#include "connectors/postgresql/PostgreSQL83Dialect.h"
#include "connectors/postgresql/PostgreSQL90Dialect.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyncore/testing/FeatureFlagsScope.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/FuncallQueryExpression.h"
#include "platform/zyndata/IdentifierQueryExpression.h"
#include "platform/zyndata/LiteralQueryExpression.h"
#include "platform/zyndata/testing/ThrownDataSourceException.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using E = Expression;

// The accessors hand out the version dialects as the base type, so that one loop can run the same
// check over several versions.
const PostgreSQLDialect& Base() {
    return *PostgreSQLDialect::Singleton();
}
const PostgreSQLDialect& D73() {
    return *PostgreSQL73Dialect::Singleton();
}
const PostgreSQLDialect& D82() {
    return *PostgreSQL82Dialect::Singleton();
}
const PostgreSQLDialect& D83() {
    return *PostgreSQL83Dialect::Singleton();
}
const PostgreSQLDialect& D90() {
    return *PostgreSQL90Dialect::Singleton();
}

// Oldest version first. EachDialectReportsItsVersionAndOwnName pairs this order by index with its
// own arrays, so a dialect added here needs an entry at the same position there.
std::vector<const PostgreSQLDialect*> All() {
    return {&Base(), &D73(), &D82(), &D83(), &D90()};
}

// Local and remote name are the same, so the quoted names in the expected SQL can be read straight
// from the call.
MetadataRecord Column(const TString& name, DataType type) {
    MetadataRecord column(MetadataRecord::MC_COLUMN, name, 0, type);
    column.SetRemoteName(name);
    return column;
}

TEST(PostgreSQLDialect, EachDialectReportsItsVersionAndOwnName) {
    const char* versions[] = {"0.0.0", "7.3.0", "8.2.0", "8.3.0", "9.0.0"};
    // True where a string containing a backslash is written with the E prefix, which starts at
    // 8.2.
    const bool extended[] = {false, false, true, true, true};
    const auto all = All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(versions[i]);
        EXPECT_EQ(all[i]->GetVersion().GetAsString(), TString::fromUtf8(versions[i]));
        EXPECT_EQ(all[i]->GetDialectName(), TString(u"postgres"));
        EXPECT_EQ(all[i]->HasExtendedStringLiterals(), extended[i]);
        EXPECT_EQ(all[i]->GetMaxIdentifierLength(), 63);
        EXPECT_EQ(all[i]->GetSupportedAggs().size(), 30u);
    }
    // Pointers are compared: a second call must return the same object, not merely an equal one.
    EXPECT_EQ(PostgreSQL83Dialect::Singleton(), PostgreSQL83Dialect::Singleton());
}

// The two expected texts differ only where the output contains a backslash. A doubled single quote
// or a non-ASCII letter needs no prefix, so those rows read the same before and from 8.2.
struct LiteralCase {
    const char16_t* text;
    const char16_t* before82;
    const char16_t* from82;
};

// Controls with a short escape use it, and the others become three octal digits: 0x1f is 31, or 3
// * 8 + 7, hence \037. The fixed width matters because PostgreSQL reads up to three octal digits,
// so a shorter escape could swallow a digit that follows it in the text.
TEST(PostgreSQLDialect, StringLiteralsEscapeBackslashesAndControlsWithThePrefixFrom82) {
    const LiteralCase cases[] = {
        {u"abc",          u"'abc'",          u"'abc'"          },
        {u"it's",         u"'it''s'",        u"'it''s'"        },
        {u"a\nb",         u"'a\\nb'",        u"E'a\\nb'"       },
        {u"a\\b",         u"'a\\\\b'",       u"E'a\\\\b'"      },
        {u"\b\t\f\r",     u"'\\b\\t\\f\\r'", u"E'\\b\\t\\f\\r'"},
        {u"\x1f",         u"'\\037'",        u"E'\\037'"       },
        {u"\x01x",        u"'\\001x'",       u"E'\\001x'"      },
        {u"a b",          u"'a b'",          u"'a b'"          },
        {u"'\n",          u"'''\\n'",        u"E'''\\n'"       },
        {u"",             u"''",             u"''"             },
        {u"\u00e9\u5e74", u"'\u00e9\u5e74'", u"'\u00e9\u5e74'" },
    };
    for (const LiteralCase& c : cases) {
        SCOPED_TRACE(TString(c.text).toStdString());
        EXPECT_EQ(Base().QuoteStringLiteral(c.text), TString(c.before82));
        EXPECT_EQ(D73().QuoteStringLiteral(c.text), TString(c.before82));
        EXPECT_EQ(D82().QuoteStringLiteral(c.text), TString(c.from82));
        EXPECT_EQ(D83().QuoteStringLiteral(c.text), TString(c.from82));
        EXPECT_EQ(D90().QuoteStringLiteral(c.text), TString(c.from82));
    }
}

TEST(PostgreSQLDialect, DistinctAndOrderingByVersion) {
    // The base dialect must keep the platform's form, so the expected text comes from a plain
    // SQLDialect instead of being written out here.
    const TString platformDistinct =
        SQLDialect(u"x", VersionNumber(), true).FormatIsDistinct(u"a", u"b", true);
    EXPECT_EQ(Base().FormatIsDistinct(u"a", u"b", true), platformDistinct);
    // With true as the last argument the question is whether the two sides are the same, with two
    // nulls counting as the same. 7.3 negates IS DISTINCT FROM for this; from 8.2 IS NOT DISTINCT
    // FROM is written directly.
    EXPECT_EQ(D73().FormatIsDistinct(u"a", u"b", true), TString(u"(NOT (a IS DISTINCT FROM b))"));
    EXPECT_EQ(D73().FormatIsDistinct(u"a", u"b", false), TString(u"(a IS DISTINCT FROM b)"));
    for (const PostgreSQLDialect* d : {&D82(), &D83(), &D90()}) {
        EXPECT_EQ(d->FormatIsDistinct(u"a", u"b", true), TString(u"(a IS NOT DISTINCT FROM b)"));
        EXPECT_EQ(d->FormatIsDistinct(u"a", u"b", false), TString(u"(a IS DISTINCT FROM b)"));
    }

    // The first argument is the list built so far. When it is empty the new key stands alone,
    // otherwise it is joined on with a comma.
    for (const PostgreSQLDialect* d : {&Base(), &D73(), &D82()}) {
        EXPECT_EQ(d->FormatOrderBy(u"", u"x", SD_DESCENDING), TString(u"x DESC"));
        EXPECT_EQ(d->FormatOrderBy(u"x DESC", u"y", SD_ASCENDING), TString(u"x DESC, y ASC"));
    }
    // PostgreSQL by default sorts nulls as larger than any value. From 8.3 the clauses turn that
    // round: nulls come first when ascending and last when descending, as if null were the
    // smallest value.
    for (const PostgreSQLDialect* d : {&D83(), &D90()}) {
        EXPECT_EQ(d->FormatOrderBy(u"", u"x", SD_DESCENDING), TString(u"x DESC NULLS LAST"));
        EXPECT_EQ(d->FormatOrderBy(u"x DESC NULLS LAST", u"y", SD_ASCENDING),
                  TString(u"x DESC NULLS LAST, y ASC NULLS FIRST"));
    }
}

// A limit of -1 means no limit. A null table name means that the query returns its rows; otherwise
// they go into a temporary table and the SQL opens with a comment line saying that no rows come
// back.
struct SelectIntoCase {
    float limit;
    SortUnits units;
    const char16_t* into;
    const char16_t* expected;
};

// Random samples wrap the whole query in a subselect, and INTO moves to the outer SELECT. The
// percent form keeps a row when random() is below the limit divided by 100.0: 2.5 gives 0.025, and
// the decimal divisor keeps 5 / 100 from becoming the integer 0. The row form sorts by random()
// and cuts with LIMIT. A plain limit loses its fraction, so 10.7 is written as LIMIT 10.
TEST(PostgreSQLDialect, SelectIntoWritesTemporaryTablesLimitsAndSamples) {
    const SelectIntoCase cases[] = {
        {-1.0f, SU_ROWS,           nullptr, u"SELECT a\nFROM t\nWHERE a > 1"                              },
        {-1.0f, SU_ROWS,           u"tmp",
         u"-- statement does not return rows\nSELECT a\nINTO TEMPORARY TABLE tmp\nFROM t\nWHERE a > 1"    },
        {10.7f, SU_ROWS,           nullptr, u"SELECT a\nFROM t\nWHERE a > 1\nLIMIT 10"                    },
 // A percentage is written as a number of rows.
        {10.7f, SU_PERCENT,        nullptr, u"SELECT a\nFROM t\nWHERE a > 1\nLIMIT 10"                    },
        {5.0f,  SU_RANDOM_PERCENT, u"tmp",
         u"-- statement does not return rows\nSELECT *\nINTO TEMPORARY TABLE tmp\n"
         u"FROM (SELECT a\nFROM t\nWHERE a > 1) AS \"VeltaraSamplePercent\"\nWHERE random() < (5 / 100.0)"},
        {2.5f,  SU_RANDOM_PERCENT, nullptr,
         u"SELECT *\nFROM (SELECT a\nFROM t\nWHERE a > 1) AS \"VeltaraSamplePercent\"\nWHERE random() < (2.5 "
         u"/ 100.0)"                                                                                      },
        {3.0f,  SU_RANDOM_ROWS,    u"tmp",
         u"-- statement does not return rows\nSELECT *\nINTO TEMPORARY TABLE tmp\n"
         u"FROM (SELECT a\nFROM t\nWHERE a > 1) AS \"VeltaraSampleRecords\"\nORDER BY random()\nLIMIT 3"  },
    };
    for (const SelectIntoCase& c : cases) {
        SCOPED_TRACE(TString(c.expected).toStdString());
        for (const PostgreSQLDialect* d : All()) {
            // The three nulls in a row are the GROUP BY, HAVING and ORDER BY clauses. A null
            // clause leaves out its keyword too, while an empty string keeps it, as the check
            // after the loops shows.
            const auto statements = d->FormatSelectInto(u"a", {u"a"}, u"t", u"a > 1", nullptr, nullptr,
                                                        nullptr, c.limit, c.units, c.into);
            ASSERT_EQ(statements.size(), 1u);
            EXPECT_EQ(statements[0], TString(c.expected));
        }
    }
    // Empty clauses still write their keyword; without a select list there is no SELECT.
    EXPECT_EQ(Base().FormatSelectInto(nullptr, {}, u"t", nullptr, u"", u"", u"x", -1.0f, SU_ROWS, nullptr)[0],
              TString(u"\nFROM t\nGROUP BY \nHAVING \nORDER BY x"));
}

TEST(PostgreSQLDialect, BulkInsertBefore82JoinsRowsWithUnionAllSelectWithinTheMaximum) {
    const MetadataRecordList columns = {Column(u"n", DT_INTEGER), Column(u"s", DT_STRING)};
    const SQLDialect::Rows rows = {
        {DataValue::MakeInt(1), DataValue::MakeString(u"a")},
        {DataValue::MakeInt(2), DataValue::MakeString(u"b")},
        {DataValue::MakeInt(3), DataValue::MakeString(u"c")}
    };
    // Each statement starts with this header. It ends in SELECT because the first row follows
    // directly, and later rows bring their own UNION ALL SELECT.
    const TString header = u"INSERT INTO \"t\" (\"n\", \"s\")\n      SELECT ";
    const TString twoRows = header + u"1, 'a'\nUNION ALL SELECT 2, 'b'";
    for (const PostgreSQLDialect* d : {&Base(), &D73()}) {
        // Room for two rows but not three.
        const auto split = d->FormatBulkInsert(u"\"t\"", columns, rows, twoRows.size() + 1);
        // The third row would add 24 characters: a line break, 17 for UNION ALL SELECT with its
        // space, and 6 for the values. Only 1 was left, so the row opens a second statement with
        // its own header.
        EXPECT_EQ(split, (SQLDialect::Statements{twoRows, header + u"3, 'c'"}));
        // A maximum of 0 means no limit, so the three rows share one statement, and FormatInsert
        // must give the same result.
        const auto whole = d->FormatBulkInsert(u"\"t\"", columns, rows, 0);
        EXPECT_EQ(whole, (SQLDialect::Statements{twoRows + u"\nUNION ALL SELECT 3, 'c'"}));
        EXPECT_EQ(d->FormatInsert(u"\"t\"", columns, rows), whole);
    }
    // From 8.2 the platform's multi-row VALUES.
    EXPECT_NE(D82().FormatBulkInsert(u"\"t\"", columns, rows, 0)[0].indexOf(u"VALUES"), -1);
    EXPECT_EQ(D90().FormatInsert(u"\"t\"", columns, rows).size(), 1u);
}

TEST(PostgreSQLDialect, BulkInsertWritesTypedNullsAndRefusesBadShapes) {
    const MetadataRecordList columns = {Column(u"i", DT_INTEGER), Column(u"r", DT_REAL),
                                        Column(u"s", DT_STRING),  Column(u"t", DT_DATETIME),
                                        Column(u"b", DT_BOOLEAN), Column(u"d", DT_DATE)};
    // A bare NULL in a SELECT has no type, and PostgreSQL may settle on text for it across a
    // UNION, which does not fit an integer or date column. The casts prevent that, and the string
    // column can do without one. An unrepresentable value is written like a null of its type.
    const SQLDialect::Rows nulls = {
        {DataValue(DataValue::SV_NULL, DT_INTEGER), DataValue(DataValue::SV_NULL, DT_REAL),
         DataValue(DataValue::SV_NULL, DT_STRING), DataValue(DataValue::SV_UNREPRESENTABLE, DT_DATETIME),
         DataValue(DataValue::SV_NULL, DT_BOOLEAN), DataValue(DataValue::SV_NULL, DT_DATE)}
    };
    EXPECT_EQ(
        Base().FormatBulkInsert(u"t", columns, nulls, 0)[0],
        TString(
            u"INSERT INTO t (\"i\", \"r\", \"s\", \"t\", \"b\", \"d\")\n      SELECT CAST(NULL AS INTEGER), "
            u"CAST(NULL AS DOUBLE PRECISION), NULL, CAST(NULL AS TIMESTAMP), CAST(NULL AS BOOLEAN), "
            u"CAST(NULL AS DATE)"));
    // Outside the bulk insert a null is the plain NULL.
    EXPECT_EQ(Base().FormatDataValue(DataValue(DataValue::SV_NULL, DT_INTEGER)), TString(u"NULL"));

    // No rows, no columns, and a row that does not match the column list (here 1 value for 6
    // columns) each throw, so no malformed INSERT is returned.
    EXPECT_THROW(Base().FormatBulkInsert(u"t", columns, {}, 0), VeltaraException);
    EXPECT_THROW(Base().FormatBulkInsert(u"t", {}, nulls, 0), VeltaraException);
    EXPECT_THROW(Base().FormatBulkInsert(u"t", columns, {{DataValue::MakeInt(1)}}, 0), VeltaraException);
}

TEST(PostgreSQLDialect, LiteralsOfEveryType) {
    // The fraction of 0.25 seconds appears as six digits in the timestamp, while the date literal
    // drops the time of day.
    const DateTime when(2021, 3, 4, 5, 6, 7, 0.25);
    EXPECT_EQ(Base().FormatDataValue(DataValue::MakeBool(true)), TString(u"TRUE"));
    EXPECT_EQ(Base().FormatDataValue(DataValue::MakeBool(false)), TString(u"FALSE"));
    EXPECT_EQ(Base().FormatTrueFalse(true), TString(u"TRUE"));
    EXPECT_EQ(Base().FormatDataValue(DataValue::MakeDate(when)), TString(u"(DATE '2021-03-04')"));
    EXPECT_EQ(Base().FormatDataValue(DataValue::MakeDatetime(when)),
              TString(u"(TIMESTAMP '2021-03-04 05:06:07.250000')"));
    EXPECT_EQ(Base().FormatDataValue(DataValue::MakeInt(-42)), TString(u"-42"));
    EXPECT_EQ(D90().FormatDataValue(DataValue::MakeString(u"a\\b")), TString(u"E'a\\\\b'"));
}

TEST(PostgreSQLDialect, DatepartWordsByDateFunction) {
    // The words are indexed by the numeric value of DatePart, so each list must follow the order
    // of that enum and hold kDatePartCount entries. A new date part needs a word in every row.
    struct Row {
        E::DateFunction fn;
        std::vector<const char16_t*> words;
    };
    // DATENAME gets template patterns, where FM suppresses padding, and the other functions get
    // field words. DATEADD and DATETRUNC take MONTH for a quarter, and DAY for the day of the year
    // and the weekday, where DATEPART and DATEDIFF keep QUARTER, DOY and DOW.
    const Row rows[] = {
        {E::DF_DATENAME,
         {u"YYYY", u"Q", u"FMMonth", u"FMDDD", u"FMDD", u"FMDay", u"FMD", u"FMHH24", u"FMMI", u"FMSS"}  },
        {E::DF_DATEPART,
         {u"YEAR", u"QUARTER", u"MONTH", u"DOY", u"DAY", u"DOW", u"WEEK", u"HOUR", u"MINUTE", u"SECOND"}},
        {E::DF_DATEDIFF,
         {u"YEAR", u"QUARTER", u"MONTH", u"DOY", u"DAY", u"DOW", u"WEEK", u"HOUR", u"MINUTE", u"SECOND"}},
        {E::DF_DATEADD,
         {u"YEAR", u"MONTH", u"MONTH", u"DAY", u"DAY", u"DAY", u"WEEK", u"HOUR", u"MINUTE", u"SECOND"}  },
        {E::DF_DATETRUNC,
         {u"YEAR", u"MONTH", u"MONTH", u"DAY", u"DAY", u"DAY", u"WEEK", u"HOUR", u"MINUTE", u"SECOND"}  },
    };
    for (const Row& row : rows)
        for (int part = 0; part < E::kDatePartCount; ++part)
            EXPECT_EQ(Base().FormatDatepart(row.fn, static_cast<E::DatePart>(part)), TString(row.words[part]))
                << row.fn << "/" << part;
    EXPECT_THROW(Base().FormatDatepart(static_cast<E::DateFunction>(7), E::DP_YEAR), VeltaraException);

    // Days count from Sunday as 0 to Saturday as 6, the numbering PostgreSQL uses for DOW. An
    // invalid start of week has no number and throws.
    EXPECT_EQ(Base().FormatStartOfWeek(E::DSW_SUNDAY), TString(u"0"));
    EXPECT_EQ(Base().FormatStartOfWeek(E::DSW_SATURDAY), TString(u"6"));
    EXPECT_THROW(Base().FormatStartOfWeek(E::DSW_INVALID), VeltaraException);
}

TEST(PostgreSQLDialect, DefinitionsIndexesAndPlans) {
    MetadataRecord text = Column(u"name", DT_STRING);
    // The remote type must not lead the dialect away from the platform's column definition, so
    // both sides format the same record.
    text.SetRemoteType(130);
    EXPECT_EQ(Base().FormatColumnDefinition(text),
              SQLDialect(u"x", VersionNumber(), true).FormatColumnDefinition(text));
    // The index name loses its schema although it was given one: PostgreSQL puts an index in the
    // schema of its table and accepts no schema in the new name.
    EXPECT_EQ(Base().FormatCreateIndex(QualifiedName(u"public", u"ix"), QualifiedName(u"public", u"t"),
                                       Column(u"c", DT_INTEGER)),
              TString(u"CREATE INDEX \"ix\" ON \"public\".\"t\" (\"c\")"));
    EXPECT_EQ(D90().FormatExplainPlan(u"SELECT 1"), (SQLDialect::Statements{u"EXPLAIN VERBOSE SELECT 1"}));
}

TEST(PostgreSQLDialect, RegularExpressionsFrom83AndTheSplitUnderItsFlag) {
    const std::vector<E::Type> ss = {E::ET_STRING, E::ET_STRING};
    for (const PostgreSQLDialect* d : {&Base(), &D73(), &D82()})
        EXPECT_EQ(d->FindFunction(u"REGEXP_MATCH", ss), nullptr);
    for (const PostgreSQLDialect* d : {&D83(), &D90()}) {
        // The lookup goes by name and argument types. The match is written with the ~ operator,
        // the text on the left and the pattern on the right.
        const DialectFunction* match = d->FindFunction(u"REGEXP_MATCH", ss);
        ASSERT_NE(match, nullptr);
        EXPECT_EQ(match->Format({u"s", u"'^a'"}), TString(u"(s ~ '^a')"));
    }
    // Every dialect holds the base table: 165 functions and the date-part functions.
    EXPECT_NE(D73().FindFunction(u"DATEDIFF", {E::ET_DATETIME, E::ET_DATETIME}), nullptr);
    // An empty list of duplicates for 9.0 shows that what the later versions add does not collide
    // with the base entries.
    EXPECT_EQ(Base().GetFunctionTable().GetDuplicates().size(), 0u);
    EXPECT_EQ(D90().GetFunctionTable().GetDuplicates().size(), 0u);
}

QueryExpressionRef Text(const TString& text) {
    return MakeRefCnt<LiteralQueryExpression>(DataValue::MakeString(text));
}
QueryExpressionRef Call(const char16_t* name, std::vector<QueryExpressionRef> args) {
    return MakeRefCnt<FuncallQueryExpression>(name, std::move(args));
}
// Formats the expression only for the failure it causes; the SQL is dropped. An empty result
// equals no exception type, so it fails the callers' comparisons.
std::optional<DataSourceExceptionType> FailureType(const SQLDialect& dialect,
                                                   const QueryExpressionRef& expression) {
    return ThrownDataSourceException([&] { dialect.FormatExpression(*expression); });
}

TEST(PostgreSQLDialect, DateParseWritesTheICUPatternAsATimestampTemplate) {
    const auto column = MakeRefCnt<IdentifierQueryExpression>(QualifiedName(u"c"), E::ET_STRING);
    for (const PostgreSQLDialect* d : All()) {
        SCOPED_TRACE(d->GetVersion().GetAsString().toStdString());
        ASSERT_NE(d->MakeDateFormatConverter(), nullptr);
        // The arguments change places: DATEPARSE takes the pattern first, TO_TIMESTAMP the text
        // first. Case decides the meaning of the ICU fields, MM being the month and mm the
        // minutes, which become MI.
        EXPECT_EQ(d->FormatExpression(*Call(u"DATEPARSE", {Text(u"yyyy-MM-dd HH:mm:ss"), column})),
                  TString(u"TO_TIMESTAMP(\"c\", 'YYYY-MM-DD HH24:MI:SS')"));
        // Literal letters are quoted for the template; a quarter has no template pattern.
        EXPECT_EQ(d->FormatExpression(*Call(u"DATEPARSE", {Text(u"d.M.yy 'at' h:mm a"), Text(u"4.3.21")})),
                  TString(u"TO_TIMESTAMP('4.3.21', 'FMDD.MM.YY \"at \"FMHH12:MI AM')"));
        EXPECT_EQ(FailureType(*d, Call(u"DATEPARSE", {Text(u"QQQ yyyy"), column})),
                  DataSourceExceptionType::UnsupportedOperation);
    }
    // A double quote in the literal text is escaped for the template, and the backslash for the literal.
    EXPECT_EQ(Base().FormatExpression(*Call(u"DATEPARSE", {Text(u"'\"'yyyy"), column})),
              TString(u"TO_TIMESTAMP(\"c\", '\"\\\\\"\"YYYY')"));
    // The ICU literal is a single double quote. The template needs it as "\"" with one backslash,
    // and quoting the template as an SQL string doubles that backslash, which from 8.2 also calls
    // for the E prefix.
    EXPECT_EQ(D90().FormatExpression(*Call(u"DATEPARSE", {Text(u"'\"'yyyy"), column})),
              TString(u"TO_TIMESTAMP(\"c\", E'\"\\\\\"\"YYYY')"));
}

TEST(PostgreSQLDialect, SplitsFromTheLeftEverywhereAndFromTheRightFrom90UnderItsFlag) {
    const auto split = [](std::int64_t token) {
        return Call(u"SPLIT", {Text(u"a,b,c"), Text(u","),
                               MakeRefCnt<LiteralQueryExpression>(DataValue::MakeInt(token))});
    };
    FeatureFlagsScope flags;
    // The flag is set before the dialects are built, and local objects are used because a
    // singleton may already have been created by an earlier test under another setting.
    flags.Set(119, true);
    const PostgreSQLDialect base;
    const PostgreSQL83Dialect d83;
    const PostgreSQL90Dialect d90;
    for (const PostgreSQLDialect* d : std::vector<const PostgreSQLDialect*>{&base, &d83, &d90})
        EXPECT_EQ(d->FormatExpression(*split(2)), TString(u"SPLIT_PART('a,b,c', ',', 2)"));
    // A negative token counts from the right. Without a formula for that direction the dialect
    // must refuse it instead of passing the negative number to SPLIT_PART.
    for (const PostgreSQLDialect* d : std::vector<const PostgreSQLDialect*>{&base, &d83})
        EXPECT_EQ(FailureType(*d, split(-1)), DataSourceExceptionType::UnsupportedOperation);
    // Counting from the right is done by reversing: 'a,b,c' becomes 'c,b,a', -2*-1 is 2, and part
    // 2 is 'b'. The delimiter is reversed as well so that one of several characters still matches,
    // and the outer REVERSE restores the order of letters within the part.
    EXPECT_EQ(d90.FormatExpression(*split(-2)),
              TString(u"REVERSE(SPLIT_PART(REVERSE('a,b,c'), REVERSE(','), -2*-1))"));
    // The 9.0 split replaces the base's.
    EXPECT_EQ(d90.GetFunctionTable().GetDuplicates().size(), 0u);

    flags.Set(119, false);
    // Built after the flag is cleared: SPLIT is then missing altogether, even the form that counts
    // from the left.
    const PostgreSQL90Dialect unflagged;
    EXPECT_EQ(unflagged.FindFunction(u"SPLIT", {E::ET_STRING, E::ET_STRING, E::ET_INT}), nullptr);
}

TEST(PostgreSQLDialect, ServerCollationFromTheLocaleBeforeTheCodeSet) {
    // The expected value for four inputs: the part after the dot is ignored, and an empty or
    // unknown locale falls back to the same collation as en_US.
    const Collation us = Base().CollationFromLocale(u"en_US");
    EXPECT_EQ(Base().CollationFromLocale(u"en_US.UTF-8"), us);
    EXPECT_EQ(Base().CollationFromLocale(u""), us);
    EXPECT_EQ(Base().CollationFromLocale(u"no such locale"), us);
    const Collation german = Base().CollationFromLocale(u"de_DE.utf8");
    // Guards the checks that follow: if de_DE were not recognized, the fallback would return the
    // en_US collation.
    EXPECT_NE(german, us);
    EXPECT_EQ(german.GetDisplayLanguage(), TString(u"german"));

    LogCapture log;
    // The pointer starts with the en_US collation, so finding the German one afterwards proves
    // that the call replaced what was stored.
    std::unique_ptr<Collation> stored = std::make_unique<Collation>(us);
    Base().LogServerCollation(u"de_DE.utf8", stored);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, german);
    EXPECT_TRUE(log.Contains(u"Server collation \"de_DE.utf8\" recognized as " + german.GetDescription()));
}

} // namespace
