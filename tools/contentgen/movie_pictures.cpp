#include "tools/contentgen/movie_pictures.h"

#include "tools/contentgen/paint.h"
#include "tools/contentgen/repeatable_math.h"

#include <algorithm>
#include <cmath>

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
