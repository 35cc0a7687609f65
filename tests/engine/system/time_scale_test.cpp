/*
 * Tests the time scale control. The pause key steps the factor down and the scroll-lock key steps
 * it up, each wrapping back to 1.0, and Draw prints a label only while the factor differs from
 * 1.0. A recording printer stands in for text output and turns every call into a string.
 */
#include "engine/system/time_scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int P = TimeScaleControl::kKeyPause;
constexpr int S = TimeScaleControl::kKeyScrollLock;

struct RecordingPrinter : ITextPrinter {
    void BindFont(const std::string& name) override { calls.push_back("font " + name); }
    void PrintString(
        int x, int y, const std::string& text, float scale, int alignment, bool centreVertically) override
    {
        calls.push_back("print " + std::to_string(x) + "," + std::to_string(y) + " [" + text + "] "
            + std::to_string(scale) + " " + std::to_string(alignment) + " "
            + (centreVertically ? "centred" : "top"));
    }
    std::vector<std::string> calls;
};

// Pause reaches 0.1 after four presses and 1.0 on the fifth; scroll goes 3.0, 10.0, 30.0, 100.0,
// then 1.0. From 0.5 scroll jumps to 3.0, and from 3.0 pause returns to 1.0.
TEST(TimeScaleControlTest, KeysStepThroughTheirOwnFactors)
{
    struct Case {
        const char* name;
        std::vector<int> keys;
        float factor;
    } cases[] = {
        { "start", {}, 1.0f },
        { "pause once", { P }, 0.5f },
        { "pause to the slowest", { P, P, P, P }, 0.1f },
        { "pause from 0.1 back to 1.0", { P, P, P, P, P }, 1.0f },
        { "scroll once", { S }, 3.0f },
        { "scroll to the fastest", { S, S, S, S }, 100.0f },
        { "scroll from 100 back to 1.0", { S, S, S, S, S }, 1.0f },
        { "scroll from 0.5 jumps to 3.0", { P, S }, 3.0f },
        { "pause from 3.0 goes to 1.0", { S, P }, 1.0f },
        { "other keys do nothing", { 20, 144, 146, 0, -19 }, 1.0f },
    };
    for (const Case& c : cases) {
        TimeScaleControl control;
        for (int key : c.keys) {
            control.OnKey(key);
        }
        EXPECT_FLOAT_EQ(control.GetFactor(), c.factor) << c.name;
    }
}

// The label binds arial and prints at 790,500 with scale 1, alignment 1 and top placement; the
// factor is shown with one decimal.
TEST(TimeScaleControlTest, LabelShowsOnlyAFactorOtherThanOne)
{
    TimeScaleControl control;
    RecordingPrinter printer;
    control.Draw(printer);
    EXPECT_TRUE(printer.calls.empty());

    control.OnKey(P);
    control.Draw(printer);
    EXPECT_EQ(printer.calls,
        (std::vector<std::string> { "font arial", "print 790,500 [time scale 0.5] 1.000000 1 top" }));

    printer.calls.clear();
    control.OnKey(S); // 3.0
    control.OnKey(S); // 10.0
    control.Draw(printer);
    ASSERT_EQ(printer.calls.size(), 2u);
    EXPECT_EQ(printer.calls[1], "print 790,500 [time scale 10.0] 1.000000 1 top");

    printer.calls.clear();
    // Three scroll presses from 10.0 pass 30.0 and 100.0 and wrap to 1.0, so nothing is drawn.
    for (int i = 0; i < 3; ++i) {
        control.OnKey(S); // 30.0, 100.0, 1.0
    }
    control.Draw(printer);
    EXPECT_TRUE(printer.calls.empty());
}

} // namespace
