#pragma once
// The ParAccel function tables as data: the base dialect's rows and date-part formulas (INT of a
// string, which goes through the dialect's own conversions, is registered by the dialect between the
// two halves), the 3.5 dialect's date-part formulas and the 4.0 dialect's rows.

#include "connectors/common/FunctionTableEntry.h"

// The base table up to INT of a real, and the rows after INT of a string.
FunctionTableEntries GetParAccelFunctions();
FunctionTableEntries GetParAccelFunctionsAfterIntOfString();
FunctionTableEntries GetParAccel35Functions();
FunctionTableEntries GetParAccel40Functions();
