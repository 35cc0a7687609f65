#pragma once

// The pictures of the paper scroll and of the sea and altar scenes: the
// paper sheet and the shades under its rolls, cloud bands and their storm
// band, the deep water, the altar's seven stones, slots and symbols, its ray,
// a light mask, water grass and a tree.

#include "tools/contentgen/image.h"

#include <string>

namespace ContentGen {

constexpr int kAltarStones = 7;

// Country k's symbol, the same on its altar stone, slot and scroll and on its
// map marker: its outline in a 32 x 32 square (negative inside).
Shape AltarSymbolShape(int k);

// The name plates of the altar screen and the altar level: a plate of the
// menus' panels, 170 x 64, whose light field spans x 15..151 and y 15..43.
constexpr int kNamePlateWidth = 170;
constexpr int kNamePlateHeight = 64;
struct PlateField {
    int x0, y0, x1, y1; // the field's first and last columns and rows
};
constexpr PlateField kNamePlateField { 15, 15, 151, 43 };
// A name as the plates cut it into their field: dark letters with a light
// rim, on clear ground with 2 clear pixels round them.
Image DrawPlateWord(const std::string& fontDir, const std::string& word);
// The plate with `word` centred on its field.
Image DrawNamePlate(const std::string& fontDir, const std::string& word);

// 210 x 480 opaque parchment, the sheet of the paper scroll.
Image DrawPaperSheet();
// 200 x 12 shadow cast by a roll: dark at the roll's side (the top for the
// upper roll, the bottom for the lower one), clear at the other.
Image DrawRollShade(bool top);
// 256 x 128 band of clouds that tiles sideways, clear above and below:
// white and fluffy for the front, paler and thinner for the back, dark and
// heavy for the storm.
enum class CloudKind { Front, Back, Storm };
Image DrawMenuCloudBand(CloudKind kind);
// 128 x 128 grey ripples that tile both ways, for the deep water's layers.
Image DrawDeepWater();
// 64 x 64 stone k (0..6), clear within 6 pixels of every side.
Image DrawSceneStone(int k);
// 64 x 64 empty slot of the altar, clear within 6 pixels of every side.
Image DrawAltarSlot(int k);
// 32 x 32 golden symbol k (0..6) on clear ground.
Image DrawAltarSymbol(int k);
// 128 x 128 picture of the paper scroll: symbol k half as large again, in
// the rows between the scroll's clip, upper roll and its shade (45 rows at
// the top) and its text (30 rows at the bottom), on clear ground.
Image DrawAltarScrollSymbol(int k);
// 32 x 256 soft beam, brightest at its top and fading downwards.
Image DrawAltarRay();
// 128 x 128 round white glow fading to clear.
Image DrawLightMask();
// 32 x 128 blade of dark water grass rising from its bottom row.
Image DrawWaterGrass();
// 64 x 128 tree of the altar's shore, its trunk rising from the bottom row.
Image DrawAltarTree();

} // namespace ContentGen
