#pragma once

#include "match3/match3_board.h"
#include "state/player_info.h"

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
// The saved grid is always 11 lines of 11 tokens. The numbers beside it:
// the mask of the collected elements of the level's artefact, the sun
// energy (0..1), the time left (above 0: a level whose time is out keeps
// no field; at most the level's time) and the score (0 or more).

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

// Reads one token. A token other than "E", "B" and "V" is read by its
// leading number (blanks and a sign before it, as the game reads its saved
// ints), and whatever follows the number is passed over. A token with no
// number, a number beyond the int, a colour kind above 15, a cover above 4
// or a chip kind that does not exist gives false and the reason in `error`;
// the cell is then an empty playable cell. A token read that the game does
// not write so ("3x", "+3", "-4N", "-4N2x", a colour chip with "N" and a
// number) gives true and says what it reads as in `note`, else `note` is
// empty; a bonus keeps its number only from a token as the game writes it.
// A piece of any element reads: whether the level's artefact has it is the
// level's to say.
bool ReadSavedToken(const std::string& token, SavedCell& cell, std::string& error, std::string& note);

// What a level says a saved field of it must be: its size, the cell each
// of the 11 x 11 places is (beyond the level's size: CellOutside), the
// elements of its artefact and the most time it gives.
struct SavedFieldLevel {
    int width = 0;
    int height = 0;
    int cellStates[kFieldSize][kFieldSize] = {}; // [column][row]
    int elementCount = 0;
    float mostTime = 0.0f;
};

// A saved field read for one level.
struct SavedFieldRead {
    // Why the field cannot be the level's (its cells or pieces are not
    // what the level's play can leave); empty when it can. Nothing else
    // here is to be used when it is not empty.
    std::string refusal;
    // Each value the game never writes, with what it reads as: the field
    // is continued with them, one log line each.
    std::vector<std::string> notes;
    float time = 0.0f;
    float score = 0.0f;
    float sunEnergy = 0.0f;
    int collectedPieces = 0;
    // The level's width x height cells, [column][row].
    std::vector<std::vector<SavedCell>> cells;
};

// Reads the saved field of the record for the level. The numbers are read
// by their leading number, as the engine's readers do, and held within
// what the game writes (a time that is no number reads as the level's
// whole time); an unreadable token leaves the level's own cell, empty. The
// field cannot be the level's when it has too few lines or tokens for the
// level, when a cell is another kind of cell than the level's (a block,
// playable, not part of the field), when its pieces and the collected
// elements do not make the level's artefact once (a piece of an element
// the artefact lacks or that is collected already, a piece twice, an
// element neither collected nor on the field, or every element
// collected), or when its time is 0 or less: the game saves a level to be
// continued only while it has time left. Every saved text a note or the
// refusal quotes is cut to its start.
SavedFieldRead ReadSavedField(const SavedMatch3State& saved, const SavedFieldLevel& level);

// A number of the saved field as text that reads back to the same float:
// integers as integer text, other numbers with enough digits.
std::string SavedNumberText(float value);
