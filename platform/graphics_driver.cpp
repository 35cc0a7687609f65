#include "platform/graphics_driver.h"

#include "platform/gfx_device.h"
#include "platform/sdl_gfx_window.h"
#include "platform/video_system.h"

namespace Platform {

GraphicsDriverInfo QueryGraphicsDriver()
{
    GraphicsDriverInfo info;
    if (!StartVideo(info.reason)) {
        return info;
    }
    info.answered = true;
    GfxWindow window;
    window.sdl = CreateOpenGLWindow("", 1, 1, SDL_WINDOW_HIDDEN);
    if (window.sdl == nullptr) {
        info.reason = std::string("no OpenGL window: ") + SDL_GetError();
    } else {
        std::unique_ptr<GfxDevice> device = CreateGLDevice(&window);
        GfxPresentParameters params;
        params.backBufferWidth = 1;
        params.backBufferHeight = 1;
        info.usable = device->Create(params, info.reason);
        device.reset();
        SDL_DestroyWindow(window.sdl);
    }
    StopVideo();
    return info;
}

} // namespace Platform
