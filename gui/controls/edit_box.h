#pragma once

#include "gui/widget.h"

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace GUI {

// A one-line text entry (tag "EditBox") fed by the key presses the layer
// broadcasts. It takes letters, digits and spaces from the key-downs alone
// (their key values are negated; typed characters come positive and are
// left alone) and shows a caret that blinks from invisible after each key.
class EditBox : public Widget {
public:
    // Backspace, space and the letter and digit keys among the key-downs.
    static constexpr int kBackspaceKey = 8;
    static constexpr int kSpaceKey = 32;

    // The attribute "limit", the first "position" and "font" ("name").
    EditBox(const std::string& name, const tinyxml2::XMLElement* element);

    // Advances the caret's clock.
    void Update(float dt) override;
    // The text, then the caret after it.
    void Draw() override;
    // "KeyPress" with the key value (not a number: 0, which edits nothing)
    // and "Clear".
    void AcceptMessage(const Message& message) override;
    // "Text": the name with the text.
    Message QueryState(const Message& message) override;

    const std::string& GetFontName() const { return m_fontName; }
    int GetLimit() const { return m_limit; }
    float GetCaretTime() const { return m_caretTime; }
    // |sin(4 x caret time)| x 255.
    int GetCaretAlpha() const;

private:
    void KeyPress(int value);

    std::string m_fontName = "ActiveFont";
    int m_limit = 20;
    float m_caretTime = 0.0f;
};

} // namespace GUI
