// The match-3 field widget without a device or resources: its level loaders
// over small level files, its frame, messages, mouse handling and tutorials,
// with the program's game state on a test player and recorded samples.
#include "artefacts/artefact_catalogue.h"
#include "artefacts/assembling_grid.h"
#include "effects/chip_destroyers.h"
#include "effects/field_effects.h"
#include "effects/game_effect.h"
#include "effects/letter_text.h"
#include "effects/particle_effect.h"
#include "effects/sun_effects.h"
#include "engine/core/conversions.h"
#include "engine/system/settings.h"
#include "gui/controls/control_services.h"
#include "gui/controls/hint_window.h"
#include "gui/factories.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/timed_action_queue.h"
#include "match3/field_frame.h"
#include "match3/match3_field.h"
#include "state/game_info.h"
#include "tests/gui/controls/controls_test_support.h"
#include "tests/match3/field_test_support.h"
#include "tests/match3/match3_test_support.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace fieldtest;

// A stage background that keeps the last "SetAlpha" it was given.
class AlphaProbe : public Widget {
public:
    AlphaProbe(const std::string& name, const tinyxml2::XMLElement*) : Widget(name) {}
    void AcceptMessage(const Message& message) override
    {
        if (message.getPublisher() == "SetAlpha") {
            alpha = message.getIntegerParam();
        }
    }
    int alpha = -1;
};

// A 5 x 3 level with the two pieces of the artefact "Art" above chips,
// which a field with the catalogue plays.
const std::vector<std::string> kTwoPiecesLevel = { "1A1A1", "11111", "11111" };

// --- Loading -----------------------------------------------------------------

TEST_F(FieldTest, AFreshLoadBuildsTheLayoutAndTheClocks)
{
    texts.AddString("Country", "Land ");
    texts.AddString("Country1", "Emberreach");
    texts.AddString("Round", "Round");
    WithArtefacts();
    Load({ "1-Z1*", "AM1LA", "11111" });
    // The side panel names the stage's country and the round.
    EXPECT_EQ(field->sidePanel->title, "Emberreach");
    EXPECT_EQ(field->sidePanel->roundLine, "Round " + std::to_string(gameInfo.getRound()));
    EXPECT_TRUE(field->levelLoaded);
    EXPECT_EQ(field->fieldWidth, 5);
    EXPECT_EQ(field->fieldHeight, 3);
    EXPECT_EQ(field->fieldOrigin, Point(403, 252));
    EXPECT_EQ(match3test::TokenOf(*field, 4, 2), "#");
    EXPECT_EQ(match3test::TokenOf(*field, 1, 1), "M");
    EXPECT_EQ(match3test::TokenOf(*field, 3, 1), "L");
    EXPECT_EQ(match3test::TokenOf(*field, 0, 1), "A0");
    EXPECT_EQ(match3test::TokenOf(*field, 4, 1), "A1");
    EXPECT_EQ(field->ChipAt(1, 2)->cover, CoverLock);
    EXPECT_EQ(field->ChipAt(2, 2)->cover, CoverIce);
    // Cells the lines do not reach are outside the field.
    EXPECT_EQ(match3test::TokenOf(*field, 5, 0), ".");
    EXPECT_EQ(match3test::TokenOf(*field, 0, 3), ".");
    EXPECT_EQ(field->levelChips, "12345");
    EXPECT_EQ(field->shared.KindCount(), 5);
    // Time 100 x 0.95 at difficulty 0, counting up to it; the shown clock.
    EXPECT_FLOAT_EQ(field->timeToLevel, 95.0f);
    EXPECT_FLOAT_EQ(Player().timeToLevel, 95.0f);
    EXPECT_FLOAT_EQ(field->levelTimer.target, 95.0f);
    EXPECT_FLOAT_EQ(field->levelTimer.current, 0.0f);
    EXPECT_EQ(gameInfo.GetLevelStatValue("Time"), "95");
    EXPECT_FLOAT_EQ(field->sunIncrements[3], 0.01f);
    EXPECT_FLOAT_EQ(field->sunIncrements[4], 0.04f * 0.75f);
    EXPECT_FLOAT_EQ(field->sunIncrements[5], 0.08f * 0.7f);
    EXPECT_FLOAT_EQ(field->sunIncrements[6], 0.1f * 0.7f);
    EXPECT_FLOAT_EQ(field->sunIncrements[15], 0.1f * 0.7f);
    EXPECT_FLOAT_EQ(field->fadeTimer, -1.8f);
    EXPECT_FLOAT_EQ(field->slideOffset, 300.0f);
    EXPECT_FLOAT_EQ(field->idleTime, -5.0f);
    EXPECT_EQ(Player().currentGameType, "Match3");
    // A fresh level plays its intro first: it is playable 6 s later.
    EXPECT_TRUE(field->busy);
    EXPECT_FALSE(field->paused);
    delayedActions.Update(6.01f);
    EXPECT_FALSE(field->busy);
}

TEST_F(FieldTest, TheArtefactIsAssembledWhereTheConstantsSay)
{
    WriteWholeFile("Artefact.xml",
        "<Artefacts><Artefact idArtefact=\"Art\" path=\"none\\\" bigShiftX=\"3\" bigShiftY=\"4\">"
        "<element/><element/></Artefact></Artefacts>");
    WithArtefacts();
    WriteWholeFile(m_folder / "GameConstants.xml",
        "<Root><Constants><AssemblingCenterPos x=\"10\" y=\"20\"/></Constants>"
        "<AssemblingArtefacts><pos x=\"100\" y=\"200\"/></AssemblingArtefacts>"
        "<AssembledArtefacts/></Root>");
    field = std::make_unique<Match3>("GameField", nullptr);
    match3test::PrepareBoard(*field, random);
    Load({ "AA1", "111" });
    ASSERT_GE(Match3::artefactIndex, 0);
    EXPECT_EQ(Match3::artefactOrigin, Point(100 + 10 - 3, 200 + 20 - 4));
    EXPECT_EQ(field->assemblingGrid->GetItemCount(), 1);
    ASSERT_NE(field->assemblingGrid->FindItem("Art"), nullptr);
    // Loaded again: the grid is rebuilt, not added to.
    Load({ "AA1", "111" });
    EXPECT_EQ(field->assemblingGrid->GetItemCount(), 1);
    field->AcceptMessage(Message("ReleaseResources"));
    EXPECT_EQ(field->assemblingGrid->GetItemCount(), 0);
    EXPECT_EQ(Match3::artefactIndex, -1);
}

TEST_F(FieldTest, DifficultyAndCycleSetTimeAndDebris)
{
    gameInfo.maxTrashOnField = 4;
    gameInfo.addMaxTrashOnCycle = 2;
    struct Case {
        float difficulty;
        int cycle;
        float time;
        int debrisLimit;
    } cases[] = {
        { 0.0f, 1, 95.0f, 0 },
        { 1.5f, 1, 83.125f, 0 },
        { -1.5f, 2, 95.0f / 0.875f / 0.875f, 4 },
        { 0.5f, 3, 95.0f, 6 },
    };
    for (const Case& c : cases) {
        Player().difficultyLevel = c.difficulty;
        Player().cycle = c.cycle;
        Load({ "111", "111", "111" });
        EXPECT_FLOAT_EQ(field->timeToLevel, c.time) << c.difficulty;
        EXPECT_FLOAT_EQ(field->levelTimer.target, c.time) << c.difficulty;
        EXPECT_EQ(field->shared.debrisLimit, c.debrisLimit) << c.cycle;
        field->AcceptMessage(Message("ReleaseResources"));
    }
    // An 11 x 11 field is centred too.
    Load(std::vector<std::string>(11, "11111111111"));
    EXPECT_EQ(field->fieldOrigin, Point(283, 92));
}

TEST_F(FieldTest, AFreshLevelStartsHiddenAndCountsOnlyItsOwnDebris)
{
    // Loaded twice with no "ReleaseResources" between, as a level started
    // again is.
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        Load({ "M11", "11M" });
        for (int column = 0; column < kFieldSize; ++column) {
            for (int row = 0; row < kFieldSize; ++row) {
                ASSERT_EQ(field->CellAt(column, row)->appear, 0) << column << "," << row;
            }
        }
        EXPECT_EQ(field->shared.debrisCount, 2);
    }
    field->AcceptMessage(Message("ReleaseResources"));
    EXPECT_EQ(field->shared.debrisCount, 0);
}

TEST_F(FieldTest, ReinitLetsTheLevelGoAndStartsItAfresh)
{
    Load({ "M11", "111" });
    field->AcceptMessage(Message("Reshuffle"));
    field->collectedPieces = 3;
    field->levelTimer.Reset(12.0f);
    field->timerRunning = true;
    field->AcceptMessage(Message("Reinit"));
    // Nothing of the level before runs on: only the intro's effects.
    for (const auto& effect : LowerEffectList) {
        EXPECT_EQ(dynamic_cast<const LetterText*>(effect.get()), nullptr) << "the caption of the reshuffle";
    }
    EXPECT_FALSE(LowerEffectList.empty()) << "the field's appearance";
    EXPECT_EQ(field->collectedPieces, 0);
    EXPECT_FLOAT_EQ(field->levelTimer.target, field->timeToLevel);
    EXPECT_TRUE(field->busy) << "play starts after the intro";
    EXPECT_FALSE(field->timerRunning);
    EXPECT_EQ(field->shared.debrisCount, 1);
    EXPECT_EQ(field->CellAt(0, 1)->appear, 0);
}

TEST_F(FieldTest, TheSecondCampaignsSlotsCountWhatIsNotOnItsWayToThem)
{
    Load({ "111", "111" });
    const int held[kHeldBonusCount] = { 3, 0, 5, 2 };
    const int inFlight[kHeldBonusCount] = { 0, 0, 1, 2 };
    for (int i = 0; i < kHeldBonusCount; ++i) {
        gameInfo.setBonusQirCount(i, held[i]);
        field->bonusSlots[i].inFlight = inFlight[i];
    }
    field->AcceptMessage(Message("UpdateQirBonusesAndMoney"));
    const int expected[kHeldBonusCount] = { 3, 0, 4, 0 };
    for (int i = 0; i < kHeldBonusCount; ++i) {
        EXPECT_EQ(field->bonusSlots[i].count, expected[i]) << i;
    }
}

TEST_F(FieldTest, TutorialsAreQueuedInTheirOrderAtTheLastCellOfEachFeature)
{
    gameInfo.HintsEnabled() = true;
    gameInfo.ShowHint("TutorialLock");
    Load({ "X1*1Z", "1M-1*", "Z1111" });
    std::vector<std::string> names;
    for (const TutorialRequest& request : field->tutorialQueue) {
        names.push_back(request.name);
    }
    // Shown before: "TutorialLock" is not queued.
    EXPECT_EQ(names,
        (std::vector<std::string> { "TutorialMatch3", "TutorialIce", "TutorialDoubleIce", "TutorialDerbis",
            "TutorialBlock" }));
    EXPECT_EQ(field->tutorialQueue[0].mode, 2);
    EXPECT_FLOAT_EQ(field->tutorialQueue[0].x, 0.0f);
    // The last ice walking column by column: column 4, row 2; its top middle.
    EXPECT_EQ(field->tutorialQueue[1].mode, 0);
    EXPECT_FLOAT_EQ(field->tutorialQueue[1].x, 403.0f + 4 * 40 + 20);
    EXPECT_FLOAT_EQ(field->tutorialQueue[1].y, 252.0f + 3 * 40);
    // The last block: column 4, row 1.
    EXPECT_FLOAT_EQ(field->tutorialQueue[4].x, 403.0f + 4 * 40 + 20);
    EXPECT_FLOAT_EQ(field->tutorialQueue[4].y, 252.0f + 2 * 40);
}

TEST_F(FieldTest, AFreshLoadStartsFromAnEmptyGrid)
{
    Load({ "11111", "11111", "11111", "11111" });
    // The next level, without "ReleaseResources" in between.
    Load({ "111", "111" });
    for (int column = 0; column < kFieldSize; ++column) {
        for (int row = 0; row < kFieldSize; ++row) {
            const bool inside = column < 3 && row < 2;
            EXPECT_EQ(field->CellAt(column, row)->state, inside ? CellPlayable : CellOutside) << column << row;
            EXPECT_EQ(field->ChipAt(column, row) != nullptr, inside) << column << row;
        }
    }
}

// A level that cannot be played is not opened: the field says so to the
// scripts, stays empty and still, starts no intro, clock or row, and
// changes nothing of the player's, a saved field included; each fault is
// logged by the level's name. The next good level opens as ever.
TEST_F(FieldTest, ALevelThatCannotBePlayedIsNotOpenedAndChangesNothingOfThePlayers)
{
    const std::string good = Entry("L", kTwoPiecesLevel);
    auto withChips = [](const std::string& chips) {
        return "<Level name=\"L\" time=\"100\" chips=\"" + chips
            + "\" sun_inc4=\"0.04\" sun_inc5=\"0.08\" sun_inc6=\"0.1\"><Line>1A1A1</Line><Line>11111</Line></Level>";
    };
    struct Case {
        const char* what;
        std::string entries;
        bool artefacts; // the catalogue loaded
        bool saved;     // a saved field is continued
        const char* logged;
    };
    const Case cases[] = {
        { "a time of 0", Entry("L", kTwoPiecesLevel, "0"), false, false, "\"time\" is not a positive number" },
        { "a time that is no number", Entry("L", kTwoPiecesLevel, "nan"), false, false, "\"time\" is missing or not" },
        { "no chips", withChips(""), false, false, "\"chips\" names no kind" },
        { "one kind", withChips("1"), false, false, "\"chips\" names 1 kind" },
        { "two kinds", withChips("12"), false, false, "\"chips\" names 2 kinds" },
        { "no line", Entry("L", {}), false, false, "there is no \"Line\"" },
        { "no entry", Entry("Other", kTwoPiecesLevel), false, false, "there is no such entry" },
        { "a piece on a block", Entry("L", { "1A111111", "1*111111" }), false, false, "stands above a block" },
        { "a row of pieces alone", Entry("L", { "00000000", "AA000000" }), false, false,
            "every piece lies at the bottom" },
        { "no move ever", Entry("L", { "11", "11" }), false, false, "no two cells" },
        { "fewer pieces than elements", Entry("L", { "1A111", "11111" }), true, false,
            "1 pieces for the 2 elements of Art: it can never be won" },
        { "an artefact the catalogue lacks", Entry("L", kTwoPiecesLevel), true, false,
            "its artefact \"Gone\" is not in the catalogue" },
        { "a saved field of a broken level", Entry("L", kTwoPiecesLevel, "0"), false, true,
            "\"time\" is not a positive number" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        artefactCatalogue.Clear();
        if (c.artefacts) {
            WithArtefacts();
        }
        gameInfo.stages[0].levels[0].artefactIds = { std::string(c.what) == "an artefact the catalogue lacks" ? "Gone" : "Art" };
        PlayerInfo& p = Player();
        p.currentGameType = c.saved ? "Match3" : "Map";
        p.match3State.lines = c.saved ? std::vector<std::string> { "1|2|3|", "2|3|1|" } : std::vector<std::string>();
        p.match3State.timeText = "12";
        p.score = 300;
        p.lastScore = 100;
        p.pieces = 2;
        p.timeToLevel = 7.0f;
        p.bonusCounts[1] = 4;
        p.bonusBeforeStageCounts[1] = 1;
        const size_t rows = p.levelRows.size();
        const PlayerInfo before = p;
        delayedActions.Clear();

        LogLines log;
        WriteLevels(c.entries);
        if (c.saved) {
            field->AcceptMessage(Message("LoadGame"));
        }
        field->AcceptMessage(Message("LoadLevel"));
        EXPECT_TRUE(field->levelRefused);
        EXPECT_FALSE(field->levelLoaded);
        EXPECT_EQ(field->QueryState(Message("LevelRefused")).getData(), "1");
        EXPECT_TRUE(log.Holds(c.logged)) << c.logged;
        for (int column = 0; column < kFieldSize; ++column) {
            for (int row = 0; row < kFieldSize; ++row) {
                EXPECT_EQ(field->CellAt(column, row)->state, CellOutside) << column << "," << row;
            }
        }
        // Nothing of the player's moved.
        EXPECT_EQ(p.currentGameType, before.currentGameType);
        EXPECT_EQ(p.match3State.lines, before.match3State.lines);
        EXPECT_EQ(p.match3State.timeText, "12");
        EXPECT_EQ(p.lastScore, 100);
        EXPECT_EQ(p.pieces, 2);
        EXPECT_FLOAT_EQ(p.timeToLevel, 7.0f);
        EXPECT_EQ(p.bonusCounts[1], 4);
        EXPECT_EQ(p.levelRows.size(), rows);
        // No intro waits to start it, and nothing runs, even when told to
        // go on: no clock to run out, no empty field reshuffled.
        EXPECT_TRUE(field->paused);
        delayedActions.Update(10.0f);
        field->AcceptMessage(Message("Continue"));
        field->timerRunning = true;
        Run(3.0f);
        EXPECT_FALSE(field->levelOver);
        EXPECT_FALSE(field->reshuffling);
        EXPECT_TRUE(LowerEffectList.empty());
        EXPECT_TRUE(field->dyingChips.empty());
        field->AcceptMessage(Message("ReleaseResources"));
    }
    // A good level after them opens as ever.
    artefactCatalogue.Clear();
    gameInfo.stages[0].levels[0].artefactIds = { "Art" };
    Player().currentGameType = "Map";
    WriteLevels(good);
    field->AcceptMessage(Message("LoadLevel"));
    EXPECT_FALSE(field->levelRefused);
    EXPECT_TRUE(field->levelLoaded);
    EXPECT_EQ(field->QueryState(Message("LevelRefused")).getData(), "0");
    EXPECT_EQ(Player().currentGameType, "Match3");
}

TEST_F(FieldTest, APiecePastTheArtefactsElementsGetsARandomChip)
{
    WithArtefacts();
    LogLines log;
    Load({ "12A", "AAA", "111" });
    EXPECT_EQ(match3test::TokenOf(*field, 2, 2), "A0");
    EXPECT_EQ(match3test::TokenOf(*field, 0, 1), "A1");
    EXPECT_GE(field->ChipAt(1, 1)->kind, 0);
    EXPECT_GE(field->ChipAt(2, 1)->kind, 0);
    EXPECT_TRUE(log.Holds("entry \"L\": piece 3 is past the artefact's 2 elements"));
}

TEST_F(FieldTest, SecondCampaignNumbersBonusChipsAndSkipsCollectedOnes)
{
    Player().currentGameType = "BonusMatch3";
    // Completed before, with the bonus chip number 2 collected.
    gameInfo.SetBonusLevelResult(50.0f, 10, "2");
    WriteWholeFile(m_folder / "GenerateBonusFactors.xml",
        "<F><a val=\"0\"/><b val=\"0.1\"/><c val=\"0.2\"/><d val=\"0.3\"/><e val=\"0.4\"/><f val=\"1\"/>"
        "<g val=\"1\"/><h val=\"1\"/><i val=\"1\"/><j val=\"1\"/><k val=\"1\"/><l val=\"1\"/></F>");
    Load({ "BLR", "T11", "111" });
    EXPECT_TRUE(field->shared.secondCampaign);
    EXPECT_EQ(Player().currentGameType, "BonusMatch3");
    EXPECT_EQ(field->ChipAt(0, 2)->kind, ChipBomb);
    EXPECT_EQ(field->ChipAt(0, 2)->bonusSerial, 1);
    EXPECT_GE(field->ChipAt(1, 2)->kind, 0) << "serial 2 was collected";
    EXPECT_EQ(field->ChipAt(2, 2)->bonusSerial, 3);
    EXPECT_EQ(field->ChipAt(0, 1)->bonusSerial, 4);
    EXPECT_EQ(field->bonusChipSerial, 4);
    EXPECT_EQ(field->bonusFactors.size(), 12u);
    // Completed before: the base chance of index 4 and a third of the money
    // factor of bonus stage 1; no loss, so the time is as written.
    EXPECT_FLOAT_EQ(field->bonusChipChance, 0.4f);
    EXPECT_FLOAT_EQ(field->bonusLevelMoneyFactor, 0.17f / 3.0f);
    EXPECT_FLOAT_EQ(field->timeToLevel, 100.0f);
}

TEST_F(FieldTest, SecondCampaignSetsTheAlphaOfItsStageBackground)
{
    widgetFactory.Register({ "AlphaProbe", &CreateWidgetOf<AlphaProbe> });
    WriteWholeFile(m_folder / "layers.xml",
        "<Layers><Layer name=\"StageLayer_4\"><Controls><AlphaProbe name=\"Background\"/></Controls></Layer>"
        "</Layers>");
    Core::guiManager.LoadLayers(m_folder / "layers.xml");
    Layer* layer = Core::guiManager.getLayer("StageLayer_4");
    ASSERT_NE(layer, nullptr);
    auto* background = dynamic_cast<AlphaProbe*>(layer->getWidget("Background"));
    ASSERT_NE(background, nullptr);
    // Bonus stage 1 shows background 4; without "alpha" odd levels are
    // opaque and even ones clear.
    struct Case {
        int bonusLevel;
        std::string extra;
        int alpha;
    } cases[] = { { 1, "", 255 }, { 2, "", 0 }, { 2, "alpha=\"128\"", 128 } };
    for (const Case& c : cases) {
        Player().currentGameType = "BonusMatch3";
        Player().bonusLevel = c.bonusLevel;
        gameInfo.bonusBoxes[0].levels[0].levelIds = { "L", "L" };
        WriteLevels(Entry("L", { "111", "111" }, "100", c.extra));
        field->AcceptMessage(Message("LoadLevel"));
        EXPECT_EQ(background->alpha, c.alpha) << c.bonusLevel << " " << c.extra;
    }
    Core::guiManager.DeleteLayers();
}

// --- Frame and messages ------------------------------------------------------

// A board with no run and no move, so that nothing changes by itself.

TEST_F(FieldTest, TheTimerStandsUntilTheFirstMoveAndTheHurryUpComesOnce)
{
    texts.AddString("HarryUpTimeIsOut", "Hurry up!");
    field = std::make_unique<Match3>("GameField", nullptr);
    match3test::PrepareBoard(*field, random);
    Board(kStillBoard);
    field->timeToLevel = 100.0f;
    field->levelTimer.Reset(20.0f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(field->levelTimer.target, 20.0f);
    field->timerRunning = true;
    Run(6.0f);
    EXPECT_NEAR(field->levelTimer.target, 14.0f, 0.1f);
    EXPECT_TRUE(field->hurryShown);
    Run(1.0f);
    EXPECT_EQ(Count(g_samples, "TimeUp"), 1);
    // The warning shows at (500, 100) on the screen, in the lower list.
    ASSERT_EQ(LowerEffectList.size(), 1u);
    const auto* warning = dynamic_cast<const LetterText*>(LowerEffectList[0].get());
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text, "Hurry up!");
    EXPECT_EQ(warning->kind, 6);
    EXPECT_EQ(warning->font, "TimeIsOut");
    EXPECT_EQ(warning->position + field->fieldOrigin, Point(500, 100));
    // Time won back above 15 % clears the warning; it comes again below.
    field->levelTimer.AddToTarget(10.0f);
    Run(0.1f);
    EXPECT_FALSE(field->hurryShown);
    field->levelTimer.SubtractFromTarget(10.0f);
    Run(0.1f);
    EXPECT_EQ(Count(g_samples, "TimeUp"), 2);
    // Run out: the level ends as lost.
    field->levelLoaded = true;
    field->levelTimer.Reset(0.01f);
    Run(0.1f);
    EXPECT_TRUE(field->levelEnding);
    EXPECT_EQ(Count(g_samples, "LevelLost"), 1);
}

TEST_F(FieldTest, TheIdleHintComesSevenSecondsAfterTheLastHintSearch)
{
    // The first refill once the intro is over searches the hint and so
    // replaces the -5 the load sets.
    Load({ "11111", "11111", "11111" });
    EXPECT_FLOAT_EQ(field->idleTime, -5.0f);
    delayedActions.Update(6.01f);
    field->Update(1.0f / 30.0f);
    EXPECT_GE(field->idleTime, 0.0f);
    EXPECT_LT(field->idleTime, 0.1f);

    Board(kStillBoard);
    field->FindHint();
    Run(6.9f);
    EXPECT_EQ(Count(g_samples, "Hint"), 0);
    EXPECT_FALSE(field->hintPlayed);
    Run(0.3f);
    EXPECT_EQ(Count(g_samples, "Hint"), 1);
    EXPECT_TRUE(field->hintPlayed);
    Run(2.0f);
    EXPECT_EQ(Count(g_samples, "Hint"), 1);
    // Nor while the field is busy.
    field->FindHint();
    field->hintPlayed = false;
    field->busy = true;
    Run(8.0f);
    EXPECT_FALSE(field->hintPlayed);
}

TEST_F(FieldTest, PausePreviewAndTheScreensaverFreezeTheField)
{
    Board(kStillBoard);
    field->timerRunning = true;
    field->levelTimer.Reset(50.0f);
    const float animStart = Match3::animTime;
    field->AcceptMessage(Message("Pause"));
    Run(1.0f);
    EXPECT_FLOAT_EQ(field->levelTimer.target, 50.0f);
    EXPECT_FLOAT_EQ(Match3::animTime, animStart);
    field->AcceptMessage(Message("Continue"));
    Run(1.0f);
    EXPECT_LT(field->levelTimer.target, 50.0f);

    const float target = field->levelTimer.target;
    field->AcceptMessage(Message("SetPreviewSSMode", 1));
    EXPECT_FLOAT_EQ(Match3::previewTimer, 20.0f);
    field->Update(0.5f);
    EXPECT_FLOAT_EQ(Match3::previewTimer, 19.5f);
    EXPECT_FLOAT_EQ(field->levelTimer.target, target);
    // Run out, the timer starts again at 30 s and a random part of 30 more.
    field->Update(20.0f);
    EXPECT_GE(Match3::previewTimer, 30.0f);
    EXPECT_LT(Match3::previewTimer, 60.0f);
    EXPECT_FLOAT_EQ(field->levelTimer.target, target);
    field->AcceptMessage(Message("SetPreviewSSMode", 0));
    EXPECT_FALSE(Match3::previewMode);
    field->Update(0.5f);
    EXPECT_LT(field->levelTimer.target, target);
}

TEST_F(FieldTest, ChipsWaitForTheFadeIn)
{
    random.ints.push_back(0); // appear mode 1: column 0 comes first
    Load({ "11111", "11111", "11111" });
    const FPoint before = field->ChipAt(0, 0)->GetPosition();
    Run(1.7f);
    EXPECT_LT(field->fadeTimer, 0.0f);
    EXPECT_FLOAT_EQ(field->ChipAt(0, 0)->GetPosition().y, before.y);
    Run(0.2f);
    EXPECT_FLOAT_EQ(field->fadeTimer, 0.0f);
    Run(1.0f);
    EXPECT_NE(field->ChipAt(0, 0)->GetPosition().y, before.y);
}

TEST_F(FieldTest, MessagesOfTheTable)
{
    Board(kStillBoard);
    field->busy = true;
    field->pendingSwaps = 2;
    field->AcceptMessage(Message("SwapFinish"));
    EXPECT_TRUE(field->busy);
    field->AcceptMessage(Message("SwapFinish"));
    EXPECT_FALSE(field->busy);

    // Nothing happens for these, nor for a message the field does not know.
    for (const char* name : { "Clear", "Tutorial Draw", "Fadeout", "Unknown", "loadlevel" }) {
        field->AcceptMessage(Message(name));
        EXPECT_FALSE(field->busy) << name;
        EXPECT_TRUE(field->playIntro) << name;
        EXPECT_EQ(match3test::TokenOf(*field, 0, 0), "0") << name;
    }
    // A reshuffle shows the "no moves" caption in the lower list.
    field->AcceptMessage(Message("Reshuffle"));
    EXPECT_TRUE(field->busy);
    ASSERT_EQ(LowerEffectList.size(), 1u);
    EXPECT_EQ(dynamic_cast<const LetterText&>(*LowerEffectList[0]).font, "ActiveFont");
    field->AcceptMessage(Message("LoadGame"));
    EXPECT_FALSE(field->playIntro);
    // Without a saved field to continue, the level starts afresh.
    WriteLevels(Entry("L", { "111", "111" }));
    field->AcceptMessage(Message("LoadLevel"));
    EXPECT_NE(match3test::TokenOf(*field, 0, 0), ".");
    EXPECT_TRUE(field->levelLoaded);
    EXPECT_TRUE(field->playIntro);
    EXPECT_TRUE(field->busy) << "the intro plays";
    field->AcceptMessage(Message("Complete"));
    EXPECT_TRUE(field->levelEnding);

    // "SaveGame" 1 in the second campaign first stops the clock; a field
    // whose level could not be loaded saves nothing and keeps its clock.
    field->shared.secondCampaign = true;
    for (bool loaded : { false, true }) {
        field->levelLoaded = loaded;
        field->levelTimer.Reset(50.0f);
        field->AcceptMessage(Message("SaveGame", 1));
        EXPECT_FLOAT_EQ(field->levelTimer.target, loaded ? 0.0f : 50.0f) << loaded;
    }
}

// Counts itself into the field's lightnings while it lives, as a lightning
// does, and sends "FlashFinish" when it ends the last one.
TEST_F(FieldTest, ReleasingDuringALightningLetsTheNextOneFinish)
{
    Board(kStillBoard);
    LowerEffectList.push_back(std::make_unique<Flash>(field.get(), 20, 20, 60, 20, 1.0f, 0.0f, 10.0f));
    field->busy = true;
    field->killerSunRunning = true;
    field->AcceptMessage(Message("ReleaseResources"));
    EXPECT_TRUE(LowerEffectList.empty());
    EXPECT_EQ(field->flashCount, 0);
    EXPECT_FALSE(field->killerSunRunning);

    Board(kStillBoard);
    field->busy = true;
    auto flash = std::make_unique<Flash>(field.get(), 20, 20, 60, 20, 1.0f, 0.0f, 10.0f);
    Flash* running = flash.get();
    LowerEffectList.push_back(std::move(flash));
    running->finished = true;
    Run(0.1f);
    EXPECT_EQ(field->flashCount, 0);
    EXPECT_FALSE(field->busy);
}

TEST_F(FieldTest, BreakRequestsBecomePiecesAndBurstsInTheLowerList)
{
    Match3FieldEffects sink;
    sink.AddSquareDestroyerD(-2, Point(60, 100), "IceBreak", 0.3f);
    sink.AddSquareDestroyerMy(Point(20, 140));
    ASSERT_EQ(LowerEffectList.size(), 2u);
    const auto* pieces = dynamic_cast<const SquareDestroyerD*>(LowerEffectList[0].get());
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(pieces->x, 60);
    EXPECT_EQ(pieces->y, 100);
    EXPECT_EQ(pieces->sample, "IceBreak");
    EXPECT_FLOAT_EQ(pieces->time, -0.3f);
    const auto* burst = dynamic_cast<const SquareDestroyerMy*>(LowerEffectList[1].get());
    ASSERT_NE(burst, nullptr);
    EXPECT_FLOAT_EQ(burst->effect->posX, 20.0f);
    EXPECT_FLOAT_EQ(burst->effect->posY, 140.0f);
    ClearFieldEffects();
    SquareDestroyerD::ForgetStripTextures();
}

TEST_F(FieldTest, AFilledSectorSendsRaysInItsColour)
{
    Board(kStillBoard);
    ASSERT_GE(field->sunSectors.size(), 3u);
    field->sunSectors[2].value = 255;
    Run(0.02f);
    ASSERT_EQ(GameEffectList.size(), 1u);
    const auto* rays = dynamic_cast<const NewSector*>(GameEffectList[0].get());
    ASSERT_NE(rays, nullptr);
    EXPECT_EQ(rays->sector, 2);
    EXPECT_EQ(rays->rays.size(), 10u);
    EXPECT_EQ(rays->color.b, field->sectorColors[2].b);
    EXPECT_EQ(rays->color.g, field->sectorColors[2].g);
    // Once: the sector is active now.
    Run(0.02f);
    EXPECT_EQ(GameEffectList.size(), 1u);
}

TEST_F(FieldTest, TheFieldsOwnEffectsReachItsCellsFrameAndLightningCount)
{
    Board(kStillBoard);
    FieldAppearance sweep(0.5f, field.get(), false, 0.0f);
    while (!sweep.IsFinished()) {
        sweep.Update(0.5f);
    }
    EXPECT_FLOAT_EQ(field->frameAlpha, 0.0f);
    EXPECT_EQ(field->cells[0][0].appear, 0);
    EXPECT_EQ(field->cells[10][10].appear, 0);

    // A lightning ends the field's wait with its last bolt.
    field->busy = true;
    LowerEffectList.push_back(std::make_unique<Flash>(field.get(), 20, 20, 60, 20, 1.0f, 0.0f, 0.1f));
    LowerEffectList.push_back(std::make_unique<Flash>(field.get(), 60, 20, 100, 20, 1.0f, 0.08f, 0.1f));
    EXPECT_EQ(field->flashCount, 2);
    for (int frame = 0; frame < 20; ++frame) {
        Run(0.02f);
    }
    EXPECT_EQ(field->flashCount, 0);
    EXPECT_FALSE(field->busy);
}

// --- Sun effects -----------------------------------------------------------

TEST_F(FieldTest, TheLastSectorStartsTheBurnerAndTheFullSunItsRingAndRays)
{
    Board(kStillBoard);
    for (SunSector& sector : field->sunSectors) {
        sector.value = 255;
    }
    Run(0.01f);
    EXPECT_EQ(CountUpperEffects("SunBurner"), 1);
    EXPECT_EQ(std::count(g_samples.begin(), g_samples.end(), "SunComplete"), 1);

    field->sunState = 1;
    field->slideOffset = 0.0f;
    Run(0.01f);
    EXPECT_EQ(field->sunState, 2);
    EXPECT_EQ(CountUpperEffects("SunRing"), 1);
    EXPECT_EQ(CountUpperEffects("ActiveSun"), 1);
}

TEST_F(FieldTest, AKillerSunEmptiesTheSunAndFreesTheFieldUnlessTheListsAreCleared)
{
    Board(kStillBoard);
    field->sunFull = true;
    field->sunEnergy.Reset(1.0f);
    GameEffectList.push_back(std::make_unique<KillerSun>(std::vector<Point> { Point(1, 1) }, &field->sunField));
    EXPECT_TRUE(field->killerSunRunning);
    EXPECT_FALSE(field->sunFull);
    field->busy = true;
    for (int frame = 0; frame < 200 && !GameEffectList.empty(); ++frame) {
        Run(0.05f);
    }
    EXPECT_TRUE(GameEffectList.empty());
    EXPECT_FALSE(field->killerSunRunning);
    EXPECT_FALSE(field->busy);
    EXPECT_EQ(field->sunEnergy.target, 0.0f);
    for (const SunSector& sector : field->sunSectors) {
        EXPECT_EQ(sector.value, 0);
    }

    // Cleared while it runs: its end never comes, and the field does not
    // stay marked as running it, so the sun can charge again.
    field->sunFull = true;
    GameEffectList.push_back(std::make_unique<KillerSun>(std::vector<Point> { Point(1, 1) }, &field->sunField));
    field->AcceptMessage(Message("ReleaseResources"));
    EXPECT_TRUE(GameEffectList.empty());
    EXPECT_FALSE(field->killerSunRunning);
}

// --- Mouse -------------------------------------------------------------------

TEST_F(FieldTest, ADragSwapsWithTheNeighbourItPointsAt)
{
    struct Case {
        Point drag;
        Point target; // (-1, -1): no swap
    } cases[] = {
        { Point(25, 24), Point(2, 1) },
        { Point(20, 20), Point(1, 2) },
        { Point(-25, 5), Point(0, 1) },
        { Point(5, -20), Point(1, 0) },
        { Point(19, 0), Point(-1, -1) },
        { Point(0, 19), Point(-1, -1) },
    };
    for (const Case& c : cases) {
        Board(kStillBoard);
        Chip* chip = field->ChipAt(1, 1);
        ASSERT_TRUE(field->MouseDown(At(1, 1)));
        ASSERT_EQ(field->selectedChip, chip);
        field->MouseMove(At(1, 1) + c.drag);
        if (c.target.x < 0) {
            EXPECT_EQ(field->selectedChip, chip) << c.drag.x << "," << c.drag.y;
            EXPECT_EQ(field->wrongMoves, 0);
        } else {
            // No run forms here: the chip bounces toward the neighbour.
            EXPECT_EQ(chip->state, Chip::SwappingToward) << c.drag.x << "," << c.drag.y;
            EXPECT_EQ(chip->swapTarget, Point(c.target.x * kCellSize, c.target.y * kCellSize))
                << c.drag.x << "," << c.drag.y;
            EXPECT_EQ(field->wrongMoves, 1);
        }
        field->MouseUp(At(1, 1) + c.drag);
    }
}

TEST_F(FieldTest, PressesSelectSwapAndDeselect)
{
    Board({ "0 1 2 3", "2 0 0 1", "0 1 2 3" });
    Chip* chip = field->ChipAt(0, 0);
    EXPECT_TRUE(field->MouseDown(At(0, 0)));
    EXPECT_EQ(field->selectedChip, chip);
    EXPECT_EQ(Count(g_samples, "ChipSelect"), 1);
    field->MouseUp(At(0, 0));
    // The same chip again: deselected, nothing counted.
    EXPECT_TRUE(field->MouseDown(At(0, 0)));
    EXPECT_EQ(field->selectedChip, nullptr);
    EXPECT_EQ(field->moveCount, 0);
    EXPECT_EQ(field->wrongMoves, 0);
    field->MouseUp(At(0, 0));
    // A press outside the grid deselects.
    field->MouseDown(At(1, 0));
    field->MouseUp(At(1, 0));
    ASSERT_NE(field->selectedChip, nullptr);
    field->MouseDown(Point(10, 10));
    EXPECT_EQ(field->selectedChip, nullptr);
    field->MouseUp(Point(10, 10));
    // Select, then press the neighbour: the swap makes a run of 0s.
    field->MouseDown(At(0, 0));
    field->MouseUp(At(0, 0));
    EXPECT_TRUE(field->MouseDown(At(0, 1)));
    EXPECT_EQ(field->moveCount, 1);
    EXPECT_EQ(Count(g_samples, "ChipMove"), 1);
    EXPECT_TRUE(field->timerRunning);
}

TEST_F(FieldTest, DeveloperPressesNeedTheSettingAndTheName)
{
    TempFolder settingsFolder;
    const std::string settings = settingsFolder / "settings.ini";
    struct Case {
        const char* name;
        std::string code;
        std::string player;
        bool unlocked;
    } cases[] = {
        { "code and name", "DebugAccessCode=hx3tb8nw2\n", "hx3tb8nw2", true },
        { "no setting", "", "hx3tb8nw2", false },
        { "another name", "DebugAccessCode=hx3tb8nw2\n", "Hx3tb8nw2", false },
    };
    for (const Case& c : cases) {
        WriteWholeFile(settings, "a=1\nb=1\nc=0\nd=0\ne=1\nf=1\n" + c.code);
        LoadSettings(settings);
        AddPlayer(c.player);
        Board(kStillBoard);
        field->bonusSlots[BonusBomb].count = 2;
        gameInfo.setBonusCount(BonusBomb, 2);
        field->MouseDown(Point(20, 300));
        field->MouseUp(Point(20, 300));
        EXPECT_EQ(field->bonusSlots[BonusBomb].count, c.unlocked ? 3 : 2) << c.name;
        EXPECT_EQ(gameInfo.getBonusCount(BonusBomb), c.unlocked ? 3 : 2) << c.name;
        field->MouseDown(Point(10, 590));
        EXPECT_EQ(field->levelOver, c.unlocked) << c.name;
        field->levelOver = false;
    }
    LoadSettings(settings + ".missing");
}

// --- Tutorials ---------------------------------------------------------------

TEST_F(FieldTest, TheQueueShowsItsTutorialsWhenTheFieldIsQuiet)
{
    gameInfo.HintsEnabled() = true;
    texts.AddFormatted("TutorialMatch3", "match", "small");
    texts.AddFormatted("TutorialIce", "ice", "small");
    Board({ "0 1 2 3", "2 0 0 1", "0 1 2 3" });
    field->tutorialQueue.push_back(TutorialRequest { "TutorialMatch3", 0.0f, 0.0f, 2 });
    field->tutorialQueue.push_back(TutorialRequest { "TutorialIce", 200.0f, 150.0f, 0 });
    field->tutorialDelay = 0.5f;
    Run(0.4f);
    EXPECT_TRUE(field->hintWindow->IsHidden());
    Run(0.2f);
    // The move hint: the horizontal move (0,1)-(1,1), arrow over its top
    // edge; it is not marked as shown.
    EXPECT_FALSE(field->hintWindow->IsHidden());
    EXPECT_TRUE(field->hintPlayed);
    EXPECT_EQ(Count(g_samples, "Hint"), 1);
    EXPECT_FALSE(gameInfo.IsHintShow("TutorialMatch3"));
    EXPECT_EQ(field->tutorialQueue.size(), 1u);
    // Closed by a press; the next one shows and is marked.
    field->hintWindow->SetMinShownTime(0.0f);
    Run(1.0f);
    field->MouseDown(Point(5, 5));
    field->MouseUp(Point(5, 5));
    Run(1.0f);
    EXPECT_TRUE(field->tutorialQueue.empty());
    EXPECT_TRUE(gameInfo.IsHintShow("TutorialIce"));
}

TEST_F(FieldTest, TheMoveTutorialComesAgainAndThePressThatClosesItSwaps)
{
    gameInfo.HintsEnabled() = true;
    texts.AddFormatted("TutorialMatch3", "match", "small");
    const std::vector<std::string> board = { "0 1 2 3", "2 0 0 1", "0 1 2 3" };
    // Three wrong moves (2,0)-(3,0) queue the move tutorial.
    const auto threeWrongMoves = [&] {
        for (int move = 0; move < 3; ++move) {
            if (move > 0) {
                Run(1.0f);
            }
            ASSERT_TRUE(field->MouseDown(At(2, 0)));
            field->MouseUp(At(2, 0));
            EXPECT_TRUE(field->MouseDown(At(3, 0)));
            field->MouseUp(At(3, 0));
        }
        EXPECT_EQ(Count(g_samples, "ChipWrongMove"), 3);
        EXPECT_EQ(field->wrongMoves, 0);
        ASSERT_EQ(field->tutorialQueue.size(), 1u);
        EXPECT_EQ(field->tutorialQueue.front().name, "TutorialMatch3");
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Board(board);
        g_samples.clear();
        threeWrongMoves();
        // A chip is selected before the window opens.
        Chip* chip = field->ChipAt(0, 0);
        ASSERT_TRUE(field->MouseDown(At(0, 0)));
        field->MouseUp(At(0, 0));
        ASSERT_EQ(field->selectedChip, chip);
        const int moves = field->moveCount;
        Run(0.1f);
        ASSERT_FALSE(field->hintWindow->IsHidden());
        EXPECT_TRUE(field->hintPlayed);
        field->hintWindow->SetMinShownTime(0.0f);
        Run(1.0f);
        // The press on the selected chip's neighbour closes the window and
        // goes on to the field: the swap is made.
        EXPECT_TRUE(field->MouseDown(At(0, 1)));
        field->MouseUp(At(0, 1));
        EXPECT_EQ(field->moveCount, moves + 1);
        EXPECT_EQ(Count(g_samples, "ChipMove"), 1);
        EXPECT_FALSE(field->hintPlayed);
        // Closing it does not mark it as seen: the next three wrong moves
        // bring it again.
        EXPECT_FALSE(gameInfo.IsHintShow("TutorialMatch3"));
        EXPECT_FALSE(field->IsTutorialSuppressed("TutorialMatch3"));
        Run(1.0f);
        ASSERT_TRUE(field->hintWindow->IsHidden());
    }
}

TEST_F(FieldTest, ThePiecesTutorialFreezesTheFieldAndMarksThePath)
{
    gameInfo.HintsEnabled() = true;
    texts.AddFormatted("TutorialPieces", "pieces", "small");
    Board({ "0 A0 2", "2 0 1", "0 1 2" });
    field->ShowPiecesTutorial();
    EXPECT_TRUE(field->frozenForTutorial);
    const std::vector<Point> expected
        = { Point(160, 63 + 80), Point(160, 63 + 40), Point(160, 63) };
    EXPECT_EQ(field->hintWindow->GetSmallArrows(), expected);
    EXPECT_TRUE(gameInfo.IsHintShow("TutorialPieces"));
    // A press that closes it lets the field fall again.
    field->hintWindow->SetMinShownTime(0.0f);
    Run(1.0f);
    field->MouseDown(Point(5, 5));
    EXPECT_FALSE(field->frozenForTutorial);
    EXPECT_TRUE(field->fieldChanged);
}

// --- Time bar ------------------------------------------------------------------

TEST_F(FieldTest, EachLevelStartsWithAClearTimeBarThatTheFrameRuns)
{
    TimeBarBubble leftOver;
    leftOver.y = 100.0f;
    leftOver.lifetime = 10.0f;
    field->timeBar.bubbles = { leftOver };
    field->timeBar.maxInterval = 1000.0f;
    field->timeBar.speedFactor = 2.0f;
    Load({ "111", "111" });
    EXPECT_TRUE(field->timeBar.bubbles.empty());
    EXPECT_FLOAT_EQ(field->timeBar.spawnInterval, 0.0f);
    EXPECT_FLOAT_EQ(field->timeBar.maxInterval, 0.9f);
    EXPECT_FLOAT_EQ(field->timeBar.speedFactor, 0.9f);
    // The frame makes bubbles rise in the bar.
    Run(0.5f);
    ASSERT_FALSE(field->timeBar.bubbles.empty());
    EXPECT_GT(field->timeBar.bubbles.front().y, 40.0f);
}

TEST_F(FieldTest, EachLevelLaysOutTheFrameRoundItsCellsInOneBatch)
{
    // The pieces the frame's own rules give the cells of a shape.
    auto expectFrameOf = [this](const CellInField& shape) {
        const std::vector<FramePiece> expected = BuildFramePieces(shape);
        ASSERT_EQ(field->framePieces.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(field->framePieces[i].piece, expected[i].piece) << i;
            EXPECT_EQ(field->framePieces[i].rect, expected[i].rect) << i;
        }
        // One batch: six vertices a piece.
        EXPECT_EQ(field->frameQuads.GetVertexCount(), static_cast<int>(6 * expected.size()));
    };
    Load({ "1111" });
    expectFrameOf([](int column, int row) { return column < 4 && row == 0; });
    // The first piece's quad on the screen, at the bottom-left corner of the
    // cells: from the field's corner less 60.
    float left = 1e9f;
    float bottom = 1e9f;
    for (int v = 0; v < 6; ++v) {
        left = std::min(left, field->frameQuads.GetVertices()[v].x);
        bottom = std::min(bottom, field->frameQuads.GetVertices()[v].y);
    }
    EXPECT_FLOAT_EQ(left, static_cast<float>(field->fieldOrigin.x - 60));
    EXPECT_FLOAT_EQ(bottom, static_cast<float>(field->fieldOrigin.y - 60));

    // A new level lays out its own frame: an L.
    Load({ "111", "111", "11." });
    expectFrameOf([](int column, int row) { return column < 3 && row < 3 && !(column == 2 && row == 0); });
}

// --- Saved field -------------------------------------------------------------

// A 5 x 3 level of the artefact "Art" (two elements) with a block, and a
// board that its play can leave, laid out for a save.
const std::vector<std::string> kSavedLevel = { "1A1A1", "1111*", "11111" };
const std::vector<std::string> kSavedBoard = {
    "0 f+ A1 M L",
    "3 2z B _ #",
    "1 2 3 4 0",
};

// What the log holds of the saved field since it was last read.
std::vector<std::string> SavedFieldLines(LogLines& log)
{
    std::vector<std::string> lines = log.Take();
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                    [](const std::string& line) { return line.find("Match-3 saved field") == std::string::npos; }),
        lines.end());
    return lines;
}

TEST_F(FieldTest, ARunningLevelIsSavedAndContinuedWhereItStood)
{
    WithArtefacts();
    Load(kSavedLevel);
    Board(kSavedBoard);
    field->levelLoaded = true;
    field->ChipAt(2, 1)->bonusSerial = 2;
    field->levelTimer.Reset(35.25f);
    field->scoreDisplay.Reset(0.0f);
    field->scoreDisplay.SetTarget(1234567.0f);
    field->sunEnergy.Reset(0.5f);
    field->collectedPieces = 0;
    field->piecesInFlight = { 0 };
    field->AcceptMessage(Message("SaveGame"));

    const SavedMatch3State& saved = Player().match3State;
    EXPECT_EQ(saved.artefactBegin, "1") << "the piece on its way counts as collected";
    EXPECT_EQ(saved.timeText, "35.25");
    EXPECT_EQ(saved.scoreText, "1234567");
    EXPECT_EQ(saved.sunEnergyText, "0.5");
    ASSERT_EQ(saved.lines.size(), 11u);
    for (const std::string& line : saved.lines) {
        EXPECT_EQ(std::count(line.begin(), line.end(), '|'), 11) << line;
    }
    EXPECT_EQ(saved.lines[0], "1|2|3|4|0|V|V|V|V|V|V|");
    EXPECT_EQ(saved.lines[1], "3|62|-4N2|E|B|V|V|V|V|V|V|");
    EXPECT_EQ(saved.lines[2], "0|55|-11|-1|-3|V|V|V|V|V|V|");

    // Continued: no intro, the same cells, the numbered bonus keeps its
    // number, the piece is collected, the clocks stand where they stood.
    field->ReleaseCells();
    field->piecesInFlight.clear();
    LogLines log;
    field->AcceptMessage(Message("LoadGame"));
    field->AcceptMessage(Message("LoadLevel"));
    EXPECT_TRUE(field->levelLoaded);
    EXPECT_FALSE(field->busy);
    EXPECT_EQ(SavedFieldLines(log), std::vector<std::string>()) << "a field the game wrote is continued without a word";
    const std::vector<std::vector<std::string>> expected = {
        { "1", "2", "3", "4", "0" },
        { "3", "2z", "B", "_", "#" },
        { "0", "f+", "A1", "M", "L" },
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 5; ++column) {
            EXPECT_EQ(match3test::TokenOf(*field, column, row), expected[row][column]) << column << "," << row;
            EXPECT_EQ(field->CellAt(column, row)->appear, 255);
        }
    }
    EXPECT_EQ(match3test::TokenOf(*field, 5, 0), ".");
    EXPECT_EQ(field->ChipAt(2, 1)->bonusSerial, 2);
    EXPECT_EQ(field->collectedPieces, 1);
    EXPECT_EQ(Player().pieces, 1) << "the piece collected before counts in the results";
    EXPECT_FLOAT_EQ(field->levelTimer.target, 35.25f);
    EXPECT_FLOAT_EQ(field->levelTimer.current, 35.25f);
    EXPECT_EQ(field->scoreDisplay.target, 1234567.0f);
    EXPECT_FLOAT_EQ(field->sunEnergy.target, 0.5f);
    EXPECT_FALSE(field->sunFull);
}

// The pieces in a continued level's results count those brought down
// before it was left, those on their way then included, with those
// brought down after.
TEST_F(FieldTest, AContinuedLevelCountsThePiecesBroughtDownBeforeItWasLeft)
{
    WriteWholeFile("Artefact.xml",
        "<Artefacts><Artefact idArtefact=\"Art\" path=\"none\\\">"
        "<element/><element/><element/><element/></Artefact></Artefacts>");
    WithArtefacts();
    const std::vector<std::string> level = { "AAAA1", "11111", "11111" };
    Load(level);
    ASSERT_EQ(Player().pieces, 0);
    // The piece of an element leaves the field at the bottom.
    auto bringDown = [this](int element) {
        for (int column = 0; column < kFieldSize; ++column) {
            for (int row = 0; row < kFieldSize; ++row) {
                Chip* chip = field->ChipAt(column, row);
                if (chip != nullptr && chip->kind == ChipFirstPiece - element) {
                    field->TakeChipOffField(*chip);
                    field->CellAt(column, row)->chip.reset();
                    return;
                }
            }
        }
        ADD_FAILURE() << "no piece of element " << element;
    };
    bringDown(0);
    delayedActions.Update(3.6f);
    bringDown(1);
    bringDown(2);
    EXPECT_EQ(Player().pieces, 3);
    // Left: one piece in the picture, two on their way.
    field->AcceptMessage(Message("SaveGame"));
    EXPECT_EQ(Player().match3State.artefactBegin, "7");
    field->AcceptMessage(Message("ReleaseResources"));
    delayedActions.Clear();
    ClearFieldEffects();

    field->AcceptMessage(Message("LoadGame"));
    WriteLevels(Entry("L", level));
    field->AcceptMessage(Message("LoadLevel"));
    ASSERT_TRUE(field->levelLoaded);
    EXPECT_FALSE(field->busy) << "continued";
    EXPECT_EQ(Player().pieces, 3);
    // The last piece wins the level; its results count four.
    bringDown(3);
    EXPECT_EQ(Player().pieces, 4);
    EXPECT_TRUE(field->levelOver);
    delayedActions.Update(4.6f);
    EXPECT_TRUE(field->levelEnding);
    EXPECT_EQ(Player().pieces, 4);
}

// A saved field is continued only when it can be the level's. A value
// the game never writes is logged and read as the nearest it writes; a
// field whose cells or pieces cannot be the level's is logged once and the
// level starts afresh, as a level opened anew does, and its next save
// continues.
TEST_F(FieldTest, ASavedFieldIsContinuedOnlyWhenItCanBeTheLevels)
{
    WithArtefacts();
    // What the game writes for kSavedBoard with element 0 collected.
    Load(kSavedLevel);
    Board(kSavedBoard);
    field->ChipAt(2, 1)->bonusSerial = 2;
    field->levelLoaded = true;
    field->levelTimer.Reset(35.25f);
    field->scoreDisplay.Reset(700.0f);
    field->sunEnergy.Reset(0.5f);
    field->collectedPieces = 1;
    field->AcceptMessage(Message("SaveGame"));
    const SavedMatch3State written = Player().match3State;
    ASSERT_EQ(written.lines[1], "3|62|-4N2|E|B|V|V|V|V|V|V|");
    ASSERT_EQ(written.lines[2], "0|55|-11|-1|-3|V|V|V|V|V|V|");

    using Damage = void (*)(SavedMatch3State&);
    struct Case {
        const char* what;
        Damage damage;
        const char* logged; // the one line logged; "" for none
        bool continued;     // else started afresh
        float sun;          // when continued
        float score;
    };
    const Case cases[] = {
        { "as the game wrote it", [](SavedMatch3State&) {}, "", true, 0.5f, 700.0f },
        { "a sun energy of 5", [](SavedMatch3State& s) { s.sunEnergyText = "5"; },
            "the saved sun energy 5 is outside 0..1; it reads as 1", true, 1.0f, 700.0f },
        { "a sun energy with words after it", [](SavedMatch3State& s) { s.sunEnergyText = "0.5 full"; },
            "the saved sun energy \"0.5 full\" is not a number alone; it reads as 0.5", true, 0.5f, 700.0f },
        { "a score below 0", [](SavedMatch3State& s) { s.scoreText = "-20"; },
            "the saved score -20 is outside 0..", true, 0.5f, 0.0f },
        { "a mask with an element the artefact lacks", [](SavedMatch3State& s) { s.artefactBegin = "5"; },
            "the saved artefact mask 5 names elements the level's artefact of 2 elements does not have; it reads as 1",
            true, 0.5f, 700.0f },
        { "the level's lines alone", [](SavedMatch3State& s) { s.lines.resize(3); },
            "the saved field has 3 lines, not 11", true, 0.5f, 700.0f },
        { "an unknown token on a block", [](SavedMatch3State& s) { s.lines[1] = "3|62|-4N2|E|x|V|V|V|V|V|V|"; },
            "row 1, column 4: \"x\" is not a cell; it reads as a block", true, 0.5f, 700.0f },
        { "a colour chip with a number", [](SavedMatch3State& s) { s.lines[1] = "3N4|62|-4N2|E|B|V|V|V|V|V|V|"; },
            "row 1, column 0: \"3N4\" is a colour chip with a number; it reads as the chip alone", true, 0.5f,
            700.0f },
        { "a chip with text after its number", [](SavedMatch3State& s) { s.lines[1] = "3x|62|-4N2|E|B|V|V|V|V|V|V|"; },
            "row 1, column 0: \"3x\" is not a cell as the game writes it; it reads as 3", true, 0.5f, 700.0f },
        { "a time of 0", [](SavedMatch3State& s) { s.timeText = "0"; },
            "the saved time \"0\" leaves no time, and the game saves a level to be continued only while it "
            "has time left",
            false, 0, 0 },
        { "a time of -0", [](SavedMatch3State& s) { s.timeText = "-0"; }, "the saved time \"-0\" leaves no time",
            false, 0, 0 },
        { "a time below 0", [](SavedMatch3State& s) { s.timeText = "-5"; }, "the saved time \"-5\" leaves no time",
            false, 0, 0 },
        { "a mask of -1", [](SavedMatch3State& s) { s.artefactBegin = "-1"; },
            "row 2, column 2 holds the piece of element 1, which is collected already", false, 0, 0 },
        { "a mask of 2147483647", [](SavedMatch3State& s) { s.artefactBegin = "2147483647"; },
            "row 2, column 2 holds the piece of element 1, which is collected already", false, 0, 0 },
        { "a whole mask on a field without pieces",
            [](SavedMatch3State& s) {
                s.artefactBegin = "3";
                s.lines[2] = "0|55|3|-1|-3|V|V|V|V|V|V|";
            },
            "every element of the artefact is collected already", false, 0, 0 },
        { "another level's lines",
            [](SavedMatch3State& s) {
                for (size_t row = 0; row < s.lines.size(); ++row) {
                    s.lines[row] = row < 8 ? "1|2|3|4|0|1|2|3|V|V|V|" : "V|V|V|V|V|V|V|V|V|V|V|";
                }
            },
            "row 0, column 5 is a playable cell in the saved field and no cell of the field in the level", false, 0,
            0 },
        { "a cell where the level has a block", [](SavedMatch3State& s) { s.lines[1] = "3|62|-4N2|E|E|V|V|V|V|V|V|"; },
            "row 1, column 4 is a playable cell in the saved field and a block in the level", false, 0, 0 },
        { "two lines", [](SavedMatch3State& s) { s.lines.resize(2); },
            "the saved field has 2 lines; the level needs 3", false, 0, 0 },
        { "a short line", [](SavedMatch3State& s) { s.lines[0] = "1|2|3|"; },
            "line 0 of the saved field has 3 cells; the level needs 5", false, 0, 0 },
        { "no saved field", [](SavedMatch3State& s) { s = SavedMatch3State(); },
            "the player's record holds no saved field", false, 0, 0 },
        { "a piece of an element the artefact lacks",
            [](SavedMatch3State& s) { s.lines[2] = "0|55|-12|-1|-3|V|V|V|V|V|V|"; },
            "holds the piece of element 2, which the level's artefact of 2 elements does not have", false, 0, 0 },
        { "a piece of an element collected", [](SavedMatch3State& s) { s.lines[2] = "0|55|-10|-1|-3|V|V|V|V|V|V|"; },
            "holds the piece of element 0, which is collected already", false, 0, 0 },
        { "a piece lost", [](SavedMatch3State& s) { s.lines[2] = "0|55|3|-1|-3|V|V|V|V|V|V|"; },
            "the piece of element 1 is neither collected nor on the field", false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delayedActions.Clear();
        Player().currentGameType = "Match3";
        Player().pieces = 9;
        Player().match3State = written;
        c.damage(Player().match3State);
        LogLines log;
        field->AcceptMessage(Message("LoadGame"));
        field->AcceptMessage(Message("LoadLevel"));
        const std::vector<std::string> lines = SavedFieldLines(log);
        const std::string line = lines.empty() ? std::string() : lines.front();
        EXPECT_TRUE(field->levelLoaded);
        EXPECT_EQ(Player().currentGameType, "Match3");
        EXPECT_TRUE(field->playIntro);
        EXPECT_EQ(lines.size(), std::string(c.logged).empty() ? 0u : 1u);
        EXPECT_NE(line.find(c.logged), std::string::npos) << line;
        if (c.continued) {
            EXPECT_FALSE(field->busy) << "no intro";
            EXPECT_FLOAT_EQ(field->slideOffset, 0.0f);
            EXPECT_FLOAT_EQ(field->levelTimer.target, 35.25f);
            EXPECT_EQ(field->collectedPieces, 1);
            EXPECT_EQ(Player().pieces, 1);
            EXPECT_FLOAT_EQ(field->sunEnergy.target, c.sun);
            EXPECT_EQ(field->sunFull, c.sun == 1.0f);
            EXPECT_FLOAT_EQ(field->scoreDisplay.target, c.score);
            EXPECT_EQ(match3test::TokenOf(*field, 2, 2), "A1");
            EXPECT_EQ(match3test::TokenOf(*field, 4, 1), "#");
            EXPECT_EQ(match3test::TokenOf(*field, 5, 0), ".");
            continue;
        }
        EXPECT_NE(line.find("; the level starts afresh"), std::string::npos) << line;
        // The level as opened anew: its intro, its own cells and pieces,
        // its whole time, nothing collected.
        EXPECT_TRUE(field->busy) << "the intro plays";
        EXPECT_FLOAT_EQ(field->slideOffset, 300.0f);
        EXPECT_FLOAT_EQ(field->levelTimer.target, field->timeToLevel);
        EXPECT_FLOAT_EQ(field->sunEnergy.target, 0.0f);
        EXPECT_EQ(field->collectedPieces, 0);
        EXPECT_EQ(Player().pieces, 0);
        EXPECT_EQ(match3test::TokenOf(*field, 1, 2), "A0");
        EXPECT_EQ(match3test::TokenOf(*field, 3, 2), "A1");
        EXPECT_EQ(match3test::TokenOf(*field, 4, 1), "#");
        EXPECT_EQ(match3test::TokenOf(*field, 5, 0), ".");
        EXPECT_EQ(field->CellAt(0, 0)->appear, 0);
        // Its own save continues without a word.
        field->AcceptMessage(Message("SaveGame"));
        field->AcceptMessage(Message("LoadGame"));
        field->AcceptMessage(Message("LoadLevel"));
        EXPECT_EQ(SavedFieldLines(log), std::vector<std::string>());
        EXPECT_FALSE(field->busy);
        EXPECT_EQ(match3test::TokenOf(*field, 1, 2), "A0");
    }

    // A bonus level's field is judged the same way, and the level started
    // afresh stays a bonus level.
    delayedActions.Clear();
    Player().currentGameType = "BonusMatch3";
    Player().match3State = written;
    Player().match3State.artefactBegin = "-1";
    LogLines log;
    field->AcceptMessage(Message("LoadGame"));
    field->AcceptMessage(Message("LoadLevel"));
    const std::vector<std::string> lines = SavedFieldLines(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("; the level starts afresh"), std::string::npos) << lines[0];
    EXPECT_TRUE(field->shared.secondCampaign);
    EXPECT_EQ(Player().currentGameType, "BonusMatch3");
    EXPECT_TRUE(field->busy) << "the intro plays";
    EXPECT_EQ(field->collectedPieces, 0);
}

// A kept field whose time is out cannot be the level's (the game keeps a
// level's field only while it has time left): the level starts afresh,
// with its whole time, and nothing of a loss is recorded or shown.
TEST_F(FieldTest, AKeptFieldWhoseTimeIsOutStartsTheLevelAfreshWithoutALoss)
{
    WithArtefacts();
    Load(kSavedLevel);
    Board(kSavedBoard);
    field->levelLoaded = true;
    field->levelTimer.Reset(35.25f);
    field->collectedPieces = 1;
    field->AcceptMessage(Message("SaveGame"));
    const SavedMatch3State written = Player().match3State;
    for (const char* time : { "0", "0.0", "-0", "-3.5" }) {
        SCOPED_TRACE(time);
        delayedActions.Clear();
        g_samples.clear();
        Player().currentGameType = "Match3";
        Player().difficultyLevel = 2.0f;
        Player().match3State = written;
        Player().match3State.timeText = time;
        LogLines log;
        field->AcceptMessage(Message("LoadGame"));
        field->AcceptMessage(Message("LoadLevel"));
        const std::vector<std::string> lines = SavedFieldLines(log);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(std::string("the saved time \"") + time + "\" leaves no time"), std::string::npos)
            << lines[0];
        EXPECT_TRUE(field->busy) << "the intro plays";
        EXPECT_FLOAT_EQ(field->levelTimer.target, field->timeToLevel);
        EXPECT_EQ(field->collectedPieces, 0);
        // The intro and some play: the level runs on.
        delayedActions.Update(6.01f);
        Run(3.0f);
        EXPECT_FALSE(field->levelEnding);
        EXPECT_EQ(Count(g_samples, "LevelLost"), 0);
        EXPECT_FLOAT_EQ(Player().difficultyLevel, 2.0f);
        EXPECT_EQ(Player().currentGameType, "Match3");
        // Its own save keeps the time it has.
        field->AcceptMessage(Message("SaveGame"));
        EXPECT_GT(StringToFloat(Player().match3State.timeText), 0.0f);
    }
}

// Numbers from a saved field or a level entry may be as large as a float
// goes: the level holds them within its time and the score's range, and a
// won level never saves a wrapped score.
TEST_F(FieldTest, SavedNumbersAreHeldWithinTheLevelAndAWonScoreNeverWraps)
{
    const int most = std::numeric_limits<int>::max();
    struct Case {
        const char* what;
        const char* levelTime; // of the entry; the level has 95 % of it
        const char* savedTime;
        const char* savedScore;
        float timer;
        float score;
        int wonScore;
        bool timeLogged;
    } cases[] = {
        { "huge time and score", "100", "1e38", "1e30", 95.0f, 2147483520.0f, most, true },
        { "score far below zero", "100", "10", "-1e30", 10.0f, 0.0f, 30, false },
        { "a small time left", "100", "0.01", "7", 0.01f, 7.0f, 7, false },
        { "empty time", "100", "", "500", 95.0f, 500.0f, 500 + 285, true },
        { "time that is no number", "100", "soon", "500", 95.0f, 500.0f, 500 + 285, true },
        { "score at the top plus the time bonus", "100", "95", "2147483520", 95.0f, 2147483520.0f, most, false },
        { "a level of a huge time", "1e38", "1e38", "0", 0.95e38f, 0.0f, most, true },
    };
    WithArtefacts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player().stage = 1;
        Player().level = 1;
        Player().number = 1;
        Player().currentGameType = "Match3";
        Load(kSavedLevel, c.levelTime);
        Board(kSavedBoard);
        field->levelLoaded = true;
        field->levelTimer.Reset(30.0f);
        field->collectedPieces = 1;
        field->AcceptMessage(Message("SaveGame"));
        SavedMatch3State& saved = Player().match3State;
        saved.timeText = c.savedTime;
        saved.scoreText = c.savedScore;

        LogLines log;
        field->AcceptMessage(Message("LoadGame"));
        WriteLevels(Entry("L", kSavedLevel, c.levelTime));
        field->AcceptMessage(Message("LoadLevel"));
        ASSERT_TRUE(field->levelLoaded);
        ASSERT_FALSE(field->busy) << "continued";
        EXPECT_FLOAT_EQ(field->levelTimer.target, c.timer);
        EXPECT_FLOAT_EQ(field->scoreDisplay.target, c.score);
        EXPECT_EQ(log.Holds("the saved time"), c.timeLogged);

        field->AcceptMessage(Message("Complete"));
        EXPECT_EQ(Player().score, c.wonScore);
    }

    // Points added to a score at the top of its range keep it there.
    Player().score = 0;
    field->shared.secondCampaign = false;
    field->scoreDisplay.Reset(2147483520.0f);
    field->AddScore(500);
    EXPECT_FLOAT_EQ(field->scoreDisplay.target, 2147483520.0f);
    EXPECT_EQ(Player().score, 2147483520);
}

// The player's difficulty gives a level of the main campaign its time, and
// only a level's end changes it: a level continued has the time it was
// left with, and its results reckon with the same time.
TEST_F(FieldTest, AContinuedLevelKeepsTheTimeOfThePlayersDifficulty)
{
    WithArtefacts();
    Player().difficultyLevel = -1.5f;
    Load(kSavedLevel);
    const float levelTime = field->timeToLevel;
    ASSERT_FLOAT_EQ(levelTime, 95.0f / 0.875f / 0.875f);
    Board(kSavedBoard);
    field->levelLoaded = true;
    field->collectedPieces = 1;
    field->levelTimer.Reset(110.0f);
    field->AcceptMessage(Message("SaveGame"));

    LogLines log;
    field->AcceptMessage(Message("LoadGame"));
    field->AcceptMessage(Message("LoadLevel"));
    ASSERT_FALSE(field->busy) << "continued";
    EXPECT_EQ(SavedFieldLines(log), std::vector<std::string>());
    EXPECT_FLOAT_EQ(field->timeToLevel, levelTime);
    EXPECT_FLOAT_EQ(field->levelTimer.target, 110.0f);
    field->AcceptMessage(Message("Complete"));
    EXPECT_FLOAT_EQ(Player().levelTime, levelTime - 110.0f);
}

TEST_F(FieldTest, ASaveAfterTheTimeRanOutRecordsTheLossOnceAndWritesNoField)
{
    const DifficultyConstants difficultyBefore = gameInfo.difficultyConstants;
    gameInfo.difficultyConstants.lowestLevel = -10.0f;
    gameInfo.difficultyConstants.highestLevel = 10.0f;
    Load({ "111", "111", "111" });
    Player().match3State.lines = { "kept" };
    Player().difficultyLevel = 5.0f;
    field->levelTimer.Reset(0.0f);
    // Scripts and the shut-down may both save: the loss counts once.
    for (int save = 0; save < 3; ++save) {
        Player().currentGameType = "Match3";
        field->AcceptMessage(Message("SaveGame"));
        EXPECT_EQ(Player().currentGameType, "Map") << save;
    }
    EXPECT_FLOAT_EQ(Player().difficultyLevel, 4.0f);
    EXPECT_EQ(Player().match3State.lines, std::vector<std::string> { "kept" });
    gameInfo.difficultyConstants = difficultyBefore;

    // Second campaign: the coins of the shown score and one more loss of
    // the bonus level, once; "SaveGame" 1 abandons a running level.
    Load({ "111", "111", "111" });
    field->shared.secondCampaign = true;
    Player().money = 100;
    field->scoreDisplay.Reset(0.0f);
    field->scoreDisplay.SetTarget(1000.0f);
    field->scoreDisplay.current = 49.0f;
    field->levelTimer.Reset(30.0f);
    const int losesBefore = gameInfo.GetBonusLevelLoses(1, 1);
    for (int save = 0; save < 2; ++save) {
        field->AcceptMessage(Message("SaveGame", 1));
        EXPECT_EQ(Player().currentGameType, "LevelList") << save;
    }
    EXPECT_EQ(Player().money, 101);
    EXPECT_EQ(gameInfo.GetBonusLevelLoses(1, 1), losesBefore + 1);
    EXPECT_FLOAT_EQ(Player().levelTime, 1000.0f);
    EXPECT_EQ(gameInfo.GetLevelStatValue("scoreBonus"), "1");
    EXPECT_EQ(gameInfo.GetLevelStatValue("levelBonus"), "0");
    EXPECT_EQ(gameInfo.GetLevelStatValue("levelMoney"), "1");
    EXPECT_EQ(Player().match3State.lines, std::vector<std::string> { "kept" });
}

TEST_F(FieldTest, AWonLevelSavedBeforeItsEndIsRecordedAsWonOnce)
{
    // Main campaign, 20 s of 100 left: 60 points of time bonus on the score.
    Load({ "111", "111", "111" });
    field->timeToLevel = 100.0f;
    field->levelTimer.Reset(20.0f);
    field->scoreDisplay.Reset(1000.0f);
    field->sunEnergy.Reset(0.25f);
    field->levelOver = true;
    Player().shownHints.erase("TutorialMatch3");
    for (int save = 0; save < 2; ++save) {
        field->AcceptMessage(Message("SaveGame"));
        EXPECT_EQ(Player().score, 1060) << save;
        EXPECT_EQ(Player().timeBonus, 60) << save;
        EXPECT_FLOAT_EQ(Player().levelTime, 80.0f) << save;
        EXPECT_FLOAT_EQ(Player().sunEnergy, 0.25f) << save;
        EXPECT_EQ(Player().currentGameType, "Map") << save;
        EXPECT_TRUE(gameInfo.IsHintShow("TutorialMatch3")) << save;
        EXPECT_TRUE(Player().match3State.lines.empty()) << "a completed level keeps no saved field";
        field->scoreDisplay.Reset(5000.0f);
    }

    // Second campaign, 20.05 s left: the save truncates the bonus to 200
    // where the level's end rounds it; the coins of score and bonus are
    // int(1200 / 25) = 48 while the store's lowest price is still 0.
    Player().stage = Player().level = Player().number = 1;
    Load({ "111", "111", "111" });
    ASSERT_TRUE(field->levelLoaded);
    field->shared.secondCampaign = true;
    field->timeToLevel = 100.0f;
    field->levelTimer.Reset(20.05f);
    field->scoreDisplay.Reset(1000.0f);
    field->levelOver = true;
    Player().money = 100;
    Player().showOpeningBox = false;
    Player().openingBonusBox = 0;
    Player().match3State.lines = { "kept" };
    for (int save = 0; save < 2; ++save) {
        field->AcceptMessage(Message("SaveGame"));
        EXPECT_EQ(Player().timeBonus, 200) << save;
        EXPECT_EQ(Player().money, 148) << save;
        EXPECT_EQ(gameInfo.GetLevelStatValue("scoreBonus"), "48") << save;
        EXPECT_EQ(gameInfo.GetLevelStatValue("levelBonus"), "0") << save;
        EXPECT_EQ(gameInfo.GetLevelStatValue("levelMoney"), "48") << save;
        EXPECT_EQ(Player().currentGameType, "MapBoxList") << save;
        EXPECT_EQ(Player().match3State.lines, std::vector<std::string> { "kept" }) << save;
    }
}

} // namespace
