// The field's effect groups as the assembling grid uses them: effects by
// number in named groups, moved, reset, finished and killed, and nothing
// for a group or an effect that is not there (any more).
#include "effects/effect_observer.h"
#include "engine/render/render_device.h"
#include "gui/controller_manager.h"
#include "match3/match3_field.h"
#include "tests/effects/particle_test_support.h"
#include "tests/engine/render/fake_gfx_device.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

class AssemblingEffectsTest : public particletest::ParticleTest {
protected:
    void SetUp() override
    {
        particletest::ParticleTest::SetUp();
        ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
        ReadLoopAndOnceEffects();
        groups["Assembled"] = std::make_unique<ParticleEffectGroup>(observer);
        groups["FlyAssembled"] = std::make_unique<ParticleEffectGroup>(observer);
    }
    void TearDown() override
    {
        for (auto& group : groups) {
            group.second->Destroy();
        }
        g_renderDevice.Release();
    }

    FakeGfxRecord record;
    Core::EffectObserver observer { manager };
    std::map<std::string, std::unique_ptr<ParticleEffectGroup>> groups;
    Match3AssemblingEffects effects { groups };
};

TEST_F(AssemblingEffectsTest, EffectsRunByNumberInTheirGroups)
{
    const int loop = effects.CreateEffect("FlyAssembled", "Loop");
    const int once = effects.CreateEffect("Assembled", "Once");
    ASSERT_GT(loop, 0);
    ASSERT_GT(once, 0);
    EXPECT_NE(loop, once);
    EXPECT_EQ(groups["FlyAssembled"]->GetCount(), 1u);
    EXPECT_EQ(groups["Assembled"]->GetCount(), 1u);
    EXPECT_TRUE(effects.IsLooping(loop));
    EXPECT_FALSE(effects.IsLooping(once));

    effects.MoveEffect(loop, FPoint(12.0f, 34.0f));
    const ParticleEffect& moved = *observer.GetEntries().front().effect;
    EXPECT_FLOAT_EQ(moved.posX, 12.0f);
    EXPECT_FLOAT_EQ(moved.posY, 34.0f);

    // Finishing lets a looping effect end by itself; its number then finds
    // nothing.
    effects.FinishEffect(loop);
    for (int frame = 0; frame < 100 && !groups["FlyAssembled"]->IsEmpty(); ++frame) {
        observer.Update(0.05f);
    }
    EXPECT_TRUE(groups["FlyAssembled"]->IsEmpty());
    EXPECT_FALSE(effects.IsLooping(loop));

    // Killing a group ends its effects; their numbers then do nothing.
    effects.KillGroup("Assembled");
    observer.Update(0.01f);
    EXPECT_TRUE(groups["Assembled"]->IsEmpty());
    effects.MoveEffect(once, FPoint(1.0f, 1.0f));
    effects.ResetEffect(once);
    effects.FinishEffect(once);
}

TEST_F(AssemblingEffectsTest, UnknownGroupsAndEffectsGiveNothing)
{
    // The field has no "AssembledDust" group (only the crystal asks for it).
    EXPECT_EQ(effects.CreateEffect("AssembledDust", "Loop"), 0);
    EXPECT_TRUE(observer.GetEntries().empty());
    EXPECT_FALSE(effects.IsLooping(0));
    EXPECT_FALSE(effects.IsLooping(99));
    effects.MoveEffect(99, FPoint(1.0f, 1.0f));
    effects.KillGroup("AssembledDust");
    effects.DrawGroup("AssembledDust");
}

} // namespace
