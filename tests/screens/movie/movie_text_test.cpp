#include "screens/movie/movie_text.h"

#include "engine/render/font_table.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"

#include "tests/screens/movie/movie_test_support.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using movietest::AddInkFont;
using movietest::Handle;
using movietest::MovieFixture;

using Pixel = std::array<int, 4>; // b, g, r, a

const Pixel kClear { 0, 0, 0, 0 };
const Pixel kRed { 0, 0, 255, 255 };
// Blue at alpha 128 over transparent black.
const Pixel kHalfBlue { 128, 0, 0, 64 };

class MovieTextTest : public MovieFixture {
protected:
    void SetUp() override
    {
        MovieFixture::SetUp();
        AddInkFont("ink");
        // Formatted lines wrap by the device's fonts, as in the game.
        SetFontMetrics(&g_renderDevice.GetFontTable());
    }
    void TearDown() override
    {
        SetFontMetrics(nullptr);
        MovieFixture::TearDown();
    }

    const tinyxml2::XMLElement* Entry(const std::string& xml)
    {
        m_documents.push_back(std::make_unique<tinyxml2::XMLDocument>());
        EXPECT_EQ(m_documents.back()->Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
        return m_documents.back()->RootElement();
    }

    // A text of one "text" child in the ink font.
    const tinyxml2::XMLElement* InkText(const std::string& text, const std::string& more = "")
    {
        return Entry("<text id=\"t\"><text font=\"ink\" text=\"" + text + "\" " + more + "/></text>");
    }

    static Pixel At(const MovieTextLayout& layout, const std::vector<uint8_t>& pixels, int row, int column)
    {
        const uint8_t* p = &pixels.at((static_cast<size_t>(row) * layout.textureWidth + column) * 4);
        return { p[0], p[1], p[2], p[3] };
    }

    // The columns of a row where the pixel is as given.
    static std::vector<int> ColumnsOf(
        const MovieTextLayout& layout, const std::vector<uint8_t>& pixels, int row, const Pixel& pixel)
    {
        std::vector<int> columns;
        for (int column = 0; column < layout.textureWidth; ++column) {
            if (At(layout, pixels, row, column) == pixel) {
                columns.push_back(column);
            }
        }
        return columns;
    }

private:
    std::vector<std::unique_ptr<tinyxml2::XMLDocument>> m_documents;
};

TEST_F(MovieTextTest, LinesAreMeasuredInTheirFontAndTheTextureFitsTheWidest)
{
    // "ab a" measures 4 + 3 + 3 + 4; a line is 8 high less twice the
    // padding of 1.
    const MovieTextLayout two = LayoutMovieText(InkText("ab a\\na"), kMovieTextWrapWidth);
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_EQ(two.lines[0].text, "ab a");
    EXPECT_EQ(two.lines[1].text, "a");
    EXPECT_EQ(two.lines[0].layoutWidth, 14);
    EXPECT_EQ(two.lines[1].layoutWidth, 4);
    EXPECT_FLOAT_EQ(two.lines[0].height, 6.0f);
    EXPECT_EQ(two.width, 14);
    EXPECT_EQ(two.textureWidth, 24);
    EXPECT_EQ(two.textureHeight, 12);

    // The scale widens and heightens the lines; the entry's height and the
    // line's space them.
    const tinyxml2::XMLElement* scaled
        = Entry(R"(<text id="t" height="0.5"><text font="ink" text="ab a" scale="2.5" height="2"/></text>)");
    const MovieTextLayout wide = LayoutMovieText(scaled, kMovieTextWrapWidth);
    ASSERT_EQ(wide.lines.size(), 1u);
    EXPECT_FLOAT_EQ(wide.lines[0].height, 6.0f);
    EXPECT_EQ(wide.lines[0].width, 35);
    EXPECT_EQ(wide.textureWidth, 45);
    EXPECT_EQ(wide.textureHeight, 15);

    // A newline character is a character like any other.
    const MovieTextLayout one = LayoutMovieText(InkText("a&#10;a"), kMovieTextWrapWidth);
    EXPECT_EQ(one.lines.size(), 1u);
}

TEST_F(MovieTextTest, StringAndFormattedChildrenEachMakeTheirLines)
{
    const tinyxml2::XMLElement* entry = Entry(R"(<text id="t">
        <string font="ink" scale="2">ab</string>
        <note font="ink">a</note>
        <formatedText font="ink" text="aa aa aa"/>
        <string font="ink"/>
    </text>)");
    // Wrapped at 20 points: a third word would make 27.
    const MovieTextLayout layout = LayoutMovieText(entry, 20);
    std::vector<std::string> lines;
    for (const MovieTextLine& line : layout.lines) {
        lines.push_back(line.text);
    }
    EXPECT_EQ(lines, std::vector<std::string>({ "ab", "aa aa", "aa", "" }));
    EXPECT_EQ(layout.lines[0].width, 14);
    EXPECT_EQ(layout.textureHeight, 12 + 6 + 6 + 6);
}

TEST_F(MovieTextTest, GlyphsArePlacedByTheirBearingsFromThePen)
{
    const MovieTextLayout layout = LayoutMovieText(InkText("ab a"), kMovieTextWrapWidth);
    const std::vector<uint8_t> pixels = RenderMovieText(layout, 0);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(24 * 6 * 4));
    // The first line stands on row 6 + 1 (the padding): the ink's rows 1..6
    // of the cell are rows 0..5; the pen starts at 5.
    // 'a' at 5 + 1 - 1: ink in 6 and 7; 'b' at 9 + 0 - 1: ink in 8..12; the
    // space advances 3; 'a' at 15: ink in 16 and 17.
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(ColumnsOf(layout, pixels, row, kRed), std::vector<int>({ 6, 7, 16, 17 })) << row;
        EXPECT_EQ(ColumnsOf(layout, pixels, row, kHalfBlue), std::vector<int>({ 8, 9, 10, 11, 12 })) << row;
    }
    EXPECT_EQ(At(layout, pixels, 0, 5), kClear);
    EXPECT_EQ(At(layout, pixels, 5, 18), kClear);

    // A character the font lacks is skipped without moving the pen.
    const MovieTextLayout lacking = LayoutMovieText(InkText("aza"), kMovieTextWrapWidth);
    const std::vector<uint8_t> skipped = RenderMovieText(lacking, 0);
    EXPECT_EQ(ColumnsOf(lacking, skipped, 0, kRed), std::vector<int>({ 6, 7, 10, 11 }));
}

TEST_F(MovieTextTest, GlyphsBlendOverWhatIsDrawn)
{
    // The first 'b' in columns 4..8, the second in 7..11.
    const MovieTextLayout layout = LayoutMovieText(InkText("bb"), kMovieTextWrapWidth);
    const std::vector<uint8_t> pixels = RenderMovieText(layout, 0);
    EXPECT_EQ(ColumnsOf(layout, pixels, 0, kHalfBlue), std::vector<int>({ 4, 5, 6, 9, 10, 11 }));
    // colour (128 x 127 + 255 x 128) / 255, alpha (128 x 128 + 64 x 127) / 255
    EXPECT_EQ(ColumnsOf(layout, pixels, 0, Pixel({ 191, 0, 0, 96 })), std::vector<int>({ 7, 8 }));
}

TEST_F(MovieTextTest, LinesAlignInTheWidestLinesWidth)
{
    struct Case {
        int alignment;
        std::vector<int> secondLine; // the red columns of the "a" below
    } cases[] = {
        { 0, { 6, 7 } },
        { 1, { 16, 17 } }, // 5 + 14 - 4
        { 2, { 11, 12 } }, // 5 + 7 - 2
    };
    const MovieTextLayout layout = LayoutMovieText(InkText("ab a\\na"), kMovieTextWrapWidth);
    for (const Case& c : cases) {
        const std::vector<uint8_t> pixels = RenderMovieText(layout, c.alignment);
        // The first line is the widest: it starts at 5 every time.
        EXPECT_EQ(ColumnsOf(layout, pixels, 0, kRed), std::vector<int>({ 6, 7, 16, 17 })) << c.alignment;
        // The second line stands 6 rows lower: its ink in rows 6..11.
        for (int row = 6; row < 12; ++row) {
            EXPECT_EQ(ColumnsOf(layout, pixels, row, kRed), c.secondLine) << c.alignment << " " << row;
        }
    }
}

TEST_F(MovieTextTest, AFontWithoutItsPictureCopyRendersNothingAndSaysSo)
{
    AddInkFont("plain", false);
    const MovieTextLayout layout
        = LayoutMovieText(Entry(R"(<text id="t"><text font="plain" text="ab"/></text>)"), kMovieTextWrapWidth);
    EXPECT_EQ(layout.width, 7);
    const std::vector<uint8_t> pixels = RenderMovieText(layout, 0);
    ASSERT_FALSE(pixels.empty());
    for (uint8_t byte : pixels) {
        ASSERT_EQ(byte, 0);
    }
    RenderMovieText(layout, 0);
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("plain"), std::string::npos) << errors[0];

    // An unknown font measures nothing and draws nothing.
    const MovieTextLayout unknown
        = LayoutMovieText(Entry(R"(<text id="t"><text font="none" text="ab"/></text>)"), kMovieTextWrapWidth);
    EXPECT_EQ(unknown.width, 0);
    EXPECT_EQ(unknown.textureHeight, 0);
}

TEST_F(MovieTextTest, TheRenderedTextIsUploadedTheRightWayUp)
{
    MoviePlayerTextResource text;
    text.element = InkText("ab a\\na");
    const MovieTexture texture = MakeMovieTextTexture(text, kMovieTextWrapWidth, 0);
    ASSERT_TRUE(texture->IsUploaded());
    EXPECT_EQ(texture->GetPictureWidth(), 24);
    EXPECT_EQ(texture->GetPictureHeight(), 12);
    EXPECT_EQ(texture->GetTextureWidth(), 32);
    EXPECT_EQ(texture->GetTextureHeight(), 16);
    EXPECT_EQ(texture->GetFilter(), kLinearFilter);
    EXPECT_EQ(texture->GetPicture().pixels, nullptr);
    const std::vector<uint8_t>& pixels = record.textures.at(Handle(*texture)).pixels;
    // The top row of the text is the picture's row 11 from the bottom.
    const auto pixel = [&pixels](int rowFromBottom, int column) {
        const uint8_t* p = &pixels.at((static_cast<size_t>(rowFromBottom) * 32 + column) * 4);
        return Pixel({ p[0], p[1], p[2], p[3] });
    };
    EXPECT_EQ(pixel(11, 6), kRed);
    EXPECT_EQ(pixel(11, 8), kHalfBlue);
    EXPECT_EQ(pixel(5, 6), kRed); // the second line's lowest ink row
    EXPECT_EQ(pixel(5, 8), kClear);
    EXPECT_EQ(pixel(12, 6), kClear); // the padding above

    // A text without lines makes no picture.
    text.element = Entry(R"(<text id="t"/>)");
    EXPECT_FALSE(MakeMovieTextTexture(text, kMovieTextWrapWidth, 0)->IsUploaded());
}

} // namespace
