/*
 * Shows the end-of-level statistics window: result lines that land one after another with a drop,
 * a glow and a particle burst, a tip whose items burn in, and an OK button that appears once the
 * tip is done. "SetLevelType" or "SetBonusLevel" picks the type, and "SetLevelType" also sets the
 * window picture and layout. "Start" reads the results from gameInfo, builds the lines through
 * BuildStatLines and prepares the tip. Update then advances the tip, each line's stages and the
 * window's pulse, and Draw renders them under that pulse. A click or some keys skip the animation
 * by running Update in large steps; once it has finished, those keys post OK's "press".
 */
#include "screens/game_statistics.h"

#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"
#include "gui/controls/control_services.h"
#include "gui/controls/hand_button.h"
#include "gui/layer_services.h"
#include "gui/message_manager.h"
#include "gui/text_table.h"
#include "state/game_info.h"
#include "state/ispy_stat.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace {

const char kStatisticsError[] = "Statistics error";
const char kOkButton[] = "Ok";
// At most this many tip lines show; PrepareTip fills the items "Tip1" up to "Tip6" and deactivates
// the rest.
constexpr int kTipItems = 6;
constexpr float kStatisticsPi = 3.14159265f;
// The window's centre once a level has said its type.
const Point kLevelCentre(515, 300);

// Looks up a layer picture and, when found, sets linear filtering so it stays smooth while the
// pulse scales the window; a null result is passed on, and callers check it before drawing.
RectangleTexture* StatisticsPicture(const std::string& id)
{
    RectangleTexture* picture = GUI::LookUpLayerTexture(id);
    if (picture != nullptr) {
        picture->SetFilter(kLinearFilter);
    }
    return picture;
}

// The picture with its middle on the point.
void DrawCentred(const RectangleTexture& picture, int x, int y)
{
    // Example: a 200 by 100 picture centred on (0, 0) is drawn from (-100, -50).
    picture.Bind();
    picture.Draw(Point(x - picture.GetPictureWidth() / 2, y - picture.GetPictureHeight() / 2));
}

} // namespace

GameStatistics::GameStatistics(const std::string& name, const tinyxml2::XMLElement* element) : Widget(name)
{
    const tinyxml2::XMLElement* constants = element != nullptr ? element->FirstChildElement("Constants") : nullptr;
    // The reads stop at the first missing attribute, so values read before it are kept and the
    // rest keep their defaults.
    if (constants != nullptr) {
        if (!ReadXmlInt(constants, "staticText", m_captionX) || !ReadXmlInt(constants, "number", m_valueX)
            || !ReadXmlInt(constants, "yCaption", m_yCaption)) {
            LogError(kStatisticsError, name + ": \"Constants\" lacks \"staticText\", \"number\" or \"yCaption\"");
        }
    }
    m_title = TextTable::GetText("Statistics");
    m_tipHeading = TextTable::GetText("Tip");
    m_window = StatisticsPicture("#WINDOW_STAT7");
    m_plate = GUI::LookUpLayerTexture("#UnderButton");
    m_icons = GUI::LookUpLayerTexture("#squares_texture");
    m_coin = GUI::LookUpLayerTexture("#Match3Coin");
    // The button is handed to m_buttons by release(); m_ok stays as a plain pointer for moving it
    // and asking its visibility. It is placed at m_okPos as it stands now, and SetLevelType moves
    // it later.
    auto ok = std::make_unique<HandButtonSimple>(kOkButton, this, m_okPos.x, m_okPos.y,
        GUI::LookUpLayerTexture("#OptionsOkNormal"), GUI::LookUpLayerTexture("#OptionsOkActive"),
        GUI::LookUpLayerTexture("#OptionsOkPressed"), nullptr);
    m_ok = ok.get();
    m_buttons.Add(ok.release());
    m_buttons.Hide(kOkButton);

    tinyxml2::XMLDocument document;
    std::string error;
    const tinyxml2::XMLElement* text = nullptr;
    // A failed load or a missing "Text" still reaches m_tip.Load, as null; the loader's error text
    // is appended only when it filled one in.
    if (LoadXmlFile(document, "TextWithEffects.xml", error) && document.RootElement() != nullptr) {
        text = document.RootElement()->FirstChildElement("Text");
    }
    if (text == nullptr) {
        LogError(kStatisticsError, "TextWithEffects.xml has no \"Text\": the statistics show no tip" + (error.empty() ? "" : ": " + error));
    }
    m_tip.Load(text);
    m_tip.SetOwner(&m_tipGroup);
    SetRect(Rect(500, 300, 0, 0));
    setInitPosition();
}

GameStatistics::~GameStatistics()
{
    // Both effect groups are destroyed here: the line bursts live in m_bursts, and the tip draws
    // its effects through m_tipGroup.
    m_bursts.Destroy();
    m_tipGroup.Destroy();
}

bool GameStatistics::IsOkShown() const
{
    return m_ok->IsVisible();
}

void GameStatistics::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    if (publisher == "SetBonusLevel") {
        // A positive parameter means the bonus match-3 level, and zero or less means plain
        // match-3. Only the type changes here: the window picture and layout stay as SetLevelType
        // last set them.
        m_type = message.getIntegerParam() > 0 ? StatBonusMatch3 : StatMatch3;
    } else if (publisher == "SetLevelType") {
        SetLevelType(message.getData());
    } else if (publisher == "InitView") {
        m_buttons.Hide(kOkButton);
    } else if (publisher == "Start") {
        Start();
    } else if (publisher == "KeyPress") {
        // Two keys step m_remarkAngle by 10 in opposite directions. Start passes it to
        // BuildStatLines, so the change shows from the next "Start". Two other keys call Skip.
        const std::string key = message.getData();
        if (key == "-40") {
            m_remarkAngle -= 10.0f;
        } else if (key == "-38") {
            m_remarkAngle += 10.0f;
        } else if (key == "-27" || key == "-13") {
            Skip(true);
        }
    }
}

void GameStatistics::SetLevelType(const std::string& kind)
{
    // An unknown kind keeps the previous type, but the layout below is still applied for it.
    if (kind == "TYPE_MATCH3") {
        m_type = StatMatch3;
    } else if (kind == "TYPE_QIR_MATCH3") {
        m_type = StatSecondCampaign;
    } else if (kind == "TYPE_ISPY") {
        m_type = StatHiddenObject;
    } else if (kind == "TYPE_BONUS_QUEST") {
        m_type = StatBonusQuest;
    }
    // Only the second campaign has its own picture and layout; every other type uses the standard
    // window, whose title height comes from "yCaption".
    const bool second = m_type == StatSecondCampaign;
    m_window = StatisticsPicture(second ? "#WINDOW_STAT_BONUS" : "#WINDOW_STAT7");
    m_titlePos = second ? Point(0, 105) : Point(0, m_yCaption);
    m_tipPos = second ? Point(0, -49) : Point(0, -94);
    m_okPos = second ? Point(0, -150) : Point(0, -222);
    m_ok->SetPosition(m_okPos);
    // m_centre also places the bursts in UpdateLines.
    m_centre = kLevelCentre;
}

StatSource GameStatistics::ReadSource() const
{
    // Gathers everything BuildStatLines needs from gameInfo. Hidden-object and bonus-quest levels
    // add the player's accuracy figures and placed artefacts, and the second campaign adds its
    // per-level columns by name.
    StatSource source;
    source.tiles = gameInfo.getTiles();
    source.matches = gameInfo.getNumMatches();
    source.pieces = gameInfo.getPieces();
    source.levelTime = gameInfo.getLevelTime();
    source.timeBonus = gameInfo.getTimeBonus();
    source.score = gameInfo.getScore();
    source.lastScore = gameInfo.getLastScore();
    if (m_type == StatHiddenObject || m_type == StatBonusQuest) {
        const ISpyStat& stat = gameInfo.GetPlayerStat();
        source.hiddenObjectTime = stat.levelTime;
        source.accuracy = stat.GetAccuracy();
        source.accuracyBonus = stat.GetAccuracyBonus();
        source.outstandingAccuracy = stat.IsAccuracyOutstanding();
        source.outstandingText = TextTable::GetText("OutstandingAccuracy");
        source.artefactsPlaced = gameInfo.levelResultValue;
    }
    if (m_type == StatSecondCampaign) {
        for (const char* column : { "scoreBonus", "levelBonus", "levelMoney", "gL", "gB", "gS", "gT", "gC" }) {
            source.levelRow[column] = gameInfo.GetLevelStatValue(column);
        }
    }
    return source;
}

void GameStatistics::Start()
{
    // The scripts open the window in a later frame, on "ShowStatistics":
    // pictures of it the device let go are read back meanwhile.
    for (const RectangleTexture* picture : { m_window, m_plate, m_icons, m_coin }) {
        if (picture != nullptr) {
            picture->ReadAhead();
        }
    }
    // Everything is reset, so a repeated "Start" replays the whole animation with OK hidden again.
    m_effectsOn = true;
    m_finished = false;
    m_buttons.Hide(kOkButton);
    // The remark angle is read into the lines at this moment.
    m_lines = BuildStatLines(m_type, ReadSource(), m_captionX, m_valueX, m_remarkAngle);
    for (const StatLine& line : m_lines) {
        // A missing caption is reported through m_missingTexts under its id; Draw just skips that
        // caption.
        if (TextTable::GetFormattedText(line.captionId) == nullptr) {
            m_missingTexts.Error(line.captionId, kStatisticsError,
                "the text table has no caption \"" + line.captionId + "\"; it stays empty");
        }
    }
    // Pulse at rest: a value of 1 gives no shift or shrink in Draw, and an empty curve keeps
    // Update returning 1.
    m_pulse = 1.0f;
    m_pulseTime = 0.0f;
    m_pulseSpeed = 0.0f;
    m_pulseCurve.clear();
    PrepareTip();
}

// Fills the tip's effect items from the text table entry "Tip<n>", where n is the level ordinal,
// plus one on a bonus quest.
void GameStatistics::PrepareTip()
{
    std::map<std::string, EffectText>& items = m_tip.GetLines();
    int count = 0;
    const RichText* tip = nullptr;
    // The second campaign's window runs no tip: its items stay hidden, and
    // an empty tip counts as finished so that OK shows.
    if (m_type != StatSecondCampaign) {
        // Example: level ordinal 4 on a bonus quest reads "Tip5".
        const int ordinal = gameInfo.GetLevelOrdinal() + (m_type == StatBonusQuest ? 1 : 0);
        const std::string tipId = "Tip" + std::to_string(ordinal);
        tip = TextTable::GetFormattedText(tipId);
        if (tip == nullptr) {
            m_missingTexts.Error(tipId, kStatisticsError, "the text table has no tip \"" + tipId + "\"; none burns in");
        }
        count = tip != nullptr ? static_cast<int>(std::min<size_t>(tip->GetLines().size(), kTipItems)) : 0;
        // The caption rises 4 per line of the whole tip, not just the shown lines; items sit 25
        // under the caption and 15 apart. Example: a 3-line tip with m_tipPos.y of -94 puts the
        // caption at 219 + 12 - 94 = 137 and the items at 112, 97 and 82.
        const int y0 = 219 + 4 * (tip != nullptr ? static_cast<int>(tip->GetLines().size()) : 0) + m_tipPos.y;
        items["TipCaption"].y = static_cast<float>(y0);
        for (int i = 1; i <= kTipItems; ++i) {
            EffectText& item = items["Tip" + std::to_string(i)];
            // Items past count are deactivated, so lines from an earlier, longer tip do not
            // linger.
            item.active = i <= count;
            if (i <= count) {
                item.SetText(tip->GetLineText(static_cast<size_t>(i - 1)));
                item.y = static_cast<float>(y0 - 25 - 15 * (i - 1));
                item.time = 0.0f;
            }
        }
    } else {
        for (auto& item : items) {
            item.second.active = false;
        }
    }
    m_tip.Reset();
    if (m_type == StatSecondCampaign) {
        m_tip.FinishAll();
    }
}

// The tip advances first, so OK can show in the same frame the tip finishes. m_finished makes that
// happen once, and Skip and Draw read it too.
void GameStatistics::Update(float dt)
{
    if (m_type != StatSecondCampaign) {
        m_tip.Update(dt);
    }
    if ((m_tip.IsAllDone() || m_type == StatSecondCampaign) && !m_finished) {
        m_buttons.Show(kOkButton);
        m_finished = true;
    }
    m_buttons.Update(dt);
    UpdateLines(dt);
    m_pulseTime += m_pulseSpeed * dt;
    // The pulse plays once per landing: its time climbs at m_pulseSpeed and stops at 0 with speed
    // 0 on reaching 1. Example: a line with speed 2 gives a pulse speed of 4, so the dip lasts
    // 0.25 of dt's units.
    if (m_pulseTime >= 1.0f) {
        m_pulseTime = 0.0f;
        m_pulseSpeed = 0.0f;
    }
    m_pulse = m_pulseCurve.getKeyCount() > 0 ? m_pulseCurve.getGlobalFrame(m_pulseTime) : 1.0f;
}

// Each line goes through stages. Stage 0 waits out its delay, then grows appear to 1. Stage 1
// raises glow to 1. Stage 2 is reached only by the total line, which then counts doneTime for its
// flicker in DrawValue; the other lines rest in stage 1 at full glow.
void GameStatistics::UpdateLines(float dt)
{
    for (StatLine& line : m_lines) {
        if (line.stage == 0) {
            if (line.delay > 0.0f) {
                line.delay -= dt;
            }
            if (line.delay <= 0.0f && line.appear < 1.0f) {
                line.appear += line.speed * dt;
                if (line.appear >= 1.0f) {
                    line.appear = 1.0f;
                    line.stage = 1;
                    // A landing starts the window pulse as a dip curve 1, 1-bump, 1-bump/2, 1
                    // played at twice the line's speed; each landing replaces the pulse before it.
                    m_pulseTime = 0.0f;
                    m_pulseSpeed = 2.0f * line.speed;
                    m_pulseCurve.clear();
                    for (const float value : { 1.0f, 1.0f - line.bumpAmount, 1.0f - line.bumpAmount / 2.0f, 1.0f }) {
                        m_pulseCurve.addKey(value);
                    }
                    m_pulseCurve.CalculateGradient(false);
                    // Steps of 1 or more come from Skip's large updates, so skipped lines land
                    // silently.
                    if (dt < 1.0f) {
                        GUI::PlayControlSample(line.sound);
                    }
                }
            }
            // The burst fires once, in the frame its own timer reaches 1. With m_effectsOn cleared
            // by Skip, no new bursts fire. It is placed at the value's spot from the centre, moved
            // by -7 and +8.
            if (line.delay <= 0.0f && m_effectsOn && !line.burst.empty() && line.burstTimer < 1.0f) {
                line.burstTimer += line.speed * dt;
                if (line.burstTimer >= 1.0f) {
                    const ParticleEffectHandle burst = Core::effectObserver.CreateEffect(&m_bursts, line.burst);
                    if (ParticleEffect* effect = burst.Get()) {
                        effect->posX = static_cast<float>(m_centre.x) + line.valuePos.x - 7.0f;
                        effect->posY = static_cast<float>(m_centre.y) + line.valuePos.y + 8.0f;
                        effect->Reset();
                    }
                }
            }
        } else if (line.stage == 1) {
            line.glow += line.glowSpeed * dt;
            if (line.glow > 1.0f) {
                line.glow = 1.0f;
                if (line.isTotal) {
                    line.doneTime = 0.0f;
                    line.stage = 2;
                }
            }
        } else {
            line.doneTime += dt;
        }
    }
}

void GameStatistics::Skip(bool fromKeyboard)
{
    // Once finished, a keyboard skip presses OK by message, while a mouse skip leaves the press to
    // the buttons in MouseDown. Otherwise ten updates of 10 each, with bursts off, run the
    // animation to its end.
    if (m_finished) {
        if (fromKeyboard) {
            Core::MessageManager.putMessage(Message(kOkButton, "press"));
        }
        return;
    }
    m_effectsOn = false;
    // Enough to land every line; the tip's items finish with them.
    for (int i = 0; i < 10; ++i) {
        Update(10.0f);
    }
}

bool GameStatistics::MouseDown(const Point& p)
{
    // The click is always consumed. The skip runs first, and then the buttons get the same press.
    Skip(false);
    m_buttons.MouseDown(p);
    return true;
}

void GameStatistics::MouseUp(const Point& p)
{
    m_buttons.MouseUp(p);
}

void GameStatistics::MouseMove(const Point& p)
{
    m_buttons.MouseMove(p);
}

void GameStatistics::PrintValue(const StatLine& line)
{
    // Prints at the origin; callers set the place, scale and alpha on the device first.
    g_renderDevice.PrintString(0, 0, line.value, 1.0f, 2, true);
}

void GameStatistics::DrawValue(const StatLine& line)
{
    RenderDevice& device = g_renderDevice;
    // s falls from 1 + dropScale to 1 as appear goes from 0 to 1 (the cosine of 0 up to a quarter
    // turn), and k is the excess that drives the shift and swing. Example: dropScale 1 and appear
    // 0 give s = 2 and k = 1, a shift of (-4, +4) and a rotation of the full swing.
    const float s = line.dropScale * std::cos(line.appear * kStatisticsPi / 2.0f) + 1.0f;
    const float k = s - 1.0f;
    if (m_type == StatSecondCampaign && line.stage > 0 && !line.iconRow && m_coin != nullptr) {
        // Drawing does not bind: without this the coin shows whatever
        // picture was bound last.
        m_coin->Bind();
        m_coin->Draw(Point(25, static_cast<int>(line.valuePos.y) + 4 - m_coin->GetPictureHeight() / 2));
    }
    device.PushMatrix();
    device.Translate(line.valuePos.x - 4.0f * k, line.valuePos.y + 4.0f * k, 0.0f);
    device.Rotate(0.0f, 0.0f, 1.0f, line.swing * k);
    device.ScaleUniform(s);
    device.BindFont(line.font);
    if (line.iconRow) {
        // Icons fade in over the second half of appear: appear 0.75 gives alpha 0.5.
        device.PushAlpha(std::clamp(2.0f * line.appear - 1.0f, 0.0f, 1.0f));
        int count = 0;
        for (const int n : line.iconCounts) {
            count += n;
        }
        if (count == 0 || m_icons == nullptr) {
            device.PrintString(0, 0, "-", 1.0f, 2, true);
        } else {
            // The row is centred: x starts at half its width and steps 15 left per icon, drawing
            // kinds 3 down to 0 from atlas cells 17 down to 14. Example: 3 icons sit at 15, 0 and
            // -15.
            float x = (15.0f * count - 15.0f) / 2.0f;
            m_icons->Bind();
            for (int kind = 3; kind >= 0; --kind) {
                for (int n = 0; n < line.iconCounts[kind]; ++n) {
                    const UVRect uv = AtlasCellUV(14 + kind);
                    device.PushMatrix();
                    device.Translate(x, 0.0f, 0.0f);
                    device.DrawTexturedRectUV(Rect(-13, -13, 26, 26), uv);
                    device.PopMatrix();
                    x -= 15.0f;
                }
            }
        }
        device.PopAlpha();
    } else {
        device.PushAlpha(line.appear);
        PrintValue(line);
        device.PopAlpha();
    }
    if (line.stage == 1) {
        // An additive copy swells and lifts with a half sine of glow, peaking at glow 0.5. The
        // total line keeps at least half its glow as alpha, so it ends at 0.5, the same alpha at
        // which stage 2 starts.
        const float wave = std::sin(line.glow * kStatisticsPi);
        device.SetBlendMode(kAdditiveBlending);
        device.PushAlpha(line.isTotal ? std::max(wave, line.glow * 0.5f) : wave);
        device.PushMatrix();
        device.Translate(0.0f, -16.0f * 0.1f * wave, 0.0f);
        device.Scale(1.0f + 0.1f * wave, 1.0f + 0.2f * wave, 1.0f);
        PrintValue(line);
        device.PopMatrix();
        device.PopAlpha();
        device.SetBlendMode(kNormalBlending);
    } else if (line.stage == 2) {
        const float t = line.doneTime;
        device.SetBlendMode(kAdditiveBlending);
        // Three cosines at unrelated rates give an irregular flicker between 0.5 and 1: each 1 -
        // cos term runs from 0 to 2, so their sum runs from 0 to 6, which is divided by 6.
        device.PushAlpha(0.5f + 0.5f * ((1.0f - std::cos(t)) + (1.0f - std::cos(1.5f * t)) + (1.0f - std::cos(2.13f * t))) / 6.0f);
        PrintValue(line);
        device.PopAlpha();
        device.SetBlendMode(kNormalBlending);
    }
    device.PopMatrix();
}

void GameStatistics::Draw()
{
    RenderDevice& device = g_renderDevice;
    // As p dips below 1, the shadow copy (offset +8p, -8p) and the window (offset -8p, +8p) close
    // in on the centre and shrink, the shadow by 0.08 against the window's 0.05.
    const float p = m_pulse;
    const float cx = static_cast<float>(m_centre.x);
    const float cy = static_cast<float>(m_centre.y);
    device.SetMatrixMode(RenderDevice::World);
    if (m_window != nullptr) {
        device.PushMatrix();
        device.Translate(cx + 8.0f * p, cy - 8.0f * p, 0.0f);
        device.ScaleUniform(1.0f - (1.0f - p) * 0.08f);
        device.PushColor(Color(0, 0, 0, static_cast<uint8_t>(LerpClampedInt(255, 80, p))));
        DrawCentred(*m_window, 0, 0);
        device.PopColor();
        device.PopMatrix();
    }
    device.PushMatrix();
    device.Translate(cx - 8.0f * p, cy + 8.0f * p, 0.0f);
    device.ScaleUniform(1.0f - (1.0f - p) * 0.05f);
    if (m_window != nullptr) {
        DrawCentred(*m_window, 0, 0);
    }
    device.BindFont("NamePanel");
    if (m_type != StatSecondCampaign) {
        device.PrintString(m_titlePos, m_title, 0.8f, 2, false);
        device.BindFont("ActiveFont");
        device.PrintString(m_tipPos, m_tipHeading, 1.0f, 2, false);
    } else {
        device.PrintString(m_titlePos, m_title, 0.7f, 2, false);
    }
    for (const StatLine& line : m_lines) {
        if (const RichText* caption = TextTable::GetFormattedText(line.captionId)) {
            device.PrintLines(line.captionPos, caption->GetLines(), 1, 0);
        }
    }
    // The plate under OK shows once the animation has finished, except in the second campaign's
    // window.
    if (m_finished && m_type != StatSecondCampaign && m_plate != nullptr) {
        DrawCentred(*m_plate, 0, -245);
    }
    // OK takes its presses where it is seen: moved and scaled with the
    // window.
    m_buttons.Draw(Point(static_cast<int>(std::lround(cx - 8.0f * p)), static_cast<int>(std::lround(cy + 8.0f * p))),
        1.0f - (1.0f - p) * 0.05f);
    // Landed lines draw inside the pulsing window's transform; lines still dropping use the rest
    // position (p = 1) below, so another line's landing pulse does not jolt them.
    for (const StatLine& line : m_lines) {
        if (line.stage > 0) {
            DrawValue(line);
        }
    }
    device.PopMatrix();
    device.PushMatrix();
    device.Translate(cx - 8.0f, cy + 8.0f, 0.0f);
    for (const StatLine& line : m_lines) {
        if (line.stage == 0) {
            DrawValue(line);
        }
    }
    device.PopMatrix();
    // The tip draws at a fixed offset from the centre, outside the pulse. The bursts draw last,
    // over everything, at the positions UpdateLines gave them.
    if (m_type != StatSecondCampaign) {
        device.PushMatrix();
        device.Translate(cx, cy - 230.0f, 0.0f);
        m_tipGroup.DrawAll();
        m_tip.DrawItems();
        device.PopMatrix();
    }
    m_bursts.DrawAll();
}
