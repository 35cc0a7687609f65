// The step scroller: where a drag leaves the position, which whole step a
// release glides to, and how the glide is shown.
#include "gui/controls/drag_scroller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 64 points of pointer motion upward are one step forward; every position
// in these tests is exact in binary.
const float kFactor = -1.0f / 64.0f;
const float kSpeed = 2.0f;

void Settle(DragScroller& scroller)
{
    for (int i = 0; i < 100 && !scroller.IsStopped(); ++i) {
        scroller.Update(0.05f);
    }
}

TEST(DragScrollerTest, ReleaseGlidesToTheStepTheDragAndItsLastMotionChoose)
{
    struct Case {
        const char* what;
        float start;
        // Seconds held before the first move.
        float held;
        std::vector<float> moves; // pointer coordinates after a press at 0
        float releasedAt;
        float target;
    } cases[] = {
        { "a slow drag to 2.375 that rests glides back", 2.0f, 0.4f, { 24.0f, 24.0f }, 2.375f, 2.0f },
        { "a quick drag of 24 points moving forward flicks on", 2.0f, 0.0f, { 12.0f, 24.0f }, 2.375f, 3.0f },
        { "a quick drag of 16 points that stops is too short to flick", 2.0f, 0.0f, { 16.0f, 16.0f }, 2.25f,
            2.0f },
        { "a quick drag that ends moving forward just past a step flicks on", 2.0f, 0.0f, { 64.0f, 72.0f }, 3.125f,
            4.0f },
        { "the same drag held for 0.29 s is still quick", 2.0f, 0.29f, { 64.0f, 72.0f }, 3.125f, 4.0f },
        { "held for 0.31 s it is slow and stays at that step", 2.0f, 0.31f, { 64.0f, 72.0f }, 3.125f, 3.0f },
        { "a slow drag still moving fast and far from the step flicks on", 2.0f, 0.4f, { 8.0f, 24.0f }, 2.375f,
            3.0f },
        { "a slow drag moving slowly near the step does not", 2.0f, 0.4f, { 8.0f, 12.0f }, 2.1875f, 2.0f },
        { "a drag back that ends moving backward keeps the rounding", 2.0f, 0.0f, { 48.0f, 24.0f }, 2.375f, 2.0f },
        { "a drag past the next half rounds to it", 2.0f, 0.0f, { 20.0f, 40.0f }, 2.625f, 3.0f },
        { "half a step rounds away from zero", 2.0f, 0.4f, { 32.0f, 32.0f }, 2.5f, 3.0f },
        { "minus half a step rounds away from zero", 0.0f, 0.4f, { -32.0f, -32.0f }, -0.5f, -1.0f },
        { "beyond the top the drag stops 0.3 past it and comes back", 4.5f, 0.0f, { 64.0f, 128.0f }, 5.3f, 5.0f },
        { "beyond the bottom likewise", -1.5f, 0.0f, { -64.0f, -128.0f }, -2.3f, -2.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DragScroller scroller(kSpeed, kFactor);
        scroller.SetRange(-2.0f, 5.0f);
        scroller.JumpTo(c.start);
        scroller.OnMouseDown(0.0f);
        scroller.Update(c.held);
        for (float coordinate : c.moves) {
            scroller.OnMouseMove(coordinate);
        }
        EXPECT_FLOAT_EQ(scroller.GetPosition(), c.releasedAt);
        EXPECT_TRUE(scroller.WasDragged());
        scroller.OnMouseUp();
        EXPECT_FLOAT_EQ(scroller.GetTarget(), c.target);
        Settle(scroller);
        EXPECT_TRUE(scroller.IsStopped());
        EXPECT_FLOAT_EQ(scroller.GetPosition(), c.target);
    }
}

TEST(DragScrollerTest, GlideMovesAtItsSpeedAndIsShownEased)
{
    DragScroller scroller(kSpeed, kFactor);
    scroller.SetRange(0.0f, 5.0f);
    scroller.JumpTo(1.0f);
    scroller.ScrollTo(3.0f);
    EXPECT_TRUE(scroller.IsMoving());
    EXPECT_FALSE(scroller.IsStopped());

    // A quarter of the way linearly: the eased curve is ahead of it.
    scroller.Update(0.25f);
    EXPECT_FLOAT_EQ(scroller.GetPosition(), 1.0f + 2.0f * 0.46875f);
    // Half way linearly: shown at the target already.
    scroller.Update(0.25f);
    EXPECT_FLOAT_EQ(scroller.GetPosition(), 3.0f);
    EXPECT_TRUE(scroller.IsMoving());
    // A whole second at 2 steps a second ends the glide of 2 steps exactly.
    scroller.Update(0.5f);
    EXPECT_TRUE(scroller.IsStopped());
    EXPECT_FALSE(scroller.IsMoving());
    EXPECT_FLOAT_EQ(scroller.GetPosition(), 3.0f);

    // Backward too.
    scroller.ScrollTo(2.0f);
    scroller.Update(0.25f);
    EXPECT_FLOAT_EQ(scroller.GetPosition(), 2.0f);
    scroller.Update(0.25f);
    EXPECT_TRUE(scroller.IsStopped());
}

TEST(DragScrollerTest, APressDuringAGlideHoldsThePositionShown)
{
    DragScroller scroller(kSpeed, kFactor);
    scroller.SetRange(0.0f, 5.0f);
    scroller.JumpTo(1.0f);
    scroller.ScrollTo(3.0f);
    scroller.Update(0.25f);
    const float shown = scroller.GetPosition();

    scroller.OnMouseDown(100.0f);
    EXPECT_FLOAT_EQ(scroller.GetPosition(), shown);
    scroller.Update(0.25f);
    EXPECT_FLOAT_EQ(scroller.GetPosition(), shown);
    EXPECT_TRUE(scroller.IsMoving());
    EXPECT_FALSE(scroller.WasDragged());

    // A press without a drag snaps to the nearest step.
    scroller.OnMouseUp();
    Settle(scroller);
    EXPECT_FLOAT_EQ(scroller.GetPosition(), 2.0f);
}

TEST(DragScrollerTest, JumpToStandsStillAndMovesWithoutAPressDoNothing)
{
    DragScroller scroller(kSpeed, kFactor);
    scroller.SetRange(0.0f, 5.0f);
    scroller.ScrollTo(4.0f);
    scroller.Update(0.1f);
    scroller.JumpTo(2.0f);
    EXPECT_TRUE(scroller.IsStopped());
    EXPECT_FLOAT_EQ(scroller.GetPosition(), 2.0f);

    scroller.OnMouseMove(500.0f);
    scroller.OnMouseUp();
    scroller.Update(1.0f);
    EXPECT_FALSE(scroller.WasDragged());
    EXPECT_TRUE(scroller.IsStopped());
    EXPECT_FLOAT_EQ(scroller.GetPosition(), 2.0f);
}

} // namespace
