/*
 * Measures frame time on the injected clock, turning tick differences into seconds with a factor
 * fixed at construction. Construction, and every reading of zero or less, pins the thread to one
 * processor drawn from the process mask. Pause records a tick count and Resume moves the start
 * forward by the paused span.
 */
#include "engine/system/hi_res_timer.h"

#include "engine/core/math_utils.h"

#include <bitset>

namespace {

int CountProcessors(uint32_t mask)
{
    return static_cast<int>(std::bitset<32>(mask).count());
}

} // namespace

// Example: mask 0b1011 has bits 0, 1 and 3 set. Index 0 gives 0b1, index 1 gives 0b10 and index 2
// gives 0b1000. Index 3 or more runs past the last set bit and gives 0.
uint32_t ChooseProcessorMask(uint32_t processMask, int index)
{
    if (CountProcessors(processMask) < 2) {
        return 0;
    }
    for (int bit = 0; bit < 32; ++bit) {
        const uint32_t processor = 1u << bit;
        if (processMask & processor) {
            if (index == 0) {
                return processor;
            }
            --index;
        }
    }
    return 0;
}

HiResTimer::HiResTimer()
    : HiResTimer(Platform::MonotonicClock(), Platform::SystemCpuAffinity())
{
}

HiResTimer::HiResTimer(Platform::Clock& clock, Platform::CpuAffinity& affinity)
    : m_clock(clock)
    , m_affinity(affinity)
    , m_secondsPerTick(1.0f / static_cast<float>(clock.TicksPerSecond()))
{
    PinThread();
}

void HiResTimer::Restart()
{
    m_start = m_clock.Ticks();
    m_running = true;
}

float HiResTimer::GetElapsed()
{
    const int64_t ticks = m_clock.Ticks() - m_start;
    float seconds = static_cast<float>(ticks) * m_secondsPerTick;
    if (seconds <= 0.0f) {
        PinThread();
        seconds = 0.001f;
    }
    m_running = false;
    return seconds;
}

void HiResTimer::Pause()
{
    m_pauseStart = m_clock.Ticks();
    m_paused = true;
}

void HiResTimer::Resume()
{
    // Example: start at tick 100, pause at 150 and resume at 190. The start becomes 140, so the 40
    // paused ticks never reach GetElapsed.
    m_start += m_clock.Ticks() - m_pauseStart;
    m_paused = false;
}

void HiResTimer::PinThread()
{
    const uint32_t mask = m_affinity.ProcessMask();
    const int count = CountProcessors(mask);
    if (count < 2) {
        return;
    }
    // With a zero mask from ChooseProcessorMask, no processor is chosen.
    m_affinity.PinCurrentThread(ChooseProcessorMask(mask, RandomInt(count)));
}
