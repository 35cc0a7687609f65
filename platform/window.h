#pragma once

// The game's one window on the desktop: a window with a title whose client
// area has a given size, or a full-screen window that covers the desktop; the
// messages of its events (see window_messages.h); the system pointer and its
// two cursors. The engine's window code talks to it through this interface,
// so that tests can put a fake in its place.

#include "platform/window_messages.h"

#include <memory>
#include <string>

namespace Platform {

struct GfxWindow;

enum class SystemCursor { Arrow, Hand };

struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class Window {
public:
    virtual ~Window() = default;

    // The size of the desktop the window is (or will be) shown on. False
    // when there is no display.
    virtual bool GetDesktopSize(int& width, int& height) = 0;

    // Opens and shows the window: a client area of width x height, or full
    // screen over the desktop. On failure the text says why.
    virtual bool Open(const std::string& title, int width, int height, bool fullScreen, std::string& error) = 0;
    virtual bool IsOpen() const = 0;
    // Closes the window; the messages still queued for it are dropped. The
    // drawing device on it must be released first.
    virtual void Close() = 0;
    // What the OpenGL device draws into (CreateGLDevice in gfx_device.h);
    // null while the window is not open.
    virtual GfxWindow* GetGfxWindow() = 0;

    virtual void SetFullScreen(bool fullScreen) = 0;
    virtual bool IsFullScreen() const = 0;
    virtual void SetClientSize(int width, int height) = 0;
    // Places the top-left corner of the client area, in desktop pixels.
    virtual void SetClientPosition(int x, int y) = 0;
    virtual void GetClientRect(ScreenRect& rect) = 0;
    // The rows the title bar and the upper border take above the client
    // area; 0 in full screen or without a window manager.
    virtual int GetCaptionHeight() = 0;
    // The window's rectangle with its borders, in desktop pixels.
    virtual void GetFrameRect(ScreenRect& rect) = 0;

    // Shows the window normal sized, raises it above the others and gives it
    // the keyboard.
    virtual void BringToFront() = 0;
    // While dropped, the keyboard reaches the window no more (its key and
    // text messages are not made).
    virtual void SetKeyboardDropped(bool dropped) = 0;

    // The next message, or false when none is waiting.
    virtual bool PeekMessage(WindowMessage& message) = 0;
    // Waits for the next message.
    virtual bool WaitMessage(WindowMessage& message) = 0;

    // The pointer in desktop pixels.
    virtual void GetPointerPosition(int& x, int& y) = 0;
    // Moves the pointer to a point of the client area.
    virtual void WarpPointer(int x, int y) = 0;
    // A full-screen window keeps the desktop's display mode, yet the game
    // thinks of a full screen as a display the height of its own screen.
    // With a height set, the pointer of a full-screen window counts in
    // points of a display that high (the window's pixels scaled by height /
    // window height, as wide as the window in proportion): its positions in
    // messages, GetPointerPosition and WarpPointer. 0, the start: pixels.
    virtual void SetFullScreenPointerHeight(int height) = 0;
    // The client area in the pointer's units.
    virtual void GetPointerArea(int& width, int& height) = 0;
    virtual void ShowSystemCursor(bool show) = 0;
    // A cursor the system cannot give is not an error: the pointer keeps
    // the one it has.
    virtual void SetSystemCursor(SystemCursor cursor) = 0;
};

// The window over SDL. It may be made before the video system is started;
// the video system starts with the first question that needs it.
std::unique_ptr<Window> CreateSdlWindow();

// What the program does when the connection to its window's display is
// lost (the X server ended, or the connection was cut from outside). It is
// called on the thread whose call found the loss out, from inside the
// window system's library, which cannot go on with that call: it must not
// return, and may not touch the display or end the process in a way that
// destroys objects still in use (exit() would). Without one, the library's
// own handling stands. Setting one ignores SIGPIPE for the process from
// then on, so that a loss found by a write reaches it too.
using DisplayLostHandler = void (*)();
void SetDisplayLostHandler(DisplayLostHandler handler);

// Asks the window to come to the front from any thread: the request reaches
// the window through its message queue, and does nothing when no window is
// open.
void PostBringToFrontRequest();

} // namespace Platform
