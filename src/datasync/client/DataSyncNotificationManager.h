#pragma once
// Queues the client's notifications and hands them to the one handler on a consumer thread of its
// own, one at a time and in posting order, so that no component waits for the handler. While started
// it also waits on the inter-process stop event, through which another process of the same folder
// (upgrade, uninstall) ends this one with exit code 9.

#include "datasync/startup/IStartable.h"
#include "platform/zyncore/TString.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace os {
class NamedEvent;
} // namespace os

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

    // Creates the inter-process event (a failure raises category 0, message 63 and starts nothing), then
    // starts the consumer, which first dispatches what was posted before, and the event's waiter.
    // Nothing when already running.
    void Start() override;
    // Returns once both threads have ended; what is still queued stays queued. Only this process's
    // waiter is woken: another client waiting on the same event is left alone. A wake-up that fails is
    // retried until the waiter has ended; the failure then raises category 0, message 101.
    void Stop() override;

    // Any thread, started or not; never waits for a dispatch.
    void PostNotification(std::shared_ptr<DataSyncNotification> notification);

    bool IsRunning() const { return running; }

    // The event of the given name, created, or joined when another process of this user holds it; a
    // failure raises category 0, message 63 with the system's text.
    static std::shared_ptr<os::NamedEvent> CreateInterProcessEvent(const TString& name);
    // Tests give their managers an event of their own, so that no other program's stop signal reaches
    // them; an empty name restores the folder's name.
    static void SetInterProcessEventNameForTests(const TString& name);
    // Makes the next count wake-ups of the own waiter fail, as a broken event would.
    static void FailOwnWaiterWakesForTests(int count);

private:
    void NotificationConsumerThreadFunction();
    // Ends the process (exit code 9) when the event is signalled while the manager runs.
    void InterProcessNotificationConsumerThreadFunction();
    // True when the handler operation returned normally; a failure is logged at severity 3.
    bool ProcessNotification(const std::shared_ptr<DataSyncNotification>& notification);

    std::atomic<bool> running{false};
    std::shared_ptr<std::thread> consumerThread;
    std::shared_ptr<std::thread> waiterThread;
    std::mutex queueMutex;
    std::condition_variable queueCondition;
    std::deque<std::shared_ptr<DataSyncNotification>> queue;
    std::shared_ptr<IDataSyncNotificationHandler> handler;
    TString eventName;
    std::shared_ptr<os::NamedEvent> event;
};

} // namespace DataSync
