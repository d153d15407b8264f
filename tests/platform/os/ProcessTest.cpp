/*
 * Checks the process helpers on the running test binary and on programs it starts: module path,
 * elevation, launching and immediate termination. Most checks look at the returned value and errno
 * together, because success has to clear an old error and failure has to leave its cause. The
 * launch test writes a shell script that describes itself in a file, and the parent polls for that
 * file, since a detached program cannot be waited for as a child.
 */
#include "platform/os/Process.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadLine(const fs::path& p) {
    std::ifstream in(p);
    std::string line;
    std::getline(in, line);
    return line;
}

// Gives up after 500 rounds of 10 ms, about 5 seconds plus overhead. An empty file does not count,
// as it may still be waiting for its content.
bool WaitForFile(const fs::path& p) {
    for (int i = 0; i < 500; ++i) {
        if (fs::exists(p) && fs::file_size(p) > 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

TEST(Process, ModuleFileNameFollowsTheWindowsBufferRules) {
    const std::string expected = fs::read_symlink("/proc/self/exe").string();
    // Filled with x so that a missing terminator or a write past the given size shows up.
    std::vector<char16_t> buffer(1024, u'x');
    errno = ERANGE;
    const std::uint32_t length = os::GetModuleFileName(buffer.data(), 1024);
    EXPECT_EQ(errno, 0) << "success clears a stale last error";
    ASSERT_EQ(length, expected.size());
    EXPECT_EQ(TString(buffer.data()).toUtf8(), expected);

    std::fill(buffer.begin(), buffer.end(), u'x');
    errno = 0;
    // A size of 5 leaves room for 4 characters and the zero; the return value is the buffer size,
    // not the number of characters copied.
    EXPECT_EQ(os::GetModuleFileName(buffer.data(), 5), 5u);
    EXPECT_EQ(errno, os::kErrorInsufficientBuffer);
    EXPECT_EQ(TString(buffer.data()).toUtf8(), expected.substr(0, 4)) << "cut and zero-terminated";
    EXPECT_EQ(buffer[5], u'x') << "nothing written past the buffer";

    // For a path of n characters, sizes n and n + 1 both return n. Only errno tells the cut result
    // from the complete one.
    const auto exact = static_cast<std::uint32_t>(expected.size());
    EXPECT_EQ(os::GetModuleFileName(buffer.data(), exact), exact) << "no room for the zero";
    EXPECT_EQ(errno, os::kErrorInsufficientBuffer);
    EXPECT_EQ(os::GetModuleFileName(buffer.data(), exact + 1), exact);
    EXPECT_EQ(errno, 0);
}

TEST(Process, ElevationIsTheEffectiveRootUserUnlessTheTestSwitchDecides) {
    {
        ScopedEnv unset("ZYN_TEST_ELEVATED", std::nullopt);
        EXPECT_EQ(os::IsProcessElevated(), ::geteuid() == 0);
    }
    {
        ScopedEnv on("ZYN_TEST_ELEVATED", "1");
        EXPECT_TRUE(os::IsProcessElevated());
    }
    {
        ScopedEnv off("ZYN_TEST_ELEVATED", "0");
        EXPECT_FALSE(os::IsProcessElevated());
    }
    // A value other than 0 or 1, here "yes", leaves the decision to the effective user id.
    ScopedEnv other("ZYN_TEST_ELEVATED", "yes");
    EXPECT_EQ(os::IsProcessElevated(), ::geteuid() == 0);
}

TEST(Process, ShellExecuteStartsTheProgramDetachedWithQuietStreams) {
    TempDir dir("zynspawn");
    // The script writes to a .tmp name and then renames it, so the poll cannot see a half-written
    // report. The space in the program's name checks that the path is passed on as one piece.
    const fs::path report = dir / "report";
    // Reports its own session, whether it leads it, and where its standard streams point.
    const fs::path program =
        dir.WriteFile("my program", "#!/bin/sh\n"
                                    "printf '%s %s %s %s\\n' \"$(ps -o sid= -p $$ | tr -d ' ')\" \"$$\" "
                                    "\"$(readlink /proc/$$/fd/0)\" \"$(readlink /proc/$$/fd/1)\" > '" +
                                        report.string() + ".tmp'\nmv '" + report.string() + ".tmp' '" +
                                        report.string() + "'\n");
    fs::permissions(program, fs::perms::owner_all);

    errno = EINVAL;
    ASSERT_EQ(os::ShellExecuteOpen(TString::fromUtf8(program.string())), os::kShellExecuteSucceeded);
    EXPECT_EQ(errno, 0);
    ASSERT_TRUE(WaitForFile(report));
    std::istringstream fields(ReadLine(report));
    std::string sid, pid, in, out;
    fields >> sid >> pid >> in >> out;
    // A session's id is the process id of its leader, so equal numbers mean the program leads its
    // own session.
    EXPECT_EQ(sid, pid) << "a session of its own";
    EXPECT_EQ(in, "/dev/null");
    EXPECT_EQ(out, "/dev/null");
}

TEST(Process, ShellExecuteFailuresGiveTheirCodeAndTheCause) {
    TempDir dir("zynspawn");
    const fs::path plain = dir.WriteFile("plain.txt", "text");
    struct Case {
        fs::path path;
        int result;
        int error;
    };
    // A missing file and a path that runs through a regular file share one result code; errno
    // still tells ENOENT from ENOTDIR.
    std::vector<Case> cases = {
        {dir / "missing", os::kShellExecuteFileNotFound, ENOENT },
        {plain / "below", os::kShellExecuteFileNotFound, ENOTDIR},
        {dir.Path(),      os::kShellExecuteAccessDenied, EACCES }
    };
    if (::geteuid() != 0)
        cases.push_back({plain, os::kShellExecuteAccessDenied, EACCES});
    for (const Case& c : cases) {
        // Cleared each round so that the previous case's error cannot satisfy this one.
        errno = 0;
        EXPECT_EQ(os::ShellExecuteOpen(TString::fromUtf8(c.path.string())), c.result) << c.path;
        EXPECT_EQ(errno, c.error) << c.path;
    }
}

TEST(ProcessDeathTest, TerminateEndsAtOnceWithTheCodeAfterTheHook) {
    // EXPECT_EXIT runs its statement in a child process, so the hook has to be set beforehand. The
    // hook uses ::write, which needs no flush before the process ends; 8 is the length of its
    // text.
    os::SetBeforeTerminateHook([] { ::write(STDERR_FILENO, "hook ran", 8); });
    EXPECT_EXIT(os::TerminateCurrentProcess(9), ::testing::ExitedWithCode(9), "hook ran");
    os::SetBeforeTerminateHook(nullptr);
}
