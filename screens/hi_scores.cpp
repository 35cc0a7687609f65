/*
 * Shows the high-score table, fading in one row per place from the game state's list while a
 * particle effect glides down the screen. Messages drive the widget: Start rebuilds the rows and
 * restarts the timers, Clear empties them and kills the effects, and Finish shows every row at
 * once. Update raises each row's appear value, and Draw fades in each row whose value is at least
 * 0. Mouse input reaches the Ok button only while rows exist, so the button works between Start
 * and Clear.
 */
#include "screens/hi_scores.h"

#include "effects/particle_effect.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/controls/control_services.h"
#include "gui/controls/hand_button.h"
#include "gui/layer_services.h"
#include "gui/text_table.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kRowSpeed = 1.4f;
constexpr float kGlideSpeed = 0.57f;
constexpr float kGlideTop = 420.0f;
constexpr float kGlideBottom = 150.0f;
constexpr float kHiScoresHalfPi = 1.5707963f;
// The height between two rows' lines.
constexpr float kRowPitch = 30.0f;

} // namespace

HiScores::HiScores(const std::string& name, const tinyxml2::XMLElement* element) : Widget(name)
{
    m_background = GUI::LookUpLayerTexture("#HiScoresBackGround");
    if (m_background != nullptr) {
        m_background->SetFilter(kLinearFilter);
    }
    std::string titleId = "HiScores";
    // The title text id defaults to "HiScores", and an optional Text child can replace it with its
    // name attribute and set the title's position.
    if (const tinyxml2::XMLElement* text = element != nullptr ? element->FirstChildElement("Text") : nullptr) {
        ReadXmlString(text, "name", titleId);
        if (const tinyxml2::XMLElement* position = text->FirstChildElement("position")) {
            m_titlePos.ReadXml(position);
        }
    }
    m_title = TextTable::GetText(titleId);
    m_cycleWord = TextTable::GetText("Cycle");
    m_buttons.Add(new HandButtonSimple("Ok", this, 402, 90, GUI::LookUpLayerTexture("#HiScoresOkNormal"),
        GUI::LookUpLayerTexture("#HiScoresOkActive"), GUI::LookUpLayerTexture("#HiScoresOkPressed"), nullptr));
}

HiScores::~HiScores()
{
    m_group.Destroy();
}

HiScoreRow HiScores::MakeRow(int place, const HiScoresElem& entry)
{
    HiScoreRow row;
    // Rows move 30 units further up with each place: place 1 sits at y = 310 and place 3 at y =
    // 250.
    row.pos = Point(40, 310 - static_cast<int>(kRowPitch) * (place - 1));
    // The negative start staggers the fade-ins: place 1 begins at −0.5, so it becomes visible
    // after 0.5 / 1.4 ≈ 0.36 s, while place 3 begins at −1.0 and appears after about 0.71 s.
    row.appear = -0.5f - 0.25f * static_cast<float>(place - 1);
    row.name = entry.name;
    // A stage outside 1..7 is shown as the first country, and the round is shown as at least 1.
    const int stage = entry.stage >= 1 && entry.stage <= 7 ? entry.stage : 1;
    row.progress = TextTable::GetText("Country" + ToString(stage)) + " - " + TextTable::GetText("Round") + " "
        + ToString(std::max(1, entry.round));
    row.cycle = ToString(entry.cycle);
    row.score = ToString(entry.score);
    return row;
}

void HiScores::Start()
{
    m_rows.clear();
    for (int place = 1; place <= kRows; ++place) {
        // Places past the table are not asked for: the game state's lookup
        // reports them as missing.
        if (static_cast<size_t>(place) <= gameInfo.hiScores.size()) {
            m_rows.push_back(MakeRow(place, gameInfo.getHiScoresLine(place)));
        } else {
            // Missing places still get a row, so their place number fades in, but the empty flag
            // hides the rest of the row's text.
            HiScoreRow row = MakeRow(place, HiScoresElem());
            row.empty = true;
            m_rows.push_back(row);
        }
    }
    m_finished = false;
    // The glide effect starts 0.25 / 0.57 ≈ 0.44 s after Start.
    m_effectTime = -0.25f;
    GUI::PlayControlSample("HighScores");
}

void HiScores::AcceptMessage(const Message& message)
{
    const std::string& publisher = message.getPublisher();
    // Clear also drops the glide handle. With no rows left, Draw shows no rows and the mouse
    // handlers ignore input.
    if (publisher == "Start") {
        Start();
    } else if (publisher == "Clear") {
        m_rows.clear();
        m_group.KillAll();
        m_glide = ParticleEffectHandle();
    } else if (publisher == "Finish") {
        ShowAll();
    }
}

void HiScores::ShowAll()
{
    for (HiScoreRow& row : m_rows) {
        row.appear = 2.0f;
    }
    m_finished = true;
}

bool HiScores::MouseDown(const Point& p)
{
    if (!m_rows.empty()) {
        m_buttons.MouseDown(p);
    }
    return false;
}

void HiScores::MouseUp(const Point& p)
{
    if (!m_rows.empty()) {
        m_buttons.MouseUp(p);
    }
}

void HiScores::MouseMove(const Point& p)
{
    if (!m_rows.empty()) {
        m_buttons.MouseMove(p);
    }
}

void HiScores::Update(float dt)
{
    m_buttons.Update(dt);
    if (m_finished) {
        return;
    }
    bool all = true;
    for (HiScoreRow& row : m_rows) {
        // While any row is still below 1 this tick, the table is not finished. Rows that are
        // already full keep counting up by dt, capped at 2.
        if (row.appear < 1.0f) {
            row.appear += kRowSpeed * dt;
            all = false;
        } else {
            row.appear = std::min(2.0f, row.appear + dt);
        }
    }
    m_effectTime += kGlideSpeed * dt;
    // Between 0 and 1 the effect moves linearly from y 420 to y 150; for example, at 0.5 it sits
    // at 285. Past 1 it is finished and its handle dropped.
    if (m_effectTime > 0.0f && m_effectTime <= 1.0f) {
        if (!m_glide.IsRunning()) {
            m_glide = Core::effectObserver.CreateEffect(&m_group, "HiScores");
            if (ParticleEffect* effect = m_glide.Get()) {
                effect->posX = 400.0f;
                effect->posY = 440.0f;
                effect->Reset();
            }
        }
        if (ParticleEffect* effect = m_glide.Get()) {
            effect->posY = kGlideTop + (kGlideBottom - kGlideTop) * m_effectTime;
        }
    } else if (m_effectTime > 1.0f && m_glide.IsRunning()) {
        if (ParticleEffect* effect = m_glide.Get()) {
            effect->Finish();
        }
        m_glide = ParticleEffectHandle();
    }
    // Once finished, Update returns early, so from then on neither the rows nor the glide effect
    // advance.
    if (all) {
        ShowAll();
    }
}

void HiScores::Draw()
{
    RenderDevice& device = g_renderDevice;
    device.PushColor(GetColor());
    if (m_background != nullptr) {
        m_background->Bind();
        // Centres the background on the point (400, 300).
        m_background->Draw(
            Point(400 - m_background->GetPictureWidth() / 2, 300 - m_background->GetPictureHeight() / 2));
    }
    device.BindFont("NamePanel");
    device.PrintString(m_titlePos, m_title, 1.0f, 2, false);
    m_buttons.Draw(Point(0, 0), 1.0f);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].appear >= 0.0f) {
            DrawRow(static_cast<int>(i) + 1, m_rows[i]);
        }
    }
    // The group is drawn after the rows, so its particles appear on top of the text.
    m_group.DrawAll();
    device.PopColor();
}

void HiScores::DrawRow(int place, const HiScoreRow& row) const
{
    RenderDevice& device = g_renderDevice;
    // The alpha eases in along a quarter cosine: an appear value of 0 gives 0, 0.5 gives 1 − 0.707
    // ≈ 0.29, and 1 or more gives full opacity.
    device.PushAlpha(1.0f - std::cos(kHiScoresHalfPi * std::min(row.appear, 1.0f)));
    device.PushMatrix();
    device.Translate(88.0f, 110.0f, 0.0f);
    const Point& p = row.pos;
    device.BindFont(kPlaceFont);
    device.PrintString(p + Point(kPlaceColumn, 0), ToString(place), 1.0f, 2, false);
    if (!row.empty) {
        // Each text whole at its full size: how long a name may be is the
        // content's matter (the new-player box's limit and the font).
        device.BindFont(kNameFont);
        device.PrintString(p + Point(kNameColumn, -3), row.name, 1.0f, 2, false);
        device.BindFont("TextInPanel17");
        device.PrintString(p + Point(kProgressColumn, 0), row.progress, 1.0f, 2, false);
        device.PrintString(p + Point(kCycleColumn, 0), m_cycleWord + " " + row.cycle, 1.0f, 2, false);
        device.BindFont("HiScore");
        device.PrintString(p + Point(kScoreColumn, -3), row.score, 1.0f, 2, false);
    }
    device.PopMatrix();
    device.PopAlpha();
}
