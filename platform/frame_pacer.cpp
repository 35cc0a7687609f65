/*
 * Paces presents to a refresh rate by waiting out what is left of the period since the last
 * present, using the caller's clock and wait. SetRate resets the pacing, so the first present
 * after it never waits.
 */
#include "platform/frame_pacer.h"

#include "platform/clock.h"

#include <chrono>
#include <thread>
#include <utility>

namespace Platform {

FramePacer::FramePacer(Clock& clock, Wait wait)
    : m_clock(clock)
    , m_wait(std::move(wait))
{
}

void FramePacer::SetRate(int hertz)
{
    m_hertz = hertz > 0 ? hertz : 0;
    m_hasLast = false;
    if (m_hertz == 0) {
        m_period = 0;
        return;
    }
    const int64_t perSecond = m_clock.TicksPerSecond();
    // A millisecond's worth of ticks comes off the period: at 60 Hz on a clock of a billion ticks
    // a second, 16666666 less 1000000 gives 15666666.
    const int64_t margin = perSecond / 1000;
    m_period = perSecond / m_hertz - margin;
}

void FramePacer::OnPresent()
{
    if (m_hertz == 0) {
        return;
    }
    int64_t now = m_clock.Ticks();
    if (m_hasLast) {
        const int64_t due = m_last + m_period;
        if (now < due) {
            m_wait(due - now);
            now = m_clock.Ticks();
        }
    }
    m_last = now;
    m_hasLast = true;
}

bool FramePacer::WouldWait() const
{
    return m_hertz != 0 && m_hasLast && m_clock.Ticks() < m_last + m_period;
}

void SleepTicksOfMonotonicClock(int64_t ticks)
{
    std::this_thread::sleep_for(std::chrono::nanoseconds(ticks));
}

} // namespace Platform
