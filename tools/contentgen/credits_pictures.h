#pragma once

// The pictures of the credits' and history pages' paper scroll (its sheet,
// the paper of its rolls, the shades, the logo, the arrows and the slider)
// and the hole in the altar that its symbol fills when the light comes.

#include "tools/contentgen/image.h"

namespace ContentGen {

// 256 x 256 opaque parchment that tiles both ways, the rolling sheet.
Image DrawCreditsSheet();
// 256 x 64 paper of a roll: its upper half is what the bands bend, darker
// where the paper turns away.
Image DrawCreditsRollPaper();
// 620 x 48 shadow over a roll, darkest at its middle.
Image DrawCreditsRollShade();
// 660 x 600 soft shadow of the whole scroll.
Image DrawCreditsScrollShadow();
// 256 x 128 golden emblem of the studio below the credits.
Image DrawCreditsLogo();
// 32 x 32 arrow pointing up (or down) in the look of its state: 0 normal,
// 1 under the pointer, 2 pressed.
Image DrawScrollArrow(bool up, int state);
// 16 x 32 slider thumb and 16 x 400 slider track.
Image DrawScrollThumb();
Image DrawScrollTrack();
// 64 x 64 round socket in the altar's stone: a bronze rim round a shaded
// stone recess, clear outside the rim.
Image DrawAltarHole();

} // namespace ContentGen
