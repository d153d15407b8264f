/*
 * Turns a repeating timer into a stream of connection-state notifications. Start runs the set-up
 * on the worker, which arms the timer with no delay; each expiry runs the callback through the
 * strand, and the callback probes, posts and arms the timer again.
 */
#include "datasync/client/InternetConnectionMonitor.h"

#include "datasync/client/DataSyncNotificationManager.h"
#include "datasync/client/InternetConnection.h"
#include "datasync/client/InternetConnectionNotification.h"
#include "datasync/client/WorkerTimer.h"
#include "platform/zyncore/Log.h"

namespace DataSync {
namespace {

constexpr int kMessageWorkerFailed = 73;

} // namespace

InternetConnectionMonitor::InternetConnectionMonitor(
    const boost::posix_time::time_duration& interval,
    std::shared_ptr<DataSyncNotificationManager> notificationManager)
    : m_worker(kMessageWorkerFailed), m_interval(interval),
      m_notificationManager(std::move(notificationManager)) {}

// Stopping here, before the members are destroyed, keeps a callback from using the timer or the
// notification manager after they are gone.
InternetConnectionMonitor::~InternetConnectionMonitor() {
    Stop();
}

void InternetConnectionMonitor::Start() {
    m_worker.Start([this] { MonitorThreadFunction(); });
}

void InternetConnectionMonitor::Stop() {
    m_worker.Stop();
}

void InternetConnectionMonitor::MonitorThreadFunction() {
    ArmMonitorTimer(boost::posix_time::seconds(0));
}

void InternetConnectionMonitor::ArmMonitorTimer(const boost::posix_time::time_duration& delay) {
    ArmTimer(m_monitorTimer, delay);
    m_monitorTimer.async_wait(OnTimerExpiry(m_strand, [this] { MonitorCallback(); }));
}

void InternetConnectionMonitor::MonitorCallback() {
    // A callback that arrives after the stop neither probes nor arms the timer, which ends the
    // chain.
    if (!m_worker.IsRunning())
        return;
    LogMessage(1, u"The InternetConnectionMonitor::MonitorCallback Started...");
    RunTickLoggingFailures([this] {
        const std::int32_t state = IsInternetConnected() ? InternetConnectionNotification::kConnected
                                                         : InternetConnectionNotification::kNotConnected;
        m_notificationManager->PostNotification(std::make_shared<InternetConnectionNotification>(state));
    });
    // Arming after the probe keeps two probes from overlapping.
    ArmMonitorTimer(m_interval);
    LogMessage(1, u"The InternetConnectionMonitor::MonitorCallback Ended...");
}

} // namespace DataSync
