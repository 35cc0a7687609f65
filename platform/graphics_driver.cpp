#include "platform/graphics_driver.h"

#include "platform/video_system.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <cstring>

namespace Platform {

namespace {

bool HasExtension(const char* all, const char* name)
{
    if (all == nullptr) {
        return false;
    }
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(all, name); p != nullptr; p = std::strstr(p + length, name)) {
        const bool startsWord = p == all || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord) {
            return true;
        }
    }
    return false;
}

} // namespace

GraphicsDriverInfo QueryGraphicsDriver()
{
    GraphicsDriverInfo info;
    if (!StartVideo()) {
        return info;
    }
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window != nullptr) {
        info.answered = true;
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context != nullptr && SDL_GL_MakeCurrent(window, context) == 0) {
            const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
            if (version != nullptr) {
                info.version = version;
                if (std::sscanf(version, "%d.%d", &info.major, &info.minor) != 2) {
                    info.major = info.minor = 0;
                }
            }
            const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
            info.bgraVertexColors = info.major * 10 + info.minor >= 32 ||
                HasExtension(extensions, "GL_EXT_vertex_array_bgra") ||
                HasExtension(extensions, "GL_ARB_vertex_array_bgra");
            SDL_GL_MakeCurrent(window, nullptr);
        }
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(window);
    }
    StopVideo();
    return info;
}

} // namespace Platform
