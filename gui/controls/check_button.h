#pragma once

#include "gui/widget.h"

#include <string>

namespace tinyxml2 {
class XMLElement;
}

class RectangleTexture;

namespace GUI {

// A two-state box with a text beside it (tag "CheckBox"). Every press inside
// clicks, and the first press of a hold toggles the box at once and posts
// (name, "Change"); the release does nothing of its own.
class CheckButton : public Widget {
public:
    // The attribute "startupState", then the children in document order:
    // "position", "font" ("scale", "name"), "text", "textPosition" (the
    // offset from the child element's "x", "y") and "state" ("on", "off";
    // the box takes the off picture's size).
    CheckButton(const std::string& name, const tinyxml2::XMLElement* element);

    bool MouseDown(const Point& p) override;
    // The off picture, the on picture over it while on, then the text.
    void Draw() override;
    // "SetState" (on for a number above 0; anything else is 0) and "Switch".
    void AcceptMessage(const Message& message) override;
    // "GetState": the name with "1" or "0".
    Message QueryState(const Message& message) override;

    bool GetState() const { return m_state; }
    const std::string& GetFontName() const { return m_fontName; }
    float GetTextScale() const { return m_textScale; }
    Point GetTextOffset() const { return m_textOffset; }
    RectangleTexture* GetOnTexture() const { return m_onTexture; }
    RectangleTexture* GetOffTexture() const { return m_offTexture; }

private:
    void ReadChild(const tinyxml2::XMLElement* child);

    std::string m_fontName = "TextInPanel17";
    float m_textScale = 1.0f;
    Point m_textOffset { 50, 0 };
    // The resource manager's; null without a picture.
    RectangleTexture* m_offTexture = nullptr;
    RectangleTexture* m_onTexture = nullptr;
    bool m_state = false;
};

} // namespace GUI
