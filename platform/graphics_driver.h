#pragma once

#include <string>

namespace Platform {

// What the OpenGL driver of the display offers, asked through a hidden window
// of its own.
struct GraphicsDriverInfo {
    bool answered = false; // false: there is no display to ask
    int major = 0; // 0.0 when no context of the version the game needs can be made
    int minor = 0;
    // Vertex colours can be read in blue, green, red, alpha order.
    bool bgraVertexColors = false;
    std::string version; // the driver's own text
};

GraphicsDriverInfo QueryGraphicsDriver();

} // namespace Platform
