#pragma once

#include "engine/core/value_types.h"

class RectangleTexture;

// A three-picture button that scrolling widgets embed and drive; it reports
// a click through MouseUp and posts nothing. The pictures belong to the
// resource manager; a missing normal picture leaves the button empty: it
// draws nothing and takes no press.
class ArrowButton {
public:
    ArrowButton(const Point& corner, RectangleTexture* normal, RectangleTexture* active, RectangleTexture* pressed);

    void Draw() const;
    // True when the press lands on the button.
    bool MouseDown(const Point& p);
    void MouseMove(const Point& p);
    // True for a release on the button: a click.
    bool MouseUp(const Point& p);

    const Rect& GetRect() const { return m_rect; }
    const RectangleTexture* GetCurrent() const { return m_current; }

private:
    bool Contains(const Point& p) const;

    RectangleTexture* m_normal;
    RectangleTexture* m_active;
    RectangleTexture* m_pressed;
    RectangleTexture* m_current;
    Rect m_rect;
};
