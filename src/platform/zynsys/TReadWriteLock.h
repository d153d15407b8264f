#pragma once
// Shared/exclusive lock: many readers (LockRead) or one writer (Lock); not recursive. Also meets the
// standard SharedLockable requirements (std::shared_lock, std::unique_lock).

#include <shared_mutex>

class TReadWriteLock {
public:
    // The argument is kept for callers that pass a spin count; the lock does not spin.
    explicit TReadWriteLock(int spinCount = 0) { (void)spinCount; }
    TReadWriteLock(const TReadWriteLock&) = delete;
    TReadWriteLock& operator=(const TReadWriteLock&) = delete;

    void LockRead() { m_mutex.lock_shared(); }
    void UnlockRead() { m_mutex.unlock_shared(); }
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }

    void lock_shared() { LockRead(); }
    bool try_lock_shared() { return m_mutex.try_lock_shared(); }
    void unlock_shared() { UnlockRead(); }
    void lock() { Lock(); }
    bool try_lock() { return m_mutex.try_lock(); }
    void unlock() { Unlock(); }

private:
    std::shared_mutex m_mutex;
};

// Scoped holders.
class TReadLock {
public:
    explicit TReadLock(TReadWriteLock& lock) : m_lock(lock) { m_lock.LockRead(); }
    ~TReadLock() { m_lock.UnlockRead(); }
    TReadLock(const TReadLock&) = delete;
    TReadLock& operator=(const TReadLock&) = delete;

private:
    TReadWriteLock& m_lock;
};

class TWriteLock {
public:
    explicit TWriteLock(TReadWriteLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~TWriteLock() { m_lock.Unlock(); }
    TWriteLock(const TWriteLock&) = delete;
    TWriteLock& operator=(const TWriteLock&) = delete;

private:
    TReadWriteLock& m_lock;
};
