// The pulsing dot's phase, alpha, scale and drift.
#include "engine/core/pulse_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Used to place the phase at the sine's peaks and zeros.
constexpr float kHalfPi = 1.5707963f;

// Update(dt) advances the phase by speed * dt * 10: 0.5 + 0.3 * 0.5 * 10 = 2.0. A zero step leaves
// the phase there.
TEST(PulseStateTest, ThePhaseRunsAtTenTimesItsSpeed)
{
    PulseState pulse(0.5f, 0.3f);
    pulse.Update(0.5f);
    EXPECT_NEAR(pulse.GetPhase(), 0.5f + 0.3f * 0.5f * 10.0f, 1e-5f);
    pulse.Update(0.0f);
    EXPECT_NEAR(pulse.GetPhase(), 2.0f, 1e-5f);
}

TEST(PulseStateTest, AlphaAndScaleFollowTheSineOfThePhase)
{
    const struct {
        float phase;
        float alpha;
        float scale;
    } cases[] = {
        { 0.0f, 0.0f, 0.87f },
        { kHalfPi, 255.0f, 1.27f },
        { -kHalfPi, 255.0f, 0.47f },
        { 2.0f * kHalfPi, 0.0f, 0.87f },
        { 0.5f, std::sin(0.5f) * 255.0f, std::sin(0.5f) * 0.4f + 0.87f },
    };
    for (const auto& c : cases) {
        // Built at the phase, and reached by an update from 0.
        PulseState built(c.phase, 1.0f);
        PulseState moved(0.0f, 1.0f);
        // At speed 1, a step of phase / 10 lands on the same phase, so both objects must agree if
        // the outputs depend only on the phase.
        moved.Update(c.phase / 10.0f);
        for (const PulseState* pulse : { &built, &moved }) {
            EXPECT_NEAR(pulse->GetAlpha(), c.alpha, 1e-2f) << c.phase;
            EXPECT_NEAR(pulse->GetScale(), c.scale, 1e-4f) << c.phase;
        }
    }
}

TEST(PulseStateTest, TheDriftStaysSmallAndMovesBothWays)
{
    PulseState pulse(0.0f, 1.0f);
    float low = 0.0f;
    float high = 0.0f;
    for (int i = 0; i < 1000; ++i) {
        pulse.Update(0.01f);
        low = std::min(low, pulse.GetDrift());
        high = std::max(high, pulse.GetDrift());
    }
    // Over ten time units, the drift must pass 0.01 in both directions while staying within 0.1.
    EXPECT_LT(low, -0.01f);
    EXPECT_GT(high, 0.01f);
    EXPECT_LE(std::max(-low, high), 0.1f) << "a small drift";
}

} // namespace
