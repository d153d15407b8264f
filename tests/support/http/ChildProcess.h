#pragma once
// Child programs of the test support (the openssl tool, proxy daemons): started with no input and their
// output in a file.

#include <string>
#include <sys/types.h>
#include <vector>

namespace standin {

// PATH first, then the system folders that daemons live in (often left out of PATH); throws when the
// program is not installed.
std::string FindProgram(const std::string& name);

// Starts the program (looked up by FindProgram) with standard input /dev/null and standard output and
// error written to the file. In its own process group when asked, so that it and its children can be
// ended together.
pid_t SpawnProgram(std::vector<std::string> arguments, const std::string& outputFile, bool ownProcessGroup);

// Runs a program to its end; throws with its output unless it exits with 0.
void RunProgram(const std::vector<std::string>& arguments, const std::string& outputFile);

// The whole content of a file; empty when it cannot be read.
std::string ReadTextFile(const std::string& path);

} // namespace standin
