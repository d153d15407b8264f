#pragma once
// The Teradata OLAP connections a user can choose from: those the installed OLAP provider defines.
// No such provider exists on this system, so there are none.

#include "platform/zyncore/TString.h"

#include <vector>

class TeradataOLAPConnectionHelpers {
public:
    static std::vector<TString> EnumeratePossibleConnections() { return {}; }
};
