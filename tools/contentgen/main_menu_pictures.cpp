#include "tools/contentgen/main_menu_pictures.h"

#include "tools/contentgen/altar_pictures.h"
#include "tools/contentgen/paint.h"
#include "tools/contentgen/repeatable_math.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ContentGen {

namespace {

// Wood grain along the plank; `grainX` is where the picture's column 0 lies
// along the grain, so that planks drawn side by side go on one from the
// other.
Paint PlankPaint(float height, float grainX)
{
    return [height, grainX](float x, float y) {
        const float grain = FractalNoise((x + grainX) / 40.0f, y / 6.0f, 3, 83u);
        return Mix(Rgb(96, 60, 30), Rgb(150, 104, 58), 0.3f + 0.5f * grain - 0.2f * (y / height));
    };
}

// A plank with a golden edge. An open end runs on past the picture's side,
// so that it shows no rounded corner and no edge there: the plank goes on
// under the next one of the frame.
void PaintPlank(Canvas& canvas, float x0, float y0, float x1, float y1, float grainX = 0.0f,
    bool openLeft = false, bool openRight = false)
{
    const Box all = Whole(canvas);
    if (openLeft) {
        x0 -= 12.0f;
    }
    if (openRight) {
        x1 += 12.0f;
    }
    canvas.Draw(RoundedRect(x0, y0, x1, y1, 4.0f), kGoldDark, all);
    canvas.Draw(RoundedRect(x0 + 2.0f, y0 + 2.0f, x1 - 2.0f, y1 - 2.0f, 3.0f), kGold, all);
    canvas.Draw(RoundedRect(x0 + 4.0f, y0 + 4.0f, x1 - 4.0f, y1 - 4.0f, 2.0f), PlankPaint(y1 - y0, grainX), all);
}


// Light that the waves above gather on a surface: thin bright threads.
float GatheredLight(float x, float y)
{
    float light = 0.0f;
    const float waves[3][4] = { { 0.051f, 0.017f, 0.9f, 0.3f }, { -0.023f, 0.047f, 1.3f, 2.1f },
        { 0.037f, -0.041f, 0.7f, 4.4f } };
    for (const auto& w : waves) {
        const float bend = w[2] * Sin(0.013f * x + 0.021f * y + w[3]);
        light += Pow(Clamp01(1.0f - std::fabs(Sin(w[0] * x + w[1] * y + bend))), 8.0f);
    }
    return Clamp01(light);
}
} // namespace

namespace {

// The water of DrawSeaDepth at (x, y) of its 800 x 600.
Rgba SeaDepthColour(Rgba top, Rgba bottom, uint32_t seed, float x, float y)
{
    const float t = y / 600.0f;
    const Rgba water = Mix(top, bottom, t);
    // Slanted shafts, brightest near the surface.
    const float shaft = 0.5f + 0.5f * Sin((x + 0.35f * y) / 37.0f + FractalNoise(x / 90.0f, 0.0f, 2, seed) * 4.0f);
    return Mix(water, Rgb(200, 236, 255), 0.12f * shaft * shaft * (1.0f - t));
}

} // namespace

Image DrawSeaDepth(Rgba top, Rgba bottom, uint32_t seed)
{
    Canvas canvas(800, 600);
    canvas.Fill([&](float x, float y) { return SeaDepthColour(top, bottom, seed, x, y); });
    return canvas.TakeImage();
}

Image DrawSeaLightFade(Rgba top, Rgba bottom, uint32_t seed, int width, int firstRow, int rows)
{
    Canvas canvas(width, rows);
    canvas.Fill([&](float x, float y) {
        // Opaque at the top row, clear at the bottom one, easing in and out.
        const float t = Clamp01(1.0f - (y - 0.5f) / static_cast<float>(std::max(rows - 1, 1)));
        return WithAlpha(SeaDepthColour(top, bottom, seed, x, y + static_cast<float>(firstRow)), t * t * (3.0f - 2.0f * t));
    });
    return canvas.TakeImage();
}

namespace {

// The sea floor's line where the near sand begins.
float DuneTop(float x)
{
    return 470.0f + 22.0f * Sin(x / 90.0f) + 10.0f * Sin(x / 31.0f);
}

// Where the far floor meets the water, behind the rocks: a low line of
// hazy sand a little above the near dune.
float FarFloorTop(float x)
{
    return 392.0f + 10.0f * Sin(x / 77.0f + 1.3f) + 6.0f * FractalNoise(x / 40.0f, 3.0f, 2, 223u);
}

// The tops of the far rocks: a low hazy ridge with a few crags, higher
// towards the picture's sides, where the altar leaves the water open.
float FarRidgeTop(float x)
{
    const float rolling = 40.0f * FractalNoise(x / 130.0f, 0.5f, 3, 227u);
    const float crags = 55.0f * Pow(FractalNoise(x / 38.0f, 1.5f, 2, 229u), 3.0f);
    const float sides = 70.0f * Pow(std::fabs(x - 420.0f) / 420.0f, 2.0f);
    return 372.0f - rolling - crags - sides;
}

// A boulder of the near rocks: a rough rounded heap standing on the floor
// round (cx, cy), rx wide and ry high each way, cut off where the near dune
// lies in front of it.
Shape Boulder(float cx, float cy, float rx, float ry, uint32_t seed)
{
    return [=](float x, float y) {
        const float dx = (x - cx) / rx;
        const float dy = (y - cy) / ry;
        const float rough = 22.0f * FractalNoise(x / 40.0f, y / 40.0f, 2, seed) - 11.0f
            + 6.0f * FractalNoise(x / 9.0f, y / 9.0f, 2, seed + 2u) - 3.0f;
        const float round = (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry) + rough;
        return std::max(round, y - DuneTop(x));
    };
}

// The face of a boulder: lit from the top left, lighter high up where the
// light from above reaches it, lumps and cracks on it, its foot in the haze
// over the floor.
Paint BoulderStone(float cx, float top, float rx, uint32_t seed, Rgba haze)
{
    return [=](float x, float y) {
        const auto lump = [seed](float px, float py) { return FractalNoise(px / 22.0f, py / 16.0f, 3, seed); };
        const float facing = std::max(-1.0f, std::min(1.0f, (lump(x - 1.5f, y - 1.5f) - lump(x + 1.5f, y + 1.5f)) * 6.0f));
        const float crack = Clamp01(1.0f - std::fabs(FractalNoise(x / 30.0f, y / 20.0f, 2, seed + 4u) - 0.5f) * 50.0f);
        const float down = Clamp01((y - top) / 120.0f);
        const float across = (x - cx) / rx;
        Rgba c = Mix(Rgb(40, 76, 100), Rgb(20, 46, 70), down);
        c = Shade(c, 0.92f - 0.2f * across + 0.2f * Stone(x * 0.7f, y * 0.7f, seed + 6u) + 0.18f * facing - 0.2f * crack);
        c = Mix(c, Rgb(150, 200, 214), 0.22f * GatheredLight(x, y) * Clamp01(1.0f - (y - top) / 40.0f));
        return Mix(c, haze, 0.45f * Clamp01((y - 400.0f) / 70.0f));
    };
}

// Shafts of sunlight fanning down from the surface far above, each
// wavering a little along its length and fading with the depth: 0..1.
float SunShafts(float x, float y)
{
    constexpr float sourceX = 330.0f;
    constexpr float sourceY = -420.0f;
    const float angle = Atan2(x - sourceX, y - sourceY);
    // Direction from the vertical, half-width and strength of each shaft.
    const float shafts[7][3] = { { -0.50f, 0.035f, 0.7f }, { -0.34f, 0.055f, 1.0f }, { -0.19f, 0.025f, 0.6f },
        { -0.06f, 0.06f, 0.9f }, { 0.10f, 0.03f, 0.75f }, { 0.24f, 0.05f, 0.95f }, { 0.40f, 0.03f, 0.55f } };
    const float along = Hypot(x - sourceX, y - sourceY);
    float light = 0.0f;
    for (const auto& s : shafts) {
        const float d = (angle - s[0]) / s[1];
        light += s[2] * Exp(-d * d);
    }
    const float waver = 0.6f + 0.4f * FractalNoise(angle * 30.0f, along / 160.0f, 2, 239u);
    // In from the top edge (where the water above ends at this picture's
    // first row), strongest in the upper water, gone above the floor.
    const float in = Clamp01(y / 80.0f);
    const float out = Clamp01(1.0f - y / 440.0f);
    return Clamp01(light * waver) * in * in * (3.0f - 2.0f * in) * out * out;
}

// The open water at a point: the deep colour that the water above ends
// in at the top row, lighter under the surface's glow, a haze over the
// floor.
Rgba OpenWater(float x, float y)
{
    Rgba water = Mix(Rgb(13, 44, 90), Rgb(20, 66, 108), y / 470.0f);
    const float in = Clamp01(y / 90.0f);
    const float dx = (x - 330.0f) / 420.0f;
    const float glow = in * Exp(-dx * dx) * Clamp01(1.0f - y / 420.0f);
    water = Mix(water, Rgb(48, 118, 164), 0.6f * glow);
    return Mix(water, Rgb(200, 236, 250), 0.24f * SunShafts(x, y));
}

} // namespace

Image DrawSeaFloor()
{
    Canvas canvas(800, 600);
    const Rgba haze = Rgb(38, 84, 112);
    canvas.Fill([&](float x, float y) {
        const float dune = DuneTop(x);
        if (y < dune) {
            const Rgba water = OpenWater(x, y);
            // Far things grow paler the further off they lie, towards the
            // haze over the floor.
            const float farFloor = FarFloorTop(x);
            if (y >= farFloor) {
                // The far floor: sand seen through the water, clearer
                // and warmer towards the near dune.
                const float near = Clamp01((y - farFloor) / std::max(1.0f, dune - farFloor));
                const float grain = FractalNoise(x / 6.0f, y / 3.0f, 2, 251u);
                Rgba sand = Mix(Rgb(70, 96, 106), Rgb(118, 116, 96), near * near);
                sand = Shade(sand, 0.92f + 0.16f * grain);
                sand = Mix(sand, Rgb(190, 224, 226), 0.18f * GatheredLight(x * 1.6f, y * 3.0f) * (0.4f + near));
                // Its far edge melts into the haze.
                const float edge = Clamp01((y - farFloor) / 8.0f);
                return Mix(haze, sand, (0.35f + 0.6f * near) * edge);
            }
            const float ridge = FarRidgeTop(x);
            if (y >= ridge) {
                // The far ridge: hardly darker than the water, fading
                // into the haze at its foot.
                const float rock = FractalNoise(x / 14.0f, y / 14.0f, 3, 243u);
                const Rgba c = Mix(Rgb(22, 58, 92), Rgb(30, 70, 102), rock);
                const Rgba lit = Mix(c, Rgb(52, 100, 132), 0.5f * Clamp01(1.0f - (y - ridge) / 5.0f));
                return Mix(Mix(lit, water, 0.35f), haze, 0.7f * Clamp01((y - ridge) / (farFloor - ridge + 1.0f)));
            }
            // The water thickens into a haze over the floor.
            return Mix(water, haze, 0.6f * Clamp01(1.0f - (farFloor - y) / 120.0f));
        }
        const float down = (y - dune) / (600.0f - dune);
        const float grain = FractalNoise(x / 8.0f, y / 8.0f, 3, 89u);
        // Ripples the current leaves in the sand, bending along the dune,
        // lit on their sides that face the light above; and the light's
        // threads thinning out towards the foot.
        const float bend = 6.0f * FractalNoise(x / 60.0f, y / 30.0f, 2, 97u);
        const float ripple = Sin((y - dune) / 3.2f + x / 70.0f + bend);
        Rgba sand = Mix(Rgb(164, 142, 98), Rgb(84, 72, 52), 0.25f * grain + 0.6f * down);
        sand = Shade(sand, 1.0f + 0.12f * ripple * (1.0f - 0.6f * down));
        return Mix(sand, Rgb(226, 236, 226), 0.25f * (1.0f - down) * GatheredLight(x, y));
    });
    const Box all = Whole(canvas);
    // The near rocks, only at the sides, where the altar leaves the floor
    // open: heaped boulders on the left and a lower heap on the right,
    // darker and clearer than the far ridge, each over the shade of the
    // one in front of it. Centre, half-width and height of each, the ones
    // behind first.
    const float boulders[6][3] = { { 30.0f, 130.0f, 235.0f }, { 150.0f, 80.0f, 150.0f }, { 215.0f, 46.0f, 70.0f },
        { 790.0f, 120.0f, 175.0f }, { 690.0f, 62.0f, 95.0f }, { 92.0f, 50.0f, 80.0f } };
    uint32_t seed = 271u;
    for (const auto& b : boulders) {
        const float cx = b[0];
        const float cy = 486.0f;
        const Shape boulder = Boulder(cx, cy, b[1], b[2], seed);
        canvas.Draw(Soft([boulder](float x, float y) { return boulder(x + 6.0f, y + 2.0f); }, 8.0f),
            WithAlpha(Rgb(6, 18, 32), 0.4f), all);
        canvas.Draw(boulder, Bevelled(boulder, BoulderStone(cx, cy - b[2], b[1], seed, haze), 5.0f, 0.5f), all);
        seed += 10u;
    }
    // Motes drifting in the water, brighter where the light falls on them.
    Random motes(263u);
    for (int k = 0; k < 160; ++k) {
        const float x = motes.Range(10.0f, 790.0f);
        const float y = motes.Range(20.0f, 440.0f);
        const float r = motes.Range(0.6f, 1.6f);
        const float a = motes.Range(0.15f, 0.4f) * (0.5f + SunShafts(x, y)) * Clamp01(1.0f - y / 520.0f);
        canvas.Draw(Soft(Circle(x, y, r), 1.2f), WithAlpha(Rgb(196, 228, 240), a), all);
    }
    // Pebbles and shells strewn on the sand, each with its shade.
    Random random(211u);
    for (int k = 0; k < 26; ++k) {
        const float x = random.Range(20.0f, 780.0f);
        const float dune = DuneTop(x);
        const float y = random.Range(dune + 12.0f, 590.0f);
        const float r = random.Range(2.5f, 6.5f);
        const Rgba colour = k % 4 == 0 ? Rgb(232, 214, 196) : Mix(Rgb(96, 100, 104), Rgb(150, 140, 120), random.Uniform());
        canvas.Draw(Soft(Circle(x + 1.5f, y + 1.5f, r), 1.5f), WithAlpha(kInk, 0.35f), all);
        canvas.Draw(Circle(x, y, r),
            [=](float px, float py) { return Shade(colour, 1.15f - Hypot(px - x + r * 0.4f, py - y + r * 0.4f) / (2.5f * r)); },
            all);
    }
    return canvas.TakeImage();
}

Paint Bevelled(Shape shape, Paint base, float bevel, float strength)
{
    return [shape = std::move(shape), base = std::move(base), bevel, strength](float x, float y) {
        const Rgba colour = base(x, y);
        const float inside = Clamp01(-shape(x, y) / bevel);
        if (inside >= 1.0f) {
            return colour;
        }
        // The outward slope of the edge, from the distance's change.
        const float gx = shape(x + 0.5f, y) - shape(x - 0.5f, y);
        const float gy = shape(x, y + 0.5f) - shape(x, y - 0.5f);
        const float length = std::sqrt(gx * gx + gy * gy) + 1e-6f;
        const float facing = (-gx - gy) / (length * 1.41421356f);
        return Shade(colour, 1.0f + strength * facing * (1.0f - inside));
    };
}

namespace {


// The altar's stone, worn by the sea: grey-blue marbled rock, green with
// weed towards the foot of a face (`foot` the face's lowest row), lit by
// the water's threads of light where it faces up.
Paint SeaStone(uint32_t seed, float top, float foot, float lightOnTop)
{
    return [=](float x, float y) {
        const float marble = Stone(x * 1.3f, y * 1.3f, seed);
        const float wear = FractalNoise(x / 23.0f, y / 23.0f, 3, seed + 7u);
        Rgba c = Mix(Rgb(72, 88, 100), Rgb(160, 172, 176), 0.15f + 0.65f * marble);
        const float down = Clamp01((y - top) / std::max(1.0f, foot - top));
        // Darker and greener towards the foot, where weed and silt gather.
        c = Mix(c, Rgb(52, 78, 62), Clamp01(down * down * 0.7f + (wear - 0.55f) * 0.8f));
        c = Shade(c, 1.08f - 0.25f * down);
        return Mix(c, Rgb(210, 236, 240), lightOnTop * GatheredLight(x, y));
    };
}

// A face of the altar: its shape lit at its rounded edges, with a soft
// shadow cast down and right onto what lies behind it.
void DrawFace(Canvas& canvas, const Shape& face, const Paint& stone, float bevel)
{
    const Box all = Whole(canvas);
    canvas.Draw(Soft([face](float x, float y) { return face(x - 5.0f, y - 6.0f); }, 6.0f),
        WithAlpha(kInk, 0.35f), all);
    canvas.Draw(face, Bevelled(face, stone, bevel, 0.45f), all);
}

// A groove cut into a face along a shape's outline: a dark line with a
// lit lower lip.
void DrawGroove(Canvas& canvas, const Shape& outline, float alpha)
{
    const Box all = Whole(canvas);
    const Shape line = [outline](float x, float y) { return std::fabs(outline(x, y)) - 0.9f; };
    canvas.Draw(line, WithAlpha(Rgb(24, 30, 36), alpha), all);
    const Shape lip = [outline](float x, float y) { return std::fabs(outline(x - 1.2f, y - 1.2f)) - 0.6f; };
    canvas.Draw(lip, WithAlpha(Rgb(220, 232, 236), alpha * 0.45f), all);
}

// The carving on the niche's back wall, as a factor on the stone's light:
// three rows of the sea's waves standing out of the wall, lit on their
// upper flanks, shaded on their lower ones and casting a thin shade below.
// The altar level's tray stands in front of it and hides it.
float WaveRelief(float x, float y)
{
    float light = 1.0f;
    for (int row = 0; row < 3; ++row) {
        const float phase = (x - 584.0f) / 8.5f + 1.4f * static_cast<float>(row);
        const float crest = 236.0f + 21.0f * static_cast<float>(row) + 5.0f * Sin(phase);
        const float slope = 5.0f / 8.5f * Cos(phase);
        // Across the ridge, from above (negative) to below it.
        const float across = (y - crest) / std::sqrt(1.0f + slope * slope);
        // The ridges end short of the wall's sides, rounded off.
        const float along = Clamp01(std::min(x - 586.0f, 750.0f - x) / 6.0f);
        if (std::fabs(across) < 3.2f) {
            light += along * 0.45f * (-across / 3.2f);
        } else if (across >= 3.2f && across < 6.0f) {
            light -= along * 0.22f * (1.0f - (across - 3.2f) / 2.8f);
        }
    }
    return light;
}

// The niche cut into the step's right end, where the altar level stands
// its tray of offerings (x 588..748, rows 220..304 of the altar picture) on
// the niche's floor. Seen from the left and above, as the rest of the altar
// is: its back wall lies in the shade of its top and left edges, its floor,
// lit from above, shows as a strip under the wall, and its right side, which
// faces the light, as a strip at its right.
void DrawOfferingNiche(Canvas& canvas)
{
    const Box all = Whole(canvas);
    constexpr float x0 = 578.0f;
    constexpr float x1 = 762.0f;
    constexpr float y0 = 211.0f;
    constexpr float y1 = 304.0f;
    constexpr float deepX = 8.0f;
    constexpr float deepY = 11.0f;
    const Shape opening = RoundedRect(x0, y0, x1, y1, 3.0f);
    const Paint stone = SeaStone(131u, y0, y1, 0.0f);
    canvas.Draw(opening,
        [=](float x, float y) {
            // The wall's shade under the niche's top and beside its left
            // edge, darkest in the corner between them.
            const float underTop = Clamp01(1.0f - (y - y0) / 22.0f);
            const float besideLeft = Clamp01(1.0f - (x - x0) / 16.0f);
            return Shade(stone(x, y), (0.62f - 0.28f * std::max(underTop, besideLeft)) * WaveRelief(x, y));
        },
        all);
    const auto within = [opening](Shape part) {
        return [opening, part](float x, float y) { return std::max(opening(x, y), part(x, y)); };
    };
    const Shape floor
        = within(Polygon({ { x0 - deepX, y1 - deepY }, { x1 - deepX, y1 - deepY }, { x1, y1 }, { x0, y1 } }));
    canvas.Draw(floor, [=](float x, float y) { return Shade(stone(x, y), 1.08f - 0.3f * (y1 - y) / deepY); }, all);
    const Shape side
        = within(Polygon({ { x1 - deepX, y0 - deepY }, { x1, y0 }, { x1, y1 }, { x1 - deepX, y1 - deepY } }));
    canvas.Draw(side, [=](float x, float y) { return Shade(stone(x, y), 0.92f); }, all);
    // The cut's edge: a dark line round the opening with a lit lip.
    DrawGroove(canvas, opening, 0.6f);
}

// A pilaster standing out of the step between the last seat and the
// niche, fluted, on a base and under a capital: a column carved in the
// stone that closes the row of seats and frames the niche.
void DrawPilaster(Canvas& canvas)
{
    const Box all = Whole(canvas);
    constexpr float cx = 547.5f;
    const Shape shaft = RoundedRect(cx - 11.0f, 220.0f, cx + 11.0f, 297.0f, 2.0f);
    const Shape capital = RoundedRect(cx - 15.0f, 211.0f, cx + 15.0f, 221.0f, 2.0f);
    const Shape base = RoundedRect(cx - 15.0f, 296.0f, cx + 15.0f, 306.0f, 2.0f);
    for (const Shape& part : { shaft, capital, base }) {
        canvas.Draw(Soft([part](float x, float y) { return part(x - 3.0f, y - 3.0f); }, 3.0f),
            WithAlpha(kInk, 0.3f), all);
    }
    const Paint stone = SeaStone(137u, 211.0f, 306.0f, 0.0f);
    canvas.Draw(shaft, Bevelled(shaft, stone, 3.0f, 0.45f), all);
    for (int f = -1; f <= 1; ++f) {
        const float x = cx + 6.0f * static_cast<float>(f);
        const Shape flute = Capsule(x, 226.0f, x, 291.0f, 1.8f);
        canvas.Draw(flute, Bevelled(flute, [stone](float px, float py) { return Shade(stone(px, py), 0.7f); }, 1.8f, -0.6f),
            all);
    }
    canvas.Draw(capital, Bevelled(capital, stone, 3.0f, 0.45f), all);
    canvas.Draw(base, Bevelled(base, stone, 3.0f, 0.45f), all);
}

} // namespace

Image DrawAltarBlock()
{
    Canvas canvas(800, 360);
    const Box all = Whole(canvas);
    // The long step stands on the sand between the frame's sides (x 24 and
    // 784 on the altar screen), as far from each, so that both its ends show.
    constexpr float kStepLeft = 32.0f;
    constexpr float kStepRight = 776.0f;
    // The whole block's shadow on the sand.
    canvas.Draw(Soft(RoundedRect(kStepLeft + 2.0f, 286.0f, kStepRight + 6.0f, 350.0f, 30.0f), 14.0f),
        WithAlpha(kInk, 0.55f), all);

    // The long step in front, its face holding the seven seats of the
    // tablets (70 apart from x 40, rows 216..280: the stones' and the slots'
    // places), and its top, seen a little from above.
    const Shape stepTop = Polygon({ { kStepLeft + 12.0f, 186.0f }, { kStepRight - 12.0f, 186.0f },
        { kStepRight, 202.0f }, { kStepLeft, 202.0f } });
    canvas.Draw(stepTop, Bevelled(stepTop, SeaStone(97u, 186.0f, 330.0f, 0.55f), 3.0f, 0.3f), all);
    const Shape step = RoundedRect(kStepLeft, 200.0f, kStepRight, 318.0f, 5.0f);
    DrawFace(canvas, step, SeaStone(101u, 200.0f, 318.0f, 0.0f), 5.0f);
    DrawGroove(canvas, RoundedRect(kStepLeft + 6.0f, 207.0f, kStepRight - 6.0f, 309.0f, 3.0f), 0.55f);
    for (const float joint : { 247.0f, 457.0f }) {
        DrawGroove(canvas, RoundedRect(joint, 207.0f, joint + 0.01f, 309.0f, 0.0f), 0.4f);
    }
    DrawOfferingNiche(canvas);
    DrawPilaster(canvas);
    for (int k = 0; k < kAltarStones; ++k) {
        const Image seat = DrawAltarSlot(k);
        const int x0 = 40 + 70 * k;
        for (int y = 0; y < seat.height; ++y) {
            for (int x = 0; x < seat.width; ++x) {
                const uint8_t* p = seat.At(x, y);
                canvas.Blend(x0 + x, 216 + y, WithAlpha(Rgb(p[0], p[1], p[2]), p[3] / 255.0f), 1.0f);
            }
        }
    }

    // The pillar, fluted, on its base and under its capital.
    const Shape pillar = RoundedRect(399.0f, 128.0f, 527.0f, 192.0f, 3.0f);
    DrawFace(canvas, pillar, SeaStone(103u, 128.0f, 192.0f, 0.0f), 6.0f);
    for (int f = 0; f < 6; ++f) {
        const float x = 413.0f + 20.0f * static_cast<float>(f);
        const Shape flute = Capsule(x, 136.0f, x, 182.0f, 3.2f);
        canvas.Draw(flute, Bevelled(flute, [](float, float) { return Rgb(64, 78, 86); }, 3.0f, -0.6f), all);
    }
    const Shape base = RoundedRect(387.0f, 182.0f, 539.0f, 196.0f, 4.0f);
    DrawFace(canvas, base, SeaStone(107u, 182.0f, 196.0f, 0.3f), 4.0f);
    const Shape capital = RoundedRect(383.0f, 118.0f, 543.0f, 134.0f, 4.0f);
    DrawFace(canvas, capital, SeaStone(109u, 118.0f, 134.0f, 0.3f), 4.0f);

    // The slab: its top, its face with a carved frieze along its top and a
    // round bed in its lower half, under the socket the game draws there
    // (the altar's hole, then its light). The frieze holds seven small
    // cups, one for each land's symbol, which lights in its cup
    // (29 apart from x 376, row 33).
    const Shape slabTop = Polygon({ { 363.0f, 4.0f }, { 563.0f, 4.0f }, { 571.0f, 14.0f }, { 355.0f, 14.0f } });
    canvas.Draw(slabTop, Bevelled(slabTop, SeaStone(113u, 4.0f, 130.0f, 0.7f), 3.0f, 0.3f), all);
    const Shape slab = RoundedRect(355.0f, 12.0f, 571.0f, 124.0f, 6.0f);
    DrawFace(canvas, slab, SeaStone(127u, 12.0f, 124.0f, 0.0f), 7.0f);
    DrawGroove(canvas, RoundedRect(360.0f, 17.0f, 566.0f, 49.0f, 4.0f), 0.6f);
    for (int k = 0; k < kAltarStones; ++k) {
        const float cx = kAltarSymbolCupX + kAltarSymbolCupStep * static_cast<float>(k);
        const Shape cup = Circle(cx, kAltarSymbolCupY, 11.5f);
        canvas.Draw(cup, WithAlpha(Rgb(30, 40, 48), 0.4f), all);
        DrawGroove(canvas, cup, 0.45f);
    }
    // A shallow round bed under the socket's rim (centre 463, 82).
    canvas.Draw(Circle(463.0f, 82.0f, 32.0f), WithAlpha(Rgb(40, 52, 60), 0.18f), all);
    DrawGroove(canvas, Circle(463.0f, 82.0f, 32.0f), 0.5f);
    return canvas.TakeImage();
}

Image DrawMenuPlank(int width, int height, bool openEnds)
{
    Canvas canvas(width, height);
    PaintPlank(canvas, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, openEnds, openEnds);
    return canvas.TakeImage();
}

Image DrawMenuCorner(int width, int height, int sideWidth, int armHeight, int plankFrom)
{
    Canvas canvas(width, height);
    // The game draws a picture through its whole power-of-two texture and
    // samples it a thousandth short of its far edge, which moves the rows
    // at the top of a picture 600 tall half a row up, and those of the top
    // plank (28 tall) not at all. The arm is painted that much lower, so
    // that its golden edges meet the top plank's on screen.
    const float armDrop = 0.5f;
    // The arm first: the side's plank lies over its end, as one plank of a
    // frame lies over the next. Its other end runs on into the top plank,
    // with the top plank's grain, and fades into it over the columns where
    // the two lie one over the other.
    PaintPlank(canvas, 0.0f, armDrop, static_cast<float>(width), static_cast<float>(armHeight) + armDrop,
        -static_cast<float>(plankFrom), false, true);
    PaintPlank(canvas, 0.0f, 0.0f, static_cast<float>(sideWidth), static_cast<float>(height));
    // Where the picture is clear, the wood's colour, so that the edge's
    // filtering brings in no dark.
    Image image = canvas.TakeImage(Rgb(120, 82, 44));
    const int overlap = width - plankFrom;
    for (int x = std::max(sideWidth, width - overlap); x < width; ++x) {
        const float keep = static_cast<float>(width - x) / static_cast<float>(overlap + 1);
        for (int y = 0; y <= armHeight; ++y) {
            uint8_t* p = image.At(x, y);
            p[3] = static_cast<uint8_t>(static_cast<float>(p[3]) * keep + 0.5f);
        }
    }
    return image;
}

Image DrawAltarButtonGlow(int width, int height)
{
    // What lies under the altar's button: the altar's light on the bottom
    // plank, a soft glow round the button's foot with no edge of its own.
    Canvas canvas(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    canvas.Draw(Soft(RoundedRect(0.16f * w, 0.3f * h, 0.84f * w, 0.78f * h, 0.2f * h), 0.14f * h),
        WithAlpha(Rgb(255, 226, 150), 0.32f), Whole(canvas));
    return canvas.TakeImage(Rgb(255, 226, 150));
}

Image DrawMenuSide(int width, int height, int from)
{
    Canvas canvas(width, height);
    PaintPlank(canvas, static_cast<float>(from), 0.0f, static_cast<float>(width), static_cast<float>(height));
    return canvas.TakeImage();
}

Image OverlayCentred(const Image& base, const Image& top)
{
    Canvas canvas(base.width, base.height);
    for (int y = 0; y < base.height; ++y) {
        for (int x = 0; x < base.width; ++x) {
            const uint8_t* p = base.At(x, y);
            canvas.Blend(x, y, WithAlpha(Rgb(p[0], p[1], p[2]), p[3] / 255.0f), 1.0f);
        }
    }
    const int dx = (base.width - top.width) / 2;
    const int dy = (base.height - top.height) / 2;
    for (int y = 0; y < top.height; ++y) {
        for (int x = 0; x < top.width; ++x) {
            const int bx = x + dx;
            const int by = y + dy;
            if (bx < 0 || by < 0 || bx >= base.width || by >= base.height) {
                continue;
            }
            const uint8_t* p = top.At(x, y);
            canvas.Blend(bx, by, WithAlpha(Rgb(p[0], p[1], p[2]), p[3] / 255.0f), 1.0f);
        }
    }
    return canvas.TakeImage();
}

} // namespace ContentGen
