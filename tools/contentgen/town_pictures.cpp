#include "tools/contentgen/town_pictures.h"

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

// A row of houses with pitched roofs standing on the bottom row, none
// higher than about four fifths of the picture, so that the sky laid over
// its top cuts no roof; `light` and `shade` colour the walls and the roofs.
// With a ground, the houses stand on it, and the picture is opaque.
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
    return canvas.TakeImage(light);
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

Image OldTown(Rgba light, Rgba shade, Rgba rock, uint32_t seed)
{
    Canvas canvas(kOldTownWidth, kOldTownHeight);
    const float quay = kOldTownQuay;
    const float cx = static_cast<float>(kOldTownWidth) / 2.0f;
    // The hill and the temple on it, columns on a dark hall under a pediment.
    DrawIn(canvas, Polygon({ { cx - 75.0f, quay }, { cx - 38.0f, 62.0f }, { cx + 38.0f, 62.0f }, { cx + 75.0f, quay } }), rock);
    DrawIn(canvas, RoundedRect(cx - 34.0f, 56.0f, cx + 34.0f, 64.0f, 1.0f), light);
    DrawIn(canvas, RoundedRect(cx - 30.0f, 34.0f, cx + 30.0f, 56.0f, 0.0f), Shade(shade, 0.55f));
    for (int column = 0; column < 6; ++column) {
        const float x = cx - 27.0f + 10.8f * static_cast<float>(column);
        DrawIn(canvas, RoundedRect(x - 2.5f, 34.0f, x + 2.5f, 56.0f, 1.0f), light);
    }
    DrawIn(canvas, Polygon({ { cx - 36.0f, 35.0f }, { cx, 16.0f }, { cx + 36.0f, 35.0f } }), shade);
    DrawIn(canvas, Capsule(cx, 17.0f, cx, 1.0f, 1.0f), Rgb(70, 50, 36));
    // The houses, lower in front of the hill, where they leave the temple
    // standing clear.
    Random random(seed);
    for (float x = 4.0f; x < static_cast<float>(kOldTownWidth) - 20.0f;) {
        const float width = random.Range(18.0f, 40.0f);
        const bool beforeHill = x + width > cx - 60.0f && x < cx + 60.0f;
        const float tall = beforeHill ? random.Range(0.25f, 0.4f) : random.Range(0.35f, 0.7f);
        const float top = quay - tall * quay;
        const Rgba wall = Mix(light, shade, random.Uniform() * 0.4f);
        DrawIn(canvas, RoundedRect(x, top, x + width, quay, 1.0f), wall);
        DrawIn(canvas, Polygon({ { x - 2.0f, top }, { x + width / 2.0f, top - width * 0.35f }, { x + width + 2.0f, top } }),
            shade);
        // Two dark windows on each house.
        for (float wx = x + width * 0.25f; wx < x + width - 4.0f; wx += width * 0.4f) {
            DrawIn(canvas, RoundedRect(wx, top + 6.0f, wx + 4.0f, top + 12.0f, 1.0f), Shade(shade, 0.5f));
        }
        x += width + random.Range(2.0f, 8.0f);
    }
    // The quay the houses stand on.
    DrawIn(canvas, RoundedRect(0.0f, quay - 4.0f, static_cast<float>(kOldTownWidth), quay, 0.0f), Shade(rock, 0.8f));
    return canvas.TakeImage(light);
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
            const int sx = std::clamp(x + ripple, 0, town.width - 1);
            const uint8_t* p = town.At(sx, source);
            if (p[3] == 0) {
                continue;
            }
            const Rgba c = Rgb(p[0], p[1], p[2]);
            canvas.Blend(x, y, Mix(c, water, 0.45f), 0.7f * fade * static_cast<float>(p[3]) / 255.0f);
        }
    }
    return canvas.TakeImage(water);
}

// A boat's reflection: the boat upside down, darkened by the water and
// fading away from its keel, which lies along the top row.
Image BoatReflection(const Image& boat)
{
    Canvas canvas(boat.width, boat.height);
    const Rgba water = Rgb(30, 60, 90);
    for (int y = 0; y < boat.height; ++y) {
        const int source = boat.height - 1 - y;
        const float fade = 1.0f - static_cast<float>(y) / static_cast<float>(boat.height);
        for (int x = 0; x < boat.width; ++x) {
            const uint8_t* p = boat.At(x, source);
            if (p[3] == 0) {
                continue;
            }
            canvas.Blend(x, y, Mix(Rgb(p[0], p[1], p[2]), water, 0.5f), 0.6f * fade * static_cast<float>(p[3]) / 255.0f);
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
    add("old_horizon.png", Town(800, 100, Rgb(120, 140, 160), Rgb(90, 100, 120), 13, [](float, float y) {
        return Mix(Rgb(180, 210, 240), Rgb(90, 150, 190), y / 100.0f);
    }));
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
    Image town = OldTown(Rgb(230, 214, 186), Rgb(160, 76, 56), Rgb(150, 140, 120), 17);
    add("old_town_mirror.png", OldTownReflection(town));
    add("old_town.png", std::move(town));
    add("old_town_storm.png", OldTown(Rgb(90, 96, 110), Rgb(60, 60, 70), Rgb(70, 72, 80), 17));
    add("old_wave.png", Glow(32, 8, Rgb(255, 255, 255), 1.0f));
    add("old_wave_storm.png", Glow(32, 8, Rgb(170, 180, 190), 1.0f));
    Image boat = Figure(48, 32,
        Union(Polygon({ { 2, 20 }, { 46, 20 }, { 38, 31 }, { 10, 31 } }), Polygon({ { 24, 2 }, { 24, 19 }, { 40, 19 } })),
        Rgb(120, 80, 50));
    add("old_boat_mirror.png", BoatReflection(boat));
    add("old_boat.png", std::move(boat));
    add("old_flag.png", Pennant());
    add("old_strip.png", SunGlints(64, 16));
    // The dive: the surface seen from below and the rock walls. The narrow
    // strip's upper rows stand along the screen's foot in the menu view,
    // under the sea's last rows: they are that water, lit as the sea is
    // there, and only its last row is the surface's bright edge.
    add("old_transit_strip.png", Band(800, 32, Rgb(60, 130, 180), Rgb(150, 200, 230), 0.2f, 22));
    Image strip = Band(800, 8, Rgb(54, 94, 156), Rgb(50, 90, 152), 0.2f, 23);
    for (int x = 0; x < strip.width; ++x) {
        uint8_t* pixel = strip.At(x, strip.height - 1);
        pixel[0] = 120, pixel[1] = 170, pixel[2] = 210;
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
