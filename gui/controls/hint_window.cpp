/*
 * Runs the tutorial hint box as a four-state machine (Hidden, Appearing, Shown, Disappearing).
 * ShowText sets the text, lays the box out and starts the fade-in. Update moves the box to Shown
 * once the fade time has passed, and back to Hidden through Reset at the end of the fade-out.
 * OnClick or Hide starts that fade-out. Draw reads the state's progress both as alpha and as the
 * point on the scale curve. m_animationTime keeps running across all states, so the arrows bob
 * without a break.
 */
#include "gui/controls/hint_window.h"

#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/layer_services.h"
#include "gui/text_table.h"
#include "state/game_info.h"

#include <algorithm>
#include <cmath>

namespace {

// Layout keeps the box at least as large as the sum of opposite slices, so the frame's corner
// pieces never overlap.
const TooltipHelper::Sides kSlices = {26, 25, 25, 18};
const TooltipHelper::Sides kMargins = {21, 21, 20, 18};
// Between the text and the "tap to continue" line under it.
const int kContinueGap = 10;
// A text-table id, not shown text; Layout and Draw each look it up.
const char kContinueText[] = "TapToContinue";
// The window stays inside this area, which is larger than the screen.
const float kAreaWidth = 1024.0f;
const float kAreaHeight = 768.0f;

} // namespace

HintWindow::HintWindow()
    : m_frame(GUI::LookUpLayerTexture("#HintWindow"))
    , m_shade(GUI::LookUpLayerTexture("#HintWindowShade"))
    , m_arrow(GUI::LookUpLayerTexture("#ARROW"))
    , m_smallArrow(GUI::LookUpLayerTexture("#ARROW_SMALL"))
{
    // The keys run from a tenth of the full size up to full size; Draw samples the curve with the
    // fade progress 0..1.
    for (float key : {0.1f, 1.0f, 1.0f}) {
        m_scaleCurve.addKey(key);
    }
    m_scaleCurve.CalculateGradient(false);
}

void HintWindow::ShowText(const std::string& id, bool mark)
{
    // A tip already seen returns with nothing changed, so a box that is currently shown keeps its
    // text.
    if (gameInfo.IsHintShow(id)) {
        return;
    }
    // Checked before the tip is marked: a tip that could not be shown is not
    // lost for later.
    const RichText* text = TextTable::GetFormattedText(id);
    if (text == nullptr) {
        LogError("Hint window", "no text \"" + id + "\" to show");
        return;
    }
    if (mark) {
        gameInfo.ShowHint(id);
    }
    // A new text restarts the fade-in from zero, even over a box that is already shown.
    m_stateTime = 0.0f;
    m_state = Appearing;
    m_text = text;
    // Must follow setting m_text, because Draw uses the sizes and offsets that Layout computes.
    Layout();
}

bool HintWindow::IsSuppressed(const std::string& id) const
{
    // ShowText checks only the seen mark and ignores HintsEnabled, so callers that honour the
    // setting ask here first.
    return !gameInfo.HintsEnabled() || gameInfo.IsHintShow(id);
}

bool HintWindow::OnClick(const Point&)
{
    // The point is ignored and a click anywhere closes the box; a refused click returns false so
    // the owner may pass it on.
    if (m_state != Shown || m_stateTime < m_minShownTime) {
        return false;
    }
    m_stateTime = 0.0f;
    m_state = Disappearing;
    return true;
}

void HintWindow::Hide()
{
    // A window that shows nothing has nothing to fade out.
    if (m_state == Hidden) {
        return;
    }
    m_stateTime = 0.0f;
    m_state = Disappearing;
}

void HintWindow::Reset()
{
    // Update calls this at the end of each fade-out, so the target, arrows and position have to be
    // set again for every tip.
    m_state = Hidden;
    m_stateTime = 0.0f;
    m_arrowAngle = 0.0f;
    m_arrowShown = false;
    m_centre = FPoint(400.0f, 300.0f);
    m_smallArrows.clear();
    m_continueShown = true;
}

void HintWindow::SetTarget(const FPoint& target)
{
    m_arrowTarget = target;
    m_arrowShown = true;
}

void HintWindow::Layout()
{
    const RichText* continueText = TextTable::GetFormattedText(kContinueText);
    // A missing continue text counts as height 0, but the gap is still kept.
    const int continueTextHeight = continueText != nullptr ? continueText->GetHeight() : 0;
    const int continueHeight = continueTextHeight + kContinueGap;
    const int textWidth = m_text != nullptr ? m_text->GetWidth() : 0;
    const int textHeight = m_text != nullptr ? m_text->GetHeight() : 0;
    m_width = std::max(kSlices.left + kSlices.right, textWidth + kMargins.left + kMargins.right);
    // Room for the continue line is always reserved, whether or not m_continueShown lets it draw.
    m_height = std::max(kSlices.bottom + kSlices.top, textHeight + kMargins.bottom + kMargins.top + continueHeight);
    // Offsets from the box centre: the text moves by half the continue height so that the text and
    // the continue line share the box.
    m_textOffset = Point((kMargins.left - kMargins.right) / 2, (kMargins.bottom + continueHeight - kMargins.top) / 2);
    m_continueOffset = Point((kMargins.left - kMargins.right) / 2, (continueTextHeight - m_height) / 2 + kMargins.bottom);
}

void HintWindow::SetPosition(float x, float y)
{
    const float halfWidth = m_width / 2.0f;
    const float halfHeight = m_height / 2.0f;
    // With a width of 300, x = 10 clamps to 150 and x = 1000 clamps to 874; a box wider than 1024
    // is pinned at its half width.
    m_centre = FPoint(std::clamp(x, halfWidth, std::max(halfWidth, kAreaWidth - halfWidth)),
        std::clamp(y, halfHeight, std::max(halfHeight, kAreaHeight - halfHeight)));
}

void HintWindow::PlaceAbove(float x, float y)
{
    // Moves the centre by half the height so the box's near edge lies at y, unless the clamp moves
    // it back.
    SetPosition(x, y + m_height / 2.0f);
}

void HintWindow::PlaceRightOf(float x, float y)
{
    SetPosition(x + m_width / 2.0f, y);
}

void HintWindow::PlaceLeftOf(float x, float y)
{
    SetPosition(x - m_width / 2.0f, y);
}

float HintWindow::GetRight() const
{
    // Taken from the centre after the clamp, so it shows where the box really ended up.
    return m_centre.x + m_width / 2.0f;
}

void HintWindow::Update(float dt)
{
    m_animationTime += dt;
    // Resetting m_stateTime on reaching Shown makes m_minShownTime count from the moment the box
    // is fully shown; a long dt still changes only one state per update.
    m_stateTime += dt;
    if (m_state == Appearing && m_stateTime > m_fadeTime) {
        m_stateTime = 0.0f;
        m_state = Shown;
    } else if (m_state == Disappearing && m_stateTime > m_fadeTime) {
        Reset();
    }
}

void HintWindow::DrawArrow(float t) const
{
    RenderDevice& device = g_renderDevice;
    // |sin| repeats every π/7.5 ≈ 0.42 s, so the arrow bounces 0..6 points; the squash peaks a
    // quarter-phase off the bounce.
    const float bounce = std::fabs(6.0f * std::sin(7.5f * t));
    const float squash = std::fabs(0.1f * std::sin(kPi / 4.0f + 7.5f * t));
    if (m_arrow != nullptr) {
        m_arrow->Bind();
    }
    // The shadow from the right half of the picture, then the arrow from
    // the left half.
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 draws the shadow, so the arrow drawn in pass 1 lies on top of it.
        const bool shadow = pass == 0;
        device.PushMatrix();
        device.Translate(m_arrowTarget.x + (shadow ? 4.0f : 0.0f), m_arrowTarget.y - 6.0f, 0.0f);
        // Rotating before the bounce translate makes the bounce follow the arrow's direction.
        device.Rotate(0.0f, 0.0f, 1.0f, m_arrowAngle);
        device.Translate(0.0f, bounce, 0.0f);
        device.Scale(1.1f + squash, 1.0f - 0.9f * squash, 1.0f);
        device.DrawTexturedRect(Rect(-32, 0, 64, 54), shadow ? 0.5f : 0.0f, shadow ? 1.0f : 0.5f, 0.0f, 1.0f);
        device.PopMatrix();
    }
}

void HintWindow::DrawSmallArrows(float t) const
{
    RenderDevice& device = g_renderDevice;
    const Rect rect(-20, -4, 40, 40);
    for (size_t n = 0; n < m_smallArrows.size(); ++n) {
        const float i = static_cast<float>(n);
        const Point& point = m_smallArrows[n];
        if (m_smallArrow != nullptr) {
            m_smallArrow->Bind();
        }
        device.PushMatrix();
        // The phase shifts by 0.5 per arrow, so the pulse travels along the list; values below 0.5
        // are cut to 0, so each arrow glows at 0.5..0.75 or not at all.
        float glow = 0.75f * (1.0f - std::fabs(std::sin(kPi / 4.0f + 5.0f * t - 0.5f * i)));
        if (glow < 0.5f) {
            glow = 0.0f;
        }
        const float squash = std::fabs(0.08f * std::sin(kPi / 4.0f + 5.0f * t - i / 5.0f));
        device.Translate(static_cast<float>(point.x),
            point.y + std::fabs(2.5f * std::sin(5.0f * t - i / 5.0f)) + 22.0f, 0.0f);
        device.Scale(1.1f + squash, 1.0f - 0.9f * squash, 1.0f);
        device.DrawTexturedRect(rect, 0.0f, 0.625f, 0.375f, 1.0f);
        // Draws the same picture again at the glow alpha in blend mode 2, then restores mode 1 for
        // what is drawn next.
        device.PushAlpha(glow);
        device.SetBlendMode(2);
        device.DrawTexturedRect(rect, 0.0f, 0.625f, 0.374375f, 1.0f);
        device.SetBlendMode(1);
        device.PopAlpha();
        device.PopMatrix();
    }
}

void HintWindow::Draw(float xOffset)
{
    if (m_state == Hidden) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    float progress = 1.0f;
    float scale = 1.0f;
    if (m_state == Appearing) {
        // Progress runs 0→1 while appearing and 1→0 while disappearing.
        progress = m_stateTime / m_fadeTime;
        scale = m_scaleCurve.getGlobalFrame(progress);
    } else if (m_state == Disappearing) {
        progress = 1.0f - m_stateTime / m_fadeTime;
        scale = m_scaleCurve.getGlobalFrame(progress);
    }
    device.SetMatrixMode(RenderDevice::World);
    // This alpha fades the arrows as well, but they are drawn before the box's matrix, so they are
    // neither scaled nor moved by xOffset.
    device.PushAlpha(progress);
    if (m_arrowShown) {
        DrawArrow(m_animationTime);
    }
    // Small arrows are drawn whether or not the big arrow is shown.
    DrawSmallArrows(m_animationTime);

    device.PushMatrix();
    device.Translate(m_centre.x + xOffset, m_centre.y, 0.0f);
    device.ScaleUniform(scale);
    const Rect frame(-m_width / 2, -m_height / 2, m_width, m_height);
    device.PushColor(Color(0, 0, 0, 255));
    device.PushAlpha(0.75f);
    // The shade is drawn in black at 0.75 alpha, moved by (10, −10), and moved back before the
    // frame is drawn.
    device.Translate(10.0f, -10.0f, 0.0f);
    DrawSlicedFrame(m_shade, frame, kSlices);
    device.Translate(-10.0f, 10.0f, 0.0f);
    device.PopAlpha();
    device.PopColor();
    DrawSlicedFrame(m_frame, frame, kSlices);

    const Point lower(0, kContinueGap);
    if (m_text != nullptr) {
        device.PrintLines(m_textOffset - lower, m_text->GetLines(), 1, 2);
    }
    // Looked up again on every frame, just as Layout does.
    const RichText* continueText = TextTable::GetFormattedText(kContinueText);
    if (m_continueShown && continueText != nullptr) {
        device.PrintLines(m_continueOffset - lower, continueText->GetLines(), 1, 2);
    }
    device.PopMatrix();
    device.PopAlpha();
}
