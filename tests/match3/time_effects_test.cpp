// The Time bonus's flame and the drain of the time left at a won level, run
// through the field's effect lists on a field of the test's own.
#include "match3/time_effects.h"

#include "effects/letter_text.h"
#include "effects/particle_effect.h"
#include "effects/text_effects.h"
#include "match3/time_bar.h"
#include "tests/match3/display_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace displaytest {
namespace {

using TimeEffectsTest = TimeDisplayTest;
using Tracks = std::vector<std::string>;

// Runs the field's lower list frame by frame until it is empty or the time
// is up; the times at which the timer's target changed.
std::vector<float> RunLowerList(FakeTimeOwner& owner, float seconds, float dt)
{
    std::vector<float> changes;
    float target = owner.timer.target;
    float t = 0.0f;
    for (; t < seconds && !LowerEffectList.empty(); t += dt) {
        UpdateGameEffects(LowerEffectList, dt);
        owner.timer.Update(dt);
        if (owner.timer.target != target) {
            changes.push_back(t + dt);
            target = owner.timer.target;
        }
    }
    return changes;
}

TEST_F(TimeEffectsTest, TimeBonusAddsItsSecondsOnceWhenTheFlameArrives)
{
    FakeTimeOwner owner(observer);
    owner.timer.Reset(30.0f);
    LowerEffectList.push_back(std::make_unique<TimeBonus>(10.0f, 30.0f, &owner));
    // Bubbles pour up the bar while the flame flies.
    EXPECT_FLOAT_EQ(owner.bar.maxInterval, 0.0f);
    EXPECT_FLOAT_EQ(owner.bar.speedFactor, 2.0f);
    ASSERT_EQ(owner.sunEffects.GetCount(), 1u);

    const std::vector<float> changes = RunLowerList(owner, 5.0f, 0.01f);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0], 0.5f / 0.3f, 0.011f);
    EXPECT_FLOAT_EQ(owner.timer.target, 40.0f);
    EXPECT_TRUE(LowerEffectList.empty());
    EXPECT_FALSE(owner.timeBonusRunning);
    EXPECT_FLOAT_EQ(owner.bar.maxInterval, 0.9f);
    EXPECT_FLOAT_EQ(owner.bar.speedFactor, 1.5f);
    // The flame was let go at the end of its flight: it dies out, where it
    // would burn on for good.
    for (int frame = 0; frame < 300; ++frame) {
        observer.Update(0.01f);
    }
    EXPECT_EQ(owner.sunEffects.GetCount(), 0u);
}

TEST_F(TimeEffectsTest, TimeBonusNeverFillsBeyondTheLevelTime)
{
    struct Case {
        float shown;
        float seconds;
        float target;
    } cases[] = { { 95.0f, 10.0f, 100.0f }, { 90.0f, 10.0f, 100.0f }, { 50.0f, 10.0f, 60.0f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        FakeTimeOwner owner(observer);
        owner.timer.Reset(c.shown);
        LowerEffectList.push_back(std::make_unique<TimeBonus>(c.seconds, c.shown, &owner));
        RunLowerList(owner, 5.0f, 0.02f);
        EXPECT_TRUE(LowerEffectList.empty());
        EXPECT_FLOAT_EQ(owner.timer.target, c.target);
    }
}

// The texts added to the upper list, with the field time at which each came.
struct Tick {
    float time;
    std::string text;
    Point position;
    std::string name;
};

std::vector<Tick> RunTimeScore(FakeTimeOwner& owner, float points, float seconds)
{
    std::vector<Tick> ticks;
    LowerEffectList.push_back(std::make_unique<TimeScore>(&owner, points, 0.0f));
    const float dt = 0.005f;
    for (float t = 0.0f; t < seconds && !LowerEffectList.empty(); t += dt) {
        const size_t before = GameEffectList.size();
        UpdateGameEffects(LowerEffectList, dt);
        for (size_t i = before; i < GameEffectList.size(); ++i) {
            const LetterText* text = dynamic_cast<const LetterText*>(GameEffectList[i].get());
            if (text != nullptr) {
                ticks.push_back({ t, text->text, text->position, text->font });
            }
        }
    }
    return ticks;
}

TEST_F(TimeEffectsTest, TimeScoreDrainsTheTimeLeftInStepsOfTheConstant)
{
    FakeTimeOwner owner(observer);
    owner.info.timeBonus = 3.9f; // truncated to 3
    owner.info.setTimeToLevel(100.0f);
    owner.timer.Reset(10.0f);
    // 10 s left: 30 points.
    const std::vector<Tick> ticks = RunTimeScore(owner, 30.0f, 5.0f);
    EXPECT_FLOAT_EQ(owner.timer.target, 0.0f);
    ASSERT_EQ(ticks.size(), 10u);
    for (size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ticks[i].text, "+3");
        EXPECT_EQ(ticks[i].name, "ActiveFont");
        EXPECT_EQ(ticks[i].position.x, 770);
        if (i > 0) {
            EXPECT_NEAR(ticks[i].time - ticks[i - 1].time, 0.15f, 0.006f);
        }
    }
    // From the height the time left would fill: 10 s, then down to 1 s.
    EXPECT_EQ(ticks.front().position.y, 10 * 460 / 100 + 24);
    EXPECT_EQ(ticks.back().position.y, 460 / 100 + 24);
    EXPECT_TRUE(LowerEffectList.empty());
    EXPECT_EQ(owner.tracks, (Tracks { "play ScoreTick looped", "stop ScoreTick" }));
}

TEST_F(TimeEffectsTest, SecondCampaignCountsCoinsAndEndsAtOnceWhenLessThanAStepIsLeft)
{
    FakeTimeOwner owner(observer);
    owner.secondCampaign = true;
    owner.info.setTimeToLevel(100.0f);
    // 10 s left: 100 points are 4 units, below the step of 20: no tick.
    EXPECT_TRUE(RunTimeScore(owner, 100.0f, 5.0f).empty());
    EXPECT_TRUE(LowerEffectList.empty());
    EXPECT_EQ(owner.tracks, (Tracks { "stop ScoreTick" }));

    owner.tracks.clear();
    // 1000 points: 40 units, two coin ticks of 20.
    const std::vector<Tick> ticks = RunTimeScore(owner, 1000.0f, 5.0f);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].text, "20");
    EXPECT_EQ(ticks[0].position, Point(760, 40 * 25 / 10 * 460 / 100 + 24));
    EXPECT_EQ(ticks[1].position, Point(760, 20 * 25 / 10 * 460 / 100 + 24));
    EXPECT_NE(dynamic_cast<const MoneyScoreText*>(GameEffectList.back().get()), nullptr);
    EXPECT_EQ(owner.tracks, (Tracks { "play ScoreTick looped", "stop ScoreTick" }));
}

TEST_F(TimeEffectsTest, TimeScoreWithAConstantBelowOneIsLoggedAndEndsAtOnce)
{
    FakeTimeOwner owner(observer);
    log.Take(); // the bar's pictures, which this test does not load
    owner.info.setTimeToLevel(100.0f);
    owner.info.timeBonus = 0.5f;
    EXPECT_TRUE(RunTimeScore(owner, 30.0f, 5.0f).empty());
    EXPECT_TRUE(LowerEffectList.empty());
    EXPECT_EQ(owner.tracks, (Tracks { "stop ScoreTick" }));
    EXPECT_EQ(log.Take().size(), 1u);
}

} // namespace
} // namespace displaytest
