#pragma once
// The Redshift function table as a delta on the PostgreSQL one: the registrations it leaves out, the
// ones whose formula it writes its own way (same name, categories and types), and the three it adds.
// Applied to the PostgreSQL table in that table's order, it gives the Redshift dialect's table.

#include "connectors/common/FunctionTableEntry.h"

#include <vector>

struct RedShiftFunctionDelta {
    // PostgreSQL registrations Redshift does not have (only their keys count).
    FunctionTableEntries removed;
    // Same key as a PostgreSQL registration, another formula.
    FunctionTableEntries replaced;
    // ISDATE, right after the PostgreSQL table's last ISNULL.
    FunctionTableEntries addedAfterIsNull;
    // The day-difference formulas, right after the DATEDIFF date-part function.
    FunctionTableEntries addedAfterDateDiff;
};

const RedShiftFunctionDelta& GetRedShiftFunctionDelta();

// The whole table: the PostgreSQL base table with the delta applied, built once.
FunctionTableEntries GetRedShiftFunctions();

// Whether two entries register the same thing: a function's name and argument types, a date-part
// formula's kind, date function and part, or the split function.
bool SameFunctionTableKey(const FunctionTableEntry& a, const FunctionTableEntry& b);
