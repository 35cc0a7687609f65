/*
 * Paints the altar level's pictures from code. Each function sizes a Canvas, draws shapes on it
 * (rounded rects, circles, capsules and polygons) with flat colours or per-pixel lambdas built
 * from noise, Mix and Shade, and returns the result of TakeImage. The numbers inside the lambdas
 * are canvas coordinates, so each gradient is tied to its picture's size. The gems and the seals
 * share one seven-colour table indexed by k modulo the sector count. The socket is the one picture
 * here that reads another image: it samples the emblem's alpha and brightness to carve its
 * outline.
 */
#include "tools/contentgen/altar_level_pictures.h"

#include "tools/contentgen/altar_pictures.h"
#include "tools/contentgen/paint.h"
#include "tools/contentgen/repeatable_math.h"

#include <algorithm>
#include <cmath>

namespace ContentGen {

namespace {

// One hue per amulet sector, read by both DrawAmuletSector and DrawAltarSeal through k %
// kAmuletSectors, so gem k and seal k match; k = 9 picks entry 2.
const Rgba kGemColours[kAmuletSectors] = {
    Rgb(230, 70, 60), Rgb(80, 130, 240), Rgb(90, 200, 100), Rgb(250, 210, 70),
    Rgb(180, 100, 220), Rgb(70, 200, 210), Rgb(240, 240, 250),
};

} // namespace

Image DrawAltarMenuButton(int state)
{
    Canvas canvas(64, 40);
    // One factor brightens or darkens both the plate and its mark: 1.2 when hovered, 0.75 when
    // pressed, and 1.0 for any other state.
    const float light = state == 1 ? 1.2f : state == 2 ? 0.75f : 1.0f;
    canvas.Draw(RoundedRect(2.0f, 2.0f, 62.0f, 38.0f, 8.0f),
        [&](float x, float y) { return Shade(GoldLit(32.0f, 20.0f, 40.0f)(x, y), light); }, Whole(canvas));
    for (int line = 0; line < 3; ++line) {
        const float y = 13.0f + 7.0f * static_cast<float>(line);
        canvas.Draw(Capsule(20.0f, y, 44.0f, y, 2.0f), Shade(kInk, light), Whole(canvas));
    }
    return canvas.TakeImage(kGold);
}

Image DrawPrepareScript()
{
    Canvas canvas(128, 64);
    const Rgba paper = Rgb(240, 222, 180);
    canvas.Draw(RoundedRect(2.0f, 2.0f, 126.0f, 62.0f, 6.0f),
        [&](float x, float y) { return Mix(paper, Rgb(208, 178, 128), Clamp01(FractalNoise(x * 0.08f, y * 0.08f, 3, 91))); },
        Whole(canvas));
    for (int line = 0; line < 4; ++line) {
        const float y = 14.0f + 11.0f * static_cast<float>(line);
        // Ragged line ends come from (line * 17) % 30, so the four lines end at x 112, 95, 108 and
        // 91.
        const float end = 112.0f - static_cast<float>((line * 17) % 30);
        canvas.Draw(Capsule(14.0f, y, end, y, 1.5f), Rgb(90, 60, 40), Whole(canvas));
    }
    return canvas.TakeImage(paper);
}

Image DrawAltarLevelTitle(const std::string& fontDir)
{
    return DrawNamePlate(fontDir, "The Offering");
}

Image DrawAmulet()
{
    Canvas canvas(128, 128);
    const float c = 64.0f;
    canvas.Draw(Subtract(Circle(c, c, 58.0f), Circle(c, c, 40.0f)), GoldLit(c, c, 49.0f), Whole(canvas));
    canvas.Draw(Circle(c, c, 38.0f),
        [&](float x, float y) {
            const float marble = Stone(x * 0.06f, y * 0.06f, 333);
            // The stone darkens outwards, from 1.1 at the centre to 1.1 - 38/80 = 0.625 at its
            // edge, leaving a 2-pixel gap before the ring's inner radius of 40.
            return Shade(Mix(Rgb(30, 40, 70), Rgb(90, 110, 160), marble), 1.1f - Hypot(x - c, y - c) / 80.0f);
        },
        Whole(canvas));
    return canvas.TakeImage(kGold);
}

Image DrawAmuletShade()
{
    Canvas canvas(128, 128);
    canvas.Fill([](float x, float y) {
        const float r = Hypot(x - 64.0f, y - 64.0f) / 62.0f;
        // Alpha is 0.45 * (1 - r²), with r the distance over 62: 0.45 in the middle, about 0.34 at
        // radius 31, and clear from radius 62 out.
        return WithAlpha(Rgb(10, 10, 20), 0.45f * Clamp01(1.0f - r * r));
    });
    return canvas.TakeImage(Rgb(10, 10, 20));
}

Image DrawAmuletSector(int k)
{
    Canvas canvas(32, 32);
    const Rgba colour = kGemColours[k % kAmuletSectors];
    canvas.Draw(Circle(16.0f, 16.0f, 12.0f),
        [&](float x, float y) { return Shade(colour, 1.25f - Hypot(x - 12.0f, y - 12.0f) / 24.0f); }, Whole(canvas));
    canvas.Draw(Soft(Circle(12.0f, 11.0f, 3.0f), 2.0f), WithAlpha(Rgb(255, 255, 255), 0.8f), Whole(canvas));
    return canvas.TakeImage(colour);
}

Image DrawAltarSeal(int k)
{
    Canvas canvas(64, 64);
    const Rgba wax = Shade(kGemColours[k % kAmuletSectors], 0.7f);
    canvas.Draw(Circle(32.0f, 32.0f, 28.0f),
        [&](float x, float y) { return Shade(wax, 1.15f - (x + y) / 64.0f * 0.3f); }, Whole(canvas));
    canvas.Draw(Subtract(Circle(32.0f, 32.0f, 20.0f), Circle(32.0f, 32.0f, 17.0f)), Shade(wax, 0.6f), Whole(canvas));
    // The central boss grows with k: its radius is 7, 8 or 9 for k % 3 = 0, 1 or 2.
    canvas.Draw(Circle(32.0f, 32.0f, 7.0f + static_cast<float>(k % 3)), Shade(wax, 0.55f), Whole(canvas));
    return canvas.TakeImage(wax);
}

Image DrawAltarSocket(const Image& emblem)
{
    Canvas canvas(80, 112);
    const Box all = Whole(canvas);
    const Rgba bronze = Rgb(150, 104, 52);
    const auto stone = [](float x, float y) {
        const float light = 1.1f - x / 80.0f * 0.3f;
        return Shade(Mix(Rgb(70, 84, 96), Rgb(150, 160, 164), 0.2f + 0.7f * Stone(x, y, 141u)), light);
    };
    // The stand: a tapering post on a foot, the recess's frame on top.
    canvas.Draw(Soft(RoundedRect(6.0f, 8.0f, 78.0f, 112.0f, 10.0f), 3.0f), WithAlpha(kInk, 0.35f), all);
    canvas.Draw(Polygon({ { 18.0f, 70.0f }, { 62.0f, 70.0f }, { 68.0f, 102.0f }, { 12.0f, 102.0f } }), stone, all);
    canvas.Draw(RoundedRect(5.0f, 100.0f, 75.0f, 112.0f, 3.0f), stone, all);
    canvas.Draw(RoundedRect(4.0f, 4.0f, 76.0f, 76.0f, 15.0f),
        [&](float x, float y) { return Shade(bronze, 1.25f - (x + y) / 160.0f * 0.6f); }, all);
    // The recess: in shade under its upper edge, lit towards its floor.
    canvas.Draw(RoundedRect(8.0f, 8.0f, 72.0f, 72.0f, 12.0f),
        [](float x, float y) {
            // Depth runs from 0 at the recess's top edge (y 8) to 1 at its floor (y 72), moving
            // the colour from the dark stone to the light one, so the floor looks lit and the top
            // looks shaded.
            const float depth = Clamp01((y - 8.0f) / 64.0f);
            const float grain = FractalNoise(x / 7.0f, y / 7.0f, 2, 131u);
            return Shade(Mix(Rgb(34, 42, 54), Rgb(92, 100, 104), depth), 0.85f + 0.25f * grain);
        },
        all);
    // The recess minus a copy of itself moved 6 pixels down leaves a band 6 deep under the upper
    // edge, which is laid in half-transparent ink as the overhang's shadow.
    canvas.Draw(Subtract(RoundedRect(8.0f, 8.0f, 72.0f, 72.0f, 12.0f), RoundedRect(8.0f, 14.0f, 72.0f, 78.0f, 12.0f)),
        WithAlpha(kInk, 0.5f), all);
    // An empty emblem skips the carving, which also keeps the scale below from dividing by a zero
    // size.
    if (emblem.width > 0 && emblem.height > 0) {
        // The shape of the artefact the slot waits for, cut shallow into
        // the recess's floor: a pale line round a darker hollow, so that
        // the slot says what goes in it.
        const int side = 46;
        // The emblem's longer side becomes 46: an 84 x 70 emblem scales by 46/84, giving w 46 and
        // h 38, placed at x0 17 and y0 23 so that its box is centred on (40, 42).
        const float scale = static_cast<float>(side) / static_cast<float>(std::max(emblem.width, emblem.height));
        const int w = static_cast<int>(static_cast<float>(emblem.width) * scale + 0.5f);
        const int h = static_cast<int>(static_cast<float>(emblem.height) * scale + 0.5f);
        const int x0 = 40 - w / 2;
        const int y0 = 42 - h / 2;
        // Each scaled pixel's coverage is the alpha of the nearest emblem pixel, and 0 outside the
        // w x h box; dividing by scale maps back into the emblem, and the min keeps rounding
        // inside its last row and column.
        const auto cover = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= w || y >= h) {
                return 0.0f;
            }
            const int ex = std::min(emblem.width - 1, static_cast<int>(static_cast<float>(x) / scale));
            const int ey = std::min(emblem.height - 1, static_cast<int>(static_cast<float>(y) / scale));
            return emblem.At(ex, ey)[3] / 255.0f;
        };
        // The artefact's own lines (a symbol on a tablet): where its
        // brightness steps, inside its shape.
        const auto brightness = [&](int x, int y) {
            const int ex = std::min(emblem.width - 1, static_cast<int>(static_cast<float>(std::clamp(x, 0, w - 1)) / scale));
            const int ey = std::min(emblem.height - 1, static_cast<int>(static_cast<float>(std::clamp(y, 0, h - 1)) / scale));
            const uint8_t* p = emblem.At(ex, ey);
            return (static_cast<float>(p[0]) + static_cast<float>(p[1]) + static_cast<float>(p[2])) / 765.0f;
        };
        // The loops run one pixel past each side of the box, so the pale rim can land just outside
        // the shape wherever its neighbours are covered.
        for (int y = -1; y <= h; ++y) {
            for (int x = -1; x <= w; ++x) {
                const float inside = cover(x, y);
                // The rim: where the shape's edge faces the light (up and
                // left), a pale line.
                const float edge = std::max(0.0f, std::max(cover(x + 1, y + 1), cover(x + 1, y)) - inside);
                if (inside > 0.0f) {
                    canvas.Blend(x0 + x, y0 + y, Rgb(14, 18, 26), 0.4f * inside);
                }
                // A symbol line appears where brightness jumps by more than 0.12 against the
                // diagonal neighbour, and reaches full strength at a jump of 0.37; multiplying by
                // inside keeps these lines within the shape.
                const float step = inside * Clamp01((std::fabs(brightness(x + 1, y + 1) - brightness(x, y)) - 0.12f) * 4.0f);
                if (std::max(edge, step) > 0.0f) {
                    canvas.Blend(x0 + x, y0 + y, Rgb(206, 184, 132), 0.55f * std::max(edge, step));
                }
            }
        }
    }
    return canvas.TakeImage(bronze);
}

Image DrawOfferingTray()
{
    // A dark polished stone tray in a bronze rim, standing in the niche of
    // the altar's step under the artefacts the altar asks for, with a shallow bed for each of its
    // two cells (56 square, 80 apart, 12 in from the tray's left and 12
    // down from its top).
    Canvas canvas(kOfferingTrayWidth, kOfferingTrayHeight);
    const Box all = Whole(canvas);
    const float w = static_cast<float>(kOfferingTrayWidth);
    const float h = static_cast<float>(kOfferingTrayHeight);
    const Rgba bronze = Rgb(150, 104, 52);
    // The shade is the plate's outline moved 4 to 5 pixels right and down with a soft edge, so it
    // shows past the plate's right and lower edges only.
    canvas.Draw(Soft(RoundedRect(5.0f, 6.0f, w, h, 10.0f), 3.0f), WithAlpha(kInk, 0.45f), all);
    canvas.Draw(RoundedRect(1.0f, 1.0f, w - 4.0f, h - 4.0f, 10.0f),
        [&](float x, float y) { return Shade(bronze, 1.3f - (x / w + y / h) * 0.35f); }, all);
    canvas.Draw(RoundedRect(5.0f, 5.0f, w - 8.0f, h - 8.0f, 7.0f),
        [&](float x, float y) {
            const float grain = Stone(x * 1.4f, y * 1.4f, 149u);
            return Shade(Mix(Rgb(40, 50, 60), Rgb(92, 104, 112), 0.2f + 0.6f * grain), 1.05f - 0.2f * y / h);
        },
        all);
    for (int cell = 0; cell < 2; ++cell) {
        // The beds sit at x 12 and 92; each runs 3 pixels past its 56-square cell on every side
        // (x0 - 3 to x0 + 59, and y 9 to 71 around the cell's 12 to 68).
        const float x0 = 12.0f + 80.0f * static_cast<float>(cell);
        canvas.Draw(Soft(RoundedRect(x0 - 3.0f, 9.0f, x0 + 59.0f, 71.0f, 9.0f), 2.0f), WithAlpha(kInk, 0.45f), all);
    }
    return canvas.TakeImage(bronze);
}

} // namespace ContentGen
