#pragma once
// The PostgreSQL function tables as data: every registration of the base dialect in its order (functions,
// date-part formulas and the split function), and the deltas the 8.3 and 9.0 dialects add on top.

#include "platform/zyndata/Expression.h"
#include "platform/zyndata/FunctionRow.h"

#include <cstdint>
#include <span>
#include <string_view>

struct PostgreSQLFunctionEntry {
    enum Kind : std::uint8_t {
        // `row`: a function, aggregate or date-part function.
        Function,
        // `formula` replaces the date-part function's formula for one date function and part.
        DatepartFormula,
        // As DatepartFormula, for a week that does not start on the default day; the start of week
        // is the placeholder after the date arguments.
        CustomSOWFormula,
        // A split function, registered only while feature flag 119 is on: `formula` splits from the
        // left, `rightFormula` from the right (empty: no split from the right).
        SplitFunction,
    };

    Kind kind = Function;
    FunctionRow row{};
    Expression::DateFunction dateFunction = Expression::DF_DATENAME;
    Expression::DatePart datePart = Expression::DP_YEAR;
    std::u16string_view formula;
    std::u16string_view rightFormula;
    bool replace = false;
};

using PostgreSQLFunctionEntries = std::span<const PostgreSQLFunctionEntry>;

// The feature flag of the split function: the dialects register their split functions, and the
// connections switch the split capabilities, only while it is on.
inline constexpr int kSplitFunctionFeatureFlag = 119;

// The table of every PostgreSQL dialect, registered by the base dialect's constructor.
PostgreSQLFunctionEntries GetPostgreSQLFunctions();
// Added by the 8.3 dialect (and so by 9.0): the regular-expression functions.
PostgreSQLFunctionEntries GetPostgreSQL83Functions();
// Added by the 9.0 dialect: the split function that also counts from the right.
PostgreSQLFunctionEntries GetPostgreSQL90Functions();
