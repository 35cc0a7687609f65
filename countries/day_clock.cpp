/*
 * Gives the player's local time of day as a fraction of the day. It reads UTC seconds and a zone
 * offset from a DayClock; the system one is a single static instance. Seconds below the minute are
 * dropped.
 */
#include "countries/day_clock.h"

#include "platform/clock.h"

#include <ctime>

namespace Country {

namespace {

class SystemClock : public DayClock {
public:
    int64_t UtcSeconds() override { return static_cast<int64_t>(std::time(nullptr)); }
    long UtcOffsetSeconds() override { return Platform::LocalUtcOffset(); }
};

} // namespace

DayClock& SystemDayClock()
{
    static SystemClock clock;
    return clock;
}

float LocalDayFraction(DayClock& clock)
{
    const int64_t seconds = clock.UtcSeconds() + clock.UtcOffsetSeconds();
    int64_t ofDay = seconds % 86400;
    // C++ % keeps the sign, so a negative local time is shifted into 0..86399.
    if (ofDay < 0) {
        ofDay += 86400;
    }
    const int64_t hour = ofDay / 3600;
    const int64_t minute = ofDay / 60 % 60;
    // For example, 13:45 gives (13 + 0.75) / 24 ≈ 0.573.
    return (static_cast<float>(hour) + static_cast<float>(minute) / 60.0f) / 24.0f;
}

} // namespace Country
