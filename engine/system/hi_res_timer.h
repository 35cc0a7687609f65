#pragma once

#include "platform/clock.h"
#include "platform/cpu_affinity.h"

#include <cstdint>

// The stopwatch that gives the frame time. It asks to keep its thread on one
// processor (chosen at random among those the process may use), so that no
// two readings come from different processors' counters; the system's
// affinity grants nothing, since its monotonic clock is one for all
// processors. Pause and Resume
// leave the paused span out of the next reading, so that loading never
// enters a frame.
class HiResTimer {
public:
    // On the monotonic clock and the system's affinity.
    HiResTimer();
    HiResTimer(Platform::Clock& clock, Platform::CpuAffinity& affinity);

    void Restart();
    // Seconds since the last Restart; never 0 or less: such a reading gives
    // 0.001 and pins the thread anew.
    float GetElapsed();
    void Pause();
    void Resume();

    bool IsRunning() const { return m_running; }
    bool IsPaused() const { return m_paused; }

private:
    void PinThread();

    Platform::Clock& m_clock;
    Platform::CpuAffinity& m_affinity;
    int64_t m_start = 0;
    int64_t m_pauseStart = 0;
    float m_secondsPerTick;
    bool m_running = false;
    bool m_paused = false;
};

// The processor to pin to: the (index + 1)-th set bit of the process mask,
// counted from bit 0 upward. 0 when the mask has fewer than two processors,
// where pinning is pointless.
uint32_t ChooseProcessorMask(uint32_t processMask, int index);
