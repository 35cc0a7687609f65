/*
 * Answers whether the OpenGL drawing device can be made, and can keep the window used for that
 * answer for the game window that follows. Query starts video, makes a hidden OpenGL window (the
 * game's shape, or 1×1 when none is given) and tries the device context. When a shape was given
 * and the context was made, the window and context go into one function-local static slot,
 * replacing any earlier pair; otherwise both are destroyed there. TakeCheckedWindow later hands
 * the pair over only on an exact shape match, and empties the slot either way.
 */
#include "platform/graphics_driver.h"

#include "platform/sdl_gfx_window.h"
#include "platform/video_system.h"

namespace Platform {

namespace {

// The window the check made for the game window, until that opens.
struct CheckedWindow {
    SDL_Window* sdl = nullptr;
    SDL_GLContext context = nullptr;
    GameWindowShape shape;
};

CheckedWindow& Checked()
{
    static CheckedWindow checked;
    return checked;
}

void DiscardCheckedWindow()
{
    CheckedWindow& checked = Checked();
    if (checked.context != nullptr) {
        SDL_GL_DeleteContext(checked.context);
    }
    if (checked.sdl != nullptr) {
        SDL_DestroyWindow(checked.sdl);
    }
    // Resetting to the default leaves both pointers null, which TakeCheckedWindow reads as
    // "nothing kept".
    checked = CheckedWindow();
}

GraphicsDriverInfo Query(const GameWindowShape* keep)
{
    GraphicsDriverInfo info;
    if (!StartVideo(info.reason)) {
        return info;
    }
    // Set once video starts, so a failed window or context below still counts as answered with
    // usable false.
    info.answered = true;
    SDL_Window* window = keep != nullptr
        ? CreateOpenGLWindow(keep->title.c_str(), keep->width, keep->height,
              SDL_WINDOW_HIDDEN | (keep->fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0))
        : CreateOpenGLWindow("", 1, 1, SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        info.reason = std::string("no OpenGL window: ") + SDL_GetError();
    } else {
        SDL_GLContext context = CreateDeviceContext(window, info.reason);
        info.usable = context != nullptr;
        if (context != nullptr) {
            // Leaves the made context current on no window of this thread.
            SDL_GL_MakeCurrent(window, nullptr);
        }
        if (keep != nullptr && context != nullptr) {
            // An earlier kept pair is destroyed first, so assigning the new one loses nothing.
            DiscardCheckedWindow();
            Checked() = CheckedWindow { window, context, *keep };
        } else {
            if (context != nullptr) {
                SDL_GL_DeleteContext(context);
            }
            SDL_DestroyWindow(window);
        }
    }
    StopVideo();
    return info;
}

} // namespace

GraphicsDriverInfo QueryGraphicsDriver()
{
    return Query(nullptr);
}

GraphicsDriverInfo QueryGraphicsDriver(const GameWindowShape& gameWindow)
{
    return Query(&gameWindow);
}

SDL_Window* TakeCheckedWindow(
    const std::string& title, int width, int height, bool fullScreen, SDL_GLContext& context)
{
    CheckedWindow& checked = Checked();
    // Cleared first, so every nullptr return also leaves the caller no stale context.
    context = nullptr;
    if (checked.sdl == nullptr) {
        return nullptr;
    }
    const GameWindowShape& shape = checked.shape;
    // Title, width, height and full-screen must all match; any difference destroys the kept pair
    // rather than reusing a window of the wrong shape.
    if (shape.title != title || shape.width != width || shape.height != height
        || shape.fullScreen != fullScreen) {
        DiscardCheckedWindow();
        return nullptr;
    }
    SDL_Window* window = checked.sdl;
    context = checked.context;
    // Ownership moves to the caller, so the slot is emptied without destroying anything.
    checked = CheckedWindow();
    return window;
}

} // namespace Platform
