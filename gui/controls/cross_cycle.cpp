/*
 * Draws the two transition wipes. Each widget takes its time from a "SetTime" message, eases it,
 * and from that sizes a background frame around a central hole and sets the scale, spin and
 * opacity of two centred ring pictures. DrawBackgroundFrame draws the frame as eight textured
 * rectangles. CrossCycle also passes the eased time and frame size to the screen links on every
 * draw and draws the rings itself only outside full screen.
 */
#include "gui/controls/cross_cycle.h"

#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/layer_services.h"
#include "gui/screen.h"

#include <algorithm>

namespace {

// Sampling states of a picture: filter 1 linear; address mode 1 clamp.
RectangleTexture* LookUp(const char* id, bool clamped)
{
    RectangleTexture* picture = GUI::LookUpLayerTexture(id);
    if (picture != nullptr) {
        picture->SetFilter(1);
        if (clamped) {
            picture->SetAddressMode(1);
        }
    }
    return picture;
}

// The background picture over the whole screen but the central rectangle
// (d, h, 800 - 2d, 600 - 2h), as four corners and four edges. The pictures
// are 800 x 600 in textures of 1024 x 1024, so a point's texture
// coordinates are its screen coordinates / 1024.
void DrawBackgroundFrame(RectangleTexture* background, int d, int h)
{
    if (background == nullptr) {
        return;
    }
    background->Bind();
    // Example d = 100, h = 50: the columns span x 0..100, 100..700 and 700..800, the rows span y
    // 550..600, 50..550 and 0..50, and the middle cell is skipped.
    const int columns[3][2] = { { 0, d }, { d, 800 - 2 * d }, { 800 - d, d } };
    const int rows[3][2] = { { 600 - h, h }, { h, 600 - 2 * h }, { 0, h } };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1) {
                continue; // the hole
            }
            const Rect r(columns[column][0], rows[row][0], columns[column][1], rows[row][1]);
            // The texture coordinates are the rectangle's edges divided by 1024, so each picture
            // region matches its screen region one to one.
            g_renderDevice.DrawTexturedRect(r, static_cast<float>(r.x) / 1024.0f,
                static_cast<float>(r.x + r.width) / 1024.0f, static_cast<float>(r.y) / 1024.0f,
                static_cast<float>(r.y + r.height) / 1024.0f);
        }
    }
}

// Drawn with its centre at the origin.
void DrawCentred(const RectangleTexture* picture)
{
    if (picture != nullptr) {
        picture->Bind();
        picture->Draw(Point(-picture->GetPictureWidth() / 2, -picture->GetPictureHeight() / 2));
    }
}

// The middle cycle shows only in the last tenth of the wipe.
float MiddleCycleAlpha(float e) { return std::min(std::max((e - 0.9f) / 0.1f, 0.0f), 1.0f); }

// PushAlpha and PopAlpha bracket the draw so the ring's opacity does not reach later drawing; for
// example e = 0.95 gives alpha 0.5.
void DrawMiddleCycle(const RectangleTexture* middle, float e)
{
    g_renderDevice.PushAlpha(MiddleCycleAlpha(e));
    DrawCentred(middle);
    g_renderDevice.PopAlpha();
}

} // namespace

// --- CrossCycle --------------------------------------------------------------

CrossCycle::CrossCycle(const std::string& name, const tinyxml2::XMLElement*) : Widget(name)
{
    m_background = LookUp("#CrossBackground", false);
    m_wideBackground = LookUp("#CrossBackgroundWide", false);
    m_bigCycle = LookUp("#CrossBigCycle", true);
    m_middleCycle = LookUp("#CrossMiddleCycle", true);
}

bool CrossCycle::MouseDown(const Point&) { return false; }

void CrossCycle::AcceptMessage(const Message& message)
{
    if (message.getPublisher() == "SetTime") {
        float t = StringToFloat(message.getData());
        // Example: t = 1.3 becomes 0.7, and t = 2.5 becomes -0.5, which is then clamped to 0.
        if (t > 1.0f) {
            t = 2.0f - t;
        }
        m_time = std::min(std::max(t, 0.0f), 1.0f);
    }
}

void CrossCycle::Draw()
{
    RenderDevice& device = g_renderDevice;
    const float e = ease(m_time, 0.1f, 0.1f);
    int d = 0;
    int h = 0;
    // The frame appears only in the upper half of the eased time, with b starting from 0 at e =
    // 0.5.
    if (e > 0.5f) {
        const float b = e - 0.5f;
        int w = 350;
        if (device.IsWidescreen()) {
            // In widescreen, w grows by the width the aspect adds beyond 800 units; for 1366 x
            // 768, 600 / 768 * 1366 - 800 = 267, so w = 617.
            w = static_cast<int>(600.0f / static_cast<float>(device.GetHeight())
                    * static_cast<float>(device.GetWidth()) - 800.0f)
                + 350;
        }
        d = LerpClampedInt(0, w, b);
        h = LerpClampedInt(0, 250, b);
        if (!device.IsFullScreen()) {
            DrawBackgroundFrame(m_background, d, h);
        }
    }
    // The links are asked on every draw in either mode, even while d and h are still 0.
    if (Core::ScreenLinks* links = Core::GetScreenLinks()) {
        links->RequestLoadingCross(e, d, h);
    }
    if (device.IsFullScreen()) {
        return; // the application draws the cross over the whole buffer
    }
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(400.0f, 300.0f, 0.0f);
    // As e rises, the ring shrinks from 15 times its size to full size and turns back from 360
    // degrees to 0.
    device.ScaleUniform(LerpClamped(15.0f, 1.0f, e));
    device.Rotate(0.0f, 0.0f, 1.0f, LerpClamped(360.0f, 0.0f, e));
    DrawCentred(m_bigCycle);
    DrawMiddleCycle(m_middleCycle, e);
    device.PopMatrix();
}

// --- StartCrossCycle ---------------------------------------------------------

StartCrossCycle::StartCrossCycle(const std::string& name, const tinyxml2::XMLElement*) : Widget(name)
{
    m_background = LookUp("#StartCrossBackground", false);
    m_bigCycle = LookUp("#StartCrossBigCycle", false);
    m_middleCycle = LookUp("#StartCrossMiddleCycle", false);
}

bool StartCrossCycle::MouseDown(const Point&) { return false; }

void StartCrossCycle::AcceptMessage(const Message& message)
{
    if (message.getPublisher() == "SetTime") {
        m_time = StringToFloat(message.getData());
    }
}

void StartCrossCycle::Draw()
{
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    if (m_time < 1.0f) {
        // Fading in.
        device.PushAlpha(m_time);
        if (m_background != nullptr) {
            m_background->Bind();
            m_background->Draw(Point(0, 0));
        }
        // While fading in, the rings sit centred at (400, 233), the point the opening starts from.
        device.PushMatrix();
        device.Translate(400.0f, 233.0f, 0.0f);
        DrawCentred(m_bigCycle);
        DrawCentred(m_middleCycle);
        device.PopMatrix();
        device.PopAlpha();
        return;
    }
    // Opening: at first only a hole of 100 x 100 is left in the middle; it
    // is the whole screen once e is down to 0.8.
    const float e = ease(2.0f - m_time, 0.0f, 1.0f);
    // c is 0 at e = 0.8 and 1 at e = 1, for example 0.5 at e = 0.9. Below 0.8 it is negative and
    // no frame is drawn.
    const float c = (e - 0.8f) / 0.2f;
    if (c > 0.0f) {
        DrawBackgroundFrame(m_background, LerpClampedInt(0, 350, c), LerpClampedInt(0, 250, c));
    }
    device.PushMatrix();
    // As e falls, the centre moves from y 233 toward 300 while the ring spins and grows up to 17
    // times its size.
    device.Translate(400.0f, LerpClamped(67.0f, 0.0f, e) + 233.0f, 0.0f);
    device.Rotate(0.0f, 0.0f, 1.0f, LerpClamped(360.0f, 0.0f, e));
    device.ScaleUniform(LerpClamped(17.0f, 1.0f, e));
    DrawCentred(m_bigCycle);
    DrawMiddleCycle(m_middleCycle, e);
    device.PopMatrix();
}
