#pragma once
// The program's whole run: start-up components, parsing, execution, and the mapping of every outcome
// to a console text and an exit code (0 success, 1 a refused command line, -1 a failed start-up or
// execution).

namespace DataSync {

// argv as main receives it, decoded as UTF-8; the password values in it are wiped right away.
int RunCommandProgram(int argc, char** argv);

} // namespace DataSync
