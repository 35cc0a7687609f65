#pragma once

// The pictures of the match-3 screen: the field's frame and floor, the atlas
// of bonus chips and covers, the side panels, the sun and its effects, the
// bonus slots' plates and the field's buttons.

#include "tools/contentgen/image.h"

namespace ContentGen {

// 512 x 256 atlas of 40 x 40 cells, seven a row, numbered from the top left:
// 14..17 the Flash, Bomb, Swaper and Time bonus, 19 debris, 20 a block, 21..24
// the bonuses lit, 35 and 36 a lock and a double lock, 38 and 39 ice and
// double ice (covers, transparent where the chip shows). Over the top 64 rows,
// four 64 x 64 glows, one per bonus, from the left.
Image DrawSquaresAtlas();

// 512 x 256 frame of a field: 40 x 40 tiles, eleven a row, each frame piece
// drawn where the field's frame builder takes it from, so that the pieces of
// every corner join into one gilded border round the playable cells. `stage`
// 1..7 tints the gold.
Image DrawFieldFrame(int stage);

// 440 x 440 opaque floor of the field, a stone mosaic in 40-point squares;
// `stage` 1..7 changes its colour.
Image DrawFieldFloor(int stage);

// The side panels round the field: left 200 x 600 (the second look with a
// brighter trim), top 448 x 18, right 96 x 600 (transparent on its left, where
// a wide field's frame lies; a groove where the time bar rises), bottom 472 x
// 76 with the round seat of the sun in its middle; and the soft shade the left
// panel casts, 64 x 600.
Image DrawLeftPanel(bool secondLook);
Image DrawTopPanel();
Image DrawRightPanel();
Image DrawBottomPanel();
Image DrawShadePanel();

// The sun: its 64 x 64 back, the 64 x 64 face drawn over the sectors, and the
// seven 32 x 32 ring sectors (1..7) that light up as it fills, each placed so
// that at its offset it lies on the ring.
Image DrawSunBack();
Image DrawSunSymbol();
Image DrawSunSector(int sector);

// 80 x 40 plates under the bonus slots 1..4 (icon and count).
Image DrawBonusPlate(int slot);
// 8 x 8 white dot: the creeping dots round the hint.
Image DrawHintDot();
// The field's "Menu" button, 44 x 36, and the small "+" buttons beside the
// bonus slots, 20 x 20; normal, hovered and pressed.
enum class FieldButtonLook { Normal, Active, Pressed };
Image DrawMenuButton(FieldButtonLook look);
Image DrawAddBonusButton(FieldButtonLook look);

// The sun's ribbons: 128 x 32, white, seamless along their length (1 the
// even glow of the long rays, 2 the flickering sparks, 3 the thin rings).
Image DrawEnergy(int kind);
// 64 x 64 layers of the ring round a full sun, 1..8: each a ring of its own
// radius and pattern, white for tinting.
Image DrawSunRingLayer(int layer);
// 64 x 64 soft glow of the sun's burner.
Image DrawLoadGlow();

} // namespace ContentGen
