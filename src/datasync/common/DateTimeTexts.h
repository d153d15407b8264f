#pragma once
// Durations and date-times as the client writes them (configuration file, service payloads, request
// headers), the clock, and the local time zone as "GMT" or "GMT+hhmm"/"GMT-hhmm".

#include "platform/zyncore/TString.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace DataSync {

// [-]HH:MM:SS[.ffffff]. Empty text: std::out_of_range; a part that is no number: boost::bad_lexical_cast.
// "not-a-date-time", "+infinity" and "-infinity" read back as the special values they stand for.
boost::posix_time::time_duration TStringToDuration(const TString& text);
TString DurationToTString(const boost::posix_time::time_duration& duration);

// YYYY-MM-DDTHH:MM:SS[.ffffff]; a blank may stand for the "T". Malformed text raises the date-time
// library's errors. The special-value texts read back as for durations.
boost::posix_time::ptime ParseDateTimeText(const TString& text);
TString TimeToTString(const boost::posix_time::ptime& time);

// UTC now in whole seconds.
boost::posix_time::ptime CurrentUniversalTime();
// Local now, by the time-zone rules in force at the call (TZ changes at run time are honoured).
boost::posix_time::ptime CurrentLocalTime();
// Local time of that UTC instant minus the instant. Before 1970: std::out_of_range.
boost::posix_time::time_duration GetLocalUtcOffset(const boost::posix_time::ptime& universalTime);
// "GMT" when the local offset now is zero, else "GMT" + sign + hours and minutes ("GMT+0530").
TString GetTimeZoneId();

} // namespace DataSync
