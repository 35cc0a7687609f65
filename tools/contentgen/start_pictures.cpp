#include "tools/contentgen/start_pictures.h"

#include "tools/contentgen/artefacts.h"
#include "tools/contentgen/paint.h"
#include "tools/contentgen/pictures.h"
#include "tools/contentgen/repeatable_math.h"

#include <algorithm>
#include <cmath>

namespace ContentGen {

namespace {

const Rgba kStoneColours[7] = {
    Rgb(230, 60, 50), Rgb(250, 150, 40), Rgb(250, 220, 60), Rgb(80, 200, 90),
    Rgb(60, 170, 230), Rgb(110, 90, 230), Rgb(220, 90, 210),
};

} // namespace

int LoadingStoneX(int n)
{
    return 400 - 7 * 60 / 2 + 6 + 60 * n;
}

Image DrawBrandingSplash(bool wide)
{
    const int width = wide ? 1066 : 800;
    Canvas canvas(width, 600);
    const float cx = static_cast<float>(width) * 0.5f;
    canvas.Fill([&](float x, float y) {
        const float r = Hypot(x - cx, y - 300.0f);
        Rgba c = Mix(Rgb(6, 18, 44), Rgb(20, 70, 110), Clamp01(1.0f - y / 600.0f));
        const float ring = std::fabs(r - 190.0f);
        if (ring < 14.0f) {
            c = Mix(c, Rgb(120, 210, 230), 0.6f * (1.0f - ring / 14.0f));
        }
        return c;
    });
    return canvas.TakeImage();
}

Image DrawLoadingBackground()
{
    Canvas canvas(800, 600);
    canvas.Fill([](float x, float y) {
        const float s = Stone(x, y, 133u);
        Rgba c = Mix(Rgb(28, 30, 38), Rgb(92, 84, 70), 0.2f + 0.6f * s);
        return Shade(c, 1.05f - 0.4f * Clamp01(std::fabs(y - 300.0f) / 300.0f));
    });
    const Box all = Whole(canvas);
    for (int n = 0; n < 7; ++n) {
        const float x = static_cast<float>(LoadingStoneX(n)) + 24.0f;
        const float y = static_cast<float>(kLoadingStoneY) + 24.0f;
        canvas.Draw(Circle(x, y, 27.0f), Rgb(14, 14, 18), all);
        canvas.Draw(Subtract(Circle(x, y, 27.0f), Circle(x, y, 24.0f)), kGoldDark, all);
    }
    return canvas.TakeImage();
}

Image DrawLoadingStone(int n)
{
    Canvas canvas(48, 48);
    const Rgba colour = kStoneColours[std::clamp(n, 0, 6)];
    const Box all = Whole(canvas);
    canvas.Draw(Circle(24.0f, 24.0f, 22.0f), [&](float x, float y) {
        const float light = Clamp01(1.0f - Hypot(x - 17.0f, y - 16.0f) / 30.0f);
        return Mix(Shade(colour, 0.55f), Mix(colour, Rgb(255, 255, 255), 0.5f), light);
    }, all);
    canvas.Draw(Circle(17.0f, 16.0f, 4.0f), WithAlpha(Rgb(255, 255, 255), 0.8f), all);
    return canvas.TakeImage(Shade(colour, 0.55f));
}

namespace {

// Points of a help page's picture from its top left; the help screen lays
// the picture with its lower-left corner at (70, 236) and draws its
// demonstrations at fixed points of the screen, so each helper below names
// the screen point it stands under.
constexpr float kHelpPageLeft = 70.0f;
constexpr float kHelpPageTop = 466.0f;

float PageX(float screenX) { return screenX - kHelpPageLeft; }
float PageY(float screenY) { return kHelpPageTop - screenY; }

void PasteScaled(Image& target, const Image& picture, int x, int y, int side)
{
    PasteOver(target, Scaled(picture, side, side), x, y);
}

// A sunken place in the page where something is put: a dark recess with a
// lit lower rim.
void DrawRecess(Canvas& canvas, float x0, float y0, float x1, float y1, float radius)
{
    const Box all = Whole(canvas);
    canvas.Draw(Grow(RoundedRect(x0, y0, x1, y1, radius), 2.0f), WithAlpha(Rgb(255, 236, 180), 0.35f), all);
    canvas.Draw(RoundedRect(x0, y0, x1, y1, radius), WithAlpha(Rgb(8, 10, 20), 0.55f), all);
    canvas.Draw(Subtract(RoundedRect(x0, y0, x1, y1, radius), RoundedRect(x0 + 3.0f, y0 + 3.0f, x1, y1, radius)),
        WithAlpha(kInk, 0.45f), all);
}

// The first page: a corner of a match-3 field on the left whose two marked
// stones, swapped, make a row of three; the two pieces that came out of the
// field rest on its top row; the recess in the middle where their artefact
// is put together; the socket of the sun and the plate of the bonus.
void DrawMatch3Page(Canvas& canvas)
{
    const Box all = Whole(canvas);
    // The field: four columns of 44 points from the screen's x 80, rows of
    // 48 whose third is the one the help's frame marks (screen y 301..349).
    const float left = PageX(80.0f);
    const float rowTop = PageY(349.0f) - 96.0f;
    canvas.Draw(Soft(RoundedRect(left - 4.0f, rowTop - 2.0f, left + 180.0f, rowTop + 198.0f, 8.0f), 4.0f),
        WithAlpha(kInk, 0.5f), all);
    canvas.Draw(RoundedRect(left - 6.0f, rowTop - 4.0f, left + 182.0f, rowTop + 196.0f, 8.0f), kGoldDark, all);
    canvas.Draw(RoundedRect(left - 3.0f, rowTop - 1.0f, left + 179.0f, rowTop + 193.0f, 6.0f), [&](float x, float y) {
        const int cx = static_cast<int>((x - left) / 44.0f);
        const int cy = static_cast<int>((y - rowTop) / 48.0f);
        const bool dark = ((cx + cy) & 1) == 0;
        return Mix(dark ? Rgb(34, 46, 78) : Rgb(44, 60, 96), Rgb(20, 26, 50), Clamp01((y - rowTop) / 400.0f));
    }, all);
}

void PlaceMatch3Stones(Image& page)
{
    const int left = static_cast<int>(PageX(80.0f));
    const int rowTop = static_cast<int>(PageY(349.0f)) - 96;
    // Stone kinds by row, top first; -1 leaves a cell empty. The top row's
    // first two cells hold the pieces the help draws; in the third row the
    // marked pair swapped makes three alike.
    const int rows[4][4] = {
        { -1, -1, 4, 2 },
        { 3, 5, 2, 4 },
        { 0, 4, 0, 0 },
        { 5, 3, 1, 3 },
    };
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (rows[r][c] >= 0) {
                PasteScaled(page, DrawChip(rows[r][c]), left + 44 * c + 3, rowTop + 48 * r + 5, 38);
            }
        }
    }
}

void DrawMatch3Places(Canvas& canvas)
{
    const Box all = Whole(canvas);
    // The artefact (80 points square) is put together at screen (328, 309).
    DrawRecess(canvas, PageX(324.0f), PageY(393.0f), PageX(412.0f), PageY(305.0f), 10.0f);
    // The sun's socket round its picture at (559, 320), 64 square.
    const float sx = PageX(591.0f);
    const float sy = PageY(352.0f);
    canvas.Draw(Soft(Circle(sx + 2.0f, sy + 3.0f, 40.0f), 4.0f), WithAlpha(kInk, 0.5f), all);
    canvas.Draw(Subtract(Circle(sx, sy, 39.0f), Circle(sx, sy, 33.0f)), GoldLit(sx, sy, 36.0f), all);
    canvas.Draw(Circle(sx, sy, 33.0f), WithAlpha(Rgb(10, 14, 30), 0.6f), all);
    // The bonus's plate under its picture at (515, 263), 48 square.
    DrawRecess(canvas, PageX(511.0f), PageY(315.0f), PageX(567.0f), PageY(259.0f), 8.0f);
}

// The second page: a room of the hidden-object levels. The piece the
// pointer shows lies on the floor between a vase and a chest; the recess on
// the wall is where the found pieces are put together; the hint button
// stands on the floor to the right.
void DrawHiddenObjectPage(Canvas& canvas)
{
    const Box all = Whole(canvas);
    const float w = static_cast<float>(canvas.Width());
    const float floorTop = PageY(300.0f);
    canvas.Draw(RoundedRect(3.0f, 3.0f, w - 3.0f, floorTop, 0.0f), [](float x, float y) {
        const float stripe = 0.5f + 0.5f * std::sin(x / 9.0f);
        return WithAlpha(Mix(Rgb(88, 62, 96), Rgb(70, 48, 80), 0.3f * stripe + y / 400.0f), 0.9f);
    }, all);
    canvas.Draw(RoundedRect(3.0f, floorTop, w - 3.0f, static_cast<float>(canvas.Height()) - 3.0f, 0.0f),
        [floorTop](float x, float y) {
            const float board = std::fmod(x + 0.3f * (y - floorTop) * (x / 330.0f - 1.0f), 40.0f) < 2.0f ? 0.75f : 1.0f;
            return WithAlpha(Shade(Mix(Rgb(130, 92, 56), Rgb(96, 64, 36), (y - floorTop) / 80.0f), board), 0.95f);
        },
        all);
    canvas.Draw(RoundedRect(3.0f, floorTop - 3.0f, w - 3.0f, floorTop + 2.0f, 0.0f), Rgb(60, 40, 24), all);
    // A vase left of the piece and a chest right of it.
    const float vx = PageX(112.0f);
    canvas.Draw(Soft(RoundedRect(vx - 16.0f, floorTop + 44.0f, vx + 18.0f, floorTop + 52.0f, 4.0f), 3.0f),
        WithAlpha(kInk, 0.4f), all);
    canvas.Draw(Circle(vx, floorTop + 30.0f, 16.0f), Rgb(40, 90, 170), all);
    canvas.Draw(RoundedRect(vx - 6.0f, floorTop + 2.0f, vx + 6.0f, floorTop + 18.0f, 2.0f), Rgb(40, 90, 170), all);
    canvas.Draw(RoundedRect(vx - 9.0f, floorTop, vx + 9.0f, floorTop + 4.0f, 2.0f), Rgb(60, 110, 190), all);
    canvas.Draw(RoundedRect(vx - 16.0f, floorTop + 26.0f, vx + 16.0f, floorTop + 30.0f, 1.0f), Rgb(230, 230, 240), all);
    const float chestX = PageX(168.0f);
    canvas.Draw(Soft(RoundedRect(chestX - 2.0f, floorTop + 44.0f, chestX + 56.0f, floorTop + 52.0f, 4.0f), 3.0f),
        WithAlpha(kInk, 0.4f), all);
    canvas.Draw(RoundedRect(chestX, floorTop + 14.0f, chestX + 54.0f, floorTop + 48.0f, 3.0f), Rgb(120, 72, 36), all);
    canvas.Draw(RoundedRect(chestX, floorTop + 6.0f, chestX + 54.0f, floorTop + 18.0f, 5.0f), Rgb(140, 86, 44), all);
    canvas.Draw(RoundedRect(chestX + 24.0f, floorTop + 14.0f, chestX + 30.0f, floorTop + 24.0f, 1.0f), kGold, all);
    // The piece's shadow on the floor, where the help draws the piece at
    // screen (130, 250), 20 wide.
    canvas.Draw(Soft(RoundedRect(PageX(126.0f), PageY(252.0f), PageX(156.0f), PageY(246.0f), 3.0f), 3.0f),
        WithAlpha(kInk, 0.45f), all);
    // The wall's recess where the laurel (100 x 48) is put together at
    // screen (292, 280).
    DrawRecess(canvas, PageX(286.0f), PageY(334.0f), PageX(398.0f), PageY(274.0f), 8.0f);
}

// The third page: the crystal's handle (the help blinks a ring round it and
// points the cursor at it) under the mosaic, the piece of the crystal that
// the pointer shows lying in its niche, and the stand on which the crystal
// grows whole again.
void DrawCrystalPage(Canvas& canvas)
{
    const Box all = Whole(canvas);
    // The handle inside the ring drawn at screen (160, 265), 64 square.
    const float hx = PageX(192.0f);
    const float hy = PageY(297.0f);
    canvas.Draw(Soft(Circle(hx + 2.0f, hy + 3.0f, 17.0f), 3.0f), WithAlpha(kInk, 0.5f), all);
    canvas.Draw(Circle(hx, hy, 16.0f), GoldLit(hx, hy, 12.0f), all);
    canvas.Draw(Circle(hx, hy, 8.0f), Rgb(120, 70, 180), all);
    canvas.Draw(Circle(hx - 3.0f, hy - 3.0f, 2.5f), WithAlpha(Rgb(255, 255, 255), 0.7f), all);
    // The niche with a piece of the crystal under the pointer at (370, 360).
    DrawRecess(canvas, PageX(340.0f), PageY(352.0f), PageX(400.0f), PageY(300.0f), 10.0f);
    const float px = PageX(370.0f);
    const float py = PageY(326.0f);
    const Rgba violet = Rgb(150, 90, 210);
    canvas.Draw(Soft(Circle(px, py, 20.0f), 8.0f), WithAlpha(Rgb(200, 160, 255), 0.35f), all);
    canvas.Draw(Polygon({ { px - 4.0f, py - 16.0f }, { px + 12.0f, py - 2.0f }, { px + 2.0f, py + 16.0f } }),
        Shade(violet, 1.3f), all);
    canvas.Draw(Polygon({ { px - 4.0f, py - 16.0f }, { px + 2.0f, py + 16.0f }, { px - 12.0f, py + 4.0f } }),
        Shade(violet, 0.8f), all);
    canvas.Draw(Capsule(px - 4.0f, py - 16.0f, px + 2.0f, py + 16.0f, 0.6f), WithAlpha(Rgb(255, 255, 255), 0.6f), all);
    // The stand under the crystal (96 x 112 at screen (551, 316)).
    const float cx = PageX(599.0f);
    const float top = PageY(316.0f);
    canvas.Draw(Soft(RoundedRect(cx - 58.0f, top + 2.0f, cx + 62.0f, top + 30.0f, 8.0f), 4.0f), WithAlpha(kInk, 0.5f), all);
    canvas.Draw(RoundedRect(cx - 56.0f, top, cx + 56.0f, top + 12.0f, 5.0f), GoldLit(cx, top + 6.0f, 40.0f), all);
    canvas.Draw(RoundedRect(cx - 36.0f, top + 12.0f, cx + 36.0f, top + 26.0f, 4.0f), Rgb(96, 70, 40), all);
    // A faint outline of the crystal on the wall behind, where it grows.
    const float ct = PageY(428.0f);
    const float cb = PageY(316.0f);
    const Shape gem = Polygon({ { cx, ct }, { cx + 48.0f, ct + 0.42f * (cb - ct) }, { cx, cb }, { cx - 48.0f, ct + 0.42f * (cb - ct) } });
    canvas.Draw(Subtract(gem, Grow(gem, -2.0f)), WithAlpha(Rgb(200, 170, 255), 0.35f), all);
}

} // namespace

Image DrawHelpPage(int width, int height, int page)
{
    Canvas canvas(width, height);
    const Rgba tint = page == 1 ? Rgb(20, 40, 70) : page == 2 ? Rgb(40, 34, 60) : Rgb(22, 52, 48);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    canvas.Fill([&](float x, float y) {
        const float edge = std::min(std::min(x, w - x), std::min(y, h - y));
        if (edge < 3.0f) {
            return kGoldDark;
        }
        return WithAlpha(Shade(tint, 0.8f + 0.4f * (1.0f - y / h)), 0.72f);
    });
    if (page == 1) {
        DrawMatch3Page(canvas);
        DrawMatch3Places(canvas);
        Image picture = canvas.TakeImage();
        PlaceMatch3Stones(picture);
        return picture;
    }
    if (page == 2) {
        DrawHiddenObjectPage(canvas);
    } else {
        DrawCrystalPage(canvas);
    }
    return canvas.TakeImage();
}

Image DrawHelpOutline(int side)
{
    Canvas canvas(side, side);
    const float c = static_cast<float>(side) * 0.5f;
    canvas.Fill([&](float x, float y) {
        const float ring = std::fabs(Hypot(x - c, y - c) - c * 0.75f);
        return WithAlpha(Rgb(255, 220, 120), Clamp01(1.0f - ring / 4.0f));
    });
    return canvas.TakeImage();
}

void PasteOver(Image& target, const Image& picture, int x, int y)
{
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column) {
            const int tx = x + column;
            const int ty = y + row;
            if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) {
                continue;
            }
            const uint8_t* s = picture.At(column, row);
            uint8_t* d = target.At(tx, ty);
            const float a = static_cast<float>(s[3]) / 255.0f;
            for (int k = 0; k < 3; ++k) {
                d[k] = static_cast<uint8_t>(static_cast<float>(s[k]) * a + static_cast<float>(d[k]) * (1.0f - a) + 0.5f);
            }
            d[3] = std::max(d[3], s[3]);
        }
    }
}

} // namespace ContentGen
