#pragma once

#include <string>

namespace Platform {

// Whether the display's OpenGL driver can carry the drawing device, asked
// by making the device's context once on a hidden window.
struct GraphicsDriverInfo {
    bool answered = false; // false: there is no display to ask
    bool usable = false; // the device could be made
    std::string reason; // why not, when it could not
};

// The game window that follows the check.
struct GameWindowShape {
    std::string title;
    int width = 0;
    int height = 0;
    bool fullScreen = false;
};

// Asks on a window of its own, made and destroyed for the question.
GraphicsDriverInfo QueryGraphicsDriver();

// Asks on the game window itself, made hidden: when the driver does, the
// window and its context are kept for the window that opens next with this
// shape (Window::Open), so the start-up makes neither twice. The answer is
// that of the question above.
GraphicsDriverInfo QueryGraphicsDriver(const GameWindowShape& gameWindow);

} // namespace Platform
