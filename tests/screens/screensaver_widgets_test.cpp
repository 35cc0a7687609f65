// The screensaver's widgets: the thumbnails of the options screen, which
// the player switches and the game state asks, and the invisible widget
// that ends the screensaver and may switch its backgrounds.
#include "screens/screensaver_widgets.h"

#include "gui/message_manager.h"
#include "state/game_info.h"
#include "tests/screens/screens_test_support.h"
#include "tests/state/screensaver_fakes.h"

#include <gtest/gtest.h>

#include <string>

namespace screenstest {
namespace {

// Builds a country row named ZCountries at x 100, y 300, with pictures 297 by 40, for a player in
// the first campaign at stage 3.
class ImageListTest : public ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        pictures.Add("#SmallBackgrounds", 297, 40);
        pictures.Add("#SmallBackgroundsActive", 297, 40);
        pictures.Add("#Lock", 297, 40);
        BuildLayer("<ImageList name=\"ZCountries\"><position x=\"100\" y=\"300\"/></ImageList>");
        list = dynamic_cast<ImageList*>(TheLayer().getWidget("ZCountries"));
        ASSERT_NE(list, nullptr);
        // At cycle 1, stage 3, countries 0 to 2 count as reached and country 3 is the first locked
        // one, as the first test shows.
        Player().cycle = 1;
        Player().stage = 3;
    }

    // The cell's middle; the row's top edge lies 300 from the top of the
    // screen, so it stands from y 260 to 300.
    static Point Cell(int i) { return Point(100 + 43 * i + 20, 280); }
    // The answer's data is "1" for a switched-on country and "0" for one that is off.
    std::string State(int i) const { return list->QueryState(Message("GetBackgroundState", i)).getData(); }

    ImageList* list = nullptr;
};

// Cell 3 is locked, so its click is still taken but leaves it off. The row spans y 260 to 299,
// which means y 300 misses while y 260 hits, and x 99 lies left of the row.
TEST_F(ImageListTest, AClickSwitchesAReachedCountryAndIsTakenOnALockedOne)
{
    EXPECT_EQ(list->GetArea(), Rect(100, 260, 297, 40));
    EXPECT_TRUE(list->MouseDown(Cell(2)));
    EXPECT_EQ(State(2), "1");
    EXPECT_TRUE(list->MouseDown(Cell(2)));
    EXPECT_EQ(State(2), "0");
    EXPECT_TRUE(list->MouseDown(Cell(3)));
    EXPECT_EQ(State(3), "0");
    EXPECT_FALSE(list->MouseDown(Point(99, 280)));
    EXPECT_FALSE(list->MouseDown(Point(120, 300)));
    EXPECT_TRUE(list->MouseDown(Point(120, 260)));
    const Message answer = list->QueryState(Message("GetBackgroundState", 2));
    EXPECT_EQ(answer.getPublisher(), "ZCountries");
}

// Cell 6 has its middle at x 100 + 258 + 20 = 378.
TEST_F(ImageListTest, FromTheSecondCampaignEveryCountryIsReached)
{
    Player().cycle = 2;
    Player().stage = 0;
    EXPECT_EQ(list->UnlockedCount(), 7);
    EXPECT_TRUE(list->MouseDown(Cell(6)));
    EXPECT_EQ(State(6), "1");
}

TEST_F(ImageListTest, TheScriptsSetAnyCountryAndIndicesOutsideTheRowAreIgnored)
{
    // Unlike a click, a script's switch sets the glow fully at once and ignores the lock.
    list->AcceptMessage(Message("EnableBackground", 5));
    EXPECT_EQ(State(5), "1");
    EXPECT_FLOAT_EQ(list->GetGlow(5), 255.0f);
    // The row holds seven cells, 0 to 6, so 9, -1 and 7 change nothing; a query for 9 or under
    // another message name gets an answer with an empty publisher.
    list->AcceptMessage(Message("EnableBackground", 9));
    list->AcceptMessage(Message("DisableBackground", -1));
    list->AcceptMessage(Message("EnableBackground", 7));
    EXPECT_EQ(list->QueryState(Message("GetBackgroundState", 9)).getPublisher(), "");
    EXPECT_EQ(list->QueryState(Message("GetState", 1)).getPublisher(), "");
    list->AcceptMessage(Message("DisableBackground", 5));
    EXPECT_EQ(State(5), "0");
    EXPECT_FLOAT_EQ(list->GetGlow(5), 0.0f);
}

TEST_F(ImageListTest, TheGlowFollowsTheStateAtAFullChangeInAQuarterSecond)
{
    list->MouseDown(Cell(0));
    list->Update(0.125f);
    EXPECT_FLOAT_EQ(list->GetGlow(0), 128.0f);
    list->Update(0.2f);
    EXPECT_FLOAT_EQ(list->GetGlow(0), 255.0f);
    list->MouseDown(Cell(0));
    list->Update(0.0625f);
    EXPECT_FLOAT_EQ(list->GetGlow(0), 191.0f);
}

TEST_F(ImageListTest, AStoredStagePastTheLastUnlocksSevenAtMost)
{
    Player().stage = 8;
    EXPECT_EQ(list->UnlockedCount(), 7);
    TakeDraws();
    list->Draw();
    EXPECT_EQ(DrawsOfPicture("#SmallBackgroundsActive").size(), 7u);
    EXPECT_TRUE(DrawsOfPicture("#Lock").empty());
}

// Enabling country 1 by script leaves countries 0 to 2 reached, and the lock begins at 3 × 43 - 1
// = 128, covering the remaining 297 - 128 = 169.
TEST_F(ImageListTest, TheLockCoversTheRowFromTheFirstLockedCountry)
{
    list->AcceptMessage(Message("EnableBackground", 1));
    TakeDraws();
    list->Draw();
    const auto locks = DrawsOfPicture("#Lock");
    ASSERT_EQ(locks.size(), 1u);
    // Three reached: the lock starts at 3 x 43 - 1.
    EXPECT_FLOAT_EQ(Corner(locks[0]).x, 100.0f + 128.0f);
    EXPECT_FLOAT_EQ(Corner(locks[0]).y, 260.0f);
    EXPECT_FLOAT_EQ(Size(locks[0]).x, 297.0f - 128.0f);
    const auto lit = DrawsOfPicture("#SmallBackgroundsActive");
    ASSERT_EQ(lit.size(), 3u);
    const float xs[] = { 100.0f, 142.0f, 185.0f };
    // The first lit cell starts at the row's edge and is 2 narrower; the later ones start at 142
    // and 185, each 43 wide.
    const float widths[] = { 41.0f, 43.0f, 43.0f };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(Corner(lit[i]).x, xs[i]) << i;
        EXPECT_FLOAT_EQ(Size(lit[i]).x, widths[i]) << i;
    }
    // Country 0 is off, so its lit picture is drawn transparent, while country 1 was set by script
    // and is already at 255 without an Update.
    EXPECT_EQ(AlphaOf(lit[0]), 0);
    EXPECT_EQ(AlphaOf(lit[1]), 255);
}

class ScreensaverWidgetTest : public ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        widget = std::make_unique<Screensaver>("Screensaver", nullptr);
        // The timer is static and shared across widgets, so it is zeroed so that a value left by
        // another test cannot delay the first switch.
        Screensaver::s_switchTimer = 0.0f;
        m_linksBefore = gameInfo.screensaverLinks;
        // The recording links catch the switch requests that Switches counts.
        gameInfo.screensaverLinks = &links;
        m_optionsBefore = gameInfo.ssOptions;
        gameInfo.ssOptions.backgroundEnabled[0] = true;
        Player().cycle = 1;
        Player().stage = 1;
    }
    void TearDown() override
    {
        gameInfo.ssOptions = m_optionsBefore;
        gameInfo.screensaverLinks = m_linksBefore;
        ShopFixture::TearDown();
    }
    int Switches() const
    {
        // Counts the requests to run the next background on StageLayer_1.
        return static_cast<int>(std::count(links.journal.begin(), links.journal.end(), "put RunNextBackground StageLayer_1"));
    }

    std::unique_ptr<Screensaver> widget;
    state_test::RecordingScreensaverLinks links;

private:
    ScreensaverLinks* m_linksBefore = nullptr;
    ScreensaverOptions m_optionsBefore;
};

// The distance is x plus y moved, and only more than 16 counts as large: 20, 34, 30 and 44 are the
// first four large moves, so the fourth (44) posts ShutDown, and 39 later does the same, which
// makes five.
TEST_F(ScreensaverWidgetTest, TheFourthLargeMoveAndEveryLaterOneEndTheScreensaver)
{
    // The cursor rests at (0, 600) when the widget is made.
    const struct {
        Point to;
        controlstest::Lines posted;
    } moves[] = {
        { Point(10, 594), {} }, // 16 in all: not large
        { Point(30, 594), {} },
        { Point(30, 560), {} },
        { Point(30, 544), {} }, // 16 again
        { Point(60, 544), {} },
        { Point(60, 500), { "ShutDown " } },
        { Point(61, 500), {} },
        { Point(100, 500), { "ShutDown " } },
    };
    for (const auto& move : moves) {
        widget->MouseMove(move.to);
        EXPECT_EQ(controlstest::TakeMessages(), move.posted) << move.to.x << "," << move.to.y;
    }
    EXPECT_EQ(widget->GetBigMoves(), 5);
}

// A key ends the screensaver before Enable too, with any code including a negative one; a click
// returns true but posts nothing.
TEST_F(ScreensaverWidgetTest, EveryKeyEndsItEnabledOrNotAndClicksAreTakenAndIgnored)
{
    widget->AcceptMessage(Message("KeyPress", "-27"));
    widget->AcceptMessage(Message("Enable"));
    widget->AcceptMessage(Message("KeyPress", "117"));
    EXPECT_EQ(controlstest::TakeMessages(), controlstest::Lines({ "ShutDown ", "ShutDown " }));
    EXPECT_TRUE(widget->MouseDown(Point(400, 300)));
    EXPECT_TRUE(controlstest::TakeMessages().empty());
}

// Disabled, the widget never switches. Enabled, the first Update switches and draws a timer
// between 10 and 20 s; 9.9 s more stays under 10, while a further 11 s (20.9 in all) passes 20,
// and after Disable 30 s bring no switch.
TEST_F(ScreensaverWidgetTest, AnEnabledWidgetSwitchesAtOnceThenEveryTenToTwentySeconds)
{
    widget->Update(1.0f);
    EXPECT_EQ(Switches(), 0);
    widget->AcceptMessage(Message("Enable"));
    widget->Update(0.01f);
    EXPECT_EQ(Switches(), 1);
    EXPECT_GE(Screensaver::s_switchTimer, 10.0f);
    EXPECT_LT(Screensaver::s_switchTimer, 20.0f);
    for (int i = 0; i < 99; ++i) {
        widget->Update(0.1f);
    }
    EXPECT_EQ(Switches(), 1);
    for (int i = 0; i < 110; ++i) {
        widget->Update(0.1f);
    }
    EXPECT_EQ(Switches(), 2);
    widget->AcceptMessage(Message("Disable"));
    for (int i = 0; i < 300; ++i) {
        widget->Update(0.1f);
    }
    EXPECT_EQ(Switches(), 2);
}

} // namespace
} // namespace screenstest
