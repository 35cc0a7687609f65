// The arrow button: its pictures and cursors by pointer position, the click
// its release reports, and an arrow without its picture.
#include "gui/controls/arrow_button.h"

#include "engine/render/texture.h"
#include "tests/gui/controls/controls_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using controlstest::ControlsDrawFixture;
using controlstest::Lines;

class ArrowButtonTest : public ControlsDrawFixture {
protected:
    void SetUp() override
    {
        ControlsDrawFixture::SetUp();
        // All three pictures are 30 by 20, so the arrow's rectangle stays the same whichever
        // picture is shown.
        normal = pictures.Add("#N", 30, 20);
        active = pictures.Add("#A", 30, 20);
        pressed = pictures.Add("#P", 30, 20);
    }

    RectangleTexture* normal = nullptr;
    RectangleTexture* active = nullptr;
    RectangleTexture* pressed = nullptr;
};

TEST_F(ArrowButtonTest, PicturesCursorsAndClicksFollowThePointer)
{
    // The arrow covers (760, 40) to (789, 59).
    const Point in(760, 40);
    // The arrow spans x from 760 to 789, so x 790 lies just outside it.
    const Point edge(790, 50);
    struct Step {
        // 'm' is a move, 'd' a press and 'u' a release. shown is the expected picture's name
        // without its '#', and cursorCalls are the cursor calls expected after that step.
        char kind;
        Point at;
        bool answer; // of a press or a release
        const char* shown;
        Lines cursorCalls;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        { "hover and leave", { { 'm', in, false, "A", { "active" } }, { 'm', edge, false, "N", {} } } },
        { "a click", { { 'm', in, false, "A", { "active" } }, { 'd', in, true, "P", { "pressed" } },
                         { 'u', in, true, "A", { "active" } } } },
        { "a release outside is no click", { { 'd', in, true, "P", { "pressed" } }, { 'm', edge, false, "N", {} },
                                                 { 'u', edge, false, "N", {} } } },
        { "a press outside is not taken", { { 'd', edge, false, "N", {} } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh arrow, so no hover or press state carries over between cases.
        ArrowButton arrow(Point(760, 40), normal, active, pressed);
        EXPECT_EQ(arrow.GetRect(), Rect(760, 40, 30, 20));
        // Drains any cursor calls made before the steps, so each step's check sees only its own
        // calls.
        cursor.Take();
        int index = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(index++);
            if (step.kind == 'm') {
                arrow.MouseMove(step.at);
            } else if (step.kind == 'd') {
                EXPECT_EQ(arrow.MouseDown(step.at), step.answer);
            } else {
                EXPECT_EQ(arrow.MouseUp(step.at), step.answer);
            }
            EXPECT_EQ(arrow.GetCurrent(), pictures.Get(std::string("#") + step.shown));
            EXPECT_EQ(cursor.Take(), step.cursorCalls);
        }
    }
}

TEST_F(ArrowButtonTest, DrawsTheCurrentPictureAtItsCorner)
{
    ArrowButton arrow(Point(760, 40), normal, active, pressed);
    record.draws.clear();
    arrow.Draw();
    // A press inside switches the arrow to the pressed picture for the second draw, which starts
    // at the corner (760, 40).
    arrow.MouseDown(Point(770, 50));
    arrow.Draw();
    ASSERT_EQ(record.draws.size(), 2u);
    EXPECT_EQ(record.draws[0].texture, Handle(*normal));
    EXPECT_EQ(record.draws[1].texture, Handle(*pressed));
    EXPECT_EQ(record.draws[1].vertices[0].x, 760.0f);
    EXPECT_EQ(record.draws[1].vertices[0].y, 40.0f);
}

TEST_F(ArrowButtonTest, WithoutItsPictureItIsEmpty)
{
    // Without the normal picture the rectangle is 0 by 0, so no point is inside it. Presses and
    // releases are refused, nothing is drawn and the cursor is never called, even though the other
    // two pictures exist.
    ArrowButton arrow(Point(760, 40), nullptr, active, pressed);
    EXPECT_EQ(arrow.GetRect(), Rect(760, 40, 0, 0));
    EXPECT_FALSE(arrow.MouseDown(Point(760, 40)));
    arrow.MouseMove(Point(760, 40));
    EXPECT_FALSE(arrow.MouseUp(Point(760, 40)));
    record.draws.clear();
    arrow.Draw();
    EXPECT_TRUE(record.draws.empty());
    EXPECT_EQ(cursor.Take(), Lines());
}

} // namespace
