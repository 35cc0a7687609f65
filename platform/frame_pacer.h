#pragma once

#include <cstdint>
#include <functional>

namespace Platform {

class Clock;

// Holds the frames a window presents to one a refresh of its display, for
// drivers that do not wait for the retrace they were asked to wait for (a
// software rasteriser, a virtual X server): without it such a window draws
// as fast as it can and keeps several processors busy. A present that comes
// sooner than one refresh period after the one before waits for the rest,
// less a millisecond, so that a driver that does wait never misses a
// retrace for it. Frames that are slow anyway are never held.
class FramePacer {
public:
    // Waits the given number of the clock's ticks.
    using Wait = std::function<void(int64_t ticks)>;

    FramePacer(Clock& clock, Wait wait);

    // Frames per second to keep to; 0 or less paces nothing.
    void SetRate(int hertz);
    int GetRate() const { return m_hertz; }
    // Right after each present.
    void OnPresent();
    // Whether a present now would wait: it comes sooner than a refresh
    // period after the one before.
    bool WouldWait() const;

private:
    Clock& m_clock;
    Wait m_wait;
    int m_hertz = 0;
    int64_t m_period = 0; // ticks, less the margin
    int64_t m_last = 0;
    bool m_hasLast = false;
};

// The waiting of the program's pacer: the calling thread sleeps.
void SleepTicksOfMonotonicClock(int64_t ticks);

} // namespace Platform
