#pragma once

#include "engine/render/image_record.h"

#include <string>

namespace Slicewright {

// The size of the work buffers the tool brings along.
constexpr size_t kWorkBufferSize = 4194304;

struct LoadedPicture {
    // 0 x 0 when nothing was read.
    int width = 0;
    int height = 0;
    // False for a picture the buffers cannot take once its sides are padded
    // to powers of two (or whose sides cannot be padded); nothing was read.
    bool fits = true;
};

// Reads a picture chosen by the last three characters of its path ("png",
// "jpg", "tga", or "msk" for the colour and alpha JPEGs <stem>_base.jpg and
// <stem>_alpha.jpg, each in lower or upper case) into buffers.shared: four
// bytes a pixel (blue, green, red, alpha), bottom row first, each row at a
// stride of NextPowerOfTwo(width) pixels. Any other ending, and a file that
// cannot be read, reads nothing.
LoadedPicture LoadPicture(const std::string& path, const DecodeBuffers& buffers);

} // namespace Slicewright
