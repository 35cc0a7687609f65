#pragma once

// Showing a frame without giving up the pixels of the back buffer. OpenGL
// leaves them undefined after a swap, so a device that draws the next frame
// only where it changed must first put the last one back from a copy of its
// own. A copy of parts of the back buffer onto the window
// (GLX_MESA_copy_sub_buffer) leaves the back buffer as it was: the next
// frame is drawn over the last one as it stands, and only the parts that
// changed go to the window.
//
// Only where a swap is itself a copy onto the window, not tied to the
// display's retrace: on a software renderer. On a graphics card the swap
// waits for the retrace, and copies that do not would tear.

#include <cstdint>

namespace Platform {

// Whether the calling thread's current context can show frames by such
// copies: a GLX context of a software renderer whose driver offers them.
bool CanShowFramesInParts();

// The window surface of the current context (0 for none): a window made
// again has a new one, which holds none of the frames before.
uintptr_t CurrentWindowSurface();

// Copies the rectangle of the back buffer (window pixels, y from the
// bottom) onto the window; flushes the drawing before it as a swap does.
void ShowFramePart(int x, int y, int width, int height);

} // namespace Platform
