#pragma once

// The pictures of the controls round a hidden-object scene: the tutorial
// window's OK button, the hint button and its plate, the side panel, the
// bonus quest's counter plate and its scroll with the gods and crystals of
// the seven countries.

#include "tools/contentgen/image.h"

namespace ContentGen {

enum class ControlLook { Normal, Active, Pressed, Inactive };

// 80 x 40: a golden plate with a green tick; normal, hovered, pressed.
Image DrawOkButton(ControlLook look);
// 40 x 40: a round golden button with a chevron pointing that way ('l' or
// 'r'); normal, hovered, pressed.
Image DrawArrowButton(char direction, ControlLook look);
// A row of a list, width x height: a dark stone band with a thin golden
// edge, and the glowing golden frame laid over a marked row. The band
// leaves the bottom `foot` rows clear, so that it stands that much above
// the point the list draws the picture at.
Image DrawListRow(int width, int height, int foot = 0);
Image DrawListRowBorder(int width, int height, int foot = 0);
// 200 x 60: the stone plate the hint button sits on, its left part under the
// button.
Image DrawHintPlate();
// 64 x 64: a round lens in a golden ring; ready (Normal), hovered, pressed,
// and not ready (Inactive, grey).
Image DrawHintButton(ControlLook look);
// 200 x 600: the hidden-object level's side panel of carved stone, with a
// gold rule down its right edge (at column 196, curving in by 22 round
// the hint button's plate, rows 278..346 from the top; transparent beyond
// it), the title's plaque at its top, bare stone for the score under it,
// the tray of the four artefact cards (rows 115..276) and the recess of
// the artefacts' slots at its foot (rows 344..592).
Image DrawSidePanel();
// 256 x 600: the bonus quest's side panel of carved stone, wide enough for
// the quest's scroll (which reaches 250 points in from the screen's left),
// with a golden rule down its right edge (the last 10 columns), the title's
// recess at its top (14..232 across, 12..78 down) and the artefacts' recess
// at its foot (28..218 across, 342..590 down).
Image DrawQuestSidePanel();
// The plate of the bonus quest's counter, a round seat on a golden plate
// 120 x 48 inside its rim, which fades in over the quest's side panel once
// the crystal breaks: a gold bezel round dark violet enamel with the crystal
// inlaid in it, dark enough under the count and finished without it. The panel draws the picture from 3 points left of
// and 1 point below the screen's corner, so the plate lies in it where it
// stands on the screen (points, y up): its upper-left corner at
// (kCounterPlateLeft, kCounterPlateTop), in the panel's recess under the
// crystal being assembled, and its seat, where the count of the crystal's
// missing pieces stands, centred at (kCounterSeatX, kCounterSeatY).
constexpr int kCounterPlateWidth = 256;
constexpr int kCounterPlateHeight = 128;
constexpr int kCounterPlateLeft = 63;
constexpr int kCounterPlateTop = 94;
constexpr int kCounterSeatX = kCounterPlateLeft + 94;
constexpr int kCounterSeatY = kCounterPlateTop - 24;
Image DrawCounterPlate();
// The scroll: 256 x 256 parchment whose bottom meets its top, the 256 x 32
// rim of the paper, and a roll with wooden knobs at its ends.
constexpr int kScrollRollWidth = 206;
constexpr int kScrollRollHeight = 26;
Image DrawScrollPaper();
Image DrawScrollPaperEdge();
Image DrawScrollRoll();
// 188 x 150: country 1..7's god, a robed figure with a halo in the
// country's colour, and the crystal the country's quest breaks, the violet
// gem of every crystal of the sample; both above a clear band for the line
// of text under them (the god's lowest 24 rows, the crystal's lowest 40).
// The god's top kGodDrop rows are clear: the quest's scroll shows them under
// its upper roll.
constexpr int kGodDrop = 14;
Image DrawGod(int country);
Image DrawCountryCrystal();

} // namespace ContentGen
