/*
 * Checks that cancellation works per thread: a thread has its own cancel event, and signalling it
 * makes that thread's checks and waits report a cancel. Other threads obtain the event through a
 * promise and signal it from outside. InitThread gives the calling thread a fresh event, while
 * references to the old one stay valid.
 */
#include "platform/zyncore/CancelMgr.h"

#include "platform/zyncore/VeltaraException.h"

#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(CancelMgr, EachThreadIsCancelledThroughItsOwnEvent) {
    CancelMgr::InitThread();
    const RefCntPtr<TCancelEvent> mine = CancelMgr::GetCancelEvent();
    EXPECT_EQ(mine.get(), CancelMgr::GetCancelEvent().get()) << "one event per thread";

    std::promise<RefCntPtr<TCancelEvent>> workerEvent;
    std::promise<void> signalled;
    // Two promises fix the order without sleeping: the worker hands out its event, the main thread
    // signals it, and only then does the worker look.
    std::future<bool> workerCancelled = std::async(std::launch::async, [&] {
        workerEvent.set_value(CancelMgr::GetCancelEvent());
        signalled.get_future().wait();
        return CancelMgr::IsCancelled();
    });
    const RefCntPtr<TCancelEvent> theirs = workerEvent.get_future().get();
    EXPECT_NE(theirs.get(), mine.get());
    theirs->Signal();
    signalled.set_value();
    EXPECT_TRUE(workerCancelled.get());
    EXPECT_NO_THROW(CancelMgr::ThrowIfCancelled()) << "the signal reached only the worker";

    mine->Signal();
    EXPECT_THROW(CancelMgr::ThrowIfCancelled(), VeltaraCancelException);
    // The old event stays signalled, so a thread that carries on after a cancel needs this call to
    // start clean.
    CancelMgr::InitThread();
    EXPECT_FALSE(CancelMgr::IsCancelled()) << "a fresh event after InitThread";
    EXPECT_TRUE(mine->IsSignalled()) << "the holder keeps the old one";
    CancelMgr::CleanupThread();
}

TEST(CancelMgr, WaitForSignalEndsOnTheEventTheTimeOutOrACancel) {
    TEvent event(true);
    EXPECT_FALSE(CancelMgr::WaitForSignal(event, 20));
    event.Signal();
    // The successful wait resets the event, while the earlier timeout returned false without
    // throwing.
    EXPECT_TRUE(CancelMgr::WaitForSignal(event, 20));
    EXPECT_FALSE(event.IsSignalled()) << "an automatic-reset event is consumed";

    std::promise<RefCntPtr<TCancelEvent>> workerEvent;
    std::future<bool> cancelled = std::async(std::launch::async, [&] {
        workerEvent.set_value(CancelMgr::GetCancelEvent());
        TEvent never;
        try {
            // Neither the event nor a timeout can end this wait, so a return within the limit
            // below must come from the cancel.
            CancelMgr::WaitForSignal(never, TEvent::kInfinite);
        } catch (const VeltaraCancelException&) {
            return true;
        }
        return false;
    });
    // The signal may arrive before or during the worker's wait; both must end it.
    workerEvent.get_future().get()->Signal();
    ASSERT_EQ(cancelled.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(cancelled.get());
}

} // namespace
