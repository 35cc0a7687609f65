// The treasure panel: its packs of coins from their file, the captions of
// their amounts, and the purchase reported from outside the game.
#include "screens/shop/treasure_widget.h"

#include "tests/screens/screens_test_support.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace screenstest {
namespace {

// Seven packs: the override tables cover the first six.
const char kTreasureOptions[] = R"(<options>
  <option id="gold" title="Pack" price="1.99" amount="100" freeTex="#FreeBadge"><position x="10" y="20"/></option>
  <option id="silver" title="Pack" price="4.99" amount="1000"><position x="250" y="20"/></option>
  <option id="c" amount="3"><position x="0" y="0"/></option>
  <option id="d" amount="4"><position x="0" y="0"/></option>
  <option id="e" amount="5"><position x="0" y="0"/></option>
  <option id="f" amount="6"><position x="0" y="0"/></option>
  <option id="seventh" amount="70"><position x="500" y="300"/></option>
</options>)";

class TreasureWidgetTest : public ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        pictures.Add("#FreeBadge", 30, 30);
        for (int n = 1; n <= 7; ++n) {
            for (const char* look : { "Normal", "Active", "Press" }) {
                pictures.Add("#TreasureOption" + std::to_string(n) + look, 210, 190);
            }
        }
        texts.AddFormatted("Pack", "Pack", "small");
        WriteWholeFile(TreasureWidget::kOptionsFile, kTreasureOptions);
        panel = std::make_unique<TreasureWidget>("Treasure", nullptr);
        Player().money = 50;
    }

    void Init() { panel->AcceptMessage(Message("Init")); }

    std::unique_ptr<TreasureWidget> panel;
};

TEST(TreasureCaptionTest, OneCommaGoesBeforeTheLastThreeDigits)
{
    struct Case {
        int amount;
        const char* caption;
    } cases[] = {
        { 0, "0" },
        { 100, "100" },
        { 1000, "1,000" },
        { 10000, "10,000" },
        { 1234567, "1234,567" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TreasureWidget::Caption(c.amount), c.caption) << c.amount;
    }
}

TEST_F(TreasureWidgetTest, InitReadsThePacksOnceAndEmptyTablesKeepTheFilesValues)
{
    Init();
    Init();
    const auto& options = panel->GetOptions();
    ASSERT_EQ(options.size(), 7u);
    EXPECT_EQ(options[0]->id, "gold");
    EXPECT_EQ(options[0]->button->GetName(), "TreasureOption_gold");
    EXPECT_EQ(options[0]->button->GetPosition(), Point(105, 95));
    EXPECT_EQ(options[0]->freeBadge, pictures.Get("#FreeBadge"));
    EXPECT_EQ(options[1]->freeBadge, nullptr);
    EXPECT_EQ(options[1]->position, Point(250, 20));
    // Nothing has set the override tables: every pack keeps its file's
    // amount and price, and its caption shows the amount.
    const int amounts[] = { 100, 1000, 3, 4, 5, 6, 70 };
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(options[i]->amount, amounts[i]) << i;
    }
    EXPECT_FLOAT_EQ(options[0]->price, 1.99f);
    EXPECT_FLOAT_EQ(options[1]->price, 4.99f);
}

TEST_F(TreasureWidgetTest, ASetEntryOfTheTablesReplacesTheFilesValueOfItsPackOnly)
{
    TreasureWidget::s_amounts[1] = 2500;
    TreasureWidget::s_prices[0] = 0.99f;
    Init();
    TreasureWidget::s_amounts[1] = 0;
    TreasureWidget::s_prices[0] = 0.0f;
    const auto& options = panel->GetOptions();
    ASSERT_EQ(options.size(), 7u);
    EXPECT_EQ(options[0]->amount, 100);
    EXPECT_FLOAT_EQ(options[0]->price, 0.99f);
    EXPECT_EQ(options[1]->amount, 2500);
    EXPECT_FLOAT_EQ(options[1]->price, 4.99f);
}

TEST_F(TreasureWidgetTest, APurchaseCreditsItsPackSavesOnceAndTellsTheScripts)
{
    Init();
    panel->AcceptMessage(Message("TreasureOption_silver", "press"));
    EXPECT_EQ(Player().money, 50);
    EXPECT_EQ(Saves(), 0);
    EXPECT_TRUE(script.calls.empty());

    panel->AcceptMessage(Message("HavePurchase", "silver"));
    EXPECT_EQ(Player().money, 1050);
    EXPECT_EQ(Saves(), 1);
    EXPECT_EQ(script.calls, guitest::Journal({ "call HavePurchaseTreasure" }));

    script.calls.clear();
    panel->AcceptMessage(Message("HavePurchase", "seventh"));
    EXPECT_EQ(Player().money, 1120);
    EXPECT_EQ(script.calls, guitest::Journal({ "call HavePurchaseTreasure" }));
}

TEST_F(TreasureWidgetTest, APurchaseOfAPackNoOfferHasChangesNothing)
{
    Init();
    LogLines log;
    panel->AcceptMessage(Message("HavePurchase", "platinum"));
    EXPECT_EQ(Player().money, 50);
    EXPECT_EQ(Saves(), 0);
    EXPECT_TRUE(script.calls.empty());
    EXPECT_TRUE(log.Holds("platinum"));
}

TEST_F(TreasureWidgetTest, TheBadgeLiesAtItsCornerOfThePack)
{
    Init();
    TakeDraws();
    panel->Draw();
    const auto badges = DrawsOfPicture("#FreeBadge");
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_FLOAT_EQ(Corner(badges[0]).x, 10.0f + 165.0f);
    EXPECT_FLOAT_EQ(Corner(badges[0]).y, 20.0f + 64.0f);
}

} // namespace
} // namespace screenstest
