#pragma once
// Probes at a fixed interval whether the machine has an internet connection and posts every answer
// as a notification, changed or not, from a worker thread of its own in the long-running mode.

#include "datasync/client/TimerWorkerThread.h"
#include "datasync/startup/IStartable.h"

#include <boost/asio/io_context_strand.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <memory>

namespace DataSync {

class DataSyncNotificationManager;

class InternetConnectionMonitor : public IStartable {
public:
    // The interval is copied: a later change of the configuration does not reach the monitor.
    InternetConnectionMonitor(const boost::posix_time::time_duration& interval,
                              std::shared_ptr<DataSyncNotificationManager> notificationManager);
    InternetConnectionMonitor(const InternetConnectionMonitor&) = delete;
    InternetConnectionMonitor& operator=(const InternetConnectionMonitor&) = delete;
    ~InternetConnectionMonitor() override;

    // Returns once the worker has armed its timer for a probe at once. A worker that fails before that
    // ends, and Start raises category 0, message 73 with the failure's text. Nothing when started.
    void Start() override;
    // Drops the probe not yet due and returns once the worker has ended (a running probe finishes).
    void Stop() override;

private:
    // The worker thread's set-up: the timer armed for a probe at once.
    void MonitorThreadFunction();
    void MonitorCallback();
    void ArmMonitorTimer(const boost::posix_time::time_duration& delay);

    // The running flag, the I/O service, the thread and its start handshake.
    TimerWorkerThread m_worker;
    boost::asio::io_context::strand m_strand{m_worker.GetIoService()};
    boost::asio::steady_timer m_monitorTimer{m_worker.GetIoService()};
    boost::posix_time::time_duration m_interval;
    std::shared_ptr<DataSyncNotificationManager> m_notificationManager;
};

} // namespace DataSync
