// The tooltip: where it is drawn, its progress over time through the delays
// and fades, exclusive tooltips, silence and the training window.
#include "gui/controls/tooltip_helper.h"

#include "engine/render/render_device.h"
#include "gui/screen.h"
#include "state/ispy_constants.h"
#include "tests/gui/controls/controls_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using controlstest::ControlsDrawFixture;
using controlstest::ControlsFixture;
using controlstest::Lines;

// A tooltip in the test font "small" (letters 5 wide, lines 20 high) on a
// frame without slices or margins, so that it is as wide as its text.
std::unique_ptr<TooltipHelper> MakeTooltip(const std::string& text, const Point& anchor, bool popUp = false)
{
    auto tooltip = std::make_unique<TooltipHelper>(std::string(), anchor, Point(0, 0), Point(0, 0), 1000, "#Plain", popUp);
    tooltip->SetFont("small");
    tooltip->SetText(text);
    tooltip->SetShowDelay(0.0f);
    return tooltip;
}

class TooltipTest : public ControlsFixture {
protected:
    void TearDown() override
    {
        TooltipHelper::ResetShared();
        ControlsFixture::TearDown();
    }
};

class TooltipDrawTest : public ControlsDrawFixture {
protected:
    void SetUp() override
    {
        ControlsDrawFixture::SetUp();
        pictures.Add("#Plain", 32, 32);
        pictures.Add("#HintWindowShade", 32, 32);
    }
    void TearDown() override
    {
        TooltipHelper::ResetShared();
        ControlsDrawFixture::TearDown();
    }
};

TEST_F(TooltipDrawTest, ABoxNearTheRightEdgeTurnsLeftAndOneNearTheTopMovesDown)
{
    const std::string width150(30, 'a');
    const std::string width100(20, 'a');
    struct Case {
        const char* what;
        std::string text;
        int wrap; // the initial width the text wraps to
        Point anchor;
        bool alwaysFlipped;
        bool flipped;
        Rect drawn;
    } cases[] = {
        {"150 wide at x 700 passes x 810", width150, 1000, Point(700, 300), false, true, Rect(700, 300, 150, 20)},
        {"100 wide at x 700 stays", width100, 1000, Point(700, 300), false, false, Rect(700, 300, 100, 20)},
        {"always flipped", width100, 1000, Point(100, 300), true, true, Rect(100, 300, 100, 20)},
        // Five lines of 20: 100 high.
        {"100 high at y 550 is moved down to a top of 595", "aaaa aaaa aaaa aaaa aaaa", 20, Point(100, 550), false,
            false, Rect(100, 495, 20, 100)},
    };
    for (const Case& c : cases) {
        TooltipHelper tooltip(std::string(), c.anchor, Point(0, 0), Point(0, 0), c.wrap, "#Plain", false);
        tooltip.SetFont("small");
        tooltip.SetText(c.text);
        tooltip.SetFlipped(c.alwaysFlipped);
        record.draws.clear();
        tooltip.Draw();
        EXPECT_EQ(tooltip.GetDrawnRect(), c.drawn) << c.what;
        // The shade's pieces, then the frame's: mirrored about the flip axis
        // (the anchor's x here) when the box turns.
        ASSERT_FALSE(record.draws.empty()) << c.what;
        const FakeGfxRecord::Draw& frame = record.draws.back();
        EXPECT_EQ(frame.world[0], c.flipped ? -1.0f : 1.0f) << c.what;
        EXPECT_EQ(frame.world[12], c.flipped ? 2.0f * c.anchor.x : 0.0f) << c.what;
        // Contains looks at the box as if it were not mirrored; its right and
        // top edges are outside.
        const Rect& r = c.drawn;
        EXPECT_TRUE(tooltip.Contains(Point(r.x, r.y))) << c.what;
        EXPECT_TRUE(tooltip.Contains(Point(r.x + r.width - 1, r.y + r.height - 1))) << c.what;
        EXPECT_FALSE(tooltip.Contains(Point(r.x + r.width, r.y))) << c.what;
        EXPECT_FALSE(tooltip.Contains(Point(r.x, r.y + r.height))) << c.what;
    }
}

TEST_F(TooltipDrawTest, TheShadeLiesUnderTheFrameAndATurnedBoxMovesItTheOtherWay)
{
    auto tooltip = MakeTooltip("aaaa", Point(700, 300));
    tooltip->SetFlipped(true);
    record.draws.clear();
    tooltip->Draw();
    // One piece each (no slices): shade first, moved by (10, -15) before
    // the mirror, which turns its x the other way.
    ASSERT_EQ(record.draws.size(), 2u);
    EXPECT_EQ(record.draws[0].world[13], -15.0f);
    EXPECT_EQ(record.draws[0].world[12], 2.0f * 700 + 10.0f);
    EXPECT_EQ(record.draws[1].world[12], 2.0f * 700);
    // Nothing is drawn by a pop-up tooltip that is hidden.
    auto popUp = MakeTooltip("aaaa", Point(100, 100), true);
    record.draws.clear();
    popUp->Draw();
    EXPECT_TRUE(record.draws.empty());
}

TEST_F(TooltipTest, ATooltipWaitsFadesInStaysFadesOutAndTurnsBackFromAFadeOut)
{
    auto tooltip = MakeTooltip("aaaa", Point(100, 100));
    tooltip->SetShowDelay(0.3f);
    struct Step {
        const char* what; // "show", "hide" or "" before the update
        float dt;
        float progress;
        bool delay;
        Lines samples;
    } steps[] = {
        {"show", 0.2f, 0.0f, true, {}},
        {"", 0.15f, 0.0f, false, {"ShowTooltip"}}, // the delay ends
        {"", 0.05f, 0.5f, false, {}},
        {"", 0.06f, 1.0f, false, {}},
        {"hide", 0.01f, 1.0f, false, {}}, // no hide delay: it ends at once
        {"", 0.05f, 0.5f, false, {}},
        // Back from half-way, without a delay, in half the time.
        {"show", 0.025f, 0.75f, false, {}},
        {"", 0.03f, 1.0f, false, {}},
    };
    for (const Step& s : steps) {
        if (std::string(s.what) == "show") {
            tooltip->Show();
        } else if (std::string(s.what) == "hide") {
            tooltip->Hide();
        }
        tooltip->Update(s.dt);
        EXPECT_NEAR(tooltip->GetProgress(), s.progress, 1e-4f) << s.what << " then " << s.dt;
        EXPECT_EQ(tooltip->IsDelayRunning(), s.delay) << s.what << " then " << s.dt;
        EXPECT_EQ(samples.TakePlayed(), s.samples) << s.what << " then " << s.dt;
    }
}

TEST_F(TooltipTest, TheSampleNeverPlaysWhenSilentOrWhenTheDelayEndsWhileFadingOut)
{
    auto silent = MakeTooltip("aaaa", Point(100, 100));
    silent->SetShowDelay(0.1f);
    silent->SetSilent(true);
    silent->Show();
    silent->Update(0.2f);
    silent->Update(0.2f);
    EXPECT_EQ(silent->GetProgress(), 1.0f);

    auto hidden = MakeTooltip("aaaa", Point(100, 100));
    hidden->SetShowDelay(0.1f);
    hidden->Show();
    hidden->Hide();
    hidden->Update(0.2f);
    hidden->Update(0.2f);
    EXPECT_EQ(hidden->GetProgress(), 0.0f);
    EXPECT_EQ(samples.TakePlayed(), Lines{});
}

TEST_F(TooltipTest, TheShowDelayIsTheCommonConstant)
{
    auto common = ISpyConstants::GetCommon();
    auto constant = std::make_shared<ISpyConstants::Constant>();
    constant->name = "TooltipShowDelayDefault";
    constant->attributes["value"] = "0.25";
    const auto before = common->constants;
    common->constants["TooltipShowDelayDefault"] = constant;
    TooltipHelper tooltip("aaaa", Point(100, 100), Point(0, 0), Point(0, 0), 1000, "#Plain", false);
    common->constants = before;

    tooltip.Show();
    tooltip.Update(0.2f);
    EXPECT_TRUE(tooltip.IsDelayRunning());
    tooltip.Update(0.1f);
    EXPECT_FALSE(tooltip.IsDelayRunning());
}

TEST_F(TooltipTest, ASecondExclusiveTooltipTakesOverTheFirstsProgress)
{
    auto first = MakeTooltip("aaaa", Point(100, 100));
    auto second = MakeTooltip("bbbb", Point(200, 100));
    first->SetHideDelay(0.5f);
    second->SetHideDelay(0.5f);
    second->SetShowDelay(1.0f);
    first->Show();
    first->Update(0.01f); // the delay of 0 ends
    first->Update(0.2f);
    ASSERT_EQ(first->GetProgress(), 1.0f);
    EXPECT_EQ(TooltipHelper::GetCurrentExclusive(), first.get());

    // Shown at once, with no delay; the first is hidden at once.
    second->Show();
    EXPECT_EQ(second->GetProgress(), 1.0f);
    EXPECT_FALSE(second->IsDelayRunning());
    EXPECT_EQ(first->GetProgress(), 0.0f);
    EXPECT_FALSE(first->IsShowing());
    EXPECT_EQ(TooltipHelper::GetCurrentExclusive(), second.get());

    // Hidden in its turn, after its hide delay, it is no longer the current one.
    second->Hide();
    second->Update(0.3f);
    EXPECT_EQ(second->GetProgress(), 1.0f);
    second->Update(0.3f); // the hide delay ends
    second->Update(0.2f);
    EXPECT_EQ(second->GetProgress(), 0.0f);
    EXPECT_EQ(TooltipHelper::GetCurrentExclusive(), nullptr);

    // One destroyed while it is the current one is forgotten.
    first->Show();
    EXPECT_EQ(TooltipHelper::GetCurrentExclusive(), first.get());
    first.reset();
    EXPECT_EQ(TooltipHelper::GetCurrentExclusive(), nullptr);
    second->Show();
    EXPECT_EQ(TooltipHelper::GetCurrentExclusive(), second.get());
}

TEST_F(TooltipTest, NothingShowsOverATrainingWindow)
{
    BuildLayer(R"(<Probe name="TrainWindow" x="0" y="0" w="10" h="10"/>)");
    Core::screen.pushLayer(&TheLayer());
    auto tooltip = MakeTooltip("aaaa", Point(100, 100));
    tooltip->Show();
    EXPECT_FALSE(tooltip->IsShowing());
    Core::screen.popLayer();
    tooltip->Show();
    EXPECT_TRUE(tooltip->IsShowing());
}

} // namespace
