// Collected bonus chips and money bags flying to their slots over a field of
// the test's own, on the recording device.
#include "effects/reward_movers.h"

#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "effects/particle_manager.h"
#include "engine/resources/resource_manager.h"
#include "tests/effects/text_effect_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

namespace texteffecttest {
namespace {

// A flame that burns until it is told to end, and a burst that ends by
// itself.
const char kRewardEffects[] = R"(<Effects>
<Effect name="BonusFlame"><ParticleSystem numOfParticles="2" lifeInitial="0.3" emitterType="point"/></Effect>
<Effect name="StatBoom1"><ParticleSystem numOfParticles="2" lifeInitial="0.3" needStartDeadCounter="true" deadCountTime="0"/></Effect>
</Effects>)";

// The field origin (200, 100) is subtracted from screen positions to give the field coordinates
// that flames and bursts are checked in.
class FakeRewardField : public RewardMoverLinks {
public:
    explicit FakeRewardField(Core::EffectObserver& observer) : effects(observer) {}

    Point GetFieldOrigin() const override { return Point(200, 100); }
    ParticleEffectGroup& GetFieldEffects() override { return effects; }
    RectangleTexture* GetSquaresTexture() const override { return squares; }
    // Rewards and statistic columns are recorded in order, so a test can check what was handed
    // over and how many times.
    void ReceiveBonus(int bonus) override { received.push_back(bonus); }
    void CountLevelStat(const std::string& column) override { statistics.push_back(column); }

    ParticleEffectGroup effects;
    RectangleTexture* squares = nullptr;
    std::vector<int> received;
    std::vector<std::string> statistics;
};

class RewardMoversTest : public TextEffectTest {
protected:
    void SetUp() override
    {
        TextEffectTest::SetUp();
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(kRewardEffects), tinyxml2::XML_SUCCESS);
        // The movers find BonusFlame and StatBoom1 among these prototypes by name.
        prototypes.ReadEffects(document.RootElement());
        // The FallenVisBonus sample is added so the chip's start sound can be played and recorded.
        samples.Add("FallenVisBonus");
    }

    // Runs the lower list until it is empty; the time it took.
    float RunList(float seconds, float dt = 0.01f)
    {
        float t = 0.0f;
        // Stops as soon as the list is empty. The time returned is then the movers' lifetime to
        // within one step.
        for (; t < seconds && !LowerEffectList.empty(); t += dt) {
            UpdateGameEffects(LowerEffectList, dt);
            observer.Update(dt);
        }
        return t;
    }

    ParticleManager prototypes;
    Core::EffectObserver observer { prototypes };
};

TEST_F(RewardMoversTest, BonusChipFliesToItsSlotAndIsReceivedOnce)
{
    struct Case {
        int bonus;
        const char* statistic;
    } cases[] = { { 0, "gL" }, { 1, "gB" }, { 2, "gS" }, { 3, "gT" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonus);
        FakeRewardField field(observer);
        LowerEffectList.push_back(std::make_unique<BonusMover>(
            glm::vec3(300.0f, 200.0f, 0.0f), glm::vec3(640.0f, 500.0f, 0.0f), c.bonus, 0.35f, &field));
        EXPECT_EQ(field.statistics, std::vector<std::string> { c.statistic });
        EXPECT_EQ(samples.TakePlayed(), controlstest::Lines { "FallenVisBonus" });
        // Making the chip starts its one flame in the field's group.
        ASSERT_EQ(field.effects.GetCount(), 1u);
        const float t = RunList(10.0f);
        // 1 / 0.35 s, and the list's pass that sees it finished.
        EXPECT_NEAR(t, 1.0f / 0.35f, 0.025f);
        EXPECT_EQ(field.received, std::vector<int> { c.bonus });
        // The flame was told to end: it dies out.
        RunList(0.0f);
        // 200 updates of 0.01 s outlast the flame's 0.3 s particles once it has been told to end.
        for (int frame = 0; frame < 200; ++frame) {
            observer.Update(0.01f);
        }
        EXPECT_EQ(field.effects.GetCount(), 0u);
    }
}

TEST_F(RewardMoversTest, KilledMoverEndsAtOnceAndStillHandsOverItsReward)
{
    FakeRewardField field(observer);
    LowerEffectList.push_back(std::make_unique<BonusMover>(
        glm::vec3(300.0f, 200.0f, 0.0f), glm::vec3(640.0f, 500.0f, 0.0f), 2, 0.35f, &field));
    LowerEffectList.push_back(
        std::make_unique<MoneyBagMover>(glm::vec3(300.0f, 200.0f, 0.0f), glm::vec3(700.0f, 500.0f, 0.0f), 0.35f, &field));
    // One update first, so both movers are mid-flight when killed.
    UpdateGameEffects(LowerEffectList, 0.1f);
    for (auto& effect : LowerEffectList) {
        effect->killed = true;
    }
    UpdateGameEffects(LowerEffectList, 0.1f);
    EXPECT_TRUE(LowerEffectList.empty());
    // The next pass removes both at once and still hands over: the chip gives bonus 2 and counts
    // gS, the bag gives 4 and counts gC.
    EXPECT_EQ(field.received, (std::vector<int> { 2, 4 }));
    EXPECT_EQ(field.statistics, (std::vector<std::string> { "gS", "gC" }));
}

TEST_F(RewardMoversTest, MoneyBagStartsItsBurstOnceNearTheEndAndFadesOut)
{
    FakeRewardField field(observer);
    MoneyBagMover bag(glm::vec3(300.0f, 200.0f, 0.0f), glm::vec3(700.0f, 500.0f, 0.0f), 0.35f, &field);
    EXPECT_EQ(bag.name, "MoneyBagMover");
    ASSERT_EQ(field.effects.GetCount(), 1u);
    // The burst must start exactly on the update that takes progress past 0.9, and not before.
    while (bag.progress <= 0.9f) {
        bag.Update(0.01f);
        EXPECT_EQ(bag.boomStarted, bag.progress > 0.9f);
    }
    ASSERT_EQ(field.effects.GetCount(), 2u);
    // The burst sits on the slot's centre, in field coordinates.
    const ParticleEffect* boom = nullptr;
    for (const EffectObserverEntry& entry : observer.GetEntries()) {
        if (entry.name == "StatBoom1") {
            boom = entry.effect.get();
        }
    }
    ASSERT_NE(boom, nullptr);
    // The slot's top-left (700, 500), plus 20 to its centre, minus the field origin (200, 100).
    EXPECT_FLOAT_EQ(boom->posX, 700.0f + 20.0f - 200.0f);
    EXPECT_FLOAT_EQ(boom->posY, 500.0f + 20.0f - 100.0f);
    while (!bag.IsFinished()) {
        bag.Update(0.01f);
    }
    // Finishing the flight starts no second burst.
    EXPECT_EQ(field.effects.GetCount(), 2u) << "started once";
}

TEST_F(RewardMoversTest, ChipIsDrawnFromItsAtlasCellOnThePathAndTheBagFades)
{
    // A 512 by 256 atlas: a 40-point cell is 40/512 = 0.078125 wide in u and 40/256 = 0.15625 high
    // in v.
    LoadFontsAndPictures({}, {}, { { "squares", 512, 256 } });
    FakeRewardField field(observer);
    field.squares = Core::g_resourceManager.GetTexture("#squares");
    ASSERT_NE(field.squares, nullptr);
    BonusMover chip(glm::vec3(300.0f, 200.0f, 0.0f), glm::vec3(640.0f, 500.0f, 0.0f), 1, 0.35f, &field);
    chip.Draw();
    std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    // At the start: the cell's centre; the Bomb chip is atlas cell 15,
    // column 1 of row 2.
    EXPECT_FLOAT_EQ(draws[0].world[12], 320.0f);
    EXPECT_FLOAT_EQ(draws[0].world[13], 220.0f);
    EXPECT_NEAR(MinOf(draws[0], &Platform::GfxVertex::u), 0.078125f, 1e-3f);
    EXPECT_NEAR(MaxOf(draws[0], &Platform::GfxVertex::u), 0.15625f, 1e-3f);
    // v counts from the bottom, so row 2 spans 1 - 3 × 0.15625 to 1 - 2 × 0.15625.
    EXPECT_NEAR(MinOf(draws[0], &Platform::GfxVertex::v), 1.0f - 3 * 0.15625f, 1e-3f);
    EXPECT_NEAR(MaxOf(draws[0], &Platform::GfxVertex::v), 1.0f - 2 * 0.15625f, 1e-3f);
    // The flame follows the chip, in field coordinates.
    const ParticleEffect* flame = chip.flame.Get();
    ASSERT_NE(flame, nullptr);
    // The flame is moved with the chip on Draw: (320, 220) minus the field origin.
    EXPECT_FLOAT_EQ(flame->posX, 320.0f - 200.0f);
    EXPECT_FLOAT_EQ(flame->posY, 220.0f - 100.0f);
    // At the end: the slot's centre.
    chip.progress = 1.0f;
    chip.Draw();
    draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    // At progress 1 the chip sits on the slot's centre: (640, 500) plus 20.
    EXPECT_FLOAT_EQ(draws[0].world[12], 660.0f);
    EXPECT_FLOAT_EQ(draws[0].world[13], 520.0f);

    MoneyBagMover bag(glm::vec3(300.0f, 200.0f, 0.0f), glm::vec3(700.0f, 500.0f, 0.0f), 0.35f, &field);
    bag.progress = 0.5f;
    bag.Draw();
    draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(AlphaOf(draws[0]), 255);
    // Cell 18: column 4 of row 2.
    EXPECT_NEAR(MinOf(draws[0], &Platform::GfxVertex::u), 4 * 0.078125f, 1e-3f);
    bag.progress = 0.95f;
    bag.Draw();
    draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    // At 0.95, halfway between 0.9 and 1.0, the bag is drawn at about half of 255.
    EXPECT_NEAR(AlphaOf(draws[0]), 127, 1);
}

TEST_F(RewardMoversTest, MoverWhoseFlameDiedOrWasNeverFoundTouchesNothing)
{
    // An empty manager, so the chip's flame cannot be found.
    ParticleManager empty;
    Core::EffectObserver bare { empty };
    FakeRewardField field(bare);
    // The log is emptied first, so the line that follows comes from making the mover.
    log.Take();
    LowerEffectList.push_back(std::make_unique<BonusMover>(
        glm::vec3(300.0f, 200.0f, 0.0f), glm::vec3(640.0f, 500.0f, 0.0f), 1, 0.35f, &field));
    EXPECT_FALSE(log.Take().empty()) << "the missing flame is logged";
    for (float t = 0.0f; t < 5.0f && !LowerEffectList.empty(); t += 0.02f) {
        UpdateGameEffects(LowerEffectList, 0.02f);
        bare.Update(0.02f);
        // Drawing the field effects each frame must not touch the chip's missing flame.
        DrawFieldEffects(0.0f, 0.0f, nullptr);
    }
    EXPECT_TRUE(LowerEffectList.empty());
    // Even without a flame, the chip lands and hands over bonus 1 exactly once.
    EXPECT_EQ(field.received, std::vector<int> { 1 });
}

} // namespace
} // namespace texteffecttest
