#include "tools/contentgen/town_pictures.h"

#include "tools/contentgen/movie_pictures.h"
#include "tools/contentgen/paint.h"
#include "tools/contentgen/repeatable_math.h"

#include <algorithm>
#include <cmath>

namespace ContentGen {

namespace {

void DrawIn(Canvas& canvas, const Shape& shape, Rgba colour)
{
    canvas.Draw(shape, colour, Whole(canvas));
}

// An opaque band from its top colour to its bottom colour, mottled by noise.
Image Band(int w, int h, Rgba top, Rgba bottom, float mottle, uint32_t seed)
{
    Canvas canvas(w, h);
    const float height = static_cast<float>(h);
    canvas.Fill([&](float x, float y) {
        const float noise = FractalNoise(x * 0.02f, y * 0.04f, 3, seed) - 0.5f;
        return Shade(Mix(top, bottom, y / height), 1.0f + mottle * noise);
    });
    return canvas.TakeImage();
}

// The picture with its bottom `rows` rows fading out to clear.
Image FadedFoot(Image image, int rows)
{
    for (int k = 0; k < rows; ++k) {
        const int y = image.height - 1 - k;
        const float keep = (static_cast<float>(k) + 0.5f) / static_cast<float>(rows);
        for (int x = 0; x < image.width; ++x) {
            uint8_t* pixel = image.At(x, y);
            pixel[3] = static_cast<uint8_t>(static_cast<float>(pixel[3]) * keep + 0.5f);
        }
    }
    return image;
}

// A soft round glow of one colour filling the picture.
Image Glow(int w, int h, Rgba colour, float strength)
{
    Canvas canvas(w, h);
    const float hw = static_cast<float>(w) / 2.0f;
    const float hh = static_cast<float>(h) / 2.0f;
    canvas.Fill([&](float x, float y) {
        const float dx = (x - hw) / hw;
        const float dy = (y - hh) / hh;
        const float r = Clamp01(std::sqrt(dx * dx + dy * dy));
        return WithAlpha(colour, strength * (1.0f - r) * (1.0f - r));
    });
    return canvas.TakeImage(colour);
}

// Sunlight broken on the water: short, soft flecks of light of different
// lengths and strengths, tapered at both ends, with dark gaps between them
// so that the light strip laid along the sea reads as glitter, not a line.
// None reaches the picture's sides, so repeats along the strip join unseen.
Image SunGlints(int w, int h)
{
    struct Fleck {
        float x, y, halfLength, halfHeight, strength;
    };
    const Fleck flecks[] = { { 6.0f, 8.5f, 3.5f, 2.2f, 0.8f }, { 17.0f, 7.0f, 5.5f, 2.6f, 1.0f },
        { 27.0f, 9.5f, 2.5f, 1.8f, 0.55f }, { 35.5f, 8.0f, 4.5f, 2.4f, 0.9f }, { 45.0f, 9.0f, 2.0f, 1.6f, 0.45f },
        { 53.0f, 7.5f, 5.0f, 2.5f, 0.85f } };
    Canvas canvas(w, h);
    canvas.Fill([&](float x, float y) {
        float light = 0.0f;
        for (const Fleck& fleck : flecks) {
            const float dx = (x - fleck.x) / fleck.halfLength;
            const float dy = (y - fleck.y) / fleck.halfHeight;
            const float r = Clamp01(std::sqrt(dx * dx + dy * dy));
            light = std::max(light, fleck.strength * (1.0f - r) * (1.0f - r));
        }
        return WithAlpha(Rgb(255, 252, 236), light);
    });
    return canvas.TakeImage(Rgb(255, 252, 236));
}

// The colours of the old town in one weather. Light falls from the right,
// where the sun stands over the open sea: faces turned right are lit and
// lean towards `sun`, faces turned left are shaded and lean towards
// `shadow`.
struct TownLook {
    std::vector<Rgba> plasters; // the houses' walls pick from these
    Rgba roof;
    Rgba rock;
    Rgba marble;
    Rgba shutter;
    Rgba opening; // window and door openings
    Rgba door;
    Rgba dome;
    Rgba green;
    Rgba flower;
    Rgba sun;
    Rgba shadow;
};

Rgba LitFace(const TownLook& look, Rgba c)
{
    return Shade(Mix(c, look.sun, 0.2f), 1.16f);
}

Rgba ShadedFace(const TownLook& look, Rgba c)
{
    return Mix(Shade(c, 0.66f), look.shadow, 0.22f);
}

void DrawPaint(Canvas& canvas, const Shape& shape, const Paint& paint, Box box)
{
    canvas.Draw(shape, paint, Box { box.x0 - 2.0f, box.y0 - 2.0f, box.x1 + 2.0f, box.y1 + 2.0f });
}

void DrawFlat(Canvas& canvas, const Shape& shape, Rgba colour, Box box)
{
    DrawPaint(canvas, shape, [colour](float, float) { return colour; }, box);
}

Shape Rect(float x0, float y0, float x1, float y1)
{
    return RoundedRect(x0, y0, x1, y1, 0.0f);
}

// Rough plaster: the colour mottled a little, darker towards the ground.
Paint Plaster(Rgba colour, float ground, uint32_t seed)
{
    return [=](float x, float y) {
        const float grain = FractalNoise(x * 0.35f, y * 0.35f, 2, seed) - 0.5f;
        const float foot = Clamp01((ground - y) / 9.0f);
        return Shade(colour, 0.98f + 0.12f * grain - 0.14f * (1.0f - foot));
    };
}

// Roof tiles: rows across the slope, each row darker at its lower edge,
// and faint channels along it.
Paint Tiles(Rgba colour, float rowHeight, float slope)
{
    return [=](float x, float y) {
        const float along = y + slope * x;
        const float row = along / rowHeight - std::floor(along / rowHeight);
        const float channel = 0.5f + 0.5f * Sin(x * 2.1f);
        return Shade(colour, 1.04f - 0.22f * row * row - 0.05f * channel);
    };
}

// A soft shadow band under an eave, `depth` rows deep, on the wall below.
void DrawEaveShadow(Canvas& canvas, const TownLook& look, float x0, float x1, float y, float depth)
{
    const Rgba shade = Shade(look.shadow, 0.5f);
    DrawPaint(canvas, Rect(x0, y, x1, y + depth),
        [=](float, float py) { return WithAlpha(shade, 0.42f * (1.0f - Clamp01((py - y) / depth))); },
        Box { x0, y, x1, y + depth });
}

// A window of one of three kinds centred on x with its top at y: a
// shuttered one, an arched one, a small square one under a lintel; each
// with a pale sill.
void DrawWindow(Canvas& canvas, const TownLook& look, int kind, float x, float y, bool shaded)
{
    const Rgba opening = look.opening;
    const Rgba trim = shaded ? ShadedFace(look, look.marble) : look.marble;
    const Box box { x - 4.0f, y - 1.0f, x + 4.0f, y + 7.0f };
    if (kind == 0) {
        const Rgba shutter = shaded ? ShadedFace(look, look.shutter) : look.shutter;
        DrawFlat(canvas, Rect(x - 3.4f, y, x - 1.6f, y + 5.2f), shutter, box);
        DrawFlat(canvas, Rect(x + 1.6f, y, x + 3.4f, y + 5.2f), Shade(shutter, 0.85f), box);
        DrawFlat(canvas, Rect(x - 1.5f, y, x + 1.5f, y + 5.2f), opening, box);
        DrawFlat(canvas, Rect(x - 3.6f, y + 5.2f, x + 3.6f, y + 6.1f), trim, box);
    } else if (kind == 1) {
        const Shape arch = Union(Rect(x - 1.6f, y + 1.6f, x + 1.6f, y + 6.0f), Circle(x, y + 1.6f, 1.6f));
        DrawFlat(canvas, Grow(arch, 0.7f), trim, box);
        DrawFlat(canvas, arch, opening, box);
        DrawFlat(canvas, Rect(x - 2.4f, y + 6.0f, x + 2.4f, y + 6.9f), trim, box);
    } else {
        DrawFlat(canvas, Rect(x - 2.2f, y + 0.4f, x + 2.2f, y + 1.3f), trim, box);
        DrawFlat(canvas, Rect(x - 1.5f, y + 1.3f, x + 1.5f, y + 4.6f), opening, box);
        DrawFlat(canvas, Rect(x - 2.0f, y + 4.6f, x + 2.0f, y + 5.4f), trim, box);
    }
}

// An arched wooden door on the ground at x, in a pale stone frame.
void DrawDoor(Canvas& canvas, const TownLook& look, float x, float ground, float width, float height)
{
    const float half = width / 2.0f;
    const Shape door
        = Union(Rect(x - half, ground - height + half, x + half, ground), Circle(x, ground - height + half, half));
    const Box box { x - half - 2.0f, ground - height - 2.0f, x + half + 2.0f, ground };
    DrawFlat(canvas, Grow(door, 0.9f), look.marble, box);
    DrawPaint(canvas, door,
        [=](float px, float) { return Shade(look.door, 0.8f + 0.3f * Clamp01((px - x + half) / width)); }, box);
    DrawFlat(canvas, Rect(x - 0.25f, ground - height + half, x + 0.25f, ground), Shade(look.door, 0.6f), box);
}

enum class Roof { Gable, Hipped, Flat, Dome, Spire };

// One house of the old town: a front face and, on the side that faces the
// middle of the town, a narrow side face, lit on houses left of the middle
// and shaded on those right of it; its roof; windows on each floor and a
// door or windows on the ground.
struct House {
    float x0 = 0.0f;
    float x1 = 0.0f;
    float top = 0.0f;
    float ground = 0.0f;
    Rgba wall;
    Roof roof = Roof::Gable;
    int windows = 0;
    bool sideRight = true; // the side face is on the right (and lit)
    bool door = true;
    float doorAt = 0.5f; // along the front face, 0..1
    bool balcony = false;
    bool plant = false;
    uint32_t seed = 1;
};

void DrawHouse(Canvas& canvas, const TownLook& look, const House& house)
{
    const float width = house.x1 - house.x0;
    const float side = std::clamp(std::round(width * 0.2f), 3.0f, 7.0f);
    const float fx0 = house.sideRight ? house.x0 : house.x0 + side;
    const float fx1 = house.sideRight ? house.x1 - side : house.x1;
    const float sx0 = house.sideRight ? fx1 : house.x0;
    const float sx1 = house.sideRight ? house.x1 : fx0;
    const float front = fx1 - fx0;
    const float top = house.top;
    const float ground = house.ground;
    const float dir = house.sideRight ? 1.0f : -1.0f;
    const Box body { house.x0, top, house.x1, ground };
    const Rgba sideWall = house.sideRight ? LitFace(look, house.wall) : ShadedFace(look, house.wall);
    const Rgba roofLit = LitFace(look, look.roof);
    const Rgba roofShade = ShadedFace(look, look.roof);

    DrawPaint(canvas, Rect(fx0, top, fx1, ground), Plaster(house.wall, ground, house.seed), body);
    DrawPaint(canvas, Rect(sx0, top, sx1, ground), Plaster(sideWall, ground, house.seed + 1), body);
    // The corner where the front turns away, a crisp darker line.
    const float corner = house.sideRight ? fx1 : fx0;
    DrawFlat(canvas, Rect(corner - 0.35f, top, corner + 0.35f, ground), Shade(house.wall, 0.72f), body);

    // The roof, from the eave line `top` up.
    const float over = 1.6f;
    float eaveShadow = 3.0f;
    switch (house.roof) {
    case Roof::Gable:
    case Roof::Spire: {
        // The ridge runs back from the gable on the front: the gable is
        // wall, edged by the roof's verges; the slope over the side face
        // recedes from the verge on that side.
        const float rise = house.roof == Roof::Spire ? front * 0.9f : std::clamp(front * 0.36f, 5.0f, 11.0f);
        const float apex = (fx0 + fx1) / 2.0f;
        const Box roofBox { house.x0 - over, top - rise - 1.0f, house.x1 + over, top + 1.0f };
        const float sideCorner = house.sideRight ? fx1 + over : fx0 - over;
        const float outer = house.sideRight ? house.x1 + over * 0.5f : house.x0 - over * 0.5f;
        if (house.roof == Roof::Spire) {
            // A pyramid: two faces of tiles, the one over the side face lit
            // or shaded, meeting at the point.
            DrawPaint(canvas, Polygon({ { fx0 - over, top + 0.8f }, { apex + dir * side * 0.5f, top - rise }, { fx1 + over, top + 0.8f } }),
                Tiles(look.roof, 2.2f, 0.0f), roofBox);
            DrawPaint(canvas, Polygon({ { sideCorner, top + 0.8f }, { apex + dir * side * 0.5f, top - rise }, { outer, top + 0.8f } }),
                Tiles(house.sideRight ? roofLit : roofShade, 2.2f, 0.0f), roofBox);
            break;
        }
        DrawPaint(canvas,
            Polygon({ { apex, top - rise }, { apex + dir * side, top - rise - 0.3f }, { outer, top + 0.8f }, { sideCorner, top + 0.8f } }),
            Tiles(house.sideRight ? roofLit : roofShade, 2.0f, -dir * rise / (front / 2.0f)), roofBox);
        DrawPaint(canvas, Polygon({ { fx0, top + 0.5f }, { apex, top - rise + 0.8f }, { fx1, top + 0.5f } }),
            Plaster(house.wall, ground, house.seed), roofBox);
        DrawFlat(canvas, Capsule(fx0 - over, top + 0.6f, apex, top - rise, 1.0f), roofShade, roofBox);
        DrawFlat(canvas, Capsule(apex, top - rise, fx1 + over, top + 0.6f, 1.0f), roofLit, roofBox);
        // A round vent in a gable big enough for one.
        if (rise > 7.0f) {
            DrawFlat(canvas, Circle(apex, top - rise * 0.38f, 1.3f), look.opening, roofBox);
        }
        eaveShadow = 0.0f;
        break;
    }
    case Roof::Hipped: {
        // The ridge runs along the front: a slope of tiles facing the sea,
        // and the hip over the side face lit or shaded.
        const float rise = std::clamp(width * 0.26f, 4.0f, 9.0f);
        const float hip = rise * 1.1f;
        const Box roofBox { house.x0 - over - 1.0f, top - rise - 1.0f, house.x1 + over + 1.0f, top + 1.0f };
        const float ridgeEnd = house.sideRight ? fx1 - hip + side : fx0 + hip - side;
        DrawPaint(canvas,
            Polygon({ { house.sideRight ? fx1 + over : fx0 - over, top + 0.8f },
                { house.sideRight ? house.x1 + over : house.x0 - over, top + 0.8f }, { ridgeEnd, top - rise } }),
            Tiles(house.sideRight ? roofLit : roofShade, 2.0f, 0.0f), roofBox);
        DrawPaint(canvas,
            Polygon({ { fx0 - over, top + 0.8f }, { fx1 + over, top + 0.8f }, { fx1 - hip + (house.sideRight ? side : 0.0f), top - rise },
                { fx0 + hip - (house.sideRight ? 0.0f : side), top - rise } }),
            Tiles(look.roof, 2.0f, 0.0f), roofBox);
        DrawFlat(canvas, Rect(fx0 - over, top + 0.2f, fx1 + over, top + 1.0f), Shade(look.roof, 0.7f), roofBox);
        break;
    }
    case Roof::Flat:
    case Roof::Dome: {
        // A parapet with a lit coping, and on some a dome on a drum.
        const Box roofBox { house.x0 - 1.0f, top - 12.0f, house.x1 + 1.0f, top + 1.0f };
        DrawFlat(canvas, Rect(house.x0 - 0.6f, top - 1.6f, house.x1 + 0.6f, top), LitFace(look, house.wall), roofBox);
        DrawFlat(canvas, Rect(house.x0 - 0.6f, top, house.x1 + 0.6f, top + 0.8f), Shade(house.wall, 0.75f), roofBox);
        if (house.roof == Roof::Dome) {
            const float cx = (fx0 + fx1) / 2.0f;
            const float r = std::min(front * 0.3f, 7.0f);
            DrawFlat(canvas, Rect(cx - r * 0.8f, top - 3.0f, cx + r * 0.8f, top - 1.0f), house.wall, roofBox);
            DrawPaint(canvas, Subtract(Circle(cx, top - 3.0f, r), Rect(cx - r - 1.0f, top - 3.0f, cx + r + 1.0f, top + 2.0f)),
                [=](float px, float py) {
                    const float lit = Clamp01(0.5f + 0.5f * (px - cx) / r - 0.3f * (py - top + 3.0f) / r);
                    return Mix(ShadedFace(look, look.dome), LitFace(look, look.dome), lit);
                },
                roofBox);
            DrawFlat(canvas, Capsule(cx, top - 3.0f - r, cx, top - 4.5f - r, 0.5f), look.marble, roofBox);
        }
        eaveShadow = 2.0f;
        break;
    }
    }
    if (eaveShadow > 0.0f) {
        DrawEaveShadow(canvas, look, house.x0, house.x1, top + 0.8f, eaveShadow);
    }

    // Windows on every floor of the front, the ground floor's under a pale
    // string course; a side face broad enough has a small one too. Some
    // houses have a balcony on their first floor and a climbing plant in
    // flower by the door.
    const float storey = 14.0f;
    const int columns = std::max(1, static_cast<int>((front - 2.0f) / 10.0f));
    const float spacing = front / static_cast<float>(columns);
    const float course = ground - 16.0f;
    const Box wallBox { house.x0 - 2.0f, top, house.x1 + 2.0f, ground };
    float lowest = -1.0f;
    for (float y = top + 4.5f; y + 6.0f <= course - 2.0f; y += storey) {
        for (int c = 0; c < columns; ++c) {
            DrawWindow(canvas, look, house.windows, fx0 + spacing * (static_cast<float>(c) + 0.5f), y, false);
        }
        if (side >= 6.0f) {
            DrawWindow(canvas, look, 2, (sx0 + sx1) / 2.0f, y, !house.sideRight);
        }
        lowest = y;
    }
    if (course > top + 8.0f) {
        DrawFlat(canvas, Rect(fx0, course, fx1, course + 1.0f), Shade(house.wall, 1.06f), wallBox);
        DrawFlat(canvas, Rect(sx0, course, sx1, course + 1.0f), Shade(sideWall, 1.06f), wallBox);
        DrawFlat(canvas, Rect(fx0, course + 1.0f, fx1, course + 1.6f), Shade(house.wall, 0.8f), wallBox);
    }
    if (house.balcony && lowest > 0.0f) {
        const float y = lowest + 6.4f;
        const float b0 = fx0 + 2.0f;
        const float b1 = fx1 - 2.0f;
        const Rgba iron = Shade(look.opening, 0.9f);
        DrawFlat(canvas, Rect(b0 - 1.0f, y, b1 + 1.0f, y + 1.2f), look.marble, wallBox);
        DrawEaveShadow(canvas, look, b0, b1, y + 1.2f, 1.5f);
        DrawFlat(canvas, Rect(b0, y - 3.4f, b1, y - 2.8f), iron, wallBox);
        for (float x = b0 + 0.6f; x < b1; x += 1.6f) {
            DrawFlat(canvas, Rect(x, y - 3.0f, x + 0.5f, y), WithAlpha(iron, 0.8f), wallBox);
        }
    }
    const float doorX = fx0 + front * house.doorAt;
    if (house.door) {
        DrawDoor(canvas, look, doorX, ground - 3.6f, std::min(5.5f, front * 0.32f), 9.5f);
    }
    for (int c = 0; c < columns; ++c) {
        const float x = fx0 + spacing * (static_cast<float>(c) + 0.5f);
        if (!house.door || std::fabs(x - doorX) > 6.0f) {
            DrawWindow(canvas, look, 2, x, ground - 12.5f, false);
        }
    }
    if (house.plant) {
        Random leaves(house.seed);
        const float x = house.door ? doorX + (house.doorAt < 0.5f ? 4.5f : -4.5f) : (fx0 + fx1) / 2.0f;
        for (int k = 0; k < 16; ++k) {
            const float px = x + leaves.Range(-2.5f, 2.5f);
            const float py = ground - 4.0f - leaves.Range(0.0f, 14.0f);
            const bool flower = leaves.Uniform() < 0.45f;
            DrawFlat(canvas, Circle(px, py, flower ? 0.9f : 1.2f),
                flower ? look.flower : Shade(look.green, leaves.Range(0.8f, 1.2f)), wallBox);
        }
    }
}

// The temple on the hill's top: three steps, a dark hall behind six
// columns lit from the right, an architrave, a frieze of triglyphs, and a
// pediment under a tiled edge with a shield in its field; the flagpole
// stands on the pediment's top, its tip on the picture's first row.
void DrawTemple(Canvas& canvas, const TownLook& look, float cx)
{
    const Box all { cx - 45.0f, 0.0f, cx + 45.0f, 66.0f };
    const Rgba marble = look.marble;
    const Rgba shaded = ShadedFace(look, marble);
    // The steps, each a lit tread over a riser.
    const float steps[3][3] = { { 33.0f, 55.5f, 58.5f }, { 35.5f, 58.5f, 61.5f }, { 38.0f, 61.5f, 64.5f } };
    for (const auto& step : steps) {
        DrawPaint(canvas, Rect(cx - step[0], step[1], cx + step[0], step[2]),
            [=](float x, float y) {
                const float tread = y < step[1] + 0.9f ? 1.1f : 0.9f;
                return Shade(Mix(shaded, marble, 0.5f + 0.5f * (x - cx + step[0]) / (2.0f * step[0])), tread);
            },
            all);
    }
    // The hall behind the columns, darkest under the roof, a doorway in it.
    DrawPaint(canvas, Rect(cx - 30.0f, 35.0f, cx + 30.0f, 55.5f),
        [=](float, float y) { return Mix(Shade(look.shadow, 0.35f), ShadedFace(look, shaded), Clamp01((y - 35.0f) / 24.0f)); },
        all);
    DrawFlat(canvas, Rect(cx - 5.0f, 41.0f, cx + 5.0f, 55.5f), Shade(look.shadow, 0.22f), all);
    // The columns: round shafts lit from the right, with capitals and
    // bases.
    for (int column = 0; column < 6; ++column) {
        const float x = cx - 27.0f + 10.8f * static_cast<float>(column);
        DrawPaint(canvas, Rect(x - 2.4f, 37.0f, x + 2.4f, 55.5f),
            [=](float px, float) {
                const float u = Clamp01((px - x + 2.4f) / 4.8f);
                const float flute = 0.04f * Sin(u * 14.0f);
                return Shade(Mix(shaded, LitFace(look, marble), u * u * (3.0f - 2.0f * u)), 1.0f - flute);
            },
            all);
        DrawFlat(canvas, Rect(x - 3.5f, 35.0f, x + 3.5f, 37.2f), marble, all);
        DrawFlat(canvas, Rect(x - 3.5f, 36.6f, x + 3.5f, 37.2f), shaded, all);
        DrawFlat(canvas, Rect(x - 3.2f, 54.3f, x + 3.2f, 55.6f), marble, all);
    }
    // The architrave, the frieze with its triglyphs and the cornice.
    DrawFlat(canvas, Rect(cx - 34.0f, 31.0f, cx + 34.0f, 35.0f), marble, all);
    DrawFlat(canvas, Rect(cx - 34.0f, 34.2f, cx + 34.0f, 35.0f), shaded, all);
    DrawFlat(canvas, Rect(cx - 34.0f, 27.2f, cx + 34.0f, 31.0f), Shade(marble, 0.94f), all);
    for (float x = cx - 32.4f; x < cx + 33.0f; x += 5.4f) {
        DrawFlat(canvas, Rect(x - 1.0f, 27.6f, x + 1.0f, 30.6f), shaded, all);
    }
    DrawFlat(canvas, Rect(cx - 37.0f, 25.2f, cx + 37.0f, 27.4f), LitFace(look, marble), all);
    DrawFlat(canvas, Rect(cx - 37.0f, 26.8f, cx + 37.0f, 27.4f), shaded, all);
    // The pediment: a shaded field inside a lit frame, a shield in it, a
    // line of roof tiles along its slopes and ornaments on its corners.
    DrawFlat(canvas, Polygon({ { cx - 37.0f, 25.4f }, { cx, 12.5f }, { cx + 37.0f, 25.4f } }), marble, all);
    DrawFlat(canvas, Polygon({ { cx - 30.0f, 24.6f }, { cx, 15.2f }, { cx + 30.0f, 24.6f } }), shaded, all);
    DrawPaint(canvas, Circle(cx, 21.0f, 2.4f),
        [=](float x, float) { return Mix(marble, LitFace(look, marble), Clamp01((x - cx + 2.4f) / 4.8f)); }, all);
    DrawFlat(canvas, Capsule(cx - 38.0f, 25.0f, cx, 11.8f, 0.8f), ShadedFace(look, look.roof), all);
    DrawFlat(canvas, Capsule(cx, 11.8f, cx + 38.0f, 25.0f, 0.8f), LitFace(look, look.roof), all);
    for (const float x : { cx - 37.5f, cx + 37.5f }) {
        DrawFlat(canvas, Polygon({ { x - 1.6f, 25.2f }, { x, 21.8f }, { x + 1.6f, 25.2f } }), marble, all);
    }
    DrawFlat(canvas, Capsule(cx, 13.5f, cx, 1.0f, 1.0f), Rgb(70, 50, 36), all);
    DrawFlat(canvas, Circle(cx, 1.4f, 1.2f), Rgb(236, 190, 80), all);
}

// The hill the temple stands on: rock lit from the right, with bushes,
// cypresses and a path of steps climbing from the quay to the temple.
void DrawHill(Canvas& canvas, const TownLook& look, float cx, float quay, uint32_t seed)
{
    const Box box { cx - 80.0f, 50.0f, cx + 80.0f, quay };
    DrawPaint(canvas, Polygon({ { cx - 75.0f, quay }, { cx - 38.0f, 62.0f }, { cx + 38.0f, 62.0f }, { cx + 75.0f, quay } }),
        [=](float x, float y) {
            const float stone = FractalNoise(x * 0.09f, y * 0.16f, 3, seed);
            const float grass = Clamp01((FractalNoise(x * 0.05f, y * 0.07f, 3, seed + 9) - 0.42f) * 4.0f);
            const Rgba ground = Mix(look.rock, Mix(look.green, look.rock, 0.35f), grass);
            const float side = std::clamp((x - cx) / 60.0f, -1.0f, 1.0f);
            const Rgba lit = Mix(ShadedFace(look, ground), LitFace(look, ground), 0.5f + 0.5f * side);
            return Shade(lit, 0.82f + 0.32f * stone);
        },
        box);
    // The path: a band of pale steps from the temple's right down the hill.
    DrawPaint(canvas, Capsule(cx + 18.0f, 64.0f, cx + 52.0f, 104.0f, 2.4f),
        [=](float x, float y) { return Shade(look.marble, 0.86f + 0.1f * Sin((x + y) * 2.2f)); }, box);
    Random random(seed);
    const Rgba green = look.green;
    for (int bush = 0; bush < 14; ++bush) {
        const float y = random.Range(66.0f, 100.0f);
        const float reach = 38.0f + (y - 62.0f) * 37.0f / (quay - 62.0f) - 4.0f;
        const float x = cx + (random.Uniform() < 0.5f ? -1.0f : 1.0f) * random.Range(30.0f, reach);
        const float r = random.Range(1.8f, 3.2f);
        DrawPaint(canvas, Circle(x, y, r),
            [=](float px, float py) {
                return Shade(green, 0.75f + 0.45f * Clamp01(0.5f + 0.5f * (px - x) / r - 0.3f * (py - y) / r));
            },
            box);
    }
    // Cypresses beside the temple: tall dark flames, lit on their right.
    const float cypresses[4][3] = { { -46.0f, 40.0f, 2.6f }, { -52.0f, 46.0f, 2.2f }, { 45.0f, 42.0f, 2.6f }, { 51.5f, 50.0f, 2.0f } };
    for (const auto& tree : cypresses) {
        const float x = cx + tree[0];
        const float tip = tree[1];
        const float r = tree[2];
        const float foot = 86.0f;
        const Shape shape = Union(Capsule(x, tip + 3.0f * r, x, foot - r, r),
            Polygon({ { x - r * 0.8f, tip + 3.5f * r }, { x, tip }, { x + r * 0.8f, tip + 3.5f * r } }));
        DrawPaint(canvas, shape,
            [=](float px, float py) {
                const float lit = Clamp01(0.5f + 0.5f * (px - x) / r);
                const float leaf = FractalNoise(px * 0.5f, py * 0.5f, 2, seed + 5) - 0.5f;
                return Shade(Mix(Shade(green, 0.6f), green, lit), 0.9f + 0.3f * leaf);
            },
            Box { x - r - 1.0f, tip - 1.0f, x + r + 1.0f, foot });
    }
}

// The old town's plane, kOldTownWidth x kOldTownHeight: a row of houses
// standing on row kOldTownQuay round a hill in the middle, which carries the
// temple and its flagpole; below the quay the picture is clear, for the sea
// and the town's reflection (OldTownReflection). The scene's data stands the
// town so that the temple lies under the light of "#TownCenterBig" and its
// flag on the pole's top (MenuEffectOld.xml).
constexpr int kOldTownWidth = 400;
constexpr int kOldTownHeight = 210;
constexpr float kOldTownQuay = 140.0f;

Image OldTown(const TownLook& look, uint32_t seed)
{
    Canvas canvas(kOldTownWidth, kOldTownHeight);
    const float quay = kOldTownQuay;
    const float cx = static_cast<float>(kOldTownWidth) / 2.0f;
    DrawHill(canvas, look, cx, quay, seed + 40);
    DrawTemple(canvas, look, cx);
    // The houses, lower in front of the hill, where they leave the temple
    // standing clear. Their places and heights come from one generator and
    // their looks from another, so that a change of looks moves no house.
    Random random(seed);
    Random looks(seed * 31u + 7u);
    std::vector<House> houses;
    for (float x = 4.0f; x < static_cast<float>(kOldTownWidth) - 20.0f;) {
        const float width = random.Range(18.0f, 40.0f);
        const bool beforeHill = x + width > cx - 60.0f && x < cx + 60.0f;
        const float tall = beforeHill ? random.Range(0.25f, 0.4f) : random.Range(0.35f, 0.7f);
        House house;
        house.x0 = x;
        house.x1 = x + width;
        house.top = quay - tall * quay;
        house.ground = quay;
        const float tint = random.Uniform();
        // The fronts face the sea across the light: a little darker than
        // the lit side faces.
        house.wall = Shade(Mix(look.plasters[static_cast<size_t>(looks.Next() % look.plasters.size())], look.roof, tint * 0.1f), 0.94f);
        const float pick = looks.Uniform();
        if (width < 24.0f && tall > 0.5f) {
            house.roof = Roof::Spire;
        } else if (pick < 0.48f) {
            house.roof = Roof::Hipped;
        } else if (pick < 0.82f) {
            house.roof = Roof::Gable;
        } else if (pick < 0.9f || width < 26.0f) {
            house.roof = Roof::Flat;
        } else {
            house.roof = Roof::Dome;
        }
        house.windows = static_cast<int>(looks.Next() % 3u);
        house.sideRight = x + width / 2.0f < cx;
        house.door = looks.Uniform() < 0.75f;
        house.doorAt = looks.Range(0.3f, 0.7f);
        house.balcony = looks.Uniform() < 0.4f;
        house.plant = looks.Uniform() < 0.35f;
        house.seed = looks.Next();
        houses.push_back(house);
        x += width + random.Range(2.0f, 8.0f);
    }
    // The houses facing the middle overlap towards it: draw from the ends
    // inwards, so that each one's side face shows.
    std::stable_sort(houses.begin(), houses.end(), [cx](const House& a, const House& b) {
        return std::fabs((a.x0 + a.x1) / 2.0f - cx) > std::fabs((b.x0 + b.x1) / 2.0f - cx);
    });
    for (const House& house : houses) {
        DrawHouse(canvas, look, house);
    }
    // The quay the houses stand on: dressed stone with a lit edge.
    const Rgba stone = Shade(look.rock, 0.85f);
    DrawPaint(canvas, Rect(0.0f, quay - 4.0f, static_cast<float>(kOldTownWidth), quay),
        [=](float x, float y) {
            if (y < quay - 3.2f) {
                return LitFace(look, stone);
            }
            const float joint = x / 9.0f - std::floor(x / 9.0f);
            return Shade(stone, joint < 0.1f ? 0.7f : 0.95f - 0.1f * (y - quay + 3.2f) / 3.2f);
        },
        Box { 0.0f, quay - 4.0f, static_cast<float>(kOldTownWidth), quay });
    // The quay's ends: the right one runs out past the last house into a
    // pier head, a raised block of the same stone with a lamp on a post;
    // both ends show a face turned from the light rather than stopping
    // short like a cut picture.
    const float w = static_cast<float>(kOldTownWidth);
    const float head = w - 15.0f;
    DrawPaint(canvas, RoundedRect(head, quay - 9.0f, w - 1.0f, quay + 3.0f, 2.5f),
        [=](float x, float y) {
            if (y < quay - 7.8f) {
                return LitFace(look, stone);
            }
            const float course = std::fmod(y - quay + 9.0f, 3.6f) < 0.5f ? 0.72f : 0.92f;
            return Shade(stone, x > w - 4.0f ? 0.7f * course : course);
        },
        Box { head, quay - 9.0f, w - 1.0f, quay - 2.0f });
    const float post = head + 7.0f;
    DrawFlat(canvas, Rect(post - 0.8f, quay - 26.0f, post + 0.8f, quay - 9.0f), look.opening, Box { post - 1.0f, quay - 26.0f, post + 1.0f, quay - 9.0f });
    DrawFlat(canvas, RoundedRect(post - 2.4f, quay - 31.0f, post + 2.4f, quay - 25.0f, 1.2f), look.opening,
        Box { post - 2.5f, quay - 31.0f, post + 2.5f, quay - 25.0f });
    DrawFlat(canvas, RoundedRect(post - 1.4f, quay - 30.0f, post + 1.4f, quay - 26.0f, 0.8f), Mix(look.sun, look.marble, 0.3f),
        Box { post - 1.5f, quay - 30.0f, post + 1.5f, quay - 26.0f });
    DrawFlat(canvas, Rect(0.0f, quay - 4.0f, 2.0f, quay), Shade(stone, 0.66f), Box { 0.0f, quay - 4.0f, 2.0f, quay });
    return canvas.TakeImage(look.plasters.front());
}

// The far shore along the horizon, opaque: the band of air from `ground`,
// and on it two rows of the town's outskirts, each a crowd of different
// silhouettes (houses with gables, flat roofs and domes, towers, cypresses
// and round trees), lit from the right and hazed by the distance, the
// farther row the more; mist lies along the water. None is higher than
// about four fifths of the picture, so that the sky laid over its top cuts
// no roof.
Image FarShore(int w, int h, const Paint& ground, uint32_t seed)
{
    Canvas canvas(w, h);
    canvas.Fill(ground);
    const float bottom = static_cast<float>(h);
    const Rgba walls[3] = { Rgb(214, 204, 186), Rgb(214, 190, 150), Rgb(206, 176, 160) };
    const Rgba wall = walls[0];
    const Rgba roof = Rgb(172, 100, 80);
    const Rgba tree = Rgb(64, 92, 74);
    const Rgba window = Rgb(60, 66, 80);
    struct Row {
        float haze, low, high;
        uint32_t seed;
    };
    // A hill behind the shore, bluest of all.
    DrawPaint(canvas, [&](float x, float y) {
        const float ridge = bottom * (0.4f + 0.22f * FractalNoise(x * 0.006f, 0.5f, 3, seed + 7));
        return (bottom - ridge) - y;
    }, [&](float x, float y) {
        const float shade = FractalNoise(x * 0.03f, y * 0.05f, 2, seed + 8);
        return Mix(Shade(Rgb(104, 128, 118), 0.9f + 0.2f * shade), ground(x, y), 0.72f);
    }, Box { 0.0f, 0.0f, static_cast<float>(w), bottom });
    const Row rows[2] = { { 0.6f, 0.2f, 0.42f, seed }, { 0.42f, 0.12f, 0.3f, seed + 1 } };
    for (const Row& row : rows) {
        Random random(row.seed);
        // A colour lit by k, hazed towards the air behind it.
        const auto tone = [&](Rgba c, float k, float px, float py) { return Mix(Shade(c, k), ground(px, py), row.haze); };
        for (float x = -6.0f; x < static_cast<float>(w);) {
            const float width = random.Range(12.0f, 32.0f);
            const float top = bottom - random.Range(row.low, row.high) * bottom;
            const float kind = random.Uniform();
            const float x1 = x + width;
            const float mid = (x + x1) / 2.0f;
            const Box box { x - 3.0f, top - 40.0f, x1 + 3.0f, bottom };
            if (kind < 0.2f) {
                // A cypress, or a round tree.
                const Shape shape = kind < 0.1f
                    ? Union(Capsule(mid, top + 6.0f, mid, bottom, 2.6f),
                        Polygon({ { mid - 2.2f, top + 7.0f }, { mid, top - 2.0f }, { mid + 2.2f, top + 7.0f } }))
                    : Union(Circle(mid, top + 6.0f, 6.0f), Circle(mid + 4.0f, top + 9.0f, 5.0f));
                DrawPaint(canvas, shape, [&](float px, float py) { return tone(tree, px > mid + 1.0f ? 1.2f : 0.9f, px, py); },
                    box);
                x += width * 0.6f;
                continue;
            }
            const Rgba face = walls[random.Next() % 3u];
            const float lit = x1 - std::max(2.0f, width * 0.25f);
            DrawPaint(canvas, Rect(x, top, x1, bottom),
                [&](float px, float py) { return tone(face, px > lit ? 1.1f : 0.74f, px, py); }, box);
            const auto roofPaint = [&](float px, float py) { return tone(roof, px > mid ? 1.05f : 0.8f, px, py); };
            if (kind < 0.58f) {
                // A gable.
                DrawPaint(canvas, Polygon({ { x - 1.5f, top + 0.5f }, { mid, top - width * 0.3f }, { x1 + 1.5f, top + 0.5f } }),
                    roofPaint, box);
            } else if (kind < 0.68f) {
                // A dome on a flat roof.
                const float r = width * 0.28f;
                DrawPaint(canvas, Subtract(Circle(mid, top, r), Rect(mid - r - 1.0f, top, mid + r + 1.0f, top + r + 1.0f)),
                    [&](float px, float py) { return tone(wall, px > mid ? 1.1f : 0.8f, px, py); }, box);
            } else if (kind < 0.8f && width < 22.0f) {
                // A tower with a pointed roof.
                const float tower = random.Range(10.0f, 18.0f);
                DrawPaint(canvas, Rect(x + 2.0f, top - tower, x1 - 2.0f, top),
                    [&](float px, float py) { return tone(face, px > lit - 2.0f ? 1.08f : 0.78f, px, py); }, box);
                DrawPaint(canvas,
                    Polygon({ { x + 1.0f, top - tower + 0.5f }, { mid, top - tower - width * 0.7f }, { x1 - 1.0f, top - tower + 0.5f } }),
                    roofPaint, box);
            }
            // Flat roofs keep their plain line. The nearer row has a few
            // dark windows.
            if (row.haze < 0.5f) {
                for (float wy = top + 5.0f; wy + 4.0f < bottom - 8.0f; wy += 9.0f) {
                    for (float wx = x + 3.0f; wx + 2.0f < x1 - 2.0f; wx += 6.0f) {
                        if (random.Uniform() < 0.5f) {
                            DrawPaint(canvas, Rect(wx, wy, wx + 1.6f, wy + 2.6f),
                                [&](float px, float py) { return tone(window, 1.0f, px, py); }, box);
                        }
                    }
                }
            }
            x += width + random.Range(-3.0f, 4.0f);
        }
    }
    // Mist along the water.
    const int mist = h / 6;
    for (int y = h - mist; y < h; ++y) {
        const float k = static_cast<float>(y - (h - mist)) / static_cast<float>(mist);
        for (int x = 0; x < w; ++x) {
            canvas.Blend(x, y, Shade(ground(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 1.06f), 0.55f * k);
        }
    }
    return canvas.TakeImage();
}

// The town's reflection in the sea, in the town's own frame: clear down to
// the quay, then the town upside down, rippled, tinted by the water and
// fading with depth. Drawn translucent under the town.
Image OldTownReflection(const Image& town)
{
    Canvas canvas(town.width, town.height);
    const int quay = static_cast<int>(kOldTownQuay);
    const Rgba water = Rgb(40, 90, 130);
    for (int y = quay; y < town.height; ++y) {
        const int depth = y - quay;
        const int source = quay - 1 - depth;
        if (source < 0) {
            break;
        }
        const float fade = 1.0f - static_cast<float>(depth) / static_cast<float>(town.height - quay);
        const int ripple = static_cast<int>(std::lround(1.2f * Sin(static_cast<float>(depth) * 0.45f)));
        for (int x = 0; x < town.width; ++x) {
            // Towards the picture's ends the image thins out into the open
            // water, which shows no seam where the reflection stops; a
            // trace of it still lies under the quay's very ends.
            const float edge = static_cast<float>(std::min(x, town.width - 1 - x)) / 56.0f;
            const float thin = edge >= 1.0f ? 1.0f : 0.12f + 0.88f * edge * edge * (3.0f - 2.0f * edge);
            const int sx = std::clamp(x + ripple, 0, town.width - 1);
            const uint8_t* p = town.At(sx, source);
            if (p[3] == 0) {
                continue;
            }
            const Rgba c = Rgb(p[0], p[1], p[2]);
            canvas.Blend(x, y, Mix(c, water, 0.5f), 0.6f * fade * thin * static_cast<float>(p[3]) / 255.0f);
        }
    }
    return canvas.TakeImage(water);
}

// A boat's reflection: the boat upside down, tinted by the water, broken
// by the same small ripples as the town's and fading away from its keel,
// which lies along the top row.
Image BoatReflection(const Image& boat)
{
    Canvas canvas(boat.width, boat.height);
    const Rgba water = Rgb(40, 84, 120);
    for (int y = 0; y < boat.height; ++y) {
        const int source = boat.height - 1 - y;
        const float fade = 1.0f - static_cast<float>(y) / static_cast<float>(boat.height);
        const int ripple = static_cast<int>(std::lround(1.2f * Sin(static_cast<float>(y) * 0.9f)));
        for (int x = 0; x < boat.width; ++x) {
            const uint8_t* p = boat.At(std::clamp(x + ripple, 0, boat.width - 1), source);
            if (p[3] == 0) {
                continue;
            }
            canvas.Blend(x, y, Mix(Rgb(p[0], p[1], p[2]), water, 0.4f),
                0.75f * fade * static_cast<float>(p[3]) / 255.0f);
        }
    }
    return canvas.TakeImage(water);
}

// The gods' light over the town's temple: a warm glow from the middle of the
// picture's foot, where the temple stands, with soft rays fanning upwards,
// clear at every edge. The scene draws it at half size over the town.
Image GodsLight(int w, int h)
{
    Canvas canvas(w, h);
    const float cx = static_cast<float>(w) / 2.0f;
    const float fh = static_cast<float>(h);
    canvas.Fill([=](float x, float y) {
        const float dx = (x - cx) / cx;
        const float dy = (fh - y) / fh;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float glow = Clamp01(1.0f - r) * Clamp01(1.0f - r);
        const float angle = std::atan2(dx, dy);
        const float rays = 0.6f + 0.4f * Sin(angle * 9.0f);
        // Fades out towards the foot too, so no edge of the picture shows.
        const float foot = Clamp01((fh - y) / 24.0f);
        return WithAlpha(Rgb(255, 226, 150), 0.55f * glow * rays * foot);
    });
    return canvas.TakeImage(Rgb(255, 226, 150));
}

// The temple's flag, 24 x 14: red cloth with a gold stripe along its
// middle and a narrow hem at the hoist, where it hangs on the pole.
Image Pennant()
{
    Canvas canvas(24, 14);
    canvas.Fill([](float x, float y) {
        if (x < 2.0f) {
            return Rgb(236, 214, 170);
        }
        if (y > 5.5f && y < 8.5f) {
            return Rgb(236, 190, 80);
        }
        return Shade(Rgb(200, 44, 36), 1.05f - 0.15f * y / 14.0f);
    });
    return canvas.TakeImage();
}

// A shape of one colour with a soft alpha, on clear ground.
Image Figure(int w, int h, const Shape& shape, Rgba colour)
{
    Canvas canvas(w, h);
    DrawIn(canvas, shape, colour);
    return canvas.TakeImage(colour);
}

// A rock wall along the left of the dive, its right edge ragged.
Image Rock(int w, int h, uint32_t seed)
{
    Canvas canvas(w, h);
    const float width = static_cast<float>(w);
    canvas.Fill([&](float x, float y) {
        const float edge = width * (0.75f + 0.25f * FractalNoise(0.0f, y * 0.03f, 3, seed));
        const float stone = FractalNoise(x * 0.05f, y * 0.05f, 3, seed + 1);
        return WithAlpha(Shade(Rgb(70, 80, 90), 0.6f + 0.6f * stone), x < edge ? 1.0f : 0.0f);
    });
    return canvas.TakeImage(Rgb(70, 80, 90));
}

} // namespace

std::vector<NamedPicture> DrawOldMenuScene()
{
    std::vector<NamedPicture> pictures;
    const auto add = [&pictures](const char* file, Image image) { pictures.push_back({ file, std::move(image) }); };
    // The upper view: sea, horizon and sky, and their storm looks.
    add("old_sea.png", Band(800, 320, Rgb(90, 150, 190), Rgb(20, 60, 110), 0.2f, 11));
    // In a storm the scene darkens the horizon to a deep slate blue; the
    // storm's sea and sky darken towards it, so that no band of it shows
    // between them.
    add("old_sea_storm.png", Band(800, 320, Rgb(38, 44, 60), Rgb(20, 26, 34), 0.3f, 12));
    // The horizon lies between the sky's lower edge and the sea's upper
    // one and closes the gap between them: nothing under the scene shows.
    add("old_horizon.png", FarShore(800, 100, [](float, float y) {
        return Mix(Rgb(180, 210, 240), Rgb(90, 150, 190), y / 100.0f);
    }, 13));
    // The skies reach past the screen's top edge, where the filtering would
    // blend their first row with the texture's empty margin and let what
    // lies under the scene show; the calm sky's foot fades out over the
    // horizon's sky, of its own colour there, so that no seam shows.
    add("old_sky.png", FadedFoot(Band(800, 212, Rgb(70, 120, 200), Rgb(180, 210, 240), 0.1f, 14), 8));
    add("old_sky_storm.png", Band(800, 238, Rgb(56, 60, 72), Rgb(34, 38, 56), 0.4f, 15));
    add("old_smoke.png", Glow(64, 64, Rgb(200, 200, 200), 0.7f));
    add("old_sky_ray.png", Glow(32, 128, Rgb(255, 240, 160), 0.8f));
    add("old_town_centre.png", GodsLight(512, 256));
    // The town's plane and what moves on it.
    const TownLook day { { Rgb(244, 230, 196), Rgb(236, 200, 146), Rgb(232, 180, 150), Rgb(248, 242, 228), Rgb(240, 216, 160) },
        Rgb(176, 84, 58), Rgb(150, 140, 120), Rgb(238, 232, 216), Rgb(70, 112, 150), Rgb(52, 48, 58),
        Rgb(120, 76, 46), Rgb(86, 140, 186), Rgb(76, 110, 64), Rgb(206, 70, 130), Rgb(255, 236, 190), Rgb(70, 80, 120) };
    // In the storm the same town, its colours drained to slate.
    const TownLook storm { { Rgb(96, 100, 112), Rgb(92, 96, 106), Rgb(100, 100, 110) }, Rgb(66, 62, 70),
        Rgb(70, 72, 80), Rgb(104, 108, 118), Rgb(58, 64, 78), Rgb(30, 32, 40), Rgb(50, 46, 48), Rgb(72, 80, 96),
        Rgb(46, 56, 54), Rgb(84, 70, 84), Rgb(120, 124, 136), Rgb(30, 34, 50) };
    Image town = OldTown(day, 17);
    add("old_town_mirror.png", OldTownReflection(town));
    add("old_town.png", std::move(town));
    add("old_town_storm.png", OldTown(storm, 17));
    add("old_wave.png", Glow(32, 8, Rgb(255, 255, 255), 1.0f));
    add("old_wave_storm.png", Glow(32, 8, Rgb(170, 180, 190), 1.0f));
    // The boats of the harbour: light sails and a honey hull, so that the
    // storm's grey over them shows as it does over the town.
    Canvas boatCanvas(48, 32);
    const BoatLook boatLook { Rgb(150, 96, 54), Rgb(246, 238, 218), Rgb(226, 190, 120), Rgb(200, 50, 40) };
    DrawSailingBoat(boatCanvas, Box { 1.0f, 0.5f, 47.0f, 31.5f }, boatLook);
    Image boat = boatCanvas.TakeImage(boatLook.wood);
    add("old_boat_mirror.png", BoatReflection(boat));
    add("old_boat.png", std::move(boat));
    add("old_flag.png", Pennant());
    add("old_strip.png", SunGlints(64, 16));
    // The dive: the surface seen from below and the rock walls. The strips
    // hang under the sea's picture wherever the view stands, the wide one's
    // top 2 rows and the narrow one's top 7 over the sea's last rows, the
    // narrow one drawn after the sea's moving water: those rows are clear,
    // so that the water shows moving down to the screen's foot in the menu
    // view, and only the narrow strip's last row, the surface's bright edge,
    // lies under the sea.
    Image deep = Band(800, 32, Rgb(60, 130, 180), Rgb(150, 200, 230), 0.2f, 22);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < deep.width; ++x) {
            deep.At(x, y)[3] = 0;
        }
    }
    add("old_transit_strip.png", std::move(deep));
    Image strip = Band(800, 8, Rgb(54, 94, 156), Rgb(50, 90, 152), 0.2f, 23);
    for (int y = 0; y < strip.height; ++y) {
        for (int x = 0; x < strip.width; ++x) {
            uint8_t* pixel = strip.At(x, y);
            if (y == strip.height - 1) {
                pixel[0] = 120, pixel[1] = 170, pixel[2] = 210;
            } else {
                pixel[3] = 0;
            }
        }
    }
    add("old_transit_strip2.png", std::move(strip));
    add("old_rock.png", Rock(131, 256, 24));
    add("old_rock2.png", Rock(317, 256, 25));
    // The altar's arch and pavilion.
    add("old_arch.png", Figure(256, 256, Subtract(RoundedRect(20, 20, 236, 255, 20), RoundedRect(60, 70, 196, 256, 60)),
                            Rgb(120, 130, 140)));
    add("old_pavilion.png",
        Figure(256, 200, Union(RoundedRect(10, 10, 246, 40, 4), Union(RoundedRect(30, 40, 50, 199, 3), RoundedRect(206, 40, 226, 199, 3))),
            Rgb(170, 170, 160)));
    return pictures;
}

} // namespace ContentGen
