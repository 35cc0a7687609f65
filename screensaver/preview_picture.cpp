/*
 * Paints the launcher's preview picture pixel by pixel. Each pixel above the horizon row takes its
 * colour from Sky and each one below it from Sea; pixels inside the headland or temple shapes get
 * one silhouette colour instead. Colours are worked out as floats and are clamped and rounded into
 * bytes only at the end. Stars and waves come from fixed formulas of x and y, so every call yields
 * the same picture.
 */
#include "screensaver/preview_picture.h"

#include <algorithm>
#include <cmath>

namespace Screensaver {
namespace {

struct Rgb {
    float r, g, b;
};

Rgb Mix(const Rgb& a, const Rgb& b, float t)
{
    // Clamping holds fractions outside 0..1 at the end colours.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

const int kHorizon = 70;
const float kSunX = 56.0f;
const float kSunY = 66.0f;
const float kSunRadius = 13.0f;

Rgb Sky(int x, int y)
{
    const Rgb top = {18, 22, 70};
    const Rgb middle = {118, 58, 108};
    const Rgb horizon = {250, 158, 78};
    const float t = static_cast<float>(y) / kHorizon;
    // The first 60% of the sky height blends top to middle, the rest blends middle to horizon. At
    // y = 42, t is 0.6, which gives exactly the middle colour.
    Rgb colour = t < 0.6f ? Mix(top, middle, t / 0.6f) : Mix(middle, horizon, (t - 0.6f) / 0.4f);

    const float distance = std::hypot(x - kSunX, y - kSunY);
    // The disc reaches below row 70, but Sky is only asked for rows above the horizon, so the sea
    // cuts off its lower part.
    if (distance <= kSunRadius) {
        return {255, 228, 152};
    }
    const float glow = std::max(0.0f, 1.0f - distance / 34.0f);
    // The glow falls linearly to zero at 34 pixels and is squared and scaled: at distance 17 the
    // glow is 0.5, which gives a mix weight of 0.2.
    colour = Mix(colour, {255, 206, 120}, glow * glow * 0.8f);

    // A few stars in the dark top of the sky, at fixed places.
    const unsigned hash = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
    // Stars appear only where t < 0.35, that is rows 0 to 24. The hash depends only on x and y, so
    // each star keeps its place.
    if (t < 0.35f && hash % 97u == 0) {
        colour = Mix(colour, {255, 255, 235}, 0.8f);
    }
    return colour;
}

Rgb Sea(int x, int y)
{
    // t runs from 0 at row 70 to 41/42 on the bottom row.
    const float t = static_cast<float>(y - kHorizon) / (kPreviewHeight - kHorizon);
    Rgb colour = Mix({44, 72, 122}, {8, 22, 58}, t);
    if (std::sin(x * 0.33f + y * 1.9f) > 0.82f) {
        colour = Mix(colour, {96, 124, 170}, 0.5f);
    }
    // The sun's glitter path widens towards the viewer.
    const float halfWidth = 3.0f + t * 20.0f;
    // The path is 3 pixels wide on each side at the horizon and nearly 23 at the bottom. The gold
    // fades from full at the sun's x to nothing at the edge, and only pixels where (7x + 13y) % 5
    // is 0 glitter.
    if (std::fabs(x - kSunX) < halfWidth && (x * 7 + y * 13) % 5 == 0) {
        colour = Mix(colour, {252, 204, 124}, 1.0f - std::fabs(x - kSunX) / halfWidth);
    }
    return colour;
}

// The headland: its top rises from the sea at x = 98 to a plateau at x = 114.
bool OnLand(int x, int y)
{
    if (x < 98) {
        return false;
    }
    const float rise = std::min(1.0f, (x - 98) / 16.0f);
    // Smoothstep of rise: the top is 84 at x = 98 and 76 from x = 114 on. At x = 106, rise is 0.5,
    // which gives a top of 80.
    const float top = 84.0f - 8.0f * (3 * rise * rise - 2 * rise * rise * rise);
    return y >= top;
}

// A temple with six columns, an architrave and a pediment, as a silhouette.
bool OnTemple(int x, int y)
{
    if (y >= 72 && y < 77 && x >= 113 && x <= 149) {
        return true; // steps
    }
    if (y >= 49 && y < 53 && x >= 114 && x <= 148) {
        return true; // architrave
    }
    if (y >= 53 && y < 72) {
        for (int column = 0; column < 6; ++column) {
            // Columns start at x 116, 122 and so on up to 146, each 3 pixels wide.
            const int left = 116 + column * 6;
            if (x >= left && x < left + 3) {
                return true;
            }
        }
    }
    // The pediment: a low triangle with its apex at (131, 40).
    if (y >= 40 && y < 49) {
        // The half width is 0 at y = 40 and 16 at y = 48, so the base spans x 115 to 147, just
        // inside the architrave's 114 to 148.
        const float halfWidth = (y - 40) * 18.0f / 9.0f;
        return std::fabs(x - 131.0f) <= halfWidth;
    }
    return false;
}

unsigned char Byte(float value)
{
    // Clamping before rounding keeps values such as 254.6 at 255 and negatives at 0.
    return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

} // namespace

PreviewPicture MakePreviewPicture()
{
    PreviewPicture picture;
    picture.width = kPreviewWidth;
    picture.height = kPreviewHeight;
    // 152 × 112 pixels × 3 bytes is 51072 bytes.
    picture.rgb.resize(static_cast<size_t>(kPreviewWidth) * kPreviewHeight * 3);
    const Rgb silhouette = {34, 20, 42};
    for (int y = 0; y < kPreviewHeight; ++y) {
        for (int x = 0; x < kPreviewWidth; ++x) {
            Rgb colour = y < kHorizon ? Sky(x, y) : Sea(x, y);
            if (OnLand(x, y) || OnTemple(x, y)) {
                colour = silhouette;
            }
            // Rows follow one another, so the pixel (x, y) starts at byte (y × 152 + x) × 3.
            unsigned char* pixel = &picture.rgb[(static_cast<size_t>(y) * kPreviewWidth + x) * 3];
            pixel[0] = Byte(colour.r);
            pixel[1] = Byte(colour.g);
            pixel[2] = Byte(colour.b);
        }
    }
    return picture;
}

} // namespace Screensaver
