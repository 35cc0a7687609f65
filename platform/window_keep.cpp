#include "platform/window_keep.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <GL/glx.h>

#include <cstring>

namespace Platform {

namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

CopySubBuffer g_copySubBuffer = nullptr;

// Set by the error handler while the copies are made.
bool g_refused = false;

int NoteRefusal(Display*, XErrorEvent*)
{
    g_refused = true;
    return 0;
}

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

bool ShowFrameParts(const std::vector<GfxRect>& parts)
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (g_copySubBuffer == nullptr || display == nullptr || drawable == 0) {
        return false;
    }
    // A copy outside the back buffer is an error of the window system,
    // which would otherwise end the program; the errors come back by the
    // time the server has taken every request.
    XSync(display, False);
    g_refused = false;
    const XErrorHandler before = XSetErrorHandler(NoteRefusal);
    for (const GfxRect& part : parts) {
        if (!part.IsEmpty()) {
            g_copySubBuffer(display, drawable, part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0);
        }
    }
    XSync(display, False);
    XSetErrorHandler(before);
    return !g_refused;
}

} // namespace Platform
