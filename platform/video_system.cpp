#include "platform/video_system.h"

#include "platform/sdl_gfx_window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace Platform {

namespace {

bool HoldVideoForTheProcess(std::string& error)
{
    static bool held = false;
    if (held) {
        return true;
    }
    // The press that gives a window the keyboard is the player's press too.
    // Left to itself the video system drops every press that comes within a
    // few milliseconds of its window getting the keyboard, and its release
    // with it: a window manager that focuses on a click puts the two right
    // together, and a loaded machine can put a late focus next to any press.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SIGTERM and SIGINT are the program's to handle (end_requests.h), with
    // SIGHUP: the video system's own handlers would take the first two only.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        error = std::string("no OpenGL: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    held = true;
    return true;
}

} // namespace

bool StartVideo(std::string& error)
{
    if (!HoldVideoForTheProcess(error)) {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    return true;
}

void StopVideo()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool IsVideoStarted()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

std::string MissingDisplay()
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && *asked != '\0') {
        return std::string();
    }
    std::string error;
    if (!StartVideo(error)) {
        return std::string();
    }
    const bool unseen = SDL_GetCurrentVideoDriver() != nullptr && !IsDisplayShown();
    StopVideo();
    if (!unseen) {
        return std::string();
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string need = ": the game needs an X11 or Wayland desktop to show its window";
    if (x11 != nullptr && *x11 != '\0') {
        return std::string("The X11 display \"") + x11 + "\" cannot be opened" + need;
    }
    if (wayland != nullptr && *wayland != '\0') {
        return std::string("The Wayland display \"") + wayland + "\" cannot be opened" + need;
    }
    return "No display: neither DISPLAY nor WAYLAND_DISPLAY is set" + need;
}

bool DesktopDisplaySize(SDL_Window* window, int& width, int& height)
{
    const int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
        return false;
    }
    width = mode.w;
    height = mode.h;
    return true;
}

int DisplayRefreshRate(SDL_Window* window)
{
    constexpr int kUnknownRate = 60;
    const int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0 || mode.refresh_rate <= 0) {
        return kUnknownRate;
    }
    return mode.refresh_rate;
}

bool IsDisplayShown()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

SDL_Window* CreateOpenGLWindow(const char* title, int width, int height, Uint32 flags)
{
    // The window's pixel format is chosen from these when it is made.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    return SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | flags);
}

} // namespace Platform
