#pragma once

#include <cstddef>
#include <string>

// Player names as the game keeps them: as saved, but for a name so long
// that no player could have typed it (a file edited by hand), which would
// be drawn, logged and compared at full length wherever the game names the
// player.

// The bytes a name keeps on load. An edit box takes one letter, digit or
// space (one byte each) per key press, up to its limit: 6 in the sample's
// new-player box, 20 by the control's own default. A name of thousands of
// letters could not be shown on the 800-point-wide screen by any box, so no
// typed name comes near this, while a name cut to it still costs nothing
// to draw, log or compare.
constexpr size_t kLongestPlayerName = 4096;

// The name cut to at most `bytes` bytes, never inside a UTF-8 sequence: a
// character that does not fit whole goes whole. The name itself when it is
// not longer.
std::string CutPlayerName(const std::string& name, size_t bytes);
