// The Redshift function table: the PostgreSQL table with Redshift's delta (what it leaves out, the
// formulas it writes its own way, the rows it adds), and the SQL each changed row writes.
#include "connectors/postgresql/RedShiftFunctionTable.h"

#include "connectors/postgresql/PostgreSQLFunctionTable.h"
#include "connectors/postgresql/RedShiftDialect.h"
#include "platform/zyndata/DialectFunction.h"
#include "platform/zyndata/FuncallQueryExpression.h"
#include "platform/zyndata/IdentifierQueryExpression.h"
#include "platform/zyndata/LiteralQueryExpression.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using E = Expression;
using Entry = FunctionTableEntry;

const RedShiftDialect& Dialect() {
    return *RedShiftDialect::Singleton();
}

// Scans linearly and returns the first entry with the same key, or null. The callers read null in
// two ways: as a failure where a row must exist in the PostgreSQL table, and as the expected
// answer where Redshift leaves the row out.
const Entry* FindIn(FunctionTableEntries entries, const Entry& key) {
    for (const Entry& e : entries)
        if (SameFunctionTableKey(e, key))
            return &e;
    return nullptr;
}

// The counts hang together, so changing the delta moves several of them: 189 rows less 10 removed
// plus 3 added make 182, and 182 less 56 replaced and 3 added leave 123 unchanged.
TEST(RedShiftFunctionTable, IsThePostgreSQLTableWithRedshiftsDelta) {
    const FunctionTableEntries base = GetPostgreSQLFunctions();
    const FunctionTableEntries table = GetRedShiftFunctions();
    const RedShiftFunctionDelta& delta = GetRedShiftFunctionDelta();
    // Asserted rather than expected, because the totals after it are derived from the size of the
    // PostgreSQL table and would mislead if that had moved.
    ASSERT_EQ(base.size(), 189u);
    EXPECT_EQ(delta.removed.size(), 10u);
    EXPECT_EQ(delta.replaced.size(), 56u);
    EXPECT_EQ(delta.addedAfterIsNull.size() + delta.addedAfterDateDiff.size(), 3u);
    EXPECT_EQ(table.size(), 182u);

    int unchanged = 0, dateparts = 0;
    for (const Entry& e : table) {
        // An added row has no partner in the base table, so the null check keeps it out of the
        // unchanged count. Both formula fields are compared, since the text may sit in either one.
        const Entry* inBase = FindIn(base, e);
        if (inBase && inBase->formula == e.formula && inBase->row.formula == e.row.formula)
            ++unchanged;
        // Three shapes count as date-part rows: formulas for one part, formulas with a custom
        // start of week, and function entries whose row is of the Datepart kind. The 16 are the 11
        // formulas counted in the date-part formula test plus 5 functions.
        if (e.kind == Entry::DatepartFormula || e.kind == Entry::CustomSOWFormula ||
            (e.kind == Entry::Function && e.row.kind == FunctionRow::Datepart))
            ++dateparts;
    }
    EXPECT_EQ(unchanged, 123);
    EXPECT_EQ(dateparts, 16);

    for (const Entry& removed : delta.removed) {
        // A removal must name a row that PostgreSQL has. Without this check a misspelt key would
        // pass the next line, because a key that exists nowhere is absent from the Redshift table
        // too.
        EXPECT_NE(FindIn(base, removed), nullptr) << TString(removed.row.name).toStdString();
        EXPECT_EQ(FindIn(table, removed), nullptr) << TString(removed.row.name).toStdString();
    }
    // A replaced row keeps the PostgreSQL row's name, categories, result and argument types.
    for (const Entry& replaced : delta.replaced) {
        // The key finds the original overload, and the assertion stops the test before a null
        // original is dereferenced.
        const Entry* original = FindIn(base, replaced);
        ASSERT_NE(original, nullptr) << TString(replaced.row.name).toStdString();
        EXPECT_EQ(original->row.categories, replaced.row.categories)
            << TString(replaced.row.name).toStdString();
        EXPECT_EQ(original->row.result, replaced.row.result) << TString(replaced.row.name).toStdString();
        EXPECT_EQ(original->row.kind, replaced.row.kind) << TString(replaced.row.name).toStdString();
        // The text is taken from row.formula, or from the entry's own formula where that is empty,
        // so one comparison serves both shapes. Equal texts fail: a replacement that writes the
        // same SQL has no place in the delta.
        EXPECT_NE(original->row.formula.empty() ? original->formula : original->row.formula,
                  replaced.row.formula.empty() ? replaced.formula : replaced.row.formula);
    }
}

TEST(RedShiftFunctionTable, AdditionsSitWhereRedshiftRegistersThem) {
    const FunctionTableEntries table = GetRedShiftFunctions();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].kind == Entry::Function && table[i].row.name == u"ISDATE") {
            // Guards the i - 1 below: i is unsigned, so at index 0 the subtraction would wrap
            // round to a huge index.
            ASSERT_GT(i, 0u);
            EXPECT_EQ(table[i - 1].row.name, u"ISNULL");
            // Checking the argument type as well as the name pins the spot to one ISNULL overload,
            // the datetime one.
            EXPECT_EQ(table[i - 1].row.args[0], E::ET_DATETIME);
        }
        if (table[i].kind == Entry::Function && table[i].row.name == u"DATEDIFF") {
            // Makes sure two more entries exist before they are read. Their order is fixed,
            // weekday before day of year, and both are expected to write kDayDifference.
            ASSERT_LT(i + 2, table.size());
            EXPECT_EQ(table[i + 1].datePart, E::DP_WEEKDAY);
            EXPECT_EQ(table[i + 2].datePart, E::DP_DAYOFYEAR);
            EXPECT_TRUE(table[i].row.replace) << "the DATEDIFF date-part function carries the final flag";
        }
    }
    // Every key once: nothing of the table is dropped as a duplicate.
    EXPECT_TRUE(Dialect().GetFunctionTable().GetDuplicates().empty());
}

// The args pick the overload and leave out the date-part word, so DATEDIFF lists two datetimes
// although it is called with three arguments. The sql is the complete text expected once the
// letters have been put in.
struct RowCase {
    const char16_t* name;
    std::vector<E::Type> args;
    const char16_t* sql;
};

// DT and D are kept apart because they choose different arithmetic. Adding a real to a DT scales
// days to seconds, so 0.5 becomes 0.5 * 86400 = 43200 seconds, while adding an integer to a D adds
// whole days. Subtracting two DT values goes the other way: 43200 seconds divided by 86400 give
// 0.5.
constexpr E::Type B = E::ET_BOOL, R = E::ET_REAL, I = E::ET_INT, S = E::ET_STRING, DT = E::ET_DATETIME,
                  D = E::ET_DATE;

// clang-format off
// Each row written with the arguments a, b, c, d (a date-part function gets the word W first).
const RowCase kRows[] = {
    {u"+", {DT, R}, u"DATEADD(SECOND,CAST((b * (60 * 60 * 24)) AS INTEGER),CAST(a AS DATETIME))"},
    {u"+", {D, I}, u"DATEADD(DAY,b,CAST(a AS DATE))"},
    {u"-", {DT, R}, u"DATEADD(SECONDS,-CAST((b * (60 * 60 * 24)) AS INTEGER),CAST(a AS DATETIME))"},
    {u"-", {D, I}, u"DATEADD(DAY,-b,CAST(a AS DATE))"},
    {u"-", {DT, DT}, u"(DATEDIFF(SECONDS,CAST(b AS DATETIME),CAST(a AS DATETIME)) / (60.0 * 60 * 24))"},
    {u"LN", {R}, u"(CASE WHEN a > 0 THEN LN(CAST(a AS DOUBLE PRECISION)) ELSE NULL END)"},
    {u"LOG", {R}, u"(CASE WHEN a > 0 THEN LOG(CAST(a AS DOUBLE PRECISION)) ELSE NULL END)"},
    {u"LOG", {R, R}, u"(CASE WHEN a > 0 AND b > 0 AND b <> 1 THEN LOG(CAST(a AS DOUBLE PRECISION))/LOG(CAST(b AS DOUBLE PRECISION)) ELSE NULL END)"},
    {u"ROUND", {R, R}, u"ROUND(CAST(a AS DOUBLE PRECISION),CAST(b AS INTEGER))"},
    {u"ROUND", {R}, u"ROUND(a)"},
    {u"DATETIME", {S}, u"CAST(a AS TIMESTAMP WITHOUT TIME ZONE)"},
    {u"DATETIME", {R}, u"(CAST('1900-01-01 00:00:00' AS TIMESTAMP WITHOUT TIME ZONE) + a * INTERVAL '1 DAY')"},
    {u"DATETIME", {DT}, u"CAST(a AS TIMESTAMP WITHOUT TIME ZONE)"},
    {u"NOW", {}, u"SYSDATE"},
    {u"TODAY", {}, u"CURRENT_DATE"},
    {u"AVG", {R}, u"AVG(CAST(a AS DOUBLE PRECISION))"},
    {u"LEFT", {S, R}, u"(CASE WHEN b >= 0 THEN SUBSTRING(a, 1, CAST(FLOOR(b) AS INTEGER)) ELSE NULL END)"},
    {u"RIGHT", {S, R}, u"(CASE WHEN b >= 0 THEN SUBSTRING(a, (LENGTH(a) - CAST(FLOOR(b) AS INTEGER) + 1) ) ELSE NULL END)"},
    {u"MID", {S, R, R}, u"(CASE WHEN b IS NULL THEN NULL ELSE SUBSTRING(a, INT4LARGER(1,CAST(FLOOR(b) AS INTEGER)), INT4LARGER(0,CAST(FLOOR(c) AS INTEGER))) END)"},
    {u"MID", {S, R}, u"(CASE WHEN b IS NULL THEN NULL ELSE SUBSTRING(a, INT4LARGER(1,CAST(FLOOR(b) AS INTEGER))) END)"},
    {u"FIND", {S, S}, u"STRPOS(a,CAST(b AS TEXT))"},
    {u"FIND", {S, S, R}, u"(CASE\n\tWHEN c IS NULL THEN NULL\n\tWHEN 0 = STRPOS(SUBSTRING(a,INT4LARGER(1,CAST(FLOOR(c) AS INTEGER))),CAST(b AS TEXT)) THEN 0\n\tELSE (STRPOS(SUBSTRING(a,INT4LARGER(1,CAST(FLOOR(c)AS INTEGER))),CAST(b AS TEXT)) + INT4LARGER(1,CAST(FLOOR(c) AS INTEGER)) - 1)\tEND)"},
    {u"REPLACE", {S, S, S}, u"REPLACE(a, b, c)"},
    {u"UPPER", {S}, u"UPPER(a)"},
    {u"LOWER", {S}, u"LOWER(a)"},
    {u"LEN", {S}, u"LENGTH(a)"},
    {u"LTRIM", {S}, u"LTRIM(a, ' ')"},
    {u"RTRIM", {S}, u"RTRIM(a, ' ')"},
    {u"TRIM", {S}, u"LTRIM(RTRIM(a, ' '), ' ')"},
    {u"STARTSWITH", {S, S}, u"(SUBSTRING(a, 1, LENGTH(b)) = b)"},
    {u"ENDSWITH", {S, S}, u"(SUBSTRING(RTRIM(a, ' '), (CASE WHEN (LENGTH(RTRIM(a, ' ')) - LENGTH(b)) < 0 THEN 1 ELSE LENGTH(RTRIM(a, ' ')) - LENGTH(b) + 1 END), LENGTH(b)) = b)"},
    {u"CONTAINS", {S, S}, u"(STRPOS(a,b) > 0)"},
    {u"IIF", {B, R, R}, u"CAST((CASE WHEN a THEN b WHEN NOT a THEN c ELSE NULL END) AS DOUBLE PRECISION)"},
    {u"IIF", {B, I, I}, u"CAST((CASE WHEN a THEN b WHEN NOT a THEN c ELSE NULL END) AS INTEGER)"},
    {u"IIF", {B, S, S}, u"CAST((CASE WHEN a THEN b WHEN NOT a THEN c ELSE NULL END) AS TEXT)"},
    {u"IIF", {B, DT, DT}, u"CAST((CASE WHEN a THEN b WHEN NOT a THEN c ELSE NULL END) AS TIMESTAMP WITHOUT TIME ZONE)"},
    {u"IIF", {B, D, D}, u"CAST((CASE WHEN a THEN b WHEN NOT a THEN c ELSE NULL END) AS DATE)"},
    {u"IIF", {B, B, B}, u"((a AND b) OR ((NOT a) AND c))"},
    {u"IIF", {B, R, R, R}, u"CAST((CASE WHEN a THEN b WHEN NOT a THEN c ELSE d END) AS DOUBLE PRECISION)"},
    {u"IIF", {B, I, I, I}, u"CAST((CASE WHEN a THEN b WHEN NOT a THEN c ELSE d END) AS INTEGER)"},
    {u"IIF", {B, S, S, S}, u"CAST((CASE WHEN a THEN b WHEN NOT a THEN c ELSE d END) AS TEXT)"},
    {u"IIF", {B, DT, DT, DT}, u"CAST((CASE WHEN a THEN b WHEN NOT a THEN c ELSE d END) AS TIMESTAMP WITHOUT TIME ZONE)"},
    {u"IIF", {B, D, D, D}, u"CAST((CASE WHEN a THEN b WHEN NOT a THEN c ELSE d END) AS DATE)"},
    {u"ISDATE", {S}, u"(CAST(a AS TIMESTAMP) IS NOT NULL)"},
    {u"YEAR", {DT}, u"CAST(EXTRACT(YEAR FROM CAST(a AS TIMESTAMP WITHOUT TIME ZONE)) AS INTEGER)"},
    {u"MONTH", {DT}, u"CAST(EXTRACT(MONTH FROM CAST(a AS TIMESTAMP WITHOUT TIME ZONE)) AS INTEGER)"},
    {u"DAY", {DT}, u"CAST(EXTRACT(DAY FROM CAST(a AS TIMESTAMP WITHOUT TIME ZONE)) AS INTEGER)"},
    {u"DATEPART", {DT}, u"CAST(EXTRACT(W FROM CAST(a AS TIMESTAMP WITHOUT TIME ZONE)) AS INTEGER)"},
    {u"DATEADD", {I, DT}, u"DATEADD(W,a,CAST(b AS TIMESTAMP WITHOUT TIME ZONE))"},
    {u"DATEDIFF", {DT, DT}, u"DATEDIFF(W,CAST(a AS TIMESTAMP WITHOUT TIME ZONE),CAST(b AS TIMESTAMP WITHOUT TIME ZONE))"},
    {u"DATETRUNC", {DT}, u"DATE_TRUNC( 'W', CAST(a AS TIMESTAMP WITHOUT TIME ZONE) )"},
    {u"DATENAME", {DT}, u"TO_CHAR(a, 'W')"},
};
// clang-format on

TEST(RedShiftFunctionTable, EachChangedRowWritesRedshiftSQL) {
    // The lookup goes through the dialect's own table, so the rows are tested as the dialect
    // serves them and not as loose delta entries.
    const DialectFunctionTable& table = Dialect().GetFunctionTable();
    // The position rows clamp their input. MID raises a start below 1 to 1 and a negative length
    // to 0. FIND with a start searches the tail and shifts the hit back: a start of 3 and a hit at
    // place 2 of the tail give 2 + 3 - 1 = 4. A miss is tested first, so it stays 0 and does not
    // become start - 1.
    for (const RowCase& c : kRows) {
        SCOPED_TRACE(TString(c.name).toStdString());
        // The argument types matter as much as the name. IIF with three arguments gives NULL for a
        // null condition, with four it gives d, and the result type decides the outer cast.
        const DialectFunction* fn = table.FindExact(c.name, c.args);
        // A missing row ends the whole test here, so later cases are not run; the trace names the
        // row.
        ASSERT_NE(fn, nullptr);
        std::vector<TString> texts;
        // Date-part rows take the word as their first text, ahead of the typed arguments. DATEADD
        // with {I, DT} then writes W as the unit, a as the amount and b as the date; without the
        // word, a would land in the unit's place.
        if (fn->IsDatepart())
            texts.push_back(u"W");
        // Four letters cover the longest row, the four-argument IIF. Shorter rows are handed the
        // surplus too and must ignore it: NOW gets four texts and still writes SYSDATE.
        for (const char16_t* arg : {u"a", u"b", u"c", u"d"})
            texts.push_back(arg);
        EXPECT_EQ(fn->Format(texts), TString(c.sql));
    }
    EXPECT_EQ(table.FindExact(u"ASCII", {S}), nullptr);
    EXPECT_EQ(table.FindExact(u"DATEPARSE", {S}), nullptr);
    // The loop has already asserted that AVG with a real exists, so the pointer is used without a
    // check. The average of one value is the value itself, hence the bare argument without the
    // aggregate's cast.
    EXPECT_EQ(table.FindExact(u"AVG", {R})->GetSingleRowFormula(), TString(u"%1"));
}

// In the formulas %1 is the date-part word and the arguments start at %2. A custom start of week
// takes the number after the last argument: %3 where there is one date, %4 for DATEDIFF, which has
// two.
struct FormulaCase {
    E::DateFunction fn;
    E::DatePart part;
    bool customStartOfWeek;
    const char16_t* formula;
};

// Counts midnights crossed, not elapsed time: each side is floored to whole days since the epoch
// before subtracting. From 23:00 to 01:00 the next day is 1, though two hours passed. The end is
// %3 and the start %2, so a reversed pair gives a negative number.
constexpr const char16_t* kDayDifference =
    u"CAST( FLOOR(EXTRACT(EPOCH FROM CAST(%3 AS TIMESTAMP WITHOUT TIME ZONE)) / 86400) - FLOOR(EXTRACT(EPOCH "
    u"FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) / 86400) AS BIGINT)";

// clang-format off
const FormulaCase kFormulas[] = {
    {E::DF_DATENAME, E::DP_WEEK, false, u"CAST(FLOOR((7 + EXTRACT(DOY FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) - 1 + EXTRACT(DOW FROM DATE_TRUNC('YEAR', CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)))) / 7) AS TEXT)"},
    {E::DF_DATENAME, E::DP_WEEK, true, u"CAST(FLOOR((7 + EXTRACT(DOY FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) - 1 + MOD(7 + EXTRACT(DOW FROM DATE_TRUNC('YEAR', CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE))) - %3, 7)) / 7) AS TEXT)"},
    {E::DF_DATEPART, E::DP_WEEKDAY, false, u"(1 + CAST(EXTRACT(%1 FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) AS INTEGER))"},
    {E::DF_DATEPART, E::DP_WEEK, false, u"FLOOR((7 + EXTRACT(DOY FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) - 1 + EXTRACT(DOW FROM DATE_TRUNC('YEAR', CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)))) / 7)"},
    {E::DF_DATEPART, E::DP_WEEK, true, u"FLOOR((7 + EXTRACT(DOY FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) - 1 + MOD(7 + EXTRACT(DOW FROM DATE_TRUNC('YEAR', CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE))) - %3, 7)) / 7)"},
    {E::DF_DATEDIFF, E::DP_WEEKDAY, false, kDayDifference},
    {E::DF_DATEDIFF, E::DP_DAYOFYEAR, false, kDayDifference},
    {E::DF_DATEDIFF, E::DP_WEEK, false, u"CAST( FLOOR(( (FLOOR(EXTRACT(EPOCH FROM CAST(%3 AS TIMESTAMP WITHOUT TIME ZONE)) / 86400) - EXTRACT(DOW FROM CAST(%3 AS TIMESTAMP WITHOUT TIME ZONE)) ) - (FLOOR(EXTRACT(EPOCH FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) / 86400)- EXTRACT(DOW FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) ) ) / 7) AS BIGINT)"},
    {E::DF_DATEDIFF, E::DP_WEEK, true, u"CAST( FLOOR(( (FLOOR(EXTRACT(EPOCH FROM CAST(%3 AS TIMESTAMP WITHOUT TIME ZONE)) / 86400) - ( MOD( CAST(7 + EXTRACT(DOW FROM CAST(%3 AS TIMESTAMP WITHOUT TIME ZONE)) - %4 AS BIGINT) , 7)) ) - (FLOOR(EXTRACT(EPOCH FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) / 86400) - ( MOD( CAST(7 + EXTRACT(DOW FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) - %4 AS BIGINT) , 7)) ) ) / 7) AS BIGINT)"},
    {E::DF_DATETRUNC, E::DP_WEEK, false, u"(DATE_TRUNC( 'day', CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE) ) + (-EXTRACT(DOW FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) * INTERVAL '1 DAY'))"},
    {E::DF_DATETRUNC, E::DP_WEEK, true, u"(DATE_TRUNC( 'day', CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE) ) + (-(CAST(7 + EXTRACT(DOW FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) - %3 AS BIGINT) % 7) * INTERVAL '1 DAY'))"},
};
// clang-format on

TEST(RedShiftFunctionTable, DatepartFormulasAreRedshiftsAndTheRestUseTheFunctions) {
    const DialectFunctionTable& table = Dialect().GetFunctionTable();
    // The week number pads the day of the year with the weekday of 1 January, Sunday being 0. If
    // that is a Wednesday (3), 4 January gives (7 + 4 - 1 + 3) / 7, floored to 1, and Sunday the
    // 5th gives 14 / 7 = 2.
    for (const FormulaCase& c : kFormulas) {
        // Packs both enumerators into one number, the function in the hundreds and the part below
        // it, so a failure shows which pair it belongs to.
        SCOPED_TRACE(static_cast<int>(c.fn) * 100 + static_cast<int>(c.part));
        // Custom starts live under a separate lookup. Their formulas add 7 before the modulo to
        // keep it from going negative: for a Sunday with start 1, (7 + 0 - 1) mod 7 = 6, so
        // truncation goes back six days to Monday.
        const TString* formula = c.customStartOfWeek ? table.FindDatepartFormulaForCustomSOW(c.fn, c.part)
                                                     : table.FindDatepartFormula(c.fn, c.part);
        ASSERT_NE(formula, nullptr);
        // A week difference moves both dates back to the start of their week before dividing by 7.
        // Saturday 3 January 1970 is day 2 with weekday 6, the next day is day 3 with weekday 0:
        // (3 - 0) - (2 - 6) = 7, which is one week.
        EXPECT_EQ(*formula, TString(c.formula));
    }
    // Left out: these parts go through the DATEDIFF, DATEADD and DATETRUNC functions with their word.
    for (E::DatePart part : {E::DP_YEAR, E::DP_QUARTER, E::DP_MONTH, E::DP_HOUR, E::DP_MINUTE, E::DP_SECOND})
        EXPECT_EQ(table.FindDatepartFormula(E::DF_DATEDIFF, part), nullptr) << part;
    EXPECT_EQ(table.FindDatepartFormula(E::DF_DATEADD, E::DP_QUARTER), nullptr);
    EXPECT_EQ(table.FindDatepartFormula(E::DF_DATETRUNC, E::DP_QUARTER), nullptr);
    // Equals the number of rows in kFormulas, 7 for the default week start and 4 for a custom one,
    // so a formula added to the dialect without a case here fails the test.
    EXPECT_EQ(table.GetDatepartFormulas().size() + table.GetCustomSOWFormulas().size(), 11u);
}

// The type is needed as well as the name, because it takes part in choosing the overload.
QueryExpressionRef Column(const char16_t* name, E::Type type) {
    return MakeRefCnt<IdentifierQueryExpression>(QualifiedName(name), type);
}
// The part travels as an ordinary string literal in lower case; turning it into Redshift's word is
// left to the dialect.
QueryExpressionRef Part(const char16_t* part) {
    return MakeRefCnt<LiteralQueryExpression>(DataValue::MakeString(part));
}
// Formats a whole call expression, so overload choice, quoting of names and the mapping of the
// part are covered together, unlike the direct Format calls above.
TString Write(const char16_t* fn, std::vector<QueryExpressionRef> args) {
    return Dialect().FormatExpression(*MakeRefCnt<FuncallQueryExpression>(fn, std::move(args)));
}

TEST(RedShiftFunctionTable, DatePartsAreWrittenWithRedshiftsWords) {
    const auto a = Column(u"a", DT), b = Column(u"b", DT);
    EXPECT_EQ(Write(u"DATEDIFF", {Part(u"year"), a, b}),
              TString(u"DATEDIFF(YEAR,CAST(\"a\" AS TIMESTAMP WITHOUT TIME ZONE),CAST(\"b\" AS TIMESTAMP "
                      u"WITHOUT TIME ZONE))"));
    EXPECT_EQ(Write(u"DATEDIFF", {Part(u"second"), a, b}),
              TString(u"DATEDIFF(SECOND,CAST(\"a\" AS TIMESTAMP WITHOUT TIME ZONE),CAST(\"b\" AS TIMESTAMP "
                      u"WITHOUT TIME ZONE))"));
    // Weekday has a formula of its own, so no DATEDIFF call is written. The end date b comes first
    // because the formula subtracts the start from it.
    EXPECT_EQ(
        Write(u"DATEDIFF", {Part(u"weekday"), a, b}),
        TString(u"CAST( FLOOR(EXTRACT(EPOCH FROM CAST(\"b\" AS TIMESTAMP WITHOUT TIME ZONE)) / 86400) - "
                u"FLOOR(EXTRACT(EPOCH FROM CAST(\"a\" AS TIMESTAMP WITHOUT TIME ZONE)) / 86400) AS BIGINT)"));
    EXPECT_EQ(Write(u"DATEADD", {Part(u"quarter"), Column(u"n", I), a}),
              TString(u"DATEADD(QUARTER,\"n\",CAST(\"a\" AS TIMESTAMP WITHOUT TIME ZONE))"));
    // Adding weekdays is adding days, so the word becomes DAY here, whereas DATEPART below maps
    // the same part to DOW.
    EXPECT_EQ(Write(u"DATEADD", {Part(u"weekday"), Column(u"n", I), a}),
              TString(u"DATEADD(DAY,\"n\",CAST(\"a\" AS TIMESTAMP WITHOUT TIME ZONE))"));
    EXPECT_EQ(Write(u"DATETRUNC", {Part(u"quarter"), a}),
              TString(u"DATE_TRUNC( 'QUARTER', CAST(\"a\" AS TIMESTAMP WITHOUT TIME ZONE) )"));
    // The FM prefix stops TO_CHAR from padding the month name with blanks.
    EXPECT_EQ(Write(u"DATENAME", {Part(u"month"), a}), TString(u"TO_CHAR(\"a\", 'FMMonth')"));
    // DOW runs from 0 for Sunday to 6 for Saturday; the added 1 makes it 1 to 7.
    EXPECT_EQ(
        Write(u"DATEPART", {Part(u"weekday"), a}),
        TString(u"(1 + CAST(EXTRACT(DOW FROM CAST(\"a\" AS TIMESTAMP WITHOUT TIME ZONE)) AS INTEGER))"));
}

} // namespace
