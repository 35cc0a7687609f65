// The effect observer and effect groups, run by a controller kernel of the
// test's own and drawn on the recording device.
#include "effects/effect_observer.h"

#include "engine/render/render_device.h"
#include "gui/controller_manager.h"
#include "gui/widget.h"
#include "tests/effects/particle_test_support.h"
#include "tests/engine/render/fake_gfx_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The widgets' groups of the test's observer.
Core::EffectObserver* g_widgetObserver = nullptr;

// Gives each widget a group on the fixture's observer; it is installed as the widget group maker
// in SetUp, after g_widgetObserver is set, and removed in TearDown before the pointer is cleared.
std::unique_ptr<GUI::WidgetEffectGroup> MakeTestGroup()
{
    return std::make_unique<ParticleEffectGroup>(*g_widgetObserver);
}

// Runs the observer inside a controller kernel and draws into a recording device, so both kernel
// passes and draw calls can be counted.
class EffectObserverTest : public particletest::ParticleTest {
protected:
    void SetUp() override
    {
        particletest::ParticleTest::SetUp();
        ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
        // Reads the Loop and Once prototypes that every test here starts by name.
        ReadLoopAndOnceEffects();
        // Added and flushed before any test updates the kernel, so the observer takes part from
        // the first kernel update.
        kernel.addController(&observer);
        kernel.Flush();
        g_widgetObserver = &observer;
        GUI::SetWidgetEffectGroupMaker(&MakeTestGroup);
    }
    void TearDown() override
    {
        GUI::SetWidgetEffectGroupMaker(nullptr);
        g_widgetObserver = nullptr;
        g_renderDevice.Release();
    }

    // The draw calls made since the last look.
    size_t Draws()
    {
        const size_t count = record.draws.size();
        record.draws.clear();
        return count;
    }
    // Walks the observer's entries i steps in their stored order; i must be below their count.
    const EffectObserverEntry& Entry(size_t i) const
    {
        auto it = observer.GetEntries().begin();
        std::advance(it, i);
        return *it;
    }

    FakeGfxRecord record;
    // The kernel never deletes the observer: it does not finish.
    Core::ControllerManager kernel;
    // Built on the base fixture's manager, whose prototypes it copies when an effect starts.
    Core::EffectObserver observer{manager};
};

TEST_F(EffectObserverTest, AStartedEffectIsAResetNamedCopyAdvancedByBothKernelPasses)
{
    ParticleEffectGroup group(observer);
    const ParticleEffectHandle loop = group.StartEffect("Loop");
    const ParticleEffectHandle once = group.StartEffect("Once");
    ASSERT_NE(loop.Get(), nullptr);
    ASSERT_EQ(observer.GetEntries().size(), 2u);
    EXPECT_EQ(group.GetCount(), 2u);
    const struct {
        const char* name;
        int autoRemove;
    } expected[] = {{"Loop", 0}, {"Once", 1}};
    // Loop never removes itself (autoRemove 0), Once does (1); both start drawn and belong to this
    // group.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Entry(i).name, expected[i].name);
        EXPECT_EQ(Entry(i).effect->name, expected[i].name);
        EXPECT_EQ(Entry(i).autoRemove, expected[i].autoRemove);
        EXPECT_EQ(Entry(i).group, &group);
        EXPECT_TRUE(Entry(i).drawn);
        EXPECT_TRUE(Entry(i).wasDrawn);
        // The copy is reset, so its first emitter is still waiting rather than emitting.
        EXPECT_TRUE(Entry(i).effect->emitters[0].waiting) << "reset: not started";
    }
    EXPECT_NE(loop.Get(), &manager.FindEffect("Loop")) << "a copy, not the prototype";

    for (int frame = 0; frame < 3; ++frame) {
        kernel.Update(0.05f);
    }
    // Two passes a frame, each at 0.6 of the time.
    EXPECT_NEAR(loop.Get()->time, 3 * 2 * 0.6f * 0.05f, 1e-5f);
    EXPECT_NEAR(once.Get()->time, 3 * 2 * 0.6f * 0.05f, 1e-5f);
    EXPECT_EQ(observer.GetRunningEffectNames(), (std::vector<std::string>{"Loop", "Once"}));
}

TEST_F(EffectObserverTest, KilledEffectsAreStillDrawnInTheSameFrameAndGoneAfterTheNextUpdate)
{
    ParticleEffectGroup group(observer);
    const ParticleEffectHandle handle = group.StartEffect("Loop");
    group.StartEffect("Loop");
    kernel.Update(0.1f);
    group.DrawAll();
    ASSERT_EQ(Draws(), 2u) << "one batch per effect";

    // Killed effects stay in their entries until the next update, so the draw in the same frame
    // still makes two batches.
    group.KillAll();
    group.DrawAll();
    EXPECT_EQ(Draws(), 2u);
    EXPECT_NE(handle.Get(), nullptr);

    // This update removes both killed entries, which empties the group and makes the handle return
    // null.
    kernel.Update(0.1f);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(group.IsEmpty());
    EXPECT_TRUE(observer.GetEntries().empty());
    group.DrawAll();
    EXPECT_EQ(Draws(), 0u);
}

TEST_F(EffectObserverTest, DestroyingAGroupAlsoRemovesTheDeadEffectsOfOtherGroups)
{
    ParticleEffectGroup destroyed(observer);
    ParticleEffectGroup killed(observer);
    ParticleEffectGroup running(observer);
    destroyed.StartEffect("Loop");
    killed.StartEffect("Loop");
    killed.StartEffect("Once");
    const ParticleEffectHandle survivor = running.StartEffect("Loop");
    killed.KillAll();

    // Destroying one group also sweeps out the killed entries of another, leaving only the
    // survivor's entry.
    destroyed.Destroy();
    EXPECT_TRUE(destroyed.IsEmpty());
    EXPECT_TRUE(killed.IsEmpty());
    EXPECT_EQ(running.GetCount(), 1u);
    ASSERT_EQ(observer.GetEntries().size(), 1u);
    EXPECT_EQ(Entry(0).effect.get(), survivor.Get());
}

TEST_F(EffectObserverTest, AMissingNameIsLoggedOnceAndItsEffectEndsAtItsFirstUpdate)
{
    ParticleEffectGroup group(observer);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // An unknown name still yields an effect, one with no emitters that is marked to remove
        // itself.
        const ParticleEffectHandle handle = group.StartEffect("Nowhere");
        ASSERT_NE(handle.Get(), nullptr) << "an effect without emitters";
        EXPECT_TRUE(handle.Get()->emitters.empty());
        EXPECT_EQ(Entry(0).autoRemove, 1);
        observer.Update(0.01f);
        EXPECT_EQ(handle.Get(), nullptr);
        EXPECT_TRUE(group.IsEmpty());
    }
    // Two attempts, yet the log holds a single line for the missing name.
    EXPECT_EQ(log.Take(), std::vector<std::string>({"Ошибка ParticleSystem : Эффект Nowhere не найден"}));
}

TEST_F(EffectObserverTest, TheStartedCountTellsEachStartWhereTheEntriesStayAsMany)
{
    ParticleEffectGroup group(observer);
    ParticleEffectHandle running = group.StartEffect("Loop");
    ASSERT_EQ(observer.GetStartedCount(), 1u);
    // A pass that starts an effect and ends one leaves as many entries as
    // before it; the count still tells it started one.
    const struct {
        const char* name;
        bool killRunning;
    } passes[] = {{"Nowhere", false}, {"Loop", true}};
    size_t started = 1;
    for (const auto& pass : passes) {
        SCOPED_TRACE(pass.name);
        const size_t entries = observer.GetEntries().size();
        if (pass.killRunning) {
            group.KillAll();
        }
        const ParticleEffectHandle handle = group.StartEffect(pass.name);
        observer.Update(0.01f);
        EXPECT_EQ(observer.GetEntries().size(), entries);
        // The started count grows by one on each start, even when the entries do not.
        EXPECT_EQ(observer.GetStartedCount(), ++started);
        if (pass.killRunning) {
            EXPECT_FALSE(running.IsRunning());
            running = handle;
        }
    }
    // Updating, drawing and ending start nothing.
    group.DrawAll();
    group.KillAll();
    observer.Update(0.01f);
    EXPECT_EQ(observer.GetStartedCount(), started);
}

TEST_F(EffectObserverTest, ALoopingEffectStaysUntilKilledAndAnEndingOneLeavesTheUpdateAfterItsEmittersEnded)
{
    ParticleEffectGroup group(observer);
    const ParticleEffectHandle loop = group.StartEffect("Loop");
    const ParticleEffectHandle once = group.StartEffect("Once");
    int endedAt = -1;
    int removedAt = -1;
    for (int update = 0; update < 100 && removedAt < 0; ++update) {
        // Read before the update, so endedAt is the update whose pass sees the emitter already
        // ended.
        if (endedAt < 0 && once.Get()->emitters[0].finished) {
            endedAt = update;
        }
        observer.Update(0.05f);
        group.DrawAll();
        if (!once.IsRunning()) {
            removedAt = update;
        }
    }
    // Once has 0.5 s of life and each direct observer update advances it by 0.6 x 0.05 = 0.03 s,
    // so it cannot end at update 0.
    ASSERT_GT(endedAt, 0) << "0.5 s of life, 0.03 s an update";
    EXPECT_EQ(removedAt, endedAt) << "dead, and so removed, on the update after its emitter ended";

    // A hundred more updates leave the looping effect running; only KillAll and the following
    // update remove it.
    for (int update = 0; update < 100; ++update) {
        observer.Update(0.05f);
    }
    ASSERT_NE(loop.Get(), nullptr);
    group.KillAll();
    observer.Update(0.05f);
    EXPECT_EQ(loop.Get(), nullptr);
}

TEST_F(EffectObserverTest, APausedGroupKeepsItsTimeAndIsStillDrawn)
{
    ParticleEffectGroup group(observer);
    const ParticleEffectHandle handle = group.StartEffect("Loop");
    kernel.Update(0.1f);
    const float time = handle.Get()->time;
    // Paused effects keep their time through the kernel update but are still drawn, one batch.
    group.PauseAll();
    kernel.Update(0.1f);
    group.DrawAll();
    EXPECT_EQ(handle.Get()->time, time);
    EXPECT_EQ(Draws(), 1u);
    group.ResumeAll();
    kernel.Update(0.1f);
    EXPECT_GT(handle.Get()->time, time);
}

TEST_F(EffectObserverTest, AWidgetDestroyedWhileItsEffectsRunTakesThemWithIt)
{
    auto widget = std::make_unique<Widget>("Sparkling", Rect(10, 20, 30, 30));
    Widget other("Calm", Rect(0, 0, 10, 10));
    const ParticleEffectHandle mine = widget->AddEffect("Loop");
    const ParticleEffectHandle theirs = other.AddEffect("Loop");
    kernel.Update(0.1f);
    ASSERT_TRUE(mine.IsRunning());

    // Destroying the widget removes its effect's entry at once and leaves the other widget's
    // effect running.
    widget.reset();
    EXPECT_FALSE(mine.IsRunning());
    ASSERT_EQ(observer.GetEntries().size(), 1u);
    EXPECT_EQ(Entry(0).effect.get(), theirs.Get());
    // The observer keeps no link to the group that went.
    kernel.Update(0.1f);
    EXPECT_TRUE(theirs.IsRunning());
}

TEST_F(EffectObserverTest, AGroupAndAnObserverThatGoFirstUnlinkThemselves)
{
    auto group = std::make_unique<ParticleEffectGroup>(observer);
    const ParticleEffectHandle handle = group->StartEffect("Loop");
    // A group destroyed while it still holds effects takes their entries from the observer.
    group.reset();
    EXPECT_FALSE(handle.IsRunning()) << "a group left with effects destroys them";
    EXPECT_TRUE(observer.GetEntries().empty());

    auto shortLived = std::make_unique<Core::EffectObserver>(manager);
    ParticleEffectGroup outliving(*shortLived);
    const ParticleEffectHandle freed = outliving.StartEffect("Loop");
    // An observer destroyed first leaves the group that outlives it empty, with no link to the
    // freed entries.
    shortLived.reset();
    EXPECT_FALSE(freed.IsRunning());
    EXPECT_TRUE(outliving.IsEmpty()) << "no link left to the freed entries";
}

} // namespace
