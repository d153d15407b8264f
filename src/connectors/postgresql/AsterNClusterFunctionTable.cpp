/*
 * Holds the SQL templates that turn functions, operators and date calculations into Aster nCluster
 * syntax. Placeholders such as %1 stand for the arguments, and date templates take their first
 * date from %2. Many templates wrap the call in CASE so that an argument outside the function's
 * domain, such as 0 for COT or a negative count for SPACE, gives NULL and not an error. FIND
 * searches the text from the start position and shifts the hit back: start 3 with a hit at 2 gives
 * 2 + 3 - 1 = 4. Dialects fetch the rows through the two functions at the end.
 */
#include "connectors/postgresql/AsterNClusterFunctionTable.h"

namespace {

using namespace FunctionTableRows;
using Entry = FunctionTableEntry;

// These rows give text, so the week number, computed as for kDatePart, is cast to TEXT. There is
// no row for kYear, so this table leaves that combination alone.
constexpr Expression::DateFunction kDateName = Expression::DF_DATENAME;
// The week number counts from the week that holds 1 January. If that day is a Wednesday (DOW 3)
// and weeks start on Sunday, day 4 gives FLOOR(13 / 7) = 1 and day 5, a Sunday, gives FLOOR(14 /
// 7) = 2.
constexpr Expression::DateFunction kDatePart = Expression::DF_DATEPART;
// Only weeks have a row here. Each date's Julian day is moved back to the start of its week, so
// the difference is a multiple of 7 and counts week boundaries crossed. With weeks starting on
// Sunday, Saturday to the next day gives (1 - 0 + 6) / 7 = 1, and Sunday to the following Saturday
// gives (6 - 6 + 0) / 7 = 0.
constexpr Expression::DateFunction kDateDiff = Expression::DF_DATEDIFF;
// Weeks are cut by stepping back to the start day. For a Wednesday (3) and a Monday start (1),
// MOD(7 + 3 - 1, 7) = 2 days. The added 7 keeps the operand from going negative: a Sunday gives
// MOD(6, 7) = 6, where MOD(-1, 7) would give -1 and move the date forward.
constexpr Expression::DateFunction kDateTrunc = Expression::DF_DATETRUNC;
// For kDatePart and kDateName, kWeek has a DF row without a start of week and a SOW row with one.
// The two agree when the start is Sunday, as MOD(7 + DOW - 0, 7) is DOW itself, so a change to one
// formula belongs in the other too.
constexpr Expression::DatePart kYear = Expression::DP_YEAR, kQuarter = Expression::DP_QUARTER,
                               kMonth = Expression::DP_MONTH, kDayOfYear = Expression::DP_DAYOFYEAR,
                               kDay = Expression::DP_DAY, kWeekday = Expression::DP_WEEKDAY,
                               kWeek = Expression::DP_WEEK, kHour = Expression::DP_HOUR,
                               kMinute = Expression::DP_MINUTE, kSecond = Expression::DP_SECOND;

// Shared by the power operator, POWER and POWER_INTERNAL. A negative base with a fractional
// exponent has no real result, so it gives NULL: for -8 and 0.5, FLOOR(0.5) = 0 differs from 0.5.
// For -2 and 3 the floor equals the exponent and POWER returns -8. Both arguments occur more than
// once, so their SQL text is repeated in the statement.
constexpr std::u16string_view kPower =
    u"(CASE WHEN %1 < 0 AND FLOOR(%2) <> %2 THEN NULL ELSE POWER(%1,%2) END)";
// Second template of STDEVP and VARP: the population deviation and variance of a single value are
// 0, while a NULL value stays NULL. STDEV and VAR pass a plain NULL in the same place, as the
// sample forms are undefined for one value. The cast gives the NULL branch a type.
constexpr std::u16string_view kDeviationOne =
    u"(CASE WHEN %1 IS NULL THEN CAST(NULL AS DOUBLE PRECISION) ELSE 0.0 END)";

// Every row replaces a generic row of the same key; the split function only while its flag is on.
// clang-format off
constexpr Entry kFunctions[] = {
    F(POW,               kOperator,   R, kPower, {R, R}, true),
    F(POW,               kOperator,   R, kPower, {R, I}, true),
    F(u"POWER",          kNumber,     R, kPower, {R, R}, true),
    F(u"POWER",          kNumber,     R, kPower, {R, I}, true),
    F(u"POWER_INTERNAL", kSystem,     R, kPower, {R, I}, true),
    F(u"ABS",            kNumber,     I, u"ABS(%1)", {I}, true),
    F(u"ACOS",           kNumber,     R, u"ACOS(%1)", {R}, true),
    F(u"ASIN",           kNumber,     R, u"ASIN(%1)", {R}, true),
    F(u"ATAN",           kNumber,     R, u"ATAN(%1)", {R}, true),
    F(u"ATAN2",          kNumber,     R, u"ATAN2(%1,%2)", {R, R}, true),
    F(u"COS",            kNumber,     R, u"COS(%1)", {R}, true),
    F(u"COT",            kNumber,     R, u"(CASE WHEN %1 <> 0 THEN COT(%1) ELSE NULL END)", {R}, true),
    F(u"DEGREES",        kNumber,     R, u"DEGREES(%1)", {R}, true),
    F(u"EXP",            kNumber,     R, u"EXP(%1)", {R}, true),
    F0(u"PI",            kNumber,     R, u"PI()", true),
    F(u"RADIANS",        kNumber,     R, u"RADIANS(%1)", {R}, true),
    F(u"SIGN",           kNumber,     I, u"SIGN(%1)", {R}, true),
    F(u"SIN",            kNumber,     R, u"SIN(%1)", {R}, true),
    F(u"TAN",            kNumber,     R, u"TAN(%1)", {R}, true),
    F(MOD,               kOperator,   I, u"({fn MOD(CAST(%1 AS INT), %2)})", {I, I}, true),
    F(u"ROUND",          kNumber,     R, u"ROUND(%1)", {R}, true),
    F(u"ROUND",          kNumber,     R, u"ROUND(CAST(%1 AS NUMERIC),CAST(%2 AS INTEGER))", {R, R}, true),
    F(u"ROUND",          kNumber,     R, u"ROUND(CAST(%1 AS NUMERIC),%2)", {R, I}, true),
    A(u"STDEV",          R,              u"STDDEV(%1)", u"CAST(NULL AS DOUBLE PRECISION)", R, true),
    A(u"STDEVP",         R,              u"STDDEV_POP(%1)", kDeviationOne, R, true),
    A(u"VAR",            R,              u"VAR_SAMP(%1)", u"CAST(NULL AS DOUBLE PRECISION)", R, true),
    A(u"VARP",           R,              u"VAR_POP(%1)", kDeviationOne, R, true),
    F(PLUS,              kOperator,   S, u"(%1 || %2)", {S, S}, true),
    F(u"ASCII",          kString,     I, u"ASCII(%1)", {S}, true),
    F(u"CHAR",           kString,     S, u"(CASE WHEN (%1 >= 0) THEN CHR(CAST(TRUNC(%1) AS INTEGER)) ELSE NULL END)", {R}, true),
    F(u"REPLACE",        kString,     S, u"REPLACE(%1,%2,%3)", {S, S, S}, true),
    F(u"SPACE",          kString,     S, u"(CASE WHEN %1 >= 0 THEN LPAD('',%1) ELSE NULL END)", {I}, true),
    F(u"SPACE",          kString,     S, u"(CASE WHEN %1 >= 0 THEN LPAD('',CAST(TRUNC(%1) AS INTEGER)) ELSE NULL END)", {R}, true),
    F(u"FIND",           kString,     I, u"(CASE\n\tWHEN %3 IS NULL THEN NULL\n\tWHEN 0 = STRPOS(SUBSTR(%1,GREATEST(1,%3)),CAST(%2 AS TEXT)) THEN 0\n\tELSE (STRPOS(SUBSTR(%1,GREATEST(1,%3)),CAST(%2 AS TEXT)) + GREATEST(1,%3) - 1)\tEND)", {S, S, I}, true),
    F(u"FIND",           kString,     I, u"(CASE\n\tWHEN %3 IS NULL THEN NULL\n\tWHEN 0 = STRPOS(SUBSTR(%1,GREATEST(1,CAST(FLOOR(%3) AS INTEGER))),CAST(%2 AS TEXT)) THEN 0\n\tELSE (STRPOS(SUBSTR(%1,GREATEST(1,CAST(FLOOR(%3)AS INTEGER))),CAST(%2 AS TEXT)) + GREATEST(1,CAST(FLOOR(%3) AS INTEGER)) - 1)\tEND)", {S, S, R}, true),
    Split(u"SPLIT_PART(%1, %2, %3)", u"", false),
    F(u"INT",            kConversion, I, u"CAST(TRUNC(%1) AS BIGINT)", {R}, true),
    F(u"INT",            kConversion, I, u"CAST(TRUNC(CAST(%1 AS DOUBLE PRECISION)) AS BIGINT)", {S}, true),

    DF(kDateTrunc, kYear,      u"CAST(DATE_TRUNC('YEAR', %2) AS TIMESTAMP)"),
    DF(kDateTrunc, kQuarter,   u"CAST(DATE_TRUNC('QUARTER', %2) AS TIMESTAMP)"),
    DF(kDateTrunc, kMonth,     u"CAST(DATE_TRUNC('MONTH', %2) AS TIMESTAMP)"),
    DF(kDateTrunc, kDay,       u"CAST(DATE_TRUNC('DAY', %2) AS TIMESTAMP)"),
    DF(kDateTrunc, kHour,      u"CAST(DATE_TRUNC('HOUR', %2) AS TIMESTAMP)"),
    DF(kDateTrunc, kMinute,    u"CAST(DATE_TRUNC('MINUTE', %2) AS TIMESTAMP)"),
    DF(kDateTrunc, kSecond,    u"CAST(DATE_TRUNC('SECOND', %2) AS TIMESTAMP)"),
    SOW(kDateTrunc, kWeek,     u"(DATE_TRUNC( 'day', %2) + (-( MOD( CAST(7 + EXTRACT(DOW FROM %2) - %3 AS BIGINT) , 7)) * INTERVAL '1 DAY'))"),
    DF(kDatePart, kYear,       u"EXTRACT(YEAR FROM %2)"),
    DF(kDatePart, kQuarter,    u"EXTRACT(QUARTER FROM %2)"),
    DF(kDatePart, kMonth,      u"EXTRACT(MONTH FROM %2)"),
    DF(kDatePart, kDayOfYear,  u"EXTRACT(DOY FROM %2)"),
    DF(kDatePart, kDay,        u"EXTRACT(DAY FROM %2)"),
    DF(kDatePart, kWeekday,    u"(1 + EXTRACT(DOW FROM %2))"),
    DF(kDatePart, kWeek,       u"FLOOR((7 + EXTRACT(DOY FROM %2) - 1 + EXTRACT(DOW FROM DATE_TRUNC('YEAR', %2))) / 7)"),
    SOW(kDatePart, kWeek,      u"FLOOR((7 + EXTRACT(DOY FROM %2) - 1 + MOD( CAST(7 + EXTRACT(DOW FROM DATE_TRUNC('YEAR', %2)) - %3 AS BIGINT),7 ) ) / 7)"),
    DF(kDatePart, kHour,       u"EXTRACT(HOUR FROM %2)"),
    DF(kDatePart, kMinute,     u"EXTRACT(MINUTE FROM %2)"),
    DF(kDatePart, kSecond,     u"EXTRACT(SECOND FROM %2)"),
    DF(kDateName, kQuarter,    u"TO_CHAR(%2, 'Q')"),
    DF(kDateName, kMonth,      u"TO_CHAR(%2, 'Month')"),
    DF(kDateName, kDayOfYear,  u"TO_CHAR(%2, 'DDD')"),
    DF(kDateName, kDay,        u"TO_CHAR(%2, 'DD')"),
    DF(kDateName, kWeekday,    u"TO_CHAR(%2, 'Day')"),
    DF(kDateName, kWeek,       u"CAST(FLOOR((7 + EXTRACT(DOY FROM %2) - 1 + EXTRACT(DOW FROM DATE_TRUNC('YEAR', %2))) / 7) AS TEXT)"),
    SOW(kDateName, kWeek,      u"CAST(FLOOR((7 + EXTRACT(DOY FROM %2) - 1 + MOD( CAST(7 + EXTRACT(DOW FROM DATE_TRUNC('YEAR', %2)) - %3 AS BIGINT),7 ) ) / 7) AS TEXT)"),
    DF(kDateName, kHour,       u"TO_CHAR(%2, 'HH24')"),
    DF(kDateName, kMinute,     u"TO_CHAR(%2, 'MI')"),
    DF(kDateName, kSecond,     u"TO_CHAR(%2, 'SS')"),
    SOW(kDateDiff, kWeek,      u"(( CAST(TO_CHAR(%3, 'J') AS BIGINT) - MOD(CAST(7 + EXTRACT(DOW FROM %3) - %4 AS INT), 7) - CAST(TO_CHAR(%2, 'J') AS BIGINT) + MOD(CAST(7 + EXTRACT(DOW FROM %2) - %4 AS INT), 7)) / 7)"),
};

// Logarithms of zero or negative numbers give NULL. The two-argument LOG divides two logarithms,
// so 8 with base 2 gives 3; base 1 is excluded because LOG(1) = 0 would be the divisor. The
// internal substring rows raise the length to at least 1, so a length of 0 still takes one
// character, and a length of 2.7 is floored to 2. MID_INTERNAL does not adjust its start position
// in that way.
constexpr Entry k46Functions[] = {
    F(u"LN",            kNumber, R, u"(CASE WHEN %1 > 0 THEN LN(%1) ELSE NULL END)", {R}, true),
    F(u"LOG",           kNumber, R, u"(CASE WHEN %1 > 0 THEN LOG(%1) ELSE NULL END)", {R}, true),
    F(u"LOG",           kNumber, R, u"(CASE WHEN %1 > 0 AND %2 > 0 AND %2 <> 1 THEN LOG(%1)/LOG(%2) ELSE NULL END)", {R, R}, true),
    F(u"LEFT_INTERNAL", kSystem, S, u"SUBSTR(%1,1,GREATEST(1,CAST(FLOOR(%2) AS INTEGER)))", {S, I}, true),
    F(u"MID_INTERNAL",  kSystem, S, u"SUBSTR(%1,CAST(%2 AS INT),GREATEST(1,CAST(FLOOR(%3) AS INTEGER)))", {S, I, I}, true),
};
// clang-format on

} // namespace

// Used by both dialects, as the 4.6 one calls the base DefineIndependentFunctions first.
FunctionTableEntries GetAsterNClusterFunctions() {
    return kFunctions;
}

// Contains only what 4.6 adds, so it has to be registered together with the table above and cannot
// stand in for it.
FunctionTableEntries GetAsterNCluster46Functions() {
    return k46Functions;
}
