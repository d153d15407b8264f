/*
 * Checks how notifications travel from PostNotification through the manager's queue to a handler,
 * and how the manager's threads start and end. A RecordingNotificationHandler turns each delivered
 * notification into a short text, so the tests compare order and content as lists of strings.
 * Thread starts, ends and failures are read from the captured log. The later tests add a named
 * stop event that processes share: Stop must end the manager's own waiter on it, while a signal
 * from another process must end the whole process. Handler and log are created before the manager
 * in these tests, so they outlive its threads.
 */
#include "datasync/client/DataSyncNotificationManager.h"

#include "ClientTestSupport.h"
#include "RecordingNotificationHandler.h"
#include "datasync/common/DataSyncException.h"
#include "platform/os/NamedEvent.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace DataSync;

namespace {

// The URI serves as a label: Started("a") is recorded as "started:a", which lets a test follow
// single notifications through the queue.
std::shared_ptr<DataSyncNotification> Started(const std::string& uri) {
    return std::make_shared<DataSourceRefreshStartedNotification>(TString::fromStdString(uri));
}

TEST(DataSyncNotificationManager, EachKindReachesItsOwnHandlerOperation) {
    auto handler = std::make_shared<RecordingNotificationHandler>();
    DataSyncNotificationManager manager(handler);
    manager.Start();
    manager.PostNotification(std::make_shared<InternetConnectionNotification>(1));
    manager.PostNotification(std::make_shared<DataSourcesDownloadedNotification>(nullptr));
    manager.PostNotification(std::make_shared<DataSourceRefreshFailedNotification>(u"f", 23, 4));
    manager.PostNotification(std::make_shared<DataSourceRefreshFinishedNotification>(u"e"));
    manager.PostNotification(std::make_shared<DataSourceRefreshStartedNotification>(u"s"));
    manager.PostNotification(std::make_shared<DataSyncConnectionFailedNotification>());
    manager.PostNotification(std::make_shared<DataSyncConnectionSucceededNotification>());
    manager.PostNotification(std::make_shared<ClientLogoutNotification>());
    manager.PostNotification(std::make_shared<ClientIsUnauthorizedNotification>());
    // The list follows the posting order above, so the check covers both the choice of handler
    // operation and the sequence. The recorded text of a failed refresh holds just its URI; the
    // numbers 23 and 4 are not checked here.
    EXPECT_EQ(
        handler->WaitFor(9),
        (std::vector<std::string>{"internet:1", "downloaded", "failed:f", "finished:e", "started:s",
                                  "connection-failed", "connection-succeeded", "logout", "unauthorized"}));
    manager.Stop();
}

TEST(DataSyncNotificationManager, WhatWasPostedBeforeStartIsDispatchedFirstInOrder) {
    auto handler = std::make_shared<RecordingNotificationHandler>();
    DataSyncNotificationManager manager(handler);
    manager.PostNotification(Started("a"));
    manager.PostNotification(Started("b"));
    // Without a consumer nothing may reach the handler. The two notifications have to wait in the
    // queue until Start, and "c", posted afterwards, must not overtake them.
    EXPECT_TRUE(handler->Received().empty());
    manager.Start();
    manager.PostNotification(Started("c"));
    EXPECT_EQ(handler->WaitFor(3), (std::vector<std::string>{"started:a", "started:b", "started:c"}));
    manager.Stop();
}

TEST(DataSyncNotificationManager, NotificationsFromSeveralThreadsArriveInPostingOrder) {
    constexpr int kThreads = 6;
    constexpr int kEach = 300;
    auto handler = std::make_shared<RecordingNotificationHandler>();
    DataSyncNotificationManager manager(handler);
    manager.Start();

    // The sequence number is taken and posted under one lock, which fixes the posting order.
    std::mutex order;
    int next = 0;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                std::lock_guard lock(order);
                // Taking the number and posting it must stay in one locked step. If the lock were
                // released in between, a thread holding 7 could post after the one holding 8, and
                // the final comparison would fail although the queue kept its order.
                manager.PostNotification(Started(std::to_string(next++)));
            }
        });
    // The posters hold references to the mutex, the counter and the manager, so they have to be
    // joined before these locals go away.
    for (std::thread& poster : posters)
        poster.join();

    const std::vector<std::string> received = handler->WaitFor(kThreads * kEach, std::chrono::seconds(10));
    // 6 threads with 300 posts each give 1800 entries. The size is asserted first because the loop
    // below indexes up to 1799.
    ASSERT_EQ(received.size(), static_cast<std::size_t>(kThreads * kEach));
    for (int i = 0; i < kThreads * kEach; ++i)
        ASSERT_EQ(received[static_cast<std::size_t>(i)], "started:" + std::to_string(i));
    manager.Stop();
}

class ThrowingHandler : public RecordingNotificationHandler {
public:
    // Each failing URI throws before Add, so it leaves no record and shows up only in the log. The
    // three branches cover the exception types that the consumer has to survive: its own, the
    // platform's and a standard one.
    void OnDataSourceRefreshStarted(DataSourceRefreshStartedNotification& n) override {
        const std::string uri = n.GetDataSourceUri().toStdString();
        if (uri == "sync")
            throw DataSyncException(0, u"sync failure");
        if (uri == "platform")
            throw VeltaraException(std::vector<TString>{u"first", u"second"});
        if (uri == "std")
            throw std::runtime_error("std failure");
        Add("started:" + uri);
    }
};

TEST(DataSyncNotificationManager, AFailingHandlerOperationIsLoggedAndTheNextOnesStillArrive) {
    LogCapture log;
    auto handler = std::make_shared<ThrowingHandler>();
    DataSyncNotificationManager manager(handler);
    manager.Start();
    for (const char* uri : {"sync", "a", "platform", "std", "b"})
        manager.PostNotification(Started(uri));
    // Only "a" and "b" are recorded, hence the wait for two. As "b" was posted last and dispatch
    // keeps the order, its arrival also shows that the three failures before it have been handled.
    EXPECT_EQ(handler->WaitFor(2), (std::vector<std::string>{"started:a", "started:b"}));
    manager.Stop();

    std::vector<std::string> failures;
    // The comparison is exact, so one more line at level 3 from anywhere in the manager would fail
    // the test as well.
    for (const auto& line : log.LinesAt(3))
        failures.push_back(line.text.toStdString());
    // The text after the prefix comes from the exception. The platform exception carries two
    // texts, "first" and "second", which appear in one log entry joined by a line break.
    const std::string prefix = "Failed to process the notification due to the following error: ";
    EXPECT_EQ(failures, (std::vector<std::string>{prefix + "sync failure", prefix + "first\nsecond",
                                                  prefix + "std failure"}));
}

TEST(DataSyncNotificationManager, StopEndsAWaitingConsumer) {
    LogCapture log;
    auto handler = std::make_shared<RecordingNotificationHandler>();
    {
        // The inner scope destroys the manager before the log is read, so its destructor also runs
        // after two Stop calls.
        DataSyncNotificationManager manager(handler);
        manager.Start();
        manager.Stop();
        EXPECT_FALSE(manager.IsRunning());
        manager.Stop(); // a second stop is harmless
    }
    EXPECT_TRUE(
        log.Contains(u"The DataSyncNotificationManager::NotificationConsumerThreadFunction Started..."));
    EXPECT_TRUE(
        log.Contains(u"The DataSyncNotificationManager::NotificationConsumerThreadFunction Ended..."));
    for (const auto& line : log.Lines()) {
        if (line.text.contains(u"::NotificationConsumerThreadFunction")) {
            EXPECT_EQ(line.severity, 1);
        }
    }
}

TEST(DataSyncNotificationManager, AManagerThatIsDestroyedRunningStopsItsConsumer) {
    auto handler = std::make_shared<RecordingNotificationHandler>();
    auto manager = std::make_unique<DataSyncNotificationManager>(handler);
    manager->Start();
    manager->PostNotification(Started("x"));
    // Waits until "x" has been handled, so the list compared after the destruction does not depend
    // on whether the consumer was quick enough.
    handler->WaitFor(1);
    // Stop is deliberately not called; the destructor alone has to end the running consumer.
    manager.reset();
    EXPECT_EQ(handler->Received(), std::vector<std::string>{"started:x"});
}

// A stop event of the test's own, whatever the process-wide name is.
class StopEventName {
public:
    // The process id keeps test runs that take place at the same time from signalling each other.
    // The name is set process-wide, so create this object before starting a manager and keep just
    // one alive at a time.
    explicit StopEventName(const std::string& tag)
        : m_name(u"datasync-test-" + TString::fromStdString(tag) + u"-" +
                 TString::number(static_cast<long long>(::getpid()))) {
        DataSyncNotificationManager::SetInterProcessEventNameForTests(m_name);
    }
    // The tests declare the name first, so it is destroyed last, after the managers that use the
    // event.
    ~StopEventName() { DataSyncNotificationManager::SetInterProcessEventNameForTests({}); }
    const TString& Get() const { return m_name; }

private:
    TString m_name;
};

// Contains can only tell whether a text was logged. Counting is needed where two managers write
// the same line and the test must know whether one or both did.
std::size_t CountLines(const LogCapture& log, const TString& fragment) {
    std::size_t count = 0;
    for (const auto& line : log.Lines())
        count += line.text.contains(fragment) ? 1 : 0;
    return count;
}

const TString kWaiterEnded =
    u"The DataSyncNotificationManager::InterProcessNotificationConsumerThreadFunction Ended...";

TEST(DataSyncNotificationManager, StopEndsItsOwnWaiterAndLeavesAnotherWaiterOfTheEventAlone) {
    const StopEventName name("own-waiter");
    LogCapture log;
    auto handler = std::make_shared<RecordingNotificationHandler>();
    DataSyncNotificationManager first(handler);
    DataSyncNotificationManager second(handler);
    first.Start();
    second.Start();
    const TString waiting =
        u"The DataSyncNotificationManager::InterProcessNotificationConsumerThreadFunction is "
        u"waiting on event: " +
        name.Get();
    // The waiters log from their own threads, so this polls for at most 500 times 10 ms, about 5
    // seconds. The loop may also end by running out of time, which is why the count is checked
    // again afterwards.
    for (int i = 0; i < 500 && CountLines(log, waiting) < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(CountLines(log, waiting), 2u);

    first.Stop();
    // Exactly one end line directly after Stop means two things: Stop returns only after its own
    // waiter has ended, and the second manager's waiter was not woken along with it.
    EXPECT_EQ(CountLines(log, kWaiterEnded), 1u);
    EXPECT_TRUE(os::OpenNamedEvent(name.Get())) << "the other manager still holds the event";
    second.Stop();
    EXPECT_EQ(CountLines(log, kWaiterEnded), 2u);
    for (const auto& line : log.Lines()) {
        if (line.text.contains(u"InterProcessNotificationConsumerThreadFunction") &&
            (line.text.contains(u"Started") || line.text.contains(u"Ended"))) {
            EXPECT_EQ(line.severity, 1) << line.text.toStdString();
        }
    }
    // This text would mean that a waiter took the wake-up from Stop for a signal of the shared
    // event.
    EXPECT_FALSE(log.Contains(u"terminating the current process"));
}

TEST(DataSyncNotificationManager, TheEventSignalledByAnotherProcessEndsThisOneWithExitCode9) {
    // Created before the fork, so parent and child use the same event name, built from the
    // parent's process id.
    const StopEventName name("signalled");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The manager is created in the child because fork copies only the calling thread; threads
        // started earlier would not exist there.
        DataSyncNotificationManager manager(std::make_shared<RecordingNotificationHandler>());
        // The byte is written after Start has returned, so the parent looks for the event only
        // once it exists. The child then sleeps for up to 10 seconds and leaves with 1, which
        // keeps a missed signal distinguishable from the expected 9.
        manager.Start();
        (void)::write(ready[1], "r", 1);
        ::poll(nullptr, 0, 10'000);
        ::_exit(1);
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own write end, so if the child dies early, read returns 0 and the
    // assertion fails instead of blocking forever.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);

    const std::shared_ptr<os::NamedEvent> event = os::OpenNamedEvent(name.Get());
    ASSERT_TRUE(event);
    ASSERT_TRUE(os::SetNamedEvent(*event));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 9);
    EXPECT_FALSE(os::OpenNamedEvent(name.Get())) << "nobody holds the event any more";
}

TEST(DataSyncNotificationManager, AnEventThatCannotBeCreatedFailsTheStartBeforeAnyThread) {
    const StopEventName name("not-created");
    // A runtime directory that does not exist makes the creation of the event fail, which is where
    // the system's "No such file or directory" in the expected error comes from.
    const ScopedEnv runtime("XDG_RUNTIME_DIR", "/nonexistent-zyn-runtime-dir");
    LogCapture log;
    auto handler = std::make_shared<RecordingNotificationHandler>();
    DataSyncNotificationManager manager(handler);
    manager.PostNotification(Started("kept"));
    ExpectDataSyncError([&] { manager.Start(); }, 0, 63, {u"No such file or directory"});
    EXPECT_FALSE(manager.IsRunning());
    // The consumer's start line ends with this fragment, so its absence shows that Start failed
    // before the consumer ran.
    EXPECT_FALSE(log.Contains(u"Started..."));
    // Stop must be allowed after a failed Start, and it must not deliver the notification still
    // waiting in the queue.
    manager.Stop();
    EXPECT_TRUE(handler->Received().empty());
}

TEST(DataSyncNotificationManager, AFailingWakeUpIsRetriedAndReportedAfterBothThreadsEnded) {
    const StopEventName name("failing-wake");
    LogCapture log;
    {
        DataSyncNotificationManager manager(std::make_shared<RecordingNotificationHandler>());
        manager.Start();
        // The count is static and so affects every manager in the process. It is set after Start,
        // so that only the wake-ups of Stop fail, and set back to 0 right after the call.
        DataSyncNotificationManager::FailOwnWaiterWakesForTests(3);
        // Stop reports the failure only at its end. Although it throws, the manager is no longer
        // running and both threads have logged their end, as the checks below require.
        ExpectDataSyncError([&] { manager.Stop(); }, 0, 101, {u"Bad file descriptor"});
        DataSyncNotificationManager::FailOwnWaiterWakesForTests(0);
        EXPECT_FALSE(manager.IsRunning());
        EXPECT_EQ(CountLines(log, kWaiterEnded), 1u);
        EXPECT_TRUE(
            log.Contains(u"The DataSyncNotificationManager::NotificationConsumerThreadFunction Ended..."));
    }
    EXPECT_FALSE(log.Contains(u"terminating the current process"));
}

TEST(DataSyncNotification, IsStampedWithTheUtcTimeInWholeSeconds) {
    const DataSyncConnectionFailedNotification notification;
    // A special value such as not_a_date_time has no usable time of day, so this is ruled out
    // before the fraction is looked at.
    EXPECT_FALSE(notification.GetCreationTime().is_special());
    EXPECT_EQ(notification.GetCreationTime().time_of_day().fractional_seconds(), 0);
}

} // namespace
