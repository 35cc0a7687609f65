#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

// Float to int for the game-state file. Saved numbers come from play and
// from files a user can edit: a value outside the int range or NaN must
// not turn into undefined behaviour, so it is clamped (NaN gives 0).
int ClampedTruncate(float value);
int ClampedFloor(float value);
int ClampedRound(float value); // half away from zero

// The player whose record is being read while this lives: the readers
// below name the player in every line they log. One at a time per thread;
// a later one stands for the earlier until it ends.
class StateReadingPlayer {
public:
    explicit StateReadingPlayer(const std::string& name);
    ~StateReadingPlayer();
    StateReadingPlayer(const StateReadingPlayer&) = delete;
    StateReadingPlayer& operator=(const StateReadingPlayer&) = delete;

private:
    std::string m_shown;
    const std::string* m_before;
};

// Logs a problem of a value read from the game-state file, naming the
// player whose record is being read, if any.
void LogStateProblem(const std::string& text);

// An integer of the game-state file. A text that is not a whole number
// ("", "nan", "12abc", "1e30") is logged and read as a missing attribute
// is; so is a number that does not fit an int, instead of wrapping. False
// when the attribute is missing or was not read; the target then keeps its
// value.
bool ReadStateInt(const tinyxml2::XMLElement* element, const char* name, int& target);

// The most that a count or an amount of the game-state file holds (lives,
// scores, coins, bonuses, times in seconds): nine decimal digits. Play adds to these numbers, which must never overflow an int,
// and a score must fit the hi-score table's column.
constexpr int kMostSavedCount = 999999999;

// The most that a place in the campaigns holds (a round, a level, a bonus
// box or level, a pass through the campaign): three digits, more than any
// level list or player needs; a round and a cycle must fit the hi-score
// table's columns.
constexpr int kMostSavedPlace = 999;

// The stages of the campaign; a stage outside 0..kSavedStages is read as
// stage 1, as the game shows it.
constexpr int kSavedStages = 7;

// An integer of the game-state file as ReadStateInt reads it, then held
// within what it can mean, lo..hi: a number outside is logged and cut to
// the nearer end. False when the attribute is missing or did not fit an int
// (the target then keeps its value).
bool ReadStateInt(const tinyxml2::XMLElement* element, const char* name, int& target, int lo, int hi);

// A count of the game-state file: 0..kMostSavedCount.
bool ReadStateCount(const tinyxml2::XMLElement* element, const char* name, int& target);

// A stage: 0..kSavedStages, any other stage read as 1 and logged.
bool ReadStateStage(const tinyxml2::XMLElement* element, const char* name, int& target);

// A float of the game-state file within lo..hi: a number outside is logged
// and cut to the nearer end; one that is not a number (NaN) is logged and
// leaves the target as it was. A text that is no number at all ("",
// "12abc") is logged and read as a missing attribute is. False when the
// attribute is missing or was not read.
bool ReadStateFloat(const tinyxml2::XMLElement* element, const char* name, float& target, float lo, float hi);

// An int of the game's own that came from a file, held within lo..hi; what
// is cut is logged under the attribute's name.
int CutStateInt(const char* name, int value, int lo, int hi);

// A volume of the options: 0 to 100, whatever the file says.
int ClampedVolume(int volume);

// Flags stored as "true"/"false". Reading, only the exact text "true" is
// true, and a missing attribute leaves the flag as it was.
void ReadTrueFalse(const tinyxml2::XMLElement* element, const char* name, bool& target);
void WriteTrueFalse(tinyxml2::XMLElement* element, const char* name, bool value);
