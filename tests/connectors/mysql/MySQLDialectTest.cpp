// The SQL the MySQL dialects write: golden texts side by side for the 4.0, 4.1 and Unicode-driver
// dialects, and the leaf dialects of the three connectors.
#include "connectors/mysql/MySQLLeafDialects.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyncore/testing/FeatureFlagsScope.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/FuncallQueryExpression.h"
#include "platform/zyndata/LiteralQueryExpression.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using E = Expression;

// The three accessors return the leaf singletons through their base types, so one expectation can
// be written against each dialect in turn. The instances are shared by all tests in the process
// and must not be changed.
const MySQLBase4Dialect& D4() {
    return *MySQL4Dialect::Singleton();
}
const MySQLBase41Dialect& D41() {
    return *MySQL41Dialect::Singleton();
}
// The Unicode-driver dialect is a 4.1 dialect by inheritance, so it differs from D41 just where it
// overrides something, mainly in string literals.
const MySQLBase41Dialect& DU() {
    return *MySQL41UnicodeDriverDialect::Singleton();
}

// Takes the platform type before the server's type, the reverse of the MetadataRecord constructor.
// A remote type of 0 stands for a column whose server type is not given.
MetadataRecord Column(const TString& name, DataType type, long remoteType = 0) {
    return MetadataRecord(MetadataRecord::MC_COLUMN, name, remoteType, type);
}

// Goes through the base class, so the override of the dialect passed in decides the text.
TString Literal(const BaseDialect& d, const DataValue& v) {
    return d.FormatDataValue(v);
}

QueryExpressionRef Lit(const DataValue& v) {
    return MakeRefCnt<LiteralQueryExpression>(v);
}

// Puts the date part in front of the other arguments, so callers leave it out: DATEADD with
// quarter and {2, t} becomes DATEADD('quarter', 2, t). The vector is taken by value, so the
// insertion does not touch the caller's list.
TString DateCall(const SQLDialect& d, const TString& fn, const TString& part,
                 std::vector<QueryExpressionRef> args, int startOfWeek = E::DSW_DEFAULT) {
    args.insert(args.begin(), Lit(DataValue::MakeString(part)));
    return d.FormatExpression(FuncallQueryExpression(fn, args), startOfWeek);
}

TEST(MySQLDialect, EachDialectReportsItsVersionClassAndLimits) {
    struct Case {
        const BaseDialect* dialect;
        const char16_t* name;
        const char* version;
    };
    // The plain and the Unicode 4.1 dialects report the same name and version, so neither value
    // can tell them apart.
    const Case cases[] = {
        {MySQL4Dialect::Singleton(),               u"mysql",          "4.0.0"},
        {MySQL41Dialect::Singleton(),              u"mysql",          "4.1.0"},
        {MySQL41UnicodeDriverDialect::Singleton(), u"mysql",          "4.1.0"},
        {AuroraDialect::Singleton(),               u"aurora",         "4.1.0"},
        {GoogleCloudSQLDialect::Singleton(),       u"googlecloudsql", "4.1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TString(c.name).toStdString());
        EXPECT_EQ(c.dialect->GetDialectName(), TString(c.name));
        EXPECT_EQ(c.dialect->GetVersion().GetAsString(), TString::fromUtf8(c.version));
        // The identifier limit is read through SQLDialect and not BaseDialect, hence the cast. The
        // assertion below it guards the dereference.
        const auto* sql = dynamic_cast<const SQLDialect*>(c.dialect);
        ASSERT_NE(sql, nullptr);
        EXPECT_EQ(sql->GetMaxIdentifierLength(), 62);
        EXPECT_EQ(c.dialect->GetSupportedAggs().size(), 30u);
        // The 4.1 dialects replace rows of the 4.0 function table, and doing so must not leave two
        // rows with one signature.
        EXPECT_EQ(c.dialect->GetFunctionTable().GetDuplicates().size(), 0u);
    }
    // The Aurora and Cloud SQL leaves are dialects of their own, not the MySQL Unicode one.
    EXPECT_NE(static_cast<const void*>(AuroraDialect::Singleton()),
              static_cast<const void*>(MySQL41UnicodeDriverDialect::Singleton()));
    // The singletons have unrelated pointer types that cannot be compared directly, so both sides
    // are cast to a void pointer.
    EXPECT_NE(static_cast<const void*>(AuroraDialect::Singleton()),
              static_cast<const void*>(GoogleCloudSQLDialect::Singleton()));
}

TEST(MySQLDialect, BaseInstancesAreMadeOnceWhateverTheNameOfLaterCalls) {
    // Sized before the threads start, so the vector never reallocates. Each thread writes its own
    // element, and therefore no lock is needed.
    std::vector<const MySQLBase41Dialect*> seen(8);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing it while the threads run.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = MySQLBase41Dialect::Singleton(u"mysql"); });
    // All threads must be joined before the results are read, and a thread object that is still
    // joinable would end the program when destroyed.
    for (auto& t : threads)
        t.join();
    for (const auto* d : seen)
        EXPECT_EQ(d, seen.front());
    // The name counts on the creating call alone. A later call with another name gets the existing
    // instance, which still reports "mysql".
    EXPECT_EQ(MySQLBase41Dialect::Singleton(u"other"), seen.front());
    EXPECT_EQ(seen.front()->GetDialectName(), TString(u"mysql"));
    // The Unicode base class keeps an instance of its own and does not share the one of the class
    // it derives from.
    EXPECT_NE(static_cast<const void*>(MySQLBase41UnicodeDriverDialect::Singleton(u"mysql")),
              static_cast<const void*>(seen.front()));
}

TEST(MySQLDialect, QuotesIdentifiersAndStringLiteralsWithBackslashEscapes) {
    // A backquote inside a name is doubled, and each part of a qualified name is quoted
    // separately, so the dot stays outside the quotes.
    EXPECT_EQ(D4().QuoteIdentifier(TString(u"a`b")), TString(u"`a``b`"));
    EXPECT_EQ(D4().QuoteIdentifier(QualifiedName(u"db", u"t")), TString(u"`db`.`t`"));
    // Two escaping styles meet here: a single quote is doubled, while a backslash and the control
    // characters get a backslash form, such as \Z for the character 0x1A. Double quotes and
    // non-ASCII characters pass through unchanged.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"it's",           u"'it''s'"         },
        {u"a\\b",           u"'a\\\\b'"        },
        {u"a\nb\rc",        u"'a\\nb\\rc'"     },
        {u"\b\t\x1a",       u"'\\b\\t\\Z'"     },
        {u"",               u"''"              },
        {u"\u00e9\u5e74\"", u"'\u00e9\u5e74\"'"},
    };
    for (const auto& [text, quoted] : cases)
        EXPECT_EQ(D4().QuoteStringLiteral(text), TString(quoted));
}

TEST(MySQLDialect, MangledNamesLoseBackquotesAndFileNameCharactersAndFitTheLimit) {
    EXPECT_EQ(D4().MangleIdentifier(u"a`b:c/d*e?f"), TString(u"a_b_c_d_e_f"));
    // The leading # has to survive, since temporary table names begin with it.
    EXPECT_EQ(D4().MangleIdentifier(u"#Veltara_25_x"), TString(u"#Veltara_25_x"));
    // 80 characters are brought down to the limit of 62. The second name differs just in its last
    // character, beyond the limit, and must still give another result, so plain truncation would
    // not do.
    const TString mangled = D4().MangleIdentifier(TString(80, u'x'));
    EXPECT_EQ(mangled.GetLength(), 62);
    EXPECT_NE(D4().MangleIdentifier(TString(79, u'x') + u"y"), mangled);
}

TEST(MySQLDialect, LiteralsOfEachDialect) {
    const DateTime whole(2015, 8, 17, 10, 5, 7);
    const DateTime fraction(2015, 8, 17, 10, 5, 7, 0.25);
    const DataValue date = DataValue::MakeDate(DateTime(2015, 8, 17));
    EXPECT_EQ(Literal(D4(), DataValue::MakeBool(true)), TString(u"1"));
    EXPECT_EQ(Literal(DU(), DataValue::MakeBool(false)), TString(u"0"));
    // 4.0 gets its date type by adding an interval of zero to a string; 4.1 calls the conversion
    // function directly.
    EXPECT_EQ(Literal(D4(), date), TString(u"ADDDATE('2015-08-17', INTERVAL 0 DAY)"));
    EXPECT_EQ(Literal(D41(), date), TString(u"DATE('2015-08-17')"));
    EXPECT_EQ(Literal(DU(), date), TString(u"DATE('2015-08-17')"));
    // 4.0 always writes the fraction; 4.1 only when there is one.
    EXPECT_EQ(Literal(D4(), DataValue::MakeDatetime(whole)),
              TString(u"ADDDATE('2015-08-17 10:05:07.000000', INTERVAL 0 SECOND)"));
    EXPECT_EQ(Literal(D41(), DataValue::MakeDatetime(whole)), TString(u"TIMESTAMP('2015-08-17 10:05:07')"));
    EXPECT_EQ(Literal(DU(), DataValue::MakeDatetime(fraction)),
              TString(u"TIMESTAMP('2015-08-17 10:05:07.250000')"));
    // Null handling is the same in all three dialects: a string null is cast to give it a
    // character type, and an integer null is written bare.
    for (const MySQLBase4Dialect* d : std::vector<const MySQLBase4Dialect*>{&D4(), &D41(), &DU()}) {
        EXPECT_EQ(Literal(*d, DataValue::MakeSpecial(1, DT_STRING)), TString(u"CAST(NULL AS CHAR(1))"));
        EXPECT_EQ(Literal(*d, DataValue::MakeSpecial(1, DT_INTEGER)), TString(u"NULL"));
        EXPECT_EQ(d->FormatNULL(DT_STRING), TString(u"CAST(NULL AS CHAR(1))"));
    }
}

TEST(MySQLDialect, StringLiteralsByDialectAndCollation) {
    // The collations come from the 4.1 dialect but are attached to values for all three. 4.0 and
    // the Unicode dialect write the same text whatever the collation is.
    const Collation latin1 = D41().TranslateCollationName(u"latin1_swedish_ci");
    const Collation utf8 = D41().TranslateCollationName(u"utf8_czech_ci");
    // Each row holds one value and its text in the three dialects. U+00E9 is C3 A9 in UTF-8, so
    // 4.0 writes two characters and 4.1 writes X'C3A9'. For a newline without a collation 4.1 also
    // turns to hexadecimal, 61 0A 62, and the leading space remains because the introducer before
    // it is empty.
    struct Case {
        const char16_t* text;
        Collation collation;
        const char16_t* d4;
        const char16_t* d41;
        const char16_t* unicode;
    };
    // clang-format off
    const Case cases[] = {
        {u"abc",      latin1,                u"'abc'",         u"_latin1'abc'",         u"'abc'"     },
        {u"it's",     GetUnknownCollation(), u"'it''s'",       u"'it''s'",              u"'it''s'"   },
        // Not ASCII: 4.0 writes the bytes, 4.1 the hexadecimal form behind a UTF-8 introducer.
        {u"\u00e9",   utf8,                  u"'\u00c3\u00a9'", u"_utf8 X'C3A9'",        u"'\u00e9'"  },
        {u"\u00e9",   latin1,                u"'\u00c3\u00a9'", u"_latin1'\u00e9'",      u"'\u00e9'"  },
        {u"a\nb",     GetUnknownCollation(), u"'a\\nb'",       u" X'610A62'",           u"'a\\nb'"   },
    };
    // clang-format on
    for (const Case& c : cases) {
        const DataValue v = DataValue::MakeString(c.text, c.collation);
        EXPECT_EQ(Literal(D4(), v), TString(c.d4));
        EXPECT_EQ(Literal(D41(), v), TString(c.d41));
        EXPECT_EQ(Literal(DU(), v), TString(c.unicode));
    }
}

TEST(MySQLDialect, SmallFormsOfTheBaseDialect) {
    // An empty session id gives an empty statement and not a KILL without a target, so callers
    // have to check for empty text.
    EXPECT_EQ(D4().FormatKillSession(u""), TString());
    EXPECT_EQ(D4().FormatKillSession(u"42"), TString(u"KILL 42"));
    // MySQL has no full outer join, and the dialect reports that with an empty string instead of
    // an exception.
    EXPECT_EQ(D4().FormatJoin(u"a", u"b", SQL_JOIN_FULL, u"1"), TString());
    EXPECT_EQ(D4().FormatJoin(u"a", u"b", SQL_JOIN_LEFT, u"x"), TString(u"a\n  LEFT JOIN b ON x"));
    // The operator <=> is MySQL's equality that treats two nulls as equal. Passing true gives the
    // equality itself and false its negation.
    EXPECT_EQ(D4().FormatIsDistinct(u"a", u"b", true), TString(u"(a <=> b)"));
    EXPECT_EQ(D4().FormatIsDistinct(u"a", u"b", false), TString(u"(NOT (a <=> b))"));
    EXPECT_EQ(D4().FormatTrueFalse(true), TString(u"1"));
    EXPECT_EQ(D4().FormatDropTable(u"`t`"), (SQLDialect::Statements{u"DROP TABLE IF EXISTS `t`"}));
    EXPECT_EQ(D4().FormatExplainPlan(u"SELECT 1"), (SQLDialect::Statements{u"EXPLAIN SELECT 1"}));
    EXPECT_EQ(D4().FormatSetIsolationLevel(BaseDialect::ReadCommitted),
              TString(u"SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    // Values outside the known isolation levels throw, so no incomplete SET statement can reach
    // the server.
    EXPECT_THROW(D4().FormatSetIsolationLevel(0), VeltaraException);
    EXPECT_THROW(D4().FormatSetIsolationLevel(9), VeltaraException);
    // The numbers run from 1 for Sunday to 7 for Saturday, the same numbering that DAYOFWEEK
    // returns, which lets the week formulas subtract one from the other.
    EXPECT_EQ(D4().FormatStartOfWeek(E::DSW_SUNDAY), TString(u"1"));
    EXPECT_EQ(D4().FormatStartOfWeek(E::DSW_SATURDAY), TString(u"7"));
    EXPECT_THROW(D4().FormatStartOfWeek(E::DSW_INVALID), VeltaraException);

    // The backquote in the name shows that both statements go through identifier quoting.
    const ConnectionAttributes withDb = {
        {TString(DataConnection::attrDatabase), u"sales`db"}
    };
    EXPECT_EQ(D4().FormatCreateDatabase(withDb), TString(u"CREATE DATABASE `sales``db`"));
    EXPECT_EQ(D4().FormatDropDatabase(withDb), TString(u"DROP DATABASE `sales``db`"));
    // Without a database attribute the result is empty text and not an exception.
    EXPECT_EQ(D4().FormatCreateDatabase({}), TString());
    EXPECT_EQ(D4().FormatDropDatabase({}), TString());

    EXPECT_EQ(D4().FormatCreateTableAs(QualifiedName(u"t"), {}, u"SELECT 1", true, false, false),
              (SQLDialect::Statements{u"CREATE TABLE `t`\nSELECT 1"}));
    try {
        // Differs from the call above in the fourth argument alone, and that is enough to make the
        // dialect refuse.
        D4().FormatCreateTableAs(QualifiedName(u"t"), {}, u"SELECT 1", false, false, false);
        // Reached just when the call returns normally. The try block is used because the type
        // carried by the exception is checked too, which EXPECT_THROW cannot do.
        FAIL() << "no failure";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::InvalidQuery);
    }
}

TEST(MySQLDialect, DatePartWordsForEachDateFunction) {
    // One row per date part, with a column for each family of date functions. DATEPART and
    // DATEDIFF share a column because the difference is computed from the part functions of both
    // operands.
    struct Case {
        E::DatePart part;
        const char16_t* name;
        const char16_t* part_;
        const char16_t* add;
        const char16_t* trunc;
    };
    // The last column is a DATE_FORMAT pattern that fills the smaller fields with their lowest
    // values. Quarter stops after the year because its month is computed, and WEEK is no pattern,
    // since weeks are truncated by day numbers. In the DATEADD column a quarter becomes MONTH, and
    // its formula multiplies the count by three.
    const Case cases[] = {
        {E::DP_YEAR,      u"YEAR",       u"YEAR",       u"YEAR",   u"%Y-01-01 00:00:00"},
        {E::DP_QUARTER,   u"QUARTER",    u"QUARTER",    u"MONTH",  u"%Y-"              },
        {E::DP_MONTH,     u"MONTHNAME",  u"MONTH",      u"MONTH",  u"%Y-%m-01 00:00:00"},
        {E::DP_DAYOFYEAR, u"DAYOFYEAR",  u"DAYOFYEAR",  u"DAY",    u"%Y-%m-%d 00:00:00"},
        {E::DP_DAY,       u"DAYOFMONTH", u"DAYOFMONTH", u"DAY",    u"%Y-%m-%d 00:00:00"},
        {E::DP_WEEKDAY,   u"DAYNAME",    u"DAYOFWEEK",  u"DAY",    u"%Y-%m-%d 00:00:00"},
        {E::DP_WEEK,      u"WEEK",       u"WEEK",       u"DAY",    u"WEEK"             },
        {E::DP_HOUR,      u"HOUR",       u"HOUR",       u"HOUR",   u"%Y-%m-%d %H:00:00"},
        {E::DP_MINUTE,    u"MINUTE",     u"MINUTE",     u"MINUTE", u"%Y-%m-%d %H:%i:00"},
        {E::DP_SECOND,    u"SECOND",     u"SECOND",     u"SECOND", u"%Y-%m-%d %H:%i:%s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(D4().FormatDatepart(E::DF_DATENAME, c.part), TString(c.name));
        EXPECT_EQ(D4().FormatDatepart(E::DF_DATEPART, c.part), TString(c.part_));
        EXPECT_EQ(D4().FormatDatepart(E::DF_DATEDIFF, c.part), TString(c.part_));
        EXPECT_EQ(D4().FormatDatepart(E::DF_DATEADD, c.part), TString(c.add));
        EXPECT_EQ(D4().FormatDatepart(E::DF_DATETRUNC, c.part), TString(c.trunc));
    }
    // A value that is no known date function throws instead of falling back to some default word.
    EXPECT_THROW(D4().FormatDatepart(static_cast<E::DateFunction>(7), E::DP_YEAR), VeltaraException);
}

TEST(MySQLDialect, DateCallsUseThePartFormulas) {
    // These dates lie in the fourth quarter of 2014 and the first of 2015, so the DATEDIFF text
    // evaluates to (2015 - 2014)*4 + (1 - 4) = 1. The end date comes first in the subtraction.
    const QueryExpressionRef a = Lit(DataValue::MakeDatetime(DateTime(2014, 11, 30)));
    const QueryExpressionRef b = Lit(DataValue::MakeDatetime(DateTime(2015, 1, 2)));
    // August is in the third quarter, so the truncated month is 3*(3-1)+1 = 7, giving the first of
    // July. The surrounding ADDDATE with a zero interval turns the concatenated text back into a
    // date-time.
    const QueryExpressionRef t = Lit(DataValue::MakeDatetime(DateTime(2015, 8, 17, 10, 0, 0)));
    EXPECT_EQ(
        DateCall(D41(), u"DATEDIFF", u"quarter", {a, b}),
        TString(u"((YEAR(TIMESTAMP('2015-01-02 00:00:00')) - YEAR(TIMESTAMP('2014-11-30 00:00:00')))*4 + "
                u"(QUARTER(TIMESTAMP('2015-01-02 00:00:00')) - QUARTER(TIMESTAMP('2014-11-30 00:00:00'))))"));
    EXPECT_EQ(
        DateCall(D41(), u"DATETRUNC", u"quarter", {t}),
        TString(
            u"ADDDATE( CONCAT( DATE_FORMAT( TIMESTAMP('2015-08-17 10:00:00'), '%Y-' ), "
            u"(3*(QUARTER(TIMESTAMP('2015-08-17 10:00:00'))-1)+1), '-01 00:00:00' ), INTERVAL 0 SECOND )"));
    // Two quarters are written as 3 * 2 months, which moves the date to 17 February 2016.
    EXPECT_EQ(DateCall(D41(), u"DATEADD", u"quarter", {Lit(DataValue::MakeInt(2)), t}),
              TString(u"DATE_ADD(TIMESTAMP('2015-08-17 10:00:00'), INTERVAL (3 * 2) MONTH)"));
    // The remainder is the number of days since the week began. This date is a Monday, DAYOFWEEK
    // 2, so (7 + 2 - 2) % 7 = 0 and the day stays; a Sunday gives (7 + 1 - 2) % 7 = 6 days back.
    // Adding 7 keeps the left side from going negative.
    EXPECT_EQ(DateCall(D41(), u"DATETRUNC", u"week", {t}, E::DSW_MONDAY),
              TString(u"ADDDATE(FROM_DAYS( TO_DAYS(TIMESTAMP('2015-08-17 10:00:00')) - ((7 + "
                      u"DAYOFWEEK(TIMESTAMP('2015-08-17 10:00:00')) - 2) % 7) ), INTERVAL 0 SECOND )"));
}

TEST(MySQLDialect, The41RowsReplaceTheBaseConversions) {
    // The same name and argument types are looked up in both dialects, so a difference in formula
    // shows that the 4.1 row took the place of the inherited one and was not merely added beside
    // it.
    const DialectFunction* base = D4().FindFunction(u"DATE", {E::ET_DATETIME});
    const DialectFunction* later = D41().FindFunction(u"DATE", {E::ET_DATETIME});
    // Both pointers are dereferenced below, and a failed lookup returns null.
    ASSERT_TRUE(base && later);
    EXPECT_EQ(base->GetFormula(), TString(u"ADDDATE(DATE_FORMAT(%1, '%Y-%m-%d'), INTERVAL 0 DAY)"));
    EXPECT_EQ(later->GetFormula(), TString(u"DATE(%1)"));
    EXPECT_EQ(D4().FindFunction(u"DIV", {E::ET_INT, E::ET_INT}), nullptr);
    EXPECT_EQ(D4().FindFunction(u"DATEPARSE", {E::ET_STRING}), nullptr);
    EXPECT_NE(DU().FindFunction(u"DATEPARSE", {E::ET_STRING}), nullptr);
    // The Aurora leaf gets the functions added in 4.1 through inheritance.
    EXPECT_NE(AuroraDialect::Singleton()->FindFunction(u"DIV", {E::ET_INT, E::ET_INT}), nullptr);
}

TEST(MySQLDialect, BothDialectsSplitOnlyUnderTheFeatureFlag) {
    const std::vector<E::Type> args = {E::ET_STRING, E::ET_STRING, E::ET_INT};
    for (const bool on : {false, true}) {
        FeatureFlagsScope flags;
        flags.Set(119, on);
        // Fresh instances are built while the flag is set, so the outcome does not depend on when
        // the shared singletons were first created.
        const MySQLBase4Dialect d4(u"mysql");
        const MySQLBase41Dialect d41(u"mysql");
        for (const BaseDialect* d : std::vector<const BaseDialect*>{&d4, &d41}) {
            const DialectFunction* split = d->FindFunction(u"SPLIT", args);
            EXPECT_EQ(split != nullptr, on);
            // With the flag off the lookup gives null and there is no formula to check. As an
            // example, token 2 of 'a-b-c' takes 'a-b', strips the leading 'a' and then the '-',
            // and leaves 'b'.
            if (split) {
                // From the left for a positive token, from the right for a negative one.
                EXPECT_EQ(split->Format({u"s", u"'-'", u"2"}),
                          TString(u"TRIM(LEADING '-' FROM TRIM(LEADING SUBSTRING_INDEX(s, '-', (2 - 1)) FROM "
                                  u"SUBSTRING_INDEX(s, '-', 2)))"));
                // A negative token trims from the other end, so checking the beginning of the text
                // is enough to tell the two formulas apart.
                EXPECT_TRUE(split->Format({u"s", u"'-'", u"-2"}).startsWith(u"TRIM(TRAILING '-'"));
            }
        }
    }
}

TEST(MySQLDialect, SelectIntoWritesSamplesLimitsAndCreateTableSelect) {
    // A percentage sample keeps each row with a probability of 10/100, so the number of rows
    // varies from run to run. The query is wrapped so that the filter applies to its finished
    // result. A null target name gives a plain SELECT.
    EXPECT_EQ(D4().FormatSelectInto(u"a", {}, u"t", nullptr, nullptr, nullptr, nullptr, 10.0f,
                                    SU_RANDOM_PERCENT, nullptr),
              (SQLDialect::Statements{u"SELECT *\nFROM (SELECT a\nFROM t) AS `VeltaraSamplePercent`\n"
                                      u"WHERE rand() < (10 / 100)"}));
    EXPECT_EQ(
        D4().FormatSelectInto(u"a", {}, u"t", u"b > 1", nullptr, nullptr, nullptr, 100.0f, SU_ROWS, u"`x`"),
        (SQLDialect::Statements{u"CREATE TABLE `x`\nSELECT a\nFROM t\nWHERE b > 1\nLIMIT 100"}));
    // A random sample of a fixed size sorts by rand() before the limit, which makes the server
    // read and order the whole inner result to return 5 rows.
    EXPECT_EQ(D4().FormatSelectInto(u"a", {}, u"t", nullptr, nullptr, nullptr, nullptr, 5.0f, SU_RANDOM_ROWS,
                                    nullptr),
              (SQLDialect::Statements{u"SELECT *\nFROM (SELECT a\nFROM t) AS `VeltaraSampleRecords`\n"
                                      u"ORDER BY rand()\nLIMIT 5"}));
    // When the source text is itself a SELECT it is used whole: the column list and the condition
    // passed along are ignored. The fractional size 3.9 is cut to 3, not rounded.
    EXPECT_EQ(D4().FormatSelectInto(u"a", {}, u"SELECT 1 AS c", u"dropped", nullptr, nullptr, nullptr, 3.9f,
                                    SU_ROWS_NESTED, nullptr),
              (SQLDialect::Statements{u"SELECT 1 AS c\nLIMIT 3"}));
    // A negative size means no limit. A source in parentheses with an alias is treated as a table,
    // unlike the bare SELECT above.
    EXPECT_EQ(D4().FormatSelectInto(u"*", {}, u"(SELECT 1 AS COL) AS CHECKTEMP", nullptr, nullptr, nullptr,
                                    nullptr, -1.0f, SU_ROWS, u"`p`"),
              (SQLDialect::Statements{u"CREATE TABLE `p`\nSELECT *\nFROM (SELECT 1 AS COL) AS CHECKTEMP"}));
}

TEST(MySQLDialect, IndexPrefixLengthsOnlyForTextColumns) {
    // The prefix length is the column width capped at 63, so 20 stays and 255 becomes 63. A column
    // marked as blob text has no width and gets the cap. A string column with neither, like an
    // integer column, is indexed without a prefix. The index name loses its database qualifier,
    // while the table keeps it.
    MetadataRecord text = Column(u"t", DT_STRING);
    text.SetAttribute(TString(MySQLConstants::attrMySQLBlobText), u"true");
    MetadataRecord narrow = Column(u"v", DT_STRING);
    narrow.SetWidth(20);
    MetadataRecord wide = Column(u"w", DT_STRING);
    wide.SetWidth(255);
    // clang-format off
    const std::pair<MetadataRecord, const char16_t*> cases[] = {
        {text,                       u"CREATE INDEX `ix` ON `db`.`tab` (`t`(63))"},
        {narrow,                     u"CREATE INDEX `ix` ON `db`.`tab` (`v`(20))"},
        {wide,                       u"CREATE INDEX `ix` ON `db`.`tab` (`w`(63))"},
        {Column(u"i", DT_INTEGER),   u"CREATE INDEX `ix` ON `db`.`tab` (`i`)"    },
        {Column(u"s", DT_STRING),    u"CREATE INDEX `ix` ON `db`.`tab` (`s`)"    },
    };
    // clang-format on
    for (const auto& [column, expected] : cases)
        EXPECT_EQ(D4().FormatCreateIndex(QualifiedName(u"db", u"ix"), QualifiedName(u"db", u"tab"), column),
                  TString(expected));
}

TEST(MySQLDialect, ColumnDefinitionsOf40) {
    MetadataRecord notNull = Column(u"b", DT_BOOLEAN);
    notNull.SetNullability(MetadataRecord::NULLABLE_NO);
    MetadataRecord text = Column(u"s", DT_STRING, 130);
    text.SetWidth(40);
    // For dates the server's type decides and not the platform's: 133, 134 and 135 give DATE, TIME
    // and DATETIME under the same DT_DATETIME, and a DT_DATE column with type 7 still becomes
    // DATETIME.
    const std::pair<MetadataRecord, const char16_t*> cases[] = {
        {Column(u"d",      DT_DATETIME,                   133), u"`d` DATE"},
        {Column(u"t",     DT_DATETIME,                                  134), u"`t` TIME"},
        {Column(u"x", DT_DATETIME,135), u"`x` DATETIME"},
        {notNull,                u"`b` TINYINT NOT NULL"                                  },
        {Column(u"o",            DT_DATE,                                  7), u"`o` DATETIME"},
        {Column(u"e",          DT_DATE, 133), u"`e` DATE"},
        {Column(u"i",      DT_INTEGER),                 u"`i` BIGINT"},
        {text, u"`s` VARCHAR(40)"                             },
    };
    for (const auto& [column, expected] : cases)
        EXPECT_EQ(D4().FormatColumnDefinition(column), TString(expected));
    // Integer and date-time columns are written alike by 4.0 and 4.1.
    EXPECT_EQ(D41().FormatColumnDefinition(notNull), D4().FormatColumnDefinition(notNull));
}

TEST(MySQLDialect, StringColumnDefinitionsOf41) {
    // The remote type selects the character set, latin1 for 129 and utf8 for 130, and with no
    // width set the 4.1 dialect writes 255.
    MetadataRecord plain = Column(u"s", DT_STRING, 129);
    // Copied before the nullability is set, so the plain column keeps its own default.
    MetadataRecord notNull = plain;
    notNull.SetNullability(MetadataRecord::NULLABLE_NO);
    MetadataRecord padded = Column(u"p", DT_STRING, 130);
    // Padded semantics turn VARCHAR into CHAR; the width is kept.
    padded.SetPaddedSemantics(true);
    padded.SetWidth(10);
    MetadataRecord caseSensitive = Column(u"c", DT_STRING, 130);
    caseSensitive.SetCollation(Collation(u"LROOT", 0));
    MetadataRecord binary = Column(u"b", DT_STRING, 129);
    binary.SetCollation(GetBinaryCollation());
    MetadataRecord swedish = Column(u"w", DT_STRING, 129);
    swedish.SetCollation(D41().TranslateCollationName(u"latin1_swedish_ci"));
    // The same collation as on the column before, but with the utf8 type. A latin1 collation
    // cannot go with that character set, so the definition falls back to utf8_general_ci.
    MetadataRecord swedishUtf8 = Column(u"u", DT_STRING, 130);
    swedishUtf8.SetCollation(D41().TranslateCollationName(u"latin1_swedish_ci"));
    // Explicit attributes win over what the remote type would give: type 130 alone leads to utf8,
    // but this column gets utf8mb4.
    MetadataRecord chosen = Column(u"k", DT_STRING, 130);
    chosen.SetAttribute(TString(MySQLConstants::attrMySQLCollationID), u"utf8mb4_unicode_ci");
    chosen.SetAttribute(TString(MySQLConstants::attrMySQLCharSet), u"utf8mb4");
    // An attribute that is present but empty is not the same as a missing one: the COLLATE clause
    // is left out instead of being filled with the default.
    MetadataRecord charsetOnly = Column(u"n", DT_STRING, 130);
    charsetOnly.SetAttribute(TString(MySQLConstants::attrMySQLCollationID), u"");
    charsetOnly.SetAttribute(TString(MySQLConstants::attrMySQLCharSet), u"utf8");
    const std::pair<MetadataRecord, const char16_t*> cases[] = {
        {plain,         u"`s` VARCHAR(255) CHARSET latin1 COLLATE latin1_general_ci"         },
        {notNull,       u"`s` VARCHAR(255) CHARSET latin1 COLLATE latin1_general_ci NOT NULL"},
        {padded,        u"`p` CHAR(10) CHARSET utf8 COLLATE utf8_general_ci"                 },
        {caseSensitive, u"`c` VARCHAR(255) CHARSET utf8 COLLATE utf8_general_ci"             },
        {binary,        u"`b` VARCHAR(255) CHARSET latin1 COLLATE binary"                    },
        {swedish,       u"`w` VARCHAR(255) CHARSET latin1 COLLATE latin1_swedish_ci"         },
        {swedishUtf8,   u"`u` VARCHAR(255) CHARSET utf8 COLLATE utf8_general_ci"             },
        {chosen,        u"`k` VARCHAR(255) CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci"       },
        {charsetOnly,   u"`n` VARCHAR(255) CHARSET utf8"                                     },
    };
    for (const auto& [column, expected] : cases)
        EXPECT_EQ(D41().FormatColumnDefinition(column), TString(expected));
    // 4.0 writes no character set or collation, and a string column without a width becomes TEXT
    // instead of VARCHAR(255).
    EXPECT_EQ(D4().FormatColumnDefinition(plain), TString(u"`s` TEXT"));
}

TEST(MySQLDialect, CreateTableListsTheDefinitionsOnTheirOwnLines) {
    // Columns keep their list order, and a comma stands between definitions but not after the
    // last.
    const MetadataRecordList columns = {Column(u"a", DT_INTEGER), Column(u"b", DT_BOOLEAN)};
    EXPECT_EQ(D41().FormatCreateTable(QualifiedName(u"#Veltara_1_t"), true, false, columns),
              (SQLDialect::Statements{u"CREATE TABLE `#Veltara_1_t` (\n\t`a` BIGINT,\n\t`b` TINYINT\n\t)"}));
}

} // namespace
