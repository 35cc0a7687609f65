// The pixel scroller: drags with resistance beyond the ends, flings with
// friction, springs back from beyond an end, and arrow stepping.
#include "gui/controls/kinetic_scroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A view of 400 points on content of 2400: the span runs from 0 down to
// -2000, and the position may go 150 beyond either end.
KineticScroller MakeScroller(int range = -2000)
{
    KineticScroller scroller(400, 150.0f, 0.0f);
    scroller.SetMin(400 - range);
    return scroller;
}

// Drags the content to `beyond` points past the start and lets it go at
// rest.
void ReleaseAtRestBeyondTheStart(KineticScroller& scroller, float beyond)
{
    scroller.OnMouseDown(0.0f);
    scroller.OnMouseMove(beyond);
    scroller.Update(1.0f);
    // A last sample without motion: the speed is 0 when the press ends.
    scroller.OnMouseMove(beyond);
    scroller.Update(1.0f);
    scroller.OnMouseUp();
}

TEST(KineticScrollerTest, FlungInsideTheSpanSlowsBy750PerSecondUntilItStops)
{
    KineticScroller scroller = MakeScroller();
    scroller.SetPosition(-1800.0f);
    scroller.Reset(1200.0f);
    float expected = -1800.0f;
    for (int step = 1; step <= 15; ++step) {
        scroller.Update(0.1f);
        const float speed = 1200.0f - 75.0f * static_cast<float>(step);
        expected += speed * 0.1f;
        ASSERT_NEAR(scroller.GetSpeed(), speed, 0.01f) << "after update " << step;
        ASSERT_NEAR(scroller.GetPosition(), expected, 0.01f) << "after update " << step;
    }
    // 1.6 s: 1200 / 750.
    scroller.Update(0.1f);
    EXPECT_EQ(scroller.GetSpeed(), 0.0f);
    EXPECT_NEAR(scroller.GetPosition(), -900.0f, 0.01f);
    scroller.Update(0.1f);
    EXPECT_NEAR(scroller.GetPosition(), -900.0f, 0.01f);
    // Resting is counted from the first update that starts at speed 0.
    EXPECT_NEAR(scroller.GetRestTime(), 0.1f, 1e-5f);
}

TEST(KineticScrollerTest, FlingsAreLimitedTo2000PointsPerSecondAndTheBand)
{
    struct Case {
        const char* what;
        float start;
        float speed;
        float dt;
        float position; // after one update
        float speedAfter;
    } cases[] = {
        { "a fast fling is clamped", -1000.0f, 5000.0f, 0.01f, -980.0f, 2000.0f },
        { "backward too", -1000.0f, -5000.0f, 0.01f, -1020.0f, -2000.0f },
        { "past the start it stops at the band", -50.0f, 2000.0f, 0.5f, 150.0f, 0.0f },
        { "past the end likewise", -1950.0f, -2000.0f, 0.5f, -2150.0f, 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KineticScroller scroller = MakeScroller();
        scroller.SetPosition(c.start);
        scroller.Reset(c.speed);
        scroller.Update(c.dt);
        EXPECT_NEAR(scroller.GetPosition(), c.position, 0.01f);
        EXPECT_NEAR(scroller.GetSpeed(), c.speedAfter, 0.01f);
    }
}

TEST(KineticScrollerTest, ReleasedBeyondTheStartSpringsBackAndSettlesExactlyThere)
{
    KineticScroller scroller = MakeScroller();
    ReleaseAtRestBeyondTheStart(scroller, 100.0f);
    ASSERT_EQ(scroller.GetPosition(), 100.0f);
    ASSERT_EQ(scroller.GetSpeed(), 0.0f);

    scroller.Update(0.01f);
    EXPECT_FLOAT_EQ(scroller.GetSpeed(), -500.0f);
    EXPECT_FLOAT_EQ(scroller.GetPosition(), 95.0f);
    float last = 95.0f;
    for (int i = 0; i < 1000 && scroller.GetPosition() != 0.0f; ++i) {
        last = scroller.GetPosition();
        scroller.Update(0.01f);
        ASSERT_GE(scroller.GetPosition(), 0.0f);
        ASSERT_LT(scroller.GetPosition(), last);
    }
    EXPECT_EQ(scroller.GetPosition(), 0.0f);
    EXPECT_EQ(scroller.GetSpeed(), 0.0f);
    // It snaps from the first position whose spring is slower than 0.5.
    EXPECT_LT(last, 0.1f);
    EXPECT_GE(last, 0.1f * 0.95f);

    // A frame long enough to overshoot stops at the start instead.
    KineticScroller slow = MakeScroller();
    ReleaseAtRestBeyondTheStart(slow, 100.0f);
    slow.Update(0.25f);
    EXPECT_EQ(slow.GetPosition(), 0.0f);
    EXPECT_EQ(slow.GetSpeed(), 0.0f);
}

TEST(KineticScrollerTest, BeyondTheEndAFlingIsBrakedAndSpringsBackToTheEnd)
{
    KineticScroller scroller = MakeScroller();
    scroller.SetPosition(-1990.0f);
    scroller.Reset(-1000.0f);
    float deepest = 0.0f;
    for (int i = 0; i < 1000 && !(scroller.GetSpeed() == 0.0f && scroller.GetPosition() >= -2000.0f); ++i) {
        scroller.Update(0.01f);
        deepest = std::min(deepest, scroller.GetPosition());
    }
    // Inside the span friction takes 7.5 off the first step; beyond the end
    // 5000 per second square: about 1000^2 / 10000 = 100 points further.
    EXPECT_LT(deepest, -2080.0f);
    EXPECT_GT(deepest, -2110.0f);
    EXPECT_EQ(scroller.GetPosition(), -2000.0f);
    EXPECT_EQ(scroller.GetSpeed(), 0.0f);
}

TEST(KineticScrollerTest, DragFollowsThePointerAndResistsBeyondTheEnds)
{
    struct Case {
        const char* what;
        float start;
        std::vector<float> pointer; // one sample per update of 1 s, pressed at 0
        std::vector<float> positions;
    } cases[] = {
        { "inside the span the content follows", -1000.0f, { 30.0f, -20.0f, -20.0f }, { -970.0f, -1020.0f, -1020.0f } },
        // Beyond the start a pull of 50 moves it by 50 x (1 - p / 150).
        { "beyond the start", 0.0f, { 60.0f, 120.0f, 90.0f }, { 60.0f, 96.0f, 66.0f } },
        { "beyond the end", -2000.0f, { -60.0f, -120.0f }, { -2060.0f, -2096.0f } },
        { "never past the band", -1000.0f, { 5000.0f }, { 150.0f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KineticScroller scroller = MakeScroller();
        scroller.SetPosition(c.start);
        scroller.OnMouseDown(0.0f);
        for (size_t i = 0; i < c.pointer.size(); ++i) {
            scroller.OnMouseMove(c.pointer[i]);
            scroller.Update(1.0f);
            EXPECT_NEAR(scroller.GetPosition(), c.positions[i], 0.01f) << "sample " << i;
        }
        EXPECT_TRUE(scroller.IsDragged());
    }
}

TEST(KineticScrollerTest, APressBecomesADragBeyond20PointsAndALongPressAfterASecond)
{
    KineticScroller scroller = MakeScroller();
    scroller.OnMouseDown(100.0f);
    EXPECT_TRUE(scroller.IsHeld());
    EXPECT_FLOAT_EQ(scroller.GetRestTime(), 0.25f);
    scroller.OnMouseMove(120.0f);
    scroller.Update(0.5f);
    EXPECT_TRUE(scroller.IsHeld());
    scroller.Update(0.5f);
    EXPECT_FALSE(scroller.IsLongPress()); // exactly 1 s
    scroller.Update(0.1f);
    EXPECT_TRUE(scroller.IsLongPress());
    scroller.OnMouseMove(79.0f);
    EXPECT_FALSE(scroller.IsHeld());
    EXPECT_FALSE(scroller.IsLongPress());
    EXPECT_TRUE(scroller.IsDragged());

    // A release after a drag clears the rest time; one without keeps it.
    scroller.OnMouseUp();
    EXPECT_EQ(scroller.GetRestTime(), 0.0f);
    EXPECT_FALSE(scroller.IsHeld());
    scroller.OnMouseDown(0.0f);
    scroller.OnMouseUp();
    EXPECT_FLOAT_EQ(scroller.GetRestTime(), 0.25f);
}

TEST(KineticScrollerTest, ArrowsStepEveryUpdateAndSlowDownPastTheEdges)
{
    struct Case {
        const char* what;
        bool edgeMode;
        bool backward;
        int range;
        float speedFactor;
        float position;
        float step; // the change of position in one update
    } cases[] = {
        { "backward inside an empty range", true, true, 0, 1.0f, 0.0f, -3.0f },
        { "backward half way down the easing", true, true, -2000, 1.0f, -335.0f, -1.5f },
        { "forward likewise, times the speed factor", true, false, -2000, 0.5f, -335.0f, 0.75f },
        { "backward beyond the end of an empty range", true, true, 0, 1.0f, 100.0f, -570.0f / 670.0f * 3.0f },
        { "below the cut-off nothing moves", true, true, -2000, 1.0f, -665.0f, 0.0f },
        { "without edge mode backward runs freely to -1000", false, true, -2000, 1.0f, -999.0f, -3.0f },
        { "and then slows over 670 points", false, true, -2000, 1.0f, -1335.0f, -1.5f },
        { "without edge mode forward runs freely to R + 1000", false, false, -2000, 1.0f, -1001.0f, 3.0f },
        { "and then slows over 670 points", false, false, -2000, 1.0f, -665.0f, 1.5f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KineticScroller scroller = MakeScroller(c.range);
        scroller.SetEdgeMode(c.edgeMode);
        scroller.SetSpeedFactor(c.speedFactor);
        if (c.position > 0.0f) {
            ReleaseAtRestBeyondTheStart(scroller, c.position);
        } else {
            scroller.SetPosition(c.position);
        }
        // Locked, only the arrows move the position.
        scroller.SetLocked(true);
        scroller.SetScrollBackward(c.backward);
        scroller.SetScrollForward(!c.backward);
        scroller.Update(0.02f);
        EXPECT_NEAR(scroller.GetPosition() - c.position, c.step, 1e-3f);
    }
}

TEST(KineticScrollerTest, LockedNeitherDragsNorGlidesButArrowsStillStep)
{
    KineticScroller scroller = MakeScroller();
    scroller.SetPosition(-335.0f);
    scroller.Reset(1000.0f);
    scroller.SetLocked(true);
    scroller.OnMouseDown(0.0f);
    scroller.OnMouseMove(300.0f);
    EXPECT_FALSE(scroller.IsDragged());
    scroller.Update(0.1f);
    EXPECT_EQ(scroller.GetPosition(), -335.0f);

    scroller.SetScrollBackward(true);
    scroller.Update(0.1f);
    EXPECT_NEAR(scroller.GetPosition(), -336.5f, 1e-3f);
    // Backward wins when both arrows are held.
    scroller.SetScrollForward(true);
    scroller.Update(0.1f);
    EXPECT_LT(scroller.GetPosition(), -337.9f);
}

TEST(KineticScrollerTest, AnEmptyRangeNeverDividesByZero)
{
    KineticScroller scroller(400, 150.0f, 0.0f);
    EXPECT_EQ(scroller.GetRange(), 0.0f);
    EXPECT_EQ(scroller.GetProgress(1.0f), 0.0f);
    scroller.SetScrollBackward(true);
    for (int i = 0; i < 100; ++i) {
        scroller.Update(0.01f);
        ASSERT_TRUE(std::isfinite(scroller.GetPosition()));
        ASSERT_EQ(scroller.GetProgress(1.0f), 0.0f);
    }
    EXPECT_LT(scroller.GetPosition(), 0.0f);
    scroller.SetScrollBackward(false);
    for (int i = 0; i < 1000; ++i) {
        scroller.Update(0.01f);
    }
    EXPECT_EQ(scroller.GetPosition(), 0.0f);
}

TEST(KineticScrollerTest, ContentShorterThanTheViewRestsAtTheStart)
{
    // A positive range: without care the spring would throw the content
    // between the start and an end beyond it for ever.
    KineticScroller scroller = MakeScroller(100);
    EXPECT_EQ(scroller.GetRange(), 100.0f);
    scroller.SetPosition(50.0f);
    EXPECT_EQ(scroller.GetPosition(), 0.0f);
    for (int i = 0; i < 200; ++i) {
        scroller.Update(0.01f);
        ASSERT_EQ(scroller.GetPosition(), 0.0f) << "update " << i;
    }
    EXPECT_EQ(scroller.GetProgress(1.0f), 0.0f);
}

TEST(KineticScrollerTest, AZeroFrameDuringADragMeasuresNoSpeed)
{
    KineticScroller scroller = MakeScroller();
    scroller.SetPosition(-1000.0f);
    scroller.OnMouseDown(0.0f);
    scroller.OnMouseMove(40.0f);
    scroller.Update(0.0f);
    EXPECT_EQ(scroller.GetPosition(), -1000.0f);
    EXPECT_EQ(scroller.GetSpeed(), 0.0f);
    // The motion is taken by the next real frame.
    scroller.Update(0.5f);
    EXPECT_FLOAT_EQ(scroller.GetPosition(), -960.0f);
    EXPECT_FLOAT_EQ(scroller.GetSpeed(), 80.0f);
}

} // namespace
