/*
 * Builds, cuts, writes and reads test pictures in the bottom-row-first layout with four bytes a
 * pixel. Writing goes through the tool's PNG writer and reading through the engine's decoder, so a
 * round trip exercises both.
 */
#include "tests/tools/slicewright/picture_fixture.h"

#include "engine/render/image_decode.h"
#include "tools/slicewright/png_save.h"

#include <gtest/gtest.h>

#include <cstdio>

Pixels MarginPicture(int width, int height, const Rect& opaque)
{
    Pixels picture;
    picture.width = width;
    picture.height = height;
    picture.bgra.assign(size_t(width) * size_t(height) * 4u, 0);
    for (int row = opaque.y; row < opaque.y + opaque.height; ++row) {
        for (int column = opaque.x; column < opaque.x + opaque.width; ++column) {
            uint8_t* p = &picture.bgra[(size_t(row) * size_t(width) + size_t(column)) * 4u];
            p[0] = uint8_t(column * 7);
            p[1] = uint8_t(row * 13);
            p[2] = uint8_t(200 - column);
            // Alpha is 1 + (column + row * 3) % 255, which always lies between 1 and 255, so every
            // pixel inside the rectangle is visible.
            p[3] = uint8_t(1 + (column + row * 3) % 255);
        }
    }
    return picture;
}

Pixels Cut(const Pixels& picture, const Rect& r)
{
    Pixels part;
    part.width = r.width;
    part.height = r.height;
    for (int row = r.y; row < r.y + r.height; ++row) {
        const uint8_t* from = picture.At(r.x, row);
        // Each row of the part is the r.width pixels starting at column r.x, appended in the
        // source's row order.
        part.bgra.insert(part.bgra.end(), from, from + size_t(r.width) * 4u);
    }
    return part;
}

void WritePicture(const std::string& path, const Pixels& picture)
{
    ASSERT_TRUE(Slicewright::SavePng(path, picture.bgra.data(), picture.width, picture.height)) << path;
}

bool ReadPicture(const std::string& path, Pixels& picture)
{
    // Made once: buffers this large take long to clear under the sanitizers.
    static const OwnedDecodeBuffers buffers(16u << 20);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    DecodedSize size;
    const bool ok = DecodePng(file, buffers.View(), path, size);
    // The file is closed before the result is checked, so a failed decode does not leave it open.
    std::fclose(file);
    if (!ok) {
        return false;
    }
    picture.width = size.width;
    picture.height = size.height;
    // The pixels are copied out because the next read overwrites the same static buffers.
    const uint8_t* pixels = buffers.View().shared;
    picture.bgra.assign(pixels, pixels + size_t(size.width) * size_t(size.height) * 4u);
    return true;
}
