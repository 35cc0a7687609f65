#pragma once

// Reading the back buffer of the global drawing device in pixel tests.
#include "engine/render/render_device.h"
#include "engine/system/log.h"
#include "platform/gfx_device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace pixeltest {

struct Pixel {
    int r;
    int g;
    int b;
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// What a frame is cleared to.
const Pixel kBackground { 60, 60, 60 };

// The back buffer's pixel at (x, y) from its lower-left corner.
inline Pixel At(int x, int y)
{
    std::vector<uint8_t> bgra;
    EXPECT_TRUE(g_renderDevice.GetGfx()->ReadBackBuffer(x, y, 1, 1, bgra));
    if (bgra.size() < 4) {
        return Pixel { -1, -1, -1 };
    }
    return Pixel { bgra[2], bgra[1], bgra[0] };
}

inline void ExpectPixel(int x, int y, const Pixel& expected, int tolerance = 0)
{
    const Pixel p = At(x, y);
    EXPECT_TRUE(std::abs(p.r - expected.r) <= tolerance && std::abs(p.g - expected.g) <= tolerance
        && std::abs(p.b - expected.b) <= tolerance)
        << "pixel (" << x << ", " << y << ") is " << p << ", expected " << expected;
}

// Draws on an offscreen window through the global device, inside a frame
// with the frame's 2D projection pushed.
class OffscreenFrameTest : public ::testing::Test {
protected:
    void SetUp() override { Open(800, 600, false); }

    void Open(int width, int height, bool fullScreen)
    {
        std::string error;
        m_window = Platform::OpenGfxWindow("pixel test", width, height, fullScreen, error);
        ASSERT_NE(m_window, nullptr) << error;
        g_renderDevice.SetFullScreen(fullScreen);
        ASSERT_TRUE(g_renderDevice.Create(Platform::CreateGLDevice(m_window), fullScreen ? 0 : 1));
        StartFrame();
    }

    // The frame's start on a device just created.
    void StartFrame()
    {
        g_renderDevice.BeginFrame();
        g_renderDevice.SetAlphaBlend(true);
        g_renderDevice.SetBlendMode(0);
        g_renderDevice.PushOrtho();
        m_pushed = true;
    }

    // Releasing the device frees the textures it still holds.
    void TearDown() override
    {
        if (m_pushed) {
            g_renderDevice.PopOrtho();
        }
        g_renderDevice.SetTexture(0);
        g_renderDevice.SetColor(Color());
        g_renderDevice.Release();
        // The device's counted repeats of an error are said now, in this
        // test's log, not in the next test's when its device comes.
        OncePerObject::SayAllCounts();
        g_renderDevice.SetFullScreen(false);
        Platform::CloseGfxWindow(m_window);
    }

    Platform::GfxWindow* m_window = nullptr;
    bool m_pushed = false;
};

} // namespace pixeltest
