/*
 * A formatted text from the text table that can be clicked. The rectangle placed at construction
 * and by ResetPosition decides hits. MouseDown posts a "press" message. Update drives m_alpha
 * through a crossover (fade out, swap to m_nextText, fade in) or a bounce between 0 and 1 while
 * blinking. Draw applies that alpha to the text and to the blink background.
 */
#include "gui/controls/text_button.h"

#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "gui/controls/control_services.h"
#include "gui/layer_services.h"
#include "gui/message_manager.h"
#include "gui/text_table.h"

#include <tinyxml2.h>

#include <algorithm>

namespace GUI {

TextButton::TextButton(const std::string& name, const tinyxml2::XMLElement* element) : Widget(name)
{
    // A null element leaves both lookups null, which makes the button empty below.
    const tinyxml2::XMLElement* position = element != nullptr ? element->FirstChildElement("position") : nullptr;
    const tinyxml2::XMLElement* text = element != nullptr ? element->FirstChildElement("text") : nullptr;
    std::string id;
    if (ReadXmlString(text, "id", id)) {
        m_text = TextTable::GetFormattedText(id);
    }
    std::string background;
    if (element != nullptr && ReadXmlString(element->FirstChildElement("blinkedTextBackground"), "id", background)) {
        // The background is read even when the button then turns out to be empty.
        m_blinkBackground = LookUpLayerTexture(background);
    }
    if (position == nullptr || m_text == nullptr) {
        m_empty = true;
        return;
    }
    // No rectangle is placed for an empty button; MouseDown rejects it before any hit test.
    setPosition(ReadFilePosition(position));
    // The hit rectangle keeps the first text's size whatever text is shown
    // later.
    m_width = m_text->GetWidth();
    m_height = m_text->GetHeight();
    PlaceRect();
}

void TextButton::PlaceRect()
{
    // It stands on the position's line, centred on it.
    m_rect = Rect(m_position.x - m_width / 2, m_position.y, m_width, m_height);
}

void TextButton::ResetPosition()
{
    Widget::ResetPosition();
    // The rectangle is stored, not derived when needed, so it must be rebuilt after the base class
    // moves the position back.
    PlaceRect();
}

bool TextButton::MouseDown(const Point& p)
{
    // A disabled button still draws; it only stops taking presses.
    if (m_empty || !m_enabled || !m_rect.Contains(p)) {
        return false;
    }
    Core::MessageManager.putMessage(Message(m_name, "press"));
    return true;
}

void TextButton::Update(float dt)
{
    if (m_nextText != nullptr) {
        m_alpha -= kCrossOverSpeed * dt;
        // Example: from 1 at dt 0.1, alpha drops 0.2 a frame and passes below 0 on the sixth
        // frame. The swap happens there, and the branches below then fade the new text back in.
        if (m_alpha < 0.0f) {
            m_alpha = 0.0f;
            m_text = m_nextText;
            m_nextText = nullptr;
        }
        return;
    }
    if (!m_blinking) {
        // After a crossover without blinking, alpha climbs back to 1 at the same speed and then
        // stays there.
        if (m_alpha < 1.0f) {
            m_alpha = std::min(1.0f, m_alpha + kCrossOverSpeed * dt);
        }
        return;
    }
    // After a crossover into blinking, alpha is 0 and the direction is still -1, so the first step
    // clamps to 0 and turns the direction upward.
    m_alpha += static_cast<float>(m_blinkDirection) * kBlinkSpeed * dt;
    if (m_alpha > 1.0f) {
        m_alpha = 1.0f;
        m_blinkDirection = -m_blinkDirection;
    } else if (m_alpha < 0.0f) {
        m_alpha = 0.0f;
        m_blinkDirection = -m_blinkDirection;
    }
}

void TextButton::Draw()
{
    if (m_empty) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.PushAlpha(m_alpha);
    // The background shows only while blinking and not during a crossover, under the same alpha as
    // the text.
    if (m_blinking && m_blinkBackground != nullptr && m_nextText == nullptr) {
        m_blinkBackground->Bind();
        m_blinkBackground->Draw(Point(m_rect.x, m_rect.y));
    }
    if (m_text != nullptr) {
        device.PrintLines(m_position, m_text->GetLines(), 1, 2);
    }
    device.PopAlpha();
}

void TextButton::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    if (publisher == "Enable") {
        m_enabled = true;
    } else if (publisher == "Disable") {
        m_enabled = false;
    } else if (publisher == "ShowNewText" || publisher == "ShowNewBlinkingText") {
        // An id the table lacks leaves m_nextText null. No crossover starts, but the blinking flag
        // still changes.
        m_nextText = TextTable::GetFormattedText(message.getData());
        m_blinking = publisher == "ShowNewBlinkingText";
    } else if (publisher == "ResetText") {
        // This swaps at once and cancels any crossover and blink. An unknown id leaves no text to
        // draw, yet the button still takes presses inside its old rectangle.
        m_text = TextTable::GetFormattedText(message.getData());
        m_nextText = nullptr;
        m_alpha = 1.0f;
        m_blinking = false;
    }
}

} // namespace GUI
