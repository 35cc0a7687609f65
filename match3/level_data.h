#pragma once

#include "engine/core/value_types.h"
#include "match3/match3_shared.h"

#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

// One level's entry of "level.xml", checked: what the field builds a level
// from. Every fault of the data is said in one log line naming the file,
// the line in it and the entry; what is left is safe to use.
struct Match3LevelEntry {
    // False when the entry is missing, lacks something required or cannot
    // be played: the field does not open it.
    bool valid = false;
    // Why the level cannot be played, one text each in the order found
    // (each also logged); empty when it can. A fault the reader mends (a
    // line too long, a kind too many) is only logged.
    std::vector<std::string> faults;
    float time = 0.0f;
    float sunInc4 = 0.0f;
    float sunInc5 = 0.0f;
    float sunInc6 = 0.0f;
    // The "chips" text as used (at most kMaxLevelKinds characters) and the
    // kinds of its characters that name one.
    std::string chips;
    std::vector<int> kinds;
    bool hasAlpha = false;
    int alpha = 0;
    // The layout: width and height within 11, and the character of each
    // cell, indexed [column][row] with row 0 at the bottom; '\0' where the
    // data gives none.
    int width = 0;
    int height = 0;
    char layout[kFieldSize][kFieldSize] = {};
};

// The chip kind of a "chips" character: '1'..'9' are 0..8, 'A'..'G' 9..15;
// -1 for any other character.
int LevelChipKind(char c);

// The least number of different kinds a level can be played with: with
// fewer, a field cannot be filled without runs, and it clears itself.
constexpr int kLeastLevelKinds = 3;

// The artefact's pieces a level lays out ('A' cells).
int CountLevelPieces(const Match3LevelEntry& level);

// The cell a layout character makes, as the field builds it: a block for
// '*', a playable cell for a chip's character, and otherwise (a '0', any
// other character, no character) no cell of the field (CellBlock,
// CellPlayable, CellOutside). Cells never change afterwards.
int LevelCellState(char c);

// Why the level's pieces cannot make its artefact of that many elements:
// "N pieces for the M elements of <id>" unless there are exactly as many;
// empty when there are. With fewer the level can never be won; more are
// played as chips of the level's kinds.
std::string LevelPiecesFault(const Match3LevelEntry& level, const std::string& artefactId, int elements);

// Finds the child of the root whose "name" is the level's name and checks
// it. fileName only names the file in the log.
Match3LevelEntry ReadMatch3LevelEntry(
    const tinyxml2::XMLElement* root, const std::string& levelName, const std::string& fileName);

// The same from a file; a file that does not load is logged.
Match3LevelEntry LoadMatch3LevelEntry(const std::string& fileName, const std::string& levelName);

// The factors of GenerateBonusFactors.xml: the "val" of the root's children
// in order, always at least kBonusFactorCount of them (the ones the file
// does not give are 0, and that is logged).
constexpr size_t kBonusFactorCount = 12;
std::vector<float> ReadBonusFactors(const tinyxml2::XMLElement* root, const std::string& fileName);
std::vector<float> LoadBonusFactors(const std::string& fileName);

// The screen point of the grid's bottom-left corner that centres a field of
// the size on (503, 312).
Point CentredFieldOrigin(int width, int height);

// The level time of the player's difficulty: with n = floor(difficulty),
// multiplied n times by the scale when n > 0, divided -n times when n < 0.
float TimeForDifficulty(float time, float difficulty, float scale);

// The debris the main campaign allows on the field in the player's cycle.
int DebrisLimitForCycle(int cycle, int maxTrashOnField, int addMaxTrashOnCycle);

// The second campaign's background number and money factor of a bonus
// stage, before a completed level divides the factor by 3.
struct BonusStageLook {
    int background = 1;
    float moneyFactor = 0.66f;
};
BonusStageLook BonusStageLookOf(int bonusStage);

// Whether a numbered bonus chip was collected before: its number, written in
// decimal, occurs anywhere in the collected-bonuses text (the stored form).
bool BonusSerialCollected(const std::string& collected, int serial);
