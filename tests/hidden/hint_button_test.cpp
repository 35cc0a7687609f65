/*
 * Drives a hint button built from HintButtonPos 700 100 and HintFillTime 30 through its cycle of
 * waiting, becoming ready and glowing, and checks it through recorded sounds, posted messages and
 * fake-device draws. Time moves only through Update, so readiness, the fade and the glow follow
 * the sum of the steps given. StartReady leaves the state a bonus quest starts from: ready, drawn
 * once, and with the sample log emptied. Drawing tests clear the record before a single Draw, pick
 * draws by a picture's texture handle and check corners through the world transform.
 */
#include "hidden/hint_button.h"

#include "engine/render/render_device.h"
#include "gui/controls/hand_button.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/screen.h"
#include "gui/widget.h"

#include "tests/hidden/hidden_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using controlstest::Lines;
using controlstest::TakeMessages;

// The application's side of the screen with a mouse button that the test
// holds or lets go.
class HeldButtonLinks : public controlstest::RecordingScreenLinks {
public:
    // The test sets held to stand for a mouse button kept down while the pointer moves.
    bool IsButtonDown() const override { return held; }
    bool held = false;
};

// A button at (700, 100) that is ready 30 s after a hint; its ready picture
// is 60 x 50 in a 64 x 64 texture.
class HintButtonTest : public hiddentest::HiddenFixture {
protected:
    void SetUp() override
    {
        HiddenFixture::SetUp();
        // The plate is 200 x 60 and the four button states 60 x 50. The texture coordinates
        // checked below show them in 256 x 64 and 64 x 64 textures.
        pictures.Add("#hint_substr", 200, 60);
        for (const char* id :
            {"#ButtonHintISpy", "#ButtonHintISpyInactive", "#ButtonHintISpyActive", "#ButtonHintISpyPressed"}) {
            pictures.Add(id, 60, 50);
        }
        texts.AddString("HintReady", "Ready");
        texts.AddString("HintNotReady", "Wait");
        samples.Add("hint_complete");
        constants = hiddentest::MakeConstants({"HintButtonPos 700 100", "HintFillTime 30"});
        button = std::make_unique<HintButton>(&owner, *constants);
        // Normal blending as the starting state, so the flashing test can check that the button
        // leaves the device in it.
        g_renderDevice.SetBlendMode(kNormalBlending);
    }

    void TearDown() override
    {
        // The button is destroyed first, while the tooltip state and the base fixture it was built
        // on still exist.
        button.reset();
        TooltipHelper::ResetShared();
        HiddenFixture::TearDown();
    }

    // Ready at once, as a bonus quest starts it.
    void StartReady()
    {
        // Reset starts the wait and SetReady ends it quietly. The Draw and TakePlayed then leave
        // the sample log empty, so later checks see only sounds played after this point.
        button->Reset();
        button->SetReady();
        button->Draw();
        samples.TakePlayed();
    }

    std::vector<FakeGfxRecord::Draw> DrawnWith(const char* hashId)
    {
        // Clearing before the single Draw leaves only this frame's draws.
        record.draws.clear();
        button->Draw();
        return hiddentest::DrawsOf(record, HandleOf(hashId));
    }

    // The ready picture added over the button while it glows.
    std::vector<FakeGfxRecord::Draw> GlowDraws()
    {
        std::vector<FakeGfxRecord::Draw> added;
        for (const auto& draw : DrawnWith("#ButtonHintISpy")) {
            // The glow is the ready picture drawn again with a destination factor of One, which
            // sets it apart from the button's ordinary draw of the same texture.
            if (draw.destination == Platform::GfxBlendFactor::One) {
                added.push_back(draw);
            }
        }
        return added;
    }

    HeldButtonLinks links;
    Widget owner{"Level"};
    std::unique_ptr<ISpyConstants> constants;
    std::unique_ptr<HintButton> button;
};

TEST_F(HintButtonTest, AfterAHintTheButtonIsReadyAgainJustAfterTheFillTime)
{
    StartReady();
    EXPECT_TRUE(button->IsReady());
    // 28 of the 30 s is filling. The fading test shows the first 2 s after SetNotReady spent on a
    // fade, and readiness comes back only past 30 s in all.
    EXPECT_FLOAT_EQ(button->GetFillTime(), 28.0f);
    button->Update(5.0f);
    button->SetNotReady(false);
    EXPECT_FALSE(button->IsReady());
    EXPECT_EQ(button->GetTooltip().GetText().GetLineText(0), "Wait");

    // 29.9 s after SetNotReady is still short of 30; the next 0.2 s crosses it.
    button->Update(29.9f);
    EXPECT_FALSE(button->IsReady());
    EXPECT_EQ(samples.TakePlayed(), Lines{});
    button->Update(0.2f);
    EXPECT_TRUE(button->IsReady());
    EXPECT_TRUE(button->IsGlowing());
    EXPECT_EQ(samples.TakePlayed(), Lines{"hint_complete"});
    // Exactly one effect and one sound start as it becomes ready.
    EXPECT_EQ(button->GetEffects().GetCount(), 1u);
    EXPECT_EQ(button->GetTooltip().GetText().GetLineText(0), "Ready");
    // The glow lasts 2.1 s and the button stays ready without a sound.
    button->Update(1.8f);
    EXPECT_TRUE(button->IsGlowing());
    button->Update(0.2f);
    EXPECT_FALSE(button->IsGlowing());
    EXPECT_EQ(samples.TakePlayed(), Lines{});
}

TEST_F(HintButtonTest, AResetButtonIsReadyTwoSecondsLaterWithOneSoundAndOneEffect)
{
    button->Reset();
    EXPECT_FALSE(button->IsReady());
    EXPECT_EQ(button->GetTooltip().GetText().GetLineText(0), "Wait");
    // After Reset the wait is 2 s instead of the fill time: 1.9 falls short and 2.1 crosses.
    button->Update(1.9f);
    EXPECT_FALSE(button->IsReady());
    button->Update(0.2f);
    EXPECT_TRUE(button->IsReady());
    // Five more seconds of frames bring no second sound or effect.
    for (int frame = 0; frame < 10; ++frame) {
        button->Update(0.5f);
    }
    EXPECT_EQ(samples.TakePlayed(), Lines{"hint_complete"});
    EXPECT_EQ(button->GetEffects().GetCount(), 1u);
}

TEST_F(HintButtonTest, SetReadyMakesAWaitingButtonReadyQuietlyAndLeavesAReadyOneAlone)
{
    button->Reset();
    // SetReady right after Reset skips the wait without a sound, an effect or a glow.
    button->SetReady();
    EXPECT_TRUE(button->IsReady());
    EXPECT_FALSE(button->IsGlowing());
    EXPECT_EQ(button->GetTooltip().GetText().GetLineText(0), "Ready");
    button->Update(5.0f);
    // A second SetReady on a button that is already ready changes nothing.
    button->SetReady();
    button->Update(5.0f);
    EXPECT_TRUE(button->IsReady());
    EXPECT_FALSE(button->IsGlowing());
    EXPECT_EQ(samples.TakePlayed(), Lines{});
    EXPECT_EQ(button->GetEffects().GetCount(), 0u);
}

TEST_F(HintButtonTest, PressesReachTheButtonOnlyWhenItIsReady)
{
    StartReady();
    // The button is centred on (700, 100), so the pointer is over it here.
    button->MouseMove(Point(700, 100));
    EXPECT_TRUE(button->IsMouseOver());
    EXPECT_TRUE(button->MouseDown(Point(700, 100)));
    button->MouseUp(Point(700, 100));
    EXPECT_EQ(TakeMessages(), (Lines{"HintButton down", "HintButton press", "HintButton up"}));

    // Not ready, the press is refused and nothing is posted. Contains still answers by position:
    // 640 lies 60 left of the centre, outside the 60-wide picture that spans 670 to 730.
    button->SetNotReady(true);
    button->MouseMove(Point(700, 100));
    EXPECT_FALSE(button->MouseDown(Point(700, 100)));
    button->MouseUp(Point(700, 100));
    EXPECT_EQ(TakeMessages(), Lines{});
    EXPECT_TRUE(button->Contains(Point(700, 100)));
    EXPECT_FALSE(button->Contains(Point(640, 100)));
}

TEST_F(HintButtonTest, TheTooltipFollowsThePointerUnlessAButtonIsHeld)
{
    StartReady();
    button->MouseMove(Point(700, 100));
    EXPECT_TRUE(button->GetTooltip().IsShowing());
    // The tooltip anchors at the point the pointer moved to.
    EXPECT_EQ(button->GetTooltip().GetAnchor(), Point(700, 100));
    button->MouseMove(Point(500, 100));
    EXPECT_FALSE(button->GetTooltip().IsShowing());

    // While a button is held, moving neither opens nor closes the tooltip; it keeps the state it
    // had.
    links.held = true;
    button->MouseMove(Point(705, 100));
    EXPECT_FALSE(button->GetTooltip().IsShowing()) << "not opened while held";
    links.held = false;
    button->MouseMove(Point(705, 100));
    EXPECT_TRUE(button->GetTooltip().IsShowing());
    links.held = true;
    button->MouseMove(Point(500, 100));
    EXPECT_TRUE(button->GetTooltip().IsShowing()) << "not closed while held";
    // A press and a release hide it whatever the mouse.
    button->MouseDown(Point(500, 100));
    EXPECT_FALSE(button->GetTooltip().IsShowing());
}

TEST_F(HintButtonTest, AfterDisableMouseTheTooltipNeverOpensButPressesStillWork)
{
    StartReady();
    // Only hover is switched off. Since no MouseUp follows, the press posts just "down".
    button->DisableMouse();
    button->MouseMove(Point(700, 100));
    EXPECT_FALSE(button->GetTooltip().IsShowing());
    EXPECT_TRUE(button->MouseDown(Point(700, 100)));
    EXPECT_EQ(TakeMessages(), Lines{"HintButton down"});
}

TEST_F(HintButtonTest, ThePlateLiesUnderTheButtonWithItsWholeTexture)
{
    StartReady();
    const auto plate = DrawnWith("#hint_substr");
    ASSERT_EQ(plate.size(), 1u);
    // 200 x 60 in a 256 x 64 texture, at (700, 100) - (136, 29).
    EXPECT_EQ(hiddentest::WorldVertex(plate[0], 0), FPoint(564.0f, 71.0f));
    EXPECT_EQ(hiddentest::WorldVertex(plate[0], 3), FPoint(820.0f, 135.0f));
    EXPECT_FLOAT_EQ(plate[0].vertices[3].u, 0.99f);
    EXPECT_FLOAT_EQ(plate[0].vertices[3].v, 0.99f);
}

TEST_F(HintButtonTest, TheReadyPictureFadesOutThenFillsUpRowByRow)
{
    StartReady();
    button->SetNotReady(false);
    // The corner of the 60 x 50 picture centred at (700, 100).
    const FPoint corner(670.0f, 75.0f);

    // After SetNotReady the ready picture fades for 2 s, so 1 s in it is half faded.
    button->Update(1.0f);
    auto ready = DrawnWith("#ButtonHintISpy");
    ASSERT_EQ(ready.size(), 1u) << "half faded";
    // 255 x 0.5 truncated to 127.
    EXPECT_EQ(AlphaOf(ready[0]), 127);
    EXPECT_EQ(hiddentest::WorldVertex(ready[0], 0), corner);
    // While fading it is drawn whole: the corner plus the 64 x 64 texture gives (734, 139).
    EXPECT_EQ(hiddentest::WorldVertex(ready[0], 3), FPoint(734.0f, 139.0f));

    // 2 s of fading, then 51% of 28 s: 25.5 of 50 rows.
    button->Update(1.0f + 28.0f * 0.51f);
    ready = DrawnWith("#ButtonHintISpy");
    ASSERT_EQ(ready.size(), 2u);
    EXPECT_EQ(AlphaOf(ready[0]), 255);
    EXPECT_EQ(hiddentest::WorldVertex(ready[0], 0), corner);
    // 25 whole rows from the bottom: y 75 to 100, and v up to 25/64 of the texture.
    EXPECT_EQ(hiddentest::WorldVertex(ready[0], 3), FPoint(730.0f, 100.0f));
    EXPECT_FLOAT_EQ(ready[0].vertices[3].u, 60.0f / 64.0f);
    EXPECT_FLOAT_EQ(ready[0].vertices[3].v, 25.0f / 64.0f);
    // The row at the edge, half drawn.
    EXPECT_NEAR(AlphaOf(ready[1]), 127, 1);
    EXPECT_EQ(hiddentest::WorldVertex(ready[1], 0), FPoint(670.0f, 100.0f));
    EXPECT_EQ(hiddentest::WorldVertex(ready[1], 3), FPoint(730.0f, 101.0f));
    EXPECT_FLOAT_EQ(ready[1].vertices[0].v, 25.0f / 64.0f);
    EXPECT_FLOAT_EQ(ready[1].vertices[3].v, 26.0f / 64.0f);
}

TEST_F(HintButtonTest, ABecomingReadyButtonFlashesLargerAndAdded)
{
    button->Reset();
    button->Update(1.9f);
    button->Update(0.2f);
    ASSERT_TRUE(button->IsGlowing());
    // The glow clock holds the whole 0.2 s step, not the 0.1 s past the 2 s wait.
    EXPECT_FLOAT_EQ(button->GetGlowTime(), 0.2f);
    // At half the glow g = sin^2(pi / 2) = 1: full strength, 1.25 times.
    button->Update(0.85f);
    // 0.2 + 0.85 = 1.05 s, half of 2.1.
    const auto ready = GlowDraws();
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(AlphaOf(ready[0]), 255);
    EXPECT_NEAR(ready[0].world[0], 1.25f, 1e-4f);
    const FPoint centre = hiddentest::WorldPoint(ready[0], 0.0f, 0.0f);
    EXPECT_EQ(centre, FPoint(700.0f, 100.0f));
    // Scaled about the centre: the half sizes 30 and 25 times 1.25 put the corner at (662.5,
    // 68.75).
    EXPECT_EQ(hiddentest::WorldVertex(ready[0], 0), FPoint(700.0f - 30.0f * 1.25f, 100.0f - 25.0f * 1.25f));
    // Three quarters of the way g = sin^2(3 pi / 4) = 1/2.
    button->Update(2.1f / 4.0f);
    // 1.05 + 0.525 = 1.575 s, three quarters of 2.1; half strength gives alpha 127.
    EXPECT_EQ(AlphaOf(GlowDraws().at(0)), 127);
    // Past 2.1 s nothing is added any more.
    button->Update(1.0f);
    EXPECT_TRUE(GlowDraws().empty()) << "the glow is over";
    // Normal blending again for what follows.
    EXPECT_EQ(record.source, Platform::GfxBlendFactor::SrcAlpha);
    EXPECT_EQ(record.destination, Platform::GfxBlendFactor::InvSrcAlpha);
}

} // namespace
