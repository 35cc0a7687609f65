/*
 * Decodes PNG, JPEG and TGA files into the tests' RGBA Image, top row first, and parses font
 * metric text and lists built files. The PNG and JPEG readers each split into an outer function
 * that opens the file and owns the library's state, and an inner one holding the setjmp, so a
 * library error jumps back to a plain false while the outer function still destroys that state and
 * closes the file. The caller's Image is replaced only on success. TGA goes through the game's own
 * decoder and is converted from its buffer layout, and DecodePicture picks a reader by the path's
 * extension.
 */
#include "tests/tools/contentgen/file_readers.h"

#include "engine/render/image_decode.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <jpeglib.h>

namespace ContentGenTest {

namespace {

bool DecodePngRows(png_structp png, png_infop info, FILE* file, Image* out, std::vector<png_bytep>* rows)
{
    // libpng reports errors by longjmp to this point, turning any decoding failure into false.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // These four settings expand palettes and low-bit gray, cut 16-bit samples to 8, turn gray
    // into RGB and add an opaque alpha where there is none, so a 16-bit gray PNG ends as R = G = B
    // with A = 255.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    // Confirms the 4 bytes a pixel the Image rows hold: a 170-wide picture must give 680 row
    // bytes.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
        return false;
    }
    *out = Image(width, height);
    // Each row pointer aims into the Image's own storage, so libpng writes the pixels in place,
    // top row first.
    rows->resize(height);
    for (int y = 0; y < height; ++y) {
        (*rows)[y] = out->At(0, y);
    }
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    return true;
}

// The manager comes first because cinfo->err points at it and JpegErrorExit casts that pointer
// back to the whole struct to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo)
{
    // Replaces libjpeg's default error exit, which ends the process, with a jump back to
    // DecodeJpegRows.
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

bool DecodeJpegRows(jpeg_decompress_struct* cinfo, JpegError* error, FILE* file, Image* out, int* components,
    std::vector<uint8_t>* row)
{
    if (setjmp(error->jump)) {
        return false;
    }
    jpeg_create_decompress(cinfo);
    jpeg_stdio_src(cinfo, file);
    jpeg_read_header(cinfo, TRUE);
    jpeg_start_decompress(cinfo);
    *components = cinfo->output_components;
    *out = Image(static_cast<int>(cinfo->output_width), static_cast<int>(cinfo->output_height));
    row->resize(static_cast<size_t>(cinfo->output_width) * cinfo->output_components);
    while (cinfo->output_scanline < cinfo->output_height) {
        const int y = static_cast<int>(cinfo->output_scanline);
        JSAMPROW rowPointer = row->data();
        jpeg_read_scanlines(cinfo, &rowPointer, 1);
        // Three components are copied as RGB; any other count repeats the first one into all
        // three, as for grayscale, and alpha is always 255.
        for (int x = 0; x < out->width; ++x) {
            uint8_t* p = out->At(x, y);
            const uint8_t* s = row->data() + static_cast<size_t>(x) * cinfo->output_components;
            p[0] = s[0];
            p[1] = cinfo->output_components == 3 ? s[1] : s[0];
            p[2] = cinfo->output_components == 3 ? s[2] : s[0];
            p[3] = 255;
        }
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

bool DecodePng(const std::string& path, Image& out)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Image decoded;
    std::vector<png_bytep> rows;
    const bool ok = info && DecodePngRows(png, info, file, &decoded, &rows);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    std::fclose(file);
    if (ok) {
        out = std::move(decoded);
    }
    return ok;
}

bool DecodeJpeg(const std::string& path, Image& out, int* components)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegError error;
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    // Silences libjpeg's messages, so a failing file yields only false.
    error.manager.output_message = [](j_common_ptr) {};
    Image decoded;
    std::vector<uint8_t> row;
    int count = 0;
    const bool ok = DecodeJpegRows(&cinfo, &error, file, &decoded, &count, &row);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    if (ok) {
        out = std::move(decoded);
        // The component count is optional output, for example 1 for a grayscale file and 3 for a
        // colour one.
        if (components) {
            *components = count;
        }
    }
    return ok;
}

bool DecodeTga(const std::string& path, Image& out)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    // The decoded pixels live in these owned buffers, which stay alive until the copy below is
    // done.
    const OwnedDecodeBuffers owned;
    const DecodeBuffers buffers = owned.View();
    DecodedSize size;
    const bool ok = ::DecodeTga(file, buffers, path, size);
    std::fclose(file);
    if (!ok) {
        return false;
    }
    // The game's buffer: bottom row first, B, G, R, A.
    Image decoded(size.width, size.height);
    // Buffer row 0 is the bottom, so in a 64-high picture it lands on Image row 63, and each
    // pixel's first and third bytes swap to give RGBA.
    for (int row = 0; row < size.height; ++row) {
        for (int x = 0; x < size.width; ++x) {
            const uint8_t* s = buffers.shared + (static_cast<size_t>(row) * size.width + x) * 4;
            uint8_t* p = decoded.At(x, size.height - 1 - row);
            p[0] = s[2];
            p[1] = s[1];
            p[2] = s[0];
            p[3] = s[3];
        }
    }
    out = std::move(decoded);
    return true;
}

bool DecodePicture(const std::string& path, Image& out)
{
    // The match is case-sensitive: a path ending in ".PNG" returns false.
    if (EndsWith(path, ".png")) {
        return DecodePng(path, out);
    }
    if (EndsWith(path, ".jpg")) {
        return DecodeJpeg(path, out);
    }
    if (EndsWith(path, ".tga")) {
        return DecodeTga(path, out);
    }
    return false;
}

int Alpha(const Image& image, int x, int y)
{
    return image.At(x, y)[3];
}

FontMetrics ParseFontMetrics(const std::string& text)
{
    FontMetrics m;
    std::istringstream in(text);
    std::string line;
    // The header is six lines in exactly this order, each holding one integer, such as "ascent =
    // 12"; any missing or unmatched line clears headerOk.
    const char* patterns[6]
        = { "ascent = %d", "descent = %d", "height = %d", "xOffset = %d", "yOffset = %d", "numChars = %d" };
    int* fields[6] = { &m.ascent, &m.descent, &m.height, &m.xOffset, &m.yOffset, &m.numChars };
    bool headerOk = true;
    for (int i = 0; i < 6; ++i) {
        if (!std::getline(in, line) || std::sscanf(line.c_str(), patterns[i], fields[i]) != 1) {
            headerOk = false;
        }
    }
    int matched = 0;
    // Glyph lines that do not match are skipped yet still count as read, so numChars 3 with one
    // malformed line gives matched 2 and complete false.
    for (int i = 0; headerOk && i < m.numChars && std::getline(in, line); ++i) {
        GlyphLine g;
        if (std::sscanf(line.c_str(), "char = %d; A = %d; B = %d; C = %d; x = %d; y = %d;", &g.code, &g.a,
                &g.b, &g.c, &g.x, &g.y)
            == 6) {
            m.glyphs.push_back(g);
            ++matched;
        }
    }
    m.complete = headerOk && matched == m.numChars;
    return m;
}

std::vector<std::string> ListFiles(const std::string& root)
{
    std::vector<std::string> files;
    // Names are relative to root with forward slashes and sorted, so two listings compare in a
    // stable order.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files.push_back(std::filesystem::relative(entry.path(), root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace ContentGenTest
