/*
 * Checks the small value types: integer and float points, an RGBA color with byte channels, a
 * rectangle, and ApproachValue, which moves a current value toward a target at a speed that grows
 * by an acceleration. Each ReadXml gets one parsed element and resets its fields before reading,
 * to 0 or, for colors, to white. Absent attributes therefore give defaults, never leftovers. Color
 * also builds from hex text, interpolates and picks random values between bounds.
 */
#include "engine/core/value_types.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <memory>

namespace {

// Parses "<e .../>" and keeps the document alive with the element.
struct XmlFixture {
    tinyxml2::XMLDocument doc;
    // The returned element points into doc, so the fixture must outlive every use of the pointer;
    // RootElement is null when no root parses.
    const tinyxml2::XMLElement* Parse(const char* xml)
    {
        doc.Parse(xml);
        return doc.RootElement();
    }
};

TEST(PointTest, ArithmeticIsComponentwise)
{
    EXPECT_EQ(Point(3, -2) + Point(10, 5), Point(13, 3));
    EXPECT_EQ(Point(3, -2) - Point(10, 5), Point(-7, -7));
}

// Attributes are read as leading decimal ints with spaces skipped and trailing text ignored, so
// "8px" gives 8 and "abc" gives 0.
TEST(PointTest, ReadXmlResetsThenReadsDecimalInts)
{
    struct Case {
        const char* xml;
        Point expected;
    } cases[] = {
        {"<e x='12' y='-7'/>", Point(12, -7)},
        {"<e x='12'/>", Point(12, 0)},
        {"<e x='abc' y='5'/>", Point(0, 5)},
        {"<e/>", Point(0, 0)},
        {"<e x='8px' y=' 9'/>", Point(8, 9)},
    };
    for (const Case& c : cases) {
        XmlFixture f;
        // Starting at 99, 99 shows that missing attributes reset to 0 rather than keep old values.
        Point p(99, 99);
        p.ReadXml(f.Parse(c.xml));
        EXPECT_EQ(p, c.expected) << c.xml;
    }
}

TEST(PointTest, RoundPointRoundsHalfAwayFromZero)
{
    // RoundPoint rounds each coordinate half away from zero, like Round.
    EXPECT_EQ(RoundPoint(FPoint(1.5f, -1.5f)), Point(2, -2));
    EXPECT_EQ(RoundPoint(FPoint(0.49f, -0.49f)), Point(0, 0));
}

TEST(PointTest, FPointRotatesCounterclockwiseByRadians)
{
    const float halfPi = 1.5707964f;
    const struct {
        FPoint p;
        float angle;
        FPoint expected;
    } cases[] = {
        { FPoint(3.0f, 4.0f), 0.0f, FPoint(3.0f, 4.0f) },
        { FPoint(1.0f, 0.0f), halfPi, FPoint(0.0f, 1.0f) },
        // A quarter turn clockwise gives (y, -x).
        { FPoint(3.0f, 4.0f), -halfPi, FPoint(4.0f, -3.0f) },
        { FPoint(2.0f, -1.0f), 2.0f * halfPi, FPoint(-2.0f, 1.0f) },
    };
    for (const auto& c : cases) {
        // Rotate takes radians and turns counterclockwise with y up.
        const FPoint r = c.p.Rotate(c.angle);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f) << c.angle;
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f) << c.angle;
    }
}

TEST(ColorTest, ConstructorsAndNamedColors)
{
    // The default color is opaque white, three channels imply alpha 255, and FromAlpha gives white
    // with the given alpha.
    EXPECT_EQ(Color(), Color(255, 255, 255, 255));
    EXPECT_EQ(Color(1, 2, 3), Color(1, 2, 3, 255));
    EXPECT_EQ(Color::FromAlpha(7), Color(255, 255, 255, 7));
    const Color c(1, 2, 3, 4);
    // Reading the raw bytes pins the memory layout to r first and a fourth.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&c);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[3], 4);
}

TEST(ColorTest, ReadXmlKeepsWhiteForMissingChannels)
{
    struct Case {
        const char* xml;
        Color expected;
    } cases[] = {
        {"<e a='128'/>", Color(255, 255, 255, 128)},
        {"<e r='0' g='16' b='32' a='64'/>", Color(0, 16, 32, 64)},
        {"<e r='300'/>", Color(44, 255, 255, 255)},   // low byte
        {"<e r='red' g='-1'/>", Color(255, 255, 255, 255)},
    };
    for (const Case& c : cases) {
        XmlFixture f;
        // Starting at 1, 1, 1, 1 shows that ReadXml resets to white before reading.
        Color color(1, 1, 1, 1);
        color.ReadXml(f.Parse(c.xml));
        EXPECT_EQ(color, c.expected) << c.xml;
    }
}

TEST(ColorTest, FromHexReadsThreeChannels)
{
    // FromHex reads "#rrggbb" in either letter case with alpha 255; "#fff" also yields white.
    EXPECT_EQ(Color::FromHex("#ff8000"), Color(255, 128, 0, 255));
    EXPECT_EQ(Color::FromHex("#0A0b0C"), Color(10, 11, 12, 255));
    EXPECT_EQ(Color::FromHex("#fff"), Color::White());
}

TEST(ColorTest, LerpByteRunsUpFromTheSmallerByte)
{
    struct Case {
        int a, b;
        float t;
        int expected;
    } cases[] = {
        {200, 100, 0.5f, 150},
        {100, 200, 0.5f, 150},
        {0, 255, 0.999f, 254},
        {10, 20, -1.0f, 10},
        {10, 20, 0.0f, 10},
        {10, 20, 1.0f, 20},
        {10, 20, 2.0f, 20},
        {200, 100, 0.333f, 166}, // 100 + int(100 * 0.667)
    };
    for (const Case& c : cases) {
        // The result is the smaller byte plus the truncated span times t when a < b, or times 1 -
        // t when a > b: 0 + int(255 * 0.999) = 254. For 10 to 20, any t at or below 0 gives 10 and
        // any t at or above 1 gives 20.
        EXPECT_EQ(LerpByte(static_cast<uint8_t>(c.a), static_cast<uint8_t>(c.b), c.t), c.expected)
            << c.a << " " << c.b << " " << c.t;
    }
}

TEST(ColorTest, LerpColorPerChannelAndClamped)
{
    const Color a(0, 100, 200, 255);
    const Color b(100, 0, 200, 55);
    // Alpha interpolates like the colour channels: 255 to 55 at 0.5 gives 155. The factor is
    // clamped, so -3 gives a.
    EXPECT_EQ(LerpColor(a, b, 0.5f), Color(50, 50, 200, 155));
    EXPECT_EQ(LerpColor(a, b, -3.0f), a);
    EXPECT_EQ(LerpColor(a, b, 1.0f), b);
}

TEST(ColorTest, RandomColorStaysBetweenTheBounds)
{
    const Color lo(10, 20, 30, 40);
    const Color hi(20, 20, 130, 240);
    for (int i = 0; i < 500; ++i) {
        // Each channel falls in [lo, hi). Equal bounds, as for g, give exactly that value.
        const Color c = RandomColor(lo, hi);
        EXPECT_GE(c.r, 10);
        EXPECT_LT(c.r, 20);
        EXPECT_EQ(c.g, 20);
        EXPECT_GE(c.b, 30);
        EXPECT_LT(c.b, 130);
        EXPECT_GE(c.a, 40);
        EXPECT_LT(c.a, 240);
    }
}

TEST(RectTest, ContainsIncludesBothEdges)
{
    // The argument order is x, y, width, height, and Contains includes both edges: x from 10 to 15
    // is inside and 16 is not.
    const Rect r(10, 10, 5, 5);
    struct Case {
        Point p;
        bool inside;
    } cases[] = {
        {Point(15, 15), true}, {Point(10, 10), true}, {Point(12, 15), true},
        {Point(16, 10), false}, {Point(9, 12), false}, {Point(12, 16), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
}

TEST(RectTest, ReadXmlResetsAllFour)
{
    XmlFixture f;
    Rect r(1, 2, 3, 4);
    // All four fields are zeroed first, then x, y, width and height are read where present.
    r.ReadXml(f.Parse("<e x='5' height='9'/>"));
    EXPECT_EQ(r, Rect(5, 0, 0, 9));
}

TEST(RectTest, QuarterTurnsSwapTheSides)
{
    for (int kind = 0; kind < 4; ++kind) {
        Rect r(1, 2, 30, 40);
        // Kinds 1 and 3 swap width and height; the position never changes.
        r.SwapForQuarterTurn(kind);
        const bool swapped = kind == 1 || kind == 3;
        EXPECT_EQ(r, swapped ? Rect(1, 2, 40, 30) : Rect(1, 2, 30, 40)) << kind;
    }
}

TEST(ApproachValueTest, SnapsToTargetAndResetsSpeed)
{
    // The argument order is start, speed, acceleration. Update moves by speed * dt: 10 * 0.05 =
    // 0.5. The next step would pass 1, so the value snaps to the target and the speed returns to
    // its start value.
    ApproachValue v(0.0f, 10.0f, 0.0f);
    v.SetTarget(1.0f);
    v.Update(0.05f);
    EXPECT_FLOAT_EQ(v.current, 0.5f);
    v.Update(0.06f);
    EXPECT_FLOAT_EQ(v.current, 1.0f);
    EXPECT_FLOAT_EQ(v.speed, 10.0f);
}

TEST(ApproachValueTest, AccelerationGrowsTheSpeedBothWays)
{
    ApproachValue up(0.0f, 1.0f, 10.0f);
    up.SetTarget(100.0f);
    // The speed grows by acceleration * dt before the move: 1 + 10 * 0.1 = 2, then 2 * 0.1 = 0.2.
    up.Update(0.1f); // speed 2, current 0.2
    EXPECT_FLOAT_EQ(up.speed, 2.0f);
    EXPECT_FLOAT_EQ(up.current, 0.2f);

    ApproachValue down(10.0f, 1.0f, 10.0f);
    // SubtractFromTarget and AddToTarget shift the target relative to its current value, 10 to 5
    // and then 6.
    down.SubtractFromTarget(5.0f);
    down.Update(0.1f);
    EXPECT_FLOAT_EQ(down.current, 9.8f);
    // A change of target while moving keeps the grown speed.
    down.AddToTarget(1.0f);
    EXPECT_FLOAT_EQ(down.speed, 2.0f);
    EXPECT_FLOAT_EQ(down.target, 6.0f);
}

TEST(ApproachValueTest, ExactLandingKeepsSpeedUntilNextTarget)
{
    ApproachValue v(0.0f, 10.0f, 10.0f);
    v.SetTarget(2.2f);
    v.Update(0.2f); // speed 12, current 2.4 -> snaps, speed reset
    EXPECT_FLOAT_EQ(v.current, 2.2f);
    EXPECT_FLOAT_EQ(v.speed, 10.0f);

    // An exact landing isn't an overshoot, so the grown speed 4 survives until SetTarget restores
    // the start speed 2.
    ApproachValue exact(0.0f, 2.0f, 4.0f);
    exact.SetTarget(2.0f);
    exact.Update(0.5f); // speed 4, lands exactly on 2
    EXPECT_FLOAT_EQ(exact.current, 2.0f);
    EXPECT_FLOAT_EQ(exact.speed, 4.0f);
    exact.Update(0.1f); // at the target: nothing happens
    EXPECT_FLOAT_EQ(exact.speed, 4.0f);
    exact.SetTarget(3.0f); // the reset comes with the next change of target
    EXPECT_FLOAT_EQ(exact.speed, 2.0f);
    // With current at 2, GetRatio(4) gives 0.5.
    EXPECT_FLOAT_EQ(exact.GetRatio(4.0f), 0.5f);
}

TEST(ApproachValueTest, ResetJumpsToTheValue)
{
    ApproachValue v(0.0f, 3.0f, 1.0f);
    v.SetTarget(50.0f);
    v.Update(1.0f);
    // Reset sets the current value and the target together and restores the start speed 3, even
    // after the acceleration has grown it.
    v.Reset(7.0f);
    EXPECT_FLOAT_EQ(v.current, 7.0f);
    EXPECT_FLOAT_EQ(v.target, 7.0f);
    EXPECT_FLOAT_EQ(v.speed, 3.0f);
}

} // namespace
