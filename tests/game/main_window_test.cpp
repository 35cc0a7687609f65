/*
 * Checks MainWindow over a FakeNativeWindow and a FakeWindowWorld, whose fakes log what is done to
 * them into one shared journal. The tests cover opening centred or full screen with sound started
 * before the device, Alt+Enter switching mode, close and destroy releasing outputs once,
 * activation pausing the game, keys reaching scripts and the top layer, pointer mapping, and
 * messages held back while the start script's thread runs. The fixture's Make must run before
 * Native or Send. Fresh clears the journal so each check sees only what follows it.
 */
#include "game/main_window.h"

#include "engine/system/log.h"
#include "engine/system/time_scale.h"
#include "gui/message_manager.h"
#include "tests/game/window_fakes.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using Platform::WindowMessage;

using M = WindowMessage;

// A window made over a fake desktop, with everything it acts on faked.
class MainWindowTest : public ::testing::Test {
protected:
    // Builds a fake native window over a desktop of the given size and hands its ownership to a
    // new MainWindow. A second call replaces and destroys the earlier window.
    MainWindow& Make(int windowed, int desktopWidth = 1280, int desktopHeight = 1024)
    {
        auto native = std::make_unique<FakeNativeWindow>(world.journal, desktopWidth, desktopHeight);
        // The raw pointer is taken before the move, because after it `native` no longer owns the
        // window.
        m_native = native.get();
        m_window = std::make_unique<MainWindow>(std::move(native), world.Links(), windowed);
        return *m_window;
    }

    FakeNativeWindow& Native() { return *m_native; }

    // The journal from now on.
    Journal Fresh()
    {
        world.journal.clear();
        return world.journal;
    }

    // Send goes through MainWindowProc. The start-script test calls Dispatch directly instead.
    void Send(const WindowMessage& message) { MainWindowProc(*m_window, message); }

    FakeWindowWorld world;
    std::unique_ptr<MainWindow> m_window;
    // Non-owning; it points at the native window that m_window owns.
    FakeNativeWindow* m_native = nullptr;
};

TEST_F(MainWindowTest, OpensCentredOrFullScreenAndStartsSoundBeforeTheDevice)
{
    struct Case {
        int desktopWidth;
        int desktopHeight;
        int windowed; // asked
        bool full; // expected
        int x;
        int y;
    } cases[] = {
        { 1280, 1024, 1, false, 240, 212 },
        { 1024, 600, 1, false, 112, 0 },
        // Exactly 800 wide: the client area covers the screen, the title bar
        // lies above it.
        { 800, 600, 1, false, 0, 0 },
        { 1920, 1080, 0, true, -1, -1 },
        // Too small a desktop takes full screen whatever was asked.
        { 640, 480, 1, true, -1, -1 },
        { 799, 600, 1, true, -1, -1 },
        { 800, 599, 1, true, -1, -1 },
    };
    // A windowed client area is centred on the desktop, with the title bar left out of the sum:
    // for 1280x1024 that gives (1280-800)/2 = 240 and (1024-600)/2 = 212. At 1024x600, y is
    // 600-600 = 0.
    for (const Case& c : cases) {
        world.journal.clear();
        // The application flag starts as the asked mode, so the check below sees the window
        // overwrite it with the mode actually chosen.
        world.application.fullScreen = c.windowed == 0;
        MainWindow& window = Make(c.windowed, c.desktopWidth, c.desktopHeight);
        const std::string label = std::to_string(c.desktopWidth) + "x" + std::to_string(c.desktopHeight);
        EXPECT_TRUE(window.IsCreated()) << label;
        EXPECT_EQ(Native().title, "Aquenor: Sunderhall");
        EXPECT_EQ(Native().fullScreen, c.full) << label;
        EXPECT_EQ(world.application.fullScreen, c.full) << label;
        // Coming to the front may happen more than once, so the check only requires at least one.
        EXPECT_GE(Native().broughtToFront, 1) << label;
        const MainWindowValues& values = GetMainWindowValues();
        EXPECT_EQ(values.windowed, c.full ? 0 : 1) << label;
        EXPECT_EQ(values.desktopWidth, c.desktopWidth);
        EXPECT_EQ(values.windowWidth, 800);
        EXPECT_EQ(values.windowHeight, 600);
        EXPECT_FALSE(values.windowDestroyed);
        if (c.full) {
            // Full screen resets the device right after creating it; a windowed start does not.
            EXPECT_EQ(world.journal,
                (Journal { "window open full", "sound init", "device create 0", "device reset 0" }))
                << label;
        } else {
            EXPECT_EQ(world.journal, (Journal { "window open windowed", "sound init", "device create 1" })) << label;
            EXPECT_EQ(Native().clientX, c.x) << label;
            EXPECT_EQ(Native().clientY, c.y) << label;
            EXPECT_EQ(Native().clientWidth, 800);
            EXPECT_EQ(Native().clientHeight, 600);
            EXPECT_EQ(values.captionHeight, 23);
        }
    }
}

TEST_F(MainWindowTest, AWindowOrDeviceThatCannotBeMadeIsReported)
{
    // Default desktop; the fake fails to open, so the window must not start sound or a device.
    auto native = std::make_unique<FakeNativeWindow>(world.journal);
    native->failOpen = true;
    MainWindow noWindow(std::move(native), world.Links(), 1);
    EXPECT_FALSE(noWindow.IsCreated());
    EXPECT_EQ(world.journal, (Journal { "window open windowed" })) << "nothing is started without a window";

    // The window opens here but the device cannot be made, which must also leave IsCreated false.
    world.device.failCreate = true;
    EXPECT_FALSE(Make(1).IsCreated());
}

TEST_F(MainWindowTest, AltEnterSwitchesModeOptionAndOptionsWidget)
{
    TempFolder folder;
    // The log goes to a temporary file so the Alt+Enter line can be found in it.
    GetLog().Init(folder / "log.htm", true);
    MainWindow& window = Make(1);
    // Cleared first, so the check below shows that going full screen turns the game's cursor on.
    world.application.customCursorShown = false;
    Fresh();

    // Alt+Enter arrives as a system key-down with code 13.
    Send(M(WindowMessage::SysKeyDown, 13));
    EXPECT_TRUE(Native().fullScreen);
    EXPECT_TRUE(world.application.fullScreen);
    EXPECT_TRUE(world.application.customCursorShown);
    EXPECT_EQ(world.gameState.fullScreenOption, 1);
    EXPECT_EQ(GetMainWindowValues().windowed, 0);
    // The device reset comes before the options widget hears of the new state.
    EXPECT_EQ(world.journal, (Journal { "device reset 0", "to Options.Fullscreen: SetState 1" }));
    EXPECT_NE(ReadWholeFile(folder / "log.htm").find("Alt+Enter pressed"), std::string::npos);

    // The window comes back centred on the desktop as it is now.
    Native().desktopWidth = 1024;
    // The desktop changes while the window is full screen. Going back centres it on the new size:
    // (1024-800)/2 = 112 and (768-600)/2 = 84.
    Native().desktopHeight = 768;
    // The client rectangle is set to other values so the checks below prove that it is set again.
    Native().clientX = Native().clientY = 0;
    Native().clientWidth = 1024;
    Fresh();
    Send(M(WindowMessage::SysKeyDown, 13));
    EXPECT_FALSE(Native().fullScreen);
    EXPECT_FALSE(world.application.fullScreen);
    EXPECT_EQ(world.gameState.fullScreenOption, 0);
    EXPECT_EQ(GetMainWindowValues().windowed, 1);
    EXPECT_EQ(Native().clientWidth, 800);
    EXPECT_EQ(Native().clientHeight, 600);
    EXPECT_EQ(Native().clientX, 112);
    EXPECT_EQ(Native().clientY, 84);
    EXPECT_EQ(GetMainWindowValues().desktopWidth, 1024);
    EXPECT_EQ(world.journal, (Journal { "device reset 1", "to Options.Fullscreen: SetState 0" }));

    // Asking for the mode the window has changes nothing.
    Fresh();
    // The window is already windowed, so this must not reset the device or touch the widget.
    window.SetWindowed(1);
    EXPECT_TRUE(world.journal.empty());
    // Points the shared log away from this test's folder before the folder goes out of scope.
    GetLog().Init("", false);
}

TEST_F(MainWindowTest, AltEnterDoesNothingWhileAStartScriptRunsNorDoOtherAltKeys)
{
    Make(1);
    Fresh();
    world.application.startScriptRunning = true;
    Send(M(WindowMessage::SysKeyDown, 13));
    world.application.startScriptRunning = false;
    // Alt with 'A' (65), and Alt with Alt (18), are not Alt+Enter.
    Send(M(WindowMessage::SysKeyDown, 65));
    Send(M(WindowMessage::SysKeyDown, 18));
    EXPECT_TRUE(world.journal.empty());
    EXPECT_FALSE(Native().fullScreen);
    // -1 means the option was never written.
    EXPECT_EQ(world.gameState.fullScreenOption, -1);
}

TEST_F(MainWindowTest, CloseAndDestroyReleaseSoundAndDeviceOnce)
{
    MainWindow& window = Make(1);
    Fresh();
    Send(M(WindowMessage::Close));
    Send(M(WindowMessage::Destroy));
    // The close releases sound and device. The later destroy releases nothing more, yet each
    // message stops the run.
    EXPECT_EQ(world.journal, (Journal { "sound release", "device release", "stop running", "stop running" }));
    EXPECT_FALSE(world.application.running);

    // A window made anew releases its own outputs again.
    Send(M(WindowMessage::Create));
    Fresh();
    window.Destroy();
    // Two Destroy calls release once and close the native window once.
    window.Destroy();
    EXPECT_EQ(world.journal, (Journal { "sound release", "device release", "stop running", "window close" }));
}

TEST_F(MainWindowTest, ActivationPausesAndResumesTheGame)
{
    struct Case {
        const char* name;
        bool fullScreen;
        WindowMessage message;
        Journal expected;
    } cases[] = {
        { "activated", false, M(WindowMessage::Activate, 1), { "active", "sound resume" } },
        { "activated while minimised", false, M(WindowMessage::Activate, 1, 0, 0, true), {} },
        { "deactivated in a window", false, M(WindowMessage::Activate, 0), { "sound pause", "inactive" } },
        { "deactivated in full screen", true, M(WindowMessage::Activate, 0),
            { "sound pause", "inactive", "device restore" } },
        { "deactivated by minimising", false, M(WindowMessage::Activate, 0, 0, 0, true),
            { "sound pause", "inactive" } },
    };
    // One window serves every case; only the full-screen flag changes between them.
    Make(1);
    for (const Case& c : cases) {
        world.application.fullScreen = c.fullScreen;
        Fresh();
        Send(c.message);
        // On deactivation sound pauses before the game goes inactive, and in full screen the
        // device is restored after that. Activation while minimised does nothing.
        EXPECT_EQ(world.journal, c.expected) << c.name;
    }
}

TEST_F(MainWindowTest, KeysReachKeyScriptsAndTheTopLayer)
{
    struct Case {
        const char* name;
        bool debug;
        WindowMessage message;
        Journal expected;
    } cases[] = {
        { "developer mode runs the key's script first", true, M(WindowMessage::KeyDown, 65),
            { "lua ShowFps()", "key -65" } },
        { "no scripts outside developer mode", false, M(WindowMessage::KeyDown, 65), { "key -65" } },
        { "a key without a script", true, M(WindowMessage::KeyDown, 66), { "key -66" } },
        { "keys above 90 have no scripts", true, M(WindowMessage::KeyDown, 112), { "key -112" } },
        { "typed characters arrive positive", true, M(WindowMessage::Char, 97), { "key 97" } },
        { "releases go nowhere", true, M(WindowMessage::KeyUp, 65), {} },
    };
    Make(1);
    // Key code 65 has a script that runs only in developer mode.
    world.application.keyScripts[65] = "ShowFps()";
    // A script sits at 112-90 = 22 to show that keys above 90 are not mapped down into the table.
    world.application.keyScripts[112 - 90] = "NotThisOne()";
    for (const Case& c : cases) {
        world.gameState.debug = c.debug;
        Fresh();
        Send(c.message);
        // Key-downs reach the top layer negated, typed characters reach it positive, and key-ups
        // reach nothing.
        EXPECT_EQ(world.journal, c.expected) << c.name;
    }
}

TEST_F(MainWindowTest, OnlyTypedEnterEscapeAndSpacePostTheirMessages)
{
    Make(1);
    Core::MessageManager.Clear();
    for (int code : { 13, 27, 32 }) {
        Send(M(WindowMessage::KeyDown, code));
    }
    EXPECT_TRUE(Core::MessageManager.IsEmpty()) << "key presses post nothing";
    for (int code : { 13, 27, 32, 97 }) {
        Send(M(WindowMessage::Char, code));
    }
    // Only the characters post; 97 posts nothing. TakeNewest gives them back newest first.
    ASSERT_EQ(Core::MessageManager.GetSize(), 3u);
    EXPECT_EQ(Core::MessageManager.TakeNewest().getPublisher(), "SpacePressed");
    EXPECT_EQ(Core::MessageManager.TakeNewest().getPublisher(), "EscapePressed");
    EXPECT_EQ(Core::MessageManager.TakeNewest().getPublisher(), "EnterPressed");
}

TEST_F(MainWindowTest, PauseStepsTheTimeScaleInDeveloperModeOnly)
{
    Make(1);
    TimeScaleControl& scale = GetTimeScaleControl();
    ASSERT_FLOAT_EQ(scale.GetFactor(), 1.0f);
    world.gameState.debug = false;
    // Code 19 is Pause; outside developer mode it leaves the factor at 1.
    Send(M(WindowMessage::KeyDown, 19));
    EXPECT_FLOAT_EQ(scale.GetFactor(), 1.0f);
    world.gameState.debug = true;
    Send(M(WindowMessage::KeyDown, 19));
    EXPECT_FLOAT_EQ(scale.GetFactor(), 0.5f);
    // Keeps pressing pause until the shared factor is back at 1, at most 10 times, so later tests
    // start from 1.
    for (int i = 0; i < 10 && scale.GetFactor() != 1.0f; ++i) {
        scale.OnKey(TimeScaleControl::kKeyPause);
    }
}

TEST_F(MainWindowTest, ButtonsPassOnePressAtATime)
{
    Make(1);
    // The pointer is put at 100,50, which the game reads as 100, 600-50 = 550.
    Send(M(WindowMessage::MouseMove, 0, 100, 50));
    Fresh();
    Send(M(WindowMessage::LeftButtonDown));
    EXPECT_FALSE(world.input.IsRightButton());
    Send(M(WindowMessage::RightButtonDown));
    EXPECT_TRUE(world.input.IsRightButton());
    EXPECT_TRUE(world.input.IsButtonDown());
    Send(M(WindowMessage::RightButtonUp));
    EXPECT_FALSE(world.input.IsButtonDown());
    Send(M(WindowMessage::LeftButtonUp));
    Send(M(WindowMessage::LeftButtonDoubleClick));
    Send(M(WindowMessage::RightButtonDoubleClick));
    // The right press while the left is held only marks the right button. Both releases pass an
    // "up". The left double click passes, the right one does not.
    EXPECT_EQ(world.journal,
        (Journal { "down 100,550", "up 100,550", "up 100,550", "double 100,550" }));
}

TEST_F(MainWindowTest, TheWheelIsKeptForTheScrollingWidgets)
{
    Make(1);
    Send(M(WindowMessage::MouseWheel, -240));
    // The wheel delta is only kept in the window's values; nothing reaches the journal.
    EXPECT_EQ(GetMainWindowValues().wheelDelta, -240);
}

TEST_F(MainWindowTest, MovesAreMappedAndTheHeldPointerIsWarped)
{
    Make(0, 1920, 1080);
    world.device.width = 1920;
    world.device.height = 1080;
    world.application.fullScreen = true;
    world.application.customCursorShown = true;
    Fresh();
    // With the game's cursor shown, the pointer is clamped into the display at 1065,599 points and
    // warped there. It is then mapped: 1065 less the 133.3-point margin gives 931, and the row
    // gives 600-599 = 1.
    Send(M(WindowMessage::MouseMove, 0, 2000, 700));
    world.application.splashLoopRunning = true;
    // While the splash loop runs there is neither clamp nor warp: 2000-133.3 gives 1866, and
    // 600-700 gives -100.
    Send(M(WindowMessage::MouseMove, 0, 2000, 700));
    // Margin 133.3 logical points; the row 599 is 1 from the bottom.
    EXPECT_EQ(world.journal, (Journal { "warp 1065,599", "move 931,1", "move 1866,-100" }));
}

// The display keeps the desktop's mode: the window counts the full-screen
// pointer in points of a 600-point-high display, and the mapping takes the
// display as the pointer counts it, not as the back buffer's pixels.
TEST_F(MainWindowTest, AFullScreenPointerCountedInPointsIsMappedAsPoints)
{
    Make(0, 1920, 1080);
    EXPECT_EQ(Native().pointerHeight, 600);
    // The margin is (1066-800)/2 = 133, so x 500 maps to 367.
    Native().pointerAreaWidth = 1066;
    world.device.width = 1920;
    world.device.height = 1080;
    world.application.fullScreen = true;
    Fresh();
    Send(M(WindowMessage::MouseMove, 0, 500, 300));
    world.application.customCursorShown = true;
    // 1065,599 lies inside the 1066 by 600 area, so even with the game's cursor there is no warp:
    // it maps to 932 and 600-599 = 1.
    Send(M(WindowMessage::MouseMove, 0, 1065, 599));
    // Less the margin of 133 points either way; nothing is pulled back.
    EXPECT_EQ(world.journal, (Journal { "move 367,300", "move 932,1" }));
}

TEST_F(MainWindowTest, WhileTheStartScriptThreadRunsInputAndCloseWait)
{
    MainWindow& window = Make(1);
    Fresh();
    world.application.workerRunning = true;
    world.application.startScriptRunning = true;
    // While the worker and the start script run, Dispatch passes nothing on; each message is kept
    // or dropped.
    window.Dispatch(M(WindowMessage::KeyDown, 65));
    window.Dispatch(M(WindowMessage::MouseMove, 0, 1, 1));
    window.Dispatch(M(WindowMessage::MouseMove, 0, 2, 2));
    window.Dispatch(M(WindowMessage::MouseMove, 0, 3, 3));
    window.Dispatch(M(WindowMessage::Char, 97));
    window.Dispatch(M(WindowMessage::Activate, 0));
    window.Dispatch(M(WindowMessage::SysKeyDown, 13));
    window.Dispatch(M(WindowMessage::Close));
    window.Dispatch(M(WindowMessage::MouseMove, 0, 4, 4));
    EXPECT_TRUE(world.journal.empty());
    EXPECT_FALSE(Native().fullScreen) << "Alt+Enter is ignored, not kept";

    world.application.workerRunning = false;
    world.application.startScriptRunning = false;
    // The replay keeps the order of arrival. Only the last of the three moves in a row survives
    // (3,3 becomes 3,597), Alt+Enter is gone, and the close still releases the outputs.
    window.DispatchHeldBack();
    EXPECT_EQ(world.journal,
        (Journal { "key -65", "move 3,597", "key 97", "sound pause", "inactive", "sound release", "device release",
            "stop running", "move 4,596" }));
    Fresh();
    // A second replay has nothing left to send, and Dispatch passes messages straight on again.
    window.DispatchHeldBack();
    window.Dispatch(M(WindowMessage::KeyDown, 66));
    EXPECT_EQ(world.journal, (Journal { "key -66" }));
    EXPECT_FALSE(Native().fullScreen);
}

TEST_F(MainWindowTest, DroppingTheFocusShutsOutTheKeyboard)
{
    MainWindow& window = Make(0, 1920, 1080);
    // Dropping and taking focus only switch whether the native window shuts out the keyboard.
    window.DropFocus();
    EXPECT_TRUE(Native().keyboardDropped);
    window.TakeFocus();
    EXPECT_FALSE(Native().keyboardDropped);
}

} // namespace
