#include "tools/contentgen/menu_pictures.h"

#include "tools/contentgen/main_menu_pictures.h"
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

// A fish facing right in a box of the given size: a tail fin with its rays,
// a body rounded by the light from above and shaded from back to belly,
// scales, a gill and a line along its side, a fin on its back and one under
// its belly, an eye. `swing` -1..1 moves the tail.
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
    const Point2 tailTop { tailEnd, cy - h * 0.32f + lift };
    const Point2 tailBottom { tailEnd, cy + h * 0.32f + lift };
    const Shape tail = Polygon({ { tailRoot, cy }, tailTop, { tailEnd + w * 0.06f, cy + lift }, tailBottom });
    // Fins are thinner than the body: lighter towards their edge, with
    // darker rays fanning out from their root.
    const auto finPaint = [&](float rootX, float rootY) {
        return [&look, rootX, rootY, h](float x, float y) {
            const float angle = Atan2(y - rootY, x - rootX);
            const float ray = 0.5f + 0.5f * Sin(angle * 14.0f);
            const float out = Clamp01(Hypot(x - rootX, y - rootY) / (h * 0.5f));
            return Shade(Mix(look.fin, look.belly, 0.35f * out), 0.8f + 0.25f * ray);
        };
    };
    canvas.Draw(tail, finPaint(tailRoot, cy), all);
    canvas.Draw(Polygon({ { bodyX - rx * 0.45f, cy - ry * 0.8f }, { bodyX - rx * 0.1f, cy - ry * 1.5f },
                    { bodyX + rx * 0.3f, cy - ry * 0.8f } }),
        finPaint(bodyX - rx * 0.1f, cy - ry * 0.8f), all);
    canvas.Draw(Polygon({ { bodyX - rx * 0.15f, cy + ry * 0.8f }, { bodyX - rx * 0.3f, cy + ry * 1.35f },
                    { bodyX + rx * 0.15f, cy + ry * 0.85f } }),
        finPaint(bodyX - rx * 0.1f, cy + ry * 0.85f), all);
    const Shape body = Ellipse(bodyX, cy, rx, ry);
    const Paint skin = [&](float x, float y) {
        const float down = Clamp01((y - (cy - ry)) / (2.0f * ry));
        Rgba c = Mix(look.back, look.belly, down * down * (3.0f - 2.0f * down));
        // Rows of scales: small arcs, fainter on the belly.
        const float scales = Sin(x * 2.2f + Sin(y * 1.7f) * 1.6f) * Sin(y * 2.2f);
        c = Shade(c, 1.0f + 0.08f * scales * (1.0f - down));
        // A line along the side.
        const float side = std::fabs(y - (cy + ry * 0.05f - 0.15f * ry * Sin((x - bodyX) / rx * 2.0f)));
        return Mix(c, Shade(look.back, 0.85f), 0.45f * Clamp01(1.0f - side));
    };
    canvas.Draw(body, Bevelled(body, skin, ry * 0.9f, 0.45f), all);
    // The gill's arc behind the head.
    const float gillX = bodyX + rx * 0.28f;
    const Shape gill = [=](float x, float y) {
        const float d = std::fabs(Hypot(x - (gillX - ry), y - cy) - ry * 0.95f) - 0.5f;
        return x < gillX - ry * 0.4f || std::fabs(y - cy) > ry * 0.7f ? 10.0f : d;
    };
    canvas.Draw(gill, WithAlpha(Shade(look.back, 0.7f), 0.6f), all);
    // The light on its back.
    canvas.Draw(Soft(Ellipse(bodyX + rx * 0.1f, cy - ry * 0.55f, rx * 0.5f, ry * 0.18f), 2.0f),
        WithAlpha(Rgb(255, 255, 255), 0.35f), all);
    const float eyeX = bodyX + rx * 0.6f;
    const float eyeY = cy - ry * 0.25f;
    canvas.Draw(Circle(eyeX, eyeY, h * 0.07f + 0.6f), Rgb(250, 250, 250), all);
    canvas.Draw(Circle(eyeX + 0.3f, eyeY, h * 0.04f + 0.3f), kInk, all);
    canvas.Draw(Circle(eyeX - 0.2f, eyeY - 0.5f, h * 0.015f + 0.15f), WithAlpha(Rgb(255, 255, 255), 0.8f), all);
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
    // is bright where it crosses zero. The picture is first warped by waves
    // of whole periods too, so that the threads wander instead of forming a
    // regular net. (periods across, down; the bend's periods across, down;
    // phase)
    const float waves[][5] = {
        { 3.0f, 1.0f, 1.0f, -2.0f, 0.3f },
        { -1.0f, 3.0f, 2.0f, 1.0f, 1.7f },
        { 2.0f, 2.0f, -3.0f, 1.0f, 4.1f },
        { 1.0f, -3.0f, 1.0f, 2.0f, 2.6f },
        { 4.0f, -1.0f, -1.0f, 3.0f, 5.3f },
    };
    canvas.Fill([&](float x, float y) {
        const float u0 = 2.0f * kPi * x / kSize;
        const float v0 = 2.0f * kPi * y / kSize;
        const float u = u0 + 0.7f * Sin(v0 + 1.3f) + 0.35f * Sin(2.0f * v0 - u0 + 0.4f);
        const float v = v0 + 0.7f * Sin(u0 * 2.0f + 2.2f) + 0.35f * Sin(u0 + v0 + 3.1f);
        float light = 0.0f;
        for (const auto& wave : waves) {
            const float bend = 0.9f * Sin(wave[2] * u + wave[3] * v + wave[4]);
            const float s = Sin(wave[0] * u + wave[1] * v + bend);
            light += 0.8f * Pow(Clamp01(1.0f - std::fabs(s)), 7.0f);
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
    // A tapering ribbon of weed that bends a little as it rises, its edges
    // rippling, drawn as a chain of round segments from the root up: darker
    // along its edges and where it narrows, lit along its rib.
    constexpr int kSegments = 48;
    const auto xAt = [&](float t) { return 16.0f + look.bend * Sin(t * look.bendRate) * t; };
    const auto yAt = [](float t) { return 127.5f - 124.0f * t; };
    const auto ripple = [](float t) { return Sin(t * 23.0f); };
    const auto widthAt = [&](float t) {
        return look.rootWidth * (1.0f - look.taper * t) * (1.0f + 0.22f * ripple(t) * Clamp01(t * 4.0f)) + 0.5f;
    };
    for (int k = 0; k < kSegments; ++k) {
        const float a = static_cast<float>(k) / kSegments;
        const float b = static_cast<float>(k + 1) / kSegments;
        const Rgba colour = Shade(Mix(look.root, look.tip, a), 0.92f + 0.12f * ripple(a));
        canvas.Draw(Capsule(xAt(a), yAt(a), xAt(b), yAt(b), widthAt(a)), Shade(colour, 0.78f), all);
        canvas.Draw(Capsule(xAt(a), yAt(a), xAt(b), yAt(b), std::max(0.6f, widthAt(a) - 1.3f)), colour, all);
    }
    for (int k = 0; k < kSegments; ++k) {
        const float a = static_cast<float>(k) / kSegments;
        const float b = static_cast<float>(k + 1) / kSegments;
        canvas.Draw(Capsule(xAt(a) - 0.6f, yAt(a), xAt(b) - 0.6f, yAt(b), 0.5f),
            WithAlpha(Mix(Shade(Mix(look.root, look.tip, a), 1.3f), Rgb(255, 255, 255), 0.1f), 0.8f), all);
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
