/*
 * Checks the repeatable ContentGen functions against the C library. Each function is sampled at
 * 4001 evenly spaced points over its range and must match within a relative tolerance of 1e-10.
 * Where results are smaller than one, the tolerance becomes an absolute 1e-10. A second test pins
 * exact results at the edges: atan2 at the origin and on the axes, pow of zero, exp underflowing
 * to zero and overflowing to infinity, and hypot of a 3-4-5 triangle.
 */
#include "tools/contentgen/repeatable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace ContentGen;

constexpr double kPi = 3.14159265358979323846;

// Our functions against the C library's over their whole working range; they
// only need to agree far beyond float precision.
TEST(RepeatableMathTest, AgreesWithTheLibraryFunctions)
{
    struct Case {
        const char* name;
        std::function<double(double)> ours;
        std::function<double(double)> reference;
        double from, to;
    } cases[] = {
        { "sin", RSin, [](double x) { return std::sin(x); }, -2000.0, 2000.0 },
        { "cos", RCos, [](double x) { return std::cos(x); }, -2000.0, 2000.0 },
        { "exp", RExp, [](double x) { return std::exp(x); }, -80.0, 80.0 },
        { "log", RLog, [](double x) { return std::log(x); }, 1e-6, 1e6 },
        { "pow 0.35", [](double x) { return RPow(x, 0.35); }, [](double x) { return std::pow(x, 0.35); }, 0.0,
            50.0 },
        { "atan2 (x, -1.5)", [](double y) { return RAtan2(y, -1.5); },
            [](double y) { return std::atan2(y, -1.5); }, -40.0, 40.0 },
        { "atan2 (x, 0.7)", [](double y) { return RAtan2(y, 0.7); },
            [](double y) { return std::atan2(y, 0.7); }, -40.0, 40.0 },
    };
    constexpr int kSteps = 4001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < kSteps; ++i) {
            // The spacing is (to - from) / 4000, so i = 0 lands on from and i = 4000 lands exactly
            // on to; for sin the step is 1.0.
            const double x = c.from + (c.to - c.from) * i / (kSteps - 1);
            const double expected = c.reference(x);
            ASSERT_NEAR(c.ours(x), expected, 1e-10 * std::max(1.0, std::fabs(expected))) << "at " << x;
        }
    }
}

TEST(RepeatableMathTest, EdgesOfTheRanges)
{
    EXPECT_EQ(RAtan2(0.0, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(RAtan2(2.0, 0.0), kPi / 2);
    EXPECT_DOUBLE_EQ(RAtan2(-2.0, 0.0), -kPi / 2);
    EXPECT_DOUBLE_EQ(RAtan2(0.0, -1.0), kPi);
    EXPECT_EQ(RPow(0.0, 0.5), 0.0);
    EXPECT_EQ(RPow(0.0, 0.0), 1.0);
    EXPECT_EQ(RExp(-1000.0), 0.0);
    EXPECT_TRUE(std::isinf(RExp(1000.0)));
    EXPECT_DOUBLE_EQ(RHypot(3.0, 4.0), 5.0);
}

} // namespace
