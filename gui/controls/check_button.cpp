/*
 * A check box widget built from a layer-file element. The constructor reads the start state and
 * the children, MouseDown toggles the state and posts a change message, and Draw stacks the off
 * and on pictures and the text. Scripts set or read the state through AcceptMessage and
 * QueryState.
 */
#include "gui/controls/check_button.h"

#include "engine/core/conversions.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/controls/control_services.h"
#include "gui/message_manager.h"

#include <tinyxml2.h>

namespace GUI {

namespace {

const char kClickSample[] = "CheckboxClick";
// The box's frame is not part of the target.
const int kHitInset = 4;

} // namespace

CheckButton::CheckButton(const std::string& name, const tinyxml2::XMLElement* element) : Widget(name)
{
    m_static = true;
    m_inset = kHitInset;
    // Without an element the box keeps its defaults: off, no pictures, the default font and the
    // default text offset.
    if (element == nullptr) {
        return;
    }
    ReadXmlBool(element, "startupState", m_state);
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        ReadChild(child);
    }
}

void CheckButton::ReadChild(const tinyxml2::XMLElement* child)
{
    // A tag matching none of the branches is ignored.
    const std::string tag = child->Value();
    if (tag == "position") {
        setPosition(ReadFilePosition(child));
    } else if (tag == "font") {
        ReadXmlFloat(child, "scale", m_textScale);
        ReadXmlString(child, "name", m_fontName);
    } else if (tag == "text") {
        SetText(ElementText(child));
    } else if (tag == "textPosition") {
        ReadChildPoint(child, m_textOffset);
    } else if (tag == "state") {
        ReadLayerTexture(child, "on", m_onTexture);
        ReadLayerTexture(child, "off", m_offTexture);
        if (m_offTexture != nullptr) {
            // The rectangle takes m_position as it stands at this point in the reading.
            SetRect(Rect(m_position.x, m_position.y, m_offTexture->GetPictureWidth(),
                m_offTexture->GetPictureHeight()));
        }
    }
}

bool CheckButton::MouseDown(const Point& p)
{
    if (!HitTest(p)) {
        return false;
    }
    PlayControlSample(kClickSample);
    if (s_cursor != nullptr) {
        s_cursor->SetPressed();
    }
    // A second press before the release clicks again but toggles nothing.
    if (!m_pressed) {
        m_state = !m_state;
        // The message is posted after m_state has already flipped.
        Core::MessageManager.putMessage(Message(m_name, "Change"));
    }
    m_pressed = true;
    return true;
}

void CheckButton::Draw()
{
    RenderDevice& device = g_renderDevice;
    device.SetColor(m_color);
    if (m_offTexture != nullptr) {
        m_offTexture->Bind();
        m_offTexture->Draw(m_position);
    }
    if (m_state && m_onTexture != nullptr) {
        m_onTexture->Bind();
        m_onTexture->Draw(m_position);
    }
    if (!m_text.empty()) {
        device.BindFont(m_fontName);
        device.PrintString(m_position + m_textOffset, m_text, m_textScale, 0, false);
    }
    // Resets the colour to white so that m_color does not tint whatever draws next.
    device.SetColor(Color::White());
}

void CheckButton::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    if (publisher == "SetState") {
        // For example "3" turns the box on, while "0" or "-1" turn it off.
        m_state = StringToInt(message.getData()) > 0;
    } else if (publisher == "Switch") {
        m_state = !m_state;
    }
}

Message CheckButton::QueryState(const Message& message)
{
    if (message.getPublisher() == "GetState") {
        return Message(m_name, m_state ? "1" : "0");
    }
    // Any other query gets the base widget's answer.
    return Widget::QueryState(message);
}

} // namespace GUI
