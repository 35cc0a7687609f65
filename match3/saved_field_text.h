#pragma once

#include "match3/match3_board.h"

#include <string>
#include <vector>

// The text form of a match-3 field left in the middle of a level, as the
// player's record keeps it: one line per row (row 0 first), one token per
// column, each token followed by "|":
//   "E"  a playable cell without a chip     "B"  a block
//   "V"  a cell outside the field
//   k + 20 x cover   a colour chip of kind k (0..15) under its cover (0..4)
//   k[N<serial>]     any other chip (k < 0), with its bonus number when it
//                    has one
// The saved grid is always 11 lines of 11 tokens.

// One cell read back from its token.
struct SavedCell {
    int state = CellPlayable;
    bool hasChip = false;
    int kind = 0;
    int cover = 0;
    int serial = 0;
};

std::string SavedCellToken(const Match3Cell& cell);
// The line of one row of an 11 x 11 grid.
std::string SavedRowLine(const Match3Cell (*cells)[kFieldSize], int row);

// Reads one token. A token that is not one of the forms above, a colour
// kind above 15, a cover above 4, a chip kind that does not exist, or a
// piece beyond the level's artefact (elementCount elements) gives false and
// the reason; the cell is then an empty playable cell.
bool ReadSavedToken(const std::string& token, int elementCount, SavedCell& cell, std::string& error);

// The cells of a width x height field, [column][row], from the saved lines.
// A missing line or token, and every unusable token, is described in
// errors and leaves an empty playable cell.
std::vector<std::vector<SavedCell>> ReadSavedLines(
    const std::vector<std::string>& lines, int width, int height, int elementCount, std::vector<std::string>& errors);

// A number of the saved field as text that reads back to the same float:
// integers as integer text, other numbers with enough digits.
std::string SavedNumberText(float value);
