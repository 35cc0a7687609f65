// The coin store: its offers from their file, the press that asks and the
// purchase that pays, grants and sends the bought bonuses flying to the
// layer's bonus panel, and where an offer's parts are drawn.
#include "screens/shop/store_widget.h"

#include "effects/game_effect.h"
#include "effects/reward_movers.h"
#include "engine/render/render_device.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/message_manager.h"
#include "match3/bonus_panels.h"
#include "match3/store_prices.h"
#include "tests/screens/screens_test_support.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace screenstest {
namespace {

// Four offers: a large one of bombs and hourglasses, one at 5500, one that
// names a bonus no kind has between two real ones, and one of swaps.
const char kStoreOptions[] = R"(<options>
  <option type="big_1" title="Offer1" price="300" count="3">
    <position x="100" y="200"/>
    <items><item id="Bomb" x="10" y="20"/><item id="Time" x="30" y="20"/></items>
  </option>
  <option type="small" title="Offer2" price="5500" count="1">
    <position x="400" y="200"/>
    <items><item id="Flash"/></items>
  </option>
  <option title="Offer3" price="700" count="2">
    <position x="100" y="400"/>
    <items><item id="Bomb"/><item id="Gold"/><item id="Swaper" x="5" y="6"/></items>
  </option>
  <option type="big_2" title="Offer4" price="250" count="5">
    <position x="400" y="400"/>
    <items><item id="Swaper"/></items>
  </option>
</options>)";

// The fixture loads a layer holding the store beside a BonusPanel, gives the player 1000 coins,
// and saves the global price state so it can restore it in TearDown.
class StoreWidgetTest : public ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        // StoreMinPrice and storePriceTable are globals. They are saved, and the table is reset to
        // its default, so no test leaks prices into the next.
        m_minBefore = StoreMinPrice;
        m_pricesBefore = storePriceTable;
        storePriceTable = StorePriceTable();
        // The purchase plays this sample, as checked with TakePlayed.
        samples.Add("hint_ispy");
        pictures.Add("#StoreCoin", 20, 16);
        for (int n = 1; n <= 4; ++n) {
            for (const char* look : { "Normal", "Active", "Press" }) {
                // Every offer's three button looks are 150 x 120. The button is centred on half of
                // that, which gives (75, 60) in the Init test.
                pictures.Add("#StoreOption" + std::to_string(n) + look, 150, 120);
            }
            texts.AddFormatted("Offer" + std::to_string(n), "Offer", "small");
        }
        // Four panel counters start at zero. A bonus adds to them only when it lands.
        GUI::BonusPanel::counts.assign(4, 0);
        WriteWholeFile(StoreWidget::kOptionsFile, kStoreOptions);
        // The layer comes from a file so that the store's bonuses have a BonusPanel in the same
        // layer to fly to.
        WriteWholeFile("store.xml", "<Layers><Layer name=\"Store\"><Controls><Store name=\"Store\"/>"
                                    "<BonusPanel name=\"BonusPanel\"/></Controls></Layer></Layers>");
        Core::guiManager.LoadLayers("store.xml");
        Layer* layer = Core::guiManager.getLayer("Store");
        ASSERT_NE(layer, nullptr);
        store = dynamic_cast<StoreWidget*>(layer->getWidget("Store"));
        ASSERT_NE(store, nullptr);
        Player().money = 1000;
    }
    void TearDown() override
    {
        Core::guiManager.DeleteLayers();
        storePriceTable = m_pricesBefore;
        StoreMinPrice = m_minBefore;
        ShopFixture::TearDown();
    }

    void Init() { store->AcceptMessage(Message("Init")); }
    void Press(int n) { store->AcceptMessage(Message("StoreOption" + std::to_string(n), "press")); }
    void Buy() { store->AcceptMessage(Message("BuyBonus")); }
    // Each mover's progress starts below zero by its waiting time, so negating it gives the delay
    // in seconds.
    std::vector<float> Delays() const
    {
        std::vector<float> delays;
        for (const auto& effect : StoreBonusMoverList) {
            delays.push_back(-effect->progress);
        }
        return delays;
    }

    StoreWidget* store = nullptr;

private:
    int m_minBefore = 0;
    StorePriceTable m_pricesBefore;
};

// A second Init must not read the offers again, so there are still four. The lowest of 300, 5500,
// 700 and 250 is 250.
TEST_F(StoreWidgetTest, InitReadsTheOffersOnceAndTheLowestOfTheFirstFourPrices)
{
    Init();
    Init();
    const auto& options = store->GetOptions();
    ASSERT_EQ(options.size(), 4u);
    EXPECT_EQ(options[0]->type, "big_1");
    EXPECT_EQ(options[1]->price, 5500);
    EXPECT_EQ(options[2]->type, "");
    EXPECT_EQ(options[3]->count, 5);
    EXPECT_EQ(options[2]->position, Point(100, 400));
    ASSERT_EQ(options[2]->items.size(), 3u);
    EXPECT_EQ(options[2]->items[2].offset, Point(5, 6));
    // An item without x and y gets the offset (0, 0).
    EXPECT_EQ(options[1]->items[0].offset, Point(0, 0));
    EXPECT_EQ(options[3]->button->GetName(), "StoreOption4");
    // Centred on half the picture, relative to the offer.
    EXPECT_EQ(options[3]->button->GetPosition(), Point(75, 60));
    EXPECT_EQ(StoreMinPrice, 250);
}

// With storePricesLoaded set, the table's first four prices replace the file's. Their lowest, 400,
// becomes StoreMinPrice. 899 coins are one short of 900, so the press posts NoMoney, while exactly
// 900 buys and leaves 0.
TEST_F(StoreWidgetTest, ThePricesOfTheGameStateFileTakeThePlaceOfTheOffersOwn)
{
    storePriceTable.storePricesLoaded = true;
    const int prices[] = { 900, 400, 1200, 800, 1, 1, 1, 1, 1, 1 };
    std::copy(std::begin(prices), std::end(prices), storePriceTable.prices);
    Init();
    EXPECT_EQ(store->GetOptions()[0]->price, 900);
    EXPECT_EQ(store->GetOptions()[3]->price, 800);
    EXPECT_EQ(StoreMinPrice, 400);
    Player().money = 899;
    Press(1);
    // Posted messages come back as "publisher data" lines. "NoMoney " carries empty data.
    EXPECT_EQ(controlstest::TakeMessages(), controlstest::Lines({ "NoMoney " }));
    Player().money = 900;
    Press(1);
    Buy();
    EXPECT_EQ(Player().money, 0);
}

TEST_F(StoreWidgetTest, AnOfferOfANegativeOrMissingPriceOrCountIsShownButNotSold)
{
    // A price of 0 gives the offer away: the content's choice. A count of 0
    // sells nothing for its price, and a large one is granted up to the
    // largest count.
    struct Case {
        const char* price; // nullptr: none in the file
        const char* count; // nullptr: none in the file
        bool sold;
    } cases[] = {
        { "1", "1", true },
        { "0", "3", true },
        { "300", "0", true },
        { "300", "1001", true },
        { "300", "2147483647", true },
        { "-1", "3", false },
        { "-1000000", "3", false },
        { "-2147483648", "3", false },
        { "300", "-5", false },
        { nullptr, "3", false },
        { "300", nullptr, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.price != nullptr ? c.price : "(none)") + " " + (c.count != nullptr ? c.count : "(none)"));
        // This lambda builds ` name="value"`, or nothing when the value is null, so that case
        // leaves the attribute out of the file.
        const auto attribute = [](const char* name, const char* value) {
            return value != nullptr ? std::string(" ") + name + "=\"" + value + "\"" : std::string();
        };
        // The second offer at 700 sets the lowest price whenever the first is not sold.
        WriteWholeFile(StoreWidget::kOptionsFile,
            std::string("<options><option title=\"Offer1\"") + attribute("price", c.price) + attribute("count", c.count)
                + "><items><item id=\"Bomb\"/></items></option><option title=\"Offer2\" price=\"700\" "
                  "count=\"2\"><items><item id=\"Bomb\"/></items></option></options>");
        LogLines log;
        Init();
        const controlstest::Lines logged = log.Take();
        EXPECT_EQ(std::any_of(logged.begin(), logged.end(),
                      [](const std::string& line) { return line.find("it is not for sale") != std::string::npos; }),
            !c.sold)
            << ::testing::PrintToString(logged);
        // An offer not sold has no say in the lowest price.
        EXPECT_EQ(StoreMinPrice, c.sold ? std::min(std::atoi(c.price), 700) : 700);
        // Bomb's counter, index 1, is zeroed each case so a previous case's grant does not add up.
        gameInfo.setBonusQirCount(1, 0);
        Player().money = 5000;
        Press(1);
        EXPECT_EQ(controlstest::TakeMessages(), c.sold ? controlstest::Lines({ "ConfirmPurchase " }) : controlstest::Lines {});
        Buy();
        // A price of "0" takes nothing: 5000 - 0.
        EXPECT_EQ(Player().money, c.sold ? 5000 - std::atoi(c.price) : 5000);
        EXPECT_EQ(gameInfo.getBonusQirCount(1), c.sold ? std::atoi(c.count) : 0);
        // Leftover messages and flying bonuses are dropped so each case starts empty.
        controlstest::TakeMessages();
        StoreBonusMoverList.clear();
    }
}

TEST_F(StoreWidgetTest, ASavedPriceBelowZeroLeavesTheOffersOwn)
{
    storePriceTable.storePricesLoaded = true;
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
    const int prices[] = { -1, -1000000, -2147483647 - 1, 0, 1, 1, 1, 1, 1, 1 };
    std::copy(std::begin(prices), std::end(prices), storePriceTable.prices);
    LogLines log;
    Init();
    EXPECT_EQ(store->GetOptions()[0]->price, 300);
    EXPECT_EQ(store->GetOptions()[1]->price, 5500);
    EXPECT_EQ(store->GetOptions()[2]->price, 700);
    EXPECT_EQ(store->GetOptions()[3]->price, 0);
    // The fourth saved price, 0, is accepted, so the lowest price is 0.
    EXPECT_EQ(StoreMinPrice, 0);
    const controlstest::Lines logged = log.Take();
    // One line is logged for each of the three negative saved prices, and none for the 0.
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                  [](const std::string& line) { return line.find("is below 0; the offer keeps its own") != std::string::npos; }),
        3)
        << ::testing::PrintToString(logged);
    Player().money = 1000;
    Press(2);
    Buy();
    EXPECT_EQ(Player().money, 1000) << "5500 is more than the coins";
    // The saved price of 0 gives the fourth offer away, to a player without
    // a coin too.
    controlstest::TakeMessages();
    Player().money = 0;
    Press(4);
    EXPECT_EQ(controlstest::TakeMessages(), controlstest::Lines({ "ConfirmPurchase " }));
    Buy();
    EXPECT_EQ(Player().money, 0);
    // The fourth offer is five swaps, counted at index 2.
    EXPECT_EQ(gameInfo.getBonusQirCount(2), 5);
    StoreBonusMoverList.clear();
}

// Counters saturate: 2147483646 + 3 stops at 2147483647, in both the regular and the before-stage
// counters. The second purchase still costs 300, leaving 1000 - 300 - 300 = 400.
TEST_F(StoreWidgetTest, BoughtBonusesStopAtTheLargestCount)
{
    Init();
    gameInfo.setBonusQirCount(1, 2147483647 - 1);
    gameInfo.setBonusQirBeforeStageCount(1, 2147483647);
    Player().money = 1000;
    Press(1);
    Buy();
    EXPECT_EQ(gameInfo.getBonusQirCount(1), 2147483647);
    EXPECT_EQ(gameInfo.getBonusQirBeforeStageCount(1), 2147483647);
    Press(1);
    Buy();
    EXPECT_EQ(Player().money, 400);
    EXPECT_EQ(gameInfo.getBonusQirCount(1), 2147483647);
}

// Exactly the price is enough (300) and one less is not (299). A "down" state leaves the choice at
// offer 2. Numbers with no offer (9, 0, none) change nothing and post nothing.
TEST_F(StoreWidgetTest, APressAsksWhetherTheCoinsAreEnough)
{
    Init();
    struct Case {
        int coins;
        Message press;
        int selected; // after the press
        controlstest::Lines posted;
    } cases[] = {
        { 300, Message("StoreOption1", "press"), 0, { "ConfirmPurchase " } },
        { 299, Message("StoreOption1", "press"), 0, { "NoMoney " } },
        { 5500, Message("StoreOption2", "press"), 1, { "ConfirmPurchase " } },
        { 5500, Message("StoreOption3", "down"), 1, {} },
        { 700, Message("StoreOption3", "press"), 2, { "ConfirmPurchase " } },
        // Offers the store does not have leave the choice alone.
        { 5000, Message("StoreOption9", "press"), 2, {} },
        { 5000, Message("StoreOption0", "press"), 2, {} },
        { 5000, Message("StoreOption", "press"), 2, {} },
    };
    for (const Case& c : cases) {
        Player().money = c.coins;
        store->AcceptMessage(c.press);
        EXPECT_EQ(store->GetSelected(), c.selected) << c.press.getPublisher() << " " << c.press.getData();
        EXPECT_EQ(controlstest::TakeMessages(), c.posted) << c.press.getPublisher() << " " << c.coins;
    }
    // Pressing alone never saves.
    EXPECT_EQ(Saves(), 0);
}

// The first offer costs 300 and gives three bombs and three hourglasses.
TEST_F(StoreWidgetTest, BuyingPaysGrantsBothCountersAndSendsEachBonusFlying)
{
    Init();
    Player().money = 1000;
    Press(1);
    controlstest::TakeMessages();
    Buy();
    EXPECT_EQ(Player().money, 700);
    // Bomb counts at index 1 and Time at index 3. Both the regular and the before-stage counters
    // get 3.
    const int expected[] = { 0, 3, 0, 3 };
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(gameInfo.getBonusQirCount(k), expected[k]) << k;
        EXPECT_EQ(gameInfo.getBonusQirBeforeStageCount(k), expected[k]) << k;
    }
    ASSERT_EQ(StoreBonusMoverList.size(), 2u);
    const auto* bomb = dynamic_cast<const BonusStoreMover*>(StoreBonusMoverList[0].get());
    const auto* time = dynamic_cast<const BonusStoreMover*>(StoreBonusMoverList[1].get());
    ASSERT_NE(bomb, nullptr);
    ASSERT_NE(time, nullptr);
    // Movers wait in item order: bomb 0.5 s, hourglass 0.7 s, 0.2 s apart.
    EXPECT_FLOAT_EQ(-bomb->progress, 0.5f);
    EXPECT_FLOAT_EQ(-time->progress, 0.7f);
    EXPECT_EQ(bomb->count, 3);
    // From the offer's corner plus the item's offset to the kind's slot.
    EXPECT_EQ(bomb->start, glm::vec3(110.0f, 220.0f, 0.0f));
    // Bomb's slot on the panel is (238, 24), the hourglass's (426, 27).
    EXPECT_EQ(bomb->end, glm::vec3(238.0f, 24.0f, 0.0f));
    EXPECT_EQ(time->start, glm::vec3(130.0f, 220.0f, 0.0f));
    EXPECT_EQ(time->end, glm::vec3(426.0f, 27.0f, 0.0f));
    EXPECT_EQ(samples.TakePlayed(), controlstest::Lines({ "hint_ispy" }));
    EXPECT_EQ(Saves(), 1);
    // The press's ConfirmPurchase was already taken, and the purchase itself posts nothing.
    EXPECT_TRUE(controlstest::TakeMessages().empty());

    // The panel counts each bonus as it lands: the first 1.875 s after the
    // purchase, the second a quarter of a second later.
    std::vector<float> landings;
    std::vector<int> counts = GUI::BonusPanel::counts;
    // 1/64 is exact in a float, so frame * dt has no rounding. 256 frames cap the wait at 4 s.
    const float dt = 1.0f / 64.0f;
    // The loop stops early once every mover has landed and left the list.
    for (int frame = 1; frame <= 256 && !StoreBonusMoverList.empty(); ++frame) {
        store->Update(dt);
        // A landing shows up as a change in the panel's counts.
        if (GUI::BonusPanel::counts != counts) {
            landings.push_back(frame * dt);
            counts = GUI::BonusPanel::counts;
        }
    }
    ASSERT_EQ(landings.size(), 2u);
    EXPECT_NEAR(landings[0], 1.875f, dt);
    EXPECT_NEAR(landings[1], 2.125f, dt);
    EXPECT_EQ(GUI::BonusPanel::counts, std::vector<int>({ 0, 3, 0, 3 }));
    // The purchase leaves the game in the store's screen mode.
    EXPECT_EQ(gameInfo.screenMode, ScreenModeStore);
}

// The third offer (700, count 2) holds Bomb, Gold and Swaper. Gold has no kind, so it grants
// nothing, yet it still takes the 0.7 s slot. That leaves the delays at 0.5 and 0.9.
TEST_F(StoreWidgetTest, AnUnknownBonusGrantsNothingButTakesItsTurnInTheDelays)
{
    Init();
    Press(3);
    Buy();
    EXPECT_EQ(Player().money, 300);
    EXPECT_EQ(gameInfo.getBonusQirCount(1), 2);
    EXPECT_EQ(gameInfo.getBonusQirCount(2), 2);
    EXPECT_EQ(Delays(), std::vector<float>({ 0.5f, 0.9f }));
}

// 400 coins buy once and leave 100. A second Buy without a new press reuses the choice, finds 100
// < 300, and posts NoMoney. It plays no sample, saves nothing and adds no mover.
TEST_F(StoreWidgetTest, ASecondPurchaseWithoutTheCoinsBuysNothing)
{
    Init();
    Player().money = 400;
    Press(1);
    Buy();
    controlstest::TakeMessages();
    samples.TakePlayed();
    Buy();
    EXPECT_EQ(Player().money, 100);
    EXPECT_EQ(gameInfo.getBonusQirCount(1), 3);
    EXPECT_EQ(StoreBonusMoverList.size(), 2u);
    EXPECT_EQ(controlstest::TakeMessages(), controlstest::Lines({ "NoMoney " }));
    EXPECT_TRUE(samples.TakePlayed().empty());
    EXPECT_EQ(Saves(), 1);
}

// With nothing selected, Buy takes no coins, sends nothing flying and saves nothing.
TEST_F(StoreWidgetTest, APurchaseBeforeAnyPressBuysNothing)
{
    Init();
    Buy();
    EXPECT_EQ(Player().money, 1000);
    EXPECT_TRUE(StoreBonusMoverList.empty());
    EXPECT_EQ(Saves(), 0);
}

// The five swaps are still flying after 0.5 s. Reset drops them: the counter keeps its 5, but the
// panel never counts them over 10 s of updates.
TEST_F(StoreWidgetTest, ResetTakesTheFlyingBonusesAwayAndTheCountersKeepThem)
{
    Init();
    Press(4);
    Buy();
    store->Update(0.5f);
    ASSERT_EQ(StoreBonusMoverList.size(), 1u);
    store->AcceptMessage(Message("Reset"));
    EXPECT_TRUE(StoreBonusMoverList.empty());
    EXPECT_EQ(gameInfo.getBonusQirCount(2), 5);
    for (int i = 0; i < 200; ++i) {
        store->Update(0.05f);
    }
    EXPECT_EQ(GUI::BonusPanel::counts, std::vector<int>({ 0, 0, 0, 0 }));
}

TEST_F(StoreWidgetTest, PressesAndReleasesReachTheButtonsRelativeToTheirOffers)
{
    Init();
    store->Draw();
    // Anything posted while Init and Draw ran is dropped, so only the click's messages remain.
    Core::MessageManager.Clear();
    // Offer 3 lies at (100, 400), its picture 150 x 120 from there.
    EXPECT_FALSE(store->MouseDown(Point(90, 450)));
    store->MouseMove(Point(120, 450));
    EXPECT_TRUE(store->MouseDown(Point(120, 450)));
    store->MouseUp(Point(120, 450));
    const controlstest::Lines posted = controlstest::TakeMessages();
    EXPECT_NE(std::find(posted.begin(), posted.end(), "StoreOption3 press"), posted.end());
}

TEST_F(StoreWidgetTest, TheCoinAndThePriceFormOneGroupCentredOnTheLayoutsPricePoint)
{
    // A block font gives each price character a fixed width, so "300" measures 30.
    AddBlockFont("CountryName");
    Init();
    TakeDraws();
    store->Draw();
    const auto coins = DrawsOfPicture("#StoreCoin");
    // The four coins are drawn in offer order, matching the cases below.
    ASSERT_EQ(coins.size(), 4u);
    // Price "300" is 30 wide, 18 at the price's scale: half the group is
    // (20 + 18 + 4) / 2 = 21. The large layout's price point is (164, 24),
    // the small one's (75, 27); "5500" is 40 wide: (20 + 24 + 4) / 2 = 24.
    struct Case {
        // Each y subtracts 8, half of the coin's 16-point height.
        FPoint corner;
    } cases[] = {
        { FPoint(100 + 164 - 21, 200 + 24 - 8) },
        { FPoint(400 + 75 - 24, 200 + 27 - 8) },
        { FPoint(100 + 75 - 21, 400 + 27 - 8) },
        { FPoint(400 + 164 - 21, 400 + 24 - 8) },
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(Corner(coins[i]).x, cases[i].corner.x) << i;
        EXPECT_FLOAT_EQ(Corner(coins[i]).y, cases[i].corner.y) << i;
    }
}

// Each title is centred on its layout's title point two points lower: the
// large layout's (170, 97), the small one's (75, 114), and 18 points further
// right for the offer at 5500.
TEST_F(StoreWidgetTest, TheTitleStandsOnItsLayoutsPointAndFurtherRightAt5500)
{
    AddBlockFont("CountryName");
    // The handle of the titles' font picks their glyph draws out of all the others.
    const Platform::GfxTexture titleFont = AddBlockFont("small");
    Init();
    // Where the title's glyphs lie when it is centred on the origin.
    TakeDraws();
    // The first title, printed at the origin, gives the offset of its glyph from the point it is
    // centred on.
    g_renderDevice.PrintLines(Point(0, 0), store->GetOptions()[0]->title->GetLines(), 1, 2);
    const std::vector<FPoint> atOrigin = CornersOf(titleFont);
    ASSERT_EQ(atOrigin.size(), 1u);

    TakeDraws();
    store->Draw();
    const std::vector<FPoint> titles = CornersOf(titleFont);
    ASSERT_EQ(titles.size(), 4u);
    const FPoint points[] = {
        FPoint(100 + 170, 200 + 97 - 2), // "big_1"
        FPoint(400 + 75 + 18, 200 + 114 - 2), // small, at 5500
        FPoint(100 + 75, 400 + 114 - 2), // no type: small
        FPoint(400 + 170, 400 + 97 - 2), // "big_2"
    };
    for (size_t i = 0; i < 4; ++i) {
        // Each drawn title lies at its expected point plus that offset.
        EXPECT_FLOAT_EQ(titles[i].x, points[i].x + atOrigin[0].x) << i;
        EXPECT_FLOAT_EQ(titles[i].y, points[i].y + atOrigin[0].y) << i;
    }
}

} // namespace
} // namespace screenstest
