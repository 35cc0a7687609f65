#pragma once

#include <string>

namespace Platform {

// Whether the display's OpenGL driver can carry the drawing device, asked
// by making the device once on a hidden window of its own.
struct GraphicsDriverInfo {
    bool answered = false; // false: there is no display to ask
    bool usable = false; // the device could be made
    std::string reason; // why not, when it could not
};

GraphicsDriverInfo QueryGraphicsDriver();

} // namespace Platform
