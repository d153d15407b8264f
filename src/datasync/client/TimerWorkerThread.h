#pragma once
// One worker thread of the long-running mode that runs an asio I/O service for its timers, with a
// start that returns only once the first timers are armed (or reports why they could not be) and a
// stop that always joins.

#include "platform/zyncore/TString.h"

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace DataSync {

// Runs one tick of a worker: a DataSyncException (its text) or a standard exception (its what text)
// is logged at severity 3; false then.
bool RunTickLoggingFailures(const std::function<void()>& tick);

class TimerWorkerThread {
public:
    // failureMessageId: the client message (one %s) of a failure of the thread.
    explicit TimerWorkerThread(int failureMessageId);
    TimerWorkerThread(const TimerWorkerThread&) = delete;
    TimerWorkerThread& operator=(const TimerWorkerThread&) = delete;
    ~TimerWorkerThread();

    boost::asio::io_context& GetIoService() { return m_ioService; }

    // Sets the running flag and starts the thread, which runs setUp (arming the first timers), then the
    // I/O service until Stop, then tearDown. Returns once setUp has returned. When setUp failed, the
    // thread has ended, the flag is clear and Start raises category 0 with the failure message and the
    // failure's text; a later failure ends the thread and is logged through the same message. Nothing
    // when started.
    void Start(std::function<void()> setUp, std::function<void()> tearDown = {});
    // Clears the running flag, runs beforeStop, stops the I/O service (waits not yet due are dropped, a
    // running callback finishes first) and returns once the thread has ended.
    void Stop(const std::function<void()>& beforeStop = {});
    bool IsStarted() const { return m_thread != nullptr; }
    // Set from Start until Stop; a tick that finds it clear does nothing.
    bool IsRunning() const { return m_running; }

private:
    void Run(const std::function<void()>& setUp, const std::function<void()>& tearDown);
    // failure: none when setUp returned.
    void SignalReady(const std::optional<TString>& failure);

    const int m_failureMessageId;
    std::atomic<bool> m_running{false};
    boost::asio::io_context m_ioService;
    std::shared_ptr<std::thread> m_thread;
    std::mutex m_startMutex;
    std::condition_variable m_startCondition;
    bool m_ready = false;
    std::optional<TString> m_startFailure;
};

} // namespace DataSync
