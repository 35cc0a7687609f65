// How a match-3 level opens and ends: the intro of a fresh level, the won
// and lost ends of both campaigns with the results they write into the game
// state, the texts and effects of the end, and the timed hand-over to the
// statistics screen or the lose-a-life dialog; the artefact's pieces that
// leave the field, the last of which wins the level, and the collecting of
// the whole artefact.
#include "artefacts/assembling_grid.h"
#include "artefacts/ispy_artefact_assembling.h"
#include "effects/field_effects.h"
#include "effects/game_effect.h"
#include "effects/letter_text.h"
#include "effects/reward_movers.h"
#include "effects/text_effects.h"
#include "gui/controller_manager.h"
#include "gui/controls/hint_window.h"
#include "gui/factories.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/message_manager.h"
#include "match3/artefact_collecting.h"
#include "match3/store_prices.h"
#include "match3/time_effects.h"
#include "tests/match3/field_test_support.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

namespace {

using fieldtest::Count;
using fieldtest::g_samples;

// The statistics screen's widget as the level's end reaches it: it keeps
// every message it is given, as "name data integer".
class StatisticsProbe : public Widget {
public:
    StatisticsProbe(const std::string& name, const tinyxml2::XMLElement*)
        : Widget(name)
    {
    }
    void AcceptMessage(const Message& message) override
    {
        received.push_back(message.getPublisher() + " " + message.getData() + " "
            + std::to_string(message.getIntegerParam()));
    }
    std::vector<std::string> received;
};

// The effects of a list that are of type T, in list order.
template <class T> std::vector<const T*> EffectsOf(const GameEffectSequence& list)
{
    std::vector<const T*> found;
    for (const auto& effect : list) {
        if (const T* typed = dynamic_cast<const T*>(effect.get())) {
            found.push_back(typed);
        }
    }
    return found;
}

// Every message posted to the queue, oldest first; the queue is emptied.
std::vector<std::string> TakePosted()
{
    std::vector<std::string> posted;
    while (!Core::MessageManager.IsEmpty()) {
        posted.insert(posted.begin(), Core::MessageManager.TakeNewest().getPublisher());
    }
    return posted;
}

class LevelTest : public fieldtest::FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        texts.AddString("TimeIsOut", "Out");
        texts.AddString("LevelComplete", "Done");
        texts.AddString("YouLoseLife", "Life lost");
        texts.AddFormatted("Tip", "A tip", "small");
        field = std::make_unique<Match3>("GameField", nullptr);
        match3test::PrepareBoard(*field, random);
        Core::MessageManager.Clear();
        m_priceBefore = StoreMinPrice;
        m_difficultyBefore = gameInfo.difficultyConstants;
        std::copy(std::begin(gameInfo.difficultyFactors), std::end(gameInfo.difficultyFactors),
            std::begin(m_factorsBefore));
        gameInfo.difficultyConstants.lowestLevel = -10.0f;
        gameInfo.difficultyConstants.highestLevel = 10.0f;
    }

    void TearDown() override
    {
        StoreMinPrice = m_priceBefore;
        gameInfo.difficultyConstants = m_difficultyBefore;
        std::copy(
            std::begin(m_factorsBefore), std::end(m_factorsBefore), std::begin(gameInfo.difficultyFactors));
        Core::MessageManager.Clear();
        Core::guiManager.DeleteLayers();
        FieldTest::TearDown();
        // A won level hands the music's dip to the kernel: run it out.
        Core::kernel.Flush();
        Core::kernel.Update(10.0f);
    }

    // A loaded level of 3 x 3 cells, past its intro, with the clock, the
    // score and the time of the level given; with the catalogue, the two
    // pieces of its artefact lie in the top row.
    void Loaded(float timeLeft, float score, float timeToLevel = 100.0f)
    {
        Player().currentGameType = "Match3";
        Player().stage = Player().level = Player().number = Player().cycle = 1;
        if (artefactCatalogue.GetCount() > 0) {
            Load({ "A1A", "111", "111" });
        } else {
            Load({ "111", "111", "111" });
        }
        ASSERT_TRUE(field->levelLoaded);
        delayedActions.Clear();
        ClearFieldEffects();
        g_samples.clear();
        field->busy = false;
        field->timeToLevel = timeToLevel;
        field->levelTimer.Reset(timeLeft);
        field->scoreDisplay.Reset(score);
    }

    // The layer "Statistics" with its widget "GameStatistics".
    StatisticsProbe* WithStatistics()
    {
        widgetFactory.Register({ "StatisticsProbe", &CreateWidgetOf<StatisticsProbe> });
        WriteWholeFile(m_folder / "statistics.xml",
            "<Layers><Layer name=\"Statistics\"><Controls><StatisticsProbe "
            "name=\"GameStatistics\"/></Controls>"
            "</Layer></Layers>");
        Core::guiManager.LoadLayers(m_folder / "statistics.xml");
        Layer* layer = Core::guiManager.getLayer("Statistics");
        return layer != nullptr ? dynamic_cast<StatisticsProbe*>(layer->getWidget("GameStatistics"))
                                : nullptr;
    }

private:
    int m_priceBefore = 0;
    DifficultyConstants m_difficultyBefore;
    float m_factorsBefore[5] = {};
};

// --- The start ---------------------------------------------------------------

TEST_F(LevelTest, AFreshLevelPlaysItsIntroAndIsPlayableSixSecondsLater)
{
    struct Case {
        bool second;
        std::vector<std::string> words; // the GoTexts' samples in list order
        std::vector<float> starts;
    } cases[] = {
        { false, { "Go" }, { -4.5f } },
        { true, { "Ready", "Go" }, { -2.5f, -4.5f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second ? "second campaign" : "main campaign");
        Loaded(100.0f, 0.0f);
        field->shared.secondCampaign = c.second;
        field->captionRunning = c.second;
        field->timerRunning = true;
        field->paused = true;
        field->StartLevel();

        EXPECT_TRUE(field->busy);
        EXPECT_FALSE(field->timerRunning);
        EXPECT_FALSE(field->paused);
        EXPECT_EQ(Count(g_samples, "PanelSlide"), 1);
        // The cells sweep in one second after the start.
        const auto sweeps = EffectsOf<FieldAppearance>(LowerEffectList);
        ASSERT_EQ(sweeps.size(), 1u);
        EXPECT_TRUE(sweeps[0]->appearing);
        EXPECT_FLOAT_EQ(sweeps[0]->rate, 0.5f);
        EXPECT_FLOAT_EQ(sweeps[0]->delay, 1.0f);
        // The round caption only in the main campaign.
        EXPECT_EQ(field->captionRunning, !c.second);
        const auto words = EffectsOf<GoText>(GameEffectList);
        ASSERT_EQ(words.size(), c.words.size());
        for (size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(words[i]->sampleName, c.words[i]);
            EXPECT_FLOAT_EQ(words[i]->progress, c.starts[i]);
            EXPECT_EQ(words[i]->position, Point(500, 300));
        }

        field->fieldChanged = false;
        delayedActions.Update(5.99f);
        EXPECT_TRUE(field->busy);
        delayedActions.Update(0.02f);
        EXPECT_FALSE(field->busy);
        EXPECT_TRUE(field->fieldChanged);
    }
}

// --- Results -----------------------------------------------------------------

TEST_F(LevelTest, AWonLevelWritesItsResultOnceAndSetsTheScreenThatFollows)
{
    // A step for each band of the share of time used. The level is
    // complete before the difficulty changes, so the player is on stage 2
    // then, whose bands end at 47, 55, 75 and 83 %: 80 % used is the fourth.
    const float bands[5] = { 2.0f, 1.0f, 0.5f, -0.5f, -2.0f };
    std::copy(std::begin(bands), std::end(bands), std::begin(gameInfo.difficultyFactors));

    // Main campaign, 20 s of 100 left: 60 points of time bonus.
    Loaded(20.0f, 1000.0f);
    Player().difficultyLevel = 0.0f;
    Player().score = 0;
    field->sunEnergy.Reset(0.5f);
    field->EndLevel(0);
    EXPECT_TRUE(field->levelEnding);
    EXPECT_EQ(Player().score, 1060);
    EXPECT_EQ(Player().timeBonus, 60);
    EXPECT_FLOAT_EQ(Player().levelTime, 80.0f);
    EXPECT_FLOAT_EQ(Player().difficultyLevel, -0.5f);
    EXPECT_FLOAT_EQ(Player().sunEnergy, 0.5f);
    EXPECT_EQ(Player().currentGameType, "Map");
    EXPECT_TRUE(Core::kernel.IsPendingAdded()) << "the music dips under the jingle";
    // The time bonus is counted down on the bar.
    const auto ticks = EffectsOf<TimeScore>(LowerEffectList);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_FLOAT_EQ(ticks[0]->amount, 60.0f);
    EXPECT_FLOAT_EQ(field->timeBar.maxInterval, 1000.0f);
    // "Complete" while the level ends changes nothing.
    const size_t upper = GameEffectList.size();
    field->scoreDisplay.Reset(5000.0f);
    field->AcceptMessage(Message("Complete"));
    EXPECT_EQ(Player().score, 1060);
    EXPECT_EQ(GameEffectList.size(), upper);

    // Second campaign, 20 s of 100 left, score 1000, lowest store price 300
    // and money factor 0.5: time bonus 200, 48 coins of the score, 165 of
    // the level, 213 in all.
    Loaded(20.0f, 1000.0f);
    field->shared.secondCampaign = true;
    field->bonusLevelMoneyFactor = 0.5f;
    StoreMinPrice = 300;
    Player().money = 100;
    Player().levelRecords = "3";
    Player().showOpeningBox = false;
    field->EndLevel(0);
    EXPECT_EQ(Player().timeBonus, 200);
    EXPECT_EQ(gameInfo.GetLevelStatValue("scoreBonus"), "48");
    EXPECT_EQ(gameInfo.GetLevelStatValue("levelBonus"), "165");
    EXPECT_EQ(gameInfo.GetLevelStatValue("levelMoney"), "213");
    EXPECT_EQ(Player().money, 313);
    const BonusLevelStat& record = Player().bonusLevelStats.begin()->second;
    EXPECT_FLOAT_EQ(record.time, 80.0f);
    EXPECT_EQ(record.money, 213);
    EXPECT_EQ(record.collectedBonuses, "3");
    EXPECT_EQ(Player().currentGameType, "MapBoxList");
    // The bar shows the time bonus as coins.
    const auto coins = EffectsOf<TimeScore>(LowerEffectList);
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_FLOAT_EQ(coins[0]->amount, 200.0f / 25.0f);
}

TEST_F(LevelTest, AWonLevelAlreadySavedIsNotCountedAgainAtItsEnd)
{
    Loaded(20.0f, 1000.0f);
    field->shared.secondCampaign = true;
    field->levelOver = true;
    Player().money = 100;
    field->AcceptMessage(Message("SaveGame"));
    ASSERT_EQ(Player().money, 148);
    field->EndLevel(0);
    EXPECT_EQ(Player().money, 148);
    EXPECT_TRUE(field->levelEnding);
}

// A won level of the campaign waits for its results' OK to enter the
// player's result into the hi-scores, and every save until then enters it:
// won at its end, or saved won before it (its last piece on its way as the
// game closes). A lost level, and a bonus chest's level, which leaves the
// score and the table as they were, leave nothing waiting.
TEST_F(LevelTest, AWonLevelOfTheCampaignLeavesItsResultWaitingForTheHiScores)
{
    const auto letTheWaitingResultGo = [] {
        const std::vector<HiScoresElem> table = gameInfo.hiScores;
        gameInfo.WriteResultToHiScores();
        gameInfo.hiScores = table;
    };
    struct Case {
        const char* what;
        bool second;
        bool savedWon;
        int result;
        bool waits;
    } cases[] = {
        { "won at its end", false, false, 0, true },
        { "saved won before its end", false, true, 0, true },
        { "lost", false, false, 1, false },
        { "a bonus level won", true, false, 0, false },
        { "a bonus level saved won", true, true, 0, false },
        { "a bonus level lost", true, false, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        letTheWaitingResultGo();
        Loaded(20.0f, 1000.0f);
        field->shared.secondCampaign = c.second;
        Player().showOpeningBox = false;
        if (c.savedWon) {
            field->levelOver = true;
            field->AcceptMessage(Message("SaveGame"));
        } else {
            field->EndLevel(c.result);
        }
        EXPECT_EQ(gameInfo.IsResultAwaitingEntry(), c.waits);
    }
    letTheWaitingResultGo();
}

TEST_F(LevelTest, ALostLevelWritesItsResultOnce)
{
    // Main campaign: the game gets easier once, also when the level is saved
    // after its end. The field takes no life (the scripts do, when they show
    // its loss) and leaves the score as the round left it.
    Loaded(0.0f, 1000.0f);
    Player().difficultyLevel = 5.0f;
    Player().lives = 3;
    Player().lastScore = 400;
    Player().score = 1000;
    field->EndLevel(1);
    EXPECT_FLOAT_EQ(Player().difficultyLevel, 4.0f);
    EXPECT_EQ(Player().lives, 3);
    EXPECT_EQ(Player().score, 1000);
    EXPECT_EQ(Player().currentGameType, "Map");
    EXPECT_EQ(Count(g_samples, "LevelLost"), 1);
    Player().currentGameType = "Match3";
    field->AcceptMessage(Message("SaveGame"));
    field->EndLevel(1);
    EXPECT_FLOAT_EQ(Player().difficultyLevel, 4.0f);
    EXPECT_EQ(Player().lives, 3);
    EXPECT_EQ(Player().score, 1000);
    EXPECT_EQ(Player().currentGameType, "Map");
    EXPECT_EQ(Count(g_samples, "LevelLost"), 1);
    // A loss saved before the level's end is recorded by that save, with
    // the same lives and score.
    Loaded(0.0f, 700.0f);
    Player().difficultyLevel = 5.0f;
    Player().lives = 1;
    Player().score = 700;
    field->AcceptMessage(Message("SaveGame"));
    EXPECT_FLOAT_EQ(Player().difficultyLevel, 4.0f);
    EXPECT_EQ(Player().lives, 1);
    EXPECT_EQ(Player().score, 700);
    EXPECT_EQ(Player().currentGameType, "Map");

    // Second campaign: the coins of the shown score, whatever the target.
    struct Case {
        float shown;
        int coins;
    } cases[] = { { 24.0f, 0 }, { 49.0f, 1 }, { 50.0f, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Loaded(0.0f, 0.0f);
        field->shared.secondCampaign = true;
        field->scoreDisplay.SetTarget(5000.0f);
        field->scoreDisplay.current = c.shown;
        Player().money = 10;
        const int losesBefore = gameInfo.GetBonusLevelLoses(1, 1);
        field->EndLevel(1);
        EXPECT_EQ(Player().money, 10 + c.coins);
        EXPECT_EQ(gameInfo.GetLevelStatValue("levelMoney"), std::to_string(c.coins));
        EXPECT_EQ(gameInfo.GetBonusLevelLoses(1, 1), losesBefore + 1);
        EXPECT_EQ(Player().currentGameType, "LevelList");
        field->AcceptMessage(Message("SaveGame"));
        EXPECT_EQ(Player().money, 10 + c.coins);
    }
}

TEST_F(LevelTest, EveryEndLetsGoOfTheCarriedBonusTheSelectionAndTheHint)
{
    struct Case {
        int result;
        std::string gameType; // after the end
    } cases[] = { { 0, "Map" }, { 1, "Map" }, { 2, "Match3" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        Loaded(30.0f, 100.0f);
        Board(fieldtest::kStillBoard);
        Chip* selected = field->ChipAt(0, 0);
        ASSERT_NE(selected, nullptr);
        ASSERT_TRUE(selected->Select(true));
        field->selectedChip = selected;
        field->ChipAt(1, 1)->aimed = true;
        field->carriedBonus = BonusBomb;
        field->carryingBonus = true;
        field->bonusSlots[BonusBomb].count = 1;
        field->bonusSlots[BonusBomb].highlight = 2;
        gameInfo.HintsEnabled() = true;
        field->hintWindow->ShowText("Tip", false);
        gameInfo.HintsEnabled() = false;
        ASSERT_FALSE(field->hintWindow->IsHidden());
        field->idleTime = 5.0f;
        field->EndLevel(c.result);
        EXPECT_TRUE(field->levelEnding);
        EXPECT_TRUE(field->busy);
        EXPECT_FLOAT_EQ(field->idleTime, 0.0f);
        EXPECT_EQ(field->selectedChip, nullptr);
        EXPECT_EQ(selected->state, Chip::Idle);
        EXPECT_FALSE(field->ChipAt(1, 1)->aimed);
        EXPECT_EQ(field->carriedBonus, -1);
        EXPECT_FALSE(field->carryingBonus);
        EXPECT_EQ(field->bonusSlots[BonusBomb].highlight, 0);
        EXPECT_EQ(field->hintWindow->GetState(), HintWindow::Disappearing);
        EXPECT_EQ(Player().currentGameType, c.gameType);
        EXPECT_EQ(field->resultRecorded, c.result != 2);
    }
}

// --- What the end shows and what follows it ----------------------------------

TEST_F(LevelTest, AWonEndShowsTheArtefactItsDescriptionAndTheWord)
{
    texts.AddString("Art-Desc", "An old cup");
    WithArtefacts();
    Loaded(20.0f, 1000.0f);
    ASSERT_GE(Match3::artefactIndex, 0);
    field->EndLevel(0);
    EXPECT_EQ(EffectsOf<ArtefactCollecting>(GameEffectList).size(), 1u);
    const auto texts = EffectsOf<LetterText>(GameEffectList);
    // The description, then "Done" letter by letter from the middle out.
    ASSERT_EQ(texts.size(), 1u + 4u);
    EXPECT_EQ(texts[0]->text, "An old cup");
    EXPECT_EQ(texts[0]->kind, 11);
    EXPECT_EQ(texts[0]->font, "UnderArtefact");
    EXPECT_EQ(texts[0]->position, Point(125, 345));
    EXPECT_TRUE(texts[0]->noShadow);
    EXPECT_NE(texts[0]->attachedText, nullptr);
    std::string word;
    for (size_t i = 1; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i]->kind, 9);
        EXPECT_EQ(texts[i]->soundName, "LevelComplete");
        word += texts[i]->text;
    }
    EXPECT_EQ(word, "oDne");
    // The cells fade out.
    const auto fades = EffectsOf<FieldAppearance>(LowerEffectList);
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_FALSE(fades[0]->appearing);
    EXPECT_FLOAT_EQ(fades[0]->rate, 0.38f);
}

TEST_F(LevelTest, TheEndHandsOverToTheStatisticsOrTheLoseLifeDialogInTime)
{
    StatisticsProbe* statistics = WithStatistics();
    ASSERT_NE(statistics, nullptr);
    struct Case {
        const char* name;
        bool second;
        int result;
        float delay; // seconds
        std::string posted;
        std::string type; // empty: the statistics get nothing
    } cases[] = {
        { "won, main", false, 0, 7.0f, "ShowStatistics", "TYPE_MATCH3" },
        { "won, second", true, 0, 7.0f, "ShowStatistics", "TYPE_QIR_MATCH3" },
        { "lost, main", false, 1, 3.0f, "ShowLoseLife", "" },
        { "lost, second", true, 1, 5.0f, "ShowStatistics", "TYPE_QIR_MATCH3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded(c.result == 0 ? 20.0f : 0.0f, 100.0f);
        field->shared.secondCampaign = c.second;
        statistics->received.clear();
        field->EndLevel(c.result);
        delayedActions.Update(c.delay - 0.01f);
        EXPECT_TRUE(TakePosted().empty());
        delayedActions.Update(0.02f);
        EXPECT_EQ(TakePosted(), std::vector<std::string> { c.posted });
        const std::vector<std::string> expected = c.type.empty()
            ? std::vector<std::string>()
            : std::vector<std::string> { "SetBonusLevel  1", "InitView  0", "SetLevelType " + c.type + " 0",
                  "Start  0" };
        EXPECT_EQ(statistics->received, expected);
    }

    // Without the statistics layer the end is logged and the scripts are
    // still asked to go on.
    Core::guiManager.DeleteLayers();
    LogLines log;
    Loaded(20.0f, 100.0f);
    field->EndLevel(0);
    delayedActions.Update(7.01f);
    EXPECT_EQ(TakePosted(), std::vector<std::string> { "ShowStatistics" });
    const std::vector<std::string> lines = log.Take();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                  [](const std::string& line) { return line.find("\"Statistics\"") != std::string::npos; }),
        1);
}

TEST_F(LevelTest, ALostEndShowsItsWords)
{
    Loaded(0.0f, 100.0f);
    field->EndLevel(1);
    const auto lost = EffectsOf<LetterText>(GameEffectList);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0]->text, "Life lost");
    EXPECT_EQ(lost[0]->kind, 2);
    EXPECT_EQ(lost[0]->font, "ActiveFont");
    EXPECT_EQ(lost[0]->position, Point(537, 300));

    Loaded(0.0f, 100.0f);
    field->shared.secondCampaign = true;
    field->EndLevel(1);
    std::string word;
    for (const LetterText* letter : EffectsOf<LetterText>(GameEffectList)) {
        EXPECT_TRUE(letter->soundName.empty());
        word += letter->text;
    }
    EXPECT_EQ(word, "Out");
    ASSERT_EQ(EffectsOf<FieldAppearance>(LowerEffectList).size(), 1u);
}

// --- Artefact pieces ---------------------------------------------------------

// The level's artefact "Art" of two elements, and "Three" of three.
class PiecesTest : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        texts.AddString("PiecesOfArtefact", "Pieces");
        WriteWholeFile("Artefact.xml",
            "<Artefacts><Artefact idArtefact=\"Art\" path=\"none\\\"><element/><element/></Artefact>"
            "<Artefact idArtefact=\"Three\" path=\"none\\\"><element/><element/><element/></Artefact>"
            "</Artefacts>");
        WithArtefacts();
    }
};

TEST_F(PiecesTest, TheArtefactIsWholeWhenItsOwnElementsAreAllCollected)
{
    struct Case {
        const char* artefact; // empty: the level has none
        int mask;
        bool whole;
    } cases[] = {
        { "Three", 7, true },
        { "Three", 3, false },
        { "Three", 6, false },
        // A bit beyond the artefact neither completes it nor keeps it from
        // being complete.
        { "Three", 15, true },
        { "Three", 11, false },
        { "Art", 3, true },
        { "Art", 7, true },
        { "", 0, false },
        { "", 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.artefact) + " " + std::to_string(c.mask));
        Match3::artefactIndex = *c.artefact != '\0' ? artefactCatalogue.FindIndex(c.artefact) : -1;
        EXPECT_EQ(field->IsArtefactComplete(c.mask), c.whole);
    }
}

TEST_F(PiecesTest, PiecesFlyInTurnAndTheLastOneWinsTheLevelEvenIfTheTimeRunsOut)
{
    Loaded(30.0f, 100.0f);
    ASSERT_EQ(Match3::artefactIndex, artefactCatalogue.FindIndex("Art"));
    // Element 1 in column 0 and element 0 in column 2 leave in one drop-out,
    // column 0 first.
    Board({ "0 1 2", "A1 1 A0" });
    field->timerRunning = true;
    ASSERT_TRUE(field->DropOutBottom());
    EXPECT_EQ(Player().pieces, 2);
    EXPECT_EQ(field->piecesInFlightCount, 2);
    EXPECT_EQ(field->piecesInFlight, (std::deque<int> { 1, 0 }));
    // The second piece shows the count just above where it left.
    const auto counts = EffectsOf<LetterText>(LowerEffectList);
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0]->text, "Pieces x2");
    EXPECT_EQ(counts[0]->kind, 8);
    EXPECT_EQ(counts[0]->font, "ActiveFont");
    EXPECT_EQ(counts[0]->position, Point(80, 40));
    // Both pieces are taken: the level is decided at once.
    EXPECT_TRUE(field->levelOver);

    // The first arrival shows the piece collected first.
    delayedActions.Update(3.49f);
    EXPECT_EQ(field->collectedPieces, 0);
    field->OnPieceArrived();
    EXPECT_EQ(field->collectedPieces, 2);
    EXPECT_EQ(field->piecesInFlightCount, 1);
    delayedActions.Update(0.02f);
    EXPECT_EQ(field->collectedPieces, 3);
    EXPECT_EQ(field->piecesInFlightCount, 0);
    EXPECT_TRUE(field->piecesInFlight.empty());

    // The time runs out while the artefact is completed: still a win.
    field->levelTimer.Reset(0.0f);
    Run(0.2f);
    EXPECT_FALSE(field->levelEnding);
    delayedActions.Update(0.97f);
    EXPECT_FALSE(field->levelEnding);
    delayedActions.Update(0.02f);
    EXPECT_TRUE(field->levelEnding);
    EXPECT_EQ(Player().currentGameType, "Map");
    EXPECT_TRUE(field->resultRecorded);
}

TEST_F(PiecesTest, ASecondChipOfACollectedElementIsCountedButChangesNoBit)
{
    Loaded(30.0f, 100.0f);
    field->collectedPieces = 1;
    Board({ "0 1 2", "A0 1 2" });
    ASSERT_TRUE(field->DropOutBottom());
    EXPECT_EQ(Player().pieces, 1);
    EXPECT_EQ(field->piecesInFlightCount, 1);
    EXPECT_FALSE(field->levelOver);
    EXPECT_TRUE(EffectsOf<LetterText>(LowerEffectList).empty());
    delayedActions.Update(5.0f);
    EXPECT_EQ(field->collectedPieces, 1);
    EXPECT_EQ(field->piecesInFlightCount, 0);
    EXPECT_FALSE(field->levelEnding);
    // Only pieces leave this way: a colour chip or debris is none.
    const int piecesBefore = Player().pieces;
    Chip chip(field->shared, 3, 0, 0);
    field->TakeChipOffField(chip);
    EXPECT_EQ(Player().pieces, piecesBefore);
    EXPECT_TRUE(field->piecesInFlight.empty());
}

TEST_F(PiecesTest, TheWholeArtefactSwellsForAboutFourAndAHalfSecondsThenFliesToThePanel)
{
    Loaded(30.0f, 100.0f);
    ASSERT_EQ(field->assemblingGrid->GetItemCount(), 1);
    const int shownState = field->assemblingGrid->GetItem(0)->GetState();
    field->collectedPieces = 3;
    auto collecting = std::make_unique<ArtefactCollecting>(field.get());
    EXPECT_EQ(Count(g_samples, "ArtefactCollected"), 1);
    EXPECT_EQ(field->collectedPieces, 0);
    EXPECT_TRUE(field->collectingArtefact);

    // The first update runs at 0.5 per second, every later one at 0.22.
    collecting->Update(0.1f);
    EXPECT_FLOAT_EQ(field->collectingProgress, 0.05f);
    EXPECT_FLOAT_EQ(field->collectingScale, 0.07f);
    collecting->Update(1.0f);
    EXPECT_FLOAT_EQ(field->collectingProgress, 0.27f);
    EXPECT_FLOAT_EQ(field->collectingScale, 1.4f * 0.27f);
    EXPECT_FALSE(collecting->IsFinished());
    float elapsed = 1.1f;
    while (!collecting->IsFinished() && elapsed < 10.0f) {
        collecting->Update(0.05f);
        elapsed += 0.05f;
    }
    EXPECT_NEAR(elapsed, 0.1f + 0.95f / 0.22f, 0.06f);
    EXPECT_FLOAT_EQ(field->collectingProgress, 1.0f);
    EXPECT_FLOAT_EQ(field->collectingScale, 1.4f);
    EXPECT_FALSE(field->collectingArtefact);
    EXPECT_NE(field->assemblingGrid->GetItem(0)->GetState(), shownState);
}

TEST_F(PiecesTest, BonusChipsAndMoneyBagsFlyToTheirSlotsAndAreCountedAtOnce)
{
    struct Case {
        const char* name;
        bool second;
        std::string token;
        int serial;
        int slot;
        int stock; // the new count of the slot's bonus in the campaign's stock
        int money;
        std::string records;
    } cases[] = {
        { "main, bomb", false, "B", 0, BonusBomb, 3, 100, "" },
        // Only a restored field can hold a money bag in the main campaign.
        { "main, money bag", false, "$", 0, kBonusMoneyBag, -1, 100, "" },
        { "second, numbered hourglass", true, "T", 2, BonusTime, 3, 100, "12" },
        { "second, money bag", true, "$", 0, kBonusMoneyBag, -1, 600, "1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded(30.0f, 100.0f);
        field->shared.secondCampaign = c.second;
        Board({ "0 1 2", c.token + " 1 2" });
        field->ChipAt(0, 0)->bonusSerial = c.serial;
        field->timerRunning = true;
        field->bonusChipSerial = 5;
        for (int bonus = 0; bonus < kHeldBonusCount; ++bonus) {
            gameInfo.setBonusCount(bonus, 2);
            gameInfo.setBonusQirCount(bonus, 2);
            field->bonusSlots[bonus].inFlight = 0;
        }
        Player().money = 100;
        Player().bagCoinsOnLevel = 0;
        Player().levelRecords = "1";
        ASSERT_TRUE(field->DropOutBottom());

        const bool bag = c.slot == kBonusMoneyBag;
        ASSERT_EQ(GameEffectList.size(), 1u);
        const auto* mover = dynamic_cast<const BonusMover*>(GameEffectList[0].get());
        ASSERT_NE(mover, nullptr);
        EXPECT_EQ(dynamic_cast<const MoneyBagMover*>(mover) != nullptr, bag);
        EXPECT_FLOAT_EQ(mover->start.x, 100.0f);
        EXPECT_FLOAT_EQ(mover->start.y, 100.0f);
        EXPECT_FLOAT_EQ(mover->end.x, static_cast<float>(field->bonusSlots[c.slot].x));
        EXPECT_FLOAT_EQ(mover->end.y, static_cast<float>(field->bonusSlots[c.slot].y));
        EXPECT_FLOAT_EQ(mover->rate, 0.35f);
        if (!bag) {
            EXPECT_EQ(mover->bonus, c.slot);
            EXPECT_EQ(field->bonusSlots[c.slot].inFlight, 1);
        }
        for (int bonus = 0; bonus < kHeldBonusCount; ++bonus) {
            const bool taken = bonus == c.slot;
            EXPECT_EQ(gameInfo.getBonusCount(bonus), taken && !c.second ? c.stock : 2) << bonus;
            EXPECT_EQ(gameInfo.getBonusQirCount(bonus), taken && c.second ? c.stock : 2) << bonus;
        }
        EXPECT_EQ(Player().money, c.money);
        EXPECT_EQ(Player().bagCoinsOnLevel, c.money - 100);
        EXPECT_EQ(Player().levelRecords, c.second ? c.records : "1");
        EXPECT_EQ(field->bonusChipSerial, c.second ? 4 : 5);
        // The clock stands until the next move.
        EXPECT_FALSE(field->timerRunning);
        ClearFieldEffects();
    }
}

} // namespace
