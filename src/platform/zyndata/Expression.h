#pragma once
// Codes and names of the calculation language that dialects translate: expression types, date
// functions and parts, start of week, function categories, and the operator and system-function names.

#include <cstdint>
#include <string_view>

class Expression {
public:
    // Argument and result types of function-table rows.
    enum Type : int {
        ET_UNKNOWN = 0,
        ET_BOOL = 1,
        ET_REAL = 2,
        ET_INT = 3,
        ET_STRING = 4,
        ET_DATETIME = 5,
        ET_DATE = 6,
        // A text of SQL handed through unchanged: the template argument of the RAWSQL functions.
        ET_RAWSQL = 7,
        // A constant real parameter, such as the fraction of PERCENTILE.
        ET_CONST_REAL = 12,
    };

    enum DateFunction : int {
        DF_DATENAME = 0,
        DF_DATEPART = 1,
        DF_DATEADD = 2,
        DF_DATEDIFF = 3,
        DF_DATETRUNC = 4
    };

    enum DatePart : int {
        DP_YEAR = 0,
        DP_QUARTER = 1,
        DP_MONTH = 2,
        DP_DAYOFYEAR = 3,
        DP_DAY = 4,
        DP_WEEKDAY = 5,
        DP_WEEK = 6,
        DP_HOUR = 7,
        DP_MINUTE = 8,
        DP_SECOND = 9,
    };
    static constexpr int kDatePartCount = 10;

    // Sunday 0 to Saturday 6; the default week starts on Sunday.
    enum DateStartOfWeek : int {
        DSW_INVALID = -1,
        DSW_SUNDAY = 0,
        DSW_MONDAY = 1,
        DSW_TUESDAY = 2,
        DSW_WEDNESDAY = 3,
        DSW_THURSDAY = 4,
        DSW_FRIDAY = 5,
        DSW_SATURDAY = 6,
        DSW_DEFAULT = DSW_SUNDAY,
    };

    // Function categories: a bit set on every function-table row.
    enum Category : std::uint32_t {
        FC_NUMBER = 1,
        FC_STRING = 2,
        FC_DATE = 4,
        FC_TYPE_CONVERSION = 8,
        FC_LOGICAL = 16,
        FC_AGGREGATE = 32,
        FC_OPERATOR = 64,
        FC_SYSTEM = 128,
    };

    // Operator and system-function names, as function-table rows and function calls carry them.
    static constexpr std::u16string_view OPFN_LOGICAL_OR = u"||";
    static constexpr std::u16string_view OPFN_LOGICAL_AND = u"&&";
    static constexpr std::u16string_view OPFN_LOGICAL_NOT = u"!";
    static constexpr std::u16string_view OPFN_EQUALS = u"==";
    static constexpr std::u16string_view OPFN_NEQUAL = u"!=";
    static constexpr std::u16string_view OPFN_GREATER = u">";
    static constexpr std::u16string_view OPFN_LESS = u"<";
    static constexpr std::u16string_view OPFN_GEQUAL = u">=";
    static constexpr std::u16string_view OPFN_LEQUAL = u"<=";
    static constexpr std::u16string_view OPFN_PLUS = u"+";
    static constexpr std::u16string_view OPFN_MINUS = u"-";
    static constexpr std::u16string_view OPFN_MULTIPLY = u"*";
    static constexpr std::u16string_view OPFN_DIVIDE = u"/";
    static constexpr std::u16string_view OPFN_MODULO = u"%";
    static constexpr std::u16string_view OPFN_POWER = u"^";
    static constexpr std::u16string_view SYSFN_NUMBIN = u"__NUMBIN";
    static constexpr std::u16string_view SYSFN_IN_SET = u"__IN_SET";
    static constexpr std::u16string_view SYSFN_NOT_IN_SET = u"__NOT_IN_SET";
    static constexpr std::u16string_view SYSFN_AGGREGATE = u"__AGGREGATE";
    static constexpr std::u16string_view SYSFN_DISAGGREGATE = u"__DISAGGREGATE";
    // Pass-through SQL: the first argument is a template whose %1..%n take the other arguments.
    static constexpr std::u16string_view RAWSQL_PREFIX = u"RAWSQL";
    static constexpr std::u16string_view RAWSQL_STR = u"RAWSQL_STR";

    static constexpr bool IsValidType(int t) {
        return (t >= ET_BOOL && t <= ET_RAWSQL) || t == ET_CONST_REAL;
    }
};
