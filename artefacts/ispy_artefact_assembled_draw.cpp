// Drawing an artefact panel cell: the cell pictures, the artefact lifted
// above its shadow, the tick, the wobbling looks and the carried artefact.
#include "artefacts/ispy_artefact_assembled.h"

#include "artefacts/artefact_picture.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace {

// Black at alpha 120 over the picture's first draw makes the shadow; wobbling cells use the
// lighter 100.
const Color kShadow(0, 0, 0, 120);
const Color kWobbleShadow(0, 0, 0, 100);
constexpr int kStripSegments = 24;
// Seconds DrawDragged takes to move the picture to its held offset.
constexpr float kDragEaseTime = 0.09f;
// Seconds the appear lift takes to rise in Appearing, and to fall again after Appeared.
constexpr float kAppearRise = 0.3f;
// Seconds per shine sweep; it repeats when the shine loops and otherwise stops at the end.
constexpr float kShineCycle = 1.5f;

void DrawTexture(RectangleTexture* texture, const Point& at)
{
    if (texture != nullptr) {
        texture->Bind();
        texture->Draw(at);
    }
}

// Turns by degrees and scales about the middle of a w x h picture whose
// lower left corner is at (x, y); the picture is then drawn at (0, 0).
void PushPictureTransform(float x, float y, float w, float h, float degrees, float scale)
{
    // The translate, turn, scale and translate back order turns the picture about its middle, not
    // its corner. Each call needs a matching PopMatrix.
    g_renderDevice.PushMatrix();
    g_renderDevice.Translate(x + w / 2.0f, y + h / 2.0f, 0.0f);
    g_renderDevice.Rotate(0.0f, 0.0f, 1.0f, degrees);
    g_renderDevice.ScaleUniform(scale);
    g_renderDevice.Translate(-w / 2.0f, -h / 2.0f, 0.0f);
}

// The mean of two sines stays within -1 to 1. With unequal speeds it does not repeat soon.
float HalfSine(float a, float b, float t) { return (std::sin(a * t) + std::sin(b * t)) / 2.0f; }

} // namespace

void ISpyArtefactAssembled::DrawOffLook()
{
    DrawTexture(m_cellOffTexture, m_basePosition);
    if (m_artefact != nullptr) {
        // The silhouette is drawn at its own shift over the off cell.
        DrawTexture(m_artefact->GetSmallSubstrTexture(), m_basePosition + m_artefact->GetSmallSubstrShift());
    }
}

void ISpyArtefactAssembled::DrawTick(float alpha)
{
    g_renderDevice.PushAlpha(alpha);
    DrawTexture(m_tickTexture, m_basePosition + m_tickOffset);
    g_renderDevice.PopAlpha();
}

// Called only from the two picture draws, after each has checked that the small texture is not
// null.
void ISpyArtefactAssembled::DrawStrip(float x, float y, float phase)
{
    const RectangleTexture* texture = SmallTexture();
    g_renderDevice.PushMatrix();
    g_renderDevice.Translate(x, y, 0.0f);
    // Each caller maps its run onto a phase from -1 to 2: the glint through its time, the appear
    // through 2s - 1, the flash through 3f - 1.
    g_renderDevice.DrawBlickStrip(static_cast<float>(texture->GetPictureWidth()),
        static_cast<float>(texture->GetPictureHeight()), static_cast<float>(texture->GetTextureWidth()),
        static_cast<float>(texture->GetTextureHeight()), kStripSegments, phase, 0.0f);
    g_renderDevice.PopMatrix();
}

// The shadow moves by (10, -5) times the lift and the picture by (0, 5) times the lift, so at lift
// 0 both coincide.
void ISpyArtefactAssembled::DrawPictureWithShadow(float x, float y, float lift)
{
    RectangleTexture* texture = SmallTexture();
    if (texture == nullptr) {
        return;
    }
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    texture->Bind();
    g_renderDevice.PushColor(kShadow);
    texture->DrawAt(x + 10.0f * lift, y - 5.0f * lift);
    g_renderDevice.PopColor();
    texture->DrawAt(x, y + 5.0f * lift);
    if (m_glintRunning) {
        // Phase -1 at glint start and 2 after m_glintDuration (2 s).
        DrawStrip(x, y + 5.0f * lift, m_glintTime * 3.0f / m_glintDuration - 1.0f);
    }
}

void ISpyArtefactAssembled::DrawWobbling(float lift, float degrees, float scale, float stripPhase)
{
    RectangleTexture* texture = SmallTexture();
    if (texture == nullptr) {
        return;
    }
    const float x = static_cast<float>(m_drawPosition.x);
    const float y = static_cast<float>(m_drawPosition.y);
    const float w = static_cast<float>(texture->GetPictureWidth());
    const float h = static_cast<float>(texture->GetPictureHeight());
    texture->Bind();

    // The same offsets as DrawPictureWithShadow, but each layer is turned and scaled about its own
    // middle.
    PushPictureTransform(x + 10.0f * lift, y - 5.0f * lift, w, h, degrees, scale);
    g_renderDevice.PushColor(kWobbleShadow);
    texture->DrawAt(0.0f, 0.0f);
    g_renderDevice.PopColor();
    g_renderDevice.PopMatrix();

    PushPictureTransform(x, y + 5.0f * lift, w, h, degrees, scale);
    texture->DrawAt(0.0f, 0.0f);
    // The shine strip is always drawn here; the glint goes on top while it runs.
    DrawStrip(0.0f, 0.0f, stripPhase);
    if (m_glintRunning) {
        DrawStrip(0.0f, 0.0f, m_glintTime * 3.0f / m_glintDuration - 1.0f);
    }
    g_renderDevice.PopMatrix();
}

void ISpyArtefactAssembled::DrawBackground()
{
    // Empty and Gone fall to the default and draw nothing.
    switch (m_state) {
    case NotAssembled:
        DrawOffLook();
        break;
    case FadingIn: {
        // k goes from 0 to 1 over 1.5 s. At 0.75 s both layers are at half alpha.
        const float k = ClampFloat(0.0f, 1.0f, (m_now - m_fadeOutStart) / 1.5f);
        g_renderDevice.PushAlpha(1.0f - k);
        DrawOffLook();
        g_renderDevice.PopAlpha();
        g_renderDevice.PushAlpha(k);
        DrawTexture(m_cellTexture, m_basePosition);
        g_renderDevice.PopAlpha();
        break;
    }
    case Shown:
    case Frozen:
    case Dragging:
    case Placed:
    case Dropping:
    case Appearing:
    case Appeared:
    case FlashingIn:
        DrawTexture(m_cellTexture, m_basePosition);
        break;
    case Fading:
        g_renderDevice.PushAlpha(LerpClamped(1.0f, 0.0f, (m_now - m_fadeStart) / m_fadeDuration));
        DrawTexture(m_cellTexture, m_basePosition);
        g_renderDevice.PopAlpha();
        break;
    default:
        break;
    }
}

void ISpyArtefactAssembled::DrawContent()
{
    const float x = static_cast<float>(m_drawPosition.x);
    const float y = static_cast<float>(m_drawPosition.y);
    switch (m_state) {
    case Shown:
    case Frozen:
        // A cell without wobble always rests at m_restLift, whatever the hover.
        DrawPictureWithShadow(x, y, m_wobbles ? m_lift->GetValue() : m_restLift);
        break;
    case Placed:
        DrawTick(m_placedAlpha);
        break;
    case Fading:
        DrawTick(LerpClamped(1.0f, 0.0f, (m_now - m_fadeStart) / m_fadeDuration));
        break;
    case Appearing:
    case Appeared: {
        // Clamped so a start still in the future gives no negative time.
        const float e = std::max(0.0f, m_now - m_appearStart);
        // Appearing lifts from rest to 1 over kAppearRise. Appeared lowers it again from the
        // moment of EndAppear: 0.15 s after it, with a rest lift of 0, c is 0.5.
        const float c = m_state == Appearing
            ? LerpClamped(m_restLift, 1.0f, e / kAppearRise)
            : LerpClamped(m_restLift, 1.0f, 1.0f - std::min((m_now - m_appearedAt) / kAppearRise, 1.0f));
        const WobbleParams& w = *m_wobble;
        const float t = w.phase + e;
        const float k = HalfSine(w.k1, w.k2, t);
        // Looping repeats 0 to 1.5. Otherwise the value holds at 1.5, so the strip phase 2s - 1
        // stays at 2.
        const float s = m_shineLoops ? std::fmod(e, kShineCycle) : std::min(e, kShineCycle);
        g_renderDevice.SetMatrixMode(RenderDevice::World);
        g_renderDevice.PushMatrix();
        // Offset, a turn of up to 5 degrees and a scale of up to 1.05 are all multiplied by the
        // lift, so at a rest lift of 0 the wobble vanishes.
        g_renderDevice.Translate(HalfSine(w.a1, w.a2, t) * c, HalfSine(w.b1, w.b2, t) * c, 0.0f);
        DrawWobbling(c, 5.0f * HalfSine(w.r1, w.r2, t) * c, LerpClamped(1.0f, 1.0f + 0.05f * k, c), 2.0f * s - 1.0f);
        g_renderDevice.PopMatrix();
        break;
    }
    case FlashingIn: {
        const float f = m_flashProgress;
        // Below 0 (the delay) the cell rests. From 0 to 0.4 the lift rises eased, from 0.4 to 0.6
        // it stays at 1, and from 0.6 to 1 it falls eased.
        float c = 1.0f;
        if (f < 0.0f) {
            c = m_restLift;
        } else if (f < 0.4f) {
            c = LerpClamped(m_restLift, 1.0f, ease(f / 0.4f, 0.3f, 0.3f));
        } else if (f > 0.6f) {
            c = LerpClamped(1.0f, m_restLift, ease((f - 0.6f) / 0.4f, 0.3f, 0.3f));
        }
        g_renderDevice.SetMatrixMode(RenderDevice::World);
        g_renderDevice.PushMatrix();
        // The flash uses fixed frequencies instead of the cell's WobbleParams.
        g_renderDevice.Translate(std::sin(6.4f * f) * c, std::sin(7.3f * f) * c, 0.0f);
        DrawWobbling(c, c * c * std::sin(7.1f * f + 12.7f),
            LerpClamped(1.0f, 1.0f + 0.05f * c * (1.0f + std::sin(6.9f * f + 7.3f)), c), 3.0f * f - 1.0f);
        g_renderDevice.PopMatrix();
        break;
    }
    default:
        break;
    }
}

void ISpyArtefactAssembled::DrawDragged(const Point& pointer)
{
    // k reaches 1 after kDragEaseTime; blend eases it at both ends.
    const float k = std::min((m_now - m_dragStart) / kDragEaseTime, 1.0f);
    const float blend = ease(k, 0.5f, 0.5f);
    const Point from = m_grabPoint - m_drawPosition;
    // For example, a grab offset of (10, 40), a half cell of (28, 28) and blend 0.5 give an offset
    // of (19, 34).
    const float offsetX = static_cast<float>(from.x) + (static_cast<float>(m_halfCell.x - from.x)) * blend;
    const float offsetY = static_cast<float>(from.y) + (static_cast<float>(m_halfCell.y - from.y)) * blend;
    DrawPictureWithShadow(static_cast<float>(pointer.x) - offsetX, static_cast<float>(pointer.y) - offsetY, 1.0f);
}

void ISpyArtefactAssembled::DrawDropping()
{
    // A straight line from m_dropFrom to the draw position. The lift falls from 1 to 0 as it
    // lands, whatever m_restLift is.
    const float x = static_cast<float>(m_dropFrom.x)
        + static_cast<float>(m_drawPosition.x - m_dropFrom.x) * m_dropProgress;
    const float y = static_cast<float>(m_dropFrom.y)
        + static_cast<float>(m_drawPosition.y - m_dropFrom.y) * m_dropProgress;
    DrawPictureWithShadow(x, y, 1.0f - m_dropProgress);
}
