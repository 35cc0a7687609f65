#include "tools/contentgen/level_controls.h"

#include "tools/contentgen/artefacts.h"
#include "tools/contentgen/paint.h"
#include "tools/contentgen/repeatable_math.h"

#include <algorithm>
#include <cmath>

namespace ContentGen {

namespace {

// Brighter for the hovered look, darker for the pressed one.
float LookLight(ControlLook look)
{
    switch (look) {
    case ControlLook::Active:
        return 1.2f;
    case ControlLook::Pressed:
        return 0.8f;
    default:
        return 1.0f;
    }
}

// Sand-coloured stone of the side panel, darker towards its foot.
Rgba SideStone(float x, float y, uint32_t seed)
{
    const float stone = Stone(x * 1.4f, y * 1.4f, seed);
    return Shade(Mix(Rgb(120, 98, 70), Rgb(170, 142, 104), stone), 1.05f - 0.2f * (y / 600.0f));
}

// Parchment whose noise repeats every `period` rows, so the paper tiles
// upwards.
Rgba Parchment(float x, float y, float period, uint32_t seed)
{
    const float turn = 2.0f * kPi * y / period;
    // Noise sampled round a circle in y repeats exactly with the period.
    const float grain = FractalNoise(x / 18.0f, 4.0f + 3.0f * Sin(turn), 3, seed) * 0.5f
        + FractalNoise(x / 18.0f + 7.0f, 4.0f + 3.0f * Cos(turn), 3, seed + 1u) * 0.5f;
    return Shade(Rgb(236, 218, 176), 0.86f + 0.16f * grain);
}

// The seven countries' colours.
Rgba CountryColour(int country)
{
    const Rgba colours[7] = {Rgb(200, 70, 50), Rgb(230, 190, 70), Rgb(220, 110, 160), Rgb(120, 70, 170),
        Rgb(70, 150, 190), Rgb(210, 150, 60), Rgb(70, 170, 120)};
    return colours[std::clamp(country, 1, 7) - 1];
}

} // namespace

Image DrawOkButton(ControlLook look)
{
    Canvas canvas(80, 40);
    const Box all = Whole(canvas);
    const float light = LookLight(look);
    const float shift = look == ControlLook::Pressed ? 1.0f : 0.0f;
    canvas.Draw(RoundedRect(1.0f, 1.0f, 79.0f, 39.0f, 10.0f), kGoldDark, all);
    canvas.Draw(RoundedRect(2.5f, 2.5f, 77.5f, 37.5f, 9.0f),
        [=](float x, float y) { return Shade(GoldLit(40.0f, 20.0f, 60.0f)(x, y), light); }, all);
    const Rgba tick = Shade(Rgb(60, 150, 60), light);
    canvas.Draw(Capsule(30.0f + shift, 20.0f + shift, 37.0f + shift, 28.0f + shift, 3.0f), tick, all);
    canvas.Draw(Capsule(37.0f + shift, 28.0f + shift, 51.0f + shift, 11.0f + shift, 3.0f), tick, all);
    return canvas.TakeImage(kGoldDark);
}

Image DrawArrowButton(char direction, ControlLook look)
{
    Canvas canvas(40, 40);
    const Box all = Whole(canvas);
    const float light = LookLight(look);
    const float shift = look == ControlLook::Pressed ? 1.0f : 0.0f;
    canvas.Draw(Circle(20.0f, 20.0f, 19.0f), kGoldDark, all);
    canvas.Draw(Circle(20.0f, 20.0f, 17.5f),
        [=](float x, float y) { return Shade(GoldLit(20.0f, 20.0f, 30.0f)(x, y), light); }, all);
    // The tip and the two ends of the chevron; y runs down the picture.
    float tip[2] = { 26.0f, 20.0f };
    float ends[2][2] = { { 15.0f, 10.0f }, { 15.0f, 30.0f } };
    if (direction == 'l') {
        tip[0] = 14.0f;
        ends[0][0] = ends[1][0] = 25.0f;
    }
    const Rgba ink = Shade(Rgb(70, 36, 12), light);
    for (const auto& end : ends) {
        canvas.Draw(Capsule(end[0] + shift, end[1] + shift, tip[0] + shift, tip[1] + shift, 3.0f), ink, all);
    }
    return canvas.TakeImage(kGoldDark);
}

Image DrawListRow(int width, int height, int foot)
{
    Canvas canvas(width, height);
    const Box all = Whole(canvas);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height - foot);
    canvas.Draw(RoundedRect(1.0f, 1.0f, w - 1.0f, h - 1.0f, 10.0f), kGoldDark, all);
    canvas.Draw(RoundedRect(3.0f, 3.0f, w - 3.0f, h - 3.0f, 8.0f),
        // Dark enough that a locked row's title, at half its light, reads.
        [](float x, float y) { return Shade(SideStone(x, y * 4.0f, 71u), 0.34f); }, all);
    return canvas.TakeImage(kGoldDark);
}

Image DrawListRowBorder(int width, int height, int foot)
{
    Canvas canvas(width, height);
    const Box all = Whole(canvas);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height - foot);
    canvas.Draw(Soft(Subtract(RoundedRect(1.0f, 1.0f, w - 1.0f, h - 1.0f, 10.0f),
                         RoundedRect(6.0f, 6.0f, w - 6.0f, h - 6.0f, 6.0f)), 2.0f),
        GoldLit(w / 2.0f, h / 2.0f, w / 2.0f), all);
    return canvas.TakeImage(kGoldDark);
}

Image DrawHintPlate()
{
    // The levels draw the plate 136 points left of the hint button's middle
    // and 29 below it, and the hidden-object level's button stands 100
    // points in from the window's edge: the plank starts 40 columns in, so
    // that it lies whole on the side panel, and keeps to a band round the
    // button's middle (row 31), clear of the cards above and the cells below.
    Canvas canvas(200, 60);
    const Box all = Whole(canvas);
    const Box plank { 40.0f, 12.0f, 197.0f, 50.0f };
    canvas.Draw(Soft(RoundedRect(plank.x0 - 1.0f, plank.y0 + 1.0f, plank.x1 + 2.0f, plank.y1 + 2.0f, 12.0f), 2.0f),
        WithAlpha(kInk, 0.5f), all);
    canvas.Draw(RoundedRect(plank.x0, plank.y0, plank.x1, plank.y1, 11.0f),
        [](float x, float y) { return SideStone(x, y * 10.0f, 61u); }, all);
    canvas.Draw(Subtract(RoundedRect(plank.x0, plank.y0, plank.x1, plank.y1, 11.0f),
                    RoundedRect(plank.x0 + 3.0f, plank.y0 + 3.0f, plank.x1 - 3.0f, plank.y1 - 3.0f, 8.0f)),
        GoldLit(118.0f, 31.0f, 80.0f), all);
    return canvas.TakeImage(kGoldDark);
}

Image DrawHintButton(ControlLook look)
{
    Canvas canvas(64, 64);
    const Box all = Whole(canvas);
    const float light = LookLight(look);
    const bool grey = look == ControlLook::Inactive;
    const auto tone = [=](Rgba c) { return grey ? Grey(c) : Shade(c, light); };
    canvas.Draw(Circle(32.0f, 32.0f, 31.0f), tone(kGoldDark), all);
    canvas.Draw(Subtract(Circle(32.0f, 32.0f, 29.5f), Circle(32.0f, 32.0f, 22.0f)),
        [=](float x, float y) { return tone(GoldLit(32.0f, 32.0f, 26.0f)(x, y)); }, all);
    // The lens, lit from the top left, with a glint.
    canvas.Draw(Circle(32.0f, 32.0f, 22.0f),
        [=](float x, float y) {
            const float d = Hypot(x - 26.0f, y - 26.0f) / 30.0f;
            return tone(Mix(Rgb(150, 210, 255), Rgb(30, 70, 140), Clamp01(d)));
        },
        all);
    canvas.Draw(Soft(Circle(24.0f, 24.0f, 5.0f), 3.0f), WithAlpha(Rgb(255, 255, 255), grey ? 0.4f : 0.8f), all);
    return canvas.TakeImage(tone(kGoldDark));
}

namespace {

// The side panel's right edge at a row: straight at 196 beside the cards
// and the artefacts' slots, curving in by 22 round the hint button's plate
// (rows 278..346), so the scene shows beside the panel's middle.
float SidePanelEdge(float y)
{
    const float from = (y - 312.0f) / 34.0f;
    if (std::fabs(from) >= 1.0f) {
        return 196.0f;
    }
    return 196.0f - 11.0f * (1.0f + Cos(from * kPi));
}

} // namespace

Image DrawSidePanel()
{
    Canvas canvas(200, 600);
    const Box all = Whole(canvas);
    // The edge slopes at most by 1 in 1.5, so the distance across is near
    // enough the edge's own distance for its smoothing.
    const Shape panel = [](float x, float y) { return x - SidePanelEdge(y); };
    canvas.Draw(panel, [](float x, float y) { return SideStone(x, y, 81u); }, all);
    // A gold rule down the edge, where the panel meets the scene; the
    // screen's edges need none.
    canvas.Draw(Subtract(Grow(panel, 0.5f), Grow(panel, -5.0f)), GoldLit(100.0f, 300.0f, 300.0f), all);
    // The title's plaque, that of the match-3 level's panel; the score
    // stands on the bare stone under it (its digits on rows 86..112).
    DrawTitlePlaque(canvas, Box { 5.0f, 8.0f, 189.0f, 78.0f }, 82u);
    // The tray the four artefact cards stand in (their pictures cover
    // 3..186 across and 118..272 down), and the recess of the artefacts'
    // slots at the foot (a cross of cells on 8..182 across, 352..582 down),
    // each sunk into the stone.
    const Box recesses[] = { { 0.5f, 115.0f, 189.5f, 276.0f }, { 3.0f, 344.0f, 189.0f, 592.0f } };
    for (const Box& r : recesses) {
        canvas.Draw(Soft(RoundedRect(r.x0, r.y0, r.x1, r.y1, 7.0f), 3.0f), WithAlpha(kInk, 0.45f), all);
        canvas.Draw(
            RoundedRect(r.x0 + 2.0f, r.y0 + 2.0f, r.x1 - 2.0f, r.y1 - 2.0f, 6.0f),
            [](float x, float y) { return Shade(SideStone(x, y, 82u), 0.62f); }, all);
    }
    return canvas.TakeImage(kGoldDark);
}

Image DrawQuestSidePanel()
{
    Canvas canvas(256, 600);
    const Box all = Whole(canvas);
    canvas.Fill([](float x, float y) { return SideStone(x, y, 83u); });
    // The title's plaque, as on the other levels' panels, above the god's
    // scroll, whose upper roll lies on rows 73..97; and the recess of the
    // artefacts.
    DrawTitlePlaque(canvas, Box { 14.0f, 4.0f, 232.0f, 71.0f }, 84u);
    const Box r { 28.0f, 342.0f, 218.0f, 590.0f };
    canvas.Draw(Soft(RoundedRect(r.x0, r.y0, r.x1, r.y1, 8.0f), 3.0f), WithAlpha(kInk, 0.45f), all);
    canvas.Draw(RoundedRect(r.x0 + 2.0f, r.y0 + 2.0f, r.x1 - 2.0f, r.y1 - 2.0f, 7.0f),
        [](float x, float y) { return Shade(SideStone(x, y, 84u), 0.7f); }, all);
    // The rule between the panel and the scene, lit from the left, right of
    // the knobs of the scroll's rolls (which reach column 250).
    canvas.Draw(RoundedRect(251.0f, 0.0f, 256.0f, 600.0f, 1.0f),
        [](float x, float) { return Shade(kGold, 1.2f - 0.5f * Clamp01((x - 251.0f) / 5.0f)); }, all);
    canvas.Draw(RoundedRect(250.0f, 0.0f, 251.5f, 600.0f, 0.5f), kGoldDark, all);
    return canvas.TakeImage(kGoldDark);
}

Image DrawCounterPlate()
{
    // The panel draws the picture from 3 points left of and 1 below the
    // screen's corner: the plate lies in it where it stands in the recess.
    Canvas canvas(kCounterPlateWidth, kCounterPlateHeight);
    const Box all = Whole(canvas);
    const float x = static_cast<float>(kCounterPlateLeft + 3);
    const float y = static_cast<float>(kCounterPlateHeight - 1 - kCounterPlateTop);
    canvas.Draw(RoundedRect(x - 2.0f, y - 2.0f, x + 122.0f, y + 50.0f, 12.0f), kGoldDark, all);
    canvas.Draw(RoundedRect(x, y, x + 120.0f, y + 48.0f, 10.0f), GoldLit(x + 60.0f, y + 24.0f, 70.0f), all);
    const float seatX = static_cast<float>(kCounterSeatX + 3);
    const float seatY = static_cast<float>(kCounterPlateHeight - 1 - kCounterSeatY);
    // Left of the seat the plate names what it counts: the crystal broken in
    // its four pieces, engraved, each cut catching the light on its lower
    // right edge.
    const float gemX = (x + 8.0f + seatX - 24.0f) / 2.0f;
    const Point2 gemTop { gemX, seatY - 17.0f };
    const Point2 gemRight { gemX + 13.0f, seatY };
    const Point2 gemBottom { gemX, seatY + 17.0f };
    const Point2 gemLeft { gemX - 13.0f, seatY };
    const Point2 gemMiddle { gemX, seatY };
    const struct {
        Point2 a, b, c;
        float dx, dy;
    } quarters[] = {
        { gemTop, gemMiddle, gemLeft, -2.0f, -2.0f },
        { gemTop, gemRight, gemMiddle, 2.0f, -2.0f },
        { gemLeft, gemMiddle, gemBottom, -2.0f, 2.0f },
        { gemMiddle, gemRight, gemBottom, 2.0f, 2.0f },
    };
    for (const auto& q : quarters) {
        const auto at = [&q](Point2 p, float by) { return Point2 { p.x + q.dx + by, p.y + q.dy + by }; };
        canvas.Draw(Polygon({ at(q.a, 0.8f), at(q.b, 0.8f), at(q.c, 0.8f) }), WithAlpha(Rgb(255, 240, 180), 0.9f), all);
        canvas.Draw(Polygon({ at(q.a, 0.0f), at(q.b, 0.0f), at(q.c, 0.0f) }), Rgb(92, 58, 18), all);
    }
    // The seat holds the count while pieces are missing and nothing once the
    // crystal is whole, so it is finished work either way: a bevelled gold
    // bezel sunk into the plate round a face of dark violet enamel with the
    // crystal inlaid in it, every part of the face dark enough for the gold
    // count over it to read.
    canvas.Draw(Soft(Circle(seatX, seatY, 21.0f), 2.0f), WithAlpha(kInk, 0.55f), all);
    canvas.Draw(Circle(seatX, seatY, 20.0f), GoldLit(seatX, seatY, 18.0f), all);
    canvas.Draw(Subtract(Circle(seatX, seatY, 20.5f), Circle(seatX, seatY, 19.5f)), kGoldDark, all);
    canvas.Draw(Soft(Circle(seatX, seatY, 16.5f), 1.5f), WithAlpha(kInk, 0.7f), all);
    canvas.Draw(Circle(seatX, seatY, 15.5f),
        [=](float px, float py) {
            const float r = Clamp01(Hypot(px - seatX, py - seatY) / 15.5f);
            // A sheen on the enamel under the light from the top left.
            const float sheen = Clamp01(1.0f - Hypot(px - seatX + 6.0f, py - seatY + 7.0f) / 9.0f);
            return Mix(Mix(Rgb(46, 30, 60), Rgb(14, 10, 20), r * r), Rgb(92, 70, 110), 0.35f * sheen);
        },
        all);
    // The crystal, a gem of four facets lit from the top left, its girdle a
    // little above its middle.
    const Point2 top { seatX, seatY - 11.5f };
    const Point2 bottom { seatX, seatY + 11.5f };
    const Point2 left { seatX - 8.0f, seatY - 2.0f };
    const Point2 right { seatX + 8.0f, seatY - 2.0f };
    const Point2 middle { seatX + 1.0f, seatY - 2.5f };
    const struct {
        Point2 a, b, c;
        Rgba colour;
    } facets[] = {
        { top, left, middle, Rgb(96, 42, 128) },
        { top, middle, right, Rgb(72, 30, 100) },
        { left, bottom, middle, Rgb(54, 22, 76) },
        { middle, bottom, right, Rgb(30, 12, 44) },
    };
    for (const auto& facet : facets) {
        canvas.Draw(Polygon({ facet.a, facet.b, facet.c }), facet.colour, all);
    }
    return canvas.TakeImage(kGoldDark);
}

Image DrawScrollPaper()
{
    Canvas canvas(256, 256);
    canvas.Fill([](float x, float y) {
        // Faint ruled lines every 32 rows, which tile with the paper.
        const float line = Clamp01(1.0f - std::min(std::fmod(y, 32.0f), 32.0f - std::fmod(y, 32.0f)) / 1.5f);
        return Shade(Parchment(x, y, 256.0f, 91u), 1.0f - 0.08f * line);
    });
    return canvas.TakeImage();
}

Image DrawScrollPaperEdge()
{
    Canvas canvas(256, 32);
    canvas.Fill([](float x, float y) {
        // Darker towards the rim, along the whole strip.
        const float rim = Clamp01(std::fabs(y - 16.0f) / 16.0f);
        return WithAlpha(Shade(Parchment(x, y, 32.0f, 93u), 0.95f - 0.25f * rim), 1.0f - 0.4f * rim * rim);
    });
    return canvas.TakeImage(Rgb(236, 218, 176));
}

Image DrawScrollRoll()
{
    // As wide as the paper between the rolls, so that its knobs keep off
    // the frame at the paper's right, and as tall as the rim of paper that
    // runs under it (19 rows from row 7 above the roll's foot), so that no
    // strip of the rim shows above the upper roll.
    Canvas canvas(kScrollRollWidth, kScrollRollHeight);
    const Box all = Whole(canvas);
    const float w = static_cast<float>(kScrollRollWidth);
    const float h = static_cast<float>(kScrollRollHeight);
    const float mid = h / 2.0f;
    // A rolled cylinder lit from above, with wooden knobs at its ends.
    // The cylinder runs into the knobs square, so that the rim of paper
    // under it shows nowhere round its ends.
    canvas.Draw(RoundedRect(0.0f, 0.0f, w, h, 2.0f),
        [mid](float, float y) {
            const float across = (y - mid) / mid;
            return Shade(Rgb(226, 206, 160), 1.1f - 0.45f * across * across - 0.1f * across);
        },
        all);
    for (float x : { 5.5f, w - 5.5f }) {
        canvas.Draw(Circle(x, mid, 5.5f), [=](float px, float py) {
            return Shade(Rgb(120, 70, 30), 1.2f - Hypot(px - x + 1.5f, py - mid + 1.5f) / 8.0f);
        }, all);
    }
    return canvas.TakeImage(Rgb(120, 70, 30));
}

// A country's god as a bust in a halo: a helmeted head with a crest, a
// face, round shoulders in a robe of the country's colour under a gold
// breastplate, a gold-edged cloak over one shoulder with a round shield
// before it, and a hand gripping a spear held upright beside it.
Image DrawGod(int country)
{
    Canvas canvas(188, 150);
    const Box all = Whole(canvas);
    const Rgba colour = CountryColour(country);
    const Rgba skin = Rgb(226, 186, 150);
    // The halo, over the top 110 rows.
    canvas.Draw(Soft(Circle(94.0f, 40.0f, 34.0f), 8.0f), WithAlpha(Rgb(255, 236, 160), 0.7f), all);
    // The spear behind the right shoulder.
    canvas.Draw(Capsule(140.0f, 14.0f, 136.0f, 110.0f, 1.8f), Rgb(110, 70, 34), all);
    canvas.Draw(Polygon({ { 140.5f, 2.0f }, { 145.0f, 16.0f }, { 136.0f, 16.0f } }), GoldLit(140.0f, 8.0f, 8.0f), all);
    // The robe: round shoulders widening to the picture's foot, with folds.
    const Shape robe = Union(RoundedRect(60.0f, 52.0f, 128.0f, 112.0f, 18.0f),
        Polygon({ { 58.0f, 74.0f }, { 130.0f, 74.0f }, { 138.0f, 110.0f }, { 50.0f, 110.0f } }));
    canvas.Draw(Grow(robe, 1.0f), kGoldDark, all);
    canvas.Draw(
        robe,
        [=](float x, float y) {
            const float fold = 0.5f + 0.5f * Sin((x - 94.0f) * 0.35f + y * 0.05f);
            return Shade(colour, 0.7f + 0.35f * (1.0f - (x - 48.0f) / 92.0f) + 0.12f * fold);
        },
        all);
    // The breastplate: gold, rounded over the chest, with the curves of its
    // chasing, and leather strips hanging from its lower edge.
    for (int strip = 0; strip < 5; ++strip) {
        const float x = 80.0f + 7.0f * static_cast<float>(strip);
        canvas.Draw(RoundedRect(x, 92.0f, x + 5.5f, 106.0f, 1.5f),
            Shade(Rgb(150, 92, 48), 0.9f + 0.05f * static_cast<float>(strip)), all);
    }
    const Shape plate = RoundedRect(76.0f, 58.0f, 114.0f, 95.0f, 10.0f);
    canvas.Draw(Grow(plate, 1.0f), kGoldDark, all);
    canvas.Draw(plate, GoldLit(86.0f, 66.0f, 30.0f), all);
    for (float side : { -1.0f, 1.0f }) {
        canvas.Draw(
            Capsule(94.0f, 70.0f, 94.0f + side * 10.0f, 74.0f, 0.8f), WithAlpha(kGoldDark, 0.8f), all);
        canvas.Draw(Capsule(94.0f + side * 10.0f, 74.0f, 94.0f + side * 12.0f, 82.0f, 0.8f),
            WithAlpha(kGoldDark, 0.8f), all);
    }
    canvas.Draw(Capsule(94.0f, 64.0f, 94.0f, 90.0f, 0.7f), WithAlpha(kGoldDark, 0.6f), all);
    // The cloak over the left shoulder, edged in gold.
    const std::vector<Point2> cloak
        = { { 60.0f, 64.0f }, { 70.0f, 54.0f }, { 84.0f, 56.0f }, { 76.0f, 110.0f }, { 50.0f, 110.0f } };
    canvas.Draw(Grow(Polygon(cloak), 1.2f), GoldLit(70.0f, 70.0f, 30.0f), all);
    canvas.Draw(
        Polygon(cloak), [=](float x, float) { return Shade(colour, 0.55f + 0.3f * (x - 50.0f) / 34.0f); },
        all);
    // The round shield before the cloak: a bronze face, a gold rim and boss.
    canvas.Draw(Circle(60.0f, 96.0f, 17.0f), GoldLit(54.0f, 88.0f, 20.0f), all);
    canvas.Draw(
        Circle(60.0f, 96.0f, 14.0f),
        [=](float x, float y) {
            return Shade(Rgb(176, 104, 52), 1.15f - 0.35f * Clamp01(((x - 48.0f) + (y - 84.0f)) / 30.0f));
        },
        all);
    canvas.Draw(Circle(60.0f, 96.0f, 4.5f), GoldLit(58.0f, 94.0f, 5.0f), all);
    // The spear arm: the sleeve from the shoulder to the elbow, the forearm
    // rising to the fist that closes round the shaft.
    canvas.Draw(Capsule(120.0f, 62.0f, 128.0f, 86.0f, 6.0f), Shade(colour, 0.8f), all);
    canvas.Draw(Capsule(128.0f, 86.0f, 136.0f, 76.0f, 4.0f), Shade(skin, 0.9f), all);
    canvas.Draw(RoundedRect(132.0f, 70.0f, 142.0f, 80.0f, 3.5f), skin, all);
    for (float knuckle : { 72.5f, 75.0f, 77.5f }) {
        canvas.Draw(Capsule(133.5f, knuckle, 140.5f, knuckle, 0.45f), Shade(skin, 0.75f), all);
    }
    // The neck, the face and the helmet with its crest.
    canvas.Draw(RoundedRect(88.0f, 40.0f, 100.0f, 54.0f, 3.0f), Shade(skin, 0.85f), all);
    canvas.Draw(Circle(94.0f, 34.0f, 12.0f), [=](float x, float y) {
        return Shade(skin, 1.1f - 0.25f * Clamp01(((x - 88.0f) + (y - 28.0f)) / 24.0f));
    }, all);
    for (float eye : { 89.5f, 98.5f }) {
        canvas.Draw(Circle(eye, 34.0f, 1.3f), Rgb(50, 34, 26), all);
    }
    canvas.Draw(Capsule(91.0f, 41.0f, 97.0f, 41.0f, 0.7f), Rgb(150, 90, 70), all);
    const Shape helmet = Subtract(Circle(94.0f, 31.0f, 14.0f), RoundedRect(70.0f, 30.0f, 118.0f, 60.0f, 0.0f));
    canvas.Draw(Polygon({ { 80.0f, 20.0f }, { 94.0f, 4.0f }, { 112.0f, 12.0f }, { 106.0f, 22.0f }, { 94.0f, 14.0f } }),
        Shade(Rgb(200, 40, 36), 1.0f), all);
    canvas.Draw(Grow(helmet, 0.8f), kGoldDark, all);
    canvas.Draw(helmet, GoldLit(90.0f, 22.0f, 12.0f), all);
    canvas.Draw(RoundedRect(79.0f, 28.0f, 82.5f, 40.0f, 1.5f), GoldLit(80.0f, 32.0f, 6.0f), all);
    canvas.Draw(RoundedRect(105.5f, 28.0f, 109.0f, 40.0f, 1.5f), GoldLit(107.0f, 32.0f, 6.0f), all);
    // The quest's scroll shows the picture's top rows under its upper roll:
    // the bust stands lower, so that the crest, the halo and the spear's
    // tip clear the roll, and still ends above its line of text.
    const Image bust = canvas.TakeImage(colour);
    Image lowered(bust.width, bust.height);
    for (int y = 0; y < bust.height; ++y) {
        for (int x = 0; x < bust.width; ++x) {
            const uint8_t* from = y >= kGodDrop ? bust.At(x, y - kGodDrop) : bust.At(x, 0);
            uint8_t* to = lowered.At(x, y);
            std::copy(from, from + 3, to);
            to[3] = y >= kGodDrop ? from[3] : 0;
        }
    }
    return lowered;
}

Image DrawCountryCrystal()
{
    // The gem the quest breaks, in its own proportions, over rows 10..106,
    // on a glow of its light.
    Canvas canvas(188, 150);
    const Box all = Whole(canvas);
    const Rgba colour = RomeCrystalColour();
    canvas.Draw(Soft(Circle(94.0f, 56.0f, 44.0f), 10.0f), WithAlpha(Mix(colour, Rgb(255, 255, 255), 0.5f), 0.5f),
        all);
    const float height = 96.0f;
    const float width = height * 96.0f / 112.0f;
    PaintRomeCrystal(canvas, 94.0f - width / 2.0f, 10.0f, width, height);
    return canvas.TakeImage(colour);
}

} // namespace ContentGen
