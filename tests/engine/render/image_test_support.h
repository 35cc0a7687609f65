#pragma once

#include "engine/render/image_record.h"

#include "tests/support/temp_folder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Small picture files written by the tests themselves, and a fixture that
// runs each test in a fresh temporary folder with its own decode buffers and
// with the picture code's error lines captured.

namespace imagetest {

// A PNG as libpng takes it: rows top row first, packed for the bit depth.
struct PngFile {
    int width = 0;
    int height = 0;
    int colorType = 0; // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    std::vector<uint8_t> rows;
    std::vector<uint8_t> palette;      // r, g, b triples
    std::vector<uint8_t> paletteAlpha; // tRNS of a palette picture
    int transparentGrey = -1;          // tRNS of a grey picture
    double gamma = 0.0;                // gAMA when non-zero
    bool interlaced = false;
};
void WritePng(const std::string& path, const PngFile& png);

// A JPEG at the best quality; pixels top row first, 1 or 3 bytes each.
void WriteJpeg(const std::string& path, int width, int height, int components, const std::vector<uint8_t>& pixels);

// The 18-byte TGA header followed by `body`.
std::vector<uint8_t> TgaBytes(int imageType, int width, int height, int depth, const std::vector<uint8_t>& body,
    int idLength = 0, int colorMapType = 0, int colorMapLength = 0, int colorMapBits = 0);

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);

// Records every error line while it lives.
class ErrorCapture {
public:
    ErrorCapture();
    ~ErrorCapture();
    const std::vector<std::pair<std::string, std::string>>& Lines() const;
    void Clear();
};

// A fresh folder that is the working folder while the object lives: the
// pictures and "GfxFileInfo.xml" are named relative to it.
class WorkingFolder {
public:
    WorkingFolder();
    ~WorkingFolder();

private:
    TempFolder m_folder;
    std::string m_previous;
};

// A record whose every field holds a value no loader would write, to see
// that a failed load leaves it alone.
PictureRecord MarkedRecord();
bool SameRecord(const PictureRecord& a, const PictureRecord& b);

} // namespace imagetest
