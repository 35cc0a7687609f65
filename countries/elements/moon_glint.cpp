/*
 * Moves, sizes and fades the moonlight glints on water, and lays out a whole sea of them. Each
 * frame Update puts a glint on the moon's path and takes the shared alpha. Scale and DrawnAlpha
 * work out its pulse and its rain-dimmed alpha from the phase, and Draw uses both to scale the
 * picture about its own centre. EveningGlintAlpha gives the shared alpha by the hour, and
 * GenerateGlintRows builds glints that all share the picture from GlintPicture.
 */
#include "countries/elements/moon_glint.h"

#include "effects/rain.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"

#include <algorithm>
#include <cmath>

namespace Country {

namespace {

constexpr float kGlintTwoPi = 6.283185f;

} // namespace

void MoonGlint::Update(float dt, float time, int sharedAlpha, float baseY, float centreX)
{
    phase += dt * 0.2f;
    // cos(2πt + π/2) equals -sin(2πt), so at time 0 the glints stand at centreX, at 0.25 they are
    // 300 to its left, and at 0.75 they are 300 to its right.
    offsetX = std::cos(time * kGlintTwoPi + kGlintTwoPi / 4.0f) * 300.0f + centreX;
    offsetY = baseY - static_cast<float>(picture != nullptr ? picture->GetPictureHeight() : 0);
    alpha = sharedAlpha;
}

float MoonGlint::Scale() const
{
    // The product of the two sines lies in -1..1, so the bracket runs 0..1 and the scale runs
    // 0..scaleFactor; at phase 0 it is half of scaleFactor.
    return (std::sin(phase) * 0.5f * std::sin(phase * 2.1f + 3.5f) + 0.5f) * scaleFactor;
}

int MoonGlint::DrawnAlpha(GlintRain rainMode) const
{
    const float s = Scale();
    const float r = rain.enabled ? rain.intensity : 0.0f;
    if (rainMode == GlintRain::AfterClamp) {
        // Example with alpha 200, scale 1.5 and rain 0.5: here 300 is clamped to 255 first and
        // then halved to 127; BeforeClamp gives 150 (200 x 1.5 x 0.5) and Brighter gives 180 (200
        // x 1.8 x 0.5).
        const float a = std::min(255.0f, static_cast<float>(alpha) * s);
        return std::max(0, std::min(255, static_cast<int>(a * (1.0f - r))));
    }
    const float size = rainMode == GlintRain::Brighter ? s + 0.3f : s;
    return static_cast<int>(std::min(255.0f, std::max(0.0f, static_cast<float>(alpha) * size * (1.0f - r))));
}

void MoonGlint::Draw(GlintRain rainMode) const
{
    // A sea holds hundreds of glints and they are out by day: one that
    // shows nothing is not sent to the renderer.
    const int drawnAlpha = DrawnAlpha(rainMode);
    if (picture == nullptr || drawnAlpha == 0) {
        return;
    }
    const float s = Scale();
    const int halfW = picture->GetPictureWidth() / 2;
    const int halfH = picture->GetPictureHeight() / 2;
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    // The picture's centre is moved by 1 - s, so the scale that follows leaves that centre in
    // place and the picture shrinks about it; the wobble comes after the scale and is scaled with
    // it.
    device.Translate((static_cast<float>(halfW + x) + offsetX) * (1.0f - s),
        (static_cast<float>(halfH + y) + offsetY) * (1.0f - s), 0.0f);
    device.Scale(s, s, 1.0f);
    device.SetColor(Color(255, 255, 255, static_cast<uint8_t>(drawnAlpha)));
    device.Translate(wobble * std::sin(phase * 3.7f) * std::sin(phase * 1.3f) + offsetX, offsetY, 0.0f);
    picture->Bind();
    picture->Draw(Point(x, y));
    device.PopMatrix();
    device.SetColor(Color::White());
}

RectangleTexture* GlintPicture()
{
    RectangleTexture* picture = Core::g_resourceManager.GetTexture("#MoonBlic");
    if (picture != nullptr) {
        picture->SetFilter(kLinearFilter);
    }
    return picture;
}

int EveningGlintAlpha(float h, int last)
{
    // Morning fade: 127 at 4.7 and 0 from 5.0 to 6.0, where the max keeps the negative values at
    // 0. Evening: 0 at 18.5 and 127 at 19.0.
    if (h > 4.4f && h <= 6.0f) {
        return std::max(0, static_cast<int>((5.0f - h) * 255.0f / 0.6f));
    }
    if (h > 18.5f && h < 19.5f) {
        return static_cast<int>((h - 18.5f) * 255.0f);
    }
    return last;
}

std::vector<MoonGlint> GenerateGlintRows(RectangleTexture* picture, const GlintRows& rows)
{
    std::vector<MoonGlint> glints;
    MoonGlint glint;
    glint.picture = picture;
    // Near rows hold k / 3 glints (integer division), so rows 0 to 2 have none, row 29 has nine
    // and there are 135 in all. Row k lies k pixels up.
    for (int k = 0; k <= 29; ++k) {
        for (int n = 0; n < k / 3; ++n) {
            glint.y = -k;
            glint.scaleFactor = rows.scale + static_cast<float>(k) / rows.nearDivisor;
            glint.x = RandomInt(60) - 10;
            glint.phase = RandomFloat(100.0f);
            glints.push_back(glint);
        }
    }
    // With the defaults, row 30 lies at t = -3000 / 70 = -42 (the division truncates) and row 69
    // at -98. The count falls from 7 at row 30 to 5 from row 60, where RandomInt(count) takes its
    // place.
    for (int m = 30; m <= rows.lastRow; ++m) {
        const int t = (-3000 - 100 * (m - 30)) / rows.depthDivisor;
        int count = rows.countBase - m / rows.countDivisor;
        if (count < 6) {
            count = RandomInt(count);
        }
        for (int n = 0; n < count; ++n) {
            const int u = t / 7 + 30;
            glint.x = RandomInt(2 * u) + 20 - u;
            glint.y = t;
            // t is negative, so farther rows grow larger: 0.5 + 42 / 150 = 0.78 at row 30 with the
            // defaults; u shrinks from 24 to 16 over the same rows, narrowing the spread.
            glint.scaleFactor = rows.scale - static_cast<float>(t) / rows.farDivisor;
            glint.phase = RandomFloat(100.0f);
            glints.push_back(glint);
        }
    }
    return glints;
}

} // namespace Country
