#pragma once
// Arming the steady timers of the client's worker threads with the configuration's durations.

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/io_context_strand.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace DataSync {

// Sets the timer to expire delay from now (a negative delay counts as zero, an infinite one as a
// year). A failure raises boost::system::system_error with the text "expires_from_now".
void ArmTimer(boost::asio::steady_timer& timer, const boost::posix_time::time_duration& delay);

// The completion of a timer wait that runs tick through the strand. A wait ends aborted only when its
// timer was re-armed or destroyed; no tick is owed then.
template <class Tick> auto OnTimerExpiry(boost::asio::io_context::strand& strand, Tick tick) {
    return boost::asio::bind_executor(strand, [tick](const boost::system::error_code& error) {
        if (error != boost::asio::error::operation_aborted)
            tick();
    });
}

// Makes the next count arms fail as the system would.
void FailTimerArmsForTests(int count);

} // namespace DataSync
