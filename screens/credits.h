#pragma once

#include "gui/widget.h"
#include "menu/history_scroll.h"

#include <string>

namespace tinyxml2 {
class XMLElement;
}

class RichText;

// The credits screen and the history pages: a paper scroll (its mode from
// the layer element's "mode"). The credits are left by a click anywhere,
// which posts "Exit", and post "Exit" by themselves at their end; a history
// page takes its clicks on its arrows and slider and posts "ShowButton" once
// its reader nears its end. "Reset" starts the scroll from its start.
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
