#pragma once

#include "engine/core/value_types.h"
#include "gui/message.h"
#include "gui/widget_services.h"

#include <memory>
#include <string>
#include <vector>

// The base of everything on screen. Positions are points of the 800x600
// logical screen with y counted from the bottom. A widget belongs to its
// layer; its children and parent are links only, never owned.
class Widget {
public:
    explicit Widget(const std::string& name);
    Widget(const std::string& name, const Rect& rect);
    virtual ~Widget();

    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // Offers the press to the children first, then takes it when the point
    // hits and presses are not ignored.
    virtual bool MouseDown(const Point& p);
    virtual void MouseDoubleClick(const Point& p);
    // Ends a press; the children get the release and a move, then this
    // widget its own move.
    virtual void MouseUp(const Point& p);
    // Drags a pressed widget that is not static, keeps the hover state and
    // the cursor, follows the parent and passes the point to the children.
    virtual void MouseMove(const Point& p);
    virtual void Draw();
    // For widgets that rebuild their contents; the framework never calls it.
    virtual void Rebuild();
    // dt: scaled frame time in seconds.
    virtual void Update(float dt);
    virtual void AcceptMessage(const Message& message);
    virtual Message QueryState(const Message& message);

    void AddChild(Widget* child);
    Widget* getChild(const std::string& name) const;
    Point GetParentPosition() const;
    void SetRect(const Rect& rect);
    // p has y counted from the top; direct children follow by their
    // relative positions (grandchildren do not).
    void setPosition(const Point& p);
    // Back to the initial position, the hit rectangle placed there by the
    // widget's own rule.
    virtual void ResetPosition();
    void setInitPosition();
    // Moves the drawn position only; the hit rectangle stays until the next
    // SetRect.
    void SetCenterPosition(const Point& p);
    Point GetCenterPosition() const;
    // The colour of this widget and of all its descendants, depth first.
    void setColor(const Color& color);
    void SetAlpha(const Color& color);
    Color GetColor() const { return m_color; }
    void setVisible(bool visible) { m_visible = visible; }
    bool IsVisible() const { return m_visible; }
    // A text beginning with '#' is the text table's text of the rest.
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_text; }
    // Starts a copy of the named particle effect on this widget, placed
    // relative to the widget; a handle to nothing when the widget has no
    // effect group.
    ParticleEffectHandle AddEffect(const std::string& name);
    bool HitTest(const Point& p) const;
    // Draws the widget whether visible or not; when visible, then its
    // children and its effects.
    void DrawTree();

    // The software cursor shared by all widgets; null shows nothing.
    static void SetCursor(GUI::WidgetCursorLinks* cursor);
    // Also the cursor of the buttons that widgets hold in code.
    static GUI::WidgetCursorLinks* SharedCursor() { return s_cursor; }

    const std::string& GetName() const { return m_name; }
    const std::string& GetParentName() const { return m_parentName; }
    void SetParentName(const std::string& name) { m_parentName = name; }
    const std::string& GetLayerName() const { return m_layerName; }
    void SetLayerName(const std::string& name) { m_layerName = name; }
    Widget* GetParent() const { return m_parent; }
    void SetParent(Widget* parent) { m_parent = parent; }
    const std::vector<Widget*>& GetChildren() const { return m_children; }
    Point GetPosition() const { return m_position; }
    Point GetRelativePosition() const { return m_relativePosition; }
    void SetRelativePosition(const Point& p) { m_relativePosition = p; }
    Point GetInitialPosition() const { return m_initialPosition; }
    const Rect& GetRect() const { return m_rect; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool IsPressed() const { return m_pressed; }
    bool IsMouseOver() const { return m_mouseOver; }

protected:
    static GUI::WidgetCursorLinks* s_cursor;

    std::vector<Widget*> m_children;
    Widget* m_parent = nullptr;
    // Never dragged with the mouse.
    bool m_static = false;
    bool m_visible = true;
    bool m_handCursor = true;
    bool m_pressed = false;
    bool m_mouseOver = false;
    // Presses are not taken and hovering leaves the cursor alone.
    bool m_ignorePress = false;
    Point m_pressPoint;
    Point m_pressPosition;
    std::string m_text;
    Color m_color;
    // Owned by the subclass that sets it.
    const GUI::HitMask* m_hitMask = nullptr;
    int m_maskThreshold = 200;
    // Without a mask the hit rectangle shrinks by this on every side.
    int m_inset = 0;
    std::unique_ptr<GUI::WidgetEffectGroup> m_effects;
    std::string m_name;
    std::string m_parentName;
    std::string m_layerName;
    int m_width = 0;
    int m_height = 0;
    Point m_position;
    Point m_relativePosition;
    Rect m_rect;
    Point m_initialPosition;
};
