/*
 * Checks GameInfo's progress rules on one active profile, "Ann". CompleteLevel moves the round,
 * level, stage and cycle through the stage lists. StartNewGame and KillProgress reset progress,
 * ChangeDifficultyLevel steps by per-stage thresholds, and bonus-level records are kept under
 * "BonusLevel_<stage>_<level>" keys. Each test builds its own GameInfo. It then sets Ann's fields
 * directly through a reference to her filed record, calls one method and reads the fields back.
 * LogLines collects log output so that a case can count the lines one call writes.
 */
#include "state/game_info.h"

#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

#include <climits>

#include <memory>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::string>;

// One active profile, "Ann", on a game state of its own with the difficulty
// constants loaded.
class GameProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        info->profiles.emplace("Ann", PlayerInfo("Ann"));
        info->activePlayerName = "Ann";
        // The lookup is reset after the profile is filed, so that the active name finds Ann rather
        // than the default record. LoadDifficulty supplies the thresholds that
        // ChangeDifficultyLevel steps by.
        info->ResetPlayerLookup();
        info->LoadDifficulty();
    }

    PlayerInfo& Ann() { return info->profiles.at("Ann"); }

    // levelIds are the level's rounds, so an empty list makes a level that CompleteLevel finishes
    // at once.
    static LevelInfo Level(int type, const Ids& rounds)
    {
        LevelInfo level;
        level.type = type;
        level.levelIds = rounds;
        return level;
    }

    // Seven stages: stage 1 has a match-3 level of three rounds, a
    // hidden-object level (no rounds) and a quest of one round; every other
    // stage one match-3 level of two rounds.
    void SevenStages()
    {
        // assign replaces the list from the previous loop pass, so each case starts from a fresh
        // seven-stage or two-stage list.
        info->stages.assign(kStageCount, LevelStage());
        info->stages[0].levels = { Level(LevelTypeMatch3, { "a", "b", "c" }), Level(LevelTypeISpy, {}),
            Level(LevelTypeBonus, { "q" }) };
        for (int s = 1; s < kStageCount; ++s) {
            info->stages[s].levels = { Level(LevelTypeMatch3, { "d", "e" }) };
        }
    }

    // A short list: two stages of one single-round level each.
    void TwoStages()
    {
        info->stages.assign(2, LevelStage());
        info->stages[0].levels = { Level(LevelTypeMatch3, { "a" }) };
        info->stages[1].levels = { Level(LevelTypeMatch3, { "b" }) };
    }

    LogLines log;
    std::unique_ptr<GameInfo> info = std::make_unique<GameInfo>();
};

// --- Completing a level ---------------------------------------------------------------

struct Position {
    // Gathers the six fields CompleteLevel moves, so that one EXPECT_EQ compares a whole case.
    // number is the round within the level, and maxStage and maxLevel mark the furthest point
    // reached.
    int stage;
    int level;
    int number;
    int cycle;
    int maxStage;
    int maxLevel;
};

bool operator==(const Position& a, const Position& b)
{
    return a.stage == b.stage && a.level == b.level && a.number == b.number && a.cycle == b.cycle
        && a.maxStage == b.maxStage && a.maxLevel == b.maxLevel;
}

// Lets a failed comparison print all six fields.
std::ostream& operator<<(std::ostream& out, const Position& p)
{
    return out << "stage " << p.stage << " level " << p.level << " number " << p.number << " cycle " << p.cycle
               << " maxStage " << p.maxStage << " maxLevel " << p.maxLevel;
}

TEST_F(GameProgressTest, CompleteLevelMovesByRoundLevelStageAndCycle)
{
    enum Lists { Seven, Two };
    const struct {
        const char* what;
        Lists lists;
        Position before;
        Position after;
        // True where exactly one log line is expected: the list lacks the stage or level, or the
        // stored stage lies past 7.
        bool logged;
    } cases[] = {
        { "a middle round only counts the round", Seven, { 1, 1, 2, 1, 1, 1 }, { 1, 1, 3, 1, 1, 1 }, false },
        { "the last round moves to the next level", Seven, { 1, 1, 3, 1, 1, 1 }, { 1, 2, 1, 1, 1, 2 }, false },
        { "a level without rounds is done at once", Seven, { 1, 2, 1, 1, 1, 2 }, { 1, 3, 1, 1, 1, 3 }, false },
        { "maxLevel rises only on maxStage", Seven, { 1, 1, 3, 1, 2, 1 }, { 1, 2, 1, 1, 2, 1 }, false },
        { "maxLevel never falls", Seven, { 1, 1, 3, 1, 1, 3 }, { 1, 2, 1, 1, 1, 3 }, false },
        { "the last level opens a new furthest stage", Seven, { 1, 3, 1, 1, 1, 3 }, { 2, 1, 1, 1, 2, 1 }, false },
        { "a stage reached before keeps the furthest point", Seven, { 2, 1, 2, 2, 5, 4 }, { 3, 1, 1, 2, 5, 4 },
            false },
        { "the end of stage 7 starts a new cycle", Seven, { 7, 1, 2, 1, 7, 1 }, { 1, 1, 1, 2, 7, 1 }, false },
        { "stage 0 does not move", Seven, { 0, 1, 1, 1, 0, 1 }, { 0, 1, 1, 1, 0, 1 }, false },
        { "a stage below 0 does not move", Seven, { -1, 2, 2, 1, 1, 1 }, { -1, 2, 2, 1, 1, 1 }, false },
        { "seven stages whatever the list holds", Two, { 2, 1, 1, 1, 2, 1 }, { 3, 1, 1, 1, 3, 1 }, false },
        { "a stage the list lacks has no levels", Two, { 3, 1, 1, 1, 3, 1 }, { 4, 1, 1, 1, 4, 1 }, true },
        { "a level the list lacks has no rounds", Seven, { 1, 9, 1, 1, 1, 9 }, { 2, 1, 1, 1, 2, 1 }, true },
        { "a stored stage past 7 wraps to a new cycle", Two, { 8, 1, 1, 1, 8, 1 }, { 1, 1, 1, 2, 8, 1 }, true },
        // Positions a script set at the int's end move on without overflow.
        { "a round at the int's end ends the level", Seven, { 1, 1, INT_MAX, 1, 1, 1 }, { 1, 2, 1, 1, 1, 2 },
            false },
        { "a level at the int's end ends the stage", Two, { 1, INT_MAX, INT_MAX, 1, 1, 1 }, { 2, 1, 1, 1, 2, 1 },
            true },
        { "a stage at the int's end ends the cycle", Two, { INT_MAX, 1, 1, 1, 1, 1 }, { 1, 1, 1, 2, 1, 1 }, true },
        { "a cycle at the int's end stays there", Seven, { 7, 1, 2, INT_MAX, 7, 1 }, { 1, 1, 1, INT_MAX, 7, 1 },
            false },
    };
    // Example: stage 1, level 1, round 3 is the last of rounds "a","b","c", so play moves to level
    // 2, round 1. Because stage 1 is also maxStage, maxLevel rises from 1 to 2. At stage 7, level
    // 1, round 2 of "d","e", the last level ends, so play goes to stage 1 of cycle 2 while
    // maxStage stays 7.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.lists == Seven) {
            SevenStages();
        } else {
            TwoStages();
        }
        // Ann's record carries over between cases, so every progress field is set again before
        // each call.
        PlayerInfo& p = Ann();
        p.stage = c.before.stage;
        p.level = c.before.level;
        p.number = c.before.number;
        p.cycle = c.before.cycle;
        p.maxStage = c.before.maxStage;
        p.maxLevel = c.before.maxLevel;
        // Set to "Match3" so that the "Map" checked afterwards is shown to come from
        // CompleteLevel.
        p.currentGameType = "Match3";
        // Drains earlier lines so that only those written by this call are counted.
        log.Take();

        info->CompleteLevel();

        EXPECT_EQ((Position { p.stage, p.level, p.number, p.cycle, p.maxStage, p.maxLevel }), c.after);
        EXPECT_EQ(p.currentGameType, "Map");
        EXPECT_EQ(log.Take().size(), c.logged ? 1u : 0u);
    }
}

TEST_F(GameProgressTest, ANewStageOrCycleSwitchesOnItsScreensaverBackground)
{
    SevenStages();
    // All backgrounds start off, so only the one CompleteLevel switches on shows.
    for (bool& enabled : info->ssOptions.backgroundEnabled) {
        enabled = false;
    }
    PlayerInfo& p = Ann();
    p.stage = 7;
    p.level = 1;
    p.number = 2;
    p.numShowSS = 4;
    // Round 2 of 2 at stage 7 ends the cycle and lands on stage 1. That switches on
    // backgroundEnabled[0] and sets numShowSS to 1.
    info->CompleteLevel();
    EXPECT_TRUE(info->ssOptions.backgroundEnabled[0]);
    EXPECT_EQ(p.numShowSS, 1);

    // A round within the stage switches nothing on.
    info->ssOptions.backgroundEnabled[0] = false;
    p.numShowSS = 4;
    // Now at stage 1, round 1 of 2, the call only counts the round, so neither the background nor
    // numShowSS changes.
    info->CompleteLevel();
    EXPECT_FALSE(info->ssOptions.backgroundEnabled[0]);
    EXPECT_EQ(p.numShowSS, 4);
}

TEST_F(GameProgressTest, CompleteLevelForgetsWhatTheLevelFound)
{
    SevenStages();
    PlayerInfo& p = Ann();
    // Stage 0 does not move, yet the finds and training flags below are still cleared.
    p.stage = 0;
    p.artefactsFound = { "A1" };
    p.elementsFound = { { "A1", 2 } };
    p.trainingElementsFound = { { "A2", 1 } };
    p.usedArtefacts = { "A3" };
    p.isTrainedISpy = p.isTrainedBonus = p.isTrainedBonusCrystal = true;
    info->CompleteLevel();
    EXPECT_TRUE(p.artefactsFound.empty());
    EXPECT_TRUE(p.elementsFound.empty());
    EXPECT_TRUE(p.trainingElementsFound.empty());
    EXPECT_TRUE(p.usedArtefacts.empty());
    EXPECT_FALSE(p.isTrainedISpy || p.isTrainedBonus || p.isTrainedBonusCrystal);
}

// --- New game and lost progress -------------------------------------------------------

TEST_F(GameProgressTest, StartNewGameResetsThePlayButKeepsMoneyFindsAndRecords)
{
    PlayerInfo& p = Ann();
    p.uid = 77;
    p.lives = 1;
    p.score = 900;
    p.money = 1234;
    p.stage = 5;
    p.level = 3;
    p.number = 2;
    p.cycle = 3;
    p.maxStage = 7;
    p.sunCollected = 40;
    p.difficultyLevel = 2.5f;
    p.shownHints = { "Tip1" };
    p.isArtefactSwapped = true;
    p.needShowMapAltarTip = false;
    p.needShowAltarTip = true;
    // Distinct non-zero counts per kind, so that the reset of each kind shows.
    for (int kind = 0; kind < BonusKindCount; ++kind) {
        p.bonusCounts[kind] = kind + 1;
        p.bonusBeforeStageCounts[kind] = 10 + kind;
    }
    p.artefactsFound = { "A1" };
    p.bonusLevelStats["BonusLevel_1_1"].numOfComplete = 2;

    info->StartNewGame();

    EXPECT_EQ(p.lives, 3);
    EXPECT_EQ(p.score, 0);
    // Only checks that the uid differs from 77, not what it becomes.
    EXPECT_NE(p.uid, 77);
    EXPECT_EQ(p.stage, 0);
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.number, 1);
    EXPECT_EQ(p.cycle, 1);
    EXPECT_EQ(p.maxStage, 0);
    EXPECT_EQ(p.sunCollected, 0);
    EXPECT_EQ(p.difficultyLevel, 0.0f);
    EXPECT_TRUE(p.shownHints.empty());
    EXPECT_FALSE(p.isArtefactSwapped);
    // Set again after the tips were cleared.
    EXPECT_TRUE(p.needShowMapAltarTip);
    EXPECT_FALSE(p.needShowAltarTip);
    for (int kind = 0; kind < BonusKindCount; ++kind) {
        EXPECT_EQ(p.bonusCounts[kind], 0) << kind;
        EXPECT_EQ(p.bonusBeforeStageCounts[kind], 0) << kind;
    }
    // Money, found artefacts and bonus-level records survive a new game.
    EXPECT_EQ(p.money, 1234);
    EXPECT_EQ(p.artefactsFound, Ids { "A1" });
    EXPECT_EQ(p.bonusLevelStats.at("BonusLevel_1_1").numOfComplete, 2);
}

TEST_F(GameProgressTest, KillProgressFallsBackToTheCurrentStage)
{
    const struct {
        int stage;
        // maxStage falls back to the current stage. A stored stage 9 is read as stage 1, so
        // maxStage becomes 1 while stage itself stays 9.
        int expectedMaxStage;
    } cases[] = { { 3, 3 }, { 0, 0 }, { 9, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        PlayerInfo& p = Ann();
        p.stage = c.stage;
        p.maxStage = 7;
        p.level = 4;
        p.sunCollected = 12;
        info->KillProgress();
        EXPECT_EQ(p.maxStage, c.expectedMaxStage);
        EXPECT_EQ(p.level, 1);
        EXPECT_EQ(p.sunCollected, 0);
        EXPECT_EQ(p.stage, c.stage);
    }
}

// --- Difficulty -------------------------------------------------------------------------

TEST_F(GameProgressTest, ChangeDifficultyLevelStepsByTheStagesThresholds)
{
    const struct {
        float percent;
        int stage;
        int cycle;
        float before;
        // Example at stage 1, cycle 1, from 0.0: 27.9% gives +0.35, 28% gives +0.2, 40% gives 0,
        // 65% gives -0.2 and 75% gives -0.35. So 28 is the first value of its band. From 6.9,
        // +0.35 stops at 7.0, and from -6.5 the result stops at -7.0.
        float after;
    } cases[] = {
        { 99.9f, 1, 1, 0.0f, -0.35f },
        { 27.9f, 1, 1, 0.0f, 0.35f },
        { 28.0f, 1, 1, 0.0f, 0.2f },
        { 40.0f, 1, 1, 0.0f, 0.0f },
        { 65.0f, 1, 1, 0.0f, -0.2f },
        { 75.0f, 1, 1, 0.0f, -0.35f },
        // A stored stage above 7 reads as stage 1.
        { 30.0f, 8, 1, 0.0f, 0.2f },
        { 54.0f, 5, 1, 0.0f, 0.35f },
        { 54.0f, 4, 1, 0.0f, 0.2f },
        { 87.0f, 3, 1, 0.0f, -0.35f },
        { 10.0f, 1, 1, 6.9f, 7.0f },
        { 100.0f, 1, 1, 2.0f, 1.0f },
        { 250.0f, 4, 2, -6.5f, -7.0f },
        // In the first cycle stage 0 has no thresholds; later it takes the
        // row of the stages up to 5.
        { 10.0f, 0, 1, 1.0f, 1.0f },
        { 10.0f, 0, 2, 1.0f, 1.35f },
        { 54.0f, 5, 2, 0.0f, 0.2f },
        { 65.0f, 6, 2, 0.0f, 0.2f },
        { 92.0f, 7, 3, 0.0f, -0.2f },
        // A cycle below 1 plays as the first.
        { 50.0f, 2, 0, 0.0f, 0.2f },
        { 10.0f, 0, -3, 1.0f, 1.0f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << "% stage " << c.stage << " cycle " << c.cycle);
        PlayerInfo& p = Ann();
        p.stage = c.stage;
        p.cycle = c.cycle;
        p.difficultyLevel = c.before;
        info->ChangeDifficultyLevel(c.percent);
        // Float sums such as 0.0f + 0.35f are not exact, hence the tolerance.
        EXPECT_NEAR(p.difficultyLevel, c.after, 1e-5f);
    }
}

// --- Bonus-level records ----------------------------------------------------------------

class BonusLevelRecordTest : public GameProgressTest {
protected:
    void SetUp() override
    {
        GameProgressTest::SetUp();
        info->bonusBoxes.assign(2, LevelStage());
        // Box 1 holds the ids "b1" and "b2", which the bonus tests count as its two levels. Box 2
        // holds one.
        info->bonusBoxes[0].levels = { Level(LevelTypeMatch3, { "b1", "b2" }) };
        info->bonusBoxes[1].levels = { Level(LevelTypeMatch3, { "c1" }) };
        PlayerInfo& p = Ann();
        p.openingBonusBox = 1;
        p.showOpeningBox = true;
        p.showNewArtefact = true;
        p.bonusStage = 1;
        // bonusStage and bonusLevel name the level whose result SetBonusLevelResult records, here
        // under "BonusLevel_1_1".
        p.bonusLevel = 1;
    }
    // at() throws on a missing key, so an unfiled record fails the test.
    const BonusLevelStat& Record(const std::string& key) { return Ann().bonusLevelStats.at(key); }
};

TEST_F(BonusLevelRecordTest, ARepeatKeepsTheBestTimeAndMoneyAndOpensNothing)
{
    PlayerInfo& p = Ann();
    // Losses count until a completion, which sets them back to 0.
    info->AddBonusLevelLose(1, 1);
    info->AddBonusLevelLose(1, 1);
    EXPECT_EQ(info->GetBonusLevelLoses(1, 1), 2);
    EXPECT_FALSE(info->IsBonusLevelComplete(1, 1));
    EXPECT_EQ(info->GetBonusLevelCollectedBonuses(), "");

    // Only the first completion of a level raises numOfCompleteLevels. The repeat below leaves it
    // at 1.
    info->SetBonusLevelResult(50.0f, 100, "Bomb");
    EXPECT_TRUE(info->IsBonusLevelComplete(1, 1));
    EXPECT_EQ(info->GetBonusLevelLoses(1, 1), 0);
    EXPECT_EQ(p.numOfCompleteLevels, 1);
    // One of the box's two levels: the box stays.
    EXPECT_EQ(p.openingBonusBox, 1);
    EXPECT_TRUE(p.showOpeningBox);
    EXPECT_TRUE(p.showNewArtefact);

    info->AddBonusLevelLose(1, 1);
    // The slower 60 loses to the kept 50, the higher money 150 replaces 100, and collectedBonuses
    // takes the latest "Time".
    info->SetBonusLevelResult(60.0f, 150, "Time");
    const BonusLevelStat& record = Record("BonusLevel_1_1");
    EXPECT_EQ(record.time, 50.0f);
    EXPECT_EQ(record.money, 150);
    EXPECT_EQ(record.collectedBonuses, "Time");
    EXPECT_EQ(record.numOfComplete, 2);
    EXPECT_EQ(record.numOfLose, 0);
    EXPECT_EQ(info->GetBonusLevelTime(1, 1), 50.0f);
    EXPECT_EQ(info->GetBonusLevelCollectedBonuses(), "Time");
    EXPECT_EQ(p.numOfCompleteLevels, 1);
    EXPECT_EQ(p.openingBonusBox, 1);

    // A faster and poorer repeat keeps the money and takes the time.
    info->SetBonusLevelResult(40.0f, 20, "");
    EXPECT_EQ(Record("BonusLevel_1_1").time, 40.0f);
    EXPECT_EQ(Record("BonusLevel_1_1").money, 150);
}

TEST_F(BonusLevelRecordTest, TheLastLevelOfABoxOpensTheNextBox)
{
    PlayerInfo& p = Ann();
    info->SetBonusLevelResult(50.0f, 100, "");
    p.bonusLevel = 2;
    // Finishing the box's second level opens box 2 and clears both show flags.
    info->SetBonusLevelResult(30.0f, 80, "Flash");
    EXPECT_EQ(p.numOfCompleteLevels, 2);
    EXPECT_EQ(p.openingBonusBox, 2);
    EXPECT_FALSE(p.showOpeningBox);
    EXPECT_FALSE(p.showNewArtefact);
    EXPECT_EQ(Record("BonusLevel_1_2").collectedBonuses, "Flash");
}

TEST_F(BonusLevelRecordTest, AResultOutsideTheBoxesOpensNoBox)
{
    PlayerInfo& p = Ann();
    // Bonus stage 5 lies past the two boxes. The result is still recorded and counted, no box
    // opens, and one line is logged.
    p.bonusStage = 5;
    p.bonusLevel = 1;
    log.Take();
    info->SetBonusLevelResult(10.0f, 5, "");
    EXPECT_TRUE(info->IsBonusLevelComplete(5, 1));
    EXPECT_EQ(p.numOfCompleteLevels, 1);
    EXPECT_EQ(p.openingBonusBox, 1);
    EXPECT_TRUE(p.showNewArtefact);
    EXPECT_EQ(log.Take().size(), 1u);
}

TEST_F(BonusLevelRecordTest, ReadingANeverPlayedLevelFilesAnEmptyRecordThatIsSaved)
{
    // Reading a never-played level files an empty record under its key, as GetBonusLevelTime(2,4)
    // does for its own key.
    EXPECT_FALSE(info->IsBonusLevelComplete(2, 3));
    EXPECT_EQ(info->GetBonusLevelTime(2, 4), 0.0f);
    const BonusLevelStat& record = Record("BonusLevel_2_3");
    EXPECT_EQ(record.time, 0.0f);
    EXPECT_EQ(record.money, 0);
    EXPECT_EQ(record.numOfComplete, 0);
    EXPECT_EQ(record.numOfLose, 0);
    EXPECT_EQ(record.collectedBonuses, "");
    EXPECT_EQ(Ann().bonusLevelStats.count("BonusLevel_2_4"), 1u);

    // A time noted without a completion does not count.
    Ann().bonusLevelStats["BonusLevel_2_3"].time = 12.0f;
    // A noted time counts only once the level is complete, so 12.0 still reads as 0.
    EXPECT_EQ(info->GetBonusLevelTime(2, 3), 0.0f);

    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* element = doc.NewElement("Player");
    doc.InsertEndChild(element);
    // The round trip through Write and Read keeps the empty records that the reads filed.
    Ann().Write(element, StatLogSettings());
    PlayerInfo back("Ann");
    back.Read(element, StatLogSettings());
    EXPECT_EQ(back.bonusLevelStats.count("BonusLevel_2_3"), 1u);
    EXPECT_EQ(back.bonusLevelStats.count("BonusLevel_2_4"), 1u);
}

TEST_F(GameProgressTest, TheCampaignFlagsAreThePlayers)
{
    // The campaign flags live on the active player's record, as the checks on Ann below show.
    info->SetNewMainGame(true);
    info->SetNewQirGame(false);
    EXPECT_TRUE(Ann().mainGameIsStarted);
    EXPECT_TRUE(info->GetNewMainGame());
    EXPECT_FALSE(info->GetNewQirGame());
    info->SetNewQirGame(true);
    EXPECT_TRUE(Ann().qirGameIsStarted);
    EXPECT_TRUE(info->GetNewQirGame());
}

} // namespace
