/*
 * Keeps a date-time as one signed count of microseconds from 1899-12-30 00:00 and does its
 * arithmetic on that count. Split derives the calendar fields from it and Join rebuilds it, and
 * the field getters, setters, formatting and parsing are built on this pair. Fields are validated
 * before Join, and counts made by arithmetic or conversion pass through FromTicks, which holds
 * them to years 1 to 9999. A setter or parse that fails leaves the object as it was. Format and
 * ParseDateTime understand the same pattern letters.
 */
#include "platform/zyncore/DateTime.h"

#include "platform/zyncore/VeltaraException.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>
#include <string>

namespace {

constexpr std::int64_t kUsPerSecond = DateTimeSpan::kMicrosecondsPerSecond;
constexpr std::int64_t kUsPerDay = DateTimeSpan::kMicrosecondsPerDay;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) noexcept {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day is the last day of its year.
    y -= m <= 2;
    // Rounds down to a 400-year cycle for negative years too: year -1 gives -400 / 400 = -1, not
    // 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The expression (153 * month + 2) / 5, with March as 0, gives the days before that month:
    // April is 155 / 5 = 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year cycle has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// The inverse of DaysFromCivil, with the same March-based years and 400-year cycles.
constexpr Civil CivilFromDays(std::int64_t z) noexcept {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far so that dividing by 365 gives the year. The last term
    // matters only on the final day of a cycle: for day 146096 it gives 145999 / 365 = 399, where
    // 146000 / 365 would give a year 400 outside the cycle.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr std::int64_t kEpochDays = DaysFromCivil(1899, 12, 30); // the OLE epoch, in Unix days
constexpr std::int64_t kMinTicks = (DaysFromCivil(1, 1, 1) - kEpochDays) * kUsPerDay;
// One day past the last date, less a microsecond: the largest value is 9999-12-31 23:59:59.999999.
constexpr std::int64_t kMaxTicks = (DaysFromCivil(9999, 12, 31) - kEpochDays + 1) * kUsPerDay - 1;

constexpr bool IsLeap(int y) noexcept {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table directly.
constexpr int DaysInMonth(int y, int m) noexcept {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Floor division, so that times before the epoch split into a day and a non-negative time of day.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) noexcept {
    // Division in C++ truncates toward zero, so one is subtracted when there is a remainder and
    // the signs differ: -1 microsecond divided by a day gives day -1, not day 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The fraction in whole microseconds, truncated; the double is first rounded to the nanosecond so that
// 0.123456 (stored as 0.12345599999...) keeps its last digit.
std::int64_t FractionToMicroseconds(double fraction) noexcept {
    const auto ns = static_cast<std::int64_t>(std::llround(fraction * 1e9));
    return ns / 1000;
}

[[noreturn]] void ThrowInvalid(int year, int month, int day, int hour, int minute, int second) {
    VeltaraException(TString::Format(u"Invalid date-time %04d-%02d-%02d %02d:%02d:%02d", year, month, day,
                                     hour, minute, second))
        .Throw();
}

struct Parts {
    int year, month, day, hour, minute, second, micro;
};

// Works for negative counts as well: -1 gives day -1 with 86399999999 microseconds left, which is
// 1899-12-29 23:59:59.999999.
Parts Split(std::int64_t ticks) noexcept {
    const std::int64_t day = FloorDiv(ticks, kUsPerDay);
    std::int64_t rest = ticks - day * kUsPerDay;
    const Civil c = CivilFromDays(day + kEpochDays);
    const auto micro = static_cast<int>(rest % kUsPerSecond);
    rest /= kUsPerSecond;
    return {c.year,
            c.month,
            c.day,
            static_cast<int>(rest / 3600),
            static_cast<int>(rest / 60 % 60),
            static_cast<int>(rest % 60),
            micro};
}

// Does no checks of its own; callers pass parts that have already been validated. The 64-bit
// factors keep the products from overflowing int.
std::int64_t Join(const Parts& p) noexcept {
    return (DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) -
            kEpochDays) *
               kUsPerDay +
           (std::int64_t{p.hour} * 3600 + p.minute * 60 + p.second) * kUsPerSecond + p.micro;
}

// The month test must stay before DaysInMonth, because && then stops before a bad month can index
// its table. Second 60 is refused.
bool ValidParts(const Parts& p) noexcept {
    return p.year >= 1 && p.year <= 9999 && p.month >= 1 && p.month <= 12 && p.day >= 1 &&
           p.day <= DaysInMonth(p.year, p.month) && p.hour >= 0 && p.hour <= 23 && p.minute >= 0 &&
           p.minute <= 59 && p.second >= 0 && p.second <= 59 && p.micro >= 0 && p.micro < kUsPerSecond;
}

// Points into a Parts, so one table of letters serves both Format, which reads through the
// pointer, and ParseDateTime, which writes through it. It is valid only while that Parts lives.
struct Field {
    int* value;
    int width;
};

// The fixed-width field a pattern letter stands for (%Y, %m, %d, %H, %M, %S, %s).
std::optional<Field> FixedField(char16_t letter, Parts& p) {
    switch (letter) {
    case u'Y':
        return Field{&p.year, 4};
    case u'm':
        return Field{&p.month, 2};
    case u'd':
        return Field{&p.day, 2};
    case u'H':
        return Field{&p.hour, 2};
    case u'M':
        return Field{&p.minute, 2};
    case u'S':
    case u's':
        return Field{&p.second, 2};
    default:
        return std::nullopt;
    }
}

// Writes the number in decimal, zero-padded to the width (at most 8 digits), at d; returns the end.
template <class Char> Char* PutNumber(Char* d, int value, int width) {
    Char buf[8];
    int n = 0;
    unsigned v = static_cast<unsigned>(value < 0 ? -value : value);
    // Digits are collected from the last to the first and copied out in reverse below. The loop
    // runs at least once, so zero still gives a digit.
    do {
        buf[n++] = static_cast<Char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && n < 8);
    while (n < width && n < 8)
        buf[n++] = Char('0');
    if (value < 0)
        *d++ = Char('-');
    while (n > 0)
        *d++ = buf[--n];
    return d;
}

void AppendNumber(TString& out, int value, int width) {
    // PutNumber writes at most eight digits and a sign and adds no terminator, so the length comes
    // from the returned end pointer.
    char16_t buf[9];
    out += std::u16string_view(buf, static_cast<std::size_t>(PutNumber(buf, value, width) - buf));
}

// Reads exactly `width` digits at `pos`.
bool ReadDigits(const TString& text, std::size_t& pos, int width, int& value) {
    // The position and value change only when all digits are read. "2024-1-5" fails a two-digit
    // month, because its second character is a dash.
    if (pos + static_cast<std::size_t>(width) > text.size())
        return false;
    int v = 0;
    for (int i = 0; i < width; ++i) {
        const char16_t c = text[pos + static_cast<std::size_t>(i)];
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    pos += static_cast<std::size_t>(width);
    value = v;
    return true;
}

// Reads 1 to 9 fraction digits as microseconds (digits past the sixth are dropped).
bool ReadFraction(const TString& text, std::size_t& pos, int& micro) {
    int digits = 0;
    int v = 0;
    // Takes "1234567" as 123456. A tenth digit is left unread for whatever the pattern expects
    // next.
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9' && digits < 9) {
        if (digits < 6)
            v = v * 10 + (text[pos] - u'0');
        ++digits;
        ++pos;
    }
    if (digits == 0)
        return false;
    // Scales short fractions up to microseconds: "5" is half a second, 500000, not 5.
    for (int i = digits; i < 6; ++i)
        v *= 10;
    micro = v;
    return true;
}

} // namespace

// An unlisted number falls back to the date and time pattern without a fraction.
TString LookupDateTimeParsingFormatString(int format) {
    switch (format) {
    case DTPF_DATETIME_MICROSECONDS:
        return u"%Y-%m-%d %H:%M:%S.%f";
    case DTPF_TIME:
        return u"%H:%M:%S";
    case DTPF_DATE:
        return u"%Y-%m-%d";
    case DTPF_DATETIME_MILLISECONDS:
        return u"%Y-%m-%d %H:%M:%S.%L";
    case DTPF_LOCAL_STAMP:
        return u"%Y%m%d%H%M%S%L";
    case DTPF_DATETIME:
    default:
        return u"%Y-%m-%d %H:%M:%S";
    }
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, double fraction) {
    if (!IsValid(year, month, day, hour, minute, second, fraction))
        ThrowInvalid(year, month, day, hour, minute, second);
    m_us = Join({year, month, day, hour, minute, second, static_cast<int>(FractionToMicroseconds(fraction))});
}

bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second,
                       double fraction) noexcept {
    // Written as a negated range so that NaN, which fails both comparisons, is refused before it
    // is converted to an integer.
    if (!(fraction >= 0.0 && fraction < 1.0))
        return false;
    const std::int64_t micro = FractionToMicroseconds(fraction);
    // A fraction such as 0.9999999999 rounds to a full second, 1000000 microseconds; it is
    // refused, not carried into the seconds.
    return micro < kUsPerSecond &&
           ValidParts({year, month, day, hour, minute, second, static_cast<int>(micro)});
}

DateTime DateTime::FromTicks(std::int64_t us) {
    if (us < kMinTicks || us > kMaxTicks)
        VeltaraException(u"Date-time out of range").Throw();
    DateTime d;
    d.m_us = us;
    return d;
}

DateTime DateTime::OleDateToFixedPrecision(double oleDate) {
    // A coarse bound that keeps the conversion to microseconds well inside 64 bits; FromTicks then
    // applies the exact limits.
    if (!std::isfinite(oleDate) || std::fabs(oleDate) > 3.0e6)
        VeltaraException(u"OLE date out of range").Throw();
    const double days = std::trunc(oleDate);
    // The fraction counts forward from midnight even for negative dates: -1.25 is day -1 plus 0.25
    // of a day, 06:00.
    const double timeOfDay = std::fabs(oleDate - days);
    // Rounded to whole milliseconds, so a fraction just under 1 can become a full day and move to
    // the next date.
    const std::int64_t ms = std::llround(timeOfDay * 86400000.0);
    return FromTicks(static_cast<std::int64_t>(days) * kUsPerDay + ms * 1000);
}

double DateTime::ToOleDate() const noexcept {
    const std::int64_t day = FloorDiv(m_us, kUsPerDay);
    const double timeOfDay = static_cast<double>(m_us - day * kUsPerDay) / static_cast<double>(kUsPerDay);
    // Before the epoch the time of day still counts forward from midnight: -1.25 is 1899-12-29 06:00.
    return day >= 0 ? static_cast<double>(day) + timeOfDay : static_cast<double>(day) - timeOfDay;
}

DateTime DateTime::FromUnixMicroseconds(std::int64_t us) {
    // kEpochDays is negative (-25569), so subtracting it moves Unix time forward onto this class's
    // count.
    return FromTicks(us - kEpochDays * kUsPerDay);
}

std::int64_t DateTime::ToUnixMicroseconds() const noexcept {
    return m_us + kEpochDays * kUsPerDay;
}

DateTime DateTime::GetUniversalTime() {
    const auto now =
        std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    return FromUnixMicroseconds(now.time_since_epoch().count());
}

DateTime DateTime::GetLocalTime() {
    return LocalFromUTC(GetUniversalTime());
}

DateTime DateTime::LocalFromUTC(const DateTime& utc) {
    const std::int64_t unixUs = utc.ToUnixMicroseconds();
    // Rounds down, so an instant before 1970 with a fraction falls in the right second. The
    // fraction is not lost: the offset is added to the original count.
    const std::time_t secs = static_cast<std::time_t>(FloorDiv(unixUs, kUsPerSecond));
    std::tm local{};
    // When the system cannot convert the instant, the UTC value is returned unchanged.
    if (!localtime_r(&secs, &local))
        return utc;
    // tm_gmtoff is the zone's offset at that instant, daylight saving included.
    return FromTicks(utc.m_us + static_cast<std::int64_t>(local.tm_gmtoff) * kUsPerSecond);
}

DateTime DateTime::UTCFromLocal(const DateTime& local) {
    const Parts p = Split(local.m_us);
    std::tm tm{};
    tm.tm_year = p.year - 1900;
    tm.tm_mon = p.month - 1;
    tm.tm_mday = p.day;
    tm.tm_hour = p.hour;
    tm.tm_min = p.minute;
    tm.tm_sec = p.second;
    // Lets mktime decide from the zone's rules whether daylight saving applies at this local time.
    tm.tm_isdst = -1;
    const std::time_t secs = mktime(&tm);
    if (secs == static_cast<std::time_t>(-1) && tm.tm_year != 69)
        return local;
    // The tm fields hold whole seconds, so the microseconds are added back here.
    return FromUnixMicroseconds(static_cast<std::int64_t>(secs) * kUsPerSecond + p.micro);
}

int DateTime::GetYear() const noexcept {
    return Split(m_us).year;
}
int DateTime::GetMonth() const noexcept {
    return Split(m_us).month;
}
int DateTime::GetDay() const noexcept {
    return Split(m_us).day;
}
int DateTime::GetHour() const noexcept {
    return Split(m_us).hour;
}
int DateTime::GetMinute() const noexcept {
    return Split(m_us).minute;
}
int DateTime::GetSecond() const noexcept {
    return Split(m_us).second;
}
double DateTime::GetFraction() const noexcept {
    return static_cast<double>(GetMicroseconds()) / 1e6;
}
int DateTime::GetMilliseconds() const noexcept {
    return GetMicroseconds() / 1000;
}
int DateTime::GetMicroseconds() const noexcept {
    // The floor keeps the result between 0 and 999999 before the epoch too: a count of -1 gives
    // 999999.
    return static_cast<int>(m_us - FloorDiv(m_us, kUsPerSecond) * kUsPerSecond);
}

int DateTime::GetDayOfWeek() const noexcept {
    // The OLE epoch was a Saturday.
    const std::int64_t day = FloorDiv(m_us, kUsPerDay);
    // Sunday is 0 and the epoch, day 0, gives 6. The second modulo handles earlier days, where %
    // yields negatives: day -8 gives -2, then 5, a Friday.
    return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

int DateTime::GetDayOfYear() const noexcept {
    const Parts p = Split(m_us);
    return static_cast<int>(
               DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) -
               DaysFromCivil(p.year, 1, 1)) +
           1;
}

// Day 0 stands for "time only", so a value that really falls on 1899-12-30 also reports no date.
bool DateTime::HasDate() const noexcept {
    return FloorDiv(m_us, kUsPerDay) != 0;
}

bool DateTime::HasTime() const noexcept {
    return m_us - FloorDiv(m_us, kUsPerDay) * kUsPerDay != 0;
}

DateTime DateTime::GetDate() const noexcept {
    DateTime d;
    // Goes back to the midnight at or before the value, also for times before the epoch, where
    // truncation would land on the following day.
    d.m_us = FloorDiv(m_us, kUsPerDay) * kUsPerDay;
    return d;
}

void DateTime::SetDate(int year, int month, int day) {
    Parts p = Split(m_us);
    p.year = year;
    p.month = month;
    p.day = day;
    // The time of day is kept. The new date is checked as a whole before the count changes, so 29
    // February in a common year throws and changes nothing.
    if (!ValidParts(p))
        ThrowInvalid(year, month, day, p.hour, p.minute, p.second);
    m_us = Join(p);
}

void DateTime::SetTime(int hour, int minute, int second, double fraction) {
    Parts p = Split(m_us);
    // The date comes from the stored count and is kept; only the new time and fraction can make
    // this fail.
    if (!IsValid(p.year, p.month, p.day, hour, minute, second, fraction))
        ThrowInvalid(p.year, p.month, p.day, hour, minute, second);
    p.hour = hour;
    p.minute = minute;
    p.second = second;
    p.micro = static_cast<int>(FractionToMicroseconds(fraction));
    m_us = Join(p);
}

TString DateTime::Format(const TString& pattern) const {
    // Not const, because FixedField hands out pointers through which the parser also writes.
    Parts p = Split(m_us);
    TString out;
    out.reserve(pattern.size() + 8);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i];
        // A percent sign at the very end has no letter after it and is copied as text.
        if (c != u'%' || i + 1 == pattern.size()) {
            out += c;
            continue;
        }
        const char16_t letter = pattern[++i];
        if (const auto field = FixedField(letter, p)) {
            AppendNumber(out, *field->value, field->width);
            continue;
        }
        switch (letter) {
        case u'f':
            AppendNumber(out, p.micro, 6);
            break;
        case u'L':
            AppendNumber(out, p.micro / 1000, 3);
            break;
        case u'%':
            out += u'%';
            break;
        // An unknown letter is written out together with its percent sign, and ParseDateTime
        // expects the same two characters back.
        default:
            out += u'%';
            out += letter;
            break;
        }
    }
    return out;
}

void DateTime::AppendNarrowText(std::string& out, bool withTime) const {
    const Parts p = Split(m_us);
    // into a local buffer first: one append per value
    char text[40];
    // The longest text, with a four-digit year and a fraction, takes 26 characters, so the buffer
    // has room to spare.
    char* d = PutNumber(text, p.year, 4);
    *d++ = '-';
    d = PutNumber(d, p.month, 2);
    *d++ = '-';
    d = PutNumber(d, p.day, 2);
    if (withTime) {
        *d++ = ' ';
        d = PutNumber(d, p.hour, 2);
        *d++ = ':';
        d = PutNumber(d, p.minute, 2);
        *d++ = ':';
        d = PutNumber(d, p.second, 2);
        // The fraction appears only when it is not zero and then with all six digits, matching
        // Format without a pattern.
        if (p.micro != 0) {
            *d++ = '.';
            d = PutNumber(d, p.micro, 6);
        }
    }
    out.append(text, static_cast<std::size_t>(d - text));
}

TString DateTime::Format() const {
    return Format(LookupDateTimeParsingFormatString(GetMicroseconds() != 0 ? DTPF_DATETIME_MICROSECONDS
                                                                           : DTPF_DATETIME));
}

bool DateTime::ParseDateTime(const TString& text, const TString& pattern, DateTime* dt) {
    if (!dt)
        return false;
    // Starts from the current value of dt, so fields the pattern does not name keep their values:
    // a time-only pattern changes the time and leaves the date. Work goes on in this copy until
    // everything has matched.
    Parts p = Split(dt->m_us);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i];
        if (c == u'%' && i + 1 < pattern.size()) {
            bool ok = true;
            const char16_t letter = pattern[++i];
            if (const auto field = FixedField(letter, p)) {
                if (!ReadDigits(text, pos, field->width, *field->value))
                    return false;
                continue;
            }
            switch (letter) {
            case u'f':
                ok = ReadFraction(text, pos, p.micro);
                break;
            case u'L': {
                int ms = 0;
                ok = ReadDigits(text, pos, 3, ms);
                p.micro = ms * 1000;
                break;
            }
            case u'%':
                ok = pos < text.size() && text[pos++] == u'%';
                break;
            default:
                ok = pos + 1 < text.size() && text[pos] == u'%' && text[pos + 1] == letter;
                pos += 2;
                break;
            }
            if (!ok)
                return false;
            continue;
        }
        // An optional fraction: ".%f" or ".%L" with no dot in the text means none.
        if (c == u'.' && i + 2 < pattern.size() && pattern[i + 1] == u'%' &&
            (pattern[i + 2] == u'f' || pattern[i + 2] == u'L') && (pos >= text.size() || text[pos] != u'.')) {
            // The fraction is cleared, not inherited from dt. Advancing by 2 skips the percent
            // sign, and the loop's own step then passes the letter.
            p.micro = 0;
            i += 2;
            continue;
        }
        if (pos >= text.size())
            return false;
        const char16_t t = text[pos];
        // Any space in the pattern also accepts a capital T, so "2024-01-31T10:00:00" matches the
        // same pattern as the form with a space.
        if (t != c && !(c == u' ' && t == u'T'))
            return false;
        ++pos;
    }
    // Text left over after the pattern, even a blank, is a failure. Digits alone do not make a
    // date, so 2023-02-29 is refused here.
    if (pos != text.size() || !ValidParts(p))
        return false;
    dt->m_us = Join(p);
    return true;
}

DateTime DateTime::operator+(DateTimeSpan span) const {
    // Going through FromTicks makes a result beyond the supported years throw; the subtraction
    // below does the same.
    return FromTicks(m_us + span.GetTotalMicroseconds());
}

DateTime DateTime::operator-(DateTimeSpan span) const {
    return FromTicks(m_us - span.GetTotalMicroseconds());
}
