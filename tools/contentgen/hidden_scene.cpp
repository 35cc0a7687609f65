#include "tools/contentgen/hidden_scene.h"

#include "tools/contentgen/paint.h"
#include "tools/contentgen/repeatable_math.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ContentGen {

namespace {

// The floor begins this many rows from the top of the background.
constexpr float kFloorTop = 430.0f;

Rgba Wood(float x, float y, uint32_t seed)
{
    const float grain = 0.5f + 0.5f * Sin(y * 0.6f + FractalNoise(x / 30.0f, y / 6.0f, 3, seed) * 6.0f);
    return Mix(Rgb(96, 56, 28), Rgb(150, 92, 46), grain);
}

Rgba Marble(float x, float y, uint32_t seed)
{
    return Mix(Rgb(178, 172, 160), Rgb(238, 234, 224), Stone(x, y, seed));
}

// Light from the top left over a shape's box: 0.8 shaded .. 1.2 lit.
float Light(float x, float y, float cx, float cy, float size)
{
    return 1.0f + 0.4f * Clamp01(0.5f - ((x - cx) + (y - cy)) / (2.0f * size)) - 0.2f;
}

Image DrawColumn()
{
    Canvas canvas(72, 300);
    const Box all = Whole(canvas);
    const auto fluted = [](float x, float y) {
        const float flute = 0.5f + 0.5f * Cos((x - 14.0f) * 2.0f * kPi / 8.8f);
        return Shade(Marble(x, y, 5u), 0.75f + 0.3f * flute);
    };
    canvas.Draw(RoundedRect(16.0f, 30.0f, 56.0f, 270.0f, 2.0f), fluted, all);
    // The capital and the base: round mouldings lit from the left, each
    // edged with a shaded line, over the shaft's ends; a square slab on top
    // and a plinth under the foot.
    const auto rounded = [](float x, float y) {
        const float across = (x - 36.0f) / 30.0f;
        return Shade(Marble(x, y, 7u), 1.12f - 0.3f * across - 0.3f * across * across);
    };
    const Rgba edge = Rgb(128, 122, 112);
    const Shape echinus = Polygon({ { 9.0f, 15.0f }, { 63.0f, 15.0f }, { 58.0f, 22.0f }, { 51.0f, 28.0f },
        { 21.0f, 28.0f }, { 14.0f, 22.0f } });
    const Shape mouldings[] = {
        echinus,
        RoundedRect(14.0f, 27.0f, 58.0f, 32.0f, 2.5f),
        RoundedRect(5.0f, 6.0f, 67.0f, 15.0f, 1.5f),
        RoundedRect(14.0f, 265.0f, 58.0f, 271.0f, 3.0f),
        RoundedRect(17.0f, 270.0f, 55.0f, 275.0f, 1.0f),
        RoundedRect(10.0f, 274.0f, 62.0f, 284.0f, 5.0f),
        RoundedRect(5.0f, 283.0f, 67.0f, 294.0f, 1.5f),
    };
    for (const Shape& part : mouldings) {
        canvas.Draw(Grow(part, 0.8f), edge, all);
        canvas.Draw(part, rounded, all);
    }
    // The hollow between the base's two rings lies in shade.
    canvas.Draw(RoundedRect(17.0f, 271.0f, 55.0f, 274.0f, 1.0f), WithAlpha(kInk, 0.25f), all);
    return canvas.TakeImage(Rgb(200, 196, 186));
}

Image DrawShelf()
{
    Canvas canvas(260, 48);
    const Box all = Whole(canvas);
    const Rgba dark = Rgb(60, 34, 16);
    for (float x : { 40.0f, 220.0f }) {
        canvas.Draw(Polygon({ { x - 4.0f, 20.0f }, { x + 4.0f, 20.0f }, { x + 4.0f, 40.0f } }), dark, all);
    }
    canvas.Draw(RoundedRect(8.0f, 8.0f, 252.0f, 22.0f, 2.0f), dark, all);
    canvas.Draw(
        RoundedRect(9.0f, 9.0f, 251.0f, 20.0f, 1.5f), [](float x, float y) { return Wood(x, y, 11u); }, all);
    return canvas.TakeImage(dark);
}

Image DrawTable()
{
    Canvas canvas(240, 120);
    const Box all = Whole(canvas);
    const Rgba dark = Rgb(56, 30, 14);
    const auto wood = [](float x, float y) { return Wood(x, y, 13u); };
    for (float x : { 30.0f, 196.0f }) {
        canvas.Draw(RoundedRect(x, 20.0f, x + 14.0f, 112.0f, 3.0f), dark, all);
        canvas.Draw(RoundedRect(x + 1.5f, 20.0f, x + 12.5f, 110.0f, 2.0f), wood, all);
    }
    canvas.Draw(RoundedRect(40.0f, 80.0f, 200.0f, 88.0f, 2.0f), dark, all);
    canvas.Draw(RoundedRect(8.0f, 8.0f, 232.0f, 28.0f, 4.0f), dark, all);
    canvas.Draw(RoundedRect(9.5f, 9.5f, 230.5f, 25.0f, 3.0f), wood, all);
    return canvas.TakeImage(dark);
}

Image DrawVase()
{
    Canvas canvas(64, 120);
    const Box all = Whole(canvas);
    const Shape body = Union(Union(Circle(32.0f, 68.0f, 22.0f), Capsule(32.0f, 30.0f, 32.0f, 100.0f, 9.0f)),
        Union(
            RoundedRect(21.0f, 10.0f, 43.0f, 20.0f, 3.0f), RoundedRect(20.0f, 100.0f, 44.0f, 112.0f, 3.0f)));
    const Rgba rim = Rgb(20, 36, 70);
    canvas.Draw(Grow(body, 1.5f), rim, all);
    canvas.Draw(
        body,
        [](float x, float y) {
            Rgba c = Shade(Rgb(50, 96, 170), Light(x, y, 32.0f, 60.0f, 30.0f));
            if (std::fabs(y - 68.0f) < 3.0f || std::fabs(y - 82.0f) < 1.5f) {
                c = Rgb(236, 232, 214);
            }
            return c;
        },
        all);
    return canvas.TakeImage(rim);
}

Image DrawBowl()
{
    Canvas canvas(96, 64);
    const Box all = Whole(canvas);
    const struct {
        float x, y, r;
        Rgba colour;
    } fruits[] = {
        { 32.0f, 26.0f, 11.0f, Rgb(230, 130, 30) },
        { 62.0f, 26.0f, 11.0f, Rgb(200, 40, 40) },
        { 47.0f, 20.0f, 12.0f, Rgb(120, 60, 140) },
    };
    for (const auto& fruit : fruits) {
        canvas.Draw(
            Circle(fruit.x, fruit.y, fruit.r),
            [&](float x, float y) { return Shade(fruit.colour, Light(x, y, fruit.x, fruit.y, fruit.r)); },
            all);
    }
    const Shape bowl = Subtract(Circle(48.0f, 28.0f, 28.0f), RoundedRect(-8.0f, -8.0f, 104.0f, 28.0f, 0.0f));
    canvas.Draw(Grow(bowl, 1.5f), Rgb(70, 40, 20), all);
    canvas.Draw(
        bowl, [](float x, float y) { return Shade(Rgb(190, 110, 60), Light(x, y, 48.0f, 40.0f, 30.0f)); },
        all);
    return canvas.TakeImage(Rgb(70, 40, 20));
}

Image DrawBasket()
{
    Canvas canvas(96, 84);
    const Box all = Whole(canvas);
    const Rgba dark = Rgb(90, 60, 24);
    const Shape handle = Subtract(Subtract(Circle(48.0f, 36.0f, 28.0f), Circle(48.0f, 36.0f, 24.0f)),
        RoundedRect(-8.0f, 36.0f, 104.0f, 92.0f, 0.0f));
    canvas.Draw(handle, Rgb(170, 124, 60), all);
    const Shape body = Polygon({ { 12.0f, 36.0f }, { 84.0f, 36.0f }, { 76.0f, 76.0f }, { 20.0f, 76.0f } });
    canvas.Draw(Grow(body, 1.5f), dark, all);
    canvas.Draw(
        body,
        [](float x, float y) {
            // Woven: rows of strands leaning one way, then the other.
            const float row = std::floor(y / 6.0f);
            const float lean = std::fmod(x + (std::fmod(row, 2.0f) < 1.0f ? y : -y) + 400.0f, 8.0f) / 8.0f;
            return Shade(Rgb(196, 150, 80), 0.75f + 0.35f * lean);
        },
        all);
    canvas.Draw(Capsule(12.0f, 36.0f, 84.0f, 36.0f, 4.0f), Rgb(150, 104, 48), all);
    return canvas.TakeImage(dark);
}

Image DrawPlant()
{
    Canvas canvas(120, 150);
    const Box all = Whole(canvas);
    const struct {
        float x, y;
    } tips[] = { { 14.0f, 40.0f }, { 30.0f, 14.0f }, { 58.0f, 8.0f }, { 86.0f, 16.0f }, { 106.0f, 44.0f },
        { 18.0f, 80.0f }, { 102.0f, 84.0f } };
    for (const auto& tip : tips) {
        canvas.Draw(
            Capsule(60.0f, 112.0f, tip.x + 6.0f * (tip.x < 60.0f ? 1.0f : -1.0f), tip.y + 6.0f, 6.0f),
            [&](float x, float y) {
                const float along = Clamp01((112.0f - y) / (112.0f - tip.y));
                return Mix(Rgb(30, 90, 36), Rgb(110, 176, 70),
                    along * 0.8f + 0.1f * ValueNoise(x / 4.0f, y / 4.0f, 19u));
            },
            all);
    }
    canvas.Draw(
        Polygon({ { 38.0f, 108.0f }, { 82.0f, 108.0f }, { 76.0f, 142.0f }, { 44.0f, 142.0f } }),
        [](float x, float y) { return Shade(Rgb(180, 90, 50), Light(x, y, 60.0f, 125.0f, 20.0f)); }, all);
    canvas.Draw(RoundedRect(34.0f, 104.0f, 86.0f, 112.0f, 2.0f), Rgb(150, 70, 40), all);
    return canvas.TakeImage(Rgb(30, 90, 36));
}

Image DrawRug()
{
    Canvas canvas(320, 72);
    const Box all = Whole(canvas);
    for (float x = 14.0f; x < 310.0f; x += 6.0f) {
        canvas.Draw(Capsule(x, 8.0f, x, 64.0f, 1.0f), Rgb(220, 200, 150), all);
    }
    canvas.Draw(
        RoundedRect(12.0f, 12.0f, 308.0f, 60.0f, 2.0f),
        [](float x, float y) {
            const float edge = std::min(std::min(x - 12.0f, 308.0f - x), std::min(y - 12.0f, 60.0f - y));
            if (edge < 6.0f) {
                return Rgb(40, 50, 100);
            }
            const float diamond = std::fabs(std::fmod(x, 32.0f) - 16.0f) + std::fabs(y - 36.0f);
            return diamond < 12.0f
                ? Rgb(220, 170, 60)
                : Shade(Rgb(150, 40, 36), 0.9f + 0.2f * ValueNoise(x / 3.0f, y / 3.0f, 23u));
        },
        all);
    return canvas.TakeImage(Rgb(150, 40, 36));
}

Image DrawDove()
{
    Canvas canvas(64, 48);
    const Box all = Whole(canvas);
    const Rgba white = Rgb(240, 240, 236);
    const Shape body = Union(Capsule(16.0f, 28.0f, 44.0f, 30.0f, 9.0f), Circle(48.0f, 22.0f, 7.0f));
    const Shape tail = Polygon({ { 6.0f, 22.0f }, { 20.0f, 28.0f }, { 8.0f, 36.0f } });
    const Shape wing = Polygon({ { 22.0f, 26.0f }, { 40.0f, 26.0f }, { 20.0f, 6.0f } });
    canvas.Draw(Grow(Union(Union(body, tail), wing), 1.0f), Rgb(110, 110, 120), all);
    canvas.Draw(Union(body, tail), white, all);
    canvas.Draw(wing, Rgb(206, 208, 214), all);
    canvas.Draw(Polygon({ { 54.0f, 20.0f }, { 60.0f, 23.0f }, { 54.0f, 25.0f } }), Rgb(230, 150, 60), all);
    canvas.Draw(Circle(50.0f, 20.0f, 1.3f), kInk, all);
    return canvas.TakeImage(white);
}

} // namespace

namespace {

// The villa's wall and floor at a point; the wall's framed panels only
// where asked for.
Rgba VillaRoom(float x, float y, bool panels)
{
    if (y >= kFloorTop) {
        // Slabs, each row offset by half a slab, darker towards the front.
        const float row = std::floor((y - kFloorTop) / 34.0f);
        const float shift = std::fmod(row, 2.0f) < 1.0f ? 0.0f : 50.0f;
        const float u = std::fmod(x + shift, 100.0f);
        const float v = std::fmod(y - kFloorTop, 34.0f);
        const float seam = (u < 2.0f || v < 2.0f) ? 0.6f : 1.0f;
        const float depth = 1.0f - 0.3f * (y - kFloorTop) / (600.0f - kFloorTop);
        return Shade(Mix(Rgb(150, 120, 90), Rgb(196, 170, 130), Stone(x * 0.7f, y * 1.4f, 31u)), seam * depth);
    }
    // Plaster, a dark skirting above the floor and a frieze of waves
    // under the ceiling; framed panels in between.
    Rgba c = Shade(Rgb(214, 170, 110), 0.85f + 0.2f * FractalNoise(x / 40.0f, y / 40.0f, 4, 37u));
    if (y > kFloorTop - 24.0f) {
        c = Rgb(110, 40, 30);
    } else if (y > 60.0f && y < 96.0f) {
        const float wave = 78.0f + 10.0f * Sin(x * 2.0f * kPi / 48.0f);
        c = std::fabs(y - wave) < 3.0f ? Rgb(236, 220, 180) : Rgb(120, 44, 34);
    } else if (panels && y > 130.0f && y < kFloorTop - 50.0f) {
        const float panel = std::fmod(x - 20.0f + 800.0f, 190.0f);
        if (panel > 10.0f && panel < 180.0f) {
            const float edge
                = std::min(std::min(panel - 10.0f, 180.0f - panel), std::min(y - 130.0f, kFloorTop - 50.0f - y));
            if (edge < 5.0f) {
                c = Rgb(120, 44, 34);
            } else {
                c = Mix(c, Rgb(196, 90, 60), 0.35f);
            }
        }
    }
    return c;
}

} // namespace

Image DrawSceneBackground()
{
    Canvas canvas(800, 600);
    canvas.Fill([](float x, float y) { return VillaRoom(x, y, true); });
    return canvas.TakeImage();
}

namespace {

// The quest room's lower part, rows from the top: the dado rail, the
// skirting's top and the line where the wall meets the floor. The floor is
// seen in perspective from eye level (the horizon), its lines meeting over
// the middle of the room beside the quest's side panel (256 wide).
constexpr float kQuestRail = 392.0f;
constexpr float kQuestSkirting = 446.0f;
constexpr float kQuestFloorLine = 458.0f;
constexpr float kQuestHorizon = 300.0f;
constexpr float kQuestMiddle = 528.0f;
// How deep the floor runs for a pixel along the wall's foot: the eye's
// distance from the screen in those pixels.
constexpr float kQuestEye = 700.0f;
// The pilasters' middles, between the columns of niches and at the ends.
constexpr float kQuestPilasters[] = { 270.0f, 390.0f, 510.0f, 630.0f, 750.0f };

// The average of nine samples of a paint over the pixel round (x, y), so
// that the floor's fine lines, drawn small towards the wall, do not break up.
Rgba Smoothed(Rgba (*paint)(float, float), float x, float y)
{
    Rgba sum;
    for (float dy : { -1.0f / 3.0f, 0.0f, 1.0f / 3.0f }) {
        for (float dx : { -1.0f / 3.0f, 0.0f, 1.0f / 3.0f }) {
            const Rgba c = paint(x + dx, y + dy);
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
            sum.a += c.a;
        }
    }
    return Rgba { sum.r / 9.0f, sum.g / 9.0f, sum.b / 9.0f, sum.a / 9.0f };
}

// The rug on the floor, in the floor's own units: `across` from its left
// edge and `along` from its far edge, over a 220 x 170 field with fringes
// beyond its two short ends.
constexpr float kRugWidth = 220.0f;
constexpr float kRugLength = 170.0f;
constexpr float kRugNear = 140.0f; // its far edge's distance from the wall

Rgba RugAt(float across, float along)
{
    const float edge = std::min(std::min(across, kRugWidth - across), std::min(along, kRugLength - along));
    const Rgba red = Shade(Rgb(140, 36, 32), 0.9f + 0.2f * ValueNoise(across / 2.0f, along / 2.0f, 171u));
    if (edge < 3.0f) {
        return Rgb(70, 30, 24);
    }
    if (edge < 16.0f) {
        // The border: an ochre band with a row of dark blue squares along
        // it.
        const bool longSide = std::min(across, kRugWidth - across) < std::min(along, kRugLength - along);
        const float step = std::fmod(longSide ? along : across, 12.0f);
        if (edge > 6.0f && edge < 13.0f && step > 3.0f && step < 9.0f) {
            return Rgb(38, 52, 96);
        }
        return Shade(Rgb(214, 164, 76), 0.95f);
    }
    if (edge < 19.0f) {
        return Rgb(236, 222, 190);
    }
    // The field: a lozenge in the middle, with a blue heart, and a quarter
    // of one in each corner.
    const float u = std::fabs(across - kRugWidth / 2.0f) / (kRugWidth / 2.0f - 19.0f);
    const float w = std::fabs(along - kRugLength / 2.0f) / (kRugLength / 2.0f - 19.0f);
    const float lozenge = u + w;
    if (lozenge < 0.42f) {
        return Rgb(38, 52, 96);
    }
    if (lozenge < 0.48f) {
        return Rgb(236, 222, 190);
    }
    if (lozenge < 0.62f) {
        return Shade(Rgb(214, 164, 76), 0.95f);
    }
    const float corner = (1.0f - u) + (1.0f - w);
    if (corner < 0.3f) {
        return Shade(Rgb(214, 164, 76), 0.95f);
    }
    if (corner < 0.35f) {
        return Rgb(236, 222, 190);
    }
    return red;
}

// The floor at a point below the wall's foot: a border of the frieze's wave
// along the wall, then squares of pale and warm marble, with the rug laid
// in the middle; shaded where the wall meets it and towards the sides.
Rgba QuestFloor(float x, float y)
{
    const float v = (kQuestFloorLine - kQuestHorizon) / (y - kQuestHorizon);
    const float across = (x - kQuestMiddle) * v;
    const float depth = (1.0f - v) * kQuestEye;
    // The border's depth from the wall.
    constexpr float kBorder = 56.0f;
    Rgba c;
    const float rugAcross = across + kRugWidth / 2.0f;
    const float rugAlong = depth - kRugNear;
    const bool onRug = rugAcross >= 0.0f && rugAcross <= kRugWidth;
    if (onRug && rugAlong >= 0.0f && rugAlong <= kRugLength) {
        c = RugAt(rugAcross, rugAlong);
    } else if (onRug && (rugAlong > -9.0f && rugAlong < kRugLength + 9.0f)
        && std::fmod(rugAcross, 4.0f) < 2.0f) {
        // The fringes, pale threads beyond the rug's short ends.
        c = Rgb(226, 212, 176);
    } else if (depth < kBorder) {
        // The border: the frieze's red with its pale wave, between two pale
        // lines.
        const float wave = kBorder / 2.0f + 12.0f * Sin(across * 2.0f * kPi / 64.0f);
        if (depth > kBorder - 5.0f || depth < 3.0f) {
            c = Rgb(226, 212, 176);
        } else {
            c = std::fabs(depth - wave) < 3.5f
                ? Rgb(236, 220, 180)
                : Shade(Rgb(120, 44, 34), 0.9f + 0.15f * ValueNoise(across / 9.0f, depth / 5.0f, 173u));
        }
    } else {
        // Squares of 52 along the wall's foot, pale and warm in turn, with
        // thin dark joints.
        const float tu = (across + 1300.0f) / 52.0f;
        const float tv = (depth - kBorder) / 52.0f;
        const float fu = tu - std::floor(tu);
        const float fv = tv - std::floor(tv);
        const bool pale = (static_cast<int>(std::floor(tu)) + static_cast<int>(std::floor(tv))) % 2 == 0;
        c = pale ? Marble(across * 1.6f, depth * 1.6f, 175u)
                 : Mix(Rgb(164, 116, 76), Rgb(204, 158, 108), Stone(across * 1.6f, depth * 1.6f, 177u));
        const float joint = 1.2f / 52.0f;
        if (fu < joint || fu > 1.0f - joint || fv < joint || fv > 1.0f - joint) {
            c = Shade(c, 0.6f);
        }
    }
    // The rug lies a little raised: a soft shade along its near side.
    if (onRug && rugAlong > kRugLength + 9.0f && rugAlong < kRugLength + 14.0f) {
        c = Shade(c, 0.85f);
    }
    // Dark where the floor meets the wall, and towards the room's sides and
    // front; a little light falls in the middle.
    const float nearWall = 1.0f - 0.35f * Exp(-depth / 14.0f);
    const float side = (x - kQuestMiddle) / 300.0f;
    const float front = (y - kQuestFloorLine) / (600.0f - kQuestFloorLine);
    return Shade(c, nearWall * (1.06f - 0.22f * side * side - 0.12f * front * front));
}

// The wall between the dado rail and the floor at a point: the dado's red
// ground, with the pilasters' pedestals and the skirting drawn over it.
Rgba QuestDado(float x, float y)
{
    if (y >= kQuestSkirting) {
        // The skirting: dark veined marble, lit along its rounded top.
        const float top = Clamp01(1.0f - (y - kQuestSkirting) / 4.0f);
        return Shade(Mix(Rgb(70, 44, 36), Rgb(120, 84, 66), Stone(x, y * 2.0f, 181u)), 1.0f + 0.5f * top);
    }
    return Shade(Rgb(120, 44, 34), 0.88f + 0.2f * FractalNoise(x / 30.0f, y / 30.0f, 3, 183u));
}

} // namespace

Image DrawQuestBackground()
{
    Canvas canvas(800, 600);
    canvas.Fill([](float x, float y) {
        if (y >= kQuestFloorLine) {
            return Smoothed(QuestFloor, x, y);
        }
        if (y >= kQuestRail) {
            return QuestDado(x, y);
        }
        return VillaRoom(x, y, false);
    });
    const Box all = Whole(canvas);
    // The dado's bays between the pedestals: dark marble panels in a pale
    // frame, each with a gilt rosette in its middle.
    for (size_t i = 0; i + 1 < std::size(kQuestPilasters); ++i) {
        const float x0 = kQuestPilasters[i] + 28.0f;
        const float x1 = kQuestPilasters[i + 1] - 28.0f;
        const float y0 = kQuestRail + 16.0f;
        const float y1 = kQuestSkirting - 8.0f;
        canvas.Draw(RoundedRect(x0, y0, x1, y1, 1.0f), Rgb(232, 216, 178), all);
        canvas.Draw(
            RoundedRect(x0 + 2.0f, y0 + 2.0f, x1 - 2.0f, y1 - 2.0f, 0.5f),
            [](float x, float y) {
                return Mix(Rgb(34, 30, 28), Rgb(84, 74, 64), Stone(x * 1.3f, y * 1.3f, 185u));
            },
            all);
        const float mx = (x0 + x1) / 2.0f;
        const float my = (y0 + y1) / 2.0f;
        for (int petal = 0; petal < 4; ++petal) {
            const float a = static_cast<float>(petal) * kPi / 2.0f;
            canvas.Draw(
                Capsule(mx, my, mx + 6.0f * Cos(a), my + 6.0f * Sin(a), 2.2f), GoldLit(mx, my, 4.0f), all);
        }
        canvas.Draw(Circle(mx, my, 2.0f), kGoldDark, all);
    }
    // The dado rail: a pale moulding lit from above, shading the dado
    // under it.
    canvas.Draw(Soft(RoundedRect(0.0f, kQuestRail + 4.0f, 800.0f, kQuestRail + 9.0f, 1.0f), 3.0f),
        WithAlpha(kInk, 0.35f), all);
    canvas.Draw(
        RoundedRect(0.0f, kQuestRail, 800.0f, kQuestRail + 6.0f, 1.0f),
        [](float, float y) {
            return Shade(Rgb(236, 220, 180), 1.05f - 0.25f * Clamp01((y - kQuestRail) / 6.0f));
        },
        all);
    // Fluted pilasters between the columns of niches and at the room's two
    // ends, from the frieze to the rail, each on a pedestal down to the
    // floor.
    for (float middle : kQuestPilasters) {
        const float x0 = middle - 12.0f;
        const float x1 = middle + 12.0f;
        canvas.Draw(Soft(RoundedRect(x0 + 2.0f, 96.0f, x1 + 4.0f, kQuestRail, 1.0f), 3.0f),
            WithAlpha(kInk, 0.25f), all);
        canvas.Draw(
            RoundedRect(x0, 96.0f, x1, kQuestRail, 1.0f),
            [middle](float x, float y) {
                const float flute = 0.5f + 0.5f * Cos((x - middle) * 2.0f * kPi / 6.0f);
                const float across = (x - middle) / 12.0f;
                return Shade(Marble(x, y, 161u), 0.9f + 0.12f * flute - 0.15f * across);
            },
            all);
        for (float y : { 96.0f, kQuestRail - 10.0f }) {
            canvas.Draw(RoundedRect(x0 - 3.0f, y, x1 + 3.0f, y + 10.0f, 1.5f),
                [](float x, float yy) { return Shade(Marble(x, yy, 163u), 1.05f); }, all);
        }
        // The pedestal: a block lit from the left under a cap as deep as
        // the rail, standing on a foot; its shade falls to the right.
        const auto lit = [middle](float x, float y) {
            return Shade(Marble(x, y, 165u), 1.08f - 0.2f * Clamp01((x - middle + 16.0f) / 32.0f));
        };
        canvas.Draw(Soft(RoundedRect(x0 - 2.0f, kQuestRail, x1 + 10.0f, kQuestFloorLine, 1.0f), 3.0f),
            WithAlpha(kInk, 0.3f), all);
        canvas.Draw(RoundedRect(x0 - 4.0f, kQuestRail, x1 + 4.0f, kQuestFloorLine, 1.0f), lit, all);
        canvas.Draw(
            RoundedRect(x0 - 7.0f, kQuestRail - 1.0f, x1 + 7.0f, kQuestRail + 7.0f, 1.5f),
            [](float x, float y) { return Shade(Marble(x, y, 167u), 1.1f); }, all);
        canvas.Draw(RoundedRect(x0 - 7.0f, kQuestRail + 7.0f, x1 + 7.0f, kQuestRail + 8.5f, 0.5f),
            WithAlpha(kInk, 0.3f), all);
        // A sunk panel on its face: shaded along its top and left, lit
        // along its foot and right.
        const float py0 = kQuestRail + 13.0f;
        const float py1 = kQuestFloorLine - 14.0f;
        canvas.Draw(Subtract(RoundedRect(x0, py0, x1, py1, 1.0f),
                        RoundedRect(x0 + 1.5f, py0 + 1.5f, x1 + 2.0f, py1 + 2.0f, 1.0f)),
            WithAlpha(kInk, 0.3f), all);
        canvas.Draw(Subtract(RoundedRect(x0, py0, x1, py1, 1.0f),
                        RoundedRect(x0 - 2.0f, py0 - 2.0f, x1 - 1.5f, py1 - 1.5f, 1.0f)),
            WithAlpha(Rgb(255, 255, 255), 0.5f), all);
        canvas.Draw(
            RoundedRect(x0 - 7.0f, kQuestFloorLine - 8.0f, x1 + 7.0f, kQuestFloorLine, 1.5f),
            [](float x, float y) { return Shade(Marble(x, y, 169u), 1.0f); }, all);
        // Its shade on the floor, cast to the right and forward.
        canvas.Draw(Soft(Polygon({ { x1 + 7.0f, kQuestFloorLine }, { x1 + 24.0f, kQuestFloorLine + 8.0f },
                             { x0 + 4.0f, kQuestFloorLine + 8.0f }, { x0 - 7.0f, kQuestFloorLine } }),
                        3.0f),
            WithAlpha(kInk, 0.25f), all);
    }
    return canvas.TakeImage();
}

std::vector<ScenePicture> DrawSceneFurniture()
{
    return {
        { "column.png", DrawColumn() },
        { "shelf.png", DrawShelf() },
        { "table.png", DrawTable() },
        { "vase.png", DrawVase() },
        { "bowl.png", DrawBowl() },
        { "basket.png", DrawBasket() },
        { "plant.png", DrawPlant() },
        { "rug.png", DrawRug() },
        { "dove.png", DrawDove() },
    };
}

Image DrawQuestRegionMask()
{
    Canvas canvas(80, 80);
    canvas.Draw(RoundedRect(8.0f, 8.0f, 72.0f, 72.0f, 12.0f), Rgb(90, 70, 50), Whole(canvas));
    return canvas.TakeImage(Rgb(90, 70, 50));
}

Image DrawQuestRegionOutline()
{
    Canvas canvas(80, 80);
    const Shape niche = RoundedRect(8.0f, 8.0f, 72.0f, 72.0f, 12.0f);
    canvas.Fill([&niche](float x, float y) {
        // Brightest on the niche's edge, fading over 7 pixels each way.
        const float glow = Clamp01(1.0f - std::fabs(niche(x, y)) / 7.0f);
        return WithAlpha(Rgb(255, 246, 210), glow * glow);
    });
    return canvas.TakeImage(Rgb(255, 246, 210));
}

Image DrawQuestNiche()
{
    Canvas canvas(80, 80);
    const Box all = Whole(canvas);
    canvas.Draw(Soft(RoundedRect(2.0f, 4.0f, 78.0f, 80.0f, 17.0f), 2.0f), WithAlpha(kInk, 0.3f), all);
    canvas.Draw(RoundedRect(2.0f, 2.0f, 78.0f, 78.0f, 17.0f),
        [](float x, float y) { return Shade(Marble(x, y, 151u), Light(x, y, 40.0f, 40.0f, 40.0f)); }, all);
    // The recess: the wall's red in shade under its arch, lighter towards
    // its sill.
    canvas.Draw(RoundedRect(8.0f, 8.0f, 72.0f, 72.0f, 12.0f),
        [](float x, float y) {
            const float depth = Clamp01((y - 8.0f) / 64.0f);
            return Shade(Mix(Rgb(70, 30, 24), Rgb(150, 78, 52), depth),
                0.9f + 0.2f * FractalNoise(x / 9.0f, y / 9.0f, 2, 153u));
        },
        all);
    canvas.Draw(Subtract(RoundedRect(8.0f, 8.0f, 72.0f, 72.0f, 12.0f), RoundedRect(8.0f, 16.0f, 72.0f, 80.0f, 12.0f)),
        WithAlpha(kInk, 0.45f), all);
    canvas.Draw(RoundedRect(8.0f, 66.0f, 72.0f, 72.0f, 2.0f),
        [](float x, float y) { return Shade(Marble(x, y, 157u), 0.95f); }, all);
    // A shell carved in the head of the recess: ribs fanning out from a
    // point over the sill's middle, lighter than the shade between them.
    const Shape head = RoundedRect(10.0f, 10.0f, 70.0f, 34.0f, 11.0f);
    canvas.Draw(head,
        [](float x, float y) {
            const float a = Atan2(y - 36.0f, x - 40.0f);
            const float rib = 0.5f + 0.5f * Cos(a * 11.0f);
            return WithAlpha(Mix(Rgb(120, 56, 40), Rgb(214, 150, 110), rib), 0.55f);
        },
        all);
    // A keystone at the top of the frame.
    canvas.Draw(Grow(Polygon({ { 34.0f, 0.5f }, { 46.0f, 0.5f }, { 44.0f, 9.0f }, { 36.0f, 9.0f } }), 0.6f),
        Rgb(128, 122, 112), all);
    canvas.Draw(Polygon({ { 34.0f, 0.5f }, { 46.0f, 0.5f }, { 44.0f, 9.0f }, { 36.0f, 9.0f } }),
        [](float x, float y) { return Shade(Marble(x, y, 159u), 1.05f); }, all);
    return canvas.TakeImage(Rgb(178, 172, 160));
}

const std::vector<std::string>& SceneArtefactFolders()
{
    static const std::vector<std::string> folders = { "Mosaic", "Chest", "Scroll", "Scutum" };
    return folders;
}

} // namespace ContentGen
