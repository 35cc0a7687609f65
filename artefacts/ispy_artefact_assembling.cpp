// An artefact being assembled: its pieces, its states over time and the
// messages it sends the level. The drawing is in
// ispy_artefact_assembling_draw.cpp.
#include "artefacts/ispy_artefact_assembling.h"

#include "artefacts/artefact_panel.h"
#include "artefacts/artefact_picture.h"
#include "artefacts/flight_path.h"
#include "artefacts/ispy_artefact_assembled.h"
#include "artefacts/links.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "engine/system/log.h"
#include "gui/controls/control_services.h"
#include "gui/controls/state_image.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/message.h"
#include "gui/script/lua_host.h"
#include "gui/text_table.h"
#include "gui/widget.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"

#include <algorithm>

namespace {

// Title of this class's log entries.
const char kAssemblingLogTitle[] = "ArtefactAssembling";
const char kFlyGroup[] = "FlyAssembled";
// The dust group is killed on Release and on Reset.
const char kDustGroup[] = "AssembledDust";
// A fade time of 2 s.
constexpr float kBackFadeSpeed = 0.5f;
// Before the flight to the panel the finished artefact rests this long.
constexpr float kFlyLongAgo = -60.0f;
// Screen point where a crystal's picture centre lands, for modes other than 3 and 4.
const Point kCrystalCentre(520, 330);
// Kind, offset from m_position, text width and height factor of the typed caption under the
// artefact.
constexpr int kSignatureKind = 11;
const Point kSignatureOffset(50, -5);
constexpr int kSignatureWidth = 130;
constexpr float kSignatureHeightFactor = 0.7f;

} // namespace

// Without settings there are no back textures, no shifts and no count font. The remaining count
// starts at the piece count. The flight-away curve has two equal keys at the target and a third at
// y 1500, so it holds at the target before leaving. Only bonus crystals wait 2.5 s before breaking
// up.
ISpyArtefactAssembling::ISpyArtefactAssembling(ArtefactPicture* picture, int x, int y,
    std::shared_ptr<const ISpyConstants> settings, AssemblingEffectLinks* effects, int collectMode, bool showCount,
    bool showCompletePicture, int mode, bool centreOnPicture, bool keepWithoutPanel)
    : m_settings(std::move(settings))
    , m_effects(effects)
    , m_elements(picture)
    , m_picture(picture)
    , m_position(x, y)
    , m_collectMode(collectMode)
    , m_showCount(showCount)
    , m_showCompletePicture(showCompletePicture)
    , m_mode(mode)
    , m_keepWithoutPanel(keepWithoutPanel)
{
    Point circleShift;
    if (m_settings) {
        m_completeBack = Core::g_resourceManager.GetTexture(m_settings->GetString("BackArtefactCompleteTexture"));
        m_incompleteBack = Core::g_resourceManager.GetTexture(m_settings->GetString("BackArtefactIncompleteTexture"));
        circleShift = m_settings->GetPoint("AssemblingCircleShift");
        m_centreOffset = m_settings->GetPoint("AssemblingCenterPos");
        m_countFont = m_settings->GetString("AssemblingCountFont");
    }
    m_tickTexture = Core::g_resourceManager.GetTexture("#TickAssembled");
    m_backImage = std::make_unique<StateImage>(m_incompleteBack, kBackFadeSpeed);
    const Point centre = picture != nullptr ? picture->GetCentre() : Point();
    // Puts the picture's centre at (x, y) plus the centre offset. For example, (100, 100), offset
    // (40, 40) and centre (60, 50) give a position of (80, 90).
    if (centreOnPicture) {
        m_position = m_position + m_centreOffset - centre;
    }
    m_remaining = m_elements.GetCount();
    // Must follow the centring, as both the count and the circle are placed from the adjusted
    // position.
    m_countPosition = m_position + circleShift;
    m_circleCentre = m_position + m_centreOffset;
    m_bigShift = m_elements.GetBigShift();
    m_crystalFlyTime = IsBonusCrystal() ? 2.5f : 0.0f;
    // Modes 3 and 4 keep the artefact where it is; other modes place its centre on kCrystalCentre.
    m_crystalTarget = mode == 3 || mode == 4 ? m_position : kCrystalCentre - centre;
    const FPoint target(static_cast<float>(m_crystalTarget.x), static_cast<float>(m_crystalTarget.y));
    m_flyAway.addKey(target);
    m_flyAway.addKey(target);
    m_flyAway.addKey(FPoint(target.x, 1500.0f));
    m_flyAway.CalculateGradient(false);
    // Match-3 and crystal artefacts get no tooltip.
    if (!IsMatch3() && !IsCrystal()) {
        m_tooltip = std::make_unique<TooltipHelper>(TextTable::GetText("NoCollecting"), m_position + centre,
            Point(20, -15), Point(-22, -15), 200, "#HintWindow", true);
        m_tooltip->SetHideDelay(0.05f);
    }
}

ISpyArtefactAssembling::~ISpyArtefactAssembling() = default;

void ISpyArtefactAssembling::AttachToPanel(ArtefactPanel* panel)
{
    m_panel = panel;
    // The cell is found by id. A null panel gives a null cell, and HasCell needs both.
    m_cell = panel != nullptr ? panel->FindCell(GetId()) : nullptr;
}

void ISpyArtefactAssembling::LoadTextures()
{
    m_elements.LoadTextures();
    m_texturesLoaded = true;
}

void ISpyArtefactAssembling::Release()
{
    // Textures are released only if they were loaded; the dust is killed either way.
    if (m_texturesLoaded) {
        m_elements.ReleaseTextures();
        m_texturesLoaded = false;
    }
    if (m_effects != nullptr) {
        m_effects->KillGroup(kDustGroup);
    }
}

void ISpyArtefactAssembling::Reset()
{
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        m_elements.ClearFlags(i);
        m_elements.At(i).scatterProgress = 0.0f;
    }
    m_remaining = m_elements.GetCount();
    m_scatterRunning = 0.0f;
    m_state = Show;
    // What happens once per assembling happens again for the next one.
    m_tickSoundPlayed = false;
    m_breakingSent = false;
    m_nowOursSent = false;
    if (m_effects != nullptr) {
        m_effects->KillGroup(kDustGroup);
    }
}

// Already collected pieces are skipped. Without the effect, the state ends as Show, replacing the
// Done that PlaceElement sets when the last piece goes in.
void ISpyArtefactAssembling::CompleteAll(bool withEffect)
{
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        PlaceElement(i);
    }
    if (withEffect) {
        StartAssembleEffect();
    } else {
        m_state = Show;
    }
}

void ISpyArtefactAssembling::AddElement(int i, bool record)
{
    // An invalid index is logged and ignored; a piece already collected is ignored silently, so
    // m_remaining counts each piece once.
    if (!m_elements.IsValid(i)) {
        LogError(kAssemblingLogTitle, GetId() + " has no piece " + ToString(i));
        return;
    }
    if (m_elements.IsCollected(i)) {
        return;
    }
    --m_remaining;
    m_elements.SetCollected(i, true);
    // In collect mode 0 a piece counts as placed as soon as it is found.
    if (m_collectMode == 0) {
        m_elements.MarkPlaced(i);
    }
    if (record) {
        gameInfo.AddFoundElement(GetId(), i);
    }
    GUI::PlayControlSample(IsCrystal() ? "crystal_element_flied" : "artefact_element_flied");
    if (!m_elements.AllCollected()) {
        return;
    }
    // With a panel the artefact is recorded as found and its caption typed. Without one, a nonzero
    // collect mode ends at once, and mode 0 plays the assemble effect.
    if (m_panel != nullptr) {
        m_state = AssembleEffect;
        m_stateStart = m_now;
        gameInfo.AddFoundArtefact(GetId());
        GUI::PlayControlSample("ArtefactCollected");
        StartSignature();
    } else if (m_collectMode != 0) {
        m_state = Done;
    } else {
        StartAssembleEffect();
    }
}

void ISpyArtefactAssembling::PlaceElement(int i)
{
    // A piece placed twice is missing only once.
    if (!m_elements.IsValid(i) || m_elements.IsCollected(i)) {
        return;
    }
    --m_remaining;
    m_elements.SetCollected(i, true);
    // The last piece ends in Done with the complete back, and the flight start is set far in the
    // past.
    if (m_elements.AllCollected()) {
        m_state = Done;
        FadeToComplete();
        m_flyStart = kFlyLongAgo;
    }
}

void ISpyArtefactAssembling::FadeToComplete() { m_backImage->FadeTo(m_completeBack); }

bool ISpyArtefactAssembling::HasCell() const { return m_panel != nullptr && m_cell != nullptr; }

void ISpyArtefactAssembling::EndWithoutCell(const char* why)
{
    // Logs only when a panel is attached; without one it ends silently.
    if (m_panel != nullptr) {
        LogError(kAssemblingLogTitle, GetId() + ": " + why);
    }
    m_state = Done;
    FadeToComplete();
}

// Callers check HasCell first, since the cell is used here. The flight ends at the cell's grab
// centre. Without settings the effect is asked for with an empty name.
void ISpyArtefactAssembling::StartFlight(const Point& from)
{
    m_state = Fly;
    m_flyStart = m_now;
    m_cell->StartFadeOut();
    m_flight = std::make_unique<FlightPath>(from, m_cell->GetGrabCentre());
    if (m_effects != nullptr) {
        m_flyEffect = m_effects->CreateEffect(kFlyGroup, m_settings ? m_settings->GetString("FlyAssembled") : "");
        m_effects->ResetEffect(m_flyEffect);
    }
    GUI::PlayControlSample("fly_artefact_down");
}

void ISpyArtefactAssembling::FlyToPanel()
{
    if (!HasCell()) {
        EndWithoutCell("the panel has no cell for it; it stays on its card");
        return;
    }
    StartFlight(m_circleCentre);
}

// Jumps to Done; a running flight effect is told to finish and then forgotten.
void ISpyArtefactAssembling::Finish()
{
    m_state = Done;
    m_flyStart = kFlyLongAgo;
    if (m_effects != nullptr && m_flyEffect != 0) {
        m_effects->FinishEffect(m_flyEffect);
    }
    m_flyEffect = 0;
}

void ISpyArtefactAssembling::StartAssembleEffect()
{
    m_scatterRunning = 0.0f;
    m_state = AssembleEffect;
    // The effect's own clock: without it the burst would be cut short.
    m_stateStart = m_now;
}

// Crystals use no FlightPath: Update waits m_crystalFlyTime and then breaks them up.
void ISpyArtefactAssembling::StartCrystalFly()
{
    m_state = Fly;
    m_flyStart = m_now;
    GUI::PlayControlSample("crystal_ready");
}

void ISpyArtefactAssembling::StartHighlight()
{
    m_highlightDone = false;
    m_highlighting = true;
    // UpdateBreakUp ends the highlight after m_highlightTime, sets Done and tells the field.
    m_highlightStart = m_now;
}

void ISpyArtefactAssembling::Pause(float t)
{
    m_state = Paused;
    // The stored start lies t in the future, so the pause lasts t plus m_pauseTime before Update
    // returns to Show.
    m_pauseStart = m_now + t;
}

void ISpyArtefactAssembling::StartSignature()
{
    // Without a process layer or a picture, no caption is typed.
    if (m_processes == nullptr || m_picture == nullptr) {
        return;
    }
    auto text = std::make_shared<RichText>(
        m_picture->GetDescriptionText(), "UnderArtefactISpy", kSignatureWidth, kSignatureHeightFactor);
    m_processes->AddLetterText("Signature", m_position + kSignatureOffset, kSignatureKind, text);
}

// Unlike PieceOrigin, this leaves out the debug drag offset.
Point ISpyArtefactAssembling::GetElementPosition(int i) const { return m_elements.GetPosition(i) + m_bigShift; }

Point ISpyArtefactAssembling::PieceOrigin() const { return m_position + m_bigShift + m_dragOffset; }

void ISpyArtefactAssembling::SendToField(const std::string& publisher) const
{
    // A failed call is logged by the host and its empty name finds no layer.
    const std::string layerName = CallLuaStringFunction("getCurrentLayer");
    // Each step is null-checked, so a missing layer or field drops the message.
    if (Layer* layer = Core::guiManager.getLayer(layerName)) {
        if (Widget* field = layer->getWidget("GameField")) {
            field->AcceptMessage(Message(publisher));
        }
    }
}

void ISpyArtefactAssembling::StartBreakUp()
{
    m_state = AssembleEffect;
    m_scatterRunning = 1.0f;
    m_stateStart = m_now;
    int top = 0;
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        // top is the highest piece centre.
        top = std::max(top, m_elements.GetPosition(i).y + m_elements.GetCentre(i).y);
    }
    // The top pieces go first.
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        const float below = static_cast<float>(top - m_elements.GetPosition(i).y - m_elements.GetCentre(i).y);
        ArtefactElementSet::Element& element = m_elements.At(i);
        // Each piece waits 1 s per 100 pixels below top and ends 5 s plus 1 s per 120 pixels
        // later. For example, 120 pixels below: start at +1.2 s, end at +6.0 s, length 4.8 s. The
        // top piece starts now and ends at +5 s.
        element.scatterStart = m_now + below / 100.0f;
        element.scatterEnd = m_now + 5.0f + below / 120.0f;
        element.scatterProgress = 0.0f;
        element.scatterSpin = RandomRange(4.0f, 8.0f);
    }
}

void ISpyArtefactAssembling::UpdateBreakUp()
{
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        ArtefactElementSet::Element& element = m_elements.At(i);
        const float length = element.scatterEnd - element.scatterStart;
        // Clamped below at 0 but not above. A piece with no length counts as finished at 2.
        const float p = length > 0.0f ? std::max(0.0f, (m_now - element.scatterStart) / length) : 2.0f;
        // Dust is made once, on the first frame the piece moves, while its stored progress is
        // still 0. It is placed at the piece centre relative to the crystal target.
        if (element.scatterProgress == 0.0f && p > 0.0f && m_effects != nullptr) {
            element.effect = m_effects->CreateEffect(kDustGroup, "ArtDustMy");
            const Point at = m_crystalTarget + m_elements.GetPosition(i) + m_elements.GetCentre(i);
            m_effects->MoveEffect(element.effect, FPoint(static_cast<float>(at.x), static_cast<float>(at.y)));
        }
        // The dust stops spawning once progress passes 0.7.
        if (p > 0.7f && element.scatterProgress <= 0.7f && m_effects != nullptr && element.effect != 0) {
            m_effects->FinishEffect(element.effect);
        }
        element.scatterProgress = p;
    }
    // Once every piece has scattered and no highlight has run, a bonus crystal that is not kept
    // sends its message once and waits. Any other crystal ends.
    if (!m_highlighting && !m_highlightDone && m_elements.AllScattered()) {
        if (IsBonusCrystal() && !m_keepWithoutPanel) {
            if (!m_nowOursSent) {
                m_nowOursSent = true;
                SendToField("Crystal-is-now-ours");
            }
        } else {
            m_state = Done;
        }
    }
    if (m_highlighting && m_now - m_highlightStart > m_highlightTime) {
        m_highlighting = false;
        m_highlightDone = true;
        m_state = Done;
        SendToField("Crystal flied away");
        FadeToComplete();
    }
}

void ISpyArtefactAssembling::Update(float dt)
{
    m_now += dt;
    m_elements.Update(dt);
    if (m_tooltip) {
        m_tooltip->Update(dt);
    }
    // The log line is written once, since StartBreakUp leaves Fly. Non-bonus crystals wait 0 s, so
    // they break up on the next update.
    if (m_state == Fly) {
        const float e = m_now - m_flyStart;
        if (IsCrystal()) {
            if (e > m_crystalFlyTime) {
                GetLog().Message("_timer = " + FloatToString(m_now) + ", _startFly = " + FloatToString(m_flyStart));
                StartBreakUp();
            }
        } else if (!m_flight || !HasCell()) {
            EndWithoutCell("nothing to fly to; it stays on its card");
        } else if (!m_flight->IsDone(e)) {
            if (m_effects != nullptr && m_flyEffect != 0) {
                const Point at = RoundPoint(m_flight->GetPosition(e));
                m_effects->MoveEffect(m_flyEffect, FPoint(static_cast<float>(at.x), static_cast<float>(at.y)));
            }
        } else {
            // On arrival: Done, complete back, field message and the cell shows the artefact. A
            // looping flight effect is finished; any other ends by itself.
            m_state = Done;
            FadeToComplete();
            SendToField("ArtefactFlied");
            m_cell->ShowArtefact();
            if (m_effects != nullptr && m_flyEffect != 0 && m_effects->IsLooping(m_flyEffect)) {
                m_effects->FinishEffect(m_flyEffect);
            }
            m_flyEffect = 0;
        }
    } else if (m_state == AssembleEffect) {
        if (!IsCrystal()) {
            // After the lead and effect time, the flight starts from the circle centre plus both
            // shifts, where the assembled picture is.
            if (m_now - m_stateStart > m_assembleLead + m_assembleTime) {
                if (HasCell()) {
                    StartFlight(m_circleCentre + m_bigShift + m_dragOffset);
                } else {
                    EndWithoutCell("the panel has no cell for it; it stays on its card");
                }
            }
        } else if (m_scatterRunning == 0.0f) {
            // A crystal waits until no piece is still being placed. A bonus crystal then reports
            // and waits for statistics; any other crystal breaks up.
            if (!m_elements.AnyJustPlaced()) {
                if (IsBonusCrystal()) {
                    SendToField("Crystal assembled");
                    m_state = WaitingForStatistics;
                } else {
                    StartBreakUp();
                }
            }
        } else {
            UpdateBreakUp();
        }
    } else if (m_state == Paused && m_now - m_pauseStart > m_pauseTime) {
        m_state = Show;
    }
    // The back image fades in every state.
    m_backImage->Update(dt);
}

// Fixed shifts for remaining counts 2 to 7, 9 and 10; any other count, including 1, 8 and over 10,
// gives 0.
float ISpyArtefactAssembling::CountShift(int remaining)
{
    switch (remaining) {
    case 2:
        return 0.5f;
    case 3:
    case 4:
    case 7:
    case 9:
    case 10:
        return 1.0f;
    case 5:
        return 1.4f;
    case 6:
        return 0.4f;
    default:
        return 0.0f;
    }
}

// --- Developer dragging ------------------------------------------------------------

void ISpyArtefactAssembling::DebugMouseDown(const Point& p)
{
    // Debug mode only. The hit area is the incomplete back picture placed at m_position.
    if (!gameInfo.IsDebugMode() || m_incompleteBack == nullptr) {
        return;
    }
    const Point inside = p - m_position;
    // The right and top edges fall outside.
    if (inside.x >= 0 && inside.y >= 0 && inside.x < m_incompleteBack->GetPictureWidth()
        && inside.y < m_incompleteBack->GetPictureHeight()) {
        m_dragging = true;
        m_dragGrab = p;
    }
}

void ISpyArtefactAssembling::DebugMouseMove(const Point& p)
{
    if (!gameInfo.IsDebugMode()) {
        return;
    }
    // While dragging, only the offset moves and the tooltip is left alone.
    if (m_dragging) {
        m_dragOffset = p - m_dragGrab;
        return;
    }
    if (m_tooltip && m_incompleteBack != nullptr) {
        const Point inside = p - m_position;
        if (inside.x >= 0 && inside.y >= 0 && inside.x < m_incompleteBack->GetPictureWidth()
            && inside.y < m_incompleteBack->GetPictureHeight()) {
            m_tooltip->ShowAt(p);
        } else {
            m_tooltip->Hide();
        }
    }
}

void ISpyArtefactAssembling::DebugMouseUp(const Point&)
{
    if (!m_dragging) {
        return;
    }
    m_dragging = false;
    // The drag is folded into the big shift and written to the picture, so the new placement stays
    // with it.
    m_bigShift = m_bigShift + m_dragOffset;
    m_dragOffset = Point();
    if (m_picture != nullptr) {
        m_picture->SetBigShift(m_bigShift);
    }
}
