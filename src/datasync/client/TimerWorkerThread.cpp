/*
 * Runs an I/O service on a worker thread and hands the result of its start-up back to the caller
 * of Start. Start waits on a condition that Run meets through SignalReady, either once setUp has
 * returned or once a failed setUp has been torn down. The mutex guards the ready flag and the
 * failure text, while the running flag is atomic because it is read without the lock.
 */
#include "datasync/client/TimerWorkerThread.h"

#include "datasync/common/DataSyncException.h"
#include "datasync/common/DataSyncExceptionFactory.h"
#include "platform/zyncore/Log.h"
#include "platform/zyncore/VeltaraException.h"

#include <exception>

namespace DataSync {

bool RunTickLoggingFailures(const std::function<void()>& tick) {
    try {
        tick();
        return true;
    } catch (const DataSyncException& e) {
        LogMessage(3, e.GetText());
    } catch (const std::exception& e) {
        LogMessage(3, TString::fromStdString(e.what()));
    }
    return false;
}

TimerWorkerThread::TimerWorkerThread(int failureMessageId) : m_failureMessageId(failureMessageId) {}

TimerWorkerThread::~TimerWorkerThread() {
    Stop();
}

void TimerWorkerThread::Start(std::function<void()> setUp, std::function<void()> tearDown) {
    if (m_thread)
        return;
    // Set before the thread exists, so that even the earliest tick finds it set.
    m_running = true;
    std::unique_lock lock(m_startMutex);
    m_ready = false;
    m_startFailure.reset();
    // A stopped io_context stays stopped, so without this run would return at once on a second
    // Start.
    m_ioService.restart();
    m_thread = std::make_shared<std::thread>(
        [this, setUp = std::move(setUp), tearDown = std::move(tearDown)] { Run(setUp, tearDown); });
    m_startCondition.wait(lock, [this] { return m_ready; });
    if (!m_startFailure)
        return;
    const TString failure = *m_startFailure;
    lock.unlock();
    m_running = false;
    m_thread->join();
    m_thread.reset();
    throw DataSyncExceptionFactory::Instance().CreateException(0, m_failureMessageId, failure);
}

void TimerWorkerThread::Stop(const std::function<void()>& beforeStop) {
    m_running = false;
    if (!m_thread)
        return;
    if (beforeStop)
        beforeStop();
    m_ioService.stop();
    // A thread cannot join itself, so Stop has to be called from outside the worker's callbacks.
    m_thread->join();
    m_thread.reset();
}

void TimerWorkerThread::Run(const std::function<void()>& setUp, const std::function<void()>& tearDown) {
    bool ready = false;
    std::optional<TString> failure;
    // Every failure is caught here: one leaving the thread would end the process.
    try {
        setUp();
        SignalReady(std::nullopt);
        ready = true;
        // run also returns when no work is left, so setUp has to leave a wait pending.
        m_ioService.run();
    } catch (const VeltaraException& e) {
        failure = e.GetConcatenatedMessages();
    } catch (const DataSyncException& e) {
        failure = e.GetText();
    } catch (const std::exception& e) {
        failure = TString::fromStdString(e.what());
    } catch (...) {
        failure = TString(u"unknown error");
    }
    // Also reached after a failed setUp, so tearDown has to cope with a partial set-up; Start
    // hears of the failure only afterwards.
    if (tearDown)
        tearDown();
    if (!failure)
        return;
    // Start has already returned by now, so the exception is created for its log entry and then
    // dropped.
    if (ready)
        (void)DataSyncExceptionFactory::Instance().CreateException(0, m_failureMessageId, *failure);
    else
        SignalReady(failure);
}

void TimerWorkerThread::SignalReady(const std::optional<TString>& failure) {
    const std::lock_guard lock(m_startMutex);
    m_startFailure = failure;
    m_ready = true;
    m_startCondition.notify_all();
}

} // namespace DataSync
