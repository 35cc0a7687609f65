#pragma once

#include "engine/core/spline.h"

// A one-axis scroller whose position counts whole steps (items or pages).
// The owner feeds it the pointer's coordinate along the axis; after a drag
// the position glides to a whole step, chosen by the rounded position and,
// for a flick, one step further in the direction of the last motion.
class DragScroller {
public:
    // speed: steps per second of a glide. directionFactor: steps per point
    // of pointer motion; its sign says which way a drag scrolls.
    DragScroller(float speed, float directionFactor);

    void SetRange(float min, float max);
    // Stands still at the position at once.
    void JumpTo(float position);
    // Glides from the position shown now to the target.
    void ScrollTo(float target);

    void OnMouseDown(float coordinate);
    void OnMouseMove(float coordinate);
    void OnMouseUp();
    // dt: seconds.
    void Update(float dt);

    // The position to show: during a glide it eases toward the target,
    // reaching it when the linear glide is half done.
    float GetPosition() const;
    float GetTarget() const { return m_target; }
    bool IsMoving() const;
    bool IsStopped() const;
    // Whether the pointer moved during the current press.
    bool WasDragged() const { return m_moved; }
    bool IsHeldLong() const { return m_heldLong; }

private:
    bool m_pressed = false;
    bool m_heldLong = false;
    float m_current = 0.0f;
    float m_previous = 0.0f;
    float m_press = 0.0f;
    float m_glideStart = 0.0f;
    float m_min = 0.0f;
    float m_max = 1.0f;
    float m_heldTime = 0.0f;
    float m_position = 0.0f;
    float m_target = 0.0f;
    float m_factor;
    float m_speed;
    bool m_moved = false;
    TimedSpline m_glide;
};
