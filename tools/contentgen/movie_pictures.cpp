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

Image DrawMovieShip()
{
    Canvas canvas(128, 64);
    const Box all = Whole(canvas);
    const Rgba wood = Rgb(120, 70, 34);
    // The hull, its bow on the right rising higher than its stern.
    canvas.Draw(Polygon({ { 10.0f, 40.0f }, { 122.0f, 36.0f }, { 104.0f, 56.0f }, { 24.0f, 56.0f } }),
        [&](float, float y) { return Shade(wood, 1.15f - 0.5f * Clamp01((y - 40.0f) / 16.0f)); }, all);
    canvas.Draw(Capsule(12.0f, 41.0f, 120.0f, 37.0f, 1.2f), kGold, all);
    // The mast, the sail bellied towards the bow and the pennant on top.
    canvas.Draw(Capsule(62.0f, 39.0f, 62.0f, 6.0f, 1.6f), Shade(wood, 0.8f), all);
    canvas.Draw(Polygon({ { 64.0f, 8.0f }, { 98.0f, 24.0f }, { 102.0f, 34.0f }, { 64.0f, 35.0f } }),
        [](float x, float) { return Mix(Rgb(246, 236, 206), Rgb(214, 196, 160), Clamp01((x - 64.0f) / 40.0f)); },
        all);
    canvas.Draw(Polygon({ { 62.0f, 4.0f }, { 76.0f, 7.0f }, { 62.0f, 10.0f } }), Rgb(200, 40, 36), all);
    return canvas.TakeImage(wood);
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
