#include "platform/video_system.h"

#include <SDL.h>

namespace Platform {

bool StartVideo()
{
    const bool wasRunning = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    if (!wasRunning) {
        // Without OpenGL the windows that need it fail when they are made;
        // the video system itself still works.
        SDL_GL_LoadLibrary(nullptr);
    }
    return true;
}

void StopVideo()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace Platform
