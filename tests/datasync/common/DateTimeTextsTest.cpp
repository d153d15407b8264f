/*
 * Checks the conversions between Boost date-time values and their texts, and the functions that
 * read the clock and the local time zone. The text tests work in both directions, value to text
 * and text to value, and include special values and malformed input. Tests that need a particular
 * zone switch the TZ variable through ScopedTimeZone before calling the function under test. TZ
 * belongs to the whole process, so the switch is undone when the scope ends, even if a check
 * leaves early.
 */
#include "datasync/common/DateTimeTexts.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/lexical_cast.hpp>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <time.h>

using namespace DataSync;
namespace pt = boost::posix_time;
namespace gr = boost::gregorian;

namespace {

// Sets TZ for the scope and puts the previous value (or its absence) back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        // The text must be copied before setenv runs, because the pointer from getenv may no
        // longer be valid afterwards. An unset variable leaves m_previous empty, which the
        // destructor tells apart from a variable set to an empty text.
        if (const char* old = std::getenv("TZ"))
            m_previous = old;
        setenv("TZ", tz, 1);
        // Makes the C library take over the new TZ at once; localtime_r is not required to look at
        // the variable again by itself.
        tzset();
    }
    ~ScopedTimeZone() {
        if (m_previous)
            setenv("TZ", m_previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would restore the variable a second time, possibly after another scope has changed
    // it.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_previous;
};

pt::ptime At(int y, int mo, int d, int h, int mi, int s) {
    return pt::ptime(gr::date(y, mo, d), pt::time_duration(h, mi, s));
}

} // namespace

TEST(DateTimeTexts, DurationTexts) {
    // Hours are not carried into days, so 36 hours stay "36:00:00". The fraction is left out when
    // it is zero and otherwise has six digits: 250 microseconds give ".000250" and 1500
    // milliseconds give "00:00:01.500000".
    const struct {
        pt::time_duration duration;
        const char16_t* text;
    } cases[] = {
        {pt::seconds(86400),                      u"24:00:00"       },
        {pt::seconds(-30),                        u"-00:00:30"      },
        {pt::seconds(30),                         u"00:00:30"       },
        {pt::seconds(30) + pt::microseconds(250), u"00:00:30.000250"},
        {pt::milliseconds(1500),                  u"00:00:01.500000"},
        {pt::hours(36),                           u"36:00:00"       },
        {pt::time_duration(pt::not_a_date_time),  u"not-a-date-time"},
        {pt::time_duration(pt::pos_infin),        u"+infinity"      },
        {pt::time_duration(pt::neg_infin),        u"-infinity"      },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DurationToTString(c.duration), c.text);
        EXPECT_EQ(TStringToDuration(c.text), c.duration) << TString(c.text).toStdString();
    }
}

TEST(DateTimeTexts, DurationReadsShortAndFractionalForms) {
    EXPECT_EQ(TStringToDuration(u"1:2:3"), pt::hours(1) + pt::minutes(2) + pt::seconds(3));
    // Digits after the point count from the left, so ".5" is half a second and the sum is 30500
    // milliseconds, not 30 seconds and 5 microseconds.
    EXPECT_EQ(TStringToDuration(u"00:00:30.5"), pt::milliseconds(30500));
    EXPECT_EQ(TStringToDuration(u"-01:00:00"), pt::hours(-1));
}

TEST(DateTimeTexts, BadDurationTextsRaise) {
    try {
        // The empty text fails in a different way from unreadable fields. The exception is caught
        // by hand because EXPECT_THROW checks only the type, not the message.
        TStringToDuration(u"");
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid string position");
    }
    EXPECT_THROW(TStringToDuration(u"abc"), boost::bad_lexical_cast);
    EXPECT_THROW(TStringToDuration(u"1:x:3"), boost::bad_lexical_cast);
}

TEST(DateTimeTexts, DateTimeTexts) {
    EXPECT_EQ(TimeToTString(At(2015, 7, 20, 10, 8, 0)), u"2015-07-20T10:08:00");
    EXPECT_EQ(TimeToTString(At(2015, 7, 20, 10, 8, 0) + pt::microseconds(1)), u"2015-07-20T10:08:00.000001");
    EXPECT_EQ(TimeToTString(pt::ptime(pt::not_a_date_time)), u"not-a-date-time");
    EXPECT_EQ(TimeToTString(pt::ptime(pt::pos_infin)), u"+infinity");

    EXPECT_EQ(ParseDateTimeText(u"2015-07-20T10:08:00"), At(2015, 7, 20, 10, 8, 0));
    // A space is accepted in place of the "T", although TimeToTString writes the "T".
    EXPECT_EQ(ParseDateTimeText(u"2015-07-20 10:08:00"), At(2015, 7, 20, 10, 8, 0));
    EXPECT_EQ(ParseDateTimeText(u"2015-07-20T10:08:00.5"), At(2015, 7, 20, 10, 8, 0) + pt::milliseconds(500));
}

TEST(DateTimeTexts, WrittenSpecialDateTimesReadBack) {
    // Boost treats two not-a-date-time values as equal, unlike floating-point NaN, so a plain
    // comparison works for all three.
    for (const pt::ptime t :
         {pt::ptime(pt::not_a_date_time), pt::ptime(pt::pos_infin), pt::ptime(pt::neg_infin)})
        EXPECT_EQ(ParseDateTimeText(TimeToTString(t)), t);
}

TEST(DateTimeTexts, MalformedDateTimesRaise) {
    EXPECT_THROW(ParseDateTimeText(u"2015-13-20T10:08:00"), gr::bad_month);
    // Day 30 is a possible day number, but February 2015 has 28 days, so this is refused by the
    // calendar and not by the number's range.
    EXPECT_THROW(ParseDateTimeText(u"2015-02-30T10:08:00"), gr::bad_day_of_month);
    EXPECT_THROW(ParseDateTimeText(u"x"), boost::bad_lexical_cast);
}

TEST(DateTimeTexts, UniversalTimeIsWholeSecondsOfNow) {
    const pt::ptime now = CurrentUniversalTime();
    EXPECT_EQ(now.time_of_day().fractional_seconds(), 0);
    // The dropped fraction alone can make the difference almost one second; the five-second limits
    // leave room for a slow machine.
    const pt::time_duration drift = pt::microsec_clock::universal_time() - now;
    EXPECT_LT(drift, pt::seconds(5));
    EXPECT_GT(drift, pt::seconds(-5));
}

TEST(DateTimeTexts, TimeZoneIdFollowsTheZoneSetAtRunTime) {
    // The id depends on the offset and not on the zone's name: "XXX-9:45" lies 9 hours 45 minutes
    // east and becomes GMT+0945. An offset of zero gives plain GMT without digits. A null id marks
    // the row whose answer depends on the date of the run.
    const struct {
        const char* tz;
        const char16_t* id;
    } cases[] = {
        {"UTC",              u"GMT"     },
        {"UTC+3",            u"GMT-0300"}, // POSIX: hours west of Greenwich
        {"XXX-9:45",         u"GMT+0945"},
        {"Asia/Kolkata",     u"GMT+0530"},
        {"Australia/Eucla",  u"GMT+0845"},
        {"America/St_Johns", nullptr    }, // -0330 or -0230 by season
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        // Declared inside the loop, so the previous zone is back before the next row sets its own.
        ScopedTimeZone zone(c.tz);
        const TString id = GetTimeZoneId();
        if (c.id)
            EXPECT_EQ(id.toStdString(), TString(c.id).toStdString());
        else
            EXPECT_TRUE(id == u"GMT-0330" || id == u"GMT-0230") << id.toStdString();
    }
}

TEST(DateTimeTexts, LocalOffsetIsThatOfTheGivenInstant) {
    ScopedTimeZone zone("Europe/Berlin");
    // The same zone gives two hours in July and one in January, so the offset has to come from the
    // argument and not from today's date.
    EXPECT_EQ(GetLocalUtcOffset(At(2015, 7, 20, 10, 8, 0)), pt::hours(2));
    EXPECT_EQ(GetLocalUtcOffset(At(2015, 1, 20, 10, 8, 0)), pt::hours(1));
}

TEST(DateTimeTexts, LocalTimeFollowsTheZone) {
    {
        ScopedTimeZone zone("UTC+3");
        // The two clocks are read one after the other and a second may tick over in between, hence
        // the tolerance of two seconds around minus three hours.
        const pt::time_duration behind = CurrentLocalTime() - CurrentUniversalTime();
        EXPECT_GE(behind, pt::hours(-3) - pt::seconds(2));
        EXPECT_LE(behind, pt::hours(-3) + pt::seconds(2));
    }
    {
        ScopedTimeZone zone("UTC");
        const pt::time_duration behind = CurrentLocalTime() - CurrentUniversalTime();
        EXPECT_LE(behind, pt::seconds(2));
        EXPECT_GE(behind, pt::seconds(-2));
    }
}

TEST(DateTimeTexts, LocalTimeBefore1970Raises) {
    try {
        // One second before the start of 1970, the last whole second that must be refused.
        GetLocalUtcOffset(At(1969, 12, 31, 23, 59, 59));
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Cannot convert dates prior to Jan 1, 1970");
    }
}
