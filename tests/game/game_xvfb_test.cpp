// The game program as the play command starts it, on a real X desktop with
// a window manager: in the build's data folder, its window shows the title
// screen of the sample data, and the window manager's close request ends
// the game, which saves its state and exits with 0; so does SIGTERM, on a
// desktop and off-screen.
// GoogleTest comes before the X headers, whose macros (None among them)
// clash with its names.
#include <gtest/gtest.h>

#include "engine/system/paths.h"
#include "platform/end_requests.h"
#include "platform/message_box.h"
#include "platform/message_box_window.h"
#include "tests/support/child_process.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb_suite_test.h"
#include "tests/support/build_paths.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Points spread over the 800x600 client area of the window.
std::vector<Rgb> GridOf(Display* display, Window window)
{
    std::vector<Rgb> grid;
    XImage* image = XGetImage(display, window, 0, 0, 800, 600, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return grid;
    }
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const unsigned long pixel = XGetPixel(image, 10 + column * 195, 10 + row * 145);
            grid.push_back(Rgb { static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
                static_cast<int>(pixel & 0xff) });
        }
    }
    XDestroyImage(image);
    return grid;
}

// The title's sky covers the window: every point has a colour other than
// what an empty frame or an empty window shows, and the sky changes from the
// top to the bottom.
bool ShowsAPictureOverTheWholeWindow(const std::vector<Rgb>& grid)
{
    if (grid.size() != 25) {
        return false;
    }
    for (const Rgb& pixel : grid) {
        if (pixel == Rgb { 60, 60, 60 } || pixel == Rgb { 0, 0, 0 }) {
            return false;
        }
    }
    return !(grid.front() == grid.back());
}

// The main menu is up: its sea, on the left of the window, shows at several
// points of the grid (the loading picture before it has no blue; a fish or
// a glint may pass over a point).
bool ShowsTheMenusSea(const std::vector<Rgb>& grid)
{
    int blue = 0;
    for (const Rgb& pixel : grid) {
        if (pixel.b >= pixel.r + 60 && pixel.b >= pixel.g + 20) {
            ++blue;
        }
    }
    return blue >= 3;
}

// The game started on the build's sample data with the video driver and
// display given, its runtime and data folders in root and its errors in
// root/errors.txt.
struct SampleGame {
    // folder: the game's working folder; empty: the build's data folder.
    SampleGame(const TempFolder& root, const std::string& driverName,
        const std::optional<std::string>& displayName, const std::string& folder = std::string())
        : display("DISPLAY", displayName)
        , driver("SDL_VIDEODRIVER", driverName)
        , runtime("XDG_RUNTIME_DIR", root.Path())
        , dataHome("XDG_DATA_HOME", root / "data")
        , game(Start(root, folder))
    {
    }

    static pid_t Start(const TempFolder& root, const std::string& folder)
    {
        TestSupport::ProcessOptions options;
        options.folder = folder.empty() ? TestPaths::BuiltDataFolder() : folder;
        options.errorFile = root / "errors.txt";
        return TestSupport::StartProcess(TestPaths::GameProgram(), { "aquenor" }, options);
    }

    EnvironmentGuard display;
    EnvironmentGuard driver;
    EnvironmentGuard runtime;
    EnvironmentGuard dataHome;
    TestSupport::ScopedChild game;
};

// A press of the first button at a point of the screen.
void ClickAt(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, 0);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    XTestFakeButtonEvent(display, 1, True, 0);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);
}

// The game's data folder as the build made it, file by file in root/game,
// whose start script first logs that the loading begins (a resource file
// that is not there is logged by its name) and then runs as the sample's:
// the loading screen is up, and the script's thread draws its frames.
const char kLoadingBegins[] = "LoadingBegins.xml";

std::string DataWithAMarkedStart(const TempFolder& root)
{
    const std::string folder = root / "game";
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(TestPaths::BuiltDataFolder())) {
        if (entry.path().filename() != "start.lua") {
            std::filesystem::create_symlink(entry.path(), folder + "/" + entry.path().filename().string());
        }
    }
    WriteWholeFile(folder + "/start.lua",
        std::string("LoadResource('") + kLoadingBegins + "')\n"
            + ReadWholeFile(TestPaths::BuiltDataFolder() + "/start.lua"));
    return folder;
}

// One desktop for the suite: each case's game has left it, window and all,
// when the case ends.
class GameOnXTest : public XvfbSuiteTest {
};

// Whether the text is in the game's log, looked at every 50 ms until the
// deadline.
bool LogSaysBy(const std::string& logFile, const std::string& text, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        if (ReadWholeFile(logFile).find(text) != std::string::npos) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

TEST_F(GameOnXTest, ShowsTheTitleScreenAndSavesItsStateWhenItsWindowIsClosed)
{
    Display* x = Desktop().GetDisplay();
    TempFolder root;
    SampleGame run(root, "x11", Desktop().Name());
    TestSupport::ScopedChild& game = run.game;

    Window window = None;
    std::vector<Rgb> grid;
    const std::string folder = root / "data/Quorvane Entertainment/Aquenor Qir/";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The splash and the loading screen come first; once the start script
    // has chosen the player (not the choice read with the state), the
    // loading screen waits for a click on the window, which opens the main
    // menu. A click that comes while the script still runs is held back
    // until it has ended, when the loading screen is up; the menu is there
    // half a second after.
    bool clicked = false;
    while (std::chrono::steady_clock::now() < deadline) {
        window = FindClientWindowNamed(x, "Aquenor: Sunderhall");
        if (window != None && !clicked
            && ReadWholeFile(folder + "Log/log.htm").find("Select player : ") != std::string::npos) {
            int left = 0;
            int top = 0;
            Window child = None;
            XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child);
            ClickAt(x, left + 400, top + 300);
            clicked = true;
        }
        if (window != None && clicked) {
            grid = GridOf(x, window);
            if (ShowsAPictureOverTheWholeWindow(grid) && ShowsTheMenusSea(grid)) {
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(window, None) << "no game window; " << ReadWholeFile(root / "errors.txt");
    EXPECT_TRUE(clicked) << "the start script chose no player";
    EXPECT_TRUE(ShowsAPictureOverTheWholeWindow(grid)) << "the title screen did not show";
    EXPECT_TRUE(ShowsTheMenusSea(grid)) << "the click on the loading screen opened no main menu";

    AskWindowToClose(x, window);
    EXPECT_EQ(game.Wait(std::chrono::seconds(60)), std::optional<int>(0)) << ReadWholeFile(root / "errors.txt");

    EXPECT_NE(ReadWholeFile(folder + "Log/log.htm").find("Application shutdown!"), std::string::npos);
    // The start seeded the state from the default; the shut-down saved over
    // it and kept the seeded copy.
    EXPECT_TRUE(FileExists(folder + "GameInfo.xml"));
    EXPECT_TRUE(FileExists(folder + "GameInfo.xml.bak"));
}

// A window that something outside the game destroys (a tool, or a window
// manager's "destroy") ends the game as a close does: every request of the
// game's on it is then an X error, which Xlib's own handler answered by
// ending the process mid-frame, before the save, and the crash report that
// followed wrote no dump. Destroyed while the start-up still runs or once
// the title stands, the game ends with 0, says so in its log, reports no
// crash, and on the title saves its state first.
//
// While the start script loads, its own thread draws the loading frames: a
// destruction then left a process that only SIGKILL ended (the driver,
// asked to draw on the window that was gone, cleared gigabytes for good), or
// crashed it with a report; now the script stops and the game ends as a
// close ends it.
TEST_F(GameOnXTest, AWindowDestroyedFromOutsideEndsTheGameAsAClose)
{
    Display* x = Desktop().GetDisplay();
    const struct {
        const char* when;
        bool onTheTitle;
        bool whileLoading; // as soon as the start script has begun to load
    } cases[] = {
        { "during the start-up", false, false },
        { "while the start script loads", false, true },
        { "on the title", true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        TempFolder root;
        SampleGame run(
            root, "x11", Desktop().Name(), c.whileLoading ? DataWithAMarkedStart(root) : std::string());
        const std::string folder = root / "data/Quorvane Entertainment/Aquenor Qir/";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        Window window = None;
        while (window == None && std::chrono::steady_clock::now() < deadline) {
            window = FindClientWindowNamed(x, "Aquenor: Sunderhall");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_NE(window, None) << "no game window; " << ReadWholeFile(root / "errors.txt");
        if (c.onTheTitle) {
            ASSERT_TRUE(LogSaysBy(folder + "Log/log.htm", "Select player : ", deadline))
                << ReadWholeFile(root / "errors.txt");
            // A few frames on the title.
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        if (c.whileLoading) {
            ASSERT_TRUE(LogSaysBy(folder + "Log/log.htm", kLoadingBegins, deadline))
                << ReadWholeFile(root / "errors.txt");
        }
        XDestroyWindow(x, window);
        XSync(x, False);

        EXPECT_EQ(run.game.Wait(std::chrono::seconds(60)), std::optional<int>(0))
            << ReadWholeFile(root / "errors.txt");
        const std::string log = ReadWholeFile(folder + "Log/log.htm");
        EXPECT_NE(log.find("Application shutdown!"), std::string::npos) << log;
        EXPECT_EQ(log.find("FATAL ERROR"), std::string::npos) << log;
        EXPECT_FALSE(FileExists(folder + "Log/crash.dmp"));
        if (c.onTheTitle) {
            // The shut-down saved over the state the start seeded.
            EXPECT_TRUE(FileExists(folder + "GameInfo.xml.bak"));
        }
    }
}

// The status line of a process; empty when it has gone, as it may at any
// moment between the listing of /proc and the reading.
std::string ProcessStat(const std::string& pid)
{
    std::string stat;
    if (std::FILE* file = std::fopen(("/proc/" + pid + "/stat").c_str(), "r")) {
        char line[1024];
        if (std::fgets(line, sizeof(line), file) != nullptr) {
            stat = line;
        }
        std::fclose(file);
    }
    return stat;
}

// The processes whose parent is the given one.
std::vector<pid_t> ChildrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const std::string stat = ProcessStat(name);
        const size_t end = stat.rfind(')');
        int ppid = 0;
        if (end != std::string::npos && std::sscanf(stat.c_str() + end + 2, "%*c %d", &ppid) == 1 && ppid == parent) {
            children.push_back(static_cast<pid_t>(std::stoi(name)));
        }
    }
    return children;
}

// A process that runs (not one that has ended and waits to be reaped).
bool ProcessLives(pid_t pid)
{
    const std::string stat = ProcessStat(std::to_string(pid));
    const size_t end = stat.rfind(')');
    return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z';
}

// The game's start on a data folder whose start script shows no screen: the
// folder is the built one, file by file, with a start script of its own.
struct GameWithABrokenStart {
    explicit GameWithABrokenStart(const TempFolder& root)
    {
        std::filesystem::create_directories(root / "game");
        for (const auto& entry : std::filesystem::directory_iterator(TestPaths::BuiltDataFolder())) {
            std::filesystem::create_symlink(entry.path(), (root / "game") + "/" + entry.path().filename().string());
        }
        WriteWholeFile(root / "game/start_local.lua", "LoadResource('Screens.xml')\n");
    }
};

// The box that says a start failed is a process of its own (SDL shows its
// boxes on X from a process it forks). It ends with the game: a SIGTERM to the game ends
// the box and then the game, as it would have without the box, and a game
// that is killed takes its box with it. The box used to take the game's
// handling of SIGTERM with it, and outlived a killed game.
TEST_F(GameOnXTest, TheBoxOfAFailedStartEndsWithTheGame)
{
    // A hang-up (the terminal the game was started from closed) is a
    // SIGTERM's like.
    for (const int signal : { SIGTERM, SIGHUP, SIGKILL }) {
        SCOPED_TRACE(signal);
        TempFolder root;
        GameWithABrokenStart data(root);
        EnvironmentGuard display("DISPLAY", Desktop().Name());
        EnvironmentGuard driver("SDL_VIDEODRIVER", "x11");
        EnvironmentGuard runtime("XDG_RUNTIME_DIR", root.Path());
        EnvironmentGuard dataHome("XDG_DATA_HOME", root / "data");
        TestSupport::ProcessOptions options;
        options.folder = root / "game";
        options.errorFile = root / "errors.txt";
        TestSupport::ScopedChild game(TestSupport::StartProcess(TestPaths::GameProgram(), { "aquenor" }, options));
        ASSERT_GT(game.Pid(), 0);

        // The box is up once the game has a process of its own below it.
        const std::string folder = root / "data/Quorvane Entertainment/Aquenor Qir/";
        ASSERT_TRUE(LogSaysBy(folder + "Log/log.htm", "could not build its first screen",
            std::chrono::steady_clock::now() + std::chrono::seconds(60)))
            << ReadWholeFile(root / "errors.txt");
        std::vector<pid_t> boxes;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((boxes = ChildrenOf(game.Pid())).empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_EQ(boxes.size(), 1u) << "no box came up";
        const pid_t box = boxes.front();
        // The box stands until it is answered.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(ProcessLives(box));

        ASSERT_EQ(kill(game.Pid(), signal), 0);
        const std::optional<int> ended = game.Wait(std::chrono::seconds(30));
        EXPECT_EQ(ended, signal != SIGKILL ? std::optional<int>(0) : std::optional<int>(128 + SIGKILL))
            << ReadWholeFile(root / "errors.txt");
        const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (ProcessLives(box) && std::chrono::steady_clock::now() < gone) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_FALSE(ProcessLives(box)) << "the box outlived the game";
        if (ProcessLives(box)) {
            kill(box, SIGKILL);
        }
    }
}

// Holds the process forked for the next box before it can tell the program
// who it is, as a loaded machine may: it says who it is here and waits for a
// byte. Registered before the first box is shown, so that it runs in the
// new process before the program's own hook does.
struct BoxHeldAtItsStart {
    static inline std::atomic<bool> armed { false };
    static inline int reached[2] = { -1, -1 };
    static inline int release[2] = { -1, -1 };

    static void InTheChild()
    {
        if (!armed.load()) {
            return;
        }
        const pid_t self = getpid();
        if (write(reached[1], &self, sizeof(self)) == static_cast<ssize_t>(sizeof(self))) {
            char byte = 0;
            while (read(release[0], &byte, 1) < 0 && errno == EINTR) {
            }
        }
    }
};
const int kHookHeld = pthread_atfork(nullptr, nullptr, BoxHeldAtItsStart::InTheChild);

// A SIGTERM that comes while the box's process is being made, before it has
// told the program who it is, still ends the box, and is then taken as the
// request to end that it is. The signal used to be noted and the box left up
// for good, the program waiting on it.
TEST_F(GameOnXTest, ASignalBeforeTheBoxSaidWhoItIsStillEndsTheBox)
{
    ASSERT_EQ(kHookHeld, 0);
    EnvironmentGuard display("DISPLAY", Desktop().Name());
    ASSERT_EQ(pipe2(BoxHeldAtItsStart::reached, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(BoxHeldAtItsStart::release, O_CLOEXEC), 0);
    struct sigaction oldEnds[3] = {};
    const int ends[] = { SIGTERM, SIGINT, SIGHUP };
    for (size_t i = 0; i < 3; ++i) {
        sigaction(ends[i], nullptr, &oldEnds[i]);
    }
    Platform::CatchEndRequests();
    while (Platform::TakeEndRequest()) {
    }
    Platform::UseWindowMessageBoxes();

    std::atomic<bool> returned { false };
    bool boxLeftUp = false;
    pid_t box = 0;
    BoxHeldAtItsStart::armed = true;
    std::thread signaller([&] {
        if (read(BoxHeldAtItsStart::reached[0], &box, sizeof(box)) != static_cast<ssize_t>(sizeof(box))) {
            return;
        }
        BoxHeldAtItsStart::armed = false;
        // Taken on this thread, before the box goes on.
        raise(SIGTERM);
        const char byte = 1;
        EXPECT_EQ(write(BoxHeldAtItsStart::release[1], &byte, 1), 1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!returned.load() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!returned.load()) {
            boxLeftUp = true;
            kill(box, SIGKILL);
        }
    });
    Platform::ShowMessageBox("Held at its start", "Some Title", Platform::MessageBoxKind::Error);
    returned = true;
    signaller.join();
    BoxHeldAtItsStart::armed = false;

    Platform::SetMessageBoxWindow(nullptr);
    const bool requested = Platform::TakeEndRequest();
    for (size_t i = 0; i < 3; ++i) {
        sigaction(ends[i], &oldEnds[i], nullptr);
    }
    for (int* sides : { BoxHeldAtItsStart::reached, BoxHeldAtItsStart::release }) {
        close(sides[0]);
        close(sides[1]);
    }
    EXPECT_GT(box, 0) << "no box was forked";
    EXPECT_FALSE(boxLeftUp) << "the box stood after the signal";
    EXPECT_TRUE(requested) << "the signal was lost";
}

// The colour of one point of the screen.
Rgb PixelAt(Display* display, int x, int y)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return Rgb();
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return Rgb { static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
        static_cast<int>(pixel & 0xff) };
}


// A player who plays in full screen on a desktop of 1024x768, which keeps
// its mode: the 800x600 screen is drawn 1.28 times larger, and the pointer
// meets what it is drawn over. Options opens the options, and a press on
// the full-screen box, drawn at logical (236, 328), turns full screen off.
TEST_F(GameOnXTest, InFullScreenAPressOnTheFullScreenBoxTurnsItOff)
{
    Display* x = Desktop().GetDisplay();
    TempFolder root;
    const std::string folder = root / "data/Quorvane Entertainment/Aquenor Qir/";
    std::filesystem::create_directories(folder);
    std::string state = ReadWholeFile(TestPaths::BuiltDataFolder() + "/GameInfoDefault.xml");
    const size_t option = state.find("fullscreen=\"false\"");
    ASSERT_NE(option, std::string::npos);
    state.replace(option, std::strlen("fullscreen=\"false\""), "fullscreen=\"true\"");
    WriteWholeFile(folder + "GameInfo.xml", state);

    SampleGame run(root, "x11", Desktop().Name());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    const auto waitFor = [&](const std::function<bool()>& condition) {
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    };
    ASSERT_TRUE(waitFor([&] { return ReadWholeFile(folder + "Log/log.htm").find("Select player") != std::string::npos; }))
        << ReadWholeFile(root / "errors.txt");
    Window window = None;
    ASSERT_TRUE(waitFor([&] { return (window = FindClientWindowNamed(x, "Aquenor: Sunderhall")) != None; }));
    const auto at = [](int logical) { return static_cast<int>(static_cast<float>(logical) * 1.28f); };
    // The box's tick is green while full screen is on (the menu's sea under
    // it is greenish too, but bluer).
    const auto tickShows = [&] {
        const Rgb tick = PixelAt(x, at(236), at(328));
        return tick.g > tick.r + 40 && tick.g > tick.b + 40;
    };
    // The main menu's "Options", until the options show (the menu may still
    // be coming in, or its tip may hold the buttons for a moment).
    ASSERT_TRUE(waitFor([&] {
        // The menu's buttons light under the pointer before they take a
        // press: the pointer comes in from beside the button first.
        XTestFakeMotionEvent(x, DefaultScreen(x), at(590), at(402), 0);
        XSync(x, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ClickAt(x, at(694), at(402));
        // The options show within a second of the press, or the press is
        // given again.
        const auto pressed = std::chrono::steady_clock::now();
        while (!tickShows()) {
            if (std::chrono::steady_clock::now() - pressed >= std::chrono::seconds(1)) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    })) << "the options did not open";

    ClickAt(x, at(236), at(328));
    EXPECT_TRUE(waitFor([&] {
        XWindowAttributes attributes;
        return XGetWindowAttributes(x, window, &attributes) && attributes.width == 800 && attributes.height == 600;
    })) << "full screen stayed on";

    AskWindowToClose(x, window);
    EXPECT_EQ(run.game.Wait(std::chrono::seconds(60)), std::optional<int>(0)) << ReadWholeFile(root / "errors.txt");
    EXPECT_NE(ReadWholeFile(folder + "GameInfo.xml").find("fullscreen=\"false\""), std::string::npos);
}

// SIGTERM ends the game as closing its window does, on a real desktop and
// on the off-screen driver that the tests start it on many times at once:
// it saves its state and exits with 0, promptly, after its frames have run
// for a while. Off-screen, the frames of a surface that is never swapped
// once piled up in the driver and were all drawn in the device's shut-down.
// So does a hang-up (the terminal the game was started from closed), which
// used to end it at once without a save.
void TitleRunsThenEndsOnSigterm(
    const char* driverName, const std::optional<std::string>& displayName, int signal = SIGTERM)
{
    TempFolder root;
    SampleGame run(root, driverName, displayName);
    TestSupport::ScopedChild& game = run.game;
    ASSERT_GT(game.Pid(), 0);

    // The title is up once the first start has made its player (not the
    // choice read with the state, which comes before the window); then the
    // frames run for a while.
    const std::string folder = root / "data/Quorvane Entertainment/Aquenor Qir/";
    ASSERT_TRUE(LogSaysBy(folder + "Log/log.htm", "Select player : ", std::chrono::steady_clock::now() + std::chrono::seconds(60)))
        << ReadWholeFile(root / "errors.txt");
    std::this_thread::sleep_for(std::chrono::seconds(5));

    // A generous limit: the machine may be busy with many other tests.
    ASSERT_EQ(kill(game.Pid(), signal), 0);
    EXPECT_EQ(game.Wait(std::chrono::seconds(120)), std::optional<int>(0))
        << ReadWholeFile(root / "errors.txt") << ReadWholeFile(folder + "Log/log.htm");
    EXPECT_NE(ReadWholeFile(folder + "Log/log.htm").find("Application shutdown!"), std::string::npos);
    EXPECT_TRUE(FileExists(folder + "GameInfo.xml"));
}

TEST(GameTerminatedOffScreenTest, SavesAndEndsPromptly)
{
    TitleRunsThenEndsOnSigterm("offscreen", std::nullopt);
}

TEST(GameTerminatedOffScreenTest, AHangUpSavesAndEndsAsSigtermDoes)
{
    TitleRunsThenEndsOnSigterm("offscreen", std::nullopt, SIGHUP);
}

// A request to end the game while its start script loads (the script's own
// thread drawing the loading frames) stops the script, and the game ends as
// a close ends it, whichever signal it was.
TEST(GameTerminatedOffScreenTest, ARequestWhileTheStartScriptLoadsEndsTheGameAsAClose)
{
    for (const int signal : { SIGTERM, SIGHUP }) {
        SCOPED_TRACE(signal);
        TempFolder root;
        SampleGame run(root, "offscreen", std::nullopt, DataWithAMarkedStart(root));
        const std::string folder = root / "data/Quorvane Entertainment/Aquenor Qir/";
        ASSERT_TRUE(LogSaysBy(folder + "Log/log.htm", kLoadingBegins,
            std::chrono::steady_clock::now() + std::chrono::seconds(60)))
            << ReadWholeFile(root / "errors.txt");
        ASSERT_EQ(kill(run.game.Pid(), signal), 0);
        EXPECT_EQ(run.game.Wait(std::chrono::seconds(120)), std::optional<int>(0))
            << ReadWholeFile(root / "errors.txt") << ReadWholeFile(folder + "Log/log.htm");
        const std::string log = ReadWholeFile(folder + "Log/log.htm");
        EXPECT_NE(log.find("Application shutdown!"), std::string::npos) << log;
        EXPECT_EQ(log.find("FATAL ERROR"), std::string::npos) << log;
    }
}

// The display lost under the game (its connection cut by a tool such as
// xkill, or the X server ending): Xlib's own handler ended the process from
// inside its call, the process-wide objects were destroyed with the layers
// still holding on to them (a use after free in the sanitizer build), and
// nothing was saved. Now the game saves what it holds (the save needs no
// display), says so, touches the display no more and ends with 0; while the
// start script still loads there is nothing to save yet.
TEST(GameOnALostDisplayTest, SavesWhatItHoldsAndEnds)
{
    const std::string missing = XvfbDesktop::Missing(true);
    if (!missing.empty()) {
        GTEST_SKIP() << missing;
    }
    const struct {
        const char* what;
        bool serverEnds; // else the connection is cut
        bool onTheTitle; // else while the start script loads
    } cases[] = {
        { "the connection cut on the title", false, true },
        { "the connection cut while the start script loads", false, false },
        { "the X server ending on the title", true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto desktop = std::make_unique<XvfbDesktop>(1024, 768, true);
        ASSERT_TRUE(desktop->Started()) << "the X desktop did not start";
        Display* x = desktop->GetDisplay();
        // The game's window may be gone between two questions about it.
        const XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        TempFolder root;
        SampleGame run(
            root, "x11", desktop->Name(), c.onTheTitle ? std::string() : DataWithAMarkedStart(root));
        const std::string folder = root / "data/Quorvane Entertainment/Aquenor Qir/";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        ASSERT_TRUE(
            LogSaysBy(folder + "Log/log.htm", c.onTheTitle ? "Select player : " : kLoadingBegins, deadline))
            << ReadWholeFile(root / "errors.txt");
        if (c.onTheTitle) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        if (c.serverEnds) {
            desktop.reset();
        } else {
            Window window = None;
            while (window == None && std::chrono::steady_clock::now() < deadline) {
                window = FindClientWindowNamed(x, "Aquenor: Sunderhall");
            }
            ASSERT_NE(window, None);
            XKillClient(x, window);
            XSync(x, False);
        }

        EXPECT_EQ(run.game.Wait(std::chrono::seconds(60)), std::optional<int>(0))
            << ReadWholeFile(root / "errors.txt");
        const std::string log = ReadWholeFile(folder + "Log/log.htm");
        EXPECT_NE(log.find(c.onTheTitle
                          ? "The connection to the display was lost: the game saved its state and ends."
                          : "The connection to the display was lost: the game ends."),
            std::string::npos)
            << log;
        EXPECT_EQ(log.find("FATAL ERROR"), std::string::npos) << log;
        EXPECT_FALSE(FileExists(folder + "Log/crash.dmp"));
        // The start seeded the state; a save over it kept the seeded copy.
        EXPECT_EQ(FileExists(folder + "GameInfo.xml.bak"), c.onTheTitle);
        XSetErrorHandler(before);
    }
}

TEST(GameTerminatedOnXTest, SavesAndEndsPromptly)
{
    const std::string missing = XvfbDesktop::Missing(false);
    if (!missing.empty()) {
        GTEST_SKIP() << missing;
    }
    XvfbDesktop desktop(1024, 768, false);
    ASSERT_TRUE(desktop.Started()) << "the X desktop did not start";
    TitleRunsThenEndsOnSigterm("x11", desktop.Name());
}

} // namespace
