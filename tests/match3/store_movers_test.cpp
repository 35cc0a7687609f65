// Bonuses bought in the coin store flying to the store's bonus panel, whose
// counters they update on arrival, on the recording device.
#include "effects/reward_movers.h"

#include "effects/particle_manager.h"
#include "game/factory_types.h"
#include "gui/factories.h"
#include "gui/gui_manager.h"
#include "match3/bonus_panels.h"
#include "tests/match3/display_test_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace displaytest {
namespace {

// A flame whose particles live once, half a second of effect time, and
// one that only ends when told to.
const char kFlames[] = R"(<Effects><Effect name="BonusFlame">
  <ParticleSystem numOfParticles="4" lifeInitial="0.5" startTime="0.1" emitterType="point"/>
</Effect></Effects>)";

// Every mover flies from (100, 300) to (600, 40) and draws its flame from the manager filled from
// kFlames.
class StoreMoversTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(kFlames), tinyxml2::XML_SUCCESS);
        flames.ReadEffects(document.RootElement());
        RegisterFactoryTypes();
        // The counts are static and so are shared between tests; they are reset to four zeros, one
        // for each of Flash, Bomb, Swaper and Time in that order.
        GUI::BonusPanel::counts.assign(4, 0);
    }
    void TearDown() override
    {
        // Deleting the layers means the next test finds no "Store" layer until it loads one.
        Core::guiManager.DeleteLayers();
        DisplayTest::TearDown();
    }

    void LoadStore(const std::string& controls)
    {
        WriteWholeFile("store.xml", "<Layers><Layer name=\"Store\"><Controls>" + controls + "</Controls></Layer></Layers>");
        Core::guiManager.LoadLayers("store.xml");
    }

    // Runs the store's list until it is empty; the field times at which a
    // counter changed.
    std::vector<float> RunStore(float seconds, float dt = 0.01f)
    {
        std::vector<float> changes;
        std::vector<int> counts = GUI::BonusPanel::counts;
        // The loop ends at the time limit or as soon as the list is empty.
        for (float t = 0.0f; t < seconds && !StoreBonusMoverList.empty(); t += dt) {
            UpdateStoreEffects(StoreBonusMoverList, dt);
            DrawGameEffects(StoreBonusMoverList);
            // The whole vector is compared, so a step in which several counters change records
            // only one time, t + dt, the end of that step.
            if (GUI::BonusPanel::counts != counts) {
                changes.push_back(t + dt);
                counts = GUI::BonusPanel::counts;
            }
        }
        return changes;
    }

    std::unique_ptr<BonusStoreMover> Mover(const std::string& item, int count, float delay)
    {
        return std::make_unique<BonusStoreMover>(
            glm::vec3(100.0f, 300.0f, 0.0f), glm::vec3(600.0f, 40.0f, 0.0f), item, count, delay, flames);
    }

    ParticleManager flames;
};

TEST_F(StoreMoversTest, BoughtItemsFlyOneAfterAnotherAndEachUpdatesItsCounterOnce)
{
    LoadContent();
    LoadStore("<BonusPanel name=\"BonusPanel\"/>");
    const char* const items[] = { "Flash", "Bomb", "Swaper", "Time" };
    for (int i = 0; i < 4; ++i) {
        StoreBonusMoverList.push_back(Mover(items[i], 3, 0.2f * static_cast<float>(i)));
    }
    const std::vector<float> changes = RunStore(10.0f);
    // The delays count in the mover's progress, which runs at 0.8 a
    // second: 1.25 s of flight each, 0.25 s apart.
    ASSERT_EQ(changes.size(), 4u);
    for (size_t i = 0; i < changes.size(); ++i) {
        // The fourth mover's 0.6 delay adds 0.75 s, so it arrives at 2.0 s; the 0.02 margin allows
        // for the 0.01 s steps.
        EXPECT_NEAR(changes[i], 1.25f + 0.25f * static_cast<float>(i), 0.02f) << i;
    }
    EXPECT_EQ(GUI::BonusPanel::counts, (std::vector<int> { 3, 3, 3, 3 }));
    EXPECT_TRUE(StoreBonusMoverList.empty());
}

TEST_F(StoreMoversTest, ArrivedMoverLivesOnUntilItsFlameHasDiedWithoutTellingAgain)
{
    LoadContent();
    LoadStore("<BonusPanel name=\"BonusPanel\"/>");
    BonusStoreMover mover(glm::vec3(100.0f, 300.0f, 0.0f), glm::vec3(600.0f, 40.0f, 0.0f), "Bomb", 2, 0.0f, flames);
    // "Bomb" maps to bonus 1, which is the counter index it updates.
    EXPECT_EQ(mover.bonus, 1);
    while (mover.progress < 1.0f) {
        mover.Update(0.01f);
    }
    EXPECT_TRUE(mover.counterSent);
    EXPECT_EQ(GUI::BonusPanel::counts[1], 2);
    EXPECT_FALSE(mover.IsFinished()) << "the flame still burns";
    int frames = 0;
    // The cap of 1000 frames stops a flame that never dies from hanging the test.
    while (!mover.IsFinished() && frames < 1000) {
        mover.Update(0.01f);
        ++frames;
    }
    EXPECT_TRUE(mover.IsFinished());
    // More than one frame passing after arrival shows that the mover outlives it, and the
    // unchanged count shows that it tells the counter only once.
    EXPECT_GT(frames, 1);
    EXPECT_EQ(GUI::BonusPanel::counts[1], 2);
}

TEST_F(StoreMoversTest, WaitingMoverIsNotDrawnAndThenShowsItsIconCentredOnThePath)
{
    LoadContent();
    LoadStore("<BonusPanel name=\"BonusPanel\"/>");
    BonusStoreMover mover(glm::vec3(100.0f, 300.0f, 0.0f), glm::vec3(600.0f, 40.0f, 0.0f), "Time", 1, 0.5f, flames);
    // After 0.1 s of a 0.5 delay the progress is still below 0, so Draw issues nothing.
    mover.Update(0.1f);
    mover.Draw();
    EXPECT_TRUE(TakeDraws().empty());
    while (mover.progress < 0.0f) {
        mover.Update(0.01f);
    }
    mover.Draw();
    const std::vector<FakeGfxRecord::Draw> icons = WithTexture(TakeDraws(), PictureHandle("HourglassSmallIcon"));
    ASSERT_EQ(icons.size(), 1u);
    // Near the start, the 24 x 40 picture centred on the path's point.
    EXPECT_NEAR(MoveX(icons[0]), 100.0f, 1.0f);
    EXPECT_NEAR(MoveY(icons[0]), 300.0f, 1.0f);
    // The offsets are half of the 24 × 40 icon, which centres it on the path point.
    EXPECT_FLOAT_EQ(MinX(icons[0]), -12.0f);
    EXPECT_FLOAT_EQ(MinY(icons[0]), -20.0f);
}

TEST_F(StoreMoversTest, WithoutTheStoresPanelOrForAnUnknownItemNoCounterIsTold)
{
    LoadContent();
    struct Case {
        const char* controls; // null: no layer "Store"
        const char* item;
        const char* logged;
    } cases[] = {
        { nullptr, "Flash", "No layer \"Store\"" },
        { "<CoinsPanel name=\"CoinsPanel\"/>", "Bomb", "No widget \"BonusPanel\"" },
        { "<BonusPanel name=\"BonusPanel\"/>", "Shovel", "Shovel" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Core::guiManager.DeleteLayers();
        if (c.controls != nullptr) {
            LoadStore(c.controls);
        }
        // Taking the log first drains earlier lines, so only this case's messages are searched.
        log.Take();
        StoreBonusMoverList.push_back(Mover(c.item, 5, 0.0f));
        RunStore(10.0f);
        // A mover that finds no panel or no matching item still finishes and leaves the list.
        EXPECT_TRUE(StoreBonusMoverList.empty()) << "it still finishes";
        EXPECT_EQ(GUI::BonusPanel::counts, (std::vector<int> { 0, 0, 0, 0 }));
        const std::vector<std::string> lines = log.Take();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
            [&c](const std::string& line) { return line.find(c.logged) != std::string::npos; }));
    }
}

} // namespace
} // namespace displaytest
