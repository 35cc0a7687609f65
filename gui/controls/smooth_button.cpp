/*
 * Builds a push button from the children of a layer element. Once they are read, a quarter or
 * three-quarter turn swaps the width and height, and a StateImage is made from the normal picture,
 * with the caption when there is text. The mouse handlers pick one of four looks and pass it to
 * FadeToLook, which asks the StateImage to cross-fade; Update advances the fade, and Draw paints
 * it at the widget's alpha. The button posts "down" and "press" messages, and an "Active" message
 * switches it on or off.
 */
#include "gui/controls/smooth_button.h"

#include "engine/core/xml_read.h"
#include "engine/render/texture.h"
#include "gui/controls/control_services.h"
#include "gui/message_manager.h"

#include <tinyxml2.h>

#include <utility>

namespace GUI {

namespace {

const char kPressSample[] = "ButtonClick";
const char kHoverSample[] = "MouseOverButton";

// The messages carry no integer parameter.
void Post(const std::string& name, const char* data) { Core::MessageManager.putMessage(Message(name, data)); }

} // namespace

SmoothButton::SmoothButton(const std::string& name, const tinyxml2::XMLElement* element) : Widget(name)
{
    // The button is never dragged.
    m_static = true;
    if (element != nullptr) {
        for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            ReadChild(child);
        }
    }
    if (m_orientation == 1 || m_orientation == 3) {
        // The swap happens once, after all children are read, so "orient" may come before or after
        // "rectangle": 120x40 at 90 degrees becomes 40x120.
        SetSize(m_height, m_width);
    }
    if (m_text.empty()) {
        // The caption is part of the image only when a "text" child set one.
        m_image = std::make_unique<StateImage>(m_normalTexture);
    } else {
        StateImage::State state;
        state.texture = m_normalTexture;
        state.captionText = m_text;
        state.fontName = m_normalFont;
        state.captionOffset = m_captionOffset;
        m_image = std::make_unique<StateImage>(state);
    }
}

SmoothButton::~SmoothButton() = default;

void SmoothButton::ReadChild(const tinyxml2::XMLElement* child)
{
    const std::string tag = child->Value();
    if (tag == "position") {
        setPosition(ReadFilePosition(child));
    } else if (tag == "font") {
        ReadXmlString(child, "normal", m_normalFont);
        ReadXmlString(child, "active", m_activeFont);
        ReadXmlString(child, "pressed", m_pressedFont);
        ReadXmlString(child, "deactive", m_deactiveFont);
    } else if (tag == "text") {
        SetText(ElementText(child));
    } else if (tag == "textPosition") {
        ReadChildPoint(child, m_captionOffset);
    } else if (tag == "state") {
        ReadStates(child);
    } else if (tag == "rectangle") {
        // A missing width or height keeps the current one.
        int width = m_width;
        int height = m_height;
        ReadXmlInt(child, "width", width);
        ReadXmlInt(child, "height", height);
        SetSize(width, height);
        // The caption is centred: 120x40 gives (60, 20). A later "textPosition" or "state"
        // replaces this.
        m_captionOffset = Point(width / 2, height / 2);
    } else if (tag == "orient") {
        int angle = 0;
        ReadXmlInt(child, "angle", angle);
        // Any angle other than 90, 180 or 270 leaves the earlier orientation unchanged.
        if (angle == 90) {
            m_orientation = 1;
        } else if (angle == 180) {
            m_orientation = 2;
        } else if (angle == 270) {
            m_orientation = 3;
        }
    }
}

void SmoothButton::ReadStates(const tinyxml2::XMLElement* state)
{
    ReadLayerTexture(state, "normal", m_normalTexture);
    ReadLayerTexture(state, "active", m_activeTexture);
    ReadLayerTexture(state, "pressed", m_pressedTexture);
    ReadLayerTexture(state, "deactive", m_deactiveTexture);
    // The pressed picture wins over the active one, the active one over the
    // normal one.
    for (const RectangleTexture* sized : {m_normalTexture, m_activeTexture, m_pressedTexture}) {
        if (sized != nullptr) {
            SetSize(sized->GetPictureWidth(), sized->GetPictureHeight());
        }
    }
    // The caption is re-centred on the size the pictures gave, replacing any earlier
    // "textPosition".
    m_captionOffset = Point(m_width / 2, m_height / 2);
}

// The current position is kept; only the size changes.
void SmoothButton::SetSize(int width, int height) { SetRect(Rect(m_position.x, m_position.y, width, height)); }

void SmoothButton::FadeToLook(RectangleTexture* texture, const std::string& font, float scale)
{
    // Without a picture for that look, the current look stays.
    if (texture == nullptr) {
        return;
    }
    if (m_text.empty()) {
        m_image->FadeTo(texture);
    } else {
        m_image->FadeTo(texture, m_text, font, m_captionOffset, scale, Color::White());
    }
}

bool SmoothButton::MouseDown(const Point& p)
{
    // m_pressed is checked before the base handler runs, so "down" is posted once per press, and
    // only for an enabled button pressed inside its rectangle.
    if (m_enabled && m_rect.Contains(p) && !m_pressed) {
        Post(m_name, "down");
        PlayControlSample(kPressSample);
        FadeToLook(m_pressedTexture, m_pressedFont, kPressedCaptionScale);
    }
    const bool taken = Widget::MouseDown(p);
    // A switched-off button takes the press without looking pressable.
    if (!m_enabled && taken && s_cursor != nullptr) {
        s_cursor->SetNormal();
    }
    return taken;
}

void SmoothButton::MouseMove(const Point& p)
{
    // Read before the base updates m_mouseOver, so the hover sample plays only when the pointer
    // enters, and only if there is an active picture.
    const bool wasOver = m_mouseOver;
    Widget::MouseMove(p);
    if (!m_enabled) {
        if (m_mouseOver && s_cursor != nullptr) {
            s_cursor->SetNormal();
        }
        FadeToLook(m_deactiveTexture, m_normalFont, 1.0f);
    } else if (m_mouseOver && m_pressed) {
        FadeToLook(m_pressedTexture, m_pressedFont, kPressedCaptionScale);
    } else if (m_mouseOver) {
        FadeToLook(m_activeTexture, m_activeFont, 1.0f);
        if (!wasOver && m_activeTexture != nullptr) {
            PlayControlSample(kHoverSample);
        }
    } else {
        FadeToLook(m_normalTexture, m_normalFont, 1.0f);
    }
}

void SmoothButton::MouseUp(const Point& p)
{
    // "press" needs both a press and a release over the button itself.
    if (m_pressed && HitTest(p)) {
        Post(m_name, "press");
        // The move that the base release makes queues the hover look behind
        // this one: a click shows pressed, normal, then active.
        FadeToLook(m_normalTexture, m_activeFont, 1.0f);
    }
    Widget::MouseUp(p);
}

void SmoothButton::Draw()
{
    // The colour's alpha of 0..255 becomes 0..1: 128 gives about 0.5.
    m_image->SetAlpha(static_cast<float>(m_color.a) / 255.0f);
    m_image->Draw(m_position);
}

// Fades advance only here.
void SmoothButton::Update(float dt) { m_image->Update(dt); }

void SmoothButton::AcceptMessage(const Message& message)
{
    if (message.getPublisher() == "Active") {
        // Zero or a negative value switches the button off.
        m_enabled = message.getIntegerParam() > 0;
    }
}

} // namespace GUI
