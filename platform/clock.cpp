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
    result.year = parts.tm_year + 1900;
    result.month = parts.tm_mon + 1;
    result.day = parts.tm_mday;
    result.hour = parts.tm_hour;
    result.minute = parts.tm_min;
    result.second = parts.tm_sec;
    return result;
}

} // namespace Platform
