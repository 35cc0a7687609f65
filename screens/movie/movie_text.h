#pragma once

#include "screens/movie/movie_resources.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

// The texts of a movie are not printed each frame: each text object renders
// its text once, glyph by glyph, into a texture of its own. The glyphs come
// from the pixel copy of a font's picture, which fonts declared with
// "texturePrint" keep.

// Where texts of "formatedText" lines wrap: the logical screen's width.
constexpr int kMovieTextWrapWidth = 800;

struct MovieTextLine {
    std::string font;
    std::string text;
    float height = 0.0f; // line spacing in points, before the scale
    float scale = 1.0f;
    int layoutWidth = 0; // the text's width in its font
    int width = 0; // the same at the scale
};

struct MovieTextLayout {
    std::vector<MovieTextLine> lines;
    int width = 0; // of the widest line
    int textureWidth = 0; // that and a margin of 5 points on both sides
    int textureHeight = 0;
};

// The lines of a text entry E, measured in the device's fonts. E's "height"
// (1.0) multiplies every line's spacing. A "text" child of E is the whole
// text ("font", "text", "scale", "height"), broken at each "\n" written as
// the two characters backslash and n; otherwise each "formatedText" child
// ("text") is formatted text wrapped at the wrap width and each "string"
// child one line of its element text, each with "font", "scale" and
// "height". A line is as high as its font less twice the font's vertical
// padding, times its "height" and E's.
MovieTextLayout LayoutMovieText(const tinyxml2::XMLElement* entry, int wrapWidth);

// The pixels of the laid-out text: textureWidth x textureHeight, rows top
// row first, blue, green, red, alpha; transparent black where no glyph
// lies. Alignment 0 left, 1 right, 2 centre. Characters a font lacks are
// skipped; a font without a pixel copy of its picture draws nothing (and is
// logged once).
std::vector<uint8_t> RenderMovieText(const MovieTextLayout& layout, int alignment);

// The text entry rendered and uploaded; an empty texture for an entry
// without lines.
MovieTexture MakeMovieTextTexture(const MoviePlayerTextResource& text, int wrapWidth, int alignment);
