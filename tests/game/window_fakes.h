/*
 * Fakes for everything the main window acts on: the native window, sound, device, application,
 * game state, scripts, layers and an input target. Most fakes append text lines to one Journal
 * held by reference, so a test can check the order of calls across different fakes. Public fields
 * let a test choose answers, such as failOpen, failCreate, hasOptions or the desktop size, and
 * read back what the window set. FakeWindowWorld builds one of each on a shared journal and points
 * its InputState at the recording target. Links() hands out pointers into that world, so the world
 * must outlive whatever uses them.
 */
#pragma once

// Stand-ins for what the main window acts on. Every call is written to one
// shared journal, so that tests can check both what happened and in which
// order.

#include "game/input_state.h"
#include "game/main_window.h"

#include <deque>
#include <string>
#include <vector>

using Journal = std::vector<std::string>;

// Formats a point as "x,y"; for example, Point(3, 4) gives "3,4".
inline std::string PointText(const Point& p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

class FakeNativeWindow : public Platform::Window {
public:
    // Desktop sizes default to 1280 by 1024. The journal is held by reference and must outlive the
    // window.
    explicit FakeNativeWindow(Journal& journal, int desktopWidth = 1280, int desktopHeight = 1024)
        : m_journal(journal)
        , desktopWidth(desktopWidth)
        , desktopHeight(desktopHeight)
    {
    }

    bool GetDesktopSize(int& width, int& height) override
    {
        width = desktopWidth;
        height = desktopHeight;
        return true;
    }
    bool Open(const std::string& title, int width, int height, bool full, std::string& error) override
    {
        // The attempt is journaled before failOpen is checked, so a refused open still shows in
        // the journal. On failure the title, open flag and size stay as they were.
        m_journal.push_back("window open " + std::string(full ? "full" : "windowed"));
        if (failOpen) {
            error = "refused";
            return false;
        }
        this->title = title;
        open = true;
        fullScreen = full;
        clientWidth = width;
        clientHeight = height;
        return true;
    }
    bool IsOpen() const override { return open; }
    Platform::GfxWindow* GetGfxWindow() override { return nullptr; }
    void Close() override
    {
        m_journal.push_back("window close");
        open = false;
    }
    void SetFullScreen(bool full) override { fullScreen = full; }
    bool IsFullScreen() const override { return fullScreen; }
    void SetClientSize(int width, int height) override
    {
        clientWidth = width;
        clientHeight = height;
    }
    void SetClientPosition(int x, int y) override
    {
        clientX = x;
        clientY = y;
    }
    // The rectangle is the client position plus the client size. With the default position (-1,
    // -1) and an 800 by 600 size, it is {-1, -1, 799, 599}.
    void GetClientRect(Platform::ScreenRect& rect) override
    {
        rect = { clientX, clientY, clientX + clientWidth, clientY + clientHeight };
    }
    // In full screen the caption height is 0; otherwise it is captionHeight, 23 by default.
    int GetCaptionHeight() override { return fullScreen ? 0 : captionHeight; }
    // No border is modelled, so the frame is the client rectangle.
    void GetFrameRect(Platform::ScreenRect& rect) override { GetClientRect(rect); }
    void BringToFront() override { ++broughtToFront; }
    void SetKeyboardDropped(bool dropped) override { keyboardDropped = dropped; }
    // Messages come out of queued in the order they were pushed. An empty queue gives false.
    bool PeekMessage(Platform::WindowMessage& message) override
    {
        if (queued.empty()) {
            return false;
        }
        message = queued.front();
        queued.pop_front();
        return true;
    }
    // Never blocks: an empty queue returns false instead of waiting.
    bool WaitMessage(Platform::WindowMessage& message) override { return PeekMessage(message); }
    void GetPointerPosition(int& x, int& y) override
    {
        x = pointerX;
        y = pointerY;
    }
    void WarpPointer(int x, int y) override
    {
        // The pointer also moves, so GetPointerPosition reports where it was warped.
        m_journal.push_back("warp " + std::to_string(x) + "," + std::to_string(y));
        pointerX = x;
        pointerY = y;
    }
    void SetFullScreenPointerHeight(int height) override { pointerHeight = height; }
    // By default a full screen switches the display to the desktop's size,
    // and the pointer counts the desktop's pixels.
    void GetPointerArea(int& width, int& height) override
    {
        width = clientWidth;
        height = clientHeight;
        if (fullScreen) {
            // For example, a windowed 800 by 600 client gives 800 by 600. Full screen with
            // pointerAreaWidth 0 gives the desktop's 1280 by 1024. Full screen with
            // pointerAreaWidth 1000 and a pointer height of 600 gives 1000 by 600. The height uses
            // pointerHeight only when pointerAreaWidth is nonzero.
            width = pointerAreaWidth != 0 ? pointerAreaWidth : desktopWidth;
            height = pointerAreaWidth != 0 ? pointerHeight : desktopHeight;
        }
    }
    void ShowSystemCursor(bool) override {}
    void SetSystemCursor(Platform::SystemCursor) override {}

    Journal& m_journal;
    int desktopWidth;
    int desktopHeight;
    bool failOpen = false;
    std::string title;
    bool open = false;
    bool fullScreen = false;
    // Stays at -1 until SetClientPosition is called, which shows that the window was never
    // positioned.
    int clientX = -1;
    int clientY = -1;
    int clientWidth = 0;
    int clientHeight = 0;
    int captionHeight = 23;
    int broughtToFront = 0;
    bool keyboardDropped = false;
    int pointerX = 0;
    int pointerY = 0;
    // What the window was asked to count the full-screen pointer in, and the
    // full screen's width in those points (0: pixels, the desktop's size).
    int pointerHeight = 0;
    int pointerAreaWidth = 0;
    // Tests push window messages here for PeekMessage and WaitMessage to hand out.
    std::deque<Platform::WindowMessage> queued;
};

class FakeSound : public WindowSound {
public:
    explicit FakeSound(Journal& journal) : m_journal(journal) {}
    void Init(void*) override { m_journal.push_back("sound init"); }
    void Release() override { m_journal.push_back("sound release"); }
    void Pause() override { m_journal.push_back("sound pause"); }
    void Resume() override { m_journal.push_back("sound resume"); }

private:
    Journal& m_journal;
};

class FakeDevice : public WindowDevice {
public:
    explicit FakeDevice(Journal& journal) : m_journal(journal) {}
    bool Create(Platform::Window&, int windowed) override
    {
        // The windowed argument is journaled as a number, for example "device create 1". Creation
        // fails only when failCreate is set.
        m_journal.push_back("device create " + std::to_string(windowed));
        return !failCreate;
    }
    void Reset(int windowed) override { m_journal.push_back("device reset " + std::to_string(windowed)); }
    void Restore() override { m_journal.push_back("device restore"); }
    void Release() override { m_journal.push_back("device release"); }
    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }
    // True when the ratio is wider than 4:3. For 800 by 600, 2400 > 2400 is false; for 1280 by
    // 720, 3840 > 2880 is true.
    bool IsWidescreen() const override { return width * 3 > height * 4; }

    bool failCreate = false;
    int width = 800;
    int height = 600;

private:
    Journal& m_journal;
};

class FakeApplication : public WindowApplication {
public:
    explicit FakeApplication(Journal& journal) : m_journal(journal) {}
    bool IsFullScreen() const override { return fullScreen; }
    void SetFullScreen(bool full) override { fullScreen = full; }
    bool IsCustomCursorShown() const override { return customCursorShown; }
    void SetCustomCursorShown(bool shown) override { customCursorShown = shown; }
    bool IsSplashLoopRunning() const override { return splashLoopRunning; }
    bool IsStartScriptRunning() const override { return startScriptRunning; }
    bool IsWorkerRunning() const override { return workerRunning; }
    void StopRunning() override
    {
        m_journal.push_back("stop running");
        running = false;
        // Stopping also ends the splash loop, so both flags read false afterwards.
        splashLoopRunning = false;
    }
    void SetInactive(bool value) override
    {
        m_journal.push_back(value ? "inactive" : "active");
        inactive = value;
    }
    std::string GetKeyScript(int code) const override
    {
        // Codes 0 to 90 index the 91 keyScripts entries. Any other code gives an empty string.
        return code >= 0 && code <= 90 ? keyScripts[code] : std::string();
    }

    bool fullScreen = false;
    bool customCursorShown = false;
    bool splashLoopRunning = false;
    bool startScriptRunning = false;
    bool workerRunning = false;
    bool running = true;
    bool inactive = false;
    std::string keyScripts[91];

private:
    Journal& m_journal;
};

class FakeGameState : public WindowGameState {
public:
    bool IsDebugMode() const override { return debug; }
    void SetFullScreenOption(bool full) override { fullScreenOption = full ? 1 : 0; }

    bool debug = false;
    // The value becomes 0 or 1 only once SetFullScreenOption is called.
    int fullScreenOption = -1; // -1: never set
};

class FakeScripts : public WindowScripts {
public:
    explicit FakeScripts(Journal& journal) : m_journal(journal) {}
    void DoString(const std::string& script) override { m_journal.push_back("lua " + script); }

private:
    Journal& m_journal;
};

class FakeLayers : public WindowLayers {
public:
    explicit FakeLayers(Journal& journal) : m_journal(journal) {}
    bool SendToWidget(const std::string& layer, const std::string& widget, const Message& message) override
    {
        m_journal.push_back(
            "to " + layer + "." + widget + ": " + message.getPublisher() + " " + message.getData());
        // Each send is journaled as "to layer.widget: publisher data". The result is hasOptions
        // whatever the target, so a test can make every send fail.
        return hasOptions;
    }

    bool hasOptions = true;

private:
    Journal& m_journal;
};

class RecordingTarget : public InputTarget {
public:
    explicit RecordingTarget(Journal& journal) : m_journal(journal) {}
    void OnKey(int code) override { m_journal.push_back("key " + std::to_string(code)); }
    void OnMouseDown(const Point& p) override { m_journal.push_back("down " + PointText(p)); }
    void OnMouseUp(const Point& p) override { m_journal.push_back("up " + PointText(p)); }
    void OnDoubleClick(const Point& p) override { m_journal.push_back("double " + PointText(p)); }
    void OnMouseMove(const Point& p) override { m_journal.push_back("move " + PointText(p)); }

private:
    Journal& m_journal;
};

// Everything the window acts on, faked, with the input going to a recording
// target through an input state of its own.
struct FakeWindowWorld {
    // Members are initialised in declaration order, so the journal exists before the fakes below
    // take references to it.
    Journal journal;
    FakeSound sound { journal };
    FakeDevice device { journal };
    FakeApplication application { journal };
    FakeGameState gameState;
    FakeScripts scripts { journal };
    FakeLayers layers { journal };
    RecordingTarget target { journal };
    InputState input;

    // With the target set, input that goes through the InputState ends up in the journal.
    FakeWindowWorld() { input.SetTarget(&target); }

    MainWindowLinks Links()
    {
        // Every pointer refers into this world, so the links are valid only while the world lives.
        MainWindowLinks links;
        links.application = &application;
        links.sound = &sound;
        links.device = &device;
        links.gameState = &gameState;
        links.scripts = &scripts;
        links.layers = &layers;
        links.input = &input;
        return links;
    }
};
