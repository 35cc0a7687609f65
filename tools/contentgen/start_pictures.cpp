#include "tools/contentgen/start_pictures.h"

#include "tools/contentgen/artefacts.h"
#include "tools/contentgen/hidden_scene.h"
#include "tools/contentgen/paint.h"
#include "tools/contentgen/pictures.h"
#include "tools/contentgen/repeatable_math.h"

#include <algorithm>
#include <cmath>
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
        const float stripe = 0.5f + 0.5f * std::sin(x / 9.0f);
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

    // The panel: carved stone behind a gold rule.
    canvas.Draw(RoundedRect(room, 3.0f, w - 3.0f, h - 3.0f, 0.0f), [](float x, float y) {
        const float stone = Stone(x * 1.5f, y * 1.5f, 151u);
        return Mix(Rgb(58, 54, 66), Rgb(104, 96, 108), 0.2f + 0.6f * stone);
    }, all);
    canvas.Draw(RoundedRect(room - 1.0f, 3.0f, room + 5.0f, h - 3.0f, 0.0f),
        [&](float, float y) { return Mix(kGold, kGoldDark, y / h); }, all);
    canvas.Draw(Soft(RoundedRect(room + 5.0f, 3.0f, room + 12.0f, h - 3.0f, 0.0f), 4.0f), WithAlpha(kInk, 0.35f), all);
    // The recess where the laurel (100 x 48) is put together at screen
    // (292, 280).
    DrawRecess(canvas, PageX(286.0f), PageY(334.0f), PageX(398.0f), PageY(274.0f), 8.0f);
    // The niche of the hint's find (50 square at screen (585, 360)) and the
    // ledge it stands on.
    DrawRecess(canvas, PageX(575.0f), PageY(420.0f), PageX(645.0f), PageY(356.0f), 10.0f);
    canvas.Draw(Soft(RoundedRect(PageX(571.0f), PageY(360.0f), PageX(649.0f), PageY(351.0f), 2.0f), 2.0f),
        WithAlpha(kInk, 0.5f), all);
    canvas.Draw(RoundedRect(PageX(571.0f), PageY(361.0f), PageX(649.0f), PageY(354.0f), 2.0f),
        [](float, float y) { return Mix(Rgb(176, 160, 150), Rgb(96, 84, 84), Clamp01((y - 100.0f) / 8.0f)); }, all);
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
    // The stand under the crystal (96 x 112 at screen (551, 316)).
    const float cx = PageX(599.0f);
    const float top = PageY(316.0f);
    canvas.Draw(Soft(RoundedRect(cx - 58.0f, top + 2.0f, cx + 62.0f, top + 30.0f, 8.0f), 4.0f), WithAlpha(kInk, 0.5f), all);
    canvas.Draw(RoundedRect(cx - 56.0f, top, cx + 56.0f, top + 12.0f, 5.0f), GoldLit(cx, top + 6.0f, 40.0f), all);
    canvas.Draw(RoundedRect(cx - 36.0f, top + 12.0f, cx + 36.0f, top + 26.0f, 4.0f), Rgb(96, 70, 40), all);
    // The crystal's shape on the wall behind, where it grows: a dark
    // hollow with a light rim and its facets, plain on the green.
    const float ct = PageY(428.0f);
    const float cb = PageY(316.0f);
    const float mid = ct + 0.42f * (cb - ct);
    const Shape gem = Polygon({ { cx, ct }, { cx + 48.0f, mid }, { cx, cb }, { cx - 48.0f, mid } });
    canvas.Draw(gem, WithAlpha(Rgb(20, 14, 40), 0.45f), all);
    canvas.Draw(Subtract(Grow(gem, 1.0f), Grow(gem, -2.0f)), WithAlpha(Rgb(220, 196, 255), 0.8f), all);
    for (const Shape& facet : { Capsule(cx - 48.0f, mid, cx + 48.0f, mid, 0.7f), Capsule(cx, ct, cx, cb, 0.7f) }) {
        canvas.Draw(facet, WithAlpha(Rgb(220, 196, 255), 0.35f), all);
    }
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
