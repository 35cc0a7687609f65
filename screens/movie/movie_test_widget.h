#pragma once

#include "gui/widget.h"
#include "screens/movie/movie_player.h"

#include <string>

namespace tinyxml2 {
class XMLElement;
}

// Plays one fixed movie, "video\666.xml" (tag "Test"): a click starts it, a
// click while it plays stops it; the click is never taken, so the widgets
// under it get it too. While nothing plays it says "stopped".
class Test : public Widget {
public:
    // Reads nothing but the name from the element.
    Test(const std::string& name, const tinyxml2::XMLElement* element);

    bool MouseDown(const Point& p) override;
    void MouseDoubleClick(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    const MoviePlayer& GetPlayer() const { return m_player; }

private:
    MoviePlayer m_player;
};
