#include "gui/controls/screen_widgets.h"

#include "engine/core/conversions.h"
#include "engine/render/render_device.h"
#include "gui/controller_manager.h"
#include "gui/layer_services.h"
#include "gui/screen.h"

#include <tinyxml2.h>

namespace {

// The colour and the rectangle of a filled widget, from the element's
// children in document order.
void ReadColorAndRectangle(Widget& widget, const tinyxml2::XMLElement* element)
{
    if (element == nullptr) {
        return;
    }
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string tag = child->Value();
        if (tag == "color") {
            Color color;
            color.ReadXml(child);
            widget.setColor(color);
        } else if (tag == "rectangle") {
            Rect rect;
            rect.ReadXml(child);
            widget.SetRect(rect);
        }
    }
}

const char kWaterPicture[] = "textures\\Map\\water.jpg";

// The water picture is repeated this many times across the rectangle.
constexpr float kWaterTiling = 3.6f;
// Phase per second of update time.
constexpr float kWaterSpeed = 0.02f;

} // namespace

// --- GameFrame ---------------------------------------------------------------

GameFrame::GameFrame(const std::string& name, const tinyxml2::XMLElement*) : Widget(name)
{
    const char* const ids[4] = { "#RamkaLeft", "#RamkaRight", "#RamkaDown", "#RamkaUp" };
    for (int side = 0; side < 4; ++side) {
        m_pictures[side] = GUI::LookUpLayerTexture(ids[side]);
    }
}

void GameFrame::Draw()
{
    g_renderDevice.PushMatrix();
    g_renderDevice.PopMatrix();
}

void GameFrame::AcceptMessage(const Message& message)
{
    if (message.getPublisher() == "setScale") {
        m_scale = StringToFloat(message.getData());
    }
}

// --- SolidRect ---------------------------------------------------------------

SolidRect::SolidRect(const std::string& name, const tinyxml2::XMLElement* element) : Widget(name)
{
    m_static = true;
    m_ignorePress = true;
    ReadColorAndRectangle(*this, element);
}

void SolidRect::Draw()
{
    if (Core::ScreenLinks* links = Core::GetScreenLinks()) {
        links->SetSolidRectDrawn(m_color);
    }
    RenderDevice& device = g_renderDevice;
    device.PushColor(m_color);
    device.EnableTexture(false);
    if (!device.IsFullScreen()) {
        device.DrawRect(m_rect.x, m_rect.y, m_rect.width, m_rect.height);
    } else {
        const int width = device.GetWidth();
        const int height = device.GetHeight();
        device.PushWideOrtho(0, 0, width, height);
        // The whole buffer in logical points, with a point to spare.
        const int covered = device.IsNarrowerThan4x3()
            ? 801
            : static_cast<int>(600.0f / static_cast<float>(height) * static_cast<float>(width) + 1.0f);
        device.DrawRect(0, 0, covered, 601);
        device.PopOrtho();
        device.SetMatrixMode(RenderDevice::World);
    }
    device.EnableTexture(true);
    device.PopColor();
    if (device.IsFullScreen()) {
        // Back to the centred 4:3 area the layers draw in.
        device.SetLogicalViewport();
        device.PopOrtho();
        device.SetMatrixMode(RenderDevice::World);
    }
}

// --- Water -------------------------------------------------------------------

void WaterMover::Update(float dt)
{
    m_phase += kWaterSpeed * dt;
    if (m_phase > 1.0f) {
        m_phase -= 1.0f;
    }
}

Water::Water(const std::string& name, const tinyxml2::XMLElement* element) : Widget(name)
{
    // Also from the start script's thread while it loads the layers; the
    // main thread does not run the kernel meanwhile.
    Core::kernel.addController(&m_mover);
    // A picture that cannot be read was reported by the loader; the surface
    // then draws nothing.
    if (m_texture.LoadImage(kWaterPicture)) {
        m_texture.SetFilter(1);
        m_texture.Upload(true);
    }
    m_texture.SetAddressMode(0);
    m_static = true;
    m_ignorePress = true;
    SetRect(Rect(40, 0, 600, 600));
    ReadColorAndRectangle(*this, element);
}

Water::~Water()
{
    Core::kernel.RemoveController(&m_mover);
    m_texture.Unload();
}

void Water::Draw()
{
    RenderDevice& device = g_renderDevice;
    device.SetBlendMode(2);
    device.SetColor(m_color);
    m_texture.Bind();
    device.SetMatrixMode(RenderDevice::Texture);
    const float s = m_mover.GetPhase();
    const float offsets[3][2] = { { s, s }, { s + 0.3f, -s }, { -s, s - 0.4f } };
    for (const auto& offset : offsets) {
        device.Translate(offset[0], offset[1], 0.0f);
        device.ScaleUniform(kWaterTiling);
        device.DrawRect(m_rect.x, m_rect.y, m_rect.width, m_rect.height);
        device.LoadIdentity();
    }
    device.SetMatrixMode(RenderDevice::World);
    device.SetBlendMode(1);
    device.SetColor(Color::White());
}
