#include "tools/contentgen/shop_pictures.h"

#include "tools/contentgen/paint.h"
#include "tools/contentgen/pictures.h"
#include "tools/contentgen/repeatable_math.h"
#include "tools/contentgen/start_pictures.h"

#include <algorithm>
#include <array>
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

// Lays `picture` on the canvas with its top-left corner at (x0, y0), scaled
// by `scale` (bilinear) and its colours multiplied by `light`.
void Stamp(Canvas& canvas, const Image& picture, float x0, float y0, float scale, float light)
{
    const int w = static_cast<int>(std::ceil(static_cast<float>(picture.width) * scale));
    const int h = static_cast<int>(std::ceil(static_cast<float>(picture.height) * scale));
    const auto texel = [&picture](int x, int y) {
        const uint8_t* p = picture.At(std::clamp(x, 0, picture.width - 1), std::clamp(y, 0, picture.height - 1));
        return Rgba { p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f };
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / scale - 0.5f;
            const float v = (static_cast<float>(y) + 0.5f) / scale - 0.5f;
            const int iu = static_cast<int>(std::floor(u));
            const int iv = static_cast<int>(std::floor(v));
            const float fu = u - static_cast<float>(iu);
            const float fv = v - static_cast<float>(iv);
            Rgba sum;
            const float weights[4] = { (1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv };
            const Rgba taps[4] = { texel(iu, iv), texel(iu + 1, iv), texel(iu, iv + 1), texel(iu + 1, iv + 1) };
            for (int k = 0; k < 4; ++k) {
                // Premultiplied, so that clear texels lend no colour.
                sum.r += taps[k].r * taps[k].a * weights[k];
                sum.g += taps[k].g * taps[k].a * weights[k];
                sum.b += taps[k].b * taps[k].a * weights[k];
                sum.a += taps[k].a * weights[k];
            }
            if (sum.a <= 0.0f) {
                continue;
            }
            const Rgba colour = Shade(Rgba { sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 1.0f }, light);
            const int px = static_cast<int>(x0) + x;
            const int py = static_cast<int>(y0) + y;
            if (px >= 0 && py >= 0 && px < canvas.Width() && py < canvas.Height()) {
                canvas.Blend(px, py, colour, sum.a);
            }
        }
    }
}

// A canvas that starts with the picture on it, to draw more over it.
Canvas CanvasOf(const Image& picture)
{
    Canvas canvas(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.At(x, y);
            canvas.Blend(x, y, Rgb(p[0], p[1], p[2]), p[3] / 255.0f);
        }
    }
    return canvas;
}

// The ribbon that an offer's title is printed on, between rows y0 and y1.
void TitleRibbon(Canvas& canvas, float width, float y0, float y1, float light)
{
    const Box all = Whole(canvas);
    canvas.Draw(RoundedRect(6.0f, y0 - 1.5f, width - 6.0f, y1 + 1.5f, 5.0f), Shade(kGoldDark, light), all);
    canvas.Draw(RoundedRect(7.5f, y0, width - 7.5f, y1, 4.0f), Shade(Rgb(252, 244, 222), light), all);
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

Image DrawExtrasCard(ExtrasKind kind, ShopLook look)
{
    const int width = kExtrasCardWidth;
    const int height = kExtrasCardHeight;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const int seed = kind == ExtrasKind::Screensavers ? 1 : kind == ExtrasKind::Soundtrack ? 3 : 5;
    Image card = DrawOfferCard(width, height, seed, look);
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = card.At(x, y);
            canvas.Blend(x, y, WithAlpha(Rgb(p[0], p[1], p[2]), p[3] / 255.0f), 1.0f);
        }
    }
    const Box all = Whole(canvas);
    const float light = LookLight(look);
    const auto lit = [light](Rgba c) { return Shade(c, light); };
    // The picture of the extra, in the card's upper part above the band
    // that carries its name.
    const float cx = 0.5f * w;
    const float cy = 0.5f * (h - 38.0f) + 2.0f;
    if (kind == ExtrasKind::Screensavers) {
        // A screen showing a sunlit land over the sea, on its stand.
        canvas.Draw(Soft(RoundedRect(cx - 50.0f, cy - 32.0f, cx + 54.0f, cy + 36.0f, 6.0f), 3.0f), WithAlpha(kInk, 0.35f), all);
        canvas.Draw(RoundedRect(cx - 14.0f, cy + 26.0f, cx + 14.0f, cy + 40.0f, 3.0f), lit(Rgb(70, 62, 58)), all);
        canvas.Draw(RoundedRect(cx - 52.0f, cy - 36.0f, cx + 52.0f, cy + 30.0f, 6.0f), lit(Rgb(52, 46, 44)), all);
        canvas.Draw(RoundedRect(cx - 46.0f, cy - 30.0f, cx + 46.0f, cy + 24.0f, 3.0f), [&](float x, float y) {
            const float land = cy + 6.0f + 6.0f * Sin((x - cx) / 14.0f);
            const float sea = cy + 14.0f;
            if (y > sea) {
                return lit(Mix(Rgb(40, 110, 170), Rgb(20, 60, 120), (y - sea) / 10.0f));
            }
            if (y > land) {
                return lit(Rgb(96, 150, 80));
            }
            return lit(Mix(Rgb(250, 210, 150), Rgb(120, 170, 230), Clamp01((cy + 6.0f - y) / 36.0f)));
        }, all);
        canvas.Draw(Circle(cx + 24.0f, cy - 14.0f, 7.0f), lit(Rgb(255, 236, 150)), all);
    } else if (kind == ExtrasKind::Soundtrack) {
        // Two notes joined by their beam, with their soft shadow cast
        // down to the right.
        const Rgba ink = lit(Rgb(70, 40, 24));
        const float stems[2] = { cx - 14.0f, cx + 30.0f };
        const float heads[2] = { cy + 22.0f, cy + 14.0f };
        const auto notes = [&](float dx, float dy, float soft, const Paint& paint) {
            const auto shape = [soft](Shape s) { return soft > 0.0f ? Soft(s, soft) : s; };
            for (int i = 0; i < 2; ++i) {
                const float hx = stems[i] - 12.0f + dx;
                const float hy = heads[i] + dy;
                canvas.Draw(shape([hx, hy](float x, float y) {
                    const float ex = (x - hx) / 13.0f;
                    const float ey = (y - hy) / 9.0f;
                    return (std::sqrt(ex * ex + ey * ey) - 1.0f) * 9.0f;
                }), paint, all);
                canvas.Draw(shape(RoundedRect(stems[i] - 2.0f + dx, heads[i] - 48.0f + dy, stems[i] + 2.0f + dx,
                                heads[i] + dy, 1.0f)),
                    paint, all);
            }
            canvas.Draw(shape(Polygon({ { stems[0] - 2.0f + dx, heads[0] - 48.0f + dy },
                            { stems[1] + 2.0f + dx, heads[1] - 56.0f + dy }, { stems[1] + 2.0f + dx, heads[1] - 44.0f + dy },
                            { stems[0] - 2.0f + dx, heads[0] - 36.0f + dy } })),
                paint, all);
        };
        const Rgba shadow = WithAlpha(kInk, 0.25f);
        notes(4.0f, 5.0f, 3.0f, [shadow](float, float) { return shadow; });
        notes(0.0f, 0.0f, 0.0f, [ink](float, float) { return ink; });
    } else {
        // A landscape in a gold frame, hanging from its nail.
        canvas.Draw(Soft(RoundedRect(cx - 44.0f, cy - 28.0f, cx + 50.0f, cy + 40.0f, 4.0f), 3.0f), WithAlpha(kInk, 0.35f), all);
        canvas.Draw(Polygon({ { cx, cy - 46.0f }, { cx - 30.0f, cy - 30.0f }, { cx - 28.0f, cy - 29.0f }, { cx, cy - 43.0f },
                        { cx + 28.0f, cy - 29.0f }, { cx + 30.0f, cy - 30.0f } }),
            lit(Rgb(90, 70, 50)), all);
        canvas.Draw(Circle(cx, cy - 46.0f, 3.0f), lit(kGoldDark), all);
        canvas.Draw(RoundedRect(cx - 46.0f, cy - 32.0f, cx + 46.0f, cy + 36.0f, 4.0f), lit(kGoldDark), all);
        canvas.Draw(RoundedRect(cx - 43.0f, cy - 29.0f, cx + 43.0f, cy + 33.0f, 3.0f), [&](float, float y) {
            return lit(Mix(Rgb(255, 226, 140), kGoldDark, Clamp01((y - (cy - 29.0f)) / 62.0f)));
        }, all);
        canvas.Draw(RoundedRect(cx - 36.0f, cy - 22.0f, cx + 36.0f, cy + 26.0f, 2.0f), [&](float x, float y) {
            const float hill = cy + 8.0f + 7.0f * Sin((x - cx) / 11.0f + 1.0f);
            if (y > hill) {
                return lit(Mix(Rgb(110, 150, 70), Rgb(70, 110, 50), (y - hill) / 18.0f));
            }
            return lit(Mix(Rgb(150, 200, 240), Rgb(240, 220, 180), Clamp01((y - (cy - 22.0f)) / 30.0f)));
        }, all);
        canvas.Draw(Circle(cx - 18.0f, cy - 8.0f, 6.0f), lit(Rgb(255, 246, 200)), all);
    }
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
            const float hill = 26.0f + 6.0f * Sin((x - x0) / 6.0f + static_cast<float>(i));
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
    // The panel draws a standing icon's frame as a quad 24 points smaller
    // than the frame's texture showing nine tenths of it: with sides above
    // 128 the texture is 256 square and that quad shows the frame at its own
    // size, round the icon that is centred in it.
    Canvas canvas(kGameFrameSide, kGameFrameSide);
    const Box all = Whole(canvas);
    const float side = static_cast<float>(kGameFrameSide);
    const Shape ring = Subtract(RoundedRect(3.0f, 3.0f, side - 3.0f, side - 3.0f, 12.0f),
        RoundedRect(12.0f, 12.0f, side - 12.0f, side - 12.0f, 6.0f));
    canvas.Draw(Grow(ring, 1.0f), kGoldDark, all);
    canvas.Draw(ring, [side](float, float y) { return Mix(Rgb(255, 236, 160), kGoldDark, y / side); }, all);
    return canvas.TakeImage(kGoldDark);
}

Image DrawPageDot(bool active)
{
    Canvas canvas(12, 12);
    canvas.Draw(Circle(6.0f, 6.0f, 5.0f), active ? kGold : WithAlpha(Rgb(200, 200, 200), 0.6f), Whole(canvas));
    return canvas.TakeImage(kGoldDark);
}

Image DrawBoxListChest(ChestLook look)
{
    // The particle that draws it lays the whole texture over its square, so
    // the chest stands in the middle of a square picture of power-of-two
    // sides with clear margins: nothing of it is drawn off-centre, and the
    // filtering at the square's edges meets only clear pixels.
    constexpr int kSide = 128;
    Canvas canvas(kSide, kSide);
    const Box all = Whole(canvas);
    const bool open = look == ChestLook::Open;
    const float x0 = 16.0f;
    const float x1 = 112.0f;
    const float lidTop = 26.0f;
    const float rim = 56.0f; // where the lid meets the body
    const float foot = 104.0f;
    const float cx = (x0 + x1) * 0.5f;
    const Rgba wood = Rgb(132, 78, 38);
    const Rgba woodDark = Rgb(74, 40, 18);
    const Rgba iron = Rgb(70, 66, 70);
    const auto planks = [&](float x, float y) {
        const float grain = 0.85f + 0.15f * FractalNoise(x / 22.0f, y / 3.0f, 3, 211u);
        const float seam = std::fmod(y - lidTop, 12.0f) < 1.2f ? 0.7f : 1.0f;
        return Shade(Mix(wood, woodDark, Clamp01((y - lidTop) / (foot - lidTop)) * 0.6f), grain * seam);
    };
    const auto bands = [&](float top, float bottom) {
        for (const float bx : { x0 + 16.0f, x1 - 16.0f }) {
            canvas.Draw(RoundedRect(bx - 5.0f, top, bx + 5.0f, bottom, 2.0f), [&](float x, float) {
                return Shade(iron, 0.8f + 0.4f * Clamp01((x - bx + 5.0f) / 10.0f));
            }, all);
        }
    };
    // Its shadow on the ground.
    canvas.Draw(Soft(RoundedRect(x0 + 4.0f, foot - 4.0f, x1 + 6.0f, foot + 8.0f, 6.0f), 4.0f), WithAlpha(kInk, 0.5f), all);
    // The body, a little wider at the foot.
    const Shape body = Polygon({ { x0 + 2.0f, rim }, { x1 - 2.0f, rim }, { x1, foot }, { x0, foot } });
    if (open) {
        // The lid thrown back: its inside faces the player above the body,
        // leaning away and so a little narrower at its far edge, banded
        // like its outside; the light of the gold falls on its lower part.
        const float back = rim - 44.0f;
        const Shape inside = Polygon({ { x0 + 6.0f, back }, { x1 - 6.0f, back }, { x1, rim - 4.0f }, { x0, rim - 4.0f } });
        canvas.Draw(Grow(inside, 1.5f), woodDark, all);
        canvas.Draw(inside, [&](float x, float y) {
            const float glow = Clamp01((y - back) / (rim - back));
            return Mix(Shade(planks(x, y), 0.55f), Rgb(214, 150, 70), 0.45f * glow * glow);
        }, all);
        bands(back, rim - 4.0f);
        // The gold heaped in the open body: coins lit from the top left,
        // and a soft glow over them.
        canvas.Draw(RoundedRect(x0 + 3.0f, rim - 7.0f, x1 - 3.0f, rim + 2.0f, 3.0f), Rgb(120, 76, 24), all);
        const auto coin = [&](float x, float y, float r) {
            canvas.Draw(Circle(x, y, r), kGoldDark, all);
            canvas.Draw(Circle(x, y, r - 1.2f), [=](float px, float py) {
                return Mix(Rgb(255, 236, 150), kGold, Clamp01((px - x + py - y + r) / (2.0f * r)));
            }, all);
        };
        for (int i = 0; i < 9; ++i) {
            coin(x0 + 12.0f + 9.0f * static_cast<float>(i), rim - 6.0f + 2.5f * std::sin(static_cast<float>(i) * 2.1f), 5.0f);
        }
        coin(cx - 6.0f, rim - 12.0f, 5.0f);
        coin(cx + 7.0f, rim - 11.0f, 4.5f);
        canvas.Draw(Soft(Circle(cx, rim - 10.0f, 16.0f), 12.0f), WithAlpha(Rgb(255, 230, 150), 0.4f), all);
        canvas.Draw(Grow(body, 1.5f), woodDark, all);
        canvas.Draw(body, planks, all);
    } else {
        const Shape lid = [=](float x, float y) {
            const float rx = (x1 - x0) * 0.5f;
            const float ex = (x - cx) / rx;
            const float arch = rim - (rim - lidTop) * std::sqrt(std::max(0.0f, 1.0f - ex * ex * 0.55f));
            return std::max(std::max(x0 - x, x - x1), std::max(arch - y, y - rim));
        };
        canvas.Draw(Grow(Union(body, lid), 1.5f), woodDark, all);
        canvas.Draw(body, planks, all);
        canvas.Draw(lid, [&](float x, float y) { return Shade(planks(x, y), 1.0f + 0.25f * Clamp01((rim - y) / 30.0f)); }, all);
    }
    // The iron bands down the body (over the lid too when it is shut), the
    // rim and the studs.
    bands(open ? rim : lidTop - 2.0f, foot);
    for (const float bx : { x0 + 16.0f, x1 - 16.0f }) {
        for (const float sy : { 40.0f, 66.0f, 82.0f, 98.0f }) {
            if (!open || sy > rim) {
                canvas.Draw(Circle(bx, sy, 1.8f), Rgb(190, 186, 180), all);
            }
        }
    }
    canvas.Draw(RoundedRect(x0 - 1.0f, rim - 3.0f, x1 + 1.0f, rim + 3.0f, 1.5f), [&](float, float y) {
        return Mix(Rgb(150, 146, 150), iron, Clamp01((y - rim + 3.0f) / 6.0f));
    }, all);
    canvas.Draw(RoundedRect(x0, foot - 5.0f, x1, foot, 1.5f), iron, all);
    // The gold lock plate: with its keyhole while locked, a key standing in
    // it once unlocked; open, only the plate under the rim stays.
    if (open) {
        canvas.Draw(RoundedRect(cx - 11.0f, rim + 2.0f, cx + 11.0f, rim + 18.0f, 3.0f), GoldLit(cx, rim + 9.0f, 12.0f), all);
        canvas.Draw(RoundedRect(cx - 5.0f, rim + 6.0f, cx + 5.0f, rim + 9.0f, 1.0f), WithAlpha(kInk, 0.6f), all);
    } else {
        canvas.Draw(RoundedRect(cx - 11.0f, rim - 6.0f, cx + 11.0f, rim + 20.0f, 3.0f), GoldLit(cx, rim + 7.0f, 12.0f), all);
        canvas.Draw(Circle(cx, rim + 5.0f, 3.0f), kInk, all);
        canvas.Draw(Polygon({ { cx - 1.8f, rim + 6.0f }, { cx + 1.8f, rim + 6.0f }, { cx + 2.6f, rim + 14.0f }, { cx - 2.6f, rim + 14.0f } }),
            kInk, all);
        if (look == ChestLook::Unlocked) {
            // The key's shank in the keyhole and its ring bow standing out
            // to the right, in brighter gold than the plate.
            const Rgba keyGold = Rgb(255, 220, 120);
            canvas.Draw(Capsule(cx, rim + 5.0f, cx + 13.0f, rim + 5.0f, 1.8f), keyGold, all);
            canvas.Draw(Grow(Subtract(Circle(cx + 19.0f, rim + 5.0f, 6.0f), Circle(cx + 19.0f, rim + 5.0f, 3.0f)), 0.8f),
                kGoldDark, all);
            canvas.Draw(Subtract(Circle(cx + 19.0f, rim + 5.0f, 6.0f), Circle(cx + 19.0f, rim + 5.0f, 3.0f)), keyGold, all);
        }
        // Light along the lid's arch.
        canvas.Draw(Soft(Capsule(x0 + 26.0f, lidTop + 6.0f, x1 - 26.0f, lidTop + 6.0f, 2.0f), 2.0f),
            WithAlpha(Rgb(255, 230, 180), 0.35f), all);
    }
    return canvas.TakeImage(woodDark);
}

Image DrawGameIcon(int game, ShopLook look, const Image& title)
{
    Canvas canvas(kGameIconSide, kGameIconSide);
    const Box all = Whole(canvas);
    const float light = LookLight(look);
    const auto lit = [light](Rgba c) { return Shade(c, light); };
    const float side = static_cast<float>(kGameIconSide);
    const float c = side / 2.0f;
    // The scene stands above the band that carries the game's name.
    const float band = side - 26.0f;
    switch (game) {
    case 1: {
        // Tides of Amber: shells on the sand at the edge of the sea.
        canvas.Fill([&](float x, float y) {
            const float shore = 34.0f + 5.0f * Sin(x / 13.0f);
            if (y < shore) {
                return lit(Mix(Rgb(110, 190, 220), Rgb(40, 110, 170), y / shore));
            }
            const float grain = 0.94f + 0.08f * ValueNoise(x / 2.0f, y / 2.0f, 11u);
            return lit(Shade(Mix(Rgb(240, 214, 160), Rgb(214, 176, 112), (y - shore) / 70.0f), grain));
        });
        canvas.Draw(Capsule(0.0f, 36.0f, side, 36.0f, 1.5f), WithAlpha(Rgb(255, 255, 255), 0.7f), all);
        for (const auto& shell : { std::array<float, 3> { 38.0f, 66.0f, 19.0f }, std::array<float, 3> { 80.0f, 60.0f, 13.0f } }) {
            // A scallop: a fan of ribs opening upwards from its hinge, its
            // rim waved, two ears at the hinge.
            const float hx = shell[0];
            const float hy = shell[1] + shell[2] * 0.55f;
            const float r = shell[2];
            const Shape fan = [hx, hy, r](float x, float y) {
                const float d = Hypot(x - hx, y - hy);
                const float turn = Atan2(y - hy, x - hx) + kPi / 2.0f;
                const float edge = r * (1.0f - 0.07f * std::fabs(Sin(turn * 9.0f)));
                return std::max(d - edge, (std::fabs(turn) - 1.1f) * r);
            };
            canvas.Draw(Soft(fan, 2.0f), WithAlpha(kInk, 0.3f), all);
            canvas.Draw(Grow(fan, 0.8f), lit(Rgb(150, 80, 30)), all);
            canvas.Draw(fan, [&](float x, float y) {
                const float turn = Atan2(y - hy, x - hx) + kPi / 2.0f;
                const float rib = 0.8f + 0.2f * Cos(turn * 18.0f);
                const float top = 1.0f + 0.15f * Clamp01((hy - y) / r);
                return lit(Shade(Rgb(236, 150, 60), rib * top));
            }, all);
            canvas.Draw(Polygon({ { hx - r * 0.38f, hy + 1.0f }, { hx, hy - r * 0.22f }, { hx + r * 0.38f, hy + 1.0f },
                            { hx + r * 0.3f, hy + r * 0.2f }, { hx - r * 0.3f, hy + r * 0.2f } }),
                lit(Rgb(200, 116, 44)), all);
        }
        break;
    }
    case 2: {
        // The Lantern Road: a road into the night between two lanterns.
        canvas.Fill([&](float, float y) { return lit(Mix(Rgb(14, 20, 54), Rgb(50, 46, 90), y / side)); });
        for (int i = 0; i < 14; ++i) {
            const float x = 7.0f + 97.0f * ValueNoise(static_cast<float>(i) * 3.1f, 0.5f, 23u);
            const float y = 4.0f + 30.0f * ValueNoise(0.5f, static_cast<float>(i) * 2.7f, 29u);
            canvas.Draw(Circle(x, y, 0.9f), WithAlpha(Rgb(255, 250, 220), 0.9f), all);
        }
        canvas.Draw(Polygon({ { 0.0f, 60.0f }, { side, 56.0f }, { side, side }, { 0.0f, side } }), lit(Rgb(34, 40, 40)), all);
        canvas.Draw(Polygon({ { c - 4.0f, 58.0f }, { c + 4.0f, 58.0f }, { c + 36.0f, side }, { c - 36.0f, side } }),
            lit(Rgb(150, 126, 96)), all);
        for (const float lx : { 24.0f, 88.0f }) {
            canvas.Draw(Soft(Circle(lx, 40.0f, 20.0f), 14.0f), WithAlpha(Rgb(255, 200, 90), 0.45f), all);
            canvas.Draw(RoundedRect(lx - 1.5f, 44.0f, lx + 1.5f, 80.0f, 0.5f), lit(Rgb(40, 30, 24)), all);
            canvas.Draw(RoundedRect(lx - 7.0f, 30.0f, lx + 7.0f, 46.0f, 3.0f), lit(Rgb(80, 56, 30)), all);
            canvas.Draw(RoundedRect(lx - 5.0f, 32.0f, lx + 5.0f, 44.0f, 2.0f), Rgb(255, 226, 140), all);
        }
        break;
    }
    case 3: {
        // Glass Gardens: flowers of coloured glass on their stems.
        canvas.Fill([&](float, float y) { return lit(Mix(Rgb(200, 230, 200), Rgb(90, 150, 100), y / side)); });
        const Rgba petals[3] = { Rgb(220, 70, 120), Rgb(80, 140, 230), Rgb(240, 190, 60) };
        const float xs[3] = { 28.0f, 56.0f, 86.0f };
        const float ys[3] = { 40.0f, 28.0f, 46.0f };
        for (int i = 0; i < 3; ++i) {
            canvas.Draw(Capsule(xs[i], ys[i], xs[i] + 2.0f, band, 1.6f), lit(Rgb(50, 110, 60)), all);
            for (int k = 0; k < 5; ++k) {
                const float a = static_cast<float>(k) * 2.0f * kPi / 5.0f;
                canvas.Draw(Circle(xs[i] + 8.0f * Cos(a), ys[i] + 8.0f * Sin(a), 7.0f),
                    WithAlpha(lit(petals[i]), 0.75f), all);
            }
            canvas.Draw(Circle(xs[i], ys[i], 4.0f), lit(Rgb(255, 246, 200)), all);
            canvas.Draw(Circle(xs[i] - 3.0f, ys[i] - 6.0f, 2.0f), WithAlpha(Rgb(255, 255, 255), 0.7f), all);
        }
        break;
    }
    case 4: {
        // Harbour of Kites: kites over the sea between islands.
        canvas.Fill([&](float x, float y) {
            if (y > 64.0f) {
                return lit(Mix(Rgb(50, 130, 180), Rgb(30, 80, 140), (y - 64.0f) / 48.0f));
            }
            const float hill = 64.0f - 12.0f * std::max(0.0f, Sin((x - 10.0f) / 16.0f));
            return lit(y > hill ? Rgb(90, 140, 80) : Mix(Rgb(150, 200, 240), Rgb(250, 230, 200), y / 64.0f));
        });
        const Rgba kites[2] = { Rgb(220, 70, 60), Rgb(240, 200, 60) };
        const float kx[2] = { 34.0f, 76.0f };
        const float ky[2] = { 22.0f, 34.0f };
        for (int i = 0; i < 2; ++i) {
            const float x = kx[i];
            const float y = ky[i];
            canvas.Draw(Capsule(x, y + 12.0f, x + 10.0f * (i == 0 ? -1.0f : 1.0f), y + 40.0f, 0.6f), lit(Rgb(60, 50, 40)), all);
            canvas.Draw(Polygon({ { x, y - 12.0f }, { x + 9.0f, y }, { x, y + 12.0f }, { x - 9.0f, y } }), lit(kites[i]), all);
            canvas.Draw(Capsule(x, y - 12.0f, x, y + 12.0f, 0.6f), lit(Rgb(90, 40, 30)), all);
        }
        break;
    }
    default: {
        // A game to come: its door still closed.
        canvas.Fill([&](float, float y) { return lit(Mix(Rgb(90, 80, 110), Rgb(40, 34, 56), y / side)); });
        canvas.Draw(RoundedRect(c - 24.0f, 16.0f, c + 24.0f, band - 4.0f, 22.0f), lit(Rgb(120, 80, 44)), all);
        canvas.Draw(Subtract(RoundedRect(c - 24.0f, 16.0f, c + 24.0f, band - 4.0f, 22.0f),
                        RoundedRect(c - 20.0f, 20.0f, c + 20.0f, band - 4.0f, 19.0f)),
            lit(kGoldDark), all);
        canvas.Draw(Capsule(c, 22.0f, c, band - 4.0f, 0.8f), lit(Rgb(80, 50, 26)), all);
        canvas.Draw(Circle(c + 8.0f, 54.0f, 2.5f), lit(kGold), all);
        break;
    }
    }
    // The band with the game's name.
    canvas.Draw(RoundedRect(0.0f, band, side, side, 0.0f), [&](float, float y) {
        return lit(Mix(Rgb(60, 36, 18), Rgb(30, 18, 8), (y - band) / 26.0f));
    }, all);
    canvas.Draw(RoundedRect(0.0f, band, side, band + 1.5f, 0.0f), lit(kGold), all);
    Image icon = canvas.TakeImage();
    PasteOver(icon, title, (kGameIconSide - title.width) / 2, static_cast<int>(band) + (26 - title.height) / 2 + 1);
    return icon;
}

Image DrawStoreOfferCard(const std::vector<BonusIcon>& bonuses, int seed, ShopLook look)
{
    Canvas canvas = CanvasOf(DrawOfferCard(kStoreCardWidth, kStoreCardHeight, seed, look));
    const float light = LookLight(look);
    const float w = static_cast<float>(kStoreCardWidth);
    const float h = static_cast<float>(kStoreCardHeight);
    TitleRibbon(canvas, w, h - kStoreTitleTop, h - kStoreTitleBottom, light);
    // A dark plate in the gold band, under the price (its middle 27 above
    // the foot): the price's gold letters would fade into the gold.
    canvas.Draw(RoundedRect(14.0f, h - 37.0f, w - 14.0f, h - 17.0f, 7.0f), Shade(Rgb(70, 44, 24), light),
        Whole(canvas));
    // Each bonus the offer grants, side by side in the middle of the card.
    const float size = 48.0f;
    const float gap = 12.0f;
    const float across = static_cast<float>(bonuses.size()) * size + static_cast<float>(bonuses.size() - 1) * gap;
    float x = (w - across) / 2.0f;
    for (BonusIcon bonus : bonuses) {
        canvas.Draw(Soft(Circle(x + size / 2.0f, h - kStoreIconY, size * 0.52f), 6.0f),
            WithAlpha(Rgb(255, 248, 220), 0.7f), Whole(canvas));
        Stamp(canvas, DrawBonusSmallIcon(bonus), x, h - kStoreIconY - size / 2.0f, size / 32.0f, light);
        x += size + gap;
    }
    return canvas.TakeImage(kGoldDark);
}

Image DrawStoreBonusTray()
{
    Canvas canvas(kStoreTrayWidth, kStoreTrayHeight);
    const Box all = Whole(canvas);
    const float w = static_cast<float>(kStoreTrayWidth);
    const float h = static_cast<float>(kStoreTrayHeight);
    canvas.Draw(RoundedRect(1.0f, 1.0f, w - 1.0f, h - 1.0f, 11.0f), kGoldDark, all);
    canvas.Draw(
        RoundedRect(3.0f, 3.0f, w - 3.0f, h - 3.0f, 9.0f),
        [h](float, float y) { return Mix(Rgb(104, 72, 42), Rgb(62, 40, 22), y / h); }, all);
    for (const float left : kStoreTraySockets) {
        canvas.Draw(
            RoundedRect(left - 1.5f, 5.5f, left + kStoreSocketWidth + 1.5f, h - 5.5f, 8.5f), kGold, all);
        canvas.Draw(
            RoundedRect(left, 7.0f, left + kStoreSocketWidth, h - 7.0f, 7.0f),
            [h](float, float y) { return Mix(Rgb(30, 20, 12), Rgb(52, 36, 22), y / h); }, all);
    }
    return canvas.TakeImage(kGoldDark);
}

Image DrawTreasureCard(int coins, int seed, ShopLook look)
{
    Canvas canvas = CanvasOf(DrawOfferCard(kTreasureCardWidth, kTreasureCardHeight, seed, look));
    const float light = LookLight(look);
    const float w = static_cast<float>(kTreasureCardWidth);
    const float h = static_cast<float>(kTreasureCardHeight);
    TitleRibbon(canvas, w, h - kTreasureTitleTop, h - kTreasureTitleBottom, light);
    // A dark plate with a gold rim under the amount (its middle 40 above the
    // card's): the amount's pale blue letters would fade into the card.
    const float amountY = h / 2.0f - 40.0f;
    canvas.Draw(RoundedRect(40.0f, amountY - 17.0f, w - 40.0f, amountY + 17.0f, 9.0f), Shade(kGoldDark, light),
        Whole(canvas));
    canvas.Draw(RoundedRect(42.0f, amountY - 15.0f, w - 42.0f, amountY + 15.0f, 8.0f), [&](float, float y) {
        return Shade(Mix(Rgb(84, 54, 30), Rgb(52, 32, 16), Clamp01((y - amountY + 15.0f) / 30.0f)), light);
    }, Whole(canvas));
    // A pile of coins below the amount, wider for the bigger pack.
    const Image coin = DrawCoin();
    Random random(static_cast<uint32_t>(77 + seed));
    for (int k = 0; k < coins; ++k) {
        const int row = k < coins / 2 ? 0 : k < coins * 5 / 6 ? 1 : 2;
        const int inRow = row == 0 ? coins / 2 : row == 1 ? coins * 5 / 6 - coins / 2 : coins - coins * 5 / 6;
        const int first = row == 0 ? 0 : row == 1 ? coins / 2 : coins * 5 / 6;
        const float spread = 24.0f * static_cast<float>(inRow - 1);
        const float cx = w / 2.0f - spread / 2.0f + 24.0f * static_cast<float>(k - first) + random.Range(-3.0f, 3.0f);
        const float cy = h - 66.0f - 16.0f * static_cast<float>(row) + random.Range(-2.0f, 2.0f);
        Stamp(canvas, coin, cx - 16.0f, cy - 16.0f, 1.0f, light);
    }
    return canvas.TakeImage(kGoldDark);
}

namespace {

// The wall of a shop room at a point, before its light falls off towards
// the edges.
Rgba ShopWall(ShopRoom room, float x, float y)
{
    const float h = static_cast<float>(kShopBackdropHeight);
    switch (room) {
    case ShopRoom::Store: {
        // Upright planks, each with a grain of its own and a dark seam.
        const float plank = std::floor(x / 64.0f);
        const float grain = 0.82f + 0.18f * FractalNoise(x / 5.0f + plank * 17.0f, y / 70.0f, 3, 301u);
        const float seam = std::fmod(x, 64.0f) < 1.5f ? 0.62f : 1.0f;
        const float tone = 0.92f + 0.08f * ValueNoise(plank * 3.7f, 0.5f, 303u);
        return Shade(Mix(Rgb(112, 70, 38), Rgb(74, 44, 22), y / h), grain * seam * tone);
    }
    case ShopRoom::Treasure: {
        // Courses of dressed stone, every other course shifted by half a
        // block, with dark mortar between the blocks.
        const float course = std::floor(y / 48.0f);
        const float shifted = x + (std::fmod(course, 2.0f) == 0.0f ? 0.0f : 48.0f);
        const float block = std::floor(shifted / 96.0f);
        const bool mortar = std::fmod(y, 48.0f) < 2.0f || std::fmod(shifted, 96.0f) < 2.0f;
        const float grain = 0.86f + 0.14f * FractalNoise(x / 14.0f, y / 14.0f, 3, 311u);
        const float tone = 0.88f + 0.12f * ValueNoise(block * 2.3f, course * 3.1f, 313u);
        return Shade(Mix(Rgb(64, 68, 94), Rgb(36, 38, 58), y / h), mortar ? 0.55f : grain * tone);
    }
    case ShopRoom::Extras: {
        // A green striped paper, broad and narrow stripes in turn, with a
        // fine gold pin line between them.
        const float stripe = std::fmod(x + 4800.0f, 40.0f);
        const float band = stripe < 26.0f ? 1.0f : 0.86f;
        const float pin = std::fabs(stripe - 26.0f) < 0.8f || stripe < 0.8f ? 1.0f : 0.0f;
        const float grain = 0.92f + 0.08f * FractalNoise(x / 9.0f, y / 40.0f, 3, 361u);
        const Rgba paper = Shade(Mix(Rgb(52, 84, 58), Rgb(26, 44, 30), y / h), band * grain);
        return Mix(paper, Rgb(150, 128, 70), 0.55f * pin);
    }
    default: {
        // A navy silk with a faint lattice of diamonds and a dot in each.
        const float a = std::fmod(x + y + 4800.0f, 48.0f);
        const float b = std::fmod(x - y + 4800.0f, 48.0f);
        const float line = std::min(std::min(a, 48.0f - a), std::min(b, 48.0f - b));
        const float lattice = line < 1.2f ? 1.22f : 1.0f;
        const float dx = std::fmod(x + 4800.0f, 48.0f) - 24.0f;
        const float dy = std::fmod(y + 4824.0f, 48.0f) - 24.0f;
        const float dot = dx * dx + dy * dy < 5.0f ? 1.3f : 1.0f;
        const float grain = 0.94f + 0.06f * FractalNoise(x / 30.0f, y / 30.0f, 2, 321u);
        return Shade(Mix(Rgb(30, 58, 90), Rgb(14, 30, 50), y / h), lattice * dot * grain);
    }
    }
}

// A gold rim over `box`, lit from above, with its shadow cast down to the
// right; what it holds is drawn inside it afterwards.
void GoldRimmedBox(Canvas& canvas, const Box& box)
{
    const Box all = Whole(canvas);
    canvas.Draw(Soft(RoundedRect(box.x0 + 3.0f, box.y0 + 5.0f, box.x1 + 3.0f, box.y1 + 7.0f, 16.0f), 7.0f),
        WithAlpha(kInk, 0.58f), all);
    canvas.Draw(RoundedRect(box.x0 - 1.0f, box.y0 - 1.0f, box.x1 + 1.0f, box.y1 + 1.0f, 15.0f), kGoldDark, all);
    canvas.Draw(RoundedRect(box.x0, box.y0, box.x1, box.y1, 14.0f), [&box](float, float y) {
        return Mix(Rgb(255, 232, 150), kGoldDark, Clamp01((y - box.y0) / (box.y1 - box.y0)));
    }, all);
}

// A recess framed in gold over `box`, its floor painted by `floor`.
void FramedRecess(Canvas& canvas, const Box& box, const Paint& floor)
{
    const Box all = Whole(canvas);
    GoldRimmedBox(canvas, box);
    canvas.Draw(RoundedRect(box.x0 + 5.0f, box.y0 + 5.0f, box.x1 - 5.0f, box.y1 - 5.0f, 10.0f), kGoldDark, all);
    canvas.Draw(RoundedRect(box.x0 + 6.0f, box.y0 + 6.0f, box.x1 - 6.0f, box.y1 - 6.0f, 9.5f), floor, all);
    // The floor's upper edge lies in the frame's shadow.
    canvas.Draw(Subtract(RoundedRect(box.x0 + 6.0f, box.y0 + 6.0f, box.x1 - 6.0f, box.y1 - 6.0f, 9.5f),
                    Soft(RoundedRect(box.x0 + 12.0f, box.y0 + 14.0f, box.x1 - 8.0f, box.y1 - 6.0f, 8.0f), 6.0f)),
        WithAlpha(kInk, 0.35f), all);
}

// A gold diamond round (cx, cy).
void GoldDiamond(Canvas& canvas, float cx, float cy, float r)
{
    const Box all = Whole(canvas);
    canvas.Draw(Polygon({ { cx, cy - r - 1.0f }, { cx + r + 1.0f, cy }, { cx, cy + r + 1.0f }, { cx - r - 1.0f, cy } }),
        kGoldDark, all);
    canvas.Draw(Polygon({ { cx, cy - r }, { cx + r, cy }, { cx, cy + r }, { cx - r, cy } }), GoldLit(cx, cy, r), all);
}

// A short gold-edged wooden ledge on two corbels `depth` deep, its top at
// `top`, that a card centred on `cx` stands on.
void ExtrasLedge(Canvas& canvas, float cx, float top, float depth)
{
    const Box all = Whole(canvas);
    const float half = 90.0f;
    for (const float side : { -1.0f, 1.0f }) {
        const float x = cx + side * (half - 24.0f);
        canvas.Draw(Soft(Polygon({ { x - 8.0f, top + 8.0f }, { x + 10.0f, top + 8.0f }, { x + 3.0f, top + 6.0f + depth } }), 2.0f),
            WithAlpha(kInk, 0.5f), all);
        canvas.Draw(Polygon({ { x - 7.0f, top + 6.0f }, { x + 7.0f, top + 6.0f }, { x, top + 6.0f + depth } }),
            [top, depth](float, float y) { return Mix(Rgb(150, 98, 52), Rgb(70, 40, 18), Clamp01((y - top) / (depth + 6.0f))); },
            all);
    }
    canvas.Draw(Soft(RoundedRect(cx - half + 4.0f, top + 6.0f, cx + half + 4.0f, top + 12.0f, 3.0f), 3.0f),
        WithAlpha(kInk, 0.6f), all);
    canvas.Draw(RoundedRect(cx - half, top - 4.0f, cx + half, top + 8.0f, 3.0f), [top](float x, float y) {
        const float grain = 0.85f + 0.15f * FractalNoise(x / 30.0f, y / 2.0f, 2, 381u);
        return Shade(Mix(Rgb(176, 118, 64), Rgb(92, 54, 26), Clamp01((y - top + 4.0f) / 12.0f)), grain);
    }, all);
    canvas.Draw(RoundedRect(cx - half, top - 4.0f, cx + half, top - 2.0f, 1.0f), WithAlpha(Rgb(255, 226, 150), 0.75f), all);
}

} // namespace

Image DrawShopBackdrop(ShopRoom room)
{
    Canvas canvas(kShopBackdropWidth, kShopBackdropHeight);
    const Box all = Whole(canvas);
    const float w = static_cast<float>(kShopBackdropWidth);
    const float h = static_cast<float>(kShopBackdropHeight);
    // The rail, the recess behind the screen's offers or icons, and the
    // floor of that recess.
    float rail = 440.0f;
    Box recess { 30.0f, 150.0f, 770.0f, 404.0f };
    Paint floor;
    switch (room) {
    case ShopRoom::Store:
        floor = [](float x, float y) { return Shade(ShopWall(ShopRoom::Store, x, y), 0.62f); };
        break;
    case ShopRoom::Treasure:
        // Red velvet, softly folded, under the packs.
        rail = 486.0f;
        recess = Box { 112.0f, 172.0f, 688.0f, 462.0f };
        floor = [](float x, float y) {
            const float fold = 0.84f + 0.16f * Sin(x / 23.0f + 2.0f * FractalNoise(x / 80.0f, y / 80.0f, 2, 331u));
            return Shade(Mix(Rgb(128, 30, 40), Rgb(76, 14, 24), Clamp01((y - 172.0f) / 290.0f)), fold);
        };
        break;
    case ShopRoom::MoreGames:
        rail = 432.0f;
        recess = Box { 98.0f, 122.0f, 702.0f, 412.0f };
        floor = [](float x, float y) {
            const float glow = Clamp01(1.0f - std::fabs(y - 264.0f) / 160.0f) * Clamp01(1.0f - std::fabs(x - 400.0f) / 420.0f);
            return Mix(Rgb(12, 24, 40), Rgb(40, 74, 110), 0.8f * glow);
        };
        break;
    case ShopRoom::Extras:
        // Dark green baize behind the three cards.
        rail = 506.0f;
        recess = Box { 92.0f, 98.0f, 726.0f, 494.0f };
        floor = [](float x, float y) {
            const float nap = 0.9f + 0.1f * FractalNoise(x / 3.0f, y / 3.0f, 2, 371u);
            const float glow = Clamp01(1.0f - Hypot(x - 409.0f, y - 296.0f) / 420.0f);
            return Shade(Mix(Rgb(14, 30, 20), Rgb(36, 66, 44), glow), nap);
        };
        break;
    }
    canvas.Fill([&](float x, float y) {
        const float dx = (x - w / 2.0f) / (w / 2.0f);
        const float dy = (y - h * 0.42f) / (h * 0.6f);
        const float vignette = 1.0f - 0.38f * Clamp01(dx * dx * 0.7f + dy * dy);
        const float lower = y > rail ? 0.66f : 1.0f;
        return Shade(ShopWall(room, x, y), vignette * lower);
    });
    // The rail: a gold moulding with a dark lip under it.
    canvas.Draw(RoundedRect(-4.0f, rail + 6.0f, w + 4.0f, rail + 12.0f, 2.0f), WithAlpha(kInk, 0.45f), all);
    canvas.Draw(RoundedRect(-4.0f, rail - 4.0f, w + 4.0f, rail + 6.0f, 2.0f), [rail](float, float y) {
        return Mix(Rgb(255, 232, 150), kGoldDark, Clamp01((y - rail + 4.0f) / 10.0f));
    }, all);
    FramedRecess(canvas, recess, floor);
    if (room == ShopRoom::Store) {
        // The shelf the offers stand on, a little below their feet.
        const float top = 350.0f;
        canvas.Draw(Soft(RoundedRect(40.0f, top + 14.0f, 760.0f, top + 30.0f, 4.0f), 6.0f), WithAlpha(kInk, 0.6f), all);
        canvas.Draw(RoundedRect(38.0f, top, 762.0f, top + 18.0f, 3.0f), [top](float x, float y) {
            const float grain = 0.85f + 0.15f * FractalNoise(x / 40.0f, y / 2.0f, 2, 341u);
            return Shade(Mix(Rgb(168, 112, 62), Rgb(96, 58, 28), Clamp01((y - top) / 18.0f)), grain);
        }, all);
        canvas.Draw(RoundedRect(38.0f, top, 762.0f, top + 2.0f, 1.0f), WithAlpha(Rgb(255, 226, 170), 0.6f), all);
    }
    if (room == ShopRoom::Extras) {
        // The corbels, as deep under every ledge, end with their shadows
        // on the recess's floor above its rim (the floor ends 6 above the
        // recess's foot), under the lowest ledge too.
        float lowest = 0.0f;
        for (const auto& card : kExtrasCardPlaces) {
            lowest = std::max(lowest, card[1] + kExtrasCardHeight);
        }
        const float depth = std::min(16.0f, recess.y1 - 6.0f - 4.0f - (lowest + 6.0f));
        for (const auto& card : kExtrasCardPlaces) {
            ExtrasLedge(canvas, card[0] + kExtrasCardWidth / 2.0f, card[1] + kExtrasCardHeight, depth);
        }
    }
    // The heading's plaque: dark, in a gold rim, with gold rules running
    // out from it to a diamond at each end.
    const Box plaque { kShopPlaque[0], kShopPlaque[1], kShopPlaque[2], kShopPlaque[3] };
    const float mid = (plaque.y0 + plaque.y1) / 2.0f;
    for (const float side : { -1.0f, 1.0f }) {
        const float from = side < 0.0f ? plaque.x0 : plaque.x1;
        const float to = side < 0.0f ? 70.0f : w - 70.0f;
        canvas.Draw(RoundedRect(std::min(from, to), mid - 1.5f, std::max(from, to), mid + 1.5f, 1.0f), kGold, all);
        GoldDiamond(canvas, to, mid, 7.0f);
    }
    GoldRimmedBox(canvas, plaque);
    canvas.Draw(RoundedRect(plaque.x0 + 4.0f, plaque.y0 + 4.0f, plaque.x1 - 4.0f, plaque.y1 - 4.0f, 11.0f), [&](float x, float y) {
        const float grain = 0.9f + 0.1f * FractalNoise(x / 12.0f, y / 12.0f, 2, 351u);
        return Shade(Mix(Rgb(62, 36, 20), Rgb(34, 18, 10), Clamp01((y - plaque.y0) / (plaque.y1 - plaque.y0))), grain);
    }, all);
    for (const float x : { plaque.x0 + 16.0f, plaque.x1 - 16.0f }) {
        GoldDiamond(canvas, x, mid, 5.0f);
    }
    return canvas.TakeImage();
}

Image DrawPageArrow(bool right, ShopLook look)
{
    const float side = static_cast<float>(kPageArrowSide);
    const float c = side / 2.0f;
    const float light = LookLight(look);
    const float sink = look == ShopLook::Press ? 1.0f : 0.0f;
    Canvas canvas(kPageArrowSide, kPageArrowSide);
    const Box all = Whole(canvas);
    canvas.Draw(Soft(Circle(c + 2.0f, c + 3.0f, 28.0f), 4.0f), WithAlpha(kInk, 0.55f), all);
    canvas.Draw(Circle(c, c + sink, 29.0f), kGoldDark, all);
    canvas.Draw(Circle(c, c + sink, 28.0f), [=](float x, float y) { return Shade(GoldLit(c, c + sink, 25.0f)(x, y), light); }, all);
    canvas.Draw(Circle(c, c + sink, 22.5f), Shade(kGoldDark, light), all);
    canvas.Draw(Circle(c, c + sink, 21.5f), [=](float, float y) {
        return Shade(Mix(Rgb(86, 140, 210), Rgb(20, 52, 112), Clamp01((y - c - sink + 21.5f) / 43.0f)), light);
    }, all);
    // The gloss over the button's upper half.
    canvas.Draw(Soft([=](float x, float y) {
        const float ex = (x - c) / 16.0f;
        const float ey = (y - (c + sink - 10.0f)) / 9.0f;
        return (std::sqrt(ex * ex + ey * ey) - 1.0f) * 9.0f;
    }, 3.0f), WithAlpha(Rgb(255, 255, 255), 0.28f), all);
    // The chevron, with a dark line under it.
    const float dir = right ? 1.0f : -1.0f;
    const auto chevron = [&](float dx, float dy, float width, Rgba colour) {
        const float tipX = c + dir * 8.0f + dx;
        const float backX = c - dir * 6.0f + dx;
        const float y0 = c + sink + dy;
        canvas.Draw(Union(Capsule(backX, y0 - 12.0f, tipX, y0, width), Capsule(tipX, y0, backX, y0 + 12.0f, width)), colour, all);
    };
    chevron(1.0f, 1.5f, 4.5f, WithAlpha(kInk, 0.6f));
    chevron(0.0f, 0.0f, 4.0f, Shade(Rgb(255, 240, 200), light));
    return canvas.TakeImage(kGoldDark);
}

} // namespace ContentGen
