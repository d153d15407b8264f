#pragma once
// Cancellation per thread: every thread has a cancel event; another thread signals it to cancel the
// work running there, and that work checks it at its own points (ThrowIfCancelled, WaitForSignal) and
// ends with the user-cancel exception.

#include "platform/zyncore/TCancelEvent.h"
#include "platform/zynsys/RefCntPtr.h"

#include <cstdint>

class CancelMgr {
public:
    // Gives the calling thread a fresh, unsignalled cancel event, replacing any it had.
    static void InitThread();
    // Drops the calling thread's cancel event; holders of it keep theirs.
    static void CleanupThread();
    // The calling thread's cancel event, made on first use.
    static RefCntPtr<TCancelEvent> GetCancelEvent();
    static bool IsCancelled();
    // Raises VeltaraCancelException when the calling thread's cancel event is signalled.
    static void ThrowIfCancelled();
    [[noreturn]] static void ThrowUserCancel();
    // Waits up to milliseconds (TEvent::kInfinite: for ever) for the event: true when it was signalled
    // (an automatic-reset event is consumed), false on time-out. A cancel of the calling thread meanwhile
    // raises VeltaraCancelException; it is noticed within a slice of 50 ms.
    static bool WaitForSignal(TEvent& event, std::uint32_t milliseconds);
};
