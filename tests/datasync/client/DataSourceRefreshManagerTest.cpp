// The refresh scheduler over a scripted data-source handler: the order of its downloads and refreshes,
// what it skips, how a refresh failure and a stop during a refresh end a tick, and a start that fails.

#include "datasync/client/DataSourceRefreshManager.h"

#include "ClientTestSupport.h"
#include "datasync/client/DataSource.h"
#include "datasync/client/DataSourceCollection.h"
#include "datasync/client/DataSourceRefreshSettings.h"
#include "datasync/client/IClientRegistrationHandler.h"
#include "datasync/client/IDataSourceHandler.h"
#include "datasync/client/WorkerTimer.h"
#include "datasync/common/DataSyncException.h"
#include "platform/zyncore/CancelMgr.h"
#include "platform/zyncore/testing/LogCapture.h"

#include <algorithm>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace DataSync;

namespace {

using std::chrono::milliseconds;

// A data source whose next refresh is the given number of seconds from now (negative: overdue).
std::shared_ptr<DataSource> DueIn(const std::string& uri, int seconds, const char* type = "INCREMENTAL") {
    // The time is in UTC and in whole seconds, so its ISO text has no fraction: -60 gives a moment
    // one minute ago. The uri goes into the JSON unescaped, so it must hold no quote or backslash.
    const auto at = boost::posix_time::second_clock::universal_time() + boost::posix_time::seconds(seconds);
    return ParseDataSource(ParseObject(TString::fromStdString(
        R"({"datasourceName": "n", "datasourceUri": ")" + uri + R"(", "nextRefreshType": ")" + type +
        R"(", "nextRefreshAt": ")" + boost::posix_time::to_iso_extended_string(at) + R"("})")));
}

// Keeps the order given, which matters because the scheduler looks at the first entry. An empty
// argument gives an empty collection, not null.
std::shared_ptr<DataSourceCollection> List(std::vector<std::shared_ptr<DataSource>> sources) {
    auto list = std::make_shared<DataSourceCollection>();
    for (const auto& source : sources)
        list->Add(source);
    return list;
}

// Records each call as a short text and lets the test wait (bounded) until some have happened.
class CallLog {
public:
    // Called on the scheduler's thread while the test may be waiting, so the entry is added under
    // the lock and the waiter is woken to count again.
    void Add(const std::string& call) {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(call);
        m_changed.notify_all();
    }
    // Waits at most 5 s until the log holds count entries; gives what it holds.
    std::vector<std::string> WaitFor(std::size_t count) {
        std::unique_lock lock(m_mutex);
        // The condition is tested before the wait, so calls that have already happened return at
        // once. On a timeout the shorter list comes back, and the caller's comparison has to
        // report the failure.
        m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_calls.size() >= count; });
        return m_calls;
    }
    std::vector<std::string> Calls() {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_calls;
};

// A client that is signed in or not, as the test chooses. The other calls do nothing or give null.
class ScriptedRegistration : public IClientRegistrationHandler {
public:
    virtual ~ScriptedRegistration() = default;
    void LoginClient(const ClientSettings&) override {}
    void LogoutClient() override {}
    void ForceLogoutClient() override {}
    bool IsClientLoggedIn() override { return signedIn; }
    void SetUserCredentials(std::unique_ptr<ClientLoginInformation>) override {}
    void ValidateUserCredentials(std::unique_ptr<ClientLoginInformation>) override {}
    std::shared_ptr<ClientSettings> GetClientSettings() override { return nullptr; }
    std::shared_ptr<SiteCollection> GetSites(std::unique_ptr<ClientLoginInformation>) override {
        return nullptr;
    }

    // Atomic so that the test's thread and the scheduler's thread can use it without a lock.
    std::atomic<bool> signedIn{true};
};

// Downloads give the scripted lists in turn (the last repeats; null fails the download); a refresh
// runs the scripted action on the scheduler's thread.
class ScriptedDataSources : public IDataSourceHandler {
public:
    virtual ~ScriptedDataSources() = default;
    std::shared_ptr<DataSourceCollection> GetDataSources() override {
        std::shared_ptr<DataSourceCollection> next;
        {
            // Guards the script and the cached list only. The lock ends with this block, before
            // the call is logged and before a failure is thrown.
            std::lock_guard lock(m_mutex);
            next = downloads.front();
            // Keeps the last entry, so front() stays valid however many downloads follow. For the
            // same reason a test must not assign an empty deque.
            if (downloads.size() > 1)
                downloads.pop_front();
            // A failed download leaves the earlier list cached. An overdue source therefore stays
            // overdue, which is what makes the scheduler try its refresh again.
            if (next)
                m_cached = next;
        }
        // Logged before the throw, so a failed download also shows up in the order of calls.
        calls.Add(next ? "download" : "download-failed");
        if (!next)
            throw DataSyncException(11, u"service unreachable");
        return next;
    }
    std::shared_ptr<DataSourceCollection> GetCachedDataSources() override {
        std::lock_guard lock(m_mutex);
        return m_cached;
    }
    std::int64_t RefreshDataSource(const TString& uri, int refreshType) override {
        // Incremental is 1, so a refresh of "ds_due" becomes "refresh:ds_due:1". It is logged
        // before the action runs, so a refresh that throws or blocks is still recorded.
        calls.Add("refresh:" + uri.toStdString() + ":" + std::to_string(refreshType));
        // Calling an empty std::function would throw, so a test without an action gets a refresh
        // that simply succeeds.
        if (refresh)
            refresh();
        return 0;
    }
    bool CanRefreshDataSource() override { return canRefresh; }

    void RemoveDataSource(const TString&) override { Unused(); }
    void SetDataSourceCredentials(const TString&, std::unique_ptr<ClientLoginInformation>) override {
        Unused();
    }
    std::unique_ptr<ClientLoginInformation> GetDataSourceCredentials(const TString&) override { Unused(); }
    void DeleteDataSourceCredentials(const TString&) override { Unused(); }
    bool TestDataSourceConnection(const TString&, const ClientLoginInformation&) override { Unused(); }
    std::filesystem::path GetDataSourceConnectionFilePath(const TString&) override { Unused(); }
    void SetDataSourceConnectionFilePath(const TString&, const std::filesystem::path&) override { Unused(); }
    bool IsUsingWindowsAuthentication(const TString&) override { Unused(); }
    TString GetDataSourceUri(const TString&, const TString&) override { Unused(); }
    TString GetDataSourcesWebUrl() override { Unused(); }
    TString GetDataSourceWebUrl(const TString&) override { Unused(); }

    // Starts with one empty list so that front() is valid without any script. Tests assign this
    // and the refresh action without the lock, so they must do it before Start().
    std::deque<std::shared_ptr<DataSourceCollection>> downloads{List({})};
    std::function<void()> refresh;
    std::atomic<bool> canRefresh{true};
    CallLog calls;

private:
    // Being noreturn lets the overrides with a return type call this without a return statement.
    [[noreturn]] static void Unused() { throw std::logic_error("not used by the scheduler"); }

    std::mutex m_mutex;
    // Not null from the start, so a look at the cache before the first download finds an empty
    // list.
    std::shared_ptr<DataSourceCollection> m_cached = List({});
};

class DataSourceRefreshManagerTest : public ::testing::Test {
protected:
    DataSourceRefreshManagerTest() {
        // Short ticks let a test see several of them quickly. The download interval stays at its
        // default of 30 minutes, so a second download within a test comes from a refresh or a
        // restart, not from the timer.
        settings->SetCheckRefreshDataSourcesInterval(boost::posix_time::milliseconds(20));
    }

    std::unique_ptr<DataSourceRefreshManager> MakeManager() {
        return std::make_unique<DataSourceRefreshManager>(settings, dataSources, registration);
    }

    // Waits at most 5 s until the log holds count lines with the fragment.
    static bool WaitForLines(const LogCapture& log, const TString& fragment, std::size_t count) {
        // 500 rounds of 10 ms make the 5 s. Each round counts again from the beginning of the
        // capture, so lines from before a restart count too.
        for (int i = 0; i < 500; ++i) {
            std::size_t seen = 0;
            for (const auto& line : log.Lines())
                seen += line.text.contains(fragment) ? 1 : 0;
            if (seen >= count)
                return true;
            std::this_thread::sleep_for(milliseconds(10));
        }
        return false;
    }

    std::shared_ptr<DataSourceRefreshSettings> settings = std::make_shared<DataSourceRefreshSettings>();
    std::shared_ptr<ScriptedDataSources> dataSources = std::make_shared<ScriptedDataSources>();
    std::shared_ptr<ScriptedRegistration> registration = std::make_shared<ScriptedRegistration>();
};

// Tests count this line to know how many ticks have run to their end, and its absence shows a tick
// that was cut short.
const TString kCheckEnded = u"The DataSourceRefreshManager::CheckRefreshDataSourcesTimerCallback Ended.";

TEST_F(DataSourceRefreshManagerTest, DownloadsFirstThenRefreshesTheDueDataSourceAndDownloadsItsNewSchedule) {
    // Both sources are overdue, but only the first may be refreshed. The second list puts both an
    // hour ahead, so nothing is due after the new download. The other source is FULL, so a mix-up
    // would show in the type as well as in the uri.
    dataSources->downloads = {List({DueIn("ds_due", -60), DueIn("ds_other", -60, "FULL")}),
                              List({DueIn("ds_due", 3600), DueIn("ds_other", 3600)})};
    LogCapture log;
    auto manager = MakeManager();
    manager->Start();
    EXPECT_EQ(dataSources->calls.WaitFor(3),
              (std::vector<std::string>{"download", "refresh:ds_due:1", "download"}));
    // Lets further ticks pass after the second download, so an unwanted refresh would have had
    // time to appear before the count is checked.
    ASSERT_TRUE(WaitForLines(log, kCheckEnded, 5));
    manager->Stop();
    EXPECT_EQ(dataSources->calls.Calls().size(), 3u) << "at most one refresh per tick, none once not due";
    EXPECT_TRUE(log.Contains(u"The data sources have been downloaded successfully."));
    for (const auto& line : log.Lines()) {
        // The method name is left out of the match, so the start and end lines of any timer
        // callback must have severity 1.
        if (line.text.contains(u"TimerCallback Started.") || line.text.contains(u"TimerCallback Ended.")) {
            EXPECT_EQ(line.severity, 1);
        }
    }
}

TEST_F(DataSourceRefreshManagerTest, LooksOnlyAtTheFirstDataSourceOfTheList) {
    // The overdue source stands second, behind one that is not due for an hour. A scheduler that
    // searched the whole list would refresh it and add a call.
    dataSources->downloads = {List({DueIn("ds_later", 3600), DueIn("ds_overdue", -60)})};
    LogCapture log;
    auto manager = MakeManager();
    manager->Start();
    ASSERT_TRUE(WaitForLines(log, kCheckEnded, 5));
    manager->Stop();
    EXPECT_EQ(dataSources->calls.Calls(), std::vector<std::string>{"download"});
}

TEST_F(DataSourceRefreshManagerTest, WithoutASignedInClientEveryTickOnlySkips) {
    // Set before Start(), since the first tick already asks whether the client is signed in.
    registration->signedIn = false;
    LogCapture log;
    auto manager = MakeManager();
    manager->Start();
    ASSERT_TRUE(WaitForLines(log, kCheckEnded, 3));
    manager->Stop();
    EXPECT_TRUE(dataSources->calls.Calls().empty());
    // The first line of this level is the skipped download, which shows that a tick deals with the
    // download before it looks for a due refresh.
    EXPECT_EQ(log.LinesAt(2).front().text,
              u"Skipping the download process of the data sources since the client is not logged-in.");
    EXPECT_TRUE(log.Contains(u"Skipping the refresh process of the next scheduled data source because the "
                             u"client is not logged-in."));
}

TEST_F(DataSourceRefreshManagerTest, AFailedRefreshIsIgnoredAndRetriedUntilADownloadBringsTheNewSchedule) {
    // The first list makes ds_a overdue, and its refresh fails. The download that follows gets
    // null and fails too, so the cached list still has ds_a overdue and it is refreshed again. The
    // third entry moves it an hour ahead and ends the retries.
    dataSources->downloads = {List({DueIn("ds_a", -60)}), nullptr, List({DueIn("ds_a", 3600)})};
    // The exception type matters: a refresh exception is ignored and followed by a download, while
    // a plain DataSyncException, as in the next test, ends the tick.
    dataSources->refresh = [] { throw DataSourceRefreshException(8, u"the database refused"); };
    LogCapture log;
    auto manager = MakeManager();
    manager->Start();
    EXPECT_EQ(dataSources->calls.WaitFor(5),
              (std::vector<std::string>{"download", "refresh:ds_a:1", "download-failed", "refresh:ds_a:1",
                                        "download"}));
    ASSERT_TRUE(WaitForLines(log, kCheckEnded, 4));
    manager->Stop();
    // No call may come after the fifth, because ds_a is no longer due.
    EXPECT_EQ(dataSources->calls.Calls().size(), 5u);
    EXPECT_TRUE(log.Contains(
        u"Ignoring the error for refreshing data source: ds_a for updating the next refresh schedules."));
    EXPECT_TRUE(
        log.Contains(u"Failed to download the data sources due to the following error: service unreachable"));
}

TEST_F(DataSourceRefreshManagerTest, ARefreshRefusedOrFailingOtherwiseEndsTheTickWithoutADownload) {
    dataSources->downloads = {List({DueIn("ds_a", -60)})};
    // The base exception type, not DataSourceRefreshException, so no download may follow. The
    // schedule stays overdue and the next tick tries again.
    dataSources->refresh = [] { throw DataSyncException(23, u"another refresh is running"); };
    LogCapture log;
    auto manager = MakeManager();
    manager->Start();
    ASSERT_TRUE(WaitForLines(log, kCheckEnded, 2));
    manager->Stop();
    const std::vector<std::string> first = dataSources->calls.Calls();
    EXPECT_EQ(std::count(first.begin(), first.end(), "download"), 1) << "only the first tick downloads";
    // A lower bound, because more ticks may run between the end of the wait and the stop.
    EXPECT_GE(std::count(first.begin(), first.end(), "refresh:ds_a:1"), 2);
    bool logged = false;
    for (const auto& line : log.LinesAt(3))
        logged = logged || line.text == u"another refresh is running";
    EXPECT_TRUE(logged);

    dataSources->canRefresh = false;
    // Marks where the second run begins in the shared call log, so its calls can be compared on
    // their own.
    const std::size_t before = dataSources->calls.Calls().size();
    manager->Start();
    // The same capture is still open, so the lines of the first run are part of the six.
    ASSERT_TRUE(WaitForLines(log, kCheckEnded, 6));
    manager->Stop();
    const std::vector<std::string> calls = dataSources->calls.Calls();
    EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<long>(before), calls.end()),
              std::vector<std::string>{"download"})
        << "a restart downloads again; a busy refresh lock starts no refresh";
}

TEST_F(DataSourceRefreshManagerTest, StopDuringARefreshCancelsItAndEndsTheTickWithoutADownload) {
    dataSources->downloads = {List({DueIn("ds_slow", -60)})};
    // Declared before the manager and so destroyed after it, because the refresh action holds
    // references to both. The promise can be set once only, so a second refresh would throw here.
    std::promise<void> refreshing;
    std::atomic<bool> cancelled{false};
    dataSources->refresh = [&] {
        refreshing.set_value();
        // Bounded at 1000 rounds of 10 ms, about 10 s, so a cancel that never arrives ends the
        // loop with the flag still false instead of blocking the thread for good.
        for (int i = 0; i < 1000 && !CancelMgr::IsCancelled(); ++i)
            std::this_thread::sleep_for(milliseconds(10));
        cancelled = CancelMgr::IsCancelled();
        // This type would otherwise lead to a download, so the list of calls below shows that the
        // cancel takes precedence.
        throw DataSourceRefreshException(0, u"cancelled");
    };
    LogCapture log;
    auto manager = MakeManager();
    manager->Start();
    // The stop must come while the refresh is running, so the test waits until the action has been
    // entered.
    ASSERT_EQ(refreshing.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // Runs on a thread of its own so that a stop that hangs shows up as a timeout of the wait
    // below.
    auto stopped = std::async(std::launch::async, [&] { manager->Stop(); });
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // Read once Stop() has returned, so it also shows that the stop waited for the refresh to
    // notice the cancel.
    EXPECT_TRUE(cancelled) << "the refresh saw its thread's cancel event";
    EXPECT_EQ(dataSources->calls.Calls(), (std::vector<std::string>{"download", "refresh:ds_slow:1"}));
    EXPECT_FALSE(log.Contains(kCheckEnded));
}

TEST_F(DataSourceRefreshManagerTest, AWorkerThatCannotArmItsTimersFailsTheStartInsteadOfHanging) {
    LogCapture log;
    auto manager = MakeManager();
    // Set before Start(), so that the new worker's first arming of a timer meets the failure.
    FailTimerArmsForTests(1);
    auto started = std::async(std::launch::async, [&] { manager->Start(); });
    // The future becomes ready whether Start() returns or throws. The exception is kept in it and
    // rethrown by get() below.
    ASSERT_EQ(started.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const std::string armFailure = "expires_from_now: Resource temporarily unavailable";
    ExpectDataSyncError([&] { started.get(); }, 0, 72, {TString::fromStdString(armFailure)});
    EXPECT_TRUE(dataSources->calls.Calls().empty());

    // A re-arm that fails later ends the worker with the same message; a stop still returns.
    manager->Start();
    // A first call means the worker got past arming its timers, so the failure set next hits a
    // later re-arm and not the start.
    dataSources->calls.WaitFor(1);
    FailTimerArmsForTests(1);
    // Two lines are needed because the failed start above has already logged the first.
    ASSERT_TRUE(WaitForLines(log, u"Failed to execute the worker thread for refreshing data sources", 2));
    // Clears the setting, which belongs to a free function and not to this manager, so nothing is
    // left over for later tests.
    FailTimerArmsForTests(0);
    manager->Stop();
}

} // namespace
