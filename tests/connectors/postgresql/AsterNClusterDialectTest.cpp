// The two Aster nCluster dialects: their properties records, function tables, FACT and DIMENSION
// tables, multi-row inserts, string literals with escapes, joins, intervals and the start of week.
#include "connectors/postgresql/AsterNClusterDialect.h"

#include "connectors/postgresql/AsterNCluster46Dialect.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyncore/testing/FeatureFlagsScope.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DialectFunction.h"

#include <gtest/gtest.h>

namespace {

using E = Expression;

// Checks the SQL text and lookup tables of the base dialect and the 4.6 dialect by calling their
// format methods directly, with no connection. Most tests read the two shared singletons through
// these const references. The flag test builds its own dialects instead, because the flag has to
// be set before a dialect fills its function table. Expected strings are compared exactly, so a
// change of spacing or quoting in a formula fails here too.
const AsterNClusterDialect& Base() {
    return *AsterNClusterDialect::Singleton();
}
const AsterNCluster46Dialect& D46() {
    return *AsterNCluster46Dialect::Singleton();
}

// The remote type code comes last here but before the type in the record's constructor. Tests vary
// it on its own, since columns of one DataType can be treated differently by code.
MetadataRecord Column(const char16_t* name, DataType type, long remote) {
    return MetadataRecord(MetadataRecord::MC_COLUMN, name, remote, type);
}

TEST(AsterNClusterDialect, RecordsNamesAndVersions) {
    const GenericODBC::DialectProperties& p = AsterNClusterDialect::DialectPropertiesSingleton();
    EXPECT_EQ(p.limit, 63);
    EXPECT_EQ(p.identifierChars,
              TString(u"_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz: 0123456789"));
    // The base record lists eleven codes. The 4.6 record below keeps six of them and drops 2429,
    // 2447, 2448, 2449 and 2497.
    EXPECT_EQ(p.set12, (GenericODBC::DialectProperties::CodeSet{2401, 2429, 2447, 2448, 2449, 2450, 2457,
                                                                2464, 2482, 2487, 2497}));
    EXPECT_EQ(p.set14, (GenericODBC::DialectProperties::CodeSet{0, 1, 2, 4, 8, 11, 23}));
    EXPECT_EQ(p.set23, (GenericODBC::DialectProperties::CodeSet{0, 2, 4, 7, 8, 9}));
    EXPECT_EQ(p.pairs25, (GenericODBC::DialectProperties::PairSet{
                             {3, 3},
                             {4, 3}
    }));
    EXPECT_EQ(p.pairs26.size(), 10u);
    // The lookup takes one step and does not follow chains: 3 maps to 4, and stays 4 although 4
    // itself maps to 12.
    EXPECT_EQ(GenericODBC::FindTypeMapping(p, 3), 4);
    EXPECT_EQ(GenericODBC::FindTypeMapping(p, 4), 12);
    EXPECT_EQ(p.count, 2);
    const GenericODBC::DialectProperties& p46 = AsterNCluster46Dialect::DialectPropertiesSingleton();
    EXPECT_EQ(p46.set12, (GenericODBC::DialectProperties::CodeSet{2401, 2450, 2457, 2464, 2482, 2487}));
    EXPECT_EQ(p46.set14, p.set14);
    EXPECT_EQ(p46.count, 2);
    // The cast gives both list elements the same pointer type, without which the loop's
    // initializer list could not be deduced. Both dialects report version 0.0.0, so the version
    // does not tell them apart.
    for (const AsterNClusterDialect* d : {&Base(), static_cast<const AsterNClusterDialect*>(&D46())}) {
        EXPECT_EQ(d->GetDialectName(), TString(AsterNClusterConstants::valueClassAttr));
        EXPECT_EQ(d->GetDatabaseName(), TString(u"AsterNCluster"));
        EXPECT_EQ(d->GetVersion(), VersionNumber(0, 0, 0));
        // Overloads are not duplicates: ROUND is in the base table with one argument and with two,
        // and this list is still empty.
        EXPECT_TRUE(d->GetFunctionTable().GetDuplicates().empty());
    }
    // A colon or a blank needs no quotes in Aster's names; a quote always does.
    EXPECT_EQ(Base().QuoteIdentifier(u"a:b"), TString(u"a:b"));
    // The embedded quote is doubled and the whole name wrapped, so three characters become six.
    EXPECT_EQ(Base().QuoteIdentifier(u"a\"b"), TString(u"\"a\"\"b\""));
}

TEST(AsterNClusterDialect, FunctionTablesOfBothDialects) {
    constexpr E::Type R = E::ET_REAL, I = E::ET_INT, S = E::ET_STRING;
    // Each row holds a name, the exact argument types and the SQL expected for arguments a and b.
    // In the power formula, a = -8 with b = 0.5 gives NULL because FLOOR(b) is 0, while b = 2
    // reaches POWER.
    const std::vector<std::tuple<const char16_t*, std::vector<E::Type>, const char16_t*>> rows = {
        {u"^",     {R, I}, u"(CASE WHEN a < 0 AND FLOOR(b) <> b THEN NULL ELSE POWER(a,b) END)"},
        {u"ABS",   {I},    u"ABS(a)"                                                           },
        {u"ATAN2", {R, R}, u"ATAN2(a,b)"                                                       },
        {u"PI",    {},     u"PI()"                                                             },
        {u"%",     {I, I}, u"({fn MOD(CAST(a AS INT), b)})"                                    },
        {u"ROUND", {R},    u"ROUND(a)"                                                         },
        {u"ROUND", {R, I}, u"ROUND(CAST(a AS NUMERIC),b)"                                      },
        {u"ASCII", {S},    u"ASCII(a)"                                                         },
        {u"SPACE", {I},    u"(CASE WHEN a >= 0 THEN LPAD('',a) ELSE NULL END)"                 },
        {u"INT",   {S},    u"CAST(TRUNC(CAST(a AS DOUBLE PRECISION)) AS BIGINT)"               },
    };
    for (const auto& [name, args, sql] : rows) {
        SCOPED_TRACE(TString(name).toStdString());
        const DialectFunction* fn = Base().GetFunctionTable().FindExact(name, args);
        ASSERT_NE(fn, nullptr);
        // Three arguments are passed whatever the function takes. Formulas use the ones they refer
        // to, so PI still formats as PI().
        EXPECT_EQ(fn->Format({u"a", u"b", u"c"}), TString(sql));
    }
    const DialectFunction* stdevp = Base().GetFunctionTable().FindExact(u"STDEVP", {R});
    ASSERT_NE(stdevp, nullptr);
    // Over a single row the population deviation of a value is 0, and a NULL input has to stay
    // NULL. %1 stands for the argument.
    EXPECT_EQ(stdevp->GetSingleRowFormula(),
              TString(u"(CASE WHEN %1 IS NULL THEN CAST(NULL AS DOUBLE PRECISION) ELSE 0.0 END)"));
    // The base dialect has no LN or LOG of its own; 4.6 has both, and NULL for non-positive values.
    EXPECT_EQ(Base().GetFunctionTable().FindExact(u"LN", {R}), nullptr);
    EXPECT_EQ(D46().GetFunctionTable().FindExact(u"LOG", {R})->Format({u"x"}),
              TString(u"(CASE WHEN x > 0 THEN LOG(x) ELSE NULL END)"));
    EXPECT_NE(D46().GetFunctionTable().FindExact(u"MID_INTERNAL", {S, I, I}), nullptr);
    // An entry added to both tables leaves the difference at five, while one added to a single
    // table shifts it and needs this number changed.
    EXPECT_EQ(Base().GetFunctionTable().size() + 5, D46().GetFunctionTable().size());
    const auto& table = Base().GetFunctionTable();
    EXPECT_EQ(table.GetDatepartFormulas().size() + table.GetCustomSOWFormulas().size(), 30u);
    EXPECT_EQ(table.FindDatepartFormula(E::DF_DATENAME, E::DP_YEAR), nullptr);
    // %2 is the date and %3 the first day of the week. With day number 0 and start 1, (7 + 0 - 1)
    // mod 7 goes back 6 days. Without the added 7 the remainder would be -1 and the date would
    // move forward.
    EXPECT_EQ(*table.FindDatepartFormulaForCustomSOW(E::DF_DATETRUNC, E::DP_WEEK),
              TString(u"(DATE_TRUNC( 'day', %2) + (-( MOD( CAST(7 + EXTRACT(DOW FROM %2) - %3 AS BIGINT) , "
                      u"7)) * INTERVAL '1 DAY'))"));
}

TEST(AsterNClusterDialect, TheSplitFunctionOnlyUnderItsFlag) {
    FeatureFlagsScope flags;
    FeatureFlags::Get().Set(119, false);
    // The flag is set before each dialect is constructed, and switched off explicitly so that the
    // test does not depend on its default.
    AsterNClusterDialect off;
    EXPECT_FALSE(off.GetFunctionTable().HasFunction(u"SPLIT"));
    FeatureFlags::Get().Set(119, true);
    AsterNClusterDialect on;
    // The first dialect keeps its smaller table after the flag is turned on, so a table already
    // built does not follow later flag changes.
    EXPECT_EQ(on.GetFunctionTable().size(), off.GetFunctionTable().size() + 1);
}

TEST(AsterNClusterDialect, FactTablesAreDistributedByTheFirstHashableColumn) {
    const QualifiedName table(u"t");
    // The real column is passed over and the string column s becomes the hash column. The integer
    // after it is not considered, because the first match in column order wins.
    const MetadataRecordList fact = {Column(u"r", DT_REAL, 5), Column(u"s", DT_STRING, 130),
                                     Column(u"i", DT_INTEGER, 3)};
    // The second argument asks for a temporary table and the third chooses FACT over DIMENSION, as
    // the two calls and their expected openings show.
    const auto statements = D46().FormatCreateTable(table, false, true, fact);
    ASSERT_EQ(statements.size(), 1u);
    // Names of identifier characters only are written without quotes.
    EXPECT_TRUE(statements[0].startsWith(u"CREATE FACT TABLE t (\n\tr "));
    EXPECT_TRUE(statements[0].endsWith(u"\n\t) DISTRIBUTE BY HASH (s)")) << statements[0].toStdString();
    const MetadataRecordList dimension = {Column(u"r", DT_REAL, 5), Column(u"t", DT_DATETIME, 135)};
    const auto temporary = D46().FormatCreateTable(table, true, false, dimension);
    EXPECT_TRUE(temporary[0].startsWith(u"CREATE TEMPORARY DIMENSION TABLE t ("))
        << temporary[0].toStdString();
    EXPECT_FALSE(temporary[0].contains(u"DISTRIBUTE"));
    // One-byte unsigned integers are never hash columns; one-byte signed and two-byte unsigned are.
    EXPECT_FALSE(
        D46().FormatCreateTable(table, false, false, {Column(u"u", DT_INTEGER, 17)})[0].contains(u"HASH"));
    // These columns differ from the one above only in the remote code, so the code and not
    // DT_INTEGER decides. A dimension table gets a hash clause as well.
    for (long remote : {16L, 18L})
        EXPECT_TRUE(
            D46().FormatCreateTable(table, false, false, {Column(u"u", DT_INTEGER, remote)})[0].contains(
                u"HASH (u)"));
}

TEST(AsterNClusterDialect, The46BulkInsertIsOneStatement) {
    const MetadataRecordList columns = {Column(u"n", DT_INTEGER, 3), Column(u"b", DT_BOOLEAN, 11)};
    // Values pair with columns by position. The last row holds a typed null, which is written as a
    // bare NULL.
    const SQLDialect::Rows rows = {
        {DataValue::MakeInt(1),       DataValue::MakeBool(true)},
        {                     DataValue::MakeInt(2), DataValue::MakeBool(false)                         },
        { DataValue::MakeInt(3),                DataValue(DataValue::SV_NULL,                                         DT_BOOLEAN)}
    };
    // The table name is inserted as given, quotes included, while column names are quoted only
    // when needed.
    EXPECT_EQ(
        D46().FormatInsert(u"\"t\"", columns, rows),
        (SQLDialect::Statements{u"INSERT INTO \"t\" (n, b) VALUES (1, true), (2, false), (3, NULL);\n"}));
    // The limit of 5 is far below the statement's length, yet the rows are not split over several
    // statements.
    EXPECT_EQ(D46().FormatBulkInsert(u"t", columns, rows, 5).size(), 1u) << "no maximum length";
    // An empty row list would leave VALUES without a tuple, and a row shorter than the column list
    // would not match it, so both throw instead of producing broken SQL.
    EXPECT_THROW(D46().FormatBulkInsert(u"t", columns, {}, 0), VeltaraException);
    EXPECT_THROW(D46().FormatBulkInsert(u"t", columns, {{DataValue::MakeInt(1)}}, 0), VeltaraException);
}

TEST(AsterNClusterDialect, StringLiteralsEscapeBytesOutsidePrintableASCII) {
    EXPECT_EQ(Base().FormatDataValue(DataValue::MakeString(u"it's plain")), TString(u"'it''s plain'"));
    // The escape has exactly two hex digits. The letters a and b that follow could be read as hex
    // digits too, but must remain text.
    EXPECT_EQ(Base().FormatDataValue(DataValue::MakeString(u"\nab")), TString(u"E'\\x0aab'"));
    // The accented letter is escaped as its two UTF-8 bytes, c3 and a9. The quote is still
    // doubled, and so is the backslash, which would otherwise start an escape inside an E literal.
    EXPECT_EQ(Base().FormatDataValue(DataValue::MakeString(u"o'\u00e9\\")), TString(u"E'o''\\xc3\\xa9\\\\'"));
    EXPECT_EQ(Base().FormatDataValue(DataValue::MakeBool(true)), TString(u"true"));
    // Dates use the ODBC escape form, which the driver translates, with month and day padded to
    // two digits.
    EXPECT_EQ(Base().FormatDataValue(DataValue::MakeDate(DateTime(2021, 3, 4))),
              TString(u"{d '2021-03-04'}"));
}

TEST(AsterNClusterDialect, JoinsIntervalsAndTheStartOfWeek) {
    // The join needs an ON clause, so a missing condition becomes one that is true for every pair
    // of rows.
    EXPECT_EQ(Base().FormatJoin(u"a", u"b", SQL_JOIN_INNER, nullptr), TString(u"a\n  INNER JOIN b ON 1=1"));
    EXPECT_EQ(Base().FormatJoin(u"a", u"b", SQL_JOIN_LEFT, u"x = y"), TString(u"a\n  LEFT JOIN b ON x = y"));
    EXPECT_EQ(Base().FormatStartOfWeek(static_cast<E::DateStartOfWeek>(1)), TString(u"1"));
    EXPECT_THROW(Base().FormatStartOfWeek(E::DSW_INVALID), VeltaraException);
    // A quarter is written as three months, so 2 quarters become 6 months.
    EXPECT_EQ(Base().FormatIntervalLiteral(2, E::DP_QUARTER), TString(u"INTERVAL '6 MONTH'"));
    EXPECT_EQ(Base().FormatExplainPlan(u"SELECT 1"), (SQLDialect::Statements{u"EXPLAIN SELECT 1"}));
    // The two string codes 129 and 130 must lead to the same column definition.
    EXPECT_EQ(Base().FormatColumnDefinition(Column(u"s", DT_STRING, 130)),
              Base().FormatColumnDefinition(Column(u"s", DT_STRING, 129)));
}

} // namespace
