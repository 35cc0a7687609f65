/*
 * Pins down the numeric helpers: clamped interpolation, a three-segment easing curve, rounding and
 * saturating float-to-int conversions, small clamps and signs, the seeded random generator with
 * its ranges, vector rotation and the full-turn angle between 3D vectors. Each random test reseeds
 * first, so its sequence repeats and its loops can check bounds over thousands of draws.
 */
#include "engine/core/math_utils.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace {

TEST(MathTest, LerpClampedClampsAndInterpolates)
{
    // The factor is clamped to [0, 1] before interpolating, so -1 gives the start and 7 gives the
    // end.
    EXPECT_FLOAT_EQ(LerpClamped(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(LerpClamped(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(LerpClamped(2.0f, 4.0f, 7.0f), 4.0f);
    // The int form adds the truncated difference to the start, so truncation runs toward zero in
    // either direction: 9 rather than 10 going up, and 8 rather than 7 going down.
    EXPECT_EQ(LerpClampedInt(0, 10, 0.99f), 9);   // truncated
    EXPECT_EQ(LerpClampedInt(10, 0, 0.25f), 8);   // 10 + int(-2.5)
    EXPECT_EQ(LerpClampedInt(10, 0, 1.5f), 0);
    EXPECT_EQ(LerpClampedInt(10, 0, 0.0f), 10);
}

TEST(MathTest, EaseJoinsItsThreeSegments)
{
    // With equal in and out widths the curve is symmetric, so 0.5 maps to itself; 0 and 1 map to
    // themselves for any widths.
    EXPECT_FLOAT_EQ(ease(0.5f, 0.1f, 0.1f), 0.5f);
    EXPECT_FLOAT_EQ(ease(1.0f, 0.4f, 0.4f), 1.0f);
    EXPECT_FLOAT_EQ(ease(0.0f, 0.3f, 0.3f), 0.0f);
    // Continuous at both joints: c = 1/1.8 with in = out = 0.1.
    const float c = 1.0f / 1.8f;
    // Just below the joint at t = in and at the joint itself, both sides give c * in, so the curve
    // has no jump there.
    EXPECT_NEAR(ease(0.09999f, 0.1f, 0.1f), c * 0.1f, 1e-4f);
    EXPECT_NEAR(ease(0.1f, 0.1f, 0.1f), c * 0.1f, 1e-6f);
    // The joint at 1 - out = 0.9 is checked against a neighbouring sample rather than a closed
    // form.
    EXPECT_NEAR(ease(0.9001f, 0.1f, 0.1f), ease(0.9f, 0.1f, 0.1f), 1e-3f);
    // The quadratic start: c / in * t^2.
    EXPECT_NEAR(ease(0.05f, 0.1f, 0.1f), c / 0.1f * 0.0025f, 1e-6f);
}

TEST(MathTest, RoundingFunctions)
{
    struct Case {
        float x;
        int round, ceil, floor;
    } cases[] = {
        {2.5f, 3, 3, 2}, {-2.5f, -3, -2, -3}, {-0.5f, -1, 0, -1},
        {0.49f, 0, 1, 0}, {7.0f, 7, 7, 7}, {-7.2f, -7, -7, -8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Round(c.x), c.round) << c.x;
        EXPECT_EQ(CeilToInt(c.x), c.ceil) << c.x;
        EXPECT_EQ(FloorToInt(c.x), c.floor) << c.x;
    }
}

// Out-of-range floats would be undefined behaviour for a plain cast to int. Every helper here
// clamps them to the int limits instead, infinity included, and maps NaN to 0. 2147483648.0f is
// the first float past the max, and 2147483520.0f is the largest float below 2^31, which must
// convert exactly.
TEST(MathTest, ConversionsAndSumsBeyondTheIntRangeSaturate)
{
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();
    struct Case {
        float x;
        int expected;
    } cases[] = {
        { 1e38f, most }, { -1e30f, least }, { 2147483648.0f, most }, { -2147483648.0f, least },
        { std::numeric_limits<float>::infinity(), most }, { std::numeric_limits<float>::quiet_NaN(), 0 },
        { 2147483520.0f, 2147483520 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Round(c.x), c.expected) << c.x;
        EXPECT_EQ(SaturatedTruncate(c.x), c.expected) << c.x;
        EXPECT_EQ(CeilToInt(c.x), c.expected) << c.x;
        EXPECT_EQ(FloorToInt(c.x), c.expected) << c.x;
    }
    // SaturatedTruncate cuts toward zero. SaturatingAdd clamps only when the true sum leaves the
    // int range and adds normally otherwise.
    EXPECT_EQ(SaturatedTruncate(-7.9f), -7);
    EXPECT_EQ(SaturatingAdd(most - 5, 10), most);
    EXPECT_EQ(SaturatingAdd(least + 5, -10), least);
    EXPECT_EQ(SaturatingAdd(40, -50), -10);
}

TEST(MathTest, SmallHelpers)
{
    // The bounds come first and the value last.
    EXPECT_EQ(Clamp(0, 10, -5), 0);
    EXPECT_EQ(Clamp(0, 10, 15), 10);
    EXPECT_EQ(Clamp(0, 10, 5), 5);
    EXPECT_EQ(Sign(-0.1f), -1);
    // Sign returns 0 for zero rather than picking a side.
    EXPECT_EQ(Sign(0.0f), 0);
    EXPECT_EQ(Sign(3.0f), 1);
    EXPECT_EQ(AbsInt(-4), 4);
    EXPECT_FLOAT_EQ(Fabs(-1.5f), 1.5f);
    EXPECT_NEAR(SinF(1.5707963f), 1.0f, 1e-6f);
}

// The raw values fill 15 bits, [0, 32767]. Reseeding with the same number replays the same
// sequence, which the second loop checks draw by draw.
TEST(RandomTest, RawValuesUseFifteenBitsAndRepeatAfterSeeding)
{
    SeedRandom(1234);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        const int r = RandomRaw();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        first.push_back(r);
    }
    SeedRandom(1234);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(RandomRaw(), first[static_cast<size_t>(i)]);
    }
    // Both halves of the range are reached.
    std::set<bool> high;
    for (int r : first) {
        high.insert(r > 16383);
    }
    EXPECT_EQ(high.size(), 2u);
}

TEST(RandomTest, RandomIntStaysInRangeAndCoversIt)
{
    SeedRandom(42);
    // Bounds of 32768 and 1000000 exceed the raw 15-bit range, so RandomInt must still reach above
    // it and stay below n. For n up to 7, 20000 draws are expected to hit every value.
    for (int n : {1, 2, 3, 7, 100, 32767, 32768, 1000000}) {
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int v = RandomInt(n);
            ASSERT_GE(v, 0) << n;
            ASSERT_LT(v, n) << n;
            seen.insert(v);
        }
        if (n <= 7) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(n)) << n;
        }
    }
    // A zero bound returns 0 instead of failing.
    EXPECT_EQ(RandomInt(0), 0);
}

TEST(RandomTest, RandomFloatStaysBelowMax)
{
    SeedRandom(7);
    for (int i = 0; i < 20000; ++i) {
        // Both results are half-open, [0, max) and [lo, hi), and this also holds when both bounds
        // are negative.
        const float f = RandomFloat(2.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 2.0f);
        const float r = RandomRange(-3.0f, -1.0f);
        ASSERT_GE(r, -3.0f);
        ASSERT_LT(r, -1.0f);
    }
}

TEST(RandomTest, RandomIndexStaysBelowItsBound)
{
    SeedRandom(3);
    // 70000 exceeds the 15-bit raw range. For n up to 5, every index is expected in 20000 draws.
    for (unsigned n : {1u, 2u, 5u, 300u, 70000u}) {
        std::set<unsigned> seen;
        for (int i = 0; i < 20000; ++i) {
            const unsigned v = RandomIndex(n);
            ASSERT_LT(v, n) << n;
            seen.insert(v);
        }
        if (n <= 5) {
            EXPECT_EQ(seen.size(), n) << n;
        }
    }
    // An empty range returns 0 on every call.
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(RandomIndex(0), 0u);
    }
}

TEST(MathTest, ClampFloatTakesTheBoundsInItsOrder)
{
    EXPECT_EQ(ClampFloat(0.0f, 1.0f, -0.5f), 0.0f);
    EXPECT_EQ(ClampFloat(0.0f, 1.0f, 1.5f), 1.0f);
    EXPECT_EQ(ClampFloat(0.0f, 1.0f, 0.25f), 0.25f);
    // lo is tested first.
    EXPECT_EQ(ClampFloat(2.0f, 1.0f, 1.5f), 2.0f);
}

TEST(MathTest, RotateVectorTurnsCounterclockwise)
{
    // Angles are in radians and positive turns are counterclockwise: (2, 0) by a quarter turn
    // gives (0, 2), and (1, 1) by -pi/4 lands on the x-axis at length sqrt 2.
    const FPoint quarter = RotateVector(FPoint(2.0f, 0.0f), 1.5707964f);
    EXPECT_NEAR(quarter.x, 0.0f, 1e-6f);
    EXPECT_NEAR(quarter.y, 2.0f, 1e-6f);
    const FPoint back = RotateVector(FPoint(1.0f, 1.0f), -0.7853982f);
    EXPECT_NEAR(back.x, 1.4142135f, 1e-6f);
    EXPECT_NEAR(back.y, 0.0f, 1e-6f);
}

// The result covers [0, 2 pi) and grows as u turns from the reference toward negative y, so (0,
// -3) is pi/2 and (0, 2) is 1.5 pi. Vector length doesn't matter, and a zero vector gives 0.
TEST(MathTest, AngleBetweenCoversTheWholeTurn)
{
    const float pi = 3.14159265f;
    struct Case {
        Vector3 u;
        float angle;
    } cases[] = {
        {{1, 0, 0}, 0.0f},
        {{1, -1, 0}, pi / 4},
        {{0, -3, 0}, pi / 2},
        {{-1, 0, 0}, pi},
        {{0, 2, 0}, 1.5f * pi},
        {{1, 1, 0}, 1.75f * pi},
        {{0, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AngleBetween(c.u, Vector3{1, 0, 0}), c.angle, 1e-5f) << c.u.x << ", " << c.u.y;
    }
    // Scaled vectors whose cosine rounds past 1 still give a number.
    EXPECT_NEAR(AngleBetween(Vector3{3e-3f, 0, 0}, Vector3{7e5f, 0, 0}), 0.0f, 1e-6f);
}

} // namespace
