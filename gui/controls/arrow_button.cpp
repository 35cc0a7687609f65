/*
 * A three-picture button: each mouse event hit-tests the point against a rectangle sized from the
 * normal picture and switches which picture is current. Draw shows only that current picture at
 * the rectangle's corner, and the owner reads a click from MouseUp's result.
 */
#include "gui/controls/arrow_button.h"

#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/controls/hand_input.h"

namespace {

// Sets linear filtering and returns the same pointer, null included, so the constructor can filter
// and store each picture in one initializer.
RectangleTexture* Linear(RectangleTexture* texture)
{
    if (texture != nullptr) {
        texture->SetFilter(kLinearFilter);
    }
    return texture;
}

} // namespace

ArrowButton::ArrowButton(
    const Point& corner, RectangleTexture* normal, RectangleTexture* active, RectangleTexture* pressed)
    : m_normal(Linear(normal)), m_active(Linear(active)), m_pressed(Linear(pressed)), m_current(normal),
      m_rect(corner.x, corner.y, normal != nullptr ? normal->GetPictureWidth() : 0,
          normal != nullptr ? normal->GetPictureHeight() : 0)
{
}

bool ArrowButton::Contains(const Point& p) const { return GUI::HitRectContains(m_rect, p); }

void ArrowButton::Draw() const
{
    if (m_current == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    m_current->Bind();
    m_current->Draw(Point(m_rect.x, m_rect.y));
    device.SetMatrixMode(RenderDevice::World);
    device.PopMatrix();
}

bool ArrowButton::MouseDown(const Point& p)
{
    if (!Contains(p)) {
        return false;
    }
    GUI::ShowPressedCursor();
    m_current = m_pressed;
    return true;
}

// Leaving the rectangle restores the normal look even during a hold, so dragging off drops the
// pressed picture.
void ArrowButton::MouseMove(const Point& p)
{
    if (Contains(p)) {
        GUI::ShowActiveCursor();
        m_current = m_active;
    } else {
        m_current = m_normal;
    }
}

bool ArrowButton::MouseUp(const Point& p)
{
    if (!Contains(p)) {
        m_current = m_normal;
        return false;
    }
    GUI::ShowActiveCursor();
    m_current = m_active;
    return true;
}
