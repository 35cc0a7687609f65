/*
 * Tests the match-3 board's refill step: FallAndRefill moving chips down into emptied cells and
 * spawning new ones, DropOutBottom taking special chips off the bottom row, the bonus-chip chance
 * and its cooldown, RemoveInitialRuns, FindKindIndex and HopAboveHoles. Each test builds a board
 * from text rows with BoardTest's Build, the first string being the top row. It scripts the random
 * source by filling random.ints and random.floats, and reads the result back with Rows, At, ChipAt
 * and TokenOf. Tests that loop over cases call ReleaseCells before each Build so that no case's
 * cells carry into the next.
 */
#include "tests/match3/match3_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using match3test::BoardTest;

using Match3RefillTest = BoardTest;

// Compares board rows with expected ones in which "*" stands for any chip.
::testing::AssertionResult RowsMatch(const std::vector<std::string>& actual, const std::vector<std::string>& expected)
{
    // A difference in row count fails at once, and the loop stops at the first row that differs.
    bool same = actual.size() == expected.size();
    for (size_t i = 0; same && i < actual.size(); ++i) {
        // "*" accepts any token except "_" (an empty playable cell), "." (outside the field) and
        // "#" (a block), so it matches only a cell that holds a chip.
        same = expected[i] == "*" ? actual[i] != "_" && actual[i] != "." && actual[i] != "#" : actual[i] == expected[i];
    }
    if (same) {
        return ::testing::AssertionSuccess();
    }
    // The failure message lists every actual row in brackets, top row first.
    std::string text;
    for (const std::string& row : actual) {
        text += "[" + row + "] ";
    }
    return ::testing::AssertionFailure() << "rows " << text;
}

// A column of kinds 0, 1, 2, 0, 1, 2 ... from the bottom: no runs.
std::vector<std::string> StripedColumn(int height)
{
    std::vector<std::string> rows;
    // Rows are pushed from the top down while the kind follows the bottom-based index, so row 0
    // has kind 0; with a height of 11 the top row has kind 10 % 3 = 1.
    for (int row = height - 1; row >= 0; --row) {
        rows.push_back(std::to_string(row % 3));
    }
    return rows;
}

TEST_F(Match3RefillTest, ChipsAboveThreeEmptiedCellsFallInTurnAndThreeNewChipsFollow)
{
    Build(StripedColumn(11));
    // Rows 3 to 10 keep their chip pointers so that the test can check that the same chips moved
    // down rather than being replaced.
    std::vector<Chip*> above;
    for (int row = 3; row < 11; ++row) {
        above.push_back(board.ChipAt(0, row));
    }
    for (int row = 0; row < 3; ++row) {
        board.cells[0][row].chip.reset();
    }
    // The new chips take these kinds bottom up: row 8 gets 2, row 9 gets 0 and row 10 gets 1,
    // which the final Rows check confirms.
    random.ints = { 2, 0, 1 };

    board.FallAndRefill();

    for (int row = 0; row < 8; ++row) {
        Chip& chip = At(0, row);
        EXPECT_EQ(&chip, above[static_cast<size_t>(row)]) << "row " << row;
        // Each old chip drops three cells of 40, so it starts drawn 120 above its new cell, and
        // its start is delayed 0.05 more per row: row 0 at 0 and row 7 at -0.35.
        EXPECT_EQ(chip.state, Chip::Falling);
        EXPECT_FLOAT_EQ(chip.offset.y, 120.0f);
        EXPECT_FLOAT_EQ(chip.fallTime, -0.05f * static_cast<float>(row)) << "row " << row;
    }
    // The new chips start at the column's top edge, 40 apart, all after the
    // last moved chip's delay.
    for (int row = 8; row < 11; ++row) {
        Chip& chip = At(0, row);
        // The column's top edge is 11 × 40 = 440; -0.4 is one 0.05 step after row 7's -0.35, and
        // each new chip starts invisible at alpha 0.
        EXPECT_FLOAT_EQ(chip.GetPosition().y, 440.0f + 40.0f * static_cast<float>(row - 8));
        EXPECT_FLOAT_EQ(chip.fallTime, -0.4f);
        EXPECT_FLOAT_EQ(chip.alpha, 0.0f);
    }
    EXPECT_EQ(At(0, 8).kind, 2);
    // The spawn height ends one chip above the last new one: 440 + 3 × 40 = 560.
    EXPECT_FLOAT_EQ(board.shared.columnSpawnY[0], 560.0f);

    // Three seconds is enough for every chip to land, after which each one sits idle at 40 × row.
    MoveChips(3.0f);
    EXPECT_EQ(Rows(1, 11), std::vector<std::string>({ "1", "0", "2", "1", "0", "2", "1", "0", "2", "1", "0" }));
    for (int row = 0; row < 11; ++row) {
        EXPECT_EQ(At(0, row).state, Chip::Idle);
        EXPECT_EQ(At(0, row).GetPosition(), FPoint(0.0f, 40.0f * static_cast<float>(row)));
    }
}

TEST_F(Match3RefillTest, IceHoldsItsChipAndEverythingAboveIt)
{
    struct Case {
        const char* cover;
        std::vector<std::string> after;
    };
    // "*": a new chip of any kind.
    const Case cases[] = {
        { "", { "*", "2", "1", "0" } },
        { "-", { "*", "2", "1", "0-" } },
        { "+", { "*", "2", "1", "0+" } },
        { "z", { "2", "1", "0z", "_" } },
        { "x", { "2", "1", "0x", "_" } },
    };
    // The covers "-" and "+" travel down with their chip, while "z" and "x" keep the chip in
    // place, so the bottom cell stays empty and nothing new is spawned.
    for (const Case& c : cases) {
        board.ReleaseCells();
        Build({ "2", "1", std::string("0") + c.cover, "_" });
        board.FallAndRefill();
        EXPECT_TRUE(RowsMatch(Rows(1, 4), c.after)) << "cover '" << c.cover << "'";
    }
}

TEST_F(Match3RefillTest, SearchStopsAtBlocksAndEmptyingCellsButPassesCellsOutsideTheField)
{
    struct Case {
        const char* what;
        std::vector<std::string> before;
        std::vector<std::string> after;
        float emptyingRow1;
    };
    // Only the block stops the fall; a cell outside the field is skipped over, and the chip lands
    // in the playable cell beneath it.
    const Case cases[] = {
        { "a block over an empty cell", { "1", "#", "_" }, { "1", "#", "_" }, 0.0f },
        { "a block over two empty cells", { "1", "#", "_", "_" }, { "1", "#", "_", "_" }, 0.0f },
        { "a gap outside the field", { "1", ".", "_" }, { "*", ".", "1" }, 0.0f },
        { "a cell still emptying", { "1", "_", "_" }, { "1", "_", "_" }, 0.1f },
    };
    for (const Case& c : cases) {
        board.ReleaseCells();
        Build(c.before);
        // Only the last case gives row 1 a removal delay, which leaves both the chip above it and
        // the empty cell below it untouched.
        board.cells[0][1].removalDelay = c.emptyingRow1;
        board.FallAndRefill();
        MoveChips(2.0f);
        EXPECT_TRUE(RowsMatch(Rows(1, static_cast<int>(c.before.size())), c.after)) << c.what;
    }
}

TEST_F(Match3RefillTest, ChipFallingForMoreThanATenthIsLeftToFinishItsFall)
{
    const float fallTimes[] = { 0.05f, 0.1f, 0.2f };
    for (float fallTime : fallTimes) {
        board.ReleaseCells();
        Build({ "1", "_" });
        Chip& chip = At(0, 1);
        chip.state = Chip::Falling;
        chip.fallTime = fallTime;
        board.FallAndRefill();
        // A chip that has been falling for up to 0.1 is still moved down into row 0; at 0.2 it
        // stays where it is.
        EXPECT_EQ(board.ChipAt(0, 0) == &chip, fallTime <= 0.1f) << "falling for " << fallTime;
    }
}

TEST_F(Match3RefillTest, SpawnHeightIsTheColumnTopOrTheLastChipsDrawnTop)
{
    Build({
        "1 . _",
        "0 . 1",
        "1 . 0",
    });
    // This turns column 2's empty top cell into a block, so that column has no empty cell to
    // refill.
    board.cells[2][2].state = CellBlock;
    board.shared.columnSpawnY[1] = 777.0f;
    At(0, 2).offset.y = 100.0f;

    board.FallAndRefill();
    // Column 0's top chip sits at 2 × 40 = 80 and is drawn 100 higher, so its drawn top is 80 +
    // 100 + 40 = 220. Column 1, which lies entirely outside the field, keeps its 777, and column 2
    // gets its top edge, 3 × 40 = 120.
    EXPECT_FLOAT_EQ(board.shared.columnSpawnY[0], 80.0f + 100.0f + 40.0f);
    EXPECT_FLOAT_EQ(board.shared.columnSpawnY[1], 777.0f);
    EXPECT_FLOAT_EQ(board.shared.columnSpawnY[2], 120.0f);
}

TEST_F(Match3RefillTest, SpecialChipsAtTheBottomLeaveAndColourChipsKeepThemIn)
{
    struct Case {
        const char* what;
        std::vector<std::string> before;
        std::vector<std::string> after;
        std::vector<int> takenOff;
        size_t thrownOut;
    };
    // Read bottom up, special chips leave from the bottom until a colour chip, a block or an empty
    // cell is reached. Debris above them is thrown out into dyingChips, takenOff records the kinds
    // of the other chips bottom first ("L" Flash, "T" Time, "A2" -12), and cells outside the field
    // are passed over.
    const Case cases[] = {
        { "debris and a bonus chip", { "3", "M", "B" }, { "3", "_", "_" }, { ChipBomb }, 1 },
        { "a colour chip under them", { "B", "M", "3" }, { "B", "M", "3" }, {}, 0 },
        { "a colour chip between", { "M", "3", "$" }, { "M", "3", "_" }, { ChipMoneyBag }, 0 },
        { "pieces and bonus chips", { "A2", "T", "L" }, { "_", "_", "_" }, { ChipFlash, ChipTime, -12 }, 0 },
        { "below the field", { "R", ".", "." }, { "_", ".", "." }, { ChipSwaper }, 0 },
        { "a block", { "R", "#" }, { "R", "#" }, {}, 0 },
        { "an empty cell", { "R", "_" }, { "R", "_" }, {}, 0 },
    };
    for (const Case& c : cases) {
        board.ReleaseCells();
        board.takenOff.clear();
        Build(c.before);
        const int height = static_cast<int>(c.before.size());
        // DropOutBottom reports true exactly when some chip left the board, either taken off or
        // thrown out.
        EXPECT_EQ(board.DropOutBottom(), !c.takenOff.empty() || c.thrownOut > 0) << c.what;
        EXPECT_EQ(Rows(1, height), c.after) << c.what;
        EXPECT_EQ(board.takenOff, c.takenOff) << c.what;
        EXPECT_EQ(board.dyingChips.size(), c.thrownOut) << c.what;
        for (int row = 0; row < height; ++row) {
            // The case rows are written top first, so height - 1 - row finds the bottom-based row;
            // every cell whose chip left gets a removal delay of 0.1.
            const bool left = c.before[static_cast<size_t>(height - 1 - row)] != c.after[static_cast<size_t>(height - 1 - row)];
            EXPECT_FLOAT_EQ(board.cells[0][row].removalDelay, left ? 0.1f : 0.0f) << c.what << ", row " << row;
        }
        for (const auto& chip : board.dyingChips) {
            EXPECT_EQ(chip->state, Chip::ThrownOut);
        }
    }
}

TEST_F(Match3RefillTest, SpecialChipStillFallingStaysAndSelectedOneIsDeselectedWhenItLeaves)
{
    Build({ "1", "L" });
    Chip& bonus = At(0, 0);
    // A bonus chip that is still falling does not leave; once it is idle and selected, leaving
    // also clears board.selectedChip.
    bonus.StartFall(0.0f, 0.0f);
    EXPECT_FALSE(board.DropOutBottom());

    bonus.state = Chip::Idle;
    ASSERT_TRUE(bonus.Select(true));
    board.selectedChip = &bonus;
    EXPECT_TRUE(board.DropOutBottom());
    EXPECT_EQ(board.selectedChip, nullptr);
}

TEST_F(Match3RefillTest, DebrisComesByChanceWhileUnderItsLimit)
{
    struct Case {
        int debrisLimit;
        int debrisNow;
        std::vector<int> ints;
        const char* token;
    };
    // With debris under its limit, a first draw of 0 makes debris, while a draw of 1 makes no
    // debris and the next draw gives the kind. At the limit, or with a limit of 0, the only draw
    // is the kind itself.
    const Case cases[] = {
        { 1, 0, { 0 }, "M" },
        { 1, 0, { 1, 3 }, "3" },
        { 2, 1, { 0 }, "M" },
        { 1, 1, { 0 }, "0" },
        { 0, 0, { 4 }, "4" },
    };
    for (const Case& c : cases) {
        board.ReleaseCells();
        std::vector<std::string> rows = { "_" };
        for (int i = 0; i < c.debrisNow; ++i) {
            rows.push_back("M");
        }
        Build(rows);
        board.shared.debrisLimit = c.debrisLimit;
        random.ints.assign(c.ints.begin(), c.ints.end());
        board.FallAndRefill();
        // The single empty cell is the top row, with the existing debris stacked beneath it.
        const int top = static_cast<int>(rows.size()) - 1;
        EXPECT_EQ(match3test::TokenOf(board, 0, top), c.token) << "limit " << c.debrisLimit << ", now " << c.debrisNow;
        // An emptied list shows that the refill made exactly as many draws as the case scripted.
        EXPECT_TRUE(random.ints.empty());
    }
}

class Match3BonusChipTest : public BoardTest {
protected:
    Match3BonusChipTest()
    {
        board.shared.secondCampaign = true;
        board.bonusChipChance = 0.01f;
        // The cases reach 2, 3, 4 and 5 for coins or stock and 7, 11 and 13 for the serial;
        // because these values are distinct, each expected product shows which factors applied.
        board.bonusFactors = { 0, 0, 0, 0, 0, 2, 3, 4, 5, 7, 11, 13 };
        Build({ "_" });
    }

    // Refills the one cell; the kind of its new chip.
    int Refill()
    {
        // The cell is emptied before each refill so that FallAndRefill spawns exactly one new chip
        // there.
        board.cells[0][0].chip.reset();
        board.FallAndRefill();
        return At(0, 0).kind;
    }
};

TEST_F(Match3BonusChipTest, ChanceGrowsWithTheCoinsTheStockAndTheChipsAlreadyPlaced)
{
    struct Case {
        int coins;
        int held;
        int serial;
        float factor;
    };
    // Below 1000 coins the factor is 2 with a stock of 4 or more and 1 otherwise; 1000, 4000 and
    // 14000 coins give 3, 4 and 5. The serial multiplies this by 7, 11 or 13 and stops at 13,
    // while a serial of -1 adds nothing; 1000 coins with serial 2 give 3 × 11 = 33.
    const Case cases[] = {
        { 500, 4, 0, 2.0f },
        { 500, 3, 0, 1.0f },
        { 999, 5, 0, 2.0f },
        { 1000, 0, 0, 3.0f },
        { 3999, 9, 0, 3.0f },
        { 4000, 0, 0, 4.0f },
        { 13999, 0, 0, 4.0f },
        { 14000, 0, 0, 5.0f },
        { 500, 0, 1, 7.0f },
        { 500, 0, 2, 11.0f },
        { 500, 0, 3, 13.0f },
        { 500, 0, 9, 13.0f },
        { 500, 0, -1, 1.0f },
        { 1000, 0, 2, 33.0f },
    };
    for (const Case& c : cases) {
        gameState.coins = c.coins;
        // The stock is split over two entries; the expected factors depend only on their sum.
        gameState.bonusQir[0] = c.held / 2;
        gameState.bonusQir[3] = c.held - c.held / 2;
        const float chance = 0.01f * c.factor;
        const std::string what = std::to_string(c.coins) + " coins, " + std::to_string(c.held) + " held, serial " +
            std::to_string(c.serial);

        board.bonusChipSerial = c.serial;
        board.bonusChipCooldown = 0.0f;
        // A draw just above the chance gives a colour chip, of kind 0 or more; just below it, the
        // second draw of 0.5 picks a money bag, counts the serial up by one and starts the 60 s
        // cooldown.
        random.floats = { chance * 1.001f };
        EXPECT_GE(Refill(), 0) << what;

        random.floats = { chance * 0.999f, 0.5f };
        EXPECT_EQ(Refill(), ChipMoneyBag) << what;
        EXPECT_EQ(board.bonusChipSerial, c.serial + 1) << what;
        EXPECT_FLOAT_EQ(board.bonusChipCooldown, 60.0f) << what;
    }
}

TEST_F(Match3BonusChipTest, ThreeInTenAreBonusChipsOfAnyOfTheFourKinds)
{
    const float bags[] = { 0.0f, 0.69f, 0.7f, 0.99f };
    const int expected[] = { ChipMoneyBag, ChipMoneyBag, ChipSwaper, ChipTime };
    const int kinds[] = { 0, 0, 2, 3 };
    for (int i = 0; i < 4; ++i) {
        board.bonusChipCooldown = 0.0f;
        // The second float picks the bonus: below 0.7 a money bag, and from 0.7 upwards
        // random.ints chooses among the kinds, 2 giving a Swaper and 3 a Time chip.
        random.floats = { 0.0f, bags[i] };
        random.ints = { kinds[i] };
        EXPECT_EQ(Refill(), expected[i]) << "draw " << bags[i];
        EXPECT_EQ(At(0, 0).state, Chip::Falling);
    }
}

TEST_F(Match3BonusChipTest, NoBonusChipForSixtySecondsAfterOne)
{
    random.floats = { 0.0f, 0.0f };
    EXPECT_EQ(Refill(), ChipMoneyBag);

    // During the cooldown no chance is drawn: the draw that would make a
    // bonus chip goes unused.
    random.floats = { 0.0f, 0.0f };
    random.ints = { 1 };
    EXPECT_EQ(Refill(), 1);
    // After 59.9 s the cooldown still holds; the further 0.2 s ends it, and the second bonus chip
    // raises the serial to 2.
    board.CountDownBonusChipCooldown(59.9f);
    random.floats = { 0.0f, 0.0f };
    random.ints = { 1 };
    EXPECT_EQ(Refill(), 1);

    board.CountDownBonusChipCooldown(0.2f);
    random.floats = { 0.0f, 0.0f };
    EXPECT_EQ(Refill(), ChipMoneyBag);
    EXPECT_EQ(board.bonusChipSerial, 2);
}

TEST_F(Match3BonusChipTest, MainCampaignAndMissingFactors)
{
    // Outside the second campaign even a draw of 0 gives no bonus chip.
    board.shared.secondCampaign = false;
    random.floats = { 0.0f, 0.0f };
    EXPECT_GE(Refill(), 0);

    // Factors the data leaves out change nothing.
    board.shared.secondCampaign = true;
    // With only three factors, serial 5 and 20000 coins leave the chance at the base 0.01, so
    // 0.0101 misses and 0.0099 hits.
    board.bonusFactors = { 0, 0, 0 };
    board.bonusChipSerial = 5;
    gameState.coins = 20000;
    random.floats = { 0.0101f };
    EXPECT_GE(Refill(), 0);
    random.floats = { 0.0099f, 0.0f };
    EXPECT_EQ(Refill(), ChipMoneyBag);
}

TEST_F(Match3RefillTest, RemoveInitialRunsChangesEverySecondChipOfARun)
{
    struct Case {
        const char* what;
        std::vector<int> kinds;
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    // Every second chip of a run takes the level's next kind, wrapping past the end of the list,
    // and a kind the level lacks walks on from the first kind. A kind already beside the chip is
    // skipped, and the chip stays as it is when no kind is left. Covered chips still count toward
    // a run, while debris and blocks break it.
    const Case cases[] = {
        { "five in a column", { 0, 1, 2 }, { "0", "0", "0", "0", "0" }, { "0", "1", "0", "1", "0" } },
        { "six in a row", { 0, 1, 2 }, { "0 0 0 0 0 0" }, { "0 1 0 1 0 1" } },
        { "the next kind is beside the chip",
            { 0, 1, 2 },
            { "_ 1 _", "0 0 0", "_ 1 _" },
            { "_ 1 _", "0 2 0", "_ 1 _" } },
        { "the walk wraps round the kinds", { 1, 2, 0 }, { "0 0 0" }, { "0 1 0" } },
        { "a kind the level lacks", { 1, 2, 3 }, { "4 4 4" }, { "4 1 4" } },
        { "two kinds, both beside", { 0, 1 }, { "_ 1 _", "0 0 0", "_ 1 _" }, { "_ 1 _", "0 0 0", "_ 1 _" } },
        { "no kinds", {}, { "0 0 0" }, { "0 0 0" } },
        { "covers count, debris does not",
            { 0, 1, 2 },
            { "0- 0z 0 M 0 0" },
            { "0- 1z 0 M 0 0" } },
        { "a block ends a run", { 0, 1, 2 }, { "0 0 # 0 0 0" }, { "0 0 # 0 1 0" } },
    };
    for (const Case& c : cases) {
        board.ReleaseCells();
        board.shared.SetLevelKinds(c.kinds);
        Build(c.before);
        board.RemoveInitialRuns();
        // The width is one more than the spaces in the top row: "0 0 0 0 0 0" has 5 spaces and so
        // gives 6.
        const int width = static_cast<int>(std::count(c.before[0].begin(), c.before[0].end(), ' ')) + 1;
        EXPECT_EQ(Rows(width, static_cast<int>(c.before.size())), c.after) << c.what;
    }
}

TEST_F(Match3RefillTest, FindKindIndexGivesTheKindsPlaceInTheLevel)
{
    board.shared.SetLevelKinds({ 4, 7, 2 });
    EXPECT_EQ(board.FindKindIndex(7), 1);
    EXPECT_EQ(board.FindKindIndex(2), 2);
    EXPECT_EQ(board.FindKindIndex(0), -1);
    // Even with levelKindCount raised to 40, a kind that is not in the list still gives -1.
    board.shared.levelKindCount = 40;
    EXPECT_EQ(board.FindKindIndex(99), -1);
}

TEST_F(Match3RefillTest, ChipsAboveHolesHopUnlessIceHoldsThem)
{
    Build({
        "3 2 1",
        "2z # 0",
        "1 _ _",
        "_ 1 2",
    });
    board.HopAboveHoles();
    // The array is indexed by column and then by the bottom-based row. In column 0 only the chip
    // directly above the hole hops, since the iced chip holds itself and the chip above it; column
    // 1's block gives the chip above the hole nothing to hop from; in column 2 both chips above
    // the hole hop.
    const bool hops[3][4] = {
        { false, true, false, false },
        { false, false, false, false },
        { false, false, true, true },
    };
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 4; ++row) {
            const Chip* chip = board.ChipAt(column, row);
            if (chip != nullptr) {
                EXPECT_EQ(chip->state == Chip::Falling, hops[column][row]) << column << ", " << row;
            }
        }
    }
    // A hopping chip falls at 150.
    EXPECT_FLOAT_EQ(At(0, 1).fallSpeed, 150.0f);
}

TEST_F(Match3RefillTest, RefillLooksForTheHintAgain)
{
    Build({
        "1 0 2",
        "0 1 1",
        "1 2 _",
    });
    board.idleTime = 5.0f;
    random.ints = { 2 };
    board.FallAndRefill();
    // The refill resets the idle time, so the hint search starts again.
    EXPECT_FLOAT_EQ(board.idleTime, 0.0f);
    // The refill made column 2 read 2, 2, 1 from the top, so the bottom
    // row's swap of its two right chips makes a run.
    EXPECT_EQ(Rows(3, 3), std::vector<std::string>({ "1 0 2", "0 1 2", "1 2 1" }));
    // Hint points are (column, row) with row 0 at the bottom.
    EXPECT_EQ(board.hintMove[0], Point(1, 0));
    EXPECT_EQ(board.hintMove[1], Point(2, 0));
}

} // namespace
