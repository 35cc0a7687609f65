/*
 * Tests the rich-text markup and its layout. `ParseRichTextWords` is fed exactly-sized buffers and
 * its words are flattened by `Describe` so that whole lists can be compared. The span style left
 * behind by tags persists across parses and blocks, so most cases reset it first. `RichText` is
 * checked for measuring lines in the fonts of their words, wrapping, putting in variable values,
 * laying out again with or without force, recolouring and changing fonts, copying, and appending
 * source lines. `SplitString` and loading lines from a tinyxml2 element are covered too. The
 * widths come from the fixture's fonts "small" (letters 5, space 3, height 20) and "big" (letters
 * 10, space 6, height 30).
 */
#include "engine/render/rich_text.h"

#include "tests/engine/render/text_test_support.h"

#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <cstring>
#include <memory>

namespace {

// A word as "text", then "|var" for a variable, "|f<font>" for its own font
// and "|c<r,g,b,a>" for its own colour.
std::string Describe(const RichTextWord& word)
{
    // The flags are appended in a fixed order: variable, then font, then colour. The expected
    // strings in the tables rely on that order.
    std::string text = word.text;
    if (word.isVariable) {
        text += "|var";
    }
    if (word.hasFont) {
        text += "|f" + word.fontName;
    }
    if (word.hasColour) {
        text += "|c" + std::to_string(word.colour.r) + "," + std::to_string(word.colour.g) + ","
            + std::to_string(word.colour.b) + "," + std::to_string(word.colour.a);
    }
    return text;
}

// Parses from a heap block exactly as long as the text, so that a read past
// its end is caught by the address sanitizer.
std::vector<std::string> Parse(const std::string& text)
{
    // No terminator is copied, so the parser sees only the given length.
    std::unique_ptr<char[]> exact(new char[text.size()]);
    std::memcpy(exact.get(), text.data(), text.size());
    std::vector<RichTextWord> words;
    ParseRichTextWords(std::string_view(exact.get(), text.size()), words);
    std::vector<std::string> described;
    for (const RichTextWord& word : words) {
        described.push_back(Describe(word));
    }
    return described;
}

std::vector<std::string> LineTexts(const RichText& text)
{
    std::vector<std::string> lines;
    // Each line's text comes from `GetLineText`, which joins that line's words.
    for (size_t i = 0; i < text.GetLines().size(); ++i) {
        lines.push_back(text.GetLineText(i));
    }
    return lines;
}

class RichTextTest : public ::testing::Test {
protected:
    // The fixture's fonts and variables are what the layouts in these tests measure and expand.
    texttest::TextFixture fixture;
};

TEST_F(RichTextTest, ParsesWordsSpansHardSpacesAndVariables)
{
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    // Runs of spaces collapse and leading and trailing spaces vanish, so the first text gives
    // three words.
    const Case cases[] = {
        {"  lots   of  spaces ", {"lots", "of", "spaces"}},
        // The space after "{/}" goes with the tag.
        {"Hello {x color='255,0,0,255'}red{/} world", {"Hello", "red|c255,0,0,255", "world"}},
        {"{x font='big'}Big word{/} after", {"Big|fbig|c255,200,30,255", "word|fbig|c255,200,30,255", "after"}},
        {"{x color=\"1,2,3,4\" font=\"big\"}w", {"w|fbig|c1,2,3,4"}},
        // Anything else in a tag is passed over.
        {"{x size='3' color='0,0,255,255'}w", {"w|c0,0,255,255"}},
        {"#Score# points", {"Score|var", "points"}},
        // A "#" right after a word ends that word; the name becomes a word.
        {"abc#Score#", {"abc#", "Score#"}},
        {"#", {"|var"}},
        // A hard space ends the word before it and begins the next one.
        {"ab{S}cd", {"ab", " cd"}},
        {"{S}ab", {" ab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Tags change the process-wide span style, so each case starts from the reset one.
        ResetRichTextSpanStyle();
        EXPECT_EQ(Parse(c.text), c.words);
    }
}

TEST_F(RichTextTest, ATextThatEndsInsideATagEndsTheTagThere)
{
    struct Case {
        const char* text;
        std::vector<std::string> words;
        std::string font;
        Color colour;
    };
    // This is the colour a reset span style holds.
    const Color start(255, 200, 30, 255);
    // A text that stops inside a tag still keeps what was read so far: a partial font name, or
    // colour channels up to the end, with missing ones at 0. A tag that is cut short before its
    // value sets nothing.
    const Case cases[] = {
        {"word {", {"word"}, "", start},
        {"word {/", {"word"}, "", start},
        {"word {/}", {"word"}, "", start},
        {"word {S", {"word"}, "", start},
        {"word {x", {"word"}, "", start},
        {"word {x font=", {"word"}, "", start},
        {"word {x font='", {"word"}, "", start},
        {"word {x font='abc", {"word"}, "abc", start},
        {"word {x color='", {"word"}, "", Color(0, 0, 0, 0)},
        {"word {x color='12,34", {"word"}, "", Color(12, 34, 0, 0)},
        {"word {x color='1,2,3,4'", {"word"}, "", Color(1, 2, 3, 4)},
        {"{x font='f'}a {x}b", {"a|ff|c255,200,30,255", "b|ff|c255,200,30,255"}, "f", start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ResetRichTextSpanStyle();
        EXPECT_EQ(Parse(c.text), c.words);
        // Checking the style left after the parse shows what a cut-short tag stored.
        EXPECT_EQ(GetRichTextSpanStyle().font, c.font);
        EXPECT_EQ(GetRichTextSpanStyle().colour, c.colour);
    }
}

TEST_F(RichTextTest, ASpanWithoutAColourTakesTheLastOneNamedAnywhere)
{
    // No reset comes before this parse. A span with no colour takes the one held in the style,
    // which here is the default.
    EXPECT_EQ(Parse("{x}a{/}"), std::vector<std::string>{"a|c255,200,30,255"});
    EXPECT_EQ(Parse("{x color='0,255,0,255' font='big'}b{/}"), std::vector<std::string>{"b|fbig|c0,255,0,255"});
    // Another line, another block: the span style is the process's.
    RichText other("{x}c{/}", "small", 0, 1.0f);
    // Building a `RichText` parses with the same style, so the font and colour named in the
    // previous parse carry into this block.
    EXPECT_EQ(Describe(other.GetLines()[0].words[0]), "c|fbig|c0,255,0,255");

    ResetRichTextSpanStyle();
    // After the reset, an unclosed span takes the default colour again.
    EXPECT_EQ(Parse("{x}d"), std::vector<std::string>{"d|c255,200,30,255"});
}

TEST_F(RichTextTest, MeasuresLinesInTheFontsOfTheirWords)
{
    struct Case {
        const char* text;
        float heightFactor;
        int width;
        int height;
        std::string lineText;
    };
    // A height factor of 1.5 scales the line height (30 becomes 45, and an empty line of 20
    // becomes 30) but not the width. An unknown font measures as 0. "!" joins the word before it,
    // yet the space before it is still counted, so "wow !" is 15 + 3 + 5 = 23.
    const Case cases[] = {
        // small: letters 5, space 3, height 20; big: letters 10, space 6, height 30.
        {"ab cd", 1.0f, 10 + 3 + 10, 20, "ab cd"},
        {"ab {x font='big'}cd{/} ef", 1.0f, 10 + 3 + 20 + 6 + 10, 30, "ab cd ef"},
        {"ab {x font='big'}cd{/} ef", 1.5f, 49, 45, "ab cd ef"},
        {"", 1.5f, 0, 30, ""},
        {"{x font='nofont'}ab", 1.0f, 0, 20, "ab"},
        {"wow !", 1.0f, 15 + 3 + 5, 20, "wow!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ResetRichTextSpanStyle();
        RichText text(c.text, "small", 0, c.heightFactor);
        ASSERT_EQ(text.GetLines().size(), 1u);
        EXPECT_EQ(text.GetLines()[0].lineWidth, c.width);
        EXPECT_EQ(text.GetLines()[0].lineHeight, c.height);
        EXPECT_EQ(text.GetWidth(), c.width);
        EXPECT_EQ(text.GetHeight(), c.height);
        EXPECT_EQ(text.GetLineText(0), c.lineText);
    }
}

TEST_F(RichTextTest, WrapsWordsToTheWidthKeepingPunctuationWithItsWord)
{
    struct Case {
        const char* text;
        int wrapWidth;
        std::vector<std::string> lines;
    };
    // Each word in "a b c" is 5 wide, more than the width of 3, so every word gets its own line.
    // Punctuation is never moved to a new line apart from its word.
    const Case cases[] = {
        {"a b c", 3, {"a", "b", "c"}},
        {"aa bb cc", 100, {"aa bb cc"}},
        // The running width counts the spaces: 10 + 3 + 10, then 33 >= 32.
        {"aa bb cc", 32, {"aa bb", "cc"}},
        {"aa bb cc", 34, {"aa bb cc"}},
        {"aaa bbb !", 40, {"aaa bbb!"}},
        {"aaa bbb !", 35, {"aaa", "bbb!"}},
        {"aaa bbb , ccc", 40, {"aaa bbb,", "ccc"}},
        {"", 10, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.wrapWidth));
        RichText text(c.text, "small", c.wrapWidth, 1.0f);
        EXPECT_EQ(LineTexts(text), c.lines);
        // Every line here is a "small" line of height 20, so the block's height is 20 per line.
        EXPECT_EQ(text.GetHeight(), 20 * static_cast<int>(c.lines.size()));
        for (const RichTextLine& line : text.GetLines()) {
            EXPECT_EQ(line.fontName, "small");
            EXPECT_TRUE(line.wrap);
            EXPECT_EQ(line.wrapWidth, c.wrapWidth);
        }
    }
}

TEST_F(RichTextTest, PutsTheValuesOfVariablesInPlace)
{
    // The variables are read from the fixture at layout time, so this value must be set before the
    // block is built.
    fixture.variables["Name"] = "big boss";
    RichText plain("hi #Name#!", "small", 0, 1.0f);
    EXPECT_EQ(plain.GetLineText(0), "hi big boss!");
    // Measured before the spaces are placed: one space between every two words.
    EXPECT_EQ(plain.GetWidth(), 10 + 3 + 15 + 3 + 20 + 3 + 5);

    RichText missing("hi #Nobody# there", "small", 0, 1.0f);
    // A variable with no value adds no words.
    EXPECT_EQ(missing.GetLineText(0), "hi there");

    RichText coloured("{x color='255,0,0,255' font='big'}#Name#{/} ok", "small", 0, 1.0f);
    const std::vector<RichTextWord>& words = coloured.GetLines()[0].words;
    ASSERT_EQ(words.size(), 3u);
    // The value's words take the span's font and colour and keep their trailing spaces. The word
    // after the span has the line's font and white.
    EXPECT_EQ(Describe(words[0]), "big |fbig|c255,0,0,255");
    EXPECT_EQ(Describe(words[1]), "boss |fbig|c255,0,0,255");
    EXPECT_EQ(Describe(words[2]), "ok");
    EXPECT_EQ(words[2].fontName, "small");
    EXPECT_EQ(words[2].colour, Color::White());

    // A wrapped line wraps the value's words.
    fixture.variables["Name"] = "aa bb cc";
    RichText wrapped("#Name#", "small", 32, 1.0f);
    // The value "aa bb cc" wraps at 32 just as literal text does.
    EXPECT_EQ(LineTexts(wrapped), (std::vector<std::string>{"aa bb", "cc"}));
}

TEST_F(RichTextTest, OnlyBlocksWithVariablesFollowAnUnforcedLayout)
{
    fixture.variables["Name"] = "ab";
    RichText withVariable("x #Name#", "small", 0, 1.0f);
    RichText without("x ab", "small", 0, 1.0f);
    // "x" 5, space 3 and "ab" 10 give 18 for both blocks.
    EXPECT_EQ(withVariable.GetWidth(), 18);
    EXPECT_EQ(without.GetWidth(), 18);

    // The fonts change under both blocks, and so does the value.
    FontTable wider;
    wider.Add("small", texttest::BlockFont(20, 10, 3));
    SetFontMetrics(&wider);
    fixture.variables["Name"] = "abcd";

    // An unforced layout redoes only the block that uses a variable. It picks up the new value and
    // the wider font, giving 10 + 3 + 40, while the other block keeps its old width.
    withVariable.Layout(false);
    without.Layout(false);
    EXPECT_EQ(withVariable.GetLineText(0), "x abcd");
    EXPECT_EQ(withVariable.GetWidth(), 10 + 3 + 40);
    EXPECT_EQ(without.GetWidth(), 18);
    // A forced layout measures the plain block again in the wider font.
    without.Layout(true);
    EXPECT_EQ(without.GetWidth(), 10 + 3 + 20);
    // Metrics are pointed back at the fixture's fonts so that later tests measure as before.
    SetFontMetrics(&fixture.fonts);
}

TEST_F(RichTextTest, SetColorAndSetFontChangeEveryLaidOutLine)
{
    RichText text("aa bb cc", "small", 32, 1.0f);
    ASSERT_EQ(text.GetLines().size(), 2u);

    // The colour is set on every laid-out line, not only the first.
    text.SetColor(Color(1, 2, 3, 4));
    for (const RichTextLine& line : text.GetLines()) {
        EXPECT_EQ(line.colour, Color(1, 2, 3, 4));
    }

    // The lines are measured again in "big": two lines of height 30 make 60, and the second line,
    // "cc", is 20.
    text.SetFont("big");
    // "aa bb" in big: 20 + 6 + 20.
    EXPECT_EQ(text.GetWidth(), 46);
    EXPECT_EQ(text.GetHeight(), 60);
    EXPECT_EQ(text.GetLines()[0].fontName, "big");
    EXPECT_EQ(text.GetLines()[0].lineHeight, 30);
    EXPECT_EQ(text.GetLines()[0].lineWidth, 46);
    EXPECT_EQ(text.GetLines()[1].lineWidth, 20);
    EXPECT_EQ(text.GetLines()[0].words[0].fontName, "big");
}

TEST_F(RichTextTest, CopiesAndLineTextsOutsideTheBlock)
{
    RichText source("aa bb", "small", 0, 1.0f);
    // A copy takes the source's lines and width.
    RichText copy(&source);
    EXPECT_EQ(copy.GetWidth(), source.GetWidth());
    EXPECT_EQ(LineTexts(copy), LineTexts(source));
    EXPECT_EQ(copy.GetSourceLines().size(), 1u);

    // A null source gives an empty block, and a line index past the end gives an empty string.
    RichText none(nullptr);
    EXPECT_TRUE(none.GetLines().empty());
    EXPECT_EQ(none.GetWidth(), 0);
    EXPECT_EQ(none.GetLineText(0), "");
    EXPECT_EQ(source.GetLineText(5), "");
}

TEST_F(RichTextTest, AddLineAppendsSourceLinesThatLayoutJoins)
{
    RichText text;
    text.AddLine("ab", "small", 0, 1.0f);
    text.AddLine("aa bb cc", "big", 50, 2.0f);
    // `AddLine` only stores source lines; nothing is laid out until `Layout`.
    EXPECT_TRUE(text.GetLines().empty());

    text.Layout(true);
    EXPECT_EQ(LineTexts(text), (std::vector<std::string>{"ab", "aa bb", "cc"}));
    // Each "big" line is 30 × 2.0 = 60 high. The widest line, "aa bb" in big, is 20 + 6 + 20 = 46.
    EXPECT_EQ(text.GetHeight(), 20 + 60 + 60);
    EXPECT_EQ(text.GetWidth(), 46);
    EXPECT_FALSE(text.GetSourceLines()[0].wrap);
    EXPECT_TRUE(text.GetSourceLines()[1].wrap);
}

TEST(SplitStringTest, DropsEmptyTokens)
{
    struct Case {
        const char* text;
        const char* delimiters;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"a b", " ", {"a", "b"}},
        {"  a  b  ", " ", {"a", "b"}},
        {"a\nb,c", "\n,", {"a", "b", "c"}},
        {"", " ", {}},
        {"abc", "", {"abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The tokens are appended, so what was already in the vector stays first. Empty delimiters
        // leave the whole text as a single token.
        std::vector<std::string> tokens = {"kept"};
        SplitString(c.text, c.delimiters, tokens);
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.tokens.begin(), c.tokens.end());
        EXPECT_EQ(tokens, expected);
    }
}

class RichTextXmlTest : public RichTextTest {
protected:
    // The document is a member, so the root element that `LoadFromXml` reads stays alive through
    // the call. The returned block holds its own lines.
    RichText Load(const char* xml, const std::string& wrapAttribute = "", const std::string& fontAttribute = "")
    {
        EXPECT_EQ(m_document.Parse(xml), tinyxml2::XML_SUCCESS) << xml;
        RichText text;
        text.LoadFromXml(m_document.RootElement(), wrapAttribute, fontAttribute);
        return text;
    }

private:
    tinyxml2::XMLDocument m_document;
};

TEST_F(RichTextXmlTest, ATextChildGivesOneUnwrappedLinePerTextLine)
{
    // The child's height of 1.5 multiplies the element's height of 2, giving a factor of 3.0.
    // Three colour channels get alpha 255, and empty text lines are dropped. Only the text child
    // yields lines here.
    const RichText text = Load("<t height='2'><text color='10 20 30' font='small' text='ab cd&#10;ef&#10;&#10;'"
                               " scale='0.5' height='1.5'/><formatedText text='ignored'/></t>");

    ASSERT_EQ(text.GetSourceLines().size(), 2u);
    const RichTextLine& first = text.GetSourceLines()[0];
    EXPECT_EQ(first.text, "ab cd");
    EXPECT_EQ(first.fontName, "small");
    EXPECT_EQ(first.colour, Color(10, 20, 30, 255));
    EXPECT_FLOAT_EQ(first.scale, 0.5f);
    EXPECT_FLOAT_EQ(first.heightFactor, 3.0f);
    EXPECT_FALSE(first.wrap);
    EXPECT_EQ(LineTexts(text), (std::vector<std::string>{"ab cd", "ef"}));
    // Lines 20 x 3 = 60 high, printed at half size.
    EXPECT_EQ(text.GetHeight(), 60);
    // "ab cd" is 23 wide; at half scale that gives 11, rounded toward zero.
    EXPECT_EQ(text.GetWidth(), 11);
}

TEST_F(RichTextXmlTest, TheAlternativeFontAttributeWinsWhenPresent)
{
    struct Case {
        const char* xml;
        const char* fontAttribute;
        const char* font;
    };
    // The alternative attribute is used only when the caller names it and the child has it.
    // Otherwise the child's font is used, and without one each kind of child gets the default
    // these cases expect.
    const Case cases[] = {
        {"<t><text font='small' myFont='big' text='a'/></t>", "myFont", "big"},
        {"<t><text font='small' myFont='big' text='a'/></t>", "", "small"},
        {"<t><text font='small' text='a'/></t>", "myFont", "small"},
        {"<t><formatedText myFont='big' text='a'/></t>", "myFont", "big"},
        {"<t><formatedText text='a'/></t>", "myFont", "TextInPanel17"},
        {"<t><string>a</string></t>", "", "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        const RichText text = Load(c.xml, "", c.fontAttribute);
        ASSERT_EQ(text.GetSourceLines().size(), 1u);
        EXPECT_EQ(text.GetSourceLines()[0].fontName, c.font);
        EXPECT_EQ(text.GetSourceLines()[0].colour, Color::White());
    }
}

TEST_F(RichTextXmlTest, FormattedAndStringChildrenBecomeLinesInOrder)
{
    const char* xml = "<t height='3'>"
                      "<formatedText font='small' formateWidth='32' w='100' text='aa bb cc' color='0 0 255'/>"
                      "<ToLeftOrientShift/>"
                      "<string font='big' scale='0.5'>xy z</string>"
                      "<ToRightOrientShift/><other text='no'/>"
                      "</t>";
    const RichText text = Load(xml);
    // The orient-shift elements and the unknown element give no lines.
    ASSERT_EQ(text.GetSourceLines().size(), 2u);
    EXPECT_TRUE(text.GetSourceLines()[0].wrap);
    // The wrap width is read from "formateWidth" when the caller names no other attribute.
    EXPECT_EQ(text.GetSourceLines()[0].wrapWidth, 32);
    EXPECT_EQ(text.GetSourceLines()[0].colour, Color(0, 0, 255, 255));
    EXPECT_FALSE(text.GetSourceLines()[1].wrap);
    EXPECT_EQ(text.GetSourceLines()[1].text, "xy z");
    EXPECT_EQ(LineTexts(text), (std::vector<std::string>{"aa bb", "cc", "xy z"}));
    // 20 + 20 + 30 x 0.5: the element's height does not reach these children.
    EXPECT_EQ(text.GetHeight(), 55);

    // The caller names another wrap-width attribute.
    const RichText other = Load(xml, "w");
    // With "w" chosen, the width becomes 100, so "aa bb cc" fits on one line.
    EXPECT_EQ(other.GetSourceLines()[0].wrapWidth, 100);
    EXPECT_EQ(LineTexts(other), (std::vector<std::string>{"aa bb cc", "xy z"}));
}

TEST_F(RichTextXmlTest, AnElementWithoutLinesGivesAnEmptyBlock)
{
    // Neither an element with no children nor children with no text gives any width or line text.
    for (const char* xml : {"<t/>", "<t><text/></t>", "<t><string/></t>"}) {
        SCOPED_TRACE(xml);
        const RichText text = Load(xml);
        EXPECT_EQ(text.GetWidth(), 0);
        EXPECT_EQ(text.GetLineText(0), "");
    }
    RichText none;
    // A null element loads nothing and lays out no lines.
    none.LoadFromXml(nullptr, "", "");
    EXPECT_TRUE(none.GetLines().empty());
}

} // namespace
