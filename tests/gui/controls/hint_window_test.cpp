// The tutorial hint window: its states and clicks over time, the tips a
// player has seen, its size and placement, and what it draws.
#include "gui/controls/hint_window.h"

#include "engine/render/render_device.h"
#include "state/game_info.h"
#include "tests/gui/controls/controls_test_support.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using controlstest::ControlsDrawFixture;
using controlstest::ControlsFixture;

const char kPlayer[] = "HintTester";

// A player of its own, and the tip "Tip": one line of the test font "small"
// 158 wide (thirty-one letters of 5 and a space of 3) and 20 high; "tap to
// continue" is one line 20 high. The window is 158 + 21 + 21 = 200 wide and
// 20 + 20 + 18 + (20 + 10) = 88 high.
template <class Base> class HintFixture : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        m_activeBefore = gameInfo.activePlayerName;
        gameInfo.profiles.erase(kPlayer);
        gameInfo.profiles.emplace(kPlayer, PlayerInfo(kPlayer));
        gameInfo.activePlayerName = kPlayer;
        gameInfo.ResetPlayerLookup();
        this->texts.AddFormatted("Tip", std::string(30, 'a') + " a", "small");
        this->texts.AddFormatted("Other", "abc", "small");
        this->texts.AddFormatted("TapToContinue", "abcdefgh", "small");
    }
    void TearDown() override
    {
        gameInfo.profiles.erase(kPlayer);
        gameInfo.activePlayerName = m_activeBefore;
        gameInfo.ResetPlayerLookup();
        Base::TearDown();
    }

private:
    std::string m_activeBefore;
};

using HintWindowTest = HintFixture<ControlsFixture>;
using HintWindowDrawTest = HintFixture<ControlsDrawFixture>;

TEST_F(HintWindowTest, TheWindowAppearsIsShownUntilClickedAndDisappears)
{
    HintWindow window;
    window.SetMinShownTime(0.2f);
    window.ShowText("Tip", false);
    window.SetTarget(FPoint(10.0f, 20.0f));
    window.AddSmallArrow(Point(30, 40));
    window.SetPosition(100.0f, 100.0f);
    struct Step {
        const char* what;
        bool click; // before the update
        float dt;
        bool taken;
        HintWindow::State state;
    } steps[] = {
        {"a click while appearing", true, 0.3f, false, HintWindow::Appearing},
        {"the half second ends", false, 0.25f, false, HintWindow::Shown},
        {"a click too early", true, 0.1f, false, HintWindow::Shown},
        {"the shortest time passes", false, 0.15f, false, HintWindow::Shown},
        {"the first click in time", true, 0.3f, true, HintWindow::Disappearing},
        {"a second click", true, 0.0f, false, HintWindow::Disappearing},
        {"the half second ends", false, 0.25f, false, HintWindow::Hidden},
    };
    for (const Step& s : steps) {
        if (s.click) {
            EXPECT_EQ(window.OnClick(Point()), s.taken) << s.what;
        }
        window.Update(s.dt);
        EXPECT_EQ(window.GetState(), s.state) << s.what;
    }
    // Hidden again: the arrows and the place are those of a reset.
    EXPECT_FALSE(window.IsArrowShown());
    EXPECT_TRUE(window.GetSmallArrows().empty());
    EXPECT_EQ(window.GetCentre(), FPoint(400.0f, 300.0f));

    // Hide closes the window whatever the time shown.
    window.ShowText("Tip", false);
    window.Hide();
    EXPECT_EQ(window.GetState(), HintWindow::Disappearing);
}

TEST_F(HintWindowTest, ATipSeenByThePlayerIsNotShownAgain)
{
    HintWindow window;
    // Unmarked, a tip shows as often as it is asked for.
    for (int i = 0; i < 2; ++i) {
        window.ShowText("Tip", false);
        EXPECT_EQ(window.GetState(), HintWindow::Appearing);
        window.Reset();
    }
    EXPECT_FALSE(window.IsSuppressed("Tip"));

    window.ShowText("Tip", true);
    EXPECT_EQ(window.GetState(), HintWindow::Appearing);
    EXPECT_TRUE(gameInfo.IsHintShow("Tip"));
    EXPECT_TRUE(window.IsSuppressed("Tip"));
    window.Reset();
    window.ShowText("Tip", true);
    EXPECT_TRUE(window.IsHidden());
    window.ShowText("Tip", false);
    EXPECT_TRUE(window.IsHidden());

    // Hints switched off suppress every tip; the window itself still shows
    // what it is asked to.
    EXPECT_FALSE(window.IsSuppressed("Other"));
    gameInfo.HintsEnabled() = false;
    EXPECT_TRUE(window.IsSuppressed("Other"));
}

TEST_F(HintWindowTest, ATipTheTextsLackIsLoggedAndNotMarkedSeen)
{
    LogLines log;
    HintWindow window;
    window.ShowText("Missing", true);
    EXPECT_TRUE(window.IsHidden());
    EXPECT_FALSE(gameInfo.IsHintShow("Missing"));
    EXPECT_EQ(log.Take(), std::vector<std::string>{"Hint window : no text \"Missing\" to show"});
    // Hiding a window that shows nothing leaves it hidden.
    window.Hide();
    EXPECT_TRUE(window.IsHidden());
}

TEST_F(HintWindowTest, TheWindowIsSizedByItsTextAndPlacedInsideA1024By768Area)
{
    HintWindow window;
    window.ShowText("Tip", false);
    ASSERT_EQ(window.GetWidth(), 200);
    ASSERT_EQ(window.GetHeight(), 88);
    struct Case {
        const char* what;
        void (HintWindow::*place)(float, float);
        FPoint at;
        FPoint centre;
    } cases[] = {
        {"inside the screen", &HintWindow::SetPosition, FPoint(300.0f, 200.0f), FPoint(300.0f, 200.0f)},
        {"past the screen, inside the area", &HintWindow::SetPosition, FPoint(1000.0f, 700.0f),
            FPoint(924.0f, 700.0f)},
        {"past the area", &HintWindow::SetPosition, FPoint(2000.0f, 800.0f), FPoint(924.0f, 724.0f)},
        {"below and left of it", &HintWindow::SetPosition, FPoint(-5.0f, 0.0f), FPoint(100.0f, 44.0f)},
        {"above a point", &HintWindow::PlaceAbove, FPoint(400.0f, 300.0f), FPoint(400.0f, 344.0f)},
        {"right of a point", &HintWindow::PlaceRightOf, FPoint(400.0f, 300.0f), FPoint(500.0f, 300.0f)},
        {"left of a point", &HintWindow::PlaceLeftOf, FPoint(400.0f, 300.0f), FPoint(300.0f, 300.0f)},
    };
    for (const Case& c : cases) {
        (window.*c.place)(c.at.x, c.at.y);
        EXPECT_EQ(window.GetCentre(), c.centre) << c.what;
    }
    window.SetPosition(300.0f, 200.0f);
    EXPECT_EQ(window.GetRight(), 400.0f);
}

TEST_F(HintWindowDrawTest, NothingIsDrawnWhileHiddenAndTheShadeLiesUnderTheFrame)
{
    pictures.Add("#HintWindow", 64, 64);
    pictures.Add("#HintWindowShade", 64, 64);
    HintWindow window;
    window.Draw(0.0f);
    EXPECT_TRUE(record.draws.empty());

    window.ShowText("Tip", false);
    window.Update(0.6f);
    window.SetPosition(300.0f, 200.0f);
    record.draws.clear();
    window.Draw(5.0f);
    // Nine pieces of the shade, black at three quarters, moved by (10, -10),
    // then nine of the frame, around the centre moved by the offset.
    ASSERT_GE(record.draws.size(), 18u);
    const FakeGfxRecord::Draw& shade = record.draws[0];
    EXPECT_EQ(shade.vertices.at(0).color, 0xbf000000u);
    EXPECT_EQ(shade.world[12], 315.0f);
    EXPECT_EQ(shade.world[13], 190.0f);
    const FakeGfxRecord::Draw& frame = record.draws[9];
    EXPECT_EQ(frame.vertices.at(0).color, 0xffffffffu);
    EXPECT_EQ(frame.world[12], 305.0f);
    EXPECT_EQ(frame.world[13], 200.0f);
}

} // namespace
