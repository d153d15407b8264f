#pragma once
// The MySQL function tables as data: every registration of the 4.0 base dialect in its order (operators,
// number, conversion, logical and string functions, the split function, date construction and date
// parts, aggregates), and the rows the 4.1 dialect adds or replaces on top.

#include "connectors/common/FunctionTableEntry.h"

// The table of every MySQL dialect, registered by the 4.0 dialect's constructor.
FunctionTableEntries GetMySQLFunctions();
// Added by the 4.1 dialect: integer division, the 4.1 date and date-time conversions and DATEPARSE.
FunctionTableEntries GetMySQL41Functions();
