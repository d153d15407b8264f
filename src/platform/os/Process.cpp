/*
 * Wraps the Linux ways of asking about and controlling the running process in calls shaped like
 * their Windows counterparts. The path and start calls report in two ways at once: a return value
 * in the Windows style and the cause in errno. The hook run by TerminateCurrentProcess is the
 * shared state here, held in an atomic so that one thread may set it while another ends the
 * process.
 */
#include "platform/os/Process.h"

#include "platform/zyncore/Log.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace os {
namespace {

std::atomic<void (*)()> s_beforeTerminate{nullptr};

// The link target of /proc/self/exe; a program file replaced while running reads "<path> (deleted)".
bool ReadProgramPath(std::string& path) {
    std::string buffer(256, '\0');
    // readlink neither terminates its result nor reports truncation, so a result that fills the
    // buffer counts as cut. A path of 300 bytes fills 256, the buffer doubles to 512, and the
    // second read is accepted.
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (static_cast<std::size_t>(n) < buffer.size()) {
            path.assign(buffer.data(), static_cast<std::size_t>(n));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    constexpr std::string_view kDeleted = " (deleted)";
    struct stat st {};
    // The suffix goes only when no file has that full name, so a program really named with it
    // keeps its name.
    if (path.ends_with(kDeleted) && ::stat(path.c_str(), &st) != 0)
        path.resize(path.size() - kDeleted.size());
    return true;
}

// Errors outside these groups, such as ENOEXEC for a file that is no program, end as
// kShellExecuteNoAssociation.
int ShellExecuteResult(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return kShellExecuteFileNotFound;
    case EACCES:
    case EPERM:
        return kShellExecuteAccessDenied;
    case ENOMEM:
    case EAGAIN:
        return kShellExecuteOutOfMemory;
    default:
        return kShellExecuteNoAssociation;
    }
}

} // namespace

std::uint32_t GetModuleFileName(char16_t* buffer, std::uint32_t size) {
    std::string utf8;
    if (!ReadProgramPath(utf8))
        return 0;
    const TString path = TString::fromUtf8(utf8);
    if (size == 0 || !buffer) {
        errno = kErrorInsufficientBuffer;
        return 0;
    }
    // Strictly less, since the zero needs a place: a path of 10 characters fits a size of 11,
    // while a size of 10 stores 9 characters and returns 10.
    if (path.size() < size) {
        std::copy(path.str().begin(), path.str().end(), buffer);
        buffer[path.size()] = u'\0';
        errno = 0;
        return static_cast<std::uint32_t>(path.size());
    }
    std::copy_n(path.str().begin(), size - 1, buffer);
    buffer[size - 1] = u'\0';
    errno = kErrorInsufficientBuffer;
    return size;
}

bool IsProcessElevated() {
    // Values other than 0 and 1 fall through to the real user check.
    if (const char* forced = std::getenv("ZYN_TEST_ELEVATED")) {
        if (std::strcmp(forced, "1") == 0)
            return true;
        if (std::strcmp(forced, "0") == 0)
            return false;
    }
    return ::geteuid() == 0;
}

int ShellExecuteOpen(const TString& path) {
    const std::string program = path.toUtf8();
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    // Signals this process ignores or blocks would otherwise stay so in the started program.
    sigset_t none;
    sigset_t defaults;
    ::sigemptyset(&none);
    ::sigemptyset(&defaults);
    for (const int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGCHLD})
        ::sigaddset(&defaults, signal);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes,
                               POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawn returns its error instead of setting errno, and takes the path as it stands
    // without searching PATH.
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    errno = error;
    return error == 0 ? kShellExecuteSucceeded : ShellExecuteResult(error);
}

void SetBeforeTerminateHook(void (*hook)()) {
    s_beforeTerminate = hook;
}

bool TerminateCurrentProcess(int exitCode) {
    // The hook runs before the log flush, so lines it logs are still written.
    if (auto* hook = s_beforeTerminate.load())
        hook();
    // _exit skips the stream destructors, so the log's buffered lines would be lost.
    LogFlush();
    ::_exit(exitCode);
}

} // namespace os
