/*
 * Exercises the board's move search. WouldMatch judges one swap, FindHint picks among several
 * moves, CheckMovesOrReshuffle decides whether to start a reshuffle, and the reshuffle empties
 * cells, waits, then refills them. Most tests build a NoMoves grid and plant moves of kind 4, so
 * every expected result follows from the planted chips alone. Loops call board.ReleaseCells before
 * each Build so one case's cells never leak into the next.
 */
#include "tests/match3/match3_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using match3test::BoardTest;

// Kinds (column + 2 x row) mod 4: neighbours in a row differ by one, in a
// column by two, so no swap makes a run.
std::vector<std::string> NoMoves(int width, int height)
{
    // Rows are produced from the top row down, because Build reads the first string as the highest
    // row.
    std::vector<std::string> rows;
    for (int row = height - 1; row >= 0; --row) {
        std::string line;
        for (int column = 0; column < width; ++column) {
            // Worked example at width 3, row 1: (0+2)%4=2, (1+2)%4=3, (2+2)%4=0, giving "2 3 0";
            // kind 4 never occurs.
            line += (column == 0 ? "" : " ") + std::to_string((column + 2 * row) % 4);
        }
        rows.push_back(line);
    }
    return rows;
}

class Match3MoveSearchTest : public BoardTest {
protected:
    // Kind 4 is not in the pattern. Three of them in a row with a gap make
    // one move: the chip after the gap swaps into it.
    void HorizontalMove(int row, int column)
    {
        // Swapping column+2 with column+3 completes the run, so the hint is
        // (column+2,row),(column+3,row); column+3 must lie inside the grid.
        for (int c : { column, column + 1, column + 3 }) {
            At(c, row).SetKind(4);
        }
    }
    void VerticalMove(int column, int row)
    {
        // Mirror of HorizontalMove: the hint becomes (column,row+2),(column,row+3).
        for (int r : { row, row + 1, row + 3 }) {
            At(column, r).SetKind(4);
        }
    }
    void ExpectHint(Point a, Point b, const std::string& what)
    {
        // A hint of (-1,-1) in both slots means no move was found.
        EXPECT_EQ(board.hintMove[0], a) << what;
        EXPECT_EQ(board.hintMove[1], b) << what;
    }
};

TEST_F(Match3MoveSearchTest, WouldMatchLooksOnlyAtTheKindsAfterTheSwap)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        Point a;
        Point b;
        bool match;
    };
    // Both swap orders are checked below, so WouldMatch must be symmetric. In "the other cell does
    // not count", kind 0 moved to (1,0) meets kind 1 now at (2,0), so only two line up.
    const Case cases[] = {
        { "two on the left", { "0 0 1 0" }, Point(2, 0), Point(3, 0), true },
        { "two on the right of the other cell", { "0 1 0 0" }, Point(0, 0), Point(1, 0), true },
        { "one on each side", { "0 1 2 0", "1 0 1 2" }, Point(1, 1), Point(1, 0), true },
        { "two above", { "0", "0", "1", "0" }, Point(0, 1), Point(0, 0), true },
        { "the other cell does not count", { "0 1 0" }, Point(1, 0), Point(2, 0), false },
        { "covers do not matter", { "0- 0z 1 0x" }, Point(2, 0), Point(3, 0), true },
        { "debris never matches", { "M M 1 M" }, Point(2, 0), Point(3, 0), false },
        { "bonus chips never match", { "B B 1 B" }, Point(2, 0), Point(3, 0), false },
        { "an empty cell", { "0 0 _" }, Point(2, 0), Point(1, 0), false },
        { "outside the grid", { "0 0 1 0" }, Point(-1, 0), Point(0, 0), false },
    };
    for (const Case& c : cases) {
        board.ReleaseCells();
        Build(c.rows);
        EXPECT_EQ(board.WouldMatch(c.a.x, c.a.y, c.b.x, c.b.y), c.match) << c.what;
        EXPECT_EQ(board.WouldMatch(c.b.x, c.b.y, c.a.x, c.a.y), c.match) << c.what << ", the other way";
    }
    board.ReleaseCells();
    Build({ "0 0 1 0" });
    // A falling chip still counts here: WouldMatch looks only at kinds, not motion.
    At(3, 0).StartFall(0.0f, 0.0f);
    EXPECT_TRUE(board.WouldMatch(2, 0, 3, 0));
    // Coordinates past a 4x1 grid give false instead of reading outside it.
    EXPECT_FALSE(board.WouldMatch(10, 0, 11, 0));
    EXPECT_FALSE(board.WouldMatch(0, 10, 0, 11));
}

TEST_F(Match3MoveSearchTest, HintIsTheLowestLeftmostHorizontalMoveElseTheLowestLeftmostVerticalOne)
{
    struct Move {
        bool horizontal;
        int line;
        int start;
    };
    struct Case {
        const char* what;
        std::vector<Move> moves;
        Point a;
        Point b;
    };
    const Case cases[] = {
        { "no move", {}, Point(-1, -1), Point(-1, -1) },
        { "horizontal before a lower vertical", { { true, 3, 1 }, { false, 7, 0 } }, Point(3, 3), Point(4, 3) },
        { "leftmost of a row", { { true, 2, 5 }, { true, 2, 0 } }, Point(2, 2), Point(3, 2) },
        { "lowest row", { { true, 4, 0 }, { true, 1, 3 } }, Point(5, 1), Point(6, 1) },
        { "lowest vertical", { { false, 5, 1 }, { false, 2, 0 } }, Point(2, 2), Point(2, 3) },
    };
    for (const Case& c : cases) {
        board.ReleaseCells();
        // Every case starts from a 9x6 grid with no move, so the hint comes only from the planted
        // moves.
        Build(NoMoves(9, 6));
        for (const Move& move : c.moves) {
            if (move.horizontal) {
                HorizontalMove(move.line, move.start);
            } else {
                VerticalMove(move.line, move.start);
            }
        }
        // A nonzero idle time shows that FindHint resets it.
        board.idleTime = 3.0f;
        board.FindHint();
        ExpectHint(c.a, c.b, c.what);
        EXPECT_FLOAT_EQ(board.idleTime, 0.0f);
    }
}

TEST_F(Match3MoveSearchTest, HintNeedsBothSwappedChipsUncovered)
{
    Build(NoMoves(6, 3));
    HorizontalMove(1, 0);
    // The locked chip at (0,1) is part of the run but is not swapped, so the move stays valid.
    At(0, 1).SetCover(CoverLock);
    board.FindHint();
    ExpectHint(Point(2, 1), Point(3, 1), "a covered chip beside the move");

    // Ice on (3,1), one of the two swapped chips, removes the only move.
    At(3, 1).SetCover(CoverIce);
    board.FindHint();
    ExpectHint(Point(-1, -1), Point(-1, -1), "a covered chip in the move");
}

TEST_F(Match3MoveSearchTest, MovesInTheTopRowAndTheRightColumnAreFound)
{
    // The moves touch row 10 and column 10 of an 11x11 grid, so the search must reach the last row
    // and column. Finding one keeps the board idle with no reshuffle.
    for (bool horizontal : { true, false }) {
        board.ReleaseCells();
        Build(NoMoves(11, 11));
        if (horizontal) {
            HorizontalMove(10, 7);
        } else {
            VerticalMove(10, 7);
        }
        board.CheckMovesOrReshuffle();
        EXPECT_FALSE(board.busy) << (horizontal ? "row 10" : "column 10");
        EXPECT_TRUE(board.dyingChips.empty());
        board.FindHint();
        ExpectHint(horizontal ? Point(9, 10) : Point(10, 9), Point(10, 10), horizontal ? "row 10" : "column 10");
    }
}

TEST_F(Match3MoveSearchTest, ColourChipSwappedWithASpecialChipIsAMove)
{
    // In each board the colour chip moves into the special chip's cell and lines up with the other
    // two zeros. The special itself never matches.
    const std::vector<std::string> boards[] = {
        { "0 M 0 0" },
        { "0 B 0 0" },
        { "0", "0", "M", "0" },
    };
    for (const auto& rows : boards) {
        board.ReleaseCells();
        Build(rows);
        board.CheckMovesOrReshuffle();
        EXPECT_FALSE(board.reshuffling) << rows[0];
    }
}

TEST_F(Match3MoveSearchTest, MoveThatNeedsACoveredChipIsNoMove)
{
    // Both cells are swapped chips of the planted move. WouldMatch still accepts the swap, but
    // CheckMovesOrReshuffle must treat it as no move and reshuffle.
    const Point covered[] = { Point(3, 2), Point(2, 2) };
    for (const Point& cell : covered) {
        board.ReleaseCells();
        // The previous iteration left reshuffling set, and the check is skipped while it is set.
        board.reshuffling = false;
        Build(NoMoves(7, 5));
        HorizontalMove(2, 0);
        At(cell.x, cell.y).SetCover(CoverLock);
        ASSERT_TRUE(board.WouldMatch(2, 2, 3, 2));
        board.CheckMovesOrReshuffle();
        EXPECT_TRUE(board.reshuffling) << cell.x << ", " << cell.y;
        EXPECT_TRUE(board.busy);
    }
}

TEST_F(Match3MoveSearchTest, CheckWaitsUntilEveryChipIsAtRest)
{
    Build(NoMoves(5, 5));
    // The displaced, falling chip keeps the board from rest, so no reshuffle and no "no moves"
    // text.
    At(4, 4).offset.y = 50.0f;
    At(4, 4).StartFall(0.0f, 0.0f);
    board.CheckMovesOrReshuffle();
    EXPECT_FALSE(board.reshuffling);
    EXPECT_TRUE(effects.noMovesTexts.empty());

    // A covered chip still moving is not looked at; a bouncing one is at rest.
    At(4, 4).landed = true;
    // With (4,4) landed and only a covered chip moving, the check runs and finds the NoMoves grid
    // stuck.
    At(0, 0).SetCover(CoverIce);
    At(0, 0).StartFall(0.0f, 0.0f);
    board.CheckMovesOrReshuffle();
    EXPECT_TRUE(board.reshuffling);
}

TEST_F(Match3MoveSearchTest, NoCheckWhileReshuffling)
{
    Build(NoMoves(5, 5));
    board.reshuffling = true;
    board.CheckMovesOrReshuffle();
    EXPECT_TRUE(effects.noMovesTexts.empty());
    EXPECT_FALSE(board.busy);
}

TEST_F(Match3MoveSearchTest, ReshuffleKeepsSpecialChipsAndCoversAndEndsAfterASecond)
{
    // The first string is row 3. The bottom row holds only special chips, which a reshuffle keeps.
    Build({
        "3 0 1 # 3",
        "1 2 _ 0 1",
        "3 0x 1- 2 3",
        "M B A0 $ L",
    });
    board.fieldOrigin = Point(10, 20);
    ASSERT_TRUE(At(4, 2).Select(true));
    board.selectedChip = &At(4, 2);
    const std::vector<std::string> specials = { "M", "B", "A0", "$", "L" };

    board.CheckMovesOrReshuffle();
    EXPECT_TRUE(board.busy);
    EXPECT_TRUE(board.reshuffling);
    EXPECT_EQ(board.selectedChip, nullptr);
    EXPECT_EQ(effects.noMovesTexts, std::vector<Point>({ Point(492, 295) }));
    EXPECT_EQ(Rows(5, 4), std::vector<std::string>({ "_ _ _ # _", "_ _ _ _ _", "_ _ _ _ _", "M B A0 $ L" }));
    // Thirteen colour chips vanish: four in row 3, four in row 2 (one cell is empty) and five in
    // row 1.
    EXPECT_EQ(board.dyingChips.size(), 13u);
    for (const auto& chip : board.dyingChips) {
        EXPECT_EQ(chip->state, Chip::Vanishing);
    }
    // cells is indexed [column][row]. The "x" and "-" suffixes come back as double ice and lock. A
    // value of -1 marks cells the reshuffle did not empty: the already empty (2,2) and the special
    // chip at (0,0).
    EXPECT_EQ(board.cells[1][1].resetCover, CoverDoubleIce);
    EXPECT_EQ(board.cells[2][1].resetCover, CoverLock);
    EXPECT_EQ(board.cells[0][1].resetCover, CoverNone);
    EXPECT_EQ(board.cells[2][2].resetCover, -1);
    EXPECT_EQ(board.cells[0][0].resetCover, -1);

    // Vanishing ends between 0.48 and 0.52 s. Only then do the emptied cells refill and covers
    // return.
    Run(0.48f);
    EXPECT_EQ(board.ChipAt(0, 1), nullptr);
    EXPECT_EQ(board.dyingChips.size(), 13u);
    Run(0.04f);
    EXPECT_TRUE(board.dyingChips.empty());
    EXPECT_FALSE(board.reshuffling);
    EXPECT_TRUE(board.busy);
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(match3test::TokenOf(board, column, 0), specials[static_cast<size_t>(column)]);
        for (int row = 1; row < 4; ++row) {
            // (2,2) was empty before the reshuffle, so it gets no chip.
            const bool refilled = board.cells[column][row].state == CellPlayable && !(column == 2 && row == 2);
            EXPECT_EQ(board.ChipAt(column, row) != nullptr, refilled) << column << ", " << row;
        }
    }
    EXPECT_EQ(At(1, 1).cover, CoverDoubleIce);
    EXPECT_EQ(At(2, 1).cover, CoverLock);
    EXPECT_EQ(At(0, 1).state, Chip::Falling);

    // The refilled chips fall until between 0.98 and 1.02 s, keeping busy set until then.
    Run(0.46f);
    EXPECT_TRUE(board.busy);
    Run(0.04f);
    EXPECT_FALSE(board.busy);
}

TEST_F(Match3MoveSearchTest, RefillAfterReshuffleFillsOnlyTheCellsItEmptied)
{
    // (0,0) refills with ice and (1,0) is skipped for its -1. (2,0) gets a chip with no cover. The
    // occupied (3,0) keeps its chip and ignores its lock.
    Build({ "_ _ _ 1" });
    board.cells[0][0].resetCover = CoverIce;
    board.cells[1][0].resetCover = -1;
    board.cells[3][0].resetCover = CoverLock;
    board.reshuffling = true;
    board.RefillAfterReshuffle();
    EXPECT_EQ(At(0, 0).cover, CoverIce);
    EXPECT_EQ(board.ChipAt(1, 0), nullptr);
    EXPECT_EQ(At(2, 0).cover, CoverNone);
    EXPECT_EQ(At(3, 0).state, Chip::Idle);
    EXPECT_EQ(At(3, 0).cover, CoverNone);
    EXPECT_FALSE(board.reshuffling);
}

TEST_F(Match3MoveSearchTest, KindsOutsideTheTablesNeverIndexThem)
{
    // Kinds above 15 come only from bad level data: they never form runs.
    board.shared.SetLevelKinds({ 20, 21 });
    // Refill draws from the out-of-range kinds 20 and 21, then all three chips are forced to kind
    // 20 and at rest.
    Build({ "_ _ _" });
    board.FallAndRefill();
    for (int column = 0; column < 3; ++column) {
        At(column, 0).SetKind(20);
        At(column, 0).state = Chip::Idle;
    }
    EXPECT_FALSE(board.FindMatches());
    EXPECT_FALSE(board.WouldMatch(0, 0, 1, 0));
    board.RemoveInitialRuns();
    EXPECT_EQ(At(1, 0).kind, 20);

    // No kinds at all, more kinds than the table holds, a count beyond it and
    // a random source out of range all give a kind from the table.
    board.ReleaseCells();
    board.shared.SetLevelKinds({});
    Build({ "_" });
    board.FallAndRefill();
    EXPECT_EQ(At(0, 0).kind, 0);
    board.shared.SetLevelKinds({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 });
    EXPECT_EQ(board.shared.levelKindCount, kMaxLevelKinds);
    board.shared.levelKindCount = 40;
    for (int draw : { 7, 99, -5 }) {
        board.cells[0][0].chip.reset();
        random.ints = { draw };
        board.FallAndRefill();
        // With the table 1..10, draw 7 picks the eighth entry, 8. Draws 99 and -5 fall back to the
        // first entry, 1.
        EXPECT_EQ(At(0, 0).kind, draw == 7 ? 8 : 1) << "draw " << draw;
    }
    // The grid is 1x1 here, so each of these lookups is out of range and returns null.
    EXPECT_EQ(board.CellAt(11, 0), nullptr);
    EXPECT_EQ(board.CellAt(0, -1), nullptr);
    EXPECT_EQ(board.ChipAt(-1, 5), nullptr);
}

} // namespace
