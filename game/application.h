#pragma once

// The one application object: the whole start-up below the entry point (the
// managers, the Lua state, the window and the device, the key map, the
// cursor, the splash loop, the common resources, the loading screen and the
// start script), the frame loop and the shut-down.

#include "engine/core/value_types.h"
#include "game/entry.h"
#include "game/main_window.h"
#include "gui/screen.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class HiResTimer;
class IController;
class Layer;
class OwnedDecodeBuffers;
class RectangleTexture;
class Widget;

namespace Platform {
class Clock;
class CpuAffinity;
} // namespace Platform

// What the splash loop and the frame loop run, in the calls they make. The
// program's own are its global objects (program_frame.h); tests record the
// calls instead.
class FrameParts {
public:
    virtual ~FrameParts() = default;

    // The controller kernel.
    virtual bool HasPendingControllers() const = 0;
    virtual void FlushControllers() = 0;
    // Hands the controller to the kernel, which starts it at its next flush.
    virtual void AddController(IController& controller) = 0;
    virtual void UpdateControllers(float dt) = 0;

    // The sound system.
    virtual void UpdateSound(float dt) = 0;

    // The screen's stack of layers.
    virtual void PushLayer(Layer& layer) = 0;
    // Empties the stack; the layers stay where they are.
    virtual void EmptyLayers() = 0;
    // Hands the queued messages to the top layer.
    virtual void DispatchMessages() = 0;
    virtual void UpdateScreen(float dt) = 0;
    virtual void DrawScreen() = 0;

    // The delayed actions.
    virtual void UpdateDelayedActions(float dt) = 0;
};

struct ApplicationLinks {
    // Makes the game's window (not open yet).
    std::function<std::unique_ptr<Platform::Window>()> makeWindow;
    // What the window starts, stops and reads.
    WindowSound* sound = nullptr;
    WindowDevice* device = nullptr;
    WindowGameState* gameState = nullptr;
    WindowScripts* scripts = nullptr;
    WindowLayers* layers = nullptr;
    FrameParts* frame = nullptr;
    // The frame timer's clock and the processors it may pin its thread to;
    // null: the system's.
    Platform::Clock* clock = nullptr;
    Platform::CpuAffinity* affinity = nullptr;
    // How long the threaded start script has to stop once the game is asked
    // to end, before the game ends without it; zero: ten seconds.
    std::chrono::milliseconds startScriptStopWait { 0 };
};

class Application : public GameApplication, public WindowApplication, public Core::ScreenLinks {
public:
    static constexpr int kKeyScripts = 91;

    // The side-picture modes, the game state's screen modes.
    enum SideMode {
        SideEmpty = 0,
        SideLevels = 1,
        SideLoading = 2,
        SideMenu = 3,
        SideKLV = 4,
        SideMult = 5,
        SideStore = 6,
        SideMatch3 = 7,
        SideISpy = 8,
        SideMap = 9,
        SideCommon = 10,
        SideModeCount = 11,
    };

    explicit Application(const ApplicationLinks& links);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The start-up. It ends early when the window cannot be made or is
    // closed during the splashes.
    void Init(bool fullScreen) override;
    // The frame loop, until the window closes.
    void Run() override;
    // Saves the running level and the game state and lets the resources go.
    void Shutdown() override;
    // The running level and the game state saved, when this is the main
    // thread and the start script has ended (nothing is saved before);
    // false when nothing could be saved.
    bool SaveWhatIsHeld();

    // Runs a Lua file on a thread of its own while this thread only takes
    // the window's messages; returns when the file has run, false when it
    // failed (logged).
    bool RunScriptThreaded(const std::string& fileName);
    // "KeyMap.xml": the Lua run by a key in developer mode.
    void LoadKeyMap();
    // Shows the system pointer or the program's own cursor, as the pointer's
    // place and the custom-cursor flag ask.
    void UpdateCursorVisibility();
    // The side pictures of wide screens for the side mode, or for another
    // mode (the side mode stays).
    void DrawSideTextures() override;
    void DrawSideTexturesForMode(int mode) override;
    // The loading cross over the whole back buffer, when it was requested
    // this frame.
    void DrawLoadingCross();
    // Time that passes while paused does not reach the next frame.
    void PauseFrameTimer() override;
    void ResumeFrameTimer() override;
    // Destroys the window, which ends the frame loop. While the start script
    // runs on its thread the window is closed once the script has ended.
    void CloseWindow();
    // Switches the window to full screen (0) or back (1); from the start
    // script's thread, once the script has ended.
    void SetWindowed(int windowed);

    // The cross-cycle widgets ask for the loading cross every frame they
    // draw; the flag is cleared after each frame's updates.
    void RequestLoadingCross(float progress, int borderWidth, int borderHeight) override;
    bool IsLoadingCrossRequested() const { return m_crossRequested; }
    // A solid-rectangle widget marks that it drew, in its colour; the flag
    // is cleared after each frame's updates.
    void SetSolidRectDrawn(const Color& color) override;
    bool IsSolidRectDrawn() const override { return m_solidRectDrawn; }
    void ClearSolidRectDrawn() override { m_solidRectDrawn = false; }
    const Color& GetSolidColor() const { return m_solidColor; }
    // Lua "SetCustomCursor".
    void SetCustomCursorAllowed(bool allowed) { m_customCursorAllowed = allowed; }
    bool IsCustomCursorAllowed() const { return m_customCursorAllowed; }
    // The splash widget ends the splash loop when its pictures are done.
    void EndSplashLoop() override { m_splashLoopRunning = false; }
    bool IsRunning() const { return m_running; }
    bool IsInactive() const override { return m_inactive; }
    // The mouse in logical points, y counted from the bottom.
    Point GetCursorPos() const override;
    bool IsRightButton() const override;
    bool IsButtonDown() const override;
    int GetWheelDelta() const override;
    void SetWheelDelta(int delta) override;
    int GetSideMode() const { return m_sideMode; }
    void SetSideMode(int mode) { m_sideMode = mode; }
    // Frames presented by the frame loop.
    long GetFrameCount() const { return m_frameCount; }
    // Null before Init and when the window could not be made.
    MainWindow* GetWindow() { return m_window.get(); }
    HiResTimer* GetFrameTimer() { return m_timer.get(); }
    // The key map's script of a key, 0..90.
    const std::string& GetKeyScriptOf(int code) const;

    // WindowApplication
    bool IsFullScreen() const override { return m_fullScreen; }
    void SetFullScreen(bool fullScreen) override { m_fullScreen = fullScreen; }
    bool IsCustomCursorShown() const override { return m_customCursorShown; }
    void SetCustomCursorShown(bool shown) override { m_customCursorShown = shown; }
    bool IsSplashLoopRunning() const override { return m_splashLoopRunning; }
    bool IsStartScriptRunning() const override { return m_startScriptRunning; }
    // True from just before the start script's thread starts until it has
    // been joined, so that everything the window hears meanwhile waits.
    bool IsWorkerRunning() const override { return m_holdingBack; }
    void StopRunning() override;
    void SetInactive(bool inactive) override { m_inactive = inactive; }
    std::string GetKeyScript(int code) const override;

private:
    // One pass of the message step: the message taken, if any.
    bool TakeMessage(Platform::WindowMessage& message);
    // The clamped, scaled time since the last reading.
    float TakeFrameTime();
    void SplashLoop();
    void SplashFrame();
    void Frame();
    void DrawLoadingSides();
    void DrawCursor(const Point& mouse);
    void DrawDeveloperOverlay();
    // The 2D projection of the logical screen on the centred 4:3 area.
    void PushCentredOrtho();
    // Back to the centred 4:3 area after a draw on the whole back buffer.
    void RestoreCentredArea();
    void PublishLinks();
    // Reads the splash layer and puts it on the screen: the splash widget,
    // or null when there is none to end the splash loop.
    Widget* PrepareSplashes();
    // The loading side pictures at the edges of the back buffer, before the
    // loading screen's first frame.
    void DrawLoadingSidesOverTheBuffer();
    void LookUpSidePictures();
    void LookUpCrossPictures();
    void RunStartScript();
    // The match-3 field of the current stage layer, if any, saves its round.
    void SaveTheRunningRound();
    // The requests the start script's thread made of the window.
    void ActOnDeferredRequests();
    bool IsWideFullScreen() const;
    bool OnMainThread() const;

    ApplicationLinks m_links;
    std::unique_ptr<MainWindow> m_window;
    bool m_fullScreen = false;
    bool m_customCursorShown = false;
    bool m_customCursorShownLastFrame = false;
    std::atomic<bool> m_running { false };
    std::string m_keyScripts[kKeyScripts];

    bool m_crossRequested = false;
    RectangleTexture* m_crossBackground = nullptr;
    RectangleTexture* m_crossMiddleCycle = nullptr;
    RectangleTexture* m_crossBigCycle = nullptr;
    float m_crossProgress = 0.0f;
    int m_crossBorderWidth = 0;
    int m_crossBorderHeight = 0;

    bool m_solidRectDrawn = false;
    Color m_solidColor;

    // Cleared by the start script's thread as its last action.
    std::atomic<bool> m_workerRunning { false };
    bool m_holdingBack = false;
    std::atomic<bool> m_startScriptRunning { false };
    bool m_customCursorAllowed = true;
    bool m_overlayAllowed = true;
    std::atomic<bool> m_inactive { false };
    std::atomic<bool> m_splashLoopRunning { false };
    std::unique_ptr<HiResTimer> m_timer;

    // The pair of each side mode; none for the empty mode.
    RectangleTexture* m_sideLeft[SideModeCount] = {};
    RectangleTexture* m_sideRight[SideModeCount] = {};
    RectangleTexture* m_wsCommon = nullptr;
    int m_sideMode = SideLoading;

    std::unique_ptr<OwnedDecodeBuffers> m_decodeBuffers;
    std::thread::id m_mainThread;
    // What the start script's thread asked of the window, done after it.
    std::atomic<bool> m_closeRequested { false };
    std::atomic<int> m_windowedRequest { -1 };

    // The developer overlay's frame rate.
    float m_rateSeconds = 0.0f;
    int m_framesCounted = 0;
    int m_shownRate = 0;
    long m_frameCount = 0;
};

// The application while it exists (set by Init), else null.
Application* GetApplication();

// Ends the program at once from inside a call that cannot go on: the
// display lost, a library's own exit(), a start script that does not stop.
// Whatever the application can save safely from this thread is saved (the
// running round and the game state, from the main thread once the start
// script has ended), the log says why, and the process ends with the code
// without destroying anything: the objects may be in use on the very stack
// that called, or on another thread. Only the first caller goes on; any
// other waits for the end.
[[noreturn]] void EndTheProgramAtOnce(const std::string& why, int code);

// From now on an exit() from inside a library (Xlib's, for an error it does
// not forgive) ends the program as EndTheProgramAtOnce does, with that
// exit's code: left to itself it would destroy the process-wide objects
// while the layers and levels still hold on to them. Until the program's own
// end (LetTheProgramEndAsUsual), which destroys them in their order.
void EndAtOnceOnLibraryExits();
void LetTheProgramEndAsUsual();
