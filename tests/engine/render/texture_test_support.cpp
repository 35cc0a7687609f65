/*
 * Writes RGBA PNG files for the texture tests through the image test helpers, and sets up a scoped
 * environment. PictureWorkspace hands ImageLoader its own decode buffers, turns off converted
 * pictures and opens the program log while it lives. Its destructor closes the log and gives
 * ImageLoader a default DecodeBuffers again.
 */
#include "tests/engine/render/texture_test_support.h"

#include "engine/render/image_loader.h"
#include "engine/system/log.h"

#include "tests/support/temp_folder.h"

#include <png.h>

namespace texturetest {

void WriteRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaTopFirst)
{
    imagetest::PngFile png;
    png.width = width;
    png.height = height;
    png.colorType = PNG_COLOR_TYPE_RGBA;
    png.rows = rgbaTopFirst;
    imagetest::WritePng(path, png);
}

void WriteSmallPicture(const std::string& path)
{
    // clang-format off
    WriteRgbaPng(path, 3, 3, {
        255, 0, 0, 255,     0, 255, 0, 255,     0, 0, 255, 255,
        255, 255, 255, 255, 128, 128, 128, 128, 0, 0, 0, 0,
        0, 0, 0, 255,       30, 30, 30, 255,    255, 0, 255, 255,
    });
    // clang-format on
}

void WriteFilledPng(
    const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    std::vector<uint8_t> pixels;
    // Each pixel appends four bytes, so the vector ends at width * height * 4 bytes; a zero or
    // negative side writes no pixels at all.
    for (int i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), { r, g, b, a });
    }
    WriteRgbaPng(path, width, height, pixels);
}

// Members start in declaration order: m_folder first, so "log.htm" is opened in the fresh folder,
// then m_buffers, then m_view, which is taken from m_buffers and so must follow it.
PictureWorkspace::PictureWorkspace()
    : m_buffers(1 << 20)
    , m_view(m_buffers.View())
{
    ImageLoader::SetDecodeBuffers(m_view);
    ImageLoader::SetConvertedImages(false);
    GetLog().Init("log.htm", true);
}

PictureWorkspace::~PictureWorkspace()
{
    // Closes the log before m_folder goes, so nothing writes into the folder as it is removed.
    GetLog().Init("", false);
    ImageLoader::SetDecodeBuffers(DecodeBuffers());
}

std::string PictureWorkspace::LogText() const
{
    return ReadWholeFile("log.htm");
}

} // namespace texturetest
