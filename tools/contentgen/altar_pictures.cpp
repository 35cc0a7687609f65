/*
 * Paints the paper scroll's parts, the cloud and deep-water layers and the altar scene's stones,
 * slots, symbols, ray, glow, grass and tree, each drawn on its own fixed-size Canvas and returned
 * through TakeImage. AltarSymbolShape supplies the seven outlines that the stone, slot, symbol and
 * scroll pictures all draw, so a given k shows the same sign in each. The stone and the slot also
 * take the same corner radius from k % 3, so stone k has the same outline as slot k. PeriodicWaves
 * reseeds on every call, which gives the clouds and the water one tileable field. The name plates
 * centre a rendered word on the panel's light field.
 */
#include "tools/contentgen/altar_pictures.h"

#include "tools/contentgen/font_builder.h"
#include "tools/contentgen/main_menu_pictures.h"
#include "tools/contentgen/menu_pictures.h"
#include "tools/contentgen/paint.h"
#include "tools/contentgen/pictures.h"
#include "tools/contentgen/repeatable_math.h"
#include "tools/contentgen/start_pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ContentGen {

namespace {

// A sum of waves of whole periods across a square of `size`, so that it
// tiles both ways; about -1..1.
float PeriodicWaves(float x, float y, float size, uint32_t seed)
{
    // A fresh generator from the same seed on every call picks the same five waves for every
    // pixel, so the values form one continuous field.
    Random random(seed);
    float sum = 0.0f;
    for (int k = 0; k < 5; ++k) {
        // Whole cycles across (1 to 4) and down (-2 to 2) over size make each wave repeat exactly
        // at size, which lets the result tile; dividing the sum by 5 keeps it within -1..1.
        const float across = static_cast<float>(1 + static_cast<int>(random.Next() % 4));
        const float down = static_cast<float>(static_cast<int>(random.Next() % 5)) - 2.0f;
        const float phase = random.Range(0.0f, 2.0f * kPi);
        sum += Sin(2.0f * kPi * (across * x + down * y) / size + phase);
    }
    return sum / 5.0f;
}

const Rgba kStoneColours[kAltarStones] = {
    Rgb(170, 70, 60), Rgb(80, 120, 180), Rgb(90, 160, 90), Rgb(200, 170, 70),
    Rgb(140, 90, 170), Rgb(70, 160, 170), Rgb(200, 200, 210),
};

} // namespace

Image DrawPlateWord(const std::string& fontDir, const std::string& word)
{
    FontStyle cut;
    cut.top = Rgb(84, 52, 24);
    cut.bottom = Rgb(56, 34, 16);
    cut.outline = 1;
    cut.outlineColour = Rgb(252, 240, 212);
    return RenderWord({ "plate_word", "DejaVuSans-Bold.ttf", 15, cut }, fontDir, word, 2);
}

Image DrawNamePlate(const std::string& fontDir, const std::string& word)
{
    Image plate = DrawPanel(kNamePlateWidth, kNamePlateHeight);
    const Image letters = DrawPlateWord(fontDir, word);
    const PlateField& f = kNamePlateField;
    // The word is centred on the field's inclusive span: a 101-wide word goes at (15 + 151 + 1 -
    // 101) / 2 = 33.
    PasteOver(plate, letters, (f.x0 + f.x1 + 1 - letters.width) / 2, (f.y0 + f.y1 + 1 - letters.height) / 2);
    return plate;
}

Image DrawPaperSheet()
{
    Canvas canvas(210, 480);
    const Rgba light = Rgb(246, 228, 186);
    const Rgba dark = Rgb(214, 182, 130);
    canvas.Fill([&](float x, float y) {
        const float grain = FractalNoise(x * 0.05f, y * 0.05f, 3, 71);
        // Darker towards the side edges, as old paper is.
        const float edge = Clamp01(std::fabs(x - 105.0f) / 105.0f);
        return Mix(light, dark, Clamp01(grain * 0.6f + edge * edge * 0.5f));
    });
    return canvas.TakeImage();
}

Image DrawRollShade(bool top)
{
    Canvas canvas(200, 12);
    canvas.Fill([&](float, float y) {
        // fromRoll is 0 at the roll's side, so alpha runs from 0.6 there down to 0 at the far row.
        const float fromRoll = top ? y / 12.0f : 1.0f - y / 12.0f;
        return WithAlpha(Rgb(40, 24, 10), 0.6f * (1.0f - Clamp01(fromRoll)));
    });
    return canvas.TakeImage();
}

Image DrawMenuCloudBand(CloudKind kind)
{
    Canvas canvas(256, 128);
    // Each kind has its own seed, so the three bands never line up their puffs.
    const uint32_t seed = kind == CloudKind::Front ? 11u : kind == CloudKind::Back ? 23u : 37u;
    const Rgba colour = kind == CloudKind::Storm ? Rgb(70, 72, 84) : kind == CloudKind::Back ? Rgb(214, 222, 236)
                                                                                             : Rgb(255, 255, 255);
    const float thickness = kind == CloudKind::Back ? 0.35f : kind == CloudKind::Storm ? 0.8f : 0.55f;
    canvas.Fill([&](float x, float y) {
        // Thickest in the middle of the band, nothing at its top and bottom.
        const float middle = 1.0f - std::fabs(y - 64.0f) / 64.0f;
        // Halving y stretches the puffs vertically; only x needs whole periods over 256 for the
        // band to tile sideways.
        const float puffs = PeriodicWaves(x, y * 0.5f, 256.0f, seed) * 0.5f + 0.5f;
        // Puffs show where their value times middle exceeds (1 - thickness) / 2, steepened by 3:
        // for the front band at full middle, a puff of 0.5 gives (0.5 - 0.225) * 3 = 0.825.
        const float a = Clamp01((puffs * middle - (1.0f - thickness) * 0.5f) * 3.0f);
        // The storm band stays flat; the others fade from 1.0 at the top to 0.85 at the bottom.
        const float shade = kind == CloudKind::Storm ? 1.0f : 0.85f + 0.15f * (1.0f - y / 128.0f);
        return WithAlpha(Shade(colour, shade), a);
    });
    return canvas.TakeImage(colour);
}

Image DrawDeepWater()
{
    Canvas canvas(128, 128);
    canvas.Fill([&](float x, float y) {
        const float w = PeriodicWaves(x, y, 128.0f, 53);
        // A pixel is bright only near the waves' zero crossings, where |w| < 0.4, so the texture
        // is thin ripple lines on black.
        const float g = Clamp01(1.0f - std::fabs(w) * 2.5f);
        return Rgba { g, g, g, 1.0f };
    });
    return canvas.TakeImage();
}

Shape AltarSymbolShape(int k)
{
    // k wraps over seven outlines in a 32 x 32 square: ring, triangle, square, cross, star,
    // crescent and, for 6, a diamond.
    switch (k % kAltarStones) {
    case 0:
        return Subtract(Circle(16.0f, 16.0f, 12.0f), Circle(16.0f, 16.0f, 7.0f));
    case 1:
        return Polygon({ { 16.0f, 3.0f }, { 29.0f, 28.0f }, { 3.0f, 28.0f } });
    case 2:
        return RoundedRect(5.0f, 5.0f, 27.0f, 27.0f, 3.0f);
    case 3:
        return Union(Capsule(16.0f, 4.0f, 16.0f, 28.0f, 3.5f), Capsule(4.0f, 16.0f, 28.0f, 16.0f, 3.5f));
    case 4:
        return Polygon({ { 16.0f, 2.0f }, { 20.0f, 12.0f }, { 30.0f, 12.0f }, { 22.0f, 19.0f }, { 25.0f, 30.0f },
            { 16.0f, 23.0f }, { 7.0f, 30.0f }, { 10.0f, 19.0f }, { 2.0f, 12.0f }, { 12.0f, 12.0f } });
    case 5:
        return Subtract(Circle(16.0f, 16.0f, 12.0f), Circle(21.0f, 13.0f, 10.0f));
    default:
        return Polygon({ { 16.0f, 2.0f }, { 29.0f, 16.0f }, { 16.0f, 30.0f }, { 3.0f, 16.0f } });
    }
}

Image DrawSceneStone(int k)
{
    // A polished tablet of the land's own stone, the land's symbol inlaid in
    // gold in its middle, lit from the top left.
    Canvas canvas(64, 64);
    const Box all = Whole(canvas);
    const Rgba colour = kStoneColours[k % kAltarStones];
    // The corner radius is 6, 10 or 14 by k % 3, the same formula DrawAltarSlot uses on the same
    // 7..57 square, so stone k fits slot k.
    const float corner = 6.0f + static_cast<float>(k % 3) * 4.0f;
    const Shape tablet = RoundedRect(7.0f, 7.0f, 57.0f, 57.0f, corner);
    const Paint marble = [&](float x, float y) {
        const float veins = Stone(x * 1.6f, y * 1.6f, static_cast<uint32_t>(100 + k));
        const Rgba deep = Shade(colour, 0.55f);
        const Rgba light = Mix(colour, Rgb(250, 246, 236), 0.45f);
        return Mix(deep, light, 0.2f + 0.75f * veins);
    };
    canvas.Draw(tablet, Bevelled(tablet, marble, 7.0f, 0.6f), all);
    // The gloss of its polish, high on the left.
    canvas.Draw(Soft(Capsule(18.0f, 16.0f, 30.0f, 13.0f, 3.0f), 4.0f), WithAlpha(Rgb(255, 255, 255), 0.55f), all);
    // The inlay: the symbol three quarters of its size, set in a darker cut.
    const Shape symbol = Scaled(AltarSymbolShape(k), 0.75f, 20.0f, 20.0f);
    // The grown, darker copy is drawn first so that it shows as a cut around the gold inlay.
    canvas.Draw(Grow(symbol, 1.2f), WithAlpha(Shade(colour, 0.35f), 0.8f), all);
    canvas.Draw(symbol, GoldLit(32.0f, 32.0f, 6.0f), all);
    return canvas.TakeImage(colour);
}

Image DrawAltarSlot(int k)
{
    // The seat where the land's tablet will rest: a recess cut into the
    // altar's stone, shaded by its upper and left walls, the land's symbol
    // faintly carved in its floor.
    Canvas canvas(64, 64);
    const Box all = Whole(canvas);
    const float corner = 6.0f + static_cast<float>(k % 3) * 4.0f;
    const Shape rim = RoundedRect(7.0f, 7.0f, 57.0f, 57.0f, corner);
    const Paint rimStone = [](float x, float y) {
        return Mix(Rgb(88, 100, 106), Rgb(150, 160, 160), 0.3f + 0.5f * Stone(x * 3.0f, y * 3.0f, 131u));
    };
    canvas.Draw(rim, Bevelled(rim, rimStone, 3.0f, 0.5f), all);
    // The recess sits 4 pixels inside the rim, with a corner 4 smaller so the two stay concentric,
    // but never below 2: that gives 2, 6 or 10.
    const Shape recess = RoundedRect(11.0f, 11.0f, 53.0f, 53.0f, std::max(2.0f, corner - 4.0f));
    const Paint floor = [](float x, float y) {
        // Depth goes from 0 at the recess's top-left corner (11, 11) to 1 at (53, 53), since 42 +
        // 42 = 84.
        const float depth = Clamp01(((x - 11.0f) + (y - 11.0f)) / 84.0f);
        return Mix(Rgb(20, 24, 28), Rgb(58, 62, 64), depth);
    };
    // Carved in: the walls facing the light are the lower and right ones.
    canvas.Draw(recess, Bevelled(recess, floor, 5.0f, -0.7f), all);
    // This uses the same 0.75 placement as the stone's inlay, so the faint carving lies where the
    // tablet's symbol will rest.
    canvas.Draw(Scaled(AltarSymbolShape(k), 0.75f, 20.0f, 20.0f), WithAlpha(Rgb(120, 128, 126), 0.35f), all);
    return canvas.TakeImage(Rgb(88, 100, 106));
}

Image DrawAltarSymbol(int k)
{
    Canvas canvas(32, 32);
    canvas.Draw(AltarSymbolShape(k), GoldLit(16.0f, 16.0f, 8.0f), Whole(canvas));
    return canvas.TakeImage(kGold);
}

Image DrawAltarScrollSymbol(int k)
{
    // The paper scroll clips the top 21 rows of its picture, lays its upper
    // roll and the roll's shade over the next 24 and prints its text over
    // the bottom 30: the symbol stands in the rows between.
    Canvas canvas(128, 128);
    // Scale 1.5 makes the symbol 48 across; kLeft 40 and kTop 46 put it in rows 46 to 94, inside
    // the rows 45 to 98 that the scroll leaves free.
    constexpr float kScale = 1.5f;
    constexpr float kMiddle = 70.0f;
    constexpr float kLeft = 64.0f - 16.0f * kScale;
    constexpr float kTop = kMiddle - 16.0f * kScale;
    canvas.Draw(Scaled(AltarSymbolShape(k), kScale, kLeft, kTop), GoldLit(64.0f, kMiddle, 8.0f * kScale),
        Whole(canvas));
    return canvas.TakeImage(kGold);
}

Image DrawAltarRay()
{
    Canvas canvas(32, 256);
    canvas.Fill([](float x, float y) {
        // Alpha is across² times along: 1 at the top centre, 0.25 at 8 pixels off the axis, and 0
        // at the bottom row.
        const float across = 1.0f - std::fabs(x - 16.0f) / 16.0f;
        const float along = 1.0f - y / 256.0f;
        return WithAlpha(Rgb(255, 250, 230), Clamp01(across * across * along));
    });
    return canvas.TakeImage(Rgb(255, 250, 230));
}

Image DrawLightMask()
{
    Canvas canvas(128, 128);
    canvas.Fill([](float x, float y) {
        const float dx = x - 64.0f;
        const float dy = y - 64.0f;
        // r is clamped to 1, so the corners beyond radius 64 stay fully clear; alpha is (1 - r)²,
        // which is 0.25 halfway out.
        const float r = Clamp01(std::sqrt(dx * dx + dy * dy) / 64.0f);
        return WithAlpha(Rgb(255, 255, 255), (1.0f - r) * (1.0f - r));
    });
    return canvas.TakeImage(Rgb(255, 255, 255));
}

Image DrawWaterGrass()
{
    return DrawGrassBlade({ Rgb(40, 90, 60), Rgb(120, 190, 130), -6.0f, 2.0f, 6.0f, 0.85f });
}

Image DrawAltarTree()
{
    Canvas canvas(64, 128);
    const Box all = Whole(canvas);
    const Rgba bark = Rgb(96, 70, 46);
    // The trunk tapers from 8 wide at the bottom row to 4 wide at y 50, where the crown's circles
    // cover it.
    canvas.Draw(Polygon({ { 28.0f, 128.0f }, { 36.0f, 128.0f }, { 34.0f, 50.0f }, { 30.0f, 50.0f } }), bark, all);
    const Rgba leaves = Rgb(50, 120, 70);
    canvas.Draw(Union(Circle(32.0f, 36.0f, 24.0f), Union(Circle(18.0f, 48.0f, 14.0f), Circle(46.0f, 48.0f, 14.0f))),
        [&](float x, float y) { return Shade(leaves, 0.7f + 0.5f * FractalNoise(x * 0.15f, y * 0.15f, 2, 91)); },
        all);
    return canvas.TakeImage(leaves);
}

} // namespace ContentGen
