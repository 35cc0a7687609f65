// The game window over SDL2: an OpenGL window, windowed or full screen over
// the desktop, whose events become window messages.
#include "platform/window.h"
#include "platform/window_keep.h"

#include "platform/end_requests.h"

#include "platform/sdl_gfx_window.h"
#include "platform/video_system.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <deque>
#include <string>

#include <unistd.h>

namespace Platform {

namespace {

constexpr Uint32 kFrameWaitMs = 500;
// How long a wait for messages goes before it looks for a request to end.
constexpr int kEndRequestCheckMs = 100;

// Whether a window manager runs on the window's X display: one that follows
// the conventions owns the selection WM_S<screen> or names its window on the
// root. Elsewhere than on X it is taken to run.
bool WindowManagerRuns(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    Display* display = info.info.x11.display;
    const int screen = DefaultScreen(display);
    const std::string selection = "WM_S" + std::to_string(screen);
    const Atom selectionAtom = XInternAtom(display, selection.c_str(), False);
    if (selectionAtom != None && XGetSelectionOwner(display, selectionAtom) != None) {
        return true;
    }
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, RootWindow(display, screen), check, 0, 1, False, XA_WINDOW,
        &type, &format, &count, &after, &data);
    if (data != nullptr) {
        XFree(data);
    }
    return status == Success && type == XA_WINDOW && count == 1;
}

// The X window of the game, which something outside the program may
// destroy (a window manager's "destroy", a tool): every later request on it
// is then an X error, and Xlib's own handler ends the process at the first
// one, before the game has saved anything. Errors about this window, and
// any about a window or drawable that no longer exists (the frame a window
// manager put around it goes with it), are noted here instead, and the
// window is then looked at from outside the handler, which may send no
// request of its own. Once it is known to be gone, every error is let pass:
// the game is ending. Other errors go where they went before.
struct WatchedWindow {
    Display* display = nullptr;
    ::Window window = 0;
    SDL_Window* sdl = nullptr;
    XErrorHandler previous = nullptr;
    XIOErrorHandler previousIo = nullptr;
};
WatchedWindow g_watched;
// Set by the handler; read and cleared on the thread that pumps the events.
std::atomic<bool> g_watchedWindowErred { false };
std::atomic<bool> g_watchedWindowGone { false };

int NoteWatchedWindowError(Display* display, XErrorEvent* error)
{
    if (g_watchedWindowGone.load()) {
        return 0;
    }
    if (g_watched.window != 0
        && (error->resourceid == g_watched.window || error->error_code == BadWindow
            || error->error_code == BadDrawable)) {
        g_watchedWindowErred = true;
        return 0;
    }
    return g_watched.previous != nullptr ? g_watched.previous(display, error) : 0;
}

bool g_probeFailed = false;

int NoteProbeError(Display*, XErrorEvent*)
{
    g_probeFailed = true;
    return 0;
}

// The connection to the display of the watched window is gone (the X server
// ended, or a tool such as xkill cut it): Xlib cannot go on with the call
// that found it out, and its own handler would end the process from inside
// it, destroying objects the program still uses. The program's handler
// ends it instead, without touching the display again.
DisplayLostHandler g_displayLostHandler = nullptr;

int OnDisplayIOError(Display* display)
{
    if (display == g_watched.display && g_displayLostHandler != nullptr) {
        g_displayLostHandler();
        // The handler does not return; should it, the process still must
        // not go back into Xlib.
        _exit(1);
    }
    return g_watched.previousIo != nullptr ? g_watched.previousIo(display) : 0;
}

// Whether the watched window still exists on its display.
bool WatchedWindowExists()
{
    g_probeFailed = false;
    const XErrorHandler before = XSetErrorHandler(NoteProbeError);
    XWindowAttributes attributes;
    const Status got = XGetWindowAttributes(g_watched.display, g_watched.window, &attributes);
    XSync(g_watched.display, False);
    XSetErrorHandler(before);
    return got != 0 && !g_probeFailed;
}

void WatchWindow(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    g_watched.display = info.info.x11.display;
    g_watched.window = info.info.x11.window;
    g_watched.sdl = window;
    g_watchedWindowErred = false;
    g_watchedWindowGone = false;
    // Installed again where something else put its own in their place since.
    const XErrorHandler previous = XSetErrorHandler(NoteWatchedWindowError);
    if (previous != NoteWatchedWindowError) {
        g_watched.previous = previous;
    }
    const XIOErrorHandler previousIo = XSetIOErrorHandler(OnDisplayIOError);
    if (previousIo != OnDisplayIOError) {
        g_watched.previousIo = previousIo;
    }
    // The window's own end comes as an X event too, which wakes a program
    // that waits for events while it is inactive.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

// SDL hides a shown window before it destroys it, and then waits for the
// window system to say it is unmapped. A window destroyed from outside was
// unmapped with it, but unless SDL has read that already its wait would
// never end: the events are read now, and if SDL still counts the window as
// shown, the notice it waits for is put in front of it.
void LetSdlForgetDestroyedWindow(SDL_Window* window)
{
    if (!g_watchedWindowGone.load() || g_watched.display == nullptr) {
        return;
    }
    SDL_PumpEvents();
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) == 0) {
        return;
    }
    XEvent unmapped {};
    unmapped.type = UnmapNotify;
    unmapped.xunmap.display = g_watched.display;
    unmapped.xunmap.event = g_watched.window;
    unmapped.xunmap.window = g_watched.window;
    XPutBackEvent(g_watched.display, &unmapped);
}

// The errors that closing a destroyed window still brings come after this:
// the window stays noted as gone until another is watched.
void StopWatchingWindow()
{
    if (!g_watchedWindowGone.load()) {
        g_watched.window = 0;
    }
    g_watched.sdl = nullptr;
    g_watchedWindowErred = false;
}

// Whether the watched window has been destroyed from outside since the last
// call: said once.
bool WatchedWindowDestroyed(const SDL_Event* event)
{
    if (g_watched.window == 0 || g_watchedWindowGone.load()) {
        return false;
    }
    bool gone = false;
    if (event != nullptr && event->type == SDL_SYSWMEVENT && event->syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event->syswm.msg->msg.x11.event;
        gone = x.type == DestroyNotify && x.xdestroywindow.window == g_watched.window;
    }
    if (!gone && g_watchedWindowErred.exchange(false)) {
        gone = !WatchedWindowExists();
    }
    if (gone) {
        g_watchedWindowGone = true;
    }
    return gone;
}

// The event type of a request to come to the front; 0 until a window has
// registered it. Read by the thread that posts the request.
std::atomic<uint32_t> g_bringToFrontEvent { 0 };

unsigned ModifiersOf(Uint16 mod)
{
    unsigned modifiers = 0;
    if (mod & KMOD_SHIFT) {
        modifiers |= Modifier::Shift;
    }
    if (mod & KMOD_CTRL) {
        modifiers |= Modifier::Control;
    }
    if (mod & KMOD_ALT) {
        modifiers |= Modifier::Alt;
    }
    return modifiers;
}

WindowEvent DestroyedEvent()
{
    WindowEvent event;
    event.type = WindowEvent::Destroyed;
    return event;
}

WindowEvent CopyEvent(const SDL_Event& sdl)
{
    WindowEvent event;
    switch (sdl.type) {
    case SDL_QUIT:
        event.type = WindowEvent::Quit;
        break;
    case SDL_WINDOWEVENT:
        switch (sdl.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            event.type = WindowEvent::CloseRequested;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            event.type = WindowEvent::FocusGained;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            event.type = WindowEvent::FocusLost;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            event.type = WindowEvent::Minimised;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        // A minimised window that is shown again may come back without a
        // word of being restored.
        case SDL_WINDOWEVENT_SHOWN:
            event.type = WindowEvent::Restored;
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event.type = sdl.type == SDL_KEYDOWN ? WindowEvent::KeyDown : WindowEvent::KeyUp;
        event.keycode = sdl.key.keysym.sym;
        event.modifiers = ModifiersOf(sdl.key.keysym.mod);
        break;
    case SDL_TEXTINPUT:
        event.type = WindowEvent::Text;
        event.text = sdl.text.text;
        event.modifiers = ModifiersOf(static_cast<Uint16>(SDL_GetModState()));
        break;
    case SDL_MOUSEMOTION:
        event.type = WindowEvent::MouseMotion;
        event.x = sdl.motion.x;
        event.y = sdl.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        event.type = sdl.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::ButtonDown : WindowEvent::ButtonUp;
        event.button = sdl.button.button == SDL_BUTTON_LEFT ? WindowEvent::Left
            : sdl.button.button == SDL_BUTTON_RIGHT         ? WindowEvent::Right
                                                            : WindowEvent::Middle;
        event.clicks = sdl.button.clicks;
        event.x = sdl.button.x;
        event.y = sdl.button.y;
        break;
    case SDL_MOUSEWHEEL:
        event.type = WindowEvent::Wheel;
        event.wheelY = sdl.wheel.y;
        event.flipped = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED;
        break;
    default:
        break;
    }
    return event;
}

class SdlWindow : public Window {
public:
    ~SdlWindow() override
    {
        Close();
        for (SDL_Cursor* cursor : m_cursors) {
            if (cursor != nullptr) {
                SDL_FreeCursor(cursor);
            }
        }
        if (m_videoStarted) {
            StopVideo();
        }
    }

    bool GetDesktopSize(int& width, int& height) override
    {
        std::string error;
        return EnsureVideo(error) && DesktopDisplaySize(m_window, width, height);
    }

    bool Open(const std::string& title, int width, int height, bool fullScreen, std::string& error) override
    {
        if (m_window != nullptr) {
            return true;
        }
        if (!EnsureVideo(error)) {
            return false;
        }
        // The graphics check may have made this very window, hidden, with
        // its device's context: shown now, it is what a new one would be.
        SDL_GLContext checkedContext = nullptr;
        m_window = TakeCheckedWindow(title, width, height, fullScreen, checkedContext);
        if (m_window != nullptr) {
            SDL_ShowWindow(m_window);
        } else {
            m_window = CreateOpenGLWindow(
                title.c_str(), width, height, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        if (m_window == nullptr) {
            error = std::string("no window: ") + SDL_GetError();
            return false;
        }
        m_id = SDL_GetWindowID(m_window);
        WatchWindow(m_window);
        m_frameWaited = false;
        m_gfx.sdl = m_window;
        m_gfx.context = checkedContext;
        m_translator = EventTranslator();
        m_pending.clear();
        if (g_bringToFrontEvent.load() == 0) {
            const Uint32 type = SDL_RegisterEvents(1);
            if (type != static_cast<Uint32>(-1)) {
                g_bringToFrontEvent.store(type);
            }
        }
        return true;
    }

    bool IsOpen() const override { return m_window != nullptr; }

    GfxWindow* GetGfxWindow() override { return m_window != nullptr ? &m_gfx : nullptr; }

    void Close() override
    {
        if (m_window == nullptr) {
            return;
        }
        // A checked context that no device took.
        if (m_gfx.context != nullptr) {
            SDL_GL_DeleteContext(m_gfx.context);
            m_gfx.context = nullptr;
        }
        LetSdlForgetDestroyedWindow(m_window);
        SDL_DestroyWindow(m_window);
        StopWatchingWindow();
        m_window = nullptr;
        m_gfx.sdl = nullptr;
        m_id = 0;
        m_pending.clear();
    }

    void SetFullScreen(bool fullScreen) override
    {
        if (m_window != nullptr) {
            if (!fullScreen && IsFullScreen()) {
                m_frameWaited = false;
            }
            SDL_SetWindowFullscreen(m_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
    }

    bool IsFullScreen() const override
    {
        return m_window != nullptr && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
    }

    void SetClientSize(int width, int height) override
    {
        if (m_window != nullptr) {
            SDL_SetWindowSize(m_window, width, height);
        }
    }

    void SetClientPosition(int x, int y) override
    {
        if (m_window != nullptr) {
            // The position is that of the client area only once the frame's
            // size is known.
            WaitForFrame();
            SDL_SetWindowPosition(m_window, x, y);
        }
    }

    void GetClientRect(ScreenRect& rect) override
    {
        rect = ScreenRect();
        if (m_window == nullptr) {
            return;
        }
        int width = 0;
        int height = 0;
        SDL_GetWindowPosition(m_window, &rect.left, &rect.top);
        SDL_GetWindowSize(m_window, &width, &height);
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
    }

    int GetCaptionHeight() override
    {
        WaitForFrame();
        int top = 0;
        if (m_window == nullptr || SDL_GetWindowBordersSize(m_window, &top, nullptr, nullptr, nullptr) != 0) {
            return 0;
        }
        return top;
    }

    void GetFrameRect(ScreenRect& rect) override
    {
        GetClientRect(rect);
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
        if (m_window != nullptr && SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) == 0) {
            rect.left -= left;
            rect.top -= top;
            rect.right += right;
            rect.bottom += bottom;
        }
    }

    void BringToFront() override
    {
        if (m_window == nullptr) {
            return;
        }
        SDL_ShowWindow(m_window);
        SDL_RestoreWindow(m_window);
        SDL_RaiseWindow(m_window);
    }

    void SetKeyboardDropped(bool dropped) override { m_translator.SetKeyboardDropped(dropped); }

    bool PeekMessage(WindowMessage& message) override { return NextMessage(message, false); }
    bool WaitMessage(WindowMessage& message) override { return NextMessage(message, true); }

    void GetPointerPosition(int& x, int& y) override
    {
        x = 0;
        y = 0;
        if (!m_videoStarted) {
            return;
        }
        SDL_GetGlobalMouseState(&x, &y);
        const double scale = PointsPerPixel();
        if (scale != 1.0) {
            // A full-screen window covers its display from the display's
            // corner.
            int left = 0;
            int top = 0;
            SDL_GetWindowPosition(m_window, &left, &top);
            x = left + static_cast<int>((x - left) * scale);
            y = top + static_cast<int>((y - top) * scale);
        }
    }

    void WarpPointer(int x, int y) override
    {
        if (m_window == nullptr) {
            return;
        }
        // The first pixel whose point is the one asked for: the pointer
        // then reads back where it was put.
        const double scale = PointsPerPixel();
        SDL_WarpMouseInWindow(
            m_window, static_cast<int>(std::ceil(x / scale)), static_cast<int>(std::ceil(y / scale)));
    }

    void SetFullScreenPointerHeight(int height) override { m_pointerHeight = height > 0 ? height : 0; }

    void GetPointerArea(int& width, int& height) override
    {
        width = 0;
        height = 0;
        if (m_window == nullptr) {
            return;
        }
        SDL_GetWindowSize(m_window, &width, &height);
        const double scale = PointsPerPixel();
        if (scale != 1.0) {
            width = static_cast<int>(width * scale);
            height = m_pointerHeight;
        }
    }

    void ShowSystemCursor(bool show) override
    {
        if (m_videoStarted) {
            SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
        }
    }

    void SetSystemCursor(SystemCursor cursor) override
    {
        if (!m_videoStarted) {
            return;
        }
        const int index = cursor == SystemCursor::Hand ? 1 : 0;
        if (m_cursors[index] == nullptr) {
            m_cursors[index] = SDL_CreateSystemCursor(index == 1 ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
        }
        if (m_cursors[index] != nullptr) {
            SDL_SetCursor(m_cursors[index]);
        }
    }

private:
    // A window manager frames a new window, or one back from full screen, a
    // moment after it is shown; waits for that moment, a little while at
    // most, once. Without a window manager no frame comes, and nothing is
    // waited for.
    void WaitForFrame()
    {
        if (m_window == nullptr || IsFullScreen() || m_frameWaited) {
            return;
        }
        m_frameWaited = true;
        if (!WindowManagerRuns(m_window)) {
            return;
        }
        const Uint32 start = SDL_GetTicks();
        for (;;) {
            int top = 0;
            int left = 0;
            int bottom = 0;
            int right = 0;
            if (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0) {
                return; // this display has no frames
            }
            if (top > 0 || left > 0 || bottom > 0 || right > 0 || SDL_GetTicks() - start > kFrameWaitMs) {
                return;
            }
            SDL_PumpEvents();
            SDL_Delay(5);
        }
    }

    // Points of the pointer per pixel of the window: 1 unless a full-screen
    // pointer height is set and the window is full screen.
    double PointsPerPixel() const
    {
        if (m_pointerHeight == 0 || !IsFullScreen()) {
            return 1.0;
        }
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(m_window, &width, &height);
        return height > 0 ? static_cast<double>(m_pointerHeight) / height : 1.0;
    }

    bool EnsureVideo(std::string& error)
    {
        if (!m_videoStarted) {
            m_videoStarted = StartVideo(error);
        }
        return m_videoStarted;
    }

    bool NextMessage(WindowMessage& message, bool wait)
    {
        while (m_pending.empty()) {
            std::vector<WindowMessage> messages;
            if (TakeEndRequest()) {
                WindowEvent quit;
                quit.type = WindowEvent::Quit;
                m_translator.Translate(quit, messages);
                m_pending.insert(m_pending.end(), messages.begin(), messages.end());
                continue;
            }
            if (!m_videoStarted) {
                return false;
            }
            SDL_Event sdl;
            if (wait) {
                // A frame left to be shown with the next one would stay off
                // the window while the program waits. Shown first, so that a
                // window it finds destroyed is seen before the wait.
                ShowPendingFrame();
            }
            // A wait is cut in steps: a request to end the program comes
            // from a signal, which wakes nothing.
            const int got = WatchedWindowDestroyed(nullptr) ? -1
                : wait                                      ? SDL_WaitEventTimeout(&sdl, kEndRequestCheckMs)
                                                            : SDL_PollEvent(&sdl);
            if (got == 0) {
                if (wait) {
                    continue;
                }
                return false;
            }
            if (got < 0 || WatchedWindowDestroyed(&sdl)) {
                m_translator.Translate(DestroyedEvent(), messages);
                m_pending.insert(m_pending.end(), messages.begin(), messages.end());
                continue;
            }
            const uint32_t bringToFront = g_bringToFrontEvent.load();
            if (bringToFront != 0 && sdl.type == bringToFront) {
                BringToFront();
                continue;
            }
            if (sdl.type == SDL_WINDOWEVENT && sdl.window.windowID != m_id) {
                continue;
            }
            m_translator.Translate(CopyEvent(sdl), messages);
            const double scale = PointsPerPixel();
            for (WindowMessage& m : messages) {
                if (m.type >= WindowMessage::MouseMove && m.type <= WindowMessage::RightButtonDoubleClick) {
                    m.x = static_cast<int>(m.x * scale);
                    m.y = static_cast<int>(m.y * scale);
                }
            }
            m_pending.insert(m_pending.end(), messages.begin(), messages.end());
        }
        message = m_pending.front();
        m_pending.pop_front();
        return true;
    }

    SDL_Window* m_window = nullptr;
    GfxWindow m_gfx;
    Uint32 m_id = 0;
    // The frame of the window as it is now shown was waited for.
    bool m_frameWaited = false;
    bool m_videoStarted = false;
    // The height of a full-screen display as the pointer counts it; 0:
    // pixels.
    int m_pointerHeight = 0;
    EventTranslator m_translator;
    std::deque<WindowMessage> m_pending;
    SDL_Cursor* m_cursors[2] = { nullptr, nullptr };
};

} // namespace

std::unique_ptr<Window> CreateSdlWindow()
{
    return std::make_unique<SdlWindow>();
}

void SetDisplayLostHandler(DisplayLostHandler handler)
{
    g_displayLostHandler = handler;
    // A request written to a display that is gone raises SIGPIPE, whose
    // default ends the process before Xlib can report the loss: whether the
    // loss is found by a read or by a write depends only on what the program
    // was doing when it came. Ignored, the write fails and the handler runs.
    if (handler != nullptr) {
        struct sigaction ignore { };
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, nullptr);
    }
}

bool CanDrawOn(SDL_Window* window)
{
    if (window == nullptr || window != g_watched.sdl || g_watched.window == 0) {
        return true;
    }
    if (g_watchedWindowGone.load()) {
        return false;
    }
    // Asked at the server: the window may have gone since the messages were
    // last taken, or be going on another thread's watch. An error about it
    // is noted by the watch, and the thread that takes the messages then
    // hears of its end.
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    return XGetGeometry(g_watched.display, g_watched.window, &root, &x, &y, &width, &height, &border, &depth)
        != 0;
}

void PostBringToFrontRequest()
{
    const uint32_t type = g_bringToFrontEvent.load();
    if (type == 0 || SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return;
    }
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    SDL_PushEvent(&event);
}

} // namespace Platform
