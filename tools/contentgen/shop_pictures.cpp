#include "tools/contentgen/shop_pictures.h"

#include "tools/contentgen/paint.h"

#include <cmath>

namespace ContentGen {

namespace {

// Hues of the seven countries, in stage order.
const Rgba kCountryHues[7] = {
    Rgb(196, 92, 58), Rgb(92, 140, 196), Rgb(214, 172, 72), Rgb(84, 160, 96),
    Rgb(120, 96, 176), Rgb(206, 148, 96), Rgb(150, 200, 220),
};

float LookLight(ShopLook look)
{
    switch (look) {
    case ShopLook::Active:
        return 1.18f;
    case ShopLook::Press:
        return 0.78f;
    default:
        return 1.0f;
    }
}

} // namespace

Image DrawOfferCard(int width, int height, int seed, ShopLook look)
{
    Canvas canvas(width, height);
    const Box all = Whole(canvas);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float light = LookLight(look);
    const Rgba hue = kCountryHues[seed % 7];
    const Shape card = RoundedRect(3.0f, 3.0f, w - 3.0f, h - 3.0f, 12.0f);
    canvas.Draw(Grow(card, 2.0f), Shade(kGoldDark, light), all);
    canvas.Draw(card, [&](float x, float y) {
        const float grain = 0.9f + 0.1f * FractalNoise(x / 9.0f, y / 9.0f, 3, 41u + static_cast<uint32_t>(seed));
        return Shade(Mix(Rgb(250, 236, 200), hue, 0.25f + 0.35f * y / h), light * grain);
    }, all);
    // A gold band near the bottom, where the price stands.
    canvas.Draw(RoundedRect(10.0f, h - 38.0f, w - 10.0f, h - 10.0f, 8.0f),
        [&](float, float y) { return Shade(Mix(Rgb(255, 226, 140), kGoldDark, (y - (h - 38.0f)) / 28.0f), light); }, all);
    return canvas.TakeImage(kGoldDark);
}

Image DrawCountryThumbnails(bool lit)
{
    Canvas canvas(297, 40);
    const Box all = Whole(canvas);
    for (int i = 0; i < 7; ++i) {
        const float x0 = static_cast<float>(i * 43) + 1.0f;
        const Rgba hue = kCountryHues[i];
        const float k = lit ? 1.25f : 0.7f;
        canvas.Draw(RoundedRect(x0, 1.0f, x0 + 39.0f, 39.0f, 5.0f), [&](float x, float y) {
            const float hill = 26.0f + 6.0f * std::sin((x - x0) / 6.0f + static_cast<float>(i));
            const Rgba sky = Mix(Rgb(150, 190, 230), Rgb(240, 210, 170), y / 40.0f);
            return Shade(y > hill ? hue : sky, k);
        }, all);
        if (lit) {
            canvas.Draw(Subtract(RoundedRect(x0, 1.0f, x0 + 39.0f, 39.0f, 5.0f),
                            RoundedRect(x0 + 3.0f, 4.0f, x0 + 36.0f, 36.0f, 3.0f)),
                kGold, all);
        }
    }
    return canvas.TakeImage(kInk);
}

Image DrawThumbnailLock()
{
    Canvas canvas(297, 40);
    const Box all = Whole(canvas);
    canvas.Fill([](float, float) { return WithAlpha(kInk, 0.55f); });
    for (int i = 0; i < 7; ++i) {
        const float cx = static_cast<float>(i * 43) + 21.0f;
        const Shape shackle = Subtract(Circle(cx, 16.0f, 7.0f), Circle(cx, 16.0f, 4.5f));
        canvas.Draw(shackle, kGold, all);
        canvas.Draw(RoundedRect(cx - 9.0f, 17.0f, cx + 9.0f, 32.0f, 3.0f), kGold, all);
        canvas.Draw(Circle(cx, 24.0f, 2.0f), kInk, all);
    }
    return canvas.TakeImage(kInk);
}

Image DrawGameFrame()
{
    Canvas canvas(120, 100);
    const Box all = Whole(canvas);
    const Shape ring = Subtract(RoundedRect(2.0f, 2.0f, 118.0f, 98.0f, 10.0f), RoundedRect(10.0f, 10.0f, 110.0f, 90.0f, 6.0f));
    canvas.Draw(ring, [](float, float y) { return Mix(Rgb(255, 236, 160), kGoldDark, y / 100.0f); }, all);
    return canvas.TakeImage(kGoldDark);
}

Image DrawPageDot(bool active)
{
    Canvas canvas(12, 12);
    canvas.Draw(Circle(6.0f, 6.0f, 5.0f), active ? kGold : WithAlpha(Rgb(200, 200, 200), 0.6f), Whole(canvas));
    return canvas.TakeImage(kGoldDark);
}

Image DrawFreeBadge()
{
    Canvas canvas(40, 40);
    const Box all = Whole(canvas);
    std::vector<Point2> star;
    for (int i = 0; i < 16; ++i) {
        const float angle = static_cast<float>(i) * 3.14159265f / 8.0f;
        const float r = i % 2 == 0 ? 19.0f : 14.0f;
        star.push_back({ 20.0f + r * std::cos(angle), 20.0f + r * std::sin(angle) });
    }
    canvas.Draw(Polygon(star), Rgb(220, 50, 40), all);
    canvas.Draw(Circle(20.0f, 20.0f, 9.0f), kGold, all);
    return canvas.TakeImage(Rgb(220, 50, 40));
}

Image DrawGameIcon(int seed, ShopLook look)
{
    Canvas canvas(100, 80);
    const Box all = Whole(canvas);
    const float light = LookLight(look);
    const Rgba hue = kCountryHues[seed % 7];
    canvas.Fill([&](float x, float y) {
        const float wave = 0.5f + 0.5f * std::sin(x / 11.0f + static_cast<float>(seed) + y / 17.0f);
        return Shade(Mix(hue, Rgb(250, 240, 220), 0.3f * wave), light);
    });
    canvas.Draw(Circle(50.0f, 40.0f, 18.0f), Shade(kGold, light), all);
    return canvas.TakeImage();
}

} // namespace ContentGen
