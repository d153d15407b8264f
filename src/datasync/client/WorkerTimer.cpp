/*
 * Converts a configured duration to a chrono one and sets a timer's expiry with it. An atomic
 * counter, set by tests, can make the next arms throw instead.
 */
#include "datasync/client/WorkerTimer.h"

#include <atomic>
#include <boost/system/system_error.hpp>
#include <chrono>

namespace DataSync {
namespace {

std::atomic<int> s_failingArms{0};

bool TakeInjectedFailure() {
    // A failed exchange reloads left, so threads arming at the same time never take the counter
    // below zero.
    for (int left = s_failingArms.load(); left > 0;)
        if (s_failingArms.compare_exchange_weak(left, left - 1))
            return true;
    return false;
}

std::chrono::microseconds ToChrono(const boost::posix_time::time_duration& delay) {
    // Special values such as infinity have no usable microsecond count and need their own case.
    if (delay.is_special())
        return delay.is_negative() ? std::chrono::microseconds(0) : std::chrono::hours(24 * 365);
    return std::chrono::microseconds(delay.is_negative() ? 0 : delay.total_microseconds());
}

} // namespace

void ArmTimer(boost::asio::steady_timer& timer, const boost::posix_time::time_duration& delay) {
    if (TakeInjectedFailure())
        throw boost::system::system_error(
            boost::system::errc::make_error_code(boost::system::errc::resource_unavailable_try_again),
            "expires_from_now");
    // Setting the expiry cancels pending waits, which then complete as aborted, so the caller has
    // to start a new wait afterwards.
    timer.expires_after(ToChrono(delay));
}

void FailTimerArmsForTests(int count) {
    s_failingArms = count;
}

} // namespace DataSync
