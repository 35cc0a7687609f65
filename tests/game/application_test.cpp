/*
 * Drives the game's Application through fakes and checks what it does at start-up, in each frame,
 * when it ends and when it draws. MakeApp fills an ApplicationLinks with a gated window, sound,
 * device, scripts, frame parts and a stepping clock, and most of these write strings to one shared
 * journal that the tests compare in order. Start scripts are written as files and report back
 * through Lua functions registered in SetUp, and those functions push ScriptNote snapshots under a
 * mutex because the threaded start script calls them off the main thread. SetUp resets the global
 * game state and TearDown restores it. Table-driven tests call TearDown and SetUp between cases,
 * because each case needs a fresh Application.
 */
#include "game/application.h"

#include "artefacts/artefact_catalogue.h"
#include "effects/particle_manager.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "engine/system/hi_res_timer.h"
#include "engine/system/paths.h"
#include "engine/system/time_scale.h"
#include "game/cursor.h"
#include "game/program_parts.h"
#include "gui/gui_manager.h"
#include "gui/input_router.h"
#include "gui/screen.h"
#include "gui/script/lua_host.h"
#include "state/game_info.h"

#include "tests/engine/render/image_test_support.h"
#include "tests/engine/render/texture_test_support.h"
#include "tests/game/application_fakes.h"
#include "tests/support/environment_guard.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <lua.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using apptest::RecordingFrame;
using apptest::StubSplashes;
using Platform::WindowMessage;

// A window whose messages can also be held behind a gate that the start
// script opens, so that they arrive while the script runs on its thread.
class GatedWindow : public FakeNativeWindow {
public:
    using FakeNativeWindow::FakeNativeWindow;

    // Once the gate is open, held messages are served before the base window's own queue. While it
    // is closed they stay held and only the base queue is read. The lock is needed because the
    // script thread opens the gate and polls GatedTaken while the main thread peeks.
    bool PeekMessage(WindowMessage& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Messages leave the deque from the front, so they arrive in the order AddGated queued
        // them; the threaded test relies on the key coming before the close.
        if (gateOpen && !m_gated.empty()) {
            message = m_gated.front();
            m_gated.pop_front();
            return true;
        }
        return FakeNativeWindow::PeekMessage(message);
    }
    // The frame with the title bar above the client area.
    void GetFrameRect(Platform::ScreenRect& rect) override
    {
        // Only the top moves, up by the caption height; left, right and bottom stay those of the
        // client rect.
        GetClientRect(rect);
        rect.top -= GetCaptionHeight();
    }
    void Close() override
    {
        // Records which thread closed the window, so a test can check that a close the start
        // script asked for ran on the main thread.
        closeThread = std::this_thread::get_id();
        FakeNativeWindow::Close();
    }
    // Called before Init, so the message sits behind the gate until the start script calls
    // letMessagesIn.
    void AddGated(const WindowMessage& message)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_gated.push_back(message);
    }
    // True once the deque is empty, which means every held message has been peeked;
    // LuaLetMessagesIn polls this.
    bool GatedTaken()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_gated.empty();
    }

    // Atomic because the script thread sets it and the main thread reads it in PeekMessage. It is
    // only ever set to true, and each MakeApp builds a new window that starts closed.
    std::atomic<bool> gateOpen { false };
    // Holds a default id, which belongs to no thread, until Close runs.
    std::thread::id closeThread;

private:
    // Guards only m_gated; gateOpen is atomic and needs no lock.
    std::mutex m_mutex;
    std::deque<WindowMessage> m_gated;
};

// What a start script saw when it called "note(name)".
struct ScriptNote {
    std::string name;
    std::thread::id thread;
    // Snapshot of gameInfo.saveEnabled at the moment of the call, so a test can see that saving
    // was still off while the start script ran. NoteNow overwrites each default.
    bool saveEnabled = true;
    bool startScriptRunning = false;
    bool deviceCreated = false;
    bool running = false;
};

// Written from the start script's thread by LuaNote and LuaSaveFromHere and read on the main
// thread by TakeNotes, so every access takes g_notesMutex.
std::mutex g_notesMutex;
std::vector<ScriptNote> g_notes;
// The registered Lua functions receive only a lua_State, so they reach the fixture's current
// window through this pointer. MakeApp sets it and TearDown clears it.
GatedWindow* g_gatedWindow = nullptr;

// Fills every field from the state at the time of the call, on whatever thread calls it.
ScriptNote NoteNow(const std::string& name)
{
    ScriptNote note;
    note.name = name;
    note.thread = std::this_thread::get_id();
    note.saveEnabled = gameInfo.saveEnabled;
    // GetApplication() may return null, in which case both application flags read false.
    note.startScriptRunning = GetApplication() != nullptr && GetApplication()->IsStartScriptRunning();
    note.deviceCreated = g_renderDevice.IsCreated();
    note.running = GetApplication() != nullptr && GetApplication()->IsRunning();
    return note;
}

// luaL_checkstring raises a Lua error if argument 1 is not a string or a number. The snapshot is
// taken before the lock, so NoteNow's calls into the application never run while the notes mutex
// is held. Returning 0 gives the script no results.
int LuaNote(lua_State* state)
{
    const ScriptNote note = NoteNow(luaL_checkstring(state, 1));
    std::lock_guard<std::mutex> lock(g_notesMutex);
    g_notes.push_back(note);
    return 0;
}

// Opens the window's gate and waits (a few seconds at most) until the main
// thread has taken every message behind it.
int LuaLetMessagesIn(lua_State*)
{
    // If no window has been made, the call does nothing and the script carries on.
    if (g_gatedWindow == nullptr) {
        return 0;
    }
    // With the gate open, the main thread's PeekMessage delivers the held messages while this
    // thread is still inside the start script.
    g_gatedWindow->gateOpen = true;
    // Polls at 1 ms steps, up to 5000 times, which caps the wait near five seconds; it stops as
    // soon as GatedTaken reports an empty deque.
    for (int i = 0; i < 5000 && !g_gatedWindow->GatedTaken(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The main thread may still be handing the last one on.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return 0;
}

// A call that does not come back for a minute, whatever asks the script to
// stop: a loader stuck in the driver.
int LuaHoldTheScript(lua_State*)
{
    // A native sleep rather than Lua code. Its minute is far longer than the 300 ms stop wait the
    // test sets, so the process can only end through the game giving up on the script.
    std::this_thread::sleep_for(std::chrono::seconds(60));
    return 0;
}

// Notes whether the game's state could be saved from where the script runs.
int LuaSaveFromHere(lua_State*)
{
    // The note's name records whether SaveWhatIsHeld returned true. Called from the threaded start
    // script, the test expects "not saved".
    ScriptNote note
        = NoteNow(GetApplication() != nullptr && GetApplication()->SaveWhatIsHeld() ? "saved" : "not saved");
    std::lock_guard<std::mutex> lock(g_notesMutex);
    g_notes.push_back(note);
    return 0;
}

// The swap hands back every note taken so far and leaves the global empty. SetUp calls it only to
// throw away notes left by an earlier test.
std::vector<ScriptNote> TakeNotes()
{
    std::lock_guard<std::mutex> lock(g_notesMutex);
    std::vector<ScriptNote> notes;
    notes.swap(g_notes);
    return notes;
}

// Moves the time scale to a factor by the Scroll Lock key and back to 1.0
// when it ends.
class TimeScaleGuard {
public:
    // Each press moves the time scale one step on. As the case table shows, zero presses leave 1.0
    // and one press gives 3.0.
    explicit TimeScaleGuard(int presses) : m_presses(presses)
    {
        for (int i = 0; i < presses; ++i) {
            GetTimeScaleControl().OnKey(TimeScaleControl::kKeyScrollLock);
        }
    }
    ~TimeScaleGuard()
    {
        // Five presses make the round of the speed-up factors.
        for (int i = m_presses; i % 5 != 0; ++i) {
            // Presses until the total is a multiple of five, which brings the scale back to 1.0.
            // After 1 press it adds 4 (i = 1, 2, 3, 4); after 0 presses it adds none.
            GetTimeScaleControl().OnKey(TimeScaleControl::kKeyScrollLock);
        }
    }

private:
    int m_presses;
};

// A layer named Splashes that holds a StubSplashes widget also named Splashes. Written as
// Splashes.xml, it gives the start-up both the layer and the widget it looks for.
const char kSplashesXml[] = R"(<Layers><Layer name="Splashes"><Controls>
    <StubSplashes name="Splashes"/></Controls></Layer></Layers>)";

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registers the stub widget types so that layer XML can name StubSplashes and
        // MessageProbe.
        apptest::RegisterStubSplashes();
        apptest::RegisterMessageProbe();
        // These counters are static and outlive each test, so they are zeroed here before any
        // Init.
        StubSplashes::updates = 0;
        StubSplashes::releases = 0;
        apptest::MessageProbe::received.clear();
        TakeNotes();
        journal.clear();
        // A fresh record clears the device's textures, draws and desktop size, and resets
        // createSucceeds for every test.
        m_gfx = FakeGfxRecord();
        threads.events.clear();
        // Hooks left by an earlier case may capture locals that no longer exist, so all of them
        // are dropped before anything can run a frame.
        frame.onDispatch = nullptr;
        frame.onScreenUpdate = nullptr;
        frame.onDraw = nullptr;
        frame.layers.clear();
        frame.pending = false;
        windowGameState.debug = false;
        m_draws = 0;
        // Throws away earlier log lines, so LogHolds and m_log.Take see only this test's output.
        m_log.Take();

        // Keeps the five gameInfo fields for TearDown, then sets a known start: not a screensaver,
        // saving off, not developer mode and the empty screen mode. The start-up tests check that
        // saveEnabled turns true only after the start script.
        m_saved.isScreensaver = gameInfo.isScreensaver;
        m_saved.saveEnabled = gameInfo.saveEnabled;
        m_saved.dev = gameInfo.dev;
        m_saved.screenMode = gameInfo.screenMode;
        m_saved.customCursor = gameInfo.customCursor;
        gameInfo.isScreensaver = false;
        gameInfo.saveEnabled = false;
        gameInfo.dev = false;
        gameInfo.screenMode = ScreenModeEmpty;
        PathUtils::SetDataFolder("");

        // The state exists before the start-up, which keeps it, so that the
        // start scripts can report to the test.
        Script::CreateState();
        // Registered as globals on the state before Init, so any start script can call note,
        // letMessagesIn, holdTheScript and saveFromHere by name.
        lua_register(Script::GetState(), "note", LuaNote);
        lua_register(Script::GetState(), "letMessagesIn", LuaLetMessagesIn);
        lua_register(Script::GetState(), "holdTheScript", LuaHoldTheScript);
        lua_register(Script::GetState(), "saveFromHere", LuaSaveFromHere);
    }

    void TearDown() override
    {
        // Destroys the application first, then the window if it was never handed over. The raw
        // window pointer is cleared because its window is gone with one of these. After that the
        // Lua state closes, and the screen, layers, resources and device are emptied.
        m_app.reset();
        // Still owns a window only when the application never called its makeWindow link.
        m_pendingWindow.reset();
        g_gatedWindow = nullptr;
        Script::CloseState();
        Core::screen.ForgetLayers();
        Core::guiManager.DeleteLayers();
        Core::g_resourceManager.DestroyAll();
        g_renderDevice.Release();
        // Resets the main-window values to their defaults, which clears the windowDestroyed flag a
        // close sets.
        GetMainWindowValues() = MainWindowValues();
        // Puts back the gameInfo fields saved in SetUp, whatever the test changed them to.
        gameInfo.isScreensaver = m_saved.isScreensaver;
        gameInfo.saveEnabled = m_saved.saveEnabled;
        gameInfo.dev = m_saved.dev;
        gameInfo.screenMode = m_saved.screenMode;
        gameInfo.customCursor = m_saved.customCursor;
    }

    // The desktop defaults to 1024 by 768. The record and the window get the same size, so the
    // device and the window agree.
    Application& MakeApp(int desktopWidth = 1024, int desktopHeight = 768)
    {
        m_gfx.desktopWidth = desktopWidth;
        m_gfx.desktopHeight = desktopHeight;
        ApplicationLinks links;
        m_pendingWindow = std::make_unique<GatedWindow>(journal, desktopWidth, desktopHeight);
        m_window = m_pendingWindow.get();
        g_gatedWindow = m_window;
        // Moving out of the unique_ptr leaves it empty, so the first call hands the window to the
        // application and any later call returns null. m_window keeps a raw pointer for the tests.
        links.makeWindow = [this]() -> std::unique_ptr<Platform::Window> { return std::move(m_pendingWindow); };
        links.sound = &m_sound;
        links.device = &m_device;
        links.gameState = &windowGameState;
        links.scripts = &m_scripts;
        // The application gets no layers link.
        links.layers = nullptr;
        links.frame = &frame;
        links.clock = &clock;
        links.affinity = &m_affinity;
        // Copied when the links are built, so a test must set startScriptStopWait before MakeApp,
        // as the give-up test does with 300 ms.
        links.startScriptStopWait = startScriptStopWait;
        // The application is only constructed here; tests then call Init(fullScreen) and Run.
        m_app = std::make_unique<Application>(links);
        return *m_app;
    }

    // Valid only after MakeApp; before it, m_window is null.
    GatedWindow& Window() { return *m_window; }

    // A start script that ends by showing a screen, as a start must for the
    // game to go on.
    static void WriteStartScript(const std::string& script, const char* file = "start_local.lua")
    {
        // first.xml has one empty layer called First, which the appended lines load and push.
        WriteWholeFile("first.xml", "<Layers><Layer name=\"First\"/></Layers>");
        // The script is followed by a newline, so its own last line ends before the screen lines.
        // The default file is start_local.lua, which the mode test shows is chosen outside
        // screensaver mode when it exists.
        WriteWholeFile(file, script + "\nGUI:LoadLayers('first.xml')\nScreen:pushLayer(GUI:getLayer('First'))");
    }

    // Closes the window from the frame loop's n-th draw on.
    void CloseAtDraw(int n)
    {
        // Counts draws in m_draws, which SetUp zeroes. The close is queued only on the draw where
        // the count equals n, and the loop takes it at its next message pass.
        frame.onDraw = [this, n] {
            if (++m_draws == n) {
                Window().queued.push_back(WindowMessage(WindowMessage::Close));
            }
        };
    }

    // The journal from its first entry that equals `from`.
    Journal JournalFrom(const std::string& from) const
    {
        // If no entry equals `from`, std::find returns end() and the result is empty.
        auto start = std::find(journal.begin(), journal.end(), from);
        return Journal(start, journal.end());
    }

    // The frame times the kernel was updated with, in order.
    std::vector<std::string> KernelFrameTimes() const
    {
        std::vector<std::string> times;
        for (const std::string& entry : journal) {
            // rfind with position 0 only matches at the start, so this is a prefix test. substr(7)
            // drops the seven characters of "kernel ", leaving the time, e.g. "0.016".
            if (entry.rfind("kernel ", 0) == 0) {
                times.push_back(entry.substr(7));
            }
        }
        return times;
    }

    // Whether a line written since the last look holds the text.
    bool LogHolds(const std::string& text) { return m_log.Holds(text); }

    imagetest::WorkingFolder m_folder;
    LogLines m_log;
    // Zero until a test sets it before MakeApp.
    std::chrono::milliseconds startScriptStopWait { 0 };
    Journal journal;
    FakeGameState windowGameState;
    // Built with a reference to journal, so it has to be declared after journal; members are
    // initialised in declaration order.
    RecordingFrame frame { journal };
    apptest::SteppingClock clock;
    apptest::DeviceThreads threads;
    FakeGfxRecord m_gfx;

private:
    // Mirrors the gameInfo fields SetUp overwrites. SetUp assigns every field, so the initial
    // values here are never read.
    struct SavedState {
        bool isScreensaver = false;
        bool saveEnabled = false;
        bool dev = true;
        int screenMode = 0;
        bool customCursor = false;
    } m_saved;
    FakeSound m_sound { journal };
    // Takes m_gfx, journal and threads, all declared above it, so they exist by the time it is
    // built.
    apptest::FakeGfxWindowDevice m_device { m_gfx, journal, threads };
    FakeScripts m_scripts { journal };
    apptest::OneProcessor m_affinity;
    GatedWindow* m_window = nullptr;
    // Owns the window from MakeApp until the makeWindow link moves it into the application.
    std::unique_ptr<GatedWindow> m_pendingWindow;
    std::unique_ptr<Application> m_app;
    // The draw counter behind CloseAtDraw.
    int m_draws = 0;
};

// --- The frame loop ------------------------------------------------------------------

TEST_F(ApplicationTest, TheFrameTimeIsClampedToATenthOfASecondThenScaled)
{
    // Worked values: a 0.5 s frame is cut to 0.1 s, then at 3.0 gives 0.3 s, or 0.1 s at 1.0. A
    // 0.05 s frame is under the cut, so it gives 0.15 s at 3.0 and 0.05 s at 1.0.
    struct Case {
        double frameSeconds;
        int scrollLockPresses; // 0: 1.0, 1: 3.0
        const char* expected;
    } cases[] = {
        { 0.5, 1, "0.300" }, // a stall of half a second at 3.0 advances the game by 0.3 s
        { 0.5, 0, "0.100" },
        { 0.05, 1, "0.150" },
        { 0.05, 0, "0.050" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameSeconds);
        // Destroyed at the end of each iteration, which puts the scale back to 1.0 before the next
        // case.
        TimeScaleGuard scale(c.scrollLockPresses);
        WriteStartScript("");
        Application& app = MakeApp();
        app.Init(false);
        // The step is set only after Init, so kernel[0], which still holds the start-up's time, is
        // not checked.
        clock.SetStep(c.frameSeconds);
        CloseAtDraw(3);
        // Clearing the journal leaves only Run's entries for KernelFrameTimes.
        journal.clear();
        app.Run();

        const std::vector<std::string> kernel = KernelFrameTimes();
        // Three draws give three kernel updates. The close queued on the third draw is taken by a
        // pass that updates nothing.
        ASSERT_EQ(kernel.size(), 3u);
        // The first frame also counts the time the start-up took.
        EXPECT_EQ(kernel[1], c.expected);
        EXPECT_EQ(kernel[2], c.expected);
        // The fixture is reset by hand between cases. gtest still calls TearDown after the last
        // SetUp.
        TearDown();
        SetUp();
    }
}

// Worked values: unpaused, one step between frames plus ten readings gives 11 × 0.005 = 0.055 s.
// Paused, the expected 0.010 is two steps, so the ten readings are not counted.
TEST_F(ApplicationTest, TimeSpentWhileTheFrameTimerIsPausedDoesNotReachTheNextFrame)
{
    for (bool paused : { false, true }) {
        SCOPED_TRACE(paused);
        WriteStartScript("");
        Application& app = MakeApp();
        app.Init(false);
        clock.SetStep(0.005);
        int updates = 0;
        // A transition's end handler in the second frame, which takes ten
        // readings of the clock.
        frame.onScreenUpdate = [&] {
            if (++updates != 2) {
                return;
            }
            if (paused) {
                // The pause and resume go through the screen links, as a transition's end handler
                // would call them.
                Core::GetScreenLinks()->PauseFrameTimer();
            }
            for (int i = 0; i < 10; ++i) {
                clock.Ticks();
            }
            if (paused) {
                Core::GetScreenLinks()->ResumeFrameTimer();
            }
        };
        CloseAtDraw(3);
        journal.clear();
        app.Run();
        const std::vector<std::string> kernel = KernelFrameTimes();
        ASSERT_EQ(kernel.size(), 3u);
        // One reading (0.005 s) from frame to frame; the ten readings and
        // the pause's own two count only when the timer ran through them.
        EXPECT_EQ(kernel[2], paused ? "0.010" : "0.055");
        TearDown();
        SetUp();
    }
}

// The hooks set pending at each stage, so every flush point in a frame has a controller waiting
// and shows up in the journal.
TEST_F(ApplicationTest, EachFrameDispatchesUpdatesDrawsAndFlushesInItsOrder)
{
    WriteStartScript("");
    Application& app = MakeApp();
    app.Init(false);
    // Controllers arrive during the dispatch, the updates and the draw.
    frame.onDispatch = [this] { frame.pending = true; };
    frame.onScreenUpdate = [this] { frame.pending = true; };
    CloseAtDraw(2);
    // The init-capture copies the std::function CloseAtDraw just set. The new hook calls that copy
    // rather than itself, then sets pending after the draw.
    frame.onDraw = [this, inner = frame.onDraw] {
        inner();
        frame.pending = true;
    };
    journal.clear();
    app.Run();

    const Journal expected = {
        "flush", "add EffectObserver",
        "dispatch", "flush", "kernel 0.016", "sound 0.016", "screen 0.016", "delayed 0.016", "flush", "draw",
        "present", "flush",
        "dispatch", "flush", "kernel 0.016", "sound 0.016", "screen 0.016", "delayed 0.016", "flush", "draw",
        "present", "flush",
        // The pass that takes the close draws nothing more.
        "sound release", "device release", "window close",
    };
    // The first frame's time includes the start-up's; only the order counts.
    Journal got = journal;
    // Any entry with a space and a dot has its number replaced, so "kernel 0.347" becomes "kernel
    // 0.016". Entries such as "sound release" have no dot and stay as they are.
    for (std::string& entry : got) {
        const size_t blank = entry.find(' ');
        if (blank != std::string::npos && entry.find('.') != std::string::npos) {
            entry = entry.substr(0, blank) + " 0.016";
        }
    }
    EXPECT_EQ(got, expected);
    // Two frames ran before the close; the pass that took the close does not count as a frame.
    EXPECT_EQ(app.GetFrameCount(), 2);
}

TEST_F(ApplicationTest, WithoutControllersWaitingTheFrameFlushesNothing)
{
    WriteStartScript("");
    Application& app = MakeApp();
    app.Init(false);
    CloseAtDraw(2);
    journal.clear();
    app.Run();
    // The effect observer is flushed in the first frame; the second has
    // nothing waiting.
    const Journal second = JournalFrom("present");
    // Counts only from the first present on. The two flushes the whole journal holds both come
    // before it, in the first frame.
    EXPECT_EQ(std::count(second.begin(), second.end(), "flush"), 0) << ::testing::PrintToString(journal);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "flush"), 2);
}

TEST_F(ApplicationTest, AQuitEndsTheLoopAtOnceAndTheWindowIsDestroyedAfterIt)
{
    WriteStartScript("");
    Application& app = MakeApp();
    app.Init(false);
    // A quit is queued on every draw, but only the first is ever taken, because the loop ends at
    // once.
    frame.onDraw = [this] { Window().queued.push_back(WindowMessage(WindowMessage::Quit)); };
    journal.clear();
    app.Run();
    const Journal expectedTail = { "present", "sound release", "device release", "window close" };
    // Guarantees that end() - 4 points inside the journal before the tail is compared.
    ASSERT_GE(journal.size(), expectedTail.size());
    EXPECT_EQ(Journal(journal.end() - 4, journal.end()), expectedTail);
}

// The close is asked from Lua during the second draw. Two draws and one close and one release show
// the loop ended without another frame and the window was destroyed once.
TEST_F(ApplicationTest, CloseApplicationDestroysTheWindowOnceAndTheLoopEnds)
{
    WriteStartScript("");
    Application& app = MakeApp();
    app.Init(false);
    int draws = 0;
    frame.onDraw = [&] {
        if (++draws == 2) {
            // Runs through the script state on the main thread, in the middle of the draw.
            Script::DoString("CloseApplication()");
        }
    };
    journal.clear();
    app.Run();
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "window close"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "device release"), 1);
    EXPECT_TRUE(GetMainWindowValues().windowDestroyed);
}

// The second artefact has no idArtefact, yet the test expects it found as "Jug", the last folder
// of its path, at index 1.
TEST_F(ApplicationTest, LoadArtefactsFromTheStartScriptFillsTheCatalogue)
{
    WriteWholeFile("Artefact.xml", R"(<Artefacts>
        <Artefact path="art/Vase/" idArtefact="Vase" hasSmallElements="false" isPrepareLevel="true"/>
        <Artefact path="art/Jug/" hasSmallElements="false" isPrepareLevel="true"/>
    </Artefacts>)");
    WriteStartScript("LoadArtefacts()");
    Application& app = MakeApp();
    app.Init(false);
    EXPECT_EQ(artefactCatalogue.GetCount(), 2);
    EXPECT_EQ(artefactCatalogue.FindIndex("Jug"), 1);
    // No log line may name LoadArtefacts, which would show the call was not handled.
    EXPECT_FALSE(LogHolds("LoadArtefacts")) << "the call is handled";
    // The catalogue and the picture state are globals the fixture does not reset, so they are
    // cleared here.
    artefactCatalogue.Clear();
    ArtefactPicture::ResetSharedState();
}

TEST_F(ApplicationTest, ScriptsLoadParticleSystemsAndEffectsIntoTheParticleManager)
{
    // The effects file begins with a nameless ParticleSystem. The effect refers to its system by
    // name, and its one emitter must carry numOfParticles, which is 2.
    WriteWholeFile("app_systems.xml", "<S><ParticleSystem name='AppLinkSystem' numOfParticles='2'/></S>");
    WriteWholeFile("app_effects.xml",
                   "<E><ParticleSystem/><Effect name='AppLinkEffect'><ParticleSystem name='AppLinkSystem'/></Effect></E>");
    WriteStartScript("LoadParticles('app_systems.xml')\nLoadEffects('app_effects.xml')");
    Application& app = MakeApp();
    app.Init(false);
    ASSERT_TRUE(particleManager.HasSystem("AppLinkSystem"));
    ASSERT_TRUE(particleManager.HasEffect("AppLinkEffect"));
    ASSERT_EQ(particleManager.FindEffect("AppLinkEffect").emitters.size(), 1u);
    EXPECT_EQ(particleManager.FindEffect("AppLinkEffect").emitters[0].GetParticleCount(), 2);
    app.Shutdown();
}

// --- The start-up ----------------------------------------------------------------------

TEST_F(ApplicationTest, WithoutADeviceThePlayerIsToldWhyAndTheGameEndsWithoutAFrame)
{
    // The guard holds DISPLAY with no value while the test runs.
    EnvironmentGuard display("DISPLAY", std::nullopt);
    WriteWholeFile("start_local.lua", "note('start_local')");
    // The fake device refuses to be created, and its reason ("the fake refuses") must reach the
    // log.
    m_gfx.createSucceeds = false;
    Application& app = MakeApp();
    app.Init(false);
    EXPECT_FALSE(app.IsRunning());
    EXPECT_TRUE(LogHolds("the fake refuses")) << m_log.Text();
    // No notes means the start script never ran after the device failed.
    EXPECT_TRUE(TakeNotes().empty()) << "the start-up went on";
    journal.clear();
    app.Run();
    // A Run after a failed start-up must not touch any fake.
    EXPECT_TRUE(journal.empty()) << ::testing::PrintToString(journal);
    app.Shutdown();
}

TEST_F(ApplicationTest, AStartThatShowsNoScreenSaysSoAndEnds)
{
    // Both messages are matched as substrings, so each string is the fixed start of a longer log
    // line.
    const std::string failed = "The game could not build its first screen: start_local.lua ended with an error";
    const std::string empty = "The game could not build its first screen: start_local.lua ran to its end without";
    struct Case {
        const char* what;
        const char* script;
        const std::string* said; // nullptr: the game goes on
        const char* named; // where the script's error is; nullptr: it has none
    } cases[] = {
        { "a script cut short", "note('start_local')\nfunction Broken(", &failed, "start_local.lua:2:" },
        { "an error before any screen", "note('start_local')\nGUI:getLayer('None'):getWidget('x')", &failed,
            "start_local.lua:2:" },
        { "an error once a screen shows",
            "GUI:LoadLayers('first.xml')\nScreen:pushLayer(GUI:getLayer('First'))\nerror('late')", nullptr,
            "start_local.lua:3:" },
        // A script cut after a whole statement runs without an error.
        { "no error and no screen", "note('start_local')", &empty, nullptr },
        { "no error and a screen", "GUI:LoadLayers('first.xml')\nScreen:pushLayer(GUI:getLayer('First'))", nullptr,
            nullptr },
    };
    // Emptying the screen's stack first means only this case's script can have shown a screen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Core::screen.ForgetLayers();
        WriteWholeFile("first.xml", "<Layers><Layer name=\"First\"/></Layers>");
        WriteWholeFile("start_local.lua", c.script);
        Application& app = MakeApp();
        app.Init(false);
        // A case ends the game exactly when it names a message to log.
        const bool ends = c.said != nullptr;
        EXPECT_EQ(app.IsRunning(), !ends);
        // The lines are taken once and searched by the lambda, because Take empties the log for
        // LogHolds.
        const std::vector<std::string> lines = m_log.Take();
        const auto holds = [&lines](const std::string& text) {
            return std::any_of(lines.begin(), lines.end(),
                [&text](const std::string& line) { return line.find(text) != std::string::npos; });
        };
        // Comparing pointers tells which of the two messages this case expects; only that one may
        // appear.
        EXPECT_EQ(holds(failed), c.said == &failed) << ::testing::PrintToString(lines);
        EXPECT_EQ(holds(empty), c.said == &empty) << ::testing::PrintToString(lines);
        // The script's own error names the file and the line.
        if (c.named != nullptr) {
            EXPECT_TRUE(holds(c.named)) << ::testing::PrintToString(lines);
        }
        // A start that ended the game must leave Run with nothing to draw.
        if (ends) {
            journal.clear();
            app.Run();
            EXPECT_TRUE(std::find(journal.begin(), journal.end(), "draw") == journal.end())
                << ::testing::PrintToString(journal);
        }
        Core::screen.ForgetLayers();
        TearDown();
        SetUp();
    }
}

// Screensaver mode picks start_ss even when start_local.lua exists. Otherwise start_local.lua runs
// on the main thread when present, and start.lua runs on another thread when it is not.
TEST_F(ApplicationTest, TheStartScriptIsChosenByModeAndFilesAndRunsOnItsThread)
{
    struct Case {
        const char* label;
        bool screensaver;
        bool local;
        const char* expected;
        bool onMainThread;
    } cases[] = {
        { "screensaver", true, true, "start_ss", true },
        { "local script", false, true, "start_local", true },
        { "game", false, false, "start", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        gameInfo.isScreensaver = c.screensaver;
        WriteWholeFile("start_ss.lua", "note('start_ss')");
        WriteWholeFile("start.lua", "note('start')");
        if (c.local) {
            WriteStartScript("note('start_local')");
        } else {
            // Removing a file that is not there just fails, which is fine here.
            std::remove("start_local.lua");
        }
        // Every case writes the splash layer; the screensaver case still pushes no splashes.
        WriteWholeFile("Splashes.xml", kSplashesXml);
        Application& app = MakeApp();
        app.Init(false);

        const std::vector<ScriptNote> notes = TakeNotes();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].name, c.expected);
        EXPECT_EQ(notes[0].thread == std::this_thread::get_id(), c.onMainThread);
        EXPECT_TRUE(notes[0].startScriptRunning);
        EXPECT_FALSE(notes[0].saveEnabled) << "nothing is saved before the start script has ended";
        EXPECT_TRUE(gameInfo.saveEnabled);
        EXPECT_FALSE(app.IsStartScriptRunning());
        // The screensaver shows no splashes.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "push Splashes"), c.screensaver ? 0 : 1);
        // The loop ends after the pass that began with the flag cleared.
        EXPECT_EQ(StubSplashes::updates, c.screensaver ? 0 : StubSplashes::kFrames + 1);
        TearDown();
        SetUp();
    }
}

// Key A is mapped to keyA(). The key and the close box are held behind the gate until the script
// opens it from its thread. The test then checks that both are acted on only after the script
// ends.
TEST_F(ApplicationTest, TheThreadedStartScriptHasTheDeviceAndWhatTheWindowHearsWaitsForIt)
{
    windowGameState.debug = true;
    WriteWholeFile("KeyMap.xml", R"xml(<KeyMap><Key key="A" script="keyA()"/></KeyMap>)xml");
    WriteWholeFile("start.lua", "letMessagesIn()\nnote('start')");
    Application& app = MakeApp();
    // A key and the close box, while the script runs.
    Window().AddGated(WindowMessage(WindowMessage::KeyDown, 'A'));
    Window().AddGated(WindowMessage(WindowMessage::Close));
    // Clearing the events after MakeApp leaves only the device's moves during Init.
    threads.events.clear();
    app.Init(false);

    const std::vector<ScriptNote> notes = TakeNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].thread, std::this_thread::get_id());
    // Both flags were read on the script thread after it had let the close in, so the close waited
    // for the script.
    EXPECT_TRUE(notes[0].deviceCreated) << "the close released the device while the script ran";
    EXPECT_TRUE(notes[0].running) << "the close stopped the start-up while the script ran";

    // Both acted on after the script, in the order they came.
    const Journal tail = JournalFrom("lua keyA()");
    const Journal expected = { "lua keyA()", "sound release", "device release" };
    ASSERT_GE(tail.size(), expected.size()) << ::testing::PrintToString(journal);
    EXPECT_EQ(Journal(tail.begin(), tail.begin() + 3), expected);
    EXPECT_FALSE(app.IsRunning());

    // The device went to the script's thread and came back.
    const std::thread::id main = std::this_thread::get_id();
    // Four moves: the main thread lets the device go, the script thread takes it, the script
    // thread gives it back, and the main thread takes it again.
    ASSERT_EQ(threads.events.size(), 4u);
    EXPECT_EQ(threads.events[0], std::make_pair(std::string("detach"), main));
    EXPECT_EQ(threads.events[1].first, "attach");
    EXPECT_NE(threads.events[1].second, main);
    EXPECT_EQ(threads.events[2].first, "detach");
    EXPECT_EQ(threads.events[2].second, threads.events[1].second);
    EXPECT_EQ(threads.events[3], std::make_pair(std::string("attach"), main));
}

// The script notes only after the quit has been taken, so one note shows the quit did not cut the
// script short.
TEST_F(ApplicationTest, AQuitDuringTheThreadedStartScriptStillWaitsForTheScript)
{
    WriteWholeFile("start.lua", "letMessagesIn()\nnote('start')");
    Application& app = MakeApp();
    Window().AddGated(WindowMessage(WindowMessage::Quit));
    app.Init(false);
    // The script had ended (and noted so) before the start-up went on.
    EXPECT_EQ(TakeNotes().size(), 1u);
    EXPECT_FALSE(app.IsRunning());
    journal.clear();
    app.Run();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "draw"), 0);
}

// The script notes, lets the message in, then loops for ever. The stop must show as a Lua
// execution error, and Init must come back.
TEST_F(ApplicationTest, ClosingOrEndingTheGameStopsAStartScriptThatNeverEnds)
{
    // A quit is also what ending the program (SIGTERM) comes as.
    for (WindowMessage::Type type : { WindowMessage::Close, WindowMessage::Quit }) {
        SCOPED_TRACE(type == WindowMessage::Close ? "close" : "quit");
        WriteWholeFile("start.lua", "note('start')\nletMessagesIn()\nwhile true do end\nnote('never')");
        // Removed so that its presence afterwards proves the shut-down wrote it.
        std::remove("GameInfo.xml");
        Application& app = MakeApp();
        Window().AddGated(WindowMessage(type));
        app.Init(false);
        const std::vector<ScriptNote> notes = TakeNotes();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].name, "start");
        EXPECT_TRUE(LogHolds("LUA: Execution error : File start.lua")) << "the stop is logged as a script error";
        EXPECT_FALSE(app.IsRunning());
        journal.clear();
        app.Run();
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "draw"), 0);
        // An explicit shut-down, which must save the game state even though the start script was
        // stopped.
        app.Shutdown();
        EXPECT_TRUE(FileExists("GameInfo.xml")) << "the shut-down saved the game state";
        TearDown();
        SetUp();
    }
}

// A start script stuck in a call that does not come back (a loader caught in
// the driver after its window was destroyed) kept the game waiting for good,
// and SIGTERM could not end it. Asked to end, the game gives the script a
// while and then ends without it, with the code of a close: nothing is
// saved before the start script has ended, so nothing is lost.
TEST_F(ApplicationTest, AStartScriptThatDoesNotStopWhenAskedIsLeftAndTheGameEnds)
{
    // The threadsafe style re-runs the test binary for each death-test child instead of forking
    // this process, which has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (WindowMessage::Type type : { WindowMessage::Destroy, WindowMessage::Quit }) {
        SCOPED_TRACE(type == WindowMessage::Destroy ? "destroyed" : "quit");
        // If Init ever came back, _Exit(9) would end the child with code 9 and fail the check. The
        // child passes only when the game ends the process itself with code 0 and writes the
        // expected line on stderr, the stream the death test matches.
        EXPECT_EXIT(
            {
                WriteWholeFile("start.lua", "letMessagesIn()\nholdTheScript()\nnote('never')");
                startScriptStopWait = std::chrono::milliseconds(300);
                Application& app = MakeApp();
                Window().AddGated(WindowMessage(type));
                app.Init(false);
                std::_Exit(9);
            },
            ::testing::ExitedWithCode(0),
            "The start script did not stop within 0.3 s of the request to end the game: the game ends\\.");
    }
}

// Ended at once from inside a call that cannot go on (the display lost), the
// game saves what it holds when it may, says why on its error stream and in
// its log, and ends with the code given, destroying nothing.
TEST_F(ApplicationTest, EndedAtOnceTheGameSavesWhatItMaySaysWhyAndEndsWithItsCode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // After a full start-up there is state to save, so the message says it was saved; code 3 is
    // passed straight through.
    EXPECT_EXIT(
        {
            WriteStartScript("note('start')");
            Application& app = MakeApp();
            app.Init(false);
            EndTheProgramAtOnce("The test ends the game", 3);
        },
        ::testing::ExitedWithCode(3), "The test ends the game: the game saved its state and ends\\.");
    // Before the start-up there is nothing to save.
    EXPECT_EXIT(EndTheProgramAtOnce("The test ends the game", 4), ::testing::ExitedWithCode(4),
        "The test ends the game: the game ends\\.");
    // A library's exit() while the game runs (Xlib's for an error it does
    // not forgive) ends it so too, with the library's code; after the
    // program's own end the exit is the usual one.
    EXPECT_EXIT(
        {
            WriteStartScript("note('start')");
            Application& app = MakeApp();
            app.Init(false);
            EndAtOnceOnLibraryExits();
            std::exit(5);
        },
        ::testing::ExitedWithCode(5),
        "The program was ended from inside a library \\(exit code 5\\): the game saved its state and "
        "ends\\.");
    // Once LetTheProgramEndAsUsual has run, exit(6) is an ordinary exit: the code is 6 and stderr
    // carries no library message.
    EXPECT_EXIT(
        {
            EndAtOnceOnLibraryExits();
            LetTheProgramEndAsUsual();
            std::exit(6);
        },
        ::testing::ExitedWithCode(6), ::testing::Not(::testing::HasSubstr("from inside a library")));
}

// What the game holds (the running round, the current stage layer's field,
// and the game state) is saved only from the main thread once the start
// script has ended: the start script's thread, or any other, saves nothing,
// as the game is not theirs to touch.
TEST_F(ApplicationTest, WhatTheGameHoldsIsSavedFromTheMainThreadOnceTheStartScriptHasEnded)
{
    // One stage layer with a probe named GameField, loaded before MakeApp. The script names that
    // layer as current, then tries to save from its own thread; start.lua runs on the script
    // thread in this mode.
    WriteWholeFile("Layers.xml",
        "<Layers><Layer name=\"StageLayer_2\"><Controls><MessageProbe "
        "name=\"GameField\"/></Controls></Layer></Layers>");
    Core::guiManager.LoadLayers("Layers.xml");
    WriteStartScript("function getCurrentLayer() return 'StageLayer_2' end\nsaveFromHere()", "start.lua");
    std::remove("GameInfo.xml");
    Application& app = MakeApp();
    app.Init(false);
    const std::vector<ScriptNote> notes = TakeNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].name, "not saved") << "from the start script's thread";
    EXPECT_NE(notes[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(apptest::MessageProbe::received.empty());
    EXPECT_FALSE(FileExists("GameInfo.xml"));

    bool savedElsewhere = true;
    // join() finishes before savedElsewhere is read, so the thread's result is visible here.
    std::thread([&] { savedElsewhere = app.SaveWhatIsHeld(); }).join();
    EXPECT_FALSE(savedElsewhere);
    EXPECT_TRUE(apptest::MessageProbe::received.empty());
    EXPECT_FALSE(FileExists("GameInfo.xml"));

    // On the main thread after the start script, the save goes through: the probe hears SaveGame
    // and GameInfo.xml is written.
    EXPECT_TRUE(app.SaveWhatIsHeld());
    EXPECT_EQ(
        apptest::MessageProbe::received, std::vector<std::string> { "StageLayer_2.GameField SaveGame" });
    EXPECT_TRUE(FileExists("GameInfo.xml"));
}

// A close asked by the threaded script and a switch to full screen it asks for both wait for the
// script to end, then take effect on the main thread. Running is still true in the note the script
// wrote after asking.
TEST_F(ApplicationTest, WindowRequestsOfTheThreadedStartScriptAreMadeOnTheMainThreadAfterIt)
{
    struct Case {
        const char* script;
        bool closed;
        bool fullScreen;
    } cases[] = {
        { "CloseApplication()", true, false },
        { "SetFullscreenMode()", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        WriteStartScript(std::string(c.script) + "\nnote('start')", "start.lua");
        Application& app = MakeApp();
        app.Init(false);
        const std::vector<ScriptNote> notes = TakeNotes();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_TRUE(notes[0].running) << "the request was acted on while the script ran";
        EXPECT_EQ(!app.IsRunning(), c.closed);
        EXPECT_EQ(!Window().IsOpen(), c.closed);
        if (c.closed) {
            // Set by GatedWindow::Close, so this compares the closing thread with the main one.
            EXPECT_EQ(Window().closeThread, std::this_thread::get_id());
        }
        EXPECT_EQ(Window().IsFullScreen(), c.fullScreen);
        EXPECT_EQ(app.IsFullScreen(), c.fullScreen);
        TearDown();
        SetUp();
    }
}

// Running the splashes advances only the screen, never the kernel, sound or delayed calls. A close
// during the splashes ends the start-up before the start script runs.
TEST_F(ApplicationTest, TheSplashLoopUpdatesOnlyTheScreenAndClosingItEndsTheStartUp)
{
    struct Case {
        const char* label;
        int closeAtUpdate; // 0: never
        bool running;
    } cases[] = {
        { "splashes shown", 0, true },
        { "closed during the splashes", 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteWholeFile("Splashes.xml", kSplashesXml);
        WriteStartScript("note('start_local')");
        WriteWholeFile("Common.xml", "<Resources/>");
        std::remove("GameInfo.xml");
        Application& app = MakeApp();
        // The lambda copies c, so it stays valid outside the iteration. It is dropped after Init,
        // so it cannot fire during Run.
        frame.onScreenUpdate = [this, c] {
            if (StubSplashes::updates == c.closeAtUpdate) {
                Window().queued.push_back(WindowMessage(WindowMessage::Close));
            }
        };
        app.Init(false);
        frame.onScreenUpdate = nullptr;

        EXPECT_EQ(app.IsRunning(), c.running);
        // Shown through, the splashes update kFrames + 1 times. Closed at the first update, they
        // stop there.
        EXPECT_EQ(StubSplashes::updates, c.running ? StubSplashes::kFrames + 1 : c.closeAtUpdate);
        EXPECT_EQ(StubSplashes::releases, 1) << "the splash widget lets its pictures go either way";
        // Splash frames: the screen only, then the empty stack.
        const Journal splash = JournalFrom("push Splashes");
        ASSERT_GE(splash.size(), 5u);
        // A splash frame is push, dispatch, screen update, draw and present, with no kernel or
        // sound step.
        EXPECT_EQ(Journal(splash.begin(), splash.begin() + 5),
            (Journal { "push Splashes", "dispatch", "screen 0.016", "draw", "present" }));
        // The stack is emptied exactly once, after the splashes.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "empty"), 1);
        for (const std::string& entry : journal) {
            EXPECT_EQ(entry.rfind("kernel", 0), std::string::npos);
            EXPECT_EQ(entry.rfind("sound 0", 0), std::string::npos);
            EXPECT_EQ(entry.rfind("delayed", 0), std::string::npos);
        }
        EXPECT_EQ(TakeNotes().size(), c.running ? 1u : 0u) << "the start script runs only when the game goes on";

        journal.clear();
        CloseAtDraw(2);
        app.Run();
        // A game that goes on draws the two frames CloseAtDraw allows; after a close during the
        // splashes, Run does nothing at all.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "draw"), c.running ? 2 : 0);
        if (!c.running) {
            EXPECT_TRUE(journal.empty()) << ::testing::PrintToString(journal);
        }

        app.Shutdown();
        // The shut-down logs this line in both cases.
        EXPECT_TRUE(LogHolds("Application shutdown!"));
        // Saving waits for the start script, which never ran after a close
        // during the splashes.
        EXPECT_EQ(FileExists("GameInfo.xml"), c.running);
        TearDown();
        SetUp();
    }
}

// A missing layer or a missing widget is only logged; the start-up carries on to the start script.
TEST_F(ApplicationTest, WithoutTheSplashLayerOrItsWidgetTheSplashesAreSkipped)
{
    struct Case {
        const char* label;
        const char* splashes; // null: no file
        const char* logLine;
    } cases[] = {
        { "no file", nullptr, "No layer \"Splashes\" in Splashes.xml" },
        { "no widget", R"(<Layers><Layer name="Splashes"/></Layers>)", "No widget \"Splashes\" in the layer" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.splashes != nullptr) {
            WriteWholeFile("Splashes.xml", c.splashes);
        } else {
            std::remove("Splashes.xml");
        }
        WriteStartScript("note('start_local')");
        Application& app = MakeApp();
        app.Init(false);
        EXPECT_TRUE(LogHolds(c.logLine));
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "push Splashes"), 0);
        EXPECT_EQ(TakeNotes().size(), 1u) << "the start-up went on";
        EXPECT_TRUE(app.IsRunning());
        TearDown();
        SetUp();
    }
}

// SetKLVMode changes the side pictures' mode at once to SideKLV. SetMenuMode leaves SideLoading
// until the next frame copies gameInfo.screenMode.
TEST_F(ApplicationTest, TheKLVScreenModeReachesTheSidePicturesAtOnceTheOthersWithTheNextFrame)
{
    struct Case {
        const char* call;
        int sideModeAfterStart;
    } cases[] = {
        { "gameInfo:SetKLVMode()", Application::SideKLV },
        { "gameInfo:SetMenuMode()", Application::SideLoading },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        WriteStartScript(c.call);
        Application& app = MakeApp();
        app.Init(false);
        EXPECT_EQ(app.GetSideMode(), c.sideModeAfterStart);
        CloseAtDraw(1);
        app.Run();
        // After one frame, the side mode is whatever the game state holds.
        EXPECT_EQ(app.GetSideMode(), gameInfo.screenMode);
        TearDown();
        SetUp();
    }
}

// While the application lives, the name set from the start script reaches the GUI's ActivePlayer
// variable.
TEST_F(ApplicationTest, ASelectedPlayersNameReachesTheTextVariablesWhileTheApplicationLives)
{
    const std::string activeBefore = gameInfo.activePlayerName;
    WriteStartScript("gameInfo:setActivePlayer('Zed')");
    Application& app = MakeApp();
    app.Init(false);
    EXPECT_EQ(Core::guiManager.GetVariables().at("ActivePlayer"), "Zed");

    // Gone with the application.
    TearDown();
    // With the application gone, a new name no longer reaches the variables, so they keep "Zed".
    gameInfo.setActivePlayer("Yann");
    EXPECT_EQ(Core::guiManager.GetVariables().at("ActivePlayer"), "Zed");
    // Both the game state and the GUI variable are put back by hand, then SetUp runs again for
    // gtest's final TearDown.
    gameInfo.activePlayerName = activeBefore;
    Core::guiManager.SetVariable("ActivePlayer", activeBefore);
    SetUp();
}

// Only keys whose first character has a code up to 90 are kept, and the last key sharing a
// character wins. 'A' is 65, so "A" and then "Apple" both land on 65, leaving "apple()". 'Z' is 90
// and is kept; 'a' (97) and '[' (91) are dropped. A Key without a key attribute and a non-Key
// element add nothing.
TEST_F(ApplicationTest, TheKeyMapFillsTheSlotsOfKeyCodesUpTo90)
{
    WriteWholeFile("KeyMap.xml", R"xml(<KeyMap>
        <Key key="A" script="first()"/>
        <Key key="a" script="lower()"/>
        <Key key="Z" script="z()"/>
        <Key key="[" script="bracket()"/>
        <Key key="1" script="one()"/>
        <Key key="Apple" script="apple()"/>
        <Key script="nokey()"/>
        <Other key="B" script="other()"/>
    </KeyMap>)xml");
    WriteStartScript("");
    Application& app = MakeApp();
    app.Init(false);

    struct Case {
        int code;
        const char* script;
    } cases[] = {
        { 'A', "apple()" }, // a later key of the same first character replaces it
        { 'Z', "z()" },
        { '1', "one()" },
        { 'B', "" },
        { 0, "" },
        { 90, "z()" },
        { 91, "" },
        { 97, "" },
    };
    for (const Case& c : cases) {
        // The code is printed with any failure, so a mismatch names its slot.
        EXPECT_EQ(app.GetKeyScript(c.code), c.script) << c.code;
    }
}

// Three inputs: no file, a file with only a declaration and a comment, and an element left
// unclosed. Each logs the same error and leaves every one of the kKeyScripts slots empty.
TEST_F(ApplicationTest, AMissingOrUnreadableKeyMapIsLoggedAndLeavesEveryKeyWithoutAScript)
{
    // nullptr: no file.
    for (const char* keyMap : { static_cast<const char*>(nullptr), "<?xml version='1.0'?><!-- no keys -->",
             "<KeyMap><Key key='A' script='keyA()'>" }) {
        SCOPED_TRACE(keyMap != nullptr ? keyMap : "no file");
        WriteStartScript("");
        // The first case writes no file; the later cases overwrite the file the one before them
        // wrote.
        if (keyMap != nullptr) {
            WriteWholeFile("KeyMap.xml", keyMap);
        }
        Application& app = MakeApp();
        app.Init(false);
        EXPECT_TRUE(LogHolds("ERROR : Can't load KeyMap.xml!")) << m_log.Text();
        for (int code = 0; code < Application::kKeyScripts; ++code) {
            EXPECT_EQ(app.GetKeyScript(code), "");
        }
        TearDown();
        SetUp();
    }
}

// --- Shut-down -----------------------------------------------------------------------------

TEST_F(ApplicationTest, ShutdownTellsOnlyTheCurrentStageLayersFieldToSave)
{
    // Every layer holds a GameField probe, yet only StageLayer_1 and StageLayer_3 are told to
    // save. StageLayer_8, Menu and an empty name get nothing.
    struct Case {
        const char* current;
        std::vector<std::string> told;
    } cases[] = {
        { "StageLayer_3", { "StageLayer_3.GameField SaveGame" } },
        { "StageLayer_1", { "StageLayer_1.GameField SaveGame" } },
        { "StageLayer_8", {} },
        { "Menu", {} },
        { "", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        std::string layers = "<Layers>";
        // The same probe name sits in each layer, so the message's layer prefix is what tells
        // which field was told.
        for (const char* name : { "StageLayer_1", "StageLayer_3", "StageLayer_8", "Menu" }) {
            layers += std::string("<Layer name=\"") + name +
                "\"><Controls><MessageProbe name=\"GameField\"/></Controls></Layer>";
        }
        layers += "</Layers>";
        WriteWholeFile("Layers.xml", layers);
        Core::guiManager.LoadLayers("Layers.xml");
        WriteStartScript(std::string("function getCurrentLayer() return '") + c.current + "' end");
        Application& app = MakeApp();
        app.Init(false);
        // Cleared after Init, so only messages sent by Shutdown are compared.
        apptest::MessageProbe::received.clear();
        app.Shutdown();
        EXPECT_EQ(apptest::MessageProbe::received, c.told);
        TearDown();
        SetUp();
    }
}

// In developer mode the shut-down also writes GfxFileInfo.xml. In both modes it writes
// GameInfo.xml and lets the Probe texture and the layers go.
TEST_F(ApplicationTest, ShutdownLetsTheResourcesAndLayersGoAndSavesTheGameStateAndInDeveloperModeTheSizeCache)
{
    for (bool developer : { false, true }) {
        SCOPED_TRACE(developer);
        gameInfo.dev = developer;
        texturetest::WriteFilledPng("probe.png", 8, 8, 1, 2, 3, 255);
        WriteWholeFile("Common.xml",
            R"(<Resources><Textures2D><texture2D id="Probe" path="probe.png"/></Textures2D></Resources>)");
        WriteStartScript("");
        WriteWholeFile("Layers.xml",
            R"(<Layers><Layer name="Shown"><Controls><MessageProbe name="W"/></Controls></Layer></Layers>)");
        Core::guiManager.LoadLayers("Layers.xml");
        std::remove("GameInfo.xml");
        std::remove("GfxFileInfo.xml");
        Application& app = MakeApp();
        app.Init(false);
        // The resource is looked up as "#Probe", its id from Common.xml with '#' before it.
        ASSERT_NE(Core::g_resourceManager.GetTexture("#Probe"), nullptr);
        // Pushing the layer means the screen stack and the input router both point at it before
        // the shut-down.
        Core::screen.pushLayer(Core::guiManager.getLayer("Shown"));

        app.Shutdown();
        // The layers and their widgets went while the objects they use
        // still lived; nothing points to them any more.
        EXPECT_EQ(Core::guiManager.getLayer("Shown"), nullptr);
        EXPECT_TRUE(Core::screen.GetLayers().empty());
        EXPECT_EQ(inputRouter.GetLayer(), nullptr);
        EXPECT_TRUE(LogHolds("Application shutdown!"));
        EXPECT_TRUE(FileExists("GameInfo.xml"));
        EXPECT_EQ(FileExists("GfxFileInfo.xml"), developer);
        EXPECT_EQ(Core::g_resourceManager.GetTexture("#Probe"), nullptr) << "the resources were let go";
        TearDown();
        SetUp();
    }
}

// --- Drawing ---------------------------------------------------------------------------------

// Pictures of one colour each, so that a drawn texture can be told by its
// pixels.
struct Picture {
    const char* id;
    int width;
    int height;
    // Every picture has a different red, and TextureOfRed uses that red to find the device texture
    // made from it.
    uint8_t red;
};

const Picture kPictures[] = {
    { "ws_loading_left", 64, 32, 10 },
    { "ws_loading_right", 64, 32, 11 },
    { "ws_common", 64, 540, 12 },
    { "ws_common_left", 128, 32, 13 },
    { "ws_common_right", 128, 32, 14 },
    { "CrossBackgroundWide", 1100, 8, 15 },
    { "CrossBigCycle", 32, 32, 16 },
    { "CrossMiddleCycle", 16, 16, 17 },
};

// Writes each picture as a solid PNG of its red and registers all of them in Common.xml. The three
// cursor pictures go under Textures/ with red 200.
void WriteSidePictures()
{
    std::string resources = "<Resources><Textures2D>";
    for (const Picture& picture : kPictures) {
        texturetest::WriteFilledPng(std::string(picture.id) + ".png", picture.width, picture.height, picture.red,
            0, 0, 255);
        resources += std::string("<texture2D id=\"") + picture.id + "\" path=\"" + picture.id + ".png\"/>";
    }
    resources += "</Textures2D></Resources>";
    WriteWholeFile("Common.xml", resources);
    std::filesystem::create_directories("Textures");
    for (const char* cursor : { "cur_normal", "cur_active", "cur_press" }) {
        texturetest::WriteFilledPng(std::string("Textures/") + cursor + ".png", 16, 16, 200, 0, 0, 255);
    }
}

// The device texture whose first pixel has this red.
Platform::GfxTexture TextureOfRed(const FakeGfxRecord& record, uint8_t red)
{
    // Reads byte 2 of the first pixel, where the fake's texture copies keep red. It returns 0 when
    // no texture matches.
    for (const auto& entry : record.textures) {
        if (entry.second.pixels.size() >= 4 && entry.second.pixels[2] == red) {
            return entry.first;
        }
    }
    return 0;
}

int DrawsWith(const FakeGfxRecord& record, Platform::GfxTexture texture)
{
    return static_cast<int>(std::count_if(record.draws.begin(), record.draws.end(),
        [texture](const FakeGfxRecord::Draw& draw) { return texture != 0 && draw.texture == texture; }));
}

struct StackDepths {
    size_t world = 0;
    size_t projection = 0;
    size_t texture = 0;
    size_t alpha = 0;
    size_t color = 0;
    int mode = 0;

    // Reads the three matrix stacks and the alpha and colour stacks of the global render device;
    // mode is not filled in.
    static StackDepths Now()
    {
        StackDepths d;
        d.world = g_renderDevice.GetMatrixStackDepth(RenderDevice::World);
        d.projection = g_renderDevice.GetMatrixStackDepth(RenderDevice::Projection);
        d.texture = g_renderDevice.GetMatrixStackDepth(RenderDevice::Texture);
        d.alpha = g_renderDevice.GetAlphaStackDepth();
        d.color = g_renderDevice.GetColorStackDepth();
        return d;
    }
    // Compares the five depths only, not mode.
    bool operator==(const StackDepths& o) const
    {
        return world == o.world && projection == o.projection && texture == o.texture && alpha == o.alpha &&
            color == o.color;
    }
};

// Found by gtest in this namespace, so failures print the depths instead of raw bytes.
void PrintTo(const StackDepths& d, std::ostream* out)
{
    *out << "world " << d.world << ", projection " << d.projection << ", texture " << d.texture << ", alpha "
         << d.alpha << ", colour " << d.color;
}

// Four display setups; only 1920 by 1080 counts as wide. Each frame records the depths at its
// start, draws side textures on a wide screen, and asks for the loading cross. All depths must
// match those taken before Run.
TEST_F(ApplicationTest, TheStacksHoldAfterEveryFrameWhatTheyHeldBeforeItInEveryMode)
{
    struct Case {
        const char* label;
        bool fullScreen;
        int width;
        int height;
        bool wide;
    } cases[] = {
        { "window", false, 1024, 768, false },
        { "4:3 full screen", true, 1024, 768, false },
        { "wide full screen", true, 1920, 1080, true },
        { "narrow full screen", true, 1280, 1024, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteSidePictures();
        WriteStartScript("");
        Application& app = MakeApp(c.width, c.height);
        app.Init(c.fullScreen);
        ASSERT_EQ(g_renderDevice.IsWidescreen(), c.wide);
        // The pointer over the window, so the program draws its cursor.
        Window().pointerX = Window().clientX + 400;
        Window().pointerY = Window().clientY + 300;
        // Makes the first frame copy ScreenModeLoading into the side mode.
        gameInfo.screenMode = ScreenModeLoading;

        std::vector<StackDepths> atFrameStart;
        frame.onDispatch = [&] { atFrameStart.push_back(StackDepths::Now()); };
        int draws = 0;
        frame.onDraw = [&] {
            // What the screen and a cross-cycle widget do while they draw.
            if (g_renderDevice.IsWidescreen()) {
                app.DrawSideTexturesForMode(Application::SideCommon);
                app.DrawSideTextures();
            }
            Core::GetScreenLinks()->RequestLoadingCross(0.95f, 40, 30);
            if (++draws == 3) {
                Window().queued.push_back(WindowMessage(WindowMessage::Close));
            }
        };
        const StackDepths before = StackDepths::Now();
        m_gfx.draws.clear();
        app.Run();

        ASSERT_EQ(atFrameStart.size(), 3u);
        for (const StackDepths& depths : atFrameStart) {
            EXPECT_EQ(depths, before);
        }
        EXPECT_EQ(StackDepths::Now(), before);
        EXPECT_EQ(app.GetSideMode(), Application::SideLoading) << "copied from the game state's screen mode";

        // What each mode drew: the cross in full screen only, the common
        // strips on a wide screen only, the loading sides and the cursor in
        // every mode.
        EXPECT_EQ(DrawsWith(m_gfx, TextureOfRed(m_gfx, 15)), c.fullScreen ? 3 * 8 : 0);
        EXPECT_EQ(DrawsWith(m_gfx, TextureOfRed(m_gfx, 16)), c.fullScreen ? 3 : 0);
        EXPECT_EQ(DrawsWith(m_gfx, TextureOfRed(m_gfx, 13)), c.wide ? 3 : 0);
        EXPECT_EQ(DrawsWith(m_gfx, TextureOfRed(m_gfx, 10)), 3);
        EXPECT_EQ(DrawsWith(m_gfx, TextureOfRed(m_gfx, 200)), 3);
        // The program's pictures reach the device when first drawn: those
        // this mode never shows take no memory there.
        EXPECT_EQ(TextureOfRed(m_gfx, 13) != 0, c.wide);
        EXPECT_EQ(TextureOfRed(m_gfx, 15) != 0, c.fullScreen);
        TearDown();
        SetUp();
    }
}

// Worked values: w = 1920 × 600 / 1080 + 1 ≈ 1067.67, so the top middle piece runs from 40 to 40 +
// int(987.67) = 1027. It starts (1100 − 1067.67) / 2 + 40 ≈ 56.17 picture pixels in, giving u0 ≈
// 56.17 / 2048 ≈ 0.0274.
TEST_F(ApplicationTest, TheLoadingCrossFramesTheWideScreenWithTheMiddleOfItsPicture)
{
    WriteSidePictures();
    WriteStartScript("");
    Application& app = MakeApp(1920, 1080);
    app.Init(true);
    int draws = 0;
    frame.onDraw = [&] {
        if (++draws == 1) {
            Core::GetScreenLinks()->RequestLoadingCross(0.5f, 40, 30);
        } else {
            Window().queued.push_back(WindowMessage(WindowMessage::Close));
        }
    };
    m_gfx.draws.clear();
    app.Run();

    // The cross background is the picture written with red 15.
    const Platform::GfxTexture background = TextureOfRed(m_gfx, 15);
    std::vector<FakeGfxRecord::Draw> pieces;
    for (const FakeGfxRecord::Draw& draw : m_gfx.draws) {
        if (draw.texture == background) {
            pieces.push_back(draw);
        }
    }
    // Requested in the first frame only: the flag does not outlive it.
    ASSERT_EQ(pieces.size(), 8u);
    // The screen is 1920 * 600 / 1080 + 1 points wide; the top middle piece
    // starts after the left border and ends before the right one.
    const float w = 1920.0f * 600.0f / 1080.0f + 1.0f;
    const FakeGfxRecord::Draw& topMiddle = pieces[1];
    // Sentinels set so that the first vertex replaces each bound.
    float left = 1e9f;
    float right = -1e9f;
    float bottom = 1e9f;
    float top = -1e9f;
    float u0 = 1e9f;
    float u1 = -1e9f;
    for (const Platform::GfxVertex& vertex : topMiddle.vertices) {
        left = std::min(left, vertex.x);
        right = std::max(right, vertex.x);
        bottom = std::min(bottom, vertex.y);
        top = std::max(top, vertex.y);
        u0 = std::min(u0, vertex.u);
        u1 = std::max(u1, vertex.u);
    }
    EXPECT_FLOAT_EQ(left, 40.0f);
    EXPECT_FLOAT_EQ(right, 40.0f + static_cast<float>(static_cast<int>(w - 80.0f)));
    EXPECT_FLOAT_EQ(bottom, 571.0f);
    EXPECT_FLOAT_EQ(top, 601.0f);
    // One picture pixel a point, from the picture's middle.
    EXPECT_NEAR(u0, (40.0f + (1100.0f - w) / 2.0f) / 2048.0f, 1e-5);
    // The texture span times 2048 equals the width on screen, so one picture pixel covers one
    // point.
    EXPECT_NEAR((u1 - u0) * 2048.0f, right - left, 1e-2);
}

// The flag is set during the first draw. The next frame's update still sees it, and that frame's
// draw sees it cleared. The colour it was set with stays after that.
TEST_F(ApplicationTest, TheSolidRectangleFlagLastsFromItsDrawToTheNextFramesUpdates)
{
    WriteStartScript("");
    Application& app = MakeApp();
    app.Init(false);
    EXPECT_EQ(app.GetSolidColor(), Color::White());
    std::vector<std::string> seen;
    int draws = 0;
    frame.onScreenUpdate = [&] { seen.push_back(app.IsSolidRectDrawn() ? "update: drawn" : "update: clear"); };
    frame.onDraw = [&] {
        seen.push_back(app.IsSolidRectDrawn() ? "draw: drawn" : "draw: clear");
        if (++draws == 1) {
            Core::GetScreenLinks()->SetSolidRectDrawn(Color(1, 2, 3, 4));
        } else {
            Window().queued.push_back(WindowMessage(WindowMessage::Close));
        }
    };
    app.Run();
    // The update of the first frame sees clear, since nothing had been set yet.
    EXPECT_EQ(seen, (std::vector<std::string> { "update: clear", "draw: clear", "update: drawn", "draw: clear" }));
    EXPECT_EQ(app.GetSolidColor(), Color(1, 2, 3, 4));
}

// With the default 1024 by 768 desktop, the cases bound the client area at 800 by 600. x = 800 and
// y = 600 fall outside, 0,0 falls inside, and a negative y is on the title bar.
TEST_F(ApplicationTest, TheProgramsCursorIsShownOverTheWindowWhenAllowed)
{
    struct Case {
        const char* label;
        int x; // from the client area's top-left corner
        int y;
        bool allowed;
        bool shown;
    } cases[] = {
        { "inside", 400, 300, true, true },
        { "not allowed", 400, 300, false, false },
        { "left of the window", -1, 300, true, false },
        { "on the right edge", 800, 300, true, false },
        { "below", 400, 600, true, false },
        { "at the top-left corner", 0, 0, true, true },
        { "on the title bar", 400, -5, true, false },
    };
    WriteStartScript("");
    Application& app = MakeApp();
    // One application serves every case, which only moves the pointer and the allowed flag.
    app.Init(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Window().pointerX = Window().clientX + c.x;
        Window().pointerY = Window().clientY + c.y;
        app.SetCustomCursorAllowed(c.allowed);
        app.UpdateCursorVisibility();
        EXPECT_EQ(app.IsCustomCursorShown(), c.shown);
    }
}

// At 1600 by 1200 full screen, the pointer at 300,150 points is moved to 600,300 pixels when the
// system pointer comes back, and back to 300,150 when the program's cursor returns. A second
// update with no change moves nothing.
TEST_F(ApplicationTest, InFullScreenTheSystemPointerMovesBetweenPixelsAndPointsWhenTheCursorChanges)
{
    WriteStartScript("");
    Application& app = MakeApp(1600, 1200);
    app.Init(true);
    ASSERT_TRUE(app.IsCustomCursorShown());

    journal.clear();
    Window().pointerX = 300;
    Window().pointerY = 150;
    app.SetCustomCursorAllowed(false);
    app.UpdateCursorVisibility();
    EXPECT_FALSE(app.IsCustomCursorShown());
    app.UpdateCursorVisibility();
    app.SetCustomCursorAllowed(true);
    app.UpdateCursorVisibility();
    EXPECT_TRUE(app.IsCustomCursorShown());
    // Points to pixels (x 2), no move while nothing changes, pixels to points.
    EXPECT_EQ(journal, (Journal { "warp 600,300", "warp 300,150" }));

    // A window whose full-screen pointer counts logical points already
    // (the display keeps its mode) is not moved: its pointer would leave the
    // place the player sees it at.
    ASSERT_EQ(Window().pointerHeight, 600);
    // With the pointer area 800 wide, matching the 600 points of height, the pointer already
    // counts points, so no warp is made either way.
    Window().pointerAreaWidth = 800;
    journal.clear();
    app.SetCustomCursorAllowed(false);
    app.UpdateCursorVisibility();
    app.SetCustomCursorAllowed(true);
    app.UpdateCursorVisibility();
    EXPECT_EQ(journal, Journal {});
}

// --- The program's own frame parts ---------------------------------------------------

TEST(ProgramFramePartsTest, EmptyingTheStackCallsNoScriptAndLeavesInputWithTheLastLayer)
{
    imagetest::WorkingFolder folder;
    LogLines log;
    WriteWholeFile("Layers.xml", R"(<Layers><Layer name="A"/><Layer name="B"/></Layers>)");
    Core::guiManager.LoadLayers("Layers.xml");
    Layer* a = Core::guiManager.getLayer("A");
    Layer* b = Core::guiManager.getLayer("B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Pushes A and then B. Emptying the stack must clear the screen, call no fade-reset script and
    // leave input with A, the first layer pushed.
    ProgramFrameParts parts;
    parts.PushLayer(*a);
    parts.PushLayer(*b);
    log.Take();

    parts.EmptyLayers();
    EXPECT_TRUE(Core::screen.GetLayers().empty());
    EXPECT_EQ(inputRouter.GetLayer(), a);
    EXPECT_TRUE(log.Take().empty()) << "no script was asked to reset its fade screens";

    // This test has no fixture, so it detaches the router and deletes the layers it loaded itself.
    inputRouter.Detach();
    Core::guiManager.DeleteLayers();
}

} // namespace
