#include "tools/contentgen/country_scenery.h"

#include "tools/contentgen/paint.h"
#include "tools/contentgen/repeatable_math.h"

#include <cmath>

namespace ContentGen {

namespace {

// A cell's own random share, 0..1.
float CellShare(int cell, uint32_t seed)
{
    Random random(seed * 7919u + static_cast<uint32_t>(cell) * 104729u + 13u);
    return random.Uniform();
}

// How high the ridge stands at x; 0 where it is cut between pillars.
float RidgeTop(const Ridge& ridge, float x)
{
    float top = ridge.base + ridge.wave * Sin(x / ridge.waveLength * 2.0f * kPi + ridge.phase)
        + ridge.wave * 0.35f * Sin(x / ridge.waveLength * 5.3f * kPi + ridge.phase * 2.0f);
    if (ridge.blockWidth > 0.0f) {
        const int cell = static_cast<int>(std::floor(x / ridge.blockWidth));
        const float share = CellShare(cell, ridge.seed);
        if (share < ridge.blockShare) {
            const float within = x - static_cast<float>(cell) * ridge.blockWidth;
            const float height = ridge.blockHeight * (0.45f + 0.55f * share / ridge.blockShare);
            bool standing = within > ridge.blockWidth * 0.08f && within < ridge.blockWidth * 0.92f;
            if (standing && ridge.columns > 0) {
                // Pillars under a roof: gaps below the top fifth.
                const float pitch = ridge.blockWidth * 0.84f / static_cast<float>(ridge.columns);
                const float inPitch = std::fmod(within - ridge.blockWidth * 0.08f, pitch);
                standing = inPitch < pitch * 0.55f;
                if (!standing) {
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
    if (x < slab.x0 || x >= slab.x1 || y < slab.y0 || y >= slab.y1) {
        return false;
    }
    if (!slab.round) {
        return true;
    }
    const float rx = (slab.x1 - slab.x0) / 2.0f;
    const float ry = (slab.y1 - slab.y0) / 2.0f;
    const float dx = (x - slab.x0 - rx) / rx;
    const float dy = (y - slab.y0 - ry) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

Rgba Toned(const Palette& palette, float tone, float x, float y, uint32_t seed)
{
    const float grain = FractalNoise(x / 23.0f, y / 17.0f, 3, seed) - 0.5f;
    Rgba colour = Mix(palette.dark, palette.light, tone + grain * 0.25f);
    if (palette.spotShare > 0.0f && ValueNoise(x / 3.0f, y / 3.0f, seed + 5u) > 1.0f - palette.spotShare) {
        colour = palette.spots;
    }
    return WithAlpha(colour, palette.alpha);
}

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
    pictures.push_back({ name + "_day.png", DrawScenery(piece, day) });
    pictures.push_back({ name + "_night.png", DrawScenery(piece, NightOf(day)) });
}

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
    SceneryPiece vase { w, h, {}, {} };
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    vase.slabs = { Box2(fw * 0.35f, 0.0f, fw * 0.65f, fh * 0.35f, 0.3f),
        Box2(0.0f, fh * 0.2f, fw, fh * 1.6f, 0.6f, true) };
    return vase;
}

} // namespace

Palette NightOf(const Palette& day)
{
    Palette night = day;
    const Rgba blue = Rgb(22, 30, 64);
    night.dark = Mix(Shade(day.dark, 0.3f), blue, 0.45f);
    night.light = Mix(Shade(day.light, 0.3f), blue, 0.45f);
    night.spots = Mix(Shade(day.spots, 0.4f), blue, 0.4f);
    return night;
}

Image DrawScenery(const SceneryPiece& piece, const Palette& palette, int marginLeft, int marginBottom, int width,
    int height)
{
    const int w = width > 0 ? width : piece.width + marginLeft;
    const int h = height > 0 ? height : piece.height + marginBottom;
    Canvas canvas(w, h);
    canvas.Fill([&](float px, float py) {
        const float x = px - static_cast<float>(marginLeft);
        const float y = static_cast<float>(h) - py - static_cast<float>(marginBottom);
        if (x < 0.0f || y < 0.0f || x >= static_cast<float>(piece.width) || y >= static_cast<float>(piece.height)) {
            return Rgba {};
        }
        Rgba colour {};
        for (const Ridge& ridge : piece.ridges) {
            const float top = RidgeTop(ridge, x);
            if (y < top) {
                // A little lighter towards the ridge's top.
                const float lift = Clamp01(1.0f - (top - y) / 60.0f) * 0.15f;
                colour = Toned(palette, ridge.tone + lift, x, y, ridge.seed);
            }
        }
        for (const Slab& slab : piece.slabs) {
            if (InSlab(slab, x, y)) {
                const float side = (x - slab.x0) / std::max(1.0f, slab.x1 - slab.x0);
                colour = Toned(palette, slab.tone + 0.2f * (1.0f - side), x, y, 97u);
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
    const int stars = width * height / 180;
    for (int n = 0; n < stars; ++n) {
        const int x = static_cast<int>(random.Range(0.0f, static_cast<float>(width - 1)));
        const int y = static_cast<int>(random.Range(0.0f, static_cast<float>(height - 1)));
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
        return WithAlpha(Rgb(230, 236, 255), Clamp01(1.0f - dx * dx - dy * dy));
    });
    return canvas.TakeImage(Rgb(230, 236, 255));
}

Image DrawMistBand()
{
    Canvas canvas(128, 32);
    canvas.Fill([](float x, float y) {
        const float across = Sin(kPi * y / 32.0f);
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
    SceneryPiece cypress { 28, 150, {}, { Box2(0.0f, 0.0f, 28.0f, 150.0f, 0.5f, true) } };
    AddPair(pictures, "cypress", cypress, Look(Rgb(20, 52, 30), Rgb(70, 120, 60)));
    SceneryPiece tree { 150, 170, {}, { Box2(66.0f, 0.0f, 84.0f, 70.0f, 0.2f), Box2(0.0f, 45.0f, 150.0f, 170.0f, 0.6f, true) } };
    AddPair(pictures, "tree", tree, green);
    Palette shadow = Look(Rgb(0, 0, 10), Rgb(10, 10, 30));
    shadow.alpha = 0.45f;
    pictures.push_back({ "tree_shadow.png", DrawScenery({ 130, 30, {}, { Box2(0.0f, 0.0f, 130.0f, 30.0f, 0.5f, true) } }, shadow) });
    for (int kind = 1; kind <= 3; ++kind) {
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
    AddPair(pictures, "rome_table", { 150, 80, {}, { Box2(15.0f, 0.0f, 30.0f, 58.0f, 0.3f),
        Box2(120.0f, 0.0f, 135.0f, 58.0f, 0.3f), Box2(0.0f, 55.0f, 150.0f, 72.0f, 0.7f) } }, stone);
    Palette flower = Look(Rgb(60, 110, 40), Rgb(120, 170, 80));
    flower.spots = Rgb(250, 200, 60);
    flower.spotShare = 0.5f;
    AddPair(pictures, "rome_flower", { 40, 60, {}, { Box2(19.0f, 0.0f, 21.0f, 45.0f, 0.4f),
        Box2(8.0f, 38.0f, 32.0f, 60.0f, 0.6f, true) } }, flower);

    // Greece: temples and vases above the sea.
    const Palette marble = Look(Rgb(150, 140, 130), Rgb(250, 244, 232));
    Canvas sea(800, 140);
    sea.Fill([](float x, float y) {
        const float wave = 0.04f * Sin(x / 37.0f + y / 5.0f);
        return Mix(Rgb(20, 60, 110), Rgb(40, 100, 150), y / 140.0f + wave);
    });
    pictures.push_back({ "greece_sea.png", sea.TakeImage() });
    const SceneryPiece island { 560, 60, { Hills(28.0f, 18.0f, 380.0f, 0.2f, 0.4f, 31u) }, {} };
    const Palette far = Look(Rgb(90, 110, 130), Rgb(160, 180, 200));
    pictures.push_back({ "greece_back_day.png", DrawScenery(island, far) });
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
    AddPair(pictures, "karfagen_dish", { 140, 70, {}, { Box2(60.0f, 0.0f, 80.0f, 30.0f, 0.3f),
        Box2(0.0f, 20.0f, 140.0f, 120.0f, 0.7f, true) } }, Look(Rgb(110, 80, 40), Rgb(230, 190, 100)));
    pictures.push_back({ "karfagen_dish_shade.png", DrawScenery({ 120, 24, {}, { Box2(0.0f, 0.0f, 120.0f, 24.0f, 0.5f, true) } },
        shadow) });
    return pictures;
}

} // namespace ContentGen
