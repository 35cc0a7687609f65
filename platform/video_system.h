#pragma once

namespace Platform {

// Starts SDL's video system (counted: each start needs its stop). The first
// start also loads the OpenGL library for as long as the video system runs,
// so that the driver is not unloaded and loaded again with every OpenGL
// window and context that comes and goes.
bool StartVideo();
void StopVideo();

} // namespace Platform
