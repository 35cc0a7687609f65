#pragma once

// The two small panels of the player's stock outside the match-3 field: the
// four bonus counters with their icons (where the coin store's bought
// bonuses land) and the coin count. Both turn a press into a message for
// their layer's script.

#include "engine/core/value_types.h"
#include "gui/widget.h"

#include <string>
#include <vector>

class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

namespace GUI {

class BonusPanel : public Widget {
public:
    // Only the name is read of the element.
    BonusPanel(const std::string& name, const tinyxml2::XMLElement* element);
    ~BonusPanel() override;

    bool MouseDown(const Point& p) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;

    // The press areas, left to right: bomb, lightning, time, swap.
    std::vector<Rect> slotRects;
    RectangleTexture* bombIcon;
    RectangleTexture* lightningIcon;
    RectangleTexture* hourglassIcon;
    RectangleTexture* swapIcon;

    // One set of counters, by bonus kind, shared by every bonus panel so that
    // they survive a panel being built again.
    static std::vector<int> counts;

private:
    // A counter's text as last drawn, made again only when its count
    // changes, so that a frame of the panel allocates nothing.
    struct CounterText {
        int count = 0;
        std::string text;
    };
    const std::string& CounterTextOf(int bonus, int count);

    std::vector<CounterText> m_counterTexts;
};

class CoinsPanel : public Widget {
public:
    // Only the name is read of the element.
    CoinsPanel(const std::string& name, const tinyxml2::XMLElement* element);
    ~CoinsPanel() override;

    bool MouseDown(const Point& p) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;

    // Empty, or "Treasure" for the wider box of the treasure screen.
    std::string mode;
    Rect hitRect;
};

// The text a counter shows: the number, or, when it has more characters
// than the limit, the number without its last three digits and with "K".
std::string ShortenedCount(int value, size_t limit);

} // namespace GUI
