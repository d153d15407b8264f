#pragma once
// The Aster nCluster function tables as data: the base dialect's rows and date-part formulas, and the
// rows the 4.6 dialect adds on top.

#include "connectors/common/FunctionTableEntry.h"

FunctionTableEntries GetAsterNClusterFunctions();
FunctionTableEntries GetAsterNCluster46Functions();
