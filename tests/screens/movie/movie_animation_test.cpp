#include "screens/movie/movie_animation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The frame shown after each of `steps` advances of dt at a steady rate.
std::vector<int> FramesShown(MoviePlayerVariableSpeedAnimation& animation, int steps, float dt, float fps)
{
    std::vector<int> frames { animation.GetCurrent() };
    for (int i = 0; i < steps; ++i) {
        animation.Advance(dt, fps);
        frames.push_back(animation.GetCurrent());
    }
    return frames;
}

TEST(MovieAnimationTest, LoopAndPingPongAtASteadyRate)
{
    struct Case {
        int mode;
        int steps;
        std::vector<int> frames;
        bool playingAfter;
    } cases[] = {
        { 4, 8, { 0, 1, 2, 3, 0, 1, 2, 3, 0 }, true },
        // Turning at both ends without showing an end frame twice.
        { 6, 9, { 0, 1, 2, 3, 2, 1, 0, 1, 2, 3 }, true },
        { 0, 5, { 0, 1, 2, 3, 3, 3 }, false },
        { 2, 8, { 0, 1, 2, 3, 2, 1, 0, 0, 0 }, false },
    };
    for (const Case& c : cases) {
        // Ten frames a second, four frames, one frame a step.
        MoviePlayerVariableSpeedAnimation animation(4, 10.0f, c.mode);
        EXPECT_EQ(FramesShown(animation, c.steps, 0.1f, 10.0f), c.frames) << c.mode;
        EXPECT_EQ(animation.IsPlaying(), c.playingAfter) << c.mode;
    }
}

TEST(MovieAnimationTest, TheRateIsTheTrapezoidOfTwoAdvances)
{
    // A rate rising from 0 to 10 frames a second over one second owes five
    // frames: the area under the ramp.
    MoviePlayerVariableSpeedAnimation animation(20, 0.0f, 4);
    for (int i = 1; i <= 8; ++i) {
        animation.Advance(0.125f, 10.0f * static_cast<float>(i) / 8.0f);
    }
    EXPECT_EQ(animation.GetCurrent(), 5);

    // A rate that starts high counts from the rate the stepper was made with.
    MoviePlayerVariableSpeedAnimation fast(20, 10.0f, 4);
    fast.Advance(0.2f, 0.0f);
    EXPECT_EQ(fast.GetCurrent(), 1);
}

TEST(MovieAnimationTest, StoppingFreezesTheFrameAndStartingGoesOnFromIt)
{
    MoviePlayerVariableSpeedAnimation animation(4, 10.0f, 4);
    animation.Advance(0.2f, 10.0f);
    ASSERT_EQ(animation.GetCurrent(), 2);
    animation.SetPlaying(false);
    animation.Advance(0.5f, 10.0f);
    EXPECT_EQ(animation.GetCurrent(), 2);
    animation.SetPlaying(true);
    animation.Advance(0.1f, 10.0f);
    EXPECT_EQ(animation.GetCurrent(), 3);
}

TEST(MovieAnimationTest, ModesAndFrameCountsThatDoNotStep)
{
    // Another mode changes nothing; a known one starts at the first frame.
    MoviePlayerVariableSpeedAnimation animation(4, 10.0f, 4);
    animation.Advance(0.2f, 10.0f);
    animation.SetMode(5);
    EXPECT_EQ(animation.GetCurrent(), 2);
    animation.SetMode(6);
    EXPECT_EQ(animation.GetCurrent(), 0);

    // One frame, or none, has nothing to step through.
    for (int frames : { 0, 1 }) {
        for (int mode : { 4, 6 }) {
            MoviePlayerVariableSpeedAnimation still(frames, 30.0f, mode);
            still.Advance(1.0f, 30.0f);
            EXPECT_EQ(still.GetCurrent(), 0) << frames << " " << mode;
        }
    }
}

TEST(MovieAnimationTest, AHugeRateEndsOnTheFrameOfWhatIsLeftOfTheCycles)
{
    // 1e6 frames a second for a second: a whole number of cycles of a
    // looping animation, which ends where it began, plus what is left.
    struct Case {
        int mode;
        float seconds;
        int frame;
    } cases[] = {
        { 4, 1.0f, 0 }, // 1e6 frames = 250000 cycles of 4
        { 4, 1.0000025f, 2 }, // and two and a half frames more
        { 6, 1.0f, 2 }, // cycles of 6: 1e6 = 166666 * 6 + 4 -> 0 1 2 3 2
    };
    for (const Case& c : cases) {
        MoviePlayerVariableSpeedAnimation animation(4, 1e6f, c.mode);
        animation.Advance(c.seconds, 1e6f);
        EXPECT_EQ(animation.GetCurrent(), c.frame) << c.mode << " " << c.seconds;
    }
    // A rate that is no number steps nothing.
    MoviePlayerVariableSpeedAnimation broken(4, 1e38f, 6);
    broken.Advance(1e38f, 1e38f);
    EXPECT_GE(broken.GetCurrent(), 0);
    EXPECT_LE(broken.GetCurrent(), 3);
}

} // namespace
