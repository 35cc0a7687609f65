#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// A picture held by its owner: 3 bytes per pixel (red, green, blue), the top
// row first, rows packed.
struct RgbPicture {
    int width = 0;
    int height = 0;
    const unsigned char* pixels = nullptr;
};

// Shows `picture` in a new child window of the host window `host` (an X11
// window id) and returns when that child is destroyed, as it is with its host.
// The child is made at the host's top-left corner with the host's size, under
// the class name `windowClass`; each paint stretches the whole picture to the
// host's current size, nearest pixel, keeping no aspect ratio. Every failure
// ends the preview quietly: no display, no such window, a window that cannot be
// made, a paint that fails, or a display connection that is lost (the process
// then ends with exit code 0).
void ShowPreview(uint32_t host, const RgbPicture& picture, const std::string& windowClass);

} // namespace Platform
