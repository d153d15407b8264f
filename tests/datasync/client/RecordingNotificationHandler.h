/*
 * Turns each callback into a short text and appends it to one list, which tests compare as plain
 * strings. Notifications may arrive on another thread while a test is blocked in a wait, so the
 * list is guarded by one mutex and every addition wakes the waiters. The reading methods hand out
 * copies, which a test can inspect while more notifications come in.
 */
#pragma once
// Test handler: records the kind of every notification it receives, in order, and lets a test wait
// (bounded) until a number of them arrived.

#include "datasync/client/ClientIsUnauthorizedNotification.h"
#include "datasync/client/ClientLogoutNotification.h"
#include "datasync/client/DataSourceRefreshFailedNotification.h"
#include "datasync/client/DataSourceRefreshFinishedNotification.h"
#include "datasync/client/DataSourceRefreshStartedNotification.h"
#include "datasync/client/DataSourcesDownloadedNotification.h"
#include "datasync/client/DataSyncConnectionFailedNotification.h"
#include "datasync/client/DataSyncConnectionSucceededNotification.h"
#include "datasync/client/IDataSyncNotificationHandler.h"
#include "datasync/client/InternetConnectionNotification.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class RecordingNotificationHandler : public DataSync::IDataSyncNotificationHandler {
public:
    void OnInternetConnection(DataSync::InternetConnectionNotification& n) override {
        // The state is part of the text, so "internet:0" and "internet:1" are different kinds to
        // WaitForKind.
        Add("internet:" + std::to_string(n.GetConnectionState()));
    }
    void OnDataSourcesDownloaded(DataSync::DataSourcesDownloadedNotification&) override { Add("downloaded"); }
    void OnDataSourceRefreshFailed(DataSync::DataSourceRefreshFailedNotification& n) override {
        // The URI belongs to the kind as well: a wait has to name "failed:ds_orders", not just
        // "failed".
        Add("failed:" + n.GetDataSourceUri().toStdString());
    }
    void OnDataSourceRefreshFinished(DataSync::DataSourceRefreshFinishedNotification& n) override {
        Add("finished:" + n.GetDataSourceUri().toStdString());
    }
    void OnDataSourceRefreshStarted(DataSync::DataSourceRefreshStartedNotification& n) override {
        Add("started:" + n.GetDataSourceUri().toStdString());
    }
    void OnConnectionFailed(DataSync::DataSyncConnectionFailedNotification&) override {
        Add("connection-failed");
    }
    void OnConnectionSucceeded(DataSync::DataSyncConnectionSucceededNotification&) override {
        Add("connection-succeeded");
    }
    void OnClientLogout(DataSync::ClientLogoutNotification&) override { Add("logout"); }
    void OnClientIsUnauthorized(DataSync::ClientIsUnauthorizedNotification&) override { Add("unauthorized"); }

    // Waits at most the limit for at least count notifications; gives what arrived.
    std::vector<std::string> WaitFor(std::size_t count,
                                     std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        std::unique_lock lock(m_mutex);
        // The condition is tested before sleeping, so notifications that came earlier count at
        // once. A timeout raises nothing and returns a shorter list, so the caller must check the
        // result; the list may also be longer than asked for.
        m_condition.wait_for(lock, limit, [&] { return m_received.size() >= count; });
        return m_received;
    }
    // Waits at most the limit until that kind arrived count times; gives what arrived.
    std::vector<std::string> WaitForKind(const std::string& kind, long count,
                                         std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        std::unique_lock lock(m_mutex);
        // Recounts the whole list at each wake. With internet:0, internet:1, internet:1 a wait for
        // two of internet:1 ends, and all three entries are returned.
        m_condition.wait_for(lock, limit,
                             [&] { return std::count(m_received.begin(), m_received.end(), kind) >= count; });
        return m_received;
    }
    std::vector<std::string> Received() {
        std::lock_guard lock(m_mutex);
        // The copy is made while the lock is still held.
        return m_received;
    }

protected:
    void Add(const std::string& kind) {
        std::lock_guard lock(m_mutex);
        m_received.push_back(kind);
        // Wakes all waiters, since each may be waiting for a different count or kind.
        m_condition.notify_all();
    }

private:
    // Guards m_received and serves as the lock of the condition variable.
    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::vector<std::string> m_received;
};
