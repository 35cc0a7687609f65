// Drawing an artefact: single pieces, their glow and the two animations of
// pieces coming together.
#include "artefacts/artefact_picture.h"

#include "artefacts/artefact_shared.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"

#include <algorithm>
#include <cmath>

namespace {

// The glow picture is 64 x 64 points around its spot before scaling.
constexpr int kGlowHalf = 32;
// The glow square is scaled by size times this. At the largest glow size of 3.5 the 64-point
// square is about 67 points wide.
constexpr float kGlowScale = 0.3f;

// How far the pieces stand out from their places at t: out along a sine
// until `settleFrom`, then back home, eased, by `settledAt`.
float PushOut(float t, float settleFrom, float settledAt)
{
    // Until settleFrom the push follows a sine that reaches 8 at t = 1. After that, ease gets an
    // argument that runs from 1 at settleFrom down to 0 at settledAt, scaling 7.9 back toward
    // zero.
    if (t <= settleFrom) {
        return 8.0f * std::sin(t * kPi / 2.0f);
    }
    if (t <= settledAt) {
        return LerpClamped(0.0f, 7.9f, ease((settledAt - t) / (settledAt - settleFrom), 0.0f, 1.0f));
    }
    return 0.0f;
}

// Every draw in this file goes through here, so each picture is bound before its own draw.
void Draw(const RectangleTexture& texture, const Point& at)
{
    texture.Bind();
    texture.Draw(at);
}

} // namespace

void ArtefactPicture::DrawSubstr() const
{
    if (m_substrTexture) {
        Draw(*m_substrTexture, Point(0, 0));
    }
}

void ArtefactPicture::DrawSmallElementAt(int i, int x, int y) const
{
    Draw(GetElement(i).smallTexture, Point(x, y));
}

// The piece's position is used as read, without smallScale, plus the caller's offset.
void ArtefactPicture::DrawSmallElement(int i, const Point& offset) const
{
    const ArtefactElement& piece = GetElement(i);
    Draw(piece.smallTexture, offset + piece.position);
}

void ArtefactPicture::DrawElementAt(int i, const Point& p) const
{
    Draw(GetElement(i).bigTexture, p);
}

void ArtefactPicture::DrawElement(int i, const Point& origin) const
{
    const ArtefactElement& piece = GetElement(i);
    Draw(piece.bigTexture, origin + piece.position);
}

// Draws nothing when the shared glow picture was never fetched. Blending ends as normal blending
// whatever it was before the call.
void ArtefactPicture::DrawElementGlow(int i, int x, int y, float t, float alphaScale, float size) const
{
    RectangleTexture* light = ArtefactShared::g_light;
    if (light == nullptr) {
        return;
    }
    const ArtefactElement& piece = GetElement(i);
    g_renderDevice.SetBlendMode(kAdditiveBlending);
    light->Bind();
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    const float serial = static_cast<float>(piece.serial);
    for (size_t k = 0; k < piece.points.size(); ++k) {
        const int j = static_cast<int>(k);
        const float fj = static_cast<float>(j);
        // Each spot runs through the curves at its own speed and offset.
        const float cycle = (std::sin(static_cast<float>(piece.serial + j)) * 0.008f + 0.02f) * t + serial * 0.75f
            + fj * 0.3f;
        // The fractional part stays in [0, 1) even for negative cycles. For serial 2, spot 0 and t
        // = 0, the cycle is 1.5 and the phase 0.5.
        const float phase = cycle - std::floor(cycle);
        // Truncation makes an alpha above -1 into 0, so only spots whose scaled alpha reaches -1
        // or less are skipped.
        const int a = static_cast<int>(GetGlow(GlowAlpha, phase) * alphaScale);
        if (a < 0) {
            continue;
        }
        const int r = static_cast<int>(GetGlow(GlowRed, phase));
        const int g = static_cast<int>(GetGlow(GlowGreen, phase));
        const int b = static_cast<int>(GetGlow(GlowBlue, phase));
        const Color colour(static_cast<uint8_t>(Clamp(0, 255, r)), static_cast<uint8_t>(Clamp(0, 255, g)),
            static_cast<uint8_t>(Clamp(0, 255, b)), static_cast<uint8_t>(std::min(a, 255)));

        // The spot wobbles a little around its place.
        const Point& spot = piece.points[k];
        // Each of the two sines moves the spot by at most one point, so a spot wobbles within two
        // points on each axis. The scale comes after the translate, so the wobble is not scaled.
        const float sx = static_cast<float>(x + spot.x) + std::sin(1.3f * t + 2.0f * fj)
            + std::sin(1.5f * t + 3.0f * fj);
        const float sy = static_cast<float>(y + spot.y) + std::cos(1.23f * t + fj)
            + std::sin(1.43f * t - 4.0f * fj);

        g_renderDevice.PushMatrix();
        g_renderDevice.Translate(sx, sy, 0.0f);
        g_renderDevice.ScaleUniform(size * kGlowScale);
        g_renderDevice.PushColor(colour);
        g_renderDevice.DrawRect(-kGlowHalf, -kGlowHalf, 2 * kGlowHalf, 2 * kGlowHalf);
        g_renderDevice.PopColor();
        g_renderDevice.PopMatrix();
    }
    g_renderDevice.SetBlendMode(kNormalBlending);
}

// Without a full picture the direction is measured from (0, 0). With a 200 x 100 picture, position
// (150, 20) and centre (10, 10), dx = 60 and dy = -20, giving about (0.949, -0.316).
FPoint ArtefactPicture::PushDirection(int i) const
{
    const int halfWidth = m_fullTexture ? m_fullTexture->GetPictureWidth() / 2 : 0;
    const int halfHeight = m_fullTexture ? m_fullTexture->GetPictureHeight() / 2 : 0;
    const ArtefactElement& piece = GetElement(i);
    const float dx = static_cast<float>(piece.position.x + piece.centre.x - halfWidth);
    const float dy = static_cast<float>(piece.position.y + piece.centre.y - halfHeight);
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f) {
        return FPoint();
    }
    return FPoint(dx / length, dy / length);
}

// The outer translate pushes the glow and the piece together.
void ArtefactPicture::DrawMovingElement(
    int i, const Point& origin, float push, float glowTime, float glowSize, float angle, float alpha) const
{
    const ArtefactElement& piece = GetElement(i);
    const FPoint direction = PushDirection(i);
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    g_renderDevice.PushMatrix();
    g_renderDevice.Translate(push * direction.x, push * direction.y, 0.0f);

    DrawElementGlow(i, origin.x + piece.position.x, origin.y + piece.position.y, glowTime, 1.0f, glowSize);

    // This restores normal blending even when the glow returned early without touching the blend
    // mode.
    g_renderDevice.SetBlendMode(kNormalBlending);
    g_renderDevice.PushMatrix();
    const float halfWidth = static_cast<float>(piece.bigTexture.GetPictureWidth()) / 2.0f;
    const float halfHeight = static_cast<float>(piece.bigTexture.GetPictureHeight()) / 2.0f;
    g_renderDevice.Translate(halfWidth, halfHeight, 0.0f);
    g_renderDevice.Rotate(0.0f, 0.0f, 1.0f, angle);
    g_renderDevice.Translate(-halfWidth, -halfHeight, 0.0f);
    g_renderDevice.PushAlpha(alpha);
    DrawElement(i, origin);
    g_renderDevice.PopAlpha();
    g_renderDevice.PopMatrix();
    // The two matrix pushes and the alpha push are undone in reverse order, so the caller's
    // transform survives.
    g_renderDevice.PopMatrix();
}

void ArtefactPicture::DrawElements(float t, const Point& origin) const
{
    // With c frozen at 1, the glow positions and the wobble stop once the pieces have assembled.
    const float c = std::min(t, 1.0f);
    // The full picture is drawn first, so the fading pieces lie on top of it.
    if (t >= 1.0f && m_fullTexture) {
        g_renderDevice.SetBlendMode(kNormalBlending);
        Draw(*m_fullTexture, origin);
    }
    // At t = 1.15 the alpha is 0.5, and from t = 1.3 it is 0.
    const float alpha = t < 1.0f ? 1.0f : std::max(0.0f, (1.3f - t) / 0.3f);
    const float push = PushOut(t, 0.9f, 1.0f);
    // At t = 0.5 the size is about 2.47. From c = 0.95 it falls linearly from 3.4 to 0 at t = 1.4.
    const float glowSize =
        c < 0.95f ? 3.5f * std::sin(c * kPi / 2.0f) : std::max(0.0f, (1.4f - t) * 3.4f / 0.45f);
    for (int i = 0; i < GetElementCount(); ++i) {
        const float fi = static_cast<float>(i);
        // The wobble reaches at most 1.5 * (c + 0.2) degrees, which is 1.8 at c = 1.
        const float angle =
            std::sin((c * kPi + fi) * 40.0f) * std::sin(c * kPi + 1.3f * fi) * 1.5f * (c + 0.2f);
        DrawMovingElement(i, origin, push, c, glowSize, angle, alpha);
    }
}

void ArtefactPicture::DrawElementsAssembling(float t, const Point& origin) const
{
    // The pieces are home by t = 0.8, earlier than in DrawElements.
    const float push = PushOut(t, 0.65f, 0.8f);
    // At t = 0.95 the sine gives about 3.49, then the size goes linearly to 0 at t = 1.
    const float glowSize =
        t < 0.95f ? 3.5f * std::sin(t * kPi / 2.0f) : std::max(0.0f, LerpClamped(3.5f, 0.0f, (t - 0.95f) / 0.05f));
    // The glow stops moving once t reaches about 0.714.
    const float glowTime = std::min(1.4f * t, 1.0f);
    const float tt = std::min(t, 0.85f);
    for (int i = 0; i < GetElementCount(); ++i) {
        const float fi = static_cast<float>(i);
        float angle = std::sin((fi + tt) * kPi * 40.0f) * std::sin(tt * kPi + 1.3f * fi) * 1.5f * (tt + 0.2f);
        // tt freezes the wobble at its t = 0.85 value, and over the last 0.15 it is blended down
        // to no turn at t = 1.
        if (t > 0.85f) {
            angle = LerpClamped(angle, 0.0f, (t - 0.85f) / 0.15f);
        }
        DrawMovingElement(i, origin, push, glowTime, glowSize, angle, 1.0f);
    }
}
