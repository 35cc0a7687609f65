/*
 * Checks how a device font built from the test metrics turns text into widths, vertex quads, glyph
 * rectangles, wrapped lines and print origins, and how FontTable finds fonts by name.
 * BuildDeviceFont gives per-byte tables of advances, cells and texture coordinates, which
 * MeasureTextWidth, FillGlyphBuffer, AppendGlyphRects and WrapText all read. For plain text,
 * FillGlyphBuffer's penWidth is expected to agree with MeasureTextWidth. Variables come either as
 * an explicit MapTextVariables or, for FontTable, through the global SetTextVariables, which a
 * test must set back to null when done.
 */
#include "engine/render/font.h"
#include "engine/render/font_glyphs.h"
#include "engine/render/font_table.h"
#include "engine/render/text_variables.h"

#include "tests/engine/render/text_test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using texttest::LogCapture;

// The test font with track 3 and no space size: advances 'a' 9, 'b' 11,
// 'W' 17, '!' 5, byte 200 7, space 8, an undefined byte 1 (track - xOffset).
DeviceFont TestFont(float track = 3.0f)
{
    // The picture is 64 x 32 and only the track changes between calls; each letter's advance
    // includes it, so 'a' is 6 + track.
    return BuildDeviceFont(texttest::TestFontMetrics(), 64, 32, track, Font::kNoSpaceSize);
}

TEST(TextWidthTest, SumsAdvancesAndVariableValues)
{
    // 'Self' names itself inside its own value, so the case below shows whether a value is
    // expanded a second time.
    const std::map<std::string, std::string> values = {{"Points", "ab"}, {"Self", "#Self#b"}};
    const MapTextVariables variables(&values);
    struct Case {
        const char* text;
        float track;
        int width;
    };
    // '#Points#' measures its value "ab": 9 + 11 = 20. An unknown name such as Nobody adds
    // nothing, so "ab #Nobody#" is 20 + 8. For '#Self#' the six bytes '#Self#' of the value are
    // each undefined at 1, plus 'b' at 11.
    const Case cases[] = {
        {"", 3.0f, 0},
        {"a b", 3.0f, 9 + 8 + 11},
        {"aW", 3.0f, 26},
        {"a\xA0" "b", 3.0f, 28}, // a non-breaking space advances like a space
        {"a\xC8", 3.0f, 16}, // byte 200 has its own glyph
        {"azb", 3.0f, 9 + 1 + 11}, // undefined: track - xOffset
        {"#Points#", 3.0f, 20},
        {"ab #Points#", 3.0f, 20 + 8 + 20},
        {"ab #Nobody#", 3.0f, 28},
        {"a #Po ints#", 3.0f, 9 + 8 + 8}, // the space inside the name still advances
        {"a#Points", 3.0f, 9}, // an unclosed reference adds nothing
        {"##", 3.0f, 0},
        {"#Self#", 3.0f, 6 + 11}, // the value is measured as plain text
        {"aaa", 2.5f, 25}, // 3 x 8.5, truncated at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MeasureTextWidth(TestFont(c.track), c.text, &variables), c.width);
    }
    // With no variables a reference measures nothing, leaving 'ab' at 20 plus the space at 8.
    EXPECT_EQ(MeasureTextWidth(TestFont(), "ab #Points#", nullptr), 28);
}

// One buffer serves every fill in a test, so each fill is expected to start its glyph count and
// pen over.
class GlyphBufferTest : public ::testing::Test {
protected:
    DeviceFont font = TestFont();
    GlyphBuffer buffer;
    LogCapture log;
};

TEST_F(GlyphBufferTest, BuildsOneQuadPerGlyphAlongThePen)
{
    FillGlyphBuffer(font, "ab", 0x80FF0000u, buffer);

    ASSERT_EQ(buffer.glyphCount, 2);
    // 'a': x0 = A - xOffset = -1, cell 10; the pen moves to x0 + B + C + track = 9.
    const float u0 = font.u0['a'];
    const float u1 = font.u1['a'];
    const float v0 = font.v0['a'];
    const float v1 = font.v1['a'];
    // Each glyph is two triangles, six vertices: top-left, top-right, bottom-left, then
    // bottom-left, top-right, bottom-right. Its y runs from 0 to the line height 20, with v0 on
    // the y = 0 edge, and the colour passes into every vertex unchanged.
    const Platform::GfxVertex expected[6] = {
        {-1.0f, 0.0f, 0.0f, 0x80FF0000u, u0, v0},
        {9.0f, 0.0f, 0.0f, 0x80FF0000u, u1, v0},
        {-1.0f, 20.0f, 0.0f, 0x80FF0000u, u0, v1},
        {-1.0f, 20.0f, 0.0f, 0x80FF0000u, u0, v1},
        {9.0f, 0.0f, 0.0f, 0x80FF0000u, u1, v0},
        {9.0f, 20.0f, 0.0f, 0x80FF0000u, u1, v1},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buffer.vertices[i].x, expected[i].x);
        EXPECT_EQ(buffer.vertices[i].y, expected[i].y);
        EXPECT_EQ(buffer.vertices[i].z, 0.0f);
        EXPECT_EQ(buffer.vertices[i].color, expected[i].color);
        EXPECT_EQ(buffer.vertices[i].u, expected[i].u);
        EXPECT_EQ(buffer.vertices[i].v, expected[i].v);
    }
    // 'b': x0 = 0 - 2 + 9 = 7, cell 12; pen 7 + 8 + 2 + 3 = 20.
    EXPECT_EQ(buffer.vertices[6].x, 7.0f);
    // The right edge is x0 plus the cell: 7 + 12 = 19.
    EXPECT_EQ(buffer.vertices[7].x, 19.0f);
    EXPECT_EQ(buffer.vertices[6].u, font.u0['b']);
    EXPECT_EQ(buffer.penWidth, 20);
    // For plain text the pen and the measured width agree.
    EXPECT_EQ(buffer.penWidth, MeasureTextWidth(font, "ab", nullptr));
}

TEST_F(GlyphBufferTest, SpacesAdvanceAndUndefinedBytesAreSkipped)
{
    struct Case {
        const char* text;
        int glyphs;
        float firstX;
        int penWidth;
    };
    // A leading space or non-breaking space moves the pen 8 before 'a' draws at 8 - 1 = 7.
    // MeasureTextWidth counts an undefined byte as 1, but the buffer skips 'z' entirely: "azb"
    // gives 20 here against 21 there. A trailing space still counts in the pen.
    const Case cases[] = {
        {" a", 1, 7.0f, 17},
        {"\xA0" "a", 1, 7.0f, 17},
        {"azb", 2, -1.0f, 20}, // 'z' neither draws nor advances
        {"zzz", 0, 0.0f, 0},
        {"a ", 1, -1.0f, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FillGlyphBuffer(font, c.text, 0xFFFFFFFFu, buffer);
        EXPECT_EQ(buffer.glyphCount, c.glyphs);
        // A fill with no glyphs writes no vertex, so vertices[0] is not checked then.
        if (c.glyphs > 0) {
            EXPECT_EQ(buffer.vertices[0].x, c.firstX);
        }
        EXPECT_EQ(buffer.penWidth, c.penWidth);
    }
}

TEST_F(GlyphBufferTest, LongTextsAreLoggedAndNeverOverrunTheBuffer)
{
    struct Case {
        std::string text;
        int glyphs;
        int penWidth;
        bool tooLong;
        bool cut;
    };
    // 240 bytes in 120 pairs. The spaces are no glyphs, so the limit of 100 glyphs is reached at
    // the 100th 'a'.
    std::string pairs;
    for (int i = 0; i < 120; ++i) {
        pairs += "a ";
    }
    // The buffer holds 100 glyphs. A text of exactly 100 is logged as too long yet loses nothing;
    // only past 100 is the cut logged as well. The log names the function and the text's byte
    // count.
    const Case cases[] = {
        {std::string(99, 'a'), 99, 99 * 9, false, false},
        {std::string(100, 'a'), 100, 100 * 9, true, false},
        {std::string(150, 'a'), 100, 100 * 9, true, true},
        // Each "a " advances 17; filling stops before the 101st glyph.
        {pairs, 100, 100 * 17, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        // A fresh capture per case, so each case's messages are checked alone.
        LogCapture caseLog;
        FillGlyphBuffer(font, c.text, 0xFFFFFFFFu, buffer);
        EXPECT_EQ(buffer.glyphCount, c.glyphs);
        EXPECT_EQ(buffer.penWidth, c.penWidth);
        const std::string text = caseLog.Text();
        EXPECT_EQ(text.find("Ошибка FillStringBuffer") != std::string::npos, c.tooLong) << text;
        EXPECT_EQ(text.find("символов: " + std::to_string(c.text.size())) != std::string::npos, c.tooLong) << text;
        EXPECT_EQ(text.find("не помещается") != std::string::npos, c.cut) << text;
    }
    // Printed every frame, a text is logged once; the glyphs still come.
    LogCapture again;
    // The same texts again: the glyphs come as before, but no error is logged a second time.
    for (const Case& c : cases) {
        FillGlyphBuffer(font, c.text, 0xFFFFFFFFu, buffer);
        EXPECT_EQ(buffer.glyphCount, c.glyphs);
    }
    EXPECT_EQ(again.Text().find("Ошибка"), std::string::npos) << again.Text();
}

TEST(GlyphRectsTest, PlacesEveryPrintedGlyphWithAFixedGap)
{
    const DeviceFont font = TestFont();
    std::vector<GlyphRect> rects(1);
    rects[0].left = 99.0f;

    AppendGlyphRects(font, "a zb", rects);

    // Three entries: the one already there, then 'a' and 'b'. The space and the undefined 'z' give
    // no rectangle, and 'z' gives no advance either, so 'b' spans 13 - 2 = 11 to 11 + 12 = 23.
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].left, 99.0f);
    EXPECT_EQ(rects[1].left, -1.0f);
    EXPECT_EQ(rects[1].right, 9.0f);
    EXPECT_EQ(rects[1].bottom, 0.0f);
    EXPECT_EQ(rects[1].top, 20.0f);
    // Pen after 'a': -1 + 6 + 1 + 2 = 8; the space adds 5 without the track.
    EXPECT_EQ(rects[2].left, 11.0f);
    EXPECT_EQ(rects[2].right, 23.0f);

    // Empty text appends nothing.
    AppendGlyphRects(font, "", rects);
    EXPECT_EQ(rects.size(), 3u);
}

TEST(WrapTextTest, BreaksAtSpacesOnceALineIsFull)
{
    // Letters 10 wide, a space 5.
    const DeviceFont font = texttest::BlockFont(20, 10, 5);
    struct Case {
        const char* text;
        int maxWidth;
        std::vector<std::string> lines;
    };
    // "aa bb" measures 10 + 10 + 5 + 10 + 10 = 45: it stays one line at 46 but breaks at 45. A
    // word wider than the limit, such as bbbbbbbb at 80 against 30, gets a line of its own
    // unbroken. Leading spaces are dropped, and text of only spaces gives no line.
    const Case cases[] = {
        {"aa bb cc", 100, {"aa bb cc"}},
        {"aa bb cc", 46, {"aa bb", "cc"}},
        {"aa bb cc", 45, {"aa", "bb", "cc"}},
        {"aa bb cc", 15, {"aa", "bb", "cc"}},
        {"aa bb cc dd", 46, {"aa bb", "cc dd"}},
        {"a bbbbbbbb c", 30, {"a", "bbbbbbbb", "c"}},
        {"aaaaaaaa", 10, {"aaaaaaaa"}},
        {"   aa", 100, {"aa"}},
        {"   ", 100, {}},
        {"", 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.maxWidth));
        std::vector<std::string> lines;
        WrapText(font, c.maxWidth, c.text, lines);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(TextOriginTest, AlignsAndCentresAroundThePrintPoint)
{
    struct Case {
        const char* name;
        float scale;
        int alignment;
        bool centre;
        int penWidth;
        TextOrigin string;
        TextOrigin buffer;
    };
    // Alignment 1 moves the text left by its scaled width, 100 - 25 x 2 = 50; alignment 2 moves it
    // by half of that, so at scale 0.5 the shift is 6, leaving 94.
    const Case cases[] = {
        {"left", 1.0f, 0, false, 25, {100.0f, 200.0f}, {100.0f, 200.0f}},
        {"right scaled", 2.0f, 1, false, 25, {50.0f, 200.0f}, {50.0f, 200.0f}},
        // 25 / -2 rounds toward zero: -12.
        {"centre odd width", 1.0f, 2, false, 25, {88.0f, 200.0f}, {88.0f, 200.0f}},
        {"centre scaled", 0.5f, 2, false, 25, {94.0f, 200.0f}, {94.0f, 200.0f}},
        // Line height 20: PrintString moves the text down by a quarter of it
        // at half scale, printing the buffer by half of it.
        {"vertical half scale", 0.5f, 0, true, 25, {100.0f, 195.0f}, {100.0f, 190.0f}},
        {"vertical full scale", 1.0f, 0, true, 25, {100.0f, 190.0f}, {100.0f, 190.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextOrigin string = PrintStringOrigin(100, 200, c.scale, c.alignment, c.centre, c.penWidth, 20);
        const TextOrigin buffer = PrintStringBufferOrigin(100, 200, c.scale, c.alignment, c.centre, c.penWidth, 20);
        EXPECT_FLOAT_EQ(string.x, c.string.x);
        EXPECT_FLOAT_EQ(string.y, c.string.y);
        EXPECT_FLOAT_EQ(buffer.x, c.buffer.x);
        EXPECT_FLOAT_EQ(buffer.y, c.buffer.y);
    }
}

TEST(FontTableTest, KeepsTheFirstFontOfANameAndAnswersZeroForUnknownOnes)
{
    FontTable table;
    EXPECT_TRUE(table.Add("f", texttest::BlockFont(20, 10, 5)));
    // A second font of the same name is refused, and the first one, 20 high, stays.
    EXPECT_FALSE(table.Add("f", texttest::BlockFont(40, 1, 1)));
    EXPECT_EQ(table.Size(), 1u);
    EXPECT_EQ(table.GetFontHeight("f"), 20);
    EXPECT_EQ(table.GetSpaceWidth("f"), 5);
    EXPECT_EQ(table.GetTextWidthInFont("ab", "f"), 20);

    EXPECT_EQ(table.Find("g"), nullptr);
    EXPECT_EQ(table.GetFontHeight("g"), 0);
    EXPECT_EQ(table.GetSpaceWidth("g"), 0);
    EXPECT_EQ(table.GetTextWidthInFont("ab", "g"), 0);
    std::vector<GlyphRect> rects;
    table.GetGlyphRects("ab", "g", rects);
    EXPECT_TRUE(rects.empty());
    std::vector<std::string> lines;
    // For an unknown font the text comes back whole on one line, even at width 5.
    table.WrapText(5, "g", "aa bb", lines);
    EXPECT_EQ(lines, std::vector<std::string>{"aa bb"});
    // None of the failed lookups added the name.
    EXPECT_EQ(table.Find("g"), nullptr);
}

TEST(FontTableTest, MeasuresVariablesThroughTheInstalledValues)
{
    FontTable table;
    table.Add("f", texttest::BlockFont(20, 10, 5));
    const std::map<std::string, std::string> values = {{"Name", "abc"}};
    const MapTextVariables variables(&values);

    // FontTable takes its variables only from the global ones; none are installed yet, so the
    // reference measures 0.
    EXPECT_EQ(table.GetTextWidthInFont("#Name#", "f"), 0);
    SetTextVariables(&variables);
    // "abc" at 10 per letter.
    EXPECT_EQ(table.GetTextWidthInFont("#Name#", "f"), 30);
    // The global outlives the test, so it is cleared again.
    SetTextVariables(nullptr);
}

} // namespace
