// The text form of a saved match-3 field: the token of each cell, the lines
// of a grid, their reading back for a level, and the numbers that must read
// back unchanged.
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
    const Case cases[] = {
        { "E", true, CellPlayable, false, 0, 0, 0 },
        { "B", true, CellBlock, false, 0, 0, 0 },
        { "V", true, CellOutside, false, 0, 0, 0 },
        { "0", true, CellPlayable, true, 0, CoverNone, 0 },
        { "55", true, CellPlayable, true, 15, CoverDoubleLock, 0 },
        { "62", true, CellPlayable, true, 2, CoverIce, 0 },
        { "95", true, CellPlayable, true, 15, CoverDoubleIce, 0 },
        { "-12", true, CellPlayable, true, -12, 0, 0 },
        // Whether the level's artefact has the element is the level's to say.
        { "-13", true, CellPlayable, true, -13, 0, 0 },
        { "-4N2", true, CellPlayable, true, ChipBomb, 0, 2 },
        // A colour chip's number is passed over as any chip's is; the
        // saved field's reader notes it, for the game writes none.
        { "3N2", true, CellPlayable, true, 3, CoverNone, 0 },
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
        { "-4N", false, CellPlayable, false, 0, 0, 0 },
        { "-4Nx", false, CellPlayable, false, 0, 0, 0 },
        { "99999999999", false, CellPlayable, false, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SavedCell cell;
        cell.state = CellBlock;
        std::string error;
        EXPECT_EQ(ReadSavedToken(c.token, cell, error), c.read) << c.token;
        EXPECT_EQ(error.empty(), c.read) << c.token;
        EXPECT_EQ(cell.state, c.state) << c.token;
        EXPECT_EQ(cell.hasChip, c.hasChip) << c.token;
        EXPECT_EQ(cell.kind, c.kind) << c.token;
        EXPECT_EQ(cell.cover, c.cover) << c.token;
        EXPECT_EQ(cell.serial, c.serial) << c.token;
    }
}

// A level of width x height playable cells with an artefact of no
// elements and 100 s.
SavedFieldLevel PlayableLevel(int width, int height)
{
    SavedFieldLevel level;
    level.width = width;
    level.height = height;
    for (int column = 0; column < width; ++column) {
        for (int row = 0; row < height; ++row) {
            level.cellStates[column][row] = CellPlayable;
        }
    }
    level.mostTime = 100.0f;
    return level;
}

// 11 lines of 11 tokens as the game writes them for an 8 x 9 level.
SavedMatch3State SmallLevelRecord()
{
    SavedMatch3State saved;
    saved.artefactBegin = "0";
    saved.sunEnergyText = "0.25";
    saved.timeText = "50";
    saved.scoreText = "1200";
    for (int row = 0; row < 11; ++row) {
        std::string line;
        for (int column = 0; column < 11; ++column) {
            line += row >= 9 || column >= 8 ? "V|" : std::to_string(column % 5) + "|";
        }
        saved.lines.push_back(line);
    }
    return saved;
}

TEST_F(SavedFieldTest, ASmallLevelTakesOnlyItsPartOfTheGrid)
{
    const SavedFieldRead read = ReadSavedField(SmallLevelRecord(), PlayableLevel(8, 9));
    EXPECT_EQ(read.refusal, "");
    EXPECT_TRUE(read.notes.empty());
    ASSERT_EQ(read.cells.size(), 8u);
    ASSERT_EQ(read.cells[0].size(), 9u);
    EXPECT_EQ(read.cells[7][8].kind, 2);
    EXPECT_TRUE(read.cells[7][8].hasChip);
    EXPECT_FLOAT_EQ(read.time, 50.0f);
    EXPECT_FLOAT_EQ(read.score, 1200.0f);
    EXPECT_FLOAT_EQ(read.sunEnergy, 0.25f);

    // A size past the grid takes no more than the grid.
    SavedFieldLevel huge = PlayableLevel(11, 11);
    huge.width = 40;
    huge.height = 40;
    SavedMatch3State full = SmallLevelRecord();
    for (std::string& line : full.lines) {
        line = "1|1|1|1|1|1|1|1|1|1|1|";
    }
    const SavedFieldRead all = ReadSavedField(full, huge);
    EXPECT_EQ(all.refusal, "");
    EXPECT_EQ(all.cells.size(), 11u);
    EXPECT_EQ(all.cells[10].size(), 11u);
}

TEST_F(SavedFieldTest, LinesOrTokensTooFewForTheLevelCannotBeItsField)
{
    // Line 0 stops after two tokens (the second without its "|").
    SavedMatch3State saved = SmallLevelRecord();
    saved.lines[0] = "1|62";
    SavedFieldRead read = ReadSavedField(saved, PlayableLevel(3, 3));
    EXPECT_EQ(read.refusal, "line 0 of the saved field has 2 cells; the level needs 3");
    EXPECT_TRUE(read.cells.empty());
    EXPECT_TRUE(read.notes.empty());
    // Two lines for three rows.
    saved.lines.resize(2);
    read = ReadSavedField(saved, PlayableLevel(3, 3));
    EXPECT_EQ(read.refusal, "the saved field has 2 lines; the level needs 3");
    // Enough of both for a level of 2 x 2: only noted.
    saved.lines[1] = "0|3|V|V|V|V|V|V|V|V|V|";
    read = ReadSavedField(saved, PlayableLevel(2, 2));
    EXPECT_EQ(read.refusal, "");
    ASSERT_EQ(read.notes.size(), 2u);
    EXPECT_EQ(read.notes[0], "the saved field has 2 lines, not 11; the lines past the field are not read");
    EXPECT_NE(read.notes[1].find("line 0 of the saved field \"1|62\" is not 11 cells"), std::string::npos)
        << read.notes[1];
    EXPECT_EQ(read.cells[1][0].kind, 2);
    EXPECT_EQ(read.cells[1][0].cover, CoverIce);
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
