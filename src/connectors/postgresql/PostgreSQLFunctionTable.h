#pragma once
// The PostgreSQL function tables as data: every registration of the base dialect in its order (functions,
// date-part formulas and the split function), and the deltas the 8.3 and 9.0 dialects add on top.

#include "connectors/common/FunctionTableEntry.h"

// The table of every PostgreSQL dialect, registered by the base dialect's constructor.
FunctionTableEntries GetPostgreSQLFunctions();
// Added by the 8.3 dialect (and so by 9.0): the regular-expression functions.
FunctionTableEntries GetPostgreSQL83Functions();
// Added by the 9.0 dialect: the split function that also counts from the right.
FunctionTableEntries GetPostgreSQL90Functions();
