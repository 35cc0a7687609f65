#pragma once

// Sparkles of moonlight on water: each glint pulses in size round its own
// centre and wobbles sideways, and all of them follow the moon across the
// screen with one shared alpha that the country sets by the hour.

#include <vector>

class RectangleTexture;

namespace Country {

// How the rain dims the glints: Babylon clamps the alpha to 255 before the
// rain takes its share; Greece takes the share first, then clamps to 0..255;
// Troy's glints shine brighter (alpha x (size + 0.3)), the share taken
// first.
enum class GlintRain { AfterClamp, BeforeClamp, Brighter };

struct MoonGlint {
    // The shared alpha and the moon's place for the fraction of the day
    // `time`, the moon's path centred on centreX; the glints stand baseY
    // less the picture's height high.
    void Update(float dt, float time, int sharedAlpha, float baseY, float centreX = 365.0f);
    void Draw(GlintRain rainMode) const;
    // The size of the pulse now, the scale factor included.
    float Scale() const;
    // The alpha the draw gives the picture.
    int DrawnAlpha(GlintRain rainMode) const;

    RectangleTexture* picture = nullptr; // "#MoonBlic"; null when missing
    float scaleFactor = 1.0f;
    float phase = 0.0f;
    int x = 0;
    int y = 0;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    int alpha = 0;
    float wobble = 5.0f;
};

// The rows of glints on a sea that reaches to the horizon: near rows 0 to 29
// with k / 3 glints each, far rows from 30 to lastRow thinning out towards
// the horizon, each glint smaller the nearer it lies.
struct GlintRows {
    float scale = 0.5f; // the size at the shore
    float nearDivisor = 200.0f; // near row k: scale + k / nearDivisor
    float farDivisor = 150.0f; // far row at t: scale - t / farDivisor
    int lastRow = 69;
    int countBase = 9; // far row m: countBase - m / countDivisor glints
    int countDivisor = 15;
    int depthDivisor = 70; // far row m lies at t = (-3000 - 100 (m - 30)) / depthDivisor
};

// The shared alpha of glints on a sea that shines from the evening into the
// night: rising from 18:30 to 19:30, falling from 4:24 to 5:00 (to 0 at
// 5:00 and after until 6:00); `last` at any other hour.
int EveningGlintAlpha(float hour, int last);

// The glints' picture "#MoonBlic", with linear filtering; null when missing.
RectangleTexture* GlintPicture();

// The glints of the rows, each with the picture, a random x and phase.
std::vector<MoonGlint> GenerateGlintRows(RectangleTexture* picture, const GlintRows& rows);

} // namespace Country
