#pragma once

// The screensaver's two widgets: the row of country thumbnails on its
// options screen, where the player chooses the backgrounds it shows, and
// the invisible widget of the stage layers that ends the screensaver on a
// key or a clear move of the mouse (and, when enabled, switches the
// background every 10 to 20 seconds).

#include "engine/core/value_types.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/widget.h"

#include <memory>
#include <string>

class RectangleTexture;
class RichText;

namespace tinyxml2 {
class XMLElement;
}

class ImageList : public Widget {
public:
    static constexpr int kCount = 7;
    static constexpr int kCellWidth = 43;

    // The child "position" gives the left edge and, counted from the top of
    // the screen, the upper edge of the row.
    ImageList(const std::string& name, const tinyxml2::XMLElement* element);
    ~ImageList() override;

    bool MouseDown(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    // The thumbnails that can be chosen: the stages reached in the first
    // campaign, all seven later.
    int UnlockedCount() const;
    bool IsEnabled(int i) const { return m_enabled[i]; }
    float GetGlow(int i) const { return m_glow[i]; }
    const Rect& GetArea() const { return m_area; }

private:
    void DrawTooltip();

    bool m_enabled[kCount] = {};
    float m_glow[kCount] = {};
    RectangleTexture* m_strip;
    RectangleTexture* m_stripActive;
    RectangleTexture* m_lock;
    // Left, bottom and the strip picture's size.
    Rect m_area;
    std::unique_ptr<TooltipHelper> m_tooltip;
    // The text of the cell under the cursor, kept while the cell is.
    std::string m_tooltipId;
    std::unique_ptr<RichText> m_tooltipText;
};

class Screensaver : public Widget {
public:
    // Only the name is read of the element.
    Screensaver(const std::string& name, const tinyxml2::XMLElement* element);

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point&) override {}
    void MouseMove(const Point& p) override;
    void Draw() override {}
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    bool IsEnabled() const { return m_enabled; }
    int GetBigMoves() const { return m_bigMoves; }

    // Seconds until the next background, shared by every instance.
    static float s_switchTimer;

private:
    bool m_enabled = false;
    Point m_lastMouse;
    int m_bigMoves = 0;
};
