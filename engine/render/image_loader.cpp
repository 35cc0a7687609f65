/*
 * Loads one picture file into decode buffers, choosing the decoder by the path's last three
 * characters and, in converted mode, reading JPEG files whose names are derived from the given
 * path. It also keeps the process-wide state every loader shares: the default buffers, the
 * converted-images switch and a stamp that counts writes into the shared buffer. Load dispatches
 * to one of the Load* methods. Each of those checks the buffers, opens the file or files, bumps
 * the stamp, decodes, and closes the files; only on success does Finish write the size into the
 * record. PadToPowerOfTwo then works in place on a picture already decoded into the shared buffer.
 */
#include "engine/render/image_loader.h"

#include "platform/memory_pages.h"

#include "engine/render/image_decode.h"

#include <cstring>

namespace {

// Set once at start, before any picture is read; plain data, so they exist
// before any constructor runs.
DecodeBuffers s_buffers;
// When true, Load and the size probe read converted JPEG names in place of the names they are
// given.
bool s_convertedImages = false;
// It is only ever incremented, so a stamp noted earlier matches only while nothing has written the
// shared buffer since.
uint64_t s_sharedStamp = 0;

// Every decode and padding through the process-wide buffers may overwrite
// the shared buffer, even one that fails half-way.
void NoteWrite(const DecodeBuffers& buffers)
{
    // Only writes through the process-wide shared buffer are counted; buffers of a caller's own
    // leave the stamp alone. The null check keeps two unset buffers from matching.
    if (buffers.shared != nullptr && buffers.shared == s_buffers.shared) {
        ++s_sharedStamp;
    }
}

std::string WithoutExtension(const std::string& path)
{
    // Assumes a dot and a three-letter extension: "pic.png" becomes "pic"; a path shorter than
    // four characters is kept whole.
    return path.size() >= 4 ? path.substr(0, path.size() - 4) : path;
}

} // namespace

std::string ImageExtension(const std::string& path)
{
    // No dot is required: "a.png" and "xpng" both give "png", while "png" itself gives an empty
    // string.
    return path.size() >= 4 ? path.substr(path.size() - 3) : std::string();
}

ImageFileType ImageFileTypeOf(const std::string& path)
{
    // Only all-lower or all-upper extensions match, so "Png" is Unknown.
    static const struct {
        const char* lower;
        const char* upper;
        ImageFileType type;
    } kTypes[] = {
        {"jpg", "JPG", ImageFileType::Jpeg},
        {"png", "PNG", ImageFileType::Png},
        {"tga", "TGA", ImageFileType::Tga},
        {"msk", "MSK", ImageFileType::Mask},
    };
    const std::string ext = ImageExtension(path);
    for (const auto& known : kTypes) {
        if (ext == known.lower || ext == known.upper) {
            return known.type;
        }
    }
    return ImageFileType::Unknown;
}

// This copies s_buffers when the loader is built, so SetDecodeBuffers must come first; a later
// change does not reach this loader.
ImageLoader::ImageLoader(PictureRecord& record, const std::string& path)
    : ImageLoader(record, path, s_buffers)
{
}

ImageLoader::ImageLoader(PictureRecord& record, const std::string& path, const DecodeBuffers& buffers)
    : m_record(record), m_path(path), m_buffers(buffers)
{
}

bool ImageLoader::Load()
{
    const ImageFileType type = ImageFileTypeOf(m_path);
    // A .msk name is read from its JPEG pair even when converted mode is off.
    if (!s_convertedImages) {
        switch (type) {
        case ImageFileType::Jpeg:
            return LoadJpeg();
        case ImageFileType::Tga:
            return LoadTga();
        case ImageFileType::Png:
            return LoadPng();
        case ImageFileType::Mask:
            return LoadSplitJpeg();
        case ImageFileType::Unknown:
            break;
        }
    } else if (type == ImageFileType::Tga || type == ImageFileType::Png) {
        return LoadSplitJpeg();
    } else if (type == ImageFileType::Jpeg) {
        // Overwriting m_path makes later messages name the converted file.
        m_path = ConvertedJpegPath(m_path);
        return LoadJpeg();
    }
    // A name of no known picture type loads nothing: the record keeps what
    // it held, and the log names the file, as it does a missing one. No
    // file name at all (an empty path, or a folder alone) is no picture,
    // which its owner says if it matters.
    const bool named = !m_path.empty() && m_path.back() != '\\' && m_path.back() != '/';
    // Only Unknown is reported here. In converted mode a .msk path also reaches this point and
    // returns false without a log line.
    if (type == ImageFileType::Unknown && named) {
        ReportCantLoad(m_path, "It is of no known picture type.");
    }
    return false;
}

bool ImageLoader::LoadJpeg()
{
    return LoadWith(DecodeJpeg, false);
}

bool ImageLoader::LoadPng()
{
    return LoadWith(DecodePng, true);
}

bool ImageLoader::LoadTga()
{
    return LoadWith(DecodeTga, true);
}

// The buffers are checked before the file is opened. The stamp is bumped after a successful open
// and before decoding, and the file is closed on every path.
bool ImageLoader::LoadWith(Decoder decode, bool hasAlpha)
{
    if (!m_buffers.Valid()) {
        ReportCantLoad(m_path, "No decode buffers.");
        return false;
    }
    std::FILE* file = OpenImageFile(m_path);
    if (file == nullptr) {
        ReportCantLoad(m_path, "Error while opening file.");
        return false;
    }
    NoteWrite(m_buffers);
    DecodedSize size;
    const bool ok = decode(file, m_buffers, m_path, size);
    std::fclose(file);
    // Finish runs only when decoding succeeded, so a failed decode leaves the record untouched.
    return ok && Finish(size.width, size.height, hasAlpha);
}

bool ImageLoader::LoadSplitJpeg()
{
    if (!m_buffers.Valid()) {
        ReportCantLoad(m_path, "No decode buffers.");
        return false;
    }
    std::string colourPath;
    std::string alphaPath;
    SplitJpegPaths(m_path, colourPath, alphaPath);
    std::FILE* colour = OpenImageFile(colourPath);
    if (colour == nullptr) {
        ReportCantLoad(colourPath, "Error while opening file.");
        return false;
    }
    std::FILE* alpha = OpenImageFile(alphaPath);
    if (alpha == nullptr) {
        // The colour file is already open, so it is closed here before returning.
        std::fclose(colour);
        ReportCantLoad(alphaPath, "Error while opening file.");
        return false;
    }
    NoteWrite(m_buffers);
    DecodedSize size;
    const bool ok = DecodeSplitJpeg(colour, colourPath, alpha, alphaPath, m_buffers, size);
    std::fclose(alpha);
    std::fclose(colour);
    return ok && Finish(size.width, size.height, true);
}

// Every decoder leaves four-byte BGRA pixels, so bytesPerPixel is always 4. It returns true so
// callers can chain it after the decode result.
bool ImageLoader::Finish(int width, int height, bool hasAlpha)
{
    m_record.width = width;
    m_record.height = height;
    m_record.bytesPerPixel = 4;
    m_record.hasAlpha = hasAlpha;
    return true;
}

int ImageLoader::PowerOfTwoSide(int side)
{
    for (int i = 1; i <= 11; ++i) {
        // side 3 matches at i = 1 (2 < 3 <= 4) and gives 4; side 600 matches at i = 9 and gives
        // 1024; side 1024 stays 1024. Side 2 fails every test, and so does 4097, since the last
        // bound is 4096.
        if ((1 << i) < side && side <= (1 << (i + 1))) {
            return 1 << (i + 1);
        }
    }
    return 0;
}

bool ImageLoader::PadToPowerOfTwo(PictureRecord& record, const std::string& name)
{
    return PadToPowerOfTwo(record, s_buffers, name);
}

bool ImageLoader::PadToPowerOfTwo(PictureRecord& record, const DecodeBuffers& buffers, const std::string& name)
{
    const int width = record.width;
    const int height = record.height;
    const int bytes = record.bytesPerPixel;
    const int paddedWidth = PowerOfTwoSide(width);
    const int paddedHeight = PowerOfTwoSide(height);
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    // A bytesPerPixel of zero or less, as in a record that was never loaded, is refused here as
    // well.
    if (paddedWidth == 0 || paddedHeight == 0 || bytes <= 0) {
        ReportCantLoad(name, "A picture of " + size + " pixels cannot be padded to power-of-two sides.");
        return false;
    }
    // The product is taken in 64 bits: 4096 x 4096 x 4 is 64 MiB, which would overflow int and is
    // above the game's 8 MiB buffers.
    const unsigned long long paddedBytes = static_cast<unsigned long long>(paddedWidth) *
        static_cast<unsigned long long>(paddedHeight) * static_cast<unsigned long long>(bytes);
    if (!buffers.Valid() || paddedBytes > buffers.size) {
        ReportCantLoad(name, "The picture of " + size + " pixels padded to " + std::to_string(paddedWidth) +
                " x " + std::to_string(paddedHeight) + " does not fit the decode buffer.");
        return false;
    }
    NoteWrite(buffers);
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(bytes);
    const size_t paddedRow = static_cast<size_t>(paddedWidth) * static_cast<size_t>(bytes);
    // In place, from the last row up: a row only moves further on, past the
    // rows still to move, and the margins are cleared as they are reached.
    uint8_t* const pixels = buffers.shared;
    // When the width is already a power of two the rows are already in place, and only the rows
    // above the picture need clearing.
    if (paddedRow != row) {
        // Row y moves from y*row to y*paddedRow. Going from the top index down, its destination
        // only covers rows that have already moved. For example, width 3 at 4 bytes moves row 1
        // from byte 12 to byte 16.
        for (int y = height - 1; y >= 0; --y) {
            uint8_t* const to = pixels + static_cast<size_t>(y) * paddedRow;
            std::memmove(to, pixels + static_cast<size_t>(y) * row, row);
            std::memset(to + row, 0, paddedRow - row);
        }
    }
    // Rows come bottom first, so clearing the rows from height upward leaves the picture in the
    // bottom-left corner.
    std::memset(pixels + static_cast<size_t>(height) * paddedRow, 0,
        static_cast<size_t>(paddedHeight - height) * paddedRow);
    // bytesPerPixel and the alpha flag are kept as they were.
    record.width = paddedWidth;
    record.height = paddedHeight;
    return true;
}

void ImageLoader::SetDecodeBuffers(const DecodeBuffers& buffers)
{
    // Only the view is copied; the memory stays with whoever made it.
    s_buffers = buffers;
    // Whatever was decoded before is not in the new buffers.
    ++s_sharedStamp;
}

const DecodeBuffers& ImageLoader::GetDecodeBuffers()
{
    return s_buffers;
}

uint64_t ImageLoader::DecodeBufferStamp()
{
    return s_sharedStamp;
}

uint64_t ImageLoader::MarkDecodeBufferWritten()
{
    return ++s_sharedStamp;
}

void ImageLoader::LetGoOfDecodedPictures()
{
    // The stamp is bumped before the pages go, so no texture treats the released memory as its
    // picture.
    ++s_sharedStamp;
    if (s_buffers.Valid()) {
        Platform::ReleaseMemoryPages(s_buffers.shared, s_buffers.size);
        Platform::ReleaseMemoryPages(s_buffers.work, s_buffers.size);
    }
}

void ImageLoader::SetConvertedImages(bool converted)
{
    s_convertedImages = converted;
}

bool ImageLoader::ConvertedImages()
{
    return s_convertedImages;
}

std::string ImageLoader::ConvertedJpegPath(const std::string& path)
{
    // The branding pictures are not converted: they keep their own names.
    static const char* const kKeepNames[] = {
        "..\\screenbranding\\loading.jpg",
        "..\\screenbranding\\splash2.jpg",
        "..\\screenbranding\\splash3.jpg",
    };
    for (const char* keep : kKeepNames) {
        // The comparison is exact, so any other spelling of these paths gets a converted name.
        if (path == keep) {
            return path;
        }
    }
    // "x.jpg" becomes "x_b.jpg".
    return WithoutExtension(path) + "_b.jpg";
}

void ImageLoader::SplitJpegPaths(const std::string& path, std::string& colour, std::string& alpha)
{
    const ImageFileType type = ImageFileTypeOf(path);
    std::string base = WithoutExtension(path);
    // Only PNG and TGA get a suffix; any other type, a .jpg included, gives "xb.jpg" and "xa.jpg".
    if (type == ImageFileType::Png) {
        base += "_p";
    } else if (type == ImageFileType::Tga) {
        base += "_t";
    }
    colour = base + "b.jpg";
    alpha = base + "a.jpg";
}
