#pragma once

// What the OpenGL device needs of a window: the SDL window itself. Shared by
// the platform files that make windows and the device; nothing outside
// platform/ includes it.

#include <SDL.h>

namespace Platform {

struct GfxWindow {
    SDL_Window* sdl = nullptr;
};

} // namespace Platform
