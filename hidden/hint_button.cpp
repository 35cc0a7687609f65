/*
 * Drives the hint button from its own clock: a hand button whose active state stands for
 * recharging, a plate drawn behind it, a delayed tooltip and a particle group for the ready
 * effect. SetNotReady notes the clock as the fill start. Update compares the time since then with
 * m_fadeTime plus m_fillTime; once past both, it makes the button normal, starts the glow and the
 * effect and switches the tooltip. Draw shows the recharge picture only while the button is
 * active, and the glow only while it lasts.
 */
#include "hidden/hint_button.h"

#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/controls/control_services.h"
#include "gui/controls/hand_button.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/layer_services.h"
#include "gui/screen.h"
#include "gui/text_table.h"
#include "state/ispy_constants.h"

#include <cmath>

namespace {

// Text table ids rather than texts; SetTooltipText looks them up at each change.
const char kReadyText[] = "HintReady";
const char kNotReadyText[] = "HintNotReady";
// The plate lies this far left of and below the button's centre.
const Point kSubstrateShift(136, 29);
const int kTooltipWidth = 220;
const float kTooltipDelay = 0.5f;
// The largest growth of the glowing button, at the top of its glow.
const float kGlowGrowth = 0.25f;

} // namespace

// m_fillTime takes the fade out of "HintFillTime", so fade and fill add up to it: with 10 s the
// picture fades for 2 s and fills for 8 s. m_substratePos and the button are built from m_pos and
// m_ready, so those two must stay declared before them in the class.
HintButton::HintButton(Widget* parent, const ISpyConstants& constants)
    : m_pos(constants.GetPoint("HintButtonPos"))
    , m_fillTime(constants.GetFloat("HintFillTime") - kFadeTime)
    , m_substrate(GUI::LookUpLayerTexture("#hint_substr"))
    , m_substratePos(m_pos - kSubstrateShift)
    , m_ready(GUI::LookUpLayerTexture("#ButtonHintISpy"))
    , m_button(std::make_unique<HandButtonSimple>("HintButton", parent, m_pos.x, m_pos.y, m_ready,
          GUI::LookUpLayerTexture("#ButtonHintISpyActive"), GUI::LookUpLayerTexture("#ButtonHintISpyPressed"),
          GUI::LookUpLayerTexture("#ButtonHintISpyInactive")))
    , m_tooltip(std::make_unique<TooltipHelper>(TextTable::GetText(kReadyText), m_pos, Point(13, 0), Point(-13, 0),
          kTooltipWidth, "#HintWindow", true))
{
    m_tooltip->SetShowDelay(kTooltipDelay);
}

HintButton::~HintButton() = default;

void HintButton::SetTooltipText(const char* id)
{
    m_tooltip->SetText(TextTable::GetText(id));
}

// The hand button's active state means recharging here, so ready is its opposite.
bool HintButton::IsReady() const
{
    return !m_button->IsActive();
}

void HintButton::Reset()
{
    m_fillStart = 0.0f;
    m_glowing = false;
    m_glowTime = 0.0f;
    m_button->SetActive(true);
    SetTooltipText(kNotReadyText);
    // The clock starts 2 s short of the end of fade and fill, with the fill start at 0. With fill
    // 8 and fade 2 the clock is 8, Update's test passes once it exceeds 10, and DrawRecharge
    // meanwhile shows the picture nearly full.
    m_clock = m_fillTime + m_fadeTime - 2.0f;
}

void HintButton::SetNotReady(bool switchCursor)
{
    // Restarts the recharge from now. The argument goes straight to SetActive, so only true puts
    // the button into the recharging state that Update watches.
    m_fillStart = m_clock;
    m_button->SetActive(switchCursor);
    // Stops the ready effect if it is still running.
    m_group.KillAll();
    SetTooltipText(kNotReadyText);
}

void HintButton::SetReady()
{
    // Already ready: the tooltip and the button are left alone.
    if (!m_button->IsActive()) {
        return;
    }
    m_button->SetNormal();
    SetTooltipText(kReadyText);
}

void HintButton::Update(float dt)
{
    m_clock += dt;
    m_button->Update(dt);
    // Fires when the time since the hint exceeds fade plus fill, and only while the button is
    // active.
    if (m_button->IsActive() && m_clock - m_fillStart > m_fillTime + m_fadeTime) {
        m_button->SetNormal();
        m_glowTime = 0.0f;
        m_glowing = true;
        GUI::PlayControlSample("hint_complete");
        SetTooltipText(kReadyText);
        if (ParticleEffect* glow = m_group.StartEffect("HintIsActive").Get()) {
            glow->posX = static_cast<float>(m_pos.x);
            glow->posY = static_cast<float>(m_pos.y);
            // Reset after the position is set, so the effect starts at the button's centre.
            glow->Reset();
        }
    }
    // The glow lasts kGlowDuration seconds; Draw reads m_glowTime for its curve.
    if (m_glowing) {
        m_glowTime += dt;
        if (m_glowTime > kGlowDuration) {
            m_glowing = false;
        }
    }
    m_tooltip->Update(dt);
}

bool HintButton::Contains(const Point& p) const
{
    return m_button->Contains(p);
}

bool HintButton::IsMouseOver() const
{
    return m_button->IsMouseOver();
}

bool HintButton::MouseDown(const Point& p)
{
    m_tooltip->Hide();
    return m_button->MouseDown(p);
}

void HintButton::MouseMove(const Point& p)
{
    m_button->MouseMove(p);
    // The button always sees the move; the tooltip neither opens nor closes while the mouse is
    // disabled or a button is held.
    if (!m_mouseEnabled || Core::IsButtonDown()) {
        return;
    }
    if (m_button->IsMouseOver()) {
        m_tooltip->ShowAt(p);
    } else {
        m_tooltip->Hide();
    }
}

void HintButton::MouseUp(const Point& p)
{
    m_tooltip->Hide();
    m_button->MouseUp(p);
}

void HintButton::Draw()
{
    RenderDevice& device = g_renderDevice;
    // One alpha level around the whole button, popped before the tooltip, which is drawn outside
    // it.
    device.PushAlpha(1.0f);
    if (m_substrate != nullptr) {
        m_substrate->Bind();
        UVRect uv;
        // Samples the texture up to 0.99 in each direction rather than to its edge.
        uv.u1 = 0.99f;
        uv.v1 = 0.99f;
        device.DrawTexturedRectUV(Rect(m_substratePos.x, m_substratePos.y, m_substrate->GetTextureWidth(),
                                      m_substrate->GetTextureHeight()),
            uv);
    }
    m_group.DrawAll();
    m_button->Draw(Point(0, 0), 1.0f);
    if (m_button->IsActive()) {
        DrawRecharge();
    }
    if (m_glowing && m_ready != nullptr) {
        device.SetMatrixMode(RenderDevice::World);
        device.PushMatrix();
        device.Translate(static_cast<float>(m_pos.x), static_cast<float>(m_pos.y), 0.0f);
        // The sine rises from 0 to 1 at half of kGlowDuration (1.05 s) and falls back to 0. g sets
        // both the additive alpha and the growth, so at g 1 the picture is drawn at 1.25 times its
        // size.
        const float g = ease(std::sin(kPi * m_glowTime / kGlowDuration), 1.0f, 0.0f);
        device.SetBlendMode(kAdditiveBlending);
        device.PushAlpha(g);
        const float scale = 1.0f + g * kGlowGrowth;
        // Scaling after the translation grows the picture about the button's centre, since it is
        // drawn offset by half its size.
        device.Scale(scale, scale, 1.0f);
        m_ready->Bind();
        m_ready->Draw(Point(-m_ready->GetPictureWidth() / 2, -m_ready->GetPictureHeight() / 2));
        device.PopAlpha();
        device.SetBlendMode(kNormalBlending);
        device.SetMatrixMode(RenderDevice::World);
        device.PopMatrix();
    }
    device.PopAlpha();
    m_tooltip->Draw();
}

void HintButton::DrawRecharge()
{
    // A texture without size would divide by zero in the texture coordinates below.
    if (m_ready == nullptr || m_ready->GetTextureWidth() <= 0 || m_ready->GetTextureHeight() <= 0) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    const float elapsed = m_clock - m_fillStart;
    const int w = m_ready->GetPictureWidth();
    const int h = m_ready->GetPictureHeight();
    const Point corner = m_pos - Point(w / 2, h / 2);
    m_ready->Bind();
    // First the full ready picture fades out, its alpha falling from 1 to 0 over m_fadeTime.
    if (elapsed < m_fadeTime) {
        device.PushAlpha(1.0f - elapsed / m_fadeTime);
        m_ready->Draw(corner);
        device.PopAlpha();
        return;
    }
    // Past fade and fill nothing is drawn; by then Update's test is due to end the recharge.
    if (elapsed - m_fadeTime >= m_fillTime) {
        return;
    }
    const float textureWidth = static_cast<float>(m_ready->GetTextureWidth());
    const float textureHeight = static_cast<float>(m_ready->GetTextureHeight());
    // Rows filled so far, counted from the top. With h 64, fill 8 s and 3 s into the fill, filled
    // is 24. At 3.1 s it is 24.8, so 24 whole rows are drawn and the 25th at alpha 0.8.
    const float filled = static_cast<float>(h) * (elapsed - m_fadeTime) / m_fillTime;
    const int rows = FloorToInt(filled);
    // The picture takes the top-left part of its texture, so u and v are scaled by the texture
    // size rather than running to 1.
    const float u = static_cast<float>(w) / textureWidth;
    device.DrawTexturedRect(Rect(corner.x, corner.y, w, rows), 0.0f, u, 0.0f, static_cast<float>(rows) / textureHeight);
    device.PushAlpha(filled - static_cast<float>(rows));
    device.DrawTexturedRect(Rect(corner.x, corner.y + rows, w, 1), 0.0f, u, static_cast<float>(rows) / textureHeight,
        static_cast<float>(rows + 1) / textureHeight);
    device.PopAlpha();
}
