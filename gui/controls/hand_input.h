#pragma once

// What the buttons that widgets hold in code share about the pointer: their
// hit test and the looks of the widgets' shared cursor.

#include "engine/core/value_types.h"
#include "gui/widget.h"

namespace GUI {

// Whether the point lies in the rectangle, the right and top edges
// excluded, so buttons side by side never share a point and an empty
// rectangle holds none.
inline bool HitRectContains(const Rect& rect, const Point& p)
{
    return rect.x <= p.x && p.x < rect.x + rect.width && rect.y <= p.y && p.y < rect.y + rect.height;
}

// The shared cursor's pictures; nothing while no cursor is installed.
inline void ShowNormalCursor()
{
    if (WidgetCursorLinks* cursor = Widget::SharedCursor()) {
        cursor->SetNormal();
    }
}

inline void ShowActiveCursor()
{
    if (WidgetCursorLinks* cursor = Widget::SharedCursor()) {
        cursor->SetActive();
    }
}

inline void ShowPressedCursor()
{
    if (WidgetCursorLinks* cursor = Widget::SharedCursor()) {
        cursor->SetPressed();
    }
}

} // namespace GUI
