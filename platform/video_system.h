#pragma once

#include <string>

// SDL's video system and the OpenGL windows made on it. Only platform code
// includes this header's SDL companion (sdl_gfx_window.h).
namespace Platform {

// Starts SDL's video system (counted: each start needs its StopVideo). The
// first start also loads the OpenGL library and keeps it, with the video
// system, for the rest of the process: drivers do not all free what they
// allocated when they are unloaded, and a window that is opened again (a
// device created anew) finds the driver ready. On failure the text says why.
bool StartVideo(std::string& error);
void StopVideo();
// Whether anything in the process has started SDL's video system.
bool IsVideoStarted();

// Without a display SDL falls back to its offscreen or dummy driver, where a
// window is made but nobody sees it. The text says which display is missing
// when SDL took one of them without SDL_VIDEODRIVER asking for it; empty
// when there is a display, when the driver was asked for, or when the video
// system does not start at all (the graphics check then says why).
std::string MissingDisplay();

} // namespace Platform
