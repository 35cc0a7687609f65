/*
 * Each function computes one value the field draws by in a frame: the sun ring's sector fills, the
 * score's text and where it goes, a bonus slot's glow pulse, a background tile's flip-in, the
 * tile's texture rectangle, and the dots that creep around a hint pair. All of them are pure
 * functions of their arguments except DrawScore, which binds a font on the global render device
 * and prints with it.
 */
#include "match3/field_drawing.h"

#include "engine/core/math_utils.h"
#include "match3/bonus_panels.h"
#include "match3/match3_shared.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPiDouble = 3.14159265358979323846;
// The score shows whole up to this many characters.
const size_t kScoreLength = 7;
const int kScoreWidth = 90;
const float kDotSpacing = 0.05f;
// Decimal energies such as 0.95 land a hair below their exact sector fill
// in floating point; the fill is meant by the decimal value.
const float kFillTolerance = 1e-4f;

} // namespace

std::array<int, 7> SunSectorValues(float energy)
{
    std::array<int, 7> values {};
    // Worked example: energy 0.5 gives scaled 3.5, so sectors 0..2 are 255 and sector 3 gets
    // int(0.5 * 255) = 127. Energy 1 gives scaled 7, so all seven sectors are 255 and neither
    // branch below runs.
    const float scaled = 7.0f * ClampFloat(0.0f, 1.0f, energy);
    const int full = static_cast<int>(scaled + kFillTolerance);
    for (int i = 0; i < full && i < 7; ++i) {
        values[i] = 255;
    }
    // The max keeps rest from going negative when the tolerance rounded full up past scaled.
    const float rest = std::max(0.0f, scaled - static_cast<float>(full));
    if (full < 6) {
        values[full] = static_cast<int>(rest * 255.0f + kFillTolerance);
    } else if (full == 6) {
        values[6] = static_cast<int>(rest * 100.0f + kFillTolerance);
    }
    return values;
}

std::string ScoreText(float score) { return GUI::ShortenedCount(static_cast<int>(score), kScoreLength); }

void DrawScore(float score)
{
    RenderDevice& device = g_renderDevice;
    if (device.BindFont("ScoreBig") == nullptr) {
        return;
    }
    const std::string text = ScoreText(score);
    const int width = device.GetTextWidth(text);
    // Worked example: a text 120 points wide is drawn at 90 / 120 = 0.75, and any text up to 90
    // wide is drawn at 1.
    const float scale = width > kScoreWidth ? static_cast<float>(kScoreWidth) / static_cast<float>(width) : 1.0f;
    const float lineHeight = static_cast<float>(device.GetBoundFont().lineHeight);
    // The baseline lies half the scaled line height below 303. A 40-point line at scale 0.75 is
    // printed at y 303 - 15 = 288.
    device.PrintString(185, static_cast<int>(303.0f - lineHeight * scale * 0.5f), text, scale, 1, false);
}

float SlotGlowScale(float flashTime)
{
    // In double: the float sine of pi lies just below 0 and would drop the
    // rest pulse from 128 to 127.
    const int pulse = static_cast<int>(std::sin(5.0 * flashTime + kPiDouble) * 127.0 + 128.0);
    // The pulse runs from 1 to 255, so the scale moves between about 0.601 and 0.849 and is 0.725
    // at rest (pulse 128).
    return static_cast<float>(pulse) / 256.0f * 0.25f + 0.6f;
}

TileFlip TileFlipAt(int appear)
{
    TileFlip flip;
    const float a = static_cast<float>(appear);
    // The opacity ramps up over the first 50 steps (appear 25 gives 0.5), and a negative appear is
    // clamped to 0.
    flip.alpha = appear < 50 ? std::max(0.0f, a / 50.0f) : 1.0f;
    // At appear 0 the turns are 90, -170 and -100 degrees and the side is 60. At 255 all turns are
    // 0 and the side is 40.
    const float rest = 1.0f - a / 255.0f;
    flip.angleX = 90.0f * rest;
    flip.angleY = -170.0f * rest;
    flip.angleZ = -100.0f * rest;
    flip.size = 40.0f + 20.0f * rest;
    return flip;
}

UVRect BackgroundTileUV(int column, int row)
{
    // A cell's side as a share of the 512 texture. Column c starts at c times that share.
    const float size = static_cast<float>(kCellSize) / 512.0f;
    UVRect uv;
    uv.u0 = static_cast<float>(column) * size;
    uv.u1 = uv.u0 + size;
    uv.v0 = static_cast<float>(row) * size;
    uv.v1 = uv.v0 + size;
    return uv;
}

std::vector<FPoint> HintDotCentres(const Point& corner, bool horizontal, float animTime)
{
    const float width = horizontal ? 80.0f : 40.0f;
    const float height = horizontal ? 40.0f : 80.0f;
    // The share of the walk of each upright side and of each flat side.
    const float side = horizontal ? 1.0f / 6.0f : 1.0f / 3.0f;
    // These shares add up to 1 and follow the sides' lengths. For a horizontal pair each upright
    // side is 40 of the 240-point outline, which is 1/6.
    const float flat = horizontal ? 1.0f / 3.0f : 1.0f / 6.0f;
    const float x0 = static_cast<float>(corner.x);
    const float y0 = static_cast<float>(corner.y);
    // fmod keeps the sign of animTime, so a negative time gives a negative phase; the next line
    // folds it back into 0..1.
    const float phase = std::fmod(animTime, 1.0f);
    std::vector<FPoint> dots;
    for (int k = 0;; ++k) {
        // Dot k sits at (phase + k) * 0.05 along the walk. Phase 0 gives dots at 0, 0.05, ...
        // 0.95, which is 20 dots; phase 0.5 gives 0.025 ... 0.975.
        const float f = (phase < 0.0f ? phase + 1.0f : phase) * kDotSpacing + static_cast<float>(k) * kDotSpacing;
        // The tolerance drops a dot that lands a hair below 1, which would sit on the first dot at
        // 0.
        if (f >= 1.0f - kFillTolerance) {
            break;
        }
        // The four branches walk up the left side, then right along the top, then down the right
        // side, then left along the bottom.
        if (f < side) {
            dots.emplace_back(x0, y0 + height * f / side);
        } else if (f < side + flat) {
            dots.emplace_back(x0 + width * (f - side) / flat, y0 + height);
        } else if (f < 2.0f * side + flat) {
            dots.emplace_back(x0 + width, y0 + height - height * (f - side - flat) / side);
        } else {
            dots.emplace_back(x0 + width - width * (f - 2.0f * side - flat) / flat, y0);
        }
    }
    return dots;
}
