// The game window with the program's real render device on it (SDL's
// offscreen driver): one window, whose device follows its mode.
#include "game/program_links.h"

#include "engine/render/render_device.h"
#include "platform/end_requests.h"
#include "tests/game/window_fakes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iterator>
#include <thread>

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

// SIGTERM, SIGINT and a hang-up (the terminal the game was started from
// closed) each come as one quit message of the window, which ends the game
// as a close does; a hang-up used to end the process at once, unsaved. A
// window waiting for messages hears a request too, though no event comes
// with it.
TEST(ProgramWindowTest, EachRequestToEndTheProgramComesAsOneQuit)
{
    const int signals[] = { SIGTERM, SIGINT, SIGHUP };
    struct sigaction before[std::size(signals)] = {};
    for (size_t i = 0; i < std::size(signals); ++i) {
        sigaction(signals[i], nullptr, &before[i]);
    }
    Platform::CatchEndRequests();
    while (Platform::TakeEndRequest()) { }
    std::unique_ptr<Platform::Window> window = Platform::CreateSdlWindow();
    std::string error;
    ASSERT_TRUE(window->Open("Requests", 800, 600, false, error)) << error;
    const auto quitsWaiting = [&](bool wait) {
        int quits = 0;
        Platform::WindowMessage message;
        while ((wait && quits == 0) ? window->WaitMessage(message) : window->PeekMessage(message)) {
            quits += message.type == Platform::WindowMessage::Quit ? 1 : 0;
        }
        return quits;
    };
    quitsWaiting(false);

    for (const int signal : signals) {
        SCOPED_TRACE(signal);
        raise(signal);
        EXPECT_EQ(quitsWaiting(false), 1);
        EXPECT_EQ(quitsWaiting(false), 0) << "one request, one quit";

        // Raised while the window waits for its next message.
        std::thread late([signal] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            raise(signal);
        });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(quitsWaiting(true), 1);
        late.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    window->Close();
    for (size_t i = 0; i < std::size(signals); ++i) {
        sigaction(signals[i], &before[i], nullptr);
    }
}

} // namespace
