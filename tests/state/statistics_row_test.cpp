/*
 * Tests the statistics rows, which map column names to text values. GameInfo fills level rows from
 * the active player and the stage data, and keeps a row of actions per profile. The tests check
 * that copies of a row share one store of values, how AddValue reads the old text, and which
 * columns new level and action rows start with. They also check how the level number is computed,
 * including a clamp at the int's end, that starting rows gives each profile a row filled from the
 * active player, and that later updates go to the last rows started.
 */
#include "state/game_info.h"
#include "state/statistics_row.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::string>;

// A copy shares the values, so a value set through the copy is read through the original. Reading
// a column never set returns "" and also creates it, which is why the copy then holds "never".
TEST(StatisticsRowTest, CopiesShareTheValuesAndAColumnReadBeforeItIsSetExistsFromThen)
{
    StatisticsRow row;
    StatisticsRow copy = row;
    copy.SetValue("Sun", "12");
    EXPECT_EQ(row.GetValue("Sun"), "12");

    EXPECT_EQ(row.GetValue("never"), "");
    EXPECT_EQ(copy.GetValues().count("never"), 1u);
}

// AddValue reads the leading number of the old text, or 0 where there is none, and adds one. So
// "41" gives "42", "-2" gives "-1", "7 apples" gives "8", and "x" and "" both count as 0.
TEST(StatisticsRowTest, AddingCountsTheTextsNumberAndANonNumberAsZero)
{
    const struct {
        const char* before; // null: the column was never set
        int additions;
        const char* after;
    } cases[] = {
        { nullptr, 3, "3" },
        { "0", 3, "3" },
        { "x", 1, "1" },
        { "41", 1, "42" },
        { "-2", 1, "-1" },
        { "7 apples", 1, "8" },
        { "", 2, "2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before != nullptr ? c.before : "(unset)");
        StatisticsRow row;
        if (c.before != nullptr) {
            row.SetValue("gB", c.before);
        }
        for (int i = 0; i < c.additions; ++i) {
            row.AddValue("gB");
        }
        EXPECT_EQ(row.GetValue("gB"), c.after);
    }
}

TEST(StatisticsRowTest, ANewActionRowHasItsSevenColumnsAtZero)
{
    StatisticsRow row;
    row.ResetActions();
    // The whole map is compared, so the row must hold exactly these seven columns at "0".
    const std::map<std::string, std::string> expected
        = { { "AMenu", "0" }, { "AMap", "0" }, { "SkipIntro", "0" }, { "ScreenSaver", "0" },
              { "SkipScene1", "0" }, { "SkipScene2", "0" }, { "SkipScene3", "0" } };
    EXPECT_EQ(row.GetValues(), expected);
}

// A game state with the campaign's third stage: level 1 of two rounds, then
// level 2 of three.
class LevelRowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the third stage, index 2, has levels here; its two levels of two and three rounds
        // drive the level numbers below.
        info->stages.resize(3);
        LevelInfo first;
        first.type = LevelTypeMatch3;
        first.levelIds = { "s3l1a", "s3l1b" };
        LevelInfo second;
        second.type = LevelTypeMatch3;
        second.levelIds = { "s3l2a", "s3l2b", "s3l2c" };
        info->stages[2].levels = { first, second };
    }

    PlayerInfo& Profile(const std::string& name)
    {
        info->profiles.emplace(name, PlayerInfo(name));
        info->ResetPlayerLookup();
        return info->profiles.at(name);
    }

    std::unique_ptr<GameInfo> info = std::make_unique<GameInfo>();
};

TEST_F(LevelRowTest, ANewLevelRowHoldsEveryColumnWithItsFirstValue)
{
    // Sixty-one seconds round to 1 minute, and stage 3, level 2, round 1 is level 19. Name is
    // level 2's first id. Dif keeps six significant digits, and a timeToLevel of 95.9 is cut to
    // 95. The bonus counts land as Bomb in B, Flash in L, Time in T and Swaper in S.
    PlayerInfo& p = Profile("Ann");
    info->activePlayerName = "Ann";
    p.stage = 3;
    p.level = 2;
    p.number = 1;
    p.totalTime = 61.0f;
    p.lives = 2;
    p.difficultyLevel = 1.23456789f;
    p.timeToLevel = 95.9f;
    p.bonusCounts[BonusFlash] = 4;
    p.bonusCounts[BonusBomb] = 5;
    p.bonusCounts[BonusSwaper] = 6;
    p.bonusCounts[BonusTime] = 7;
    p.hintsEnabled = false;

    StatisticsRow row;
    row.FillLevel(*info);
    std::map<std::string, std::string> expected = {
        { "playT", "1" },
        { "Lvl", "19" },
        { "Name", "s3l2a" },
        { "Live", "2" },
        { "LiveL", "0" },
        { "Dif", "1.23457" },
        { "Time", "0" },
        { "DTime", "95" },
        { "RealT", "0" },
        { "RT%", "0" },
        { "Sun", "0" },
        { "SunU", "0" },
        { "B", "5" },
        { "L", "4" },
        { "T", "7" },
        { "S", "6" },
        { " ", " " },
        { "Complete", "0" },
        { "Tip", "0" },
        { "scoreBonus", "0" },
        { "levelBonus", "0" },
        { "iceLockDestroy", "0" },
    };
    for (const char* zero : { "gB", "gL", "gT", "gS", "gC", "uB", "uL", "uT", "uS", "cB", "cL", "cT", "cS",
             "cH", "F3", "F4", "F5", "F6", "F7", "F8", "F>" }) {
        expected[zero] = "0";
    }
    EXPECT_EQ(row.GetValues(), expected);

    p.hintsEnabled = true;
    StatisticsRow withTips;
    withTips.FillLevel(*info);
    EXPECT_EQ(withTips.GetValue("Tip"), "1");
}

TEST_F(LevelRowTest, MinutesPlayedAreRoundedHalfAwayFromZero)
{
    const struct {
        float seconds;
        const char* minutes;
    } cases[]
        = { { 0.0f, "0" }, { 29.0f, "0" }, { 30.0f, "1" }, { 89.0f, "1" }, { 90.0f, "2" }, { 150.0f, "3" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // No profile is active, so FillLevel reads the default player.
        info->defaultPlayer.totalTime = c.seconds;
        StatisticsRow row;
        row.FillLevel(*info);
        EXPECT_EQ(row.GetValue("playT"), c.minutes);
    }
}

TEST_F(LevelRowTest, TheLevelNumberAddsTheStagesBeforeWithoutWrapping)
{
    // Stage 3 begins at 17 = 16 + 1, and level 2 adds level 1's two rounds, giving 19 and 21.
    // Stage 2 adds 6, as round 2 gives 8, so 2147483640 gives 2147483646. Adding 18 to the int's
    // maximum stays at the maximum instead of wrapping.
    const struct {
        int stage;
        int level;
        int number;
        int expected;
    } cases[] = {
        { 1, 1, 1, 1 }, { 2, 1, 2, 8 }, { 3, 1, 1, 17 }, { 3, 2, 1, 19 }, // level 1 of stage 3 has two rounds
        { 3, 2, 3, 21 }, { 7, 1, 1, 57 }, // stage 7 has no levels here: the round is the number
        { 9, 1, 1, 1 }, // a stage past the last reads as stage 1
        // A number a script set at the int's end: the round and the level
        // number stay there.
        { 3, 2, 2147483647, 2147483647 }, { 2, 1, 2147483640, 2147483646 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage << "/" << c.level << "/" << c.number);
        info->defaultPlayer.stage = c.stage;
        info->defaultPlayer.level = c.level;
        info->defaultPlayer.number = c.number;
        StatisticsRow row;
        row.FillLevel(*info);
        EXPECT_EQ(row.GetValue("Lvl"), std::to_string(c.expected));
    }
}

TEST_F(LevelRowTest, EveryProfileGetsARowFilledFromTheActivePlayer)
{
    // Bo is active, so both profiles' rows carry Bo's 5 lives, bomb count 9 and stage 3's level
    // 17, never Ann's values; the default player gets no rows.
    PlayerInfo& ann = Profile("Ann");
    PlayerInfo& bo = Profile("Bo");
    ann.lives = 1;
    ann.stage = 1;
    bo.lives = 5;
    bo.stage = 3;
    bo.bonusCounts[BonusBomb] = 9;
    info->activePlayerName = "Bo";

    info->StartLevelRows();
    info->StartActionRows();
    for (PlayerInfo* p : { &ann, &bo }) {
        SCOPED_TRACE(p->name);
        ASSERT_EQ(p->levelRows.size(), 1u);
        ASSERT_EQ(p->actionRows.size(), 1u);
        EXPECT_EQ(p->levelRows[0].GetValue("Live"), "5");
        EXPECT_EQ(p->levelRows[0].GetValue("B"), "9");
        EXPECT_EQ(p->levelRows[0].GetValue("Lvl"), "17");
        EXPECT_EQ(p->actionRows[0].GetValue("AMenu"), "0");
    }
    EXPECT_TRUE(info->defaultPlayer.levelRows.empty()) << "the default record is no profile";
}

TEST_F(LevelRowTest, TheAltarStartsNoLevelRowAndTheCurrentRowStaysThePreviousOne)
{
    // A row is started at stage 3 and given a value. At stage 0, neither StartLevelRow nor
    // StartLevelRows adds a row, so the current row is still the stage 3 one that holds
    // levelMoney.
    PlayerInfo& p = Profile("Ann");
    info->activePlayerName = "Ann";
    p.stage = 3;
    info->StartLevelRow();
    info->SetLevelStatValue("levelMoney", "30");

    p.stage = 0; // the altar
    info->StartLevelRow();
    info->StartLevelRows();
    ASSERT_EQ(p.levelRows.size(), 1u);
    EXPECT_EQ(info->GetLevelStatValue("levelMoney"), "30");

    // The action rows do not care where the player is.
    info->StartActionRows();
    EXPECT_EQ(p.actionRows.size(), 1u);
}

TEST_F(LevelRowTest, TheActivePlayersCurrentRowsAreTheLastStarted)
{
    // Of two level rows started, increments reach only the second. A column set to "x" and then
    // incremented reads "1", and a column never set reads empty.
    PlayerInfo& p = Profile("Ann");
    info->activePlayerName = "Ann";
    p.stage = 3;
    info->StartLevelRow();
    info->StartLevelRow();
    info->StartActionRows();
    for (int i = 0; i < 3; ++i) {
        info->IncLevelStat("gB");
    }
    info->SetLevelStatValue("x", "x");
    info->IncLevelStat("x");
    info->SetActionStatValue("SkipIntro", "1");
    info->AddActionStat("AMap");
    info->AddActionStat("AMap");

    ASSERT_EQ(p.levelRows.size(), 2u);
    EXPECT_EQ(p.levelRows[1].GetValue("gB"), "3");
    EXPECT_EQ(p.levelRows[0].GetValue("gB"), "0");
    EXPECT_EQ(info->GetLevelStatValue("gB"), "3");
    EXPECT_EQ(info->GetLevelStatValue("x"), "1");
    EXPECT_EQ(info->GetLevelStatValue("never set"), "");
    EXPECT_EQ(p.actionRows.back().GetValue("SkipIntro"), "1");
    EXPECT_EQ(p.actionRows.back().GetValue("AMap"), "2");
}

TEST_F(LevelRowTest, WithoutACurrentRowNothingChangesAndValuesReadEmpty)
{
    // Before any row is started, sets and increments are dropped, reads give "", and no row is
    // created.
    PlayerInfo& p = Profile("Ann");
    info->activePlayerName = "Ann";
    info->SetLevelStatValue("Sun", "4");
    info->IncLevelStat("gB");
    info->SetActionStatValue("AMenu", "1");
    info->AddActionStat("AMenu");
    EXPECT_EQ(info->GetLevelStatValue("Sun"), "");
    EXPECT_TRUE(p.levelRows.empty());
    EXPECT_TRUE(p.actionRows.empty());
}

TEST_F(LevelRowTest, ACopiedRecordSharesItsRowsWithTheOriginal)
{
    // Copying a PlayerInfo copies rows that share their values, so an increment made through the
    // game state shows in the copy's last row.
    PlayerInfo& p = Profile("Ann");
    info->activePlayerName = "Ann";
    p.stage = 3;
    info->StartLevelRow();
    const PlayerInfo copy = p;
    info->IncLevelStat("gC");
    EXPECT_EQ(copy.levelRows.back().GetValues().at("gC"), "1");
}

} // namespace
