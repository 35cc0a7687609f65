/*
 * Draws the bonus scroll, which rolls from a country's god to its crystal. SetCountry picks
 * pictures and text ids from a seven-entry table and rewinds. While running, Update eases
 * m_progress from 0 to 1 over kDuration, and ShowCrystal jumps to the end. Draw uses that one
 * progress value for the paper's texture scroll, the clipped window that moves the god and crystal
 * by kTravel, the edge strips' texture offset and the rolls' wobble. Because the window is drawn
 * under a clip, the edges and rolls come after the viewport is restored and set again.
 */
#include "hidden/bonus_scroll.h"

#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"
#include "gui/layer_services.h"
#include "gui/text_table.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>

namespace {

struct CountryPictures {
    const char* god;
    const char* crystal;
    const char* godText;
    const char* crystalText;
};

// Entry n - 1 belongs to country n, from 1 to 7.
const CountryPictures kCountries[7] = {
    {"#god-mars", "#god-mars-crystal", "BonusGodRome", "BonusCrystalRome"},
    {"#god-apollo", "#god-apollo-crystal", "BonusGodGreece", "BonusCrystalGreece"},
    {"#god-aphrodite", "#god-aphrodite-crystal", "BonusGodTroy", "BonusCrystalTroy"},
    {"#god-el", "#god-el-crystal", "BonusGodPhoenicia", "BonusCrystalPhoenicia"},
    {"#god-semiramis", "#god-semiramis-crystal", "BonusGodBabylon", "BonusCrystalBabylon"},
    {"#god-amun", "#god-amun-crystal", "BonusGodEgypt", "BonusCrystalEgypt"},
    {"#god-elissa", "#god-elissa-crystal", "BonusGodCarthage", "BonusCrystalCarthage"},
};

// The window onto the god and the crystal, y counted from the top.
const Rect kClip(32, 87, 189, 157);
// How far the pictures move while the scroll turns once.
const float kTravel = 180.0f;
// The edges and rolls are drawn one point left of and below their places
// relative to the scroll, where the scroll has always shown them.
const float kEdgeShift = -1.0f;

bool HasSize(const RectangleTexture* texture)
{
    // The span helpers divide by the texture's size, so the draws that use them check this first.
    return texture != nullptr && texture->GetTextureWidth() > 0 && texture->GetTextureHeight() > 0;
}

// The picture's share of its texture across and up.
float USpan(const RectangleTexture& texture)
{
    // Example: a picture 200 wide in a 256-wide texture gives 0.78125, the u at the picture's
    // right edge.
    return static_cast<float>(texture.GetPictureWidth()) / static_cast<float>(texture.GetTextureWidth());
}

float VSpan(const RectangleTexture& texture)
{
    return static_cast<float>(texture.GetPictureHeight()) / static_cast<float>(texture.GetTextureHeight());
}

void DrawPictureWithText(RectangleTexture* picture, const Point& at, const std::string& textId, const Point& textAt)
{
    if (picture != nullptr) {
        picture->Bind();
        picture->Draw(at);
    }
    if (textId.empty()) {
        return;
    }
    // Text is drawn only when the table gives a formatted text for the id.
    if (const RichText* text = TextTable::GetFormattedText(textId)) {
        g_renderDevice.PrintLines(textAt, text->GetLines(), 2, 2);
    }
}

// A roll whose upper edge runs from (upperX, upperY) and whose lower edge
// from (lowerX, lowerY), each as wide as the picture.
void DrawRoll(const RectangleTexture* roll, float upperX, float upperY, float lowerX, float lowerY)
{
    if (!HasSize(roll)) {
        return;
    }
    const float w = static_cast<float>(roll->GetPictureWidth());
    // Lower corners come first, then upper; both edges take the picture's width, so different
    // upper and lower x values shear the roll.
    const glm::vec3 corners[4] = {
        glm::vec3(lowerX + kEdgeShift, lowerY + kEdgeShift, 0.0f),
        glm::vec3(lowerX + w + kEdgeShift, lowerY + kEdgeShift, 0.0f),
        glm::vec3(upperX + kEdgeShift, upperY + kEdgeShift, 0.0f),
        glm::vec3(upperX + w + kEdgeShift, upperY + kEdgeShift, 0.0f),
    };
    const Color colors[4] = {Color::White(), Color::White(), Color::White(), Color::White()};
    roll->Bind();
    g_renderDevice.DrawQuad(corners, colors, 0.0f, USpan(*roll), 0.0f, VSpan(*roll));
}

} // namespace

BonusScroll::BonusScroll()
    : m_paper(GUI::LookUpLayerTexture("#MapPapper"))
    , m_paperEdge(GUI::LookUpLayerTexture("#MapPapperSmall"))
    , m_topRoll(GUI::LookUpLayerTexture("#MapTopPapper"))
    , m_bottomRoll(GUI::LookUpLayerTexture("#MapBottomPapper"))
{
}

void BonusScroll::SetCountry(int country)
{
    m_progress = 0.0f;
    m_clock = 0.0f;
    m_running = false;
    // The scroll is rewound before the check; a country outside 1..7 clears pictures and texts, so
    // Draw shows only paper, edges and rolls.
    if (country < 1 || country > 7) {
        LogError("Bonus scroll", "no country " + std::to_string(country) + "; the scroll shows no god and no crystal");
        m_godPicture = nullptr;
        m_crystalPicture = nullptr;
        m_godTextId.clear();
        m_crystalTextId.clear();
        return;
    }
    const CountryPictures& entry = kCountries[country - 1];
    m_godPicture = GUI::LookUpLayerTexture(entry.god);
    m_crystalPicture = GUI::LookUpLayerTexture(entry.crystal);
    m_godTextId = entry.godText;
    m_crystalTextId = entry.crystalText;
}

void BonusScroll::ShowCrystal()
{
    m_progress = 1.0f;
    // The clock moves to the end as well, so a running Update holds at the crystal instead of
    // easing again from an earlier clock.
    m_clock = kDuration;
}

void BonusScroll::Update(float dt)
{
    if (!m_running) {
        return;
    }
    // The clock is capped at kDuration, and the frame that reaches it stops the run.
    m_clock = std::min(m_clock + dt, kDuration);
    m_progress = ease(m_clock / kDuration, 0.5f, 0.5f);
    if (m_clock >= kDuration) {
        m_running = false;
    }
}

void BonusScroll::Draw()
{
    RenderDevice& device = g_renderDevice;
    const float p = m_progress;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(static_cast<float>(m_origin.x), static_cast<float>(m_origin.y), 0.0f);
    if (HasSize(m_paper)) {
        m_paper->Bind();
        // The paper's v range shifts by -p, so its texture scrolls by p in v as the turn runs.
        device.DrawTexturedRect(Rect(72, 15, 205, m_length + 5), 0.0f, USpan(*m_paper), -p, VSpan(*m_paper) - p);
    }

    // Inside the clip the scroll's window has its own origin.
    device.SetLogicalClipRect(kClip.x, kClip.y, kClip.width, kClip.height);
    device.PushMatrix();
    // Progress 1 moves the pictures by 180: the crystal at -170 comes to 10, where the god began.
    device.Translate(0.0f, kTravel * p, 0.0f);
    DrawPictureWithText(m_godPicture, Point(0, 10), m_godTextId, Point(93, 1));
    DrawPictureWithText(m_crystalPicture, Point(0, -170), m_crystalTextId, Point(93, -179));
    device.SetMatrixMode(RenderDevice::World);
    device.PopMatrix();

    // Ending the clip gives the world back; the full screen's logical
    // viewport then sets the frame's own base world without the scroll's
    // place, which is put back here and taken off with the viewport.
    device.RestoreViewport();
    device.SetLogicalViewport();
    device.SetMatrixMode(RenderDevice::World);
    const bool viewportPushed = device.IsFullScreen();
    // Both the second translate and the PopOrtho depend on this one test, so the ortho that
    // carries the translate is the one removed.
    if (viewportPushed) {
        device.Translate(static_cast<float>(m_origin.x), static_cast<float>(m_origin.y), 0.0f);
    }
    DrawEdgesAndRolls();
    if (viewportPushed) {
        device.PopOrtho();
        device.SetMatrixMode(RenderDevice::World);
    }
    // This pop matches the push made at the start of Draw.
    device.PopMatrix();
}

void BonusScroll::DrawEdgesAndRolls() const
{
    RenderDevice& device = g_renderDevice;
    const float p = m_progress;
    if (HasSize(m_paperEdge)) {
        m_paperEdge->Bind();
        const float u = USpan(*m_paperEdge);
        // The edge strips' texture shifts 16p in v, while the paper's shifts p; both strips share
        // one range.
        const float v0 = 16.0f * p;
        const float v1 = v0 + VSpan(*m_paperEdge);
        const int shift = static_cast<int>(kEdgeShift);
        // One strip sits along the paper's top, at m_length + 9, and the other near its bottom, at
        // 13.
        device.DrawTexturedRect(Rect(77 + shift, m_length + 9 + shift, 200, 19), 0.0f, u, v0, v1);
        device.DrawTexturedRect(Rect(77 + shift, 13 + shift, 200, 18), 0.0f, u, v0, v1);
    }
    // Both wobble factors are 0 at progress 0, so the rolls start straight; as progress changes,
    // the upper edges move by 1.3s and the lower ones by -1.3r.
    const float s = std::sin(15.0f * p) * std::sin(2.2f * p + 0.3f);
    const float r = std::sin(12.0f * p) * std::sin(2.7f * p + 3.3f);
    const float length = static_cast<float>(m_length);
    if (m_topRoll != nullptr) {
        const float h = static_cast<float>(m_topRoll->GetPictureHeight());
        // The top roll's lower edge sits at m_length + 2 and its upper edge one picture height
        // above.
        DrawRoll(m_topRoll, 75.0f + 1.3f * s, length + 2.0f + h + 0.65f * s, 75.0f - 1.3f * r,
            length + 2.0f + 0.65f * s);
    }
    if (m_bottomRoll != nullptr) {
        const float h = static_cast<float>(m_bottomRoll->GetPictureHeight());
        // The bottom roll spans from y 3 up to its height plus 3, with its y moving opposite to
        // the top roll's by 0.65s.
        DrawRoll(m_bottomRoll, 70.0f + 1.3f * s, h + 3.0f - 0.65f * s, 70.0f - 1.3f * r, 3.0f - 0.65f * s);
    }
}
