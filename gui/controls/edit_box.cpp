/*
 * A one-line text entry widget. The constructor reads its limit, position and font from XML.
 * Update runs a clock that sets the caret's alpha, and Draw prints the text with the caret placed
 * at the text's width. Key presses arrive as "KeyPress" messages; each one restarts the caret
 * clock and edits the text. A "Text" query returns the text.
 */
#include "gui/controls/edit_box.h"

#include "engine/core/conversions.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "gui/controls/control_services.h"

#include <tinyxml2.h>

#include <cmath>

namespace GUI {

namespace {

const char kCaret[] = "|";
// The caret pulses at |sin(4 t)|: a period of a quarter of pi seconds.
const float kCaretPace = 4.0f;

} // namespace

EditBox::EditBox(const std::string& name, const tinyxml2::XMLElement* element) : Widget(name)
{
    m_static = true;
    // With no element the defaults stand: a limit of 20 and the font "ActiveFont".
    if (element == nullptr) {
        return;
    }
    ReadXmlInt(element, "limit", m_limit);
    if (const tinyxml2::XMLElement* position = element->FirstChildElement("position")) {
        setPosition(ReadFilePosition(position));
    }
    ReadXmlString(element->FirstChildElement("font"), "name", m_fontName);
}

void EditBox::Update(float dt) { m_caretTime += dt; }

int EditBox::GetCaretAlpha() const
{
    // At caret time 0 the alpha is 0, so after each key the caret starts out invisible. It reaches
    // 255 at pi/8 s (about 0.39 s), when sin(pi/2) = 1.
    return static_cast<int>(LerpByte(0, 255, std::fabs(std::sin(kCaretPace * m_caretTime))));
}

void EditBox::Draw()
{
    RenderDevice& device = g_renderDevice;
    device.SetColor(m_color);
    device.BindFont(m_fontName);
    device.PrintString(m_position, m_text, 1.0f, 0, false);
    device.SetColor(Color::FromAlpha(static_cast<uint8_t>(GetCaretAlpha())));
    device.PrintString(m_position + Point(device.GetTextWidth(m_text), 0), kCaret, 1.0f, 0, false);
    // The device colour is set back to white so later drawing is not tinted by the caret's alpha.
    device.SetColor(Color::White());
}

void EditBox::KeyPress(int value)
{
    m_caretTime = 0.0f;
    // Backspace is handled before the limit check, so a full box can still shrink. Its key value 8
    // matches none of the ranges below, so it adds nothing.
    if (value == -kBackspaceKey && !m_text.empty()) {
        m_text.pop_back();
    }
    // Once the text holds limit characters, every key except backspace is ignored. A positive
    // (typed) value makes key negative, which matches no range.
    if (static_cast<int>(m_text.size()) >= m_limit) {
        return;
    }
    const int key = -value;
    if (key >= 'A' && key <= 'Z') {
        // The key of a letter is its capital; Shift is asked as it is now.
        m_text += static_cast<char>(IsShiftKeyDown() ? key : key + ('a' - 'A'));
    } else if (key >= '0' && key <= '9') {
        m_text += static_cast<char>(key);
    } else if (key == kSpaceKey && !m_text.empty()) {
        m_text += ' ';
    }
}

void EditBox::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    if (publisher == "KeyPress") {
        KeyPress(StringToInt(message.getData()));
    } else if (publisher == "Clear") {
        m_text.clear();
    }
}

Message EditBox::QueryState(const Message& message)
{
    if (message.getPublisher() == "Text") {
        return Message(m_name, m_text);
    }
    return Widget::QueryState(message);
}

} // namespace GUI
