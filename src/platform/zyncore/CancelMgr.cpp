/*
 * Gives each thread its own reference-counted cancel event, which another thread can signal to
 * stop the work here. The work notices it only at its check points, and WaitForSignal splits a
 * long wait into short ones to provide them.
 */
#include "platform/zyncore/CancelMgr.h"

#include "platform/zyncore/VeltaraException.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr std::uint32_t kCancelCheckSliceMs = 50;

thread_local RefCntPtr<TCancelEvent> t_cancelEvent;

} // namespace

void CancelMgr::InitThread() {
    // Signalling an event obtained before this call no longer cancels the thread.
    t_cancelEvent = new TCancelEvent();
}

void CancelMgr::CleanupThread() {
    t_cancelEvent.Reset();
}

RefCntPtr<TCancelEvent> CancelMgr::GetCancelEvent() {
    if (!t_cancelEvent)
        t_cancelEvent = new TCancelEvent();
    return t_cancelEvent;
}

bool CancelMgr::IsCancelled() {
    // A thread without an event counts as not cancelled; none is made just to ask.
    return t_cancelEvent && t_cancelEvent->IsSignalled();
}

void CancelMgr::ThrowIfCancelled() {
    if (IsCancelled())
        ThrowUserCancel();
}

void CancelMgr::ThrowUserCancel() {
    throw VeltaraCancelException();
}

bool CancelMgr::WaitForSignal(TEvent& event, std::uint32_t milliseconds) {
    using Clock = std::chrono::steady_clock;
    const bool forever = milliseconds == TEvent::kInfinite;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
    for (;;) {
        ThrowIfCancelled();
        std::uint32_t slice = kCancelCheckSliceMs;
        if (!forever) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            // Time is up, so the event gets one last look without waiting; a time-out of 0 ends
            // here right after the cancel check.
            if (left <= 0)
                return event.Wait(0);
            // A 120 ms wait runs as slices of about 50, 50 and 20 ms.
            slice = std::min<std::uint32_t>(slice, static_cast<std::uint32_t>(left));
        }
        if (event.Wait(slice))
            return true;
    }
}
