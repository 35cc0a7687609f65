#pragma once

// The pictures of the credits' and history pages' paper scroll (its sheet,
// the paper of its rolls, the shades, the logo, the arrows and the slider)
// and the hole in the altar that its symbol fills when the light comes.

#include "tools/contentgen/image.h"

namespace ContentGen {

// 595 x 512 opaque parchment that tiles upward, the rolling sheet.
Image DrawCreditsSheet();
// 595 x 128 paper of a roll: its upper half is what the bands bend, darker
// where the paper turns away.
Image DrawCreditsRollPaper();
// 620 wide, `height` high: the shadow of a roll on the sheet, darkest at
// the roll's edge `edge` rows from the top and fading over `reach` rows
// away from the roll (downward when `below`).
Image DrawCreditsRollShade(int height, float edge, float reach, bool below);
// 660 x 600 soft shadow of the whole scroll.
Image DrawCreditsScrollShadow();
// Where the emblem and its divider stand across the logo's picture.
constexpr float kCreditsLogoMiddle = 155.0f;
// 256 x 128 golden emblem of the studio below the credits, over a scrolled
// divider, both round x kCreditsLogoMiddle.
Image DrawCreditsLogo();
// 32 x 32 arrow pointing up (or down) in the look of its state: 0 normal,
// 1 under the pointer, 2 pressed.
Image DrawScrollArrow(bool up, int state);
// 16 x 32 slider thumb and 16 x 400 slider track.
Image DrawScrollThumb();
Image DrawScrollTrack();
// 800 x 600 wooden desk under the history pages, with the rail of their
// arrows and slider at its right.
Image DrawHistoryDesk();
// 130 x 44 red-brown plaque of the history pages' button in the look of its
// state: 0 normal, 1 under the pointer, 2 pressed.
Image DrawPageButton(int state);
// 64 x 64 round socket in the altar's stone: a bronze rim round a shaded
// stone recess, clear outside the rim.
Image DrawAltarHole();

} // namespace ContentGen
