/*
 * Encodes an Image as PNG, TGA or JPEG bytes in memory. For PNG and JPEG the public function owns
 * every buffer and C++ object, a helper holding the setjmp makes the library calls, and the public
 * function then destroys the library state and throws std::runtime_error on failure. TGA is
 * written directly: an 18-byte header, run-length packets row by row from the bottom row up, and
 * the 2.0 footer.
 */
#include "tools/contentgen/image_writers.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace ContentGen {

namespace {

void AppendPngData(png_structp png, png_bytep data, png_size_t length)
{
    // The io pointer is the Bytes handed to png_set_write_fn, so each block libpng emits is
    // appended to it.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Output goes to memory, so there is nothing to flush.
void FlushPngData(png_structp)
{
}

// Every C++ object lives in the caller, so that libpng's longjmp on an error
// skips no destructor. Returns false when libpng reported an error.
bool WritePngRows(png_structp png, png_infop info, const Image& image, bool rgba, png_bytep* rows, Bytes* out)
{
    // setjmp returns nonzero when libpng jumps back on an error; the caller still frees the
    // structs.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, out, AppendPngData, FlushPngData);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
        rgba ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    if (!rgba) {
        // Rows stay 4 bytes a pixel either way; this path is taken only when every alpha byte is
        // 255, so dropping it loses nothing.
        png_set_filler(png, 0, PNG_FILLER_AFTER); // drop the alpha byte of each pixel
    }
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

Bytes EncodePng(const Image& image)
{
    // One pixel with alpha below 255 makes the whole file RGBA.
    const bool rgba = !image.IsOpaque();
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y) {
        // libpng only reads the rows; its transformations work on copies.
        rows[y] = const_cast<png_bytep>(image.At(0, y));
    }
    Bytes out;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        throw std::runtime_error("PNG encoder: out of memory");
    }
    png_infop info = png_create_info_struct(png);
    // If the info struct cannot be made, the write is skipped and ok is false.
    const bool ok = info && WritePngRows(png, info, image, rgba, rows.data(), &out);
    // A null info pointer is passed when the info struct was never created.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!ok) {
        throw std::runtime_error("PNG encoder failed");
    }
    return out;
}

namespace {

void PutU16(Bytes& out, int v)
{
    // TGA header fields are 16-bit little-endian.
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void PutBgra(Bytes& out, const uint8_t* rgba)
{
    // TGA stores each pixel blue, green, red, alpha.
    out.push_back(rgba[2]);
    out.push_back(rgba[1]);
    out.push_back(rgba[0]);
    out.push_back(rgba[3]);
}

bool SamePixel(const uint8_t* a, const uint8_t* b)
{
    return std::memcmp(a, b, 4) == 0;
}

} // namespace

Bytes EncodeTga(const Image& image)
{
    // The header's size fields are 16 bits, and empty pictures are refused.
    if (image.width < 1 || image.height < 1 || image.width > 0xFFFF || image.height > 0xFFFF) {
        throw std::runtime_error("TGA encoder: picture size out of range");
    }
    Bytes out;
    out.push_back(0); // no image ID
    out.push_back(0); // no colour map
    out.push_back(10); // run-length true colour
    for (int i = 0; i < 5; ++i) {
        out.push_back(0); // colour-map fields: no colour map
    }
    PutU16(out, 0); // x origin
    PutU16(out, 0); // y origin
    PutU16(out, image.width);
    PutU16(out, image.height);
    out.push_back(32);
    out.push_back(0x08); // 8 alpha bits, bottom-left origin

    constexpr int kMaxPacket = 128;
    // Writing the bottom row first matches the origin byte above, which leaves the top-origin bit
    // clear.
    for (int y = image.height - 1; y >= 0; --y) {
        int x = 0;
        while (x < image.width) {
            int run = 1;
            // A packet's count field has 7 bits holding count - 1, so runs stop at 128 pixels or
            // at the row's end.
            while (x + run < image.width && run < kMaxPacket
                && SamePixel(image.At(x, y), image.At(x + run, y))) {
                ++run;
            }
            if (run >= 2) {
                // The high bit marks a run packet; five equal pixels give 0x84 followed by one
                // pixel.
                out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
                PutBgra(out, image.At(x, y));
                x += run;
                continue;
            }
            // A raw packet up to the next pair of equal pixels.
            int count = 1;
            // A raw packet grows until a pair of equal pixels starts at its end, so that pair
            // opens the next run. For A B C C: A's run is 1, the raw packet holds A B, then C C
            // becomes a run of 2.
            while (x + count < image.width && count < kMaxPacket
                && !(x + count + 1 < image.width
                    && SamePixel(image.At(x + count, y), image.At(x + count + 1, y)))) {
                ++count;
            }
            out.push_back(static_cast<uint8_t>(count - 1));
            for (int i = 0; i < count; ++i) {
                PutBgra(out, image.At(x + i, y));
            }
            x += count;
        }
    }

    // TGA 2.0 footer: no extension or developer area.
    for (int i = 0; i < 8; ++i) {
        out.push_back(0);
    }
    const char signature[] = "TRUEVISION-XFILE.";
    out.insert(out.end(), signature, signature + sizeof(signature)); // with its closing zero
    return out;
}

namespace {

// The manager comes first, so the error pointer libjpeg holds can be cast back to the whole
// struct.
struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo)
{
    // libjpeg calls error_exit on a fatal error; jumping back here lets the encoder report
    // failure.
    auto* error = reinterpret_cast<JpegError*>(cinfo->err);
    std::longjmp(error->jump, 1);
}

// As with PNG: every C++ object lives in the caller.
bool WriteJpegRows(jpeg_compress_struct* cinfo, JpegError* error, const Image& image, int quality,
    uint8_t* rowBuffer, unsigned char** memory, unsigned long* size)
{
    if (setjmp(error->jump)) {
        return false;
    }
    jpeg_create_compress(cinfo);
    // jpeg_mem_dest allocates the output buffer into *memory, which the caller frees with free.
    jpeg_mem_dest(cinfo, memory, size);
    cinfo->image_width = static_cast<JDIMENSION>(image.width);
    cinfo->image_height = static_cast<JDIMENSION>(image.height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    // The integer transform keeps the bytes the same on every processor; optimize_coding builds
    // Huffman tables for this picture.
    cinfo->dct_method = JDCT_ISLOW;
    cinfo->optimize_coding = TRUE;
    jpeg_start_compress(cinfo, TRUE);
    // next_scanline advances by one with each jpeg_write_scanlines call, so the loop writes every
    // row once.
    while (cinfo->next_scanline < cinfo->image_height) {
        const int y = static_cast<int>(cinfo->next_scanline);
        for (int x = 0; x < image.width; ++x) {
            // Copying 3 of each pixel's 4 bytes drops the alpha, which the opacity check has made
            // 255 everywhere.
            std::memcpy(rowBuffer + x * 3, image.At(x, y), 3);
        }
        JSAMPROW row = rowBuffer;
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

} // namespace

Bytes EncodeJpeg(const Image& image, int quality)
{
    // Alpha would be lost in JPEG, so a picture with any transparency is refused.
    if (!image.IsOpaque()) {
        throw std::runtime_error("JPEG encoder: the picture has transparent pixels");
    }
    std::vector<uint8_t> rowBuffer(static_cast<size_t>(image.width) * 3);
    jpeg_compress_struct cinfo;
    std::memset(&cinfo, 0, sizeof(cinfo)); // lets destroy run even if create failed
    JpegError error;
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    const bool ok = WriteJpegRows(&cinfo, &error, image, quality, rowBuffer.data(), &memory, &size);
    jpeg_destroy_compress(&cinfo);
    Bytes out;
    // The buffer is copied only on success and when it exists, and freed in either case.
    if (ok && memory) {
        out.assign(memory, memory + size);
    }
    std::free(memory);
    if (!ok) {
        throw std::runtime_error("JPEG encoder failed");
    }
    return out;
}

} // namespace ContentGen
