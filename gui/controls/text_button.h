#pragma once

#include "gui/widget.h"

#include <string>

namespace tinyxml2 {
class XMLElement;
}

class RectangleTexture;
class RichText;

namespace GUI {

// A clickable formatted text of the text table (tag "TextButton"). A press
// inside posts (name, "press") at once. It can cross over to another text
// (fade out, swap, fade in) and blink, with a background picture while it
// blinks.
class TextButton : public Widget {
public:
    // Fade speeds, alpha per second.
    static constexpr float kCrossOverSpeed = 2.0f;
    static constexpr float kBlinkSpeed = 1.5f;

    // The first "position", "text" (its "id") and "blinkedTextBackground"
    // (its "id"). Without a position or a text it is an empty button that
    // draws nothing and takes no press.
    TextButton(const std::string& name, const tinyxml2::XMLElement* element);

    bool MouseDown(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    // The hit rectangle stays centred on the position it returns to.
    void ResetPosition() override;
    // "Enable", "Disable", and with the id of a formatted text as the data
    // "ShowNewText", "ShowNewBlinkingText" and "ResetText".
    void AcceptMessage(const Message& message) override;

    bool IsEmpty() const { return m_empty; }
    bool IsEnabled() const { return m_enabled; }
    bool IsBlinking() const { return m_blinking; }
    float GetAlpha() const { return m_alpha; }
    // Null when no text is shown or waiting.
    const RichText* GetShownText() const { return m_text; }
    const RichText* GetNextText() const { return m_nextText; }

private:
    void PlaceRect();

    // Both the text table's; null for an id it lacks.
    RichText* m_text = nullptr;
    RichText* m_nextText = nullptr;
    float m_alpha = 1.0f;
    int m_blinkDirection = -1;
    bool m_enabled = true;
    bool m_blinking = false;
    RectangleTexture* m_blinkBackground = nullptr;
    bool m_empty = false;
};

} // namespace GUI
