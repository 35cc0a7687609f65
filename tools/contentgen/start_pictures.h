#pragma once

// The pictures of the game's start: the distributor's branding splash (plain
// and wide), the loading screen's background and its seven stones.

#include "tools/contentgen/image.h"

namespace ContentGen {

// The branding splash, 800 x 600 or, wide, 1066 x 600: a deep-sea gradient
// with a ring of light; the caller writes the name over it.
Image DrawBrandingSplash(bool wide);
// The loading screen's background (800 x 600): dark carved stone with a
// row of seven sockets where the stones land.
Image DrawLoadingBackground();
// Stone n (0 to 6) of the loading row: a cut gem of its own colour (48 x 48).
Image DrawLoadingStone(int n);
// A page of the help screen: a dark glass pane with a thin gold rim, its
// tint a little different for each page (1 to 3).
Image DrawHelpPage(int width, int height, int page);
// The hidden-object room in small, as the help's third page shows it
// beside the crystal: the sample room's wall, columns, shelf and furniture
// where its level places them, the part a player sees right of the level's
// panel, shrunk into a thin gold frame.
Image DrawHelpRoom(int width, int height);
// A gold ring with a soft edge, side x side, the outline that blinks round
// the crystal's handle on the help screen.
Image DrawHelpOutline(int side);
// The arrow of the help's page buttons, 34 x 28: a gold head pointing right
// or left, outlined dark like the button words.
Image DrawHelpArrow(bool right);
// Draws a picture over another, its top-left corner at (x, y).
void PasteOver(Image& target, const Image& picture, int x, int y);

// Where stone n of the row lies, the top-left corner of its picture, counted
// from the top of the screen.
int LoadingStoneX(int n);
constexpr int kLoadingStoneY = 470;

} // namespace ContentGen
