#pragma once

// The artefact benchmarks write their pictures as PNG files, the format the
// artefact pictures are read from.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// A PNG of one colour with an alpha that falls off towards the edge.
inline bool WritePng(const std::string& file, int width, int height)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    // Made before the jump point: a failed write jumps back over nothing
    // that needs a destructor.
    std::vector<png_byte> row(static_cast<size_t>(width) * 4);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int edge = std::min(std::min(x, width - 1 - x), std::min(y, height - 1 - y));
            png_byte* p = &row[static_cast<size_t>(x) * 4];
            p[0] = 200;
            p[1] = static_cast<png_byte>(x * 255 / width);
            p[2] = static_cast<png_byte>(y * 255 / height);
            p[3] = static_cast<png_byte>(std::min(255, 64 + edge * 16));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0;
}
