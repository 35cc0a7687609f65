#include "tools/contentgen/mult_pictures.h"

#include "tools/contentgen/paint.h"
#include "tools/contentgen/repeatable_math.h"

#include <string>

namespace ContentGen {

namespace {

// The countries' colours, Rome to Carthage.
const Rgba kCountryColours[7] = { Rgb(190, 60, 50), Rgb(60, 120, 200), Rgb(200, 150, 60), Rgb(130, 60, 160),
    Rgb(60, 150, 110), Rgb(220, 190, 90), Rgb(170, 90, 40) };

// The movie's window, rows counted from the top: x 109..701 and rows
// 84..486, under the rim of the frame that the cutscenes lay at (105, 110)
// counted from the bottom (x 105..705, rows 80..490), so that nothing behind
// the window shows past the frame's outer edge.
constexpr Box kMovieWindow { 109.0f, 84.0f, 701.0f, 486.0f };

// An 800 x 600 background between `top` and `bottom` with a window (rows
// counted from the top) left clear.
// With a plate, a light one under the window where the cutscenes print
// their dark "click to skip" line (rows 484..505, its letters from 487):
// the plate starts under the frame's rim and ends a little below the line,
// so the line stands in it rather than on its top edge. The intro's skip
// button stands on it and covers it whole, so that the intro shows no
// empty plate.
Image Backdrop(Rgba top, Rgba bottom, uint32_t seed, bool plate = false, Box clear = kMovieWindow)
{
    Canvas canvas(800, 600);
    const Shape window = RoundedRect(clear.x0, clear.y0, clear.x1, clear.y1, 4.0f);
    canvas.Draw(Subtract(RoundedRect(0.0f, 0.0f, 800.0f, 600.0f, 0.0f), window),
        [=](float x, float y) {
            const float grain = 0.08f * Stone(x * 0.5f, y * 0.5f, seed);
            return Shade(Mix(top, bottom, y / 600.0f), 0.95f + grain);
        },
        Whole(canvas));
    if (plate) {
        canvas.Draw(RoundedRect(306.0f, 482.0f, 494.0f, 513.0f, 8.0f),
            [seed](float x, float y) { return Shade(Rgb(236, 220, 180), 0.92f + 0.1f * Stone(x, y, seed + 1)); },
            Box { 304.0f, 480.0f, 496.0f, 515.0f });
    }
    return canvas.TakeImage(bottom);
}

// A golden frame of that size, clear inside its rim. The rim is bevelled
// along its own length, lit from the top left: its outer half slopes to the
// light on the top and left sides, its inner half on the bottom and right,
// so every side reads as one straight moulding.
Image Frame(int w, int h)
{
    Canvas canvas(w, h);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    constexpr float kRim = 8.0f;
    const Paint bevel = [=](float x, float y) {
        // The nearest side and how far in from the frame's edge it is.
        const float sides[4] = { x, y, fw - x, fh - y };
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
    canvas.Draw(Subtract(RoundedRect(0.0f, 0.0f, fw, fh, 6.0f), RoundedRect(kRim, kRim, fw - kRim, fh - kRim, 3.0f)),
        bevel, Whole(canvas));
    return canvas.TakeImage(kGold);
}

// A map of the sea with a few lands, for the window without a movie.
Image SeaMap(int w, int h, bool sepia)
{
    Canvas canvas(w, h);
    const Rgba sea = sepia ? Rgb(150, 120, 80) : Rgb(60, 110, 160);
    const Rgba land = sepia ? Rgb(210, 180, 130) : Rgb(190, 170, 110);
    canvas.Fill([=](float x, float y) { return Shade(sea, 0.9f + 0.2f * Sin(x * 0.05f + y * 0.03f) * 0.5f); });
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    canvas.Draw(Soft(Circle(fw * 0.3f, fh * 0.45f, fh * 0.22f), 6.0f), land, Whole(canvas));
    canvas.Draw(Soft(Circle(fw * 0.65f, fh * 0.6f, fh * 0.18f), 6.0f), land, Whole(canvas));
    canvas.Draw(Soft(Circle(fw * 0.55f, fh * 0.25f, fh * 0.1f), 6.0f), land, Whole(canvas));
    if (sepia) {
        // A seal: this country has no cutscene to show.
        canvas.Draw(Circle(fw * 0.5f, fh * 0.5f, 40.0f), Rgb(150, 30, 30), Whole(canvas));
        canvas.Draw(Circle(fw * 0.5f, fh * 0.5f, 30.0f), Rgb(190, 60, 50), Whole(canvas));
    }
    return canvas.TakeImage(sea);
}

// A country's picture in the row: a framed tile of its colour with its
// number of towers above a dark band, where the row prints the country's
// name, or grey for a country not reached. The row centres a name on the
// tile and lays it at most 70 points wide, so the tile is 74 wide and the
// band spans its inside: a name of the widest stays on it, inside the rim.
Image CountryTile(Rgba colour, int towers)
{
    Canvas canvas(74, 80);
    canvas.Draw(RoundedRect(0.0f, 0.0f, 74.0f, 80.0f, 6.0f), kGoldDark, Whole(canvas));
    canvas.Draw(RoundedRect(2.0f, 2.0f, 72.0f, 78.0f, 4.0f),
        [=](float, float y) { return Shade(colour, 1.2f - 0.5f * y / 80.0f); }, Whole(canvas));
    // The name's band: the row prints the name from 22 points above the
    // tile's foot, its letters about 12 high.
    canvas.Draw(RoundedRect(2.0f, 40.0f, 72.0f, 62.0f, 2.0f), WithAlpha(Shade(colour, 0.35f), 0.85f), Whole(canvas));
    for (int k = 0; k < towers; ++k) {
        const float x = towers > 1 ? 12.0f + 50.0f * static_cast<float>(k) / static_cast<float>(towers - 1) : 37.0f;
        canvas.Draw(RoundedRect(x - 3.0f, 12.0f + 4.0f * static_cast<float>(k % 3), x + 3.0f, 36.0f, 1.0f),
            Rgb(236, 226, 200), Whole(canvas));
    }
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

// A country's unrolled parchment: its emblem on the paper.
Image RollSheet(Rgba colour, int k)
{
    Canvas canvas(364, 180);
    canvas.Fill([](float x, float y) { return Shade(Rgb(236, 214, 170), 0.92f + 0.08f * Stone(x, y, 77)); });
    canvas.Draw(Circle(182.0f, 90.0f, 56.0f), kGoldDark, Whole(canvas));
    canvas.Draw(Circle(182.0f, 90.0f, 50.0f), colour, Whole(canvas));
    for (int ray = 0; ray <= k; ++ray) {
        const float a = 2.0f * kPi * static_cast<float>(ray) / static_cast<float>(k + 1);
        canvas.Draw(Capsule(182.0f, 90.0f, 182.0f + 40.0f * Sin(a + kPi / 2.0f), 90.0f + 40.0f * Sin(a), 3.0f), kGold,
            Whole(canvas));
    }
    return canvas.TakeImage(Rgb(236, 214, 170));
}

// The rolled edge of the parchment, standing.
Image RollEdge()
{
    Canvas canvas(60, 260);
    canvas.Draw(RoundedRect(8.0f, 0.0f, 52.0f, 260.0f, 14.0f),
        [](float x, float) {
            const float across = (x - 30.0f) / 22.0f;
            return Shade(Rgb(226, 200, 150), 1.15f - 0.55f * across * across);
        },
        Whole(canvas));
    return canvas.TakeImage(Rgb(226, 200, 150));
}

Image Glow(int size, Rgba colour)
{
    Canvas canvas(size, size);
    const float half = static_cast<float>(size) / 2.0f;
    canvas.Draw(Soft(Circle(half, half, half * 0.45f), half * 0.5f), WithAlpha(colour, 0.8f), Whole(canvas));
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
    add("mult_country_fon.png",
        Backdrop(Rgb(96, 64, 36), Rgb(46, 28, 14), 31, false, Box { 112.0f, 87.0f, 698.0f, 471.0f }));
    add("mult_fon.png", Backdrop(Rgb(30, 40, 70), Rgb(8, 10, 24), 32, true));
    add("mult_frame.png", Frame(600, 410));
    add("mult_line.png", Frame(600, 8));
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
    add("mult_no_mult_map.png", SeaMap(590, 388, false));
    add("mult_no_cutscene.png", SeaMap(590, 388, true));
    add("mult_roll.png", RollEdge());
    add("mult_crystal_glow.png", Glow(128, Rgb(255, 240, 200)));
    add("mult_closed.png", CountryTile(Rgb(110, 110, 110), 0));
    add("mult_intro.png", CountryTile(Rgb(40, 80, 140), 1));
    for (int k = 0; k < 7; ++k) {
        const std::string n = std::to_string(k + 1);
        add("mult_country" + n + ".png", CountryTile(kCountryColours[k], k + 2));
        add("mult_roll" + n + ".png", RollSheet(kCountryColours[k], k));
    }
    return pictures;
}

} // namespace ContentGen
