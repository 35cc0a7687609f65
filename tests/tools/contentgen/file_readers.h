#pragma once

// Readers the content tests use to look at generated files: the picture
// decoders of libpng and libjpeg, the game's own TGA decoder (TGA has no
// common library), and the rules of the game's font loader.

#include "tools/contentgen/image.h"

#include <string>
#include <vector>

namespace ContentGenTest {

using ContentGen::Image;

// Each returns false (and leaves `out` alone) when the file is not a picture
// of its format. `out` is RGBA, top row first.
bool DecodePng(const std::string& path, Image& out);
bool DecodeJpeg(const std::string& path, Image& out, int* components = nullptr);
bool DecodeTga(const std::string& path, Image& out);
// By the file's extension.
bool DecodePicture(const std::string& path, Image& out);
// The alpha of a pixel of a decoded picture.
int Alpha(const Image& image, int x, int y);

struct GlyphLine {
    int code = -1, a = 0, b = 0, c = 0, x = 0, y = 0;
};

struct FontMetrics {
    int ascent = -1, descent = -1, height = -1, xOffset = -1, yOffset = -1, numChars = -1;
    std::vector<GlyphLine> glyphs;
    bool complete = false; // six header lines and numChars glyph lines matched
};

// Reads a metrics file line by line with the six header patterns and then
// numChars glyph lines, as the game's font loader does.
FontMetrics ParseFontMetrics(const std::string& text);

// Every regular file below `root`, relative, "/"-separated, sorted.
std::vector<std::string> ListFiles(const std::string& root);

} // namespace ContentGenTest
