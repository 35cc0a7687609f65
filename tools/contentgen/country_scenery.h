#pragma once

// The scenery of the country backgrounds, all from one maker of layered
// silhouettes: ridges (hills, walls, rows of houses standing on them) and
// slabs (the rectangles and ovals that pillars, basins, vases and crowns
// are made of), filled from a palette. The day and the night picture of a
// piece are the same shapes in the day and the night palette, so that one
// laid over the other never shows a seam.

#include "tools/contentgen/image.h"

#include <string>
#include <vector>

namespace ContentGen {

// A ridge: its top edge is `base` pixels above the bottom, waving by `wave`
// over `waveLength`, with blocks of `blockWidth` standing on it where a
// cell's random share lies below `blockShare` (up to `blockHeight` high);
// `columns` cuts each block into that many pillars.
struct Ridge {
    float base = 0.0f;
    float wave = 0.0f;
    float waveLength = 100.0f;
    float phase = 0.0f;
    float blockWidth = 0.0f;
    float blockHeight = 0.0f;
    float blockShare = 0.0f;
    int columns = 0;
    float tone = 0.5f; // 0 the palette's dark, 1 its light colour
    uint32_t seed = 1;
    // Nothing of the ridge below this height (a far bank above a river).
    float floor = 0.0f;
};

// A rectangle (or, rounded, the oval inside it), pixels from the bottom
// left.
struct Slab {
    float x0 = 0.0f;
    float x1 = 0.0f;
    float y0 = 0.0f;
    float y1 = 0.0f;
    bool round = false;
    float tone = 0.5f;
    // Cuts everything before it away, where water shows through.
    bool cut = false;
};

struct Palette {
    Rgba dark;
    Rgba light;
    // Spots of colour over the shapes (flowers), where noise passes the
    // share; none when 0.
    Rgba spots;
    float spotShare = 0.0f;
    float alpha = 1.0f;
    // Without grain the tones are smooth, which is cheaper to draw.
    bool grain = true;
};

struct SceneryPiece {
    int width = 0;
    int height = 0;
    std::vector<Ridge> ridges; // back first
    std::vector<Slab> slabs; // over the ridges, back first
};

// The night look of a day palette: darker and bluer.
Palette NightOf(const Palette& day);

// The piece in the palette, shifted right and up by the margins (the day
// and the night picture of a piece may stand at different points).
Image DrawScenery(const SceneryPiece& piece, const Palette& palette, int marginLeft = 0, int marginBottom = 0,
    int width = 0, int height = 0);

// Stars on nothing, brighter towards the top.
Image DrawStarSky(int width, int height, uint32_t seed);
// A soft round light of the colour, brightest in the middle.
Image DrawLampGlow(int size, Rgba colour);
// A small soft oval of moonlight.
Image DrawMoonGlint();
// A soft band of mist that wraps across, for strips.
Image DrawMistBand();

// One picture the countries' backgrounds draw, with its file name below
// "Textures/Countries/".
struct CountryPicture {
    std::string file;
    Image image;
};

// A band of water, darker towards its top, rippled.
Image DrawWaterBand(int width, int height, Rgba deep, Rgba shallow, float alpha = 1.0f);

// The pictures of the seven countries' backgrounds and the plants, lights,
// boats and flags they share.
std::vector<CountryPicture> DrawCountryScenery();

} // namespace ContentGen
