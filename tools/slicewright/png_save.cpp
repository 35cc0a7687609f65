#include "tools/slicewright/png_save.h"

#include "tools/slicewright/file_steps.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>

namespace Slicewright {

namespace {

// libpng reports errors by jumping back to the setjmp below; its texts are
// not wanted on the console, the caller reports the failed file.
void QuietError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void QuietWarning(png_structp, png_const_charp)
{
}

// Only C objects live in here, so the jump back skips no destructor.
bool WriteRows(std::FILE* file, const uint8_t* pixels, int width, int height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Compressing was most of the tool's time. One filter for every row
    // (each byte less its left neighbour) instead of trying all five per
    // row gives files a little smaller than that on the game's pictures,
    // in about two thirds of the time.
    png_set_compression_level(png, 6);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
        PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The rows are stored blue first; libpng swaps each row in its own copy.
    png_set_bgr(png);
    const size_t rowBytes = static_cast<size_t>(width) * 4u;
    for (int row = height - 1; row >= 0; --row) {
        png_write_row(png, pixels + static_cast<size_t>(row) * rowBytes);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool SavePng(const std::string& fileName, const uint8_t* pixels, int width, int height)
{
    if (width <= 0 || height <= 0) {
        return false;
    }
    std::FILE* file = std::fopen(fileName.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = WriteRows(file, pixels, width, height);
    return FinishFile(file) && written;
}

} // namespace Slicewright
