#pragma once

#include <cstdint>

namespace toad {

// A local calendar date and time.
struct DateTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    // The part of the current second that has passed, in 100-nanosecond ticks (0 .. 9,999,999):
    // a countdown that cuts off whole seconds needs to know how far into a second it is.
    int tick = 0;
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;

    // 0 Sunday .. 6 Saturday.
    int dayOfWeek() const;
    // Seconds since 0001-01-01 00:00:00 of the proleptic Gregorian calendar.
    std::int64_t toSeconds() const;
    static DateTime fromSeconds(std::int64_t seconds);
    // 100-nanosecond ticks since 0001-01-01 00:00:00, the part of the second included.
    std::int64_t toTicks() const { return toSeconds() * kTicksPerSecond + tick; }
    static DateTime fromTicks(std::int64_t ticks);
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
    void advanceSeconds(std::int64_t s) { advanceTicks(s * DateTime::kTicksPerSecond); }
    void advanceTicks(std::int64_t t) { m_now = DateTime::fromTicks(m_now.toTicks() + t); }

  private:
    DateTime m_now;
};

} // namespace toad
