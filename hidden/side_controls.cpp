/*
 * Builds and drives the small controls drawn beside a hidden-object scene, each placed from the
 * level's constants. GameMenuButton creates a HandButtonSimple from three layer textures and
 * forwards drawing, mouse and update calls to it. ISpyPanel keeps the country text, lives, round
 * and overlay flag set through SetInfo, and draws the panel pictures and texts in one pass. Its
 * counter plate stays hidden until StartCounterFade, after which Update advances a timer that
 * GetCounterAlpha turns into opacity. ScoreCounter prints its score with the "ScoreBig" font, and
 * CursorReadout prints the pointer position with the same font.
 */
#include "hidden/side_controls.h"

#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/controls/hand_button.h"
#include "gui/layer_services.h"
#include "gui/screen.h"
#include "gui/text_table.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"

#include <algorithm>
#include <string>

namespace {

const char kScoreFont[] = "ScoreBig";
// The round is printed this far below the country's name.
const int kRoundDrop = 13;
const Point kCounterPlacePos(-3, -1);
const int kCentred = 2;
const int kLeftAligned = 0;

// A missing texture is skipped, so a layer picture that was not found leaves a gap instead of
// stopping the panel's drawing; Bind comes before Draw for each picture.
void DrawPicture(const RectangleTexture* texture, const Point& at)
{
    if (texture != nullptr) {
        texture->Bind();
        texture->Draw(at);
    }
}

} // namespace

// --- GameMenuButton ------------------------------------------------------------

GameMenuButton::GameMenuButton(Widget* parent, const ISpyConstants& constants)
    : m_pos(constants.GetPoint("MenuButtonPos"))
    , m_button(std::make_unique<HandButtonSimple>("MenuButton", parent, m_pos.x, m_pos.y,
          GUI::LookUpLayerTexture("#GameMenuNormal"), GUI::LookUpLayerTexture("#GameMenuActive"),
          GUI::LookUpLayerTexture("#GameMenuPressed"), nullptr))
{
}

// Defined here rather than in the header because the header only forward-declares
// HandButtonSimple, and the unique_ptr member needs the complete type where it is destroyed.
GameMenuButton::~GameMenuButton() = default;

void GameMenuButton::Draw() { m_button->Draw(Point(0, 0), 1.0f); }

bool GameMenuButton::MouseDown(const Point& p) { return m_button->MouseDown(p); }

void GameMenuButton::MouseMove(const Point& p) { m_button->MouseMove(p); }

void GameMenuButton::MouseUp(const Point& p) { m_button->MouseUp(p); }

void GameMenuButton::Update(float dt) { m_button->Update(dt); }

// --- ISpyPanel -----------------------------------------------------------------

ISpyPanel::ISpyPanel(const ISpyConstants& constants)
    : m_titlePos(constants.GetPoint("PanelTitlePos"))
    , m_livesPos(constants.GetPoint("PanelLivesPos"))
    , m_background(GUI::LookUpLayerTexture(constants.GetString("PanelBackground")))
    , m_overlay(GUI::LookUpLayerTexture("#LeftPanel8"))
    , m_overlayPos(constants.GetPoint("Background8Shift"))
    , m_counterBack(GUI::LookUpLayerTexture("#ISpyBonusBackgroundWithCount"))
{
}

void ISpyPanel::SetInfo(const std::string& countryText, int lives, int round, bool overlayShown)
{
    m_countryText = countryText;
    m_lives = lives;
    m_round = round;
    m_overlayShown = overlayShown;
    // Each SetInfo hides the counter plate again: its alpha is 0 until StartCounterFade is called
    // anew.
    m_fading = false;
}

void ISpyPanel::StartCounterFade()
{
    // Calling this during a fade starts the fade over from zero.
    m_fadeTime = 0.0f;
    m_fading = true;
}

void ISpyPanel::Update(float dt)
{
    // The timer is not capped here; GetCounterAlpha clamps the result instead.
    if (m_fading) {
        m_fadeTime += dt;
    }
}

float ISpyPanel::GetCounterAlpha() const
{
    // With kFadeDuration 1.0, a fade 0.25 s old gives alpha 0.25, and anything past 1 s gives 1.
    // Before any fade, the result is 0.
    return m_fading ? std::min(m_fadeTime / kFadeDuration, 1.0f) : 0.0f;
}

bool ISpyPanel::HitTest(const Point& p) const
{
    // Without a background picture, no point hits the panel.
    return m_background != nullptr && m_background->HitTest(p);
}

void ISpyPanel::Draw()
{
    RenderDevice& device = g_renderDevice;
    // The drawing order sets the layering: background, then the optional overlay, then both texts,
    // with the counter plate last and on top.
    DrawPicture(m_background, Point(0, 0));
    if (m_overlayShown) {
        DrawPicture(m_overlay, m_overlayPos);
    }
    device.BindFont("CountryName");
    device.PrintString(m_titlePos, m_countryText, 1.0f, kCentred, false);
    device.BindFont("TextInPanel17");
    // The round line is the table's "Round" text, a space and the number; for round 3 it reads
    // "<Round> 3", placed kRoundDrop from the title position.
    device.PrintString(m_titlePos - Point(0, kRoundDrop), TextTable::GetText("Round") + " " + std::to_string(m_round), 1.0f,
        kCentred, false);
    // The push and pop are paired so that the plate's opacity does not carry over to whatever is
    // drawn next.
    device.PushAlpha(GetCounterAlpha());
    DrawPicture(m_counterBack, kCounterPlacePos);
    device.PopAlpha();
}

// --- ScoreCounter --------------------------------------------------------------

ScoreCounter::ScoreCounter(const ISpyConstants& constants, int score)
    : m_pos(constants.GetPoint("ScoreCounterPos"))
    , m_score(score)
{
}

void ScoreCounter::Draw()
{
    g_renderDevice.BindFont(kScoreFont);
    // The text is rebuilt from m_score on every Draw, so Add and Set show up on the next frame.
    g_renderDevice.PrintString(m_pos, std::to_string(m_score), 1.0f, kCentred, true);
}

// --- CursorReadout -------------------------------------------------------------

CursorReadout::CursorReadout(const Point& pos)
    : m_pos(pos)
    , m_enabled(gameInfo.IsDebugMode())
{
}

void CursorReadout::Draw()
{
    // m_enabled is read from debug mode only once, in the constructor, so changing the mode later
    // neither shows nor hides an existing readout.
    if (!m_enabled) {
        return;
    }
    const Point cursor = Core::CursorPos();
    g_renderDevice.BindFont(kScoreFont);
    g_renderDevice.PrintString(m_pos, std::to_string(cursor.x) + ", " + std::to_string(cursor.y), 1.0f, kLeftAligned, false);
}
