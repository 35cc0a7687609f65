/*
 * Table-driven check of MapMousePosition, which turns a window pixel into a logical point and says
 * whether, and to where, the pointer is warped back. Each case builds a MouseMappingState with
 * Window or Full, maps one pixel and compares the point, the warp flag and, only when a warp is
 * expected, its target.
 */
#include "game/mouse_mapping.h"

#include <gtest/gtest.h>

namespace {

// Windowed state with the hold flag set on purpose, so the cases show that a window still passes
// pixels unchanged and never warps.
MouseMappingState Window(bool customCursor = true)
{
    MouseMappingState s;
    s.customCursorShown = customCursor;
    s.holdPointer = true;
    return s;
}

MouseMappingState Full(int width, int height, bool customCursor, bool hold = true)
{
    MouseMappingState s;
    s.fullScreen = true;
    s.customCursorShown = customCursor;
    s.holdPointer = hold;
    // Wide when width/height exceeds 4:3: 1920*3=5760 > 1080*4=4320, while 1024*3 equals 768*4, so
    // 1024x768 is not wide.
    s.widescreen = width * 3 > height * 4;
    s.backBufferWidth = width;
    s.backBufferHeight = height;
    return s;
}

TEST(MouseMappingTest, MapsWindowPixelsToLogicalPoints)
{
    // On 1920x1080 the expected values place a centred 4:3 area 1440 pixels wide, so pixel 240
    // maps to point 0 and pixel 1680 to 800.
    struct Case {
        const char* name;
        MouseMappingState state;
        int x, y;
        int mappedX, mappedY;
        bool warp;
        int warpX, warpY;
    } cases[] = {
        { "a window passes pixels as points", Window(), 10, 20, 10, 20, false, 0, 0 },
        { "a window never holds the pointer", Window(), 900, 700, 900, 700, false, 0, 0 },
        { "4:3 full screen scales", Full(1024, 768, false), 512, 384, 400, 300, false, 0, 0 },
        { "wide full screen: left edge of the centred area", Full(1920, 1080, false), 240, 0, 0, 0, false, 0, 0 },
        { "wide full screen: its far corner", Full(1920, 1080, false), 1680, 1080, 800, 600, false, 0, 0 },
        { "wide full screen: in the margin, truncated toward zero", Full(1920, 1080, false), 100, 541, -77, 300,
            false, 0, 0 },
        { "custom cursor: the pointer moves in points, less the margin", Full(1920, 1080, true), 500, 300, 366, 300,
            false, 0, 0 },
        { "custom cursor: held inside the full width", Full(1920, 1080, true), 1066, 100, 931, 100, true, 1065,
            100 },
        { "custom cursor: just inside is not moved", Full(1920, 1080, true), 1065, 599, 931, 599, false, 0, 0 },
        { "custom cursor: held above the last row", Full(1920, 1080, true), 5, 600, -128, 599, true, 5, 599 },
        { "custom cursor: both at once", Full(1920, 1080, true), 2000, 700, 931, 599, true, 1065, 599 },
        { "custom cursor on 4:3: the limit is 800, no margin", Full(1024, 768, true), 800, 650, 799, 599, true, 799,
            599 },
        { "not held during splashes or the start script", Full(1920, 1080, true, false), 2000, 700, 1866, 700,
            false, 0, 0 },
    };
    for (const auto& c : cases) {
        const MappedMouse mapped = MapMousePosition(c.x, c.y, c.state);
        EXPECT_EQ(mapped.x, c.mappedX) << c.name;
        EXPECT_EQ(mapped.y, c.mappedY) << c.name;
        EXPECT_EQ(mapped.warp, c.warp) << c.name;
        // Cases without a warp leave 0, 0 here, which goes unchecked.
        if (c.warp) {
            EXPECT_EQ(mapped.warpX, c.warpX) << c.name;
            EXPECT_EQ(mapped.warpY, c.warpY) << c.name;
        }
    }
}

} // namespace
