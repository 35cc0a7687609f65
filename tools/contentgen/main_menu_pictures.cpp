#include "tools/contentgen/main_menu_pictures.h"

#include "tools/contentgen/paint.h"

#include <algorithm>
#include <cmath>

namespace ContentGen {

namespace {

Paint PlankPaint(float height)
{
    return [height](float x, float y) {
        const float grain = FractalNoise(x / 40.0f, y / 6.0f, 3, 83u);
        return Mix(Rgb(96, 60, 30), Rgb(150, 104, 58), 0.3f + 0.5f * grain - 0.2f * (y / height));
    };
}

void PaintPlank(Canvas& canvas, float x0, float y0, float x1, float y1)
{
    const Box all = Whole(canvas);
    canvas.Draw(RoundedRect(x0, y0, x1, y1, 4.0f), kGoldDark, all);
    canvas.Draw(RoundedRect(x0 + 2.0f, y0 + 2.0f, x1 - 2.0f, y1 - 2.0f, 3.0f), kGold, all);
    canvas.Draw(RoundedRect(x0 + 4.0f, y0 + 4.0f, x1 - 4.0f, y1 - 4.0f, 2.0f), PlankPaint(y1 - y0), all);
}

} // namespace

Image DrawSeaDepth(Rgba top, Rgba bottom, uint32_t seed)
{
    Canvas canvas(800, 600);
    canvas.Fill([&](float x, float y) {
        const float t = y / 600.0f;
        const Rgba water = Mix(top, bottom, t);
        // Slanted shafts, brightest near the surface.
        const float shaft = 0.5f + 0.5f * std::sin((x + 0.35f * y) / 37.0f + FractalNoise(x / 90.0f, 0.0f, 2, seed) * 4.0f);
        return Mix(water, Rgb(200, 236, 255), 0.12f * shaft * shaft * (1.0f - t));
    });
    return canvas.TakeImage();
}

Image DrawSeaFloor()
{
    Canvas canvas(800, 600);
    canvas.Fill([&](float x, float y) {
        const float dune = 470.0f + 22.0f * std::sin(x / 90.0f) + 10.0f * std::sin(x / 31.0f);
        if (y < dune) {
            return Mix(Rgb(8, 30, 70), Rgb(18, 62, 96), y / dune);
        }
        const float grain = FractalNoise(x / 8.0f, y / 8.0f, 3, 89u);
        return Mix(Rgb(150, 130, 90), Rgb(94, 80, 56), 0.3f * grain + 0.6f * (y - dune) / (600.0f - dune));
    });
    return canvas.TakeImage();
}

Image DrawAltarBlock()
{
    Canvas canvas(800, 360);
    const Box all = Whole(canvas);
    const Paint stone = [](float x, float y) {
        return Mix(Rgb(70, 84, 96), Rgb(150, 160, 164), 0.2f + 0.7f * Stone(x, y, 97u) - 0.3f * (y / 360.0f));
    };
    // Steps, the pillar and the slab, from the ground up.
    canvas.Draw(Soft(RoundedRect(180.0f, 300.0f, 740.0f, 352.0f, 10.0f), 6.0f), WithAlpha(kInk, 0.5f), all);
    canvas.Draw(RoundedRect(200.0f, 290.0f, 722.0f, 340.0f, 6.0f), stone, all);
    canvas.Draw(RoundedRect(260.0f, 240.0f, 662.0f, 296.0f, 6.0f), stone, all);
    canvas.Draw(RoundedRect(381.0f, 90.0f, 541.0f, 246.0f, 8.0f), stone, all);
    canvas.Draw(RoundedRect(311.0f, 40.0f, 611.0f, 96.0f, 10.0f), stone, all);
    canvas.Draw(RoundedRect(321.0f, 44.0f, 601.0f, 52.0f, 4.0f), WithAlpha(Rgb(210, 220, 220), 0.6f), all);
    // The seven seats in the sand and on the step where the stones come to
    // rest (the stones' and the slots' places, 70 apart from x 40, 64 high
    // above the screen's y 80): an empty seat shows where a stone is still
    // missing and where its slot's hint is found.
    for (int k = 0; k < 7; ++k) {
        const float x = 40.0f + 70.0f * static_cast<float>(k);
        const float y = 216.0f;
        canvas.Draw(Soft(RoundedRect(x + 4.0f, y + 5.0f, x + 60.0f, y + 61.0f, 10.0f), 2.0f),
            WithAlpha(Rgb(196, 184, 150), 0.85f), all);
        canvas.Draw(RoundedRect(x + 8.0f, y + 8.0f, x + 56.0f, y + 56.0f, 8.0f),
            [x, y](float px, float py) {
                return Shade(Rgb(52, 48, 46), 0.75f + 0.5f * ((px - x) + (py - y)) / 128.0f);
            },
            all);
    }
    return canvas.TakeImage();
}

Image DrawMenuPlank(int width, int height)
{
    Canvas canvas(width, height);
    PaintPlank(canvas, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    return canvas.TakeImage();
}

Image DrawMenuCorner(int width, int height, int sideWidth, int armHeight)
{
    Canvas canvas(width, height);
    // The arm first: the side's plank lies over its end, as one plank of a
    // frame lies over the next.
    PaintPlank(canvas, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(armHeight));
    PaintPlank(canvas, 0.0f, 0.0f, static_cast<float>(sideWidth), static_cast<float>(height));
    return canvas.TakeImage();
}

Image DrawMenuSide(int width, int height, int from)
{
    Canvas canvas(width, height);
    PaintPlank(canvas, static_cast<float>(from), 0.0f, static_cast<float>(width), static_cast<float>(height));
    return canvas.TakeImage();
}

Image OverlayCentred(const Image& base, const Image& top)
{
    Canvas canvas(base.width, base.height);
    for (int y = 0; y < base.height; ++y) {
        for (int x = 0; x < base.width; ++x) {
            const uint8_t* p = base.At(x, y);
            canvas.Blend(x, y, WithAlpha(Rgb(p[0], p[1], p[2]), p[3] / 255.0f), 1.0f);
        }
    }
    const int dx = (base.width - top.width) / 2;
    const int dy = (base.height - top.height) / 2;
    for (int y = 0; y < top.height; ++y) {
        for (int x = 0; x < top.width; ++x) {
            const int bx = x + dx;
            const int by = y + dy;
            if (bx < 0 || by < 0 || bx >= base.width || by >= base.height) {
                continue;
            }
            const uint8_t* p = top.At(x, y);
            canvas.Blend(bx, by, WithAlpha(Rgb(p[0], p[1], p[2]), p[3] / 255.0f), 1.0f);
        }
    }
    return canvas.TakeImage();
}

} // namespace ContentGen
