// Drawing an artefact being assembled: the card, its pieces and count, the
// flashes of arriving pieces, the burst, the flights, the crystal's break-up
// and the card turning over to its tick.
#include "artefacts/ispy_artefact_assembling.h"

#include "artefacts/artefact_picture.h"
#include "artefacts/flight_path.h"
#include "artefacts/links.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/controls/control_services.h"
#include "gui/controls/state_image.h"
#include "gui/controls/tooltip_helper.h"

#include <algorithm>
#include <cmath>

namespace {

// Draw picks by m_state what to paint each frame, and every look is worked out from m_now minus a
// start stamp (m_flyStart, m_stateStart or m_pauseStart), so it follows the clock that Update
// advances. DrawTextureAt and DrawWithFlash do all single-texture drawing: an alpha is pushed
// around each draw, and flashes are extra additive passes. DrawElements, DrawFlight and
// DrawTooltip are separate calls, so the owner decides how they are layered. DrawBreakUp is not
// read-only: it finishes piece effects and sends a message. kCountScale is the count's normal
// print scale.
constexpr float kCountScale = 0.875f;

// A null texture draws nothing. The alpha is pushed and popped so that it does not carry over to
// later draws.
void DrawTextureAt(const RectangleTexture* texture, const Point& at, float alpha)
{
    if (texture == nullptr) {
        return;
    }
    g_renderDevice.PushAlpha(alpha);
    texture->Bind();
    texture->Draw(at);
    g_renderDevice.PopAlpha();
}

// Drawn normally, then `flashes` times more added to the screen with the
// flash alpha.
void DrawWithFlash(const RectangleTexture* texture, const Point& at, float alpha, float flash, int flashes = 2)
{
    DrawTextureAt(texture, at, alpha);
    // A flash of zero or less skips the extra passes. Afterwards the blend mode is set to normal,
    // not restored to whatever it was before.
    if (flash > 0.0f) {
        g_renderDevice.SetBlendMode(kAdditiveBlending);
        for (int k = 0; k < flashes; ++k) {
            DrawTextureAt(texture, at, flash);
        }
        g_renderDevice.SetBlendMode(kNormalBlending);
    }
}

// The flash of a piece q of the way through its 1.5 s after it was placed.
float PlacedFlash(float q)
{
    // Rises from 0 to 0.8 over the first fifth (q = 0.1 gives 0.4). It then follows a sine up to
    // 1.0 at q = 0.4 and back to 0.8 at 0.6, and falls to 0 at q = 1.
    if (q < 0.2f) {
        return LerpClamped(0.0f, 0.8f, q / 0.2f);
    }
    if (q < 0.6f) {
        return LerpClamped(0.8f, 1.0f, std::sin((q - 0.2f) * kPi / 0.4f));
    }
    return LerpClamped(0.8f, 0.0f, (q - 0.6f) / 0.4f);
}

} // namespace

void ISpyArtefactAssembling::DrawCard()
{
    // Only plain artefacts (mode not 1 to 5) have a backing card, and m_backImage is used
    // unchecked for them.
    if (!IsMatch3() && !IsCrystal()) {
        m_backImage->Draw(m_position);
    }
}

void ISpyArtefactAssembling::DrawSubstr(float alpha)
{
    if (m_picture != nullptr) {
        DrawTextureAt(m_picture->GetSubstrTexture(), PieceOrigin(), alpha);
    }
}

void ISpyArtefactAssembling::DrawPieces(bool collected, bool withShift)
{
    // Without the shift the pieces sit at the position plus only the developer drag offset.
    const Point origin = withShift ? PieceOrigin() : m_position + m_dragOffset;
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        // collected true draws the found pieces, false the missing ones.
        if (m_elements.IsCollected(i) == collected) {
            DrawTextureAt(m_elements.GetBigTexture(i), origin + m_elements.GetPosition(i), 1.0f);
        }
    }
}

void ISpyArtefactAssembling::DrawCount(float scale)
{
    // Nothing is drawn when the count is hidden, no font is named or the font fails to bind.
    if (!m_showCount || m_countFont.empty()) {
        return;
    }
    if (g_renderDevice.BindFont(m_countFont) == nullptr) {
        return;
    }
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    g_renderDevice.PushMatrix();
    g_renderDevice.Translate(static_cast<float>(m_countPosition.x) - CountShift(m_remaining),
        static_cast<float>(m_countPosition.y), 0.0f);
    g_renderDevice.PrintString(0, 0, std::to_string(m_remaining), scale, 2, false);
    g_renderDevice.PopMatrix();
}

void ISpyArtefactAssembling::DrawTick()
{
    // For the first m_tickDelay seconds after m_flyStart the complete card simply stays on screen.
    const float e = m_now - m_flyStart;
    if (e < m_tickDelay) {
        DrawCard();
        DrawSubstr(1.0f);
        return;
    }
    // k runs from 0 to 1 over m_tickTurnTime. With the defaults, e = 2.2 s gives k = 0.5, where
    // the card is edge-on.
    const float k = std::min((e - m_tickDelay) / m_tickTurnTime, 1.0f);
    // The sound plays once, on the first frame of the turn. If that frame already has k at 1, it
    // never plays.
    if (!m_tickSoundPlayed && k < 1.0f) {
        m_tickSoundPlayed = true;
        GUI::PlayControlSample("big_tick_appearing");
    }
    // The card turns about its upright middle: its face until half way,
    // then the tick comes round.
    const float turn = std::cos(kPi * k);
    const RectangleTexture* back = m_completeBack != nullptr ? m_completeBack : m_incompleteBack;
    // The pivot is the middle of the back texture. Its width is |cos(pi k)| of the full width:
    // 0.71 at k = 0.25, 0 at 0.5, full again at 1.
    const float half = back != nullptr ? static_cast<float>(back->GetPictureWidth()) / 2.0f : 0.0f;
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    g_renderDevice.PushMatrix();
    // Translating, scaling and translating back narrows the card about x = position + half,
    // leaving y alone.
    g_renderDevice.Translate(static_cast<float>(m_position.x) + half, 0.0f, 0.0f);
    g_renderDevice.Scale(std::fabs(turn), 1.0f, 1.0f);
    g_renderDevice.Translate(-static_cast<float>(m_position.x) - half, 0.0f, 0.0f);
    if (k < 0.5f) {
        DrawCard();
        DrawSubstr(1.0f);
    } else {
        DrawTextureAt(m_tickTexture, m_position + m_tickOffset, 1.0f);
    }
    g_renderDevice.PopMatrix();
}

void ISpyArtefactAssembling::Draw()
{
    switch (m_state) {
    case Show:
    case WaitingForStatistics:
        DrawCard();
        if (m_showCompletePicture) {
            DrawSubstr(m_completeAlpha);
        }
        if (!IsMatch3()) {
            DrawPieces(m_collectMode == 0, true);
        }
        // WaitingForStatistics shares the Show look but hides the count.
        if (m_state == Show) {
            DrawCount(kCountScale);
        }
        break;
    case Fly:
        // Flights of items that are not crystals are drawn by DrawFlight instead.
        if (IsCrystal()) {
            DrawCrystalFlight();
        }
        break;
    case Done:
        if (m_effects != nullptr) {
            m_effects->DrawGroup("AssembledDust");
        }
        // collectMode 1 turns the card to its tick and collectMode 0 shows the pieces. Any other
        // mode leaves only the dust.
        if (m_collectMode == 1 && !IsMatch3()) {
            DrawTick();
        } else if (m_collectMode == 0) {
            if (IsCrystal()) {
                DrawSubstr(1.0f);
                // Only the bonus crystal draws its pieces with the shift.
                DrawPieces(true, IsBonusCrystal());
            } else {
                DrawPieces(true, true);
            }
        }
        break;
    case AssembleEffect:
        if (IsCrystal()) {
            // A crystal switches to its break-up once m_scatterRunning is nonzero.
            if (m_scatterRunning != 0.0f) {
                DrawBreakUp();
            } else {
                DrawSubstr(1.0f);
                DrawPieces(true, true);
            }
            break;
        }
        DrawCard();
        {
            const float e = m_now - m_stateStart;
            // During the lead every piece fades in with alpha e/lead. One additive pass peaks at
            // half the lead.
            if (e < m_assembleLead) {
                for (int i = 0; i < m_elements.GetCount(); ++i) {
                    DrawWithFlash(m_elements.GetBigTexture(i), PieceOrigin() + m_elements.GetPosition(i),
                        e / m_assembleLead, std::sin(kPi * e / m_assembleLead), 1);
                }
            } else if (m_picture != nullptr) {
                // Progress goes past 1 before the state changes: e = 2.5 s with the defaults gives
                // (2/3) x 1.54, about 1.03.
                m_picture->DrawElements(((e - m_assembleLead) / m_assembleTime) * 1.1f * 1.4f, PieceOrigin());
            }
        }
        if (m_effects != nullptr) {
            m_effects->DrawGroup("FlashCollected");
        }
        break;
    case Paused: {
        DrawCard();
        // The count pulses in the last 40% of the pause. At k = 0.8 the sine is 1, so the scale is
        // 0.875 x 1.25, about 1.09.
        const float k = (m_now - m_pauseStart) / m_pauseTime;
        const float pulse = k > 0.6f ? std::sin((k - 0.6f) * kPi / 0.4f) : 0.0f;
        DrawCount(kCountScale * (1.0f + 0.25f * pulse));
        if (m_picture != nullptr) {
            m_picture->DrawElementsAssembling(std::max(0.0f, k), PieceOrigin());
        }
        break;
    }
    default:
        break;
    }
}

void ISpyArtefactAssembling::DrawElements()
{
    // Each piece with justPlaced set is drawn once opaque, then again with alpha q and two flash
    // passes from PlacedFlash.
    if (m_state != Show && m_state != AssembleEffect) {
        return;
    }
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        if (!m_elements.At(i).justPlaced) {
            continue;
        }
        const float q = m_elements.PlacedProgress(i);
        const RectangleTexture* texture = m_elements.GetBigTexture(i);
        const Point at = PieceOrigin() + m_elements.GetPosition(i);
        DrawTextureAt(texture, at, 1.0f);
        DrawWithFlash(texture, at, q, PlacedFlash(q));
    }
}

void ISpyArtefactAssembling::DrawFlight()
{
    // Only non-crystal items in Fly that have both a flight path and a picture are drawn.
    if (m_state != Fly || IsCrystal() || !m_flight || m_picture == nullptr) {
        return;
    }
    const RectangleTexture* image = m_picture->GetSubstrTexture();
    if (image == nullptr) {
        return;
    }
    const float e = m_now - m_flyStart;
    const FPoint at = m_flight->GetPosition(e);
    const float a = m_flight->GetAlpha(e);
    // The flight's alpha value a enlarges the picture by up to 10% on top of the path's own scale.
    const float scale = (1.0f + 0.1f * a) * m_flight->GetScale(e);
    const float flying = m_flight->IsFlying(e);
    const Point centre = m_picture->GetCentre();
    // The picture's centre is placed at (x, y) and scaled about that point.
    const auto drawAt = [&](float x, float y) {
        g_renderDevice.SetMatrixMode(RenderDevice::World);
        g_renderDevice.PushMatrix();
        g_renderDevice.Translate(x, y, 0.0f);
        g_renderDevice.ScaleUniform(scale);
        g_renderDevice.Translate(-static_cast<float>(centre.x), -static_cast<float>(centre.y), 0.0f);
        image->Bind();
        image->Draw(Point(0, 0));
        g_renderDevice.PopMatrix();
    };
    // The shadow goes from alpha 140 at a = 0 to 70 at a = 1 and shifts 10a to the right and up.
    // It is drawn first so the picture covers it.
    const uint8_t shadowAlpha = static_cast<uint8_t>(LerpClampedInt(140, 70, a));
    g_renderDevice.PushColor(Color(0, 0, 0, shadowAlpha));
    drawAt(at.x + 10.0f * a, at.y - 10.0f * a);
    g_renderDevice.PopColor();
    g_renderDevice.PushAlpha(flying);
    drawAt(at.x, at.y);
    g_renderDevice.PopAlpha();
}

void ISpyArtefactAssembling::DrawCrystalFlight()
{
    if (m_picture == nullptr || m_picture->GetSubstrTexture() == nullptr) {
        return;
    }
    const RectangleTexture* image = m_picture->GetSubstrTexture();
    // A flight time of zero or less puts the crystal at its target at once.
    const float k = m_crystalFlyTime > 0.0f ? std::min((m_now - m_flyStart) / m_crystalFlyTime, 1.0f) : 1.0f;
    const float t = ease(k, 0.3f, 0.3f);
    const float x = LerpClamped(static_cast<float>(m_position.x), static_cast<float>(m_crystalTarget.x), t);
    const float y = LerpClamped(static_cast<float>(m_position.y), static_cast<float>(m_crystalTarget.y), t);
    const Point centre = m_picture->GetCentre();
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    g_renderDevice.PushMatrix();
    g_renderDevice.Translate(x + static_cast<float>(centre.x), y + static_cast<float>(centre.y), 0.0f);
    // The crystal swings by up to 6 degrees about its centre: one sine cycle over the flight,
    // level again at the end.
    g_renderDevice.Rotate(0.0f, 0.0f, 1.0f, 6.0f * std::sin(2.0f * kPi * k));
    g_renderDevice.Translate(-static_cast<float>(centre.x), -static_cast<float>(centre.y), 0.0f);
    image->Bind();
    image->Draw(Point(0, 0));
    g_renderDevice.PopMatrix();
}

void ISpyArtefactAssembling::DrawBreakUp()
{
    if (m_picture == nullptr) {
        return;
    }
    const Point whole = m_picture->GetCentre();
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        // A non-const reference is needed because the last phase clears the piece's effect.
        ArtefactElementSet::Element& element = m_elements.At(i);
        const float p = std::min(element.scatterProgress, 1.0f);
        const RectangleTexture* texture = m_elements.GetBigTexture(i);
        if (texture == nullptr || p <= 0.0f) {
            continue;
        }
        const Point piece = m_elements.GetPosition(i);
        const Point centre = m_elements.GetCentre(i);
        const float wobble = (std::sin(156.0f * p) + std::sin(41.0f * p)) / 2.0f;
        float scale = 1.0f;
        float lift = 0.0f;
        float flash = 0.0f;
        float angle = wobble;
        float fly = 0.0f;
        // Phases of p: grow from nothing, shift y by up to 10, hold with a full flash, then after
        // 0.65 spin, grow up to 21 times and move up to 300 px outward. At p = 0.825 the alpha is
        // 0.5.
        if (p < 0.3f) {
            scale = p / 0.3f;
        } else if (p < 0.6f) {
            lift = 10.0f * (p - 0.3f) / 0.3f;
        } else if (p < 0.65f) {
            lift = 10.0f;
            flash = 1.0f;
        } else {
            lift = 10.0f;
            const float f = ease((p - 0.65f) / 0.35f, 0.3f, 0.3f);
            angle = -177.0f * f * element.scatterSpin / 8.0f;
            scale = 1.0f + 20.0f * f;
            fly = 300.0f * f;
            // The message goes once per item, from the first piece to pass 0.65.
            if (!m_breakingSent) {
                m_breakingSent = true;
                SendToField("Crystal breaking started");
            }
            // The piece's running effect is finished once, then zeroed so it is not finished
            // again.
            if (m_effects != nullptr && element.effect != 0) {
                m_effects->FinishEffect(element.effect);
                element.effect = 0;
            }
        }
        // Outward means from the picture's centre to the piece's centre. A piece centred exactly
        // on it keeps a zero direction and does not move outward.
        FPoint direction(static_cast<float>(piece.x + centre.x - whole.x), static_cast<float>(piece.y + centre.y - whole.y));
        const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
        if (length > 0.0f) {
            direction = FPoint(direction.x / length, direction.y / length);
        }
        const float cx = static_cast<float>(m_crystalTarget.x + piece.x + centre.x) + direction.x * fly;
        const float cy = static_cast<float>(m_crystalTarget.y + piece.y + centre.y) + direction.y * fly + lift;
        g_renderDevice.SetMatrixMode(RenderDevice::World);
        g_renderDevice.PushMatrix();
        g_renderDevice.Translate(cx, cy, 0.0f);
        g_renderDevice.Rotate(0.0f, 0.0f, 1.0f, angle);
        g_renderDevice.ScaleUniform(scale);
        // Drawing at minus the centre makes the rotation and scaling turn about the piece's own
        // centre.
        DrawWithFlash(texture, Point(-centre.x, -centre.y), 1.0f - std::max(0.0f, p - 0.65f) / 0.35f, flash);
        g_renderDevice.PopMatrix();
        if (p > 0.65f) {
            m_picture->DrawElementGlow(
                i, static_cast<int>(cx) - centre.x, static_cast<int>(cy) - centre.y, p, 1.0f, 0.4f);
        }
    }
}

void ISpyArtefactAssembling::DrawTooltip()
{
    if (m_tooltip) {
        m_tooltip->Draw();
    }
}

void ISpyArtefactAssembling::DrawForCutscene(float flash, float speed)
{
    if (m_showCompletePicture && !IsMatch3()) {
        DrawSubstr(m_completeAlpha);
    }
    if (m_effects != nullptr) {
        m_effects->DrawGroup("AssembledDust");
    }
    if (m_picture == nullptr) {
        return;
    }
    const Point origin = PieceOrigin();
    float first = 0.0f;
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        // speed scales each piece's progress. For example p = 0.6 gives q = 0.4, alpha 0.88, flash
        // 0.82 x flash and glow strength 2.5.
        const float p = std::min(m_elements.At(i).scatterProgress * speed, 1.0f);
        if (i == 0) {
            first = p;
        }
        // The quarter holding p, and how far through it p is: each quarter
        // ends at q = 1.
        const float quarter = p <= 0.25f ? 0.0f : p <= 0.5f ? 0.25f : p <= 0.75f ? 0.5f : 0.75f;
        const float q = (p - quarter) / 0.25f;
        float a = 1.0f;
        float b = 0.0f;
        float s = 0.0f;
        if (p <= 0.25f) {
            // In the first quarter the piece itself is invisible and only its glow grows.
            a = 0.0f;
            s = LerpClamped(0.0f, 1.0f, 4.0f * p);
        } else if (p <= 0.5f) {
            a = LerpClamped(0.0f, 0.8f, q);
            b = LerpClamped(0.0f, 0.7f * flash, q);
            s = LerpClamped(1.0f, 2.5f, q);
        } else if (p <= 0.75f) {
            a = LerpClamped(0.8f, 1.0f, q);
            b = LerpClamped(0.7f * flash, flash, q);
            s = 2.5f;
        } else {
            b = LerpClamped(flash, 0.0f, q);
            s = LerpClamped(2.5f, 0.0f, q);
        }
        const Point at = origin + m_elements.GetPosition(i);
        DrawWithFlash(m_elements.GetBigTexture(i), at, a, b);
        m_picture->DrawElementGlow(i, at.x, at.y, p, 1.0f, 0.4f * s);
    }
    // The first piece's progress drives two additive passes of the whole picture, rising from 0 to
    // flash as it goes from 0.75 to 1.
    if (first > 0.75f) {
        g_renderDevice.SetBlendMode(kAdditiveBlending);
        DrawSubstr(4.0f * (first - 0.75f) * flash);
        DrawSubstr(4.0f * (first - 0.75f) * flash);
        g_renderDevice.SetBlendMode(kNormalBlending);
    }
}

void ISpyArtefactAssembling::DrawForCutsceneOver(float flash, float k)
{
    k = std::min(k, 1.0f);
    if (m_showCompletePicture && !IsMatch3()) {
        DrawSubstr(m_completeAlpha);
    }
    if (m_effects != nullptr) {
        m_effects->DrawGroup("AssembledDust");
    }
    if (m_picture == nullptr) {
        return;
    }
    // Glow strength rises from 0 to 3 by k = 0.6, holds until 0.8, then falls to 0 at k = 1.
    float s = 3.0f;
    if (k <= 0.6f) {
        s = LerpClamped(0.0f, 3.0f, k / 0.6f);
    } else if (k > 0.8f) {
        s = LerpClamped(3.0f, 0.0f, (k - 0.8f) / 0.2f);
    }
    const Point origin = PieceOrigin();
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        const Point at = origin + m_elements.GetPosition(i);
        m_picture->DrawElementGlow(i, at.x, at.y, k, 1.0f, 0.4f * s);
    }
    DrawSubstr(1.0f);
    // The added flash stays full until k = 0.7, then fades out: k = 0.85 gives half the flash in
    // each of the two passes.
    const float added = k > 0.7f ? LerpClamped(flash, 0.0f, (k - 0.7f) / 0.3f) : flash;
    g_renderDevice.SetBlendMode(kAdditiveBlending);
    DrawSubstr(added);
    DrawSubstr(added);
    g_renderDevice.SetBlendMode(kNormalBlending);
}
