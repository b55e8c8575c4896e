#include "platform/clock/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace toad {
namespace {

struct KnownDate {
    DateTime date;
    std::int64_t seconds; // since 0001-01-01 00:00:00
    int dayOfWeek;        // 0 Sunday
};

// Worked out with an independent proleptic Gregorian calendar.
const KnownDate kKnownDates[] = {
    {{1, 1, 1, 0, 0, 0}, 0, 1},
    {{10, 10, 10, 0, 0, 0}, 308361600, 0},         // the "never fed" date of the toad
    {{1900, 3, 1, 0, 0, 0}, 59931705600, 4},       // 1900 is not a leap year
    {{1970, 1, 1, 0, 0, 0}, 62135596800, 4},       // the Unix epoch, a Thursday
    {{2000, 2, 29, 12, 34, 56}, 63087424496, 2},   // 2000 is one
    {{2023, 12, 31, 23, 59, 59}, 63839663999, 0},  // last second of a year
    {{2024, 2, 29, 23, 59, 59}, 63844847999, 4},   // last second of a leap day
    {{9999, 12, 31, 23, 59, 59}, 315537897599, 5}, // the last second four-digit years reach
};

TEST(DateTimeTest, KnownDatesConvertBothWaysAndKnowTheirWeekday) {
    for (const KnownDate& known : kKnownDates) {
        SCOPED_TRACE(known.seconds);
        EXPECT_EQ(known.date.toSeconds(), known.seconds);
        EXPECT_EQ(DateTime::fromSeconds(known.seconds), known.date);
        EXPECT_EQ(known.date.dayOfWeek(), known.dayOfWeek);
    }
}

TEST(DateTimeTest, AdvancingCrossesDayMonthAndYearEnds) {
    FixedClock clock({2024, 2, 28, 23, 59, 59});
    clock.advanceSeconds(1);
    EXPECT_EQ(clock.now(), (DateTime{2024, 2, 29, 0, 0, 0}));
    clock.advanceSeconds(24 * 3600);
    EXPECT_EQ(clock.now(), (DateTime{2024, 3, 1, 0, 0, 0}));
    clock.set({2023, 12, 31, 23, 59, 59});
    clock.advanceSeconds(1);
    EXPECT_EQ(clock.now(), (DateTime{2024, 1, 1, 0, 0, 0}));
    clock.advanceSeconds(-2);
    EXPECT_EQ(clock.now(), (DateTime{2023, 12, 31, 23, 59, 58}));
}

std::int64_t localSecondsOf(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec}
        .toSeconds();
}

// The bounds are read from the same clock as the game's: std::time may follow a coarser clock
// that lags it by a tick, across a second's turn.
std::time_t realtimeSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

TEST(SystemClockTest, ReadsTheLocalTimeOfNow) {
    const std::time_t before = realtimeSeconds();
    const std::int64_t now = SystemClock().now().toSeconds();
    const std::time_t after = realtimeSeconds();
    EXPECT_GE(now, localSecondsOf(before));
    EXPECT_LE(now, localSecondsOf(after));
}

} // namespace
} // namespace toad
