#include "tools/contentgen/movie_pictures.h"

#include "tools/contentgen/paint.h"
#include "tools/contentgen/repeatable_math.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ContentGen {

Image DrawMovieSun()
{
    Canvas canvas(128, 128);
    const Box all = Whole(canvas);
    const Rgba halo = Rgb(255, 200, 90);
    canvas.Draw(Soft(Circle(64.0f, 64.0f, 40.0f), 22.0f), WithAlpha(halo, 0.55f), all);
    canvas.Draw(Circle(64.0f, 64.0f, 34.0f),
        [](float x, float y) {
            const float d = std::sqrt((x - 56.0f) * (x - 56.0f) + (y - 56.0f) * (y - 56.0f)) / 44.0f;
            return Mix(Rgb(255, 252, 214), Rgb(250, 170, 50), Clamp01(d));
        },
        all);
    return canvas.TakeImage(halo);
}

Image DrawMovieSea()
{
    constexpr int kWidth = 800;
    constexpr int kHeight = 160;
    Canvas canvas(kWidth, kHeight);
    const Rgba horizon = Rgb(92, 150, 190);
    const Rgba deep = Rgb(10, 34, 66);
    canvas.Fill([&](float x, float y) {
        const float depth = y / kHeight;
        // Crests: short bright streaks along rows that lie closer together
        // towards the horizon, swaying a little.
        const float wave = Sin(Pow(depth, 0.6f) * 60.0f + 0.8f * Sin(x * 0.045f + depth * 13.0f));
        const float streak = Clamp01(0.3f + Sin(x * (0.05f - 0.03f * depth) + depth * 23.0f));
        const float crest = Pow(Clamp01(wave), 14.0f) * streak * (0.25f + 0.4f * depth);
        const Rgba water = Mix(horizon, deep, Pow(depth, 0.7f));
        return Mix(water, Rgb(220, 240, 250), crest);
    });
    return canvas.TakeImage();
}

Image DrawMovieSky()
{
    constexpr int kWidth = 800;
    constexpr int kHeight = 300;
    Canvas canvas(kWidth, kHeight);
    const Rgba zenith = Rgb(52, 96, 168);
    const Rgba horizon = Rgb(232, 214, 186);
    canvas.Fill([&](float x, float y) {
        const float down = y / kHeight;
        const Rgba sky = Mix(zenith, horizon, Pow(down, 1.6f));
        // Long thin clouds, lit from below, thicker towards the horizon.
        const float cloud = Clamp01(FractalNoise(x * 0.004f, y * 0.02f, 4, 61u) * 2.2f - 1.1f) * (0.3f + 0.5f * down);
        return Mix(sky, Rgb(250, 238, 222), cloud);
    });
    return canvas.TakeImage();
}

namespace {

// Points along a quadratic curve from a to b bent towards c, a excluded.
void AddCurve(std::vector<Point2>& points, Point2 a, Point2 c, Point2 b, int steps)
{
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float u = 1.0f - t;
        points.push_back({ u * u * a.x + 2.0f * u * t * c.x + t * t * b.x,
            u * u * a.y + 2.0f * u * t * c.y + t * t * b.y });
    }
}

} // namespace

void DrawSailingBoat(Canvas& canvas, const Box& box, const BoatLook& look)
{
    const float w = box.x1 - box.x0;
    const float h = box.y1 - box.y0;
    const auto at = [&](float u, float v) { return Point2 { box.x0 + u * w, box.y0 + v * h }; };
    const Box all { box.x0 - 1.0f, box.y0 - 1.0f, box.x1 + 1.0f, box.y1 + 1.0f };
    // Line widths follow the boat's size; at the smallest they stay a pixel
    // wide, so that the rigging still reads.
    const float line = std::max(0.5f, h * 0.012f);
    const Rgba rope = WithAlpha(Shade(look.wood, 0.45f), 0.8f);

    // The hull: its bow on the right rising above its stern, the stem
    // curving down to the keel. Its sheer runs from stern to bow.
    const Point2 sternTop = at(0.03f, 0.71f);
    const Point2 bowTop = at(0.99f, 0.65f);
    std::vector<Point2> hull { sternTop, bowTop };
    AddCurve(hull, bowTop, at(0.94f, 0.97f), at(0.78f, 1.0f), 6);
    hull.push_back(at(0.2f, 1.0f));
    AddCurve(hull, at(0.2f, 1.0f), at(0.06f, 0.95f), sternTop, 4);
    const Shape hullShape = Polygon(hull);
    const auto sheer = [&](float x) {
        const float t = Clamp01((x - sternTop.x) / (bowTop.x - sternTop.x));
        return sternTop.y + t * (bowTop.y - sternTop.y);
    };
    const float hullHeight = box.y1 - sheer(box.x0 + 0.5f * w);
    const float plank = std::max(2.0f, hullHeight / 4.5f);
    canvas.Draw(
        hullShape,
        [&](float x, float y) {
            const float below = y - sheer(x);
            const float depth = Clamp01(below / hullHeight);
            // Planks along the sheer, each of its own tone, their seams dark.
            const float k = below / plank;
            const float row = std::floor(k);
            const float tone = 0.94f + 0.12f * ValueNoise(row * 3.1f, x * 0.05f, 71u);
            float light = (1.2f - 0.55f * depth) * tone;
            // A dark seam about a pixel wide between planks, unbroken along the
            // sloping sheer, each plank lit just under it.
            const float nearest = std::round(k);
            const float fromSeam = std::fabs(k - nearest) * plank;
            if (nearest >= 1.0f) {
                light *= 1.0f - 0.42f * Clamp01(1.0f - fromSeam / 1.1f);
            }
            light *= 1.0f + 0.1f * Clamp01(1.0f - std::fabs((k - row) * plank - 1.6f) / 1.0f);
            // Round towards the keel, and a little darker towards the stern.
            light *= 0.9f + 0.1f * Clamp01((x - box.x0) / w);
            return Shade(look.wood, light);
        },
        all);
    // The wale under the rail and the rail along the sheer.
    canvas.Draw(Capsule(sternTop.x + 0.5f, sternTop.y + plank * 0.9f, bowTop.x - 1.5f,
                    bowTop.y + plank * 0.9f, std::max(0.6f, plank * 0.22f)),
        Shade(look.trim, 0.8f), all);
    canvas.Draw(
        Capsule(sternTop.x, sternTop.y + 0.3f, bowTop.x, bowTop.y + 0.3f, std::max(0.7f, plank * 0.25f)),
        look.trim, all);
    canvas.Draw(
        Capsule(sternTop.x + 1.0f, sternTop.y, bowTop.x - 1.0f, bowTop.y, std::max(0.4f, plank * 0.1f)),
        WithAlpha(Rgb(255, 244, 210), 0.7f), all);

    // The mast and the boom; the stays from the masthead to bow and stern.
    const Point2 masthead = at(0.56f, 0.03f);
    const Point2 mastFoot = at(0.56f, 0.7f);
    const Point2 boomEnd = at(0.13f, 0.655f);
    const Point2 boomFoot = at(0.56f, 0.64f);
    canvas.Draw(Capsule(masthead.x, masthead.y, bowTop.x, bowTop.y, line * 0.6f), rope, all);
    canvas.Draw(Capsule(masthead.x, masthead.y, sternTop.x + 1.0f, sternTop.y, line * 0.6f), rope, all);

    // The mainsail abaft the mast, its leech bellied out, and the jib
    // before it; cream cloth shaded from its luff to its leech, its seams
    // across it, darker where the wind hollows it.
    std::vector<Point2> main { at(0.545f, 0.06f) };
    AddCurve(main, main.back(), at(0.3f, 0.3f), at(0.15f, 0.63f), 8);
    AddCurve(main, main.back(), at(0.34f, 0.6f), at(0.545f, 0.62f), 4);
    const float panel = std::max(2.5f, h * 0.075f);
    const auto cloth = [&](Point2 luff, float reach) {
        return [&look, luff, reach, panel](float x, float y) {
            const float across = Clamp01(std::fabs(x - luff.x) / reach);
            const float belly = Sin(across * kPi);
            float light = 0.78f + 0.3f * belly - 0.12f * Clamp01((y - luff.y) / (reach * 1.6f));
            // The cloth's seams, soft lines across it.
            const float k = (y - luff.y - 0.25f * (x - luff.x)) / panel;
            const float off = std::fabs(k - std::round(k)) * panel;
            light *= 1.0f - 0.1f * Clamp01(1.0f - off / 0.8f);
            return Shade(look.sail, light);
        };
    };
    canvas.Draw(Polygon(main), cloth(at(0.545f, 0.06f), 0.4f * w), all);
    std::vector<Point2> jib { at(0.585f, 0.09f) };
    AddCurve(jib, jib.back(), at(0.8f, 0.34f), at(0.92f, 0.61f), 6);
    jib.push_back(at(0.62f, 0.61f));
    canvas.Draw(Polygon(jib), cloth(at(0.585f, 0.09f), 0.33f * w), all);
    // The sails' edges, a shade darker than their cloth.
    for (size_t i = 0; i + 1 < main.size(); ++i) {
        canvas.Draw(Capsule(main[i].x, main[i].y, main[i + 1].x, main[i + 1].y, line * 0.45f),
            WithAlpha(Shade(look.sail, 0.6f), 0.7f), all);
    }
    canvas.Draw(
        Capsule(boomFoot.x, boomFoot.y, boomEnd.x, boomEnd.y, line * 1.1f), Shade(look.wood, 0.7f), all);
    canvas.Draw(
        Capsule(masthead.x, masthead.y, mastFoot.x, mastFoot.y, line * 1.4f),
        [&](float x, float) { return Shade(look.wood, x < masthead.x ? 1.15f : 0.75f); }, all);
    // The pennant flying from the masthead.
    const float flag = 0.09f * h + 1.0f;
    canvas.Draw(
        Polygon({ { masthead.x, masthead.y - 0.4f }, { masthead.x + 2.2f * flag, masthead.y + 0.3f * flag },
            { masthead.x + 0.4f * flag, masthead.y + 0.55f * flag },
            { masthead.x, masthead.y + 0.75f * flag } }),
        [&](float, float y) { return Shade(look.pennant, 1.15f - 0.3f * Clamp01((y - masthead.y) / flag)); },
        all);
}

Image DrawMovieShip()
{
    Canvas canvas(128, 64);
    const BoatLook look { Rgb(132, 82, 44), Rgb(244, 234, 210), Rgb(214, 170, 86), Rgb(206, 44, 38) };
    DrawSailingBoat(canvas, Box { 6.0f, 3.0f, 122.0f, 56.0f }, look);
    return canvas.TakeImage(look.wood);
}

namespace {

struct Puff {
    float x, y, r;
};

// A bank of cloud from x0 to x1 over a flat base at row `base`: many
// round puffs, the highest in the middle, the higher ones behind the lower
// ones. It is lit warm white on its tops, towards the low sun on the left,
// and blue-grey towards its base, where it fades out; each puff's rim is a
// little lighter than the hollows between them.
void DrawCloudBank(Canvas& canvas, float x0, float x1, float top, float base, uint32_t seed)
{
    Random random(seed);
    std::vector<Puff> puffs;
    const float middle = (x0 + x1) / 2.0f;
    const float half = (x1 - x0) / 2.0f;
    for (int k = 0; k < 26; ++k) {
        const float x = random.Range(x0, x1);
        const float rise = 1.0f - std::fabs(x - middle) / half;
        const float r = random.Range(5.0f, 9.0f) + 6.0f * rise;
        const float y = base - r * 0.6f - random.Range(0.5f, 1.0f) * (base - top - 1.6f * r) * Pow(rise, 0.6f);
        puffs.push_back({ x, std::max(y, top + r), r });
    }
    std::sort(puffs.begin(), puffs.end(), [](const Puff& a, const Puff& b) { return a.y - a.r < b.y - b.r; });
    for (const Puff& puff : puffs) {
        canvas.Draw(Soft(Circle(puff.x, puff.y, puff.r), 2.0f),
            [=](float x, float y) {
                const float down = Clamp01((y - top) / (base - top));
                const float rim = Clamp01(0.5f - 0.5f * ((y - puff.y) + 0.6f * (x - puff.x)) / puff.r);
                const float sunward = Clamp01(1.0f - (x - x0) / (x1 - x0));
                const float mottle = FractalNoise(x * 0.07f, y * 0.09f, 3, seed) - 0.5f;
                const Rgba lit = Mix(Rgb(250, 248, 246), Rgb(255, 230, 196), sunward * 0.7f);
                const Rgba cloud = Mix(lit, Rgb(164, 172, 204), Pow(down, 1.4f) * (1.0f - 0.45f * rim));
                return WithAlpha(Shade(cloud, 1.0f + 0.08f * mottle), Clamp01((base - y) / 7.0f));
            },
            Box { puff.x - puff.r - 2.0f, puff.y - puff.r - 2.0f, puff.x + puff.r + 2.0f, puff.y + puff.r + 2.0f });
    }
}

} // namespace

Image DrawMovieHall()
{
    Canvas canvas(kMovieHallWidth, kMovieHallHeight);
    const Box all = Whole(canvas);
    const float cx = 90.0f;
    // A faint golden aura round the hall.
    canvas.Draw(Soft(RoundedRect(cx - 60.0f, 30.0f, cx + 60.0f, 112.0f, 30.0f), 24.0f), WithAlpha(Rgb(255, 220, 150), 0.35f), all);
    // The bank of cloud the hall stands on, soft at its edges.
    DrawCloudBank(canvas, 8.0f, 192.0f, 86.0f, 136.0f, 71u);
    // The marble lit from the left, where the sun stands; the shaded side
    // cooler.
    const Rgba marble = Rgb(246, 238, 220);
    const Rgba shaded = Rgb(170, 170, 196);
    const auto lit = [=](float x0, float x1) {
        return [=](float x, float) { return Mix(marble, shaded, Clamp01((x - x0) / (x1 - x0))); };
    };
    const float steps[3][3] = { { 52.0f, 96.0f, 100.0f }, { 55.0f, 100.0f, 104.0f }, { 58.0f, 104.0f, 108.0f } };
    for (const auto& step : steps) {
        canvas.Draw(RoundedRect(cx - step[0], step[1], cx + step[0], step[2], 0.5f), lit(cx - step[0] - 40.0f, cx + step[0] + 30.0f), all);
        canvas.Draw(RoundedRect(cx - step[0], step[1], cx + step[0], step[1] + 1.0f, 0.0f), Rgb(255, 250, 240), all);
    }
    // The hall inside glows with the god's anger, fiercest low in its
    // doorway.
    canvas.Draw(RoundedRect(cx - 46.0f, 60.0f, cx + 46.0f, 96.0f, 0.0f),
        [=](float x, float y) {
            const float d = std::sqrt((x - cx) * (x - cx) * 0.25f + (y - 96.0f) * (y - 96.0f)) / 40.0f;
            return Mix(Rgb(255, 196, 90), Rgb(120, 30, 24), Clamp01(d));
        },
        all);
    // Eight columns, round and lit from the left, with capitals and bases.
    for (int column = 0; column < 8; ++column) {
        const float x = cx - 47.0f + 13.43f * static_cast<float>(column);
        canvas.Draw(RoundedRect(x - 3.2f, 64.0f, x + 3.2f, 96.0f, 0.0f),
            [=](float px, float) {
                const float u = Clamp01((px - x + 3.2f) / 6.4f);
                return Shade(Mix(Rgb(255, 250, 238), shaded, u * u), 1.0f - 0.05f * Sin(u * 18.0f));
            },
            all);
        canvas.Draw(RoundedRect(x - 4.6f, 61.0f, x + 4.6f, 64.5f, 0.5f), marble, all);
        canvas.Draw(RoundedRect(x - 4.2f, 94.5f, x + 4.2f, 96.5f, 0.5f), marble, all);
    }
    // The architrave, a frieze with triglyphs, the cornice.
    canvas.Draw(RoundedRect(cx - 52.0f, 55.0f, cx + 52.0f, 61.0f, 0.0f), lit(cx - 90.0f, cx + 80.0f), all);
    canvas.Draw(RoundedRect(cx - 52.0f, 49.0f, cx + 52.0f, 55.0f, 0.0f), lit(cx - 100.0f, cx + 70.0f), all);
    for (float x = cx - 49.0f; x < cx + 50.0f; x += 7.0f) {
        canvas.Draw(RoundedRect(x - 1.4f, 49.8f, x + 1.4f, 54.4f, 0.0f), shaded, all);
    }
    canvas.Draw(RoundedRect(cx - 56.0f, 46.0f, cx + 56.0f, 49.5f, 0.5f), marble, all);
    // The pediment with the sea god's trident in gold, gold ornaments on
    // its corners and top.
    canvas.Draw(Polygon({ { cx - 56.0f, 46.5f }, { cx, 24.0f }, { cx + 56.0f, 46.5f } }), lit(cx - 90.0f, cx + 90.0f), all);
    canvas.Draw(Polygon({ { cx - 46.0f, 45.0f }, { cx, 28.5f }, { cx + 46.0f, 45.0f } }), Mix(shaded, marble, 0.3f), all);
    const Rgba gold = Rgb(236, 184, 70);
    canvas.Draw(Capsule(cx, 43.5f, cx, 31.5f, 0.9f), gold, all);
    canvas.Draw(Capsule(cx - 4.0f, 36.0f, cx + 4.0f, 36.0f, 0.8f), gold, all);
    for (const float dx : { -4.0f, 0.0f, 4.0f }) {
        canvas.Draw(Polygon({ { cx + dx - 1.3f, 36.0f }, { cx + dx, 30.5f }, { cx + dx + 1.3f, 36.0f } }), gold, all);
    }
    for (const float x : { cx - 56.0f, cx + 56.0f }) {
        canvas.Draw(Polygon({ { x - 3.0f, 47.0f }, { x, 40.0f }, { x + 3.0f, 47.0f } }), gold, all);
    }
    canvas.Draw(Circle(cx, 23.0f, 2.6f), gold, all);
    // Puffs drift over the steps in front.
    DrawCloudBank(canvas, 16.0f, 174.0f, 102.0f, 144.0f, 72u);
    return canvas.TakeImage(Rgb(255, 248, 236));
}

Image DrawMovieGull(int frame)
{
    Canvas canvas(64, 32);
    const Box all = Whole(canvas);
    const Rgba white = Rgb(246, 246, 242);
    const Rgba grey = Rgb(196, 200, 208);
    // The wings' tips go from 12 rows above the body down to 8 below it.
    const float t = static_cast<float>(std::clamp(frame, 0, kMovieGullFrames - 1)) / (kMovieGullFrames - 1);
    const float tipY = 16.0f - 12.0f + 20.0f * t;
    const float elbowY = 16.0f - 5.0f + 8.0f * t;
    // Each wing a broad inner part from the body to the elbow and a hand
    // that narrows to a dark tip, so that the bird reads as one even with
    // its wings level.
    const Rgba tipColour = Rgb(58, 60, 66);
    for (const float side : { -1.0f, 1.0f }) {
        const float root = 32.0f + 3.0f * side;
        const float elbowX = root + 12.0f * side;
        const float tipX = root + 27.0f * side;
        canvas.Draw(Polygon({ { root, 14.0f }, { elbowX, elbowY - 3.0f }, { elbowX, elbowY + 2.5f }, { root, 20.0f } }),
            white, all);
        canvas.Draw(Polygon({ { elbowX, elbowY - 3.0f }, { tipX, tipY }, { elbowX, elbowY + 2.5f } }), grey, all);
        const float markX = elbowX + 0.7f * (tipX - elbowX);
        const float markY = elbowY + 0.7f * (tipY - elbowY);
        canvas.Draw(Polygon({ { markX, markY - 1.2f }, { tipX, tipY }, { markX, markY + 1.2f } }), tipColour, all);
    }
    // The body with its tail behind and its head and beak in front.
    canvas.Draw(Capsule(24.0f, 17.0f, 39.0f, 17.0f, 3.0f), white, all);
    canvas.Draw(Polygon({ { 25.0f, 17.0f }, { 17.0f, 14.5f }, { 17.0f, 19.5f } }), white, all);
    canvas.Draw(Circle(41.0f, 15.5f, 3.0f), white, all);
    canvas.Draw(Polygon({ { 43.5f, 15.0f }, { 48.0f, 16.2f }, { 43.5f, 17.2f } }), Rgb(240, 180, 40), all);
    return canvas.TakeImage(white);
}

} // namespace ContentGen
