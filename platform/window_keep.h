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

#include "platform/gfx_draw_cuts.h"

#include <cstdint>
#include <vector>

namespace Platform {

// Whether the calling thread's current context can show frames by such
// copies: a GLX context of a software renderer whose driver offers them.
bool CanShowFramesInParts();

// The window surface of the current context (0 for none): a window made
// again has a new one, which holds none of the frames before.
uintptr_t CurrentWindowSurface();

// Copies the rectangles of the back buffer (window pixels, y from the
// bottom) onto the window, flushing the drawing before them as a swap does.
// False when the window system refused a copy: the driver sizes its back
// buffer anew only at a swap, and a window resized since is not the size it
// has. A swap then shows the frame.
bool ShowFrameParts(const std::vector<GfxRect>& parts);

// The window was resized: its size is asked again at the next copies.
void ForgetWindowSize();

// A frame drawn and not yet shown (its copies left for the next frame's
// update to overlap): shown by `show` (with `owner`) before the thread waits
// for window messages, which may be long. Null: none.
void SetPendingFrameShow(void (*show)(void* owner), void* owner);
// Shows the pending frame, if any, before the calling thread waits.
void ShowPendingFrame();

} // namespace Platform
