#pragma once

#include "engine/core/value_types.h"

#include <cstdint>
#include <string>
#include <vector>

// Pictures as the tool keeps them: four bytes a pixel (blue, green, red,
// alpha), bottom row first, rows packed.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra;

    const uint8_t* At(int column, int row) const { return &bgra[(size_t(row) * size_t(width) + size_t(column)) * 4u]; }
};

// A picture that is transparent (all bytes zero) except inside `opaque`,
// whose pixels have colours that tell their position and alphas of 1 to 255.
Pixels MarginPicture(int width, int height, const Rect& opaque);

// The part of `picture` inside `r`.
Pixels Cut(const Pixels& picture, const Rect& r);

// Writes through the tool's PNG writer; fails the test when it cannot.
void WritePicture(const std::string& path, const Pixels& picture);

// Reads a PNG through the engine's decoder; false when it cannot.
bool ReadPicture(const std::string& path, Pixels& picture);
