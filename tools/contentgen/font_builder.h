#pragma once

// Bitmap fonts rendered from outline fonts: a metrics text file with one line
// per glyph in the A/B/C width scheme and a glyph picture.
//
// How the game reads them back: a glyph cell starts at column x and is
// B + 2 × xOffset wide, its ink starting xOffset columns in; the printed quad
// is the line height tall and its bottom edge lies at row
// y + 2 × yOffset + descent of the picture (rows counted from the top). With
// yOffset 0 the y of a glyph is therefore the row just below its baseline,
// and the cell holds the rows from y − ascent to y + descent − 1. The pen
// moves on by A + B + C − xOffset + track after each glyph; xOffset is 2 to
// match the default track of 2, so a line advances by the font's own widths.

#include "tools/contentgen/image.h"

#include <string>

namespace ContentGen {

constexpr int kFontFirstChar = 32; // space
constexpr int kFontLastChar = 126; // tilde: the printable ASCII range
constexpr int kFontXOffset = 2;
constexpr int kFontYOffset = 0;

struct FontStyle {
    Rgba top { 1.0f, 1.0f, 1.0f, 1.0f }; // fill at the top of the letters
    Rgba bottom { 1.0f, 1.0f, 1.0f, 1.0f }; // fill at the bottom
    int outline = 0; // outline width in pixels; 0 for none
    Rgba outlineColour { 0.0f, 0.0f, 0.0f, 1.0f };
    // When given, the figures and the signs "+" and "-" come from this
    // outline font of the folder (a narrower cut of the same face, for
    // numbers that stand near an edge), at the recipe's size.
    std::string figuresFaceFile;
};

struct FontRecipe {
    std::string id; // the font's name: font/<id>.txt and font/<id>.png
    std::string faceFile; // outline font file inside the font folder
    int pixelSize = 0;
    FontStyle style;
    // Below 1 the letters are drawn that much narrower than the face's own,
    // for texts that must fit columns the face is too wide for.
    float widthScale = 1.0f;
    // Clear rows added to every cell under its deepest descender: a text
    // printed from the foot of its cell stands that much higher, clear of
    // a line that the screen prints a fixed distance below it.
    int lift = 0;
};

struct BitmapFont {
    std::string metrics; // the text of the metrics file
    Image picture; // power-of-two sides
};

// Throws std::runtime_error when the outline font cannot be read.
BitmapFont BuildBitmapFont(const FontRecipe& recipe, const std::string& fontDir);

// A word drawn in the recipe's face and style on a transparent picture, with
// `margin` clear pixels round it: the title pictures that show a word.
// Throws like BuildBitmapFont.
Image RenderWord(const FontRecipe& recipe, const std::string& fontDir, const std::string& word, int margin);

} // namespace ContentGen
