/*
 * Runs named events across real processes: creating, opening, setting, waiting and waking, and the
 * rule that an event can be opened only while a process holds it created. The fixture gives a test
 * its own event name and runtime folder, and can fork a child that creates the event, waits on it
 * and reports the result as its exit code. The parent then sets or wakes the event and compares
 * that code. Waits that should see no signal are ended from a second thread, so they come back as
 * woken.
 */
#include "platform/os/NamedEvent.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class NamedEventTest : public ::testing::Test {
protected:
    // The process id separates parallel runs and the test name separates tests within one run.
    NamedEventTest() {
        // Semaphores are shared by every process of the user: each test gets a name of its own.
        m_name = TString::fromUtf8("event_" + std::to_string(::getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // A POSIX named semaphore outlives the process until it is unlinked. The destructor body runs
    // before the members go, so m_name is still valid here.
    ~NamedEventTest() override { ::sem_unlink(os::NamedEventSystemName(m_name).c_str()); }

    // Waits on the event in a child process that created it; its exit code is the wait's result.
    // Returns once the child waits.
    pid_t StartWaiter() const {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The child creates the event itself and so counts as a holder. Exit code 99 means
            // creation failed; adding 10 keeps wait results apart from ordinary exit codes.
            // ::_exit skips the exit handlers and buffered output copied from the parent.
            auto event = os::CreateNamedEvent(m_name);
            (void)::write(ready[1], event ? "r" : "f", 1);
            ::_exit(event ? os::WaitNamedEvent(*event) + 10 : 99);
        }
        // The read blocks until the child has created the event. The byte is sent just before the
        // wait starts, but a signal set in that gap is kept for the wait.
        char c = 0;
        EXPECT_EQ(::read(ready[0], &c, 1), 1);
        EXPECT_EQ(c, 'r');
        ::close(ready[0]);
        ::close(ready[1]);
        return pid;
    }
    // Blocks until the child ends and reaps it. A child killed by a signal gives -1, which matches
    // no expected code.
    static int ExitCode(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Wakes the waiter of this process after a moment, so a wait that would block ends as woken.
    static std::future<void> WakeSoon(os::NamedEvent& event) {
        // Keep the returned future: destroying it blocks until the thread is done, so dropping it
        // would delay the caller's wait until after the wake. The event is captured by reference
        // and must outlive the future.
        return std::async(std::launch::async, [&event] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            os::WakeOwnWaiter(event);
        });
    }

    // Declared before m_env, whose initializer reads its path.
    TempDir m_runtime{"zynevent"};
    ScopedEnv m_env{"XDG_RUNTIME_DIR", m_runtime.Path().string()};
    TString m_name;
};

} // namespace

TEST_F(NamedEventTest, NamesAreHashedPerUserAndEvent) {
    const std::string name = os::NamedEventSystemName(u"DataSyncInterProcessNotificationsEvent_x");
    // "/zyn-" is 5 characters, followed by 32 lowercase hexadecimal digits. The lock file reuses
    // those digits, which is why substr(5) drops the prefix.
    EXPECT_EQ(name.size(), 5u + 32u);
    EXPECT_EQ(name.rfind("/zyn-", 0), 0u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 5), std::string::npos);
    EXPECT_NE(name, os::NamedEventSystemName(u"DataSyncInterProcessNotificationsEvent_y"));
    EXPECT_EQ(os::NamedEventLockPath(u"DataSyncInterProcessNotificationsEvent_x"),
              m_runtime.Path() / ("zyn-" + name.substr(5) + ".lock"));
}

TEST_F(NamedEventTest, OpensOnlyWhileAProcessHoldsItCreated) {
    errno = 0;
    EXPECT_EQ(os::OpenNamedEvent(m_name), nullptr);
    EXPECT_EQ(errno, ENOENT);
    {
        auto created = os::CreateNamedEvent(m_name);
        ASSERT_NE(created, nullptr);
        EXPECT_NE(os::OpenNamedEvent(m_name), nullptr);
    }
    errno = 0;
    EXPECT_EQ(os::OpenNamedEvent(m_name), nullptr) << "the lock file stays, but nobody holds the event";
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(NamedEventTest, ASignalFromAnotherProcessReleasesTheWaiter) {
    const pid_t waiter = StartWaiter();
    auto opened = os::OpenNamedEvent(m_name);
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(os::SetNamedEvent(*opened));
    EXPECT_EQ(ExitCode(waiter), 10 + os::kNamedEventSignalled);
}

TEST_F(NamedEventTest, WakingTheOwnWaiterLeavesOtherProcessesWaiting) {
    auto own = os::CreateNamedEvent(m_name);
    ASSERT_NE(own, nullptr);
    const pid_t other = StartWaiter();

    // The wake comes before the wait and is remembered, so the wait returns at once.
    ASSERT_TRUE(os::WakeOwnWaiter(*own));
    EXPECT_EQ(os::WaitNamedEvent(*own), os::kNamedEventWoken);
    int status = 0;
    // With WNOHANG, 0 means the child is still running. It is not reaped, so ExitCode can collect
    // it later.
    EXPECT_EQ(::waitpid(other, &status, WNOHANG), 0) << "the other process still waits";

    auto opened = os::OpenNamedEvent(m_name);
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(os::SetNamedEvent(*opened));
    // One signal releases one waiter: either this process or the other one.
    auto wake = WakeSoon(*own);
    const int ownResult = os::WaitNamedEvent(*own);
    wake.get();
    // If this process took the signal, the child still waits and needs a second one. If the child
    // took it, the wait here ended through the delayed wake.
    if (ownResult == os::kNamedEventSignalled) {
        ASSERT_TRUE(os::SetNamedEvent(*opened));
    }
    EXPECT_EQ(ExitCode(other), 10 + os::kNamedEventSignalled);
}

TEST_F(NamedEventTest, ResetsAutomaticallyAndForgetsSignalsOfHoldersThatAreGone) {
    auto event = os::CreateNamedEvent(m_name);
    ASSERT_NE(event, nullptr);
    ASSERT_TRUE(os::SetNamedEvent(*event));
    ASSERT_TRUE(os::SetNamedEvent(*event)) << "already signalled: no second count";
    EXPECT_EQ(os::WaitNamedEvent(*event), os::kNamedEventSignalled);
    {
        // A second stored signal would end this wait as signalled; the delayed wake must end it
        // instead.
        auto wake = WakeSoon(*event);
        EXPECT_EQ(os::WaitNamedEvent(*event), os::kNamedEventWoken);
    }

    // Leaves a signal pending when the last holder goes, so the recreated event would show it if
    // it survived.
    ASSERT_TRUE(os::SetNamedEvent(*event));
    event.reset();
    event = os::CreateNamedEvent(m_name);
    ASSERT_NE(event, nullptr);
    auto wake = WakeSoon(*event);
    EXPECT_EQ(os::WaitNamedEvent(*event), os::kNamedEventWoken) << "a new first holder starts unsignalled";
}

TEST_F(NamedEventTest, ALockFileOfAnotherUserIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to plant a file of another user";
    const fs::path lock = os::NamedEventLockPath(m_name);
    m_runtime.WriteFile(lock.filename().string(), "");
    // The file now belongs to an id other than root's, under which this test runs.
    ASSERT_EQ(::chown(lock.c_str(), 65534, 65534), 0);
    errno = 0;
    EXPECT_EQ(os::CreateNamedEvent(m_name), nullptr);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(os::OpenNamedEvent(m_name), nullptr);
}
