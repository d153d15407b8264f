#pragma once
// Keeps passwords given on the command line out of sight: their bytes are overwritten in the
// process's own argument memory (so ps and /proc/<pid>/cmdline no longer show them), and the value
// "-" reads the password from standard input instead.

#include "platform/zyncore/TString.h"

namespace DataSync {

// Overwrites the value bytes of every "--password=" and "--proxyPassword=" argument (any letter case).
void WipeSecretArguments(int argc, char** argv);

// The value itself, or for "-" one line read from standard input, without echo when it is a terminal.
TString ResolveSecretValue(const TString& parameterName, const TString& value);

} // namespace DataSync
