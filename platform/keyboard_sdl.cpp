#include "platform/keyboard.h"

#include <SDL.h>

namespace Platform {

// SDL keeps the modifier state without being started, so this is safe to
// ask before the window exists; it then reads no key as down.
bool IsShiftKeyDown() { return (SDL_GetModState() & KMOD_SHIFT) != 0; }

} // namespace Platform
