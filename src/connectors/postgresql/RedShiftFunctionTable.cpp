/*
 * Builds the table of Redshift SQL formulas by editing the PostgreSQL function table. Constant
 * arrays hold the edits: entries to drop, entries to swap, and two groups to insert behind ISNULL
 * and DATEDIFF. BuildRedShiftFunctions walks the base table once, in order, and uses
 * SameFunctionTableKey to find the edit for an entry. GetRedShiftFunctions runs it on the first
 * call and reuses the result. A removal or replacement whose key matches no base entry has no
 * effect and raises no error, so its key must follow the PostgreSQL table exactly.
 */
#include "connectors/postgresql/RedShiftFunctionTable.h"

#include "connectors/postgresql/PostgreSQLFunctionTable.h"

#include <algorithm>

namespace {

using namespace FunctionTableRows;
using Entry = FunctionTableEntry;

constexpr std::uint32_t kLogicalDate = Expression::FC_LOGICAL | Expression::FC_DATE;

// In the date-part rows %1 is the datepart word and the arguments start at %2. The custom
// start-of-week rows take the start of week, Sunday being 0, in the placeholder after the last
// argument: %3 for DATENAME, DATEPART and DATETRUNC, %4 for DATEDIFF.
constexpr Expression::DateFunction kDateName = Expression::DF_DATENAME;
// The week number counts from the week that holds January 1, which may be a short one. For a
// Monday start (1) in 2020, January 1 is a Wednesday (3), so the offset is MOD(7 + 3 - 1, 7) = 2.
// January 5 gives FLOOR((7 + 5 - 1 + 2) / 7) = 1 and January 6, a Monday, gives FLOOR(14 / 7) = 2.
// The added 7 keeps the MOD argument from going negative.
constexpr Expression::DateFunction kDatePart = Expression::DF_DATEPART;
constexpr Expression::DateFunction kDateAdd = Expression::DF_DATEADD;
// The week forms move both dates back to the start of their week before subtracting, so they count
// week boundaries crossed, not spans of seven days. With Sunday weeks, Saturday 2020-01-04 is day
// 18265 - 6 = 18259 and Sunday 2020-01-05 is day 18266 - 0 = 18266; the difference of 7 gives one
// week.
constexpr Expression::DateFunction kDateDiff = Expression::DF_DATEDIFF;
// The week forms cut the value to midnight and then step back to the start of the week. Wednesday
// 2020-01-01 with a Monday start steps back (7 + 3 - 1) % 7 = 2 days, to 2019-12-30.
constexpr Expression::DateFunction kDateTrunc = Expression::DF_DATETRUNC;

// Numbers each date by whole days since 1970 and subtracts the start %2 from the end %3. Each side
// is floored before the subtraction, so midnights are counted, not elapsed time: from 2020-01-01
// 23:00 (day 18262) to 2020-01-02 01:00 (day 18263) is 1, although only two hours pass.
constexpr std::u16string_view kDayDifference =
    u"CAST( FLOOR(EXTRACT(EPOCH FROM CAST(%3 AS TIMESTAMP WITHOUT TIME ZONE)) / 86400) - "
    u"FLOOR(EXTRACT(EPOCH FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) / 86400) AS BIGINT)";

// clang-format off
constexpr Entry kRemoved[] = {
    F(u"ASCII", kString, I, u"", {S}),
    DP(u"DATEPARSE", DT, u"", {S}),
    DF(kDateAdd, Expression::DP_QUARTER, u""),
    DF(kDateDiff, Expression::DP_YEAR, u""),
    DF(kDateDiff, Expression::DP_QUARTER, u""),
    DF(kDateDiff, Expression::DP_MONTH, u""),
    DF(kDateDiff, Expression::DP_HOUR, u""),
    DF(kDateDiff, Expression::DP_MINUTE, u""),
    DF(kDateDiff, Expression::DP_SECOND, u""),
    DF(kDateTrunc, Expression::DP_QUARTER, u""),
};

// String arguments as they are and SUBSTRING for substrings; datetimes cast to TIMESTAMP WITHOUT TIME
// ZONE; date arithmetic through DATEADD and DATEDIFF; logarithms, ROUND and AVG in DOUBLE PRECISION.
constexpr Entry kReplaced[] = {
    // Operators. The datepart word is SECOND in the addition and SECONDS in the subtractions.
    F(PLUS,  kOperator, DT, u"DATEADD(SECOND,CAST((%2 * (60 * 60 * 24)) AS INTEGER),CAST(%1 AS DATETIME))", {DT, R}),
    F(PLUS,  kOperator, D,  u"DATEADD(DAY,%2,CAST(%1 AS DATE))", {D, I}),
    F(MINUS, kOperator, DT, u"DATEADD(SECONDS,-CAST((%2 * (60 * 60 * 24)) AS INTEGER),CAST(%1 AS DATETIME))", {DT, R}),
    F(MINUS, kOperator, D,  u"DATEADD(DAY,-%2,CAST(%1 AS DATE))", {D, I}),
    F(MINUS, kOperator, R,  u"(DATEDIFF(SECONDS,CAST(%2 AS DATETIME),CAST(%1 AS DATETIME)) / (60.0 * 60 * 24))", {DT, DT}),

    // Number, type-conversion and aggregate functions.
    F(u"LN",       kNumber,     R,  u"(CASE WHEN %1 > 0 THEN LN(CAST(%1 AS DOUBLE PRECISION)) ELSE NULL END)", {R}),
    F(u"LOG",      kNumber,     R,  u"(CASE WHEN %1 > 0 THEN LOG(CAST(%1 AS DOUBLE PRECISION)) ELSE NULL END)", {R}),
    F(u"LOG",      kNumber,     R,  u"(CASE WHEN %1 > 0 AND %2 > 0 AND %2 <> 1 THEN LOG(CAST(%1 AS DOUBLE PRECISION))/LOG(CAST(%2 AS DOUBLE PRECISION)) ELSE NULL END)", {R, R}),
    F(u"ROUND",    kNumber,     R,  u"ROUND(CAST(%1 AS DOUBLE PRECISION),CAST(%2 AS INTEGER))", {R, R}),
    F(u"DATETIME", kConversion, DT, u"CAST(%1 AS TIMESTAMP WITHOUT TIME ZONE)", {S}),
    F(u"DATETIME", kConversion, DT, u"CAST(%1 AS TIMESTAMP WITHOUT TIME ZONE)", {DT}),
    F(u"DATETIME", kConversion, DT, u"(CAST('1900-01-01 00:00:00' AS TIMESTAMP WITHOUT TIME ZONE) + %1 * INTERVAL '1 DAY')", {R}),
    F0(u"NOW",     kDate,       DT, u"SYSDATE"),
    A(u"AVG",      R,               u"AVG(CAST(%1 AS DOUBLE PRECISION))", u"%1", R),

    // String functions.
    F(u"LEFT",       kString, S, u"(CASE WHEN %2 >= 0 THEN SUBSTRING(%1, 1, CAST(FLOOR(%2) AS INTEGER)) ELSE NULL END)", {S, R}),
    F(u"RIGHT",      kString, S, u"(CASE WHEN %2 >= 0 THEN SUBSTRING(%1, (LENGTH(%1) - CAST(FLOOR(%2) AS INTEGER) + 1) ) ELSE NULL END)", {S, R}),
    F(u"MID",        kString, S, u"(CASE WHEN %2 IS NULL THEN NULL ELSE SUBSTRING(%1, INT4LARGER(1,CAST(FLOOR(%2) AS INTEGER)), INT4LARGER(0,CAST(FLOOR(%3) AS INTEGER))) END)", {S, R, R}),
    F(u"MID",        kString, S, u"(CASE WHEN %2 IS NULL THEN NULL ELSE SUBSTRING(%1, INT4LARGER(1,CAST(FLOOR(%2) AS INTEGER))) END)", {S, R}),
    F(u"FIND",       kString, I, u"STRPOS(%1,CAST(%2 AS TEXT))", {S, S}),
    F(u"FIND",       kString, I, u"(CASE\n\tWHEN %3 IS NULL THEN NULL\n\tWHEN 0 = STRPOS(SUBSTRING(%1,INT4LARGER(1,CAST(FLOOR(%3) AS INTEGER))),CAST(%2 AS TEXT)) THEN 0\n\tELSE (STRPOS(SUBSTRING(%1,INT4LARGER(1,CAST(FLOOR(%3)AS INTEGER))),CAST(%2 AS TEXT)) + INT4LARGER(1,CAST(FLOOR(%3) AS INTEGER)) - 1)\tEND)", {S, S, R}),
    F(u"REPLACE",    kString, S, u"REPLACE(%1, %2, %3)", {S, S, S}),
    F(u"UPPER",      kString, S, u"UPPER(%1)", {S}),
    F(u"LOWER",      kString, S, u"LOWER(%1)", {S}),
    F(u"LEN",        kString, I, u"LENGTH(%1)", {S}),
    F(u"LTRIM",      kString, S, u"LTRIM(%1, ' ')", {S}),
    F(u"RTRIM",      kString, S, u"RTRIM(%1, ' ')", {S}),
    F(u"TRIM",       kString, S, u"LTRIM(RTRIM(%1, ' '), ' ')", {S}),
    F(u"STARTSWITH", kString, B, u"(SUBSTRING(%1, 1, LENGTH(%2)) = %2)", {S, S}),
    F(u"ENDSWITH",   kString, B, u"(SUBSTRING(RTRIM(%1, ' '), (CASE WHEN (LENGTH(RTRIM(%1, ' ')) - LENGTH(%2)) < 0 THEN 1 ELSE LENGTH(RTRIM(%1, ' ')) - LENGTH(%2) + 1 END), LENGTH(%2)) = %2)", {S, S}),
    F(u"CONTAINS",   kString, B, u"(STRPOS(%1,%2) > 0)", {S, S}),

    // IIF: the PostgreSQL forms cast to the result type (the boolean forms stay).
    F(u"IIF", kLogical, R,  u"CAST((CASE WHEN %1 THEN %2 WHEN NOT %1 THEN %3 ELSE NULL END) AS DOUBLE PRECISION)", {B, R, R}),
    F(u"IIF", kLogical, I,  u"CAST((CASE WHEN %1 THEN %2 WHEN NOT %1 THEN %3 ELSE NULL END) AS INTEGER)", {B, I, I}),
    F(u"IIF", kLogical, S,  u"CAST((CASE WHEN %1 THEN %2 WHEN NOT %1 THEN %3 ELSE NULL END) AS TEXT)", {B, S, S}),
    F(u"IIF", kLogical, DT, u"CAST((CASE WHEN %1 THEN %2 WHEN NOT %1 THEN %3 ELSE NULL END) AS TIMESTAMP WITHOUT TIME ZONE)", {B, DT, DT}),
    F(u"IIF", kLogical, D,  u"CAST((CASE WHEN %1 THEN %2 WHEN NOT %1 THEN %3 ELSE NULL END) AS DATE)", {B, D, D}),
    F(u"IIF", kLogical, R,  u"CAST((CASE WHEN %1 THEN %2 WHEN NOT %1 THEN %3 ELSE %4 END) AS DOUBLE PRECISION)", {B, R, R, R}),
    F(u"IIF", kLogical, I,  u"CAST((CASE WHEN %1 THEN %2 WHEN NOT %1 THEN %3 ELSE %4 END) AS INTEGER)", {B, I, I, I}),
    F(u"IIF", kLogical, S,  u"CAST((CASE WHEN %1 THEN %2 WHEN NOT %1 THEN %3 ELSE %4 END) AS TEXT)", {B, S, S, S}),
    F(u"IIF", kLogical, DT, u"CAST((CASE WHEN %1 THEN %2 WHEN NOT %1 THEN %3 ELSE %4 END) AS TIMESTAMP WITHOUT TIME ZONE)", {B, DT, DT, DT}),
    F(u"IIF", kLogical, D,  u"CAST((CASE WHEN %1 THEN %2 WHEN NOT %1 THEN %3 ELSE %4 END) AS DATE)", {B, D, D, D}),

    // Date functions and date-part forms. The custom start-of-week forms of DATENAME, DATEPART and
    // DATEDIFF take the remainder with MOD; the DATETRUNC one keeps the % operator.
    F(u"YEAR",  kDate, I, u"CAST(EXTRACT(YEAR FROM CAST(%1 AS TIMESTAMP WITHOUT TIME ZONE)) AS INTEGER)", {DT}),
    F(u"MONTH", kDate, I, u"CAST(EXTRACT(MONTH FROM CAST(%1 AS TIMESTAMP WITHOUT TIME ZONE)) AS INTEGER)", {DT}),
    F(u"DAY",   kDate, I, u"CAST(EXTRACT(DAY FROM CAST(%1 AS TIMESTAMP WITHOUT TIME ZONE)) AS INTEGER)", {DT}),
    DF(kDateName, Expression::DP_WEEK, u"CAST(FLOOR((7 + EXTRACT(DOY FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) - 1 + EXTRACT(DOW FROM DATE_TRUNC('YEAR', CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)))) / 7) AS TEXT)"),
    SOW(kDateName, Expression::DP_WEEK, u"CAST(FLOOR((7 + EXTRACT(DOY FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) - 1 + MOD(7 + EXTRACT(DOW FROM DATE_TRUNC('YEAR', CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE))) - %3, 7)) / 7) AS TEXT)"),
    DP(u"DATEPART", I, u"CAST(EXTRACT(%1 FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) AS INTEGER)", {DT}),
    DF(kDatePart, Expression::DP_WEEKDAY, u"(1 + CAST(EXTRACT(%1 FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) AS INTEGER))"),
    DF(kDatePart, Expression::DP_WEEK, u"FLOOR((7 + EXTRACT(DOY FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) - 1 + EXTRACT(DOW FROM DATE_TRUNC('YEAR', CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)))) / 7)"),
    SOW(kDatePart, Expression::DP_WEEK, u"FLOOR((7 + EXTRACT(DOY FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) - 1 + MOD(7 + EXTRACT(DOW FROM DATE_TRUNC('YEAR', CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE))) - %3, 7)) / 7)"),
    DP(u"DATEADD", DT, u"DATEADD(%1,%2,CAST(%3 AS TIMESTAMP WITHOUT TIME ZONE))", {I, DT}),
    DP(u"DATEDIFF", I, u"DATEDIFF(%1,CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE),CAST(%3 AS TIMESTAMP WITHOUT TIME ZONE))", {DT, DT}, true),
    DF(kDateDiff, Expression::DP_WEEK, u"CAST( FLOOR(( (FLOOR(EXTRACT(EPOCH FROM CAST(%3 AS TIMESTAMP WITHOUT TIME ZONE)) / 86400) - EXTRACT(DOW FROM CAST(%3 AS TIMESTAMP WITHOUT TIME ZONE)) ) - (FLOOR(EXTRACT(EPOCH FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) / 86400)- EXTRACT(DOW FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) ) ) / 7) AS BIGINT)"),
    SOW(kDateDiff, Expression::DP_WEEK, u"CAST( FLOOR(( (FLOOR(EXTRACT(EPOCH FROM CAST(%3 AS TIMESTAMP WITHOUT TIME ZONE)) / 86400) - ( MOD( CAST(7 + EXTRACT(DOW FROM CAST(%3 AS TIMESTAMP WITHOUT TIME ZONE)) - %4 AS BIGINT) , 7)) ) - (FLOOR(EXTRACT(EPOCH FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) / 86400) - ( MOD( CAST(7 + EXTRACT(DOW FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) - %4 AS BIGINT) , 7)) ) ) / 7) AS BIGINT)"),
    DP(u"DATETRUNC", DT, u"DATE_TRUNC( '%1', CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE) )", {DT}),
    DF(kDateTrunc, Expression::DP_WEEK, u"(DATE_TRUNC( 'day', CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE) ) + (-EXTRACT(DOW FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) * INTERVAL '1 DAY'))"),
    SOW(kDateTrunc, Expression::DP_WEEK, u"(DATE_TRUNC( 'day', CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE) ) + (-(CAST(7 + EXTRACT(DOW FROM CAST(%2 AS TIMESTAMP WITHOUT TIME ZONE)) - %3 AS BIGINT) % 7) * INTERVAL '1 DAY'))"),
};

// The IS NOT NULL test makes the answer for a null string false, not null.
constexpr Entry kAddedAfterIsNull[] = {
    F(u"ISDATE", kLogicalDate, B, u"(CAST(%1 AS TIMESTAMP) IS NOT NULL)", {S}),
};

// One step of the weekday or of the day of the year is one day, so both parts share the plain day
// count.
constexpr Entry kAddedAfterDateDiff[] = {
    DF(kDateDiff, Expression::DP_WEEKDAY, kDayDifference),
    DF(kDateDiff, Expression::DP_DAYOFYEAR, kDayDifference),
};
// clang-format on

bool Contains(FunctionTableEntries entries, const Entry& e) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& other) { return SameFunctionTableKey(e, other); });
}

// Looks at the name alone, so it holds for each overload; the kind test keeps out the date-part
// formulas of the same function.
bool IsFunction(const Entry& e, std::u16string_view name) {
    return e.kind == Entry::Function && e.row.name == name;
}

std::vector<Entry> BuildRedShiftFunctions() {
    const RedShiftFunctionDelta& delta = GetRedShiftFunctionDelta();
    const FunctionTableEntries base = GetPostgreSQLFunctions();
    std::vector<Entry> table;
    table.reserve(base.size() + delta.addedAfterIsNull.size() + delta.addedAfterDateDiff.size());
    for (std::size_t i = 0; i < base.size(); ++i) {
        const Entry& e = base[i];
        // Only keys are compared, which is why the rows in kRemoved can carry empty formulas.
        // Removal wins over replacement, and it also skips the insertions below: dropping the
        // entry that anchors a group would drop the group with it.
        if (Contains(delta.removed, e))
            continue;
        const auto replacement = std::find_if(delta.replaced.begin(), delta.replaced.end(),
                                              [&](const Entry& r) { return SameFunctionTableKey(e, r); });
        // A replacement takes the position of the base entry, so the order of the table is kept.
        // If two replacements had the same key, the first would be used.
        table.push_back(replacement == delta.replaced.end() ? e : *replacement);
        // ISNULL may have several overloads in a row, and the group goes in once, after the last
        // of them: with overloads at 10 and 11, only 11 qualifies. The size test comes first so
        // that the last entry does not read past the end.
        const bool lastIsNull =
            IsFunction(e, u"ISNULL") && (i + 1 == base.size() || !IsFunction(base[i + 1], u"ISNULL"));
        if (lastIsNull)
            table.insert(table.end(), delta.addedAfterIsNull.begin(), delta.addedAfterIsNull.end());
        // Tests the base entry, so the group is added even though the entry itself was replaced.
        // There is no check for a run here: a second DATEDIFF function entry in the base table
        // would add the group twice.
        if (IsFunction(e, u"DATEDIFF"))
            table.insert(table.end(), delta.addedAfterDateDiff.begin(), delta.addedAfterDateDiff.end());
    }
    return table;
}

} // namespace

const RedShiftFunctionDelta& GetRedShiftFunctionDelta() {
    static const RedShiftFunctionDelta delta{kRemoved, kReplaced, kAddedAfterIsNull, kAddedAfterDateDiff};
    return delta;
}

FunctionTableEntries GetRedShiftFunctions() {
    // Initialized once, even when several threads make the first call together.
    static const std::vector<Entry> table = BuildRedShiftFunctions();
    return table;
}

// Decides whether two entries describe the same slot of the table; formula, category and result
// type play no part, so a replacement may change them. Kinds are compared first, which keeps the
// default and the custom start-of-week formula of one date part apart.
bool SameFunctionTableKey(const FunctionTableEntry& a, const FunctionTableEntry& b) {
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case FunctionTableEntry::Function:
        // Overloads differ by argument count and types: LOG with one number and LOG with two are
        // separate keys. The arity test must come before the argument comparison, which reads that
        // many arguments from both rows.
        return a.row.name == b.row.name && a.row.arity == b.row.arity &&
               std::equal(a.row.args.begin(), a.row.args.begin() + a.row.arity, b.row.args.begin());
    case FunctionTableEntry::DatepartFormula:
    case FunctionTableEntry::CustomSOWFormula:
        return a.dateFunction == b.dateFunction && a.datePart == b.datePart;
    // Nothing but the kind is compared, so one such row in the delta would apply to every split
    // entry of the base table.
    case FunctionTableEntry::SplitFunction:
        return true;
    }
    return false;
}
