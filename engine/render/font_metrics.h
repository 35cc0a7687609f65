#pragma once

#include <string>
#include <vector>

// One glyph of a bitmap font in the A/B/C width scheme: A is the space before
// the ink, B the ink and C the space after it. (x, y) is the glyph cell's
// corner in the glyph picture; the cell is B wide plus the font's horizontal
// padding on both sides.
struct FontGlyph {
    int code = 0;
    int a = 0;
    int b = 0;
    int c = 0;
    int x = 0;
    int y = 0;
    int cellWidth = 0;
};

// What a font's metrics file "font\<name>.txt" says, after scaling.
struct FontMetrics {
    int ascent = 0;
    int descent = 0; // pixels below the baseline in the glyph cells
    int lineHeight = 0; // also the glyph cell height
    // Taken off the line height to give the baseline height; no file sets it,
    // so it stays 0 and is only scaled.
    int baselineShift = 0;
    int xOffset = 0; // padding on each side of a glyph cell
    int yOffset = 0;
    std::vector<FontGlyph> glyphs;
};

// Reads a metrics file: six header lines ("ascent = %d", "descent = %d",
// "height = %d", "xOffset = %d", "yOffset = %d", "numChars = %d") and numChars
// glyph lines "char = %d; A = %d; B = %d; C = %d; x = %d; y = %d;". A header
// line that does not match leaves its value at 0. Glyph lines that do not
// read or whose code lies outside 0..255 are skipped. A missing file or one
// shorter than its numChars is logged; false when the file cannot be read.
bool ReadFontMetrics(const std::string& path, FontMetrics& metrics);

// Multiplies the glyph positions and cell widths, the line height, the
// baseline shift and the paddings by `scale`, truncating toward zero. The
// A/B/C widths, the ascent and the descent keep their values.
void ScaleFontMetrics(FontMetrics& metrics, float scale);

// "font\" + name + ".txt".
std::string FontMetricsPath(const std::string& name);
// The glyph picture beside the metrics. Converted images: ".tga" (read from
// its JPEG pair) when "font\<name>_tb.jpg" exists, else ".png". Otherwise
// ".tga" when that file exists, else ".png".
std::string FontPicturePath(const std::string& name);
