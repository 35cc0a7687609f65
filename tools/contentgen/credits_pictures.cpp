#include "tools/contentgen/credits_pictures.h"

#include "tools/contentgen/paint.h"
#include "tools/contentgen/repeatable_math.h"

#include <algorithm>
#include <cmath>

namespace ContentGen {

namespace {

const Rgba kParchment = Rgb(240, 222, 178);
const Rgba kParchmentDark = Rgb(196, 160, 106);

// Noise of whole periods across a square of `size`, so that the sheet
// repeats without a seam.
float TilingGrain(float x, float y, float size)
{
    const float a = 2.0f * kPi * x / size;
    const float b = 2.0f * kPi * y / size;
    return 0.5f + 0.18f * Sin(a * 3.0f + 1.1f) * Sin(b * 2.0f) + 0.12f * Sin(a * 7.0f + b * 5.0f)
        + 0.08f * Sin(b * 11.0f + 0.4f);
}

void FillShape(Canvas& canvas, const Shape& shape, Rgba colour) { canvas.Draw(shape, colour, Whole(canvas)); }

} // namespace

Image DrawCreditsSheet()
{
    // The scroll lays the picture's width over the sheet's 590 points and
    // its height over 512, repeating it upward as the content moves; the
    // seam under the lower roll takes as much of the rolls' paper as the
    // sheet takes of its own texture, so the two are as wide as each other.
    Canvas canvas(595, 512);
    canvas.Fill(
        [](float x, float y) { return Mix(kParchment, kParchmentDark, Clamp01(TilingGrain(x, y, 256.0f) * 0.5f)); });
    return canvas.TakeImage();
}

Image DrawCreditsRollPaper()
{
    // As wide as the sheet: each roll is this picture drawn once. A roll
    // shows the upper half of the picture, bent into bands, with the
    // vertical curl of its bands: 64 + 8 points high on top, from 505 to
    // 577 above the screen's foot, over the sheet's top edge at 556, and
    // 64 + 6 below, from 21 to 91, over its foot at 44. The height is a power
    // of two, so that the texture holds nothing but the paper as the roll
    // turns through it with the content.
    Canvas canvas(595, 128);
    canvas.Fill([](float x, float y) {
        // Each half is one turn of the roll: lit in its middle, dark where it
        // turns away.
        const float turn = std::fmod(y, 64.0f) / 64.0f;
        const float light = Sin(kPi * turn);
        const Rgba paper = Mix(kParchmentDark, kParchment, 0.3f + 0.7f * light);
        return Mix(paper, kParchmentDark, Clamp01(TilingGrain(x, y, 256.0f) * 0.3f));
    });
    return canvas.TakeImage();
}

Image DrawCreditsRollShade(int height, float edge, float reach, bool below)
{
    Canvas canvas(620, height);
    canvas.Fill([=](float x, float y) {
        const float away = below ? y - edge : edge - y;
        // Over the roll itself a lighter shading.
        const float cast = away >= 0.0f ? 1.0f - Clamp01(away / reach) : 0.3f;
        const float ends = Clamp01(std::fmin(x, 620.0f - x) / 30.0f);
        return WithAlpha(Rgb(50, 30, 12), 0.4f * cast * cast * ends);
    });
    return canvas.TakeImage(Rgb(50, 30, 12));
}

Image DrawCreditsScrollShadow()
{
    Canvas canvas(660, 600);
    FillShape(canvas, Soft(RoundedRect(30.0f, 40.0f, 630.0f, 570.0f, 20.0f), 28.0f), WithAlpha(Rgb(0, 0, 0), 0.45f));
    return canvas.TakeImage(Rgb(0, 0, 0));
}

Image DrawCreditsLogo()
{
    Canvas canvas(256, 128);
    // The pages place the picture 85 + 160 points from the screen's left,
    // so its emblem and divider stand round x kCreditsLogoMiddle, which
    // falls on the middle of the sheet.
    const float cx = kCreditsLogoMiddle;
    const float cy = 54.0f;
    // The rim's light turns over a band of two pixels where the raised rim
    // meets the sunk field, rather than from one pixel to the next.
    const Paint gold = [cx, cy](float x, float y) {
        const float dx = x - cx;
        const float dy = y - cy;
        const float r = Hypot(dx, dy) + 1e-3f;
        const float outward = std::clamp((r - 32.0f) / 2.0f, -1.0f, 1.0f);
        const float light = (-dx - dy) / (r * std::sqrt(2.0f)) * outward;
        return Mix(kGoldDark, Rgb(255, 236, 160), 0.55f + 0.45f * light);
    };
    canvas.Draw(Circle(cx, cy, 40.0f), gold);
    FillShape(canvas, Subtract(Circle(cx, cy, 22.0f), Circle(cx + 8.0f, cy - 6.0f, 16.0f)), kGoldDark);

    // A scrolled divider under it: a rule that thins towards its ends, a
    // curl at each end and a small lozenge in the middle.
    const float y = 110.0f;
    const Shape rule = [cx, y](float px, float py) {
        const float half = 1.6f * (1.0f - std::fabs(px - cx) / 80.0f) + 0.5f;
        return std::max(std::fabs(py - y) - half, std::fabs(px - cx) - 68.0f);
    };
    FillShape(canvas, rule, kGold);
    for (const float side : { -1.0f, 1.0f }) {
        const float ex = cx + side * 74.0f;
        FillShape(canvas, Subtract(Circle(ex, y - 3.0f, 6.0f), Circle(ex, y - 3.0f, 4.0f)), kGold);
        FillShape(canvas, Circle(ex - side * 1.0f, y - 4.0f, 1.6f), kGold);
        FillShape(canvas, Capsule(cx + side * 14.0f, y, cx + side * 26.0f, y - 5.0f, 1.0f), kGold);
        FillShape(canvas, Capsule(cx + side * 14.0f, y, cx + side * 26.0f, y + 5.0f, 1.0f), kGold);
    }
    FillShape(canvas, Polygon({ { cx, y - 7.0f }, { cx + 8.0f, y }, { cx, y + 7.0f }, { cx - 8.0f, y } }), kGold);
    FillShape(canvas, Polygon({ { cx, y - 3.5f }, { cx + 4.0f, y }, { cx, y + 3.5f }, { cx - 4.0f, y } }), kGoldDark);
    return canvas.TakeImage(kGold);
}

Image DrawScrollArrow(bool up, int state)
{
    Canvas canvas(32, 32);
    const Rgba colours[] = { kGoldDark, kGold, Rgb(160, 120, 50) };
    const Rgba colour = colours[state < 0 || state > 2 ? 0 : state];
    const float tip = up ? 6.0f : 26.0f;
    const float base = up ? 24.0f : 8.0f;
    FillShape(canvas, Polygon({ { 16.0f, tip }, { 4.0f, base }, { 28.0f, base } }), colour);
    return canvas.TakeImage(colour);
}

Image DrawScrollThumb()
{
    Canvas canvas(16, 32);
    canvas.Draw(RoundedRect(1.0f, 1.0f, 15.0f, 31.0f, 5.0f), GoldLit(8.0f, 16.0f, 8.0f));
    return canvas.TakeImage(kGold);
}

Image DrawScrollTrack()
{
    // The sliders lay their thumbs out over the picture's height, from its
    // foot: 416 rows reach from the level list's foot at 110 points up to
    // under its up arrow at 532, and from the history pages' at 78 to under
    // theirs at 510.
    Canvas canvas(16, 416);
    FillShape(canvas, RoundedRect(5.0f, 2.0f, 11.0f, 414.0f, 3.0f), WithAlpha(Rgb(90, 60, 30), 0.6f));
    return canvas.TakeImage(Rgb(90, 60, 30));
}

Image DrawHistoryDesk()
{
    const Rgba wood = Rgb(96, 62, 34);
    const Rgba woodDark = Rgb(58, 36, 18);
    Canvas canvas(800, 600);
    canvas.Fill([=](float x, float y) {
        const float grain = FractalNoise(x * 0.012f, y * 0.22f, 3, 811);
        const Rgba plank = Mix(woodDark, wood, Clamp01(grain * 1.2f));
        // The seams between the planks, 75 rows apart.
        return std::fmod(y, 75.0f) < 2.0f ? Shade(plank, 0.55f) : plank;
    });
    const Box all = Whole(canvas);
    canvas.Draw(Subtract(RoundedRect(0.0f, 0.0f, 800.0f, 600.0f, 0.0f), RoundedRect(6.0f, 6.0f, 794.0f, 594.0f, 4.0f)),
        kGoldDark, all);
    canvas.Draw(Subtract(RoundedRect(2.0f, 2.0f, 798.0f, 598.0f, 3.0f), RoundedRect(4.0f, 4.0f, 796.0f, 596.0f, 3.0f)),
        kGold, all);
    // The rail of the arrows (x 760..792, 58..90 and 528..560 rows from
    // the top) and the slider (x 770..786, 106..522).
    canvas.Draw(RoundedRect(750.0f, 48.0f, 794.0f, 572.0f, 12.0f), kGoldDark, all);
    canvas.Draw(RoundedRect(752.0f, 50.0f, 792.0f, 570.0f, 10.0f),
        [=](float x, float) { return Shade(woodDark, 0.55f + 0.25f * Clamp01((x - 752.0f) / 40.0f)); }, all);
    // The slider's groove down the rail from under the up arrow to over the
    // down arrow, in the track's own colour: the track picture is shorter
    // than the rail and lies only at its foot, so without the groove the
    // thumb at the top of a page would float over bare wood.
    canvas.Draw(RoundedRect(775.0f, 94.0f, 781.0f, 524.0f, 3.0f), WithAlpha(Rgb(90, 60, 30), 0.6f), all);
    return canvas.TakeImage();
}

Image DrawPageButton(int state)
{
    const Rgba fills[] = { Rgb(124, 54, 30), Rgb(156, 72, 38), Rgb(96, 40, 22) };
    const Rgba fill = fills[state < 0 || state > 2 ? 0 : state];
    Canvas canvas(130, 44);
    const Box all = Whole(canvas);
    canvas.Draw(RoundedRect(0.0f, 0.0f, 130.0f, 44.0f, 10.0f), kGoldDark, all);
    canvas.Draw(RoundedRect(2.0f, 2.0f, 128.0f, 42.0f, 8.0f), kGold, all);
    canvas.Draw(RoundedRect(4.0f, 4.0f, 126.0f, 40.0f, 7.0f),
        [=](float, float y) { return Shade(fill, 1.25f - 0.5f * y / 44.0f); }, all);
    return canvas.TakeImage(fill);
}

Image DrawAltarHole()
{
    // A round socket cut into the slab, where the altar's light rises once
    // every artefact is in place: a bronze rim, and within it a stone recess
    // in shade under its upper edge and lit at its lower one, with the
    // faint ring of the sign it waits for.
    Canvas canvas(64, 64);
    const Box all = Whole(canvas);
    canvas.Draw(Soft(Circle(32.0f, 33.0f, 27.0f), 2.0f), WithAlpha(kInk, 0.35f), all);
    canvas.Draw(Circle(32.0f, 32.0f, 26.0f), [](float x, float y) { return Shade(GoldLit(32.0f, 32.0f, 23.5f)(x, y), 0.8f); },
        all);
    canvas.Draw(Circle(32.0f, 32.0f, 21.0f),
        [](float x, float y) {
            const float depth = Clamp01((y - 11.0f) / 42.0f);
            const float grain = FractalNoise(x / 6.0f, y / 6.0f, 2, 113u);
            return Shade(Mix(Rgb(40, 52, 66), Rgb(104, 116, 122), depth), 0.85f + 0.25f * grain);
        },
        all);
    canvas.Draw(Subtract(Circle(32.0f, 32.0f, 21.0f), Circle(32.0f, 36.0f, 20.0f)), WithAlpha(kInk, 0.45f), all);
    canvas.Draw(Subtract(Circle(32.0f, 32.0f, 9.5f), Circle(32.0f, 32.0f, 7.5f)), WithAlpha(Rgb(170, 186, 190), 0.45f),
        all);
    return canvas.TakeImage(kGoldDark);
}

} // namespace ContentGen
