/*
 * The list is run by messages. "Init" reads the box from the game state, builds one entry per
 * level and places the scroller so the highlighted row shows. "StartBorderEffect" starts the intro
 * scroll, the arrival of a new artefact or the store hint, and "Release" frees the artefacts' list
 * textures. Update advances the scroller and the animation held in m_highlighted, m_newTime and
 * m_glow, and repeats "Start level" once a row is chosen. Draw recomputes the hovered row from the
 * last pointer position, and the mouse handlers feed the scroller, arrows and slider, choosing a
 * level on release.
 */
#include "screens/level_list.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_picture.h"
#include "effects/particle_manager.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"
#include "engine/system/settings.h"
#include "gui/controls/control_services.h"
#include "gui/controls/hand_input.h"
#include "gui/layer_services.h"
#include "gui/message_manager.h"
#include "gui/text_table.h"
#include "screens/screens_layout.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace GUI {

namespace {

const char kLevelListError[] = "LevelList";
const char kLevelListSettingsFile[] = "LevelListSettings.xml";
const char kStoreTip[] = "TutorialStore";
constexpr float kLevelListPi = 3.14159265f;
// The picture of a completed level, at its own size, from this corner
// relative to the row's picture point.
const Point kPictureCorner(-40, -40);

// Looks a texture up among the layer's and, when it is found, switches it to linear filtering; a
// missing one stays null and each draw of it is skipped.
RectangleTexture* LevelListPicture(const std::string& id)
{
    RectangleTexture* picture = LookUpLayerTexture(id);
    if (picture != nullptr) {
        picture->SetFilter(::kLinearFilter);
    }
    return picture;
}

// Pictures are drawn as quads of their texture's size.
int QuadHeight(const RectangleTexture* picture) { return picture != nullptr ? picture->GetTextureHeight() : 0; }

// The track's picture lies at the foot of its texture, the rows that pad it
// to a power of two clear above it: the thumb keeps to the picture.
int TrackHeight(const RectangleTexture* track) { return track != nullptr ? track->GetPictureHeight() : 0; }

// The kinetic scroller counts up as the pointer goes down the screen, so a
// drag carries the rows with the pointer.
float ScrollCoordinate(const Point& p) { return static_cast<float>(-p.y); }

} // namespace

// The scroller, arrows and slider pictures are set up before the settings are read, so a missing
// or broken settings file still leaves a working list, with title scale 1 and no background items.
LevelsWidget::LevelsWidget(const std::string& name, const tinyxml2::XMLElement*)
    : Widget(name), m_scroller(kView, 250.0f, 8.0f)
{
    m_scroller.SetSpeedFactor(0.7f);
    m_burst = particleManager.FindEffect("StatBoom1");
    m_arrowUp = std::make_unique<ArrowButton>(Point(740, 532), LookUpLayerTexture("#arrow_up_normal"),
        LookUpLayerTexture("#arrow_up_active"), LookUpLayerTexture("#arrow_up_pressed"));
    m_arrowDown = std::make_unique<ArrowButton>(Point(740, 80), LookUpLayerTexture("#arrow_down_normal"),
        LookUpLayerTexture("#arrow_down_active"), LookUpLayerTexture("#arrow_down_pressed"));
    m_sliderTrack = LevelListPicture("#LevelsSliderSubstr");
    m_sliderThumb = LevelListPicture("#LevelsSlider");
    m_bgLine = LevelListPicture("#LevelsBgLine");
    m_lineBorder = LevelListPicture("#LevelsLineBorder");

    tinyxml2::XMLDocument document;
    std::string error;
    if (!LoadXmlFile(document, kLevelListSettingsFile, error) || document.RootElement() == nullptr) {
        LogError(kLevelListError, std::string(kLevelListSettingsFile) + " could not be read: titles at scale 1, no background: "
                + error);
        return;
    }
    const tinyxml2::XMLElement* params = document.RootElement()->FirstChildElement("Params");
    if (!ReadXmlFloat(params, "titleScale", m_titleScale)) {
        LogError(kLevelListError, std::string(kLevelListSettingsFile) + " gives no \"titleScale\" of \"Params\": 1 it is");
    }
    const tinyxml2::XMLElement* background = document.RootElement()->FirstChildElement("Background");
    // Items are kept in file order, which is the order Draw and Update run them in; an item whose
    // type the factory does not know is logged with its type attribute and skipped while the rest
    // still load.
    for (const tinyxml2::XMLElement* item = background != nullptr ? background->FirstChildElement("Item") : nullptr;
         item != nullptr; item = item->NextSiblingElement("Item")) {
        std::unique_ptr<Menu::BackgroundItem> made = Menu::CreateBackgroundItem(*item);
        if (made == nullptr) {
            const char* type = item->Attribute("type");
            LogError(kLevelListError, std::string(kLevelListSettingsFile) + ": an item of no known type \""
                    + (type != nullptr ? type : "") + "\"; skipped");
            continue;
        }
        m_items.push_back(std::move(made));
    }
}

LevelsWidget::~LevelsWidget() = default;

void LevelsWidget::ReadCompleted()
{
    // With no rows the game state is not asked and the count is 0.
    m_completed = m_rowCount > 0 ? gameInfo.GetBoxCompletedLevels(m_box) : 0;
}

bool LevelsWidget::IsDeveloper() const
{
    // An empty access code never matches, so without one no player counts as a developer and the
    // long-press completion in MouseUp stays off.
    const std::string& code = GetSettings().DebugAccessCode();
    return !code.empty() && gameInfo.getName() == code;
}

float LevelsWidget::RowY(int row) const
{
    // Rows stack downward from the top of the band: at scroller position 0, row 0 stands at 530 −
    // 90 = 440 and row 4 at 530 − 450 = 80, and a larger position lowers every row by the same
    // amount.
    return static_cast<float>(kView + 100) - m_scroller.GetPosition() - static_cast<float>(kRowSpacing * (row + 1));
}

bool LevelsWidget::IsPlayable(int row) const
{
    const float y = RowY(row);
    // Rows up to and including the completed count qualify, so with 3 levels completed rows 0 to 3
    // do: the done ones and the next. The row must also lie strictly between heights 30 and 480,
    // where RowAlpha keeps it opaque.
    return row >= 0 && row <= CompletedLevels() && row < m_rowCount && y > 30.0f && y < 480.0f;
}

int LevelsWidget::RowAt(const Point& p) const
{
    // Only the width of the background line takes clicks; without its texture the width is 0 and
    // no row is ever found.
    const int lineWidth = m_bgLine != nullptr ? m_bgLine->GetTextureWidth() : 0;
    const int x = p.x - kRowX;
    if (x <= 0 || x >= lineWidth) {
        return -1;
    }
    // This inverts RowY: row r spans heights RowY(r) to RowY(r) + 90, so at position 0 a pointer
    // at height 400 gives below 130 and row 1, whose RowY is 350. The negative test is needed
    // because integer division would fold heights just above row 0 into row 0.
    const int below = kView - p.y - Round(m_scroller.GetPosition()) + 100;
    if (below < 0) {
        return -1;
    }
    const int row = below / kRowSpacing;
    return row < m_rowCount ? row : -1;
}

float LevelsWidget::RowAlpha(float y) const
{
    // Rows fade linearly over 50 units at each edge: height 5 gives 0.5 and −20 gives 0; at the
    // top, 505 gives 0.5 and 530 gives 0.
    if (y < 30.0f) {
        return std::clamp((y + 20.0f) / 50.0f, 0.0f, 1.0f);
    }
    if (y > 480.0f) {
        return std::clamp((530.0f - y) / 50.0f, 0.0f, 1.0f);
    }
    return 1.0f;
}

Rect LevelsWidget::ThumbRect() const
{
    const int track = TrackHeight(m_sliderTrack);
    const int thumb = QuadHeight(m_sliderThumb);
    const float q = m_scroller.GetProgress(1.0f);
    const Point& slider = ScreensLayout::levelListSlider;
    // Progress 0 puts the thumb at the top of the track's picture and 1 at its foot, the thumb
    // kept inside: with a track of 300, a thumb of 40 and progress 0.5 the thumb's corner stands
    // 260 − 130 = 130 above the slider point.
    const float y = static_cast<float>(slider.y + track - thumb) - q * static_cast<float>(track - thumb);
    const int width = m_sliderThumb != nullptr ? m_sliderThumb->GetTextureWidth() : 0;
    return Rect(slider.x, static_cast<int>(y), width, thumb);
}

void LevelsWidget::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    if (publisher == "Init") {
        Init();
    } else if (publisher == "Release") {
        Release();
    } else if (publisher == "StartBorderEffect") {
        StartBorderEffect();
    }
}

void LevelsWidget::Init()
{
    m_box = gameInfo.getBonusStage();
    m_startRequested = false;
    m_rowCount = gameInfo.GetBonusBoxLevelCount(m_box);
    // The previous entries' list textures are released before the list is rebuilt, so they do not
    // stay loaded when "Init" comes without a "Release" between.
    for (Entry& entry : m_entries) {
        if (entry.artefact != nullptr) {
            entry.artefact->ReleaseListTextures();
        }
    }
    m_entries.clear();
    ReadCompleted();
    const int completed = CompletedLevels();
    // Boxes before the opening bonus box get no highlighted row. Otherwise the highlight is the
    // next playable row; when IsShowNewArtefact is false it is the last completed row, whose
    // picture then arrives, or for box 1 with nothing completed the intro runs. The flag is then
    // set, so this happens once.
    if (m_box < gameInfo.getOpeningBonusBox()) {
        m_highlighted = -1;
    } else {
        m_highlighted = completed;
        if (!gameInfo.IsShowNewArtefact()) {
            if (completed > 0) {
                m_highlighted = completed - 1;
            } else if (m_box == 1) {
                m_intro = true;
                m_introProgress = 1.0f;
            }
            gameInfo.SetShowNewArtefact(true);
        }
    }
    // For the next playable row the border glow rises from 0. For an arriving artefact the glow
    // starts full, and m_newTime at −5 keeps the picture's alpha (1.5 × m_newTime, clamped) at 0
    // until "StartBorderEffect" sets it to 0; at Update's half speed it would otherwise take 10
    // units of time to reach 0.
    if (m_highlighted == completed) {
        m_newTime = 0.0f;
        m_glow = 0.0f;
    } else {
        m_newTime = -5.0f;
        m_glow = 1.0f;
    }
    for (int level = 1; level <= m_rowCount; ++level) {
        Entry entry;
        entry.complete = gameInfo.IsBonusLevelComplete(m_box, level);
        const std::string id = gameInfo.GetBonusArtefactId(m_box, level);
        const int index = artefactCatalogue.FindIndex(id);
        // A level whose artefact the catalogue lacks still gets an entry, with no artefact and no
        // title, so the entries stay indexed by row.
        if (index < 0) {
            LogError(kLevelListError, "box " + std::to_string(m_box) + ", level " + std::to_string(level)
                    + ": the catalogue has no artefact \"" + id + "\"; its row stays empty");
        } else {
            entry.artefact = &artefactCatalogue.GetArtefactAt(index);
            entry.artefact->LoadListTextures();
            entry.title = TextTable::GetText(id + "-Desc");
        }
        m_entries.push_back(std::move(entry));
    }
    // The position brings the highlighted row into view: with row 3 highlighted it is 176 − 264 =
    // −88 and RowY(3) is 618 − 360 = 258. The intro starts at 264 − 88 × rows, which for 10 rows
    // puts the last row at 1146 − 900 = 246. Stop ends any motion left over.
    m_scroller.SetMin(m_rowCount * kRowStep);
    m_scroller.SetPosition(static_cast<float>(m_intro ? 264 - m_rowCount * kRowStep : 176 - m_highlighted * kRowStep));
    m_scroller.Stop();
}

void LevelsWidget::Release()
{
    for (Entry& entry : m_entries) {
        if (entry.artefact != nullptr) {
            entry.artefact->ReleaseListTextures();
        }
    }
    m_entries.clear();
    ReadCompleted();
    // For the opening box the highlight moves on to the next playable row; the hint is reset only
    // while it shows, and the intro is cut short.
    if (gameInfo.getOpeningBonusBox() == m_box) {
        m_highlighted = CompletedLevels();
    }
    if (!m_hint.IsHidden()) {
        m_hint.Reset();
    }
    m_intro = false;
}

void LevelsWidget::StartBorderEffect()
{
    if (m_intro) {
        // The intro restarts the scroller from rows × 88 + 100 and its own progress from 0.
        m_scroller.Reset(static_cast<float>(m_rowCount * kRowStep + 100));
        m_introProgress = 0.0f;
    } else if (m_highlighted != -1 && m_highlighted != CompletedLevels()) {
        m_newTime = 0.0f;
        m_burst.Reset();
        PlayControlSample("LevelListAppearArtefact");
    }
    // This check runs after either branch above, so the store tip can come up both after the intro
    // and without it, once box 1 has more than 2 completed levels and the tip is not suppressed.
    if (!m_hint.IsSuppressed(kStoreTip) && gameInfo.GetBoxCompletedLevels(1) > 2) {
        m_hint.SetTarget(FPoint(100.0f, 70.0f));
        m_hint.SetArrowAngle(0.0f);
        m_hint.ShowText(kStoreTip, true);
        m_hint.SetPosition(210.0f, 120.0f);
    }
}

void LevelsWidget::Update(float dt)
{
    for (auto& item : m_items) {
        item->Update(dt);
    }
    m_hint.Update(dt);
    // The completed count is re-read at every update, so CompletedLevels follows the game state;
    // during the intro the scroller runs at a third of the time.
    ReadCompleted();
    m_scroller.Update(m_intro ? dt / 3.0f : dt);
    if (m_intro && m_introProgress < 1.0f) {
        // At 0.33 per unit of dt the intro lasts about 3 units; when it ends, StartBorderEffect
        // runs with m_intro already false, so it takes the arrival and hint branches.
        m_introProgress += 0.33f * dt;
        if (m_introProgress >= 1.0f) {
            m_intro = false;
            StartBorderEffect();
        }
    }
    if (m_startRequested && m_hovered != -1) {
        // Again at every update while the choice stands: the scripts leave
        // the screen on the first.
        Core::MessageManager.putMessage(Message("Start level"));
    }
    if (!m_intro) {
        const int completed = CompletedLevels();
        // The border on the next playable row fades in over the first unit of m_newTime, then
        // pulses between 0.5 and 1: 0.75 − 0.25 cos πt gives 1 at t = 1 and 0.5 at t = 2.
        if (m_highlighted == completed) {
            m_newTime += dt;
            m_glow = std::clamp(m_newTime, 0.0f, 1.0f) * (0.75f - 0.25f * std::cos(kLevelListPi * m_newTime));
        } else {
            // During an arrival m_newTime runs at half speed: the picture is fully in at 2/3, and
            // the border on the arriving row stays full until 1 and falls to 0 by 1.5, since 1 −
            // sin(π × 0.5) = 0. The highlight then moves to the next playable row with its clock
            // back at 0, so that border rises from nothing.
            m_burst.Update(dt);
            m_newTime += 0.5f * dt;
            m_glow = 1.0f - std::sin(kLevelListPi * std::clamp(m_newTime - 1.0f, 0.0f, 0.5f));
            if (m_newTime >= 1.5f) {
                m_newTime = 0.0f;
                m_highlighted = completed;
            }
        }
    }
    // An arrow held steps the rows toward the end (down) or the start (up).
    m_scroller.SetScrollBackward(m_arrowHeld && m_downHeld);
    m_scroller.SetScrollForward(m_arrowHeld && !m_downHeld);
    if (!m_intro) {
        // The wheel is ignored during the intro and moves the scroller by half its delta in
        // integer division, so a delta of 240 moves it by 120.
        const int delta = TakeWheelDelta();
        if (delta != 0) {
            m_scroller.SetPosition(m_scroller.GetPosition() + static_cast<float>(delta / 2));
        }
    }
}

void LevelsWidget::DrawRows()
{
    RenderDevice& device = g_renderDevice;
    const int completed = CompletedLevels();
    // The four passes draw one layer for every row before the next layer: lines, then hover light
    // and border, then artefact pictures, then titles.
    for (int pass = 0; pass < 4; ++pass) {
        for (int row = 0; row < m_rowCount; ++row) {
            const float y = RowY(row);
            // Rows well outside the band are skipped; RowAlpha is already 0 below −20 and above
            // 530.
            if (y < -90.0f || y > 600.0f) {
                continue;
            }
            const int top = static_cast<int>(y);
            const bool playable = IsPlayable(row);
            const Entry& entry = m_entries[static_cast<size_t>(row)];
            device.PushAlpha(RowAlpha(y));
            switch (pass) {
            case 0:
                if (m_bgLine != nullptr) {
                    device.PushAlpha(RowAlpha(y));
                    m_bgLine->Bind();
                    m_bgLine->Draw(Point(kRowX, top));
                    device.PopAlpha();
                }
                break;
            case 1:
                // The hovered row is lit by drawing its line again additively at 0.3, and the
                // highlighted row gets the border at the current glow.
                if (row == m_hovered && m_bgLine != nullptr) {
                    device.SetBlendMode(kAdditiveBlending);
                    device.PushAlpha(0.3f);
                    m_bgLine->Bind();
                    m_bgLine->Draw(Point(kRowX, top));
                    device.PopAlpha();
                    device.SetBlendMode(kNormalBlending);
                }
                if (row == m_highlighted && m_lineBorder != nullptr) {
                    device.PushAlpha(m_glow);
                    m_lineBorder->Bind();
                    m_lineBorder->Draw(Point(kRowX, top));
                    device.PopAlpha();
                }
                break;
            case 2: {
                RectangleTexture* list = nullptr;
                if (entry.artefact != nullptr) {
                    list = row == m_hovered ? entry.artefact->GetListActiveTexture()
                                            : entry.artefact->GetListTexture();
                }
                if (list != nullptr) {
                    // Rows that are not playable, whether not yet reached or inside an edge fade,
                    // show their list picture at half alpha.
                    device.PushAlpha(playable ? 1.0f : 0.5f);
                    list->Bind();
                    list->Draw(Point(139, top + 12));
                    device.PopAlpha();
                }
                RectangleTexture* picture = entry.artefact != nullptr ? entry.artefact->GetFullTexture() : nullptr;
                if (picture != nullptr && entry.complete) {
                    // The artefact still arriving draws the burst first, under its picture, and
                    // fades in with 1.5 × m_newTime; every other completed row shows its picture
                    // fully.
                    const bool arriving = row == m_highlighted && m_highlighted != completed;
                    device.PushMatrix();
                    device.Translate(179.0f, y + 52.0f, 0.0f);
                    if (arriving) {
                        m_burst.Draw();
                    }
                    device.PushAlpha(arriving ? std::clamp(1.5f * m_newTime, 0.0f, 1.0f) : 1.0f);
                    picture->Bind();
                    picture->Draw(kPictureCorner);
                    device.PopAlpha();
                    device.PopMatrix();
                }
                break;
            }
            default:
                if (!entry.title.empty()) {
                    const Point at = Point(kRowX, top) + ScreensLayout::levelListTitleOffset;
                    device.BindFont("LevelListTitle");
                    device.PushAlpha(playable ? 1.0f : 0.5f);
                    device.PrintString(at, entry.title, m_titleScale, 0, true);
                    device.PopAlpha();
                    if (row == m_hovered) {
                        device.SetBlendMode(kAdditiveBlending);
                        device.PushAlpha(0.3f);
                        device.PrintString(at, entry.title, m_titleScale, 0, true);
                        device.PopAlpha();
                        device.SetBlendMode(kNormalBlending);
                    }
                }
                break;
            }
            device.PopAlpha();
        }
    }
}

void LevelsWidget::Draw()
{
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    for (auto& item : m_items) {
        item->Draw();
    }
    // The hovered row is recomputed each frame from the last pointer position and dropped unless
    // playable. It survives only while the scroller is held or a start is requested, so after a
    // choice the row stays marked and Update keeps posting "Start level".
    m_hovered = RowAt(m_lastMouse);
    if (m_hovered != -1 && !IsPlayable(m_hovered)) {
        m_hovered = -1;
    }
    if (m_hovered != -1 && m_scroller.IsHeld()) {
        ShowPressedCursor();
    }
    if (!m_scroller.IsHeld() && !m_startRequested) {
        m_hovered = -1;
    }
    DrawRows();
    m_hint.Draw(0.0f);
    const Point& slider = ScreensLayout::levelListSlider;
    if (m_sliderTrack != nullptr) {
        m_sliderTrack->Bind();
        m_sliderTrack->Draw(slider);
    }
    if (m_sliderThumb != nullptr) {
        const Rect thumb = ThumbRect();
        m_sliderThumb->Bind();
        device.DrawTexturedRect(Rect(thumb.x, thumb.y, thumb.width - 2, thumb.height), 0.0f, 0.99f, 0.0f, 0.999f);
    }
    m_arrowUp->Draw();
    m_arrowDown->Draw();
}

bool LevelsWidget::MouseDown(const Point& p)
{
    // During the intro every press is ignored; MouseDown returns false in each case.
    if (m_intro) {
        return false;
    }
    // While the hint shows, presses go only to it and neither the scroller nor the arrows see
    // them.
    if (m_hint.IsHidden()) {
        // The down arrow steps the rows toward the end, the up arrow toward
        // the start, while held (Update keeps the scroller's flags).
        if (m_arrowDown->MouseDown(p)) {
            m_arrowHeld = true;
            m_downHeld = true;
        } else if (m_arrowUp->MouseDown(p)) {
            m_arrowHeld = true;
            m_downHeld = false;
        } else if (m_sliderThumb != nullptr && ThumbRect().Contains(p)) {
            m_arrowHeld = false;
            m_sliderDragged = true;
            ShowPressedCursor();
        }
        // The scroller hears of every press, including one on an arrow or the thumb.
        m_scroller.OnMouseDown(ScrollCoordinate(p));
    } else {
        m_hint.OnClick(p);
    }
    // m_lastMouse feeds both the hover test in Draw and the slider step in MouseMove.
    m_lastMouse = p;
    return false;
}

void LevelsWidget::MouseMove(const Point& p)
{
    // A thumb drag moves the scroller by the pointer's step scaled to the track: with range 880, a
    // track of 300, factor 0.6 and the pointer 30 lower, the position grows by 880 × 30 × 0.6 /
    // 300 = 52.8. Box 1 uses 0.01. The track counts as at least 1 so a missing picture does not
    // divide by zero.
    if (m_sliderDragged) {
        m_scroller.OnMouseMove(ScrollCoordinate(p));
        const int track = std::max(TrackHeight(m_sliderTrack), 1);
        const float f = m_box == 1 ? 0.01f : 0.6f;
        m_scroller.SetPosition(
            m_scroller.GetPosition() - m_scroller.GetRange() * static_cast<float>(p.y - m_lastMouse.y) * f / track);
        ShowPressedCursor();
    } else {
        m_scroller.OnMouseMove(ScrollCoordinate(p));
        const int row = RowAt(p);
        if ((m_sliderThumb != nullptr && ThumbRect().Contains(p)) || (row != -1 && IsPlayable(row))) {
            ShowActiveCursor();
        }
    }
    m_arrowUp->MouseMove(p);
    m_arrowDown->MouseMove(p);
    m_lastMouse = p;
}

void LevelsWidget::MouseUp(const Point& p)
{
    const int row = RowAt(p);
    const bool playable = row != -1 && IsPlayable(row);
    // A developer's long press on a playable row marks its level complete with a zero result and
    // clears the shown-new-artefact flag, so the next "Init" treats the last completed row as
    // arriving. A plain held release chooses the level instead. Both read the scroller before it
    // hears of the release.
    if (playable && m_scroller.IsLongPress() && IsDeveloper()) {
        gameInfo.SetBonusLevel(m_box, row + 1);
        gameInfo.SetBonusLevelResult(0.0f, 0, "");
        gameInfo.SetShowNewArtefact(false);
        m_entries[static_cast<size_t>(row)].complete = true;
        ReadCompleted();
    } else if (playable && m_scroller.IsHeld()) {
        gameInfo.SetBonusLevel(m_box, row + 1);
        PlayControlSample("ButtonClick");
        m_startRequested = true;
    }
    // The down arrow gets the release only when the up arrow does not take it.
    m_arrowHeld = false;
    m_sliderDragged = false;
    m_scroller.SetScrollBackward(false);
    m_scroller.SetScrollForward(false);
    if (!m_arrowUp->MouseUp(p)) {
        m_arrowDown->MouseUp(p);
    }
    m_scroller.OnMouseUp();
    m_lastMouse = p;
}

} // namespace GUI
