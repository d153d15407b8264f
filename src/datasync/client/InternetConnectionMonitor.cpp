#include "datasync/client/InternetConnectionMonitor.h"

#include "datasync/client/DataSyncNotificationManager.h"
#include "datasync/client/InternetConnection.h"
#include "datasync/client/InternetConnectionNotification.h"
#include "datasync/client/WorkerTimer.h"
#include "datasync/common/DataSyncException.h"
#include "platform/zyncore/Log.h"

#include <exception>

namespace DataSync {
namespace {

constexpr int kMessageWorkerFailed = 73;

} // namespace

InternetConnectionMonitor::InternetConnectionMonitor(
    const boost::posix_time::time_duration& interval,
    std::shared_ptr<DataSyncNotificationManager> notificationManager)
    : m_worker(kMessageWorkerFailed), m_interval(interval),
      m_notificationManager(std::move(notificationManager)) {}

InternetConnectionMonitor::~InternetConnectionMonitor() {
    Stop();
}

void InternetConnectionMonitor::Start() {
    if (m_worker.IsStarted())
        return;
    m_running = true;
    try {
        m_worker.Start([this] { MonitorThreadFunction(); });
    } catch (...) {
        m_running = false;
        throw;
    }
}

void InternetConnectionMonitor::Stop() {
    m_running = false;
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
    if (!m_running)
        return;
    LogMessage(1, u"The InternetConnectionMonitor::MonitorCallback Started...");
    try {
        const std::int32_t state = IsInternetConnected() ? InternetConnectionNotification::kConnected
                                                         : InternetConnectionNotification::kNotConnected;
        m_notificationManager->PostNotification(std::make_shared<InternetConnectionNotification>(state));
    } catch (const DataSyncException& e) {
        LogMessage(3, e.GetText());
    } catch (const std::exception& e) {
        LogMessage(3, TString::fromStdString(e.what()));
    }
    ArmMonitorTimer(m_interval);
    LogMessage(1, u"The InternetConnectionMonitor::MonitorCallback Ended...");
}

} // namespace DataSync
