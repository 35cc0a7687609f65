// The static text: how it reads its element, the messages that change it and
// how it is drawn.
#include "gui/controls/static_text.h"

#include "engine/render/render_device.h"
#include "tests/gui/controls/controls_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using controlstest::ControlsDrawFixture;
using controlstest::ControlsFixture;
using GUI::StaticText;

// The texts "Greeting" (plain) and "Title" and "Other" (formatted).
class StaticTextTest : public ControlsFixture {
protected:
    // Each test starts from the base fixture's tables and adds three texts. title and other keep
    // the pointers the formatted lookups are compared against, so the checks are on identity, not
    // content.
    void SetUp() override
    {
        ControlsFixture::SetUp();
        texts.AddString("Greeting", "Good evening");
        title = texts.AddFormatted("Title", "two words", "small");
        other = texts.AddFormatted("Other", "another text", "big");
    }
    // Wraps the children in a Text element named T, with optional extra attributes, and returns
    // the widget built under that name.
    StaticText* Make(const std::string& inside, const std::string& attributes = "")
    {
        return Build<StaticText>("<Text name=\"T\" " + attributes + ">" + inside + "</Text>", "T");
    }

    RichText* title = nullptr;
    RichText* other = nullptr;
};

TEST_F(StaticTextTest, TheTextElementGivesAPlainOrAFormattedText)
{
    // A leading # looks up a plain string and a leading @ a formatted one; an unknown id gives an
    // empty plain text or no formatted text. A later element that is empty or names an unknown
    // formatted text keeps what an earlier one set. A later plain text leaves the flag and pointer
    // of an earlier @ in place.
    struct Case {
        const char* children;
        const char* plain;
        bool formatted;
        const char* formattedId; // "" for none
    } cases[] = {
        { "<text>Hello</text>", "Hello", false, "" },
        { "<text>#Greeting</text>", "Good evening", false, "" },
        { "<text>#Missing</text>", "", false, "" },
        { "<text>@Title</text>", "", true, "Title" },
        { "<text>@Missing</text>", "", false, "" },
        { "<text/>", "", false, "" },
        { "<text>Hello</text><text/>", "Hello", false, "" },
        { "<text>@Title</text><text>@Missing</text>", "", true, "Title" },
        { "<text>@Title</text><text>Hello</text>", "Hello", true, "Title" },
    };
    for (const Case& c : cases) {
        StaticText* text = Make(c.children);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetText(), c.plain) << c.children;
        EXPECT_EQ(text->IsFormatted(), c.formatted) << c.children;
        const RichText* expected = std::string(c.formattedId) == "Title" ? title : nullptr;
        EXPECT_EQ(text->GetFormattedText(), expected) << c.children;
    }
}

TEST_F(StaticTextTest, AlignmentWordsAreCaseSensitiveAndOthersKeepTheValue)
{
    // Without an align element the value is 0. Right gives 1, Center 2 and Left 0 again, and a
    // later element overrides an earlier one. Other words, other case and an empty element keep
    // the value so far, so Right followed by center stays 1.
    struct Case {
        const char* children;
        int alignment;
    } cases[] = {
        { "", 0 },
        { "<align>Center</align>", 2 },
        { "<align>Right</align>", 1 },
        { "<align>Right</align><align>Left</align>", 0 },
        { "<align>center</align>", 0 },
        { "<align>Right</align><align>center</align>", 1 },
        { "<align>Center</align><align/>", 2 },
        { "<align>Center</align><align>Middle</align>", 2 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Make(c.children)->GetAlignment(), c.alignment) << c.children;
    }
}

TEST_F(StaticTextTest, FontPositionAndFreezeComeFromTheElement)
{
    // The written y of 100 is expected back as 500, so the stored y is not the written one. The
    // rect has zero size, and with no font name the name is ActiveFont.
    StaticText* text = Make(R"(<position x="30" y="100"/><font scale="1.5"/>)", R"(freeze="1")");
    EXPECT_EQ(text->GetFontName(), "ActiveFont");
    EXPECT_FLOAT_EQ(text->GetTextScale(), 1.5f);
    EXPECT_EQ(text->GetPosition(), Point(30, 500));
    EXPECT_EQ(text->GetRect(), Rect(30, 500, 0, 0));

    text = Make(R"(<font name="big" scale="x"/>)", R"(freeze="yes")");
    EXPECT_EQ(text->GetFontName(), "big");
    EXPECT_FLOAT_EQ(text->GetTextScale(), 0.0f) << "an attribute that is no number reads 0";

    // A frozen text is never dragged; none takes a press.
    for (const char* freeze : { "true", "false" }) {
        text = Make(R"(<position x="30" y="100"/>)", std::string("freeze=\"") + freeze + "\"");
        // The press lands on the widget's own position, so false means the widget refuses it for
        // either freeze value, not that it missed.
        EXPECT_FALSE(TheLayer().MouseDown(Point(30, 500))) << freeze;
        EXPECT_FALSE(text->IsPressed()) << freeze;
    }
}

TEST_F(StaticTextTest, MessagesSwitchBetweenPlainAndFormattedText)
{
    struct Case {
        const char* what;
        const char* start;
        Message message;
        bool formatted;
        const char* shows; // "Title", "Other", "cleared", "none"
        const char* plain;
    } cases[] = {
        { "a text id as string", "<text>@Title</text>", Message("SetString", "#Greeting"), false, "Title",
            "Good evening" },
        { "a plain string", "<text>@Title</text>", Message("SetString", "Hi"), false, "Title", "Hi" },
        { "a formatted text", "<text>Hi</text>", Message("SetText", "Other"), true, "Other", "Hi" },
        { "an unknown formatted text while formatted", "<text>@Title</text>", Message("SetText", "Missing"), true,
            "none", "" },
        { "an unknown formatted text while plain", "<text>Hi</text>", Message("SetText", "Missing"), false, "none",
            "Hi" },
        { "clearing a plain text", "<text>Hi</text>", Message("Clear"), false, "cleared", "Hi" },
        { "clearing a formatted text", "<text>@Title</text>", Message("Clear"), true, "cleared", "" },
        { "another message", "<text>@Title</text>", Message("SetStrings", "Hi"), true, "Title", "" },
    };
    // SetString sets the plain text, resolving a # id, clears the flag and keeps the formatted
    // pointer. SetText with a known id sets the pointer and the flag and keeps the plain text.
    // With an unknown id it drops the pointer but leaves the flag as it was. Clear keeps the flag
    // and puts in an empty formatted text of width 0. Other publishers change nothing.
    for (const Case& c : cases) {
        StaticText* text = Make(c.start);
        // A colour no default would give, so the check below can tell a kept colour from a reset
        // one.
        text->setColor(Color(10, 20, 30, 40));
        text->AcceptMessage(c.message);
        EXPECT_EQ(text->IsFormatted(), c.formatted) << c.what;
        EXPECT_EQ(text->GetText(), c.plain) << c.what;
        const std::string shows = c.shows;
        if (shows == "cleared") {
            ASSERT_NE(text->GetFormattedText(), nullptr) << c.what;
            EXPECT_NE(text->GetFormattedText(), title) << c.what;
            EXPECT_EQ(text->GetFormattedText()->GetWidth(), 0) << c.what;
        } else {
            const RichText* expected = shows == "Title" ? title : shows == "Other" ? other : nullptr;
            EXPECT_EQ(text->GetFormattedText(), expected) << c.what;
        }
        // Only SetText resets the colour to white, even when its id is unknown.
        const bool whitened = c.message.getPublisher() == "SetText";
        EXPECT_EQ(text->GetColor(), whitened ? Color::White() : Color(10, 20, 30, 40)) << c.what;
        // Drawing without a device, or with nothing to draw, never fails.
        text->Draw();
    }
}

class StaticTextDrawTest : public ControlsDrawFixture {
protected:
    void SetUp() override
    {
        ControlsDrawFixture::SetUp();
        AddTestFont();
    }
};

TEST_F(StaticTextDrawTest, APlainTextIsPrintedInItsColourAndTheDeviceReturnsToWhite)
{
    StaticText* text = Build<StaticText>(
        R"(<Text name="T"><position x="30" y="100"/><font name="test"/><text>ab</text></Text>)", "T");
    // Color(0x11, 0x22, 0x33, 0x44) reaches the vertices as 0x44112233: alpha in the top byte,
    // then red, green and blue.
    text->setColor(Color(0x11, 0x22, 0x33, 0x44));
    record.draws.clear();
    TheLayer().Draw();
    ASSERT_EQ(record.draws.size(), 1u);
    EXPECT_EQ(record.draws[0].vertices.size(), 12u); // two glyphs
    EXPECT_EQ(record.draws[0].vertices[0].color, 0x44112233u);
    // After the draw the device colour is white again, so the next widget does not inherit this
    // text's colour.
    EXPECT_EQ(g_renderDevice.GetCurrentColor(), 0xFFFFFFFFu);

    // The formatted text of an unknown id draws nothing.
    text->AcceptMessage(Message("SetText", "Missing"));
    text->AcceptMessage(Message("SetString", "ab"));
    text->AcceptMessage(Message("SetText", "Missing"));
    record.draws.clear();
    TheLayer().Draw();
    EXPECT_EQ(record.draws.size(), 1u) << "the plain text still shows while not formatted";
}

TEST_F(StaticTextDrawTest, AFormattedTextTakesTheWidgetColourAndOneKnownTextMovesOnce)
{
    // 13 letters of 13 points in lines of 87: a text of 169 x 87.
    texts.text.fonts.Add("tall", texttest::BlockFont(87, 13, 0));
    RichText* wide = texts.AddFormatted("Wide", "abcdefghijklm", "tall");
    ASSERT_EQ(wide->GetWidth(), 169);
    ASSERT_EQ(wide->GetHeight(), 87);
    texts.AddFormatted("Narrow", "abcdefghijkl", "tall");
    struct Case {
        const char* id;
        int fileX;
        int fileY;
        int drawnX;
    } cases[] = {
        { "Wide", 400, 245, 450 },
        { "Narrow", 400, 245, 400 },
        { "Wide", 401, 245, 401 },
        { "Wide", 400, 246, 400 },
    };
    // The 169 x 87 text written at exactly (400, 245) is drawn 50 to the right. A text one letter
    // narrower, or the same text one point off in x or y, is drawn where it was written.
    for (const Case& c : cases) {
        StaticText* text = Build<StaticText>("<Text name=\"T\"><position x=\"" + std::to_string(c.fileX)
                + "\" y=\"" + std::to_string(c.fileY) + "\"/><text>@" + c.id + "</text></Text>",
            "T");
        text->setColor(Color(1, 2, 3, 4));
        // Two draws check that the shift is applied once, not on every draw.
        TheLayer().Draw();
        TheLayer().Draw();
        EXPECT_EQ(text->GetPosition().x, c.drawnX) << c.id << " at " << c.fileX << ", " << c.fileY;
        // Drawing gives the first line of the formatted text the widget's colour.
        EXPECT_EQ(text->GetFormattedText()->GetLines().at(0).colour, Color(1, 2, 3, 4));
    }
}

} // namespace
