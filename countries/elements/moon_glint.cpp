#include "countries/elements/moon_glint.h"

#include "effects/rain.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace Country {

namespace {

constexpr float kGlintTwoPi = 6.283185f;

} // namespace

void MoonGlint::Update(float dt, float time, int sharedAlpha, float baseY)
{
    phase += dt * 0.2f;
    offsetX = std::cos(time * kGlintTwoPi + kGlintTwoPi / 4.0f) * 300.0f + 365.0f;
    offsetY = baseY - static_cast<float>(picture != nullptr ? picture->GetPictureHeight() : 0);
    alpha = sharedAlpha;
}

float MoonGlint::Scale() const
{
    return (std::sin(phase) * 0.5f * std::sin(phase * 2.1f + 3.5f) + 0.5f) * scaleFactor;
}

int MoonGlint::DrawnAlpha(GlintRain rainMode) const
{
    const float s = Scale();
    const float r = rain.enabled ? rain.intensity : 0.0f;
    if (rainMode == GlintRain::AfterClamp) {
        const float a = std::min(255.0f, static_cast<float>(alpha) * s);
        return std::max(0, std::min(255, static_cast<int>(a * (1.0f - r))));
    }
    return static_cast<int>(std::min(255.0f, std::max(0.0f, static_cast<float>(alpha) * s * (1.0f - r))));
}

void MoonGlint::Draw(GlintRain rainMode) const
{
    if (picture == nullptr) {
        return;
    }
    const float s = Scale();
    const int halfW = picture->GetPictureWidth() / 2;
    const int halfH = picture->GetPictureHeight() / 2;
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    device.Translate((static_cast<float>(halfW + x) + offsetX) * (1.0f - s),
        (static_cast<float>(halfH + y) + offsetY) * (1.0f - s), 0.0f);
    device.Scale(s, s, 1.0f);
    device.SetColor(Color(255, 255, 255, static_cast<uint8_t>(DrawnAlpha(rainMode))));
    device.Translate(wobble * std::sin(phase * 3.7f) * std::sin(phase * 1.3f) + offsetX, offsetY, 0.0f);
    picture->Bind();
    picture->Draw(Point(x, y));
    device.PopMatrix();
    device.SetColor(Color::White());
}

} // namespace Country
