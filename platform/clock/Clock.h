#pragma once

#include <cstdint>

namespace toad {

// A local calendar date and time.
struct DateTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    // 0 Sunday .. 6 Saturday.
    int dayOfWeek() const;
    // Seconds since 0001-01-01 00:00:00 of the proleptic Gregorian calendar.
    std::int64_t toSeconds() const;
    static DateTime fromSeconds(std::int64_t seconds);
    bool operator==(const DateTime&) const = default;
};

// The wall clock; tests replace it with one they set.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
};

// The device's local time.
class SystemClock : public Clock {
public:
    DateTime now() const override;
};

// A clock that stands where it is put.
class FixedClock : public Clock {
public:
    explicit FixedClock(DateTime t = {}) : m_now(t) {}
    DateTime now() const override { return m_now; }
    void set(DateTime t) { m_now = t; }
    void advanceSeconds(std::int64_t s) { m_now = DateTime::fromSeconds(m_now.toSeconds() + s); }

private:
    DateTime m_now;
};

} // namespace toad
