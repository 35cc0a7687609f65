/*
 * Tests the high-resolution timer against a fake clock and a fake affinity, so that time and
 * processor pinning are fully controlled. Separate tests then check the real timer and the real
 * monotonic clock. The fake clock counts microseconds and moves only when Advance is called. The
 * fake affinity reports a chosen process mask and records every pin request. The real-timer test
 * checks that neither the measuring thread nor threads started later keep a narrowed processor
 * set.
 */
#include "engine/system/hi_res_timer.h"

#include "engine/core/math_utils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sched.h>
#include <thread>
#include <vector>

namespace {

// One tick is one microsecond, so Advance(0.25) adds 250000 ticks.
constexpr int64_t kTicksPerSecond = 1000000;

class FakeClock : public Platform::Clock {
public:
    int64_t Ticks() override { return now; }
    int64_t TicksPerSecond() override { return kTicksPerSecond; }
    // The product is truncated toward zero: Advance(0.016) adds 16000 ticks, and a negative step
    // moves the clock back.
    void Advance(double seconds) { now += static_cast<int64_t>(seconds * kTicksPerSecond); }

    // A nonzero start, so elapsed values must come from differences between readings.
    int64_t now = 5000000;
};

class FakeAffinity : public Platform::CpuAffinity {
public:
    uint32_t ProcessMask() override { return mask; }
    void PinCurrentThread(uint32_t m) override { pins.push_back(m); }

    // Four processors by default, which makes construction pin.
    uint32_t mask = 0xF;
    std::vector<uint32_t> pins;
};

class HiResTimerTest : public ::testing::Test {
protected:
    FakeClock m_clock;
    FakeAffinity m_affinity;
};

TEST_F(HiResTimerTest, ElapsedCountsFromTheLastRestart)
{
    HiResTimer timer(m_clock, m_affinity);
    timer.Restart();
    EXPECT_TRUE(timer.IsRunning());
    m_clock.Advance(0.25);
    EXPECT_FLOAT_EQ(timer.GetElapsed(), 0.25f);
    // Reading the elapsed time clears IsRunning but keeps the start, so a later reading gives 0.25
    // + 0.5 = 0.75.
    EXPECT_FALSE(timer.IsRunning());
    m_clock.Advance(0.5);
    EXPECT_FLOAT_EQ(timer.GetElapsed(), 0.75f); // no restart: still from the same start
    timer.Restart();
    m_clock.Advance(0.016);
    EXPECT_FLOAT_EQ(timer.GetElapsed(), 0.016f);
}

// A zero or negative elapsed time is reported as 0.001 s, and each such reading makes one more pin
// request: two readings, two more pins.
TEST_F(HiResTimerTest, ANonPositiveReadingGivesAMillisecondAndPinsAgain)
{
    HiResTimer timer(m_clock, m_affinity);
    const size_t pinsAtStart = m_affinity.pins.size();
    for (double step : { 0.0, -0.5 }) {
        timer.Restart();
        m_clock.Advance(step);
        EXPECT_FLOAT_EQ(timer.GetElapsed(), 0.001f) << step;
    }
    EXPECT_EQ(m_affinity.pins.size(), pinsAtStart + 2);
}

// 1 s running, 2 s paused and 0.5 s running give 1.5 s.
TEST_F(HiResTimerTest, PausedSpanIsLeftOut)
{
    HiResTimer timer(m_clock, m_affinity);
    timer.Restart();
    m_clock.Advance(1.0);
    timer.Pause();
    EXPECT_TRUE(timer.IsPaused());
    m_clock.Advance(2.0);
    timer.Resume();
    EXPECT_FALSE(timer.IsPaused());
    m_clock.Advance(0.5);
    EXPECT_FLOAT_EQ(timer.GetElapsed(), 1.5f);
}

// The second Pause restarts the paused span at 3 s, so those 3 s count and only the final 1 s is
// left out.
TEST_F(HiResTimerTest, ASecondPauseMovesThePauseStart)
{
    HiResTimer timer(m_clock, m_affinity);
    timer.Restart();
    timer.Pause();
    m_clock.Advance(3.0);
    timer.Pause();
    m_clock.Advance(1.0);
    timer.Resume();
    EXPECT_FLOAT_EQ(timer.GetElapsed(), 3.0f);
}

// Pinning happens only when the process mask has more than one bit set. Each seed may pick a
// different processor, but the pick must be exactly one processor from the mask.
TEST_F(HiResTimerTest, ConstructionPinsToOneProcessorOfTheProcess)
{
    struct Case {
        uint32_t mask;
        bool pins;
    } cases[] = {
        { 0xF, true },
        { 0x5, true },
        { 0x80000001u, true },
        { 0x1, false },
        { 0x8, false },
        { 0x0, false },
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            SeedRandom(seed);
            FakeAffinity affinity;
            affinity.mask = c.mask;
            HiResTimer timer(m_clock, affinity);
            if (!c.pins) {
                EXPECT_TRUE(affinity.pins.empty()) << std::hex << c.mask;
                continue;
            }
            ASSERT_EQ(affinity.pins.size(), 1u) << std::hex << c.mask;
            const uint32_t pinned = affinity.pins[0];
            EXPECT_NE(pinned & c.mask, 0u) << std::hex << c.mask;
            // pinned & (pinned - 1) clears the lowest set bit, so zero means a single bit; the
            // check above already ensures pinned is nonzero.
            EXPECT_EQ(pinned & (pinned - 1), 0u) << "one processor only: " << std::hex << pinned;
        }
    }
}

// The index counts set bits from bit zero. In 0xB (bits 0, 1 and 3), index 2 gives 0x8. A mask
// with one bit or none gives 0 whatever the index.
TEST(ChooseProcessorMaskTest, TakesTheNthSetBitFromBitZero)
{
    struct Case {
        uint32_t mask;
        int index;
        uint32_t chosen;
    } cases[] = {
        { 0xB, 0, 0x1 },
        { 0xB, 1, 0x2 },
        { 0xB, 2, 0x8 },
        { 0x80000001u, 1, 0x80000000u },
        { 0xF0, 3, 0x80 },
        { 0x1, 0, 0x0 },
        { 0x40, 0, 0x0 },
        { 0x0, 0, 0x0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseProcessorMask(c.mask, c.index), c.chosen) << std::hex << c.mask << " " << c.index;
    }
}

// The processors a thread may run on, as the system keeps them.
cpu_set_t ThreadProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
    return set;
}

// The real timer is built and read under several seeds. Afterwards both this thread and a newly
// started one must have exactly the processor set the test began with.
TEST(SystemTimerTest, ThreadsStartedAfterTheTimerKeepEveryProcessor)
{
    const cpu_set_t before = ThreadProcessors();
    // Several seeds, so that a pin to any one processor would show.
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SeedRandom(seed);
        HiResTimer timer;
        timer.Restart();
        EXPECT_GT(timer.GetElapsed(), 0.0f);
        cpu_set_t later;
        std::thread worker([&later] { later = ThreadProcessors(); });
        worker.join();
        const cpu_set_t own = ThreadProcessors();
        EXPECT_TRUE(CPU_EQUAL(&later, &before)) << CPU_COUNT(&later) << " of " << CPU_COUNT(&before);
        EXPECT_TRUE(CPU_EQUAL(&own, &before)) << CPU_COUNT(&own) << " of " << CPU_COUNT(&before);
    }
}

// Ticks are nanoseconds, so a 20 ms sleep must advance the clock by at least 20000000 ticks.
TEST(MonotonicClockTest, CountsNanoseconds)
{
    Platform::Clock& clock = Platform::MonotonicClock();
    EXPECT_EQ(clock.TicksPerSecond(), 1000000000);
    const int64_t before = clock.Ticks();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int64_t after = clock.Ticks();
    EXPECT_GE(after - before, 20000000);
}

} // namespace
