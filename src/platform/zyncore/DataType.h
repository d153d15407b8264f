#pragma once
// The local type of a column or value, by the numbers every data-layer caller uses.

enum DataType : int {
    DT_INTEGER = 0, // 64-bit signed
    DT_REAL = 1,    // double, optionally with a decimal precision and scale
    DT_STRING = 2,  // UTF-16 text with a collation
    DT_DATETIME = 3,
    DT_BOOLEAN = 4,
    DT_DATE = 5,
    // 6 is reserved and has no values.
    DT_UNKNOWN = 7,
};
