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
// `rows` rows of that water from `firstRow` down, `width` wide, as a veil
// that is opaque along its top row and clear along its bottom one: laid
// over light drawn on the water, it fades the light out upwards into the
// plain water above.
Image DrawSeaLightFade(Rgba top, Rgba bottom, uint32_t seed, int width, int firstRow, int rows);
// 800 x 600 opaque sea floor: deep water, its top row the colour the water
// above ends in, lit by shafts of light from the surface and flecked with
// drifting motes, over a hazy far ridge and far floor, heaped boulders at
// the sides and a band of near sand.
Image DrawSeaFloor();
// Centres of the seven cups carved in a frieze along the top of the altar's
// slab, where the lands' symbols light, in the altar picture's pixels.
constexpr float kAltarSymbolCupX = 376.0f;
constexpr float kAltarSymbolCupStep = 29.0f;
constexpr float kAltarSymbolCupY = 33.0f;
// 800 x 360 stone altar on the sea floor, clear round it: a slab round
// (461, 59) from the top (x 355..571, rows 4..124) with a frieze of seven
// cups for the lands' symbols along its top and a round bed for its socket
// round (463, 82), on a fluted pillar over a long step (x 32..776, clear of
// the altar screen's frame by as much on either side) whose face holds the
// seven seats of the tablets (70 apart from x 40, rows 216..280), a fluted
// pilaster after them and, at its right end, a niche (x 578..762, rows
// 211..304) with the sea's waves carved on its back wall, on whose floor the
// altar level stands its tray of offerings in front of the carving.
Image DrawAltarBlock();
// `base` lit from the top left: within `bevel` pixels of the shape's edge
// the surface rounds off, lighter (by up to `strength`) where it turns to
// the light and darker where it turns away; a negative strength carves it
// in.
Paint Bevelled(Shape shape, Paint base, float bevel, float strength);
// w x h wooden plank with a golden edge, opaque but for its rounded corners.
// With open ends it has neither corners nor edge at its left and right
// sides: it runs on under the frame's side planks.
Image DrawMenuPlank(int width, int height, bool openEnds = false);
// w x h clear picture holding the left side of a frame: a plank
// `sideWidth` wide down its left edge and an arm `armHeight` high along its
// top, reaching to its right edge, where it runs on into the frame's top
// plank, which begins at column `plankFrom` (the arm takes its grain, so the
// two join without a seam).
Image DrawMenuCorner(int width, int height, int sideWidth, int armHeight, int plankFrom);
// w x h clear picture with a soft warm glow in its middle, which the main
// menu lays under its altar button: only its blurred rim shows round the
// button's foot.
Image DrawAltarButtonGlow(int width, int height);
// w x h clear picture with a plank filling it from column `from` to its
// right edge: the side of a frame that holds buttons.
Image DrawMenuSide(int width, int height, int from);
// `top` laid over `base` with its centre on base's centre.
Image OverlayCentred(const Image& base, const Image& top);

} // namespace ContentGen
