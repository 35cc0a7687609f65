#pragma once

#include "gui/widget.h"

#include <memory>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

class RichText;

namespace GUI {

// A line of plain text in a bitmap font, or a formatted text of the text
// table (tag "Text"). It never takes a press.
class StaticText : public Widget {
public:
    // The attribute "freeze" and the children "position", "text", "font"
    // and "align", in document order.
    StaticText(const std::string& name, const tinyxml2::XMLElement* element);
    ~StaticText() override;

    bool MouseDown(const Point& p) override;
    void Draw() override;
    // "SetString" (a plain text, "#" for a text id), "SetText" (the id of a
    // formatted text) and "Clear" (an empty formatted text).
    void AcceptMessage(const Message& message) override;

    bool IsFormatted() const { return m_formatted; }
    // The formatted text, or null.
    const RichText* GetFormattedText() const { return m_formattedText; }
    const std::string& GetFontName() const { return m_fontName; }
    float GetTextScale() const { return m_textScale; }
    // 0 left, 1 right, 2 centre.
    int GetAlignment() const { return m_alignment; }

private:
    void ReadText(const std::string& text);

    float m_textScale = 1.0f;
    std::string m_fontName = "ActiveFont";
    int m_alignment = 0;
    bool m_formatted = false;
    // The text table's, or m_clearedText; null when the table lacked the id.
    RichText* m_formattedText = nullptr;
    // The empty text "Clear" puts in place.
    std::unique_ptr<RichText> m_clearedText;
};

} // namespace GUI
