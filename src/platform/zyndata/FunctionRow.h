#pragma once
// One row of a dialect's function table as plain data, so a connector's table is a static constexpr
// array, one row per line, applied once when its dialect is built (BaseDialect::AddFunctionRows).

#include "platform/zyndata/Expression.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

struct FunctionRow {
    enum Kind : std::uint8_t {
        // %1..%n are the arguments.
        Plain,
        // As Plain, plus singleRow: the aggregate's value over one row.
        Aggregate,
        // %1 is the date-part word (FormatDatepart), %2.. the arguments.
        Datepart,
    };

    std::u16string_view name;
    std::uint32_t categories = 0;
    Expression::Type result = Expression::ET_UNKNOWN;
    std::u16string_view formula;
    std::array<Expression::Type, 4> args{};
    std::uint8_t arity = 0;
    // Set: replaces an earlier row with the same name and argument types.
    bool replace = false;
    Kind kind = Plain;
    std::u16string_view singleRow;
};

using FunctionRows = std::span<const FunctionRow>;

// Row builders that keep a table readable: Fn(name, categories, result, formula, {args...}).
template <std::size_t N>
constexpr FunctionRow Fn(std::u16string_view name, std::uint32_t categories, Expression::Type result,
                         std::u16string_view formula, const Expression::Type (&args)[N],
                         bool replace = false) {
    static_assert(N <= 4, "at most four arguments");
    FunctionRow row;
    row.name = name;
    row.categories = categories;
    row.result = result;
    row.formula = formula;
    for (std::size_t i = 0; i < N; ++i)
        row.args[i] = args[i];
    row.arity = static_cast<std::uint8_t>(N);
    row.replace = replace;
    return row;
}

constexpr FunctionRow Fn0(std::u16string_view name, std::uint32_t categories, Expression::Type result,
                          std::u16string_view formula, bool replace = false) {
    FunctionRow row;
    row.name = name;
    row.categories = categories;
    row.result = result;
    row.formula = formula;
    row.replace = replace;
    return row;
}

constexpr FunctionRow Agg(std::u16string_view name, std::uint32_t categories, Expression::Type result,
                          std::u16string_view formula, std::u16string_view singleRow, Expression::Type arg,
                          bool replace = false) {
    const Expression::Type args[] = {arg};
    FunctionRow row = Fn(name, categories, result, formula, args, replace);
    row.kind = FunctionRow::Aggregate;
    row.singleRow = singleRow;
    return row;
}

template <std::size_t N>
constexpr FunctionRow Datepart(std::u16string_view name, Expression::Type result, std::u16string_view formula,
                               const Expression::Type (&args)[N], bool replace = false) {
    FunctionRow row = Fn(name, 0, result, formula, args, replace);
    row.kind = FunctionRow::Datepart;
    return row;
}
