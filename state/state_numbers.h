#pragma once

namespace tinyxml2 {
class XMLElement;
}

// Float to int for the game-state file. Saved numbers come from play and
// from files a user can edit: a value outside the int range or NaN must
// not turn into undefined behaviour, so it is clamped (NaN gives 0).
int ClampedTruncate(float value);
int ClampedFloor(float value);

// Flags stored as "true"/"false". Reading, only the exact text "true" is
// true, and a missing attribute leaves the flag as it was.
void ReadTrueFalse(const tinyxml2::XMLElement* element, const char* name, bool& target);
void WriteTrueFalse(tinyxml2::XMLElement* element, const char* name, bool value);
