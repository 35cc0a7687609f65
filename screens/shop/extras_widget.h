#pragma once

// The extras: the soundtrack and wallpaper folders below the current
// folder, opened in the file manager (made first when missing), and the
// screensaver's button, which the scripts answer alone.

#include "gui/controls/hand_button.h"
#include "gui/widget.h"

#include <memory>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

class ExtrasWidget : public Widget {
public:
    // Only the name is read of the element.
    ExtrasWidget(const std::string& name, const tinyxml2::XMLElement* element);
    ~ExtrasWidget() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    HandButtonSimple& GetScreensavers() { return *m_screensavers; }
    HandButtonSimple& GetSoundtrack() { return *m_soundtrack; }
    HandButtonSimple& GetWallpapers() { return *m_wallpapers; }

private:
    // In the order they take the mouse.
    HandButtonSimple* Buttons(int i) const;

    std::unique_ptr<HandButtonSimple> m_screensavers;
    std::unique_ptr<HandButtonSimple> m_soundtrack;
    std::unique_ptr<HandButtonSimple> m_wallpapers;
};
