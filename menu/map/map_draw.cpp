/*
 * Draws the country map screen each frame from state the map keeps elsewhere. The sea, optional
 * water, background, waves, pyramid, covers and boats go first. Then comes either the play layout
 * (markers and flag, the scrolling paper of descriptions, round and journey lines, the artefact
 * panel, buttons) or the intro layout (markers, names, crystals). Draw hands off to DrawCountries,
 * DrawPaper, DrawJourney and DrawTipArrow, and DrawPaper uses DrawDescription and the local quad
 * helper. Each call paints over the ones before it, so the call order is the layering order.
 */
#include "menu/map/map.h"

#include "artefacts/artefact_panel.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/screen.h"
#include "gui/text_table.h"
#include "menu/scene/scene_reading.h"
#include "state/game_info.h"

#include <cmath>

namespace {

const Color kMapWhite(255, 255, 255, 255);

void DrawMapTexture(const RectangleTexture* texture, int x, int y)
{
    // A null texture draws nothing, so callers need not check pictures before passing them.
    if (texture != nullptr) {
        texture->Bind();
        texture->Draw(Point(x, y));
    }
}

void PrintMapText(const char* font, int x, int y, const std::string& text, int alignment)
{
    // The alignment value is passed to PrintString unchanged, at scale 1.
    g_renderDevice.BindFont(font);
    g_renderDevice.PrintString(x, y, text, 1.0f, alignment, false);
}

// A picture as a quad whose corners the roll's wobble moves.
void DrawRollQuad(const RectangleTexture* texture, float bx, float by, float a, float b, bool top)
{
    if (texture == nullptr) {
        return;
    }
    const float W = static_cast<float>(texture->GetPictureWidth());
    const float H = static_cast<float>(texture->GetPictureHeight());
    // The top roll moves up with a and the bottom roll moves down, so the two rolls wobble against
    // each other.
    const float lift = top ? 0.65f * a : -0.65f * a;
    // The first two corners lie at by and are sheared left by 1.3 b; the last two lie at by + H
    // and are sheared right by 1.3 a. For example, a = 0.5 and b = 0 move only the far edge, 0.65
    // to the right.
    const glm::vec3 corners[4] = {
        glm::vec3(bx - 1.3f * b, by + lift, 0.0f),
        glm::vec3(bx + W - 1.3f * b, by + lift, 0.0f),
        glm::vec3(bx + 1.3f * a, by + H + lift, 0.0f),
        glm::vec3(bx + W + 1.3f * a, by + H + lift, 0.0f),
    };
    const Color colors[4] = { kMapWhite, kMapWhite, kMapWhite, kMapWhite };
    texture->Bind();
    g_renderDevice.DrawQuad(corners, colors, 0.0f, Menu::PictureUShare(*texture), 0.0f, Menu::PictureVShare(*texture));
}

} // namespace

void Map::Draw()
{
    // Until the map is ready, a frame draws none of it.
    if (!m_ready) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.SetColor(kMapWhite);
    // Sea first, then the optional water over it, then the background, which covers both where it
    // is opaque.
    DrawMapTexture(m_sea, 0, 76);
    if (m_hasWater) {
        m_water.Draw(0.0f);
    }
    DrawMapTexture(m_background, 0, 0);
    for (const Menu::MapVolna& wave : m_waves) {
        wave.Draw();
    }
    DrawMapTexture(m_pyramid, 279, 152);
    for (const Menu::MapCountryNoActive& cover : m_covers) {
        cover.Draw();
    }
    for (const Menu::MapBoat& boat : m_boats) {
        boat.Draw();
    }
    // The intro branch below draws no paper, panel, buttons or journey line.
    if (!m_introMode) {
        DrawCountries();
        DrawMapTexture(m_border, 0, 0);
        if (m_firstCountry) {
            DrawMapTexture(m_border8, 558, 0);
        }
        DrawPaper();
        PrintMapText("CountryName", 675, 540, m_countryName, 2);
        // CountLineOf keeps the string cached, so it is rebuilt only when the round number
        // changes.
        PrintMapText("TextInPanel17", 675, 527, CountLineOf(m_roundLine, "Round", gameInfo.getRound()), 2);
        m_panel->DrawCells();
        for (const Menu::MapArtefactFlight& flight : m_flights) {
            flight.Draw();
        }
        m_flyGroup.DrawAll();
        if (m_frame) {
            m_frame->Draw();
        }
        m_buttons.Draw(Point(0, 0), 1.0f);
        // The cells draw their own flashes; what they show beside them is
        // the hovered cell's description.
        m_panel->DrawTooltips();
        DrawJourney();
        // The cursor's offset from (400, 300) is printed in tens with integer division. A cursor
        // at (455, 275) prints 5 and -2, because -25 / 10 truncates toward zero.
        if (gameInfo.IsDebugMode()) {
            const Point cursor = Core::CursorPos();
            PrintMapText("TextInPanel17", 50, 470, ToString((cursor.x - 400) / 10), 0);
            PrintMapText("TextInPanel17", 50, 440, ToString((cursor.y - 300) / 10), 0);
        }
    } else {
        for (const Menu::MapCountryFishka& marker : m_markers) {
            // In the intro every marker gets alpha 0, the unreached looks and no flag point, so
            // every point shows unreached.
            marker.Draw(0.0f, m_noActive, m_noActiveISpy, -1);
        }
        for (const Menu::MapCountryText& text : m_texts) {
            text.Draw();
        }
        m_group.DrawAll();
        for (const std::unique_ptr<Menu::MapCrystal>& crystal : m_crystals) {
            crystal->Draw();
        }
        m_flyGroup.DrawAll();
    }
    // The arrow appears only once the tip has fully appeared.
    if (m_tipShown && m_tip) {
        m_tip->Draw();
        if (m_tip->GetProgress() >= 1.0f) {
            DrawTipArrow();
        }
    }
    // Resets to white so that a colour left by any layer doesn't tint the next frame's first
    // draws.
    device.SetColor(kMapWhite);
}

void Map::DrawCountries()
{
    RenderDevice& device = g_renderDevice;
    // g falls from 1 to 0 as the move progresses; the current marker fades in with 1 - g.
    const float g = 1.0f - m_moveProgress;
    for (size_t i = 0; i < m_markers.size(); ++i) {
        const int k = static_cast<int>(i);
        // Earlier stages pass null unreached looks, so all their points show reached. Later stages
        // show every point unreached. The current stage shows points up to m_pointIndex as
        // reached.
        if (k == m_stageIndex) {
            m_markers[i].Draw(1.0f - g, m_noActive, m_noActiveISpy, m_pointIndex);
        } else if (k < m_stageIndex) {
            m_markers[i].Draw(1.0f, nullptr, nullptr, -1);
        } else {
            m_markers[i].Draw(0.0f, m_noActive, m_noActiveISpy, -1);
        }
    }
    // While a move is still under way, the unreached look is redrawn at the target with alpha g,
    // so the point changes look gradually. The hidden-object look is offset by (-6, -11) and the
    // ordinary one by (-4, -4).
    if (g > 0.0f && m_pointIndex != -1 && !m_cycleRun) {
        device.PushAlpha(g);
        if (IsHiddenObjectRound()) {
            DrawMapTexture(m_noActiveISpy, m_moveTarget.x - 6, m_moveTarget.y - 11);
        } else {
            DrawMapTexture(m_noActive, m_moveTarget.x - 4, m_moveTarget.y - 4);
        }
        device.PopAlpha();
    }
    if (m_moving && m_noActive != nullptr) {
        // s peaks at 1 halfway through the move. At progress 0.5 the shadow sits at flag + (9, -8)
        // and is scaled 0.3; at the ends it sits at flag + (4, 2) and is scaled 0.6.
        const float s = std::sin(kPi * m_moveProgress);
        device.SetColor(Color(0, 0, 0, 150));
        device.PushMatrix();
        device.Translate(m_flagPos.x + 4.0f + 5.0f * s, m_flagPos.y + 2.0f - 10.0f * s, 0.0f);
        device.ScaleUniform(0.6f - 0.3f * s);
        // Drawn centred on the translated origin, so the scale shrinks it about its middle.
        DrawMapTexture(m_noActive, -m_noActive->GetPictureWidth() / 2, -m_noActive->GetPictureHeight() / 2);
        device.PopMatrix();
        device.SetColor(kMapWhite);
    }
    for (const Menu::MapCountryText& text : m_texts) {
        text.Draw();
    }
    m_group.DrawAll();
    // Names, the effect group and the flag come last, so they sit above the markers and the
    // shadow.
    m_flag.Draw(m_flagPos.x, m_flagPos.y);
}

void Map::DrawDescription(int country, int text, float y) const
{
    // An unknown country or an out-of-range text index draws nothing. This lets the callers pass
    // m_pointIndex + 1 past the last text.
    const Menu::MapCountryFishka* marker = Marker(country);
    if (marker == nullptr || text < 0 || text >= static_cast<int>(marker->texts.size())) {
        return;
    }
    const RichText* description = TextTable::GetFormattedText(marker->texts[static_cast<size_t>(text)]);
    if (description == nullptr) {
        return;
    }
    // The top ornament sits half the text height plus 5 above y, and the bottom one half the
    // height plus 25 below. A 40-high text at y = 93 gets its ornaments at 118 and 48.
    const float b = static_cast<float>(description->GetHeight());
    if (m_textTop != nullptr) {
        // Half the width to the left centres the ornament on x 0, which DrawPaper's translation
        // places at the paper's middle.
        DrawMapTexture(m_textTop, -m_textTop->GetPictureWidth() / 2, SaturatedTruncate(y + b / 2.0f + 5.0f));
    }
    g_renderDevice.PrintLines(Point(0, SaturatedTruncate(y)), description->GetLines(), 1, 2);
    if (m_textBottom != nullptr) {
        DrawMapTexture(m_textBottom, -m_textBottom->GetPictureWidth() / 2, SaturatedTruncate(y - b / 2.0f - 25.0f));
    }
}

void Map::DrawPaper()
{
    RenderDevice& device = g_renderDevice;
    // r scrolls the paper and its texts; p drives the wobble of the rolls.
    const float r = m_rollOffset;
    const float p = m_rollProgress;
    if (m_paper != nullptr) {
        m_paper->Bind();
        device.PushMatrix();
        device.Translate(570.0f, 315.0f, 0.0f);
        // The V range moves by r / 256, so the paper's grain scrolls with the text.
        device.DrawTexturedRect(Rect(2, -4, 205, 210), 0.0f, Menu::PictureUShare(*m_paper), r / 256.0f,
            Menu::PictureVShare(*m_paper) + r / 256.0f);
        device.PopMatrix();
    }

    // Text is clipped to the paper's window. The two texts are drawn 256 apart (93 and -163), so
    // translating by -r slides the outgoing text away while the next one scrolls in.
    device.SetLogicalClipRect(570, 85, 200, 195);
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(105.0f, -r, 0.0f);
    if (!m_rollActive) {
        DrawDescription(m_stageIndex, m_pointIndex + 1, 93.0f);
    } else if (m_cycleRun) {
        // During the cycle run, text 9 of country 6 rolls out and text 0 of country 0 rolls in.
        DrawDescription(6, 9, 93.0f);
        DrawDescription(0, 0, -163.0f);
    } else {
        if (m_pointIndex == -1) {
            // With no point reached yet, the outgoing text is the previous country's last one.
            // Stage 0 wraps back to country 6, and country 0 uses text 5 while the others use text
            // 9.
            const int previous = m_stageIndex == 0 ? 6 : m_stageIndex - 1;
            DrawDescription(previous, previous == 0 ? 5 : 9, 93.0f);
        } else {
            DrawDescription(m_stageIndex, m_pointIndex, 93.0f);
        }
        DrawDescription(m_stageIndex, m_pointIndex + 1, -163.0f);
    }
    device.PopMatrix();
    // Undoes the clip rectangle before the rolls are drawn, and the matrix mode is set again for
    // them.
    device.RestoreViewport();
    device.SetMatrixMode(RenderDevice::World);

    if (m_paperSmall != nullptr) {
        m_paperSmall->Bind();
        const float u = Menu::PictureUShare(*m_paperSmall);
        const float v = Menu::PictureVShare(*m_paperSmall);
        // The roll edges scroll at r / 16, sixteen times faster than the paper's r / 256.
        device.DrawTexturedRect(Rect(577, 509, 200, 19), 0.0f, u, -r / 16.0f, v - r / 16.0f);
        device.DrawTexturedRect(Rect(577, 313, 200, 18), 0.0f, u, -r / 16.0f, v - r / 16.0f);
    }
    // Products of sines at unrelated rates make the wobble irregular; a and b are 0 at p = 0,
    // where the rolls rest straight.
    const float a = std::sin(15.0f * p) * std::sin(2.2f * p + 0.3f);
    const float b = std::sin(12.0f * p) * std::sin(2.7f * p + 3.3f);
    // At each roll the paper is drawn before its shade, so the shade overlays it.
    DrawRollQuad(m_paperTop, 575.0f, 502.0f, a, b, true);
    DrawRollQuad(m_rollShadeTop, 579.0f, 491.0f, a, b, true);
    DrawRollQuad(m_paperBottom, 570.0f, 303.0f, a, b, false);
    DrawRollQuad(m_rollShadeBottom, 576.0f, 309.0f, a, b, false);
}

void Map::DrawJourney()
{
    RenderDevice& device = g_renderDevice;
    const std::string& line = CountLineOf(m_journeyLine, "Journey", gameInfo.getCycle());
    device.BindFont("Journey");
    // A negative phase means no notice: the line is printed plainly and the blend mode is reset.
    if (m_noticePhase < 0.0f) {
        device.PrintString(284, 570, line, 1.0f, 2, false);
        device.SetBlendMode(kNormalBlending);
        return;
    }
    // The base line grows by up to 5%. Over it, an additive copy up to 11% larger glows at alpha
    // 0.3 to 0.8.
    const float s = std::fabs(std::sin(m_noticePhase));
    device.PrintString(284, 570, line, 1.0f + 0.05f * s, 2, false);
    device.SetBlendMode(kAdditiveBlending);
    device.PushAlpha(0.5f * s + 0.3f);
    device.PrintString(284, 570, line, 1.01f + 0.1f * s, 2, false);
    device.PopAlpha();
    device.SetBlendMode(kNormalBlending);
}

const std::string& Map::CountLineOf(CountLine& line, const char* title, int count)
{
    // The text is rebuilt when it is empty or the count changed, as the title's text, a space and
    // the count. Otherwise the cached string is returned, so the reference stays valid until the
    // next change.
    if (line.text.empty() || line.count != count) {
        line.count = count;
        line.text = TextTable::GetText(title) + " " + ToString(count);
    }
    return line.text;
}

void Map::DrawTipArrow()
{
    if (m_arrow == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    const float c = m_tipClock;
    // Both values pulse at rate 5.5 on m_tipClock. d bobs the arrow up to 8 along its rotated
    // axis; s widens it to 1.1–1.2 and flattens it to 1–0.91.
    const float s = std::fabs(0.1f * std::sin(5.5f * c + kPi / 4.0f));
    const float d = std::fabs(8.0f * std::sin(5.5f * c));
    m_arrow->Bind();
    const auto drawHalf = [&](const Point& at, float u0, float u1) {
        device.PushMatrix();
        device.Translate(static_cast<float>(at.x), static_cast<float>(at.y), 0.0f);
        device.Rotate(0.0f, 0.0f, 1.0f, m_arrowAngle);
        device.Translate(0.0f, d, 0.0f);
        device.Scale(1.1f + s, 1.0f - 0.9f * s, 1.0f);
        // U from u0 to u1 selects one half of the arrow picture.
        device.DrawTexturedRect(Rect(-32, -4, 64, 54), u0, u1, 0.065625f, 1.0f);
        device.PopMatrix();
    };
    // The right half goes first, offset by (4, -4); the left half is then drawn at the anchor over
    // it.
    drawHalf(m_arrowAnchor + Point(4, -4), 0.5f, 1.0f);
    drawHalf(m_arrowAnchor, 0.0f, 0.5f);
}
