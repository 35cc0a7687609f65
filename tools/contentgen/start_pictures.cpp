#include "tools/contentgen/start_pictures.h"

#include "tools/contentgen/artefacts.h"
#include "tools/contentgen/hidden_scene.h"
#include "tools/contentgen/paint.h"
#include "tools/contentgen/pictures.h"
#include "tools/contentgen/repeatable_math.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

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
    // The seal of the seven lands carved in the stone where the loading
    // screen's glow burns (400, 215 from the foot): a ring of gold round a
    // seven-pointed star.
    const float cx = 400.0f;
    const float cy = 385.0f;
    canvas.Draw(Soft(Circle(cx + 3.0f, cy + 4.0f, 62.0f), 5.0f), WithAlpha(kInk, 0.55f), all);
    canvas.Draw(Circle(cx, cy, 60.0f), GoldLit(cx, cy, 54.0f), all);
    canvas.Draw(Circle(cx, cy, 50.0f), [&](float x, float y) {
        const float s = Stone(x * 1.5f, y * 1.5f, 137u);
        return Shade(Mix(Rgb(40, 40, 50), Rgb(84, 78, 70), 0.3f + 0.5f * s), 0.9f + 0.2f * Clamp01((y - cy + 50.0f) / 100.0f));
    }, all);
    std::vector<Point2> star;
    for (int i = 0; i < 14; ++i) {
        const float a = static_cast<float>(i) * kPi / 7.0f - kPi / 2.0f;
        const float r = i % 2 == 0 ? 40.0f : 17.0f;
        star.push_back({ cx + r * Cos(a), cy + r * Sin(a) });
    }
    canvas.Draw(Grow(Polygon(star), 1.5f), WithAlpha(kInk, 0.6f), all);
    canvas.Draw(Polygon(star), GoldLit(cx, cy, 24.0f), all);
    for (int i = 0; i < 7; ++i) {
        const float a = static_cast<float>(i) * 2.0f * kPi / 7.0f - kPi / 2.0f;
        const float x = cx + 55.0f * Cos(a);
        const float y = cy + 55.0f * Sin(a);
        canvas.Draw(Circle(x, y, 3.2f), Shade(kStoneColours[i], 0.9f), all);
    }
    canvas.Draw(Circle(cx, cy, 7.0f), Rgb(255, 240, 200), all);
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

// The whole artefact of a sample folder.
Image ArtefactOf(const std::string& folder)
{
    for (const ArtefactLook& look : ArtefactLooks()) {
        if (look.folder == folder) {
            return DrawArtefact(look);
        }
    }
    return Image(1, 1);
}

// An artefact as a pale shape of one colour, faint enough that its pieces,
// landing on it, stand out: where it will be put together.
Image Ghost(const Image& whole, Rgba colour, float alpha)
{
    Image ghost = whole;
    for (int y = 0; y < ghost.height; ++y) {
        for (int x = 0; x < ghost.width; ++x) {
            uint8_t* p = ghost.At(x, y);
            p[0] = static_cast<uint8_t>(std::lround(colour.r * 255.0f));
            p[1] = static_cast<uint8_t>(std::lround(colour.g * 255.0f));
            p[2] = static_cast<uint8_t>(std::lround(colour.b * 255.0f));
            p[3] = static_cast<uint8_t>(std::lround(p[3] * alpha));
        }
    }
    return ghost;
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
// field rest in a pocket of its top left corner, two cells wide and two
// high, since they lie (centred on screen y 400) where its first two rows
// meet; the recess in the middle where their artefact is put together; the
// socket of the sun and the plate of the bonus.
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
    DrawRecess(canvas, left + 2.0f, rowTop + 3.0f, left + 86.0f, rowTop + 93.0f, 8.0f);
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
        { -1, -1, 2, 4 },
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
    // The artefact (80 points square) is put together at screen (328, 309),
    // over its pale shape.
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

// A sunken place framed by a thin bevelled gold moulding.
void DrawTrimmedRecess(Canvas& canvas, float x0, float y0, float x1, float y1, float radius)
{
    const Box all = Whole(canvas);
    const Shape outer = RoundedRect(x0 - 4.0f, y0 - 4.0f, x1 + 4.0f, y1 + 4.0f, radius + 4.0f);
    canvas.Draw(Soft(Grow(outer, 1.0f), 3.0f), WithAlpha(kInk, 0.45f), all);
    canvas.Draw(
        outer,
        [=](float, float y) {
            return Mix(Rgb(250, 222, 140), kGoldDark, Clamp01((y - y0 + 4.0f) / (y1 - y0 + 8.0f)));
        },
        all);
    canvas.Draw(Subtract(outer, Grow(outer, -1.0f)), WithAlpha(Rgb(80, 50, 16), 0.7f), all);
    canvas.Draw(RoundedRect(x0 - 1.0f, y0 - 1.0f, x1 + 1.0f, y1 + 1.0f, radius + 1.0f), Rgb(70, 48, 20), all);
    DrawRecess(canvas, x0, y0, x1, y1, radius);
}

// A glazed vase standing on the floor at `floorTop` + 46, its middle at x:
// a cobalt body with a white band of blue waves round its belly, a flared
// lip and a foot ring, lit from the left.
void DrawHelpVase(Canvas& canvas, float cx, float floorTop)
{
    const Box all = Whole(canvas);
    const float top = floorTop;
    const float bottom = floorTop + 46.0f;
    // The profile: half widths down the vase, from lip to foot.
    static const Point2 profile[] = { { 0.0f, 9.5f }, { 0.06f, 9.0f }, { 0.1f, 5.5f }, { 0.28f, 6.0f },
        { 0.44f, 12.5f }, { 0.62f, 16.0f }, { 0.82f, 13.0f }, { 0.93f, 8.0f }, { 1.0f, 9.0f } };
    const auto halfWidth = [&](float y) {
        const float t = Clamp01((y - top) / (bottom - top));
        for (size_t i = 1; i < std::size(profile); ++i) {
            if (t <= profile[i].x) {
                const float k = (t - profile[i - 1].x) / (profile[i].x - profile[i - 1].x);
                const float smooth = k * k * (3.0f - 2.0f * k);
                return profile[i - 1].y + smooth * (profile[i].y - profile[i - 1].y);
            }
        }
        return profile[std::size(profile) - 1].y;
    };
    const Shape body = [=](float x, float y) {
        const float outside = std::max(top - y, y - bottom);
        return std::max(std::fabs(x - cx) - halfWidth(y), outside);
    };
    canvas.Draw(Soft(RoundedRect(cx - 17.0f, bottom - 3.0f, cx + 21.0f, bottom + 5.0f, 4.0f), 3.0f),
        WithAlpha(kInk, 0.45f), all);
    const Rgba cobalt = Rgb(36, 78, 168);
    canvas.Draw(
        body,
        [=](float x, float y) {
            const float t = (y - top) / (bottom - top);
            const float r = std::max(1.0f, halfWidth(y));
            const float across = std::clamp((x - cx) / r, -1.0f, 1.0f);
            // Round: lit on the left, a glint near the left edge.
            const float light
                = 0.62f + 0.55f * std::sqrt(std::max(0.0f, 1.0f - across * across)) - 0.2f * across;
            Rgba glaze = cobalt;
            if (t > 0.52f && t < 0.7f) {
                // The white band with a running wave drawn in blue.
                const float wave = (t - 0.61f) * 46.0f - 2.2f * Sin((x - cx) * 0.45f);
                glaze = std::fabs(wave) < 1.1f ? Rgb(50, 96, 190) : Rgb(236, 238, 246);
            } else if ((t > 0.49f && t < 0.52f) || (t > 0.7f && t < 0.73f) || t < 0.07f || t > 0.93f) {
                glaze = Rgb(222, 190, 100);
            }
            Rgba c = Shade(glaze, light);
            const float glint = Clamp01(1.0f - std::fabs(across + 0.55f) / 0.12f)
                * Clamp01(1.0f - std::fabs(t - 0.55f) / 0.3f);
            return Mix(c, Rgb(255, 255, 255), 0.55f * glint);
        },
        all);
    // The lip's dark mouth.
    canvas.Draw(RoundedRect(cx - 7.0f, top + 0.5f, cx + 7.0f, top + 2.2f, 1.0f), Rgb(14, 22, 44), all);
}

// A wooden chest with a domed lid, bands and corners of bronze and a lock
// plate, standing on the floor from x to x + 54, its foot at `floorTop` + 48.
void DrawHelpChest(Canvas& canvas, float x, float floorTop)
{
    const Box all = Whole(canvas);
    const float x1 = x + 54.0f;
    const float lidTop = floorTop + 6.0f;
    const float seam = floorTop + 19.0f;
    const float foot = floorTop + 48.0f;
    canvas.Draw(Soft(RoundedRect(x - 2.0f, foot - 4.0f, x1 + 6.0f, foot + 4.0f, 4.0f), 3.0f),
        WithAlpha(kInk, 0.5f), all);
    const Rgba oak = Rgb(132, 80, 40);
    const auto wood = [=](float px, float py, float shade) {
        const float grain = FractalNoise(px * 0.08f, py * 0.7f, 3, 157u);
        const float plank = std::fmod(py - seam + 100.0f, 9.5f) < 1.0f ? 0.65f : 1.0f;
        const float side = 1.1f - 0.3f * Clamp01((px - x) / 54.0f);
        return Shade(oak, shade * side * plank * (0.85f + 0.3f * grain));
    };
    // The body, its planks lying across it.
    canvas.Draw(
        RoundedRect(x, seam, x1, foot, 2.0f),
        [=](float px, float py) { return wood(px, py, 1.0f - 0.25f * Clamp01((py - seam) / 29.0f)); }, all);
    // The domed lid, lit along its crown.
    canvas.Draw(
        RoundedRect(x - 1.0f, lidTop, x1 + 1.0f, seam + 1.0f, 6.0f),
        [=](float px, float py) {
            const float crown = Clamp01(1.0f - std::fabs(py - lidTop - 4.0f) / 9.0f);
            return wood(px, py + 40.0f, 0.85f + 0.4f * crown);
        },
        all);
    canvas.Draw(RoundedRect(x - 1.0f, seam, x1 + 1.0f, seam + 2.0f, 0.5f), Rgb(52, 30, 14), all);
    // Bronze bands over lid and body, and the corners' brackets.
    const auto bronze = [](float, float py) {
        return Mix(Rgb(246, 210, 120), Rgb(120, 80, 30), Clamp01(0.5f + 0.5f * Sin(py * 0.35f)));
    };
    for (const float bx : { x + 9.0f, x1 - 12.0f }) {
        canvas.Draw(RoundedRect(bx, lidTop + 0.5f, bx + 4.0f, foot, 1.0f), bronze, all);
        for (float ry = lidTop + 4.0f; ry < foot - 2.0f; ry += 8.0f) {
            canvas.Draw(Circle(bx + 2.0f, ry, 0.9f), Rgb(80, 52, 20), all);
        }
    }
    canvas.Draw(RoundedRect(x, foot - 4.0f, x1, foot, 1.0f), bronze, all);
    canvas.Draw(RoundedRect(x - 1.0f, seam - 2.0f, x1 + 1.0f, seam, 0.5f), bronze, all);
    // The lock plate with its keyhole.
    const float lx = x + 27.0f;
    canvas.Draw(RoundedRect(lx - 5.0f, seam - 3.0f, lx + 5.0f, seam + 9.0f, 2.0f),
        GoldLit(lx, seam + 3.0f, 4.0f), all);
    canvas.Draw(Circle(lx, seam + 2.5f, 1.4f), Rgb(30, 18, 8), all);
    canvas.Draw(RoundedRect(lx - 0.6f, seam + 2.5f, lx + 0.6f, seam + 6.0f, 0.3f), Rgb(30, 18, 8), all);
}

// A carved border inside the panel's edge: a thin gold line along a dark
// groove, a key pattern along its top, and rosettes in its corners.
void DrawHelpPanelOrnament(Canvas& canvas, float x0, float y0, float x1, float y1)
{
    const Box all = Whole(canvas);
    const float inset = 4.0f;
    const Shape frame = Subtract(RoundedRect(x0 + inset, y0 + inset, x1 - inset, y1 - inset, 4.0f),
        RoundedRect(x0 + inset + 2.0f, y0 + inset + 2.0f, x1 - inset - 2.0f, y1 - inset - 2.0f, 3.0f));
    canvas.Draw(Grow(frame, 1.0f), WithAlpha(kInk, 0.35f), all);
    canvas.Draw(
        frame, [=](float, float y) { return Mix(kGold, kGoldDark, Clamp01((y - y0) / (y1 - y0))); }, all);
    // The key pattern: a running meander cut into the stone between the
    // border and a second line under it.
    const float bandTop = y0 + inset + 6.0f;
    const float band = 12.0f;
    const float left = x0 + inset + 14.0f;
    const float right = x1 - inset - 14.0f;
    const Shape key = [=](float x, float y) {
        if (x < left || x > right || y < bandTop || y > bandTop + band) {
            return 1.0f;
        }
        const float u = std::fmod(x - left, 12.0f);
        const float v = y - bandTop;
        // One step of the meander: a hook of 1.5-wide strokes in a 12 x 12 cell.
        const bool stroke = v < 1.5f || (u < 1.5f && v < 10.5f) || (v > 9.0f && v < 10.5f && u < 9.0f)
            || (u > 7.5f && u < 9.0f && v > 4.5f && v < 10.5f)
            || (v > 4.5f && v < 6.0f && u > 4.5f && u < 9.0f) || v > 10.5f;
        return stroke ? -1.0f : 1.0f;
    };
    canvas.Draw(key, WithAlpha(Rgb(40, 30, 36), 0.45f), all);
    canvas.Draw(
        [=](float x, float y) { return key(x - 0.7f, y - 0.7f) < 0.0f && key(x, y) > 0.0f ? -1.0f : 1.0f; },
        WithAlpha(Rgb(255, 236, 190), 0.3f), all);
    for (const float rx : { x0 + inset + 1.0f, x1 - inset - 1.0f }) {
        for (const float ry : { y0 + inset + 1.0f, y1 - inset - 1.0f }) {
            canvas.Draw(Circle(rx, ry, 5.0f), GoldLit(rx, ry, 3.5f), all);
            canvas.Draw(Circle(rx, ry, 1.6f), Rgb(90, 60, 20), all);
        }
    }
}

// The second page: a room of the hidden-object levels on the left, the
// level's panel on the right. The piece the pointer shows lies on the
// room's floor between a vase and a chest; on the panel, the recess where
// the found pieces are put together, the niche with its ledge where the
// hint's find stands until it flies to the pointer, and the hint button.
constexpr float kHiddenRoomRight = 268.0f; // screen x where the panel begins

void DrawHiddenObjectPage(Canvas& canvas)
{
    const Box all = Whole(canvas);
    const float w = static_cast<float>(canvas.Width());
    const float h = static_cast<float>(canvas.Height());
    const float floorTop = PageY(300.0f);
    const float room = PageX(kHiddenRoomRight);
    canvas.Draw(RoundedRect(3.0f, 3.0f, room, floorTop, 0.0f), [](float x, float y) {
        const float stripe = 0.5f + 0.5f * Sin(x / 9.0f);
        return WithAlpha(Mix(Rgb(88, 62, 96), Rgb(70, 48, 80), 0.3f * stripe + y / 400.0f), 0.9f);
    }, all);
    canvas.Draw(RoundedRect(3.0f, floorTop, room, h - 3.0f, 0.0f),
        [floorTop](float x, float y) {
            const float board = std::fmod(x + 0.3f * (y - floorTop) * (x / 330.0f - 1.0f), 40.0f) < 2.0f ? 0.75f : 1.0f;
            return WithAlpha(Shade(Mix(Rgb(130, 92, 56), Rgb(96, 64, 36), (y - floorTop) / 80.0f), board), 0.95f);
        },
        all);
    canvas.Draw(RoundedRect(3.0f, floorTop - 3.0f, room, floorTop + 2.0f, 0.0f), Rgb(60, 40, 24), all);
    // A small framed landscape on the wall, clear of the pointer above the
    // piece.
    const float fx0 = PageX(196.0f);
    const float fy0 = PageY(444.0f);
    canvas.Draw(Soft(RoundedRect(fx0 + 3.0f, fy0 + 4.0f, fx0 + 63.0f, fy0 + 52.0f, 3.0f), 3.0f), WithAlpha(kInk, 0.45f), all);
    canvas.Draw(RoundedRect(fx0, fy0, fx0 + 60.0f, fy0 + 48.0f, 3.0f), GoldLit(fx0 + 30.0f, fy0 + 24.0f, 26.0f), all);
    canvas.Draw(RoundedRect(fx0 + 6.0f, fy0 + 6.0f, fx0 + 54.0f, fy0 + 42.0f, 1.0f), [fy0](float, float y) {
        return Mix(Rgb(120, 170, 220), Rgb(230, 200, 150), Clamp01((y - fy0 - 6.0f) / 24.0f));
    }, all);
    canvas.Draw(Polygon({ { fx0 + 6.0f, fy0 + 34.0f }, { fx0 + 24.0f, fy0 + 22.0f }, { fx0 + 38.0f, fy0 + 30.0f },
                    { fx0 + 54.0f, fy0 + 24.0f }, { fx0 + 54.0f, fy0 + 42.0f }, { fx0 + 6.0f, fy0 + 42.0f } }),
        Rgb(70, 120, 70), all);
    // A vase left of the piece and a chest right of it.
    DrawHelpVase(canvas, PageX(112.0f), floorTop);
    DrawHelpChest(canvas, PageX(168.0f), floorTop);
    // The piece's shadow on the floor, where the help draws the piece at
    // screen (130, 250), 20 wide.
    canvas.Draw(Soft(RoundedRect(PageX(126.0f), PageY(252.0f), PageX(156.0f), PageY(246.0f), 3.0f), 3.0f),
        WithAlpha(kInk, 0.45f), all);

    // The panel: veined marble, lit from the top left and darker towards
    // its edges, behind a gold rule.
    canvas.Draw(
        RoundedRect(room, 3.0f, w - 3.0f, h - 3.0f, 0.0f),
        [&](float x, float y) {
            const float stone = Stone(x * 1.5f, y * 1.5f, 151u);
            const float edge = std::min(std::min(x - room, w - 3.0f - x), std::min(y - 3.0f, h - 3.0f - y));
            const float light
                = (0.8f + 0.25f * Clamp01(edge / 40.0f)) * (1.08f - 0.2f * (x - room) / (w - room));
            return Shade(Mix(Rgb(70, 62, 76), Rgb(126, 116, 126), 0.2f + 0.6f * stone), light);
        },
        all);
    DrawHelpPanelOrnament(canvas, room + 5.0f, 3.0f, w - 3.0f, h - 3.0f);
    canvas.Draw(RoundedRect(room - 1.0f, 3.0f, room + 5.0f, h - 3.0f, 0.0f),
        [&](float, float y) { return Mix(kGold, kGoldDark, y / h); }, all);
    canvas.Draw(Soft(RoundedRect(room + 5.0f, 3.0f, room + 12.0f, h - 3.0f, 0.0f), 4.0f), WithAlpha(kInk, 0.35f), all);
    // The recess where the laurel (100 x 48) is put together at screen
    // (292, 280).
    DrawTrimmedRecess(canvas, PageX(286.0f), PageY(334.0f), PageX(398.0f), PageY(274.0f), 8.0f);
    // The niche of the hint's find (50 square at screen (585, 360)) and the
    // ledge it stands on.
    DrawTrimmedRecess(canvas, PageX(575.0f), PageY(420.0f), PageX(645.0f), PageY(356.0f), 10.0f);
    canvas.Draw(Soft(RoundedRect(PageX(571.0f), PageY(360.0f), PageX(649.0f), PageY(351.0f), 2.0f), 2.0f),
        WithAlpha(kInk, 0.5f), all);
    canvas.Draw(RoundedRect(PageX(571.0f), PageY(361.0f), PageX(649.0f), PageY(354.0f), 2.0f),
        [](float, float y) { return Mix(Rgb(176, 160, 150), Rgb(96, 84, 84), Clamp01((y - 100.0f) / 8.0f)); }, all);
}

// The pedestal the crystal grows on, its point resting at (cx, top): a
// gold cup round the point, a fluted marble drum under a gold capital and
// a stepped base, all lit from the left, over its shadow on the wall.
void DrawCrystalStand(Canvas& canvas, float cx, float top)
{
    const Box all = Whole(canvas);
    const auto marble = [=](float x, float y, float half) {
        const float across = std::clamp((x - cx) / half, -1.0f, 1.0f);
        const float round
            = 0.7f + 0.45f * std::sqrt(std::max(0.0f, 1.0f - across * across)) - 0.18f * across;
        const float vein = Stone(x * 2.0f, y * 2.0f, 163u);
        return Shade(Mix(Rgb(196, 188, 176), Rgb(236, 230, 218), vein), round);
    };
    // The shadow the stand throws down and to the right.
    canvas.Draw(Soft(RoundedRect(cx - 38.0f, top + 6.0f, cx + 50.0f, top + 70.0f, 8.0f), 6.0f),
        WithAlpha(kInk, 0.4f), all);
    // The stepped base.
    canvas.Draw(
        RoundedRect(cx - 46.0f, top + 56.0f, cx + 46.0f, top + 64.0f, 2.0f),
        [&](float x, float y) { return Shade(marble(x, y, 46.0f), 0.85f); }, all);
    canvas.Draw(
        RoundedRect(cx - 38.0f, top + 49.0f, cx + 38.0f, top + 57.0f, 2.0f),
        [&](float x, float y) { return marble(x, y, 38.0f); }, all);
    canvas.Draw(
        RoundedRect(cx - 38.0f, top + 56.0f, cx + 38.0f, top + 57.5f, 0.5f), WithAlpha(kInk, 0.35f), all);
    // The fluted drum.
    canvas.Draw(
        RoundedRect(cx - 24.0f, top + 21.0f, cx + 24.0f, top + 50.0f, 1.0f),
        [&](float x, float y) {
            const float flute = 0.5f + 0.5f * Cos((x - cx) * 2.0f * kPi / 6.0f);
            return Shade(marble(x, y, 24.0f), 0.8f + 0.25f * flute);
        },
        all);
    canvas.Draw(
        RoundedRect(cx - 24.0f, top + 48.5f, cx + 24.0f, top + 50.0f, 0.5f), WithAlpha(kInk, 0.3f), all);
    // The gold capital and the neck under the cup.
    canvas.Draw(RoundedRect(cx - 30.0f, top + 14.0f, cx + 30.0f, top + 22.0f, 3.0f),
        GoldLit(cx - 8.0f, top + 16.0f, 24.0f), all);
    canvas.Draw(
        RoundedRect(cx - 30.0f, top + 20.5f, cx + 30.0f, top + 22.0f, 0.5f), WithAlpha(kGoldDark, 0.9f), all);
    canvas.Draw(
        RoundedRect(cx - 8.0f, top + 5.0f, cx + 8.0f, top + 15.0f, 2.0f),
        [=](float x, float) { return Mix(Rgb(246, 214, 130), kGoldDark, Clamp01((x - cx + 8.0f) / 16.0f)); },
        all);
    // The cup: a shallow bowl whose rim rises round the crystal's point,
    // its inside dark.
    const Shape cup = Polygon({ { cx - 22.0f, top - 8.0f }, { cx + 22.0f, top - 8.0f },
        { cx + 10.0f, top + 6.0f }, { cx - 10.0f, top + 6.0f } });
    canvas.Draw(
        cup,
        [=](float x, float y) {
            const float lit = Clamp01((x - cx + 22.0f) / 44.0f);
            return Shade(Mix(Rgb(252, 226, 150), Rgb(150, 100, 34), lit),
                1.05f - 0.25f * Clamp01((y - top + 8.0f) / 14.0f));
        },
        all);
    canvas.Draw(RoundedRect(cx - 22.0f, top - 10.0f, cx + 22.0f, top - 6.0f, 2.0f), Rgb(255, 236, 170), all);
    canvas.Draw(RoundedRect(cx - 19.0f, top - 9.0f, cx + 19.0f, top - 7.0f, 1.0f), Rgb(70, 46, 16), all);
}

// The crystal's place over the stand, `width` x `height` from (x, top):
// glass that the crystal's facets show faintly, lit from the top left like
// the crystal itself, in a thin bright rim just outside its outline, so
// that the pieces that land fill it edge to edge.
void DrawCrystalHollow(Canvas& canvas, float x, float top, float width, float height)
{
    const Box all = Whole(canvas);
    const std::vector<CrystalFacet> facets = RomeCrystalFacets(x, top, width, height);
    // The crystal's outline: a diamond through its highest, rightmost,
    // lowest and leftmost corners.
    Point2 peak = facets.front().corners.front();
    Point2 right = peak;
    Point2 point = peak;
    Point2 left = peak;
    for (const CrystalFacet& f : facets) {
        for (const Point2& p : f.corners) {
            peak = p.y < peak.y ? p : peak;
            right = p.x > right.x ? p : right;
            point = p.y > point.y ? p : point;
            left = p.x < left.x ? p : left;
        }
    }
    const Shape gem = Polygon({ peak, right, point, left });
    canvas.Draw(Soft(Grow(gem, 3.0f), 6.0f), WithAlpha(Rgb(190, 160, 255), 0.25f), all);
    canvas.Draw(gem, WithAlpha(Rgb(18, 14, 36), 0.55f), all);
    for (const CrystalFacet& f : facets) {
        // The crystal's brightest facet the clearest, its darkest faint.
        const float light = Clamp01((f.light - 0.3f) / 1.1f);
        const Shape facet = Polygon(f.corners);
        canvas.Draw(
            facet,
            [&](float, float y) {
                return WithAlpha(Rgb(176, 150, 236), light * (0.42f - 0.12f * (y - top) / height));
            },
            all);
        // Its edges, where it meets its neighbours.
        canvas.Draw(Subtract(facet, Grow(facet, -0.6f)), WithAlpha(Rgb(226, 208, 255), 0.3f), all);
    }
    canvas.Draw(Subtract(Grow(gem, 2.0f), gem), WithAlpha(Rgb(232, 214, 255), 0.85f), all);
}

// The third page: the crystal's handle (the help blinks a ring round it and
// points the cursor at it) under the hidden-object room in small, the piece
// of the crystal that the pointer shows lying in its niche, and the stand on
// which the crystal grows whole again.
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
    // The stand under the crystal (96 x 112 at screen (551, 316)) and the
    // crystal's shape above it.
    DrawCrystalStand(canvas, PageX(599.0f), PageY(316.0f));
    DrawCrystalHollow(canvas, PageX(551.0f), PageY(428.0f), 96.0f, 112.0f);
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
        const float grain = 0.88f + 0.24f * Stone(x * 1.2f, y * 1.2f, 149u + static_cast<uint32_t>(page));
        return WithAlpha(Shade(tint, (0.8f + 0.4f * (1.0f - y / h)) * grain), 0.78f);
    });
    // A bevel inside the gold edge.
    const Box all = Whole(canvas);
    canvas.Draw(Subtract(RoundedRect(3.0f, 3.0f, w - 3.0f, h - 3.0f, 0.0f), RoundedRect(6.0f, 6.0f, w - 3.0f, h - 3.0f, 0.0f)),
        WithAlpha(kInk, 0.35f), all);
    canvas.Draw(Subtract(RoundedRect(3.0f, 3.0f, w - 3.0f, h - 3.0f, 0.0f), RoundedRect(3.0f, 3.0f, w - 5.0f, h - 5.0f, 0.0f)),
        WithAlpha(Rgb(255, 236, 180), 0.25f), all);
    const Rgba pale = Rgb(236, 222, 190);
    if (page == 1) {
        DrawMatch3Page(canvas);
        DrawMatch3Places(canvas);
        Image picture = canvas.TakeImage();
        PlaceMatch3Stones(picture);
        // The amphora whose pieces fly in, at screen (328, 309).
        PasteOver(picture, Ghost(ArtefactOf("Amphora"), pale, 0.22f), static_cast<int>(PageX(328.0f)),
            static_cast<int>(PageY(389.0f)));
        return picture;
    }
    if (page == 2) {
        DrawHiddenObjectPage(canvas);
        Image picture = canvas.TakeImage();
        // The laurel whose pieces fly in, at screen (292, 280).
        PasteOver(picture, Ghost(ArtefactOf("Laurel"), pale, 0.22f), static_cast<int>(PageX(292.0f)),
            static_cast<int>(PageY(328.0f)));
        return picture;
    }
    DrawCrystalPage(canvas);
    return canvas.TakeImage();
}

Image DrawHelpRoom(int width, int height)
{
    // The furniture where the sample level puts it: the middle of each
    // picture, y up from the room's foot, its zoom and a tint (the blue
    // vase's cooler glaze). The pieces hidden among it stay out; the page's
    // light points stand for them.
    struct Placed {
        const char* file;
        float x, y, zoom;
        Rgba tint;
    };
    const Rgba plain = Rgb(255, 255, 255);
    const Placed placed[] = {
        { "rug.png", 520.0f, 80.0f, 1.0f, plain },
        { "column.png", 250.0f, 312.0f, 1.0f, plain },
        { "column.png", 760.0f, 312.0f, 1.0f, plain },
        { "shelf.png", 520.0f, 440.0f, 1.0f, plain },
        { "table.png", 500.0f, 162.0f, 1.0f, plain },
        { "vase.png", 410.0f, 487.0f, 0.6f, plain },
        { "bowl.png", 600.0f, 476.0f, 0.8f, plain },
        { "vase.png", 700.0f, 172.0f, 1.0f, Rgb(200, 216, 255) },
        { "bowl.png", 470.0f, 239.0f, 1.0f, plain },
        { "vase.png", 330.0f, 120.0f, 1.0f, plain },
        { "basket.png", 660.0f, 60.0f, 1.0f, plain },
        { "plant.png", 330.0f, 217.0f, 1.0f, plain },
    };
    Image room = DrawSceneBackground();
    const std::vector<ScenePicture> furniture = DrawSceneFurniture();
    for (const Placed& p : placed) {
        const auto found = std::find_if(furniture.begin(), furniture.end(),
            [&p](const ScenePicture& piece) { return piece.file == p.file; });
        if (found == furniture.end()) {
            continue;
        }
        Image picture = p.zoom == 1.0f
            ? found->image
            : Scaled(found->image, static_cast<int>(std::lround(static_cast<float>(found->image.width) * p.zoom)),
                static_cast<int>(std::lround(static_cast<float>(found->image.height) * p.zoom)));
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                uint8_t* c = picture.At(x, y);
                c[0] = static_cast<uint8_t>(std::lround(c[0] * p.tint.r));
                c[1] = static_cast<uint8_t>(std::lround(c[1] * p.tint.g));
                c[2] = static_cast<uint8_t>(std::lround(c[2] * p.tint.b));
            }
        }
        PasteOver(room, picture, static_cast<int>(std::lround(p.x)) - picture.width / 2,
            room.height - static_cast<int>(std::lround(p.y)) - picture.height / 2);
    }
    // The level's panel covers the room's left 200 points; below the
    // frieze's top, down to the rug, the rest keeps the frame's proportions.
    const int frame = 2;
    const int inner = width - 2 * frame;
    const int innerHeight = height - 2 * frame;
    const int seenWidth = room.width - 200;
    const int seenHeight = seenWidth * innerHeight / inner;
    const Image seen = room.Cropped(200, std::min(56, room.height - seenHeight), seenWidth, seenHeight);

    Canvas canvas(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    canvas.Draw(RoundedRect(0.0f, 0.0f, w, h, 2.0f), GoldLit(w * 0.5f, h * 0.5f, w * 0.4f), Whole(canvas));
    Image picture = canvas.TakeImage(kGold);
    PasteOver(picture, Scaled(seen, inner, innerHeight), frame, frame);
    // A dark line inside the gold sets the room back into its frame.
    for (int y = frame; y < height - frame; ++y) {
        for (int x = frame; x < width - frame; ++x) {
            if (y == frame || y == height - frame - 1 || x == frame || x == width - frame - 1) {
                uint8_t* c = picture.At(x, y);
                for (int k = 0; k < 3; ++k) {
                    c[k] = static_cast<uint8_t>(c[k] / 2);
                }
            }
        }
    }
    return picture;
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

Image DrawHelpArrow(bool right)
{
    Canvas canvas(34, 28);
    const Box all = Whole(canvas);
    // A broad head with a short shaft, drawn pointing right.
    std::vector<Point2> arrow { { 4.0f, 10.0f }, { 15.0f, 10.0f }, { 15.0f, 4.0f }, { 30.0f, 14.0f }, { 15.0f, 24.0f },
        { 15.0f, 18.0f }, { 4.0f, 18.0f } };
    if (!right) {
        for (Point2& p : arrow) {
            p.x = 34.0f - p.x;
        }
    }
    const Shape shape = Polygon(arrow);
    canvas.Draw(Grow(shape, 2.5f), Rgb(60, 28, 8), all);
    canvas.Draw(shape, [](float, float y) { return Mix(Rgb(255, 248, 190), Rgb(236, 146, 30), y / 28.0f); }, all);
    return canvas.TakeImage(Rgb(60, 28, 8));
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
