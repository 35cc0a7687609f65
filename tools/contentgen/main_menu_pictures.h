#pragma once

// The pictures of the main menu and its sea scene: the sea from its surface
// down to the floor, the altar, the planks of the menu's and the altar's
// frames, and buttons that carry their word.

#include "tools/contentgen/image.h"

#include <cstdint>

namespace ContentGen {

// 800 x 600 opaque water: `top` at the top row fading to `bottom`, with soft
// shafts of light falling from the surface.
Image DrawSeaDepth(Rgba top, Rgba bottom, uint32_t seed);
// 800 x 600 opaque sea floor: dark water over a band of sand.
Image DrawSeaFloor();
// 800 x 360 stone altar on the sea floor, its top slab round (461, 59) from
// the top, clear round it.
Image DrawAltarBlock();
// w x h wooden plank with a golden edge, opaque but for its rounded corners.
Image DrawMenuPlank(int width, int height);
// w x h clear picture holding the left side of a frame: a plank
// `sideWidth` wide down its left edge and an arm `armHeight` high along its
// top, reaching to its right edge where the frame's top plank goes on.
Image DrawMenuCorner(int width, int height, int sideWidth, int armHeight);
// w x h clear picture with a plank filling it from column `from` to its
// right edge: the side of a frame that holds buttons.
Image DrawMenuSide(int width, int height, int from);
// `top` laid over `base` with its centre on base's centre.
Image OverlayCentred(const Image& base, const Image& top);

} // namespace ContentGen
