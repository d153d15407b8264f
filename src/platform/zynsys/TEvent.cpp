/*
 * Builds the event from a flag, a mutex and a condition variable. Signal sets the flag under the
 * mutex and wakes one or all waiters by reset mode; Wait returns true only once it has seen the
 * flag set.
 */
#include "platform/zynsys/TEvent.h"

#include <chrono>

void TEvent::Signal() {
    {
        std::lock_guard lock(m_mutex);
        m_signalled = true;
    }
    if (m_autoReset)
        m_cond.notify_one();
    else
        m_cond.notify_all();
}

void TEvent::Reset() {
    std::lock_guard lock(m_mutex);
    m_signalled = false;
}

bool TEvent::IsSignalled() const {
    std::lock_guard lock(m_mutex);
    return m_signalled;
}

bool TEvent::Wait(std::uint32_t milliseconds) {
    std::unique_lock lock(m_mutex);
    // The flag is tested before and after sleeping, so an earlier Signal is not lost and a
    // spurious wake-up is ignored.
    const auto ready = [this] { return m_signalled; };
    if (milliseconds == kInfinite)
        m_cond.wait(lock, ready);
    else if (!m_cond.wait_for(lock, std::chrono::milliseconds(milliseconds), ready))
        return false;
    // Cleared while the mutex is still held, so one signal lets a single waiter through.
    if (m_autoReset)
        m_signalled = false;
    return true;
}
