#pragma once

// How a pointer position in window pixels becomes a position on the logical
// 800x600 screen (y counted from the top), and where the pointer is held.
struct MouseMappingState {
    bool fullScreen = false;
    // The program draws its own cursor (in full screen the system pointer
    // then moves in logical points, see the frame loop).
    bool customCursorShown = false;
    // Neither the splash loop nor a start script runs.
    bool holdPointer = false;
    // A full screen wider than 4:3.
    bool widescreen = false;
    int backBufferWidth = 800;
    int backBufferHeight = 600;
};

struct MappedMouse {
    int x = 0;
    int y = 0;
    // The system pointer is moved to (warpX, warpY) in window pixels.
    bool warp = false;
    int warpX = 0;
    int warpY = 0;
};

MappedMouse MapMousePosition(int x, int y, const MouseMappingState& state);
