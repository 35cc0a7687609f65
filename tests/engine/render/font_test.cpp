/*
 * Checks that Font reads a metrics text file and its picture, scales positions, cells, line height
 * and paddings, keeps a pixel copy on request, and logs and skips glyph lines it cannot use. It
 * also checks how the picture file is picked by what exists, and the per-byte tables that
 * BuildDeviceFont derives from the metrics. Each file test writes its files under font/ and
 * watches the log through a LogCapture. FontPicturePath depends on the global converted-images
 * switch of ImageLoader, which the test must turn off again.
 */
#include "engine/render/font.h"
#include "engine/render/font_glyphs.h"
#include "engine/render/image_loader.h"

#include "tests/engine/render/image_test_support.h"
#include "tests/engine/render/text_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using texttest::FontFolder;
using texttest::LogCapture;

// A failed size ASSERT returns from this helper only; the calling test goes on.
void ExpectSameGlyphs(const std::vector<FontGlyph>& actual, const std::vector<FontGlyph>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("glyph " + std::to_string(expected[i].code));
        EXPECT_EQ(actual[i].code, expected[i].code);
        EXPECT_EQ(actual[i].a, expected[i].a);
        EXPECT_EQ(actual[i].b, expected[i].b);
        EXPECT_EQ(actual[i].c, expected[i].c);
        EXPECT_EQ(actual[i].x, expected[i].x);
        EXPECT_EQ(actual[i].y, expected[i].y);
        EXPECT_EQ(actual[i].cellWidth, expected[i].cellWidth);
    }
}

class FontFileTest : public ::testing::Test {
protected:
    FontFolder folder;
    LogCapture log;
};

TEST_F(FontFileTest, LoadsMetricsAndGlyphPicture)
{
    texttest::WriteTestFont("plain");
    Font font("plain", false, 1.0f);

    const FontMetrics expected = texttest::TestFontMetrics();
    const FontMetrics& metrics = font.GetMetrics();
    EXPECT_EQ(font.GetName(), "plain");
    EXPECT_EQ(metrics.ascent, 16);
    EXPECT_EQ(metrics.descent, 4);
    EXPECT_EQ(metrics.lineHeight, 20);
    EXPECT_EQ(metrics.baselineShift, 0);
    EXPECT_EQ(metrics.xOffset, 2);
    EXPECT_EQ(metrics.yOffset, 1);
    ExpectSameGlyphs(metrics.glyphs, expected.glyphs);
    // The picture path is joined with a backslash. Without the copy flag no pixels are kept.
    EXPECT_EQ(font.GetPicturePath(), "font\\plain.png");
    EXPECT_EQ(font.GetTextureWidth(), texttest::kTestPictureWidth);
    EXPECT_EQ(font.GetTextureHeight(), texttest::kTestPictureHeight);
    EXPECT_EQ(font.GetPicture().pixels, nullptr);
    EXPECT_EQ(font.GetTrack(), 2.0f);
    EXPECT_EQ(font.GetSpaceSize(), -100);
    EXPECT_EQ(log.Text().find("Ошибка"), std::string::npos) << log.Text();
}

TEST_F(FontFileTest, ScalingTruncatesPositionsCellsHeightsAndPaddingsOnly)
{
    texttest::WriteTestFont("scaled");
    Font font("scaled", false, 0.75f);
    const FontMetrics& metrics = font.GetMetrics();

    // Scaled by 0.75 and truncated: the line height goes from 20 to 15, xOffset from 2 to 1.5 to
    // 1, and yOffset from 1 to 0.75 to 0. Ascent, descent and the A, B, C advances stay as the
    // file gave them.
    EXPECT_EQ(metrics.lineHeight, 15);
    EXPECT_EQ(metrics.xOffset, 1); // 1.5
    EXPECT_EQ(metrics.yOffset, 0); // 0.75
    EXPECT_EQ(metrics.ascent, 16);
    EXPECT_EQ(metrics.descent, 4);
    const FontGlyph& b = metrics.glyphs[1];
    // 'b' sits at x = 16 in the file: 16 x 0.75 = 12.
    EXPECT_EQ(b.x, 12);
    EXPECT_EQ(b.a, 0);
    EXPECT_EQ(b.b, 8);
    EXPECT_EQ(b.c, 2);
    // The cell is measured with the file's padding before scaling: (8 + 4) x 0.75.
    EXPECT_EQ(b.cellWidth, 9);
    const FontGlyph& high = metrics.glyphs[4];
    // 20 x 0.75.
    EXPECT_EQ(high.y, 15);
    EXPECT_EQ(high.cellWidth, 6); // (4 + 4) x 0.75
}

TEST_F(FontFileTest, KeepsAPixelCopyWhenAsked)
{
    texttest::WriteTestFont("copy");
    Font font("copy", true, 1.0f);

    const PictureRecord& picture = font.GetPicture();
    // With the copy flag the font owns pixels identical to the loader's shared decode buffer.
    ASSERT_NE(picture.pixels, nullptr);
    EXPECT_TRUE(picture.ownsPixels);
    const size_t bytes = texttest::kTestPictureWidth * texttest::kTestPictureHeight * 4;
    EXPECT_EQ(std::memcmp(picture.pixels, ImageLoader::GetDecodeBuffers().shared, bytes), 0);
    // The picture's top-left pixel is the first of the last row in memory.
    const uint8_t* topLeft = picture.pixels + (texttest::kTestPictureHeight - 1) * texttest::kTestPictureWidth * 4;
    EXPECT_EQ(topLeft[0], 255);
    EXPECT_EQ(topLeft[3], 255);
    // The alpha of pixel 5 in the first memory row is 0.
    EXPECT_EQ(picture.pixels[4 * 5 + 3], 0);
}

TEST_F(FontFileTest, SkipsGlyphLinesItCannotUseAndLogsThem)
{
    // numChars says 5, but only two lines survive. Code 300 is beyond a byte, -1 is below zero,
    // and the tenth line of the file stops at 'B = two'. The CRLF ending of the first glyph line
    // is accepted.
    WriteWholeFile("font/bad.txt",
        "ascent = 10\n"
        "descent = 2\n"
        "height = 12\n"
        "xOffset = 1\n"
        "yOffset = 1\n"
        "numChars = 5\n"
        "char = 97; A = 1; B = 2; C = 3; x = 4; y = 5;\r\n"
        "char = 300; A = 1; B = 2; C = 3; x = 4; y = 5;\n"
        "char = -1; A = 1; B = 2; C = 3; x = 4; y = 5;\n"
        "char = 98; A = 1; B = two\n"
        "char = 255; A = 0; B = 4; C = 0; x = 8; y = 0;\n");
    Font font("bad", false, 1.0f);

    const std::vector<FontGlyph>& glyphs = font.GetMetrics().glyphs;
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].code, 97);
    // B 2 plus xOffset 1 on each side.
    EXPECT_EQ(glyphs[0].cellWidth, 4);
    EXPECT_EQ(glyphs[1].code, 255);
    const std::string text = log.Text();
    EXPECT_NE(text.find("300"), std::string::npos) << text;
    EXPECT_NE(text.find("-1"), std::string::npos) << text;
    // The unreadable line is logged by its line number in the file.
    EXPECT_NE(text.find("Строка 10"), std::string::npos) << text;
}

TEST_F(FontFileTest, MissingOrShortFilesAreLoggedAndLeaveZeros)
{
    struct Case {
        const char* name;
        const char* contents; // null: no file
        int lineHeight;
        size_t glyphs;
        const char* logged;
    };
    // A missing file leaves zeros. A header cut after height keeps the 12 it read. A file with
    // fewer glyph lines than numChars keeps what it has and logs the declared count. An unreadable
    // header leaves zeros too, with no message checked.
    const Case cases[] = {
        {"missing", nullptr, 0, 0, "Не удалось открыть файл шрифта font\\missing.txt"},
        {"header", "ascent = 10\ndescent = 2\nheight = 12\n", 12, 0, "обрывается в заголовке"},
        {"short",
            "ascent = 10\ndescent = 2\nheight = 12\nxOffset = 0\nyOffset = 0\nnumChars = 3\n"
            "char = 97; A = 1; B = 2; C = 3; x = 4; y = 5;\n",
            12, 1, "numChars = 3"},
        {"unreadable header", "ascent: ten\ndescent = 2\nheighth 12\nxOffset = 0\nyOffset = 0\nnumChars = 0\n", 0,
            0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture caseLog;
        if (c.contents != nullptr) {
            WriteWholeFile(std::string("font/") + c.name + ".txt", c.contents);
        }
        Font font(c.name, false, 1.0f);
        EXPECT_EQ(font.GetMetrics().lineHeight, c.lineHeight);
        EXPECT_EQ(font.GetMetrics().glyphs.size(), c.glyphs);
        if (c.logged != nullptr) {
            EXPECT_NE(caseLog.Text().find(c.logged), std::string::npos) << caseLog.Text();
        }
    }
}

TEST_F(FontFileTest, AMissingPictureLeavesNoSizeAndNoTextureCoordinates)
{
    WriteWholeFile("font/nopic.txt", texttest::MetricsFileText(texttest::TestFontMetrics()));
    Font font("nopic", true, 1.0f);

    // Loading again on the same object reports false when no picture exists, and no size is kept.
    EXPECT_FALSE(font.Load("nopic", true, 1.0f));
    EXPECT_EQ(font.GetTextureWidth(), 0);
    EXPECT_EQ(font.GetPicture().pixels, nullptr);
    // The glyphs are still defined; only their texture coordinates are zero.
    const DeviceFont tables = BuildDeviceFont(font);
    EXPECT_EQ(tables.defined['a'], 1);
    EXPECT_EQ(tables.u1['a'], 0.0f);
    EXPECT_EQ(tables.v1['a'], 0.0f);
}

TEST_F(FontFileTest, PicksThePictureFileByWhatExists)
{
    struct Case {
        const char* name;
        bool converted;
        std::vector<const char*> files;
        const char* expected;
    };
    // A .tga wins over a .png, and the .png name is the answer when neither exists. With converted
    // images on, a _tb.jpg beside the name gives the .tga path, while a .tga alone still gives
    // .png.
    const Case cases[] = {
        {"tga over png", false, {"font/f1.tga", "font/f1.png"}, "font\\f1.tga"},
        {"png only", false, {"font/f2.png"}, "font\\f2.png"},
        {"nothing", false, {}, "font\\f3.png"},
        {"converted pair", true, {"font/f4_tb.jpg"}, "font\\f4.tga"},
        {"converted without pair", true, {"font/f5.tga"}, "font\\f5.png"},
    };
    // A new name per case, because the files written by earlier cases stay in the folder.
    int index = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* file : c.files) {
            WriteWholeFile(file, "x");
        }
        ImageLoader::SetConvertedImages(c.converted);
        EXPECT_EQ(FontPicturePath("f" + std::to_string(index)), c.expected);
        ++index;
    }
    // The switch is global, and later tests expect it off.
    ImageLoader::SetConvertedImages(false);
}

// The device tables of the test font: line height 20, descent 4, yOffset 1,
// on a 64 x 32 picture.
TEST(DeviceFontTest, GlyphCoordinatesFollowTheCellsInThePicture)
{
    const DeviceFont font = BuildDeviceFont(texttest::TestFontMetrics(), 64, 32, 2.0f, Font::kNoSpaceSize);

    // 'b': x = 16, cell 12.
    EXPECT_FLOAT_EQ(font.u0['b'], 0.25f);
    // (16 + 12) / 64.
    EXPECT_FLOAT_EQ(font.u1['b'], 0.4375f);
    // v0 = 1 - (y + 2 yOffset + descent) / 32, v1 = v0 + 20 / 32.
    EXPECT_FLOAT_EQ(font.v0['b'], 1.0f - 6.0f / 32.0f);
    EXPECT_FLOAT_EQ(font.v1['b'], 1.0f - 6.0f / 32.0f + 20.0f / 32.0f);
    // Byte 200 lies at y = 20: (20 + 2 + 4) / 32.
    EXPECT_FLOAT_EQ(font.v0[200], 1.0f - 26.0f / 32.0f);
    EXPECT_EQ(font.cellWidth['b'], 12);
    EXPECT_EQ(font.defined['b'], 1);
    // 'c' is not in the file.
    EXPECT_EQ(font.defined['c'], 0);
    EXPECT_EQ(font.baselineHeight, 20);
    EXPECT_EQ(font.lineHeight, 20);
}

TEST(DeviceFontTest, TheSpaceIsAQuarterOfTheLineHeightUnlessASizeIsGiven)
{
    struct Case {
        int spaceSize;
        int advance;
    };
    // Zero, a negative size and the no-size marker all fall back to 20 / 4 = 5; a positive size is
    // used as given.
    const Case cases[] = {{Font::kNoSpaceSize, 5}, {0, 5}, {-3, 5}, {1, 1}, {12, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spaceSize);
        const DeviceFont font = BuildDeviceFont(texttest::TestFontMetrics(), 64, 32, 2.0f, c.spaceSize);
        EXPECT_EQ(font.spaceAdvance, c.advance);
        // The glyph of the space is forced blank whatever the file said.
        EXPECT_EQ(font.cellWidth[' '], 5);
        EXPECT_EQ(font.b[' '], 5);
        EXPECT_EQ(font.a[' '], 0);
        EXPECT_EQ(font.c[' '], 0);
        EXPECT_EQ(font.defined[' '], 1);
    }
}

} // namespace
