/*
 * Tests `PrintRichTextLines` by passing it a printer that records each call as a string and
 * comparing whole call lists. The fixture builds two lines by hand: one in "small" at full scale,
 * and one at half scale whose word has its own font and colour. `RecordingPrinter::GetTextWidth`
 * measures in whichever font was last bound, so each word's advance depends on `BindFont` coming
 * before the width is asked for. The cases cover colour pushes and pops around each word,
 * placement of the block by vertical mode and alignment, advancing by scaled width, and empty
 * input.
 */
#include "engine/render/rich_text.h"
#include "engine/render/rich_text_print.h"

#include "tests/engine/render/text_test_support.h"

#include <gtest/gtest.h>

namespace {

std::string ColourText(const Color& c)
{
    // The format is "r,g,b,a" with decimal channels, matching the "push" entries in the expected
    // lists.
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

// Records what is asked of it; widths come from the fixture's fonts.
class RecordingPrinter : public IRichTextPrinter {
public:
    explicit RecordingPrinter(const FontTable& fonts) : m_fonts(fonts) {}

    void BindFont(const std::string& name) override
    {
        // The name is kept for `GetTextWidth`, so widths follow the most recent bind.
        m_font = name;
        calls.push_back("font " + name);
    }
    void PrintString(int x, int y, const std::string& text, float scale, int alignment, bool centre) override
    {
        // Only the first three characters of the scale are kept: 1.0f prints as "1.000000" and
        // becomes "1.0", while 0.5f becomes "0.5".
        calls.push_back("print " + std::to_string(x) + "," + std::to_string(y) + " '" + text + "' x"
            + std::to_string(scale).substr(0, 3) + " a" + std::to_string(alignment) + (centre ? " centred" : ""));
    }
    void PushColor(const Color& colour) override { calls.push_back("push " + ColourText(colour)); }
    void PopColor() override { calls.push_back("pop"); }
    // Before any bind, `m_font` is empty and the width comes from measuring in that empty name.
    int GetTextWidth(const std::string& text) override { return m_fonts.GetTextWidthInFont(text, m_font); }

    // This drops the font and colour calls, so placement tests compare only positions, text,
    // scale, alignment and centring.
    std::vector<std::string> Prints() const
    {
        std::vector<std::string> prints;
        for (const std::string& call : calls) {
            // `rfind` starting at position 0 only matches at the start, so this is a prefix test
            // for "print".
            if (call.rfind("print", 0) == 0) {
                prints.push_back(call);
            }
        }
        return prints;
    }

    std::vector<std::string> calls;

private:
    // This is held by reference, so the table must outlive the printer; the fixture's fonts do.
    const FontTable& m_fonts;
    std::string m_font;
};

RichTextWord Word(const std::string& text)
{
    // Only the text is set. The word has no font or colour of its own, so it takes its line's.
    RichTextWord word;
    word.text = text;
    return word;
}

class PrintLinesTest : public ::testing::Test {
protected:
    PrintLinesTest()
    {
        // Line 1: 20 high at scale 1, 23 wide, half transparent white.
        RichTextLine first;
        first.fontName = "small";
        first.lineHeight = 20;
        first.lineWidth = 23;
        first.colour = Color(255, 255, 255, 128);
        first.words = {Word("ab "), Word("cd")};
        // Line 2: 30 high at scale 0.5, 40 wide; its word has its own font
        // and colour.
        RichTextLine second;
        second.fontName = "small";
        second.lineHeight = 30;
        // At half scale, this line's height of 30 takes 15 in the block.
        second.scale = 0.5f;
        second.lineWidth = 40;
        second.colour = Color(0, 255, 0, 128);
        RichTextWord own = Word("xy");
        own.hasFont = true;
        own.fontName = "big";
        own.hasColour = true;
        own.colour = Color(255, 0, 0, 200);
        second.words = {own};
        lines = {first, second};
    }

    texttest::TextFixture fixture;
    std::vector<RichTextLine> lines;
};

TEST_F(PrintLinesTest, PrintsEveryWordInItsFontAndColour)
{
    RecordingPrinter printer(fixture.fonts);
    // With vertical mode 0 the first line's y is 300 minus its height of 20, which is 280. The
    // second line is 15 lower, at 265.
    PrintRichTextLines(printer, Point(100, 300), lines, 0, 0);

    const std::vector<std::string> expected = {
        "push 255,255,255,128",
        "font small",
        "print 100,280 'ab ' x1.0 a0",
        "pop",
        // "ab " is 13 wide in small.
        "push 255,255,255,128",
        "font small",
        "print 113,280 'cd' x1.0 a0",
        "pop",
        // Own colour with its alpha scaled by the line's: 200 x 128 / 255.
        "push 255,0,0,100",
        "font big",
        "print 100,265 'xy' x0.5 a0",
        "pop",
    };
    EXPECT_EQ(printer.calls, expected);
}

TEST_F(PrintLinesTest, PlacesTheBlockByVerticalModeAndEachLineByAlignment)
{
    // The block is 20 + 30 x 0.5 = 35 high; the second line is 15 below the
    // first. Half widths round toward zero: 23 / 2 = 11.
    struct Case {
        int vertical;
        int horizontal;
        int firstY;
        int firstX;
        int secondX;
    };
    // Mode 1 puts the first line at 300 + 35 / 2 = 317, and mode 2 at 300 - 20 + 35 = 315. Right
    // alignment shifts the lines by their full widths, 23 and 40, giving 77 and 60. Centring
    // shifts them by 11 and 20, giving 89 and 80.
    const Case cases[] = {
        {0, 0, 280, 100, 100},
        {0, 1, 280, 77, 60},
        {0, 2, 280, 89, 80},
        {1, 0, 317, 100, 100},
        {1, 1, 317, 77, 60},
        {1, 2, 317, 89, 80},
        {2, 0, 315, 100, 100},
        {2, 1, 315, 77, 60},
        {2, 2, 315, 89, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("vertical " + std::to_string(c.vertical) + ", horizontal " + std::to_string(c.horizontal));
        // A new printer for each case keeps each case's calls apart.
        RecordingPrinter printer(fixture.fonts);
        PrintRichTextLines(printer, Point(100, 300), lines, c.vertical, c.horizontal);
        // Vertical mode 1 also centres every word on its own line.
        const std::string centred = c.vertical == 1 ? " centred" : "";
        const std::vector<std::string> expected = {
            "print " + std::to_string(c.firstX) + "," + std::to_string(c.firstY) + " 'ab ' x1.0 a0" + centred,
            "print " + std::to_string(c.firstX + 13) + "," + std::to_string(c.firstY) + " 'cd' x1.0 a0" + centred,
            "print " + std::to_string(c.secondX) + "," + std::to_string(c.firstY - 15) + " 'xy' x0.5 a0" + centred,
        };
        EXPECT_EQ(printer.Prints(), expected);
    }
}

TEST_F(PrintLinesTest, AdvancesByTheScaledWidthOfEachWord)
{
    // In big at half size "ab " is (20 + 6) x 0.5 = 13 wide.
    RichText text("{x font='big'}ab cd", "small", 0, 1.0f);
    // The line colour has alpha 255, so scaling the span's own alpha by it leaves that alpha
    // unchanged.
    text.SetColor(Color(9, 9, 9, 255));
    std::vector<RichTextLine> scaled = text.GetLines();
    // The scale is changed after layout, so only the printing applies it: the line of height 30
    // takes 15, which puts y at 85.
    scaled[0].scale = 0.5f;
    RecordingPrinter printer(fixture.fonts);
    PrintRichTextLines(printer, Point(0, 100), scaled, 0, 0);
    const std::vector<std::string> expected = {"print 0,85 'ab ' x0.5 a0", "print 13,85 'cd' x0.5 a0"};
    EXPECT_EQ(printer.Prints(), expected);
    // The span's own colour keeps its channels; the line's alpha is 255.
    EXPECT_EQ(printer.calls[0], "push 255,200,30,255");
}

TEST_F(PrintLinesTest, NoLinesPrintNothing)
{
    RecordingPrinter printer(fixture.fonts);
    // An empty list makes no calls at all, not even binds or colour pushes.
    PrintRichTextLines(printer, Point(100, 300), {}, 1, 2);
    EXPECT_TRUE(printer.calls.empty());
}

} // namespace
