/*
 * Keeps a span as one signed 64-bit count of microseconds, which the constructor and the From
 * functions fill by scaling their units and the getters divide back out. Operators work on that
 * count and return new spans, so comparison orders by signed length, negative before zero. Nothing
 * checks for overflow, so callers must stay within 64 bits.
 */
#pragma once
// A signed length of time at microsecond resolution: the difference of two DateTime values and what
// can be added to one.

#include <compare>
#include <cstdint>

class DateTimeSpan {
public:
    static constexpr std::int64_t kMicrosecondsPerSecond = 1000000;
    static constexpr std::int64_t kMicrosecondsPerDay = 86400 * kMicrosecondsPerSecond;

    constexpr DateTimeSpan() noexcept = default;
    // The parts are summed without range checks and may differ in sign: (1, -2, 30, 0) gives 86400
    // - 7200 + 1800 = 81000 seconds.
    constexpr DateTimeSpan(std::int64_t days, int hours, int minutes, int seconds,
                           int microseconds = 0) noexcept
        : m_us(days * kMicrosecondsPerDay +
               (std::int64_t{hours} * 3600 + minutes * 60 + seconds) * kMicrosecondsPerSecond +
               microseconds) {}

    static constexpr DateTimeSpan FromMicroseconds(std::int64_t us) noexcept {
        DateTimeSpan s;
        s.m_us = us;
        return s;
    }
    static constexpr DateTimeSpan FromMilliseconds(std::int64_t ms) noexcept {
        return FromMicroseconds(ms * 1000);
    }
    static constexpr DateTimeSpan FromSeconds(std::int64_t s) noexcept {
        return FromMicroseconds(s * kMicrosecondsPerSecond);
    }

    constexpr std::int64_t GetTotalMicroseconds() const noexcept { return m_us; }
    // Integer division drops the remainder toward zero: -1500 microseconds give -1.
    constexpr std::int64_t GetTotalMilliseconds() const noexcept { return m_us / 1000; }
    constexpr double GetTotalSeconds() const noexcept {
        return static_cast<double>(m_us) / kMicrosecondsPerSecond;
    }
    // Whole days, toward zero.
    constexpr std::int64_t GetDays() const noexcept { return m_us / kMicrosecondsPerDay; }

    constexpr DateTimeSpan operator-() const noexcept { return FromMicroseconds(-m_us); }
    constexpr DateTimeSpan operator+(DateTimeSpan o) const noexcept {
        return FromMicroseconds(m_us + o.m_us);
    }
    constexpr DateTimeSpan operator-(DateTimeSpan o) const noexcept {
        return FromMicroseconds(m_us - o.m_us);
    }
    constexpr auto operator<=>(const DateTimeSpan&) const noexcept = default;

private:
    std::int64_t m_us = 0;
};
