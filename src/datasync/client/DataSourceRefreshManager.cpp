/*
 * Drives downloads and due refreshes from two timers that share one worker thread and one strand.
 * Start hands RefreshThreadFunction to the worker, which arms both timers; each callback does its
 * work and then arms its own timer again, so a tick that returns early ends its chain. The two
 * chains meet in the handler's cached list: downloads fill it, and the check reads its first
 * entry. Stop signals the cancel event that the worker thread stored during its set-up.
 */
#include "datasync/client/DataSourceRefreshManager.h"

#include "datasync/client/DataSource.h"
#include "datasync/client/DataSourceCollection.h"
#include "datasync/client/DataSourceRefreshSettings.h"
#include "datasync/client/IClientRegistrationHandler.h"
#include "datasync/client/IDataSourceHandler.h"
#include "datasync/client/WorkerTimer.h"
#include "datasync/common/DataSyncException.h"
#include "datasync/startup/InitializeThreadContexts.h"
#include "platform/zyncore/CancelMgr.h"
#include "platform/zyncore/Log.h"
#include "platform/zyncore/ThreadContext.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <exception>

namespace DataSync {
namespace {

constexpr int kMessageWorkerFailed = 72;

} // namespace

// The strand and both timers are built from m_worker's I/O service in their member initialisers,
// so m_worker has to stay declared before them.
DataSourceRefreshManager::DataSourceRefreshManager(
    std::shared_ptr<DataSourceRefreshSettings> refreshSettings,
    std::shared_ptr<IDataSourceHandler> dataSourceHandler,
    std::shared_ptr<IClientRegistrationHandler> registrationHandler)
    : m_worker(kMessageWorkerFailed), m_refreshSettings(std::move(refreshSettings)),
      m_dataSourceHandler(std::move(dataSourceHandler)),
      m_registrationHandler(std::move(registrationHandler)) {}

DataSourceRefreshManager::~DataSourceRefreshManager() {
    // The worker's functions and timer handlers capture this, so the thread must have ended before
    // the members go.
    Stop();
}

void DataSourceRefreshManager::Start() {
    m_worker.Start([this] { RefreshThreadFunction(); },
                   [] {
                       // Checked first because the thread can end before InitializeThreadContexts
                       // has given it a context.
                       if (ThreadContext::HasThreadContext())
                           ThreadContext::CleanupThread();
                   });
}

void DataSourceRefreshManager::Stop() {
    // A refresh running on the worker ends at its next cancel check.
    m_worker.Stop([this] {
        if (m_cancelEvent)
            m_cancelEvent->Signal();
    });
    // Dropped only after the worker has stopped, since a running refresh may still be watching the
    // event.
    m_cancelEvent = nullptr;
}

void DataSourceRefreshManager::RefreshThreadFunction() {
    InitializeThreadContexts();
    // Fetched on the worker thread after its contexts are set up, and kept so that Stop can signal
    // it from another thread.
    m_cancelEvent = CancelMgr::GetCancelEvent();
    ArmDownloadTimer(boost::posix_time::seconds(0));
    ArmCheckTimer(boost::posix_time::seconds(0));
}

void DataSourceRefreshManager::ArmDownloadTimer(const boost::posix_time::time_duration& delay) {
    ArmTimer(m_downloadTimer, delay);
    m_downloadTimer.async_wait(OnTimerExpiry(m_strand, [this] { DownloadDataSourcesTimerCallback(); }));
}

void DataSourceRefreshManager::ArmCheckTimer(const boost::posix_time::time_duration& delay) {
    ArmTimer(m_checkTimer, delay);
    m_checkTimer.async_wait(OnTimerExpiry(m_strand, [this] { CheckRefreshDataSourcesTimerCallback(); }));
}

void DataSourceRefreshManager::DownloadDataSourcesTimerCallback() {
    if (!m_worker.IsRunning())
        return;
    LogMessage(1, u"The DataSourceRefreshManager::DownloadDataSourcesTimerCallback Started.");
    RunTickLoggingFailures([this] { DownloadDataSources(); });
    // Armed after the work, so the interval counts from the end of a download: at 1800 seconds, a
    // download that takes 40 starts the next one about 1840 seconds after its own start.
    ArmDownloadTimer(m_refreshSettings->GetDownloadDataSourcesInterval());
    LogMessage(1, u"The DataSourceRefreshManager::DownloadDataSourcesTimerCallback Ended.");
}

bool DataSourceRefreshManager::DownloadDataSources() {
    if (!m_registrationHandler->IsClientLoggedIn()) {
        LogMessage(2,
                   u"Skipping the download process of the data sources since the client is not logged-in.");
        return false;
    }
    // The returned list is not needed here, because the handler caches it for
    // RefreshNextScheduledDataSource. Only a DataSyncException is turned into false; other
    // exceptions go on to the caller.
    try {
        (void)m_dataSourceHandler->GetDataSources();
    } catch (const DataSyncException& e) {
        LogMessage(3, u"Failed to download the data sources due to the following error: " + e.GetText());
        return false;
    }
    LogMessage(2, u"The data sources have been downloaded successfully.");
    return true;
}

void DataSourceRefreshManager::CheckRefreshDataSourcesTimerCallback() {
    if (!m_worker.IsRunning())
        return;
    LogMessage(1, u"The DataSourceRefreshManager::CheckRefreshDataSourcesTimerCallback Started.");
    bool stopped = false;
    RunTickLoggingFailures([this, &stopped] {
        // False means that no refresh was tried, so the cached schedule still holds and no
        // download is needed.
        if (!RefreshNextScheduledDataSource())
            return;
        // Stopped during the refresh: the worker is about to end.
        stopped = !m_worker.IsRunning();
        // Done after a failed refresh too: with the old list, the same data source would still be
        // due at the next check.
        if (!stopped)
            DownloadDataSources();
    });
    if (stopped)
        return;
    ArmCheckTimer(m_refreshSettings->GetCheckRefreshDataSourcesInterval());
    LogMessage(1, u"The DataSourceRefreshManager::CheckRefreshDataSourcesTimerCallback Ended.");
}

bool DataSourceRefreshManager::RefreshNextScheduledDataSource() {
    if (!m_registrationHandler->IsClientLoggedIn()) {
        LogMessage(2, u"Skipping the refresh process of the next scheduled data source because the client is "
                      u"not logged-in.");
        return false;
    }
    // Only the front entry is examined, so one tick refreshes at most one data source, and a due
    // one further back waits until a list has it in front.
    const std::shared_ptr<DataSourceCollection> cached = m_dataSourceHandler->GetCachedDataSources();
    if (!cached || cached->Size() == 0)
        return false;
    // Kept by value: a download replaces the list while the refresh runs.
    const std::shared_ptr<DataSource> first = cached->GetDataSources().front();
    // Both times are taken as UTC, and the exact second counts as due: with a next refresh at
    // 12:00:00, a check at 11:59:59 returns and one at 12:00:00 goes on.
    if (boost::posix_time::second_clock::universal_time() < first->GetNextRefreshAt())
        return false;
    if (!m_dataSourceHandler->CanRefreshDataSource())
        return false;
    try {
        // Only DataSourceRefreshException is absorbed, and true is still returned so that the
        // caller downloads the new schedule. Another exception leaves this method and skips that
        // download.
        m_dataSourceHandler->RefreshDataSource(first->GetUri(),
                                               static_cast<int>(first->GetNextRefreshType()));
    } catch (const DataSourceRefreshException&) {
        LogMessage(2, u"Ignoring the error for refreshing data source: " + first->GetUri() +
                          u" for updating the next refresh schedules.");
    }
    return true;
}

} // namespace DataSync
