#include "gui/controls/kinetic_scroller.h"

#include "engine/core/math_utils.h"

#include <algorithm>
#include <cmath>

namespace {

// A press becomes a drag once the pointer is this many points away.
const float kDragStart = 20.0f;
// A press counts as long after this many seconds.
const float kLongPress = 1.0f;
// Rest time given at a press, so a press on still content reads as resting.
const float kRestAtPress = 0.25f;
// Points per second squared that pull a fling back from beyond an end.
const float kOvershootBrake = 5000.0f;
// The spring back from beyond an end: speed = kSpring x distance, and
// below kSettle points per second the position snaps onto the end.
const float kSpring = 5.0f;
const float kSettle = 0.5f;
// Points per second squared of friction inside the span, and the fastest
// fling.
const float kFriction = 750.0f;
const float kMaxSpeed = 2000.0f;
// Arrow stepping, in points per update: the full step, the length over
// which it slows to nothing near an end, how far beyond the ends it runs
// without slowing when edge mode is off, and the slowest step kept.
const float kArrowStep = 3.0f;
const float kArrowEase = 670.0f;
const float kFreeRun = 1000.0f;
const float kArrowCutOff = 0.04f;

} // namespace

KineticScroller::KineticScroller(int maxAndMin, float band, float value)
    : m_max(maxAndMin), m_min(maxAndMin), m_band(band), m_value(value)
{
}

void KineticScroller::OnMouseDown(float coordinate)
{
    m_heldTime = 0.0f;
    m_pressed = true;
    m_dragged = false;
    m_lastSample = coordinate;
    m_press = coordinate;
    m_current = coordinate;
    m_restTime = kRestAtPress;
}

void KineticScroller::OnMouseMove(float coordinate)
{
    if (m_locked) {
        return;
    }
    if (m_pressed) {
        m_current = coordinate;
        if (std::fabs(m_press - coordinate) > kDragStart) {
            m_dragged = true;
        }
    }
    m_moved = true;
}

void KineticScroller::OnMouseUp()
{
    if (m_pressed && m_dragged) {
        m_restTime = 0.0f;
    }
    m_pressed = false;
}

void KineticScroller::Reset(float speed)
{
    m_heldTime = 0.0f;
    m_lastSample = 0.0f;
    m_restTime = 0.0f;
    m_press = 0.0f;
    m_current = 0.0f;
    m_speed = speed;
    m_dragged = true;
    m_pressed = false;
    m_moved = true;
}

void KineticScroller::SetPosition(float position)
{
    // A positive range (content shorter than the view) leaves only 0.
    m_position = std::min(std::max(position, GetRange()), 0.0f);
}

float KineticScroller::GetProgress(float factor) const
{
    const float range = GetRange();
    if (range == 0.0f) {
        return 0.0f;
    }
    return std::min(std::max(m_position / range, 0.0f), 1.0f) * factor;
}

bool KineticScroller::IsLongPress() const { return m_pressed && !m_dragged && m_heldTime > kLongPress; }

void KineticScroller::Update(float dt)
{
    if (m_pressed) {
        m_heldTime += dt;
    }
    if (m_speed == 0.0f) {
        m_restTime += dt;
    } else {
        m_restTime = 0.0f;
    }
    if (!m_locked) {
        DragAndGlide(dt);
    }
    StepArrows();
}

void KineticScroller::DragAndGlide(float dt)
{
    // Content shorter than the view rests at the start instead of bouncing
    // between the start and an end that lies beyond it.
    const float end = std::min(GetRange(), 0.0f);
    float upper = m_band;
    float lower = end - m_band;
    if (m_pressed) {
        // A zero frame cannot measure a speed; the motion waits for the
        // next one.
        if (!m_moved || dt <= 0.0f) {
            return;
        }
        m_speed = (m_current - m_lastSample) / dt;
        m_lastSample = m_current;
        m_moved = false;
        // The content resists being pulled further beyond an end.
        if (m_band > 0.0f && m_position > 0.0f && m_speed > 0.0f) {
            m_speed *= 1.0f - std::fabs(m_position) / m_band;
        }
        if (m_band > 0.0f && m_position < end && m_speed < 0.0f) {
            m_speed *= 1.0f - std::fabs(m_position - end) / m_band;
        }
    } else if (m_position > 0.0f) {
        if (m_speed > 0.0f) {
            m_speed -= kOvershootBrake * dt;
        } else {
            m_speed = -kSpring * m_position;
            if (m_speed > -kSettle) {
                m_position = 0.0f;
                m_speed = 0.0f;
                return;
            }
            lower = 0.0f;
        }
    } else if (m_position < end) {
        if (m_speed >= 0.0f) {
            m_speed = kSpring * std::fabs(m_position - end);
            if (m_speed < kSettle) {
                m_position = end;
                m_speed = 0.0f;
                return;
            }
            upper = end;
        } else {
            m_speed += kOvershootBrake * dt;
        }
    } else {
        if (kFriction * dt > std::fabs(m_speed)) {
            m_speed = 0.0f;
        } else {
            m_speed -= static_cast<float>(Sign(m_speed)) * kFriction * dt;
        }
        m_speed = std::min(std::max(m_speed, -kMaxSpeed), kMaxSpeed);
    }
    m_position += m_speed * dt * m_speedFactor;
    if (m_position > upper) {
        m_position = upper;
        m_speed = 0.0f;
    } else if (m_position < lower) {
        m_position = lower;
        m_speed = 0.0f;
    }
}

void KineticScroller::StepArrows()
{
    if (!m_scrollBackward && !m_scrollForward) {
        return;
    }
    const float direction = m_scrollBackward ? -1.0f : 1.0f;
    const float range = GetRange();
    const float p = m_position;
    m_speed = direction * kArrowStep;
    if (m_edgeMode) {
        if (0.0f <= p && p <= range) {
            // Inside: the full step.
        } else if (p < 0.0f) {
            m_speed = (p + kArrowEase) / kArrowEase * direction * kArrowStep;
        } else if (p > range) {
            m_speed = (kArrowEase - p + range) / kArrowEase * direction * kArrowStep;
        }
    } else if (m_scrollBackward) {
        if (p < -kFreeRun) {
            m_speed = (p + kFreeRun + kArrowEase) / kArrowEase * direction * kArrowStep;
        }
    } else if (p > range + kFreeRun) {
        m_speed = (kArrowEase - p + range + kFreeRun) / kArrowEase * direction * kArrowStep;
    }
    if (std::fabs(m_speed) < kArrowCutOff) {
        m_speed = 0.0f;
    }
    m_position += m_scrollBackward ? m_speed : m_speedFactor * m_speed;
}
