/*
 * Runs the board rules with a PlayerMatch3State tied to a GameInfo, so match counts, score, tiles
 * and the bonus-chip chance use the active player's record. Two players are added; the tests
 * expect Bo's record to change and Ann's to stay at zero. The fixture's members are declared so
 * that info, state, actions, effects and random exist before board takes references to them.
 */
#include "match3/match3_game_state.h"
#include "state/game_info.h"
#include "tests/match3/match3_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The rules on a board whose game state is the active player's record.
class PlayerMatch3StateTest : public ::testing::Test {
protected:
    PlayerMatch3StateTest()
    {
        match3test::PrepareBoard(board, random);
        EXPECT_TRUE(info->AddNewPlayer("Ann"));
        EXPECT_TRUE(info->AddNewPlayer("Bo"));
    }

    void Build(const std::vector<std::string>& rows) { match3test::BuildBoard(board, rows); }

    PlayerInfo& Record(const std::string& name) { return info->profiles.at(name); }

    std::unique_ptr<GameInfo> info = std::make_unique<GameInfo>();
    // Declared after info, since it is built from *info.
    PlayerMatch3State state { *info };
    TimedActionQueue actions;
    match3test::RecordingEffects effects;
    match3test::ScriptedRandom random;
    match3test::RecordingBoard board { actions, state, effects };
};

TEST_F(PlayerMatch3StateTest, MatchesScoreAndTilesGoToTheActivePlayer)
{
    // The level's starting score of 1000 is part of Bo's 1190.
    board.scoreDisplay.target = 1000.0f;
    Build({ "1 2 1 2 1 2 1 2", "0 0 0 0 0 0 0 1", "2 2 2 1 2 1 2 1" });
    ASSERT_TRUE(board.FindMatches());
    // Seven of kind 0 (a super match) and three of kind 2: two matches,
    // 175 + 15 points on top of the score the level started from.
    EXPECT_EQ(Record("Bo").numMatches, 2);
    EXPECT_EQ(Record("Bo").numSuperMatch, 1);
    EXPECT_EQ(Record("Bo").score, 1190);
    // Tiles are credited only as dying chips finish: 7 + 3 = 10 after at most 200 frames.
    for (int frame = 0; frame < 200 && !board.dyingChips.empty(); ++frame) {
        board.UpdateDyingChips(1.0f / 32.0f);
    }
    EXPECT_TRUE(board.dyingChips.empty());
    EXPECT_EQ(Record("Bo").tiles, 10);
    EXPECT_EQ(Record("Bo").localTiles, 0);
    EXPECT_EQ(Record("Ann").numMatches, 0);
    EXPECT_EQ(Record("Ann").score, 0);
    EXPECT_EQ(Record("Ann").tiles, 0);
}

TEST_F(PlayerMatch3StateTest, SecondCampaignReadsTheStockAndTheCoinsAndKeepsTheScore)
{
    board.shared.secondCampaign = true;
    board.bonusChipChance = 0.01f;
    board.bonusFactors = { 0, 0, 0, 0, 0, 2, 3, 4, 5, 1, 1, 1 };
    Build({ "_", "0" });
    Record("Bo").money = 500;
    for (int kind = 0; kind < 4; ++kind) {
        info->setBonusQirCount(kind, 1);
    }
    // Four bonuses held and fewer than 1000 coins: the chance doubles.
    random.floats = { 0.019f, 0.0f };
    board.FallAndRefill();
    EXPECT_EQ(board.ChipAt(0, 1)->kind, ChipMoneyBag);

    board.cells[0][1].chip.reset();
    // Cleared so the second refill is judged on the chance alone.
    board.bonusChipCooldown = 0.0f;
    Record("Bo").money = 20000;
    // With 20000 coins, a draw of 0.049 still yields a money bag.
    random.floats = { 0.049f, 0.0f };
    board.FallAndRefill();
    EXPECT_EQ(board.ChipAt(0, 1)->kind, ChipMoneyBag);

    Record("Bo").score = 300;
    // In the second campaign AddScore leaves the record's score unchanged.
    board.AddScore(40);
    EXPECT_EQ(Record("Bo").score, 300);
    board.cells[0][0].chip->Break(false, 0.0f, 0, 0, false);
    board.dyingChips.push_back(std::move(board.cells[0][0].chip));
    // Unlike the first test, the broken chip also counts toward localTiles.
    board.UpdateDyingChips(1.0f);
    EXPECT_EQ(Record("Bo").tiles, 1);
    EXPECT_EQ(Record("Bo").localTiles, 1);
}

} // namespace
