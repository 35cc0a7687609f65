#include "tools/contentgen/town_pictures.h"

#include "tools/contentgen/paint.h"
#include "tools/contentgen/repeatable_math.h"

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

// A row of houses with pitched roofs and a temple, standing on the bottom
// row; `light` and `shade` colour the walls and the roofs. With a ground,
// the houses stand on it, and the picture is opaque.
Image Town(int w, int h, Rgba light, Rgba shade, uint32_t seed, const Paint& ground = nullptr)
{
    Canvas canvas(w, h);
    if (ground) {
        canvas.Fill(ground);
    }
    Random random(seed);
    const float bottom = static_cast<float>(h);
    for (float x = 4.0f; x < static_cast<float>(w) - 20.0f;) {
        const float width = random.Range(18.0f, 40.0f);
        const float top = bottom - random.Range(0.35f, 0.7f) * bottom;
        const Rgba wall = Mix(light, shade, random.Uniform() * 0.4f);
        DrawIn(canvas, RoundedRect(x, top, x + width, bottom, 1.0f), wall);
        DrawIn(canvas, Polygon({ { x - 2.0f, top }, { x + width / 2.0f, top - width * 0.35f }, { x + width + 2.0f, top } }),
            shade);
        x += width + random.Range(2.0f, 8.0f);
    }
    // The temple on the hill in the middle.
    const float cx = static_cast<float>(w) / 2.0f;
    DrawIn(canvas, RoundedRect(cx - 30.0f, bottom * 0.1f + 10.0f, cx + 30.0f, bottom * 0.4f, 2.0f), light);
    DrawIn(canvas, Polygon({ { cx - 36.0f, bottom * 0.1f + 12.0f }, { cx, bottom * 0.1f - 6.0f }, { cx + 36.0f, bottom * 0.1f + 12.0f } }),
        shade);
    return canvas.TakeImage(light);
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
    add("old_sea_storm.png", Band(800, 320, Rgb(60, 70, 80), Rgb(20, 26, 34), 0.3f, 12));
    // The horizon lies between the sky's lower edge and the sea's upper
    // one and closes the gap between them: nothing under the scene shows.
    add("old_horizon.png", Town(800, 100, Rgb(120, 140, 160), Rgb(90, 100, 120), 13, [](float, float y) {
        return Mix(Rgb(180, 210, 240), Rgb(90, 150, 190), y / 100.0f);
    }));
    add("old_sky.png", Band(800, 205, Rgb(70, 120, 200), Rgb(180, 210, 240), 0.1f, 14));
    add("old_sky_storm.png", Band(800, 231, Rgb(30, 32, 40), Rgb(80, 84, 96), 0.4f, 15));
    add("old_smoke.png", Glow(64, 64, Rgb(200, 200, 200), 0.7f));
    add("old_sky_ray.png", Glow(32, 128, Rgb(255, 240, 160), 0.8f));
    add("old_town_centre.png", Town(256, 128, Rgb(236, 222, 196), Rgb(170, 80, 60), 16));
    // The town's plane and what moves on it.
    add("old_town.png", Town(400, 140, Rgb(230, 214, 186), Rgb(160, 76, 56), 17));
    add("old_town_storm.png", Town(400, 140, Rgb(90, 96, 110), Rgb(60, 60, 70), 17));
    add("old_town_mirror.png", Band(400, 60, Rgb(150, 170, 190), Rgb(60, 100, 140), 0.3f, 18));
    add("old_wave.png", Glow(32, 8, Rgb(255, 255, 255), 1.0f));
    add("old_wave_storm.png", Glow(32, 8, Rgb(170, 180, 190), 1.0f));
    add("old_boat.png",
        Figure(48, 32, Union(Polygon({ { 2, 20 }, { 46, 20 }, { 38, 31 }, { 10, 31 } }), Polygon({ { 24, 2 }, { 24, 19 }, { 40, 19 } })),
            Rgb(120, 80, 50)));
    add("old_boat_mirror.png", Figure(48, 16, RoundedRect(8, 0, 40, 10, 4), WithAlpha(Rgb(60, 50, 40), 0.5f)));
    add("old_flag.png", Band(32, 20, Rgb(220, 60, 50), Rgb(160, 30, 30), 0.1f, 19));
    add("old_strip.png", Glow(64, 16, Rgb(255, 255, 230), 1.0f));
    // The dive: the surface seen from below and the rock walls.
    add("old_transit_strip.png", Band(800, 32, Rgb(60, 130, 180), Rgb(150, 200, 230), 0.2f, 22));
    add("old_transit_strip2.png", Band(800, 8, Rgb(170, 210, 240), Rgb(120, 170, 210), 0.1f, 23));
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
