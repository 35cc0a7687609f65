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
        bool noted; // read, and not as the game writes it
        int state;
        bool hasChip;
        int kind;
        int cover;
        int serial;
    };
    const Case cases[] = {
        { "E", true, false, CellPlayable, false, 0, 0, 0 },
        { "B", true, false, CellBlock, false, 0, 0, 0 },
        { "V", true, false, CellOutside, false, 0, 0, 0 },
        { "0", true, false, CellPlayable, true, 0, CoverNone, 0 },
        { "55", true, false, CellPlayable, true, 15, CoverDoubleLock, 0 },
        { "62", true, false, CellPlayable, true, 2, CoverIce, 0 },
        { "95", true, false, CellPlayable, true, 15, CoverDoubleIce, 0 },
        { "-12", true, false, CellPlayable, true, -12, 0, 0 },
        // Whether the level's artefact has the element is the level's to say.
        { "-13", true, false, CellPlayable, true, -13, 0, 0 },
        { "-4N2", true, false, CellPlayable, true, ChipBomb, 0, 2 },
        { "-7", true, false, CellPlayable, true, ChipMoneyBag, 0, 0 },
        { "-1", true, false, CellPlayable, true, ChipDebris, 0, 0 },
        // A colour chip's number is passed over as any chip's is, noted,
        // for the game writes none.
        { "3N2", true, true, CellPlayable, true, 3, CoverNone, 0 },
        // Text after the number: the cell of the leading number, noted; a
        // bonus keeps no number from such a token.
        { "3x", true, true, CellPlayable, true, 3, CoverNone, 0 },
        { "+3", true, true, CellPlayable, true, 3, CoverNone, 0 },
        { "3 ", true, true, CellPlayable, true, 3, CoverNone, 0 },
        { " 62", true, true, CellPlayable, true, 2, CoverIce, 0 },
        { "3.7", true, true, CellPlayable, true, 3, CoverNone, 0 },
        { "-4N", true, true, CellPlayable, true, ChipBomb, 0, 0 },
        { "-4Nx", true, true, CellPlayable, true, ChipBomb, 0, 0 },
        { "-4N2x", true, true, CellPlayable, true, ChipBomb, 0, 0 },
        { "-4N-2", true, true, CellPlayable, true, ChipBomb, 0, 0 },
        { "-4x", true, true, CellPlayable, true, ChipBomb, 0, 0 },
        { "-12abc", true, true, CellPlayable, true, -12, 0, 0 },
        // Refused: the cell becomes an empty playable one.
        { "", false, false, CellPlayable, false, 0, 0, 0 },
        { "x", false, false, CellPlayable, false, 0, 0, 0 },
        { "x3", false, false, CellPlayable, false, 0, 0, 0 },
        { "-", false, false, CellPlayable, false, 0, 0, 0 },
        { "N2", false, false, CellPlayable, false, 0, 0, 0 },
        { "16", false, false, CellPlayable, false, 0, 0, 0 }, // no colour kind 16
        { "16x", false, false, CellPlayable, false, 0, 0, 0 },
        { "100", false, false, CellPlayable, false, 0, 0, 0 }, // cover 5
        { "100x", false, false, CellPlayable, false, 0, 0, 0 },
        { "-2", false, false, CellPlayable, false, 0, 0, 0 },
        { "-8", false, false, CellPlayable, false, 0, 0, 0 },
        { "-8N2x", false, false, CellPlayable, false, 0, 0, 0 },
        { "99999999999", false, false, CellPlayable, false, 0, 0, 0 },
        { "4294967299x", false, false, CellPlayable, false, 0, 0, 0 }, // no wrap to 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        SavedCell cell;
        cell.state = CellBlock;
        std::string error;
        std::string note = "left over";
        EXPECT_EQ(ReadSavedToken(c.token, cell, error, note), c.read);
        EXPECT_EQ(error.empty(), c.read) << error;
        EXPECT_EQ(note.empty(), !c.noted) << note;
        if (c.noted) {
            EXPECT_EQ(note.find("\"" + std::string(c.token) + "\""), 0u) << note;
        }
        EXPECT_EQ(cell.state, c.state);
        EXPECT_EQ(cell.hasChip, c.hasChip);
        EXPECT_EQ(cell.kind, c.kind);
        EXPECT_EQ(cell.cover, c.cover);
        EXPECT_EQ(cell.serial, c.serial);
    }
    SavedCell cell;
    std::string error;
    std::string note;
    ASSERT_TRUE(ReadSavedToken("-4N2x", cell, error, note));
    EXPECT_EQ(note, "\"-4N2x\" is not a cell as the game writes it; it reads as -4");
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

// The game saves a level to be continued only while it has time left: a
// saved time of 0 or less cannot be the level's. A small time left stays;
// a time that is no number says nothing of the level's end and reads, noted,
// as the level's whole time.
TEST_F(SavedFieldTest, ATimeOfNoneOrLessCannotBeTheLevels)
{
    struct Case {
        const char* time;
        bool refused;
        float read; // when not refused
        bool noted;
    };
    const Case cases[] = {
        { "0", true, 0.0f, false },
        { "-0", true, 0.0f, false },
        { "0.0", true, 0.0f, false },
        { "-5", true, 0.0f, false },
        { "-1e-30", true, 0.0f, false },
        { "-inf", true, 0.0f, false },
        { "0 s", true, 0.0f, false },
        { "0.01", false, 0.01f, false },
        { "1e-30", false, 1e-30f, false },
        { "0.5 s", false, 0.5f, true },
        { "abc", false, 100.0f, true },
        { "", false, 100.0f, true },
        { "nan", false, 100.0f, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        SavedMatch3State saved = SmallLevelRecord();
        saved.timeText = c.time;
        const SavedFieldRead read = ReadSavedField(saved, PlayableLevel(8, 9));
        if (c.refused) {
            EXPECT_EQ(read.refusal, "the saved time \"" + std::string(c.time)
                    + "\" leaves no time, and the game saves a level to be continued only while it has time left");
            EXPECT_TRUE(read.cells.empty());
            EXPECT_TRUE(read.notes.empty());
            continue;
        }
        EXPECT_EQ(read.refusal, "");
        EXPECT_FLOAT_EQ(read.time, c.read);
        ASSERT_EQ(read.notes.size(), c.noted ? 1u : 0u);
        if (c.noted) {
            EXPECT_EQ(read.notes[0].find("the saved time \"" + std::string(c.time) + "\""), 0u) << read.notes[0];
        }
    }
}

// A saved text of any length costs a note or the refusal a short quote:
// its start and its length.
TEST_F(SavedFieldTest, ANoteQuotesOnlyTheStartOfALongSavedText)
{
    const std::string junk(400000, 'x');
    const std::string shown = "\"" + junk.substr(0, 80) + "...\" (";
    SavedMatch3State saved = SmallLevelRecord();
    saved.lines[0] = "1|2|" + junk + "|3|4|0|1|2|V|V|"; // one cell short
    saved.scoreText = junk;
    saved.artefactBegin = "0" + junk;
    const SavedFieldRead read = ReadSavedField(saved, PlayableLevel(8, 9));
    EXPECT_EQ(read.refusal, "");
    ASSERT_EQ(read.notes.size(), 4u);
    const char* const whats[] = { "line 0 of the saved field \"1|2|xxx", "row 0, column 2: ",
        "the saved artefact mask \"0xxx", "the saved score " };
    for (size_t i = 0; i < read.notes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(read.notes[i].size(), 300u);
        EXPECT_NE(read.notes[i].find(whats[i]), std::string::npos) << read.notes[i];
        EXPECT_NE(read.notes[i].find("...\" (400"), std::string::npos) << read.notes[i];
    }
    EXPECT_NE(read.notes[1].find(shown + "400000 bytes) is not a cell"), std::string::npos) << read.notes[1];
    EXPECT_NE(read.notes[3].find(shown + "400000 bytes) is no number"), std::string::npos) << read.notes[3];

    // The refusal too.
    saved = SmallLevelRecord();
    saved.timeText = "-1" + junk;
    const SavedFieldRead refused = ReadSavedField(saved, PlayableLevel(8, 9));
    EXPECT_LT(refused.refusal.size(), 300u);
    EXPECT_EQ(refused.refusal.find("the saved time \"-1xxx"), 0u) << refused.refusal.substr(0, 300);
    EXPECT_NE(refused.refusal.find("...\" (400002 bytes) leaves no time"), std::string::npos)
        << refused.refusal.substr(0, 300);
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
