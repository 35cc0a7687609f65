#pragma once

#include <cstdint>
#include <string>

namespace Slicewright {

// Writes width x height pixels, taken from `pixels` as rows packed at
// width x 4 bytes, bottom row first, blue-green-red-alpha, as an 8-bit RGBA
// PNG (top row first) to the file `fileName`, truncating it. False when the
// file cannot be created or written or the PNG library fails.
bool SavePng(const std::string& fileName, const uint8_t* pixels, int width, int height);

} // namespace Slicewright
