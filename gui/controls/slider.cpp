/*
 * Puts a horizontal slider together from a layer element. m_handlePosition, kept within
 * 0..m_range, is the slider's state. The mouse handlers share m_pressed, the press point and the
 * position at the press: MouseDown starts a drag or jumps the handle, MouseMove drags, and MouseUp
 * ends the drag, each posting the truncated percentage. Scripts set the percentage through
 * AcceptMessage and read the rounded value through QueryState. Draw paints the track, its filled
 * part and the handle.
 */
#include "gui/controls/slider.h"

#include "engine/core/conversions.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/controls/control_services.h"
#include "gui/message_manager.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdint>

namespace GUI {

namespace {

const char kSliderClickSample[] = "SliderClick";

} // namespace

Slider::Slider(const std::string& name, const tinyxml2::XMLElement* element) : Widget(name)
{
    // The slider itself is never dragged.
    m_static = true;
    if (element == nullptr) {
        return;
    }
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        ReadXmlInt(element, "move", m_margin);
        ReadChild(child);
    }
}

void Slider::ReadChild(const tinyxml2::XMLElement* child)
{
    const std::string tag = child->Value();
    if (tag == "position") {
        setPosition(ReadFilePosition(child));
    } else if (tag == "manipulatorOffset") {
        ReadChildPoint(child, m_handleOffset);
    } else if (tag == "state") {
        if (ReadLayerTexture(child, "inactive", m_inactiveTexture) && m_inactiveTexture != nullptr) {
            // A margin wider than the picture leaves no track rather than
            // one of negative length.
            m_range = std::max(0, m_inactiveTexture->GetPictureWidth() - 2 * m_margin);
            // The handle starts at the end of the track: an inactive picture 200 wide with a
            // margin of 10 gives a range of 180 and puts the handle at 180.
            m_handlePosition = m_range;
        }
        ReadLayerTexture(child, "active", m_activeTexture);
        if (ReadLayerTexture(child, "manipulator", m_handleTexture) && m_handleTexture != nullptr) {
            // Only the handle's size is kept here; HandleRect works out where it is.
            m_handleRect = Rect(0, 0, m_handleTexture->GetPictureWidth(), m_handleTexture->GetPictureHeight());
        }
    }
}

int Slider::GetPercentage() const
{
    if (m_range <= 0) {
        return 0;
    }
    // Widening to 64 bits keeps position × 100 from overflowing. Position 90 of 180 gives 50, and
    // 179 of 180 gives 99.
    return static_cast<int>(static_cast<int64_t>(m_handlePosition) * 100 / m_range);
}

int Slider::GetRoundedPercentage() const
{
    if (m_range <= 0) {
        return 0;
    }
    // Half a percent up, then truncated: position / range x 100 + 0.5.
    return static_cast<int>((static_cast<int64_t>(m_handlePosition) * 200 + m_range) / (2 * int64_t { m_range }));
}

Rect Slider::TrackRect() const
{
    const Point at = m_position + m_handleOffset;
    // The track begins at the handle offset, runs for the range and is as high as the handle
    // picture.
    return Rect(at.x, at.y, m_range, m_handleRect.height);
}

Rect Slider::HandleRect() const
{
    const Point at = m_position + m_handleOffset + Point(m_handlePosition, 0);
    return Rect(at.x, at.y, m_handleRect.width, m_handleRect.height);
}

void Slider::Post(const char* data) const
{
    // The percentage travels as the message's integer parameter.
    Core::MessageManager.putMessage(Message(m_name, data, GetPercentage()));
}

bool Slider::MouseDown(const Point& p)
{
    // A press that arrives during a drag only clicks and is taken.
    if (!m_pressed) {
        if (HandleRect().Contains(p)) {
            m_pressed = true;
            m_pressPoint = p;
            // The drag works from the press point and the position at the press, so the handle
            // keeps its distance from the cursor instead of jumping to it.
            m_positionAtPress = m_handlePosition;
        } else if (TrackRect().Contains(p)) {
            // The handle jumps to the press, measured from the start of the track.
            m_handlePosition = p.x - m_position.x - m_handleOffset.x;
            Post("");
        } else {
            return false;
        }
        if (s_cursor != nullptr) {
            s_cursor->SetPressed();
        }
    }
    PlayControlSample(kSliderClickSample);
    return true;
}

void Slider::MouseMove(const Point& p)
{
    if (m_pressed) {
        if (s_cursor != nullptr) {
            s_cursor->SetPressed();
        }
        // With the handle at 100 when pressed and the cursor moved 120 to the right, a range of
        // 180 clamps the handle to 180.
        m_handlePosition = std::clamp(m_positionAtPress + (p.x - m_pressPoint.x), 0, m_range);
        Post("");
    } else if (TrackRect().Contains(p) && s_cursor != nullptr) {
        s_cursor->SetActive();
    }
    if (m_parent != nullptr) {
        // Each move resets the rectangle to the parent's position plus the relative position.
        const Point at = m_parent->GetPosition() + m_relativePosition;
        SetRect(Rect(at.x, at.y, m_width, m_height));
    }
}

void Slider::MouseUp(const Point&)
{
    // Only a drag ends here: a press on the track has posted already.
    if (m_pressed) {
        m_pressed = false;
        Post("up");
    }
}

void Slider::Draw()
{
    RenderDevice& device = g_renderDevice;
    device.SetColor(m_color);
    if (m_inactiveTexture != nullptr) {
        m_inactiveTexture->Bind();
        m_inactiveTexture->Draw(m_position);
    }
    if (m_activeTexture != nullptr) {
        const float filled
            = m_range > 0 ? static_cast<float>(m_handlePosition) / static_cast<float>(m_range) : 0.0f;
        m_activeTexture->Bind();
        m_activeTexture->DrawLeftPart(m_position, filled);
    }
    if (m_handleTexture != nullptr) {
        m_handleTexture->Bind();
        // The handle is drawn shifted by the margin.
        m_handleTexture->Draw(m_position + m_handleOffset + Point(m_margin + m_handlePosition, 0));
    }
    device.SetColor(Color::White());
}

void Slider::AcceptMessage(const Message& message)
{
    if (message.getPublisher() == "SetPos") {
        const int64_t percentage = StringToInt(message.getData());
        // A percentage outside 0..100 puts the handle at an end of the
        // track, never beyond it.
        const int64_t position = m_range * percentage / 100;
        // With a range of 180, "50" puts the handle at 90 and "150" gives 270, clamped to 180.
        m_handlePosition = static_cast<int>(std::clamp<int64_t>(position, 0, m_range));
    }
}

Message Slider::QueryState(const Message& message)
{
    if (message.getPublisher() == "GetPos") {
        return Message(m_name, ToString(GetRoundedPercentage()));
    }
    return Widget::QueryState(message);
}

} // namespace GUI
