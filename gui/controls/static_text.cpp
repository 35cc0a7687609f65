/*
 * Draws either a plain string in a bitmap font or a formatted text taken from the text table,
 * chosen by m_formatted. The constructor reads both kinds from the layer XML, with a leading "@"
 * selecting the formatted kind. Messages switch between the kinds at run time. Draw sets the
 * widget colour for the text and restores white afterwards.
 */
#include "gui/controls/static_text.h"

#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "gui/controls/control_services.h"
#include "gui/text_table.h"

#include <tinyxml2.h>

namespace GUI {

namespace {

// The font of the empty formatted text that "Clear" creates.
const char kDefaultFont[] = "ActiveFont";

// The layer files of the game place one formatted text of this size at this
// point, and it is drawn shifted right by the amount below, once.
const Point kShiftedTextPosition(400, 355);
const int kShiftedTextWidth = 169;
const int kShiftedTextHeight = 87;
const int kShift = 50;

} // namespace

StaticText::StaticText(const std::string& name, const tinyxml2::XMLElement* element) : Widget(name)
{
    if (element == nullptr) {
        return;
    }
    // A later child of the same tag overrides an earlier one, since the children are read in
    // document order.
    ReadXmlBool(element, "freeze", m_static);
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string tag = child->Value();
        if (tag == "position") {
            setPosition(ReadFilePosition(child));
        } else if (tag == "text") {
            ReadText(ElementText(child));
        } else if (tag == "font") {
            ReadXmlFloat(child, "scale", m_textScale);
            ReadXmlString(child, "name", m_fontName);
        } else if (tag == "align") {
            // Any other value, or a missing text, leaves the alignment as it was (0, left, by
            // default).
            const std::string align = ElementText(child);
            if (align == "Center") {
                m_alignment = 2;
            } else if (align == "Right") {
                m_alignment = 1;
            } else if (align == "Left") {
                m_alignment = 0;
            }
        }
    }
}

StaticText::~StaticText() = default;

void StaticText::ReadText(const std::string& text)
{
    if (text.empty()) {
        return;
    }
    // "@Intro" looks up the formatted text "Intro". An id the table lacks returns before SetText,
    // so the widget keeps no text at all.
    if (text[0] == '@') {
        if (RichText* formatted = TextTable::GetFormattedText(text.substr(1))) {
            m_formattedText = formatted;
            m_formatted = true;
        }
        return;
    }
    SetText(text);
}

// Returning false lets the press go on to whatever lies under the text.
bool StaticText::MouseDown(const Point&) { return false; }

void StaticText::Draw()
{
    RenderDevice& device = g_renderDevice;
    device.SetColor(m_color);
    if (!m_formatted) {
        if (!m_text.empty()) {
            device.BindFont(m_fontName);
            device.PrintString(m_position, m_text, m_textScale, m_alignment, false);
        }
    } else if (m_formattedText != nullptr) {
        // Example: a text of 169 x 87 at (400, 355) is moved to (450, 355). Since m_position
        // itself changes, the test fails on every later draw, so the shift happens once.
        if (m_position == kShiftedTextPosition && m_formattedText->GetWidth() == kShiftedTextWidth
            && m_formattedText->GetHeight() == kShiftedTextHeight) {
            m_position.x += kShift;
        }
        m_formattedText->SetColor(m_color);
        device.PrintLines(m_position, m_formattedText->GetLines(), 0, 2);
    }
    // Resetting to white keeps this colour from tinting whatever is drawn next.
    device.SetColor(Color::White());
}

void StaticText::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    if (publisher == "SetString") {
        // The formatted text pointer is kept, so a later "SetText" of an unknown id falls back to
        // this plain string.
        m_formatted = false;
        SetText(message.getData());
    } else if (publisher == "SetText") {
        // The colour goes back to white before the lookup, even when the id is unknown.
        m_color = Color::White();
        // An id the table lacks leaves nothing to draw while the text is
        // formatted; a plain text still shows.
        m_formattedText = TextTable::GetFormattedText(message.getData());
        if (m_formattedText != nullptr) {
            m_formatted = true;
        }
    } else if (publisher == "Clear") {
        // Assigning a new text frees the previous empty one. m_formatted is not changed, so the
        // empty text replaces only a formatted text already being shown.
        m_clearedText = std::make_unique<RichText>("", kDefaultFont, 10, 1.0f);
        m_formattedText = m_clearedText.get();
    }
}

} // namespace GUI
