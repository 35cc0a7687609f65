#pragma once

// A one-axis scroller in points with inertia, friction, springy ends and
// arrow stepping. Positions run from 0 (the start) down to the range R
// (view size minus content size, so R <= 0 for content longer than the
// view); the position may go up to the band beyond either end while dragged
// or flung and then springs back.
class KineticScroller {
public:
    // maxAndMin: both ends at first; the owner then moves the minimum.
    // band: how far the position may go beyond an end. value: kept for the
    // owner.
    KineticScroller(int maxAndMin, float band, float value);

    void OnMouseDown(float coordinate);
    void OnMouseMove(float coordinate);
    void OnMouseUp();
    // dt: seconds.
    void Update(float dt);

    // Flings the content with the speed (points per second), as a release
    // after a drag does.
    void Reset(float speed);
    // Clamped to [R, 0].
    void SetPosition(float position);
    void SetSpeedFactor(float factor) { m_speedFactor = factor; }
    void Stop() { m_speed = 0.0f; }

    float GetRange() const { return static_cast<float>(m_max - m_min); }
    // How far the position lies from the start toward the end, 0..1, times
    // the factor; 0 while the content fits the view.
    float GetProgress(float factor) const;
    // A press that has not become a drag.
    bool IsHeld() const { return m_pressed && !m_dragged; }
    bool IsLongPress() const;

    void SetMax(int max) { m_max = max; }
    void SetMin(int min) { m_min = min; }
    int GetMax() const { return m_max; }
    int GetMin() const { return m_min; }
    // Set while an arrow toward the end (backward) or the start (forward)
    // is held; the position then steps every update.
    void SetScrollBackward(bool on) { m_scrollBackward = on; }
    void SetScrollForward(bool on) { m_scrollForward = on; }
    // While locked nothing drags or glides; the arrows still step.
    void SetLocked(bool locked) { m_locked = locked; }
    // Whether the arrow stepping slows down near the ends (the default) or
    // only far beyond them.
    void SetEdgeMode(bool on) { m_edgeMode = on; }

    float GetPosition() const { return m_position; }
    float GetSpeed() const { return m_speed; }
    float GetValue() const { return m_value; }
    float GetHeldTime() const { return m_heldTime; }
    float GetRestTime() const { return m_restTime; }
    bool IsPressed() const { return m_pressed; }
    bool IsDragged() const { return m_dragged; }

private:
    void DragAndGlide(float dt);
    void StepArrows();

    bool m_scrollBackward = false;
    bool m_scrollForward = false;
    bool m_locked = false;
    int m_max;
    int m_min;
    bool m_pressed = false;
    bool m_dragged = false;
    float m_heldTime = 0.0f;
    float m_restTime = 0.0f;
    bool m_moved = false;
    float m_band;
    float m_lastSample = 0.0f;
    float m_current = 0.0f;
    float m_press = 0.0f;
    float m_speed = 0.0f;
    float m_position = 0.0f;
    float m_value;
    float m_speedFactor = 1.0f;
    bool m_edgeMode = true;
};
