#pragma once

#include "engine/render/font_glyphs.h"
#include "engine/render/font_metrics.h"
#include "engine/render/font_table.h"
#include "engine/render/image_record.h"
#include "engine/render/text_variables.h"

#include "tests/engine/render/image_test_support.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <map>
#include <string>

// Fonts with known metrics for the text tests, a log that the tests can read
// back, and a fixture that installs fonts and text variables for formatted
// text and removes them afterwards.

namespace texttest {

// The font written to disk by WriteTestFont: line height 20, descent 4,
// paddings xOffset 2 and yOffset 1, and the glyphs (code, A, B, C, x, y):
//   'a' (1, 6, 1, 0, 0)     advance 1 + 6 + 1 - 2 + track
//   'b' (0, 8, 2, 16, 0)    advance 0 + 8 + 2 - 2 + track
//   'W' (2, 14, 0, 32, 0)   advance 14 + track
//   '!' (1, 2, 1, 0, 20)    advance 2 + track
//   200 (1, 4, 1, 16, 20)   advance 4 + track
//   ' ' (0, 0, 0, 48, 20)   (the space's widths are replaced by the font)
// and a glyph picture of 64 x 32.
FontMetrics TestFontMetrics();
constexpr int kTestPictureWidth = 64;
constexpr int kTestPictureHeight = 32;
// The metrics file's text for the metrics above.
std::string MetricsFileText(const FontMetrics& metrics);
// "font/<name>.txt" and "font/<name>.png" below the working folder.
void WriteTestFont(const std::string& name);

// "font/<name>.txt" and "font/<name>.png": every printable ASCII character
// but the space is the same block, A 1, B 6, C 1 on a line 16 high; its cell
// is the left 6 columns of an 8 x 16 picture, green in the upper half and
// blue in the lower. With the track of 2 a glyph advances 10.
void WriteBlockFont(const std::string& name);

// Every letter 'a'..'z' and each of "!,.?#" `advance` wide (A = 0, B =
// advance, C = 0, no padding), track 0, the given line height and space size.
DeviceFont BlockFont(int lineHeight, int advance, int spaceSize);

using LogCapture = ::LogLines;

// A fresh working folder with decode buffers of its own, for loading fonts.
class FontFolder {
public:
    FontFolder();
    ~FontFolder();

private:
    imagetest::WorkingFolder m_folder;
    OwnedDecodeBuffers m_buffers;
};

// Installs a font table (with "small": line height 20, letters 5, space 3;
// "big": line height 30, letters 10, space 6) and text variables for the
// formatted-text code, and starts every test from the start-up span style.
class TextFixture {
public:
    TextFixture();
    ~TextFixture();
    TextFixture(const TextFixture&) = delete;
    TextFixture& operator=(const TextFixture&) = delete;

    FontTable fonts;
    std::map<std::string, std::string> variables;

private:
    MapTextVariables m_variables;
};

} // namespace texttest
