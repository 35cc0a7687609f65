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

// A player's name as the log shows it: a name as long as a player could
// type it whole, a longer one (a file edited by hand) cut.
std::string ShownPlayerName(const std::string& name);

// Logs a problem of a value read from the game-state file, naming the
// player whose record is being read, if any.
void LogStateProblem(const std::string& text);

// A whole number of the game-state file as the format's reader, StringToInt
// ("%d"), reads it: the number at the start of the text (blanks, a sign,
// decimal digits), 0 when the text starts with none
// ("", "abc"); "3x" is 3, "12.5" is 12, "1e30" is 1, "0x10" is 0. Where
// "%d" would wrap, a number beyond the int is held at the int's nearer end.
struct StateWholeNumber {
    int value = 0;
    bool found = false; // the text starts with a number
    bool plain = false; // the text is that number, with nothing but blanks around it
    bool fits = true; // the number lies within the int
    std::string text; // the number as written ("0" when the text starts with none)
};
StateWholeNumber ParseStateWhole(const std::string& text);

// An integer of the game-state file, read as ParseStateWhole reads it. A
// text that is not a whole number ("", "nan", "3x") and a number beyond the
// int are logged with the value they are read as. False only when the
// attribute is missing; the target then keeps its value.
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

// The stages of the campaign: 0 (before the first, the altar) to
// kSavedStages.
constexpr int kSavedStages = 7;

// An integer of the game-state file as ReadStateInt reads it, then held
// within what it can mean, lo..hi: a number outside is cut to the nearer
// end. One log line says what a text that is not a whole number, or a
// number outside, is read as. False only when the attribute is missing (the
// target then keeps its value).
bool ReadStateInt(const tinyxml2::XMLElement* element, const char* name, int& target, int lo, int hi);

// A count of the game-state file: 0..kMostSavedCount.
bool ReadStateCount(const tinyxml2::XMLElement* element, const char* name, int& target);

// A stage: 0..kSavedStages as the game writes them. A stage outside is
// read as stage 1, as the game reads the player's stage wherever it shows or
// plays it (GameInfo::getStage) and as the hi-score table shows one, and
// logged ("stage = 8 is outside 0..7; it is read as 1"). The nearer end
// would differ from what the player saw: -1 as the altar would play the
// story again on "New game", 8 as the last country skip six.
bool ReadStateStage(const tinyxml2::XMLElement* element, const char* name, int& target);

// A float of the game-state file as the format's reader, StringToFloat,
// reads it: with sscanf's "%f", which takes what strtof takes at the start
// of the text (blanks, a sign, a decimal number with a point and an
// exponent, but also a hexadecimal one, "inf", "infinity" and "nan"),
// and gives 0 when the text starts with none; "12abc" is 12, "0x10" is 16,
// "inf" is infinity. Then held within lo..hi, a number outside cut to the
// nearer end; NaN, which no range holds back, is read as 0. One log line says
// what a text that is not a plain decimal number (blanks around one), or a
// number outside, is read as. False only when the attribute is missing (the
// target then keeps its value).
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
