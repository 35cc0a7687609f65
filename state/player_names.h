#pragma once

#include <string>

// Player names as the game keeps them: no longer than the new-player box
// takes them, whatever a game-state file holds.

// The layer file that the start scripts load the screens from.
extern const char* const kPlayerNameLayerFile;

// The characters the new-player box takes: the "limit" of the edit box
// "Name" in the layer "NewPlayer" of the layer file, where the box itself
// takes it, so that a shorter box means shorter names here too. 0 when the
// layer data does not say (no file, no such layer or box, or no limit: the
// box then takes the control's own default, which this layer cannot see);
// names are then not cut.
int ReadNewPlayerNameLimit(const std::string& layerFile);

// The name's number of characters, a UTF-8 sequence counting as one.
int PlayerNameLength(const std::string& name);

// The name cut to at most `limit` characters, never inside a UTF-8
// sequence; the name itself when it is not longer or the limit is 0.
std::string CutPlayerName(const std::string& name, int limit);
