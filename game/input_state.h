#pragma once

#include "engine/core/value_types.h"
#include "engine/system/input_target.h"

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
