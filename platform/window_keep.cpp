#include "platform/window_keep.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <GL/glx.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace Platform {

namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

CopySubBuffer g_copySubBuffer = nullptr;

// The parts copied one by one at most.
constexpr size_t kMostCopies = 4;

// The size of the window the copies went to, as the window system has it;
// asked again for another window, after a refusal, and when the device
// finds the window resized.
GLXDrawable g_sizedDrawable = 0;
GfxRect g_windowSize;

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

void ForgetWindowSize()
{
    g_sizedDrawable = 0;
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
    // The copies keep within the window as the window system has it: the
    // video system may take a window for larger than it is (one asked for
    // full screen where no window manager made it so), and the driver sizes
    // the back buffer after the window.
    if (drawable != g_sizedDrawable) {
        Window root = 0;
        int x = 0;
        int y = 0;
        unsigned int width = 0;
        unsigned int height = 0;
        unsigned int border = 0;
        unsigned int depth = 0;
        if (!XGetGeometry(display, drawable, &root, &x, &y, &width, &height, &border, &depth)) {
            return false;
        }
        g_sizedDrawable = drawable;
        g_windowSize = GfxRect { 0, 0, static_cast<int>(width), static_cast<int>(height) };
    }
    const GfxRect& window = g_windowSize;
    // A copy outside the back buffer is still an error of the window system
    // (the window resized since the driver last sized the back buffer),
    // which would otherwise end the program; the errors come back by the
    // time the server has taken every request.
    g_refused = false;
    const XErrorHandler before = XSetErrorHandler(NoteRefusal);
    const auto copy = [&](const GfxRect& part) {
        const GfxRect shown = part.Intersect(window);
        if (!shown.IsEmpty()) {
            g_copySubBuffer(display, drawable, shown.x0, shown.y0, shown.x1 - shown.x0, shown.y1 - shown.y0);
        }
    };
    // Each copy waits for the window system to take it: many small parts
    // go as the one rectangle around them.
    if (parts.size() <= kMostCopies) {
        for (const GfxRect& part : parts) {
            copy(part);
        }
    } else {
        GfxRect around = parts.front();
        for (const GfxRect& part : parts) {
            around = GfxRect { std::min(around.x0, part.x0), std::min(around.y0, part.y0), std::max(around.x1, part.x1),
                std::max(around.y1, part.y1) };
        }
        copy(around);
    }
    XSync(display, False);
    XSetErrorHandler(before);
    if (g_refused) {
        ForgetWindowSize();
    }
    return !g_refused;
}

namespace {

// Set by the thread that draws, read by the one that waits for messages
// (the same but while the start script draws on a thread of its own).
std::mutex g_pendingLock;
void (*g_pendingShow)(void*) = nullptr;
void* g_pendingOwner = nullptr;

} // namespace

void SetPendingFrameShow(void (*show)(void* owner), void* owner)
{
    const std::lock_guard<std::mutex> lock(g_pendingLock);
    g_pendingShow = show;
    g_pendingOwner = owner;
}

void ShowPendingFrame()
{
    void (*show)(void*) = nullptr;
    void* owner = nullptr;
    {
        const std::lock_guard<std::mutex> lock(g_pendingLock);
        show = g_pendingShow;
        owner = g_pendingOwner;
    }
    if (show != nullptr) {
        show(owner);
    }
}

} // namespace Platform
