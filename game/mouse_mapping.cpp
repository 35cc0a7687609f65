#include "game/mouse_mapping.h"

MappedMouse MapMousePosition(int x, int y, const MouseMappingState& state)
{
    MappedMouse mapped;
    const float width = static_cast<float>(state.fullScreen ? state.backBufferWidth : 800);
    const float height = static_cast<float>(state.fullScreen ? state.backBufferHeight : 600);
    const float g = 600.0f / height;
    const bool wide = state.fullScreen && state.widescreen;

    if (state.fullScreen && state.customCursorShown && state.holdPointer) {
        // The pointer moves in logical points here: it stays inside the
        // logical screen's full width and its last row.
        const int limit = wide ? static_cast<int>(600.0f / height * width) : 800;
        if (x >= limit) {
            x = limit - 1;
            mapped.warp = true;
        }
        if (y > 599) {
            y = 599;
            mapped.warp = true;
        }
        mapped.warpX = x;
        mapped.warpY = y;
    }

    if (state.fullScreen && !state.customCursorShown) {
        mapped.x = static_cast<int>((static_cast<float>(x) - (width - 800.0f / g) * 0.5f) * g);
        mapped.y = static_cast<int>(static_cast<float>(y) * g);
        return mapped;
    }
    if (wide && state.customCursorShown) {
        // Less the logical width of one side margin.
        x = static_cast<int>(static_cast<float>(x) - (width - 800.0f / g) * 0.5f * g);
    }
    mapped.x = x;
    mapped.y = y;
    return mapped;
}
