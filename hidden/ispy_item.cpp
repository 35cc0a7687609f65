/*
 * Drives one scene item from construction through finding, flight and fade. The constructor reads
 * the picture's visibility, enabled flag and object id, plus the artefact id and element index
 * when the picture is an element. SetDestination, usually through AttachToGrid, gives an element
 * its landing point, and only after that can HitTest or TryFind find it. Find tells the level's
 * field widget, plans the flight path, the spin and the flame effect. Update runs each frame on
 * one clock through the pulse, flight and fade phases, and calls Arrive once to hand the element
 * to the grid. DrawFlying draws the moving picture during those phases.
 */
#include "hidden/ispy_item.h"

#include "effects/particle_effect.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/system/log.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/message.h"
#include "gui/script/lua_host.h"
#include "gui/widget.h"
#include "hidden/ispy_effect_groups.h"
#include "hidden/ispy_picture.h"
#include "hidden/item_grid.h"
#include "hidden/item_settings.h"
#include "state/game_info.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// The widget name SendToGameField looks up inside the named layer.
const char kFieldWidget[] = "GameField";
// A crystal piece's waypoint keeps this far from both ends of its flight.
constexpr float kWaypointDistance = 100.0f;

float Distance(const FPoint& a, const FPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A decimal integer; text that is not one, or one out of range, gives -1,
// which no element has.
int ElementIndexOf(const std::string& text)
{
    // strtol sets errno only on overflow, so a stale ERANGE left over from an earlier call would
    // reject valid text; "7" gives 7, while "" or "x" leave end at the start and give -1.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return -1;
    }
    return static_cast<int>(value);
}

} // namespace

void SendToGameField(const std::string& layerName, const Message& message)
{
    Layer* layer = Core::guiManager.getLayer(layerName);
    // A missing layer skips getWidget, so it is never called on null.
    Widget* field = layer != nullptr ? layer->getWidget(kFieldWidget) : nullptr;
    if (field == nullptr) {
        LogError("ISpyItem", message.getPublisher() + " is not sent: "
                + (layer == nullptr ? "no layer \"" + layerName + "\"" : "no " + std::string(kFieldWidget) + " in "
                        + layerName));
        return;
    }
    field->AcceptMessage(message);
}

ISpyItem::ISpyItem(ISpyPicture& picture, const ItemSettings& settings)
    : m_picture(&picture)
    , m_state(StringToBool(picture.GetAttribute("isVisible")) ? InScene : Hidden)
    , m_isEnabled(StringToBool(picture.GetAttribute("isEnabled")))
    , m_objectId(picture.GetAttribute("objectId"))
    , m_settings(&settings)
{
    // Without both attributes the item stays decoration, with an empty artefact id and element
    // index 0.
    if (picture.HasAttribute("nElement") && picture.HasAttribute("idArtefact")) {
        m_isElement = 1;
        m_idArtefact = picture.GetAttribute("idArtefact");
        // An unreadable index becomes -1, which matches no grid cell.
        m_nElement = ElementIndexOf(picture.GetAttribute("nElement"));
    }
}

void ISpyItem::Draw(bool highlight)
{
    // Flying and fading items are drawn by DrawFlying instead, and hidden ones are not drawn.
    if (m_state == InScene || m_state == Locked) {
        m_picture->Draw(highlight && m_isEnabled);
    }
}

bool ISpyItem::HitTest(const Point& p)
{
    constexpr int kReach = 5;
    // MayHitNear is a quick rejection before the 121 pixel probes below.
    if (m_hasDestination == 0 || m_state != InScene || !m_picture->MayHitNear(p, kReach)) {
        return false;
    }
    // Probes an 11 by 11 square of offsets, so a click up to 5 points off on each axis still hits;
    // the first opaque pixel found ends the scan.
    for (int i = -kReach; i <= kReach; ++i) {
        for (int j = -kReach; j <= kReach; ++j) {
            if (m_picture->HitTest(Point(p.x + i, p.y + j))) {
                Find();
                return true;
            }
        }
    }
    return false;
}

void ISpyItem::Start(bool fromAction)
{
    ISpyObject::Start(fromAction);
    // Puts the item back in the scene from any state, once the base class has started it.
    m_state = InScene;
}

void ISpyItem::Finish(bool visible)
{
    ISpyObject::Finish(visible);
    m_state = visible ? InScene : Hidden;
}

void ISpyItem::SetProgress(float progress)
{
    m_picture->SetAlpha(progress);
}

void ISpyItem::SetDestination(const Point& destination)
{
    m_destination = destination;
    // From here HitTest and TryFind accept the item.
    m_hasDestination = 1;
}

void ISpyItem::AttachToGrid(ItemGrid* grid)
{
    m_grid = grid;
    if (m_isElement != 0 && grid != nullptr) {
        // Only an element attached to a grid gets the pivot; decoration keeps its own.
        m_picture->SetPivot(grid->GetElementCentre(m_idArtefact, m_nElement));
    }
}

bool ISpyItem::TryFind()
{
    if (m_hasDestination == 0 || m_state != InScene) {
        return false;
    }
    Find();
    return true;
}

void ISpyItem::Find()
{
    // The found message goes to the layer named in the settings, before the flight is set up.
    SendToGameField(m_settings->layerName, Message("ElementFound", m_objectId));
    m_state = Flying;
    // The find is timed on the item's own clock, which Update advances.
    m_foundAt = m_clock;

    const FPoint corner = m_picture->GetCorner();
    const Point start = RoundToScreen(corner);
    const FPoint destination(static_cast<float>(m_destination.x), static_cast<float>(m_destination.y));
    const float distance = Distance(FPoint(static_cast<float>(start.x), static_cast<float>(start.y)), destination);
    // Example: baseTime 0.5, speed 400 and a distance of 800 give 0.5 + 2 = 2.5 seconds; a speed
    // of zero or less leaves only baseTime.
    m_flightTime = m_settings->baseTime + (m_settings->speed > 0.0f ? distance / m_settings->speed : 0.0f);

    const float angle = m_picture->GetAngle();
    // Artefact example: turnsPerSecond 1.2, flight 2.5 and angle 91 give (ceil(3) - 0.25) / 2.5 =
    // 1.1 turns per second; a zero flight time gives no spin and avoids a division by zero.
    if (m_settings->type == ItemSettings::Artefact) {
        // (1 - angle), not (360 - angle): the element ends its flight turned
        // a degree past upright, and stands upright from the fade on.
        m_spin = m_flightTime > 0.0f
            ? (std::ceil(m_settings->turnsPerSecond * m_flightTime) + (1.0f - angle) / 360.0f) / m_flightTime
            : 0.0f;
    } else {
        // Other types turn along a spline from 0 through a random angle to the angle that cancels
        // the picture's own; an angle of 30 gives fmod(-30, 360) = -30, then 330.
        m_rotation.clear();
        m_rotation.addKey(0.0f);
        m_rotation.addKey(RandomFloat(360.0f));
        float upright = std::fmod(-angle, 360.0f);
        if (upright < 0.0f) {
            upright += 360.0f;
        }
        // Adding 360 to a tiny negative float can round to exactly 360, which this folds back to
        // 0.
        if (upright >= 360.0f) {
            upright -= 360.0f;
        }
        m_rotation.addKey(upright);
        m_rotation.CalculateGradient(false);
    }

    m_path.clear();
    m_path.addKey(corner);
    // The crystal's waypoint is drawn in x from 100 to 700 and y from 100 to 500, and drawn again
    // while it lies closer than kWaypointDistance to either end.
    if (m_settings->type == ItemSettings::Crystal) {
        FPoint waypoint;
        do {
            waypoint = FPoint(100.0f + RandomFloat(600.0f), 100.0f + RandomFloat(400.0f));
        } while (Distance(waypoint, corner) < kWaypointDistance || Distance(waypoint, destination) < kWaypointDistance);
        m_path.addKey(waypoint);
    }
    m_path.addKey(destination);
    m_path.CalculateGradient(false);

    // Each find copies the pulse from the settings.
    m_pulseTime = m_settings->pulseTime;
    m_pulseKeys = m_settings->pulseKeys;

    // The flame is picked per stage; it is placed only when the handle yields an effect, so
    // missing groups leave the find without a flame.
    m_findEffect = m_effectGroups != nullptr
        ? m_effectGroups->StartEffect("FindItem", "ArtefactFlame" + IntToString(gameInfo.getStage()))
        : ParticleEffectHandle();
    if (ParticleEffect* flame = m_findEffect.Get()) {
        const Point at = RoundToScreen(m_picture->GetCentre());
        flame->posX = static_cast<float>(at.x);
        flame->posY = static_cast<float>(at.y);
        flame->Reset();
    }
}

void ISpyItem::Update(float dt)
{
    // The clock runs in every state, so m_foundAt and later times share one scale.
    m_clock += dt;
    if (m_state != Flying && m_state != Fading) {
        return;
    }
    // Example with pulse 0.4, flight 2.5 and hide 0.5: at e = 1.0 the flight is at c = 0.24; at e
    // = 3.0 the element has arrived and has alpha 1 - 0.1/0.5 = 0.8; from e = 3.4 it is hidden.
    const float e = m_clock - m_foundAt;
    const float pulse = m_pulseTime;
    const float flight = m_flightTime;
    const float hide = m_settings->hideTime;
    if (e < pulse) {
        const float u = ease(e / pulse, 0.3f, 0.0f);
        // Without keys the element keeps its size.
        const float k = m_pulseKeys.getKeyCount() > 0 ? m_pulseKeys.getGlobalFrame(u) : 1.0f;
        m_corner = m_picture->GetCorner();
        m_scaleX = m_picture->GetXZoom() * k;
        m_scaleY = m_picture->GetYZoom() * k;
        m_extraAngle = 0.0f;
        m_color = m_picture->GetColor();
    } else if (e < pulse + flight) {
        const float c = (e - pulse) / flight;
        const float s = ease(ease(c, 0.3f, 0.3f), 0.0f, 1.0f);
        m_corner = m_path.getGlobalFrame(s);
        // The scale moves linearly from the picture's zoom to 1; a zoom of 0.6 at c = 0.5 gives
        // 0.8.
        m_scaleX = m_picture->GetXZoom() * (1.0f - c) + c;
        m_scaleY = m_picture->GetYZoom() * (1.0f - c) + c;
        m_color = LerpColor(m_picture->GetColor(), Color::White(), c);
        // At the end s = 1, so with the example spin the artefact has turned 2.75 turns; the
        // fractional 0.75 gives 270 degrees, and 270 + 91 is one degree past upright.
        m_extraAngle = m_settings->type == ItemSettings::Artefact ? std::fmod(s * flight * m_spin, 1.0f) * 360.0f
                                                                   : m_rotation.getGlobalFrame(s);
    } else {
        // The arrival is made once, even by an update that passes the whole
        // fade at once: without it the grid would never get the element.
        if (m_state == Flying) {
            Arrive();
        }
        // A hide time of zero fails this test and hides the item at once, without dividing by
        // zero.
        if (e < pulse + flight + hide) {
            m_picture->SetAlpha(1.0f - (e - pulse - flight) / hide);
            // The corner holds at the path's last key, the destination.
            m_corner = m_path.getKeyCount() > 0 ? m_path.keys().back().first : m_picture->GetCorner();
            m_scaleX = 1.0f;
            m_scaleY = 1.0f;
            m_extraAngle = -m_picture->GetAngle();
            m_color = Color::White();
        } else {
            m_state = Hidden;
        }
    }
    // The flame follows only during the flight, because Arrive has finished it.
    if (m_state == Flying) {
        MoveFindEffect();
    }
}

void ISpyItem::Arrive()
{
    if (m_grid != nullptr) {
        m_grid->AddElement(m_idArtefact, m_nElement);
    }
    // The arrival goes to the layer the Lua function names, not to the settings' layer that Find
    // used.
    SendToGameField(CallLuaStringFunction("getCurrentLayer"), Message("ElementFlied"));
    m_state = Fading;
    if (ParticleEffect* flame = m_findEffect.Get()) {
        flame->Finish();
    }
}

void ISpyItem::MoveFindEffect()
{
    ParticleEffect* flame = m_findEffect.Get();
    if (flame == nullptr) {
        return;
    }
    const FPoint pivot = m_picture->GetCentre();
    const FPoint corner = m_picture->GetCorner();
    // Keeps the picture's centre offset from its corner and shifts it to the flight corner, so the
    // flame rides on the moving picture's centre.
    const Point at = RoundToScreen(FPoint(pivot.x + m_corner.x - corner.x, pivot.y + m_corner.y - corner.y));
    flame->posX = static_cast<float>(at.x);
    flame->posY = static_cast<float>(at.y);
}

void ISpyItem::DrawFlying()
{
    if (m_state == Flying || m_state == Fading) {
        m_picture->DrawTransformed(false, m_corner, m_scaleX, m_scaleY, m_extraAngle, m_color);
    }
}

void ISpyItem::Remove()
{
    m_state = Hidden;
    // Hidden also ends a normal fade, so this flag alone marks an element found before.
    m_removed = 1;
}

void ISpyItem::Restore()
{
    // Every state except Locked becomes InScene.
    if (m_state != Locked) {
        m_state = InScene;
    }
}

void ISpyItem::Lock()
{
    // Only items in the scene lock, so an element already flying finishes its flight while the
    // tutorial locks the rest.
    if (m_state == InScene) {
        m_state = Locked;
    }
}

void ISpyItem::Unlock()
{
    if (m_state == Locked) {
        m_state = InScene;
    }
}
