#include "platform/frame_pacer.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Milliseconds as ticks of a clock that counts microseconds.
constexpr int64_t kMs = 1000;

class StepClock : public Platform::Clock {
public:
    int64_t Ticks() override { return now; }
    int64_t TicksPerSecond() override { return 1000 * kMs; }

    int64_t now = 50 * kMs;
};

class FramePacerTest : public ::testing::Test {
protected:
    StepClock clock;
    std::vector<int64_t> waits;
    // The waits asked for pass on the clock as a sleep would.
    Platform::FramePacer pacer { clock, [this](int64_t ticks) {
                                    waits.push_back(ticks);
                                    clock.now += ticks;
                                } };
};

TEST_F(FramePacerTest, FastFramesWaitForTheRestOfARefreshLessAMillisecond)
{
    pacer.SetRate(50); // 20 ms a frame, so 19 ms between presents
    pacer.OnPresent();
    EXPECT_TRUE(waits.empty()) << "the first present has nothing to wait for";
    for (int frame = 0; frame < 5; ++frame) {
        clock.now += 4 * kMs; // drawn in 4 ms
        pacer.OnPresent();
    }
    EXPECT_EQ(waits, std::vector<int64_t>(5, 15 * kMs));
    // Frames as slow as the refresh, or slower, never wait.
    waits.clear();
    for (int64_t took : { 19 * kMs, 25 * kMs, 60 * kMs }) {
        clock.now += took;
        pacer.OnPresent();
    }
    EXPECT_TRUE(waits.empty());
    // One fast frame after them waits from the last present on.
    clock.now += 10 * kMs;
    EXPECT_TRUE(pacer.WouldWait());
    pacer.OnPresent();
    EXPECT_EQ(waits, std::vector<int64_t>{ 9 * kMs });
    // Whether a present now would wait, as OnPresent finds it.
    clock.now += 18 * kMs;
    EXPECT_TRUE(pacer.WouldWait());
    clock.now += 1 * kMs;
    EXPECT_FALSE(pacer.WouldWait());
}

TEST_F(FramePacerTest, NoRateNoWaitAndANewRateStartsAfresh)
{
    for (int rate : { 0, -60 }) {
        pacer.SetRate(rate);
        for (int frame = 0; frame < 3; ++frame) {
            clock.now += 1;
            EXPECT_FALSE(pacer.WouldWait()) << rate;
            pacer.OnPresent();
        }
        EXPECT_TRUE(waits.empty()) << rate;
    }
    pacer.SetRate(100);
    pacer.OnPresent();
    pacer.SetRate(100); // after a reset of the device, the next frame is the first again
    clock.now += kMs;
    pacer.OnPresent();
    EXPECT_TRUE(waits.empty());
    clock.now += kMs;
    pacer.OnPresent();
    EXPECT_EQ(waits, std::vector<int64_t>{ 8 * kMs });
}

} // namespace
