// The edit box: which key presses edit its text, the Shift key at the
// moment of a key, its messages and query, the caret's blink and how it is
// drawn.
#include "gui/controls/edit_box.h"

#include "engine/render/font.h"
#include "engine/render/font_metrics.h"
#include "engine/render/render_device.h"
#include "gui/controls/control_services.h"
#include "tests/gui/controls/controls_test_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using controlstest::ControlsDrawFixture;
using controlstest::ControlsFixture;
using GUI::EditBox;

// Whether Shift counts as held; FakeShift reports it to the edit box once SetUp passes it to
// SetShiftKeyTest.
bool g_shiftDown = false;
bool FakeShift() { return g_shiftDown; }

// The Shift key of the keyboard is the test's while it runs.
class EditBoxTest : public ControlsFixture {
protected:
    // Shift is cleared before the hook is installed, so no earlier test's last key starts this one
    // with Shift held.
    void SetUp() override
    {
        ControlsFixture::SetUp();
        g_shiftDown = false;
        GUI::SetShiftKeyTest(&FakeShift);
    }
    // The hook is removed before the base teardown, so nothing after this test calls back into
    // FakeShift.
    void TearDown() override
    {
        GUI::SetShiftKeyTest(nullptr);
        ControlsFixture::TearDown();
    }
};

// A key-down's value is its key negated; a typed character's is its code.
struct Key {
    // Negative for a key-down, positive for a typed character, as KeyPress receives it.
    int value;
    bool shift;
};
// Down('A') gives -65, a key-down; Typed never holds Shift.
Key Down(int key, bool shift = false) { return Key { -key, shift }; }
Key Typed(int code) { return Key { code, false }; }

// Only negative values edit: Typed keys and the keypad and punctuation codes leave the text as it
// was, and a key past the limit is dropped.
TEST_F(EditBoxTest, OnlyTheKeyDownsOfLettersDigitsSpaceAndBackspaceEditTheText)
{
    const int backspace = 8;
    const int space = 32;
    struct Case {
        const char* what;
        int limit;
        std::vector<Key> keys;
        const char* text;
    } cases[] = {
        { "the limit, then backspace", 3, { Down('A'), Down('B'), Down('C'), Down('D'), Down(backspace) }, "ab" },
        { "backspace at the limit makes room", 3,
            { Down('A'), Down('B'), Down('C'), Down(backspace), Down('D') }, "abd" },
        { "a space first is dropped", 20, { Down(space), Down('A') }, "a" },
        { "a space between letters", 20, { Down('A'), Down(space), Down('B') }, "a b" },
        { "Shift+A, then its typed character", 20, { Down('A', true), Typed('A') }, "A" },
        { "Shift is asked at each key", 20, { Down('A', true), Down('B'), Down('1', true) }, "Ab1" },
        { "the digit keys", 20, { Down('0'), Down('5'), Down('9') }, "059" },
        { "the keypad digits and punctuation change nothing", 20,
            { Down(96), Down(105), Down(190), Down(186), Typed('x'), Typed('7'), Typed(space) }, "" },
        { "backspace on an empty box", 20, { Down(backspace), Down('Z') }, "z" },
        { "typed backspaces are not key-downs", 20, { Down('A'), Typed(backspace) }, "a" },
        { "a limit of 0 takes nothing", 0, { Down('A') }, "" },
    };
    for (const Case& c : cases) {
        // Each case builds a fresh box with its own limit, e.g. limit="3".
        EditBox* box = Build<EditBox>("<EditBox name=\"Name\" limit=\"" + std::to_string(c.limit) + "\"/>", "Name");
        ASSERT_NE(box, nullptr);
        for (const Key& key : c.keys) {
            // Shift is set before each key, since the box reads it at every key-down, not once per
            // case.
            g_shiftDown = key.shift;
            TheLayer().KeyPress(key.value);
        }
        // Cleared so the last key's Shift does not carry into the next case.
        g_shiftDown = false;
        // Letters come out lower case unless Shift was down: Down('A') alone gives "a".
        EXPECT_EQ(box->GetText(), c.text) << c.what;
    }
}

TEST_F(EditBoxTest, KeyValuesThatAreNotNumbersReadAsZeroAndEditNothing)
{
    EditBox* box = Build<EditBox>(R"(<EditBox name="Name"/>)", "Name");
    // Seeds the text with "a", so each message below must leave exactly that.
    TheLayer().KeyPress(-'A');
    for (const char* data : { "abc", "", "0", "-x" }) {
        // The data is read as a number; text that is not one reads as 0, and 0 edits nothing, the
        // same as "0" itself.
        box->AcceptMessage(Message("KeyPress", data));
        EXPECT_EQ(box->GetText(), "a") << data;
    }
}

TEST_F(EditBoxTest, ClearEmptiesTheTextAndTheQueryAnswersIt)
{
    EditBox* box = Build<EditBox>(R"(<EditBox name="Name"/>)", "Name");
    // All four are key-downs, space and '7' included, so the text becomes "jo 7".
    for (int key : { 'J', 'O', ' ', '7' }) {
        TheLayer().KeyPress(-key);
    }
    Message answer = box->QueryState(Message("Text"));
    EXPECT_EQ(answer.getPublisher(), "Name");
    EXPECT_EQ(answer.getData(), "jo 7");
    box->AcceptMessage(Message("Clear"));
    answer = box->QueryState(Message("Text"));
    EXPECT_EQ(answer.getPublisher(), "Name");
    EXPECT_EQ(answer.getData(), "");
    // A query other than "Text" comes back with an empty publisher.
    EXPECT_EQ(box->QueryState(Message("GetState")).getPublisher(), "");
}

TEST_F(EditBoxTest, TheElementGivesLimitPositionAndFont)
{
    EditBox* box = Build<EditBox>(
        R"(<EditBox name="Name" limit="12"><position x="40" y="100"/><font name="Big"/></EditBox>)", "Name");
    EXPECT_EQ(box->GetLimit(), 12);
    // The element's y of 100 reads back as 500, that is 600 - 100; x stays 40.
    EXPECT_EQ(box->GetPosition(), Point(40, 500));
    EXPECT_EQ(box->GetFontName(), "Big");

    box = Build<EditBox>(R"(<EditBox name="Name"/>)", "Name");
    // Without attributes the limit is 20 and the font "ActiveFont", so 25 presses leave only 20
    // characters.
    EXPECT_EQ(box->GetLimit(), 20);
    EXPECT_EQ(box->GetFontName(), "ActiveFont");
    for (int i = 0; i < 25; ++i) {
        TheLayer().KeyPress(-'X');
    }
    EXPECT_EQ(box->GetText(), std::string(20, 'x'));
}

TEST_F(EditBoxTest, TheCaretPulsesFromInvisibleAfterEveryKey)
{
    EditBox* box = Build<EditBox>(R"(<EditBox name="Name"/>)", "Name");
    // The samples fit 255 * |sin(4t)|: at pi/24, sin(pi/6) = 0.5 gives 127; at pi/4, sin(pi) = 0
    // gives 0.
    const float pi = 3.14159265f;
    struct Sample {
        float time; // seconds since the box was made or since the last key
        int alpha;
    } samples[] = {
        { 0.0f, 0 }, { pi / 24.0f, 127 }, { pi / 8.0f, 255 }, { pi / 4.0f, 0 }, { 3.0f * pi / 8.0f, 255 },
    };
    // The second round repeats the samples after a key press, so the key must have reset the
    // caret's clock.
    for (int round = 0; round < 2; ++round) {
        float time = 0.0f;
        for (const Sample& s : samples) {
            // The layer is advanced by the difference, so its total time reaches s.time.
            TheLayer().Update(s.time - time);
            time = s.time;
            EXPECT_NEAR(box->GetCaretAlpha(), s.alpha, 1) << "round " << round << " at " << s.time << " s";
        }
        TheLayer().KeyPress(-'A');
        EXPECT_EQ(box->GetCaretTime(), 0.0f);
        EXPECT_EQ(box->GetCaretAlpha(), 0);
    }
}

class EditBoxDrawTest : public ControlsDrawFixture {};

TEST_F(EditBoxDrawTest, TheCaretFollowsTheTextInWhiteAtItsAlpha)
{
    // The test font with a caret glyph of its own.
    AddTestFont();
    // A font named "caret" whose metrics add a '|' glyph, widths 1, 2 and 1, at cell 32, 20.
    texttest::WriteTestFont("caret");
    FontMetrics metrics = texttest::TestFontMetrics();
    FontGlyph bar;
    bar.code = '|';
    bar.a = 1;
    bar.b = 2;
    bar.c = 1;
    bar.x = 32;
    bar.y = 20;
    bar.cellWidth = 6;
    metrics.glyphs.push_back(bar);
    WriteWholeFile("font/caret.txt", texttest::MetricsFileText(metrics));
    Font font("caret", false, 1.0f);
    ASSERT_TRUE(g_renderDevice.AddFont(font));

    EditBox* box = Build<EditBox>(R"(<EditBox name="Name"><position x="40" y="100"/><font name="caret"/></EditBox>)",
        "Name");
    TheLayer().KeyPress(-'A');
    TheLayer().KeyPress(-'B');
    box->setColor(Color(0x11, 0x22, 0x33, 0x44));
    box->Update(3.14159265f / 24.0f); // half the caret's strength

    // The expected caret is "|" printed with the same font at x 40 plus the width of "ab", y 500;
    // its vertices are kept for comparison.
    g_renderDevice.BindFont("caret");
    const int width = g_renderDevice.GetTextWidth("ab");
    ASSERT_GT(width, 0);
    record.draws.clear();
    g_renderDevice.PrintString(Point(40 + width, 500), "|", 1.0f, 0, false);
    ASSERT_EQ(record.draws.size(), 1u);
    const std::vector<Platform::GfxVertex> caret = record.draws[0].vertices;

    record.draws.clear();
    // The layer draw gives two draws: the text, then the caret.
    TheLayer().Draw();
    ASSERT_EQ(record.draws.size(), 2u);
    EXPECT_EQ(record.draws[0].vertices.size(), 12u); // "ab"
    // The vertex colour is the box's colour with alpha first: 0x44 then 11, 22, 33.
    EXPECT_EQ(record.draws[0].vertices[0].color, 0x44112233u);
    ASSERT_EQ(record.draws[1].vertices.size(), caret.size());
    for (size_t i = 0; i < caret.size(); ++i) {
        EXPECT_EQ(record.draws[1].vertices[i].x, caret[i].x) << i;
        EXPECT_EQ(record.draws[1].vertices[i].y, caret[i].y) << i;
    }
    // The caret's alpha is about 127, from the update of pi/24, and it is white whatever colour
    // the box has.
    EXPECT_NEAR(static_cast<int>(record.draws[1].vertices[0].color >> 24), 127, 1);
    EXPECT_EQ(record.draws[1].vertices[0].color & 0xFFFFFFu, 0xFFFFFFu);
    // After the draw the device's current colour is opaque white.
    EXPECT_EQ(g_renderDevice.GetCurrentColor(), 0xFFFFFFFFu);
}

} // namespace
