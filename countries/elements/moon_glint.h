#pragma once

// Sparkles of moonlight on water: each glint pulses in size round its own
// centre and wobbles sideways, and all of them follow the moon across the
// screen with one shared alpha that the country sets by the hour.

class RectangleTexture;

namespace Country {

// How the rain dims the glints: Babylon clamps the alpha to 255 before the
// rain takes its share; Greece takes the share first, then clamps to 0..255.
enum class GlintRain { AfterClamp, BeforeClamp };

struct MoonGlint {
    // The shared alpha and the moon's place for the fraction of the day
    // `time`; the glints stand baseY less the picture's height high.
    void Update(float dt, float time, int sharedAlpha, float baseY);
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

} // namespace Country
