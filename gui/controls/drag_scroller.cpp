#include "gui/controls/drag_scroller.h"

#include "engine/core/math_utils.h"

#include <algorithm>
#include <cmath>

namespace {

// How far a drag may pull the position beyond either end, in steps.
const float kOvershoot = 0.3f;
// A press this long (seconds) is a slow drag, never a flick by distance.
const float kHeldLongTime = 0.3f;
// A quick drag of more than this many points is a flick.
const float kFlickPoints = 20.0f;
// Or a last motion faster than this (steps) with the rounding more than
// kFlickDistance away from the position.
const float kFlickMotion = 0.005f;
const float kFlickDistance = 0.2f;

} // namespace

DragScroller::DragScroller(float speed, float directionFactor) : m_factor(directionFactor), m_speed(speed)
{
    // The shown glide reaches the target when the linear one is half done,
    // swings a little past it and settles on it at the end: quick, with no
    // jump at either end.
    m_glide.addKey(0.0f, 0.0f);
    m_glide.addKey(1.0f, 0.5f);
    m_glide.addKey(1.0f, 1.0f);
    m_glide.CalculateGradient(false);
}

void DragScroller::SetRange(float min, float max)
{
    m_min = min;
    m_max = max;
}

void DragScroller::JumpTo(float position)
{
    m_position = position;
    m_target = position;
    m_heldTime = 0.0f;
    m_pressed = false;
    m_moved = false;
}

void DragScroller::ScrollTo(float target)
{
    m_position = GetPosition();
    m_target = target;
    m_glideStart = m_position;
    m_pressed = false;
    m_moved = false;
}

void DragScroller::OnMouseDown(float coordinate)
{
    // A glide under way stops where it is shown.
    m_position = GetPosition();
    m_heldTime = 0.0f;
    m_glideStart = m_position;
    m_press = coordinate;
    m_current = coordinate;
    m_previous = coordinate;
    m_pressed = true;
    m_heldLong = false;
}

void DragScroller::OnMouseMove(float coordinate)
{
    if (!m_pressed) {
        return;
    }
    m_previous = m_current;
    m_current = coordinate;
    m_position += (m_previous - coordinate) * m_factor;
    if (m_position < m_min || m_position > m_max) {
        m_position = std::min(std::max(m_position, m_min - kOvershoot), m_max + kOvershoot);
    }
    m_moved = true;
}

void DragScroller::OnMouseUp()
{
    if (!m_pressed) {
        return;
    }
    m_pressed = false;
    m_moved = false;
    m_target = static_cast<float>(Round(m_position));
    const float motion = (m_previous - m_current) * m_factor;
    const float offset = m_target - m_position;
    const bool roundedAgainstMotion = offset * motion < 0.0f;
    const bool quickFarDrag = !m_heldLong && std::fabs(m_press - m_current) > kFlickPoints;
    const bool fastFarFlick = std::fabs(motion) > kFlickMotion && std::fabs(offset) > kFlickDistance;
    if (roundedAgainstMotion && (quickFarDrag || fastFarFlick)) {
        m_target += static_cast<float>(Sign(motion));
    }
    m_target = std::min(std::max(m_target, m_min), m_max);
    m_glideStart = m_position;
}

void DragScroller::Update(float dt)
{
    if (m_pressed && !m_heldLong) {
        m_heldTime += dt;
        if (m_heldTime >= kHeldLongTime) {
            m_heldLong = true;
        }
    }
    if (m_pressed || m_position == m_target) {
        return;
    }
    const float step = static_cast<float>(Sign(m_target - m_position)) * dt * m_speed;
    if (std::fabs(step) < std::fabs(m_target - m_position)) {
        m_position += step;
        return;
    }
    m_position = m_target;
    m_pressed = false;
    m_heldLong = false;
    m_moved = false;
    m_heldTime = 0.0f;
}

float DragScroller::GetPosition() const
{
    const float span = m_target - m_glideStart;
    if (m_pressed || m_position == m_target || span == 0.0f) {
        return m_position;
    }
    const float done = std::fabs((m_position - m_glideStart) / span);
    return m_glideStart + span * m_glide.getGlobalFrame(done);
}

bool DragScroller::IsMoving() const { return m_pressed || std::fabs(m_target - m_position) > 0.1f; }

bool DragScroller::IsStopped() const { return !m_pressed && m_position == m_target; }
