/*
 * Checks the cubic Hermite helpers and the two spline types built on them. SplinePath places its
 * keys at unit spacing. addKey stores each value, and CalculateGradient then replaces the stored
 * gradients; for a cycled path it first appends a copy of the first key. The tests call it before
 * evaluating frames or gradients. TimedSpline keys values at chosen times, keeps them sorted by
 * time and gives each key separate in and out gradients scaled by the neighbouring time spans.
 * Tests cover float, FPoint and Vector3 keys and degenerate sizes.
 */
#include "engine/core/spline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Adds the keys in order and computes gradients exactly once; a further cycled call would append
// another key.
SplinePath<float> MakeSpline(std::initializer_list<float> values, bool cycled)
{
    SplinePath<float> s;
    for (float v : values) {
        s.addKey(v);
    }
    s.CalculateGradient(cycled);
    return s;
}

// Collects each key's second member, its gradient, for whole-vector comparison.
std::vector<float> Gradients(const SplinePath<float>& s)
{
    std::vector<float> g;
    for (const auto& k : s.keys()) {
        g.push_back(k.second);
    }
    return g;
}

TEST(HermiteTest, EndpointsAndDerivative)
{
    // The argument order is p0, p1, m0, m1, t: the curve hits p0 at t = 0 and p1 at t = 1. The
    // gradient there equals m0 and m1, and the central difference checks it at t = 0.4.
    EXPECT_FLOAT_EQ(HermiteInterpolate(1.0f, 5.0f, 3.0f, -2.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(HermiteInterpolate(1.0f, 5.0f, 3.0f, -2.0f, 1.0f), 5.0f);
    EXPECT_FLOAT_EQ(HermiteGradient(1.0f, 5.0f, 3.0f, -2.0f, 0.0f), 3.0f);
    EXPECT_FLOAT_EQ(HermiteGradient(1.0f, 5.0f, 3.0f, -2.0f, 1.0f), -2.0f);
    // The gradient is the derivative of the interpolation.
    const float h = 1e-3f;
    const float numeric = (HermiteInterpolate(1, 5, 3, -2, 0.4f + h) - HermiteInterpolate(1, 5, 3, -2, 0.4f - h)) / (2 * h);
    EXPECT_NEAR(HermiteGradient(1, 5, 3, -2, 0.4f), numeric, 1e-2f);
}

// Until CalculateGradient runs, each gradient slot just holds the key's own value, so it is no
// slope.
TEST(SplinePathTest, AddKeyHoldsTheValueAsGradient)
{
    SplinePath<float> s;
    s.addKey(3.0f);
    s.addKey(8.0f);
    EXPECT_EQ(Gradients(s), (std::vector<float>{3.0f, 8.0f}));
}

TEST(SplinePathTest, OpenGradients)
{
    const SplinePath<float> s = MakeSpline({0.0f, 10.0f, 0.0f}, false);
    // The end keys take one-sided differences, 10 - 0 and 0 - 10. The middle key takes half the
    // difference of its neighbours, (0 - 0) / 2.
    EXPECT_EQ(Gradients(s), (std::vector<float>{10.0f, 0.0f, -10.0f}));
    EXPECT_EQ(s.getSectors(), 2);
    // Positions in [0, 1] span all sectors, so 0.25 is t = 0.5 in sector 0: 5 + (10 - 0) / 8 =
    // 6.25. Positions past 1 stay on the last key.
    EXPECT_FLOAT_EQ(s.getGlobalFrame(0.25f), 6.25f);
    EXPECT_FLOAT_EQ(s.getGlobalFrame(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(s.getGlobalFrame(0.5f), 10.0f);
    EXPECT_FLOAT_EQ(s.getGlobalFrame(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(s.getGlobalFrame(5.0f), 0.0f);
    // getGradient(segment, t) returns the key gradients at the segment's ends.
    EXPECT_FLOAT_EQ(s.getGradient(0, 0.0f), 10.0f);
    EXPECT_FLOAT_EQ(s.getGradient(1, 1.0f), -10.0f);
}

TEST(SplinePathTest, InnerGradientIsTheMeanOfTheNeighbours)
{
    const SplinePath<float> s = MakeSpline({1.0f, 2.0f, 7.0f, 4.0f}, false);
    // Inner keys: (7 - 1) / 2 = 3 and (4 - 2) / 2 = 1. Ends: 2 - 1 = 1 and 4 - 7 = -3.
    EXPECT_EQ(Gradients(s), (std::vector<float>{1.0f, 3.0f, 1.0f, -3.0f}));
}

TEST(SplinePathTest, CycledAppendsTheFirstKey)
{
    SplinePath<float> s = MakeSpline({0.0f, 10.0f, 20.0f}, true);
    ASSERT_EQ(s.getKeyCount(), 4);
    EXPECT_FLOAT_EQ(s.keys()[3].first, 0.0f);
    // Every key, the copy included, takes half the difference of its wrapped neighbours: key 0
    // gets (10 - 20) / 2 = -5, key 1 gets (20 - 0) / 2 = 10, and key 2 gets (0 - 10) / 2 = -5.
    EXPECT_EQ(Gradients(s), (std::vector<float>{-5.0f, 10.0f, -5.0f, -5.0f}));
    EXPECT_FLOAT_EQ(s.getGlobalFrame(1.0f), 0.0f);
    // Every call appends another copy.
    EXPECT_EQ(s.CalculateGradient(true), 4);
    EXPECT_EQ(s.getKeyCount(), 5);
}

TEST(SplinePathTest, DegenerateSplinesStayInsideTheKeys)
{
    // A single key gives no sectors, and every position and segment index returns that key's
    // value.
    SplinePath<float> one;
    one.addKey(4.0f);
    one.CalculateGradient(false);
    EXPECT_EQ(one.getSectors(), 0);
    for (float x : {-1.0f, 0.0f, 0.5f, 1.0f, 3.0f}) {
        EXPECT_FLOAT_EQ(one.getGlobalFrame(x), 4.0f);
    }
    EXPECT_FLOAT_EQ(one.getFrame(3, 0.5f), 4.0f);

    SplinePath<float> none;
    EXPECT_EQ(none.CalculateGradient(true), -1);
    // An empty path returns 0 for frames and gradients.
    EXPECT_FLOAT_EQ(none.getGlobalFrame(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(none.getGradient(0, 0.5f), 0.0f);
}

TEST(SplinePathTest, NegativeSegmentCountsAsZero)
{
    const SplinePath<float> s = MakeSpline({0.0f, 10.0f, 0.0f}, false);
    // A negative segment index behaves like segment 0.
    EXPECT_FLOAT_EQ(s.getFrame(-3, 0.5f), s.getFrame(0, 0.5f));
}

TEST(SplinePathTest, PointSplineWorksPerCoordinate)
{
    SplinePath<FPoint> s;
    s.addKey(FPoint(0.0f, 100.0f));
    s.addKey(FPoint(10.0f, 50.0f));
    s.addKey(FPoint(0.0f, 0.0f));
    s.CalculateGradient(false);
    const FPoint p = s.getGlobalFrame(0.25f);
    EXPECT_FLOAT_EQ(p.x, 6.25f);
    // y runs 100, 50, 0 in equal steps, so every y gradient is -50 and the Hermite curve gives 75
    // at a quarter.
    EXPECT_FLOAT_EQ(p.y, 75.0f); // a straight line stays straight
    EXPECT_EQ(s.getGlobalFrame(1.0f), FPoint(0.0f, 0.0f));
}

// Compares each component with a 1e-4 tolerance, so a failure names the coordinate that differs.
void ExpectVector(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

SplinePath<Vector3> MakeTrack(std::initializer_list<Vector3> values, bool cycled)
{
    SplinePath<Vector3> s;
    for (const Vector3& v : values) {
        s.addKey(v);
    }
    s.CalculateGradient(cycled);
    return s;
}

TEST(SplinePathVector3Test, ACycledTrackClosesOnItsFirstKey)
{
    const Vector3 a(0.0f, 10.0f, -100.0f);
    const Vector3 b(300.0f, 50.0f, -20.0f);
    const Vector3 c(100.0f, 400.0f, 60.0f);
    const SplinePath<Vector3> s = MakeTrack({ a, b, c }, true);
    // The appended copy of a makes four keys. Each gradient is half the difference of the wrapped
    // neighbours, and the copy repeats a's.
    ASSERT_EQ(s.getKeyCount(), 4);
    const Vector3 expected[4][2] = {
        { a, (b - c) * 0.5f },
        { b, (c - a) * 0.5f },
        { c, (a - b) * 0.5f },
        { a, (b - c) * 0.5f },
    };
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ExpectVector(s.keys()[k].first, expected[k][0]);
        ExpectVector(s.keys()[k].second, expected[k][1]);
    }
}

// Both ends of a two-key open path take b - a, and Hermite with both slopes equal to p1 - p0
// reduces to a + (b - a) t with a constant gradient.
TEST(SplinePathVector3Test, AnOpenTrackOfTwoKeysIsAStraightLine)
{
    const Vector3 a(-200.0f, 300.0f, 0.0f);
    const Vector3 b(0.0f, 280.0f, -50.0f);
    const SplinePath<Vector3> s = MakeTrack({ a, b }, false);
    ExpectVector(s.keys()[0].second, b - a);
    ExpectVector(s.keys()[1].second, b - a);
    for (const float t : { 0.0f, 0.3f, 0.5f, 1.0f }) {
        SCOPED_TRACE(t);
        ExpectVector(s.getFrame(0, t), a + (b - a) * t);
        ExpectVector(s.getGradient(0, t), b - a);
    }
}

TEST(SplinePathVector3Test, SegmentEndsAreTheKeysAndTheirGradients)
{
    const SplinePath<Vector3> s = MakeTrack(
        { Vector3(0.0f, 0.0f, 0.0f), Vector3(10.0f, 40.0f, -5.0f), Vector3(30.0f, 0.0f, 20.0f),
            Vector3(35.0f, -10.0f, 0.0f) },
        false);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectVector(s.getFrame(i, 0.0f), s.keys()[i].first);
        ExpectVector(s.getFrame(i, 1.0f), s.keys()[i + 1].first);
        ExpectVector(s.getGradient(i, 0.0f), s.keys()[i].second);
        ExpectVector(s.getGradient(i, 1.0f), s.keys()[i + 1].second);
    }
    // The gradient is the curve's derivative in every component.
    const float h = 1e-3f;
    // With h = 1e-3 on coordinates of tens, the difference quotient carries float error, hence the
    // 0.05 tolerance.
    const Vector3 numeric = (s.getFrame(1, 0.4f + h) - s.getFrame(1, 0.4f - h)) * (1.0f / (2.0f * h));
    const Vector3 gradient = s.getGradient(1, 0.4f);
    EXPECT_NEAR(gradient.x, numeric.x, 0.05f);
    EXPECT_NEAR(gradient.y, numeric.y, 0.05f);
    EXPECT_NEAR(gradient.z, numeric.z, 0.05f);
}

TEST(TimedSplineTest, GradientsScaleWithTheTimeSpans)
{
    TimedSpline s;
    // The argument order is value, then time. Keys are kept sorted by time, so the key added
    // first, at time 3, ends up last.
    s.addKey(10.0f, 3.0f); // added out of order on purpose
    s.addKey(0.0f, 0.0f);
    s.addKey(4.0f, 1.0f);
    s.CalculateGradient(false);
    const auto& k = s.keys();
    ASSERT_EQ(k.size(), 3u);
    EXPECT_FLOAT_EQ(k[0].time, 0.0f);
    EXPECT_FLOAT_EQ(k[2].time, 3.0f);
    // Middle key: g = 2 + 3 = 5; dp = 1, dn = 2: in 5*2/3, out 5*4/3.
    EXPECT_FLOAT_EQ(k[1].inGradient, 10.0f / 3.0f);
    EXPECT_FLOAT_EQ(k[1].outGradient, 20.0f / 3.0f);
    // Out over in equals the following span over the preceding one, 2 / 1.
    EXPECT_FLOAT_EQ(k[1].outGradient / k[1].inGradient, 2.0f);
    // End keys use half the one-sided difference times the span of their segment: (4 - 0) * 0.5 *
    // 1 at the start and (10 - 4) * 0.5 * 2 at the end.
    EXPECT_FLOAT_EQ(k[0].outGradient, 4.0f * 0.5f * 1.0f);
    EXPECT_FLOAT_EQ(k[2].inGradient, 6.0f * 0.5f * 2.0f);
}

TEST(TimedSplineTest, EvaluatesTheEnclosingSegment)
{
    TimedSpline s;
    s.addKey(0.0f, 0.0f);
    s.addKey(4.0f, 1.0f);
    s.addKey(10.0f, 3.0f);
    s.CalculateGradient(false);
    // Times at keys return the key values. Time 2 lies in segment 1 at the local parameter (2 - 1)
    // / (3 - 1) = 0.5.
    EXPECT_FLOAT_EQ(s.getGlobalFrame(1.0f), 4.0f);  // end of segment 0
    EXPECT_FLOAT_EQ(s.getGlobalFrame(3.0f), 10.0f);
    const auto& k = s.keys();
    EXPECT_FLOAT_EQ(s.getGlobalFrame(2.0f),
        HermiteInterpolate(4.0f, 10.0f, k[1].outGradient, k[2].inGradient, 0.5f));
    // At or before the first key, and after the last, segment 0 extrapolates.
    EXPECT_FLOAT_EQ(s.getGlobalFrame(0.0f), 0.0f);
    // Time 4 gives the local parameter (4 - 0) / (1 - 0) = 4 on segment 0, which runs the cubic
    // far beyond its end instead of clamping.
    EXPECT_FLOAT_EQ(s.getGlobalFrame(4.0f),
        HermiteInterpolate(0.0f, 4.0f, k[0].outGradient, k[1].inGradient, 4.0f));
    EXPECT_FLOAT_EQ(s.getGradient(2.0f),
        HermiteGradient(4.0f, 10.0f, k[1].outGradient, k[2].inGradient, 0.5f));
}

TEST(TimedSplineTest, DegenerateSplinesStayInsideTheKeys)
{
    // An empty spline evaluates to 0, and a single key gives its value with a zero gradient.
    TimedSpline empty;
    empty.CalculateGradient(true);
    EXPECT_FLOAT_EQ(empty.getGlobalFrame(0.5f), 0.0f);
    TimedSpline one;
    one.addKey(3.0f, 0.5f);
    one.CalculateGradient(false);
    EXPECT_FLOAT_EQ(one.getGlobalFrame(0.7f), 3.0f);
    EXPECT_FLOAT_EQ(one.getGradient(0.7f), 0.0f);
    // Two keys share time 0.5, so their span is zero, yet the result must stay finite.
    TimedSpline same;
    same.addKey(1.0f, 0.5f);
    same.addKey(2.0f, 0.5f);
    same.CalculateGradient(false);
    EXPECT_TRUE(std::isfinite(same.getGlobalFrame(0.5f)));
}

TEST(TimedSplineTest, CycledAppendsTheFirstKey)
{
    TimedSpline s;
    s.addKey(1.0f, 0.0f);
    s.addKey(3.0f, 0.5f);
    // The copy of the first key is appended after the two added keys.
    s.CalculateGradient(true);
    ASSERT_EQ(s.keys().size(), 3u);
    EXPECT_FLOAT_EQ(s.keys()[2].value, 1.0f);
}

} // namespace
