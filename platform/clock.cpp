/*
 * Reads the system clocks for the frame timer and the log. It offers a monotonic counter in
 * nanoseconds and the local calendar time through localtime_r. It also works out a calendar time
 * at a given UTC offset from the real-time clock by integer arithmetic alone, with no time-zone
 * lookup.
 */
#include "platform/clock.h"

#include <ctime>

namespace Platform {

namespace {

class SystemMonotonicClock : public Clock {
public:
    int64_t Ticks() override
    {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    int64_t TicksPerSecond() override { return 1000000000; }
};

} // namespace

Clock& MonotonicClock()
{
    // Never destroyed: a timer may still read it while other process-wide
    // objects are torn down.
    static SystemMonotonicClock* clock = new SystemMonotonicClock;
    return *clock;
}

LocalTime CurrentLocalTime()
{
    const time_t now = time(nullptr);
    tm parts {};
    localtime_r(&now, &parts);
    LocalTime result;
    // tm counts years from 1900 and months from 0; both are shifted to plain calendar values here.
    result.year = parts.tm_year + 1900;
    result.month = parts.tm_mon + 1;
    result.day = parts.tm_mday;
    result.hour = parts.tm_hour;
    result.minute = parts.tm_min;
    result.second = parts.tm_sec;
    return result;
}

long LocalUtcOffset()
{
    const time_t now = time(nullptr);
    tm parts {};
    localtime_r(&now, &parts);
    return parts.tm_gmtoff;
}

LocalTime LocalTimeAtOffset(long utcOffset)
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t seconds = static_cast<int64_t>(now.tv_sec) + utcOffset;
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division truncates toward zero, so a time before 1970 is moved back one day: seconds -1
    // gives day -1 at 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // The civil date of a day count from 1970-01-01 (proleptic Gregorian).
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    LocalTime result;
    result.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    // Months are counted from March, so indexes 10 and 11 are January and February of the next
    // year, hence the +1 below. Day 0 gives z 719468, era 4, dayOfYear 306 and index 10, which
    // yields 1970-01-01.
    result.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    result.year = static_cast<int>(yearOfEra + era * 400 + (result.month <= 2 ? 1 : 0));
    result.hour = static_cast<int>(rest / 3600);
    result.minute = static_cast<int>(rest / 60 % 60);
    result.second = static_cast<int>(rest % 60);
    return result;
}

} // namespace Platform
