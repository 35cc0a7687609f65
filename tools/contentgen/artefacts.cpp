#include "tools/contentgen/artefacts.h"

#include "tools/contentgen/main_menu_pictures.h"
#include "tools/contentgen/paint.h"
#include "tools/contentgen/repeatable_math.h"
#include "tools/contentgen/start_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ContentGen {

namespace {

// Light from the top left over a shape's bounding box: 0 dark .. 1 lit.
float Lit(float x, float y, float cx, float cy, float radius)
{
    return Clamp01(0.5f - ((x - cx) + (y - cy)) / (2.8f * radius));
}

// The colours of an amphora: its clay or glaze, where the light falls on
// it, its dark rim, the band round its belly and the line painted on the
// band.
struct AmphoraGlaze {
    Rgba clay;
    Rgba light;
    Rgba rim;
    Rgba band;
    Rgba line;
};

// The first stage's amphorae, each of its own colours, so that a player
// tells them apart as their tooltips do: red clay, blue glaze, black paint,
// green glaze.
const AmphoraGlaze kAmphoraGlazes[] = {
    { Rgb(196, 98, 50), Rgb(255, 200, 150), Rgb(70, 30, 14), Rgb(30, 20, 16), Rgb(230, 160, 90) },
    { Rgb(60, 110, 190), Rgb(200, 224, 255), Rgb(20, 34, 80), Rgb(236, 228, 206), Rgb(40, 60, 130) },
    { Rgb(52, 44, 40), Rgb(170, 150, 130), Rgb(16, 12, 10), Rgb(196, 98, 50), Rgb(30, 20, 16) },
    { Rgb(70, 150, 100), Rgb(210, 250, 210), Rgb(20, 54, 32), Rgb(240, 226, 170), Rgb(30, 80, 50) },
};

// An amphora with a painted band and two handles.
Image DrawAmphora(int width, int height, const AmphoraGlaze& glaze)
{
    Canvas canvas(width, height);
    const Box all = Whole(canvas);
    const float cx = width * 0.5f;
    const Shape body = Union(Union(Circle(cx, height * 0.56f, width * 0.32f), Capsule(cx, height * 0.12f, cx,
                                                                                      height * 0.4f, width * 0.1f)),
        RoundedRect(cx - width * 0.14f, height * 0.8f, cx + width * 0.14f, height * 0.95f, 4.0f));
    const Shape handles = Union(Subtract(Circle(cx - width * 0.2f, height * 0.3f, width * 0.12f),
                                    Circle(cx - width * 0.2f, height * 0.3f, width * 0.07f)),
        Subtract(Circle(cx + width * 0.2f, height * 0.3f, width * 0.12f),
            Circle(cx + width * 0.2f, height * 0.3f, width * 0.07f)));
    const Rgba clay = glaze.clay;
    const Rgba rim = glaze.rim;
    canvas.Draw(Grow(Union(body, handles), 2.0f), rim, all);
    canvas.Draw(handles, Shade(clay, 0.8f), all);
    canvas.Draw(
        body,
        [&](float x, float y) {
            Rgba c = Mix(Shade(clay, 0.55f), Mix(clay, glaze.light, 0.35f), Lit(x, y, cx, height * 0.5f,
                                                                                         width * 0.4f));
            // The painted band round the belly, with a meander line.
            const float band = std::fabs(y - height * 0.58f);
            if (band < height * 0.06f) {
                c = Mix(c, glaze.band, 0.75f);
                if (std::fabs(band - height * 0.03f) < 1.2f || Sin(x * 0.35f) * 3.0f > (y - height * 0.58f)) {
                    c = Mix(c, glaze.line, 0.6f);
                }
            }
            return c;
        },
        all);
    return canvas.TakeImage(rim);
}

// How a block of stone looks: its rounded outline and its cloudy colours.
struct StoneLook {
    float inset;
    float corner;
    Rgba outline;
    Rgba dark;
    Rgba light;
    float grain;
    uint32_t seed;
};

// A block of cloudy stone lit from the top left; `mark` may change the
// colour at a point (carvings).
Canvas DrawStone(int width, int height, const StoneLook& look, const std::function<Rgba(float, float, Rgba)>& mark)
{
    Canvas canvas(width, height);
    const Box all = Whole(canvas);
    const Shape block = RoundedRect(look.inset, look.inset, width - look.inset, height - look.inset, look.corner);
    canvas.Draw(Grow(block, 2.0f), look.outline, all);
    canvas.Draw(
        block,
        [&](float x, float y) {
            const float noise = FractalNoise(x / look.grain, y / look.grain, 3, look.seed);
            const Rgba c = Shade(Mix(look.dark, look.light, 0.3f + 0.6f * noise),
                0.8f + 0.4f * Lit(x, y, width * 0.5f, height * 0.5f, height * 0.5f));
            return mark(x, y, c);
        },
        all);
    return canvas;
}

// A stone's carved sign `kind`, about 10 x 10 pixels round (cx, cy).
Shape CarvedSign(int kind, float cx, float cy)
{
    constexpr float w = 1.2f; // half the width of a chisel's stroke
    const auto ring = [](float x, float y, float r) {
        const Shape circle = Circle(x, y, r);
        return Shape([circle](float px, float py) { return std::fabs(circle(px, py)) - 1.1f; });
    };
    switch (kind % 6) {
    case 0: // a staff under a bar
        return Union(Capsule(cx, cy - 4.5f, cx, cy + 4.5f, w), Capsule(cx - 3.5f, cy - 4.5f, cx + 3.5f, cy - 4.5f, w));
    case 1: // an eye
        return Union(ring(cx, cy, 3.8f), Circle(cx, cy, 1.3f));
    case 2: // a chevron over a stroke
        return Union(Union(Capsule(cx - 4.0f, cy - 1.0f, cx, cy - 4.5f, w), Capsule(cx, cy - 4.5f, cx + 4.0f, cy - 1.0f, w)),
            Capsule(cx, cy - 1.0f, cx, cy + 4.5f, w));
    case 3: // a wave
        return Union(Union(Capsule(cx - 4.5f, cy + 1.5f, cx - 1.5f, cy - 2.5f, w), Capsule(cx - 1.5f, cy - 2.5f, cx + 1.5f, cy + 2.5f, w)),
            Capsule(cx + 1.5f, cy + 2.5f, cx + 4.5f, cy - 1.5f, w));
    case 4: // a cross in a half circle
        return Union(Union(Capsule(cx - 3.5f, cy - 3.5f, cx + 3.5f, cy + 3.5f, w), Capsule(cx - 3.5f, cy + 3.5f, cx + 3.5f, cy - 3.5f, w)),
            Subtract(ring(cx, cy + 1.0f, 4.8f), RoundedRect(cx - 7.0f, cy - 7.0f, cx + 7.0f, cy + 1.0f, 0.5f)));
    default: // a comb
        return Union(Union(Capsule(cx - 4.0f, cy + 4.0f, cx + 4.0f, cy + 4.0f, w), Capsule(cx - 3.5f, cy - 4.0f, cx - 3.5f, cy + 4.0f, w)),
            Union(Capsule(cx, cy - 2.5f, cx, cy + 4.0f, w), Capsule(cx + 3.5f, cy - 4.0f, cx + 3.5f, cy + 4.0f, w)));
    }
}

// An old grey stone tablet: its edges chipped and worn, a crack running in
// from one chip, a carved border round three rows of carved signs, lit from
// the top left. The carvings are grooves: dark, with a lit lower-right wall.
Image DrawTablet(int width, int height)
{
    Canvas canvas(width, height);
    const Box all = Whole(canvas);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const Rgba outline = Rgb(40, 40, 44);
    // The slab, its edge roughened by wear and bitten by a few chips.
    const Shape slab = RoundedRect(5.0f, 4.0f, w - 5.0f, h - 4.0f, 7.0f);
    const Shape worn = [slab](float x, float y) {
        return slab(x, y) + 1.4f * (FractalNoise(x * 0.18f, y * 0.18f, 2, 313u) - 0.5f);
    };
    Shape tablet = worn;
    const Point2 chips[] = { { 5.0f, h * 0.3f }, { w - 5.0f, h * 0.72f }, { w * 0.76f, 4.0f }, { w * 0.28f, h - 4.0f },
        { 7.0f, 6.0f } };
    const float chipSizes[] = { 3.5f, 4.5f, 3.5f, 3.0f, 4.0f };
    for (int i = 0; i < 5; ++i) {
        tablet = Subtract(tablet, Circle(chips[i].x, chips[i].y, chipSizes[i]));
    }
    // Its shadow on the ground, then its dark rim.
    canvas.Draw(Soft([tablet](float x, float y) { return tablet(x - 1.5f, y - 2.0f); }, 3.0f),
        WithAlpha(Rgb(0, 0, 0), 0.45f), all);
    canvas.Draw(Grow(tablet, 1.5f), outline, all);
    const Paint face = [w, h](float x, float y) {
        const float noise = FractalNoise(x / 18.0f, y / 18.0f, 3, 77u);
        const float speck = ValueNoise(x * 0.9f, y * 0.9f, 78u) > 0.86f ? 0.85f : 1.0f;
        const Rgba stone = Mix(Rgb(104, 104, 110), Rgb(192, 190, 182), 0.3f + 0.6f * noise);
        return Shade(stone, speck * (0.78f + 0.44f * Lit(x, y, w * 0.5f, h * 0.5f, h * 0.5f)));
    };
    canvas.Draw(tablet, Bevelled(tablet, face, 4.0f, 0.7f), all);

    // The carvings: a border line and three rows of three signs.
    const Shape frame = RoundedRect(12.0f, 11.0f, w - 12.0f, h - 11.0f, 3.0f);
    Shape carved = [frame](float x, float y) { return std::fabs(frame(x, y)) - 0.8f; };
    const float left = 17.0f;
    const float top = 16.0f;
    const float stepX = (w - 2.0f * left) / 3.0f;
    const float stepY = (h - 2.0f * top) / 3.0f;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int kind = (column * 5 + row * 2 + (row == 1 ? 3 : 0)) % 6;
            carved = Union(carved, CarvedSign(kind, left + stepX * (column + 0.5f), top + stepY * (row + 0.5f)));
        }
    }
    // The crack from the chip at the top, down across the right column.
    const Shape crack = Union(Union(Capsule(w * 0.76f, 7.0f, w * 0.7f, h * 0.2f, 0.5f),
                                  Capsule(w * 0.7f, h * 0.2f, w * 0.74f, h * 0.3f, 0.45f)),
        Capsule(w * 0.74f, h * 0.3f, w * 0.66f, h * 0.4f, 0.35f));
    const Shape shifted = [carved](float x, float y) { return carved(x - 1.0f, y - 1.0f); };
    const Shape inside = [tablet](float x, float y) { return tablet(x, y) + 2.0f; };
    const auto onFace = [inside](Shape s) { return Shape([s, inside](float x, float y) { return std::max(s(x, y), inside(x, y)); }); };
    canvas.Draw(onFace(shifted), WithAlpha(Rgb(236, 234, 226), 0.55f), all);
    canvas.Draw(onFace(carved), WithAlpha(Rgb(44, 42, 46), 0.8f), all);
    canvas.Draw(onFace(crack), WithAlpha(Rgb(36, 34, 38), 0.85f), all);
    return canvas.TakeImage(outline);
}

// A square altar stone with a glowing rune.
Image DrawAltarStone(int width, int height)
{
    const StoneLook look { 3.0f, 8.0f, Rgb(36, 30, 44), Rgb(80, 70, 100), Rgb(150, 140, 170), 20.0f, 91u };
    Canvas canvas = DrawStone(width, height, look, [](float, float, Rgba c) { return c; });
    const Box all = Whole(canvas);
    const float c = width * 0.5f;
    const Shape rune = Union(Union(Capsule(c, height * 0.2f, c, height * 0.8f, 3.0f),
                                 Capsule(c - width * 0.25f, height * 0.4f, c + width * 0.25f, height * 0.4f, 3.0f)),
        Subtract(Circle(c, height * 0.6f, width * 0.2f), Circle(c, height * 0.6f, width * 0.2f - 5.0f)));
    canvas.Draw(Grow(rune, 2.0f), WithAlpha(Rgb(120, 220, 255), 0.4f), all);
    canvas.Draw(rune, Rgb(200, 245, 255), all);
    return canvas.TakeImage(look.outline);
}

// A golden crown set with three stones.
Image DrawCrown(int width, int height)
{
    Canvas canvas(width, height);
    const Box all = Whole(canvas);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const std::vector<Point2> outline { { 0.06f * w, 0.92f * h }, { 0.06f * w, 0.3f * h }, { 0.28f * w, 0.55f * h },
        { 0.5f * w, 0.08f * h }, { 0.72f * w, 0.55f * h }, { 0.94f * w, 0.3f * h }, { 0.94f * w, 0.92f * h } };
    const Shape crown = Polygon(outline);
    const Rgba goldDark = Rgb(110, 74, 20);
    canvas.Draw(Grow(crown, 2.0f), goldDark, all);
    canvas.Draw(
        crown,
        [&](float x, float y) {
            return Mix(goldDark, Rgb(255, 226, 120), 0.35f + 0.65f * Lit(x, y, w * 0.5f, h * 0.5f, w * 0.4f));
        },
        all);
    const Rgba stones[] = { Rgb(200, 30, 40), Rgb(40, 90, 220), Rgb(30, 170, 80) };
    for (int i = 0; i < 3; ++i) {
        const float sx = w * (0.25f + 0.25f * i);
        canvas.Draw(Circle(sx, h * 0.75f, w * 0.06f), Shade(stones[i], 0.5f), all);
        canvas.Draw(Circle(sx, h * 0.75f, w * 0.045f), stones[i], all);
    }
    return canvas.TakeImage(goldDark);
}

// The corners of the Roman crystal's facets, drawn width x height from
// (x, y): the outline stays a diamond, so that each quarter keeps something
// opaque on every side.
struct RomeCrystalCorners {
    RomeCrystalCorners(float x, float y, float width, float height)
        : top(At(x, y, width, height, 0.5f, 0.0f))
        , bottom(At(x, y, width, height, 0.5f, 1.0f))
        , left(At(x, y, width, height, 0.0f, 0.42f))
        , right(At(x, y, width, height, 1.0f, 0.42f))
        , middle(At(x, y, width, height, 0.5f, 0.45f))
        , girdleLeft(At(x, y, width, height, 0.25f, 0.43f))
        , girdleRight(At(x, y, width, height, 0.75f, 0.43f))
    {
    }
    static Point2 At(float x, float y, float width, float height, float u, float v)
    {
        return Point2 { x + u * width, y + v * height };
    }
    Point2 top, bottom, left, right, middle, girdleLeft, girdleRight;
};

} // namespace

std::vector<CrystalFacet> RomeCrystalFacets(float x, float y, float width, float height)
{
    const RomeCrystalCorners c(x, y, width, height);
    return {
        { { c.top, c.left, c.girdleLeft }, 1.4f },
        { { c.top, c.girdleLeft, c.middle }, 1.2f },
        { { c.top, c.middle, c.girdleRight }, 1.0f },
        { { c.top, c.girdleRight, c.right }, 0.85f },
        { { c.left, c.bottom, c.girdleLeft }, 0.95f },
        { { c.girdleLeft, c.bottom, c.middle }, 0.78f },
        { { c.middle, c.bottom, c.girdleRight }, 0.66f },
        { { c.girdleRight, c.bottom, c.right }, 0.55f },
    };
}

Rgba RomeCrystalColour() { return Rgb(150, 90, 210); }

void PaintRomeCrystal(Canvas& canvas, float x, float y, float width, float height)
{
    const Box all = Whole(canvas);
    const float w = width;
    const float h = height;
    const Rgba colour = RomeCrystalColour();
    // Facets of their own light and bright edges make each quarter a cut
    // shard of the gem.
    for (const CrystalFacet& f : RomeCrystalFacets(x, y, w, h)) {
        const float light = f.light;
        canvas.Draw(Polygon(f.corners), [&](float, float py) {
            return Shade(colour, light * (1.1f - 0.25f * (py - y) / h));
        }, all);
    }
    const Rgba edge = WithAlpha(Rgb(240, 220, 255), 0.55f);
    const RomeCrystalCorners c(x, y, w, h);
    const Point2 lines[][2] = { { c.top, c.girdleLeft }, { c.top, c.middle }, { c.top, c.girdleRight },
        { c.left, c.right }, { c.girdleLeft, c.bottom }, { c.middle, c.bottom }, { c.girdleRight, c.bottom } };
    for (const auto& line : lines) {
        canvas.Draw(Capsule(line[0].x, line[0].y, line[1].x, line[1].y, 0.6f), edge, all);
    }
    const Point2 glint = RomeCrystalCorners::At(x, y, w, h, 0.34f, 0.26f);
    const Point2 spark = RomeCrystalCorners::At(x, y, w, h, 0.7f, 0.62f);
    const Point2 fleck = RomeCrystalCorners::At(x, y, w, h, 0.28f, 0.58f);
    canvas.Draw(Circle(glint.x, glint.y, 0.06f * w), WithAlpha(Rgb(255, 255, 255), 0.7f), all);
    canvas.Draw(Circle(spark.x, spark.y, 0.03f * w), WithAlpha(Rgb(255, 255, 255), 0.5f), all);
    canvas.Draw(Circle(fleck.x, fleck.y, 0.025f * w), WithAlpha(Rgb(255, 255, 255), 0.45f), all);
}

namespace {

// A Roman crystal filling its picture, so that each quarter, a piece hidden
// in the bonus quest's scene, has something to find.
Image DrawRomeCrystal(int width, int height)
{
    Canvas canvas(width, height);
    PaintRomeCrystal(canvas, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    return canvas.TakeImage(RomeCrystalColour());
}

// Each piece of the artefacts hidden in the sample hidden-object scene has
// something opaque on each of its sides: the cropping tool moves an artefact
// piece by its opaque bounds without cutting its file, and a piece with clear
// margins would shift on screen. Their pictures share one size, which their
// cards in the level's side panel hold with a margin round it.

// A floor mosaic of small stones: a rosette in a ring on a cream ground, in
// a dark border. The pattern's sizes follow the shorter side.
Image DrawMosaic(int width, int height)
{
    Canvas canvas(width, height);
    const Box all = Whole(canvas);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float k = std::min(w, h) / 88.0f;
    const Rgba grout = Rgb(58, 44, 32);
    canvas.Draw(RoundedRect(0.0f, 0.0f, w, h, 6.0f), grout, all);
    const float tile = 6.0f;
    canvas.Draw(
        RoundedRect(4.0f, 4.0f, w - 4.0f, h - 4.0f, 3.0f),
        [&](float x, float y) {
            const float gx = std::floor((x - 4.0f) / tile);
            const float gy = std::floor((y - 4.0f) / tile);
            if (x - 4.0f - gx * tile < 1.0f || y - 4.0f - gy * tile < 1.0f) {
                return Shade(grout, 1.4f);
            }
            // Each stone takes the colour of the pattern at its middle.
            const float cx = 4.0f + (gx + 0.5f) * tile - w * 0.5f;
            const float cy = 4.0f + (gy + 0.5f) * tile - h * 0.5f;
            const float r = Hypot(cx, cy);
            const float turn = Atan2(cy, cx);
            Rgba c = Rgb(232, 220, 190);
            if (r < 7.0f * k) {
                c = Rgb(230, 180, 60);
            } else if (r < (20.0f + 6.0f * Cos(6.0f * turn)) * k) {
                c = Rgb(176, 70, 44);
            } else if (r > 28.0f * k && r < 34.0f * k) {
                c = Rgb(40, 96, 150);
            } else if (std::fabs(cx) > w * 0.5f - 12.0f * k || std::fabs(cy) > h * 0.5f - 12.0f * k) {
                c = Rgb(120, 40, 36);
            } else if (r > 38.0f * k) {
                c = Rgb(70, 120, 70);
            }
            return Shade(c, 0.85f + 0.3f * ValueNoise(gx, gy, 17u));
        },
        all);
    return canvas.TakeImage(grout);
}

// A wooden chest with gold bands and a lock, the lid in its top 26 rows.
Image DrawChest(int width, int height)
{
    Canvas canvas(width, height);
    const Box all = Whole(canvas);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const Rgba rim = Rgb(48, 26, 12);
    const Shape lid = RoundedRect(0.0f, 0.0f, w, 34.0f, 10.0f);
    const Shape base = RoundedRect(0.0f, 24.0f, w, h, 4.0f);
    canvas.Draw(Union(lid, base), rim, all);
    const Paint wood = [&](float x, float y) {
        const float grain = 0.5f + 0.5f * Sin(y * 0.8f + FractalNoise(x / 22.0f, y / 5.0f, 3, 29u) * 7.0f);
        const float light = 0.8f + 0.3f * Lit(x, y, w * 0.5f, h * 0.5f, w);
        return Shade(Mix(Rgb(104, 58, 28), Rgb(160, 96, 48), grain), light);
    };
    canvas.Draw(RoundedRect(2.0f, 2.0f, w - 2.0f, 24.0f, 8.0f), wood, all);
    canvas.Draw(RoundedRect(2.0f, 28.0f, w - 2.0f, h - 2.0f, 3.0f), wood, all);
    const Paint gold = GoldLit(w * 0.5f, h * 0.5f, w * 0.6f);
    for (float band : { 14.0f, w - 20.0f }) {
        canvas.Draw(RoundedRect(band, 1.0f, band + 6.0f, h - 1.0f, 1.0f), gold, all);
    }
    canvas.Draw(RoundedRect(1.0f, 23.0f, w - 1.0f, 29.0f, 1.0f), gold, all);
    canvas.Draw(RoundedRect(w * 0.5f - 7.0f, 20.0f, w * 0.5f + 7.0f, 38.0f, 2.0f), gold, all);
    const Shape keyhole = Union(Circle(w * 0.5f, 28.0f, 2.5f), Capsule(w * 0.5f, 28.0f, w * 0.5f, 34.0f, 1.2f));
    canvas.Draw(keyhole, rim, all);
    return canvas.TakeImage(rim);
}

// A papyrus scroll held open between its two wooden rolls, with lines of
// writing.
Image DrawScroll(int width, int height)
{
    Canvas canvas(width, height);
    const Box all = Whole(canvas);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    canvas.Draw(RoundedRect(8.0f, 0.0f, w - 8.0f, h, 0.0f),
        [&](float x, float y) {
            Rgba c = Shade(Rgb(226, 204, 150), 0.85f + 0.2f * FractalNoise(x / 9.0f, y / 9.0f, 3, 41u));
            const float line = std::fmod(y - 7.0f, 7.0f);
            if (y > 6.0f && y < h - 6.0f && x > 18.0f && x < w - 18.0f && line < 2.0f
                && ValueNoise(std::floor(x / 5.0f), std::floor(y / 7.0f), 43u) > 0.3f) {
                c = Mix(c, Rgb(60, 40, 30), 0.7f);
            }
            return c;
        },
        all);
    const Rgba roll = Rgb(120, 72, 36);
    for (float left : { 0.0f, w - 14.0f }) {
        canvas.Draw(RoundedRect(left, 0.0f, left + 14.0f, h, 5.0f),
            [&](float x, float) {
                const float across = std::fabs(x - left - 7.0f) / 7.0f;
                return Shade(roll, 1.3f - 0.6f * across * across);
            },
            all);
    }
    return canvas.TakeImage(roll);
}

// A tall red shield with a golden rim, boss and wings, as tall as the
// picture and kScutumWidth wide in its middle; clear beside it.
constexpr int kScutumWidth = 46;

Image DrawScutum(int width, int height)
{
    Canvas canvas(width, height);
    const Box all = Whole(canvas);
    const float w = static_cast<float>(std::min(width, kScutumWidth));
    const float h = static_cast<float>(height);
    const float left = (static_cast<float>(width) - w) * 0.5f;
    const float mid = left + w * 0.5f;
    const Rgba goldDark = Rgb(110, 74, 20);
    canvas.Draw(RoundedRect(left, 0.0f, left + w, h, 10.0f), GoldLit(mid, h * 0.5f, w * 0.45f), all);
    canvas.Draw(RoundedRect(left + 4.0f, 4.0f, left + w - 4.0f, h - 4.0f, 7.0f),
        [&](float x, float) {
            // Curved: darker towards both sides.
            const float across = (x - mid) / (w * 0.5f);
            return Shade(Rgb(170, 30, 30), 1.15f - 0.5f * across * across);
        },
        all);
    const Paint gold = GoldLit(mid, h * 0.5f, w * 0.3f);
    for (float side : { -1.0f, 1.0f }) {
        canvas.Draw(Capsule(mid, h * 0.5f, mid + side * 14.0f, h * 0.5f - 11.0f, 2.0f), gold, all);
        canvas.Draw(Capsule(mid, h * 0.5f, mid + side * 14.0f, h * 0.5f + 11.0f, 2.0f), gold, all);
    }
    canvas.Draw(Capsule(mid, 9.0f, mid, h - 9.0f, 1.5f), gold, all);
    canvas.Draw(Circle(mid, h * 0.5f, 8.0f), goldDark, all);
    canvas.Draw(Circle(mid, h * 0.5f, 6.5f), gold, all);
    return canvas.TakeImage(goldDark);
}

} // namespace

const std::vector<ArtefactLook>& ArtefactLooks()
{
    static const std::vector<ArtefactLook> looks = {
        // The artefacts a match-3 level awards lie on the field piece by piece,
        // each piece centred in a 40 x 40 cell, so their pieces are no bigger.
        { "Amphora", 80, 80, { { 0, 0, 40, 40 }, { 40, 0, 40, 40 }, { 0, 40, 40, 40 }, { 40, 40, 40, 40 } }, true,
            true, true },
        { "AmphoraBlue", 80, 80, { { 0, 0, 40, 40 }, { 40, 0, 40, 40 }, { 0, 40, 40, 40 }, { 40, 40, 40, 40 } },
            true, true, true },
        { "AmphoraBlack", 80, 80, { { 0, 0, 40, 40 }, { 40, 0, 40, 40 }, { 0, 40, 40, 40 }, { 40, 40, 40, 40 } },
            true, true, true },
        { "AmphoraGreen", 80, 80, { { 0, 0, 40, 40 }, { 40, 0, 40, 40 }, { 0, 40, 40, 40 }, { 40, 40, 40, 40 } },
            true, true, true },
        // The tablet and the crown are bonus levels' artefacts too, so they
        // have the level list's pictures.
        { "Tablet", 80, 80, { { 0, 0, 40, 40 }, { 40, 0, 40, 40 }, { 0, 40, 40, 40 }, { 40, 40, 40, 40 } }, true,
            true, true },
        { "Altar", 96, 96, { { 0, 0, 48, 96 }, { 48, 0, 48, 96 } }, false, false, false },
        { "B2_2", 80, 40, { { 0, 0, 40, 40 }, { 40, 0, 40, 40 } }, true, true, true },
        // The hidden-object scene's artefacts, found piece by piece in the
        // scene. All are 84 x 70, so that each stands on its 92 x 78 card in
        // the level's side panel 4 points in from every edge (Artefact.xml
        // centres them all alike and shifts them by 4), and their small
        // pictures fit the panel's slots.
        { "Mosaic", 84, 70, { { 0, 0, 42, 35 }, { 42, 0, 42, 35 }, { 0, 35, 42, 35 }, { 42, 35, 42, 35 } },
            true, false, false },
        { "Chest", 84, 70, { { 0, 0, 84, 26 }, { 0, 26, 84, 44 } }, true, false, false },
        { "Scroll", 84, 70, { { 0, 0, 28, 70 }, { 28, 0, 28, 70 }, { 56, 0, 28, 70 } }, true, false, false },
        { "Scutum", 84, 70, { { 19, 0, 46, 35 }, { 19, 35, 46, 35 } }, true, false, false },
        // The help screen's artefact of five pieces, side by side.
        { "Laurel", 100, 48, { { 0, 0, 20, 48 }, { 20, 0, 20, 48 }, { 40, 0, 20, 48 }, { 60, 0, 20, 48 }, { 80, 0, 20, 48 } },
            true, true, false },
        // The help's hidden-object room in small, cut like the scene's
        // artefacts.
        { "HelpRoom", 84, 70, { { 0, 0, 42, 35 }, { 42, 0, 42, 35 }, { 0, 35, 42, 35 }, { 42, 35, 42, 35 } },
            true, false, false },
        // The crystal that closes the first stage's bonus quest: its four
        // quarters are hidden in the quest's scene once it breaks.
        { "RomeCrystal", 96, 112, { { 0, 0, 48, 56 }, { 48, 0, 48, 56 }, { 0, 56, 48, 56 }, { 48, 56, 48, 56 } },
            true, false, false },
        // The same crystal as the country cutscenes assemble it, over its
        // lit backing.
        { kCutsceneCrystalFolder, 96, 112,
            { { 0, 0, 48, 56 }, { 48, 0, 48, 56 }, { 0, 56, 48, 56 }, { 48, 56, 48, 56 } }, true, false,
            false },
    };
    return looks;
}

Image DrawArtefact(const ArtefactLook& look)
{
    if (look.folder == "Amphora") {
        return DrawAmphora(look.width, look.height, kAmphoraGlazes[0]);
    }
    if (look.folder == "AmphoraBlue") {
        return DrawAmphora(look.width, look.height, kAmphoraGlazes[1]);
    }
    if (look.folder == "AmphoraBlack") {
        return DrawAmphora(look.width, look.height, kAmphoraGlazes[2]);
    }
    if (look.folder == "AmphoraGreen") {
        return DrawAmphora(look.width, look.height, kAmphoraGlazes[3]);
    }
    if (look.folder == "Tablet") {
        return DrawTablet(look.width, look.height);
    }
    if (look.folder == "Altar") {
        return DrawAltarStone(look.width, look.height);
    }
    if (look.folder == "Mosaic") {
        return DrawMosaic(look.width, look.height);
    }
    if (look.folder == "Chest") {
        return DrawChest(look.width, look.height);
    }
    if (look.folder == "Scroll") {
        return DrawScroll(look.width, look.height);
    }
    if (look.folder == "Scutum") {
        return DrawScutum(look.width, look.height);
    }
    if (look.folder == "HelpRoom") {
        return DrawHelpRoom(look.width, look.height);
    }
    if (look.folder == "RomeCrystal" || look.folder == kCutsceneCrystalFolder) {
        return DrawRomeCrystal(look.width, look.height);
    }
    return DrawCrown(look.width, look.height);
}

Image DrawArtefactSubstr(const Image& whole)
{
    Image out(whole.width, whole.height);
    for (int y = 0; y < whole.height; ++y) {
        for (int x = 0; x < whole.width; ++x) {
            const uint8_t* from = whole.At(x, y);
            uint8_t* to = out.At(x, y);
            to[0] = 28;
            to[1] = 24;
            to[2] = 34;
            to[3] = static_cast<uint8_t>(from[3] / 2);
        }
    }
    return out;
}

Image DrawArtefactBacking(const ArtefactLook& look, const Image& whole)
{
    if (look.folder != kCutsceneCrystalFolder) {
        return DrawArtefactSubstr(whole);
    }
    // The crystal lit from within: brighter facets, glints and a light in
    // its heart, over the same outline as its pieces. While it shines the
    // cutscene adds it twice more over itself, which turns its lit facets
    // white: its edges are cut deep, so that they still draw the gem then.
    const float w = static_cast<float>(whole.width);
    const float h = static_cast<float>(whole.height);
    Canvas canvas(whole.width, whole.height);
    const Box all = Whole(canvas);
    const Rgba colour = RomeCrystalColour();
    for (const CrystalFacet& f : RomeCrystalFacets(0.0f, 0.0f, w, h)) {
        const float light = 0.25f + 0.9f * f.light;
        canvas.Draw(
            Polygon(f.corners), [&](float, float py) { return Shade(colour, light * (1.15f - 0.2f * py / h)); },
            all);
    }
    // The light in its heart stays inside its outline.
    const RomeCrystalCorners c(0.0f, 0.0f, w, h);
    const Shape gem = Polygon({ c.top, c.right, c.bottom, c.left });
    const Point2 heart = RomeCrystalCorners::At(0.0f, 0.0f, w, h, 0.45f, 0.4f);
    const float reach = 0.5f * w;
    const Shape light = Circle(heart.x, heart.y, reach);
    canvas.Draw([&](float x, float y) { return std::max(light(x, y), gem(x, y)); },
        [&](float x, float y) {
            const float fall = 1.0f - std::min(1.0f, Hypot(x - heart.x, y - heart.y) / reach);
            return WithAlpha(Rgb(255, 248, 255), 0.6f * fall * fall);
        },
        all);
    const Rgba edge = WithAlpha(Rgb(70, 28, 120), 0.9f);
    const Point2 lines[][2] = { { c.top, c.girdleLeft }, { c.top, c.middle }, { c.top, c.girdleRight },
        { c.left, c.right }, { c.girdleLeft, c.bottom }, { c.middle, c.bottom },
        { c.girdleRight, c.bottom } };
    for (const auto& line : lines) {
        canvas.Draw(Capsule(line[0].x, line[0].y, line[1].x, line[1].y, 0.9f), edge, all);
    }
    const Point2 glint = RomeCrystalCorners::At(0.0f, 0.0f, w, h, 0.34f, 0.26f);
    const Point2 spark = RomeCrystalCorners::At(0.0f, 0.0f, w, h, 0.7f, 0.62f);
    canvas.Draw(Circle(glint.x, glint.y, 0.08f * w), WithAlpha(Rgb(255, 255, 255), 0.9f), all);
    canvas.Draw(Circle(spark.x, spark.y, 0.04f * w), WithAlpha(Rgb(255, 255, 255), 0.8f), all);
    return canvas.TakeImage(colour);
}

Image DrawArtefactSmallSubstr(const Image& whole)
{
    // The cell's recess is 46 points across (its rim is 5 wide); the carving
    // keeps two points of stone round it, and never outgrows the artefact's
    // small picture.
    constexpr float kRecess = 42.0f;
    const float fit = std::min(kRecess / static_cast<float>(std::max(whole.width, whole.height)), kArtefactSmallScale);
    const int w = std::max(1, static_cast<int>(whole.width * fit + 0.5f));
    const int h = std::max(1, static_cast<int>(whole.height * fit + 0.5f));
    const Image shape = Scaled(whole, w, h);
    const int left = (kArtefactCellSide - w) / 2;
    const int top = (kArtefactCellSide - h) / 2;
    auto alphaAt = [&shape](int x, int y) {
        return x < 0 || y < 0 || x >= shape.width || y >= shape.height ? 0.0f : shape.At(x, y)[3] / 255.0f;
    };
    Canvas canvas(kArtefactCellSide, kArtefactCellSide);
    const Rgba deep = Rgb(18, 14, 12);
    const Rgba raised = Rgb(96, 80, 62);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = shape.At(x, y);
            const float a = p[3] / 255.0f;
            if (a <= 0.0f) {
                continue;
            }
            // The artefact's light and dark show faintly in the carving, so a
            // box-shaped artefact still reads as its picture.
            const float lum = (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255.0f;
            Rgba c = Mix(deep, raised, 0.15f + 0.7f * lum);
            // Light from the top left: the carving's lower right wall is lit,
            // its upper left wall in shadow.
            c = Mix(c, Rgb(150, 128, 100), 0.6f * Clamp01(a - alphaAt(x + 1, y + 1)));
            c = Mix(c, Rgb(8, 6, 4), 0.6f * Clamp01(a - alphaAt(x - 1, y - 1)));
            canvas.Blend(left + x, top + y, c, 0.85f * a);
        }
    }
    return canvas.TakeImage(deep);
}

Image DrawArtefactListPicture(const Image& whole, bool active)
{
    constexpr int kSide = 80;
    Canvas canvas(kSide, kSide);
    const Box all = Whole(canvas);
    const float side = static_cast<float>(kSide);
    const Rgba frame = active ? Rgb(255, 214, 110) : Rgb(120, 100, 70);
    canvas.Draw(RoundedRect(1.0f, 1.0f, side - 1.0f, side - 1.0f, 9.0f), frame, all);
    canvas.Draw(RoundedRect(4.0f, 4.0f, side - 4.0f, side - 4.0f, 7.0f), active ? Rgb(70, 50, 30) : Rgb(36, 30, 26), all);
    const float scale = 60.0f / static_cast<float>(whole.width > whole.height ? whole.width : whole.height);
    const int w = static_cast<int>(whole.width * scale + 0.5f);
    const int h = static_cast<int>(whole.height * scale + 0.5f);
    const Image thumbnail = Scaled(whole, w, h);
    const int left = (kSide - w) / 2;
    const int top = (kSide - h) / 2;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = thumbnail.At(x, y);
            const Rgba c { p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f };
            canvas.Blend(left + x, top + y, active ? c : Shade(Grey(c), 0.6f), 1.0f);
        }
    }
    return canvas.TakeImage(frame);
}

Image Scaled(const Image& image, int width, int height)
{
    Image out(width, height);
    const float sx = static_cast<float>(image.width) / width;
    const float sy = static_cast<float>(image.height) / height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(x * sx);
            const int y0 = static_cast<int>(y * sy);
            const int x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
            const int y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
            // Colours weighted by their alpha, so clear pixels add no colour.
            float sum[4] = {};
            int count = 0;
            for (int v = y0; v < y1 && v < image.height; ++v) {
                for (int u = x0; u < x1 && u < image.width; ++u) {
                    const uint8_t* p = image.At(u, v);
                    const float a = p[3];
                    sum[0] += p[0] * a;
                    sum[1] += p[1] * a;
                    sum[2] += p[2] * a;
                    sum[3] += a;
                    ++count;
                }
            }
            uint8_t* q = out.At(x, y);
            for (int k = 0; k < 3; ++k) {
                q[k] = sum[3] > 0.0f ? static_cast<uint8_t>(sum[k] / sum[3] + 0.5f) : 0;
            }
            q[3] = count > 0 ? static_cast<uint8_t>(sum[3] / count + 0.5f) : 0;
        }
    }
    return out;
}

Image DrawFieldPiece(const Image& cut, uint32_t seed)
{
    constexpr int kSide = kFieldCellSide;
    // The shard's outline: eight points round the cell, each pulled in by a
    // random amount, so that its edges look broken rather than cut.
    Random random(seed);
    const float c = kSide * 0.5f;
    std::vector<Point2> outline;
    for (int k = 0; k < 8; ++k) {
        const float angle = kPi * 0.25f * k + random.Range(-0.1f, 0.1f);
        // Points towards the cell's corners reach further out than those
        // towards its sides; the shard stays three points in from every edge.
        const float reach = (k % 2 == 0 ? 15.5f : 20.5f) - random.Range(0.0f, 2.5f);
        outline.push_back({ c + reach * Cos(angle), c + reach * Sin(angle) });
    }
    const Shape shard = Polygon(outline);

    // The shard's body takes the piece's own colours, darkened, so that the
    // clear parts of the cut-out show the broken clay or stone behind them.
    float sum[3] = {};
    float weight = 0.0f;
    for (int y = 0; y < cut.height; ++y) {
        for (int x = 0; x < cut.width; ++x) {
            const uint8_t* p = cut.At(x, y);
            for (int k = 0; k < 3; ++k) {
                sum[k] += p[k] * p[3];
            }
            weight += p[3];
        }
    }
    const Rgba own = weight > 0.0f ? Rgb(static_cast<int>(sum[0] / weight), static_cast<int>(sum[1] / weight),
                                         static_cast<int>(sum[2] / weight))
                                   : Rgb(128, 110, 90);
    const Rgba body = Mix(Shade(own, 0.45f), Rgb(40, 32, 26), 0.4f);
    const Rgba edge = Mix(own, Rgb(255, 240, 210), 0.45f);

    Canvas canvas(kSide, kSide);
    const Box all = Whole(canvas);
    canvas.Draw(Grow(shard, 1.0f), Rgb(20, 14, 10), all);
    canvas.Draw(shard, edge, all);
    canvas.Draw(Grow(shard, -1.3f), body, all);
    // The cut-out of the artefact, shrunk to fit inside the shard's edge.
    constexpr int kInner = 30;
    const Image inner = Scaled(cut, kInner, kInner);
    const int at = (kSide - kInner) / 2;
    const Shape inside = Grow(shard, -1.3f);
    for (int y = 0; y < kInner; ++y) {
        for (int x = 0; x < kInner; ++x) {
            const uint8_t* p = inner.At(x, y);
            const float cover = Clamp01(0.5f - inside(at + x + 0.5f, at + y + 0.5f)) * p[3] / 255.0f;
            if (cover > 0.0f) {
                canvas.Blend(at + x, at + y, Rgb(p[0], p[1], p[2]), cover);
            }
        }
    }
    return canvas.TakeImage(body);
}

PieceSides BrokenSides(const ArtefactLook& look, size_t piece)
{
    const PieceCut& cut = look.pieces.at(piece);
    // Pieces cut along a grid meet along whole sides: a side is broken when
    // the pixel just outside its middle belongs to another piece.
    const auto another = [&](int x, int y) {
        for (size_t i = 0; i < look.pieces.size(); ++i) {
            const PieceCut& other = look.pieces[i];
            if (i != piece && x >= other.x && x < other.x + other.width && y >= other.y
                && y < other.y + other.height) {
                return true;
            }
        }
        return false;
    };
    PieceSides sides;
    sides.left = another(cut.x - 1, cut.y + cut.height / 2);
    sides.right = another(cut.x + cut.width, cut.y + cut.height / 2);
    sides.top = another(cut.x + cut.width / 2, cut.y - 1);
    sides.bottom = another(cut.x + cut.width / 2, cut.y + cut.height);
    return sides;
}

namespace {

// A broken side's line: points (along the side, depth into the piece),
// running a little past both ends of the side so that it crosses the
// corners. The depth wanders irregularly, as a break in clay, stone or
// glass does, by more than a pixel from one point to the next but where it
// drops onto a tooth; a tooth that reaches the side itself (so the piece's
// opaque pixels keep touching it) comes at least every 16 pixels.
std::vector<Point2> BreakLine(float length, Random& random)
{
    constexpr float kDeepest = 4.8f;
    std::vector<Point2> line;
    float along = -8.0f;
    float depth = random.Range(0.0f, kDeepest);
    float lastTooth = along;
    while (along < length + 8.0f) {
        line.push_back({ along, depth });
        if (depth < 0.7f) {
            lastTooth = along;
        }
        along += random.Range(3.0f, 8.0f);
        if (along - lastTooth > 8.0f) {
            depth = depth >= 1.2f ? random.Range(0.0f, 0.6f) : 0.0f;
            continue;
        }
        const float step = random.Range(1.2f, 3.0f);
        const bool down = depth + step > kDeepest || (depth - step >= 0.0f && random.Uniform() < 0.5f);
        depth = down ? std::max(0.0f, depth - step) : depth + step;
    }
    line.push_back({ along, depth });
    return line;
}

// The signed distance of the point (along, depth) from a break line:
// negative on the piece's side of it.
float BreakDistance(const std::vector<Point2>& line, float along, float depth)
{
    float best = 1e9f;
    float lineDepth = line.front().y;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Point2 a = line[i];
        const Point2 b = line[i + 1];
        const float ex = b.x - a.x;
        const float ey = b.y - a.y;
        const float t = Clamp01(((along - a.x) * ex + (depth - a.y) * ey) / (ex * ex + ey * ey));
        const float dx = along - a.x - ex * t;
        const float dy = depth - a.y - ey * t;
        best = std::min(best, dx * dx + dy * dy);
        if (along >= a.x && along < b.x) {
            lineDepth = a.y + ey * (along - a.x) / ex;
        }
    }
    const float distance = std::sqrt(best);
    return depth > lineDepth ? -distance : distance;
}

// Sets a tooth of the line's side depth round the point `at` along it.
void AddTooth(std::vector<Point2>& line, float at)
{
    const auto near = [at](const Point2& p) { return std::fabs(p.x - at) < 2.5f; };
    line.erase(std::remove_if(line.begin(), line.end(), near), line.end());
    const auto after = std::find_if(line.begin(), line.end(), [at](const Point2& p) { return p.x > at; });
    line.insert(after, { { at - 1.0f, 0.0f }, { at + 1.0f, 0.0f } });
}

uint32_t SeedOf(const std::string& text, size_t number)
{
    uint32_t h = 2166136261u;
    for (const unsigned char c : text) {
        h = (h ^ c) * 16777619u;
    }
    return (h ^ static_cast<uint32_t>(number)) * 16777619u;
}

} // namespace

Image DrawLoosePiece(const Image& whole, const ArtefactLook& look, size_t piece)
{
    const PieceCut& cut = look.pieces.at(piece);
    Image out = whole.Cropped(cut.x, cut.y, cut.width, cut.height);
    const PieceSides broken = BrokenSides(look, piece);
    const float w = static_cast<float>(cut.width);
    const float h = static_cast<float>(cut.height);
    // Each broken side: whether it is, its line, and how a pixel centre
    // maps to (along it, depth into the piece); how pale its fracture face
    // shows: those of the top and left sides face the light from the top
    // left.
    struct Side {
        bool broken;
        std::vector<Point2> line;
        float lit;
        std::function<Point2(float, float)> frame;
    };
    Random random(SeedOf(look.folder, piece));
    Side sides[] = {
        { broken.top, BreakLine(w, random), 0.7f,
            [](float x, float y) {
                return Point2 { x, y };
            } },
        { broken.left, BreakLine(h, random), 0.7f,
            [](float x, float y) {
                return Point2 { y, x };
            } },
        { broken.bottom, BreakLine(w, random), 0.45f,
            [h](float x, float y) {
                return Point2 { x, h - y };
            } },
        { broken.right, BreakLine(h, random), 0.45f,
            [w](float x, float y) {
                return Point2 { y, w - x };
            } },
    };
    // The piece's outermost opaque pixels towards each of its four edges
    // keep whole on a tooth of every break near them, so that its opaque
    // bounds are the straight cut's: the cropping tool, which moves a piece
    // by them, leaves it where the level puts it. Of the outermost pixels,
    // the one farthest in from the breaks.
    const auto inFromBreaks = [&sides](int x, int y) {
        float in = 1e9f;
        for (const Side& side : sides) {
            if (side.broken) {
                in = std::min(in, side.frame(x + 0.5f, y + 0.5f).y);
            }
        }
        return in;
    };
    const auto keep = [&](int x, int y) {
        for (Side& side : sides) {
            const Point2 at = side.frame(x + 0.5f, y + 0.5f);
            if (side.broken && at.y <= static_cast<float>(kBrokenEdgeReach) + 1.0f) {
                AddTooth(side.line, at.x);
            }
        }
    };
    const auto opaque = [&out](int x, int y) { return out.At(x, y)[3] != 0; };
    const auto keepOutermost = [&](bool byColumn, bool fromEnd) {
        const int lines = byColumn ? out.width : out.height;
        const int across = byColumn ? out.height : out.width;
        for (int k = 0; k < lines; ++k) {
            const int line = fromEnd ? lines - 1 - k : k;
            int best = -1;
            for (int i = 0; i < across; ++i) {
                const int x = byColumn ? line : i;
                const int y = byColumn ? i : line;
                const int bx = byColumn ? line : best;
                const int by = byColumn ? best : line;
                if (opaque(x, y) && (best < 0 || inFromBreaks(x, y) > inFromBreaks(bx, by))) {
                    best = i;
                }
            }
            if (best >= 0) {
                keep(byColumn ? line : best, byColumn ? best : line);
                return;
            }
        }
    };
    keepOutermost(true, false);
    keepOutermost(true, true);
    keepOutermost(false, false);
    keepOutermost(false, true);

    const Rgba pale = Rgb(246, 232, 204);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // The nearest break, as a distance inside the piece.
            float inside = 1e9f;
            float lit = 0.0f;
            for (const Side& side : sides) {
                if (!side.broken) {
                    continue;
                }
                const Point2 at = side.frame(x + 0.5f, y + 0.5f);
                if (at.y > static_cast<float>(kBrokenEdgeReach)) {
                    continue;
                }
                const float s = -BreakDistance(side.line, at.x, at.y);
                if (s < inside) {
                    inside = s;
                    lit = side.lit;
                }
            }
            uint8_t* p = out.At(x, y);
            if (inside > 3.0f || p[3] == 0) {
                continue;
            }
            Rgba c { p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f };
            // A pale face of the break a pixel and a half wide, under a dark
            // hairline on the break itself.
            const float face = Clamp01(1.0f - std::fabs(inside - 1.6f) / 0.9f);
            c = Mix(c, Mix(c, pale, lit), face);
            c = Mix(c, Shade(c, 0.35f), 0.7f * Clamp01(1.2f - inside));
            const float cover = Clamp01(0.5f + inside);
            const auto byte = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
            p[0] = byte(c.r);
            p[1] = byte(c.g);
            p[2] = byte(c.b);
            p[3] = byte(c.a * cover);
        }
    }
    return out;
}

int SmallSide(int side)
{
    return static_cast<int>(side * kArtefactSmallScale + 0.5f);
}

Image DrawArtefactLight()
{
    Canvas canvas(64, 64);
    canvas.Fill([](float x, float y) {
        const float r = Hypot(x - 32.0f, y - 32.0f) / 32.0f;
        const float fall = Clamp01(1.0f - r);
        return WithAlpha(Rgb(255, 255, 255), fall * fall);
    });
    return canvas.TakeImage(Rgb(255, 255, 255));
}

} // namespace ContentGen
