#pragma once

#include "engine/core/value_types.h"

// Where input goes after the input state: the layer on top of the screen.
class InputTarget {
public:
    virtual ~InputTarget() = default;
    // Typed characters arrive positive, key presses as their virtual-key
    // numbers negated.
    virtual void OnKey(int code) = 0;
    // Points are logical, y counted from the bottom.
    virtual void OnMouseDown(const Point& p) = 0;
    virtual void OnMouseUp(const Point& p) = 0;
    virtual void OnDoubleClick(const Point& p) = 0;
    virtual void OnMouseMove(const Point& p) = 0;
};

// The mouse position and buttons as the window last reported them, and the
// forwarding of input to the top layer.
class InputState {
public:
    InputState();

    // Enter, Escape and Space typed as characters (13, 27, 32) also post
    // "EnterPressed", "EscapePressed" and "SpacePressed".
    void OnKey(int code);
    // A press while a button is already held is not passed on.
    void OnMouseDown();
    void OnMouseUp();
    void OnDoubleClick();
    // x, y: logical points with y counted from the top.
    void OnMouseMove(int x, int y);

    // The mouse with y counted from the bottom, the form widgets use.
    Point GetCursorPos() const { return Point(m_x, 600 - m_y); }
    bool IsButtonDown() const { return m_buttonHeld; }
    bool IsRightButton() const { return m_rightButton; }
    void SetRightButton(bool right) { m_rightButton = right; }
    void SetButtonHeld(bool held) { m_buttonHeld = held; }

    // Null (the default) passes input nowhere.
    void SetTarget(InputTarget* target) { m_target = target; }

private:
    int m_x = 0;
    int m_y = 0;
    bool m_buttonHeld = false;
    bool m_rightButton = false;
    InputTarget* m_target = nullptr;
};

// The program's one input state.
InputState& GetInputState();
