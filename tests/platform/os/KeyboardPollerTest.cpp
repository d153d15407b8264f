/*
 * Checks single-key input from a pipe, from input that has ended and from a pseudo-terminal, and
 * the monotonic clock used to time the waits. Standard input is a resource of the whole process,
 * so the pipe tests swap it for a scope, while the terminal test works in a forked child that may
 * also die by a signal. There the parent plays the user at the other end and compares the terminal
 * settings before, during and after the child's life.
 */
#include "platform/os/KeyboardPoller.h"

#include "platform/os/MonotonicClock.h"
#include "platform/os/Process.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Puts a descriptor (or nothing, for -1) on standard input for the scope, and the old one back after.
class StdinReplacement {
public:
    // The copy is taken first, because both branches below give up the original descriptor 0.
    // While input is closed, the next descriptor opened would get number 0.
    explicit StdinReplacement(int fd) : m_saved(::dup(STDIN_FILENO)) {
        if (fd >= 0)
            ::dup2(fd, STDIN_FILENO);
        else
            ::close(STDIN_FILENO);
    }
    ~StdinReplacement() {
        ::dup2(m_saved, STDIN_FILENO);
        ::close(m_saved);
    }

private:
    int m_saved;
};

std::int64_t MillisecondsOf(const std::function<void()>& action) {
    const std::int64_t start = os::MonotonicMilliseconds();
    action();
    return os::MonotonicMilliseconds() - start;
}

TEST(KeyboardPoller, PipeDeliversEachKeyAndEndsWhenClosed) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Declared before the poller, so the poller is destroyed while the pipe is still on standard
    // input. The extra read end can be closed at once, since descriptor 0 keeps the pipe open.
    StdinReplacement stdinPipe(fds[0]);
    ::close(fds[0]);
    os::KeyboardPoller poller;

    EXPECT_FALSE(poller.KeyHit(0));
    // Both keys arrive in one write, so the poller must hand them out one by one and not lose the
    // second.
    ASSERT_EQ(::write(fds[1], "qX", 2), 2);
    ASSERT_TRUE(poller.KeyHit(1000));
    EXPECT_TRUE(poller.KeyHit(0)) << "a key stays waiting until it is read";
    EXPECT_EQ(poller.GetChar(), 'q');
    ASSERT_TRUE(poller.KeyHit(1000));
    EXPECT_EQ(poller.GetChar(), 'X');
    EXPECT_FALSE(poller.KeyHit(0));

    ::close(fds[1]);
    // With the only write end closed, the pipe reports end of file, which must not be taken for a
    // key.
    EXPECT_FALSE(poller.KeyHit(100));
    EXPECT_TRUE(poller.HasInputEnded());
    EXPECT_EQ(poller.GetChar(), -1);
}

TEST(KeyboardPoller, EndedInputNeverReportsAKeyAndWaitsOutTheTimeOut) {
    const int devNull = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(devNull, 0);
    for (const int fd : {devNull, -1}) {
        SCOPED_TRACE(fd < 0 ? "no standard input" : "/dev/null");
        StdinReplacement replacement(fd);
        os::KeyboardPoller poller;
        // Ended input is readable at once, so a plain poll would return immediately and a caller's
        // loop would spin. Each pass must still last about 60 ms; the bound of 55 allows for timer
        // rounding.
        for (int pass = 0; pass < 3; ++pass) {
            bool hit = true;
            EXPECT_GE(MillisecondsOf([&] { hit = poller.KeyHit(60); }), 55) << "pass " << pass;
            EXPECT_FALSE(hit);
        }
        EXPECT_TRUE(poller.HasInputEnded());
        EXPECT_EQ(poller.GetChar(), -1);
    }
    ::close(devNull);
}

// How the child that holds the terminal ends.
enum class Ending { Destructor, Exit, Interrupt, Terminate, TerminateCurrentProcess };

// Exactly one of the two results applies: a non-zero signal means death by that signal, and zero
// means that the exit code is compared.
struct TerminalCase {
    const char* name;
    Ending ending;
    int exitCode; // when the child exits normally
    int signal;   // when it dies by a signal
};

class KeyboardPollerTerminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(KeyboardPollerTerminal, TurnsOffLineModeAndEchoAndRestoresTheTerminal) {
    const TerminalCase& c = GetParam();
    // The master side acts as keyboard and screen, the slave side as the child's terminal.
    // O_NOCTTY keeps the pair from becoming the controlling terminal of the test process.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
    ASSERT_TRUE(before.c_lflag & ICANON);
    ASSERT_TRUE(before.c_lflag & ECHO);

    // The two pipes keep both processes in step: the child reports that the poller exists, then
    // which key it read, and waits on "go" before it ends, so the parent can look at the changed
    // terminal in between.
    int report[2];
    int go[2];
    ASSERT_EQ(::pipe(report), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(slave, STDIN_FILENO);
        // Created on the heap so that the destructor runs only in the Destructor case; the other
        // endings must restore the terminal without it.
        auto* poller = new os::KeyboardPoller();
        char ready = 'r';
        (void)::write(report[1], &ready, 1);
        const char key = poller->KeyHit(5000) ? static_cast<char>(poller->GetChar()) : '-';
        (void)::write(report[1], &key, 1);
        char proceed = 0;
        (void)::read(go[0], &proceed, 1);
        // A signal that fails to end the child leads to exit code 99, which no case expects.
        switch (c.ending) {
        case Ending::Destructor:
            delete poller;
            ::_exit(3);
        case Ending::Exit:
            std::exit(4);
        case Ending::Interrupt:
            ::raise(SIGINT);
            break;
        case Ending::Terminate:
            ::raise(SIGTERM);
            break;
        case Ending::TerminateCurrentProcess:
            os::TerminateCurrentProcess(9);
        }
        ::_exit(99);
    }

    char byte = 0;
    ASSERT_EQ(::read(report[0], &byte, 1), 1);
    // The settings belong to the terminal and not to a process, so the parent sees the child's
    // changes through its own descriptor, and can still read them after the child is gone.
    termios during{};
    ASSERT_EQ(::tcgetattr(slave, &during), 0);
    EXPECT_FALSE(during.c_lflag & ICANON);
    EXPECT_FALSE(during.c_lflag & ECHO);
    EXPECT_TRUE(during.c_lflag & ISIG) << "Ctrl-C still interrupts";

    ASSERT_EQ(::write(master, "q", 1), 1);
    ASSERT_EQ(::read(report[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'q') << "the key arrives without a line end";
    // An echoed key would become readable on the master side, so 100 ms of silence shows that echo
    // is off.
    pollfd echoed{master, POLLIN, 0};
    EXPECT_EQ(::poll(&echoed, 1, 100), 0) << "the key is not echoed";

    ASSERT_EQ(::write(go[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (c.signal) {
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), c.signal);
    } else {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
    }
    termios after{};
    ASSERT_EQ(::tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    // These two control how many bytes a read waits for and how long, and matter once line mode is
    // off, so they must be restored as well.
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
    EXPECT_EQ(after.c_cc[VTIME], before.c_cc[VTIME]);

    for (const int fd : {report[0], report[1], go[0], go[1], slave, master})
        ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(Endings, KeyboardPollerTerminal,
                         ::testing::Values(TerminalCase{"Destructor", Ending::Destructor, 3, 0},
                                           TerminalCase{"Exit", Ending::Exit, 4, 0},
                                           TerminalCase{"Interrupt", Ending::Interrupt, 0, SIGINT},
                                           TerminalCase{"Terminate", Ending::Terminate, 0, SIGTERM},
                                           TerminalCase{"TerminateCurrentProcess",
                                                        Ending::TerminateCurrentProcess, 9, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(MonotonicClock, NeverGoesBack) {
    std::int64_t last = os::MonotonicMilliseconds();
    for (int i = 0; i < 1000; ++i) {
        const std::int64_t now = os::MonotonicMilliseconds();
        EXPECT_GE(now, last);
        last = now;
    }
    // The bound lies 1 ms below the 20 ms slept, to leave room for rounding to whole milliseconds.
    const std::int64_t before = os::MonotonicMilliseconds();
    ::usleep(20'000);
    EXPECT_GE(os::MonotonicMilliseconds() - before, 19);
}

} // namespace
