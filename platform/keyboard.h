#pragma once

// The keyboard's state at this moment, as the window system knows it from
// the events it has taken so far.

namespace Platform {

// Whether either Shift key is held down.
bool IsShiftKeyDown();

} // namespace Platform
