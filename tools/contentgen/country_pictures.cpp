#include "tools/contentgen/country_pictures.h"

#include "tools/contentgen/paint.h"
#include "tools/contentgen/repeatable_math.h"

#include <cmath>

namespace ContentGen {

namespace {

// 1 at the centre, 0 from the radius on, falling off softly.
float Glow(float x, float y, float cx, float cy, float radius)
{
    const float dx = x - cx;
    const float dy = y - cy;
    const float f = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy) / radius);
    return f * f;
}

// Noise that repeats every `period` pixels across: two copies one period
// apart, cross-faded over the width, so that the right edge takes up what
// the left edge shows.
float WrappingNoise(float x, float y, float period, float scaleX, float scaleY, uint32_t seed)
{
    const float w = x / period;
    const float next = FractalNoise((x + period) / scaleX, y / scaleY, 4, seed);
    const float here = FractalNoise(x / scaleX, y / scaleY, 4, seed);
    return next * (1.0f - w) + here * w;
}

} // namespace

Image DrawSkyLightsAtlas()
{
    Canvas canvas(512, 256);
    const Rgba sun = Rgb(255, 248, 224);
    const Rgba halo = Rgb(255, 226, 170);
    const Rgba moonGlow = Rgb(196, 212, 255);
    const Rgba moon = Rgb(232, 236, 244);
    // Rows count from the top here: v 0.5..1 is the upper half.
    canvas.Fill([&](float x, float y) {
        if (x >= 256.0f && x < 384.0f) {
            if (y < 128.0f) {
                return WithAlpha(sun, Clamp01((44.0f - std::sqrt((x - 320.0f) * (x - 320.0f)
                    + (y - 64.0f) * (y - 64.0f))) / 6.0f));
            }
            return WithAlpha(halo, Glow(x, y, 320.0f, 192.0f, 62.0f));
        }
        if (x >= 384.0f) {
            if (y >= 128.0f) {
                return Rgba {};
            }
            const float r = std::sqrt((x - 448.0f) * (x - 448.0f) + (y - 64.0f) * (y - 64.0f));
            // Grey seas on the disc.
            const float sea = Clamp01(1.0f - FractalNoise(x / 14.0f, y / 14.0f, 3, 71u) * 1.6f);
            return WithAlpha(Shade(moon, 1.0f - 0.25f * sea), Clamp01((44.0f - r) / 1.5f));
        }
        return WithAlpha(moonGlow, 0.85f * Glow(x, y, 128.0f, 128.0f, 95.0f));
    });
    return canvas.TakeImage(moonGlow);
}

Image DrawSunRay()
{
    Canvas canvas(128, 32);
    canvas.Fill([](float x, float y) {
        const float along = Sin(kPi * x / 128.0f);
        const float across = Clamp01(1.0f - std::fabs(y - 16.0f) / 16.0f);
        return WithAlpha(Rgb(255, 255, 255), along * across * across);
    });
    return canvas.TakeImage(Rgb(255, 255, 255));
}

Image DrawSunFlare()
{
    Canvas canvas(64, 64);
    canvas.Fill([](float x, float y) {
        const float r = std::sqrt((x - 32.0f) * (x - 32.0f) + (y - 32.0f) * (y - 32.0f));
        const float ring = Clamp01(1.0f - std::fabs(r - 24.0f) / 4.0f) * 0.45f;
        return WithAlpha(Rgb(255, 255, 255), Clamp01(0.7f * Glow(x, y, 32.0f, 32.0f, 30.0f) + ring));
    });
    return canvas.TakeImage(Rgb(255, 255, 255));
}

Image DrawCloudBand(int kind)
{
    Canvas canvas(1024, 256);
    const uint32_t seed = kind == 1 ? 501u : 577u;
    const float scaleX = kind == 1 ? 150.0f : 90.0f;
    canvas.Fill([&](float x, float y) {
        // A band thickest a little below its middle, thinning to nothing
        // at the top and the bottom of the picture.
        const float u = y / 256.0f;
        const float band = Clamp01(Sin(kPi * u) * 1.3f - 0.15f);
        const float density = WrappingNoise(x, y, 1024.0f, scaleX, 48.0f, seed) * band;
        const float alpha = Clamp01((density - 0.32f) * 3.2f);
        // Shaded grey underneath.
        return WithAlpha(Shade(Rgb(255, 255, 255), 0.78f + 0.22f * (1.0f - u)), alpha);
    });
    return canvas.TakeImage(Rgb(255, 255, 255));
}

Image DrawCloudLight()
{
    Canvas canvas(512, 128);
    canvas.Fill([](float x, float y) {
        const float u = y / 128.0f;
        const float top = Clamp01(1.0f - std::fabs(u - 0.35f) / 0.3f);
        const float density = WrappingNoise(x, y, 512.0f, 70.0f, 24.0f, 613u) * top;
        return WithAlpha(Rgb(255, 214, 150), Clamp01((density - 0.25f) * 2.5f));
    });
    return canvas.TakeImage(Rgb(255, 214, 150));
}

} // namespace ContentGen
