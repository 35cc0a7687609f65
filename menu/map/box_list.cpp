/*
 * Runs the row of bonus boxes. The constructor sizes the row from the game state's box count,
 * reads each box's scale, offset and timed state sounds and the background items from
 * MapBoxListSettings.xml, then calls Init. Init sets each box's state from the opening counter and
 * chooses whether the row slides in or starts beside the box to open. "StartAnimation" sets
 * m_started, after which Update steps the scroller, takes m_current as the rounded scroll
 * position, and moves boxes through unlock, open_key and open on their own clocks. Mouse input
 * waits while the row is not started, slides, or the current box unlocks.
 */
#include "menu/map/box_list.h"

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
#include "menu/menu_layout.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace GUI {

namespace {

const char kBoxListError[] = "BoxList";
const char kBoxListSettingsFile[] = "MapBoxListSettings.xml";
// A box's unlocking and its key each take this long.
constexpr float kStateTurn = 4.8f;
// A locked box shakes this long (in its own units, falling 5 a second).
constexpr float kShake = 3.0f;
// The developer's unlock needs the centre box held this long.
constexpr float kDeveloperHold = 3.0f;
// A press that moves farther sideways is no click on the centre box.
constexpr int kClickSlack = 30;
// Where each box of the row stands, from the bottom; every later box stands
// at the last height.
const float kBoxHeights[] = { 298.0f, 258.0f, 285.0f, 267.0f, 267.0f, 245.0f };
constexpr float kLaterBoxHeight = 285.0f;

// Looks the texture up among the layer textures and turns on linear filtering; a missing one comes
// back null, and DrawDot then draws nothing.
RectangleTexture* BoxListPicture(const std::string& id)
{
    RectangleTexture* picture = LookUpLayerTexture(id);
    if (picture != nullptr) {
        picture->SetFilter(::kLinearFilter);
    }
    return picture;
}

// Appends one background item per "Item" child, in document order; a null list adds nothing, and
// an item of a type CreateBackgroundItem does not make is logged with its type attribute and
// skipped, so the rest still load.
void ReadItems(const tinyxml2::XMLElement* list, std::vector<std::unique_ptr<Menu::BackgroundItem>>& items)
{
    for (const tinyxml2::XMLElement* item = list != nullptr ? list->FirstChildElement("Item") : nullptr;
         item != nullptr; item = item->NextSiblingElement("Item")) {
        std::unique_ptr<Menu::BackgroundItem> made = Menu::CreateBackgroundItem(*item);
        if (made == nullptr) {
            const char* type = item->Attribute("type");
            LogError(kBoxListError, std::string(kBoxListSettingsFile) + ": an item of no known type \""
                    + (type != nullptr ? type : "") + "\"; skipped");
            continue;
        }
        items.push_back(std::move(made));
    }
}

// Indices 0 to 5 take their entry of kBoxHeights, index 6 and later take kLaterBoxHeight, e.g.
// index 7 stands at 285.
float BoxHeight(int index)
{
    return index < static_cast<int>(std::size(kBoxHeights)) ? kBoxHeights[index] : kLaterBoxHeight;
}

// True only when the settings hold a non-empty debug access code equal to the player's name, so an
// unset code matches no player.
bool IsDeveloper()
{
    const std::string& code = GetSettings().DebugAccessCode();
    return !code.empty() && gameInfo.getName() == code;
}

} // namespace

// The centre box spans x 275..525 around x 400, where Draw places the box at the scroll position;
// the side rects lie 400 to either side, the step between boxes in Draw.
const Rect BoxListWidget::kCentreBox(275, 185, 250, 250);
const Rect BoxListWidget::kLeftBox(-125, 185, 250, 250);
const Rect BoxListWidget::kRightBox(675, 185, 250, 250);

BoxListWidget::BoxListWidget(const std::string& name, const tinyxml2::XMLElement*)
    : Widget(name), m_scroller(0.8f, 0.003f)
{
    // A negative count gives an empty row; the methods below check for an empty row before
    // indexing it.
    const int count = gameInfo.GetBonusBoxCount();
    m_boxes.resize(static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        Box& box = m_boxes[i];
        // Numbers run from 1, so index 0 is "Box1" with title key "BonusBoxTitle1"; the name also
        // keys the box's element in the settings and its particle effects in SetState.
        const std::string number = std::to_string(i + 1);
        box.name = "Box" + number;
        box.title.SetText(TextTable::GetText("BonusBoxTitle" + number), "BonusBoxTitle", 400, 1.0f);
    }

    tinyxml2::XMLDocument document;
    std::string error;
    const tinyxml2::XMLElement* root = nullptr;
    // Without the settings file each box keeps scale 1 and offset 0 with no sounds, and there are
    // no background items; the row still works.
    if (LoadXmlFile(document, kBoxListSettingsFile, error)) {
        root = document.RootElement();
    } else {
        LogError(kBoxListError, std::string(kBoxListSettingsFile) + " could not be read: the boxes stand alone: " + error);
    }
    for (size_t i = 0; root != nullptr && i < m_boxes.size(); ++i) {
        Box& box = m_boxes[i];
        const tinyxml2::XMLElement* element = root->FirstChildElement(box.name.c_str());
        if (element == nullptr) {
            continue;
        }
        ReadXmlFloat(element, "scale", box.scale);
        ReadXmlFloat(element, "yOffset", box.yOffset);
        for (const tinyxml2::XMLElement* state = element->FirstChildElement("State"); state != nullptr;
             state = state->NextSiblingElement("State")) {
            std::string id;
            ReadXmlString(state, "id", id);
            // operator[] makes the list for this state id even with no Sound children, and
            // repeated State elements with the same id add to one list.
            std::vector<StateSound>& sounds = box.sounds[id];
            for (const tinyxml2::XMLElement* sound = state->FirstChildElement("Sound"); sound != nullptr;
                 sound = sound->NextSiblingElement("Sound")) {
                StateSound entry;
                ReadXmlString(sound, "id", entry.sample);
                ReadXmlFloat(sound, "time", entry.time);
                sounds.push_back(entry);
            }
        }
    }
    if (root != nullptr) {
        ReadItems(root->FirstChildElement("BackgroundBack"), m_backItems);
        ReadItems(root->FirstChildElement("BackgroundFront"), m_frontItems);
    }

    m_dot = BoxListPicture("#BoxListDot");
    m_label6 = LookUpLayerTexture("#label_chest6");
    m_label7 = LookUpLayerTexture("#label_chest7");
    m_right = std::make_unique<ArrowButton>(Point(520, 54), LookUpLayerTexture("#arrow_right_normal"),
        LookUpLayerTexture("#arrow_right_active"), LookUpLayerTexture("#arrow_right_pressed"));
    m_left = std::make_unique<ArrowButton>(Point(245, 54), LookUpLayerTexture("#arrow_left_normal"),
        LookUpLayerTexture("#arrow_left_active"), LookUpLayerTexture("#arrow_left_pressed"));
    // The constructor ends in the same state a later "Init" message gives, since Init reads
    // everything from the game state.
    Init();
}

BoxListWidget::~BoxListWidget() = default;

// Keeps an index within the row; with no boxes last is -1, and std::clamp needs its low bound at
// most its high one, so 0 is returned instead. E.g. with 5 boxes, -1 gives 0 and 9 gives 4.
int BoxListWidget::ClampBox(int box) const
{
    const int last = static_cast<int>(m_boxes.size()) - 1;
    return last < 0 ? 0 : std::clamp(box, 0, last);
}

// A box is open when its index is below the opening counter, e.g. counter 3 opens boxes 0, 1 and
// 2; the last box is left out here and Init opens it only once the counter exceeds count - 1.
bool BoxListWidget::IsOpen(int box) const
{
    return box < gameInfo.getOpeningBonusBox() && box != static_cast<int>(m_boxes.size()) - 1;
}

// Input waits for "StartAnimation" or "SetLastBox", for the slide to end in Update, and for the
// current box's unlock to turn into open_key.
bool BoxListWidget::MouseLocked() const
{
    return !m_started || m_slide
        || (!m_boxes.empty() && m_boxes[static_cast<size_t>(m_current)].state == "unlock");
}

// Returns the box's stored string, rebuilt only when either number from the game state differs
// from the last shown; the -1 starting marks force a build on the first call. The game state is
// asked with the box number, index + 1, and an index outside the row throws from at().
const std::string& BoxListWidget::ProgressText(int index)
{
    Box& box = m_boxes.at(static_cast<size_t>(index));
    const int completed = gameInfo.GetBoxCompletedLevels(index + 1);
    const int levels = gameInfo.GetBonusBoxLevelCount(index + 1);
    if (completed != box.shownCompleted || levels != box.shownLevels) {
        box.shownCompleted = completed;
        box.shownLevels = levels;
        box.progress = std::to_string(completed) + "/" + std::to_string(levels);
    }
    return box.progress;
}

void BoxListWidget::SetState(Box& box, const std::string& state)
{
    box.state = state;
    // Each state has its own effect, named by the box name, an underscore and the state, e.g.
    // "Box3_unlock", restarted from its beginning.
    box.effect = particleManager.FindEffect(box.name + "_" + state);
    box.effect.Reset();
    if (state == "lock") {
        box.shakeTimer = 0.0f;
    }
    // Rearms the state's sounds and zeroes the clock, so Update plays them again from their times.
    for (StateSound& sound : box.sounds[state]) {
        sound.played = false;
    }
    box.clock = 0.0f;
}

void BoxListWidget::Init()
{
    m_started = false;
    // The row slides in when GetNewQirGame is false; Update sets that flag once the slide stops,
    // so a later Init does not slide again.
    m_slide = !gameInfo.GetNewQirGame();
    gameInfo.SetBonusLevel(1, 1);
    m_held = false;
    m_pressed = false;
    const int count = static_cast<int>(m_boxes.size());
    // Boxes before the last follow IsOpen; the last opens once the counter passes count - 1, e.g.
    // with 6 boxes when it reaches 6.
    for (int i = 0; i < count - 1; ++i) {
        SetState(m_boxes[static_cast<size_t>(i)], IsOpen(i) ? "open" : "lock");
    }
    if (count > 0) {
        SetState(m_boxes.back(), gameInfo.getOpeningBonusBox() > count - 1 ? "open" : "lock");
    }
    const bool pending = gameInfo.IsBoxOpeningPending();
    // With no slide and no opening pending, the row starts on the box the counter last opened,
    // index counter - 1, shown locked so that "StartAnimation" can play its unlock, with the list
    // shown at once.
    if (!m_slide && !pending) {
        m_current = ClampBox(gameInfo.getOpeningBonusBox() - 1);
        if (count > 0) {
            // Its opening is still to be played.
            SetState(m_boxes[static_cast<size_t>(m_current)], "lock");
        }
        m_listFade = 1.0f;
    } else if (m_slide) {
        // A slide starts faded out with m_current on the second-to-last box.
        m_listFade = 0.0f;
        m_current = ClampBox(count - 2);
    }
    // When neither branch runs (an opening pending without a slide), m_current keeps its value,
    // only clamped to the row.
    m_current = ClampBox(m_current);
    m_scroller.SetRange(0.0f, static_cast<float>(std::max(count - 1, 0)));
    // The scroller starts on m_current when an opening is pending, else one box to its left, so
    // the glide in "StartAnimation" moves right onto it; e.g. m_current 3 starts at 2.
    m_scroller.JumpTo(static_cast<float>(pending ? m_current : std::max(m_current - 1, 0)));
}

void BoxListWidget::GlideTo(int box)
{
    // m_current follows in Update once the rounded scroll position reaches the new box.
    m_scroller.ScrollTo(static_cast<float>(ClampBox(box)));
}

void BoxListWidget::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    const int count = static_cast<int>(m_boxes.size());
    if (publisher == "Init") {
        Init();
    } else if (publisher == "ResetCurrentBox") {
        const int opening = gameInfo.getOpeningBonusBox();
        // A counter above the box count returns to the first box; otherwise the row points at the
        // last opened box, e.g. counter 4 of 6 boxes gives index 3.
        m_current = opening > count ? 0 : ClampBox(opening - 1);
    } else if (publisher == "StartAnimation") {
        if (!gameInfo.IsBoxOpeningPending()) {
            // Replays the current box's unlock: jump one box left, glide back onto it, and lock
            // the box after it.
            if (count > 0) {
                m_scroller.JumpTo(static_cast<float>(std::max(m_current - 1, 0)));
                GlideTo(m_current);
                SetState(m_boxes[static_cast<size_t>(m_current)], "unlock");
                if (m_current + 1 < count) {
                    SetState(m_boxes[static_cast<size_t>(m_current + 1)], "lock");
                }
            }
        } else if (m_slide) {
            // A sliding row glides to the first box, and Update opens the box it rests on once the
            // scroller stops.
            GlideTo(0);
        }
        m_started = true;
    } else if (publisher == "SetLastBox") {
        if (count == 0) {
            return;
        }
        // Jumps straight to the last box with no animation.
        m_current = count - 1;
        m_scroller.JumpTo(static_cast<float>(m_current));
        m_started = true;
    }
}

bool BoxListWidget::MouseDown(const Point& p)
{
    // m_held is set even while input is locked, so a press held through the lock still drags in
    // MouseMove once it lifts.
    m_held = true;
    if (MouseLocked()) {
        return false;
    }
    if (m_right->MouseDown(p) || m_left->MouseDown(p)) {
        m_scroller.OnMouseDown(static_cast<float>(p.x));
    } else if (!m_scroller.IsMoving()) {
        if (kCentreBox.Contains(p)) {
            m_pressed = true;
            m_pressPoint = p;
            m_pressClock = 0.0f;
            ShowPressedCursor();
        } else if (kLeftBox.Contains(p) || kRightBox.Contains(p)) {
            m_pressPoint = p;
        }
    }
    if (MenuLayout::boxListArea.Contains(p)) {
        m_scroller.OnMouseDown(static_cast<float>(p.x));
        return true;
    }
    return false;
}

void BoxListWidget::MouseMove(const Point& p)
{
    m_right->MouseMove(p);
    m_left->MouseMove(p);
    if (kCentreBox.Contains(p)) {
        ShowActiveCursor();
    }
    if (m_held && !MouseLocked()) {
        m_scroller.OnMouseMove(static_cast<float>(p.x));
        // Moving more than kClickSlack sideways, e.g. 31 pixels from the press point, turns the
        // press into a drag and cancels the centre-box click.
        if (std::abs(p.x - m_pressPoint.x) > kClickSlack) {
            m_pressed = false;
        }
    }
}

void BoxListWidget::MouseUp(const Point& p)
{
    m_held = false;
    if (MouseLocked()) {
        return;
    }
    const int last = static_cast<int>(m_boxes.size()) - 1;
    // Read before OnMouseUp at the end, so a drag's release does not also step the row.
    const bool dragged = m_scroller.WasDragged();
    if (m_right->MouseUp(p)) {
        if (m_current < last) {
            GlideTo(m_current + 1);
        }
    } else if (m_left->MouseUp(p)) {
        if (m_current > 0) {
            GlideTo(m_current - 1);
        }
    }
    // A plain click in the band y 150..450 steps the row: from x 650 right one box forward, from x
    // 150 left one box back.
    if (!dragged && p.y > 149 && p.y < 451) {
        if (p.x > 649 && m_current < last) {
            GlideTo(m_current + 1);
        } else if (p.x < 151 && m_current > 0) {
            GlideTo(m_current - 1);
        }
    }
    if (m_pressed && kCentreBox.Contains(p) && !m_boxes.empty()) {
        Box& box = m_boxes[static_cast<size_t>(m_current)];
        const int opening = gameInfo.getOpeningBonusBox();
        // A developer holding the centre box over 3 seconds on the box at the counter's index
        // unlocks it; otherwise an opened box selects its first level and posts "Show levels" with
        // the box's text, and a locked box shakes unless it is already shaking.
        if (IsDeveloper() && m_pressClock > kDeveloperHold && m_current == opening) {
            UnlockForDeveloper();
        } else if (m_current < opening) {
            gameInfo.SetBonusLevel(m_current + 1, 1);
            Core::MessageManager.putMessage(
                Message("Show levels", TextTable::GetText("Box" + std::to_string(m_current + 1))));
            PlayControlSample("ButtonClick");
        } else if (box.shakeTimer <= 0.0f) {
            PlayControlSample("LockBoxClick");
            box.shakePhase = 0.0f;
            box.shakeTimer = kShake;
        }
    }
    // The press ends on each release that passes the lock check.
    m_pressed = false;
    m_scroller.OnMouseUp();
}

// Records a zero, empty result for each level of the box numbered by the counter that the game
// state does not report complete, then plays the unlock on that box, found at index counter - 1.
void BoxListWidget::UnlockForDeveloper()
{
    const int opening = gameInfo.getOpeningBonusBox();
    for (int level = 1; level <= gameInfo.GetBonusBoxLevelCount(opening); ++level) {
        if (!gameInfo.IsBonusLevelComplete(opening, level)) {
            gameInfo.SetBonusLevel(opening, level);
            gameInfo.SetBonusLevelResult(0.0f, 0, "");
        }
    }
    // With the counter at 0 there is no box before the one being opened.
    if (opening >= 1 && opening <= static_cast<int>(m_boxes.size())) {
        gameInfo.SetShowOpeningBox();
        SetState(m_boxes[static_cast<size_t>(opening - 1)], "unlock");
    }
    gameInfo.SetShowNewArtefact(true);
}

void BoxListWidget::Update(float dt)
{
    // The hold clock runs only while pressed, even before the row starts.
    if (m_pressed) {
        m_pressClock += dt;
    }
    // Background items animate before the start check, so they move while the row waits.
    for (auto& item : m_backItems) {
        item->Update(dt);
    }
    for (auto& item : m_frontItems) {
        item->Update(dt);
    }
    if (!m_started) {
        return;
    }
    m_scroller.Update(dt);
    // The current box is the scroll position rounded, e.g. 2.6 gives 3, so it changes halfway
    // between boxes.
    m_current = ClampBox(Round(m_scroller.GetPosition()));
    if (m_slide) {
        // The slide ends when the scroller stops: the counter advances, the flag read by Init is
        // set, and the box it rests on starts unlocking.
        if (m_scroller.IsStopped() && !m_boxes.empty()) {
            gameInfo.OpenNextBonusBox();
            gameInfo.SetNewQirGame(true);
            SetState(m_boxes[static_cast<size_t>(m_current)], "unlock");
            m_slide = false;
        }
        return;
    }
    // After a slide the list fades in over one second.
    m_listFade = std::min(1.0f, m_listFade + dt);
    for (Box& box : m_boxes) {
        box.effect.Update(dt);
        // Each turn takes kStateTurn seconds on the box clock: unlock becomes open_key through
        // SetState, and 4.8 s later open_key becomes open.
        if (box.state == "unlock" && box.clock > kStateTurn) {
            SetState(box, "open_key");
            gameInfo.SetShowOpeningBox();
        } else if (box.state == "open_key" && box.clock > kStateTurn) {
            // The clock and the sounds' marks run on: "open" sounds timed
            // before the clock play at once.
            box.state = "open";
            box.effect = particleManager.FindEffect(box.name + "_open");
            box.effect.Reset();
            gameInfo.SetShowOpeningBox();
        }
        box.clock += dt;
        // The shake timer falls 5 a second, so kShake lasts 0.6 s, while the phase advances 30 a
        // second for the sine in DrawBox.
        if (box.shakeTimer > 0.0f) {
            box.shakeTimer -= 5.0f * dt;
            box.shakePhase += 30.0f * dt;
        }
        for (StateSound& sound : box.sounds[box.state]) {
            // A sound plays once, on the first update whose clock passes its time.
            if (!sound.played && sound.time < box.clock) {
                sound.played = true;
                PlayControlSample(sound.sample);
            }
        }
    }
}

void BoxListWidget::DrawBox(Box& box, int index, bool lit)
{
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    device.Translate(0.0f, box.yOffset, 0.0f);
    device.ScaleUniform(box.scale);
    // The tilt is the shake timer times the sine of its phase, so it dies down as the timer falls.
    if (box.state == "lock" && box.shakeTimer > 0.0f) {
        device.Rotate(0.0f, 0.0f, 1.0f, box.shakeTimer * std::sin(box.shakePhase));
    }
    // The lit pass draws the same effect again additively at half alpha, over the normal pass.
    if (lit) {
        device.SetBlendMode(kAdditiveBlending);
        device.PushAlpha(0.5f);
    }
    box.effect.Draw();
    if (lit) {
        device.PopAlpha();
        device.SetBlendMode(kNormalBlending);
    }
    // Indices 5 and 6 carry their own labels, drawn only in the unlit pass while the box is
    // locked.
    RectangleTexture* label = index == 5 ? m_label6 : index == 6 ? m_label7 : nullptr;
    if (!lit && label != nullptr && box.state == "lock") {
        label->Bind();
        label->Draw(index == 5 ? Point(-280, -394) : Point(-281, -400));
    }
    device.PopMatrix();
}

void BoxListWidget::DrawDot(int index, float alpha)
{
    if (m_dot == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    // Dots stand 30 apart, centred by half the texture width; e.g. with 6 boxes index 0 is at x
    // 320 and index 5 at x 470.
    const int x = 410 - 15 * static_cast<int>(m_boxes.size()) + 30 * index;
    device.PushAlpha(alpha);
    m_dot->Bind();
    m_dot->Draw(Point(x - m_dot->GetPictureWidth() / 2, 60));
    device.PopAlpha();
}

void BoxListWidget::Draw()
{
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    for (auto& item : m_backItems) {
        item->Draw();
    }
    // Box index 1 is drawn with no vertical offset whatever the settings read.
    if (m_boxes.size() > 1) {
        m_boxes[1].yOffset = 0.0f;
    }
    const float position = m_scroller.GetPosition();
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        Box& box = m_boxes[i];
        const int index = static_cast<int>(i);
        // d is the box's distance from the scroll position in boxes; it places the box 400 pixels
        // per box from x 400 and, clamped to 1 as a, greys it from 255 to 192. E.g. at position
        // 2.25, box 2 has d -0.25, stands at x 300 with grey about 239.
        const float d = static_cast<float>(index) - position;
        const float a = std::min(std::fabs(d), 1.0f);
        const uint8_t grey = static_cast<uint8_t>(LerpClampedInt(255, 192, a));
        device.PushColor(Color(grey, grey, grey, 255));
        device.PushMatrix();
        device.Translate(400.0f + 400.0f * d, BoxHeight(index), 0.0f);
        DrawBox(box, index, false);
        // The lit pass shows only while the current box is pressed and open.
        if (m_pressed && index == m_current && IsOpen(index)) {
            DrawBox(box, index, true);
        }
        device.PopMatrix();
        device.PopColor();
        // Title and progress show only within half a box of the position, fading from full at a =
        // 0 to nothing at a = 0.5, times the list fade.
        if (a < 0.5f) {
            device.PushAlpha(std::clamp(1.0f - 2.0f * a, 0.0f, 1.0f) * m_listFade);
            device.BindFont("BonusBoxTitle");
            device.PushMatrix();
            device.Translate(400.0f, 474.0f, 0.0f);
            device.ScaleUniform(0.8f);
            device.PrintLines(Point(0, 0), box.title.GetLines(), 1, 2);
            device.PopMatrix();
            device.PrintString(400, 80, ProgressText(index), 1.0f, 2, false);
            device.PopAlpha();
        }
        // Each box draws its dot at 30% of the list fade, then the current one is drawn again at
        // full list fade.
        DrawDot(index, m_listFade * 0.3f);
    }
    if (!m_boxes.empty()) {
        DrawDot(m_current, m_listFade);
    }
    device.PushAlpha(m_listFade);
    m_right->Draw();
    m_left->Draw();
    device.PopAlpha();
    for (auto& item : m_frontItems) {
        item->Draw();
    }
}

} // namespace GUI
