/*
 * Tests the per-player bookkeeping of the game state: found elements and artefacts, the
 * hidden-object tutorial, used artefacts, hints, panel flags, the saved match-3 field and the
 * level records. The fixture adds two profiles and makes "Bo" active, so every call on the game
 * state should reach Bo's record. TearDown then checks, after every test, that Ann's finds, hints
 * and saved lines are still empty. Tests often set Bo's fields directly to build a case, call the
 * game state, and read the fields back.
 */
#include "state/game_info.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Ids = std::vector<std::string>;
using Elements = std::set<std::pair<std::string, int>>;

// Two profiles with "Bo" active: every operation must act on Bo alone.
class FoundArtefactsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        info->profiles.emplace("Ann", PlayerInfo("Ann"));
        info->profiles.emplace("Bo", PlayerInfo("Bo"));
        info->activePlayerName = "Bo";
        info->ResetPlayerLookup();
    }
    void TearDown() override
    {
        // Runs after every test: any call that wrote to Ann instead of the active record would
        // leave one of these non-empty.
        const PlayerInfo& ann = info->profiles.at("Ann");
        EXPECT_TRUE(ann.artefactsFound.empty());
        EXPECT_TRUE(ann.elementsFound.empty());
        EXPECT_TRUE(ann.shownHints.empty());
        EXPECT_TRUE(ann.match3State.lines.empty());
    }

    // Returns the stored record, not a copy, so tests can both prepare and inspect Bo's state
    // through it.
    PlayerInfo& Bo() { return info->profiles.at("Bo"); }

    std::unique_ptr<GameInfo> info = std::make_unique<GameInfo>();
};

TEST_F(FoundArtefactsTest, TutorialElementsCountOnlyOnceTheTutorialIsDone)
{
    Bo().currentGameType = "ISpy";
    // While the tutorial is not done, an ISpy find is kept apart in trainingElementsFound and does
    // not yet count as found.
    info->AddFoundElement("A1", 2);
    EXPECT_FALSE(info->IsElementFound("A1", 2));
    EXPECT_FALSE(info->HasFoundElements());
    EXPECT_EQ(Bo().trainingElementsFound, (Elements { { "A1", 2 } }));

    // Finishing moves the tutorial finds into the level's set and empties the tutorial set; the
    // number-3 check shows a find matches on both id and number.
    info->FinishISpyTraining();
    EXPECT_TRUE(Bo().isTrainedISpy);
    EXPECT_TRUE(info->IsISpyTrainingDone());
    EXPECT_TRUE(info->IsElementFound("A1", 2));
    EXPECT_FALSE(info->IsElementFound("A1", 3));
    EXPECT_TRUE(info->HasFoundElements());
    EXPECT_TRUE(Bo().trainingElementsFound.empty());

    // Trained, the finds go straight to the level's set.
    info->AddFoundElement("A2", 1);
    EXPECT_TRUE(info->IsElementFound("A2", 1));
}

TEST_F(FoundArtefactsTest, FinishingTheTutorialReplacesTheFindsOnlyWhenItFoundSome)
{
    Bo().elementsFound = { { "Old", 1 } };
    info->FinishISpyTraining();
    // With no tutorial finds, the level's set keeps what it had.
    EXPECT_EQ(Bo().elementsFound, (Elements { { "Old", 1 } }));

    Bo().isTrainedISpy = false;
    Bo().trainingElementsFound = { { "New", 4 } };
    // With tutorial finds, the level's set is replaced, not merged: "Old" is gone and only "New" 4
    // remains.
    info->FinishISpyTraining();
    EXPECT_EQ(Bo().elementsFound, (Elements { { "New", 4 } }));
}

TEST_F(FoundArtefactsTest, AnArtefactFoundDuringTheTutorialFinishesItFirst)
{
    Bo().currentGameType = "ISpy";
    Bo().elementsFound = { { "Old", 1 } };
    // Found during the tutorial, so the element sits in the tutorial set until the artefact call
    // finishes the tutorial and moves it over.
    info->AddFoundElement("A1", 3);
    info->AddFoundArtefact("A1");
    EXPECT_TRUE(Bo().isTrainedISpy);
    EXPECT_EQ(Bo().elementsFound, (Elements { { "A1", 3 } }));
    EXPECT_TRUE(Bo().trainingElementsFound.empty());
    EXPECT_EQ(Bo().artefactsFound, Ids { "A1" });

    // Once trained, an artefact leaves the elements alone.
    Bo().elementsFound = { { "Kept", 2 } };
    // A leftover tutorial find is not moved once trained, and the level's set stays as it was.
    Bo().trainingElementsFound = { { "Stray", 1 } };
    info->AddFoundArtefact("A2");
    EXPECT_EQ(Bo().elementsFound, (Elements { { "Kept", 2 } }));
    EXPECT_EQ(Bo().artefactsFound, (Ids { "A1", "A2" }));
}

TEST_F(FoundArtefactsTest, ElementsAreRecordedOnlyInHiddenObjectLevelsAndQuests)
{
    const struct {
        const char* gameType;
        bool trained;
        Elements expectedFound;
        Elements expectedTraining;
    } cases[] = {
        { "ISpy", true, { { "A", 1 } }, {} },
        { "ISpy", false, {}, { { "A", 1 } } },
        // The quest has no tutorial of its own here: always the level's set.
        { "Bonus", false, { { "A", 1 } }, {} },
        { "Bonus", true, { { "A", 1 } }, {} },
        { "Match3", true, {}, {} },
        { "BonusMatch3", false, {}, {} },
        { "Map", true, {}, {} },
        { "", false, {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gameType << (c.trained ? " trained" : " in the tutorial"));
        Bo().elementsFound.clear();
        Bo().trainingElementsFound.clear();
        Bo().currentGameType = c.gameType;
        Bo().isTrainedISpy = c.trained;
        info->AddFoundElement("A", 1);
        // Each case adds the same element twice, yet the expected sets hold one entry, so a
        // repeated find collapses into the first.
        info->AddFoundElement("A", 1);
        EXPECT_EQ(Bo().elementsFound, c.expectedFound);
        EXPECT_EQ(Bo().trainingElementsFound, c.expectedTraining);
    }
}

TEST_F(FoundArtefactsTest, BonusMatch3ListsNoFoundArtefacts)
{
    Bo().currentGameType = "ISpy";
    info->AddFoundArtefact("A1");
    info->SetCurrentGameType("BonusMatch3");
    // In BonusMatch3 the list reads as empty even though Bo has found A1.
    EXPECT_TRUE(info->GetFoundArtefacts().empty());
    info->SetCurrentGameType("Match3");
    // The list is the record's own: what a level appends stays.
    info->GetFoundArtefacts().push_back("A2");
    EXPECT_EQ(Bo().artefactsFound, (Ids { "A1", "A2" }));
}

TEST_F(FoundArtefactsTest, ClearSavedDataForgetsFindsUsesAndTutorials)
{
    Bo().artefactsFound = { "A1" };
    Bo().elementsFound = { { "A1", 1 } };
    Bo().trainingElementsFound = { { "A2", 1 } };
    info->AddUsedArtefact("U1");
    info->AddUsedArtefact("U2");
    info->RemoveUsedArtefact("U1");
    // Removing an artefact that was never used is ignored.
    info->RemoveUsedArtefact("never used");
    EXPECT_EQ(info->GetUsedArtefacts(), (std::set<std::string> { "U2" }));
    EXPECT_TRUE(info->HasUsedArtefacts());
    info->SetIsTrainedISpy(true);
    info->SetIsTrainedBonus(true);
    info->SetIsTrainedBonusCrystal(true);
    EXPECT_TRUE(info->IsBonusTrainingDone());
    EXPECT_TRUE(info->IsBonusCrystalTrainingDone());

    // Besides the finds, this must drop the used artefacts and all three tutorial flags.
    info->ClearSavedData();
    EXPECT_TRUE(Bo().artefactsFound.empty());
    EXPECT_FALSE(info->HasFoundElements());
    EXPECT_TRUE(Bo().trainingElementsFound.empty());
    EXPECT_FALSE(info->HasUsedArtefacts());
    EXPECT_FALSE(info->IsISpyTrainingDone());
    EXPECT_FALSE(info->IsBonusTrainingDone());
    EXPECT_FALSE(info->IsBonusCrystalTrainingDone());
}

TEST_F(FoundArtefactsTest, TheFirstLevelIsStageOneOfTheFirstCycle)
{
    const struct {
        int stage;
        int cycle;
        bool first;
    } cases[] = { { 1, 1, true }, { 1, 2, false }, { 2, 1, false }, { 0, 1, false }, { 8, 1, false } };
    for (const auto& c : cases) {
        Bo().stage = c.stage;
        Bo().cycle = c.cycle;
        // Only stage 1 of cycle 1 counts; stage 0 and stage 8 are not read as stage 1 here.
        EXPECT_EQ(info->IsFirstLevelOfGame(), c.first) << c.stage << " " << c.cycle;
    }
}

TEST_F(FoundArtefactsTest, TipsHelpAndPanelFlags)
{
    info->ShowHint("MapTip");
    EXPECT_TRUE(info->IsHintShow("MapTip"));
    EXPECT_FALSE(info->IsHintShow("ShopTip"));
    info->ArtefactSwapped();
    Bo().needShowMapAltarTip = true;
    // Besides forgetting the shown hints, this clears the swap flag and the map altar tip.
    info->KillShowHints();
    EXPECT_FALSE(info->IsHintShow("MapTip"));
    EXPECT_FALSE(Bo().isArtefactSwapped);
    EXPECT_FALSE(Bo().needShowMapAltarTip);

    // The flag itself, not a copy.
    info->HintsEnabled() = false;
    EXPECT_FALSE(Bo().hintsEnabled);

    // Help starts as shown; HelpShow turns the flag off, so the next read is false.
    EXPECT_TRUE(info->IsHelpShow());
    info->HelpShow();
    EXPECT_FALSE(info->IsHelpShow());
    EXPECT_FALSE(info->IsShowTopPanel());
    info->ShowTopPanel();
    EXPECT_TRUE(info->IsShowTopPanel());
    info->SetShowNewArtefact(true);
    EXPECT_TRUE(Bo().showNewArtefact);
    EXPECT_TRUE(info->IsShowNewArtefact());
}

TEST_F(FoundArtefactsTest, TheSavedMatch3FieldAndTheLevelRecords)
{
    info->SetMatch3State("A1", "12.5", "90", "3000");
    info->AddMatch3Line("123");
    info->AddMatch3Line("456");
    EXPECT_EQ(info->GetSavedArtefactBegin(), "A1");
    EXPECT_EQ(info->GetSavedSunEnergy(), "12.5");
    EXPECT_EQ(info->GetSavedTime(), "90");
    EXPECT_EQ(info->GetSavedScore(), "3000");
    EXPECT_EQ(info->GetSavedLines(), (Ids { "123", "456" }));
    // Only the lines are cleared; the saved score and the other texts stay.
    info->ClearMatch3Lines();
    EXPECT_TRUE(info->GetSavedLines().empty());
    EXPECT_EQ(info->GetSavedScore(), "3000");

    info->SetLevelRecords("1:200;");
    EXPECT_EQ(info->GetLevelRecords(), "1:200;");
    // Records are written on the active profile alone.
    EXPECT_EQ(info->profiles.at("Ann").levelRecords, "");
}

TEST_F(FoundArtefactsTest, TheDeveloperViewCyclesThroughTwoPagesAndOff)
{
    const int pages[] = { 1, 2, 0, 1 };
    for (int page : pages) {
        // Starting from page 0, each toggle steps to 1, then 2, back to 0 (off), and round again.
        info->ToggleDebugScreen();
        EXPECT_EQ(info->GetDebugScreen(), page);
        EXPECT_EQ(info->IsDebugScreenOn(), page != 0);
    }
}

TEST_F(FoundArtefactsTest, AdvertisementLinksByName)
{
    // advertisingLinks is shared state, so it is saved here and restored at the end; the checks
    // between are EXPECTs, which do not stop the test, so the restore always runs.
    const auto saved = advertisingLinks;
    advertisingLinks = { { "more", "https://example.org/more" } };
    EXPECT_EQ(info->GetAdvertisementLink("more"), "https://example.org/more");
    EXPECT_EQ(info->GetAdvertisementLink("less"), "");
    // An unknown name reads as "" without adding an entry to the map.
    EXPECT_EQ(advertisingLinks.count("less"), 0u);
    advertisingLinks = saved;
}

} // namespace
