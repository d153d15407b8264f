#pragma once
// The platform's application options from a command line: arguments "-Name=Value" or "--Name=Value"
// (a bare "-Name" is the switch "true"), names without regard to case. The sync client passes none.

#include "platform/zyncore/AppOptions.h"
#include "platform/zyncore/TString.h"

#include <vector>

class VeltaraCmdLine {
public:
    // The options of the arguments; each argument that is no option adds a text to errors. No
    // arguments (argc 0 or no argv) give an empty map and no error.
    static AppOptions::Map ParseCmdLine(int argc, const char16_t* const* argv, std::vector<TString>& errors);
};

// The option's value, empty when absent.
TString GetOptionValue(const AppOptions::Map& options, const TString& name);
