#include "tools/contentgen/field_pictures.h"

#include "tools/contentgen/artefacts.h"
#include "tools/contentgen/paint.h"
#include "tools/contentgen/pictures.h"
#include "tools/contentgen/repeatable_math.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ContentGen {

namespace {

// Source-over of a whole picture with its top-left pixel at (x, y).
void Paste(Canvas& canvas, const Image& picture, int x, int y)
{
    for (int py = 0; py < picture.height; ++py) {
        for (int px = 0; px < picture.width; ++px) {
            const uint8_t* p = picture.At(px, py);
            if (p[3] == 0) {
                continue;
            }
            canvas.Blend(x + px, y + py, Rgba { p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f }, p[3] / 255.0f);
        }
    }
}

// The gold of each stage's frame and the two tones of its floor.
struct StageLook {
    Rgba gold;
    Rgba floorLight;
    Rgba floorDark;
};

StageLook LookOfStage(int stage)
{
    static const StageLook kLooks[7] = {
        { Rgb(222, 178, 82), Rgb(64, 96, 104), Rgb(40, 66, 76) },
        { Rgb(214, 190, 120), Rgb(110, 92, 70), Rgb(78, 62, 46) },
        { Rgb(230, 160, 70), Rgb(96, 74, 110), Rgb(64, 48, 82) },
        { Rgb(200, 200, 190), Rgb(104, 60, 52), Rgb(72, 40, 36) },
        { Rgb(226, 186, 96), Rgb(54, 96, 70), Rgb(34, 66, 48) },
        { Rgb(236, 170, 110), Rgb(60, 76, 118), Rgb(40, 50, 86) },
        { Rgb(240, 206, 110), Rgb(120, 100, 60), Rgb(86, 70, 40) },
    };
    return kLooks[std::clamp(stage, 1, 7) - 1];
}

// --- The frame ------------------------------------------------------------------

// A frame piece as the field's frame builder places it: the corner mask it
// borders (1 upper-left cell, 2 upper right, 4 lower left, 8 lower right),
// its first tile, its size and whether it starts a cell left of or below its
// corner.
struct FramePieceArt {
    int mask;
    int tile;
    int width;
    int height;
    bool shiftLeft;
    bool shiftDown;
};

const FramePieceArt kFramePieces[] = {
    { 8, 11, 80, 80, true, false },
    { 12, 13, 40, 80, false, false },
    { 4, 14, 80, 80, false, false },
    { 10, 22, 80, 40, true, false },
    { 5, 25, 80, 40, false, false },
    { 2, 44, 80, 80, true, true },
    { 3, 46, 40, 80, false, true },
    { 1, 47, 80, 80, false, true },
    { 7, 5, 40, 40, false, false },
    { 11, 6, 40, 40, false, false },
    { 13, 16, 40, 40, false, false },
    { 14, 17, 40, 40, false, false },
};

// Distance from a point to the part of the cell edges through a corner that
// separates playable cells from others, the corner at (0, 0), y upward.
float DistanceToBorder(int mask, float x, float y)
{
    const bool ul = (mask & 1) != 0;
    const bool ur = (mask & 2) != 0;
    const bool ll = (mask & 4) != 0;
    const bool lr = (mask & 8) != 0;
    float d = 1e6f;
    const float corner = Hypot(x, y);
    if (ul != ur) {
        d = std::min(d, y > 0.0f ? std::fabs(x) : corner);
    }
    if (ll != lr) {
        d = std::min(d, y < 0.0f ? std::fabs(x) : corner);
    }
    if (ul != ll) {
        d = std::min(d, x < 0.0f ? std::fabs(y) : corner);
    }
    if (ur != lr) {
        d = std::min(d, x > 0.0f ? std::fabs(y) : corner);
    }
    return d;
}

bool InsideField(int mask, float x, float y)
{
    const int quadrant = y > 0.0f ? (x < 0.0f ? 1 : 2) : (x < 0.0f ? 4 : 8);
    return (mask & quadrant) != 0;
}

// The colour of the border at signed distance s from the cells' edge
// (negative over the cells): a lip over the cells, a bevelled gilded band,
// a dark outer edge and a soft shadow.
Rgba BorderColour(float s, Rgba gold)
{
    const float lip = -3.0f;
    const float band = 20.0f;
    const float edge = 23.0f;
    const float shadow = 32.0f;
    if (s < lip || s > shadow) {
        return Rgba {};
    }
    if (s < 0.0f) {
        return WithAlpha(Shade(gold, 0.35f), Clamp01(s - lip));
    }
    if (s < band) {
        const float t = s / band;
        const float bevel = Sin(kPi * t);
        const float groove = 1.0f - 0.35f * Clamp01(1.0f - std::fabs(t - 0.5f) * 10.0f);
        return Mix(Shade(gold, 0.45f), Mix(gold, Rgb(255, 244, 196), 0.4f), bevel * groove);
    }
    if (s < edge) {
        return Shade(gold, 0.3f);
    }
    return WithAlpha(kInk, 0.45f * (1.0f - (s - edge) / (shadow - edge)));
}

void DrawFramePiece(Canvas& canvas, const FramePieceArt& piece, Rgba gold)
{
    const int column = piece.tile % 11;
    const int row = piece.tile / 11;
    const int left = column * 40;
    const int bottom = (row + 1) * 40; // the piece's lower edge, from the top
    const float cornerX = piece.shiftLeft ? 60.0f : 20.0f;
    const float cornerY = piece.shiftDown ? 60.0f : 20.0f;
    // The round boss outside a corner that turns round one cell.
    const bool outerCorner = piece.mask == 1 || piece.mask == 2 || piece.mask == 4 || piece.mask == 8;
    const float bossX = (piece.mask == 2 || piece.mask == 8) ? -11.0f : 11.0f;
    const float bossY = (piece.mask == 4 || piece.mask == 8) ? 11.0f : -11.0f;
    for (int py = bottom - piece.height; py < bottom; ++py) {
        for (int px = left; px < left + piece.width; ++px) {
            const float x = static_cast<float>(px - left) + 0.5f - cornerX;
            const float y = static_cast<float>(bottom - py) - 0.5f - cornerY;
            const float d = DistanceToBorder(piece.mask, x, y);
            const float s = InsideField(piece.mask, x, y) ? -d : d;
            Rgba colour = BorderColour(s, gold);
            if (outerCorner) {
                const float r = Hypot(x - bossX, y - bossY);
                if (r < 8.0f) {
                    const float light = Clamp01(0.5f + ((bossX - x) + (y - bossY)) / 16.0f);
                    colour = Mix(Shade(gold, 0.5f), Rgb(255, 240, 190), light * Clamp01(8.0f - r));
                    colour.a = 1.0f;
                } else if (r < 9.5f) {
                    colour = Shade(gold, 0.25f);
                }
            }
            if (colour.a > 0.0f) {
                canvas.Blend(px, py, WithAlpha(colour, 1.0f), colour.a);
            }
        }
    }
}

// --- The atlas --------------------------------------------------------------------

Box CellBox(int cell)
{
    const float x = static_cast<float>(cell % 7 * 40);
    const float y = static_cast<float>(cell / 7 * 40);
    return Box { x, y, x + 40.0f, y + 40.0f };
}

// A bonus chip: a dark round token with a gilded rim and the bonus's icon;
// lit, it glows and its face is brighter.
void DrawBonusToken(Canvas& canvas, int cell, BonusIcon icon, bool lit)
{
    const Box box = CellBox(cell);
    const float cx = box.x0 + 20.0f;
    const float cy = box.y0 + 20.0f;
    if (lit) {
        canvas.Draw(Soft(Circle(cx, cy, 17.0f), 4.0f), WithAlpha(Rgb(255, 236, 150), 0.8f), box);
    }
    canvas.Draw(Circle(cx, cy, 17.0f), GoldLit(cx, cy, 15.5f), box);
    const Rgba face = lit ? Rgb(70, 96, 170) : Rgb(36, 44, 92);
    canvas.Draw(Circle(cx, cy, 14.0f),
        [=](float x, float y) {
            const float t = Clamp01(((x - cx) + (y - cy)) / 28.0f + 0.5f);
            return Mix(Mix(face, Rgb(255, 255, 255), 0.25f), Shade(face, 0.7f), t);
        },
        box);
    Paste(canvas, Scaled(DrawBonusSmallIcon(icon), 26, 26), static_cast<int>(box.x0) + 7, static_cast<int>(box.y0) + 7);
}

void DrawDebris(Canvas& canvas)
{
    const Box box = CellBox(19);
    Random random(19);
    const Point2 centres[] = { { 13, 26 }, { 27, 27 }, { 20, 15 }, { 10, 14 }, { 30, 13 } };
    for (const Point2& c : centres) {
        std::vector<Point2> rock;
        const float radius = random.Range(6.0f, 9.0f);
        for (int i = 0; i < 6; ++i) {
            const float a = i * kPi / 3.0f + random.Range(-0.3f, 0.3f);
            const float r = radius * random.Range(0.7f, 1.1f);
            rock.push_back({ box.x0 + c.x + r * Cos(a), box.y0 + c.y + r * Sin(a) });
        }
        const Rgba tone = Mix(Rgb(120, 98, 76), Rgb(150, 140, 126), random.Uniform());
        canvas.Draw(Grow(Polygon(rock), 1.0f), Shade(tone, 0.35f), box);
        canvas.Draw(Polygon(rock),
            [=](float x, float y) { return Mix(Shade(tone, 1.2f), Shade(tone, 0.75f), Clamp01((x + y - box.x0 - box.y0) / 40.0f)); },
            box);
    }
}

// A cell walled up with a dressed stone: bevelled, with a carved rosette in
// its face and a crack across a corner, so that it reads as masonry that
// stays, not as an empty cell.
void DrawBlock(Canvas& canvas)
{
    const Box box = CellBox(20);
    const float cx = box.x0 + 20.0f;
    const float cy = box.y0 + 20.0f;
    canvas.Draw(RoundedRect(box.x0 + 0.5f, box.y0 + 0.5f, box.x1 - 0.5f, box.y1 - 0.5f, 3.5f), Rgb(44, 36, 30), box);
    canvas.Draw(RoundedRect(box.x0 + 1.5f, box.y0 + 1.5f, box.x1 - 1.5f, box.y1 - 1.5f, 3.0f),
        [=](float x, float y) {
            const float u = x - box.x0;
            const float v = y - box.y0;
            const float stone = Stone(u * 3.0f, v * 3.0f, 20);
            const float rim = std::min(std::min(u, v), std::min(40.0f - u, 40.0f - v));
            const float bevel = rim < 5.0f ? ((u < v) ? 0.3f : -0.3f) * (u + v < 40.0f ? 1.0f : -1.0f) : 0.0f;
            return Shade(Mix(Rgb(100, 88, 74), Rgb(156, 142, 120), stone), 1.0f + bevel);
        },
        box);
    // The rosette: a ring and four petals cut into the face, their lower
    // right edges catching the light.
    Shape rosette = Subtract(Circle(cx, cy, 9.0f), Circle(cx, cy, 7.0f));
    for (int i = 0; i < 4; ++i) {
        const float a = kPi / 4.0f + i * kPi / 2.0f;
        rosette = Union(rosette, Capsule(cx, cy, cx + 5.0f * Cos(a), cy + 5.0f * Sin(a), 1.3f));
    }
    const Shape lit = [rosette](float x, float y) { return rosette(x - 0.8f, y - 0.8f); };
    canvas.Draw(lit, WithAlpha(Rgb(214, 200, 176), 0.6f), box);
    canvas.Draw(rosette, WithAlpha(Rgb(40, 32, 26), 0.75f), box);
    const Shape crack = Union(Capsule(box.x0 + 30.0f, box.y0 + 6.0f, box.x0 + 33.0f, box.y0 + 11.0f, 0.5f),
        Capsule(box.x0 + 33.0f, box.y0 + 11.0f, box.x0 + 35.5f, box.y0 + 12.5f, 0.5f));
    canvas.Draw(crack, WithAlpha(Rgb(40, 32, 26), 0.7f), box);
}

// Chains across the cell from corner to corner, one or both ways, and a
// padlock at the foot.
void DrawLock(Canvas& canvas, int cell, bool twice)
{
    const Box box = CellBox(cell);
    const Rgba iron = Rgb(170, 170, 182);
    auto chain = [&](float ax, float ay, float bx, float by) {
        for (int link = 0; link < 6; ++link) {
            const float t0 = (link + 0.1f) / 6.0f;
            const float t1 = (link + 0.9f) / 6.0f;
            const Shape ring = Subtract(Capsule(ax + (bx - ax) * t0, ay + (by - ay) * t0, ax + (bx - ax) * t1,
                                            ay + (by - ay) * t1, 2.8f),
                Capsule(ax + (bx - ax) * t0, ay + (by - ay) * t0, ax + (bx - ax) * t1, ay + (by - ay) * t1, 1.0f));
            canvas.Draw(Grow(ring, 0.8f), kInk, box);
            canvas.Draw(ring, link % 2 == 0 ? iron : Shade(iron, 0.8f), box);
        }
    };
    chain(box.x0 + 3.0f, box.y0 + 3.0f, box.x1 - 3.0f, box.y1 - 3.0f);
    if (twice) {
        chain(box.x1 - 3.0f, box.y0 + 3.0f, box.x0 + 3.0f, box.y1 - 3.0f);
    }
    const float cx = box.x0 + 20.0f;
    const float top = box.y0 + 22.0f;
    const Shape shackle = Subtract(Circle(cx, top, 6.0f), Circle(cx, top, 3.5f));
    canvas.Draw(Grow(shackle, 0.8f), kInk, box);
    canvas.Draw(shackle, iron, box);
    const Shape body = RoundedRect(cx - 8.0f, top, cx + 8.0f, top + 13.0f, 2.0f);
    canvas.Draw(Grow(body, 1.0f), kInk, box);
    canvas.Draw(body, GoldLit(cx, top + 6.0f, 20.0f), box);
    canvas.Draw(Capsule(cx, top + 5.0f, cx, top + 8.5f, 1.3f), kInk, box);
}

// Ice over the chip: a pale, see-through pane with a frosted rim and a glint;
// double ice is thicker and cracked.
void DrawIce(Canvas& canvas, int cell, bool twice)
{
    const Box box = CellBox(cell);
    const float alpha = twice ? 0.6f : 0.4f;
    canvas.Draw(RoundedRect(box.x0 + 1.0f, box.y0 + 1.0f, box.x1 - 1.0f, box.y1 - 1.0f, 5.0f),
        [=](float x, float y) {
            const float u = x - box.x0;
            const float v = y - box.y0;
            const float rim = std::min(std::min(u, v), std::min(40.0f - u, 40.0f - v));
            const float frost = Clamp01(1.0f - rim / 6.0f);
            const float frostNoise = FractalNoise(u / 6.0f, v / 6.0f, 3, static_cast<uint32_t>(cell));
            return WithAlpha(Mix(Rgb(190, 230, 255), Rgb(255, 255, 255), frost * frostNoise),
                alpha + 0.4f * frost * frostNoise);
        },
        box);
    canvas.Draw(Capsule(box.x0 + 8.0f, box.y0 + 16.0f, box.x0 + 16.0f, box.y0 + 8.0f, 1.5f),
        WithAlpha(Rgb(255, 255, 255), 0.9f), box);
    if (twice) {
        const Rgba crack = WithAlpha(Rgb(255, 255, 255), 0.8f);
        canvas.Draw(Capsule(box.x0 + 20.0f, box.y0 + 20.0f, box.x0 + 33.0f, box.y0 + 12.0f, 0.6f), crack, box);
        canvas.Draw(Capsule(box.x0 + 20.0f, box.y0 + 20.0f, box.x0 + 14.0f, box.y0 + 34.0f, 0.6f), crack, box);
        canvas.Draw(Capsule(box.x0 + 20.0f, box.y0 + 20.0f, box.x0 + 34.0f, box.y0 + 30.0f, 0.6f), crack, box);
    }
}

// --- Panels -----------------------------------------------------------------------

// Carved stone, darker towards its foot.
Rgba PanelStone(float x, float y, float height, uint32_t seed)
{
    const float stone = Stone(x * 1.5f, y * 1.5f, seed);
    const Rgba base = Mix(Rgb(92, 74, 56), Rgb(136, 112, 84), stone);
    return Shade(base, 1.05f - 0.25f * (y / height));
}

// A gilded rule along a line of the panel, `width` wide.
Paint GoldRule(bool vertical, float middle, float width)
{
    return [=](float x, float y) {
        const float across = ((vertical ? x : y) - middle) / width + 0.5f;
        return Mix(kGoldDark, Rgb(255, 236, 160), Sin(kPi * Clamp01(across)));
    };
}

} // namespace

Image DrawSquaresAtlas()
{
    Canvas canvas(512, 256);
    // The glows of the four bonuses, for additive drawing.
    const Rgba glows[4] = { Rgb(150, 200, 255), Rgb(255, 150, 70), Rgb(140, 255, 160), Rgb(255, 220, 110) };
    for (int i = 0; i < 4; ++i) {
        const float cx = i * 64.0f + 32.0f;
        canvas.Draw(Soft(Circle(cx, 32.0f, 20.0f), 12.0f), glows[i],
            Box { i * 64.0f, 0.0f, i * 64.0f + 64.0f, 64.0f });
    }
    const BonusIcon icons[4] = { BonusIcon::Lightning, BonusIcon::Bomb, BonusIcon::Swap, BonusIcon::Hourglass };
    for (int i = 0; i < 4; ++i) {
        DrawBonusToken(canvas, 14 + i, icons[i], false);
        DrawBonusToken(canvas, 21 + i, icons[i], true);
    }
    DrawDebris(canvas);
    DrawBlock(canvas);
    DrawLock(canvas, 35, false);
    DrawLock(canvas, 36, true);
    DrawIce(canvas, 38, false);
    DrawIce(canvas, 39, true);
    return canvas.TakeImage(Rgb(255, 255, 255));
}

Image DrawFieldFrame(int stage)
{
    Canvas canvas(512, 256);
    const Rgba gold = LookOfStage(stage).gold;
    for (const FramePieceArt& piece : kFramePieces) {
        DrawFramePiece(canvas, piece, gold);
    }
    return canvas.TakeImage(Shade(gold, 0.3f));
}

Image DrawFieldFloor(int stage)
{
    const StageLook look = LookOfStage(stage);
    Canvas canvas(440, 440);
    canvas.Fill([&](float x, float y) {
        const int column = static_cast<int>(x) / 40;
        const int row = static_cast<int>(y) / 40;
        const float u = x - column * 40.0f;
        const float v = y - row * 40.0f;
        const float stone = Stone(x * 2.0f, y * 2.0f, static_cast<uint32_t>(100 + stage));
        Rgba tone = (column + row) % 2 == 0 ? look.floorLight : look.floorDark;
        tone = Shade(tone, 0.85f + 0.3f * stone);
        // A groove between the squares, lit from the top left.
        const float rim = std::min(std::min(u, v), std::min(40.0f - u, 40.0f - v));
        if (rim < 1.5f) {
            return Shade(tone, 0.55f);
        }
        if (rim < 3.5f) {
            return Shade(tone, (u < 3.5f || v < 3.5f) ? 1.25f : 0.8f);
        }
        return tone;
    });
    return canvas.TakeImage();
}

Image DrawLeftPanel(bool secondLook)
{
    const float w = 200.0f;
    const float h = 600.0f;
    Canvas canvas(200, 600);
    canvas.Fill([=](float x, float y) { return PanelStone(x, y, h, 31); });
    const Box all = Whole(canvas);
    // The title's pale plaque at the top; the recess of the artefact's card
    // in the middle, around the artefact standing on (60..140, 373..453) of
    // the screen; below it the score, printed on the bare stone with its
    // middle 303 points above the foot. At the foot the recess of the
    // stage's artefacts, the same for every country: the first country's
    // eight stand in it as a cross three slots wide and four high on
    // (7..183, 36..269) of the screen; the other countries' three take the
    // first three places of that cross, and the bonus levels' two the places
    // two and three.
    DrawTitlePlaque(canvas, Box { 5.0f, 8.0f, 189.0f, 78.0f }, 33u);
    const auto recess = [&](const Box& r) {
        canvas.Draw(Soft(RoundedRect(r.x0, r.y0, r.x1, r.y1, 8.0f), 3.0f), WithAlpha(kInk, 0.45f), all);
        canvas.Draw(RoundedRect(r.x0 + 2.0f, r.y0 + 2.0f, r.x1 - 2.0f, r.y1 - 2.0f, 7.0f),
            [=](float x, float y) { return Shade(PanelStone(x, y, h, 32), 0.7f); }, all);
    };
    recess(Box { 8.0f, 100.0f, 188.0f, 270.0f });
    recess(Box { 3.0f, 323.0f, 187.0f, 572.0f });
    if (!secondLook) {
        // The places as the field's panel ("AssembledArtefacts" of
        // GameConstants.xml at (22, 36), less its shift of 15) lays them, in
        // the picture's points: 56 square, a step of (60, 59).
        const auto place = [](int column, int row) {
            const float x = 7.0f + 60.0f * static_cast<float>(column);
            const float y = 564.0f - 59.0f * static_cast<float>(row) - 56.0f;
            return Box { x, y, x + 56.0f, y + 56.0f };
        };
        // Carved in low relief into the recess's floor: lit on the upper
        // left, shaded on the lower right.
        const Paint floor = [=](float x, float y) { return Shade(PanelStone(x, y, h, 32), 0.7f); };
        const auto relief = [&](const Shape& shape, const Box& area, float depth) {
            const Shape lit = [shape, depth](float x, float y) { return shape(x + depth, y + depth); };
            const Shape shaded = [shape, depth](float x, float y) { return shape(x - depth, y - depth); };
            canvas.Draw(lit, WithAlpha(Rgb(190, 164, 124), 0.7f), area);
            canvas.Draw(shaded, WithAlpha(kInk, 0.55f), area);
            canvas.Draw(shape, [=](float x, float y) { return Shade(floor(x, y), 1.1f); }, area);
        };
        // Where a bonus level, which has two artefacts, has no third cell,
        // the seal of the seven lands: a seven-pointed star in a ring, small
        // enough that a third cell hides it whole.
        const Box third = place(1, 3);
        const float cx = (third.x0 + third.x1) * 0.5f;
        const float cy = (third.y0 + third.y1) * 0.5f;
        const Box seal { third.x0 + 4.0f, third.y0 + 4.0f, third.x1 - 4.0f, third.y1 - 4.0f };
        relief(Subtract(Circle(cx, cy, 18.0f), Circle(cx, cy, 15.5f)), seal, 1.0f);
        relief(Star(cx, cy, 7, 12.0f, 5.5f, -kPi / 2.0f), seal, 1.0f);
        // The block of places no cell of those levels takes (two columns,
        // three rows): a sunk panel with a rosette of eight petals in a ring.
        const Box block { place(1, 2).x0, place(1, 2).y0, place(2, 0).x1, place(2, 0).y1 };
        const Box panel { block.x0 + 3.0f, block.y0 + 3.0f, block.x1 - 3.0f, block.y1 - 3.0f };
        const Shape frame = Subtract(RoundedRect(panel.x0, panel.y0, panel.x1, panel.y1, 6.0f),
            RoundedRect(panel.x0 + 3.0f, panel.y0 + 3.0f, panel.x1 - 3.0f, panel.y1 - 3.0f, 4.0f));
        relief(frame, block, 1.0f);
        const float rx = (block.x0 + block.x1) * 0.5f;
        const float ry = (block.y0 + block.y1) * 0.5f;
        const Box rose { rx - 48.0f, ry - 48.0f, rx + 48.0f, ry + 48.0f };
        relief(Subtract(Circle(rx, ry, 42.0f), Circle(rx, ry, 38.5f)), rose, 1.2f);
        Shape petals = Circle(rx, ry, 7.0f);
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * kPi / 4.0f;
            petals = Union(petals, Capsule(rx + 12.0f * Cos(a), ry + 12.0f * Sin(a), rx + 27.0f * Cos(a),
                                       ry + 27.0f * Sin(a), 6.5f));
        }
        relief(Subtract(petals, Circle(rx, ry, 3.0f)), rose, 1.2f);
    }
    const Rgba trim = secondLook ? Rgb(255, 226, 140) : kGold;
    canvas.Draw(RoundedRect(w - 10.0f, 0.0f, w, h, 2.0f),
        [=](float x, float y) { return Mix(GoldRule(true, w - 5.0f, 10.0f)(x, y), trim, 0.3f); }, all);
    return canvas.TakeImage();
}

// The lintel over the field: a stone beam with a row of dentils under its
// face and a gold rule at its foot, its two ends rounded off and capped in
// gold, so that it reads as a finished piece, not a cut strip.
Image DrawTopPanel()
{
    const float w = 448.0f;
    Canvas canvas(448, 18);
    const Box all = Whole(canvas);
    const Shape beam = RoundedRect(0.0f, -6.0f, w, 18.0f, 6.0f);
    // A part of the beam: where both shapes cover.
    const auto within = [&beam](Shape part) {
        return Shape([beam, part](float x, float y) { return std::max(beam(x, y), part(x, y)); });
    };
    canvas.Draw(beam, [](float x, float y) { return PanelStone(x, y, 18.0f, 41); }, all);
    // The dentils: small blocks along the beam, lit from the top left.
    for (float x = 14.0f; x + 6.0f < w - 12.0f; x += 11.0f) {
        canvas.Draw(RoundedRect(x, 4.0f, x + 6.0f, 11.0f, 1.0f),
            [](float px, float py) { return Shade(PanelStone(px, py, 18.0f, 43), 1.15f); }, all);
        canvas.Draw(RoundedRect(x + 6.0f, 4.0f, x + 7.5f, 11.0f, 0.5f), WithAlpha(kInk, 0.35f), all);
    }
    canvas.Draw(within(RoundedRect(0.0f, 13.0f, w, 18.0f, 1.0f)), GoldRule(false, 15.5f, 5.0f), all);
    for (float end : { 0.0f, w - 8.0f }) {
        canvas.Draw(
            within(RoundedRect(end, -6.0f, end + 8.0f, 18.0f, 3.0f)), GoldLit(end + 4.0f, 6.0f, 10.0f), all);
    }
    return canvas.TakeImage(kGoldDark);
}

Image DrawRightPanel()
{
    const float left = 44.0f;
    Canvas canvas(96, 600);
    const Box all = Whole(canvas);
    canvas.Draw(RoundedRect(left, 0.0f, 96.0f, 600.0f, 1.0f),
        [](float x, float y) { return PanelStone(x, y, 600.0f, 51); }, all);
    canvas.Draw(RoundedRect(left, 0.0f, left + 6.0f, 600.0f, 1.0f), GoldRule(true, left + 3.0f, 6.0f), all);
    // The groove the time bar rises in: the bar stands on x 762 (panel 57)
    // and rises from 41 points above the screen's foot.
    canvas.Draw(Soft(RoundedRect(53.0f, 36.0f, 87.0f, 566.0f, 8.0f), 2.0f), WithAlpha(kInk, 0.7f), all);
    canvas.Draw(RoundedRect(55.0f, 38.0f, 85.0f, 564.0f, 7.0f), Rgb(24, 30, 40), all);
    return canvas.TakeImage();
}

Image DrawBottomPanel()
{
    const float w = 472.0f;
    const float h = 76.0f;
    const float band = 24.0f; // the band's top edge, from the picture's top
    // The sun stands at (472, 6) on the screen, 64 points across: its middle
    // is 235 points into the panel and 38 above the foot.
    const float sunX = 235.0f;
    const float sunY = h - 38.0f;
    Canvas canvas(472, 76);
    const Box all = Whole(canvas);
    const Shape body = Union(RoundedRect(0.0f, band, w, h, 2.0f), Circle(sunX, sunY, 38.0f));
    canvas.Draw(body, [=](float x, float y) { return PanelStone(x, y, h, 61); }, all);
    canvas.Draw(Subtract(Union(RoundedRect(0.0f, band, w, band + 5.0f, 1.0f), Subtract(Circle(sunX, sunY, 38.0f),
                                                                               Circle(sunX, sunY, 33.0f))),
                    RoundedRect(sunX - 32.0f, band + 4.0f, sunX + 32.0f, h, 0.0f)),
        GoldLit(sunX, sunY, 35.5f), all);
    canvas.Draw(Soft(Circle(sunX, sunY, 33.0f), 3.0f), WithAlpha(kInk, 0.4f), all);
    return canvas.TakeImage();
}

Image DrawShadePanel()
{
    Canvas canvas(64, 600);
    canvas.Fill([](float x, float) {
        const float t = Clamp01(1.0f - x / 64.0f);
        return WithAlpha(kInk, 0.55f * t * t);
    });
    return canvas.TakeImage();
}

namespace {

// The sun's middle and its ring of sectors, from the back's bottom-left
// corner, y upward.
constexpr float kSunCentre = 32.0f;
constexpr float kRingInner = 19.0f;
constexpr float kRingOuter = 29.0f;

// Where the field draws each sector picture, from the sun's corner.
const Point2 kSectorOffsets[7] = { { 28, 39 }, { 39, 24 }, { 40, 6 }, { 18, 2 }, { 3, 7 }, { 2, 26 }, { 10, 37 } };
const Rgba kSectorColours[7] = { Rgb(255, 211, 0), Rgb(62, 128, 255), Rgb(255, 223, 0), Rgb(255, 107, 67),
    Rgb(254, 94, 235), Rgb(100, 255, 140), Rgb(0, 194, 255) };

} // namespace

Image DrawSunBack()
{
    Canvas canvas(64, 64);
    const Box all = Whole(canvas);
    canvas.Draw(Circle(32.0f, 32.0f, 31.5f), GoldLit(32.0f, 32.0f, 30.0f), all);
    canvas.Draw(Circle(32.0f, 32.0f, kRingOuter + 0.5f), Rgb(46, 34, 26), all);
    canvas.Draw(Circle(32.0f, 32.0f, kRingInner - 0.5f), Rgb(70, 50, 30), all);
    // The ring's seven seams.
    for (int i = 0; i < 7; ++i) {
        const float a = kPi / 2.0f - i * 2.0f * kPi / 7.0f;
        canvas.Draw(Capsule(32.0f + kRingInner * Cos(a), 32.0f - kRingInner * Sin(a), 32.0f + kRingOuter * Cos(a),
                        32.0f - kRingOuter * Sin(a), 0.6f),
            Rgb(20, 14, 10), all);
    }
    return canvas.TakeImage(Rgb(46, 34, 26));
}

Image DrawSunSymbol()
{
    Canvas canvas(64, 64);
    const Box all = Whole(canvas);
    std::vector<Point2> rays;
    for (int i = 0; i < 24; ++i) {
        const float a = i * kPi / 12.0f;
        const float r = i % 2 == 0 ? 18.0f : 13.0f;
        rays.push_back({ 32.0f + r * Cos(a), 32.0f + r * Sin(a) });
    }
    canvas.Draw(Grow(Polygon(rays), 0.8f), kGoldDark, all);
    canvas.Draw(Polygon(rays), Rgb(255, 200, 60), all);
    canvas.Draw(Circle(32.0f, 32.0f, 11.0f),
        [](float x, float y) {
            const float t = Clamp01(((x - 32.0f) + (y - 32.0f)) / 22.0f + 0.5f);
            return Mix(Rgb(255, 250, 200), Rgb(240, 150, 30), t);
        },
        all);
    return canvas.TakeImage(Rgb(255, 200, 60));
}

Image DrawSunSector(int sector)
{
    const int index = std::clamp(sector, 1, 7) - 1;
    const Point2 offset = kSectorOffsets[index];
    const Rgba colour = kSectorColours[index];
    // Sector 1 starts at the top and the sectors go round clockwise.
    const float step = 2.0f * kPi / 7.0f;
    const float from = kPi / 2.0f - index * step;
    const float middle = from - step / 2.0f;
    Canvas canvas(32, 32);
    canvas.Fill([&](float px, float py) {
        const float x = offset.x + px - kSunCentre;
        const float y = offset.y + (32.0f - py) - kSunCentre;
        const float r = Hypot(x, y);
        float angle = Atan2(y, x) - middle;
        while (angle > kPi) {
            angle -= 2.0f * kPi;
        }
        while (angle < -kPi) {
            angle += 2.0f * kPi;
        }
        const float acrossEdge = (step / 2.0f - std::fabs(angle)) * r; // points inside the wedge's sides
        const float coverage = Clamp01(std::min({ r - kRingInner, kRingOuter - r, acrossEdge - 0.8f }) + 0.5f);
        const float light = Clamp01(1.0f - std::fabs(r - (kRingInner + kRingOuter) / 2.0f) / 6.0f);
        return WithAlpha(Mix(colour, Rgb(255, 255, 255), 0.35f * light), coverage);
    });
    return canvas.TakeImage(colour);
}

Image DrawBonusPlate(int slot)
{
    const Rgba tints[4] = { Rgb(60, 80, 140), Rgb(120, 60, 40), Rgb(50, 110, 70), Rgb(130, 100, 40) };
    const BonusIcon icons[4] = { BonusIcon::Lightning, BonusIcon::Bomb, BonusIcon::Swap, BonusIcon::Hourglass };
    const int index = std::clamp(slot, 1, 4) - 1;
    const Rgba tint = tints[index];
    Canvas canvas(80, 40);
    const Box all = Whole(canvas);
    const Paint face = [=](float, float y) { return WithAlpha(Mix(Shade(tint, 1.2f), Shade(tint, 0.6f), y / 40.0f), 0.85f); };
    canvas.Draw(RoundedRect(0.5f, 0.5f, 79.5f, 39.5f, 9.0f), kGoldDark, all);
    canvas.Draw(RoundedRect(2.0f, 2.0f, 78.0f, 38.0f, 8.0f), face, all);
    // The slot's bonus sunk faintly into the plate where its icon stands
    // (the slot's 40 x 40 corner), so that an empty slot still says what it
    // holds; a filled one draws the icon over it.
    Paste(canvas, Scaled(DrawBonusSmallIcon(icons[index]), 28, 28), 6, 6);
    canvas.Draw(RoundedRect(4.0f, 4.0f, 36.0f, 36.0f, 6.0f),
        [=](float x, float y) { return WithAlpha(face(x, y), 0.6f); }, all);
    return canvas.TakeImage(kGoldDark);
}

Image DrawHintDot()
{
    Canvas canvas(8, 8);
    canvas.Draw(Soft(Circle(4.0f, 4.0f, 2.5f), 1.5f), Rgb(255, 255, 255), Whole(canvas));
    return canvas.TakeImage(Rgb(255, 255, 255));
}

Image DrawMenuButton(FieldButtonLook look)
{
    Canvas canvas(44, 36);
    const Box all = Whole(canvas);
    const float shift = look == FieldButtonLook::Pressed ? 1.0f : 0.0f;
    const float light = look == FieldButtonLook::Active ? 1.2f : (look == FieldButtonLook::Pressed ? 0.8f : 1.0f);
    canvas.Draw(RoundedRect(1.0f, 1.0f, 43.0f, 35.0f, 7.0f), kGoldDark, all);
    canvas.Draw(RoundedRect(2.5f, 2.5f, 41.5f, 33.5f, 6.0f),
        [=](float x, float y) { return Shade(GoldLit(22.0f, 18.0f, 40.0f)(x, y), light); }, all);
    for (int line = 0; line < 3; ++line) {
        const float y = 11.0f + line * 7.0f + shift;
        canvas.Draw(Capsule(12.0f + shift, y, 32.0f + shift, y, 1.8f), Rgb(70, 44, 18), all);
    }
    return canvas.TakeImage(kGoldDark);
}

Image DrawAddBonusButton(FieldButtonLook look)
{
    Canvas canvas(20, 20);
    const Box all = Whole(canvas);
    const Rgba green = look == FieldButtonLook::Active ? Rgb(110, 220, 110)
                                                       : (look == FieldButtonLook::Pressed ? Rgb(40, 120, 40) : Rgb(70, 170, 70));
    canvas.Draw(Circle(10.0f, 10.0f, 9.5f), kGoldDark, all);
    canvas.Draw(Circle(10.0f, 10.0f, 8.0f), green, all);
    canvas.Draw(Capsule(10.0f, 5.5f, 10.0f, 14.5f, 1.6f), Rgb(255, 255, 255), all);
    canvas.Draw(Capsule(5.5f, 10.0f, 14.5f, 10.0f, 1.6f), Rgb(255, 255, 255), all);
    return canvas.TakeImage(kGoldDark);
}

Image DrawEnergy(int kind)
{
    Canvas canvas(128, 32);
    // Whole periods of the picture's length along u, so its ends meet.
    const float period = 2.0f * kPi / 128.0f;
    canvas.Fill([=](float x, float y) {
        const float across = std::fabs(y - 16.0f) / 16.0f;
        float alpha = 0.0f;
        if (kind == 1) {
            const float wave = 0.8f + 0.2f * Sin(x * period * 3.0f);
            alpha = Clamp01(1.0f - across) * wave;
            alpha *= alpha;
        } else if (kind == 2) {
            const float sparks = 0.5f + 0.25f * Sin(x * period * 7.0f) + 0.25f * Sin(x * period * 13.0f + 1.0f);
            alpha = Clamp01(1.0f - across * 1.3f) * sparks;
        } else {
            alpha = Clamp01(1.0f - across * 3.0f) + 0.3f * Clamp01(1.0f - across);
            alpha = Clamp01(alpha) * (0.85f + 0.15f * Sin(x * period * 5.0f));
        }
        return WithAlpha(Rgb(255, 255, 255), Clamp01(alpha));
    });
    return canvas.TakeImage(Rgb(255, 255, 255));
}

Image DrawSunRingLayer(int layer)
{
    const int k = std::clamp(layer, 1, 8);
    const float radius = 10.0f + 2.6f * k;
    const int dashes = 5 + k;
    Canvas canvas(64, 64);
    canvas.Fill([=](float x, float y) {
        const float dx = x - 32.0f;
        const float dy = y - 32.0f;
        const float r = Hypot(dx, dy);
        const float ring = Clamp01(1.0f - std::fabs(r - radius) / (1.5f + 0.2f * k));
        const float dash = 0.55f + 0.45f * Cos(Atan2(dy, dx) * static_cast<float>(dashes));
        return WithAlpha(Rgb(255, 255, 255), ring * ring * dash);
    });
    return canvas.TakeImage(Rgb(255, 255, 255));
}

Image DrawLoadGlow()
{
    Canvas canvas(64, 64);
    canvas.Fill([](float x, float y) {
        const float r = Hypot(x - 32.0f, y - 32.0f) / 31.0f;
        const float glow = Clamp01(1.0f - r);
        return WithAlpha(Mix(Rgb(255, 190, 80), Rgb(255, 255, 230), glow), glow * glow);
    });
    return canvas.TakeImage(Rgb(255, 220, 150));
}

} // namespace ContentGen
