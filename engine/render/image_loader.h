#pragma once

#include "engine/render/image_record.h"

#include <cstdint>
#include <cstdio>
#include <string>

struct DecodedSize;

// Loads one picture file into a decode buffer for one picture record. The
// decoder is chosen by the last three characters of the path; in converted
// mode PNG and TGA pictures are read from a colour-and-alpha JPEG pair and
// plain JPEGs from a JPEG with a derived name, so data files keep naming the
// unconverted pictures.
//
// A load that succeeds leaves the picture in the buffers' shared buffer and
// sets the record's width, height, bytes per pixel (4) and alpha flag. A load
// that fails logs why and the file's name (a file that does not exist, or
// whose name is of no known picture type, too), leaves the record as it was
// and returns false; nothing may then be uploaded from the shared buffer.
class ImageLoader {
public:
    // Decodes through the process-wide buffers (SetDecodeBuffers).
    ImageLoader(PictureRecord& record, const std::string& path);
    // Decodes through buffers of the caller's own.
    ImageLoader(PictureRecord& record, const std::string& path, const DecodeBuffers& buffers);

    bool Load();
    bool LoadJpeg();
    bool LoadPng();
    bool LoadTga();
    bool LoadSplitJpeg();

    // Pads the picture in the shared buffer to power-of-two sides, keeping it
    // in the bottom-left corner with transparent black around it, and sets the
    // record's width and height to the padded sides. A side of 1, 2 or more
    // than 4096 pixels, or a padded picture that does not fit the buffers, is
    // logged under `name` and refused: false, record unchanged.
    static bool PadToPowerOfTwo(PictureRecord& record, const std::string& name = std::string());
    static bool PadToPowerOfTwo(PictureRecord& record, const DecodeBuffers& buffers, const std::string& name);
    // The padded side: the next power of two for 3..4096 (at least 4), 0 for
    // 1, 2 and anything above 4096.
    static int PowerOfTwoSide(int side);

    // The buffers every load without buffers of its own uses. The application
    // allocates them at start and sets them before the first picture is read.
    static void SetDecodeBuffers(const DecodeBuffers& buffers);
    static const DecodeBuffers& GetDecodeBuffers();

    // Counts the writes into the process-wide shared buffer. A texture notes
    // the count after its picture was decoded there and uploads only while
    // the count is unchanged, so it never uploads another picture's pixels.
    static uint64_t DecodeBufferStamp();
    // For code that writes a picture into the shared buffer itself: counts
    // the write and returns the new stamp.
    static uint64_t MarkDecodeBufferWritten();
    // The buffers' pixels are not read again: their memory goes back to the
    // system until the next picture is decoded (zeroed then), and no
    // texture finds its picture there any more.
    static void LetGoOfDecodedPictures();

    // The converted-images switch of settings.ini.
    static void SetConvertedImages(bool converted);
    static bool ConvertedImages();

    // Converted mode's file names. x.jpg is read from x_b.jpg, except the three
    // branding pictures, which keep their names.
    static std::string ConvertedJpegPath(const std::string& path);
    // pic.png: pic_pb.jpg and pic_pa.jpg; font.tga: font_tb.jpg and
    // font_ta.jpg; mask.msk: maskb.jpg and maska.jpg.
    static void SplitJpegPaths(const std::string& path, std::string& colour, std::string& alpha);

    // The picture size cache "GfxFileInfo.xml" in the working directory: read
    // at start, written at shutdown only when the developer mode is on.
    static void LoadGfxFileInfo();
    static bool SaveGfxFileInfo(bool developerMode);
    // The size probe: from the cache, else from the file's header. Fills the
    // record's size, bytes per pixel, alpha flag and (from the cache) the
    // original sizes. Returns false and leaves the record as it was when
    // neither answers.
    static bool GetTextureInfo(PictureRecord& record, const std::string& path);

private:
    using Decoder = bool (*)(std::FILE*, const DecodeBuffers&, const std::string&, DecodedSize&);
    bool LoadWith(Decoder decode, bool hasAlpha);
    bool Finish(int width, int height, bool hasAlpha);

    PictureRecord& m_record;
    std::string m_path;
    DecodeBuffers m_buffers;
};

// The last three characters of a path (empty when it is shorter than four).
std::string ImageExtension(const std::string& path);

// A picture file's type by its extension, written all lower or all upper
// case ("png" or "PNG").
enum class ImageFileType { Unknown, Jpeg, Png, Tga, Mask };
ImageFileType ImageFileTypeOf(const std::string& path);
