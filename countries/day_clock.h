#pragma once

// The wall clock that the screensaver's "real time" follows: the player's
// local time of day.

#include <cstdint>

namespace Country {

class DayClock {
public:
    virtual ~DayClock() = default;
    // Seconds since 1970-01-01 00:00 UTC.
    virtual int64_t UtcSeconds() = 0;
    // The local time zone's offset from UTC at that moment, in seconds east.
    virtual long UtcOffsetSeconds() = 0;
};

// The system's clock and time zone.
DayClock& SystemDayClock();

// The local time of day as a fraction of the day, to the minute:
// (hour + minute / 60) / 24.
float LocalDayFraction(DayClock& clock);

} // namespace Country
