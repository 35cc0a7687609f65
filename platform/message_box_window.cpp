#include "platform/message_box_window.h"

#include "platform/message_box.h"

#include <SDL.h>

#include <cstdlib>

namespace Platform {
namespace {

bool HasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && x11[0] != '\0') || (wayland && wayland[0] != '\0');
}

Uint32 SdlFlags(MessageBoxKind kind)
{
    switch (kind) {
    case MessageBoxKind::Warning:
        return SDL_MESSAGEBOX_WARNING;
    case MessageBoxKind::Error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageBoxKind::Information:
        break;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

bool ShowSdlMessageBox(const std::string& text, const std::string& title, MessageBoxKind kind)
{
    return HasDisplay() && SDL_ShowSimpleMessageBox(SdlFlags(kind), title.c_str(), text.c_str(), nullptr) == 0;
}

} // namespace

void UseWindowMessageBoxes()
{
    SetMessageBoxWindow(ShowSdlMessageBox);
}

} // namespace Platform
