/*
 * Forks and executes a program with arguments and an environment built from scratch, and keeps the
 * parent's ends of two pipes: one feeds the child's standard input, the other collects its
 * standard output. Wait closes the input, drains the output to its end and then reaps the child,
 * and it resets m_pid so that the destructor leaves a finished child alone. The two queries read
 * /proc by that pid, so they need a child that has not been reaped.
 */
#include "ProgramProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace DataSyncTests {

namespace {
#if defined(__aarch64__)
// The number of read(2) as /proc/<pid>/syscall prints it, in decimal; it differs between
// architectures.
constexpr const char* kReadSyscall = "63";
#else
constexpr const char* kReadSyscall = "0";
#endif
} // namespace

ProgramProcess::ProgramProcess(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments,
                               const std::map<std::string, std::string>& environment) {
    // A child that ends before taking its input must not kill the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    // The child keeps just the copies dup2 makes, which lack the close-on-exec flag. A write end
    // left open in a child would keep that child from seeing the end of its input.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");

    std::vector<std::string> argvText{program.string()};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envText;
    for (const auto& [name, value] : environment)
        envText.push_back(name + "=" + value);
    // These pointers refer into argvText and envText, so those must not grow from here on.
    // Building them before fork also spares the child any allocation, which can deadlock when the
    // parent has other threads.
    std::vector<char*> argv;
    for (auto& a : argvText)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    m_pid = fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            dup2(devNull, STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails; _exit skips the exit handlers and stream buffers
        // inherited from the test.
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    m_input = in[1];
    m_output = out[0];
}

ProgramProcess::~ProgramProcess() {
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        Wait();
    }
}

void ProgramProcess::WriteInput(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(m_input, text.data() + done, text.size() - done);
        if (n <= 0)
            return; // the child stopped reading; what it did is in its output and exit code
        done += static_cast<std::size_t>(n);
    }
}

void ProgramProcess::CloseInput() {
    if (m_input >= 0)
        close(m_input);
    m_input = -1;
}

ProgramResult ProgramProcess::Wait() {
    CloseInput();
    ProgramResult result;
    char buffer[4096];
    ssize_t n = 0;
    // The output is drained before waitpid because a child blocked on a full pipe would never
    // exit.
    while ((n = read(m_output, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            result.output.append(buffer, static_cast<std::size_t>(n));
    close(m_output);
    m_output = -1;
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    // A child killed by SIGKILL (9) gives 137, the way a shell reports it.
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.exitCode = 128 + WTERMSIG(status);
    return result;
}

std::string ProgramProcess::ReadCommandLine() const {
    std::ifstream file("/proc/" + std::to_string(m_pid) + "/cmdline", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool ProgramProcess::WaitUntilReadingInput(int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream file("/proc/" + std::to_string(m_pid) + "/syscall");
        std::string number;
        std::string firstArgument;
        // The first field is the system call's number, the second its first argument (the descriptor).
        if (file >> number >> firstArgument && number == kReadSyscall && firstArgument == "0x0")
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment, const std::string& input) {
    ProgramProcess process(program, arguments, environment);
    process.WriteInput(input);
    return process.Wait();
}

} // namespace DataSyncTests
