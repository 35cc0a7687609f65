#pragma once

#include <vector>

namespace Screensaver {

// The launcher's built-in preview picture: a sunset over the sea with a temple
// on a headland, drawn by code. 3 bytes per pixel (red, green, blue), the top
// row first.
struct PreviewPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

inline constexpr int kPreviewWidth = 152;
inline constexpr int kPreviewHeight = 112;

PreviewPicture MakePreviewPicture();

} // namespace Screensaver
