#pragma once

#include "engine/core/value_types.h"

// Where input goes after the input state: the layer on top of the screen.
// A header of its own so that the GUI, which sits below the input state,
// can receive input without depending on it.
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
