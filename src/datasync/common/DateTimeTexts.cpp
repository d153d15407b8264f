/*
 * Converts times and durations to and from text and derives the local time and zone text from the
 * system clock. Reading checks for the special values first and leaves the rest to Boost's
 * parsers, whose exceptions reach the caller. The local functions share one conversion from
 * universal time, so they apply the same zone rules.
 */
#include "datasync/common/DateTimeTexts.h"

#include <boost/date_time/c_local_time_adjustor.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <time.h>

namespace DataSync {

namespace pt = boost::posix_time;

namespace {

// The texts the writers give special values; reading them back keeps a written record readable.
std::optional<boost::date_time::special_values> SpecialValueFromText(const std::string& text) {
    // The comparison is exact, including case and the sign of the infinities.
    if (text == "not-a-date-time")
        return boost::date_time::not_a_date_time;
    if (text == "+infinity")
        return boost::date_time::pos_infin;
    if (text == "-infinity")
        return boost::date_time::neg_infin;
    return std::nullopt;
}

pt::ptime UniversalToLocal(const pt::ptime& universalTime) {
    // localtime_r does not re-read TZ by itself.
    tzset();
    // Uses the C library's zone rules for the given moment, so daylight saving time is taken into
    // account.
    return boost::date_time::c_local_adjustor<pt::ptime>::utc_to_local(universalTime);
}

} // namespace

pt::time_duration TStringToDuration(const TString& text) {
    const std::string narrow = text.toStdString();
    // Empty text is rejected before parsing, with an exception instead of a zero duration. A text
    // such as "01:30:00" goes on to the parser and gives one and a half hours.
    if (narrow.empty())
        throw std::out_of_range("invalid string position");
    if (const auto special = SpecialValueFromText(narrow))
        return pt::time_duration(*special);
    return pt::duration_from_string(narrow);
}

TString DurationToTString(const pt::time_duration& duration) {
    return TString::fromAscii(pt::to_simple_string(duration));
}

pt::ptime ParseDateTimeText(const TString& text) {
    std::string narrow = text.toStdString();
    if (const auto special = SpecialValueFromText(narrow))
        return pt::ptime(*special);
    // time_from_string expects a space between date and time, but TimeToTString writes a T there.
    // The time part "T10:20:30" thus becomes " 10:20:30", which lets written texts be read back.
    for (char& c : narrow)
        if (c == 'T')
            c = ' ';
    return pt::time_from_string(narrow);
}

TString TimeToTString(const pt::ptime& time) {
    return TString::fromAscii(pt::to_iso_extended_string(time));
}

pt::ptime CurrentUniversalTime() {
    // std::time counts whole seconds, so the result has no fraction.
    return pt::from_time_t(std::time(nullptr));
}

pt::ptime CurrentLocalTime() {
    return UniversalToLocal(CurrentUniversalTime());
}

pt::time_duration GetLocalUtcOffset(const pt::ptime& universalTime) {
    // Local minus universal time: positive where local clocks are ahead, negative where they are
    // behind.
    return UniversalToLocal(universalTime) - universalTime;
}

TString GetTimeZoneId() {
    // The offset is that of the present moment, so a zone with daylight saving time gives
    // different texts over the year.
    const pt::time_duration offset = GetLocalUtcOffset(CurrentUniversalTime());
    if (offset.total_seconds() == 0)
        return u"GMT";
    const bool negative = offset.is_negative();
    // The sign is printed separately, so the hours must come from the positive duration.
    const pt::time_duration absolute = negative ? offset.invert_sign() : offset;
    const long long hours = absolute.hours();
    // Seconds become minutes, and the remainder by 60 drops the full hours. For three and a half
    // hours behind, -12600 / 60 is -210, the remainder is -30 and its absolute value 30, so the
    // result is "GMT-0330".
    const long long minutes = std::llabs(offset.total_seconds() / 60 % 60);
    return TString::Format(u"GMT%s%02d%02d", negative ? u"-" : u"+", hours, minutes);
}

} // namespace DataSync
