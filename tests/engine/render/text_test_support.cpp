/*
 * Builds the fonts the text tests measure against. Fonts come either as in-memory metrics with
 * known glyph widths, as a metrics text plus an RGBA PNG written under "font/", or as device fonts
 * built straight from metrics. FontFolder creates that folder and points ImageLoader at decode
 * buffers it owns, then puts back default-constructed buffers when it goes. TextFixture installs a
 * font table and text variables into the formatted-text code and resets the span style. On
 * destruction it clears both pointers and resets the style again, so no test sees another's state.
 */
#include "tests/engine/render/text_test_support.h"

#include "engine/render/image_loader.h"
#include "engine/render/rich_text.h"
#include "engine/system/log.h"

#include "tests/engine/render/image_test_support.h"

#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>

namespace texttest {

namespace {

// cellWidth is B plus the padding on both sides, so 'a' with B 6 and xOffset 2 gets a cell 6 + 2 *
// 2 = 10 wide; A and C are stored as given and do not widen the cell.
FontGlyph Glyph(int code, int a, int b, int c, int x, int y, int xOffset)
{
    FontGlyph glyph;
    glyph.code = code;
    glyph.a = a;
    glyph.b = b;
    glyph.c = c;
    glyph.x = x;
    glyph.y = y;
    glyph.cellWidth = b + 2 * xOffset;
    return glyph;
}

} // namespace

FontMetrics TestFontMetrics()
{
    FontMetrics metrics;
    metrics.ascent = 16;
    metrics.descent = 4;
    metrics.lineHeight = 20;
    metrics.xOffset = 2;
    metrics.yOffset = 1;
    // Every glyph passes the same padding 2 as metrics.xOffset, so each cellWidth agrees with the
    // padding the written metrics file declares.
    metrics.glyphs = {
        Glyph('a', 1, 6, 1, 0, 0, 2),
        Glyph('b', 0, 8, 2, 16, 0, 2),
        Glyph('W', 2, 14, 0, 32, 0, 2),
        Glyph('!', 1, 2, 1, 0, 20, 2),
        Glyph(200, 1, 4, 1, 16, 20, 2),
        Glyph(' ', 0, 0, 0, 48, 20, 2),
    };
    return metrics;
}

// numChars is taken from the glyph list itself, so the count always matches the "char = " lines
// that follow; cellWidth is not written, only code, A, B, C, x and y.
std::string MetricsFileText(const FontMetrics& metrics)
{
    std::string text = "ascent = " + std::to_string(metrics.ascent) + "\n";
    text += "descent = " + std::to_string(metrics.descent) + "\n";
    text += "height = " + std::to_string(metrics.lineHeight) + "\n";
    text += "xOffset = " + std::to_string(metrics.xOffset) + "\n";
    text += "yOffset = " + std::to_string(metrics.yOffset) + "\n";
    text += "numChars = " + std::to_string(metrics.glyphs.size()) + "\n";
    for (const FontGlyph& g : metrics.glyphs) {
        text += "char = " + std::to_string(g.code) + "; A = " + std::to_string(g.a) + "; B = " + std::to_string(g.b)
            + "; C = " + std::to_string(g.c) + "; x = " + std::to_string(g.x) + "; y = " + std::to_string(g.y)
            + ";\n";
    }
    return text;
}

void WriteTestFont(const std::string& name)
{
    WriteWholeFile("font/" + name + ".txt", MetricsFileText(TestFontMetrics()));
    imagetest::PngFile png;
    png.width = kTestPictureWidth;
    png.height = kTestPictureHeight;
    png.colorType = PNG_COLOR_TYPE_RGBA;
    // 64 * 32 * 4 = 8192 bytes, all zero: every pixel starts transparent black.
    png.rows.assign(static_cast<size_t>(png.width * png.height * 4), 0);
    // The top-left pixel white and opaque, so that a copy can be checked.
    png.rows[0] = png.rows[1] = png.rows[2] = png.rows[3] = 255;
    imagetest::WritePng("font/" + name + ".png", png);
}

void WriteBlockFont(const std::string& name)
{
    // numChars 94 is the count of codes 33..126 that the loop below writes, so the header and the
    // lines agree.
    std::string metrics = "ascent = 12\ndescent = 4\nheight = 16\nxOffset = 0\nyOffset = 0\nnumChars = 94\n";
    for (int code = 33; code <= 126; ++code) {
        // y is where the cell's bottom lies less the descent, counted from the top.
        metrics += "char = " + std::to_string(code) + "; A = 1; B = 6; C = 1; x = 0; y = 12;\n";
    }
    WriteWholeFile("font/" + name + ".txt", metrics);

    imagetest::PngFile png;
    png.width = 8;
    png.height = 16;
    png.colorType = PNG_COLOR_TYPE_RGBA;
    png.rows.assign(8 * 16 * 4, 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Each row of the picture is 8 pixels of 4 bytes, so pixel (x, y) starts at (y * 8 +
            // x) * 4; only columns 0..5 are filled, leaving columns 6 and 7 transparent and the
            // red byte 0.
            uint8_t* p = &png.rows[static_cast<size_t>((y * 8 + x) * 4)];
            p[1] = y < 8 ? 255 : 0;
            p[2] = y < 8 ? 0 : 255;
            p[3] = 255;
        }
    }
    imagetest::WritePng("font/" + name + ".png", png);
}

DeviceFont BlockFont(int lineHeight, int advance, int spaceSize)
{
    FontMetrics metrics;
    metrics.lineHeight = lineHeight;
    for (int code = 'a'; code <= 'z'; ++code) {
        metrics.glyphs.push_back(Glyph(code, 0, advance, 0, 0, 0, 0));
    }
    // Iterating the std::string yields its five characters only, not the terminating null.
    for (char code : std::string("!,.?#")) {
        metrics.glyphs.push_back(Glyph(code, 0, advance, 0, 0, 0, 0));
    }
    // The space is not in the glyph list; its width comes from spaceSize alone.
    return BuildDeviceFont(metrics, 256, 256, 0.0f, spaceSize);
}

// One MiB (1 << 20 bytes) of decode buffers, owned by the folder for its whole life.
FontFolder::FontFolder() : m_buffers(1 << 20)
{
    std::filesystem::create_directories("font");
    // The view refers to m_buffers, which outlives it only because the destructor body, which
    // swaps the view out, runs before the members are destroyed.
    ImageLoader::SetDecodeBuffers(m_buffers.View());
    ImageLoader::SetConvertedImages(false);
}

FontFolder::~FontFolder()
{
    ImageLoader::SetDecodeBuffers(DecodeBuffers());
    ImageLoader::SetConvertedImages(false);
}

// m_variables is declared after the public variables map, so the map is already constructed when
// m_variables takes its address.
TextFixture::TextFixture() : m_variables(&variables)
{
    // "small" is 20 high with letters 5 and space 3, "big" 30 high with letters 10 and space 6;
    // both cover only 'a'..'z' and "!,.?#".
    fonts.Add("small", BlockFont(20, 5, 3));
    fonts.Add("big", BlockFont(30, 10, 6));
    SetFontMetrics(&fonts);
    SetTextVariables(&m_variables);
    ResetRichTextSpanStyle();
}

TextFixture::~TextFixture()
{
    // Cleared before fonts and m_variables are destroyed, so the formatted-text code never holds a
    // pointer to a dead table.
    SetFontMetrics(nullptr);
    SetTextVariables(nullptr);
    ResetRichTextSpanStyle();
}

} // namespace texttest
