#pragma once

#include "gui/widget.h"
#include "menu/history_scroll.h"

#include <string>

namespace tinyxml2 {
class XMLElement;
}

class RichText;

// The credits screen and the history pages: a paper scroll (its mode from
// the layer element's "mode") that a click anywhere leaves by posting
// "Exit"; the credits also post "Exit" by themselves at their end. "Reset"
// rolls the credits text from its start.
class Credits : public Widget {
public:
    Credits(const std::string& name, const tinyxml2::XMLElement* element);
    ~Credits() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    const HistoryScroll& GetScroll() const { return m_scroll; }

private:
    HistoryScroll m_scroll;
    const RichText* m_text = nullptr; // the text table's "Credits"
};
