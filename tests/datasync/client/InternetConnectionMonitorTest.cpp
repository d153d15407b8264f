// The internet-connection monitor with a replaced probe: a notification at once and after every
// interval, changed or not; a prompt stop; a start that fails.

#include "datasync/client/InternetConnectionMonitor.h"

#include "ClientTestSupport.h"
#include "RecordingNotificationHandler.h"
#include "datasync/client/DataSyncNotificationManager.h"
#include "datasync/client/WorkerTimer.h"
#include "platform/os/Connectivity.h"
#include "platform/zyncore/testing/LogCapture.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>

using namespace DataSync;

namespace {

// The monitor under test posts to the manager, which passes each notification on to the recording
// handler, where the tests read it.
class InternetConnectionMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The probe may run on another thread while a test changes the answer, so the flag it
        // reads is atomic.
        os::SetInternetProbeForTests([this] { return connected.load(); });
        manager->Start();
    }
    void TearDown() override {
        manager->Stop();
        // The installed probe captures this, so it must be replaced before the fixture is
        // destroyed.
        os::SetInternetProbeForTests({});
    }

    std::atomic<bool> connected{true};
    std::shared_ptr<RecordingNotificationHandler> handler = std::make_shared<RecordingNotificationHandler>();
    // Declared after the handler because members are initialised in declaration order and this
    // initialiser reads it.
    std::shared_ptr<DataSyncNotificationManager> manager =
        std::make_shared<DataSyncNotificationManager>(handler);
};

TEST_F(InternetConnectionMonitorTest, PostsTheStateAtOnceAndAfterEveryIntervalChangedOrNot) {
    LogCapture log;
    InternetConnectionMonitor monitor(boost::posix_time::milliseconds(20), manager);
    monitor.Start();
    // A probe that answers true is posted as state 0. Three equal entries show that an unchanged
    // state is posted again.
    EXPECT_EQ(handler->WaitFor(3), (std::vector<std::string>{"internet:0", "internet:0", "internet:0"}));
    connected = false;
    // A probe that answers false is posted as state 1. How many zeros came before is not fixed, so
    // the wait counts this kind alone.
    const std::vector<std::string> seen = handler->WaitForKind("internet:1", 2);
    monitor.Stop();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "internet:1"), 2);
    // Counted after the stop, so posts that arrived between the wait and the stop do not matter.
    const std::size_t stopped = handler->Received().size();
    EXPECT_TRUE(log.Contains(u"The InternetConnectionMonitor::MonitorCallback Started..."));
    EXPECT_TRUE(log.Contains(u"The InternetConnectionMonitor::MonitorCallback Ended..."));
    // Waiting for one more than arrived uses the full 100 ms, five intervals of 20 ms, unless a
    // late post comes.
    EXPECT_EQ(handler->WaitFor(stopped + 1, std::chrono::milliseconds(100)).size(), stopped)
        << "nothing after the stop";
}

TEST_F(InternetConnectionMonitorTest, StopReturnsWhileTheNextProbeIsFarAway) {
    InternetConnectionMonitor monitor(boost::posix_time::hours(1), manager);
    monitor.Start();
    EXPECT_EQ(handler->WaitFor(1), std::vector<std::string>{"internet:0"});
    // Stop runs on another thread so that its return can be timed: five seconds against an
    // interval of an hour.
    auto stopped = std::async(std::launch::async, [&] { monitor.Stop(); });
    EXPECT_EQ(stopped.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST_F(InternetConnectionMonitorTest, AWorkerThatCannotArmItsTimerFailsTheStartInsteadOfHanging) {
    InternetConnectionMonitor monitor(boost::posix_time::seconds(30), manager);
    // Only the next arming fails, which lets the second Start below succeed with the same monitor.
    FailTimerArmsForTests(1);
    auto started = std::async(std::launch::async, [&] { monitor.Start(); });
    ASSERT_EQ(started.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // The future's get rethrows here what Start raised on the other thread.
    ExpectDataSyncError([&] { started.get(); }, 0, 73,
                        {u"expires_from_now: Resource temporarily unavailable"});
    monitor.Start();
    EXPECT_EQ(handler->WaitFor(1), std::vector<std::string>{"internet:0"}) << "a later start works";
}

} // namespace
