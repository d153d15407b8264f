#pragma once
// A calendar date and time of day (proleptic Gregorian, years 1 to 9999) at microsecond resolution,
// without a time zone. The OLE epoch 1899-12-30 00:00:00 is the "unset" value; a value on the epoch's
// date holds only a time of day (HasDate is false).

#include "platform/zyncore/DateTimeSpan.h"
#include "platform/zyncore/TString.h"

#include <compare>
#include <cstdint>

// Format numbers of LookupDateTimeParsingFormatString. The patterns suit the literals of the SQL
// dialects (ISO dates, blank between date and time) and parse back with DateTime::ParseDateTime.
enum DateTimeParsingFormats : int {
    DTPF_DATETIME_MICROSECONDS = 4,  // "%Y-%m-%d %H:%M:%S.%f"
    DTPF_DATETIME = 10,              // "%Y-%m-%d %H:%M:%S"
    DTPF_TIME = 12,                  // "%H:%M:%S"
    DTPF_DATE = 18,                  // "%Y-%m-%d"
    DTPF_DATETIME_MILLISECONDS = 40, // "%Y-%m-%d %H:%M:%S.%L"
    DTPF_LOCAL_STAMP = 47,           // "%Y%m%d%H%M%S%L": digits only, distinct per millisecond
};

// The pattern of a format number; an unknown number gives format 10's pattern.
TString LookupDateTimeParsingFormatString(int format);

class DateTime {
public:
    // A fraction of a second at or below this counts as none.
    static constexpr double s_accuracy = 0.5e-6;
    // 1899-12-30 00:00:00, the value of an unset date-time.
    static const DateTime s_OLEEpoch;

    constexpr DateTime() noexcept = default;
    // Throws VeltaraException when a part is out of range (month 13, February 30, hour 24, year 0,
    // a fraction outside [0, 1)). The fraction is kept to the microsecond, truncated.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             double fraction = 0.0);

    static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        double fraction = 0.0) noexcept;
    static const DateTime& OLEEpoch() noexcept { return s_OLEEpoch; }

    // An OLE automation date (days since the epoch, the fraction's magnitude the time of day), rounded to
    // the millisecond so that the binary noise of the double does not show. Throws when out of range.
    static DateTime OleDateToFixedPrecision(double oleDate);
    double ToOleDate() const noexcept;

    // Microseconds since 1970-01-01 00:00:00 (UTC for a UTC value). Throws when out of range.
    static DateTime FromUnixMicroseconds(std::int64_t us);
    std::int64_t ToUnixMicroseconds() const noexcept;

    static DateTime GetUniversalTime();
    static DateTime GetLocalTime();
    // Converts with the process's time zone (TZ); the microseconds are kept.
    static DateTime UTCFromLocal(const DateTime& local);
    static DateTime LocalFromUTC(const DateTime& utc);

    int GetYear() const noexcept;
    int GetMonth() const noexcept;
    int GetDay() const noexcept;
    int GetHour() const noexcept;
    int GetMinute() const noexcept;
    int GetSecond() const noexcept;
    // The fraction of the second in [0, 1).
    double GetFraction() const noexcept;
    int GetMilliseconds() const noexcept;
    int GetMicroseconds() const noexcept;
    // 0 Sunday ... 6 Saturday.
    int GetDayOfWeek() const noexcept;
    // 1 for January 1st.
    int GetDayOfYear() const noexcept;
    bool HasDate() const noexcept;
    bool HasTime() const noexcept;

    // The same date at midnight.
    DateTime GetDate() const noexcept;
    // Both throw VeltaraException on invalid parts and leave the value unchanged then.
    void SetDate(int year, int month, int day);
    void SetTime(int hour, int minute, int second, double fraction = 0.0);

    // Writes the value with a pattern: %Y four-digit year, %m month, %d day, %H hour, %M minute, %S or %s
    // second (two digits each), %f six-digit microseconds, %L three-digit milliseconds, %% a percent
    // sign; anything else is copied.
    TString Format(const TString& pattern) const;
    // Format 10, or format 4 when the value has a fraction of a second.
    TString Format() const;
    // Appends, as narrow text, what Format gives with format 18 (date only) or with format 10, or 4 when
    // the value has a fraction of a second; for writers of many values (the data engine's inserts).
    void AppendNarrowText(std::string& out, bool withTime) const;

    // Reads text that matches the pattern exactly (the tokens of Format, fixed widths; a blank also
    // matches a 'T'; ".%f" and ".%L" may be absent, giving no fraction). Fields the pattern lacks keep
    // the value *dt had. False, with *dt unchanged, when the text does not match or names no valid
    // date-time.
    static bool ParseDateTime(const TString& text, const TString& pattern, DateTime* dt);

    // Microseconds since the OLE epoch.
    constexpr std::int64_t GetTicks() const noexcept { return m_us; }

    DateTime operator+(DateTimeSpan span) const;
    DateTime operator-(DateTimeSpan span) const;
    DateTimeSpan operator-(const DateTime& other) const noexcept {
        return DateTimeSpan::FromMicroseconds(m_us - other.m_us);
    }
    constexpr auto operator<=>(const DateTime&) const noexcept = default;

private:
    static DateTime FromTicks(std::int64_t us);
    std::int64_t m_us = 0;
};

inline constexpr DateTime DateTime::s_OLEEpoch{};
