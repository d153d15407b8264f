/*
 * Tests the event, the read-write lock and the recursive mutex, mostly by letting a second thread
 * try what the first one should permit or block. Results come back through atomics and are read
 * after a join, or after a short sleep where a thread is expected to be blocked still.
 */
#include "platform/zynsys/TEvent.h"

#include "platform/zynsys/TReadWriteLock.h"
#include "platform/zynsys/TRecursiveMutex.h"
#include "platform/zynsys/TSystem.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(TEvent, WaitTimesOutFalseUntilSignalledAndManualResetStaysSignalled) {
    TEvent event(false);
    EXPECT_FALSE(event.Wait(0));
    EXPECT_FALSE(event.Wait(20));
    event.Signal();
    EXPECT_TRUE(event.Wait(0));
    // Returns at once because the earlier wait did not consume the signal; otherwise this call
    // would block forever.
    EXPECT_TRUE(event.Wait(TEvent::kInfinite));
    event.Reset();
    EXPECT_FALSE(event.Wait(0));
}

TEST(TEvent, SignalFromAnotherThreadWakesEveryWaiter) {
    TEvent event;
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i)
        waiters.emplace_back([&] {
            if (event.Wait())
                woken.fetch_add(1);
        });
    // Gives the waiters time to block. A thread that arrives later still passes, since the event
    // stays signalled.
    TSystem::Sleep(10);
    event.Signal();
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(woken.load(), 4);
}

TEST(TEvent, AutoResetIsConsumedByOneWait) {
    // Created signalled and self-resetting: the first wait takes the signal and the second finds
    // none.
    TEvent event(true, true);
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.Wait(0));
}

TEST(TReadWriteLock, ReadersShareAndAWriterExcludesThem) {
    TReadWriteLock lock(0);
    lock.LockRead();
    std::atomic<bool> secondReaderIn{false};
    std::thread reader([&] {
        lock.LockRead();
        secondReaderIn = true;
        lock.UnlockRead();
    });
    // The main thread still holds its read lock here, so this join returns only if readers can
    // share.
    reader.join();
    EXPECT_TRUE(secondReaderIn.load());

    std::atomic<bool> writerIn{false};
    std::thread writer([&] {
        lock.Lock();
        writerIn = true;
        lock.Unlock();
    });
    TSystem::Sleep(20);
    EXPECT_FALSE(writerIn.load());
    lock.UnlockRead();
    writer.join();
    EXPECT_TRUE(writerIn.load());
}

TEST(TRecursiveMutex, OwnerRelocksAndOthersWaitForTheLastUnlock) {
    TRecursiveMutex mutex;
    mutex.Lock();
    mutex.Lock();
    std::atomic<bool> otherGotIt{false};
    // Tries from another thread, because the owner's own attempt would succeed.
    std::thread other([&] {
        otherGotIt = mutex.TryLock();
        if (otherGotIt)
            mutex.Unlock();
    });
    other.join();
    EXPECT_FALSE(otherGotIt.load());
    mutex.Unlock();
    mutex.Unlock();
    std::thread after([&] {
        otherGotIt = mutex.TryLock();
        if (otherGotIt)
            mutex.Unlock();
    });
    after.join();
    EXPECT_TRUE(otherGotIt.load());
}
