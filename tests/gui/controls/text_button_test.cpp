// The text button: its press, its cross-over and blinking over time, its
// fixed hit rectangle, the buttons that lack what they need, and drawing.
#include "gui/controls/text_button.h"

#include "engine/render/font_table.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "tests/gui/controls/controls_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using controlstest::ControlsDrawFixture;
using controlstest::ControlsFixture;
using controlstest::Lines;
using controlstest::TakeMessages;
using GUI::TextButton;

// A button at (400, 300) showing Start, with #Glow as its blink background.
const char kButton[] = R"(<TextButton name="Go">
        <position x="400" y="300"/><text id="Start"/><blinkedTextBackground id="#Glow"/>
    </TextButton>)";

// "Start" is 28 x 20 ("abc de" in letters of 5 and a space of 3), "Long"
// 98 x 20 and "Blink" 25 x 20. The button stands at (400, 300).
class TextButtonTest : public ControlsFixture {
protected:
    // The texts are measured in the small font; Shown compares the button's text by pointer
    // against these three.
    void SetUp() override
    {
        ControlsFixture::SetUp();
        start = texts.AddFormatted("Start", "abc de", "small");
        longer = texts.AddFormatted("Long", "abcdefghijklmno pqrs", "small");
        blink = texts.AddFormatted("Blink", "abcde", "small");
        pictures.Add("#Glow", 40, 24);
    }
    // The shown text's id.
    std::string Shown(const TextButton& button) const
    {
        const RichText* shown = button.GetShownText();
        return shown == start ? "Start" : shown == longer ? "Long" : shown == blink ? "Blink" : "none";
    }

    RichText* start = nullptr;
    RichText* longer = nullptr;
    RichText* blink = nullptr;
};

TEST_F(TextButtonTest, APressInsideAnEnabledButtonPostsAtOnceAndNothingOnRelease)
{
    TextButton* button = Build<TextButton>(kButton, "Go");
    ASSERT_EQ(start->GetWidth(), 28);
    // The rect is centred on x only: 400 - 28 / 2 = 386, while y stays 300 and the height is the
    // text's 20.
    EXPECT_EQ(button->GetRect(), Rect(386, 300, 28, 20));
    EXPECT_EQ(button->GetPosition(), Point(400, 300));

    struct Step {
        const char* what;
        const char* message; // sent first, when not empty
        Point at;
        bool taken;
    } steps[] = {
        { "inside", "", Point(390, 310), true },
        { "on the far corner", "", Point(414, 320), true },
        { "just outside", "", Point(415, 320), false },
        { "below", "", Point(390, 299), false },
        { "disabled", "Disable", Point(390, 310), false },
        { "enabled again", "Enable", Point(390, 310), true },
    };
    // Both far edges count as inside: 386 + 28 = 414 and 300 + 20 = 320 are taken, 415 and 299 are
    // not. A taken press posts Go press at once and the release posts nothing. Disable makes the
    // button refuse presses until Enable.
    for (const Step& s : steps) {
        if (*s.message != '\0') {
            button->AcceptMessage(Message(s.message));
        }
        EXPECT_EQ(TheLayer().MouseDown(s.at), s.taken) << s.what;
        TheLayer().MouseUp(s.at);
        EXPECT_EQ(TakeMessages(), s.taken ? Lines { "Go press" } : Lines {}) << s.what;
    }
}

TEST_F(TextButtonTest, TheHitRectangleKeepsTheFirstTextsSize)
{
    TextButton* button = Build<TextButton>(kButton, "Go");
    // Long is 98 wide, so centred on 400 it would span 351 to 449 and hold x 430. The fixed 386 to
    // 414 rect does not.
    const Point onlyOnTheLongText(430, 310);
    for (const char* publisher : { "ResetText", "ShowNewText" }) {
        button->AcceptMessage(Message(publisher, "Long"));
        // Twenty updates of 0.1 s are enough for either message to finish showing Long.
        for (int i = 0; i < 20; ++i) {
            button->Update(0.1f);
        }
        EXPECT_EQ(Shown(*button), "Long");
        EXPECT_EQ(button->GetRect(), Rect(386, 300, 28, 20)) << publisher;
        EXPECT_FALSE(TheLayer().MouseDown(onlyOnTheLongText)) << publisher;
    }
    // Without a text to show it still takes its presses.
    button->AcceptMessage(Message("ResetText", "Missing"));
    EXPECT_EQ(Shown(*button), "none");
    EXPECT_EQ(button->GetRect(), Rect(386, 300, 28, 20));
    EXPECT_TRUE(TheLayer().MouseDown(Point(390, 310)));
    EXPECT_EQ(TakeMessages(), Lines { "Go press" });
    button->Draw();
}

TEST_F(TextButtonTest, AResetPositionKeepsTheHitRectangleCentredOnThePosition)
{
    TextButton* button = Build<TextButton>(kButton, "Go");
    // The scripts remember a sliding widget's place; a slide moves the
    // layer's widgets and puts them back there when it ends.
    button->setInitPosition();
    TheLayer().ResetPositions();
    EXPECT_EQ(button->GetPosition(), Point(400, 300));
    EXPECT_EQ(button->GetRect(), Rect(386, 300, 28, 20));
    EXPECT_TRUE(TheLayer().MouseDown(Point(390, 310))) << "the left half";
    TheLayer().MouseUp(Point(390, 310));
    EXPECT_FALSE(TheLayer().MouseDown(Point(420, 310))) << "right of the text";
    EXPECT_EQ(TakeMessages(), Lines { "Go press" });
}

// The alpha and the shown text after each frame of an eighth of a second.
struct Frame {
    float alpha;
    const char* shown;
};

TEST_F(TextButtonTest, ANewTextFadesTheOldOneOutAndItselfIn)
{
    TextButton* button = Build<TextButton>(kButton, "Go");
    button->AcceptMessage(Message("ShowNewText", "Long"));
    // ShowNewText does not start blinking.
    EXPECT_FALSE(button->IsBlinking());
    // Alpha falls by 0.25 per frame of 0.125 s, 2 per second, down to 0. The next frame swaps in
    // the new text at 0, then alpha rises at the same rate and stops at 1. Afterwards no text is
    // waiting.
    const std::vector<Frame> frames = {
        { 0.75f, "Start" }, { 0.5f, "Start" }, { 0.25f, "Start" }, { 0.0f, "Start" }, // out in half a second
        { 0.0f, "Long" }, // the swap takes a frame of its own
        { 0.25f, "Long" }, { 0.5f, "Long" }, { 0.75f, "Long" }, { 1.0f, "Long" }, { 1.0f, "Long" },
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        button->Update(0.125f);
        EXPECT_FLOAT_EQ(button->GetAlpha(), frames[i].alpha) << "frame " << i + 1;
        EXPECT_EQ(Shown(*button), frames[i].shown) << "frame " << i + 1;
    }
    EXPECT_EQ(button->GetNextText(), nullptr);
}

TEST_F(TextButtonTest, ABlinkingTextPulsesFromZeroAfterTheSwap)
{
    TextButton* button = Build<TextButton>(kButton, "Go");
    button->AcceptMessage(Message("ShowNewBlinkingText", "Blink"));
    EXPECT_TRUE(button->IsBlinking());
    // After the same fade and swap the blink moves alpha by 0.1875 per frame, 1.5 per second. It
    // starts downwards: the first step would reach -0.1875, so alpha is held at 0 and turns up. At
    // the top 0.9375 + 0.1875 = 1.125 is held at 1 and turns down.
    const std::vector<Frame> frames = {
        { 0.75f, "Start" }, { 0.5f, "Start" }, { 0.25f, "Start" }, { 0.0f, "Start" }, { 0.0f, "Blink" },
        { 0.0f, "Blink" }, // the first step goes below 0 and turns up
        { 0.1875f, "Blink" }, { 0.375f, "Blink" }, { 0.5625f, "Blink" }, { 0.75f, "Blink" }, { 0.9375f, "Blink" },
        { 1.0f, "Blink" }, // capped, and down again
        { 0.8125f, "Blink" }, { 0.625f, "Blink" },
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        button->Update(0.125f);
        EXPECT_FLOAT_EQ(button->GetAlpha(), frames[i].alpha) << "frame " << i + 1;
        EXPECT_EQ(Shown(*button), frames[i].shown) << "frame " << i + 1;
    }

    // ResetText: steady at once.
    button->AcceptMessage(Message("ResetText", "Start"));
    EXPECT_EQ(Shown(*button), "Start");
    EXPECT_FLOAT_EQ(button->GetAlpha(), 1.0f);
    EXPECT_FALSE(button->IsBlinking());
    button->Update(0.125f);
    EXPECT_FLOAT_EQ(button->GetAlpha(), 1.0f);
}

TEST_F(TextButtonTest, ASecondNewTextReplacesTheWaitingOneAndTheFadeGoesOn)
{
    TextButton* button = Build<TextButton>(kButton, "Go");
    button->AcceptMessage(Message("ShowNewText", "Long"));
    button->Update(0.125f);
    button->Update(0.125f);
    // After two frames alpha is 0.5. A second ShowNewText replaces the waiting text without
    // restarting the fade, so three more frames give 0.25, 0 and the swap to Blink.
    button->AcceptMessage(Message("ShowNewText", "Blink"));
    EXPECT_EQ(button->GetNextText(), blink);
    EXPECT_FLOAT_EQ(button->GetAlpha(), 0.5f);
    button->Update(0.125f);
    button->Update(0.125f);
    button->Update(0.125f);
    EXPECT_EQ(Shown(*button), "Blink");
    EXPECT_FLOAT_EQ(button->GetAlpha(), 0.0f);

    // A text the table lacks is nothing to cross over to.
    button->AcceptMessage(Message("ShowNewText", "Missing"));
    EXPECT_EQ(button->GetNextText(), nullptr);
    button->Update(0.125f);
    EXPECT_EQ(Shown(*button), "Blink");
    EXPECT_FLOAT_EQ(button->GetAlpha(), 0.25f);
}

TEST_F(TextButtonTest, AButtonWithoutPositionOrTextIsEmpty)
{
    // A missing position, a missing text element, an unknown id and an empty element each make the
    // button empty.
    const char* const cases[] = {
        R"(<TextButton name="Go"><text id="Start"/></TextButton>)",
        R"(<TextButton name="Go"><position x="400" y="300"/></TextButton>)",
        R"(<TextButton name="Go"><position x="400" y="300"/><text id="Missing"/></TextButton>)",
        R"(<TextButton name="Go"><position x="400" y="300"/><text/></TextButton>)",
    };
    for (const char* xml : cases) {
        TextButton* button = Build<TextButton>(xml, "Go");
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->IsEmpty()) << xml;
        // An empty button takes no press anywhere, not even at its written position. Updates, a
        // blink message and drawing post nothing.
        for (const Point& p : { Point(0, 0), Point(400, 300), Point(390, 310) }) {
            EXPECT_FALSE(TheLayer().MouseDown(p)) << xml;
        }
        button->AcceptMessage(Message("ShowNewBlinkingText", "Blink"));
        for (int i = 0; i < 10; ++i) {
            TheLayer().Update(0.125f);
        }
        TheLayer().Draw();
        EXPECT_TRUE(TakeMessages().empty()) << xml;
    }
}

// Printing needs the text's font on the device: the test font, which the
// formatted texts are measured in as well.
class TextButtonDrawTest : public ControlsDrawFixture {
protected:
    void SetUp() override
    {
        ControlsDrawFixture::SetUp();
        // The test font is loaded on the device and also measures the texts, so sizes and glyphs
        // agree. glyphs keeps the font's texture handle so Drawn can recognise it.
        glyphs = AddTestFont();
        SetFontMetrics(&g_renderDevice.GetFontTable());
        texts.AddFormatted("Start", "ab", "test");
        texts.AddFormatted("Blink", "ba", "test");
        glow = pictures.Add("#Glow", 40, 24);
    }
    // The textures drawn, "glyphs" or "glow", and the alpha byte of each.
    std::vector<std::string> Drawn()
    {
        std::vector<std::string> drawn;
        for (const FakeGfxRecord::Draw& draw : record.draws) {
            const std::string what = draw.texture == glyphs ? "glyphs"
                : draw.texture == Handle(*glow)                  ? "glow"
                                                                 : "other";
            drawn.push_back(what + " " + std::to_string(AlphaOf(draw)));
        }
        // Clearing here makes each call report only the draws since the one before.
        record.draws.clear();
        return drawn;
    }

    Platform::GfxTexture glyphs = 0;
    RectangleTexture* glow = nullptr;
};

TEST_F(TextButtonDrawTest, TheBlinkBackgroundShowsOnlyWhileBlinkingAfterTheSwap)
{
    TextButton* button = Build<TextButton>(kButton, "Go");
    record.draws.clear();
    TheLayer().Draw();
    EXPECT_EQ(Drawn(), (std::vector<std::string> { "glyphs 255" }));

    button->AcceptMessage(Message("ShowNewBlinkingText", "Blink"));
    // A quarter second of fade leaves alpha 0.5, drawn as 127: 127.5 cut down.
    TheLayer().Update(0.25f);
    TheLayer().Draw();
    EXPECT_EQ(Drawn(), (std::vector<std::string> { "glyphs 127" })) << "fading out: no background yet";

    // Four frames take alpha to 0.25, 0, the swap, and the blink's first step held at 0. Another
    // 0.25 s of blink at 1.5 per second gives 0.375, drawn as 95.
    for (int i = 0; i < 4; ++i) {
        TheLayer().Update(0.125f);
    }
    TheLayer().Update(0.25f);
    ASSERT_FLOAT_EQ(button->GetAlpha(), 0.375f);
    TheLayer().Draw();
    const Rect& rect = button->GetRect();
    // Now the glow is drawn first, at the corner of the button rect, and the glyphs over it, both
    // at the same alpha.
    ASSERT_EQ(record.draws.size(), 2u);
    EXPECT_EQ(record.draws[0].vertices[0].x, static_cast<float>(rect.x));
    EXPECT_EQ(record.draws[0].vertices[0].y, static_cast<float>(rect.y));
    EXPECT_EQ(Drawn(), (std::vector<std::string> { "glow 95", "glyphs 95" }));

    // ResetText ends the blink, so the glow goes and the text is back at 255. After drawing, the
    // device's alpha stack is back at a depth of 1.
    button->AcceptMessage(Message("ResetText", "Start"));
    TheLayer().Draw();
    EXPECT_EQ(Drawn(), (std::vector<std::string> { "glyphs 255" }));
    EXPECT_EQ(g_renderDevice.GetAlphaStackDepth(), 1u);
}

} // namespace
