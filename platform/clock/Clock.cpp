/*
 * Converts between calendar dates and counts of days, seconds or 100-nanosecond ticks from
 * 0001-01-01, and reads the device's local time. Dates pass through a day number in both
 * directions, and floor division keeps the time of day non-negative even for counts before the
 * epoch. No time zone enters the conversions; only the system clock's reading applies one.
 */
#include "platform/clock/Clock.h"

#include <ctime>

namespace toad {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Floor division: days and seconds before the epoch round towards the past.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    // For -1 / 86400 the quotient truncates to 0; the non-zero remainder and differing signs take
    // off one, giving -1.
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Days since 0001-01-01 of the proleptic Gregorian calendar (H. Hinnant's civil-days algorithm,
// counted in 400-year eras that start on 1 March).
constexpr std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    // January and February belong to the year before, so a leap day comes last and shifts no later
    // month.
    year -= month <= 2;
    const std::int64_t era = floorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    const int shiftedMonth = month > 2 ? month - 3 : month + 9;
    // The fraction yields the days before the month, counted from March: 31 for April, 61 for May.
    const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    constexpr std::int64_t kMarchOfYear0ToJanuaryOfYear1 = 306;
    return era * 146097 + dayOfEra - kMarchOfYear0ToJanuaryOfYear1;
}

struct CivilDate {
    std::int64_t year;
    int month, day;
};

constexpr CivilDate civilFromDays(std::int64_t days) {
    days += 306;
    const std::int64_t era = floorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    // Leap days come off before dividing: day 1460, a 29 February, gives 1459 / 365 = 3, not 4.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int shiftedMonth = static_cast<int>((5 * dayOfYear + 2) / 153);
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    return {yearOfEra + era * 400 + (month <= 2), month, day};
}

static_assert(daysFromCivil(1, 1, 1) == 0);
static_assert(daysFromCivil(1970, 1, 1) == 719162);

} // namespace

int DateTime::dayOfWeek() const {
    constexpr std::int64_t kMondayOfYear1 = 1; // 0001-01-01 was a Monday
    // 1970-01-01 gives 719162 + 1, which leaves 4 modulo 7: a Thursday.
    const std::int64_t days = daysFromCivil(year, month, day) + kMondayOfYear1;
    return static_cast<int>(days - floorDiv(days, 7) * 7);
}

std::int64_t DateTime::toSeconds() const {
    return daysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::fromSeconds(std::int64_t seconds) {
    const std::int64_t days = floorDiv(seconds, kSecondsPerDay);
    // For -1 second, days is -1 and this is 86399, or 23:59:59.
    const auto secondOfDay = static_cast<int>(seconds - days * kSecondsPerDay);
    const CivilDate date = civilFromDays(days);
    return {static_cast<int>(date.year), date.month,      date.day, secondOfDay / 3600,
            secondOfDay / 60 % 60,       secondOfDay % 60};
}

DateTime DateTime::fromTicks(std::int64_t ticks) {
    const std::int64_t seconds = floorDiv(ticks, kTicksPerSecond);
    DateTime t = fromSeconds(seconds);
    t.tick = static_cast<int>(ticks - seconds * kTicksPerSecond);
    return t;
}

DateTime SystemClock::now() const {
    timespec now{};
    // One reading supplies both the second and its fraction, so the tick belongs to the second
    // shown.
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(now.tv_nsec / 100)};
}

} // namespace toad
