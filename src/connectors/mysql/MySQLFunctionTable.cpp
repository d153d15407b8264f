/*
 * Holds the SQL templates that turn operators and functions of an expression into MySQL text, as
 * constant rows handed out by two accessors. A typical row gives a name or operator, a category, a
 * result type, a template and the argument types, so a name has one row for each set of types it
 * accepts. Placeholders %1, %2 and so on stand for the arguments in order, except in date-part
 * rows, where %1 is the part and the arguments start at %2. The constants ahead of the table are
 * templates, categories and date functions that its rows refer to.
 */
#include "connectors/mysql/MySQLFunctionTable.h"

namespace {

using namespace FunctionTableRows;

// Ties the DF and SOW rows to their date function: the DP row gives the general template, these
// give the one for a single date part. DATENAME wraps the week number in CONCAT because its result
// is text, where DATEPART returns the same number as an integer.
constexpr Expression::DateFunction kDateName = Expression::DF_DATENAME;
// SOW rows take the first day of the week as one more placeholder after the function's own: %3 for
// DATENAME, DATEPART and DATETRUNC, but %4 for DATEDIFF, whose two dates already use %2 and %3.
constexpr Expression::DateFunction kDatePart = Expression::DF_DATEPART;
// Quarters and weeks are scaled by 3 and 7 into the unit that %1 names, so adding 2 quarters asks
// for an interval of (3 * 2) units.
constexpr Expression::DateFunction kDateAdd = Expression::DF_DATEADD;
// DATEDIFF counts boundaries crossed from %2 to %3, not elapsed time: from 10:59 to 11:01 on one
// day the hour row gives 0*24 + 11 - 10 = 1. The week row first takes both dates back to the first
// day of their week, so the days between them are a multiple of 7. An end before the start gives a
// negative count.
constexpr Expression::DateFunction kDateDiff = Expression::DF_DATEDIFF;
// DATETRUNC formats the date with %1 as the pattern, then adds a zero interval to get a date-time
// again. The quarter row computes the month: August is in quarter 3, so 3*(3-1)+1 = 7, the first
// month of that quarter. The week row takes off DAYOFWEEK - 1 days: a Wednesday is day 4 and goes
// back 3 days to Sunday.
constexpr Expression::DateFunction kDateTrunc = Expression::DF_DATETRUNC;

// Two category bits in one value list ZN under both the logical and the number functions.
constexpr std::uint32_t kLogicalNumber = Expression::FC_LOGICAL | Expression::FC_NUMBER;
constexpr std::uint32_t kLogicalDate = Expression::FC_LOGICAL | Expression::FC_DATE;

// Formulas shared by several rows. MAX and MIN of two values are NULL when either value is.
constexpr std::u16string_view kMax2 =
    u"(CASE\n\tWHEN ISNULL(%1) THEN NULL\n\tWHEN ISNULL(%2) THEN NULL\n\tELSE GREATEST(%1, %2) END)";
// The explicit tests keep the NULL rule independent of how the server's LEAST treats NULL: 3 and 5
// give 3, while 3 and NULL give NULL. Number, string and date rows share the template, since it
// relies on nothing but comparison.
constexpr std::u16string_view kMin2 =
    u"(CASE\n\tWHEN ISNULL(%1) THEN NULL\n\tWHEN ISNULL(%2) THEN NULL\n\tELSE LEAST(%1, %2) END)";
constexpr std::u16string_view kAddDays =
    u"DATE_ADD(DATE_ADD(%1, INTERVAL FLOOR(%2) DAY), INTERVAL 60 * 60 * 24 * (%2 - FLOOR(%2)) SECOND)";
// Same split as for adding, with both pieces taken off. A negative count still works: for -0.5 the
// floor is -1, so the date moves 1 day forward and then 43200 seconds back, half a day later in
// total.
constexpr std::u16string_view kSubtractDays =
    u"DATE_SUB(DATE_SUB(%1, INTERVAL FLOOR(%2) DAY), INTERVAL 60 * 60 * 24 * (%2 - FLOOR(%2)) SECOND)";
constexpr std::u16string_view kIfNull = u"IFNULL(%1, %2)";
// The second WHEN is there for a NULL condition, for which neither %1 nor NOT %1 is true. With a
// plain ELSE %3, a comparison with NULL would give the false value; here it gives NULL.
constexpr std::u16string_view kIif3 = u"(CASE WHEN %1 THEN %2 WHEN NOT %1 THEN %3 ELSE NULL END)";
// The four-argument form returns %4 where the three-argument one returns NULL, that is, when the
// condition is unknown.
constexpr std::u16string_view kIif4 = u"(CASE WHEN %1 THEN %2 WHEN NOT %1 THEN %3 ELSE %4 END)";
// A single row holds at most one value, so COUNT and COUNT DISTINCT come to the same: 0 for NULL,
// otherwise 1.
constexpr std::u16string_view kCountOne = u"(CASE WHEN %1 IS NULL THEN 0 ELSE 1 END)";
// The population deviation and variance of one value are 0, and NULL stays NULL. The sample forms,
// STDEV and VAR, use NULL instead, as their count - 1 would be 0. Over several rows they scale
// MySQL's population STD by SQRT(n / (n - 1)): for 2 and 4, STD is 1 and VAR comes to 2.
constexpr std::u16string_view kDeviationOne = u"(CASE WHEN %1 IS NULL THEN NULL ELSE 0.0 END)";
// Week 1 starts on January 1 and later weeks on Sundays. DATE_FORMAT builds January 1 of the
// date's year, and its weekday (1 for Sunday) shifts the count. In 2022 that day was a Saturday,
// 7: January 1 gives FLOOR((7 + 0 + 6) / 7) = 1 and January 2 gives FLOOR(14 / 7) = 2.
constexpr std::u16string_view kWeekOfYear =
    u"FLOOR((7 + DAYOFYEAR(%2) - 1 + DAYOFWEEK(DATE_FORMAT(%2, '%Y-01-01 00:00:00')) - 1) / 7)";
// %3 is the first day of the week, numbered as DAYOFWEEK does. Adding 7 before the modulo keeps
// the operand positive, because MySQL's remainder takes the sign of the dividend. With Monday, 2,
// and January 1, 2023, a Sunday, the shift is (7 + 1 - 2) % 7 = 6, so week 2 starts on January 2.
// For %3 = 1 the result equals that of the template above.
constexpr std::u16string_view kWeekOfYearSOW =
    u"FLOOR((7 + DAYOFYEAR(%2) - 1 + ((7 + DAYOFWEEK(DATE_FORMAT(%2, '%Y-01-01 00:00:00')) - %3) % 7) ) / 7)";

// clang-format off
constexpr FunctionTableEntry kFunctions[] = {
    // Operators.
    F(OR,    kOperator, B,  u"(%1 OR %2)", {B, B}),
    F(AND,   kOperator, B,  u"(%1 AND %2)", {B, B}),
    F(NOT,   kOperator, B,  u"(NOT %1)", {B}),
    F(EQ,    kOperator, B,  u"(%1 AND %2 OR NOT %1 AND NOT %2)", {B, B}),
    F(NE,    kOperator, B,  u"(%1 AND NOT %2 OR NOT %1 AND %2)", {B, B}),
    F(EQ,    kOperator, B,  u"(%1 = %2)", {R, R}),
    F(GT,    kOperator, B,  u"(%1 > %2)", {R, R}),
    F(LT,    kOperator, B,  u"(%1 < %2)", {R, R}),
    F(GE,    kOperator, B,  u"(%1 >= %2)", {R, R}),
    F(LE,    kOperator, B,  u"(%1 <= %2)", {R, R}),
    F(NE,    kOperator, B,  u"(%1 <> %2)", {R, R}),
    F(EQ,    kOperator, B,  u"(%1 = %2)", {S, S}),
    F(GT,    kOperator, B,  u"(%1 > %2)", {S, S}),
    F(LT,    kOperator, B,  u"(%1 < %2)", {S, S}),
    F(GE,    kOperator, B,  u"(%1 >= %2)", {S, S}),
    F(LE,    kOperator, B,  u"(%1 <= %2)", {S, S}),
    F(NE,    kOperator, B,  u"(%1 <> %2)", {S, S}),
    F(EQ,    kOperator, B,  u"(%1 = %2)", {DT, DT}),
    F(GT,    kOperator, B,  u"(%1 > %2)", {DT, DT}),
    F(LT,    kOperator, B,  u"(%1 < %2)", {DT, DT}),
    F(GE,    kOperator, B,  u"(%1 >= %2)", {DT, DT}),
    F(LE,    kOperator, B,  u"(%1 <= %2)", {DT, DT}),
    F(NE,    kOperator, B,  u"(%1 <> %2)", {DT, DT}),
    F(PLUS,  kOperator, R,  u"(%1 + %2)", {R, R}),
    F(PLUS,  kOperator, I,  u"(%1 + %2)", {I, I}),
    F(PLUS,  kOperator, S,  u"CONCAT(%1, %2)", {S, S}),
    F(PLUS,  kOperator, DT, kAddDays, {DT, R}),
    F(PLUS,  kOperator, D,  u"DATE_ADD(%1, INTERVAL %2 DAY)", {D, I}),
    F(MINUS, kOperator, R,  u"(%1 - %2)", {R, R}),
    F(MINUS, kOperator, I,  u"(%1 - %2)", {I, I}),
    F(MINUS, kOperator, DT, kSubtractDays, {DT, R}),
    F(MINUS, kOperator, D,  u"DATE_SUB(%1, INTERVAL %2 DAY)", {D, I}),
    F(MINUS, kOperator, R,  u"((TO_DAYS(%1) - TO_DAYS(%2)) + (TIME_TO_SEC(ADDDATE(%1, INTERVAL 0 SECOND)) - TIME_TO_SEC(ADDDATE(%2, INTERVAL 0 SECOND))) / (60 * 60 * 24))", {DT, DT}),
    F(MUL,   kOperator, R,  u"(%1 * %2)", {R, R}),
    F(MUL,   kOperator, I,  u"(%1 * %2)", {I, I}),
    F(DIV,   kOperator, R,  u"(%1 / %2)", {R, R}),
    F(MOD,   kOperator, I,  u"(%1 % %2)", {I, I}),
    F(MOD,   kOperator, R,  u"(CASE WHEN %2 = 0 THEN NULL ELSE %1 - ( ROUND ( SIGN(%1) * ( %1/%2 ) - 0.5 , 0 ) * %2 * SIGN(%1) ) END)", {R, R}),
    F(POW,   kOperator, R,  u"POWER(%1,%2)", {R, R}),
    F(MINUS, kOperator, R,  u"(-%1)", {R}),
    F(MINUS, kOperator, I,  u"(-%1)", {I}),

    // Number functions.
    F(u"ABS",     kNumber, R, u"ABS(%1)", {R}),
    F(u"ABS",     kNumber, I, u"ABS(%1)", {I}),
    F(u"ACOS",    kNumber, R, u"ACOS(%1)", {R}),
    F(u"ASIN",    kNumber, R, u"ASIN(%1)", {R}),
    F(u"ATAN",    kNumber, R, u"ATAN(%1)", {R}),
    F(u"ATAN2",   kNumber, R, u"ATAN2(%1,%2)", {R, R}),
    F(u"COS",     kNumber, R, u"COS(%1)", {R}),
    F(u"COT",     kNumber, R, u"COT(%1)", {R}),
    F(u"DEGREES", kNumber, R, u"DEGREES(%1)", {R}),
    F(u"EXP",     kNumber, R, u"EXP(%1)", {R}),
    F(u"LN",      kNumber, R, u"LOG(%1)", {R}),
    F(u"LOG",     kNumber, R, u"LOG10(%1)", {R}),
    F(u"LOG",     kNumber, R, u"(LOG(%1)/LOG(%2))", {R, R}),
    F(u"MAX",     kNumber, R, kMax2, {R, R}),
    F(u"MAX",     kNumber, I, kMax2, {I, I}),
    F(u"MIN",     kNumber, R, kMin2, {R, R}),
    F(u"MIN",     kNumber, I, kMin2, {I, I}),
    F0(u"PI",     kNumber, R, u"(PI()+0.0000000000000000)"),
    F(u"POWER",   kNumber, R, u"POWER(%1,%2)", {R, R}),
    F(u"RADIANS", kNumber, R, u"RADIANS(%1)", {R}),
    F(u"ROUND",   kNumber, R, u"ROUND(%1)", {R}),
    F(u"ROUND",   kNumber, R, u"ROUND(%1,%2)", {R, R}),
    F(u"SIGN",    kNumber, I, u"SIGN(%1)", {R}),
    F(u"SIN",     kNumber, R, u"SIN(%1)", {R}),
    F(u"SQUARE",  kNumber, R, u"POWER(%1, 2)", {R}),
    F(u"SQUARE",  kNumber, I, u"POWER(%1, 2)", {I}),
    F(u"SQRT",    kNumber, R, u"SQRT(%1)", {R}),
    F(u"TAN",     kNumber, R, u"TAN(%1)", {R}),
    F(u"HEXBINX", kNumber, R, u"(((CASE WHEN (ABS((%2) - (ROUND( ( (%2) / SQRT(3.0) ), 0 ) * SQRT(3.0)))) + SQRT(3.0) * ((ABS((%1) - (ROUND( ( (%1) / 3.0 ), 0 ) * 3.0))) - 1.0) > 0.0 THEN 1.5 ELSE 0.0 END) - (CASE WHEN ((%1) - (ROUND( ( (%1) / 3.0 ), 0 ) * 3.0) < 0.0) AND ((CASE WHEN (ABS((%2) - (ROUND( ( (%2) / SQRT(3.0) ), 0 ) * SQRT(3.0)))) + SQRT(3.0) * ((ABS((%1) - (ROUND( ( (%1) / 3.0 ), 0 ) * 3.0))) - 1.0) > 0.0 THEN SQRT(3.0) / 2.0 ELSE 0.0 END) > 0.0) THEN 3.0 ELSE 0.0 END)) + (ROUND( ( (%1) / 3.0 ), 0 ) * 3.0))", {R, R}, true),
    F(u"HEXBINY", kNumber, R, u"ROUND( (((CASE WHEN (ABS((%2) - (ROUND( ( (%2) / SQRT(3.0) ), 0 ) * SQRT(3.0)))) + SQRT(3.0) * ((ABS((%1) - (ROUND( ( (%1) / 3.0 ), 0 ) * 3.0))) - 1.0) > 0.0 THEN SQRT(3.0) / 2.0 ELSE 0.0 END) - (CASE WHEN ((%2) - (ROUND( ( (%2) / SQRT(3.0) ), 0 ) * SQRT(3.0)) < 0.0) AND ((CASE WHEN (ABS((%2) - (ROUND( ( (%2) / SQRT(3.0) ), 0 ) * SQRT(3.0)))) + SQRT(3.0) * ((ABS((%1) - (ROUND( ( (%1) / 3.0 ), 0 ) * 3.0))) - 1.0) > 0.0 THEN SQRT(3.0) / 2.0 ELSE 0.0 END) > 0.0) THEN SQRT(3.0) ELSE 0.0 END)) + (ROUND( ( (%2) / SQRT(3.0) ), 0 ) * SQRT(3.0))), 3)", {R, R}, true),

    // Type conversions. 693961 is TO_DAYS of 1900-01-01, the day numeric dates count from.
    F(u"STR",      kConversion, S,  u"(CASE\n\tWHEN %1 THEN '1'\n\tWHEN NOT %1 THEN '0'\n\tELSE NULL END)", {B}),
    F(u"STR",      kConversion, S,  u"SUBSTRING(%1, 1, 1024)", {S}),
    F(u"STR",      kConversion, S,  u"DATE_FORMAT(%1, '%b %e %Y %l:%i%p')", {DT}),
    F(u"STR",      kConversion, S,  u"CONCAT(%1)", {R}),
    F(u"DATETIME", kConversion, DT, u"ADDDATE(%1, INTERVAL 0 SECOND)", {S}),
    F(u"DATETIME", kConversion, DT, u"DATE_ADD(FROM_DAYS(FLOOR(%1) + 693961), INTERVAL 60 * 60 * 24 * (%1 - FLOOR(%1)) SECOND)", {R}),
    F(u"DATETIME", kConversion, DT, u"ADDDATE(%1, INTERVAL 0 SECOND)", {DT}),
    F(u"DATE",     kConversion, D,  u"ADDDATE(%1, INTERVAL 0 DAY)", {S}),
    F(u"DATE",     kConversion, D,  u"FROM_DAYS(FLOOR(%1) + 693961)", {R}),
    F(u"DATE",     kConversion, D,  u"ADDDATE(DATE_FORMAT(%1, '%Y-%m-%d'), INTERVAL 0 DAY)", {DT}),
    F(u"INT",      kConversion, I,  u"(CASE\n\tWHEN %1 THEN 1\n\tWHEN NOT %1 THEN 0\n\tELSE NULL END)", {B}),
    F(u"INT",      kConversion, I,  u"TRUNCATE(%1,0)", {S}),
    F(u"INT",      kConversion, I,  u"(TO_DAYS(%1) - 693961)", {DT}),
    F(u"INT",      kConversion, I,  u"TRUNCATE(%1,0)", {R}),
    F(u"FLOAT",    kConversion, R,  u"(CASE\n\tWHEN %1 THEN 1.0\n\tWHEN NOT %1 THEN 0.0\n\tELSE NULL END)", {B}),
    F(u"FLOAT",    kConversion, R,  u"(0.0 + %1)", {S}),
    F(u"FLOAT",    kConversion, R,  u"(TO_DAYS(%1) - 693961.0 + TIME_TO_SEC(ADDDATE(%1, INTERVAL 0 SECOND)) / (24.0 * 60.0 * 60.0) )", {DT}),
    F(u"FLOAT",    kConversion, R,  u"(%1 + 0.0)", {R}),

    // Logical functions.
    F(u"ISNULL", kLogical,       B,  u"ISNULL(%1)", {B}),
    F(u"ISNULL", kLogical,       B,  u"ISNULL(%1)", {R}),
    F(u"ISNULL", kLogical,       B,  u"ISNULL(%1)", {S}),
    F(u"ISNULL", kLogical,       B,  u"ISNULL(%1)", {DT}),
    F(u"ISDATE", kLogicalDate,   B,  u"(NOT ISNULL(DATE_FORMAT(%1, '%Y')))", {S}),
    F(u"IFNULL", kLogical,       I,  kIfNull, {I, I}),
    F(u"IFNULL", kLogical,       R,  kIfNull, {R, R}),
    F(u"IFNULL", kLogical,       S,  kIfNull, {S, S}),
    F(u"IFNULL", kLogical,       D,  kIfNull, {D, D}),
    F(u"IFNULL", kLogical,       DT, kIfNull, {DT, DT}),
    F(u"ZN",     kLogicalNumber, I,  u"IFNULL(%1, 0)", {I}),
    F(u"ZN",     kLogicalNumber, R,  u"IFNULL(%1, 0)", {R}),

    // String functions.
    F(u"MAX",        kString, S, kMax2, {S, S}),
    F(u"MIN",        kString, S, kMin2, {S, S}),
    F(u"ASCII",      kString, I, u"ASCII(%1)", {S}),
    F(u"LEFT",       kString, S, u"(CASE WHEN %2 >= 0 THEN LEFT(%1,%2) ELSE NULL END)", {S, R}),
    F(u"RIGHT",      kString, S, u"(CASE WHEN %2 >= 0 THEN RIGHT(%1,%2) ELSE NULL END)", {S, R}),
    F(u"MID",        kString, S, u"IF(ISNULL(%2), NULL, SUBSTRING(%1,GREATEST(1,FLOOR(%2)),FLOOR(%3)))", {S, R, R}),
    F(u"MID",        kString, S, u"IF(ISNULL(%2), NULL, SUBSTRING(%1,GREATEST(1,FLOOR(%2))))", {S, R}),
    F(u"SPACE",      kString, S, u"IF(%1 >= 0, SPACE(FLOOR(%1)), NULL)", {R}),
    F(u"FIND",       kString, I, u"LOCATE(%2,%1)", {S, S}),
    F(u"FIND",       kString, I, u"IF(ISNULL(%3), NULL, LOCATE(%2,%1,GREATEST(1,FLOOR(%3))))", {S, S, R}),
    F(u"REPLACE",    kString, S, u"REPLACE(%1,%2,%3)", {S, S, S}),
    F(u"UPPER",      kString, S, u"UPPER(%1)", {S}),
    F(u"LOWER",      kString, S, u"LOWER(%1)", {S}),
    F(u"LEN",        kString, I, u"LENGTH(%1)", {S}),
    F(u"LTRIM",      kString, S, u"LTRIM(%1)", {S}),
    F(u"RTRIM",      kString, S, u"RTRIM(%1)", {S}),
    F(u"TRIM",       kString, S, u"TRIM(%1)", {S}),
    F(u"STARTSWITH", kString, B, u"(LEFT(%1, LENGTH(%2)) = %2)", {S, S}),
    F(u"ENDSWITH",   kString, B, u"(RIGHT(RTRIM(%1), LENGTH(%2)) = %2)", {S, S}),
    F(u"CONTAINS",   kString, B, u"(LOCATE(%2,%1) > 0)", {S, S}),

    // IIF.
    F(u"IIF", kLogical, R,  kIif3, {B, R, R}),
    F(u"IIF", kLogical, I,  kIif3, {B, I, I}),
    F(u"IIF", kLogical, S,  kIif3, {B, S, S}),
    F(u"IIF", kLogical, DT, kIif3, {B, DT, DT}),
    F(u"IIF", kLogical, D,  kIif3, {B, D, D}),
    F(u"IIF", kLogical, B,  u"((%1 AND %2) OR ((NOT %1) AND %3))", {B, B, B}),
    F(u"IIF", kLogical, R,  kIif4, {B, R, R, R}),
    F(u"IIF", kLogical, I,  kIif4, {B, I, I, I}),
    F(u"IIF", kLogical, S,  kIif4, {B, S, S, S}),
    F(u"IIF", kLogical, DT, kIif4, {B, DT, DT, DT}),
    F(u"IIF", kLogical, D,  kIif4, {B, D, D, D}),

    // The split function: %1 the text, %2 the delimiter, %3 the token number.
    Split(u"TRIM(LEADING %2 FROM TRIM(LEADING SUBSTRING_INDEX(%1, %2, (%3 - 1)) FROM SUBSTRING_INDEX(%1, %2, %3)))",
          u"TRIM(TRAILING %2 FROM TRIM(TRAILING SUBSTRING_INDEX(%1, %2, (%3 + 1)) FROM SUBSTRING_INDEX(%1, %2, %3)))", false),

    // Date construction.
    F(u"MAKEDATE",     kConversion, D,  u"DATE( DATE_ADD( DATE_ADD( MAKEDATE(%1, 1), INTERVAL (%2)-1 MONTH), INTERVAL (%3)-1 DAY) )", {I, I, I}),
    F(u"MAKETIME",     kConversion, DT, u"MAKETIME(%1, %2, %3)", {I, I, I}),
    F(u"MAKEDATETIME", kConversion, DT, u"ADDTIME(CAST(CAST(%1 AS DATE) AS DATETIME), TIME(%2))", {S, DT}),
    F(u"MAKEDATETIME", kConversion, DT, u"ADDTIME(CAST(%1 AS DATETIME), TIME(%2))", {D, DT}),
    F(u"MAKEDATETIME", kConversion, DT, u"ADDTIME(CAST(CAST(%1 AS DATE) AS DATETIME), TIME(%2))", {DT, DT}),

    // Date functions, each date-part function followed by its formulas. %1 is FormatDatepart's word.
    DP(u"DATENAME", S, u"%1(%2)", {DT}),
    DF(kDateName, Expression::DP_WEEK, u"CONCAT(FLOOR((7 + DAYOFYEAR(%2) - 1 + DAYOFWEEK(DATE_FORMAT(%2, '%Y-01-01 00:00:00')) - 1) / 7))"),
    SOW(kDateName, Expression::DP_WEEK, u"CONCAT(FLOOR((7 + DAYOFYEAR(%2) - 1 + ((7 + DAYOFWEEK(DATE_FORMAT(%2, '%Y-01-01 00:00:00')) - %3) % 7) ) / 7))"),
    DP(u"DATEPART", I, u"%1(%2)", {DT}),
    DF(kDatePart, Expression::DP_WEEK, kWeekOfYear),
    SOW(kDatePart, Expression::DP_WEEK, kWeekOfYearSOW),
    F(u"YEAR",  kDate, I, u"YEAR(%1)", {DT}),
    F(u"MONTH", kDate, I, u"MONTH(%1)", {DT}),
    F(u"DAY",   kDate, I, u"DAYOFMONTH(%1)", {DT}),
    DP(u"DATEADD", DT, u"DATE_ADD(%3, INTERVAL %2 %1)", {I, DT}),
    DF(kDateAdd, Expression::DP_QUARTER, u"DATE_ADD(%3, INTERVAL (3 * %2) %1)"),
    DF(kDateAdd, Expression::DP_WEEK, u"DATE_ADD(%3, INTERVAL (7 * %2) %1)"),
    DP(u"DATEDIFF", I, u"(TO_DAYS(%3) - TO_DAYS(%2))", {DT, DT}),
    DF(kDateDiff, Expression::DP_YEAR, u"(YEAR(%3) - YEAR(%2))"),
    DF(kDateDiff, Expression::DP_QUARTER, u"((YEAR(%3) - YEAR(%2))*4 + (%1(%3) - %1(%2)))"),
    DF(kDateDiff, Expression::DP_MONTH, u"((YEAR(%3) - YEAR(%2))*12 + (%1(%3) - %1(%2)))"),
    DF(kDateDiff, Expression::DP_WEEK, u"FLOOR((( TO_DAYS(%3) - (DAYOFWEEK(%3) - 1)) - (TO_DAYS(%2) - (DAYOFWEEK(%2) - 1) ) )/7)"),
    SOW(kDateDiff, Expression::DP_WEEK, u"FLOOR((( TO_DAYS(%3) - ((7 + DAYOFWEEK(%3) - %4) % 7)) - (TO_DAYS(%2) - ((7 + DAYOFWEEK(%2) - %4) % 7) ) )/7)"),
    DF(kDateDiff, Expression::DP_HOUR, u"((TO_DAYS(%3) - TO_DAYS(%2))*24 + FLOOR(TIME_TO_SEC(ADDDATE(%3, INTERVAL 0 SECOND)) / 3600) - FLOOR(TIME_TO_SEC(ADDDATE(%2, INTERVAL 0 SECOND)) / 3600))"),
    DF(kDateDiff, Expression::DP_MINUTE, u"((TO_DAYS(%3) - TO_DAYS(%2))*24*60 + FLOOR(TIME_TO_SEC(ADDDATE(%3, INTERVAL 0 SECOND)) / 60) - FLOOR(TIME_TO_SEC(ADDDATE(%2, INTERVAL 0 SECOND)) / 60))"),
    DF(kDateDiff, Expression::DP_SECOND, u"((TO_DAYS(%3) - TO_DAYS(%2))*24*60*60 + (TIME_TO_SEC(ADDDATE(%3, INTERVAL 0 SECOND)) - TIME_TO_SEC(ADDDATE(%2, INTERVAL 0 SECOND))))"),
    DP(u"DATETRUNC", DT, u"ADDDATE( DATE_FORMAT( %2, '%1' ), INTERVAL 0 SECOND )", {DT}),
    DF(kDateTrunc, Expression::DP_QUARTER, u"ADDDATE( CONCAT( DATE_FORMAT( %2, '%1' ), (3*(QUARTER(%2)-1)+1), '-01 00:00:00' ), INTERVAL 0 SECOND )"),
    DF(kDateTrunc, Expression::DP_WEEK, u"ADDDATE(FROM_DAYS( TO_DAYS(%2) - (DAYOFWEEK(%2) - 1) ), INTERVAL 0 SECOND )"),
    SOW(kDateTrunc, Expression::DP_WEEK, u"ADDDATE(FROM_DAYS( TO_DAYS(%2) - ((7 + DAYOFWEEK(%2) - %3) % 7) ), INTERVAL 0 SECOND )"),
    F(u"MAX",    kDate, DT, kMax2, {DT, DT}),
    F(u"MAX",    kDate, D,  kMax2, {D, D}),
    F(u"MIN",    kDate, DT, kMin2, {DT, DT}),
    F(u"MIN",    kDate, D,  kMin2, {D, D}),
    F0(u"TODAY", kDate, D,  u"CURDATE()"),
    F0(u"NOW",   kDate, DT, u"NOW()"),

    // Aggregates: the formula, then the value over a single row.
    A(u"SUM",    R,  u"SUM(%1)", u"%1", R),
    A(u"SUM",    I,  u"SUM(%1)", u"%1", I),
    A(u"AVG",    R,  u"AVG(%1)", u"%1", R),
    A(u"STDEV",  R,  u"(STD(%1) * SQRT(count(%1) / (count(%1) - 1)))", u"NULL", R),
    A(u"STDEVP", R,  u"STD(%1)", kDeviationOne, R),
    A(u"VAR",    R,  u"POWER((STD(%1) * SQRT(count(%1) / (count(%1) - 1))), 2)", u"NULL", R),
    A(u"VARP",   R,  u"POWER(STD(%1),2)", kDeviationOne, R),
    A(u"COUNT",  I,  u"COUNT(%1)", kCountOne, B),
    A(u"COUNT",  I,  u"COUNT(%1)", kCountOne, R),
    A(u"COUNT",  I,  u"COUNT(%1)", kCountOne, S),
    A(u"COUNT",  I,  u"COUNT(%1)", kCountOne, DT),
    A(u"COUNTD", I,  u"COUNT(DISTINCT %1)", kCountOne, B),
    A(u"COUNTD", I,  u"COUNT(DISTINCT %1)", kCountOne, R),
    A(u"COUNTD", I,  u"COUNT(DISTINCT %1)", kCountOne, S),
    A(u"COUNTD", I,  u"COUNT(DISTINCT %1)", u"(case when %1 IS NULL THEN 0 ELSE 1 END)", DT),
    A(u"MIN",    R,  u"MIN(%1)", u"%1", R),
    A(u"MIN",    I,  u"MIN(%1)", u"%1", I),
    A(u"MIN",    S,  u"MIN(%1)", u"%1", S),
    A(u"MIN",    DT, u"MIN(%1)", u"%1", DT),
    A(u"MIN",    D,  u"MIN(%1)", u"%1", D),
    A(u"MAX",    R,  u"MAX(%1)", u"%1", R),
    A(u"MAX",    I,  u"MAX(%1)", u"%1", I),
    A(u"MAX",    S,  u"MAX(%1)", u"%1", S),
    A(u"MAX",    DT, u"MAX(%1)", u"%1", DT),
    A(u"MAX",    D,  u"MAX(%1)", u"%1", D),

    // System function.
    F(NUMBIN, kSystem, I, u"FLOOR(%1 / %2)", {R, R}),
};

// 4.1 servers: integer division, DATE() and TIMESTAMP(), and parsing by a MySQL format.
constexpr FunctionTableEntry k41Functions[] = {
    F(u"DIV",      kNumber,     I,  u"(%1 DIV %2)", {I, I}, true),
    F(u"DATETIME", kConversion, DT, u"IFNULL(TIMESTAMP(%1),STR_TO_DATE(%1,'%b %e %Y %l:%i%p'))", {S}, true),
    F(u"DATE",     kConversion, D,  u"IFNULL(DATE(%1),STR_TO_DATE(%1,'%b %e %Y'))", {S}, true),
    F(u"DATE",     kConversion, D,  u"DATE(%1)", {DT}, true),
    F(u"DATETIME", kConversion, DT, u"TIMESTAMP(%1)", {DT}, true),
    // %1 is the MySQL format the date-format converter writes, as a string literal; %2 the text.
    DP(u"DATEPARSE", DT, u"TIMESTAMP(STR_TO_DATE(%2, %1))", {S}),
};
// clang-format on

} // namespace

// Templates differ by argument type where MySQL's own operator would not do. Boolean EQ and NE
// compare truth rather than value, so 1 and 2 count as equal. Real MOD gives NULL for a zero
// divisor and otherwise keeps the sign of %1: for -7.5 and 2, ROUND(3.75 - 0.5) is 3 and the
// result is -7.5 + 6 = -1.5. LOG with one argument maps to LOG10, because MySQL's LOG is the
// natural logarithm that LN needs. MID raises a start below 1 to 1, as SUBSTRING would count a
// negative one from the end.
FunctionTableEntries GetMySQLFunctions() {
    // The split function's first template cuts twice. For token 2 of a-b-c, SUBSTRING_INDEX gives
    // a-b; trimming the text up to token 1, a, leaves -b, and trimming the delimiter leaves b.
    // MAKEDATE starts at January 1 of the year and adds month - 1 and day - 1, so month 14 of 2023
    // runs on into February 2024.
    return kFunctions;
}

// The text conversions try the server's own parsing first and fall back on STR_TO_DATE when that
// gives NULL. The DATETIME fallback has the same format that STR writes for dates in the base
// table, so the two must change together. In DATEPARSE the outer TIMESTAMP makes a date without a
// time a date-time at midnight.
FunctionTableEntries GetMySQL41Functions() {
    return k41Functions;
}
