#include "datasync/client/DataSyncNotificationManager.h"

#include "datasync/client/DataSyncNotification.h"
#include "datasync/client/IDataSyncNotificationHandler.h"
#include "datasync/common/DataSyncException.h"
#include "platform/zyncore/Log.h"
#include "platform/zyncore/VeltaraException.h"

#include <exception>

namespace DataSync {

DataSyncNotificationManager::DataSyncNotificationManager(
    std::shared_ptr<IDataSyncNotificationHandler> handlerValue)
    : handler(std::move(handlerValue)) {}

DataSyncNotificationManager::~DataSyncNotificationManager() {
    try {
        Stop();
    } catch (...) {
        // A destructor must not throw; Stop has joined the thread before anything could fail.
    }
}

void DataSyncNotificationManager::Start() {
    if (consumerThread)
        return;
    running = true;
    consumerThread = std::make_shared<std::thread>([this] { NotificationConsumerThreadFunction(); });
}

void DataSyncNotificationManager::Stop() {
    {
        // Under the mutex, so the consumer cannot test the flag between the change and the wake-up.
        std::lock_guard lock(queueMutex);
        running = false;
        queueCondition.notify_all();
    }
    if (consumerThread) {
        if (consumerThread->joinable())
            consumerThread->join();
        consumerThread.reset();
    }
}

void DataSyncNotificationManager::PostNotification(std::shared_ptr<DataSyncNotification> notification) {
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(notification));
    queueCondition.notify_one();
}

void DataSyncNotificationManager::NotificationConsumerThreadFunction() {
    LogMessage(1, u"The DataSyncNotificationManager::NotificationConsumerThreadFunction Started...");
    std::unique_lock lock(queueMutex);
    try {
        while (running) {
            while (!queue.empty()) {
                const std::shared_ptr<DataSyncNotification> notification = queue.front();
                queue.pop_front();
                ProcessNotification(notification);
            }
            queueCondition.wait(lock);
        }
    } catch (const DataSyncException& e) {
        LogMessage(3, e.GetText());
    } catch (...) {
        // Ending the thread quietly beats ending the process.
        LogMessage(3, u"The DataSyncNotificationManager::NotificationConsumerThreadFunction failed.");
    }
    lock.unlock();
    LogMessage(1, u"The DataSyncNotificationManager::NotificationConsumerThreadFunction Ended...");
}

bool DataSyncNotificationManager::ProcessNotification(
    const std::shared_ptr<DataSyncNotification>& notification) {
    TString error;
    try {
        if (notification)
            notification->Dispatch(*handler);
        return true;
    } catch (const DataSyncException& e) {
        error = e.GetText();
    } catch (const VeltaraException& e) {
        error = e.GetConcatenatedMessages();
    } catch (const std::exception& e) {
        error = TString::fromStdString(e.what());
    }
    LogMessage(3, u"Failed to process the notification due to the following error: " + error);
    return false;
}

} // namespace DataSync
