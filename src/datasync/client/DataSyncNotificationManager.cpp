/*
 * Runs two threads between Start and Stop: a consumer that drains the queue into the handler, and
 * a waiter that blocks on a named event and can end the process. Posting threads and the consumer
 * share the queue under one mutex, and the atomic running flag tells both threads when to leave.
 * Stop has to release each thread from its own kind of wait, the consumer through the condition
 * variable and the waiter through the event, before it can join them. A dispatch failure that
 * ProcessNotification recognises costs just that notification; another kind ends the consumer
 * thread.
 */
#include "datasync/client/DataSyncNotificationManager.h"

#include "datasync/client/DataSyncNotification.h"
#include "datasync/client/IDataSyncNotificationHandler.h"
#include "datasync/client/InterProcessNotification.h"
#include "datasync/client/LastErrorText.h"
#include "datasync/client/ProcessHelpers.h"
#include "datasync/common/DataSyncException.h"
#include "datasync/common/DataSyncExceptionFactory.h"
#include "platform/os/NamedEvent.h"
#include "platform/zyncore/Log.h"
#include "platform/zyncore/VeltaraException.h"

#include <cerrno>
#include <chrono>
#include <exception>

namespace DataSync {
namespace {

constexpr int kMessageCreateEventFailed = 63;
constexpr int kMessageSetEventFailed = 101;
constexpr int kMessageWaitFailed = 108;
constexpr auto kWakeRetryDelay = std::chrono::milliseconds(10);

// Guards the name below, which a test may change while a manager starts on another thread.
std::mutex s_testEventNameMutex;
TString s_testEventName;
// Wake-ups still to be failed on purpose; atomic because WakeWaiter counts it down without a lock.
std::atomic<int> s_failingWakes{0};

TString InterProcessEventName() {
    {
        // The lock covers the test name alone; the regular name is looked up after it is released.
        const std::lock_guard lock(s_testEventNameMutex);
        if (!s_testEventName.empty())
            return s_testEventName;
    }
    return GetInterProcessEventName();
}

bool WakeWaiter(os::NamedEvent& event) {
    // Takes one failure from the counter per call. A lost race or a spurious failure of the weak
    // exchange reloads left and tries again. With a count of 2, the first two calls return false
    // and the third reaches the event.
    for (int left = s_failingWakes.load(); left > 0;)
        if (s_failingWakes.compare_exchange_weak(left, left - 1)) {
            // Gives the simulated failure an errno value, as a failed system call would.
            errno = EBADF;
            return false;
        }
    return os::WakeOwnWaiter(event);
}

} // namespace

std::shared_ptr<os::NamedEvent> DataSyncNotificationManager::CreateInterProcessEvent(const TString& name) {
    std::shared_ptr<os::NamedEvent> created = os::CreateNamedEvent(name);
    // A null result becomes an exception here, so callers may dereference what they get.
    if (!created)
        throw DataSyncExceptionFactory::Instance().CreateException(0, kMessageCreateEventFailed,
                                                                   GetLastErrorText());
    return created;
}

void DataSyncNotificationManager::SetInterProcessEventNameForTests(const TString& name) {
    const std::lock_guard lock(s_testEventNameMutex);
    s_testEventName = name;
}

void DataSyncNotificationManager::FailOwnWaiterWakesForTests(int count) {
    s_failingWakes = count;
}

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
    // consumerThread doubles as the started mark: Stop resets it, so a later Start gets past this
    // test.
    if (consumerThread)
        return;
    // Name and event are set before the threads exist, because the waiter reads both without a
    // lock.
    eventName = InterProcessEventName();
    event = CreateInterProcessEvent(eventName);
    // Set before the threads start; a thread that found it false would leave its loop at once.
    running = true;
    try {
        consumerThread = std::make_shared<std::thread>([this] { NotificationConsumerThreadFunction(); });
        waiterThread =
            std::make_shared<std::thread>([this] { InterProcessNotificationConsumerThreadFunction(); });
    } catch (...) {
        // If the second thread cannot be created, the first is already running. Stop joins it,
        // since destroying a joinable std::thread terminates the process.
        Stop();
        throw;
    }
}

void DataSyncNotificationManager::Stop() {
    {
        // Under the mutex, so the consumer cannot test the flag between the change and the wake-up.
        std::lock_guard lock(queueMutex);
        running = false;
        queueCondition.notify_all();
    }
    // Only the private wake-up: a signal of the shared event could release another client's waiter.
    TString wakeFailure;
    // After a partial start there is no waiter thread to wake.
    if (waiterThread && event) {
        // Joining a waiter that was not woken could block for good, so the wake-up is repeated
        // every 10 ms until one succeeds. The first failure's text is kept for the exception
        // below.
        while (!WakeWaiter(*event)) {
            if (wakeFailure.empty())
                wakeFailure = GetLastErrorText();
            std::this_thread::sleep_for(kWakeRetryDelay);
        }
    }
    // The loop variable points at the members themselves, so the reset clears them. A second Stop
    // then finds null pointers and joins nothing.
    for (std::shared_ptr<std::thread>* thread : {&consumerThread, &waiterThread}) {
        if (*thread && (*thread)->joinable())
            (*thread)->join();
        thread->reset();
    }
    // Raised last, so a caller that catches it has a stopped manager that can be started again.
    if (!wakeFailure.empty())
        throw DataSyncExceptionFactory::Instance().CreateException(0, kMessageSetEventFailed, wakeFailure);
}

void DataSyncNotificationManager::PostNotification(std::shared_ptr<DataSyncNotification> notification) {
    std::lock_guard lock(queueMutex);
    // Queued even when no consumer runs; the notification then waits for the next Start.
    queue.push_back(std::move(notification));
    queueCondition.notify_one();
}

void DataSyncNotificationManager::NotificationConsumerThreadFunction() {
    LogMessage(1, u"The DataSyncNotificationManager::NotificationConsumerThreadFunction Started...");
    std::unique_lock lock(queueMutex);
    try {
        // The mutex is held from the test of running until wait releases it, so neither a post nor
        // a Stop can slip in between and lose its wake-up. The queue is drained before the first
        // wait, because the wake-ups of items posted before Start are long gone. A spurious
        // wake-up merely repeats both tests.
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

void DataSyncNotificationManager::InterProcessNotificationConsumerThreadFunction() {
    LogMessage(1,
               u"The DataSyncNotificationManager::InterProcessNotificationConsumerThreadFunction Started...");
    while (running) {
        LogMessage(
            2, u"The DataSyncNotificationManager::InterProcessNotificationConsumerThreadFunction is waiting "
               u"on event: " +
                   eventName);
        int result = os::kNamedEventFailed;
        try {
            result = os::WaitNamedEvent(*event);
            // Thrown so that a failed result and an exception from the wait itself share the
            // handler below, which ends this thread and leaves the consumer running.
            if (result == os::kNamedEventFailed)
                throw DataSyncExceptionFactory::Instance().CreateException(0, kMessageWaitFailed);
        } catch (const DataSyncException& e) {
            LogMessage(3, e.GetText());
            break;
        }
        // Tested before the result: a wake-up sent by Stop must end this thread and not the
        // process.
        if (!running)
            break;
        // Woken without a signal while still running: wait again.
        if (result != os::kNamedEventSignalled)
            continue;
        LogMessage(2, u"The DataSyncNotificationManager::InterProcessNotificationConsumerThreadFunction is "
                      u"terminating the current process...");
        TerminateCurrentProcess();
    }
    LogMessage(1,
               u"The DataSyncNotificationManager::InterProcessNotificationConsumerThreadFunction Ended...");
}

bool DataSyncNotificationManager::ProcessNotification(
    const std::shared_ptr<DataSyncNotification>& notification) {
    // Each exception type below yields its text in another way. A type not listed passes through
    // to the consumer's catch-all.
    TString error;
    try {
        // A null notification is skipped and counts as processed.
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
