// The game window with the program's real render device on it (SDL's
// offscreen driver): one window, whose device follows its mode.
#include "game/program_links.h"

#include "engine/render/render_device.h"
#include "tests/game/window_fakes.h"

#include <gtest/gtest.h>

namespace {

// The colour of one back-buffer pixel after clearing to the given colour.
uint32_t ClearAndRead(uint32_t argb, int x, int y)
{
    Platform::GfxDevice* gfx = g_renderDevice.GetGfx();
    if (gfx == nullptr) {
        return 0;
    }
    gfx->Clear(argb, 1.0f);
    std::vector<uint8_t> pixel;
    if (!gfx->ReadBackBuffer(x, y, 1, 1, pixel) || pixel.size() != 4) {
        return 0;
    }
    return (uint32_t(pixel[3]) << 24) | (uint32_t(pixel[2]) << 16) | (uint32_t(pixel[1]) << 8) | pixel[0];
}

TEST(ProgramWindowTest, TheDeviceDrawsOnTheGameWindowAndFollowsItsMode)
{
    FakeWindowWorld world;
    ProgramDevice device;
    MainWindowLinks links = world.Links();
    links.device = &device;
    MainWindow window(Platform::CreateSdlWindow(), links, 1);
    ASSERT_TRUE(window.IsCreated()) << g_renderDevice.GetLastError();
    EXPECT_EQ(g_renderDevice.GetWidth(), 800);
    EXPECT_EQ(g_renderDevice.GetHeight(), 600);
    EXPECT_FALSE(g_renderDevice.IsFullScreen());
    EXPECT_EQ(ClearAndRead(0xFFFF0000u, 799, 599), 0xFFFF0000u);

    MainWindowProc(window, Platform::WindowMessage(Platform::WindowMessage::SysKeyDown, 13));
    const MainWindowValues& values = GetMainWindowValues();
    EXPECT_TRUE(g_renderDevice.IsFullScreen());
    EXPECT_EQ(g_renderDevice.GetWidth(), values.desktopWidth);
    EXPECT_EQ(g_renderDevice.GetHeight(), values.desktopHeight);
    EXPECT_TRUE(g_renderDevice.IsCreated()) << "the device survives the switch";
    EXPECT_EQ(ClearAndRead(0xFF00FF00u, 10, 10), 0xFF00FF00u);

    MainWindowProc(window, Platform::WindowMessage(Platform::WindowMessage::SysKeyDown, 13));
    EXPECT_FALSE(g_renderDevice.IsFullScreen());
    EXPECT_EQ(g_renderDevice.GetWidth(), 800);

    window.Destroy();
    EXPECT_FALSE(g_renderDevice.IsCreated()) << "the device goes before its window";
    EXPECT_FALSE(window.GetNativeWindow().IsOpen());
}

} // namespace
