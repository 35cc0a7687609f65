#pragma once

namespace tinyxml2 {
class XMLElement;
}

// Float to int for the game-state file. Saved numbers come from play and
// from files a user can edit: a value outside the int range or NaN must
// not turn into undefined behaviour, so it is clamped (NaN gives 0).
int ClampedTruncate(float value);
int ClampedFloor(float value);
int ClampedRound(float value); // half away from zero

// An integer of the game-state file, read as "%d" reads it (a text that
// does not start with a number gives 0), except that a number that does not
// fit an int is logged and leaves the target as it was instead of wrapping.
// False when the attribute is missing or the number did not fit.
bool ReadStateInt(const tinyxml2::XMLElement* element, const char* name, int& target);

// A volume of the options: 0 to 100, whatever the file says.
int ClampedVolume(int volume);

// Flags stored as "true"/"false". Reading, only the exact text "true" is
// true, and a missing attribute leaves the flag as it was.
void ReadTrueFalse(const tinyxml2::XMLElement* element, const char* name, bool& target);
void WriteTrueFalse(tinyxml2::XMLElement* element, const char* name, bool value);
