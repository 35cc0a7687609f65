// The main window on a real X desktop with a window manager: it opens
// centred, Alt+Enter typed on the keyboard takes it to full screen and back,
// the window manager's close request ends it, and a later start of the game
// brings it back from the task bar.
// GoogleTest comes before the X headers, whose macros (None among them)
// clash with its names.
#include <gtest/gtest.h>

#include "game/graphics_check.h"
#include "game/main_window.h"
#include "platform/gfx_device.h"
#include "platform/instance_guard.h"
#include "platform/window_keep.h"
#include "tests/game/window_fakes.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb_suite_test.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Geometry& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

std::ostream& operator<<(std::ostream& os, const Geometry& g)
{
    return os << g.width << "x" << g.height << " at " << g.x << "," << g.y;
}

// One desktop for the whole suite (XvfbSuiteTest).
class MainWindowOnXTest : public XvfbSuiteTest {
protected:
    void SetUp() override
    {
        XvfbSuiteTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        m_x = Desktop().GetDisplay();
        m_displayVariable.Set(Desktop().Name().c_str());
        m_driverVariable.Set("x11");
    }

    void TearDown() override
    {
        m_window.reset();
        m_drawnWindow.reset();
        // Every case leaves the desktop as it found it: no window of the
        // game's, hidden or shown.
        EXPECT_TRUE(m_x == nullptr || Within([&] { return FindGameWindow() == None && UnframedGameWindows().empty(); }))
            << "a game window stayed on the desktop";
        XvfbSuiteTest::TearDown();
    }

    // An 800 x 600 game window shown on the desktop with a device drawing
    // on it (its frames unpaced when `immediate`); `m_drawnWindow` holds the
    // window, `m_shown` its X window.
    std::unique_ptr<Platform::GfxDevice> OpenDrawnWindow(bool immediate)
    {
        m_drawnWindow = Platform::CreateSdlWindow();
        std::string error;
        EXPECT_TRUE(m_drawnWindow->Open(MainWindow::kTitle, 800, 600, false, error)) << error;
        EXPECT_TRUE(Within([&] { return (m_shown = FindGameWindow()) != None && IsShown(m_shown); }));
        std::unique_ptr<Platform::GfxDevice> device = Platform::CreateGLDevice(m_drawnWindow->GetGfxWindow());
        Platform::GfxPresentParameters params;
        params.backBufferWidth = 800;
        params.backBufferHeight = 600;
        params.immediate = immediate;
        EXPECT_TRUE(device->Create(params, error)) << error;
        return device;
    }

    static constexpr uint32_t kGrey = 0x404040u;
    static constexpr uint32_t kSquare = 0xE08020u;

    // A grey frame with a 40-point square at (x, 200), window pixels, y from
    // the top; not yet presented.
    static void DrawSquareAt(Platform::GfxDevice& device, int x)
    {
        Platform::GfxViewport viewport;
        viewport.width = 800;
        viewport.height = 600;
        const float projection[16] = { 2.0f / 800, 0, 0, 0, 0, -2.0f / 600, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1 };
        device.SetViewport(viewport);
        device.SetTransform(Platform::GfxTransform::Projection, projection);
        device.SetTexture(0);
        device.Clear(0xFF000000u | kGrey, 1.0f);
        Platform::GfxVertex strip[4];
        const float corners[4][2] = { { 0, 0 }, { 40, 0 }, { 0, 40 }, { 40, 40 } };
        for (int i = 0; i < 4; ++i) {
            strip[i].x = static_cast<float>(x) + corners[i][0];
            strip[i].y = 200.0f + corners[i][1];
            strip[i].color = 0xFF000000u | kSquare;
        }
        device.DrawPrimitiveUP(Platform::GfxPrimitive::TriangleStrip, strip, 4);
    }

    // The colour the window shows at a pixel (y from the top), once the
    // server has the frame.
    uint32_t ShownAt(int x, int y)
    {
        XSync(m_x, False);
        XImage* image = XGetImage(m_x, m_shown, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) {
            return 0;
        }
        const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
        XDestroyImage(image);
        return pixel;
    }

    // Dispatches the window's messages until the condition holds or the time
    // runs out.
    bool PumpUntil(const std::function<bool()>& condition, int seconds = 10)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            Platform::WindowMessage message;
            while (m_window->TakeMessage(false, message)) {
                m_window->Dispatch(message);
            }
            if (condition()) {
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // The game's window among the window manager's clients; None when it is
    // not there.
    Window FindGameWindow() { return FindClientWindowNamed(m_x, "Aquenor: Sunderhall"); }

    // The client area of a window on the screen.
    Geometry ClientGeometry(Window window)
    {
        XWindowAttributes attributes;
        Geometry g;
        if (!XGetWindowAttributes(m_x, window, &attributes)) {
            return g;
        }
        Window child = None;
        XTranslateCoordinates(m_x, window, DefaultRootWindow(m_x), 0, 0, &g.x, &g.y, &child);
        g.width = attributes.width;
        g.height = attributes.height;
        return g;
    }

    bool GeometryBecomes(Window window, const Geometry& expected)
    {
        return PumpUntil([&] {
            XSync(m_x, False);
            return ClientGeometry(window) == expected;
        });
    }

    void TypeAltEnter()
    {
        const KeyCode alt = XKeysymToKeycode(m_x, XK_Alt_L);
        const KeyCode enter = XKeysymToKeycode(m_x, XK_Return);
        XTestFakeKeyEvent(m_x, alt, True, 0);
        XTestFakeKeyEvent(m_x, enter, True, 0);
        XTestFakeKeyEvent(m_x, enter, False, 0);
        XTestFakeKeyEvent(m_x, alt, False, 0);
        XSync(m_x, False);
    }

    void AskToClose(Window window) { AskWindowToClose(m_x, window); }

    bool IsShown(Window window)
    {
        XWindowAttributes attributes;
        return XGetWindowAttributes(m_x, window, &attributes) && attributes.map_state == IsViewable;
    }

    bool Exists(Window window)
    {
        XSync(m_x, False);
        XWindowAttributes attributes;
        return XGetWindowAttributes(m_x, window, &attributes) != 0;
    }

    // The windows with the game's title right below the root: those that no
    // window manager has framed, the hidden ones among them.
    std::vector<Window> UnframedGameWindows()
    {
        std::vector<Window> found;
        XSync(m_x, False);
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(m_x, DefaultRootWindow(m_x), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count; ++i) {
                char* name = nullptr;
                if (XFetchName(m_x, children[i], &name) && name != nullptr) {
                    if (std::string(name) == MainWindow::kTitle) {
                        found.push_back(children[i]);
                    }
                    XFree(name);
                }
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        return found;
    }

    // Whether the condition comes to hold within a few seconds, for waits
    // with no game window to pump.
    static bool Within(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // The one hidden window the graphics check keeps, once the server has it.
    Window CheckedWindow()
    {
        std::vector<Window> found;
        Within([&] { return (found = UnframedGameWindows()).size() == 1; });
        return found.size() == 1 ? found[0] : None;
    }

    bool Journaled(const std::string& entry) const
    {
        return std::find(world.journal.begin(), world.journal.end(), entry) != world.journal.end();
    }

    Display* m_x = nullptr;
    EnvironmentGuard m_displayVariable { "DISPLAY" };
    EnvironmentGuard m_driverVariable { "SDL_VIDEODRIVER" };
    FakeWindowWorld world;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<Platform::Window> m_drawnWindow;
    Window m_shown = None;
};

TEST_F(MainWindowOnXTest, ALaterStartBringsTheMinimisedWindowBack)
{
    m_window = std::make_unique<MainWindow>(Platform::CreateSdlWindow(), world.Links(), 1);
    ASSERT_TRUE(m_window->IsCreated());
    Window game = None;
    ASSERT_TRUE(PumpUntil([&] { return (game = FindGameWindow()) != None && IsShown(game); }));

    TempFolder folder;
    Platform::InstanceGuard first("Aqn-Window-Test", folder.Path());
    ASSERT_EQ(first.Acquire(), Platform::InstanceGuard::Result::First);
    ASSERT_TRUE(first.StartListening([] { Platform::PostBringToFrontRequest(); }));

    XIconifyWindow(m_x, game, DefaultScreen(m_x));
    XSync(m_x, False);
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(game); })) << "the window manager did not minimise the window";
    EXPECT_TRUE(PumpUntil([&] { return world.application.inactive; }));

    Platform::InstanceGuard later("Aqn-Window-Test", folder.Path());
    ASSERT_EQ(later.Acquire(), Platform::InstanceGuard::Result::AnotherRuns);
    ASSERT_TRUE(later.AskAnotherToComeToFront());
    EXPECT_TRUE(PumpUntil([&] { return IsShown(game); })) << "the window did not come back";
    EXPECT_TRUE(PumpUntil([&] { return !world.application.inactive; })) << "the window did not become active";
}

TEST_F(MainWindowOnXTest, OpensTogglesFullScreenAndCloses)
{
    m_window = std::make_unique<MainWindow>(Platform::CreateSdlWindow(), world.Links(), 1);
    ASSERT_TRUE(m_window->IsCreated());

    Window game = None;
    ASSERT_TRUE(PumpUntil([&] { return (game = FindGameWindow()) != None; })) << "no window on the desktop";
    EXPECT_TRUE(GeometryBecomes(game, { 112, 84, 800, 600 })) << ClientGeometry(game);
    ASSERT_TRUE(PumpUntil([&] { return Journaled("active"); })) << "the window never got the keyboard";
    EXPECT_GT(GetMainWindowValues().captionHeight, 0) << "openbox draws a title bar";

    TypeAltEnter();
    ASSERT_TRUE(PumpUntil([&] { return world.application.fullScreen; })) << "Alt+Enter did not arrive";
    EXPECT_TRUE(GeometryBecomes(game, { 0, 0, 1024, 768 })) << ClientGeometry(game);
    EXPECT_EQ(world.gameState.fullScreenOption, 1);
    EXPECT_TRUE(Journaled("device reset 0"));

    TypeAltEnter();
    ASSERT_TRUE(PumpUntil([&] { return !world.application.fullScreen; })) << "the second Alt+Enter did not arrive";
    EXPECT_TRUE(GeometryBecomes(game, { 112, 84, 800, 600 })) << ClientGeometry(game);
    EXPECT_EQ(world.gameState.fullScreenOption, 0);
    EXPECT_TRUE(Journaled("device reset 1"));
    EXPECT_FALSE(Journaled("key -13")) << "Alt+Enter is not an Enter for the game";

    AskToClose(game);
    ASSERT_TRUE(PumpUntil([&] { return !world.application.running; })) << "the close request did not arrive";
    EXPECT_EQ(std::count(world.journal.begin(), world.journal.end(), "sound release"), 1);
    EXPECT_EQ(std::count(world.journal.begin(), world.journal.end(), "device release"), 1);

    m_window->Destroy();
    EXPECT_TRUE(PumpUntil([&] {
        XSync(m_x, False);
        return FindGameWindow() == None;
    })) << "the window is still on the desktop";
}

// A full screen keeps the desktop's mode and scales the 800x600 picture up
// to it; the pointer reaches the game in logical points wherever the player
// moves it, with the game's own cursor or the system's: a press at the place
// of the options' full-screen box on the screen lands on the box, and the
// lower right corner of the screen is reached without the pointer being
// pulled back.
TEST_F(MainWindowOnXTest, InFullScreenThePointerReachesTheGameInLogicalPoints)
{
    world.application.fullScreen = true;
    world.device.width = 1024;
    world.device.height = 768;
    m_window = std::make_unique<MainWindow>(Platform::CreateSdlWindow(), world.Links(), 0);
    ASSERT_TRUE(m_window->IsCreated());
    Window game = None;
    ASSERT_TRUE(PumpUntil([&] { return (game = FindGameWindow()) != None; })) << "no window on the desktop";
    ASSERT_TRUE(GeometryBecomes(game, { 0, 0, 1024, 768 })) << ClientGeometry(game);

    struct Case {
        const char* label;
        bool customCursor;
        int screenX, screenY;
        int logicalX, logicalY;
    } cases[] = {
        // The box's picture starts at (240, 468); 1.28 pixels a point.
        // Far apart from one case to the next: no press is a double click.
        { "the full-screen box, the game's cursor", true, 328, 615, 256, 480 },
        { "the lower right corner, the game's cursor", true, 1023, 767, 799, 599 },
        { "the full-screen box, the system's cursor", false, 330, 617, 257, 482 },
        { "the lower right corner, the system's cursor", false, 1022, 766, 798, 598 },
    };
    const int screen = DefaultScreen(m_x);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        world.application.customCursorShown = c.customCursor;
        world.journal.clear();
        // The game's input counts y from the bottom.
        const std::string at = std::to_string(c.logicalX) + "," + std::to_string(600 - c.logicalY);
        XTestFakeMotionEvent(m_x, screen, c.screenX, c.screenY, 0);
        XSync(m_x, False);
        EXPECT_TRUE(PumpUntil([&] { return Journaled("move " + at); })) << ::testing::PrintToString(world.journal);
        XTestFakeButtonEvent(m_x, 1, True, 0);
        XTestFakeButtonEvent(m_x, 1, False, 0);
        XSync(m_x, False);
        EXPECT_TRUE(PumpUntil([&] { return Journaled("up " + at); })) << ::testing::PrintToString(world.journal);
        EXPECT_TRUE(Journaled("down " + at)) << ::testing::PrintToString(world.journal);

        // The pointer stays where the player put it.
        Window root = None;
        Window child = None;
        int rootX = -1;
        int rootY = -1;
        int windowX = 0;
        int windowY = 0;
        unsigned int mask = 0;
        XQueryPointer(m_x, DefaultRootWindow(m_x), &root, &child, &rootX, &rootY, &windowX, &windowY, &mask);
        EXPECT_EQ(rootX, c.screenX);
        EXPECT_EQ(rootY, c.screenY);
    }
}

// The press that takes the keyboard back from another window is the
// player's first press in the game: the window manager focuses the game's
// window on it, right before the press itself arrives.
TEST_F(MainWindowOnXTest, ThePressThatFocusesTheWindowReachesTheGame)
{
    m_window = std::make_unique<MainWindow>(Platform::CreateSdlWindow(), world.Links(), 1);
    ASSERT_TRUE(m_window->IsCreated());
    Window game = None;
    ASSERT_TRUE(PumpUntil([&] { return (game = FindGameWindow()) != None; })) << "no window on the desktop";
    ASSERT_TRUE(GeometryBecomes(game, { 112, 84, 800, 600 })) << ClientGeometry(game);
    ASSERT_TRUE(PumpUntil([&] { return Journaled("active"); })) << "the window never got the keyboard";

    // Another program's small window in the corner takes the keyboard.
    const Window other = XCreateSimpleWindow(m_x, DefaultRootWindow(m_x), 0, 0, 40, 40, 0, 0, 0);
    XSizeHints hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.flags = USPosition | USSize;
    XSetWMNormalHints(m_x, other, &hints);
    XStoreName(m_x, other, "another program");
    XMapWindow(m_x, other);
    XSync(m_x, False);
    const bool lost = PumpUntil([&] { return world.application.inactive; });
    EXPECT_TRUE(lost) << "the other window did not take the keyboard";

    world.journal.clear();
    const int screen = DefaultScreen(m_x);
    XTestFakeMotionEvent(m_x, screen, 112 + 400, 84 + 300, 0);
    XSync(m_x, False);
    EXPECT_TRUE(PumpUntil([&] { return Journaled("move 400,300"); })) << ::testing::PrintToString(world.journal);
    XTestFakeButtonEvent(m_x, 1, True, 0);
    XTestFakeButtonEvent(m_x, 1, False, 0);
    XSync(m_x, False);
    EXPECT_TRUE(PumpUntil([&] { return Journaled("up 400,300"); })) << ::testing::PrintToString(world.journal);
    EXPECT_TRUE(Journaled("down 400,300")) << ::testing::PrintToString(world.journal);
    if (lost) {
        EXPECT_TRUE(PumpUntil([&] { return !world.application.inactive; })) << "the press did not focus the window";
    }
    XDestroyWindow(m_x, other);
    XSync(m_x, False);
}

TEST_F(MainWindowOnXTest, TheGraphicsCheckMakesTheWindowTheGameShows)
{
    OpenGLRuntime runtime;
    runtime.SetGameWindowMode(false);
    int number = 0;
    ASSERT_TRUE(runtime.GetDirectXVersion(number));
    EXPECT_EQ(number, 0x80000);
    const Window checked = CheckedWindow();
    ASSERT_NE(checked, None) << "the check kept no window";
    EXPECT_FALSE(IsShown(checked));

    m_window = std::make_unique<MainWindow>(Platform::CreateSdlWindow(), world.Links(), 1);
    ASSERT_TRUE(m_window->IsCreated());
    Window game = None;
    ASSERT_TRUE(PumpUntil([&] { return (game = FindGameWindow()) != None && IsShown(game); }));
    EXPECT_EQ(game, checked) << "the game made a second window";
    EXPECT_TRUE(GeometryBecomes(game, { 112, 84, 800, 600 })) << ClientGeometry(game);
    EXPECT_GT(GetMainWindowValues().captionHeight, 0) << "openbox draws a title bar";

    // A window checked for full screen is not what a windowed game opens:
    // it goes, and the game makes its own.
    m_window.reset();
    runtime.SetGameWindowMode(true);
    ASSERT_TRUE(runtime.GetDirectXVersion(number));
    const Window fullScreen = CheckedWindow();
    ASSERT_NE(fullScreen, None);
    m_window = std::make_unique<MainWindow>(Platform::CreateSdlWindow(), world.Links(), 1);
    ASSERT_TRUE(PumpUntil([&] { return (game = FindGameWindow()) != None && IsShown(game); }));
    EXPECT_NE(game, fullScreen);
    EXPECT_FALSE(Exists(fullScreen));
    EXPECT_TRUE(GeometryBecomes(game, { 112, 84, 800, 600 })) << ClientGeometry(game);
}

TEST_F(MainWindowOnXTest, TheCheckedContextDrawsInTheGameWindow)
{
    OpenGLRuntime runtime;
    runtime.SetGameWindowMode(false);
    int number = 0;
    ASSERT_TRUE(runtime.GetDirectXVersion(number));
    const Window checked = CheckedWindow();
    ASSERT_NE(checked, None);

    std::unique_ptr<Platform::Window> window = Platform::CreateSdlWindow();
    std::string error;
    ASSERT_TRUE(window->Open(MainWindow::kTitle, 800, 600, false, error)) << error;
    std::unique_ptr<Platform::GfxDevice> device = Platform::CreateGLDevice(window->GetGfxWindow());
    Platform::GfxPresentParameters params;
    params.backBufferWidth = 800;
    params.backBufferHeight = 600;
    ASSERT_TRUE(device->Create(params, error)) << error;
    device->Clear(0xFF336699u, 1.0f);
    std::vector<uint8_t> bgra;
    ASSERT_TRUE(device->ReadBackBuffer(799, 599, 1, 1, bgra));
    ASSERT_EQ(bgra.size(), 4u);
    EXPECT_EQ((std::vector<int> { bgra[0], bgra[1], bgra[2] }), (std::vector<int> { 0x99, 0x66, 0x33 }));
    device->Present();
    EXPECT_TRUE(Within([&] { return IsShown(checked); })) << "the checked window was not the one shown";
    device.reset();
    window->Close();
    EXPECT_FALSE(Exists(checked));
}

// A frame that changed in a few places is drawn there alone, over the last
// one, and the window comes to show each frame whole: shown by copying the
// parts that changed (the back buffer keeping the frame), and as before by
// a swap with a copy of the frame put back first.
TEST_F(MainWindowOnXTest, FramesDrawnWhereTheyChangedReachTheWindowWhole)
{
    std::unique_ptr<Platform::GfxDevice> device = OpenDrawnWindow(true);
    ASSERT_FALSE(HasFailure());
    const auto frame = [&](int x) {
        DrawSquareAt(*device, x);
        device->Present();
    };
    for (const bool onWindow : { true, false }) {
        SCOPED_TRACE(onWindow ? "shown in parts" : "swapped");
        device->SetKeepingFramesOnWindow(onWindow);
        // The square moves, stays, and moves on; the pixels it leaves show
        // the grey again. The first frame on a window new to the device is
        // swapped, the second drawn whole; the frames after them are drawn
        // only where they changed.
        const int places[] = { 100, 130, 160, 160, 400 };
        int last = -1;
        for (size_t i = 0; i < std::size(places); ++i) {
            const int place = places[i];
            frame(place);
            const Platform::GfxFrameCuts cuts = device->CutsOfLastFrame();
            if (i >= 2 && last != place) {
                EXPECT_GT(cuts.kept, 800 * 600 / 2) << place;
                EXPECT_EQ(cuts.keptOnWindow, onWindow) << place;
            }
            EXPECT_EQ(ShownAt(place + 20, 220), kSquare) << place;
            EXPECT_EQ(ShownAt(place - 10, 220), kGrey) << place;
            if (last >= 0 && last != place) {
                EXPECT_EQ(ShownAt(last + 20, 220), kGrey) << place;
            }
            EXPECT_EQ(ShownAt(700, 500), kGrey) << place;
            last = place;
        }
    }
    device.reset();
    m_drawnWindow->Close();
}

// A window destroyed from outside is drawn on no more, by the thread that
// takes its messages or by another (the start script's, which draws the
// loading frames): the driver sizes a frame from the window, and asked about
// a window that is gone it went on with sizes it never got, clearing
// gigabytes for good or crashing. The frames are dropped, the back buffer
// reads as unreadable, and the window's messages say it was destroyed.
TEST_F(MainWindowOnXTest, AWindowDestroyedFromOutsideIsDrawnOnNoMore)
{
    std::unique_ptr<Platform::GfxDevice> device = OpenDrawnWindow(true);
    ASSERT_FALSE(HasFailure());
    DrawSquareAt(*device, 100);
    device->Present();
    ASSERT_GT(device->DrawCallsOfLastFrame(), 0);
    ASSERT_EQ(ShownAt(120, 220), kSquare);

    // The device goes to another thread, as to the start script's, and the
    // window is destroyed under it.
    device->ReleaseCurrent();
    std::atomic<bool> current { false };
    std::atomic<bool> tried { false };
    std::atomic<bool> destroyed { false };
    std::vector<int> drawCalls;
    bool read = true;
    std::thread other([&] {
        current = device->MakeCurrent();
        tried = true;
        while (!destroyed) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int x : { 200, 300 }) {
            DrawSquareAt(*device, x);
            device->Present();
            drawCalls.push_back(device->DrawCallsOfLastFrame());
        }
        std::vector<uint8_t> pixels;
        read = device->ReadBackBuffer(0, 0, 1, 1, pixels);
        device->ReleaseCurrent();
    });
    while (!tried) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    XDestroyWindow(m_x, m_shown);
    XSync(m_x, False);
    destroyed = true;
    other.join();
    EXPECT_TRUE(current);
    EXPECT_EQ(drawCalls, (std::vector<int> { 0, 0 }));
    EXPECT_FALSE(read);

    // Back on the thread of the messages, which hears of the end.
    device->MakeCurrent();
    DrawSquareAt(*device, 400);
    device->Present();
    EXPECT_EQ(device->DrawCallsOfLastFrame(), 0);
    bool told = false;
    Platform::WindowMessage message;
    while (m_drawnWindow->PeekMessage(message)) {
        told = told || message.type == Platform::WindowMessage::Destroy;
    }
    EXPECT_TRUE(told) << "the window's messages said nothing of its end";
    device.reset();
    m_drawnWindow->Close();
}

// On a window whose frames are paced to the display, a frame that comes too
// late for the pace is shown when the next frame is first drawn, or when the
// program waits for messages; one on time is shown at once. Each frame
// reaches the window whole, once.
TEST_F(MainWindowOnXTest, ALateFrameIsShownWhenTheNextOneIsDrawnOrTheProgramWaits)
{
    std::unique_ptr<Platform::GfxDevice> device = OpenDrawnWindow(false);
    ASSERT_FALSE(HasFailure());
    const auto draw = [&](int x) { DrawSquareAt(*device, x); };
    const auto shownAt = [&](int x) { return ShownAt(x, 220); };
    // Frames a tenth of a second apart are late for any display.
    const auto late = [&](int x) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        draw(x);
        device->Present();
    };
    // Two frames one right after the other are on time, and shown at once.
    draw(100);
    device->Present();
    draw(150);
    device->Present();
    ASSERT_EQ(shownAt(170), kSquare) << "the frames before";
    late(200);
    EXPECT_EQ(shownAt(220), kGrey) << "a late frame waits for the next";
    EXPECT_EQ(shownAt(170), kSquare);
    late(300);
    EXPECT_EQ(shownAt(220), kSquare) << "shown as the next one was drawn";
    EXPECT_EQ(shownAt(170), kGrey);
    EXPECT_EQ(shownAt(320), kGrey);
    Platform::ShowPendingFrame();
    EXPECT_EQ(shownAt(320), kSquare) << "shown as the program waits";
    EXPECT_EQ(shownAt(220), kGrey);
    // A frame on time is shown at once: drawn right after the one before,
    // as the checks above may have taken longer than a frame's period.
    draw(380);
    device->Present();
    draw(400);
    device->Present();
    EXPECT_EQ(shownAt(420), kSquare);
    EXPECT_EQ(shownAt(320), kGrey);
    device.reset();
    m_drawnWindow->Close();
}

} // namespace
