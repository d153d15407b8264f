/*
 * Holds the SQL templates that the ParAccel dialects load into their function tables, in four
 * groups handed out by the getters at the end. The first two belong to the base dialect and are
 * added on either side of its INT-of-string formula; the others are added by the 3.5 and 4.0
 * constructors. Since each later dialect derives from the earlier one, a 4.0 dialect receives all
 * four groups in that order. In the templates %1, %2 and %3 stand for the arguments.
 */
#include "connectors/postgresql/ParAccelFunctionTable.h"

namespace {

using namespace FunctionTableRows;
using Entry = FunctionTableEntry;

constexpr Expression::DateFunction kDateName = Expression::DF_DATENAME;
constexpr Expression::DateFunction kDatePart = Expression::DF_DATEPART;
constexpr Expression::DateFunction kDateAdd = Expression::DF_DATEADD;
constexpr Expression::DateFunction kDateDiff = Expression::DF_DATEDIFF;
constexpr Expression::DateFunction kDateTrunc = Expression::DF_DATETRUNC;
constexpr Expression::DatePart kYear = Expression::DP_YEAR, kQuarter = Expression::DP_QUARTER,
                               kMonth = Expression::DP_MONTH, kDayOfYear = Expression::DP_DAYOFYEAR,
                               kDay = Expression::DP_DAY, kWeekday = Expression::DP_WEEKDAY,
                               kWeek = Expression::DP_WEEK, kHour = Expression::DP_HOUR,
                               kMinute = Expression::DP_MINUTE, kSecond = Expression::DP_SECOND;

// A negative base with a fractional exponent has no real result, so it yields NULL. For -8 and
// 0.5, FLOOR gives 0, which differs from 0.5, and the answer is NULL; for -2 and 3 the floor is
// equal and the power is computed. The rows with an integer exponent skip this test because it
// could never apply.
constexpr std::u16string_view kPower = u"(CASE WHEN %1 < 0 AND FLOOR(%2) <> %2 THEN NULL ELSE %1 ^ %2 END)";
// The range is tested before truncation: 65.9 becomes CHR(65) and 255.5 becomes CHR(255), but 256
// and -0.5 give NULL. A NULL argument fails the test and gives NULL as well.
constexpr std::u16string_view kChar =
    u"(CASE WHEN (%1 >= 0) AND (%1 < 256) THEN CHR(CAST(TRUNC(%1) AS INTEGER)) ELSE NULL END)";

// Every row replaces a generic row of the same key.
// clang-format off
constexpr Entry kFunctions[] = {
    F(POW,                kOperator,   R, kPower, {R, R}, true),
    F(POW,                kOperator,   R, u"%1 ^ %2", {R, I}, true),
    F(u"POWER",           kNumber,     R, kPower, {R, R}, true),
    F(u"POWER",           kNumber,     R, u"%1 ^ %2", {R, I}, true),
    F(u"POWER_INTERNAL",  kSystem,     R, u"%1 ^ %2", {R, I}, true),
    F(PLUS,               kOperator,   S, u"(%1 || %2)", {S, S}, true),
    F(u"FIND",            kString,     I, u"(CASE\n\tWHEN %3 IS NULL THEN NULL\n\tWHEN 0 = STRPOS(SUBSTR(%1,INT4LARGER(1,%3)),CAST(%2 AS TEXT)) THEN 0\n\tELSE (STRPOS(SUBSTR(%1,INT4LARGER(1,%3)),CAST(%2 AS TEXT)) + INT4LARGER(1,%3) - 1)\tEND)", {S, S, I}, true),
    F(u"FIND",            kString,     I, u"(CASE\n\tWHEN %3 IS NULL THEN NULL\n\tWHEN 0 = STRPOS(SUBSTR(%1,INT4LARGER(1,CAST(FLOOR(%3) AS INTEGER))),CAST(%2 AS TEXT)) THEN 0\n\tELSE (STRPOS(SUBSTR(%1,INT4LARGER(1,CAST(FLOOR(%3)AS INTEGER))),CAST(%2 AS TEXT)) + INT4LARGER(1,CAST(FLOOR(%3) AS INTEGER)) - 1)\tEND)", {S, S, R}, true),
    F(u"INT",             kConversion, I, u"CAST(%1 AS BIGINT)", {R}, true),
};

// The date rows take their values from %2 onwards: DATENAME has the date in %2, DATEADD the count
// in %2 and the date in %3. Quarters are added as months, so 2 quarters become 3 * 2 months. The
// FM prefix in a TO_CHAR pattern removes padding, so the fifth day of a month reads 5 and not 05.
constexpr Entry kFunctionsAfterIntOfString[] = {
    F0(u"NOW", kDate, DT, u"SYSDATE", false),

    DF(kDateName, kYear,      u"TO_CHAR(%2, 'YYYY')"),
    DF(kDateName, kQuarter,   u"TO_CHAR(%2, 'Q')"),
    DF(kDateName, kMonth,     u"TO_CHAR(%2, 'FMMonth')"),
    DF(kDateName, kDayOfYear, u"TO_CHAR(%2, 'FMDDD')"),
    DF(kDateName, kDay,       u"TO_CHAR(%2, 'FMDD')"),
    DF(kDateName, kWeekday,   u"TO_CHAR(%2, 'FMDay')"),
    DF(kDateName, kHour,      u"TO_CHAR(%2, 'FMHH24')"),
    DF(kDateName, kMinute,    u"TO_CHAR(%2, 'FMMI')"),
    DF(kDateName, kSecond,    u"TO_CHAR(%2, 'FMSS')"),
    DF(kDateAdd,  kMonth,     u"DATEADD(MONTH, %2, %3)"),
    DF(kDateAdd,  kYear,      u"DATEADD(YEAR, %2, %3)"),
    DF(kDateAdd,  kQuarter,   u"DATEADD(MONTH, 3 * %2, %3)"),
};

// DATEADD writes the unit between single quotes, DATEDIFF without; there is no week row for DATETRUNC
// and DATEPART and no weekday row for DATEPART, and the base's DATENAME weekday row stays.
constexpr Entry k35Functions[] = {
    DF(kDateTrunc, kYear,      u"DATE_TRUNC('YEAR', %2)"),
    DF(kDateTrunc, kQuarter,   u"DATE_TRUNC('QUARTER', %2)"),
    DF(kDateTrunc, kMonth,     u"DATE_TRUNC('MONTH', %2)"),
    DF(kDateTrunc, kDay,       u"DATE_TRUNC('DAY', %2)"),
    DF(kDateTrunc, kHour,      u"DATE_TRUNC('HOUR', %2)"),
    DF(kDateTrunc, kMinute,    u"DATE_TRUNC('MINUTE', %2)"),
    DF(kDateTrunc, kSecond,    u"DATE_TRUNC('SECOND', %2)"),
    DF(kDatePart,  kYear,      u"DATEPART('YEAR', %2)"),
    DF(kDatePart,  kQuarter,   u"DATEPART('QUARTER', %2)"),
    DF(kDatePart,  kMonth,     u"DATEPART('MONTH', %2)"),
    DF(kDatePart,  kDay,       u"DATEPART('DAY', %2)"),
    DF(kDatePart,  kDayOfYear, u"DATEPART('DAYOFYEAR', %2)"),
    DF(kDatePart,  kHour,      u"DATEPART('HOUR', %2)"),
    DF(kDatePart,  kMinute,    u"DATEPART('MINUTE', %2)"),
    DF(kDatePart,  kSecond,    u"DATEPART('SECOND', %2)"),
    DF(kDateName,  kYear,      u"TO_CHAR(%2, 'YYYY')"),
    DF(kDateName,  kQuarter,   u"TO_CHAR(%2, 'Q')"),
    DF(kDateName,  kMonth,     u"TO_CHAR(%2, 'Month')"),
    DF(kDateName,  kDay,       u"TO_CHAR(%2, 'DD')"),
    DF(kDateName,  kDayOfYear, u"TO_CHAR(%2, 'DDD')"),
    DF(kDateName,  kHour,      u"TO_CHAR(%2, 'HH24')"),
    DF(kDateName,  kMinute,    u"TO_CHAR(%2, 'MI')"),
    DF(kDateName,  kSecond,    u"TO_CHAR(%2, 'SS')"),
    DF(kDateAdd,   kYear,      u"DATEADD('YEAR', %2, %3)"),
    DF(kDateAdd,   kQuarter,   u"DATEADD('QUARTER', %2, %3)"),
    DF(kDateAdd,   kMonth,     u"DATEADD('MONTH', %2, %3)"),
    DF(kDateAdd,   kDay,       u"DATEADD('DAY', %2, %3)"),
    DF(kDateAdd,   kWeek,      u"DATEADD('WEEK', %2, %3)"),
    DF(kDateAdd,   kHour,      u"DATEADD('HOUR', %2, %3)"),
    DF(kDateAdd,   kMinute,    u"DATEADD('MINUTE', %2, %3)"),
    DF(kDateAdd,   kSecond,    u"DATEADD('SECOND', %2, %3)"),
    DF(kDateDiff,  kYear,      u"DATEDIFF(YEAR, %2, %3)"),
    DF(kDateDiff,  kQuarter,   u"DATEDIFF(QUARTER, %2, %3)"),
    DF(kDateDiff,  kMonth,     u"DATEDIFF(MONTH, %2, %3)"),
    DF(kDateDiff,  kDay,       u"DATEDIFF(DAY, %2, %3)"),
    DF(kDateDiff,  kWeek,      u"DATEDIFF(WEEK, %2, %3)"),
    DF(kDateDiff,  kHour,      u"DATEDIFF(HOUR, %2, %3)"),
    DF(kDateDiff,  kMinute,    u"DATEDIFF(MINUTE, %2, %3)"),
    DF(kDateDiff,  kSecond,    u"DATEDIFF(SECOND, %2, %3)"),
};

// Both CHAR rows share one template, because its TRUNC and cast leave an integer unchanged and cut
// a real down to one. NOW uses the same SYSDATE text as the base dialect's row but passes true as
// its last argument.
constexpr Entry k40Functions[] = {
    F0(u"NOW",  kDate,   DT, u"SYSDATE", true),
    F(u"CHAR",  kString, S,  kChar, {I}, true),
    F(u"CHAR",  kString, S,  kChar, {R}, true),
};
// clang-format on

} // namespace

// The FIND rows search the text from position %3, raised to at least 1, and shift the hit back to
// a position in the whole string. Looking for b in abcb from 3 searches cb, finds it at 2 and
// returns 2 + 3 - 1 = 4. No hit gives 0, and a NULL start gives NULL. A real start is rounded down
// first.
FunctionTableEntries GetParAccelFunctions() {
    return kFunctions;
}

// Kept apart from the first group so that the base dialect can add its INT-of-string formula
// between the two.
FunctionTableEntries GetParAccelFunctionsAfterIntOfString() {
    return kFunctionsAfterIntOfString;
}

// These patterns have no FM prefix, so a DATENAME day that reads 5 under the base rows reads 05
// here. Parts without a row here, such as the DATENAME weekday, keep the formula they inherited.
FunctionTableEntries GetParAccel35Functions() {
    return k35Functions;
}

// Expects the 3.5 rows to be in the table already; it supplies no date-part formulas of its own.
FunctionTableEntries GetParAccel40Functions() {
    return k40Functions;
}
