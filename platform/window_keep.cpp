#include "platform/window_keep.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <GL/glx.h>

#include <cstring>

namespace Platform {

namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

CopySubBuffer g_copySubBuffer = nullptr;

bool Contains(const char* text, const char* word)
{
    return text != nullptr && std::strstr(text, word) != nullptr;
}

} // namespace

bool CanShowFramesInParts()
{
    Display* display = glXGetCurrentDisplay();
    if (glXGetCurrentContext() == nullptr || display == nullptr || glXGetCurrentDrawable() == 0) {
        return false;
    }
    if (!Contains(glXQueryExtensionsString(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer")) {
        return false;
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!Contains(renderer, "llvmpipe") && !Contains(renderer, "softpipe") && !Contains(renderer, "swrast")) {
        return false;
    }
    g_copySubBuffer = reinterpret_cast<CopySubBuffer>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    return g_copySubBuffer != nullptr;
}

uintptr_t CurrentWindowSurface()
{
    return static_cast<uintptr_t>(glXGetCurrentDrawable());
}

void ShowFramePart(int x, int y, int width, int height)
{
    if (g_copySubBuffer != nullptr && width > 0 && height > 0) {
        g_copySubBuffer(glXGetCurrentDisplay(), glXGetCurrentDrawable(), x, y, width, height);
    }
}

} // namespace Platform
