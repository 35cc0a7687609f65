#pragma once

namespace Platform {

// From now on ShowMessageBox opens SDL's message box when a display is there
// (DISPLAY or WAYLAND_DISPLAY set) and the box can be shown; otherwise it
// still writes its line to the error stream. The programs with windows call
// this first thing.
void UseWindowMessageBoxes();

} // namespace Platform
