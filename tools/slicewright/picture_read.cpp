/*
 * Loads a picture by choosing a decoder from its extension. It reads the header size first and
 * refuses the picture when its sides, padded to powers of two, need more than four bytes a pixel
 * of buffer. Only then does it rewind, decode the pixels and pad the record. For "msk" the probe
 * and the colour decode both use <stem>_base.jpg, and <stem>_alpha.jpg is opened only for the
 * decode.
 */
#include "tools/slicewright/picture_read.h"

#include "engine/render/image_decode.h"
#include "engine/render/image_loader.h"

#include <cstdio>

namespace Slicewright {

namespace {

enum class Kind { None, Png, Jpeg, Tga, Pair };

Kind KindOf(const std::string& path)
{
    const std::string ext = ImageExtension(path);
    if (ext == "png" || ext == "PNG") {
        return Kind::Png;
    }
    if (ext == "jpg" || ext == "JPG") {
        return Kind::Jpeg;
    }
    if (ext == "tga" || ext == "TGA") {
        return Kind::Tga;
    }
    if (ext == "msk" || ext == "MSK") {
        return Kind::Pair;
    }
    return Kind::None;
}

// Closes the file when the scope ends.
struct OpenFile {
    explicit OpenFile(const std::string& path) : file(OpenImageFile(path)) {}
    ~OpenFile()
    {
        if (file != nullptr) {
            std::fclose(file);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    std::FILE* file;
};

// The pair is sized from its colour JPEG, which is the file opened here. The JPEG probe asks for
// `components`, which is not used afterwards.
bool Probe(Kind kind, std::FILE* file, const std::string& name, DecodedSize& size)
{
    int components = 0;
    switch (kind) {
    case Kind::Png:
        return ProbePngSize(file, name, size);
    case Kind::Tga:
        return ProbeTgaSize(file, size);
    case Kind::Jpeg:
    case Kind::Pair:
        return ProbeJpegSize(file, name, size, components);
    case Kind::None:
        break;
    }
    return false;
}

// Both sides are padded to powers of two at four bytes a pixel. 300 x 200 pads to 512 x 256, which
// is 524288 bytes and fits 4194304-byte buffers; 2048 x 1024 needs 8388608 and does not. A side
// that gives 0 or less is refused, and long long keeps the product from overflowing an int.
bool FitsPadded(const DecodedSize& size, const DecodeBuffers& buffers)
{
    const long long width = ImageLoader::PowerOfTwoSide(size.width);
    const long long height = ImageLoader::PowerOfTwoSide(size.height);
    return width > 0 && height > 0 && width * height * 4 <= static_cast<long long>(buffers.size);
}

} // namespace

LoadedPicture LoadPicture(const std::string& path, const DecodeBuffers& buffers)
{
    LoadedPicture result;
    const Kind kind = KindOf(path);
    if (kind == Kind::None) {
        return result;
    }
    // Drops the last four characters, the dot and extension: "maps/sky.msk" gives "maps/sky".
    const std::string stem = path.substr(0, path.size() - 4);
    const std::string first = kind == Kind::Pair ? stem + "_base.jpg" : path;
    OpenFile file(first);
    if (file.file == nullptr) {
        return result;
    }

    // The header tells the size before any pixel is decoded, so a picture
    // too large for the buffers is refused before it could touch them.
    // A header that cannot be read means pixels that cannot be either.
    DecodedSize size;
    if (!Probe(kind, file.file, first, size)) {
        return result;
    }
    if (!FitsPadded(size, buffers)) {
        result.width = size.width;
        result.height = size.height;
        result.fits = false;
        return result;
    }
    // The probe read past the header, so decoding starts again from the beginning of the file.
    std::rewind(file.file);

    bool read = false;
    switch (kind) {
    case Kind::Png:
        read = DecodePng(file.file, buffers, path, size);
        break;
    case Kind::Jpeg:
        read = DecodeJpeg(file.file, buffers, path, size);
        break;
    case Kind::Tga:
        read = DecodeTga(file.file, buffers, path, size);
        break;
    case Kind::Pair: {
        const std::string alphaPath = stem + "_alpha.jpg";
        OpenFile alpha(alphaPath);
        read = alpha.file != nullptr && DecodeSplitJpeg(file.file, first, alpha.file, alphaPath, buffers, size);
        break;
    }
    case Kind::None:
        break;
    }
    if (!read) {
        return result;
    }
    PictureRecord record;
    record.width = size.width;
    record.height = size.height;
    record.bytesPerPixel = 4;
    // When padding fails, the size is still reported, with fits false.
    if (!ImageLoader::PadToPowerOfTwo(record, buffers, path)) {
        result.fits = false;
    }
    result.width = size.width;
    result.height = size.height;
    return result;
}

} // namespace Slicewright
