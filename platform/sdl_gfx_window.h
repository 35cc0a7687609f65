#pragma once

// What the OpenGL device needs of a window: the SDL window itself, and the
// size of the desktop it is on. Shared by the platform files that make windows
// and the device; nothing outside platform/ includes it.

#include <SDL.h>

#include <string>

namespace Platform {

struct GfxWindow {
    SDL_Window* sdl = nullptr;
    // A context already made and checked on this window (by the graphics
    // check), which the window's device takes instead of making its own.
    SDL_GLContext context = nullptr;
};

// The desktop size of the display the window is on (the first display when
// there is no window or it is on none). False, with the sizes untouched, when
// the display cannot tell.
bool DesktopDisplaySize(SDL_Window* window, int& width, int& height);

// The refresh rate of the display the window is on; 60 when the display
// does not tell.
int DisplayRefreshRate(SDL_Window* window);

// Whether the device may still draw on the window: false once the game's
// window is known to have been destroyed from outside, or it is found gone
// at the server now. A driver asked to draw on a window that is gone may
// size its buffers from answers it never got. From any thread.
bool CanDrawOn(SDL_Window* window);

// Whether what the windows show reaches a display: false on SDL's offscreen
// and dummy drivers.
bool IsDisplayShown();

// Makes a centred OpenGL window with what the drawing device needs of it:
// version 2.1, double buffering, a 16-bit depth buffer and 8-bit colours.
// flags: further SDL window flags (full screen, hidden). Null on failure,
// with SDL's error.
SDL_Window* CreateOpenGLWindow(const char* title, int width, int height, Uint32 flags);

// Makes an OpenGL context on the window, current on this thread, and checks
// that the driver offers what the drawing device needs. Null, with the
// reason, when it does not.
SDL_GLContext CreateDeviceContext(SDL_Window* window, std::string& error);

// The hidden window, with its context, that the graphics check made for the
// game window of this title, size and mode; the caller owns both from then
// on and shows the window. Null when the check kept none or kept one for
// another window (which is then destroyed: the caller makes its own).
SDL_Window* TakeCheckedWindow(
    const std::string& title, int width, int height, bool fullScreen, SDL_GLContext& context);

} // namespace Platform
