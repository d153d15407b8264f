#pragma once
// One registration of a connector dialect's function table as plain data: a function (or aggregate, or
// date-part function), a date-part formula, its custom start-of-week variant, or a split function. A
// family's table is a static constexpr array of entries, one per line in registration order, built with
// the shorthands of FunctionTableRows and applied once by its dialect's constructor.

#include "platform/zyndata/Expression.h"
#include "platform/zyndata/FunctionRow.h"

#include <cstdint>
#include <span>
#include <string_view>

class BaseDialect;

struct FunctionTableEntry {
    enum Kind : std::uint8_t {
        // `row`: a function, aggregate or date-part function.
        Function,
        // `formula` replaces the date-part function's formula for one date function and part.
        DatepartFormula,
        // As DatepartFormula, for a week that does not start on the default day; the start of week is
        // the placeholder after the date arguments.
        CustomSOWFormula,
        // A split function, for feature flag 119 only: `formula` splits from the left, `rightFormula`
        // from the right (empty: no split from the right).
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

using FunctionTableEntries = std::span<const FunctionTableEntry>;

// The feature flag of the split functions.
inline constexpr int kSplitFunctionFeatureFlag = 119;

// Registers the entries on the dialect in their order; a split entry becomes the dialect's
// NativeSplitFunction, and only while the split feature flag is on.
void AddFunctionTableEntries(BaseDialect& dialect, FunctionTableEntries entries);

// Shorthands that keep a table one row per line: F(name, categories, result, formula, {args}[, replace]).
namespace FunctionTableRows {

inline constexpr Expression::Type B = Expression::ET_BOOL;
inline constexpr Expression::Type R = Expression::ET_REAL;
inline constexpr Expression::Type I = Expression::ET_INT;
inline constexpr Expression::Type S = Expression::ET_STRING;
inline constexpr Expression::Type DT = Expression::ET_DATETIME;
inline constexpr Expression::Type D = Expression::ET_DATE;

inline constexpr std::uint32_t kNumber = Expression::FC_NUMBER;
inline constexpr std::uint32_t kString = Expression::FC_STRING;
inline constexpr std::uint32_t kDate = Expression::FC_DATE;
inline constexpr std::uint32_t kConversion = Expression::FC_TYPE_CONVERSION;
inline constexpr std::uint32_t kLogical = Expression::FC_LOGICAL;
inline constexpr std::uint32_t kAggregate = Expression::FC_AGGREGATE;
inline constexpr std::uint32_t kOperator = Expression::FC_OPERATOR;
inline constexpr std::uint32_t kSystem = Expression::FC_SYSTEM;

inline constexpr std::u16string_view OR = Expression::OPFN_LOGICAL_OR;
inline constexpr std::u16string_view AND = Expression::OPFN_LOGICAL_AND;
inline constexpr std::u16string_view NOT = Expression::OPFN_LOGICAL_NOT;
inline constexpr std::u16string_view EQ = Expression::OPFN_EQUALS;
inline constexpr std::u16string_view NE = Expression::OPFN_NEQUAL;
inline constexpr std::u16string_view GT = Expression::OPFN_GREATER;
inline constexpr std::u16string_view LT = Expression::OPFN_LESS;
inline constexpr std::u16string_view GE = Expression::OPFN_GEQUAL;
inline constexpr std::u16string_view LE = Expression::OPFN_LEQUAL;
inline constexpr std::u16string_view PLUS = Expression::OPFN_PLUS;
inline constexpr std::u16string_view MINUS = Expression::OPFN_MINUS;
inline constexpr std::u16string_view MUL = Expression::OPFN_MULTIPLY;
inline constexpr std::u16string_view DIV = Expression::OPFN_DIVIDE;
inline constexpr std::u16string_view MOD = Expression::OPFN_MODULO;
inline constexpr std::u16string_view POW = Expression::OPFN_POWER;
inline constexpr std::u16string_view NUMBIN = Expression::SYSFN_NUMBIN;

constexpr FunctionTableEntry Of(const FunctionRow& row) {
    FunctionTableEntry e;
    e.row = row;
    e.replace = row.replace;
    return e;
}

template <std::size_t N>
constexpr FunctionTableEntry F(std::u16string_view name, std::uint32_t categories, Expression::Type result,
                               std::u16string_view formula, const Expression::Type (&args)[N],
                               bool replace = false) {
    return Of(Fn(name, categories, result, formula, args, replace));
}

constexpr FunctionTableEntry F0(std::u16string_view name, std::uint32_t categories, Expression::Type result,
                                std::u16string_view formula, bool replace = false) {
    return Of(Fn0(name, categories, result, formula, replace));
}

constexpr FunctionTableEntry A(std::u16string_view name, Expression::Type result, std::u16string_view formula,
                               std::u16string_view singleRow, Expression::Type arg, bool replace = false) {
    return Of(Agg(name, kAggregate, result, formula, singleRow, arg, replace));
}

template <std::size_t N>
constexpr FunctionTableEntry DP(std::u16string_view name, Expression::Type result,
                                std::u16string_view formula, const Expression::Type (&args)[N],
                                bool replace = false) {
    return Of(Datepart(name, result, formula, args, replace));
}

constexpr FunctionTableEntry Formula(FunctionTableEntry::Kind kind, Expression::DateFunction fn,
                                     Expression::DatePart part, std::u16string_view formula) {
    FunctionTableEntry e;
    e.kind = kind;
    e.dateFunction = fn;
    e.datePart = part;
    e.formula = formula;
    return e;
}

constexpr FunctionTableEntry DF(Expression::DateFunction fn, Expression::DatePart part,
                                std::u16string_view formula) {
    return Formula(FunctionTableEntry::DatepartFormula, fn, part, formula);
}

constexpr FunctionTableEntry SOW(Expression::DateFunction fn, Expression::DatePart part,
                                 std::u16string_view formula) {
    return Formula(FunctionTableEntry::CustomSOWFormula, fn, part, formula);
}

constexpr FunctionTableEntry Split(std::u16string_view left, std::u16string_view right, bool replace) {
    FunctionTableEntry e;
    e.kind = FunctionTableEntry::SplitFunction;
    e.formula = left;
    e.rightFormula = right;
    e.replace = replace;
    return e;
}

} // namespace FunctionTableRows
