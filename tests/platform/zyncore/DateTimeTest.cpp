/*
 * Pins down the calendar value type: which parts it accepts, how it prints and parses through
 * numbered format patterns, and how it converts to OLE day numbers, spans and UTC. The cases build
 * values from parts and lean on whole-value equality to check results. The OLE epoch, 1899-12-30
 * at midnight, is both the default value and the base on which a parsed time without a date lands.
 * Refusal takes two forms: construction, range overflow and OLE conversion throw VeltaraException,
 * while parsing returns false and leaves the target as it was.
 */
#include "platform/zyncore/DateTime.h"

#include "platform/zyncore/VeltaraException.h"
#include "support/ScopedEnv.h"

#include <ctime>
#include <gtest/gtest.h>

namespace {

std::string Utf8(const TString& s) {
    return s.toStdString();
}

// The year must lie in 1 to 9999 and the fraction in [0, 1), and second 60 is refused, so a leap
// second cannot be stored. 1900 divides by 100 but not by 400 and so has no 29 February, whereas
// 2000 in the accepted dates below does.
TEST(DateTime, PartsConstructorRefusesInvalidDates) {
    struct Case {
        int y, mo, d, h, mi, s;
        double f;
    };
    // clang-format off
    const Case invalid[] = {
        {2023, 2, 29, 0, 0, 0, 0},  {1900, 2, 29, 0, 0, 0, 0}, {2024, 2, 30, 0, 0, 0, 0}, {2024, 13, 1, 0, 0, 0, 0},
        {2024, 0, 1, 0, 0, 0, 0},   {2024, 4, 31, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0, 0},  {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1.0},
        {2024, 1, 1, 0, 0, 0, -0.1},
    };
    // clang-format on
    for (const Case& c : invalid) {
        // IsValid and the constructor have to agree on the same parts, so that a caller can test
        // first instead of catching the exception.
        EXPECT_FALSE(DateTime::IsValid(c.y, c.mo, c.d, c.h, c.mi, c.s, c.f))
            << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_THROW(DateTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.f), VeltaraException)
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
    }
    EXPECT_NO_THROW(DateTime(2024, 2, 29));
    EXPECT_NO_THROW(DateTime(2000, 2, 29, 23, 59, 59, 0.999999));
    EXPECT_NO_THROW(DateTime(1, 1, 1));
    EXPECT_NO_THROW(DateTime(9999, 12, 31, 23, 59, 59));
}

// The fraction goes in as a double but must come back as exactly 123456 microseconds. The
// milliseconds are the same fraction cut to 123, not a separate part to be added to the
// microseconds.
TEST(DateTime, KeepsPartsAndFractionToTheMicrosecond) {
    const DateTime d(2024, 3, 9, 7, 5, 3, 0.123456);
    EXPECT_EQ(d.GetYear(), 2024);
    EXPECT_EQ(d.GetMonth(), 3);
    EXPECT_EQ(d.GetDay(), 9);
    EXPECT_EQ(d.GetHour(), 7);
    EXPECT_EQ(d.GetMinute(), 5);
    EXPECT_EQ(d.GetSecond(), 3);
    EXPECT_EQ(d.GetMicroseconds(), 123456);
    EXPECT_EQ(d.GetMilliseconds(), 123);
    EXPECT_DOUBLE_EQ(d.GetFraction(), 0.123456);
    // Nanoseconds the value cannot hold are cut, not rounded up.
    EXPECT_EQ(DateTime(2024, 3, 9, 0, 0, 0, 0.9999999).GetMicroseconds(), 999999);
    EXPECT_EQ(DateTime(2024, 1, 1).GetDayOfWeek(), 1); // a Monday
    // Days of the year count from 1, so the last day of a leap year is 366.
    EXPECT_EQ(DateTime(2024, 12, 31).GetDayOfYear(), 366);
}

// HasDate is false for the day 1899-12-30 itself, so a value on that day cannot be told from a
// bare time of day. The day before it counts as a date again, which means the test is for that one
// day and not for anything up to it.
TEST(DateTime, EpochIsUnsetAndHoldsOnlyATime) {
    EXPECT_EQ(DateTime::s_OLEEpoch, DateTime());
    EXPECT_EQ(DateTime::s_OLEEpoch, DateTime(1899, 12, 30));
    EXPECT_FALSE(DateTime::s_OLEEpoch.HasDate());
    DateTime t = DateTime::s_OLEEpoch;
    t.SetTime(13, 4, 5);
    EXPECT_FALSE(t.HasDate());
    EXPECT_TRUE(t.HasTime());
    EXPECT_EQ(Utf8(t.Format(LookupDateTimeParsingFormatString(12))), "13:04:05");
    EXPECT_TRUE(DateTime(1899, 12, 29).HasDate());
}

// The patterns keep different parts, so the text does not always parse back to the original value.
// Format 4 keeps everything, formats 40 and 47 cut .012345 to .012, and format 12 drops the date,
// which puts the result on the epoch day.
TEST(DateTime, FormatsAndParsesBackEveryFormatNumber) {
    const DateTime value(2023, 7, 4, 9, 8, 7, 0.012345);
    struct Case {
        int format;
        const char* text;
        DateTime parsed; // what parsing the text onto the epoch gives
    };
    // clang-format off
    const Case cases[] = {
        {18, "2023-07-04", DateTime(2023, 7, 4)},
        {10, "2023-07-04 09:08:07", DateTime(2023, 7, 4, 9, 8, 7)},
        {4, "2023-07-04 09:08:07.012345", value},
        {40, "2023-07-04 09:08:07.012", DateTime(2023, 7, 4, 9, 8, 7, 0.012)},
        {12, "09:08:07", DateTime(1899, 12, 30, 9, 8, 7)},
        {47, "20230704090807012", DateTime(2023, 7, 4, 9, 8, 7, 0.012)},
    };
    // clang-format on
    for (const Case& c : cases) {
        const TString pattern = LookupDateTimeParsingFormatString(c.format);
        EXPECT_EQ(Utf8(value.Format(pattern)), c.text) << c.format;
        DateTime back = DateTime::s_OLEEpoch;
        ASSERT_TRUE(DateTime::ParseDateTime(TString::fromUtf8(c.text), pattern, &back)) << c.format;
        EXPECT_EQ(back, c.parsed) << c.format;
    }
}

TEST(DateTime, ParsingIsStrictAndLeavesTheValueOnFailure) {
    const TString f10 = LookupDateTimeParsingFormatString(10);
    const TString f4 = LookupDateTimeParsingFormatString(4);
    // Format 10 must match the whole text. A missing time, a one-digit month, a leading blank or a
    // trailing letter is refused, and so is well-formed text that names an impossible day or hour.
    const char* bad10[] = {"2023-02-29 00:00:00",  "2023-07-04 09:08:07x", "2023-7-04 09:08:07",
                           "2023-07-04",           "2023-07-04 25:00:00",  "",
                           " 2023-07-04 09:08:07", "2023/07/04 09:08:07"};
    const DateTime before(2001, 2, 3, 4, 5, 6);
    for (const char* text : bad10) {
        // A fresh copy for each text: a value half written by a failed parse shows in the
        // comparison and cannot carry over to the next text.
        DateTime d = before;
        EXPECT_FALSE(DateTime::ParseDateTime(TString::fromUtf8(text), f10, &d)) << text;
        EXPECT_EQ(d, before) << text;
    }
    DateTime d = before;
    // A T is accepted where the pattern itself prints a blank.
    EXPECT_TRUE(DateTime::ParseDateTime(u"2023-07-04T09:08:07", f10, &d));
    EXPECT_EQ(d, DateTime(2023, 7, 4, 9, 8, 7));
    // Format 4 reads a value without a fraction, and more than six digits are cut.
    EXPECT_TRUE(DateTime::ParseDateTime(u"2023-07-04 09:08:07", f4, &d));
    EXPECT_EQ(d, DateTime(2023, 7, 4, 9, 8, 7));
    EXPECT_TRUE(DateTime::ParseDateTime(u"2023-07-04 09:08:07.5", f4, &d));
    EXPECT_EQ(d.GetMicroseconds(), 500000);
    EXPECT_TRUE(DateTime::ParseDateTime(u"2023-07-04 09:08:07.123456789", f4, &d));
    EXPECT_EQ(d.GetMicroseconds(), 123456);
    // The fraction is optional as a whole, but a decimal point needs at least one digit after it.
    EXPECT_FALSE(DateTime::ParseDateTime(u"2023-07-04 09:08:07.", f4, &d));
    EXPECT_FALSE(DateTime::ParseDateTime(u"2023-07-04", f10, nullptr));
}

// Without a pattern, a non-zero fraction is printed with six digits, so 0.25 gives .250000, and a
// zero fraction is left out together with its point.
TEST(DateTime, DefaultFormatShowsAFractionOnlyWhenThereIsOne) {
    EXPECT_EQ(Utf8(DateTime(2023, 1, 2, 3, 4, 5).Format()), "2023-01-02 03:04:05");
    EXPECT_EQ(Utf8(DateTime(2023, 1, 2, 3, 4, 5, 0.25).Format()), "2023-01-02 03:04:05.250000");
    // The year is padded to four digits, %% prints one percent sign, and a letter with no meaning,
    // as in %q, passes through unchanged.
    EXPECT_EQ(Utf8(DateTime(5, 1, 2).Format(u"%Y|%%|%q")), "0005|%|%q");
}

// The whole part of an OLE date counts days from the epoch, and the fraction is a time of day that
// runs forward even when the number is negative. So -1.25 is one day back, 1899-12-29, plus a
// quarter day, 06:00; plain subtraction would give 18:00 on the 28th.
TEST(DateTime, ConvertsOleAutomationDates) {
    struct Case {
        double ole;
        DateTime value;
    };
    // clang-format off
    const Case cases[] = {
        {0.0, DateTime(1899, 12, 30)},
        {2.5, DateTime(1900, 1, 1, 12, 0, 0)},
        {-1.25, DateTime(1899, 12, 29, 6, 0, 0)},
        {45000.75, DateTime(2023, 3, 15, 18, 0, 0)},
        // 10:00:00.001 does not fit a double exactly; the millisecond rounding hides it.
        {45000.0 + (36000.001 / 86400.0), DateTime(2023, 3, 15, 10, 0, 0, 0.001)},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(DateTime::OleDateToFixedPrecision(c.ole), c.value) << c.ole;
        // The way back is compared with a tolerance because day fractions are inexact in a double.
        // 1e-9 days is about 0.09 milliseconds, still finer than the millisecond the other
        // direction rounds to.
        EXPECT_NEAR(c.value.ToOleDate(), c.ole, 1e-9) << c.ole;
    }
    // 1e300 exceeds any integer day count, so the range has to be checked on the double before it
    // is converted. -700000 days is some 1916 years before the epoch and so falls before year 1.
    EXPECT_THROW(DateTime::OleDateToFixedPrecision(1e300), VeltaraException);
    EXPECT_THROW(DateTime::OleDateToFixedPrecision(-700000.0), VeltaraException);
}

TEST(DateTime, SpansAddAcrossMonthsAndStayInRange) {
    const DateTime d(2024, 1, 31, 23, 0, 0);
    // The span takes days, hours, minutes and seconds. One hour after 23:00 on 31 January is
    // midnight on 1 February, and 29 more days cross the leap February to 1 March.
    EXPECT_EQ(d + DateTimeSpan(0, 1, 0, 0), DateTime(2024, 2, 1));
    EXPECT_EQ(d + DateTimeSpan(29, 1, 0, 0), DateTime(2024, 3, 1));
    EXPECT_EQ((DateTime(2024, 3, 1) - DateTime(2024, 2, 1)).GetDays(), 29);
    EXPECT_EQ(DateTimeSpan::FromMilliseconds(1500).GetTotalSeconds(), 1.5);
    EXPECT_LT(DateTime(2024, 1, 1), DateTime(2024, 1, 1, 0, 0, 0, 0.000001));
    EXPECT_THROW(DateTime(9999, 12, 31) + DateTimeSpan(1, 0, 0, 0), VeltaraException);
}

TEST(DateTime, ConvertsBetweenLocalTimeAndUtc) {
    // A POSIX rule string fixes both the offset and the daylight saving dates without needing
    // installed zone data. The C library caches the zone, so tzset has to follow the change.
    ScopedEnv env("TZ", "EST5EDT,M3.2.0,M11.1.0");
    ::tzset();
    // Winter: five hours behind; summer: four.
    EXPECT_EQ(DateTime::UTCFromLocal(DateTime(2024, 1, 15, 12, 0, 0, 0.5)),
              DateTime(2024, 1, 15, 17, 0, 0, 0.5));
    EXPECT_EQ(DateTime::UTCFromLocal(DateTime(2024, 7, 15, 12, 0, 0)), DateTime(2024, 7, 15, 16, 0, 0));
    EXPECT_EQ(DateTime::LocalFromUTC(DateTime(2024, 7, 15, 16, 0, 0)), DateTime(2024, 7, 15, 12, 0, 0));
    // The two clocks are read separately and the season of the run is unknown, so four to five
    // hours are accepted with five seconds of slack at either end.
    const DateTimeSpan offset = DateTime::GetUniversalTime() - DateTime::GetLocalTime();
    EXPECT_GE(offset.GetTotalSeconds(), 4 * 3600 - 5);
    EXPECT_LE(offset.GetTotalSeconds(), 5 * 3600 + 5);
}

} // namespace

// AppendNarrowText must give the same characters as Format, for the date alone with false and for
// the default text with true. The values include a fraction that needs leading zeros, .000042, and
// a year that needs padding, 987.
TEST(DateTime, NarrowTextIsTheFormattedText) {
    const DateTime values[] = {DateTime(2024, 2, 29), DateTime(2024, 2, 29, 13, 4, 5),
                               DateTime(2024, 2, 29, 13, 4, 5, 0.000042), DateTime(987, 1, 2, 0, 0, 0, 0.5),
                               DateTime(9999, 12, 31, 23, 59, 59, 0.999999)};
    for (const DateTime& v : values) {
        // The leading x shows that the text is appended and does not replace what the string held.
        std::string date = "x";
        v.AppendNarrowText(date, false);
        EXPECT_EQ(date, "x" + v.Format(LookupDateTimeParsingFormatString(DTPF_DATE)).toStdString());
        std::string full;
        v.AppendNarrowText(full, true);
        EXPECT_EQ(full, v.Format().toStdString());
    }
}
