#pragma once

#include <cstdint>

namespace Platform {

// A counter that only moves forward, read in ticks. The frame timer takes its
// readings through this interface so that tests can drive it by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t Ticks() = 0;
    virtual int64_t TicksPerSecond() = 0;
};

// The system's monotonic clock, in nanoseconds; not moved by changes of the
// wall-clock time.
Clock& MonotonicClock();

// The wall-clock time of the local time zone, as the log stamps its lines.
struct LocalTime {
    int year = 0;
    int month = 0; // 1..12
    int day = 0; // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

LocalTime CurrentLocalTime();

// The local time zone's offset from UTC now, in seconds east.
long LocalUtcOffset();
// The wall-clock time at a known offset from UTC, with no lock and no
// allocation, so that a signal handler may ask (the offset is taken
// beforehand with LocalUtcOffset).
LocalTime LocalTimeAtOffset(long utcOffset);

} // namespace Platform
