// The text form of a saved match-3 field: the token of each cell, the lines
// of a grid, their reading back with what a damaged record holds, and the
// numbers that must read back unchanged.
#include "match3/saved_field_text.h"

#include "engine/core/conversions.h"
#include "tests/match3/match3_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using match3test::BoardTest;

class SavedFieldTest : public BoardTest {};

TEST_F(SavedFieldTest, EachCellHasItsToken)
{
    // The bottom row: kind 3, kind 2 under ice, a Bomb numbered 2, an empty
    // playable cell, a block; above it kind 0, kind 15 under a double lock,
    // the piece of element 2, debris, a money bag.
    Build({
        "0 f+ A2 M $",
        "3 2z B _ #",
    });
    board.ChipAt(2, 0)->bonusSerial = 2;
    EXPECT_EQ(SavedRowLine(board.cells, 0), "3|62|-4N2|E|B|V|V|V|V|V|V|");
    EXPECT_EQ(SavedRowLine(board.cells, 1), "0|55|-12|-1|-7|V|V|V|V|V|V|");
    EXPECT_EQ(SavedRowLine(board.cells, 10), "V|V|V|V|V|V|V|V|V|V|V|");
}

TEST_F(SavedFieldTest, TokensReadBackOrAreRefused)
{
    struct Case {
        const char* token;
        bool read;
        int state;
        bool hasChip;
        int kind;
        int cover;
        int serial;
    };
    // An artefact of three elements: pieces -10, -11 and -12.
    const Case cases[] = {
        { "E", true, CellPlayable, false, 0, 0, 0 },
        { "B", true, CellBlock, false, 0, 0, 0 },
        { "V", true, CellOutside, false, 0, 0, 0 },
        { "0", true, CellPlayable, true, 0, CoverNone, 0 },
        { "55", true, CellPlayable, true, 15, CoverDoubleLock, 0 },
        { "62", true, CellPlayable, true, 2, CoverIce, 0 },
        { "95", true, CellPlayable, true, 15, CoverDoubleIce, 0 },
        { "-12", true, CellPlayable, true, -12, 0, 0 },
        { "-4N2", true, CellPlayable, true, ChipBomb, 0, 2 },
        { "-7", true, CellPlayable, true, ChipMoneyBag, 0, 0 },
        { "-1", true, CellPlayable, true, ChipDebris, 0, 0 },
        // Refused: the cell becomes an empty playable one.
        { "", false, CellPlayable, false, 0, 0, 0 },
        { "x", false, CellPlayable, false, 0, 0, 0 },
        { "3x", false, CellPlayable, false, 0, 0, 0 },
        { "16", false, CellPlayable, false, 0, 0, 0 }, // no colour kind 16
        { "100", false, CellPlayable, false, 0, 0, 0 }, // cover 5
        { "-2", false, CellPlayable, false, 0, 0, 0 },
        { "-8", false, CellPlayable, false, 0, 0, 0 },
        { "-13", false, CellPlayable, false, 0, 0, 0 }, // element 3 of 3
        { "-4N", false, CellPlayable, false, 0, 0, 0 },
        { "-4Nx", false, CellPlayable, false, 0, 0, 0 },
        { "99999999999", false, CellPlayable, false, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SavedCell cell;
        cell.state = CellBlock;
        std::string error;
        EXPECT_EQ(ReadSavedToken(c.token, 3, cell, error), c.read) << c.token;
        EXPECT_EQ(error.empty(), c.read) << c.token;
        EXPECT_EQ(cell.state, c.state) << c.token;
        EXPECT_EQ(cell.hasChip, c.hasChip) << c.token;
        EXPECT_EQ(cell.kind, c.kind) << c.token;
        EXPECT_EQ(cell.cover, c.cover) << c.token;
        EXPECT_EQ(cell.serial, c.serial) << c.token;
    }
}

TEST_F(SavedFieldTest, ASmallLevelReadsOnlyItsPartOfTheGrid)
{
    // 11 lines of 11 tokens; the 8 x 9 level takes columns 0..7 of lines
    // 0..8, so the 9s and the "x"s beyond are never read.
    std::vector<std::string> lines;
    for (int row = 0; row < 11; ++row) {
        std::string line;
        for (int column = 0; column < 11; ++column) {
            line += row >= 9 || column >= 8 ? "x|" : std::to_string(column % 5) + "|";
        }
        lines.push_back(line);
    }
    std::vector<std::string> errors;
    const auto grid = ReadSavedLines(lines, 8, 9, 0, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(grid.size(), 8u);
    ASSERT_EQ(grid[0].size(), 9u);
    EXPECT_EQ(grid[7][8].kind, 2);
    EXPECT_TRUE(grid[7][8].hasChip);
}

TEST_F(SavedFieldTest, MissingLinesAndTokensLeaveEmptyCellsAndSayWhere)
{
    // Line 0 stops after two tokens (the second without its "|"); line 1 is
    // whole; line 2 is missing.
    const std::vector<std::string> lines = { "1|62", "B|V|-7|" };
    std::vector<std::string> errors;
    const auto grid = ReadSavedLines(lines, 3, 3, 0, errors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("2 lines"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("row 0, column 2"), std::string::npos) << errors[1];
    EXPECT_EQ(grid[1][0].kind, 2);
    EXPECT_EQ(grid[1][0].cover, CoverIce);
    for (const auto& [column, row] : { std::make_pair(2, 0), std::make_pair(0, 2), std::make_pair(2, 2) }) {
        EXPECT_EQ(grid[column][row].state, CellPlayable) << column << "," << row;
        EXPECT_FALSE(grid[column][row].hasChip) << column << "," << row;
    }
    EXPECT_EQ(grid[0][1].state, CellBlock);
    EXPECT_EQ(grid[1][1].state, CellOutside);
    EXPECT_EQ(grid[2][1].kind, ChipMoneyBag);

    // A size past the grid reads no more than the grid.
    errors.clear();
    EXPECT_EQ(ReadSavedLines(lines, 40, -3, 0, errors).size(), 11u);
}

TEST_F(SavedFieldTest, NumbersReadBackUnchanged)
{
    for (const float value : { 1234567.0f, 120.0f, 35.5f, 0.1f, 0.123456789f, 16777216.0f, -3.0f, 0.0f, 3.0e9f }) {
        const std::string text = SavedNumberText(value);
        EXPECT_EQ(StringToFloat(text), value) << text;
    }
    EXPECT_EQ(SavedNumberText(1234567.0f), "1234567");
    EXPECT_EQ(SavedNumberText(120.0f), "120");
    EXPECT_EQ(SavedNumberText(35.5f), "35.5");
    // What an older record holds still reads.
    EXPECT_FLOAT_EQ(StringToFloat("1.23457e+06"), 1234570.0f);
}

} // namespace
