/*
 * Draws a picture looked up by id, and, in StaticTextureWithBlick, a band of light swept over it
 * by a phase. Update advances the phase through a pause and a sweep; a "Reset" message restarts
 * the pause. Draw hands the phase to the render device's textured-grid drawing.
 */
#include "gui/controls/static_texture.h"

#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/controls/control_services.h"
#include "gui/layer_services.h"

#include <tinyxml2.h>

namespace GUI {

namespace {

// The shine: a grid of 5 x 5 cells, a band of width 10 at most this bright,
// running from the lower-left corner.
const int kShineCells = 5;
const float kShineBand = 10.0f;
const int kShineAlpha = 130;

} // namespace

StaticTexture::StaticTexture(const std::string& name, const tinyxml2::XMLElement* element) : Widget(name)
{
    if (element == nullptr) {
        return;
    }
    if (const tinyxml2::XMLElement* position = element->FirstChildElement("position")) {
        setPosition(ReadFilePosition(position));
        // Records this as the position that ResetPosition returns to.
        setInitPosition();
    }
    std::string id;
    if (ReadXmlString(element->FirstChildElement("texture"), "id", id)) {
        // An unknown id leaves m_texture null, and Draw then draws nothing.
        m_texture = LookUpLayerTexture(id);
    }
}

void StaticTexture::Draw()
{
    if (m_texture != nullptr) {
        m_texture->Bind();
        m_texture->Draw(m_position);
    }
}

StaticTextureWithBlick::StaticTextureWithBlick(const std::string& name, const tinyxml2::XMLElement* element)
    : StaticTexture(name, element)
{
    if (element != nullptr) {
        const tinyxml2::XMLElement* params = element->FirstChildElement("params");
        ReadXmlFloat(params, "interval", m_interval);
        ReadXmlFloat(params, "timeScale", m_timeScale);
    }
}

void StaticTextureWithBlick::Draw()
{
    if (m_texture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    // The grid is drawn relative to the origin, so the world matrix is moved to the widget.
    // PushMatrix and PopMatrix keep that move from reaching later drawing.
    device.Translate(static_cast<float>(m_position.x), static_cast<float>(m_position.y), 0.0f);
    // While the phase is negative the band lies outside the picture.
    device.DrawTextureGrid(
        *m_texture, kShineCells, kShineCells, kShineBand, m_phase, kShineAlpha, Color::White(), true);
    device.PopMatrix();
}

void StaticTextureWithBlick::Update(float dt)
{
    if (!m_visible) {
        return;
    }
    // The pause runs in real seconds, not scaled by m_timeScale.
    if (m_phase < 0.0f) {
        m_phase += dt;
        return;
    }
    // Example: interval 3 and timeScale 0.5 give a 3-second pause, then a 2-second sweep, then the
    // pause again.
    m_phase += m_timeScale * dt;
    if (m_phase > 1.0f) {
        // The phase restarts at minus the interval, not at kRestartPhase, so later pauses follow
        // the XML value.
        m_phase = -m_interval;
    }
}

void StaticTextureWithBlick::AcceptMessage(const Message& message)
{
    if (message.getPublisher() == "Reset") {
        m_phase = kRestartPhase;
    }
}

} // namespace GUI
