#pragma once
// Runs the real program in a child process with a clean environment, feeding its standard input and
// collecting its standard output and exit status.

#include <filesystem>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace DataSyncTests {

struct ProgramResult {
    int exitCode = -1000; // the low 8 bits a parent sees, so -1 arrives as 255
    std::string output;
};

class ProgramProcess {
public:
    // Starts the program; standard input stays open until CloseInput.
    ProgramProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::map<std::string, std::string>& environment);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    pid_t GetPid() const { return m_pid; }
    void WriteInput(const std::string& text);
    void CloseInput();
    // Closes the input, reads all output and reaps the child.
    ProgramResult Wait();

    // What /proc/<pid>/cmdline shows of the running child, NUL separators as they are.
    std::string ReadCommandLine() const;
    // True once the child sits in read(2) on its standard input (false after the time limit).
    bool WaitUntilReadingInput(int timeoutMs) const;

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
};

// Runs the program to its end with the given standard input.
ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment,
                         const std::string& input = {});

} // namespace DataSyncTests
