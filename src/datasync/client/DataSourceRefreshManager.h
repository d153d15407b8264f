#pragma once
// The schedule of the long-running mode: on one worker thread it downloads the client's data sources
// at a long interval and, at a short one, refreshes the first cached data source once it is due, then
// downloads again so the service's next refresh time takes effect. It decides only when; the work is
// the data-source handler's.

#include "datasync/client/TimerWorkerThread.h"
#include "datasync/startup/IStartable.h"
#include "platform/zyncore/TCancelEvent.h"
#include "platform/zyncore/TString.h"
#include "platform/zynsys/RefCntPtr.h"

#include <boost/asio/io_context_strand.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <memory>

namespace DataSync {

class DataSourceRefreshSettings;
class IClientRegistrationHandler;
class IDataSourceHandler;

class DataSourceRefreshManager : public IStartable {
public:
    // The intervals are read from the settings at every re-arm.
    DataSourceRefreshManager(std::shared_ptr<DataSourceRefreshSettings> refreshSettings,
                             std::shared_ptr<IDataSourceHandler> dataSourceHandler,
                             std::shared_ptr<IClientRegistrationHandler> registrationHandler);
    DataSourceRefreshManager(const DataSourceRefreshManager&) = delete;
    DataSourceRefreshManager& operator=(const DataSourceRefreshManager&) = delete;
    ~DataSourceRefreshManager() override;

    // Returns once the worker thread has armed both timers, both to expire at once (the download
    // first). A worker that fails before that ends, and Start raises category 0, message 72 with the
    // failure's text. Nothing when already started.
    void Start() override;
    // Cancels a refresh running on the worker thread through its cancel event, drops the ticks not yet
    // due and returns once the worker thread has ended (a running tick finishes first).
    void Stop() override;

private:
    // The worker thread's set-up: its contexts and cancel event, both timers armed.
    void RefreshThreadFunction();
    void DownloadDataSourcesTimerCallback();
    void CheckRefreshDataSourcesTimerCallback();
    // True when the client is signed in and the download succeeded.
    bool DownloadDataSources();
    // True when a refresh was started (whether or not it succeeded).
    bool RefreshNextScheduledDataSource();
    void ArmDownloadTimer(const boost::posix_time::time_duration& delay);
    void ArmCheckTimer(const boost::posix_time::time_duration& delay);

    // The running flag, the I/O service, the thread and its start handshake.
    TimerWorkerThread m_worker;
    RefCntPtr<TCancelEvent> m_cancelEvent;
    boost::asio::io_context::strand m_strand{m_worker.GetIoService()};
    boost::asio::steady_timer m_downloadTimer{m_worker.GetIoService()};
    boost::asio::steady_timer m_checkTimer{m_worker.GetIoService()};
    std::shared_ptr<DataSourceRefreshSettings> m_refreshSettings;
    std::shared_ptr<IDataSourceHandler> m_dataSourceHandler;
    std::shared_ptr<IClientRegistrationHandler> m_registrationHandler;
};

} // namespace DataSync
