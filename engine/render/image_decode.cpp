/*
 * Decodes TGA, PNG and JPEG pictures, and split pairs of a colour JPEG and a greyscale alpha JPEG,
 * into caller-supplied DecodeBuffers. The result is bottom-up rows of four bytes a pixel in B, G,
 * R, A order. The probe functions read picture sizes without decoding. Each decoder fills the work
 * buffer first and then copies or converts it into the shared buffer, after PictureFits has
 * checked that width x height x 4 bytes fit. The libpng and libjpeg calls that can long-jump run
 * in small functions that hold only plain data, and their error handlers keep the message in a
 * state struct. Every failure goes through ReportImageError, which a thread can silence and a sink
 * can redirect.
 */
#include "engine/render/image_decode.h"

#include "engine/system/log.h"
#include "engine/system/paths.h"

#include <csetjmp>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

const char* const kImageErrorTitle = "ERROR";
const char* const kTgaErrorTitle = "?????? TGA";

namespace {

// ---------------------------------------------------------------------------
// Error lines

ImageErrorSink s_errorSink = nullptr;

// Sizes arrive as long long, so both the 16-bit TGA dimensions and the 32-bit PNG dimensions print
// unchanged.
void TooBig(const std::string& name, long long width, long long height)
{
    ReportCantLoad(name, "The picture of " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels does not fit the decode buffer.");
}

// ---------------------------------------------------------------------------
// TGA

struct TgaHeader {
    uint8_t idLength = 0;
    uint8_t colorMapType = 0;
    uint8_t imageType = 0;
    uint16_t colorMapFirst = 0;
    uint16_t colorMapLength = 0;
    uint8_t colorMapEntryBits = 0;
    uint16_t xOrigin = 0;
    uint16_t yOrigin = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelDepth = 0;
    uint8_t descriptor = 0;
};

// The header is 18 packed bytes, so it is read raw and picked apart field by field instead of
// being read into the struct.
const size_t kTgaHeaderSize = 18;

uint16_t LittleEndian16(const uint8_t* p)
{
    // The low byte comes first regardless of the host's byte order: bytes 0x00, 0x02 give 512.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

bool ReadTgaHeader(std::FILE* file, TgaHeader& h)
{
    uint8_t raw[kTgaHeaderSize];
    // A file shorter than the header fails here with no field set.
    if (std::fread(raw, 1, kTgaHeaderSize, file) != kTgaHeaderSize) {
        return false;
    }
    h.idLength = raw[0];
    h.colorMapType = raw[1];
    h.imageType = raw[2];
    h.colorMapFirst = LittleEndian16(raw + 3);
    h.colorMapLength = LittleEndian16(raw + 5);
    h.colorMapEntryBits = raw[7];
    h.xOrigin = LittleEndian16(raw + 8);
    h.yOrigin = LittleEndian16(raw + 10);
    h.width = LittleEndian16(raw + 12);
    h.height = LittleEndian16(raw + 14);
    h.pixelDepth = raw[16];
    h.descriptor = raw[17];
    return true;
}

// Reads a file in blocks; the run-length decoder takes it a byte at a time.
class BlockReader {
public:
    explicit BlockReader(std::FILE* file) : m_file(file) {}

    // Fails when the file ends before count bytes arrive; the bytes that did arrive are already in
    // `to`.
    bool Read(uint8_t* to, size_t count)
    {
        while (count > 0) {
            if (m_pos == m_end && !Fill()) {
                return false;
            }
            // Copies at most what the block still holds, then refills. A 40000-byte read from an
            // empty block takes 16384, 16384 and 7232.
            size_t n = m_end - m_pos;
            if (n > count) {
                n = count;
            }
            std::memcpy(to, m_block + m_pos, n);
            m_pos += n;
            to += n;
            count -= n;
        }
        return true;
    }

    // Discards through a 256-byte stack buffer, so skipping a long ID or colour map needs no
    // allocation.
    bool Skip(size_t count)
    {
        uint8_t scrap[256];
        while (count > 0) {
            size_t n = count < sizeof(scrap) ? count : sizeof(scrap);
            if (!Read(scrap, n)) {
                return false;
            }
            count -= n;
        }
        return true;
    }

private:
    // Resets the position before reading. A zero-byte read, at end of file or on a read error,
    // makes Fill fail.
    bool Fill()
    {
        m_pos = 0;
        m_end = std::fread(m_block, 1, sizeof(m_block), m_file);
        return m_end > 0;
    }

    std::FILE* m_file;
    uint8_t m_block[16384];
    size_t m_pos = 0;
    size_t m_end = 0;
};

// Writes one pixel of the file (B, G, R and, at 32 bits, A) as four bytes.
inline void PutTgaPixel(uint8_t* to, const uint8_t* from, int bytes)
{
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
    // 24-bit pixels get an opaque alpha of 255.
    to[3] = bytes == 4 ? from[3] : 255;
}

// `to` must hold pixels x 4 bytes, while the file supplies pixels x bytes.
bool ReadTgaRaw(BlockReader& in, uint8_t* to, size_t pixels, int bytes)
{
    uint8_t pixel[4];
    for (size_t i = 0; i < pixels; ++i) {
        if (!in.Read(pixel, static_cast<size_t>(bytes))) {
            return false;
        }
        PutTgaPixel(to + i * 4, pixel, bytes);
    }
    return true;
}

// A packet that would run past the last pixel is cut at the end of the picture.
bool ReadTgaRunLength(BlockReader& in, uint8_t* to, size_t pixels, int bytes)
{
    size_t written = 0;
    uint8_t pixel[4];
    while (written < pixels) {
        uint8_t head = 0;
        if (!in.Read(&head, 1)) {
            return false;
        }
        // The low seven bits hold the count minus one, and the top bit marks a run. A head of 131
        // repeats one pixel 4 times; a head of 3 is followed by 4 literal pixels.
        size_t count = static_cast<size_t>(head & 127) + 1;
        if (count > pixels - written) {
            count = pixels - written;
        }
        if ((head & 128) != 0) {
            if (!in.Read(pixel, static_cast<size_t>(bytes))) {
                return false;
            }
            for (size_t i = 0; i < count; ++i) {
                PutTgaPixel(to + (written + i) * 4, pixel, bytes);
            }
        } else if (!ReadTgaRaw(in, to + written * 4, count, bytes)) {
            return false;
        }
        written += count;
    }
    return true;
}

// ---------------------------------------------------------------------------
// PNG

struct PngErrorState {
    // Fixed size, so the error callback fills it without allocating; snprintf cuts longer messages
    // to 199 characters.
    char message[200] = {};
};

void PngError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof(state->message), "%s", message != nullptr ? message : "");
    // Does not return: control goes back to the setjmp of whichever reading function is running.
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors stop the read.
void PngWarning(png_structp, png_const_charp) {}

// The libpng calls that can fail run in functions of their own that hold no
// C++ object, so the long jump of an error leaves nothing half destroyed.
struct PngHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    size_t rowBytes = 0;
};

bool ReadPngHeader(png_structp png, png_infop info, std::FILE* file, PngHeader* header)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    // OpenPng has already consumed the 8 signature bytes, so libpng is told to skip them.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    header->width = png_get_image_width(png, info);
    header->height = png_get_image_height(png, info);
    return true;
}

bool PreparePngTransforms(png_structp png, png_infop info, PngHeader* header)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    // The transforms below aim the output at 8-bit B, G, R, A. They cut 16-bit channels, expand
    // palettes and grey to RGB, turn tRNS into alpha, and append a 255 filler when there is no
    // alpha at all. DecodePng rejects any row size other than width x 4.
    const int depth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (depth == 16) {
        png_set_strip_16(png);
    }
    if (colorType == PNG_COLOR_TYPE_PALETTE && depth <= 8) {
        png_set_palette_to_rgb(png);
    }
    if (transparency) {
        png_set_tRNS_to_alpha(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparency) {
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_bgr(png);
    // Without a gAMA chunk the file is taken to have gamma 0.45455, about 1/2.2, and is converted
    // for a display gamma of 2.2.
    double fileGamma = 0.0;
    if (!png_get_gAMA(png, info, &fileGamma)) {
        fileGamma = 0.45455;
    }
    png_set_gamma(png, 2.2, fileGamma);
    // Lets png_read_image deliver whole, de-interlaced rows for interlaced files.
    png_set_interlace_handling(png);
    // Width, height and row size are read again once the transforms apply, since the row size
    // depends on them.
    png_read_update_info(png, info);
    header->width = png_get_image_width(png, info);
    header->height = png_get_image_height(png, info);
    header->rowBytes = png_get_rowbytes(png, info);
    return true;
}

bool ReadPngRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    return true;
}

void PngDataError(const std::string& name, const PngErrorState& state)
{
    ReportCantLoad(name, std::string("Error while reading texture data: ") + state.message + ".");
}

// Checks the signature, makes the libpng structures and reads the header,
// with the messages of each failure; on success the caller destroys both
// structures.
bool OpenPng(std::FILE* file, const std::string& name, PngErrorState* state, png_structp* png,
    png_infop* info, PngHeader* header)
{
    png_byte signature[8];
    // A short file and a wrong signature give the same message.
    if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        ReportCantLoad(name, "Error while opening file.");
        return false;
    }
    *png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state, PngError, PngWarning);
    if (*png == nullptr) {
        ReportCantLoad(name, "Error while allocating memory for reading data.");
        return false;
    }
    *info = png_create_info_struct(*png);
    if (*info == nullptr) {
        // Only the read struct exists at this point, so only it is destroyed.
        png_destroy_read_struct(png, nullptr, nullptr);
        ReportCantLoad(name, "Error while reading texture info.");
        return false;
    }
    if (!ReadPngHeader(*png, *info, file, header)) {
        png_destroy_read_struct(png, info, nullptr);
        PngDataError(name, *state);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// JPEG

struct JpegErrorManager {
    // pub comes first, so the jpeg_error_mgr pointer libjpeg hands back can be cast to the whole
    // manager.
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr cinfo)
{
    auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->message);
    // Jumps back into RunJpeg, which destroys the decompressor and returns false with the message
    // kept.
    longjmp(manager->jump, 1);
}

// Warnings (a truncated file, for one) are not errors: the picture decodes.
void JpegOutputMessage(j_common_ptr) {}

// One JPEG run, plain data only (see the PNG functions above).
struct JpegJob {
    std::FILE* file = nullptr;
    J_COLOR_SPACE colorSpace = JCS_RGB;
    // Where the pixels go; none reads the header only.
    const DecodeBuffers* buffers = nullptr;
    // Results.
    long long width = 0;
    long long height = 0;
    int components = 0;
    bool tooBig = false;
};

bool RunJpeg(JpegJob* job, jpeg_decompress_struct* cinfo, JpegErrorManager* errors)
{
    // The handlers are installed before jpeg_create_decompress, since that call can itself fail
    // through error_exit.
    cinfo->err = jpeg_std_error(&errors->pub);
    errors->pub.error_exit = JpegErrorExit;
    errors->pub.output_message = JpegOutputMessage;
    // An empty message after a failure tells DecodeJpegToWork that the failure came from the size
    // check or from too few scanlines, not from a libjpeg error.
    errors->message[0] = '\0';
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_create_decompress(cinfo);
    jpeg_stdio_src(cinfo, job->file);
    jpeg_read_header(cinfo, TRUE);
    job->width = cinfo->image_width;
    job->height = cinfo->image_height;
    job->components = cinfo->num_components;
    // A header-only run for probing: the size and component count are the file's own, not those of
    // an output colour space.
    if (job->buffers == nullptr) {
        jpeg_destroy_decompress(cinfo);
        return true;
    }
    cinfo->out_color_space = job->colorSpace;
    // The size and component count are taken after the colour space is chosen, so a greyscale file
    // asked for RGB reports 3 components.
    jpeg_calc_output_dimensions(cinfo);
    job->width = cinfo->output_width;
    job->height = cinfo->output_height;
    job->components = cinfo->output_components;
    // Every picture ends as four bytes a pixel, whatever the file holds.
    if (!PictureFits(job->width, job->height, *job->buffers)) {
        job->tooBig = true;
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_start_decompress(cinfo);
    // width x components bytes a row: 3 bytes a pixel for RGB, 1 for the greyscale alpha file.
    const size_t rowBytes = static_cast<size_t>(job->width) * static_cast<size_t>(job->components);
    while (cinfo->output_scanline < cinfo->output_height) {
        // Scanline k (k = 0 at the top) goes to row height - 1 - k.
        JSAMPROW row = job->buffers->work + (static_cast<size_t>(job->height) - 1 - cinfo->output_scanline) * rowBytes;
        // A scanline read that yields nothing ends the loop; the incomplete picture then counts as
        // a failure.
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) {
            break;
        }
    }
    const bool complete = cinfo->output_scanline == cinfo->output_height;
    jpeg_destroy_decompress(cinfo);
    return complete;
}

// Decodes one JPEG into the work buffer, `components` bytes a pixel.
bool DecodeJpegToWork(std::FILE* file, const std::string& name, J_COLOR_SPACE space,
    const DecodeBuffers& buffers, long long& width, long long& height)
{
    JpegJob job;
    job.file = file;
    job.colorSpace = space;
    job.buffers = &buffers;
    jpeg_decompress_struct cinfo;
    // Both structs start zeroed; RunJpeg fills in what libjpeg needs.
    std::memset(&cinfo, 0, sizeof(cinfo));
    JpegErrorManager errors;
    std::memset(&errors, 0, sizeof(errors));
    if (!RunJpeg(&job, &cinfo, &errors)) {
        if (job.tooBig) {
            TooBig(name, job.width, job.height);
        } else {
            // Uses libjpeg's formatted message when there is one; otherwise the read stopped short
            // of the last scanline.
            const char* why = errors.message[0] != '\0' ? errors.message : "Unexpected end of file";
            ReportCantLoad(name, std::string(why) + ".");
        }
        return false;
    }
    width = job.width;
    height = job.height;
    return true;
}

// The work buffer's R, G, B pixels become B, G, R, alpha in the shared buffer
// (two buffers, so the wider result never overruns its source).
void RgbToBgra(const DecodeBuffers& buffers, size_t pixels, uint8_t alpha)
{
    const uint8_t* from = buffers.work;
    uint8_t* to = buffers.shared;
    // R and B swap places: work bytes 10, 20, 30 become 30, 20, 10, followed by the alpha.
    for (size_t i = 0; i < pixels; ++i, from += 3, to += 4) {
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
        to[3] = alpha;
    }
}

} // namespace

// ---------------------------------------------------------------------------

void SetImageErrorSink(ImageErrorSink sink)
{
    s_errorSink = sink;
}

namespace {
// Per thread, so silencing one loading thread leaves the other threads' reports untouched.
thread_local bool t_quietImageErrors = false;
}

void SetImageErrorsQuietOnThisThread(bool quiet)
{
    t_quietImageErrors = quiet;
}

void ReportImageError(const std::string& title, const std::string& text)
{
    if (t_quietImageErrors) {
        return;
    }
    if (s_errorSink != nullptr) {
        // A sink replaces the log entirely and receives the title unchanged.
        s_errorSink(title, text);
    } else {
        LogError(title, text);
    }
}

void ReportCantLoad(const std::string& name, const std::string& why)
{
    ReportImageError(kImageErrorTitle, "Can't load texture " + name + ". " + why);
}

bool PictureFits(long long width, long long height, const DecodeBuffers& buffers)
{
    // Rejects empty or negative sizes and invalid buffers before multiplying.
    if (width <= 0 || height <= 0 || !buffers.Valid()) {
        return false;
    }
    // Unsigned 64-bit, so 65535 x 65535 x 4, about 17 billion, cannot overflow. A 512 x 512
    // picture needs 1048576 bytes.
    const unsigned long long bytes =
        static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 4ull;
    return bytes <= buffers.size;
}

std::FILE* OpenImageFile(const std::string& path)
{
    // fopen gives null when the file cannot be opened. None of the decoders here closes the file
    // it is given.
    return std::fopen(NativePath(path).c_str(), "rb");
}

bool DecodeTga(std::FILE* file, const DecodeBuffers& buffers, const std::string& name, DecodedSize& out)
{
    TgaHeader h;
    if (!ReadTgaHeader(file, h)) {
        ReportCantLoad(name, "Unexpected end of file.");
        return false;
    }
    // Everything after the 18-byte header is read through the block reader, starting with the
    // image ID.
    BlockReader in(file);
    if (!in.Skip(h.idLength)) {
        ReportCantLoad(name, "Unexpected end of file.");
        return false;
    }
    bool runLength = false;
    switch (h.imageType) {
    // Type 2 is raw true colour and 10 its run-length form. A map of 256 entries of 15 bits skips
    // 256 x 2 = 512 bytes.
    case 2:
    case 10:
        // A true-colour file may still carry a colour map; its pixels follow it.
        if (h.colorMapType == 1 &&
            !in.Skip(static_cast<size_t>(h.colorMapLength) * ((h.colorMapEntryBits + 7u) / 8u))) {
            ReportCantLoad(name, "Unexpected end of file.");
            return false;
        }
        runLength = h.imageType == 10;
        break;
    case 3:
    case 11:
        // Greyscale: there is no decoder for it at any depth.
        ReportImageError(kTgaErrorTitle,
            h.pixelDepth == 24 || h.pixelDepth == 32 ? "Unsupported image type." : "Unsupported image depth.");
        return false;
    case 1:
    case 9:
        // Only maps of 24-bit entries are accepted, so each entry is skipped as 3 bytes.
        if (h.colorMapType != 1 || h.colorMapEntryBits != 24) {
            ReportImageError(kTgaErrorTitle, "Only 24bit paletted images are supported.");
            return false;
        }
        if (!in.Skip(static_cast<size_t>(h.colorMapLength) * 3u)) {
            ReportCantLoad(name, "Unexpected end of file.");
            return false;
        }
        runLength = h.imageType == 9;
        break;
    default:
        ReportImageError(kTgaErrorTitle, "Unsupported image type.");
        return false;
    }
    // 24 bits give 3 bytes a pixel and 32 give 4; any other depth stops here.
    if (h.pixelDepth != 24 && h.pixelDepth != 32) {
        ReportImageError(kTgaErrorTitle, "Unsupported image depth.");
        return false;
    }
    if (!PictureFits(h.width, h.height, buffers)) {
        TooBig(name, h.width, h.height);
        return false;
    }
    // width and height are 16-bit, so this product fits in size_t, and PictureFits has already
    // bounded it by the buffer size.
    const size_t pixels = static_cast<size_t>(h.width) * h.height;
    const int bytes = h.pixelDepth / 8;
    const bool read = runLength ? ReadTgaRunLength(in, buffers.work, pixels, bytes)
                                : ReadTgaRaw(in, buffers.work, pixels, bytes);
    if (!read) {
        ReportCantLoad(name, "Unexpected end of file.");
        return false;
    }
    // Rows are taken bottom row first, as TGA stores them by default.
    std::memcpy(buffers.shared, buffers.work, pixels * 4);
    out.width = h.width;
    out.height = h.height;
    return true;
}

bool DecodePng(std::FILE* file, const DecodeBuffers& buffers, const std::string& name, DecodedSize& out)
{
    PngErrorState state;
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngHeader header;
    if (!OpenPng(file, name, &state, &png, &info, &header)) {
        return false;
    }
    // Checked on the header size before any transform, so a picture that cannot fit costs no row
    // decoding.
    if (!PictureFits(header.width, header.height, buffers)) {
        png_destroy_read_struct(&png, &info, nullptr);
        TooBig(name, header.width, header.height);
        return false;
    }
    bool ok = PreparePngTransforms(png, info, &header);
    // The decoded rows must be exactly four bytes a pixel, the size PictureFits allowed for.
    if (ok && header.rowBytes != static_cast<size_t>(header.width) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        ReportCantLoad(name, "Unsupported pixel format.");
        return false;
    }
    if (ok) {
        // The row pointer vector is a C++ object, so it is built here, outside the function that
        // can long-jump.
        std::vector<png_bytep> rows(header.height);
        for (png_uint_32 r = 0; r < header.height; ++r) {
            // Row r (r = 0 at the top) goes to row height - 1 - r.
            rows[r] = buffers.work + static_cast<size_t>(header.height - 1 - r) * header.rowBytes;
        }
        ok = ReadPngRows(png, rows.data());
    }
    // Destroyed on success and on read failure alike.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        PngDataError(name, state);
        return false;
    }
    // Because rowBytes equals width x 4, this copies exactly the width x height x 4 bytes that
    // fit.
    std::memcpy(buffers.shared, buffers.work, header.rowBytes * header.height);
    out.width = static_cast<int>(header.width);
    out.height = static_cast<int>(header.height);
    return true;
}

bool DecodeJpeg(std::FILE* file, const DecodeBuffers& buffers, const std::string& name, DecodedSize& out)
{
    long long width = 0;
    long long height = 0;
    // Greyscale pictures come out as three equal channels.
    if (!DecodeJpegToWork(file, name, JCS_RGB, buffers, width, height)) {
        return false;
    }
    // Alpha 255: a plain JPEG is opaque.
    RgbToBgra(buffers, static_cast<size_t>(width) * static_cast<size_t>(height), 255);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return true;
}

bool DecodeSplitJpeg(std::FILE* colour, const std::string& colourName, std::FILE* alpha,
    const std::string& alphaName, const DecodeBuffers& buffers, DecodedSize& out)
{
    long long width = 0;
    long long height = 0;
    if (!DecodeJpegToWork(colour, colourName, JCS_RGB, buffers, width, height)) {
        return false;
    }
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Alpha 0 stands until the alpha file's values are copied in below. The colour pixels now sit
    // in shared, which frees the work buffer for the second decode.
    RgbToBgra(buffers, pixels, 0);
    long long alphaWidth = 0;
    long long alphaHeight = 0;
    // The alpha file is decoded as one greyscale byte a pixel at the start of the work buffer.
    if (!DecodeJpegToWork(alpha, alphaName, JCS_GRAYSCALE, buffers, alphaWidth, alphaHeight)) {
        return false;
    }
    // Sizes are compared only after both decodes, so a mismatch fails with shared already holding
    // the colour pixels.
    if (alphaWidth != width || alphaHeight != height) {
        ReportCantLoad(alphaName, "Its size differs from the colour picture " + colourName + ".");
        return false;
    }
    for (size_t i = 0; i < pixels; ++i) {
        // Grey byte i becomes the alpha byte of pixel i.
        buffers.shared[i * 4 + 3] = buffers.work[i];
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return true;
}

// Reads only the header: type and depth are not checked, so a size is returned even for files
// DecodeTga rejects.
bool ProbeTgaSize(std::FILE* file, DecodedSize& out)
{
    TgaHeader h;
    if (!ReadTgaHeader(file, h)) {
        return false;
    }
    out.width = h.width;
    out.height = h.height;
    return true;
}

bool ProbePngSize(std::FILE* file, const std::string& name, DecodedSize& out)
{
    PngErrorState state;
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngHeader header;
    if (!OpenPng(file, name, &state, &png, &info, &header)) {
        return false;
    }
    // The header is all that is needed, so both structures are freed straight away.
    png_destroy_read_struct(&png, &info, nullptr);
    out.width = static_cast<int>(header.width);
    out.height = static_cast<int>(header.height);
    return true;
}

bool ProbeJpegSize(std::FILE* file, const std::string& name, DecodedSize& out, int& components)
{
    JpegJob job;
    job.file = file;
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof(cinfo));
    JpegErrorManager errors;
    std::memset(&errors, 0, sizeof(errors));
    // buffers stays null, so RunJpeg reads the header only, and components is the file's own
    // count.
    if (!RunJpeg(&job, &cinfo, &errors)) {
        ReportCantLoad(name, std::string(errors.message) + ".");
        return false;
    }
    out.width = static_cast<int>(job.width);
    out.height = static_cast<int>(job.height);
    components = job.components;
    return true;
}
