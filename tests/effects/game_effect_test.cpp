// The walk of the game-effect lists, with small scripted effects that write
// what happens to them into one journal.
#include "effects/game_effect.h"

#include "engine/render/render_device.h"
#include "tests/engine/render/fake_gfx_device.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Shared journal that every ScriptedEffect appends to. SetUp and TearDown clear it, and each walk
// case clears it again after its setup, so only the walk under test is compared.
std::vector<std::string> g_journal;

// Finishes once it has been updated `life` times (0: at its first check);
// `onUpdate` and `onFinish` may reach the lists as a field's effect does.
class ScriptedEffect : public GameEffect {
public:
    // life counts the updates an effect needs before IsFinished turns true. With life 0 it is
    // finished at its first check, before any update.
    ScriptedEffect(const std::string& effectName, int life) : GameEffect(effectName, 1.0f), m_life(life) {}
    // Logging from the destructor lets a test see where the list deletes an effect: "a:delete"
    // right after "a:finish", or alone when the list is cleared.
    ~ScriptedEffect() override { g_journal.push_back(name + ":delete"); }

    void Update(float) override
    {
        // The entry is written before the count and the hook, so anything the hook appends shows
        // up after "name:update".
        g_journal.push_back(name + ":update");
        ++m_updates;
        if (onUpdate) {
            onUpdate();
        }
    }
    // Like most effects it ignores `killed`.
    bool IsFinished() override { return m_updates >= m_life; }
    void OnFinish() override
    {
        g_journal.push_back(name + ":finish");
        if (onFinish) {
            onFinish();
        }
    }
    void Draw() override
    {
        // Records the translation of the device's current world matrix, truncated to ints. This
        // shows where the walk placed the origin: DrawFieldEffects(30, 40) gives "slow:draw 30,40"
        // for the lower list.
        const glm::mat4& world = g_renderDevice.GetTransform(RenderDevice::World);
        g_journal.push_back(name + ":draw " + std::to_string(static_cast<int>(world[3][0])) + ","
                            + std::to_string(static_cast<int>(world[3][1])));
    }

    // The hooks run inside the walk and may append to any list, to test how a walk treats effects
    // added in the middle of a pass.
    std::function<void()> onUpdate;
    std::function<void()> onFinish;

private:
    int m_life;
    int m_updates = 0;
};

// Returns a raw pointer to the effect the list now owns. The static_cast holds because the element
// was just made as a ScriptedEffect. The pointer stays valid while the list keeps the unique_ptr,
// even if the vector grows.
ScriptedEffect* Append(GameEffectSequence& list, const std::string& name, int life)
{
    list.push_back(std::make_unique<ScriptedEffect>(name, life));
    return static_cast<ScriptedEffect*>(list.back().get());
}

class GameEffectListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
        g_journal.clear();
    }
    void TearDown() override
    {
        // Empties the field lists and the store list so effects from one test never reach the
        // next. The lists are global.
        ClearFieldEffects();
        StoreBonusMoverList.clear();
        g_renderDevice.Release();
        g_journal.clear();
    }

    FakeGfxRecord record;
};

TEST_F(GameEffectListTest, TheFieldsWalk)
{
    const struct {
        const char* name;
        std::function<void()> setUp;
        std::vector<std::string> journal;
    } cases[] = {
        {"a finished effect is finished, deleted and removed; the others are updated once",
         [] {
             Append(LowerEffectList, "a", 0);
             Append(LowerEffectList, "b", 5);
             Append(GameEffectList, "c", 5);
         },
         {"a:finish", "a:delete", "b:update", "c:update"}},
        {"effects appended while the lists are walked are visited in the same pass",
         [] {
             ScriptedEffect* a = Append(LowerEffectList, "a", 0);
             // a finishes at its first check, and its OnFinish appends a2 behind b on the lower
             // list. The expected "a2:update" proves that a2 is reached in the same pass.
             a->onFinish = [] { Append(LowerEffectList, "a2", 5); };
             ScriptedEffect* b = Append(LowerEffectList, "b", 5);
             // b2 has life 0 and goes onto the upper list during the lower walk. The upper walk
             // then updates c and finishes and deletes b2 behind it.
             b->onUpdate = [] { Append(GameEffectList, "b2", 0); };
             Append(GameEffectList, "c", 5);
         },
         {"a:finish", "a:delete", "b:update", "a2:update", "c:update", "b2:finish", "b2:delete"}},
        {"appending to the lower list from the upper one waits for the next pass",
         [] {
             ScriptedEffect* c = Append(GameEffectList, "c", 5);
             // "late" lands on the lower list while the upper one is walked. It is not visited
             // until the next pass, so the journal holds only c's update.
             c->onUpdate = [] { Append(LowerEffectList, "late", 0); };
         },
         {"c:update"}},
        {"`killed` and `paused` are left to the effect",
         [] {
             Append(LowerEffectList, "killed", 5)->killed = true;
             Append(GameEffectList, "paused", 5)->paused = true;
         },
         {"killed:update", "paused:update"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearFieldEffects();
        c.setUp();
        g_journal.clear();
        // The expected orders show the walk: the whole lower list first, then the upper one, each
        // in list order.
        UpdateFieldEffects(0.1f);
        EXPECT_EQ(g_journal, c.journal);
    }
}

TEST_F(GameEffectListTest, AnEffectFinishedAtItsFirstCheckIsNeverUpdatedNorDrawn)
{
    // quick (life 0) is finished, deleted and removed before it is updated or drawn. slow has one
    // update against a life of 2, so it stays and is the list's only element.
    Append(LowerEffectList, "quick", 0);
    Append(LowerEffectList, "slow", 2);
    UpdateFieldEffects(0.1f);
    DrawFieldEffects(30.0f, 40.0f, nullptr);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"quick:finish", "quick:delete", "slow:update", "slow:draw 30,40"}));
    ASSERT_EQ(LowerEffectList.size(), 1u);
}

TEST_F(GameEffectListTest, TheLowerListIsDrawnAtTheFieldsOriginAndTheUpperOneOnTheScreen)
{
    Append(GameEffectList, "up1", 5);
    Append(LowerEffectList, "low1", 5);
    Append(LowerEffectList, "low2", 5);
    Append(GameEffectList, "up2", 5);
    // Depth taken before the draw, to check that DrawFieldEffects leaves the world matrix stack as
    // it found it.
    const size_t depth = g_renderDevice.GetMatrixStackDepth(RenderDevice::World);
    DrawFieldEffects(120.0f, 75.0f, nullptr);
    // Both lower effects are drawn at the field origin (120, 75) before the upper ones, which stay
    // at the untranslated origin 0,0.
    EXPECT_EQ(g_journal,
              (std::vector<std::string>{"low1:draw 120,75", "low2:draw 120,75", "up1:draw 0,0", "up2:draw 0,0"}));
    EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::World), depth) << "the world matrix popped";
}

TEST_F(GameEffectListTest, ClearingDeletesWithoutFinishing)
{
    Append(LowerEffectList, "low", 5);
    Append(GameEffectList, "up", 0);
    ClearFieldEffects();
    // up has life 0 and would finish on a walk. Clearing still logs only deletes, and no finish
    // entry, for both lists.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"low:delete", "up:delete"}));
    EXPECT_TRUE(LowerEffectList.empty());
    EXPECT_TRUE(GameEffectList.empty());
}

TEST_F(GameEffectListTest, TheStoreUpdatesFirstAndDeletesWhatFinishedWithoutOnFinish)
{
    Append(StoreBonusMoverList, "first", 1);
    Append(StoreBonusMoverList, "second", 2);
    // Each store effect is updated and then checked. first, with life 1, finishes after its one
    // update and is deleted without a ":finish" entry. second, with life 2, stays.
    UpdateStoreEffects(StoreBonusMoverList, 0.1f);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"first:update", "first:delete", "second:update"}));
    ASSERT_EQ(StoreBonusMoverList.size(), 1u);
    g_journal.clear();
    DrawGameEffects(StoreBonusMoverList);
    // second is drawn at 0,0. Its second update reaches its life of 2, so it is deleted and the
    // store list ends empty.
    UpdateStoreEffects(StoreBonusMoverList, 0.1f);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"second:draw 0,0", "second:update", "second:delete"}));
    EXPECT_TRUE(StoreBonusMoverList.empty());
}

} // namespace
