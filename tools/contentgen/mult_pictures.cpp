#include "tools/contentgen/mult_pictures.h"

#include "tools/contentgen/altar_pictures.h"
#include "tools/contentgen/main_menu_pictures.h"
#include "tools/contentgen/map_pictures.h"
#include "tools/contentgen/paint.h"
#include "tools/contentgen/repeatable_math.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ContentGen {

namespace {

// The countries' colours, Rome to Carthage.
const Rgba kCountryColours[7] = { Rgb(190, 60, 50), Rgb(60, 120, 200), Rgb(200, 150, 60), Rgb(130, 60, 160),
    Rgb(60, 150, 110), Rgb(220, 190, 90), Rgb(170, 90, 40) };

// The frame that the cutscenes lay at (105, 110) counted from the bottom is
// a 600 x 410 picture (x 105..705, rows 80..490 from the top), but its rim
// stands inside it, rows 98..478: above it the country's name prints
// centred at 90 from the top (its letters from about 62 down to 90), below
// it the "click to skip" line from 487. Neither stands on the rim.
constexpr float kFrameTop = 18.0f;
constexpr float kFrameBottom = 398.0f;
// The movie's window, rows counted from the top: x 109..701 and rows
// 102..474, under the frame's rim, so that nothing behind the window shows
// past the frame's outer edge.
constexpr Box kMovieWindow { 109.0f, 102.0f, 701.0f, 474.0f };

// An 800 x 600 background between `top` and `bottom` with a window (rows
// counted from the top) left clear.
// With a plate, a light one under the window where the cutscenes print
// their dark "click to skip" line (rows 484..505, its letters from 487):
// the plate starts below the frame's rim and ends a little below the line,
// so the line stands in it rather than on its top edge. The intro's skip
// button stands on it and covers it whole, so that the intro shows no
// empty plate.
// With a rim, a thin gilded moulding of that width round the window, on the
// background, for a window that no frame is laid over.
Image Backdrop(Rgba top, Rgba bottom, uint32_t seed, bool plate = false, Box clear = kMovieWindow, float rim = 0.0f)
{
    Canvas canvas(800, 600);
    const Shape window = RoundedRect(clear.x0, clear.y0, clear.x1, clear.y1, 4.0f);
    canvas.Draw(Subtract(RoundedRect(0.0f, 0.0f, 800.0f, 600.0f, 0.0f), window),
        [=](float x, float y) {
            const float grain = 0.08f * Stone(x * 0.5f, y * 0.5f, seed);
            return Shade(Mix(top, bottom, y / 600.0f), 0.95f + grain);
        },
        Whole(canvas));
    if (rim > 0.0f) {
        // Lit from the top left: the outer half of the top and left sides
        // and the inner half of the others face the light.
        const Paint moulding = [=](float x, float y) {
            const float outside[4] = { clear.x0 - x, clear.y0 - y, x - clear.x1, y - clear.y1 };
            int side = 0;
            for (int k = 1; k < 4; ++k) {
                if (outside[k] > outside[side]) {
                    side = k;
                }
            }
            const bool outerHalf = outside[side] > rim * 0.5f;
            const bool litSide = side < 2;
            return Mix(kGoldDark, Rgb(255, 236, 160), outerHalf == litSide ? 1.0f : 0.25f);
        };
        canvas.Draw(Subtract(RoundedRect(clear.x0 - rim, clear.y0 - rim, clear.x1 + rim, clear.y1 + rim, 4.0f + rim),
                        window),
            moulding, Whole(canvas));
    }
    if (plate) {
        canvas.Draw(RoundedRect(306.0f, 482.0f, 494.0f, 513.0f, 8.0f),
            [seed](float x, float y) { return Shade(Rgb(236, 220, 180), 0.92f + 0.1f * Stone(x, y, seed + 1)); },
            Box { 304.0f, 480.0f, 496.0f, 515.0f });
    }
    return canvas.TakeImage(bottom);
}

// A golden frame of that size, clear inside its rim, its rim from row
// `top` down to row `bottom` (clear above and below) and from column `left`
// (clear before it) to the right edge. The rim is bevelled
// along its own length, lit from the top left: its outer half slopes to the
// light on the top and left sides, its inner half on the bottom and right,
// so every side reads as one straight moulding.
Image Frame(int w, int h, float top, float bottom, float left = 0.0f)
{
    Canvas canvas(w, h);
    const float fw = static_cast<float>(w);
    constexpr float kRim = 8.0f;
    const Paint bevel = [=](float x, float y) {
        // The nearest side and how far in from the frame's edge it is.
        const float sides[4] = { x - left, y - top, fw - x, bottom - y };
        int side = 0;
        for (int k = 1; k < 4; ++k) {
            if (sides[k] < sides[side]) {
                side = k;
            }
        }
        const bool outerHalf = sides[side] < kRim * 0.5f;
        const bool litSide = side < 2; // left and top face the light
        const float light = outerHalf == litSide ? 1.0f : 0.25f;
        return Mix(kGoldDark, Rgb(255, 236, 160), light);
    };
    canvas.Draw(Subtract(RoundedRect(left, top, fw, bottom, 6.0f),
                    RoundedRect(left + kRim, top + kRim, fw - kRim, bottom - kRim, 3.0f)),
        bevel, Whole(canvas));
    return canvas.TakeImage(kGold);
}

// A sea chart of the seven lands for the window without a movie: an old
// chart on parchment, the lands where the country map lays them (scaled
// into the chart), the voyage from land to land dotted across the sea, a
// compass rose and a double rule round the edge. The sepia look, with a wax
// seal in its middle, stands for a country that has no cutscene to show.
Image SeaChart(int w, int h, bool sepia)
{
    Canvas canvas(w, h);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    const Rgba paper = sepia ? Rgb(214, 188, 140) : Rgb(226, 212, 176);
    const Rgba sea = sepia ? Rgb(176, 146, 100) : Rgb(120, 162, 176);
    const Rgba ink = sepia ? Rgb(96, 64, 34) : Rgb(54, 66, 80);
    canvas.Fill([=](float x, float y) {
        const float stain = FractalNoise(x * 0.01f, y * 0.012f, 3, 61);
        // The sea darkens towards the chart's edge, as an old chart's does.
        const float ex = std::min(x, fw - x) / fw;
        const float ey = std::min(y, fh - y) / fh;
        const float edge = Clamp01(std::min(ex, ey) * 6.0f);
        const float hatch = 0.04f * Sin((x * 0.9f + y * 0.25f) * 0.5f);
        return Shade(Mix(Shade(sea, 0.8f), Mix(sea, paper, 0.25f), edge), 0.92f + 0.12f * stain + hatch);
    });
    // The country map's lands (x 0..560, y up from 76 to 600) scaled into
    // the chart, with room left for the compass on the right.
    constexpr float kScale = 0.68f;
    const float left = 24.0f;
    const float top = 20.0f;
    const auto at = [&](float mapX, float mapY) { return Point2 { left + mapX * kScale, top + (600.0f - mapY) * kScale }; };
    std::vector<Point2> route;
    for (int k = 0; k < kMapCountries; ++k) {
        const MapCountryShape land = MapCountry(k);
        const Point2 c = at(land.cx, land.cy);
        route.push_back(c);
        const float rx = land.rx * kScale * 0.8f;
        const float ry = land.ry * kScale * 0.8f;
        const uint32_t seed = 90u + static_cast<uint32_t>(k);
        const Shape shape = [=](float x, float y) {
            const float dx = (x - c.x) / rx;
            const float dy = (y - c.y) / ry;
            const float wobble = (FractalNoise(x * 0.05f, y * 0.05f, 3, seed) - 0.5f) * 0.5f;
            return (std::sqrt(dx * dx + dy * dy) - 1.0f - wobble) * std::min(rx, ry);
        };
        const Box bounds { c.x - rx * 1.8f, c.y - ry * 1.8f, c.x + rx * 1.8f, c.y + ry * 1.8f };
        // The shallows, the coast's ink line and the land, hills shaded.
        canvas.Draw(Grow(shape, 7.0f), WithAlpha(Mix(sea, paper, 0.6f), 0.7f), bounds);
        canvas.Draw(Grow(shape, 1.2f), ink, bounds);
        const Rgba ground = sepia ? Rgb(226, 200, 150) : (k % 2 == 0 ? Rgb(206, 196, 140) : Rgb(190, 186, 128));
        canvas.Draw(shape,
            [=](float x, float y) { return Shade(ground, 0.85f + 0.25f * FractalNoise(x * 0.06f, y * 0.06f, 3, seed + 40u)); },
            bounds);
        // A town's mark on each land: a tower under a red roof.
        canvas.Draw(RoundedRect(c.x - 3.0f, c.y - 4.0f, c.x + 3.0f, c.y + 5.0f, 0.5f), Shade(ground, 1.15f), bounds);
        canvas.Draw(Polygon({ { c.x - 5.0f, c.y - 4.0f }, { c.x, c.y - 10.0f }, { c.x + 5.0f, c.y - 4.0f } }),
            sepia ? Rgb(130, 70, 40) : Rgb(176, 60, 44), bounds);
    }
    // The voyage: dots from land to land, off each coast.
    for (size_t k = 0; k + 1 < route.size(); ++k) {
        const Point2 a = route[k];
        const Point2 b = route[k + 1];
        const float length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        for (float t = 22.0f; t < length - 22.0f; t += 9.0f) {
            const float f = t / length;
            canvas.Draw(Circle(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, 1.6f), WithAlpha(ink, 0.8f), Whole(canvas));
        }
    }
    // The compass rose right of the lands.
    const float cx = fw - 92.0f;
    const float cy = fh * 0.5f;
    canvas.Draw(Subtract(Circle(cx, cy, 44.0f), Circle(cx, cy, 41.0f)), ink, Whole(canvas));
    canvas.Draw(Subtract(Circle(cx, cy, 36.0f), Circle(cx, cy, 35.0f)), WithAlpha(ink, 0.7f), Whole(canvas));
    for (int point = 0; point < 8; ++point) {
        const float a = kPi * 0.25f * static_cast<float>(point);
        const float length = point % 2 == 0 ? 52.0f : 30.0f;
        const float dx = Sin(a + kPi / 2.0f);
        const float dy = Sin(a);
        const Point2 tip { cx + dx * length, cy - dy * length };
        const Point2 side1 { cx - dy * 6.0f, cy - dx * 6.0f };
        const Point2 side2 { cx + dy * 6.0f, cy + dx * 6.0f };
        const Rgba fill = point == 2 ? (sepia ? Rgb(140, 50, 30) : Rgb(180, 50, 40)) : (point % 2 == 0 ? ink : Mix(ink, paper, 0.5f));
        canvas.Draw(Polygon({ tip, side1, { cx, cy }, side2 }), fill, Whole(canvas));
    }
    canvas.Draw(Circle(cx, cy, 4.0f), kGold, Whole(canvas));
    // A ship under sail between the lands.
    const float sx = cx - 10.0f;
    const float sy = fh - 70.0f;
    canvas.Draw(Polygon({ { sx - 16.0f, sy }, { sx + 16.0f, sy }, { sx + 10.0f, sy + 7.0f }, { sx - 10.0f, sy + 7.0f } }),
        Rgb(110, 70, 40), Whole(canvas));
    canvas.Draw(Polygon({ { sx - 1.0f, sy - 24.0f }, { sx - 1.0f, sy - 2.0f }, { sx - 14.0f, sy - 2.0f } }), paper,
        Whole(canvas));
    canvas.Draw(Polygon({ { sx + 1.0f, sy - 20.0f }, { sx + 1.0f, sy - 2.0f }, { sx + 11.0f, sy - 2.0f } }),
        Shade(paper, 0.9f), Whole(canvas));
    canvas.Draw(RoundedRect(sx - 1.0f, sy - 26.0f, sx + 1.0f, sy, 0.5f), Rgb(80, 50, 30), Whole(canvas));
    // The chart's double rule, inside the two pixels the window's edge
    // blends away.
    canvas.Draw(Subtract(RoundedRect(6.0f, 6.0f, fw - 6.0f, fh - 6.0f, 0.0f), RoundedRect(9.0f, 9.0f, fw - 9.0f, fh - 9.0f, 0.0f)),
        ink, Whole(canvas));
    canvas.Draw(Subtract(RoundedRect(12.0f, 12.0f, fw - 12.0f, fh - 12.0f, 0.0f),
                    RoundedRect(13.0f, 13.0f, fw - 13.0f, fh - 13.0f, 0.0f)),
        WithAlpha(ink, 0.7f), Whole(canvas));
    if (sepia) {
        // A seal: this country has no cutscene to show.
        canvas.Draw(Soft(Circle(fw * 0.5f + 3.0f, fh * 0.5f + 4.0f, 42.0f), 4.0f), WithAlpha(kInk, 0.4f), Whole(canvas));
        canvas.Draw(Circle(fw * 0.5f, fh * 0.5f, 40.0f), Rgb(150, 30, 30), Whole(canvas));
        canvas.Draw(Subtract(Circle(fw * 0.5f, fh * 0.5f, 30.0f), Circle(fw * 0.5f, fh * 0.5f, 27.0f)), Rgb(196, 70, 56),
            Whole(canvas));
        canvas.Draw(Circle(fw * 0.5f, fh * 0.5f, 8.0f), Rgb(196, 70, 56), Whole(canvas));
    }
    return canvas.TakeImage(paper);
}

// A country's picture in the row: a framed view of its land under a sky
// tinted with its colour, above a dark band where the row prints the
// country's name, and the sea below the band. The row centres a name on the
// tile and lays it at most 70 points wide, so the tile is 74 wide and the
// band spans its inside: a name of the widest stays on it, inside the rim.
// `towers` 0 draws the prologue's temple in place of a town's towers.
Image CountryTile(Rgba colour, int towers, uint32_t seed)
{
    Canvas canvas(74, 80);
    const Box all = Whole(canvas);
    canvas.Draw(RoundedRect(0.0f, 0.0f, 74.0f, 80.0f, 6.0f), kGoldDark, all);
    const Shape inside = RoundedRect(2.0f, 2.0f, 72.0f, 78.0f, 4.0f);
    // The sky, pale towards the horizon, and the sea below the band.
    canvas.Draw(inside,
        [=](float, float y) {
            if (y > 60.0f) {
                return Shade(Rgb(50, 100, 150), 1.1f - 0.4f * (y - 60.0f) / 20.0f);
            }
            return Mix(Mix(colour, Rgb(120, 170, 220), 0.55f), Rgb(236, 232, 214), y / 44.0f);
        },
        all);
    // The land: a hill across the tile, in the country's colour.
    Random random(seed);
    const float hillTop = 26.0f + random.Range(0.0f, 4.0f);
    const Shape hill = [=](float x, float y) {
        const float curve = hillTop + 0.012f * (x - 37.0f) * (x - 37.0f);
        return std::max(inside(x, y), curve - y);
    };
    canvas.Draw(hill,
        [=](float x, float y) {
            return Shade(Mix(colour, Rgb(110, 120, 70), 0.45f), 0.8f + 0.3f * FractalNoise(x * 0.2f, y * 0.2f, 2, seed));
        },
        all);
    if (towers == 0) {
        // The prologue's temple on its hill: a pediment on six columns.
        canvas.Draw(RoundedRect(21.0f, 26.0f, 53.0f, 29.0f, 0.5f), Rgb(236, 226, 200), all);
        for (int column = 0; column < 5; ++column) {
            const float x = 24.0f + 6.5f * static_cast<float>(column);
            canvas.Draw(RoundedRect(x, 16.0f, x + 2.5f, 26.0f, 0.5f), Rgb(236, 226, 200), all);
        }
        canvas.Draw(Polygon({ { 19.0f, 16.0f }, { 37.0f, 8.0f }, { 55.0f, 16.0f } }), Rgb(176, 70, 50), all);
    }
    for (int k = 0; k < towers; ++k) {
        const float x = towers > 1 ? 14.0f + 46.0f * static_cast<float>(k) / static_cast<float>(towers - 1) : 37.0f;
        const float top = 14.0f + 5.0f * static_cast<float>((k * 7 + static_cast<int>(seed)) % 3);
        canvas.Draw(RoundedRect(x - 3.0f, top, x + 3.0f, 36.0f, 0.5f), Rgb(236, 226, 200), all);
        canvas.Draw(Polygon({ { x - 4.5f, top }, { x, top - 5.0f }, { x + 4.5f, top } }), Rgb(176, 70, 50), all);
        canvas.Draw(RoundedRect(x - 1.0f, top + 4.0f, x + 1.0f, top + 7.0f, 0.5f), Rgb(70, 50, 40), all);
    }
    // The name's band: the row prints the name from 22 points above the
    // tile's foot, its letters about 12 high.
    canvas.Draw(RoundedRect(2.0f, 40.0f, 72.0f, 62.0f, 2.0f), WithAlpha(Shade(colour, 0.3f), 0.9f), all);
    // Crests on the sea.
    for (int k = 0; k < 4; ++k) {
        const float x = 10.0f + 16.0f * static_cast<float>(k) + random.Range(0.0f, 6.0f);
        canvas.Draw(Capsule(x, 68.0f + static_cast<float>(k % 2) * 5.0f, x + 6.0f, 68.0f + static_cast<float>(k % 2) * 5.0f, 0.6f),
            WithAlpha(Rgb(220, 236, 250), 0.8f), all);
    }
    return canvas.TakeImage(kGoldDark);
}

// A country the player has not reached: its view hidden in mist behind a
// padlock, above the band for the name.
Image ClosedTile()
{
    Canvas canvas(74, 80);
    const Box all = Whole(canvas);
    canvas.Draw(RoundedRect(0.0f, 0.0f, 74.0f, 80.0f, 6.0f), kGoldDark, all);
    canvas.Draw(RoundedRect(2.0f, 2.0f, 72.0f, 78.0f, 4.0f),
        [](float x, float y) { return Shade(Rgb(96, 108, 124), 0.75f + 0.35f * FractalNoise(x * 0.08f, y * 0.08f, 3, 71)); },
        all);
    // The padlock: a shackle over a gold body with a keyhole.
    canvas.Draw(Subtract(RoundedRect(29.0f, 8.0f, 45.0f, 26.0f, 8.0f), RoundedRect(32.0f, 11.0f, 42.0f, 26.0f, 5.0f)),
        Rgb(60, 60, 66), all);
    canvas.Draw(RoundedRect(25.0f, 20.0f, 49.0f, 36.0f, 2.5f), kGoldDark, all);
    canvas.Draw(RoundedRect(26.0f, 21.0f, 48.0f, 35.0f, 2.0f), kGold, all);
    canvas.Draw(Circle(37.0f, 26.5f, 2.2f), Rgb(60, 40, 20), all);
    canvas.Draw(RoundedRect(36.2f, 27.0f, 37.8f, 32.0f, 0.5f), Rgb(60, 40, 20), all);
    canvas.Draw(RoundedRect(2.0f, 40.0f, 72.0f, 62.0f, 2.0f), WithAlpha(Rgb(26, 30, 38), 0.9f), all);
    return canvas.TakeImage(kGoldDark);
}

// The pin that holds a chosen tile to the board, its head at (x, y) of a
// picture of that size.
Image Cork(int w, int h, float x, float y)
{
    Canvas canvas(w, h);
    canvas.Draw(Soft(Circle(x + 2.0f, y + 2.0f, 6.0f), 2.0f), WithAlpha(kInk, 0.5f), Whole(canvas));
    canvas.Draw(Circle(x, y, 6.0f), Rgb(150, 40, 30), Whole(canvas));
    canvas.Draw(Circle(x - 2.0f, y - 2.0f, 2.0f), Rgb(240, 150, 130), Whole(canvas));
    return canvas.TakeImage(Rgb(150, 40, 30));
}

// The shadow that a chosen tile, lifted off the board, casts a little down
// and to the left: the tile stands `tileX` points right of the picture's
// left edge and `tileY` above its foot.
Image Shadow(int w, int h, float tileX, float tileY)
{
    Canvas canvas(w, h);
    const float left = tileX - 3.0f;
    const float bottom = static_cast<float>(h) - tileY + 4.0f;
    canvas.Draw(Soft(RoundedRect(left, bottom - 80.0f, left + 74.0f, bottom, 6.0f), 8.0f), WithAlpha(kInk, 0.6f),
        Whole(canvas));
    return canvas.TakeImage(kInk);
}

// A country's unrolled parchment, as the cutscene lays it once unrolled:
// its lower-left corner at (225, 193) in a new game and at (225, 213) on
// the history screen, then doubled about the screen's corner and moved by
// (-500, -328). Doubled, the sheet runs from x -50 and from y 58 (98 on the
// history screen) counted from the bottom, and once the movie has ended it
// is all that fills the window in the frame, which reaches x 697 and y 498
// (513 on the history screen): that takes at least 374 x 220 points. A
// point (ex, ey) of the sheet lands at x 2 ex - 50 and at y 2 ey + 58 or
// 2 ey + 98, so the emblem's middle at (225, 114) from the lower-left
// stands at x 400, y 286 or 326; the crystal, its corner at the layings'
// "posCrystal" (352, 250) and its middle at (400, 306) in both, sits 20
// points off the emblem's middle either way, well inside its disc.
constexpr int kRollSheetWidth = 376;
constexpr int kRollSheetHeight = 224;
constexpr float kEmblemX = 225.0f;
constexpr float kEmblemFromFoot = 114.0f;

Image RollSheet(Rgba colour, int k)
{
    Canvas canvas(kRollSheetWidth, kRollSheetHeight);
    const float w = static_cast<float>(kRollSheetWidth);
    const float h = static_cast<float>(kRollSheetHeight);
    const Rgba paper = Rgb(236, 214, 170);
    // The paper darkens a little towards its edges and has its fibres'
    // grain and a few stains, as an old sheet has.
    canvas.Fill([=](float x, float y) {
        const float ex = std::min(x, w - x) / 40.0f;
        const float ey = std::min(y, h - y) / 30.0f;
        const float edge = 0.9f + 0.1f * Clamp01(std::min(ex, ey));
        const float stain = 0.05f * (FractalNoise(x * 0.02f, y * 0.025f, 3, 78) - 0.5f);
        return Shade(paper, (0.92f + 0.08f * Stone(x, y, 77) + stain) * edge);
    });
    const float cx = kEmblemX;
    const float cy = h - kEmblemFromFoot;
    // Lines of faded handwriting either side of the emblem: words of small
    // strokes rising and falling, as a quick hand leaves them.
    const Rgba ink = WithAlpha(Rgb(110, 76, 44), 0.4f);
    Random random(300u + static_cast<uint32_t>(k));
    for (float left : { 96.0f, cx + 72.0f }) {
        const float right = left == 96.0f ? cx - 72.0f : w - 16.0f;
        for (float y = cy - 60.0f; y <= cy + 60.0f; y += 15.0f) {
            float x = left + random.Range(0.0f, 6.0f);
            while (x < right - 8.0f) {
                const float end = std::min(right, x + random.Range(8.0f, 22.0f));
                // Letters of a slanted hand: a stroke up to the line's
                // height (now and then a tall one) and back to the foot,
                // now and then below it.
                float fromX = x;
                float fromY = y;
                for (float at = x; at + 3.0f <= end; at += random.Range(2.5f, 3.5f)) {
                    const float roll = random.Range(0.0f, 1.0f);
                    const float height = roll < 0.18f ? random.Range(5.5f, 7.0f) : random.Range(2.5f, 3.5f);
                    const float foot = roll > 0.92f ? random.Range(2.0f, 3.0f) : random.Range(-0.5f, 0.5f);
                    canvas.Draw(Capsule(fromX, fromY, at + 1.8f, y - height, 0.6f), ink, Whole(canvas));
                    canvas.Draw(Capsule(at + 1.8f, y - height, at + 2.4f, y + foot, 0.6f), ink, Whole(canvas));
                    fromX = at + 2.4f;
                    fromY = y + foot;
                }
                x = end + random.Range(4.0f, 7.0f);
            }
        }
    }
    // The emblem's shadow on the paper, a little down and to the right.
    canvas.Draw(
        Soft(Circle(cx + 2.0f, cy + 3.0f, 58.0f), 4.0f), WithAlpha(Rgb(90, 60, 30), 0.35f), Whole(canvas));
    canvas.Draw(Circle(cx, cy, 56.0f), kGoldDark, Whole(canvas));
    canvas.Draw(Circle(cx, cy, 50.0f), colour, Whole(canvas));
    // The country's own symbol, as its altar stone and its marker on the
    // map bear it, inlaid in gold in a darker cut.
    constexpr float kSymbolScale = 2.4f;
    const Shape symbol = Scaled(AltarSymbolShape(k), kSymbolScale, cx - 16.0f * kSymbolScale, cy - 16.0f * kSymbolScale);
    canvas.Draw(Grow(symbol, 2.5f), WithAlpha(Shade(colour, 0.45f), 0.85f), Whole(canvas));
    const Paint gold = [](float, float y) { return Mix(Rgb(255, 236, 160), kGold, Clamp01(y / 224.0f + 0.1f)); };
    canvas.Draw(symbol, Bevelled(symbol, gold, 4.0f, 0.7f), Whole(canvas));
    return canvas.TakeImage(paper);
}

// The rolled edge of the parchment, standing. Laid 43 points below the
// unrolled sheet's foot, it reaches 23 points past the sheet's top.
Image RollEdge()
{
    constexpr float kHeight = 43.0f + kRollSheetHeight + 23.0f;
    Canvas canvas(60, static_cast<int>(kHeight));
    canvas.Draw(RoundedRect(8.0f, 0.0f, 52.0f, kHeight, 14.0f),
        [](float x, float) {
            const float across = (x - 30.0f) / 22.0f;
            return Shade(Rgb(226, 200, 150), 1.15f - 0.55f * across * across);
        },
        Whole(canvas));
    return canvas.TakeImage(Rgb(226, 200, 150));
}

// The light under the crystal. The cutscene centres it on the crystal's
// anchor, the lower-left corner of its pictures (posCrystal, (352, 250),
// and 40 points lower in a new game), which moves with the roll: its light
// falls 48 points right of and 76 above its middle, on the middle of the
// roll's emblem in both, round the crystal standing there.
Image CrystalLight(Rgba colour)
{
    constexpr float kRight = 48.0f;
    constexpr float kUp = 76.0f;
    constexpr float kReach = 112.0f;
    const int w = static_cast<int>(2.0f * (kRight + kReach));
    const int h = static_cast<int>(2.0f * (kUp + kReach));
    Canvas canvas(w, h);
    const float cx = static_cast<float>(w) / 2.0f + kRight;
    const float cy = static_cast<float>(h) / 2.0f - kUp;
    canvas.Draw(Circle(cx, cy, kReach),
        [=](float x, float y) {
            const float away = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
            const float fall = 1.0f - std::min(1.0f, away / kReach);
            return WithAlpha(colour, 0.75f * fall * fall);
        },
        Whole(canvas));
    return canvas.TakeImage(colour);
}

} // namespace

std::vector<NamedPicture> DrawMultPictures()
{
    std::vector<NamedPicture> pictures;
    const auto add = [&pictures](const std::string& file, Image image) { pictures.push_back({ file, std::move(image) }); };
    // The history screen's window is the picture of a country without a
    // cutscene (590 x 388, 127 points above the foot of the screen, over
    // the line above the row of countries), less its outer two pixels,
    // which the filtering blends with the texture's empty margin.
    // The intro's frame is not laid over it: a thin gilded rim, clear of
    // the country's name above it, edges the window as the rod does below.
    add("mult_country_fon.png",
        Backdrop(Rgb(96, 64, 36), Rgb(46, 28, 14), 31, false, Box { 112.0f, 87.0f, 698.0f, 471.0f }, 4.0f));
    add("mult_fon.png", Backdrop(Rgb(30, 40, 70), Rgb(8, 10, 24), 32, true));
    add("mult_frame.png", Frame(600, 410, kFrameTop, kFrameBottom));
    // The rod under the history screen's window, laid from 100 points: its
    // gold starts 8 points in, so that it spans the window's rim, 108..702.
    add("mult_line.png", Frame(602, 8, 0.0f, 8.0f, 8.0f));
    // The row draws a chosen tile's pin and shadow from the tile's corner
    // by offsets of its own for the first tile, the last and the others:
    // each pin's head lands on the tile's top left corner, and each shadow
    // lies under its tile.
    add("mult_cork_left.png", Cork(40, 32, 29.0f, 23.0f));
    add("mult_cork_right.png", Cork(24, 32, 15.0f, 25.0f));
    add("mult_cork.png", Cork(24, 32, 14.0f, 13.0f));
    add("mult_shade_left.png", Shadow(116, 104, 35.0f, 14.0f));
    add("mult_shade_right.png", Shadow(96, 104, 13.0f, 11.0f));
    add("mult_shade.png", Shadow(94, 104, 10.0f, 9.0f));
    add("mult_no_mult_map.png", SeaChart(590, 388, false));
    add("mult_no_cutscene.png", SeaChart(590, 388, true));
    add("mult_roll.png", RollEdge());
    add("mult_crystal_glow.png", CrystalLight(Rgb(255, 240, 200)));
    add("mult_closed.png", ClosedTile());
    add("mult_intro.png", CountryTile(Rgb(40, 80, 140), 0, 40));
    for (int k = 0; k < 7; ++k) {
        const std::string n = std::to_string(k + 1);
        add("mult_country" + n + ".png", CountryTile(kCountryColours[k], 2 + k % 3, 41u + static_cast<uint32_t>(k)));
        add("mult_roll" + n + ".png", RollSheet(kCountryColours[k], k));
    }
    return pictures;
}

} // namespace ContentGen
