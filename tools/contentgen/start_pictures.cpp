#include "tools/contentgen/start_pictures.h"

#include "tools/contentgen/paint.h"
#include "tools/contentgen/repeatable_math.h"

#include <algorithm>
#include <cmath>

namespace ContentGen {

namespace {

const Rgba kStoneColours[7] = {
    Rgb(230, 60, 50), Rgb(250, 150, 40), Rgb(250, 220, 60), Rgb(80, 200, 90),
    Rgb(60, 170, 230), Rgb(110, 90, 230), Rgb(220, 90, 210),
};

} // namespace

int LoadingStoneX(int n)
{
    return 400 - 7 * 60 / 2 + 6 + 60 * n;
}

Image DrawBrandingSplash(bool wide)
{
    const int width = wide ? 1066 : 800;
    Canvas canvas(width, 600);
    const float cx = static_cast<float>(width) * 0.5f;
    canvas.Fill([&](float x, float y) {
        const float r = Hypot(x - cx, y - 300.0f);
        Rgba c = Mix(Rgb(6, 18, 44), Rgb(20, 70, 110), Clamp01(1.0f - y / 600.0f));
        const float ring = std::fabs(r - 190.0f);
        if (ring < 14.0f) {
            c = Mix(c, Rgb(120, 210, 230), 0.6f * (1.0f - ring / 14.0f));
        }
        return c;
    });
    return canvas.TakeImage();
}

Image DrawLoadingBackground()
{
    Canvas canvas(800, 600);
    canvas.Fill([](float x, float y) {
        const float s = Stone(x, y, 133u);
        Rgba c = Mix(Rgb(28, 30, 38), Rgb(92, 84, 70), 0.2f + 0.6f * s);
        return Shade(c, 1.05f - 0.4f * Clamp01(std::fabs(y - 300.0f) / 300.0f));
    });
    const Box all = Whole(canvas);
    for (int n = 0; n < 7; ++n) {
        const float x = static_cast<float>(LoadingStoneX(n)) + 24.0f;
        const float y = static_cast<float>(kLoadingStoneY) + 24.0f;
        canvas.Draw(Circle(x, y, 27.0f), Rgb(14, 14, 18), all);
        canvas.Draw(Subtract(Circle(x, y, 27.0f), Circle(x, y, 24.0f)), kGoldDark, all);
    }
    return canvas.TakeImage();
}

Image DrawLoadingStone(int n)
{
    Canvas canvas(48, 48);
    const Rgba colour = kStoneColours[std::clamp(n, 0, 6)];
    const Box all = Whole(canvas);
    canvas.Draw(Circle(24.0f, 24.0f, 22.0f), [&](float x, float y) {
        const float light = Clamp01(1.0f - Hypot(x - 17.0f, y - 16.0f) / 30.0f);
        return Mix(Shade(colour, 0.55f), Mix(colour, Rgb(255, 255, 255), 0.5f), light);
    }, all);
    canvas.Draw(Circle(17.0f, 16.0f, 4.0f), WithAlpha(Rgb(255, 255, 255), 0.8f), all);
    return canvas.TakeImage(Shade(colour, 0.55f));
}

Image DrawHelpPage(int width, int height, int page)
{
    Canvas canvas(width, height);
    const Rgba tint = page == 1 ? Rgb(20, 40, 70) : page == 2 ? Rgb(40, 34, 60) : Rgb(22, 52, 48);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    canvas.Fill([&](float x, float y) {
        const float edge = std::min(std::min(x, w - x), std::min(y, h - y));
        if (edge < 3.0f) {
            return kGoldDark;
        }
        return WithAlpha(Shade(tint, 0.8f + 0.4f * (1.0f - y / h)), 0.72f);
    });
    return canvas.TakeImage();
}

Image DrawHelpOutline(int side)
{
    Canvas canvas(side, side);
    const float c = static_cast<float>(side) * 0.5f;
    canvas.Fill([&](float x, float y) {
        const float ring = std::fabs(Hypot(x - c, y - c) - c * 0.75f);
        return WithAlpha(Rgb(255, 220, 120), Clamp01(1.0f - ring / 4.0f));
    });
    return canvas.TakeImage();
}

void PasteOver(Image& target, const Image& picture, int x, int y)
{
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column) {
            const int tx = x + column;
            const int ty = y + row;
            if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) {
                continue;
            }
            const uint8_t* s = picture.At(column, row);
            uint8_t* d = target.At(tx, ty);
            const float a = static_cast<float>(s[3]) / 255.0f;
            for (int k = 0; k < 3; ++k) {
                d[k] = static_cast<uint8_t>(static_cast<float>(s[k]) * a + static_cast<float>(d[k]) * (1.0f - a) + 0.5f);
            }
            d[3] = std::max(d[3], s[3]);
        }
    }
}

} // namespace ContentGen
