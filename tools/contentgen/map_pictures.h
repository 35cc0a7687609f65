#pragma once

// The pictures of the country map: the sea, the land of the seven countries,
// the frame with its side panel, the countries' markers, points and covers,
// the flag, a boat, a wave, the crystal of the opening, the paper's
// ornaments and the map's buttons.

#include "tools/contentgen/image.h"

#include <string>

namespace ContentGen {

constexpr int kMapCountries = 7;

// Where country k (0-based) lies on the map, in the game's points with y
// counted from the bottom, and the size of its land.
struct MapCountryShape {
    float cx;
    float cy;
    float rx;
    float ry;
};
MapCountryShape MapCountry(int k);

// 800 x 604 opaque deep blue, lighter towards the top: laid 76 points
// above the screen's foot, it reaches 80 points above the screen.
Image DrawMapSea();
// 800 x 600: the seven lands on a transparent sea.
Image DrawMapLand();
// 800 x 600 golden frame with a wooden bar along the bottom for the buttons
// and the wooden side panel right of x 560, transparent over the sea but
// for the dark plaque under the journey line at the top; in the side
// panel the light plate under the country's name and round and the framed
// artefact panel that a later country's three cells stand in, with a
// compass rose where they leave places of the first country's eight empty.
Image DrawMapBorder();
// 242 x 300, laid at (558, 0): the frame's corner there, with the same
// frame of the artefact panel and plain wood inside, which the first
// country's eight cells stand on and which hides the rose.
Image DrawMapBorder8();
// 48 x 40 small pyramid.
Image DrawMapPyramid();
// 160 x 12 ornament line, its swirl up (top) or down.
Image DrawMapTextOrnament(bool top);
// A level point: 12 x 12 reached (red) or unreached (grey), and 16 x 16
// for a hidden-object level (a gold ring, or grey).
Image DrawMapPoint(bool hiddenObject, bool reached);
// 40 x 40 round base of a marker, and country k's emblem on it.
Image DrawMapMarkerBase();
Image DrawMapMarker(int k);
// A cloud of mist the size of country k's land and a little more.
Image DrawMapCover(int k);
// 48 x 32 flag cloth, 6 x 64 pole.
Image DrawMapFlagCloth();
Image DrawMapFlagPole();
// 48 x 32 boat with a sail, 64 x 12 white wave crest.
Image DrawMapBoat();
Image DrawMapWave();
// 32 x 32 blue crystal.
Image DrawMapCrystal();
// 56 x 56 round button with the symbol of "menu", "play", "altar", "quest"
// or "store", in its normal (0), hovered (1) or pressed (2) look.
Image DrawMapButton(const std::string& symbol, int look);

} // namespace ContentGen
