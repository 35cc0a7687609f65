/*
 * Builds a picture panel from a layer element. The constructor reads two attributes, then hands
 * each child to ReadChild, which may set the position, a picture, a hit mask, marker points or the
 * marker picture. A picture named with a leading '#' comes from the layer resources; any other
 * name is loaded into m_ownTexture, which the panel frees when the picture is replaced or the
 * panel is destroyed. Draw paints the picture, then the marker at each point relative to the
 * panel, all inside a pushed colour. MouseDown posts a press message but leaves the press for the
 * widgets below.
 */
#include "gui/controls/panel.h"

#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/controls/control_services.h"
#include "gui/layer_services.h"
#include "gui/message_manager.h"

#include <tinyxml2.h>

namespace GUI {

namespace {

// A resource picture, smoothed as panels are scaled with their layer.
RectangleTexture* LookUpLinear(const std::string& id)
{
    // A null result is returned as is, without touching a filter.
    RectangleTexture* texture = LookUpLayerTexture(id);
    if (texture != nullptr) {
        texture->SetFilter(kLinearFilter);
    }
    return texture;
}

} // namespace

Panel::Panel(const std::string& name, const tinyxml2::XMLElement* element) : Widget(name)
{
    // Set before the null check, so a panel built without an element still shows no hand cursor.
    m_handCursor = false;
    if (element == nullptr) {
        return;
    }
    ReadXmlBool(element, "freeze", m_static);
    ReadXmlBool(element, "static", m_ignorePress);
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        ReadChild(child);
    }
}

Panel::~Panel()
{
    ReleaseOwnTexture();
    // m_hitMask points at m_mask, which is destroyed with the panel.
    m_hitMask = nullptr;
}

void Panel::ReadChild(const tinyxml2::XMLElement* child)
{
    const std::string tag = child->Value();
    std::string name;
    if (tag == "position") {
        setPosition(ReadFilePosition(child));
        // The position read here also becomes the initial position.
        setInitPosition();
    } else if (tag == "texture") {
        if (ReadXmlString(child, "name", name)) {
            ReadTexture(name);
        }
    } else if (tag == "input_mask") {
        // Without a picture the panel keeps the mask it has, if any.
        if (ReadXmlString(child->FirstChildElement("texture"), "name", name)) {
            ReadHitMask(name);
        }
    } else if (tag == "posUnderButton") {
        Point at(0, 0);
        ReadXmlInt(child, "x", at.x);
        ReadXmlInt(child, "y", at.y);
        // Every "posUnderButton" adds a point, duplicates included, starting from (0, 0).
        m_markerPoints.push_back(at);
    } else if (tag == "texUnderButton") {
        if (ReadXmlString(child, "name", name)) {
            m_markerTexture = LookUpLinear(name);
        }
    }
}

void Panel::ReadTexture(const std::string& name)
{
    // A later "texture" child replaces an earlier one. The owned picture is freed and m_texture
    // cleared first, so a failed load leaves the panel with no picture rather than a pointer to a
    // freed one.
    ReleaseOwnTexture();
    m_texture = nullptr;
    // An empty name takes the file branch.
    if (!name.empty() && name[0] == '#') {
        m_texture = LookUpLinear(name);
    } else {
        auto own = std::make_unique<RectangleTexture>();
        // A picture that cannot be read is told by the loader and leaves
        // the panel without one.
        if (!own->Load(name)) {
            return;
        }
        // The picture is uploaded and taken over only after it has loaded.
        own->Upload(true);
        m_ownTexture = std::move(own);
        m_texture = m_ownTexture.get();
    }
    if (m_texture != nullptr) {
        // The rectangle takes the picture's size at the current position: a 128x64 picture at (10,
        // 20) gives (10, 20, 128, 64).
        SetRect(Rect(m_position.x, m_position.y, m_texture->GetPictureWidth(), m_texture->GetPictureHeight()));
    }
}

void Panel::ReadHitMask(const std::string& path)
{
    // A mask that fails to load or copy leaves any earlier mask in place.
    auto picture = std::make_unique<RectangleTexture>();
    // The mask is read from the padded picture, as every picture is kept.
    if (!picture->Load(path) || !picture->KeepPixelCopy()) {
        return;
    }
    // The picture is stored before the mask is built, because the mask views its pixels.
    m_maskPicture = std::move(picture);
    m_mask = HitMask::Of(m_maskPicture->GetPicture());
    m_hitMask = &m_mask;
}

void Panel::ReleaseOwnTexture()
{
    if (m_ownTexture != nullptr) {
        m_ownTexture->Unload();
        m_ownTexture.reset();
    }
}

bool Panel::MouseDown(const Point&)
{
    Core::MessageManager.putMessage(Message(m_name, "press"));
    // Returns false so the press is not taken.
    return false;
}

void Panel::Draw()
{
    RenderDevice& device = g_renderDevice;
    // The colour is pushed and popped even while hidden, so the stack stays balanced.
    device.PushColor(m_color);
    if (m_visible) {
        if (m_texture != nullptr) {
            m_texture->Bind();
            m_texture->Draw(m_position);
        }
        if (m_markerTexture != nullptr) {
            m_markerTexture->Bind();
            for (const Point& at : m_markerPoints) {
                // The marker is bound once and drawn at each point offset from the panel: position
                // (100, 50) with point (8, 4) draws at (108, 54).
                m_markerTexture->Draw(m_position + at);
            }
        }
    }
    device.PopColor();
}

} // namespace GUI
