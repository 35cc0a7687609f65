#include "platform/preview_window.h"

#include <SDL.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <unistd.h>
#include <vector>

// The host is a window of another program, so its life is watched through Xlib
// on a connection of our own (SDL neither validates a foreign window id nor
// listens to its events), while SDL converts, stretches and presents the pixels.

namespace Platform {
namespace {

// X errors arrive asynchronously and, by default, end the process with code 1.
// They are recorded instead, and every step that can fail checks the record.
bool g_xError = false;

int RecordXError(Display*, XErrorEvent*)
{
    g_xError = true;
    return 0;
}

int LeaveQuietly(Display*)
{
    // The display went away: there is nothing left to show, and Xlib would
    // otherwise end the process with a failure code.
    std::fflush(nullptr);
    _exit(0);
}

// True when everything sent on `display` so far has been accepted.
bool Synced(Display* display)
{
    XSync(display, False);
    return !g_xError;
}

class PreviewSession {
public:
    PreviewSession(Display* display, Window host)
        : m_display(display)
        , m_host(host)
    {
    }

    ~PreviewSession()
    {
        if (m_picture) {
            SDL_FreeSurface(m_picture);
        }
        if (m_window) {
            SDL_DestroyWindow(m_window);
        }
        if (m_sdlStarted) {
            SDL_Quit();
        }
    }

    PreviewSession(const PreviewSession&) = delete;
    PreviewSession& operator=(const PreviewSession&) = delete;

    bool Create(const RgbPicture& picture, const std::string& windowClass)
    {
        XWindowAttributes host;
        if (!XGetWindowAttributes(m_display, m_host, &host) || !Synced(m_display)) {
            return false;
        }
        const int screen = DefaultScreen(m_display);
        m_child = XCreateSimpleWindow(m_display, m_host, 0, 0, static_cast<unsigned>(host.width),
            static_cast<unsigned>(host.height), 0, BlackPixel(m_display, screen), WhitePixel(m_display, screen));
        if (!m_child || !Synced(m_display)) {
            return false;
        }
        std::vector<char> className(windowClass.begin(), windowClass.end());
        className.push_back('\0');
        XClassHint hint;
        hint.res_name = className.data();
        hint.res_class = className.data();
        XSetClassHint(m_display, m_child, &hint);
        XSelectInput(m_display, m_child, ExposureMask | StructureNotifyMask);
        XMapWindow(m_display, m_child);
        if (!Synced(m_display)) {
            return false;
        }

        // The host's id names an X11 window whatever driver the environment asks for.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // A plain framebuffer: a foreign window's visual need not suit OpenGL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            return false;
        }
        m_sdlStarted = true;
        m_window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(m_child)));
        if (!m_window) {
            return false;
        }
        m_picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(picture.pixels), picture.width,
            picture.height, 24, picture.width * 3, SDL_PIXELFORMAT_RGB24);
        return m_picture != nullptr && !g_xError;
    }

    // The message loop: it ends when the child is destroyed or a paint fails.
    void Run()
    {
        for (;;) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (!PreviewWndProc(event)) {
                return;
            }
        }
    }

private:
    // False when the preview must end.
    bool PreviewWndProc(const XEvent& event)
    {
        if (event.type == DestroyNotify && event.xdestroywindow.window == m_child) {
            return false;
        }
        if (event.type == Expose && event.xexpose.window == m_child && event.xexpose.count == 0) {
            return Paint();
        }
        return true;
    }

    bool Paint()
    {
        g_xError = false;
        XWindowAttributes host;
        if (!XGetWindowAttributes(m_display, m_host, &host) || !Synced(m_display)) {
            return false;
        }
        if (host.width <= 0 || host.height <= 0) {
            return false;
        }
        SDL_Surface* surface = SDL_GetWindowSurface(m_window);
        if (!surface) {
            return false;
        }
        SDL_Rect target = {0, 0, host.width, host.height};
        if (SDL_BlitScaled(m_picture, nullptr, surface, &target) != 0) {
            return false;
        }
        // SDL reports a refused image through the shared error handler.
        return SDL_UpdateWindowSurface(m_window) == 0 && !g_xError;
    }

    Display* m_display;
    Window m_host;
    Window m_child = 0;
    bool m_sdlStarted = false;
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_picture = nullptr;
};

} // namespace

void ShowPreview(uint32_t host, const RgbPicture& picture, const std::string& windowClass)
{
    if (!picture.pixels || picture.width <= 0 || picture.height <= 0) {
        return;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return;
    }
    g_xError = false;
    XErrorHandler oldHandler = XSetErrorHandler(RecordXError);
    XIOErrorHandler oldIoHandler = XSetIOErrorHandler(LeaveQuietly);
    {
        PreviewSession session(display, static_cast<Window>(host));
        if (session.Create(picture, windowClass)) {
            session.Run();
        }
    }
    XCloseDisplay(display);
    XSetIOErrorHandler(oldIoHandler);
    XSetErrorHandler(oldHandler);
}

} // namespace Platform
