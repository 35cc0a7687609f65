#include "tools/contentgen/menu_pictures.h"

#include "tools/contentgen/paint.h"
#include "tools/contentgen/repeatable_math.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ContentGen {

namespace {

// The colours of one fish look: back, belly, fins.
struct FishLook {
    Rgba back;
    Rgba belly;
    Rgba fin;
    float depth; // body height over its length
};

const FishLook kFishLooks[kMenuFishKinds] = {
    { Rgb(214, 96, 26), Rgb(255, 214, 140), Rgb(180, 60, 20), 0.45f },
    { Rgb(30, 84, 170), Rgb(170, 214, 240), Rgb(20, 50, 120), 0.38f },
    { Rgb(214, 182, 30), Rgb(255, 246, 170), Rgb(160, 120, 20), 0.52f },
    { Rgb(150, 60, 150), Rgb(240, 180, 220), Rgb(110, 30, 110), 0.42f },
    { Rgb(26, 140, 120), Rgb(180, 240, 210), Rgb(16, 96, 80), 0.36f },
    { Rgb(120, 130, 150), Rgb(236, 240, 246), Rgb(80, 90, 110), 0.40f },
};

// An ellipse's signed distance, near enough for a body's edge.
Shape Ellipse(float cx, float cy, float rx, float ry)
{
    return [=](float x, float y) {
        const float dx = (x - cx) / rx;
        const float dy = (y - cy) / ry;
        return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
    };
}

// A fish facing right in a box of the given size: tail fin, body shaded from
// back to belly, a fin on its back, an eye. `swing` -1..1 moves the tail.
Image DrawFishShape(int width, int height, const FishLook& look, float swing)
{
    Canvas canvas(width, height);
    const Box all = Whole(canvas);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float cy = h * 0.5f;
    const float bodyX = w * 0.6f;
    const float rx = w * 0.34f;
    const float ry = rx * look.depth;
    const float tailRoot = bodyX - rx * 0.85f;
    const float tailEnd = w * 0.05f;
    const float lift = swing * h * 0.18f;
    canvas.Draw(Polygon({ { tailRoot, cy }, { tailEnd, cy - h * 0.32f + lift }, { tailEnd + w * 0.06f, cy + lift },
                    { tailEnd, cy + h * 0.32f + lift } }),
        look.fin, all);
    canvas.Draw(Polygon({ { bodyX - rx * 0.4f, cy - ry * 0.8f }, { bodyX - rx * 0.05f, cy - ry * 1.45f },
                    { bodyX + rx * 0.3f, cy - ry * 0.8f } }),
        look.fin, all);
    canvas.Draw(Ellipse(bodyX, cy, rx, ry),
        [&](float, float y) { return Mix(look.back, look.belly, Clamp01((y - (cy - ry)) / (2.0f * ry))); }, all);
    const float eyeX = bodyX + rx * 0.6f;
    const float eyeY = cy - ry * 0.25f;
    canvas.Draw(Circle(eyeX, eyeY, h * 0.07f + 0.6f), Rgb(250, 250, 250), all);
    canvas.Draw(Circle(eyeX + 0.3f, eyeY, h * 0.04f + 0.3f), kInk, all);
    return canvas.TakeImage(look.fin);
}

} // namespace

Image DrawMenuFish(int kind, int frame)
{
    const float swing = Sin(2.0f * kPi * static_cast<float>(frame) / static_cast<float>(kMenuFishFrames));
    return DrawFishShape(64, 32, kFishLooks[kind % kMenuFishKinds], swing);
}

Image DrawSchoolFish()
{
    const FishLook silver { Rgb(150, 170, 190), Rgb(246, 250, 255), Rgb(110, 130, 150), 0.36f };
    return DrawFishShape(32, 16, silver, 0.0f);
}

Image DrawCaustic()
{
    constexpr int kSize = 128;
    Canvas canvas(kSize, kSize);
    // Bent waves of whole periods across the picture, so that it tiles: each
    // is bright where it crosses zero. (periods across, down; the bend's
    // periods across, down; phase)
    const float waves[][5] = {
        { 3.0f, 1.0f, 1.0f, -2.0f, 0.3f },
        { -1.0f, 3.0f, 2.0f, 1.0f, 1.7f },
        { 2.0f, 2.0f, -3.0f, 1.0f, 4.1f },
    };
    canvas.Fill([&](float x, float y) {
        const float u = 2.0f * kPi * x / kSize;
        const float v = 2.0f * kPi * y / kSize;
        float light = 0.0f;
        for (const auto& wave : waves) {
            const float bend = 0.9f * Sin(wave[2] * u + wave[3] * v + wave[4]);
            const float s = Sin(wave[0] * u + wave[1] * v + bend);
            light += Pow(Clamp01(1.0f - std::fabs(s)), 6.0f);
        }
        const float g = Clamp01(light);
        return Rgba { g, g, g, 1.0f };
    });
    return canvas.TakeImage();
}

Image DrawGrassBlade(const GrassBladeLook& look)
{
    Canvas canvas(32, 128);
    const Box all = Whole(canvas);
    // A tapering blade that bends a little as it rises, drawn as a chain of
    // round segments from the root up.
    constexpr int kSegments = 24;
    for (int k = 0; k < kSegments; ++k) {
        const float a = static_cast<float>(k) / kSegments;
        const float b = static_cast<float>(k + 1) / kSegments;
        const auto xAt = [&](float t) { return 16.0f + look.bend * Sin(t * look.bendRate) * t; };
        const float width = look.rootWidth * (1.0f - look.taper * a) + 0.5f;
        canvas.Draw(Capsule(xAt(a), 127.5f - 124.0f * a, xAt(b), 127.5f - 124.0f * b, width),
            Mix(look.root, look.tip, a), all);
    }
    return canvas.TakeImage(look.root);
}

Image DrawSeaGrass()
{
    return DrawGrassBlade({ Rgb(150, 200, 140), Rgb(235, 255, 220), 5.0f, 2.6f, 4.5f, 0.8f });
}

Image DrawBubble()
{
    Canvas canvas(16, 16);
    const Box all = Whole(canvas);
    canvas.Draw(Subtract(Circle(8.0f, 8.0f, 6.5f), Circle(8.0f, 8.0f, 5.0f)), WithAlpha(Rgb(230, 245, 255), 0.8f), all);
    canvas.Draw(Soft(Circle(5.5f, 5.5f, 1.5f), 1.2f), Rgb(255, 255, 255), all);
    return canvas.TakeImage(Rgb(230, 245, 255));
}

} // namespace ContentGen
