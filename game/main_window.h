#pragma once

// The game's window: its creation in a window or full screen, the switch
// between the two, and the window procedure that turns the window's messages
// into input, sound and drawing-device actions. What the procedure acts on
// belongs to other parts of the program; it reaches them through the small
// interfaces below, which the program fills at start-up and tests fake.

#include "gui/message.h"
#include "platform/window.h"

#include <memory>
#include <string>
#include <vector>

class InputState;

// The sound system as the window starts and stops it.
class WindowSound {
public:
    virtual ~WindowSound() = default;
    virtual void Init(void* window) = 0;
    virtual void Release() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

// The drawing device as the window creates, resets and releases it.
class WindowDevice {
public:
    virtual ~WindowDevice() = default;
    // windowed: 1 in a window, 0 full screen. False when there is no device.
    virtual bool Create(Platform::Window& window, int windowed) = 0;
    virtual void Reset(int windowed) = 0;
    virtual void Restore() = 0;
    virtual void Release() = 0;
    // The back buffer (the desktop in full screen, 800x600 in a window).
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // A full screen wider than 4:3.
    virtual bool IsWidescreen() const = 0;
};

// The application's flags that the window reads and writes.
class WindowApplication {
public:
    virtual ~WindowApplication() = default;
    virtual bool IsFullScreen() const = 0;
    virtual void SetFullScreen(bool fullScreen) = 0;
    virtual bool IsCustomCursorShown() const = 0;
    virtual void SetCustomCursorShown(bool shown) = 0;
    virtual bool IsSplashLoopRunning() const = 0;
    virtual bool IsStartScriptRunning() const = 0;
    // The start script runs on a thread of its own.
    virtual bool IsWorkerRunning() const = 0;
    // Ends the frame loop and the splash loop.
    virtual void StopRunning() = 0;
    virtual void SetInactive(bool inactive) = 0;
    // The key map's script for a key number 0..90; empty when none.
    virtual std::string GetKeyScript(int code) const = 0;
};

// The game state's options that the window reads and writes.
class WindowGameState {
public:
    virtual ~WindowGameState() = default;
    virtual bool IsDebugMode() const = 0;
    virtual void SetFullScreenOption(bool fullScreen) = 0;
};

// The Lua host, for the key map's scripts.
class WindowScripts {
public:
    virtual ~WindowScripts() = default;
    virtual void DoString(const std::string& script) = 0;
};

// The GUI manager's layers.
class WindowLayers {
public:
    virtual ~WindowLayers() = default;
    // Hands the message to the widget of the layer; false when either is not
    // there.
    virtual bool SendToWidget(const std::string& layer, const std::string& widget, const Message& message) = 0;
};

struct MainWindowLinks {
    WindowApplication* application = nullptr;
    WindowSound* sound = nullptr;
    WindowDevice* device = nullptr;
    WindowGameState* gameState = nullptr;
    WindowScripts* scripts = nullptr;
    WindowLayers* layers = nullptr;
    // Null: the program's input state.
    InputState* input = nullptr;
};

// The window's values that the rest of the program reads.
struct MainWindowValues {
    int windowed = 1; // 1 in a window, 0 full screen
    int desktopWidth = 0;
    int desktopHeight = 0;
    // The back buffer in a window.
    int windowWidth = 800;
    int windowHeight = 600;
    // The last wheel turn, 120 a notch; scrolling widgets read it and set it
    // back to 0.
    int wheelDelta = 0;
    // The rows the title bar takes above the client area.
    int captionHeight = 0;
    // The window was destroyed on purpose (the application's close).
    bool windowDestroyed = false;
};

MainWindowValues& GetMainWindowValues();

// Where the client area of the 800x600 window lies on a desktop: centred,
// except on a desktop exactly 800 wide, where it covers the top-left corner
// and the title bar lies above the screen.
void WindowedClientPosition(int desktopWidth, int desktopHeight, int& x, int& y);

class MainWindow {
public:
    static constexpr const char* kTitle = "Aquenor: Sunderhall";
    static constexpr int kLogicalWidth = 800;
    static constexpr int kLogicalHeight = 600;

    // windowed: 1 in a window, 0 full screen. A desktop smaller than
    // 800x600 takes full screen whatever is asked.
    MainWindow(std::unique_ptr<Platform::Window> window, const MainWindowLinks& links, int windowed);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The window and the device exist.
    bool IsCreated() const { return m_created; }

    void SetWindowed(int windowed);
    void DropFocus();
    void TakeFocus();
    // Destroys the window; its procedure is told first.
    void Destroy();

    // The next message: waits for one when asked, else false when none is
    // waiting.
    bool TakeMessage(bool wait, Platform::WindowMessage& message);
    // Hands a message to the window procedure. While the start script runs
    // on its thread, what would touch the engine (input, activation, close)
    // is held back until DispatchHeldBack; Alt+Enter reaches the procedure,
    // which ignores it then.
    void Dispatch(const Platform::WindowMessage& message);
    void DispatchHeldBack();

    Platform::Window& GetNativeWindow() { return *m_window; }
    const MainWindowLinks& GetLinks() const { return m_links; }

private:
    friend void MainWindowProc(MainWindow& window, const Platform::WindowMessage& message);

    void PlaceWindowed();
    void OnMouseMove(int x, int y);
    void ReleaseOutputs();

    std::unique_ptr<Platform::Window> m_window;
    MainWindowLinks m_links;
    bool m_created = false;
    // The sound output and the device were released since the window was
    // created.
    bool m_released = false;
    std::vector<Platform::WindowMessage> m_heldBack;
};

// The window procedure.
void MainWindowProc(MainWindow& window, const Platform::WindowMessage& message);
