// The slider: how presses, drags and releases move the handle and what they
// post and play, its message and query, a slider without a track, how it
// reads its element and how it is drawn.
#include "gui/controls/slider.h"

#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/message_manager.h"
#include "tests/gui/controls/controls_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using controlstest::ControlsDrawFixture;
using controlstest::ControlsFixture;
using controlstest::Lines;
using GUI::Slider;

// "Music" at (100, 300) on the screen. The track picture is 220 wide and the
// margin 10, so the range is 200; with the handle offset (3, -2) the track
// takes presses from (103, 298) to (303, 314), and the 20 x 16 handle at
// place h from (103 + h, 298) to (123 + h, 314).
const char kSlider[] = R"(<Slider name="Music" move="10"><position x="100" y="300"/>
    <manipulatorOffset><at x="3" y="-2"/></manipulatorOffset>
    <state inactive="#Track" active="#Fill" manipulator="#Knob"/></Slider>)";

// Every queued message as "publisher|data|integer", oldest first.
Lines TakeMessagesWithNumbers()
{
    // Each message is taken newest first and put at the front, so the list ends oldest first and
    // the queue is left empty for the next check.
    Lines messages;
    while (!Core::MessageManager.IsEmpty()) {
        const Message message = Core::MessageManager.TakeNewest();
        messages.insert(messages.begin(),
            message.getPublisher() + "|" + message.getData() + "|" + std::to_string(message.getIntegerParam()));
    }
    return messages;
}

// Adds the pictures kSlider names before each test: a 220 x 10 track and fill and a 20 x 16
// handle.
class SliderTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        track = pictures.Add("#Track", 220, 10);
        fill = pictures.Add("#Fill", 220, 10);
        knob = pictures.Add("#Knob", 20, 16);
    }

    RectangleTexture* track = nullptr;
    RectangleTexture* fill = nullptr;
    RectangleTexture* knob = nullptr;
};

TEST_F(SliderTest, PressesDragsAndReleasesMoveTheHandleAndPostItsPercentage)
{
    // One mouse event of a case, sent through the layer in the listed order.
    struct Step {
        char action; // D press, M move, U release
        Point at;
    };
    // startPercent is set with SetPos before the steps; handle is the expected place out of the
    // range of 200, so p percent gives 2p, as 33 gives 66; answer is the data GetPos returns.
    struct Case {
        const char* what;
        int startPercent;
        std::vector<Step> steps;
        bool taken; // the first press
        Lines messages;
        Lines played;
        int handle;
        const char* answer;
    } cases[] = {
        { "SetPos 33 only", 33, {}, false, {}, {}, 66, "33" },
        { "a press on the track jumps the handle without a drag", 0,
            { { 'D', { 203, 300 } }, { 'M', { 250, 300 } }, { 'U', { 250, 300 } } }, true, { "Music||50" },
            { "SliderClick" }, 100, "50" },
        { "a press on the track's last point", 0, { { 'D', { 303, 314 } }, { 'U', { 303, 314 } } }, true,
            { "Music||100" }, { "SliderClick" }, 200, "100" },
        { "a drag beyond the right end", 50,
            { { 'D', { 210, 300 } }, { 'M', { 300, 300 } }, { 'M', { 400, 310 } }, { 'U', { 400, 310 } } }, true,
            { "Music||95", "Music||100", "Music|up|100" }, { "SliderClick" }, 200, "100" },
        { "a drag beyond the left end", 50,
            { { 'D', { 210, 300 } }, { 'M', { 209, 300 } }, { 'M', { 0, 500 } }, { 'U', { 0, 500 } } }, true,
            { "Music||49", "Music||0", "Music|up|0" }, { "SliderClick" }, 0, "0" },
        { "a second press during a drag clicks again", 50,
            { { 'D', { 210, 300 } }, { 'D', { 150, 300 } }, { 'M', { 211, 300 } }, { 'U', { 211, 300 } } }, true,
            { "Music||50", "Music|up|50" }, { "SliderClick", "SliderClick" }, 101, "51" },
        { "a press outside", 50, { { 'D', { 50, 50 } }, { 'M', { 60, 50 } }, { 'U', { 60, 50 } } }, false, {}, {},
            100, "50" },
        { "a press under the track", 50, { { 'D', { 150, 315 } }, { 'U', { 150, 315 } } }, false, {}, {}, 100,
            "50" },
    };
    // Traced cases: the press at x 203 is place 100 of 200, posted as 50; the drag from 210 to 300
    // moves the handle by 90 to 190, posted as 95, and the move to 400 clamps it at 200; the move
    // to 209 gives place 99, 49.5 % posted as 49; in the second-press case the handle ends at 101,
    // posted as 50 and answered as 51; y 315 is one below the track's last row 314, so that press
    // is not taken.
    for (const Case& c : cases) {
        // Each case builds the slider again and starts it from its own SetPos.
        Slider* slider = Build<Slider>(kSlider, "Music");
        ASSERT_NE(slider, nullptr);
        slider->AcceptMessage(Message("SetPos", std::to_string(c.startPercent)));
        bool first = true;
        for (const Step& step : c.steps) {
            if (step.action == 'D') {
                // MouseDown tells whether a control took the press; only the first press of a case
                // is checked, since the second-press case presses twice.
                const bool taken = TheLayer().MouseDown(step.at);
                if (first) {
                    EXPECT_EQ(taken, c.taken) << c.what;
                    first = false;
                }
            } else if (step.action == 'M') {
                TheLayer().MouseMove(step.at);
            } else {
                TheLayer().MouseUp(step.at);
            }
        }
        // Moves post an empty data and the release of a drag posts "up", each with the truncated
        // percentage as integer.
        EXPECT_EQ(TakeMessagesWithNumbers(), c.messages) << c.what;
        EXPECT_EQ(samples.TakePlayed(), c.played) << c.what;
        EXPECT_EQ(slider->GetHandlePosition(), c.handle) << c.what;
        // GetPos answers with the slider's name as publisher and the rounded percentage as data.
        const Message answer = slider->QueryState(Message("GetPos"));
        EXPECT_EQ(answer.getPublisher(), "Music") << c.what;
        EXPECT_EQ(answer.getData(), c.answer) << c.what;
        // Every case ends with a release or has no press at all, so none leaves the slider
        // pressed.
        EXPECT_FALSE(slider->IsPressed()) << c.what;
    }
}

TEST_F(SliderTest, PercentagesAreTruncatedInMessagesAndRoundedInTheAnswer)
{
    Slider* slider = Build<Slider>(kSlider, "Music");
    // Place 3 of 200 is 1.5 %: posted as 1, answered as 2. (The handle
    // waits at the far end, out of the way.)
    slider->AcceptMessage(Message("SetPos", "100"));
    // Place 3 is x 106 minus the track's left press edge at 103.
    TheLayer().MouseDown(Point(106, 300));
    EXPECT_EQ(TakeMessagesWithNumbers(), Lines { "Music||1" });
    EXPECT_EQ(slider->QueryState(Message("GetPos")).getData(), "2");
    TheLayer().MouseUp(Point(106, 300));

    struct Case {
        const char* data;
        int handle;
    } cases[] = { { "0", 0 }, { "1", 2 }, { "99", 198 }, { "100", 200 }, { "150", 200 }, { "-5", 0 },
        { "abc", 0 }, { "2147483647", 200 } };
    for (const Case& c : cases) {
        // Each case starts from 50 %, so a value that left the handle alone would show 100; 1 % is
        // place 2, values past 100 and the largest int clamp to 200, and a negative or unreadable
        // value gives 0.
        slider->AcceptMessage(Message("SetPos", "50"));
        slider->AcceptMessage(Message("SetPos", c.data));
        EXPECT_EQ(slider->GetHandlePosition(), c.handle) << c.data;
    }
    EXPECT_TRUE(TakeMessagesWithNumbers().empty()) << "SetPos posts nothing";
}

TEST_F(SliderTest, TheCursorShowsTheHoverOverTheTrackAndPressedWhileDragging)
{
    Build<Slider>(kSlider, "Music");
    // (150, 300) lies on the track, so hovering sets the "active" cursor; y 350 is off it and
    // calls nothing.
    TheLayer().MouseMove(Point(150, 300));
    EXPECT_EQ(cursor.Take(), Lines { "active" });
    TheLayer().MouseMove(Point(150, 350));
    EXPECT_TRUE(cursor.Take().empty());
    TheLayer().MouseDown(Point(310, 300)); // the handle at 100 %
    // The drag keeps the "pressed" cursor even off the track: one call for the press, one for the
    // move.
    TheLayer().MouseMove(Point(250, 350));
    EXPECT_EQ(cursor.Take(), (Lines { "pressed", "pressed" }));
    // The release neither hovers nor moves: it only ends the drag.
    TheLayer().MouseUp(Point(150, 300));
    EXPECT_TRUE(cursor.Take().empty());
    // A press on the track rather than the handle also shows "pressed".
    TheLayer().MouseDown(Point(150, 300));
    EXPECT_EQ(cursor.Take(), Lines { "pressed" });
}

TEST_F(SliderTest, ASliderWithoutATrackReportsZeroEverywhere)
{
    // Neither element gives a range: the first has no pictures, the second has a track and handle
    // but no active picture and a margin of 200.
    for (const char* element : {
             R"(<Slider name="S"><position x="100" y="300"/></Slider>)",
             R"(<Slider name="S" move="200"><position x="100" y="300"/><state inactive="#Track" manipulator="#Knob"/></Slider>)",
         }) {
        Slider* slider = Build<Slider>(element, "S");
        EXPECT_EQ(slider->GetRange(), 0) << element;
        slider->AcceptMessage(Message("SetPos", "50"));
        EXPECT_EQ(slider->GetHandlePosition(), 0) << element;
        EXPECT_EQ(slider->QueryState(Message("GetPos")).getData(), "0") << element;
        // A press, drag and release on the rangeless slider; any message they post must carry 0.
        TheLayer().MouseDown(Point(100, 300));
        TheLayer().MouseMove(Point(180, 300));
        TheLayer().MouseUp(Point(180, 300));
        // Only posted messages are checked, so the loop also passes when nothing is posted.
        for (const std::string& message : TakeMessagesWithNumbers()) {
            EXPECT_EQ(message.substr(message.rfind('|')), "|0") << element;
        }
        // An update runs on the rangeless slider too.
        TheLayer().Update(0.1f);
    }
}

TEST_F(SliderTest, TheElementIsReadInDocumentOrder)
{
    // Children come as state, offset, empty offset, position, and each is applied as it is read.
    Slider* slider = Build<Slider>(R"(<Slider name="S" move="10">
            <state inactive="#Track" active="#Fill" manipulator="#Knob"/>
            <manipulatorOffset><at x="3" y="-2"/></manipulatorOffset>
            <manipulatorOffset/>
            <position x="100" y="300"/>
        </Slider>)",
        "S");
    // The margin of 10 is already set when the state child is read, which gives the range 200.
    EXPECT_EQ(slider->GetMargin(), 10);
    EXPECT_EQ(slider->GetRange(), 200);
    EXPECT_EQ(slider->GetHandlePosition(), 200) << "a new track puts the handle at its end";
    EXPECT_EQ(slider->GetHandleOffset(), Point(3, -2)) << "an offset without a child keeps the old one";
    EXPECT_EQ(slider->GetPosition(), Point(100, 300));

    // The margin is read with each child: without children there is none.
    slider = Build<Slider>(R"(<Slider name="S" move="10"/>)", "S");
    EXPECT_EQ(slider->GetMargin(), 0);
    // Without an offset child the handle offset stays at (0, 0).
    EXPECT_EQ(slider->GetHandleOffset(), Point(0, 0));
}

class SliderDrawTest : public ControlsDrawFixture {};

TEST_F(SliderDrawTest, TheFillIsClippedToTheHandleAndTheHandleStandsPastTheMargin)
{
    // SliderDrawTest does not derive from SliderTest, so the pictures kSlider names are added
    // here.
    RectangleTexture* track = pictures.Add("#Track", 220, 10);
    RectangleTexture* fill = pictures.Add("#Fill", 220, 10);
    RectangleTexture* knob = pictures.Add("#Knob", 20, 16);
    Slider* slider = Build<Slider>(kSlider, "Music");
    // 25 % puts the handle at place 50 of 200.
    slider->AcceptMessage(Message("SetPos", "25"));
    slider->setColor(Color(0x11, 0x22, 0x33, 0x44));
    // Drops the draws made while building, so only this frame's draws are counted.
    record.draws.clear();
    TheLayer().Draw();
    ASSERT_EQ(record.draws.size(), 3u);
    // Track, fill and handle are drawn in that order, each with the widget colour packed as alpha,
    // red, green, blue: 0x44, 0x11, 0x22, 0x33.
    const RectangleTexture* order[] = { track, fill, knob };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(record.draws[i].texture, Handle(*order[i])) << i;
        EXPECT_EQ(record.draws[i].vertices[0].color, 0x44112233u) << i;
    }
    // Gives the leftmost x, the rightmost x and the lowest y over a draw's vertices.
    auto span = [](const FakeGfxRecord::Draw& draw) {
        float left = draw.vertices[0].x;
        float right = left;
        float bottom = draw.vertices[0].y;
        for (const Platform::GfxVertex& v : draw.vertices) {
            left = std::min(left, v.x);
            right = std::max(right, v.x);
            bottom = std::min(bottom, v.y);
        }
        return std::vector<float> { left, right, bottom };
    };
    // The track starts at the slider's x of 100.
    EXPECT_EQ(span(record.draws[0])[0], 100.0f);
    // A quarter of the track: a quarter of the fill picture's 220 points.
    EXPECT_EQ(span(record.draws[1]), (std::vector<float> { 100.0f, 155.0f, 300.0f }));
    // Place 50 past the margin of 10 and the offset of 3.
    EXPECT_EQ(span(record.draws[2])[0], 163.0f);
    // The handle's lowest y 298 is the slider's y 300 plus the offset -2.
    EXPECT_EQ(span(record.draws[2])[2], 298.0f);
    // Drawing leaves the device's current colour at opaque white.
    EXPECT_EQ(g_renderDevice.GetCurrentColor(), 0xFFFFFFFFu);
}

} // namespace
