/*
 * Translates the calculation language into PostgreSQL SQL through constant tables, where a row
 * ties a function or operator and its argument types to a formula. Argument text replaces %1, %2
 * and so on, so an argument numbered twice appears twice in the SQL. In most date-part formulas %1
 * is the text from PostgreSQLDialect::FormatDatepart and the arguments start at %2; the custom
 * start-of-week formulas take the week's first day as their last number. The base table is
 * complete in itself, while the 8.3 and 9.0 tables hold only what a later dialect adds or
 * replaces.
 */
#include "connectors/postgresql/PostgreSQLFunctionTable.h"

namespace {

using namespace FunctionTableRows;
using Entry = FunctionTableEntry;

// Both category bits are set, so the ZN rows count as logical and as number functions at once.
constexpr std::uint32_t kLogicalNumber = Expression::FC_LOGICAL | Expression::FC_NUMBER;

// These short names key the rows that give one date part its own formula. The week number adds the
// weekday of January 1 to the day of the year. If January 1 is a Wednesday (DOW 3), January 4
// gives FLOOR((7 + 4 - 1 + 3) / 7) = 1, and Sunday, January 5 gives 14 / 7 = 2, so a new week
// starts on Sunday.
constexpr Expression::DateFunction kDateName = Expression::DF_DATENAME;
// EXTRACT(DOW ...) counts from Sunday as 0, so the weekday row adds 1 and yields 1 for Sunday to 7
// for Saturday.
constexpr Expression::DateFunction kDatePart = Expression::DF_DATEPART;
// The quarter row multiplies by 3 because FormatDatepart returns MONTH as the unit of a quarter:
// adding 2 quarters becomes 2 * 3 * INTERVAL '1 MONTH', six months. Changing either side alone
// would break the result.
constexpr Expression::DateFunction kDateAdd = Expression::DF_DATEADD;
// The general DATEDIFF formula ignores %1 and counts days, so parts of another length need their
// own row. Hours and minutes are floored before subtracting, which counts boundaries crossed and
// not time elapsed: 10:59 to 11:01 is one hour. The week row first moves both days back to their
// Sunday. From epoch day 0, a Thursday, to day 3, a Sunday, it computes ((3 - 0) - (0 - 4)) / 7 =
// 1.
constexpr Expression::DateFunction kDateDiff = Expression::DF_DATEDIFF;
// Week truncation steps back by the weekday number, so a Wednesday goes back 3 days to Sunday.
// With a custom start, 7 is added before the modulus to keep it from going negative: for a Sunday
// and start 1, (7 + 0 - 1) % 7 = 6 days back to Monday, where -1 would step forward. The cast to
// BIGINT is needed because % has no double precision form. Quarters have their own row since
// FormatDatepart gives MONTH for them; quarter 3 starts in month 3 * (3 - 1) + 1 = 7.
constexpr Expression::DateFunction kDateTrunc = Expression::DF_DATETRUNC;

// Formulas shared by several rows.
constexpr std::u16string_view kMax2 =
    u"(CASE\n\tWHEN %1 IS NULL OR %2 IS NULL THEN NULL\n\tWHEN %1 > %2 THEN %1\n\tELSE %2 END)";
// The null test must come first. Without it a comparison with NULL is unknown and falls to ELSE,
// so MIN(NULL, 5) would give 5 instead of NULL. Equal arguments also reach ELSE, which returns %2.
// The same text serves numbers, strings and dates, since the comparison follows the type of its
// operands.
constexpr std::u16string_view kMin2 =
    u"(CASE\n\tWHEN %1 IS NULL OR %2 IS NULL THEN NULL\n\tWHEN %1 < %2 THEN %1\n\tELSE %2 END)";
// POW raises an error for a negative base with a fractional exponent, which would fail the whole
// query; the guard yields NULL for that row instead. For (-8, 0.5), FLOOR(0.5) is 0 and differs
// from 0.5, so the result is NULL. For (-2, 3) the exponent equals its floor and POW gives -8. The
// power operator and POWER share this formula, so they agree.
constexpr std::u16string_view kPower =
    u"(CASE WHEN %1 < 0 AND FLOOR(%2) <> %2 THEN NULL ELSE POW(%1,%2) END)";
// Multiplying a one-day interval by the number lets the number be fractional: noon on the 1st plus
// 1.5 is midnight at the start of the 3rd.
constexpr std::u16string_view kAddDays = u"(%1 + %2 * INTERVAL '1 DAY')";
// Subtracting two datetimes has a separate row that returns days as a number, 129600 seconds /
// 86400 = 1.5, in the same unit this formula takes. Conversions between numbers and datetimes
// count days from 1900: 365 * 70 + 17 = 25567 is the distance from there to the epoch, so the
// constant and the 1900 literals in the DATETIME and DATE rows have to change together.
constexpr std::u16string_view kSubtractDays = u"(%1 - %2 * INTERVAL '1 DAY')";
// The second WHEN keeps an unknown test apart from a false one: if %1 is NULL, NOT %1 is NULL too,
// neither branch is taken and the result is NULL. A plain ELSE %3 would treat unknown as false.
// IIF with boolean results does not use this text but a combination of AND and OR.
constexpr std::u16string_view kIif3 = u"(CASE WHEN %1 THEN %2 WHEN NOT %1 THEN %3 ELSE NULL END)";
// ELSE is reached only when the test is NULL, because true and false are both caught above it:
// IIF(NULL, 1, 2, 3) gives 3.
constexpr std::u16string_view kIif4 = u"(CASE WHEN %1 THEN %2 WHEN NOT %1 THEN %3 ELSE %4 END)";
// The value of COUNT over a single row: COUNT skips nulls, so it is 0 or 1. One row has at most
// one distinct value, so COUNTD can share it. The datetime COUNTD row spells the same expression
// out itself and does not follow a change made here.
constexpr std::u16string_view kCountOne = u"(CASE WHEN %1 IS NULL THEN 0 ELSE 1 END)";
// The population deviation and variance of one value are 0. STDEV and VAR give NULL there, because
// the sample forms divide by n - 1. The STDEVP aggregate rescales STDDEV by SQRT(n - 1) / SQRT(n):
// for 2 and 4, 1.414 * 1 / 1.414 = 1. A count of 1 has its own branch because STDDEV of a single
// value is NULL.
constexpr std::u16string_view kDeviationOne = u"(CASE WHEN %1 IS NULL THEN NULL ELSE 0.0 END)";

// clang-format off
constexpr Entry kFunctions[] = {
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
    F(PLUS,  kOperator, S,  u"(%1 || %2)", {S, S}),
    F(PLUS,  kOperator, DT, kAddDays, {DT, R}),
    F(PLUS,  kOperator, D,  kAddDays, {D, I}),
    F(MINUS, kOperator, R,  u"(%1 - %2)", {R, R}),
    F(MINUS, kOperator, I,  u"(%1 - %2)", {I, I}),
    F(MINUS, kOperator, DT, kSubtractDays, {DT, R}),
    F(MINUS, kOperator, D,  kSubtractDays, {D, I}),
    F(MINUS, kOperator, R,  u"(EXTRACT(EPOCH FROM (CAST(%1 AS TIMESTAMP) - %2)) / (60.0 * 60 * 24))", {DT, DT}),
    F(MUL,   kOperator, R,  u"(%1 * %2)", {R, R}),
    F(MUL,   kOperator, I,  u"(%1 * %2)", {I, I}),
    F(DIV,   kOperator, R,  u"(CASE WHEN %2 = 0 THEN NULL ELSE CAST(%1 AS DOUBLE PRECISION) / %2 END)", {R, R}),
    F(MOD,   kOperator, I,  u"(%1 % %2)", {I, I}),
    F(MOD,   kOperator, R,  u"(CASE WHEN %2 = 0 THEN NULL ELSE %1 - ( FLOOR ( SIGN (%1)  * (%1/%2) ) * %2 * SIGN( %1 )) END)", {R, R}),
    F(POW,   kOperator, R,  kPower, {R, R}),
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
    F(u"COT",     kNumber, R, u"(CASE WHEN %1 <> 0 THEN COT(%1) ELSE NULL END)", {R}),
    F(u"DEGREES", kNumber, R, u"DEGREES(%1)", {R}),
    F(u"EXP",     kNumber, R, u"EXP(%1)", {R}),
    F(u"LN",      kNumber, R, u"(CASE WHEN %1 > 0 THEN LN(%1) ELSE NULL END)", {R}),
    F(u"LOG",     kNumber, R, u"(CASE WHEN %1 > 0 THEN LOG(%1) ELSE NULL END)", {R}),
    F(u"LOG",     kNumber, R, u"(CASE WHEN %1 > 0 AND %2 > 0 AND %2 <> 1 THEN LOG(CAST(%2 AS NUMERIC),CAST(%1 AS NUMERIC)) ELSE NULL END)", {R, R}),
    F(u"MAX",     kNumber, R, kMax2, {R, R}),
    F(u"MAX",     kNumber, I, kMax2, {I, I}),
    F(u"MIN",     kNumber, R, kMin2, {R, R}),
    F(u"MIN",     kNumber, I, kMin2, {I, I}),
    F0(u"PI",     kNumber, R, u"PI()"),
    F(u"POWER",   kNumber, R, kPower, {R, R}),
    F(u"RADIANS", kNumber, R, u"RADIANS(%1)", {R}),
    F(u"ROUND",   kNumber, R, u"ROUND(%1)", {R}),
    F(u"ROUND",   kNumber, R, u"ROUND(CAST(%1 AS NUMERIC),CAST(%2 AS INTEGER))", {R, R}),
    F(u"SIGN",    kNumber, I, u"SIGN(%1)", {R}),
    F(u"SIN",     kNumber, R, u"SIN(%1)", {R}),
    F(u"SQUARE",  kNumber, R, u"(%1^2)", {R}),
    F(u"SQUARE",  kNumber, I, u"(%1^2)", {I}),
    F(u"SQRT",    kNumber, R, u"(CASE WHEN %1 < 0 THEN NULL ELSE SQRT(%1) END)", {R}),
    F(u"TAN",     kNumber, R, u"TAN(%1)", {R}),

    // Type conversions, each by argument type in the order boolean, string, datetime, real.
    F(u"STR",      kConversion, S,  u"(CASE\n\tWHEN %1 THEN '1'\n\tWHEN NOT %1 THEN '0'\n\tELSE NULL END)", {B}),
    F(u"STR",      kConversion, S,  u"CAST(%1 AS TEXT)", {S}),
    F(u"STR",      kConversion, S,  u"TO_CHAR(%1, 'Mon FMDD YYYY FMHH:MIAM')", {DT}),
    F(u"STR",      kConversion, S,  u"CAST(%1 AS TEXT)", {R}),
    F(u"DATETIME", kConversion, DT, u"CAST(%1 AS TIMESTAMP)", {S}),
    F(u"DATETIME", kConversion, DT, u"CAST(%1 AS TIMESTAMP)", {DT}),
    F(u"DATETIME", kConversion, DT, u"(CAST('1900-01-01 00:00:00' AS TIMESTAMP) + %1 * INTERVAL '1 DAY')", {R}),
    F(u"DATE",     kConversion, D,  u"CAST(%1 AS DATE)", {S}),
    F(u"DATE",     kConversion, D,  u"CAST(%1 AS DATE)", {DT}),
    F(u"DATE",     kConversion, D,  u"date_trunc('day', CAST('1900-01-01' AS DATE) + %1 * INTERVAL '1 DAY')", {R}),
    F(u"INT",      kConversion, I,  u"(CASE\n\tWHEN %1 THEN 1\n\tWHEN NOT %1 THEN 0\n\tELSE NULL END)", {B}),
    F(u"INT",      kConversion, I,  u"CAST(TRUNC(CAST(%1 AS DOUBLE PRECISION)) AS BIGINT)", {S}),
    F(u"INT",      kConversion, I,  u"FLOOR((EXTRACT(EPOCH FROM %1) / ( 60 * 60 * 24)) + (365 * 70 + 17))", {DT}),
    F(u"INT",      kConversion, I,  u"CAST(TRUNC(%1) AS BIGINT)", {R}),
    F(u"FLOAT",    kConversion, R,  u"(CASE\n\tWHEN %1 THEN 1.0\n\tWHEN NOT %1 THEN 0.0\n\tELSE NULL END)", {B}),
    F(u"FLOAT",    kConversion, R,  u"CAST(%1 AS DOUBLE PRECISION)", {S}),
    F(u"FLOAT",    kConversion, R,  u"((EXTRACT(EPOCH FROM %1) / ( 60 * 60 * 24)) + (365 * 70 + 17))", {DT}),
    F(u"FLOAT",    kConversion, R,  u"CAST(%1 AS DOUBLE PRECISION)", {R}),

    // Null handling.
    F(u"ISNULL", kLogical,       B,  u"(%1 IS NULL)", {B}),
    F(u"ISNULL", kLogical,       B,  u"(%1 IS NULL)", {R}),
    F(u"ISNULL", kLogical,       B,  u"(%1 IS NULL)", {S}),
    F(u"ISNULL", kLogical,       B,  u"(%1 IS NULL)", {DT}),
    F(u"IFNULL", kLogical,       I,  u"COALESCE(%1, %2)", {I, I}),
    F(u"IFNULL", kLogical,       R,  u"COALESCE(%1, %2)", {R, R}),
    F(u"IFNULL", kLogical,       S,  u"COALESCE(%1, %2)", {S, S}),
    F(u"IFNULL", kLogical,       D,  u"COALESCE(%1, %2)", {D, D}),
    F(u"IFNULL", kLogical,       DT, u"COALESCE(%1, %2)", {DT, DT}),
    F(u"ZN",     kLogicalNumber, I,  u"COALESCE(%1, 0)", {I}),
    F(u"ZN",     kLogicalNumber, R,  u"COALESCE(%1, 0)", {R}),

    // String functions.
    F(u"MAX",        kString, S, kMax2, {S, S}),
    F(u"MIN",        kString, S, kMin2, {S, S}),
    F(u"CHAR",       kString, S, u"(CASE WHEN (%1 >= 0) AND (%1 < 256) THEN CHR(CAST(FLOOR(%1) AS INTEGER)) ELSE NULL END)", {R}),
    F(u"ASCII",      kString, I, u"ASCII(CAST(%1 AS TEXT))", {S}),
    F(u"LEFT",       kString, S, u"(CASE WHEN %2 >= 0 THEN SUBSTR(CAST(%1 AS TEXT), 1, CAST(FLOOR(%2) AS INTEGER)) ELSE NULL END)", {S, R}),
    F(u"RIGHT",      kString, S, u"(CASE WHEN %2 >= 0 THEN SUBSTR(CAST(%1 AS TEXT), (LENGTH(CAST(%1 AS TEXT)) - CAST(FLOOR(%2) AS INTEGER) + 1) ) ELSE NULL END)", {S, R}),
    F(u"MID",        kString, S, u"(CASE WHEN %2 IS NULL THEN NULL ELSE SUBSTR(CAST(%1 AS TEXT), INT4LARGER(1,CAST(FLOOR(%2) AS INTEGER)), INT4LARGER(0,CAST(FLOOR(%3) AS INTEGER))) END)", {S, R, R}),
    F(u"MID",        kString, S, u"(CASE WHEN %2 IS NULL THEN NULL ELSE SUBSTR(CAST(%1 AS TEXT), INT4LARGER(1,CAST(FLOOR(%2) AS INTEGER))) END)", {S, R}),
    F(u"SPACE",      kString, S, u"(CASE WHEN %1 >= 0 THEN REPEAT(' ', CAST(FLOOR(%1) AS INTEGER)) ELSE NULL END)", {R}),
    F(u"FIND",       kString, I, u"STRPOS(CAST(%1 AS TEXT),CAST(%2 AS TEXT))", {S, S}),
    F(u"FIND",       kString, I, u"(CASE\n\tWHEN %3 IS NULL THEN NULL\n\tWHEN 0 = STRPOS(SUBSTR(CAST(%1 AS TEXT),INT4LARGER(1,CAST(FLOOR(%3) AS INTEGER))),CAST(%2 AS TEXT)) THEN 0\n\tELSE (STRPOS(SUBSTR(CAST(%1 AS TEXT),INT4LARGER(1,CAST(FLOOR(%3)AS INTEGER))),CAST(%2 AS TEXT)) + INT4LARGER(1,CAST(FLOOR(%3) AS INTEGER)) - 1)\tEND)", {S, S, R}),
    F(u"REPLACE",    kString, S, u"REPLACE(CAST(%1 AS TEXT), CAST(%2 AS TEXT), CAST(%3 AS TEXT))", {S, S, S}),
    F(u"UPPER",      kString, S, u"UPPER(CAST(%1 AS TEXT))", {S}),
    F(u"LOWER",      kString, S, u"LOWER(CAST(%1 AS TEXT))", {S}),
    F(u"LEN",        kString, I, u"LENGTH(CAST(%1 AS TEXT))", {S}),
    F(u"LTRIM",      kString, S, u"LTRIM(CAST(%1 AS TEXT), ' ')", {S}),
    F(u"RTRIM",      kString, S, u"RTRIM(CAST(%1 AS TEXT), ' ')", {S}),
    F(u"TRIM",       kString, S, u"LTRIM(RTRIM(CAST(%1 AS TEXT), ' '), ' ')", {S}),
    F(u"STARTSWITH", kString, B, u"(SUBSTR(CAST(%1 AS TEXT), 1, LENGTH(CAST(%2 AS TEXT))) = CAST(%2 AS TEXT))", {S, S}),
    F(u"ENDSWITH",   kString, B, u"(SUBSTR(RTRIM(CAST(%1 AS TEXT), ' '), (CASE WHEN (LENGTH(RTRIM(CAST(%1 AS TEXT), ' ')) - LENGTH(CAST(%2 AS TEXT))) < 0 THEN 1 ELSE LENGTH(RTRIM(CAST(%1 AS TEXT), ' ')) - LENGTH(CAST(%2 AS TEXT)) + 1 END), LENGTH(CAST(%2 AS TEXT))) = CAST(%2 AS TEXT))", {S, S}),
    F(u"CONTAINS",   kString, B, u"(STRPOS(CAST(%1 AS TEXT),CAST(%2 AS TEXT)) > 0)", {S, S}),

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

    // The split function, from the left only.
    Split(u"SPLIT_PART(%1, %2, %3)", u"", false),

    // Date functions, each date-part function followed by its formulas.
    DP(u"DATENAME", S, u"TO_CHAR(%2, '%1')", {DT}),
    DF(kDateName, Expression::DP_WEEK, u"CAST(FLOOR((7 + EXTRACT(DOY FROM %2) - 1 + EXTRACT(DOW FROM DATE_TRUNC('YEAR', %2))) / 7) AS TEXT)"),
    SOW(kDateName, Expression::DP_WEEK, u"CAST(FLOOR((7 + EXTRACT(DOY FROM %2) - 1 + (CAST(7 + EXTRACT(DOW FROM DATE_TRUNC('YEAR', %2)) - %3 AS BIGINT) % 7) ) / 7) AS TEXT)"),
    DP(u"DATEPART", I, u"CAST(EXTRACT(%1 FROM %2) AS INTEGER)", {DT}),
    DF(kDatePart, Expression::DP_WEEKDAY, u"(1 + CAST(EXTRACT(%1 FROM %2) AS INTEGER))"),
    DF(kDatePart, Expression::DP_WEEK, u"FLOOR((7 + EXTRACT(DOY FROM %2) - 1 + EXTRACT(DOW FROM DATE_TRUNC('YEAR', %2))) / 7)"),
    SOW(kDatePart, Expression::DP_WEEK, u"FLOOR((7 + EXTRACT(DOY FROM %2) - 1 + (CAST(7 + EXTRACT(DOW FROM DATE_TRUNC('YEAR', %2)) - %3 AS BIGINT) % 7)) / 7)"),
    F(u"YEAR",  kDate, I, u"CAST(EXTRACT(YEAR FROM %1) AS INTEGER)", {DT}),
    F(u"MONTH", kDate, I, u"CAST(EXTRACT(MONTH FROM %1) AS INTEGER)", {DT}),
    F(u"DAY",   kDate, I, u"CAST(EXTRACT(DAY FROM %1) AS INTEGER)", {DT}),
    DP(u"DATEPARSE", DT, u"TO_TIMESTAMP(%2, %1)", {S}),
    DP(u"DATEADD", DT, u"(%3 + %2 * INTERVAL '1 %1')", {I, DT}),
    DF(kDateAdd, Expression::DP_QUARTER, u"(%3 + %2 * 3 * INTERVAL '1 %1')"),
    DP(u"DATEDIFF", I, u"CAST( FLOOR(EXTRACT(EPOCH FROM CAST(%3 AS TIMESTAMP)) / 86400) - FLOOR(EXTRACT(EPOCH FROM CAST(%2 AS TIMESTAMP)) / 86400) AS BIGINT)", {DT, DT}),
    DF(kDateDiff, Expression::DP_YEAR, u"CAST( EXTRACT(YEAR FROM CAST(%3 AS TIMESTAMP)) - EXTRACT(YEAR FROM CAST(%2 AS TIMESTAMP)) AS BIGINT)"),
    DF(kDateDiff, Expression::DP_QUARTER, u"CAST( (4 * EXTRACT(YEAR FROM CAST(%3 AS TIMESTAMP)) + EXTRACT(QUARTER FROM CAST(%3 AS TIMESTAMP))) - (4 * EXTRACT(YEAR FROM CAST(%2 AS TIMESTAMP)) + EXTRACT(QUARTER FROM CAST(%2 AS TIMESTAMP))) AS BIGINT)"),
    DF(kDateDiff, Expression::DP_MONTH, u"CAST( (12 * EXTRACT(YEAR FROM CAST(%3 AS TIMESTAMP)) + EXTRACT(MONTH FROM CAST(%3 AS TIMESTAMP))) - (12 * EXTRACT(YEAR FROM CAST(%2 AS TIMESTAMP)) + EXTRACT(MONTH FROM CAST(%2 AS TIMESTAMP))) AS BIGINT)"),
    DF(kDateDiff, Expression::DP_WEEK, u"CAST( FLOOR(( (FLOOR(EXTRACT(EPOCH FROM CAST(%3 AS TIMESTAMP)) / 86400) - EXTRACT(DOW FROM CAST(%3 AS TIMESTAMP)) ) - (FLOOR(EXTRACT(EPOCH FROM CAST(%2 AS TIMESTAMP)) / 86400)- EXTRACT(DOW FROM CAST(%2 AS TIMESTAMP)) ) ) / 7) AS BIGINT)"),
    SOW(kDateDiff, Expression::DP_WEEK, u"CAST( FLOOR(( (FLOOR(EXTRACT(EPOCH FROM CAST(%3 AS TIMESTAMP)) / 86400) - (CAST(7 + EXTRACT(DOW FROM CAST(%3 AS TIMESTAMP)) - %4 AS BIGINT) % 7) ) - (FLOOR(EXTRACT(EPOCH FROM CAST(%2 AS TIMESTAMP)) / 86400) - (CAST(7 + EXTRACT(DOW FROM CAST(%2 AS TIMESTAMP)) - %4 AS BIGINT) % 7) ) ) / 7) AS BIGINT)"),
    DF(kDateDiff, Expression::DP_HOUR, u"CAST( FLOOR(EXTRACT(EPOCH FROM CAST(%3 AS TIMESTAMP)) / 3600) - FLOOR(EXTRACT(EPOCH FROM CAST(%2 AS TIMESTAMP)) / 3600) AS BIGINT)"),
    DF(kDateDiff, Expression::DP_MINUTE, u"CAST( FLOOR(EXTRACT(EPOCH FROM CAST(%3 AS TIMESTAMP)) / 60) - FLOOR(EXTRACT(EPOCH FROM CAST(%2 AS TIMESTAMP)) / 60) AS BIGINT)"),
    DF(kDateDiff, Expression::DP_SECOND, u"CAST( EXTRACT(EPOCH FROM CAST(%3 AS TIMESTAMP)) - EXTRACT(EPOCH FROM CAST(%2 AS TIMESTAMP)) AS BIGINT)"),
    DP(u"DATETRUNC", DT, u"DATE_TRUNC( '%1', CAST(%2 AS TIMESTAMP) )", {DT}),
    DF(kDateTrunc, Expression::DP_WEEK, u"(DATE_TRUNC( 'day', CAST(%2 AS TIMESTAMP) ) + (-EXTRACT(DOW FROM %2) * INTERVAL '1 DAY'))"),
    SOW(kDateTrunc, Expression::DP_WEEK, u"(DATE_TRUNC( 'day', CAST(%2 AS TIMESTAMP) ) + (-(CAST(7 + EXTRACT(DOW FROM %2) - %3 AS BIGINT) % 7) * INTERVAL '1 DAY'))"),
    DF(kDateTrunc, Expression::DP_QUARTER, u"CAST(TO_CHAR(CAST(%2 AS TIMESTAMP), 'YYYY-') || CAST((3*(EXTRACT(QUARTER FROM CAST(%2 AS TIMESTAMP))-1)+1) AS INTEGER) || '-01 00:00:00' AS TIMESTAMP)"),
    F(u"MAX",   kDate, DT, kMax2, {DT, DT}),
    F(u"MAX",   kDate, D,  kMax2, {D, D}),
    F(u"MIN",   kDate, DT, kMin2, {DT, DT}),
    F(u"MIN",   kDate, D,  kMin2, {D, D}),
    F0(u"TODAY", kDate, D,  u"CURRENT_DATE"),
    F0(u"NOW",   kDate, DT, u"CURRENT_TIMESTAMP"),

    // Aggregates: the formula, then the value over a single row.
    A(u"SUM",    R,  u"SUM(%1)", u"%1", R),
    A(u"SUM",    I,  u"SUM(%1)", u"%1", I),
    A(u"AVG",    R,  u"AVG(%1)", u"%1", R),
    A(u"STDEV",  R,  u"STDDEV(%1)", u"NULL", R),
    A(u"STDEVP", R,  u"(CASE WHEN COUNT(%1) = 1 THEN 0.0 WHEN COUNT(%1) > 0 THEN (STDDEV(%1) * SQRT(COUNT(%1) - 1) / SQRT(COUNT(%1)) ) ELSE NULL END)", kDeviationOne, R),
    A(u"VAR",    R,  u"VARIANCE(%1)", u"NULL", R),
    A(u"VARP",   R,  u"(CASE WHEN COUNT(%1) = 1 THEN 0.0 WHEN COUNT(%1) > 0 THEN POW(STDDEV(%1) * SQRT(COUNT(%1) - 1) / SQRT(COUNT(%1)), 2) ELSE NULL END)", kDeviationOne, R),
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

// REGEXP_MATCHES returns a set of arrays, so it is wrapped in a scalar subquery: no match becomes
// NULL, whereas a bare call in a select list would drop the row. Without the 'g' flag it returns
// at most one row, as such a subquery requires. With ([a-z]+)([0-9]+) on ab12, element 1 is ab and
// element 2 is 12; a pattern without groups puts the whole match in element 1. REGEXP_REPLACE does
// pass 'g', or only the first match would be replaced.
constexpr Entry k83Functions[] = {
    F(u"REGEXP_REPLACE",     kString, S, u"REGEXP_REPLACE(%1, %2, %3, 'g')", {S, S, S}),
    F(u"REGEXP_MATCH",       kString, B, u"(%1 ~ %2)", {S, S}),
    F(u"REGEXP_EXTRACT",     kString, S, u"(SELECT (REGEXP_MATCHES(%1, %2))[1])", {S, S}),
    F(u"REGEXP_EXTRACT_NTH", kString, S, u"(SELECT (REGEXP_MATCHES(%1, %2))[%3])", {S, S, I}),
};

// The second formula reverses the text, takes a token from the left and reverses that token back.
// For ab-cd and token -1, the reversed text is dc-ba, token -1 * -1 = 1 is dc, and the outer
// REVERSE gives cd. The delimiter is reversed as well, since one of several characters appears
// backwards in the reversed text.
constexpr Entry k90Functions[] = {
    // Replaces the base's split: a negative token number counts from the right.
    Split(u"SPLIT_PART(%1, %2, %3)", u"REVERSE(SPLIT_PART(REVERSE(%1), REVERSE(%2), %3*-1))", true),
};
// clang-format on

} // namespace

// PostgreSQLDialect's constructor adds these rows, so each dialect derived from it starts with
// them and their SQL has to suit the oldest server. Positions are clamped with INT4LARGER: MID
// reads a start of 0 as 1 and a negative length as 0. FIND with a start searches the tail and
// shifts the hit back: for a in banana from 3, the tail nana gives 2, and 2 + 3 - 1 = 4. No hit
// has its own branch, as the shift would turn 0 into 2.
FunctionTableEntries GetPostgreSQLFunctions() {
    return kFunctions;
}

// Only the regular expression rows, so a dialect needs the base table besides these.
FunctionTableEntries GetPostgreSQL83Functions() {
    return k83Functions;
}

// Holds the split row alone; the regular expression rows are not repeated here and have to come
// from GetPostgreSQL83Functions.
FunctionTableEntries GetPostgreSQL90Functions() {
    return k90Functions;
}
