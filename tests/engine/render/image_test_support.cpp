/*
 * Builds the picture files and process state the image tests rely on. It has PNG and JPEG writers
 * on top of libpng and libjpeg, a TGA header builder, byte-level file helpers, an error capture
 * that points the picture code's error sink at a file-static list, and a working-folder guard. The
 * writers use gtest fatal assertions, which on failure return from the helper only, so the calling
 * test goes on unless it checks the file itself. MarkedRecord and SameRecord are used together to
 * show that a failed load left a record as it was.
 */
#include "tests/engine/render/image_test_support.h"

#include "engine/render/image_decode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <jpeglib.h>
#include <png.h>

namespace imagetest {

void WritePng(const std::string& path, const PngFile& picture)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp back to here. The normal path is abandoned, so this branch
    // frees libpng's structures and closes the file before failing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        FAIL() << "libpng could not write " << path;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
        picture.bitDepth, picture.colorType, picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Palette bytes are taken as r, g, b triples and a trailing incomplete triple is dropped, e.g.
    // 7 bytes give 2 colours.
    std::vector<png_color> palette;
    for (size_t i = 0; i + 2 < picture.palette.size(); i += 3) {
        palette.push_back(png_color{picture.palette[i], picture.palette[i + 1], picture.palette[i + 2]});
    }
    // PLTE is only set when there is at least one whole colour.
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    if (!picture.paletteAlpha.empty()) {
        png_set_tRNS(png, info, picture.paletteAlpha.data(), static_cast<int>(picture.paletteAlpha.size()), nullptr);
    }
    // -1 means no transparent grey; any value from 0 up sets a single grey tRNS entry.
    if (picture.transparentGrey >= 0) {
        png_color_16 grey{};
        grey.gray = static_cast<png_uint_16>(picture.transparentGrey);
        png_set_tRNS(png, info, nullptr, 0, &grey);
    }
    if (picture.gamma > 0.0) {
        png_set_gAMA(png, info, picture.gamma);
    }
    png_write_info(png, info);
    // The bytes are split evenly by height, e.g. 18000 bytes for a 300 x 20 RGB picture give 900
    // per row. They must already be packed for the bit depth.
    const size_t rowBytes = picture.rows.size() / static_cast<size_t>(picture.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < picture.height; ++y) {
        rows.push_back(const_cast<png_bytep>(picture.rows.data() + static_cast<size_t>(y) * rowBytes));
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

void WriteJpeg(const std::string& path, int width, int height, int components, const std::vector<uint8_t>& pixels)
{
    // The buffer must hold exactly width * height * components bytes, e.g. 5 x 3 x 3 = 45.
    ASSERT_EQ(pixels.size(), static_cast<size_t>(width * height * components));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    // One component is written as greyscale and any other count as RGB.
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults derives the component layout from the colour space set just above, so it
    // has to come after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    // No chroma subsampling, so small pictures keep their colours.
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Scanline n starts n * width * components bytes into the buffer.
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + cinfo.next_scanline * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

std::vector<uint8_t> TgaBytes(int imageType, int width, int height, int depth, const std::vector<uint8_t>& body,
    int idLength, int colorMapType, int colorMapLength, int colorMapBits)
{
    // The 18 header bytes in TGA order. 16-bit fields are little-endian, so width 640 is stored as
    // 128, 2, and the final descriptor byte is 0.
    std::vector<uint8_t> bytes = {
        static_cast<uint8_t>(idLength),
        static_cast<uint8_t>(colorMapType),
        static_cast<uint8_t>(imageType),
        0, 0, // colour-map first index
        static_cast<uint8_t>(colorMapLength & 255),
        static_cast<uint8_t>(colorMapLength >> 8),
        static_cast<uint8_t>(colorMapBits),
        0, 0, 0, 0, // origin
        static_cast<uint8_t>(width & 255),
        static_cast<uint8_t>(width >> 8),
        static_cast<uint8_t>(height & 255),
        static_cast<uint8_t>(height >> 8),
        static_cast<uint8_t>(depth),
        0,
    };
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Goes through a string so that every byte value, zero included, is kept.
    WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    const std::string text = ReadWholeFile(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

namespace {

// A single list shared by every ErrorCapture. Capture is a plain function that appends (title,
// text) pairs here, and tests read the title to check for "ERROR".
std::vector<std::pair<std::string, std::string>> s_lines;

void Capture(const std::string& title, const std::string& text)
{
    s_lines.emplace_back(title, text);
}

} // namespace

// Cleared first, so lines from before this capture don't show.
ErrorCapture::ErrorCapture()
{
    s_lines.clear();
    SetImageErrorSink(Capture);
}

// The sink is unhooked before the list is cleared, so no later error line reaches it.
ErrorCapture::~ErrorCapture()
{
    SetImageErrorSink(nullptr);
    s_lines.clear();
}

const std::vector<std::pair<std::string, std::string>>& ErrorCapture::Lines() const
{
    return s_lines;
}

void ErrorCapture::Clear()
{
    s_lines.clear();
}

// m_folder is declared first, so the temporary folder exists before the previous path is saved.
// The body then makes it the current folder.
WorkingFolder::WorkingFolder() : m_previous(std::filesystem::current_path().string())
{
    EXPECT_FALSE(m_folder.Path().empty());
    std::filesystem::current_path(m_folder.Path());
}

// Restores the old folder in the body, which runs before m_folder is destroyed, so the temporary
// folder is no longer current by then.
WorkingFolder::~WorkingFolder()
{
    std::filesystem::current_path(m_previous);
}

// The cache test expects origWidth 11 and origHeight 13 to pass into a new cache entry unchanged.
PictureRecord MarkedRecord()
{
    PictureRecord r;
    r.ownsPixels = false;
    r.rectangle = true;
    r.hasAlpha = false;
    r.width = 77;
    r.height = 55;
    r.bytesPerPixel = 3;
    r.origWidth = 11;
    r.origHeight = 13;
    return r;
}

bool SameRecord(const PictureRecord& a, const PictureRecord& b)
{
    // Every field is compared and pixels by pointer value, so a load that put in another buffer
    // counts as a change.
    return a.ownsPixels == b.ownsPixels && a.rectangle == b.rectangle && a.hasAlpha == b.hasAlpha &&
        a.pixels == b.pixels && a.width == b.width && a.height == b.height && a.bytesPerPixel == b.bytesPerPixel &&
        a.origWidth == b.origWidth && a.origHeight == b.origHeight;
}

} // namespace imagetest
