/*
 * Paints the scenery pictures of the country backgrounds and names them. A piece is a stack of
 * ridges (wavy hill lines, optionally crowned by blocks or rows of pillars) and slabs (boxes or
 * ellipses), in coordinates whose y counts up from the piece's foot. DrawScenery paints the ridges
 * in order and then the slabs, each later one covering what is below it, and colours each pixel
 * through a Palette, with tone mixing between dark and light plus optional grain and spots.
 * NightOf derives a night palette from a day one, and AddPair uses it to write both pictures of a
 * piece. DrawCountryScenery appends every picture, country by country, in a fixed order.
 */
#include "tools/contentgen/country_scenery.h"

#include "tools/contentgen/paint.h"
#include "tools/contentgen/repeatable_math.h"

#include <algorithm>
#include <cmath>

namespace ContentGen {

namespace {

// A cell's own random share, 0..1.
float CellShare(int cell, uint32_t seed)
{
    // The seed and the cell index are mixed into one seed, so a given cell of a given ridge gets
    // the same share on every call, and every x in that cell sees the same block.
    Random random(seed * 7919u + static_cast<uint32_t>(cell) * 104729u + 13u);
    return random.Uniform();
}

// How high the ridge stands at x; 0 where it is cut between pillars.
float RidgeTop(const Ridge& ridge, float x)
{
    // Two sines added: the main wave repeats every waveLength pixels, and a weaker one (0.35 of
    // the amplitude) runs 2.65 times as fast. With base 230 and wave 20, the top stays within
    // about 230 ± 27.
    float top = ridge.base + ridge.wave * Sin(x / ridge.waveLength * 2.0f * kPi + ridge.phase)
        + ridge.wave * 0.35f * Sin(x / ridge.waveLength * 5.3f * kPi + ridge.phase * 2.0f);
    // Blocks are added only when blockWidth is positive; otherwise the ridge is just the wave.
    if (ridge.blockWidth > 0.0f) {
        const int cell = static_cast<int>(std::floor(x / ridge.blockWidth));
        const float share = CellShare(cell, ridge.seed);
        // A cell carries a block when its share falls below blockShare, so blockShare sets how
        // many cells are built on. The height runs from 0.45 of blockHeight (share 0) up to the
        // full blockHeight as share nears blockShare; with blockHeight 50 and share at half of
        // blockShare it is 50 × 0.725 = 36.25.
        if (share < ridge.blockShare) {
            const float within = x - static_cast<float>(cell) * ridge.blockWidth;
            const float height = ridge.blockHeight * (0.45f + 0.55f * share / ridge.blockShare);
            // The outer 8% of the cell on each side stays at the plain ridge height, which keeps
            // neighbouring blocks apart.
            bool standing = within > ridge.blockWidth * 0.08f && within < ridge.blockWidth * 0.92f;
            if (standing && ridge.columns > 0) {
                // Pillars under a roof: gaps below the top fifth.
                const float pitch = ridge.blockWidth * 0.84f / static_cast<float>(ridge.columns);
                const float inPitch = std::fmod(within - ridge.blockWidth * 0.08f, pitch);
                standing = inPitch < pitch * 0.55f;
                if (!standing) {
                    // In a gap between pillars only the ridge's own wave height is returned.
                    return top;
                }
            }
            if (standing) {
                top += height;
            }
        }
    }
    return top;
}

bool InSlab(const Slab& slab, float x, float y)
{
    // The box is half-open: x1 and y1 themselves lie outside.
    if (x < slab.x0 || x >= slab.x1 || y < slab.y0 || y >= slab.y1) {
        return false;
    }
    if (!slab.round) {
        return true;
    }
    // A round slab is the ellipse inscribed in its box; dx and dy are the point's offsets from the
    // centre in units of the half-sizes.
    const float rx = (slab.x1 - slab.x0) / 2.0f;
    const float ry = (slab.y1 - slab.y0) / 2.0f;
    const float dx = (x - slab.x0 - rx) / rx;
    const float dy = (y - slab.y0 - ry) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

Rgba Toned(const Palette& palette, float tone, float x, float y, uint32_t seed)
{
    // The grain shifts the tone by at most ±0.125 (half of the noise's ±0.5 range, times 0.25),
    // which gives large areas a mottled surface.
    const float grain = palette.grain ? FractalNoise(x / 23.0f, y / 17.0f, 3, seed) - 0.5f : 0.0f;
    Rgba colour = Mix(palette.dark, palette.light, tone + grain * 0.25f);
    // Where the fine noise rises above 1 - spotShare the pixel takes the spot colour outright, so
    // a larger spotShare makes more spots; a share of 0 switches the test off.
    if (palette.spotShare > 0.0f && ValueNoise(x / 3.0f, y / 3.0f, seed + 5u) > 1.0f - palette.spotShare) {
        colour = palette.spots;
    }
    // The palette's alpha makes whole pieces translucent, as the reflections and shadows use.
    return WithAlpha(colour, palette.alpha);
}

// Only the two end colours are set; grain, spots and alpha keep the Palette's own defaults.
Palette Look(Rgba dark, Rgba light)
{
    Palette palette;
    palette.dark = dark;
    palette.light = light;
    return palette;
}

// The day and the night picture of a piece.
void AddPair(std::vector<CountryPicture>& pictures, const std::string& name, const SceneryPiece& piece,
    const Palette& day)
{
    // Both pictures are drawn from the same piece, the night one through NightOf, and get the
    // suffixes _day.png and _night.png.
    pictures.push_back({ name + "_day.png", DrawScenery(piece, day) });
    pictures.push_back({ name + "_night.png", DrawScenery(piece, NightOf(day)) });
}

// Coordinates are in piece units with y up from the foot; tone defaults to the middle of the
// palette.
Slab Box2(float x0, float y0, float x1, float y1, float tone = 0.5f, bool round = false)
{
    Slab slab;
    slab.x0 = x0;
    slab.y0 = y0;
    slab.x1 = x1;
    slab.y1 = y1;
    slab.round = round;
    slab.tone = tone;
    return slab;
}

Ridge Hills(float base, float wave, float waveLength, float phase, float tone, uint32_t seed)
{
    Ridge ridge;
    ridge.base = base;
    ridge.wave = wave;
    ridge.waveLength = waveLength;
    ridge.phase = phase;
    ridge.tone = tone;
    ridge.seed = seed;
    return ridge;
}

// Takes a ridge by value and returns it with blocks on top; columns 0 gives solid blocks, more
// gives pillars.
Ridge Houses(Ridge ridge, float width, float height, float share, int columns = 0)
{
    ridge.blockWidth = width;
    ridge.blockHeight = height;
    ridge.blockShare = share;
    ridge.columns = columns;
    return ridge;
}

// A bowl on a foot: a vase or a brazier w wide and h high.
SceneryPiece Vase(int w, int h)
{
    // The foot is a box in the middle 30% of the width, 0.35 of the height tall. The bowl is an
    // ellipse from 0.2h to 1.6h, which DrawScenery clips at the piece's height, so only its lower
    // part shows and the rim is flat. For Vase(64, 28) the foot spans x 22.4..41.6 and y 0..9.8,
    // and the bowl is centred at y 25.2 with a half height of 19.6, cut off at 28.
    SceneryPiece vase { w, h, {}, {} };
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    vase.slabs = { Box2(fw * 0.35f, 0.0f, fw * 0.65f, fh * 0.35f, 0.3f),
        Box2(0.0f, fh * 0.2f, fw, fh * 1.6f, 0.6f, true) };
    return vase;
}

// A palette without grain, for the large pieces.
Palette Smooth(Rgba dark, Rgba light)
{
    Palette palette = Look(dark, light);
    palette.grain = false;
    return palette;
}

Ridge Floored(Ridge ridge, float floor)
{
    // The ridge is painted only from `floor` up; below that, earlier ridges or transparency stay.
    ridge.floor = floor;
    return ridge;
}

// A hull with a cabin and a mast, w wide.
SceneryPiece Hull(int w, int h)
{
    // The hull is a full ellipse over the lower 0.7 of the height, the cabin a box across its
    // middle, and the mast a thin box up to the top; they are painted in that order, so the cabin
    // covers the hull.
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    return { w, h, {}, { Box2(0.0f, 0.0f, fw, fh * 0.7f, 0.4f, true), Box2(fw * 0.1f, fh * 0.3f, fw * 0.9f, fh * 0.5f, 0.55f),
        Box2(fw * 0.48f, fh * 0.45f, fw * 0.52f, fh, 0.3f) } };
}

// The plants, boats and flags more than one country shows.
void AddSharedBoatsAndFlags(std::vector<CountryPicture>& pictures)
{
    AddPair(pictures, "palm_trunk", { 16, 140, {}, { Box2(2.0f, 0.0f, 14.0f, 140.0f, 0.4f) } },
        Look(Rgb(70, 50, 30), Rgb(150, 110, 70)));
    AddPair(pictures, "palm_leaf", { 90, 34, {}, { Box2(0.0f, 0.0f, 90.0f, 34.0f, 0.5f, true) } },
        Look(Rgb(30, 70, 30), Rgb(100, 160, 70)));
    const Palette wood = Look(Rgb(70, 44, 24), Rgb(170, 120, 70));
    AddPair(pictures, "boat", Hull(120, 50), wood);
    Palette mirror = Smooth(Rgb(20, 30, 50), Rgb(60, 70, 90));
    mirror.alpha = 0.35f;
    // The mirror image of the boat has no night picture; it is a single translucent ellipse.
    pictures.push_back({ "boat_mirror.png", DrawScenery({ 120, 30, {}, { Box2(0.0f, 0.0f, 120.0f, 30.0f, 0.5f, true) } },
        mirror) });
    AddPair(pictures, "boat_rhea", { 36, 28, {}, { Box2(16.0f, 0.0f, 20.0f, 28.0f, 0.3f), Box2(4.0f, 16.0f, 32.0f, 28.0f, 0.7f) } },
        wood);
    const Palette cloth = Look(Rgb(140, 30, 30), Rgb(230, 80, 60));
    AddPair(pictures, "flag", { 64, 40, {}, { Box2(0.0f, 0.0f, 64.0f, 40.0f, 0.6f) } }, cloth);
    pictures.push_back({ "banner.png", DrawScenery({ 40, 64, {}, { Box2(0.0f, 0.0f, 40.0f, 64.0f, 0.6f) } },
        Look(Rgb(40, 60, 140), Rgb(90, 130, 230))) });
}

// Babylon: the city beyond the river, the pool, the stairs, the walls and
// the grass; the river and the pool show through the city's picture.
void AddBabylon(std::vector<CountryPicture>& pictures)
{
    const Palette brick = Smooth(Rgb(120, 80, 50), Rgb(226, 180, 120));
    // A cut slab clears its pixels to transparency. It is painted after every ridge, so it opens
    // an elliptical hole in the city through which the pool shows; starting at x -1 puts the
    // ellipse's left rim just outside the picture.
    Slab poolHole = Box2(-1.0f, 0.0f, 300.0f, 110.0f, 0.0f, true);
    poolHole.cut = true;
    // The first two ridges paint only from y 209 up. The third is flat at 159, so between 159 and
    // 209 no ridge paints and the band stays transparent for the river behind it.
    const SceneryPiece city { 800, 340, { Floored(Hills(262.0f, 8.0f, 400.0f, 0.4f, 0.35f, 51u), 209.0f),
        Floored(Houses(Hills(240.0f, 4.0f, 300.0f, 1.3f, 0.55f, 52u), 70.0f, 90.0f, 0.6f), 209.0f),
        Hills(159.0f, 0.0f, 400.0f, 0.0f, 0.45f, 53u) }, { poolHole } };
    AddPair(pictures, "babylon", city, brick);
    pictures.push_back({ "babylon_river_day.png", DrawWaterBand(800, 90, Rgb(40, 110, 150), Rgb(90, 160, 190)) });
    pictures.push_back({ "babylon_river_night.png", DrawWaterBand(800, 50, Rgb(8, 20, 44), Rgb(20, 40, 70)) });
    pictures.push_back({ "babylon_river_reflection.png", DrawWaterBand(800, 60, Rgb(150, 110, 70), Rgb(120, 90, 60), 0.3f) });
    const SceneryPiece pool { 300, 110, {}, { Box2(0.0f, 0.0f, 300.0f, 110.0f, 0.5f, true) } };
    Palette poolDay = Smooth(Rgb(40, 120, 150), Rgb(100, 180, 200));
    AddPair(pictures, "babylon_pool", pool, poolDay);
    // The alpha is lowered only after the pool's own pair is written, so the pool is opaque and
    // only its reflection is translucent.
    poolDay.alpha = 0.3f;
    AddPair(pictures, "babylon_pool_reflection", { 300, 110, {}, { Box2(40.0f, 20.0f, 260.0f, 90.0f, 0.5f, true) } },
        poolDay);
    SceneryPiece stairs { 500, 200, {}, {} };
    // Six steps, each 20 high and 14 narrower on both sides than the one below, lightening by 0.07
    // a step; the top step spans x 370..430, y 100..120, tone 0.75.
    for (int step = 0; step < 6; ++step) {
        const float f = static_cast<float>(step);
        stairs.slabs.push_back(Box2(300.0f + 14.0f * f, 20.0f * f, 500.0f - 14.0f * f, 20.0f * f + 20.0f, 0.4f + 0.07f * f));
    }
    AddPair(pictures, "babylon_stairs", stairs, brick);
    pictures.push_back({ "babylon_patch.png", DrawScenery({ 40, 20, {}, { Box2(0.0f, 0.0f, 40.0f, 20.0f, 0.7f) } }, brick) });
    // The day picture of each wall stands a little off its night picture.
    const SceneryPiece wall1 { 120, 90, { Houses(Hills(50.0f, 0.0f, 100.0f, 0.0f, 0.5f, 54u), 30.0f, 36.0f, 0.7f) }, {} };
    // The margins make the two pictures differ in size and placement: the day wall is drawn 122 x
    // 90 with the wall 2 pixels in from the left, the night wall 120 x 91 lifted by 1.
    pictures.push_back({ "babylon_wall1_day.png", DrawScenery(wall1, brick, 2, 0) });
    pictures.push_back({ "babylon_wall1_night.png", DrawScenery(wall1, NightOf(brick), 0, 1) });
    const SceneryPiece wall2 { 150, 100, { Houses(Hills(60.0f, 0.0f, 100.0f, 0.0f, 0.45f, 55u), 36.0f, 36.0f, 0.8f) }, {} };
    // Likewise the day wall2 is 153 x 104, the night one 150 x 100 with no margins.
    pictures.push_back({ "babylon_wall2_day.png", DrawScenery(wall2, brick, 3, 4) });
    pictures.push_back({ "babylon_wall2_night.png", DrawScenery(wall2, NightOf(brick)) });
    Palette grass = Look(Rgb(40, 80, 30), Rgb(110, 160, 60));
    grass.spots = Rgb(230, 200, 80);
    grass.spotShare = 0.05f;
    AddPair(pictures, "babylon_grass", { 184, 60, { Hills(36.0f, 14.0f, 50.0f, 0.8f, 0.5f, 56u) }, {} }, grass);
}

// Egypt: dunes and pyramids far off, the court in front with its two bowls.
void AddEgypt(std::vector<CountryPicture>& pictures)
{
    const Palette dunes = Smooth(Rgb(150, 110, 60), Rgb(240, 200, 130));
    AddPair(pictures, "egypt_back", { 800, 340, { Hills(300.0f, 16.0f, 500.0f, 0.2f, 0.6f, 61u),
        Houses(Hills(290.0f, 0.0f, 300.0f, 0.0f, 0.4f, 62u), 150.0f, 50.0f, 0.5f),
        Hills(220.0f, 20.0f, 330.0f, 1.9f, 0.5f, 63u) }, {} }, dunes);
    const Palette stone = Smooth(Rgb(130, 100, 60), Rgb(230, 200, 150));
    // The second ridge carries wide blocks of three pillars each.
    AddPair(pictures, "egypt", { 800, 230, { Hills(90.0f, 10.0f, 400.0f, 0.9f, 0.45f, 64u),
        Houses(Hills(110.0f, 0.0f, 400.0f, 0.0f, 0.6f, 65u), 120.0f, 110.0f, 0.45f, 3) }, {} }, stone);
    const Palette bronze = Look(Rgb(100, 60, 20), Rgb(220, 160, 70));
    AddPair(pictures, "egypt_bowl1", Vase(120, 50), bronze);
    AddPair(pictures, "egypt_bowl2", Vase(100, 40), bronze);
}

// Phoenicia: the sea, the far bank and its reflection, the town and the
// quay in front; the lamp and the sail.
void AddPhoenicia(std::vector<CountryPicture>& pictures)
{
    pictures.push_back({ "phoenicia_sea_day.png", DrawWaterBand(800, 300, Rgb(30, 100, 150), Rgb(70, 150, 190)) });
    pictures.push_back({ "phoenicia_sea_night.png", DrawWaterBand(800, 300, Rgb(6, 16, 36), Rgb(16, 34, 60)) });
    const Palette hills = Smooth(Rgb(90, 110, 80), Rgb(170, 190, 140));
    AddPair(pictures, "phoenicia_bank", { 800, 110, { Hills(70.0f, 20.0f, 420.0f, 0.6f, 0.5f, 71u) }, {} }, hills);
    Palette reflection = hills;
    reflection.alpha = 0.35f;
    AddPair(pictures, "phoenicia_bank_reflection", { 800, 90, { Hills(60.0f, 16.0f, 420.0f, 2.2f, 0.5f, 72u) }, {} },
        reflection);
    const Palette town = Smooth(Rgb(120, 100, 80), Rgb(236, 216, 180));
    AddPair(pictures, "phoenicia_town", { 800, 160, { Houses(Hills(40.0f, 4.0f, 300.0f, 0.4f, 0.55f, 73u), 50.0f, 70.0f, 0.65f) }, {} },
        town);
    // Two boxes at the ends stand in front of the low ridge, one from x 0 to 180 and one from 650
    // to 800.
    AddPair(pictures, "phoenicia", { 800, 120, { Hills(60.0f, 6.0f, 300.0f, 1.0f, 0.4f, 74u) },
        { Box2(0.0f, 0.0f, 180.0f, 110.0f, 0.5f), Box2(650.0f, 0.0f, 800.0f, 100.0f, 0.5f) } }, town);
    const Palette brass = Look(Rgb(90, 60, 20), Rgb(220, 170, 80));
    AddPair(pictures, "phoenicia_lamp", { 24, 40, {}, { Box2(10.0f, 20.0f, 14.0f, 40.0f, 0.3f), Box2(0.0f, 0.0f, 24.0f, 24.0f, 0.6f, true) } },
        brass);
    AddPair(pictures, "phoenicia_sail", { 90, 110, {}, { Box2(0.0f, 0.0f, 90.0f, 110.0f, 0.7f) } },
        Look(Rgb(150, 140, 120), Rgb(250, 240, 220)));
}

// Troy: the town on its shore with towers on both sides, the sea between
// them, the flag poles and the lit windows.
void AddTroy(std::vector<CountryPicture>& pictures)
{
    pictures.push_back({ "troy_sea_day.png", DrawWaterBand(800, 128, Rgb(30, 90, 140), Rgb(80, 140, 180)) });
    pictures.push_back({ "troy_sea_night.png", DrawWaterBand(800, 128, Rgb(6, 14, 34), Rgb(18, 30, 56)) });
    const Palette stone = Smooth(Rgb(110, 96, 80), Rgb(220, 204, 170));
    // Four boxes over the ridge make the towers, a broad block on each side with a narrower one on
    // top.
    AddPair(pictures, "troy", { 800, 440, { Houses(Hills(280.0f, 0.0f, 400.0f, 0.0f, 0.45f, 81u), 40.0f, 30.0f, 0.5f) },
        { Box2(0.0f, 260.0f, 230.0f, 400.0f, 0.55f), Box2(60.0f, 380.0f, 110.0f, 440.0f, 0.6f),
            Box2(580.0f, 260.0f, 800.0f, 380.0f, 0.55f), Box2(700.0f, 360.0f, 750.0f, 430.0f, 0.6f) } }, stone);
    // The flag poles get only a night picture, in the darkened stone.
    pictures.push_back({ "troy_flags.png",
        DrawScenery({ 60, 60, {}, { Box2(8.0f, 0.0f, 11.0f, 60.0f, 0.3f), Box2(48.0f, 0.0f, 51.0f, 60.0f, 0.3f) } },
            NightOf(stone)) });
    Canvas lit(256, 128);
    // Painted without alpha: warm yellow at the top, turning orange towards the bottom, with a
    // slight horizontal ripple.
    lit.Fill([](float x, float y) {
        return Mix(Rgb(255, 230, 150), Rgb(255, 170, 70), Clamp01(y / 128.0f + 0.1f * Sin(x / 9.0f)));
    });
    pictures.push_back({ "troy_windows.png", lit.TakeImage() });
}

// A broad-leaved tree 150 x 170: a crown of leafy clumps, lit from the top
// left and darker underneath, on a trunk that forks into it. Its trunk's foot
// is at (66..84, 0) of the piece, as the backgrounds place and sway it.
Image DrawTree(const Palette& leaves, const Palette& bark)
{
    constexpr float kW = 150.0f;
    constexpr float kH = 170.0f;
    Canvas canvas(150, 170);
    const Box all { 0.0f, 0.0f, kW, kH };
    // The piece counts y from its foot; the canvas from its top.
    const auto up = [](float y) { return kH - y; };
    // The trunk is a tapering quadrilateral, 22 wide at the foot and 10 wide at 72 up, joined with
    // two capsules that fork left and right into the crown.
    const Shape trunk = Union(
        Polygon({ { 64.0f, up(0.0f) }, { 86.0f, up(0.0f) }, { 80.0f, up(72.0f) }, { 70.0f, up(72.0f) } }),
        Union(Capsule(73.0f, up(60.0f), 50.0f, up(100.0f), 4.0f), Capsule(77.0f, up(62.0f), 104.0f, up(104.0f), 4.0f)));
    canvas.Draw(trunk,
        [&](float x, float y) {
            // Across runs from 0 at x 62 to 1 at x 88, so the bark is lighter on the left and
            // darker on the right, streaked by stretched noise.
            const float across = Clamp01((x - 62.0f) / 26.0f);
            const float grain = FractalNoise(x / 3.0f, y / 14.0f, 2, 61u);
            return Mix(bark.dark, bark.light, Clamp01(0.75f - 0.6f * across + 0.3f * (grain - 0.5f)));
        },
        all);
    struct Clump {
        float x, y, r;
    };
    const Clump clumps[] = { { 75.0f, 112.0f, 44.0f }, { 40.0f, 98.0f, 32.0f }, { 110.0f, 98.0f, 32.0f },
        { 52.0f, 136.0f, 30.0f }, { 98.0f, 138.0f, 30.0f }, { 75.0f, 146.0f, 23.0f }, { 24.0f, 82.0f, 20.0f },
        { 126.0f, 80.0f, 20.0f } };
    // The crown is the union of all eight clump circles; the loop adds the first clump again,
    // which changes nothing.
    Shape crown = Circle(clumps[0].x, up(clumps[0].y), clumps[0].r);
    for (const Clump& c : clumps) {
        crown = Union(crown, Circle(c.x, up(c.y), c.r));
    }
    canvas.Draw(crown,
        [&](float x, float y) {
            // Each clump is lit on its own top left, so the crown reads as
            // leaves heaped on leaves; the crown darkens towards its foot.
            float lit = 0.0f;
            for (const Clump& c : clumps) {
                // Offsets are in units of the clump's radius, with dy in canvas rows, so the top
                // left has negative dx and dy. At a clump's centre lit is 0.55; at its top-left
                // rim (dx = dy = -0.71) it would be 1.19, clamped to 1. Where clumps overlap the
                // brightest one wins.
                const float dx = (x - c.x) / c.r;
                const float dy = (y - up(c.y)) / c.r;
                if (dx * dx + dy * dy <= 1.0f) {
                    lit = std::max(lit, Clamp01(0.55f - 0.45f * (dx + dy)));
                }
            }
            const float leaf = FractalNoise(x / 5.0f, y / 5.0f, 3, 67u);
            // Zero up to 50 above the foot, rising to 1 at the crown's top at 170.
            const float height = Clamp01((up(y) - 50.0f) / 120.0f);
            return Mix(leaves.dark, leaves.light,
                Clamp01(0.15f + 0.55f * lit + 0.45f * (leaf - 0.5f) + 0.25f * height));
        },
        all);
    return canvas.TakeImage(leaves.dark);
}

Image DrawCypress(const Palette& leaves, const Palette& bark)
{
    constexpr float kW = 28.0f;
    constexpr float kH = 150.0f;
    Canvas canvas(28, 150);
    const Box all { 0.0f, 0.0f, kW, kH };
    const float mid = kW / 2.0f;
    // A short trunk at the foot, under the crown.
    canvas.Draw(Polygon({ { mid - 2.5f, kH }, { mid + 2.5f, kH }, { mid + 1.5f, kH - 14.0f }, { mid - 1.5f, kH - 14.0f } }),
        [&](float x, float) { return Mix(bark.light, bark.dark, Clamp01((x - mid + 2.5f) / 5.0f)); }, all);
    // The crown: a tall flame, widest a third of the way up from its foot
    // and drawn out to a point at the top, its rim ragged with the tufts of
    // its foliage.
    const float foot = kH - 8.0f;
    // The crown runs from 8 pixels above the canvas foot to the first row.
    const float top = 1.0f;
    const auto halfWidth = [=](float y) {
        // Below t 0.3 the half width grows as a square root to its full 12.5; above it, it shrinks
        // by a power of 1.6 to a point at the tip. At foot y 142 it is 0, near y 100 it is 12.5,
        // and at t 0.65 it is about 8.4.
        const float t = Clamp01((foot - y) / (foot - top)); // 0 at the foot, 1 at the tip
        const float swell = t < 0.3f ? std::sqrt(t / 0.3f) : 1.0f - std::pow((t - 0.3f) / 0.7f, 1.6f);
        return 12.5f * std::max(swell, 0.0f);
    };
    const Shape crown = [=](float x, float y) {
        // More than 2 pixels below the foot the value is y - foot, above zero, so nothing of the
        // crown is drawn there; above that the outline is the half width widened or narrowed by up
        // to 1.6 pixels of noise.
        if (y > foot + 2.0f) {
            return y - foot;
        }
        const float ragged = 1.6f * (FractalNoise(x / 3.0f, y / 4.0f, 2, 71u) - 0.5f) * 2.0f;
        return std::fabs(x - mid) - halfWidth(y) - ragged;
    };
    canvas.Draw(crown,
        [&](float x, float y) {
            // Lit on the left, in the shade on the right, in bands of tufts
            // that lean up and out from the stem, each lit along its top.
            const float across = Clamp01((x - mid) / 13.0f * 0.5f + 0.5f);
            // The fmod by 9 cuts the crown into bands 9 rows tall that slant up towards the rim;
            // the noise term bends the bands, and each band's tone is highest at its top.
            const float tuft = std::fmod(y + std::fabs(x - mid) * 0.8f + 40.0f * FractalNoise(x / 6.0f, y / 9.0f, 2, 72u), 9.0f) / 9.0f;
            const float leaf = FractalNoise(x / 2.5f, y / 3.0f, 2, 73u);
            return Mix(leaves.dark, leaves.light,
                Clamp01(0.85f - 0.75f * across + 0.3f * (0.5f - tuft) + 0.25f * (leaf - 0.5f)));
        },
        all);
    return canvas.TakeImage(leaves.dark);
}

} // namespace

Palette NightOf(const Palette& day)
{
    // Everything but the three colours is copied from the day palette, so alpha, grain and spot
    // share stay the same at night.
    Palette night = day;
    const Rgba blue = Rgb(22, 30, 64);
    // Each colour is darkened and then moved almost halfway towards a deep blue; the spots are
    // darkened a little less.
    night.dark = Mix(Shade(day.dark, 0.3f), blue, 0.45f);
    night.light = Mix(Shade(day.light, 0.3f), blue, 0.45f);
    night.spots = Mix(Shade(day.spots, 0.4f), blue, 0.4f);
    return night;
}

Image DrawScenery(const SceneryPiece& piece, const Palette& palette, int marginLeft, int marginBottom, int width,
    int height)
{
    // A positive width or height fixes the canvas size; otherwise it is the piece's size plus the
    // margins. marginLeft moves the piece right and marginBottom lifts it.
    const int w = width > 0 ? width : piece.width + marginLeft;
    const int h = height > 0 ? height : piece.height + marginBottom;
    Canvas canvas(w, h);
    canvas.Fill([&](float px, float py) {
        const float x = px - static_cast<float>(marginLeft);
        // The canvas counts rows from the top and the piece from its foot, so y flips here; pixels
        // outside the piece, such as the margins, stay transparent.
        const float y = static_cast<float>(h) - py - static_cast<float>(marginBottom);
        if (x < 0.0f || y < 0.0f || x >= static_cast<float>(piece.width) || y >= static_cast<float>(piece.height)) {
            return Rgba {};
        }
        Rgba colour {};
        for (const Ridge& ridge : piece.ridges) {
            const float top = RidgeTop(ridge, x);
            // Later ridges overwrite earlier ones, so each piece lists them from back to front.
            if (y < top && y >= ridge.floor) {
                // A little lighter towards the ridge's top.
                const float lift = Clamp01(1.0f - (top - y) / 60.0f) * 0.15f;
                colour = Toned(palette, ridge.tone + lift, x, y, ridge.seed);
            }
        }
        for (const Slab& slab : piece.slabs) {
            if (InSlab(slab, x, y)) {
                // The tone falls from +0.2 at the slab's left edge to +0 at its right, so a slab
                // of tone 0.5 runs from 0.7 to 0.5; the max keeps very thin slabs from dividing by
                // less than one.
                const float side = (x - slab.x0) / std::max(1.0f, slab.x1 - slab.x0);
                // Slabs come after the ridges, so they cover them, and a cut slab clears whatever
                // was painted below it; all slabs share one noise seed.
                colour = slab.cut ? Rgba {} : Toned(palette, slab.tone + 0.2f * (1.0f - side), x, y, 97u);
            }
        }
        return colour;
    });
    return canvas.TakeImage(palette.dark);
}

Image DrawStarSky(int width, int height, uint32_t seed)
{
    Canvas canvas(width, height);
    Random random(seed);
    // One star for every 180 pixels: for the 800 x 157 sky that is 125600 / 180, truncated to 697.
    const int stars = width * height / 180;
    for (int n = 0; n < stars; ++n) {
        const int x = static_cast<int>(random.Range(0.0f, static_cast<float>(width - 1)));
        const int y = static_cast<int>(random.Range(0.0f, static_cast<float>(height - 1)));
        // Stars fade to half their brightness towards the bottom row; the same seed always yields
        // the same sky.
        const float bright = random.Range(0.3f, 1.0f) * (1.0f - 0.5f * static_cast<float>(y) / height);
        canvas.Blend(x, y, Rgb(235, 238, 255), bright);
    }
    return canvas.TakeImage(Rgb(235, 238, 255));
}

Image DrawLampGlow(int size, Rgba colour)
{
    Canvas canvas(size, size);
    const float c = static_cast<float>(size) / 2.0f;
    canvas.Fill([&](float x, float y) {
        // Alpha falls quadratically from 1 at the centre to 0 at a radius of half the size, so the
        // corners stay clear.
        const float f = Clamp01(1.0f - Hypot(x - c, y - c) / c);
        return WithAlpha(colour, f * f);
    });
    return canvas.TakeImage(colour);
}

Image DrawMoonGlint()
{
    Canvas canvas(16, 8);
    canvas.Fill([](float x, float y) {
        const float dx = (x - 8.0f) / 8.0f;
        const float dy = (y - 4.0f) / 4.0f;
        // Alpha is 1 - r² over the ellipse filling the 16 x 8 canvas, a softer edge than the
        // squared falloff of the glows.
        return WithAlpha(Rgb(230, 236, 255), Clamp01(1.0f - dx * dx - dy * dy));
    });
    return canvas.TakeImage(Rgb(230, 236, 255));
}

Image DrawWaterBand(int width, int height, Rgba deep, Rgba shallow, float alpha)
{
    Canvas canvas(width, height);
    const float h = static_cast<float>(height);
    canvas.Fill([&](float x, float y) {
        // A slight ripple (±0.05) of tone; the colour runs from shallow at the top row to deep at
        // the bottom.
        const float wave = 0.05f * Sin(x / 31.0f + y / 4.0f) * Sin(x / 97.0f);
        return WithAlpha(Mix(shallow, deep, y / h + wave), alpha);
    });
    return canvas.TakeImage(deep);
}

Image DrawMistBand()
{
    Canvas canvas(128, 32);
    canvas.Fill([](float x, float y) {
        const float across = Sin(kPi * y / 32.0f);
        // The horizontal variation is one whole sine period over the 128 pixels, so the band's
        // left and right edges match; it varies between 0.2 and 1.
        const float cloud = 0.6f + 0.4f * Sin(2.0f * kPi * x / 128.0f + 1.0f);
        return WithAlpha(Rgb(255, 255, 255), across * across * cloud);
    });
    return canvas.TakeImage(Rgb(255, 255, 255));
}

std::vector<CountryPicture> DrawCountryScenery()
{
    std::vector<CountryPicture> pictures;
    const Palette stone = Look(Rgb(120, 104, 88), Rgb(236, 220, 190));
    const Palette green = Look(Rgb(36, 70, 34), Rgb(122, 168, 84));

    // Shared plants and lights.
    const Palette bark = Look(Rgb(52, 34, 22), Rgb(130, 98, 66));
    // A cypress: a dark green flame on a short trunk, lit on its left, that
    // reads as a tree even in the dusk of its night picture.
    const Palette cypress = Look(Rgb(18, 46, 28), Rgb(92, 140, 70));
    pictures.push_back({ "cypress_day.png", DrawCypress(cypress, bark) });
    Palette cypressNight = NightOf(cypress);
    // The night crown's light colour is pulled 35% towards a grey blue, so the lit side still
    // stands out from the dark side.
    cypressNight.light = Mix(cypressNight.light, Rgb(96, 110, 130), 0.35f);
    pictures.push_back({ "cypress_night.png", DrawCypress(cypressNight, NightOf(bark)) });
    pictures.push_back({ "tree_day.png", DrawTree(green, bark) });
    pictures.push_back({ "tree_night.png", DrawTree(NightOf(green), NightOf(bark)) });
    Palette shadow = Look(Rgb(0, 0, 10), Rgb(10, 10, 30));
    shadow.alpha = 0.45f;
    pictures.push_back({ "tree_shadow.png", DrawScenery({ 130, 30, {}, { Box2(0.0f, 0.0f, 130.0f, 30.0f, 0.5f, true) } }, shadow) });
    for (int kind = 1; kind <= 3; ++kind) {
        // Each kind gets warmer, lighter colours: kind 1 runs from (150, 90, 20) to (220, 170,
        // 50), kind 3 from (210, 130, 20) to (220, 210, 50).
        const Palette leaf = Look(Rgb(120 + 30 * kind, 70 + 20 * kind, 20), Rgb(220, 150 + 20 * kind, 50));
        AddPair(pictures, "leaf" + std::to_string(kind), { 16, 12, {}, { Box2(0.0f, 0.0f, 16.0f, 12.0f, 0.5f, true) } },
            leaf);
    }
    pictures.push_back({ "lamp_glow.png", DrawLampGlow(96, Rgb(255, 196, 110)) });
    pictures.push_back({ "fire_glow.png", DrawLampGlow(128, Rgb(255, 150, 60)) });
    pictures.push_back({ "moon_glint.png", DrawMoonGlint() });
    pictures.push_back({ "mist.png", DrawMistBand() });
    pictures.push_back({ "stars.png", DrawStarSky(800, 157, 911u) });

    // Rome: a garden under the hills of the city, a cliff on the right
    // whose waterfall springs at (680, 237).
    SceneryPiece rome { 800, 300, { Hills(230.0f, 20.0f, 420.0f, 0.5f, 0.35f, 11u),
        Houses(Hills(200.0f, 6.0f, 300.0f, 1.0f, 0.55f, 12u), 46.0f, 50.0f, 0.55f),
        Hills(130.0f, 12.0f, 260.0f, 2.0f, 0.45f, 13u) }, { Box2(640.0f, 0.0f, 730.0f, 240.0f, 0.3f) } };
    AddPair(pictures, "rome", rome, stone);
    Palette flowers = Look(Rgb(40, 84, 36), Rgb(110, 160, 70));
    flowers.spots = Rgb(230, 70, 90);
    flowers.spotShare = 0.12f;
    AddPair(pictures, "rome_flowers", { 800, 110, { Hills(45.0f, 16.0f, 60.0f, 0.3f, 0.5f, 21u) }, {} }, flowers);
    AddPair(pictures, "rome_fountain", { 160, 120, {}, { Box2(10.0f, 0.0f, 150.0f, 35.0f, 0.4f),
        Box2(70.0f, 35.0f, 90.0f, 90.0f, 0.5f), Box2(40.0f, 80.0f, 120.0f, 100.0f, 0.6f, true),
        Box2(72.0f, 98.0f, 88.0f, 118.0f, 0.7f, true) } }, stone);
    pictures.push_back({ "rome_torch_holder.png",
        DrawScenery({ 40, 90, {}, { Box2(17.0f, 0.0f, 23.0f, 78.0f, 0.3f), Box2(8.0f, 70.0f, 32.0f, 88.0f, 0.5f, true) } },
            NightOf(stone)) });
    // A garden table: its top lit, its apron in shade, and on it a jug and
    // a low bowl.
    AddPair(pictures, "rome_table", { 150, 110, {}, { Box2(15.0f, 0.0f, 30.0f, 58.0f, 0.25f),
        Box2(120.0f, 0.0f, 135.0f, 58.0f, 0.25f), Box2(0.0f, 55.0f, 150.0f, 65.0f, 0.35f),
        Box2(0.0f, 65.0f, 150.0f, 72.0f, 0.85f), Box2(24.0f, 72.0f, 52.0f, 104.0f, 0.55f, true),
        Box2(33.0f, 96.0f, 43.0f, 110.0f, 0.45f), Box2(98.0f, 70.0f, 142.0f, 88.0f, 0.7f, true) } }, stone);
    Palette flower = Look(Rgb(60, 110, 40), Rgb(120, 170, 80));
    flower.spots = Rgb(250, 200, 60);
    // With half the pixels over the threshold, the flower's head is mostly covered in yellow
    // spots.
    flower.spotShare = 0.5f;
    AddPair(pictures, "rome_flower", { 40, 60, {}, { Box2(19.0f, 0.0f, 21.0f, 45.0f, 0.4f),
        Box2(8.0f, 38.0f, 32.0f, 60.0f, 0.6f, true) } }, flower);

    // Greece: temples and vases above the sea.
    const Palette marble = Look(Rgb(150, 140, 130), Rgb(250, 244, 232));
    // Painted without alpha and without a night picture.
    Canvas sea(800, 140);
    sea.Fill([](float x, float y) {
        const float wave = 0.04f * Sin(x / 37.0f + y / 5.0f);
        return Mix(Rgb(20, 60, 110), Rgb(40, 100, 150), y / 140.0f + wave);
    });
    pictures.push_back({ "greece_sea.png", sea.TakeImage() });
    const SceneryPiece island { 560, 60, { Hills(28.0f, 18.0f, 380.0f, 0.2f, 0.4f, 31u) }, {} };
    const Palette far = Look(Rgb(90, 110, 130), Rgb(160, 180, 200));
    pictures.push_back({ "greece_back_day.png", DrawScenery(island, far) });
    // The night pictures get a left margin, so they are wider than the day ones: 578 against 560
    // here, 312 against 300 for the temple.
    pictures.push_back({ "greece_back_night.png", DrawScenery(island, NightOf(far), 18) });
    const SceneryPiece backTemple { 300, 130, { Hills(40.0f, 14.0f, 300.0f, 0.7f, 0.4f, 32u),
        Houses(Hills(40.0f, 0.0f, 300.0f, 0.0f, 0.7f, 33u), 110.0f, 70.0f, 0.9f, 6) }, {} };
    pictures.push_back({ "greece_back_temple_day.png", DrawScenery(backTemple, marble) });
    pictures.push_back({ "greece_back_temple_night.png", DrawScenery(backTemple, NightOf(marble), 12) });
    AddPair(pictures, "greece_left_temple", { 220, 230, { Hills(150.0f, 30.0f, 400.0f, 2.6f, 0.35f, 34u),
        Houses(Hills(170.0f, 0.0f, 200.0f, 0.0f, 0.75f, 35u), 90.0f, 55.0f, 0.95f, 4) }, {} }, marble);
    AddPair(pictures, "greece", { 800, 270, { Hills(212.0f, 22.0f, 500.0f, 1.2f, 0.4f, 36u),
        Hills(60.0f, 14.0f, 220.0f, 0.4f, 0.55f, 37u) }, {} }, Look(Rgb(110, 96, 70), Rgb(214, 196, 150)));
    const Palette clay = Look(Rgb(120, 60, 30), Rgb(210, 120, 60));
    // The day vases are drawn in larger canvases with the vase offset (100 x 61 for the first, 120
    // x 82 for the second); the night ones have no margins.
    pictures.push_back({ "greece_vase1_day.png", DrawScenery(Vase(64, 28), clay, 36, 33) });
    pictures.push_back({ "greece_vase1_night.png", DrawScenery(Vase(64, 28), NightOf(clay)) });
    pictures.push_back({ "greece_vase2_day.png", DrawScenery(Vase(96, 44), clay, 24, 38) });
    pictures.push_back({ "greece_vase2_night.png", DrawScenery(Vase(96, 44), NightOf(clay)) });
    const Palette embers = Look(Rgb(90, 30, 10), Rgb(200, 80, 20));
    pictures.push_back({ "greece_vase1_inside.png",
        DrawScenery({ 32, 14, {}, { Box2(0.0f, 0.0f, 32.0f, 14.0f, 0.6f, true) } }, embers) });
    pictures.push_back({ "greece_vase2_inside.png",
        DrawScenery({ 82, 20, {}, { Box2(0.0f, 0.0f, 82.0f, 20.0f, 0.6f, true) } }, embers) });

    // Carthage: the harbour town, a flapping awning and a great dish.
    const Palette sand = Look(Rgb(130, 96, 60), Rgb(236, 200, 140));
    AddPair(pictures, "karfagen", { 800, 300, { Hills(215.0f, 10.0f, 500.0f, 0.3f, 0.4f, 41u),
        Houses(Hills(192.0f, 4.0f, 260.0f, 1.1f, 0.6f, 42u), 60.0f, 70.0f, 0.6f),
        Hills(110.0f, 16.0f, 300.0f, 2.2f, 0.5f, 43u) }, {} }, sand);
    pictures.push_back({ "karfagen_shade.png", DrawScenery({ 120, 50, {}, { Box2(0.0f, 0.0f, 120.0f, 50.0f, 0.6f) } },
        Look(Rgb(150, 40, 40), Rgb(230, 110, 90))) });
    // As in Vase, the bowl ellipse reaches above the piece and is clipped at 70, leaving its lower
    // half.
    AddPair(pictures, "karfagen_dish", { 140, 70, {}, { Box2(60.0f, 0.0f, 80.0f, 30.0f, 0.3f),
        Box2(0.0f, 20.0f, 140.0f, 120.0f, 0.7f, true) } }, Look(Rgb(110, 80, 40), Rgb(230, 190, 100)));
    pictures.push_back({ "karfagen_dish_shade.png", DrawScenery({ 120, 24, {}, { Box2(0.0f, 0.0f, 120.0f, 24.0f, 0.5f, true) } },
        shadow) });

    // These calls append after the pictures above, so they fix the rest of the list's order.
    AddSharedBoatsAndFlags(pictures);
    AddTroy(pictures);
    AddPhoenicia(pictures);
    AddBabylon(pictures);
    AddEgypt(pictures);
    return pictures;
}

} // namespace ContentGen
