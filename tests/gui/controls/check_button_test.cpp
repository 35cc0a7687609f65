// The check box: what a press toggles, posts and plays, its messages and
// query, how it reads its element and how it is drawn.
#include "gui/controls/check_button.h"

#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "tests/gui/controls/controls_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using controlstest::ControlsDrawFixture;
using controlstest::ControlsFixture;
using controlstest::Lines;
using controlstest::TakeMessages;
using GUI::CheckButton;

// "Sound" at (100, 400) on the screen, 30 x 20: presses hit from (104, 404)
// to (126, 416).
const char kBox[] = R"(<CheckBox name="Sound"><position x="100" y="200"/><state on="#On" off="#Off"/>
    <text>Sound</text></CheckBox>)";

// The pictures are added before each test so that kBox's state element finds them. Their 30 x 20
// size becomes the box's size.
class CheckButtonTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        on = pictures.Add("#On", 30, 20);
        off = pictures.Add("#Off", 30, 20);
    }

    RectangleTexture* on = nullptr;
    RectangleTexture* off = nullptr;
};

// Each case builds a fresh box and plays its action string on the layer. It then checks the final
// state, the posted messages, the samples played and the cursor calls.
TEST_F(CheckButtonTest, TheFirstPressOfAHoldTogglesPostsAndEveryPressClicks)
{
    struct Case {
        const char* what;
        Point at;
        const char* actions; // D press, U release
        // taken is the value each press must return; state is the value after all actions.
        bool taken;
        bool state;
        Lines messages;
        Lines played;
        Lines cursorCalls;
    } cases[] = {
        { "a click inside", { 110, 410 }, "DU", true, true, { "Sound Change" }, { "CheckboxClick" },
            { "pressed", "active" } },
        { "a click on the frame (inside the inset)", { 102, 410 }, "DU", false, false, {}, {}, {} },
        { "a click on the far corner of the inset", { 127, 417 }, "DU", false, false, {}, {}, {} },
        { "a click on the last point inside the inset", { 126, 416 }, "DU", true, true, { "Sound Change" },
            { "CheckboxClick" }, { "pressed", "active" } },
        { "a click outside", { 10, 10 }, "DU", false, false, {}, {}, {} },
        { "two presses without a release", { 110, 410 }, "DDU", true, true, { "Sound Change" },
            { "CheckboxClick", "CheckboxClick" }, { "pressed", "pressed", "active" } },
        { "two clicks", { 110, 410 }, "DUDU", true, false, { "Sound Change", "Sound Change" },
            { "CheckboxClick", "CheckboxClick" }, { "pressed", "active", "pressed", "active" } },
    };
    // Build makes a new layer for each case, so no state or held press carries over.
    for (const Case& c : cases) {
        CheckButton* box = Build<CheckButton>(kBox, "Sound");
        ASSERT_NE(box, nullptr);
        for (const char* action = c.actions; *action != '\0'; ++action) {
            if (*action == 'D') {
                // These are read before the press, because the state must flip only on the first
                // press of a hold. In "DDU" the second press clicks and sets the cursor to pressed
                // again, but neither toggles nor posts.
                const bool wasPressed = box->IsPressed();
                const bool wasOn = box->GetState();
                EXPECT_EQ(TheLayer().MouseDown(c.at), c.taken) << c.what;
                if (c.taken && !wasPressed) {
                    EXPECT_NE(box->GetState(), wasOn) << c.what << ": the toggle comes at the press";
                }
            } else {
                TheLayer().MouseUp(c.at);
            }
        }
        // The Take calls empty the recorders, so the next case starts with none.
        EXPECT_EQ(box->GetState(), c.state) << c.what;
        EXPECT_EQ(TakeMessages(), c.messages) << c.what;
        EXPECT_EQ(samples.TakePlayed(), c.played) << c.what;
        EXPECT_EQ(cursor.Take(), c.cursorCalls) << c.what;
    }
}

// SetState turns the box on only for positive numbers: "2" and "1" turn it on, while "0", "-3",
// "abc" and no data turn it off. Switch flips the state, and Change leaves it unchanged.
TEST_F(CheckButtonTest, MessagesSetOrSwitchTheStateAndTheQueryAnswersIt)
{
    struct Case {
        bool before;
        Message message;
        bool after;
    } cases[] = {
        { false, Message("SetState", "2"), true },
        { true, Message("SetState", "1"), true },
        { true, Message("SetState", "0"), false },
        { true, Message("SetState", "-3"), false },
        { true, Message("SetState", "abc"), false },
        { true, Message("SetState"), false },
        { false, Message("Switch"), true },
        { true, Message("Switch"), false },
        { true, Message("Change"), true },
    };
    for (const Case& c : cases) {
        CheckButton* box = Build<CheckButton>(kBox, "Sound");
        // The starting state is set through the same message, before the message under test.
        box->AcceptMessage(Message("SetState", c.before ? "1" : "0"));
        box->AcceptMessage(c.message);
        const std::string what = c.message.getPublisher() + " " + c.message.getData();
        EXPECT_EQ(box->GetState(), c.after) << what;
        const Message answer = box->QueryState(Message("GetState"));
        EXPECT_EQ(answer.getPublisher(), "Sound") << what;
        EXPECT_EQ(answer.getData(), c.after ? "1" : "0") << what;
        // State changes made by messages post nothing; only a press posts "Sound Change".
        EXPECT_TRUE(TakeMessages().empty()) << what << ": only presses post";
    }
    CheckButton* box = Build<CheckButton>(kBox, "Sound");
    // A query other than GetState gets an answer with an empty publisher.
    EXPECT_EQ(box->QueryState(Message("GetPos")).getPublisher(), "");
}

// The children are applied one after another. A later child can change what an earlier one set,
// and an empty one leaves the value as it was.
TEST_F(CheckButtonTest, TheElementIsReadInDocumentOrder)
{
    texts.AddString("SoundText", "Sound effects");
    CheckButton* box = Build<CheckButton>(R"(<CheckBox name="Sound" startupState="true">
            <state on="#On" off="#Off"/>
            <position x="100" y="200"/>
            <font scale="1.5" name="Big"/>
            <text>#SoundText</text>
            <textPosition><at x="40" y="-3"/></textPosition>
            <textPosition/>
        </CheckBox>)",
        "Sound");
    EXPECT_TRUE(box->GetState());
    EXPECT_EQ(box->GetOnTexture(), on);
    EXPECT_EQ(box->GetOffTexture(), off);
    // The position came after the pictures: the size stays, the place moves.
    EXPECT_EQ(box->GetRect(), Rect(100, 400, 30, 20));
    EXPECT_EQ(box->GetFontName(), "Big");
    EXPECT_FLOAT_EQ(box->GetTextScale(), 1.5f);
    // "#SoundText" is looked up in the text table added above.
    EXPECT_EQ(box->GetText(), "Sound effects");
    EXPECT_EQ(box->GetTextOffset(), Point(40, -3)) << "a textPosition without a child keeps the offset";

    // With no children beyond its position, the box gets the default font, scale and text offset
    // (50, 0), no pictures and a size of 0 x 0.
    box = Build<CheckButton>(R"(<CheckBox name="Sound"><position x="100" y="200"/></CheckBox>)", "Sound");
    EXPECT_FALSE(box->GetState());
    EXPECT_EQ(box->GetOnTexture(), nullptr);
    EXPECT_EQ(box->GetOffTexture(), nullptr);
    EXPECT_EQ(box->GetFontName(), "TextInPanel17");
    EXPECT_FLOAT_EQ(box->GetTextScale(), 1.0f);
    EXPECT_EQ(box->GetTextOffset(), Point(50, 0));
    EXPECT_EQ(box->GetRect(), Rect(100, 400, 0, 0));
    // The corner (100, 400) lies in a box of no size, so the box still refuses the press.
    EXPECT_FALSE(TheLayer().MouseDown(Point(100, 400))) << "a box of no size takes no press";
}

// This drawing fixture adds the test font and the two 30 x 20 pictures.
class CheckButtonDrawTest : public ControlsDrawFixture {
protected:
    void SetUp() override
    {
        ControlsDrawFixture::SetUp();
        glyphs = AddTestFont();
        on = pictures.Add("#On", 30, 20);
        off = pictures.Add("#Off", 30, 20);
    }

    // The vertices of "ab" printed in the test font at the point.
    std::vector<Platform::GfxVertex> PrintedAt(const Point& at)
    {
        // The record is cleared so that the printed string is the first draw; at(0) throws if
        // nothing was drawn.
        record.draws.clear();
        g_renderDevice.BindFont("test");
        g_renderDevice.PrintString(at, "ab", 1.0f, 0, false);
        return record.draws.at(0).vertices;
    }

    Platform::GfxTexture glyphs = 0;
    RectangleTexture* on = nullptr;
    RectangleTexture* off = nullptr;
};

// Only positions are compared, so the text drawn in the box's colour can still match the
// reference, which was printed in the device's own colour.
bool SameVertices(const std::vector<Platform::GfxVertex>& a, const std::vector<Platform::GfxVertex>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y) {
            return false;
        }
    }
    return true;
}

// When the box is on, the off picture is drawn first and the on picture over it. When it is off,
// only the off picture is drawn. The text is always the last draw, in the box's colour.
TEST_F(CheckButtonDrawTest, TheOnPictureLiesOverTheOffPictureAndTheTextStandsAtItsOffset)
{
    struct Case {
        const char* what;
        const char* states;
        bool state;
        std::vector<const RectangleTexture*> pictures; // then the text
    } cases[] = {
        { "on", R"(<state on="#On" off="#Off"/>)", true, { off, on } },
        { "off", R"(<state on="#On" off="#Off"/>)", false, { off } },
        { "on without pictures", "", true, {} },
    };
    // The reference text stands at the box's screen place (100, 400) plus the textPosition (20,
    // 5).
    const std::vector<Platform::GfxVertex> text = PrintedAt(Point(100 + 20, 400 + 5));
    for (const Case& c : cases) {
        CheckButton* box = Build<CheckButton>(std::string(R"(<CheckBox name="B"><position x="100" y="200"/>)")
                + c.states + R"(<font name="test"/><text>ab</text><textPosition><at x="20" y="5"/></textPosition></CheckBox>)",
            "B");
        box->AcceptMessage(Message("SetState", c.state ? "1" : "0"));
        box->setColor(Color(0x11, 0x22, 0x33, 0x44));
        record.draws.clear();
        TheLayer().Draw();
        // Each picture is one draw and the text is one more: 3 draws for "on", 1 for "on without
        // pictures".
        ASSERT_EQ(record.draws.size(), c.pictures.size() + 1) << c.what;
        for (size_t i = 0; i < c.pictures.size(); ++i) {
            EXPECT_EQ(record.draws[i].texture, Handle(*c.pictures[i])) << c.what;
            EXPECT_EQ(record.draws[i].vertices[0].x, 100.0f) << c.what;
            EXPECT_EQ(record.draws[i].vertices[0].y, 400.0f) << c.what;
            // Color(0x11, 0x22, 0x33, 0x44) reaches the vertices with alpha in the top byte and
            // red, green and blue below it: 0x44112233.
            EXPECT_EQ(record.draws[i].vertices[0].color, 0x44112233u) << c.what;
        }
        EXPECT_EQ(record.draws.back().texture, glyphs) << c.what;
        EXPECT_TRUE(SameVertices(record.draws.back().vertices, text)) << c.what;
        EXPECT_EQ(record.draws.back().vertices[0].color, 0x44112233u) << c.what;
        // After drawing, the device's colour is back to opaque white.
        EXPECT_EQ(g_renderDevice.GetCurrentColor(), 0xFFFFFFFFu) << c.what;
    }
}

} // namespace
