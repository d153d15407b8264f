#pragma once
// Recursive mutex: the owning thread may lock it again; each Lock needs its Unlock. Also meets the
// standard Lockable requirements, so std::lock_guard and std::unique_lock work on it.

#include <mutex>

class TRecursiveMutex {
public:
    TRecursiveMutex() = default;
    TRecursiveMutex(const TRecursiveMutex&) = delete;
    TRecursiveMutex& operator=(const TRecursiveMutex&) = delete;

    void Lock() { m_mutex.lock(); }
    bool TryLock() { return m_mutex.try_lock(); }
    void Unlock() { m_mutex.unlock(); }

    void lock() { Lock(); }
    bool try_lock() { return TryLock(); }
    void unlock() { Unlock(); }

private:
    std::recursive_mutex m_mutex;
};
