#pragma once

// What the OpenGL device needs of a window: the SDL window itself, and the
// size of the desktop it is on. Shared by the platform files that make windows
// and the device; nothing outside platform/ includes it.

#include <SDL.h>

namespace Platform {

struct GfxWindow {
    SDL_Window* sdl = nullptr;
};

// The desktop size of the display the window is on (the first display when
// there is no window or it is on none). False, with the sizes untouched, when
// the display cannot tell.
bool DesktopDisplaySize(SDL_Window* window, int& width, int& height);

} // namespace Platform
