#pragma once
// Queues the client's notifications and hands them to the one handler on a consumer thread of its
// own, one at a time and in posting order, so that no component waits for the handler.

#include "datasync/startup/IStartable.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace DataSync {

class DataSyncNotification;
class IDataSyncNotificationHandler;

class DataSyncNotificationManager : public IStartable {
public:
    explicit DataSyncNotificationManager(std::shared_ptr<IDataSyncNotificationHandler> handlerValue);
    DataSyncNotificationManager(const DataSyncNotificationManager&) = delete;
    DataSyncNotificationManager& operator=(const DataSyncNotificationManager&) = delete;
    // Stops a running consumer; notifications still queued are dropped.
    ~DataSyncNotificationManager() override;

    // Starts the consumer, which first dispatches what was posted before. Nothing when already running.
    void Start() override;
    // Returns once the consumer has ended; what is still queued stays queued.
    void Stop() override;

    // Any thread, started or not; never waits for a dispatch.
    void PostNotification(std::shared_ptr<DataSyncNotification> notification);

    bool IsRunning() const { return running; }

private:
    void NotificationConsumerThreadFunction();
    // True when the handler operation returned normally; a failure is logged at severity 3.
    bool ProcessNotification(const std::shared_ptr<DataSyncNotification>& notification);

    std::atomic<bool> running{false};
    std::shared_ptr<std::thread> consumerThread;
    std::mutex queueMutex;
    std::condition_variable queueCondition;
    std::deque<std::shared_ptr<DataSyncNotification>> queue;
    std::shared_ptr<IDataSyncNotificationHandler> handler;
};

} // namespace DataSync
