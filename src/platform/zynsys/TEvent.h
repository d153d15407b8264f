#pragma once
// Event a thread can wait on. Manual reset (the default) stays signalled until Reset and wakes every
// waiter; auto reset wakes one waiter and clears itself.

#include <condition_variable>
#include <cstdint>
#include <mutex>

class TEvent {
public:
    static constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;

    explicit TEvent(bool autoReset = false, bool initiallySignalled = false)
        : m_autoReset(autoReset), m_signalled(initiallySignalled) {}
    TEvent(const TEvent&) = delete;
    TEvent& operator=(const TEvent&) = delete;

    void Signal();
    void Reset();
    bool IsSignalled() const;
    // False on time-out; kInfinite waits for ever.
    bool Wait(std::uint32_t milliseconds = kInfinite);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    const bool m_autoReset;
    bool m_signalled;
};
