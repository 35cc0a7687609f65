// An artefact panel cell: its states, its clock, the lift under the pointer
// and its tooltip. The drawing is in ispy_artefact_assembled_draw.cpp.
#include "artefacts/ispy_artefact_assembled.h"

#include "artefacts/artefact_picture.h"
#include "engine/core/math_utils.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "gui/controls/control_services.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/text_table.h"
#include "state/ispy_constants.h"

namespace {

// The tooltip's box sits to the right of the cell's centre, or to the left
// when it turns.
const Point kTooltipOffset(20, -15);
const Point kTooltipFlipOffset(-22, -15);
// Box width for ordinary cells; UseLeftTooltip replaces it with kLeftTooltipMiddle plus the box's
// two side slices.
constexpr int kTooltipWidth = 250;
constexpr int kLeftTooltipMiddle = 200;
// Seconds handed to SetHideDelay.
constexpr float kTooltipHideDelay = 0.05f;
// IsNear accepts offsets 0 to 55 inclusive on each axis, which makes its square 56 pixels wide.
constexpr int kNearSide = 55;
// Scale of the small picture's centre in GetGrabCentre; it equals FlightPath's end scale, so a
// flight ends where a shrunken picture's centre sits.
constexpr float kGrabScale = 0.625f;

// A magnitude of base + up to spread, then its sign.
float SignedSpeed(float base, float spread)
{
    const float magnitude = base + RandomFloat(spread);
    // The sign is a separate draw, so the two speeds of one axis may turn the same way or opposite
    // ways.
    return RandomFloat(1.0f) > 0.5f ? magnitude : -magnitude;
}

Point HalfSize(const RectangleTexture* texture)
{
    // A null texture gives (0, 0), so it shifts nothing. Integer division drops half a pixel for
    // odd sizes: a 55-wide picture gives 27.
    return texture != nullptr ? Point(texture->GetPictureWidth() / 2, texture->GetPictureHeight() / 2) : Point();
}

} // namespace

// DrawContent pairs these: a1 and a2 drive the x offset, b1 and b2 the y offset, r1 and r2 the
// turn, k1 and k2 the scale. The phase shifts each cell's time.
WobbleParams::WobbleParams()
    : a1(SignedSpeed(1.8f, 0.4f))
    , a2(SignedSpeed(2.8f, 0.4f))
    , b1(SignedSpeed(1.8f, 0.4f))
    , b2(SignedSpeed(2.8f, 0.4f))
    , r1(SignedSpeed(0.45f, 0.1f))
    , r2(SignedSpeed(0.75f, 0.1f))
    , k1(SignedSpeed(0.95f, 0.1f))
    , k2(SignedSpeed(1.45f, 0.1f))
    , phase(RandomFloat(10.0f))
{
}

// Each step is speed times dt, clamped so the value never passes its target. For example, from 0
// to target 1 at 10 per second with dt 0.05 the value goes 0.5, then 1.0, then stays. Equal value
// and target change nothing.
void SmoothValue::Update(float dt)
{
    if (m_value > m_target) {
        m_value -= m_speed * dt;
        if (m_value < m_target) {
            m_value = m_target;
        }
    } else if (m_value < m_target) {
        m_value += m_speed * dt;
        if (m_value > m_target) {
            m_value = m_target;
        }
    }
}

// m_restLift is declared before m_lift, so it is already set when m_lift is built from it. The
// half cell is taken once from the cell picture, and the wobble is drawn once here.
ISpyArtefactAssembled::ISpyArtefactAssembled(
    RectangleTexture* cellTexture, RectangleTexture* cellOffTexture, bool wobbles)
    : m_cellTexture(cellTexture)
    , m_cellOffTexture(cellOffTexture)
    , m_halfCell(HalfSize(cellTexture))
    , m_tickTexture(Core::g_resourceManager.GetTexture("#TickPlaced"))
    , m_wobbles(wobbles)
    , m_wobble(std::make_unique<WobbleParams>())
    , m_lift(std::make_unique<SmoothValue>(m_restLift))
{
}

ISpyArtefactAssembled::~ISpyArtefactAssembled() = default;

// The draw position depends on the small picture's size, so it is only recomputed once an artefact
// is set. SetArtefact computes it itself.
void ISpyArtefactAssembled::SetPosition(const Point& p)
{
    m_basePosition = p;
    if (m_artefact != nullptr) {
        UpdateDrawPosition();
    }
}

void ISpyArtefactAssembled::SetSettings(std::shared_ptr<const ISpyConstants> settings)
{
    m_settings = std::move(settings);
    // Read at once; without settings the tick sits at the base position.
    m_tickOffset = m_settings ? m_settings->GetPoint("TickPlacedPos") : Point();
}

// A null artefact returns before anything changes. Otherwise any earlier state is replaced by
// NotAssembled, and the tooltip is rebuilt each call. Its anchor, the cell's centre, comes from
// the base position at this moment, so a later SetPosition moves the picture but not the tooltip
// anchor.
void ISpyArtefactAssembled::SetArtefact(ArtefactPicture* artefact)
{
    if (artefact == nullptr) {
        return;
    }
    m_state = NotAssembled;
    m_artefact = artefact;
    if (!artefact->AreSmallTexturesLoaded()) {
        artefact->LoadSmallTextures();
    }
    // Must follow the texture load, since the half size of the small picture enters the draw
    // position.
    UpdateDrawPosition();
    m_tooltip = std::make_unique<TooltipHelper>(TextTable::GetText("Artefact-NotAssembled"),
        m_basePosition + m_halfCell, kTooltipOffset, kTooltipFlipOffset, kTooltipWidth, "#HintWindow", true);
    m_tooltip->SetHideDelay(kTooltipHideDelay);
    if (m_settings && m_settings->GetBool("LeftTooltipsOnItems")) {
        m_tooltip->SetFlipped(true);
    }
}

// The state set here makes DrawBackground cross-fade from the off look to the cell picture over
// 1.5 s from m_fadeOutStart. Update never leaves it; a later call such as ShowArtefact does.
void ISpyArtefactAssembled::StartFadeOut()
{
    m_state = FadingIn;
    m_fadeOutStart = m_now;
}

void ISpyArtefactAssembled::ShowArtefact()
{
    m_state = Shown;
    if (m_tooltip && m_artefact != nullptr) {
        m_tooltip->SetText(m_artefact->GetDescriptionText());
    }
}

// Only Shown and Dropping freeze; any other state is left unchanged.
void ISpyArtefactAssembled::Freeze()
{
    if (m_state == Shown || m_state == Dropping) {
        m_state = Frozen;
    }
}

// During Appeared this only clears the flag, so Update ends the hold in Shown instead of Frozen.
// Nothing here sets the flag back to true.
void ISpyArtefactAssembled::Unfreeze()
{
    if (m_state == Frozen) {
        m_state = Shown;
    } else if (m_state == Appeared) {
        m_frozenAfterAppear = false;
    }
}

// DrawDragged uses the grab point and start time to slide the picture from where it was grabbed to
// the cell's half size over 0.09 s.
void ISpyArtefactAssembled::StartDrag(const Point& grab)
{
    m_state = Dragging;
    m_grabPoint = grab;
    m_dragStart = m_now;
}

// Place leaves m_placedAlpha as it is, so the tick shows at that alpha; MarkPlaced sets it to 1
// for a tick at full strength.
void ISpyArtefactAssembled::Place()
{
    m_state = Placed;
    if (m_tooltip) {
        m_tooltip->SetText(TextTable::GetText("Artefact-Placed"));
    }
}

void ISpyArtefactAssembled::MarkPlaced()
{
    Place();
    m_placedAlpha = 1.0f;
}

// Lasts m_fadeDuration (1 s). Both the cell and the tick fade linearly, and then Update moves the
// cell to Gone.
void ISpyArtefactAssembled::StartFading()
{
    m_state = Fading;
    m_fadeStart = m_now;
}

// The times are on the caller's panel clock, not m_now. The picture starts with its lower left
// corner at the pointer minus half a cell. The lift jumps to rest, so a hover lift does not carry
// into the drop.
void ISpyArtefactAssembled::StartDrop(float start, float end, const Point& pointer)
{
    m_dropStartTime = start;
    m_dropEndTime = end;
    m_dropFrom = pointer - m_halfCell;
    m_state = Dropping;
    m_lift->Set(m_restLift);
    m_dropProgress = 0.0f;
}

void ISpyArtefactAssembled::UpdateDrop(float panelTime)
{
    // A drop of no length (released right over its own grab point) is over
    // at once rather than dividing by nothing.
    const float length = m_dropEndTime - m_dropStartTime;
    // For example, with start 2.0, end 2.5 and time 2.25, progress is 0.5. A time before the start
    // gives a negative progress, which is not clamped.
    m_dropProgress = length > 0.0f ? (panelTime - m_dropStartTime) / length : 2.0f;
    if (m_dropProgress > 1.0f) {
        m_state = Shown;
        m_dropProgress = 1.0f;
    }
}

// The head start backdates the appear: with 0.1 s and a 0.3 s rise, the lift starts a third of the
// way up.
void ISpyArtefactAssembled::StartAppear(float headStart, bool shineLoops)
{
    m_state = Appearing;
    m_appearStart = m_now - headStart;
    m_shineLoops = shineLoops;
}

void ISpyArtefactAssembled::EndAppear()
{
    // Only an appearing cell moves on. The recorded time starts the m_appearHold (0.3 s) hold that
    // Update counts.
    if (m_state == Appearing) {
        m_state = Appeared;
        m_appearedAt = m_now;
    }
}

void ISpyArtefactAssembled::StartFlashIn(float delay)
{
    m_state = FlashingIn;
    // The delay is in progress units, not seconds. Progress climbs 0.4 per second, so a delay of
    // 0.5 waits 1.25 s, and the flash itself then takes 2.5 s.
    m_flashProgress = -delay;
}

void ISpyArtefactAssembled::StartGlint()
{
    // A running glint restarts from 0.
    m_glintTime = 0.0f;
    m_glintRunning = true;
}

void ISpyArtefactAssembled::UseLeftTooltip()
{
    if (m_tooltip) {
        m_tooltip->SetFlipped(true);
        const TooltipHelper::Sides& slices = m_tooltip->GetSlices();
        // The middle width plus both side slices, so the text area is kLeftTooltipMiddle wide.
        m_tooltip->SetWidth(kLeftTooltipMiddle + slices.left + slices.right);
    }
    m_offsetBySubstrShift = true;
    UpdateDrawPosition();
}

void ISpyArtefactAssembled::MouseOver()
{
    if (!m_wobbles) {
        return;
    }
    // The sample plays only when the lift is neither rising nor already at 1, so repeated calls
    // during a hover do not replay it.
    if (!m_lift->IsRising() && m_lift->GetValue() != 1.0f) {
        GUI::PlayControlSample("artefact_mouse_over");
    }
    m_lift->SetTarget(1.0f);
}

void ISpyArtefactAssembled::MouseLeave()
{
    if (m_wobbles) {
        m_lift->SetTarget(m_restLift);
    }
}

void ISpyArtefactAssembled::HideTooltip()
{
    if (m_tooltip) {
        m_tooltip->Hide();
    }
}

void ISpyArtefactAssembled::ShowTooltipAt(const Point& p)
{
    if (m_tooltip) {
        m_tooltip->ShowAt(p);
    }
}

void ISpyArtefactAssembled::DrawTooltip()
{
    if (m_tooltip) {
        m_tooltip->Draw();
    }
}

bool ISpyArtefactAssembled::IsNear(const Point& p) const
{
    const int dx = p.x - m_basePosition.x;
    const int dy = p.y - m_basePosition.y;
    // Measured from the base position, not the centred draw position.
    return dx >= 0 && dx <= kNearSide && dy >= 0 && dy <= kNearSide;
}

std::string ISpyArtefactAssembled::GetArtefactId() const
{
    return m_artefact != nullptr ? m_artefact->GetId() : std::string();
}

Point ISpyArtefactAssembled::GetGrabCentre() const
{
    if (m_artefact == nullptr) {
        return m_drawPosition;
    }
    const Point centre = m_artefact->GetCentre();
    // For example, a centre of (80, 40) adds (50, 25) to the draw position.
    return m_drawPosition
        + Point(Round(static_cast<float>(centre.x) * kGrabScale), Round(static_cast<float>(centre.y) * kGrabScale));
}

float ISpyArtefactAssembled::GetLift() const { return m_lift->GetValue(); }

RectangleTexture* ISpyArtefactAssembled::SmallTexture() const
{
    return m_artefact != nullptr ? m_artefact->GetSmallTexture() : nullptr;
}

void ISpyArtefactAssembled::UpdateDrawPosition()
{
    // Centres the small picture in the cell. For example, with a 56 x 56 cell and a 40 x 30
    // picture, the draw position is the base position plus (8, 13).
    m_drawPosition = m_basePosition - HalfSize(SmallTexture()) + m_halfCell;
    if (m_offsetBySubstrShift && m_artefact != nullptr) {
        m_drawPosition = m_drawPosition + m_artefact->GetSmallSubstrShift();
    }
}

void ISpyArtefactAssembled::Update(float dt)
{
    // The clock moves first, so every timed change below compares against this frame's time.
    m_now += dt;
    if (m_tooltip) {
        m_tooltip->Update(dt);
    }
    if (m_state == Fading && m_now > m_fadeStart + m_fadeDuration) {
        m_state = Gone;
    }
    if (m_state == Appeared && m_now - m_appearedAt > m_appearHold) {
        m_state = m_frozenAfterAppear ? Frozen : Shown;
    }
    // 0.4 per second: a flash from 0 to 1 takes 2.5 s.
    if (m_state == FlashingIn) {
        m_flashProgress += dt * 0.4f;
        if (m_flashProgress > 1.0f) {
            m_state = Shown;
            m_flashProgress = 1.0f;
        }
    }
    // The lift moves in every state, so a hover target set while frozen is already reached when
    // the cell shows again.
    m_lift->Update(dt);
    if (m_glintRunning) {
        m_glintTime += dt;
        if (m_glintTime > m_glintDuration) {
            m_glintRunning = false;
        }
    }
}
