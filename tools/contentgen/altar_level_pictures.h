#pragma once

// The pictures of the altar level: its menu button, the script and title of
// its panel, the amulet with its shade and seven sectors, the seven seals of
// the intro's presses and the slots' stands.

#include "tools/contentgen/image.h"

#include <string>

namespace ContentGen {

constexpr int kAmuletSectors = 7;

// 64 x 40 golden plate with a dark menu mark: 0 normal, 1 hovered (lighter),
// 2 pressed (darker).
Image DrawAltarMenuButton(int state);
// 128 x 64 parchment strip with lines of script.
Image DrawPrepareScript();
// The level's name plate: the altar screen's plate with the level's name.
Image DrawAltarLevelTitle(const std::string& fontDir);
// 128 x 128 golden amulet: a ring round a dark stone, clear outside.
Image DrawAmulet();
// 128 x 128 soft shadow of the amulet, darkest in the middle.
Image DrawAmuletShade();
// 32 x 32 coloured gem k (0..6) on clear ground.
Image DrawAmuletSector(int k);
// 64 x 64 wax seal k (0..6) with a pressed ring.
Image DrawAltarSeal(int k);
// 80 x 112 slot of the altar: a bronze-rimmed recess over the square
// (8, 8)..(72, 72) with corners of radius 12, the shape of the slots' masks
// and outlines, held by a short stone stand whose foot is the bottom row;
// clear round it; the shape of the artefact it waits for (`emblem`, drawn
// 46 across) cut shallow into the recess's floor.
Image DrawAltarSocket(const Image& emblem);
// The tray under the cells of the artefacts the altar asks for, which
// stands in the niche of the altar's step: a stone plate in a bronze rim
// with a shallow bed under each of its two cells; its shade falls past its
// right and lower edges onto the niche's wall.
constexpr int kOfferingTrayWidth = 160;
constexpr int kOfferingTrayHeight = 84;
Image DrawOfferingTray();

} // namespace ContentGen
