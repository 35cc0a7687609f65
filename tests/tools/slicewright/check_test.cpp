/*
 * Tests the tool's failure reports and the helpers built on them. SLICEWRIGHT_CHECK and
 * AssertionFailed write a report, and StopReport captures it as text. FPoint checks its
 * coordinates on every construction and on every result. FloatToString formats a float as fixed
 * text or stops the run. A passing check, or a check that fails during stack unwinding, must write
 * nothing to standard error.
 */
#include "tools/slicewright/check.h"
#include "tools/slicewright/float.h"
#include "tools/slicewright/fpoint.h"

#include "tests/tools/slicewright/stop_report.h"
#include "tests/tools/slicewright/stream_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <stdexcept>

namespace Slicewright {
namespace {

TEST(CheckReportTest, NamesTitleConditionFileAndLine)
{
    const std::string report = StopReport([] { Slicewright::AssertionFailed("Error", "File not exists: a.png", "/src/x.cpp", 42); });
    // A report holds the title and condition on one line, then a blank line, then the file and
    // line.
    EXPECT_EQ(report, "Error: File not exists: a.png\n\n/src/x.cpp, line 42\n");

    // The macro names this very file and the line of the failed check.
    const int line = __LINE__ + 1;
    // The macro has to stay on the line right after the one that computes line, or the expected
    // line number is off.
    const std::string own = StopReport([] { SLICEWRIGHT_CHECK(1 + 1 == 3, "isInserted"); });
    EXPECT_EQ(own, std::string("Assertion failed: isInserted\n\n") + __FILE__ + ", line " + std::to_string(line) + "\n");
}

TEST(CheckReportTest, PassingCheckSaysNothing)
{
    StreamCapture err(std::cerr);
    EXPECT_NO_THROW(SLICEWRIGHT_CHECK(true, "levelXml"));
    EXPECT_EQ(err.Text(), "");
}

// A check that fails while another failure unwinds must neither report nor
// throw a second time (which would end the process on the spot).
struct CheckingOnUnwind {
    // This runs while the runtime_error thrown in SilentWhileUnwinding is still propagating, so
    // its failing check is the second failure.
    ~CheckingOnUnwind() { SLICEWRIGHT_CHECK(false, "objectsXml"); }
};

TEST(CheckReportTest, SilentWhileUnwinding)
{
    StreamCapture err(std::cerr);
    try {
        CheckingOnUnwind guard;
        throw std::runtime_error("first");
    } catch (const std::runtime_error&) {
    }
    // Empty standard error, with the test still running at this point, shows that the check
    // neither reported nor threw.
    EXPECT_EQ(err.Text(), "");
}

// The accepted cases put the bound at 16777216 in magnitude for both the float and the int
// constructors. NaN is rejected because it fails every comparison in the condition.
TEST(FPointTest, RangeCheckedOnEveryConstruction)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::function<void()> make;
        const char* failedCheck; // nullptr: accepted
    } cases[] = {
        {[] { FPoint(16777216.0f, -16777216.0f); }, nullptr},
        {[] { FPoint(16777216, -16777216); }, nullptr},
        {[] { FPoint(20000000.0f, 0.0f); }, "-INT_FLOAT_RANGE <= _x && _x <= INT_FLOAT_RANGE"},
        {[] { FPoint(-16777218.0f, 0.0f); }, "-INT_FLOAT_RANGE <= _x && _x <= INT_FLOAT_RANGE"},
        {[] { FPoint(0, 16777218); }, "-INT_FLOAT_RANGE <= _y && _y <= INT_FLOAT_RANGE"},
        {[nan] { FPoint(nan, 0.0f); }, "-INT_FLOAT_RANGE <= _x && _x <= INT_FLOAT_RANGE"},
        {[nan] { FPoint(0.0f, nan); }, "-INT_FLOAT_RANGE <= _y && _y <= INT_FLOAT_RANGE"},
        // Results of operations are checked too.
        {[] { FPoint(10000000.0f, 0.0f) + FPoint(10000000.0f, 0.0f); }, "_x <= INT_FLOAT_RANGE"},
        {[] { FPoint(0.0f, -10000000.0f) - FPoint(0.0f, 10000000.0f); }, "-INT_FLOAT_RANGE <= _y"},
        {[] { FPoint(1.0f, 10000000.0f).Scale(1.0f, 2.0f); }, "_y <= INT_FLOAT_RANGE"},
    };
    for (const Case& c : cases) {
        if (c.failedCheck == nullptr) {
            EXPECT_NO_THROW(c.make());
        } else {
            // Only part of the report is matched. For example, 10000000 + 10000000 = 20000000
            // breaks only the "_x <= INT_FLOAT_RANGE" half of the range condition.
            EXPECT_NE(StopReport(c.make).find(c.failedCheck), std::string::npos) << c.failedCheck;
        }
    }
}

TEST(FPointTest, Arithmetic)
{
    float x = 0.0f, y = 0.0f;
    // Scale multiplies each coordinate by its own factor: (2 * 0.5, 3 * -1) = (1, -3).
    FPoint(2.0f, 3.0f).Scale(0.5f, -1.0f).Get(x, y);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, -3.0f);

    (FPoint(5, 7) - FPoint(1.5f, 10.0f)).Get(x, y);
    EXPECT_FLOAT_EQ(x, 3.5f);
    EXPECT_FLOAT_EQ(y, -3.0f);

    (FPoint(5, 7) + FPoint(1.5f, 10.0f)).Get(x, y);
    EXPECT_FLOAT_EQ(x, 6.5f);
    EXPECT_FLOAT_EQ(y, 17.0f);

    // Counter-clockwise with y up.
    FPoint(1.0f, 0.0f).Rotate(1.5707963f).Get(x, y);
    EXPECT_NEAR(x, 0.0f, 1e-6f);
    EXPECT_NEAR(y, 1.0f, 1e-6f);
    // The angle is just under pi, so (3, 4) lands near (-3, -4) only within 1e-5.
    FPoint(3.0f, 4.0f).Rotate(3.1415925f).Get(x, y);
    EXPECT_NEAR(x, -3.0f, 1e-5f);
    EXPECT_NEAR(y, -4.0f, 1e-5f);
}

TEST(FloatTextTest, EightCharactersCutNotRounded)
{
    // Digits and point fill eight characters, and a minus sign comes on top. Extra digits are
    // dropped, not rounded: 999999.9f is held as 999999.875 and so gives "999999.8". Negative zero
    // shows no sign.
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0.000000"}, {-0.0f, "0.000000"}, {5.0f, "5.000000"}, {0.1f, "0.100000"},
        {-0.5f, "-0.500000"}, {123.5f, "123.5000"}, {123456.7f, "123456.7"}, {-12.3f, "-12.30000"},
        {999999.9f, "999999.8"}, {170.0f, "170.0000"}, {0.00012f, "0.000120"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Slicewright::FloatToString(c.value), c.text) << c.value;
    }
}

TEST(FloatTextTest, OutOfRangeStopsTheRun)
{
    struct Case {
        float value;
        const char* failedCheck;
    } cases[] = {
        {1000000.0f, "value < 1000000.0f"},
        {-2000000.0f, "value < 1000000.0f"},
        {std::numeric_limits<float>::infinity(), "value < 1000000.0f"},
        {0.00000005f, "value > 0.0000001f"},
        {-0.00000005f, "value > 0.0000001f"},
        // Above the smallest magnitude, yet nothing is left in six decimals.
        {0.0000002f, "answer != \"0.000000\""},
    };
    for (const Case& c : cases) {
        const std::string report = StopReport([&] { Slicewright::FloatToString(c.value); });
        // rfind from position 0 requires the report to start with the failed condition and the
        // blank line after it.
        EXPECT_EQ(report.rfind(std::string("Assertion failed: ") + c.failedCheck + "\n\n", 0), 0u) << report;
    }
}

} // namespace
} // namespace Slicewright
