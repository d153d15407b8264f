#pragma once
// The program's whole run: start-up components, parsing, execution, and the mapping of every outcome
// to a console text and an exit code (0 success, 1 a refused command line, -1 a failed start-up or
// execution).

#include "platform/zyncore/TString.h"

namespace DataSync {

// argv as main receives it, decoded as UTF-8; the password values in it are wiped right away.
int RunCommandProgram(int argc, char** argv);

// Inside a catch block: the final line for the exception being handled (command message 69 for the
// client's exceptions, 70 for standard ones, 71 for anything else, the platform's included).
TString DescribeCurrentFailure();

} // namespace DataSync
