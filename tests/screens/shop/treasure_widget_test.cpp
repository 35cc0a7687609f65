// The treasure panel: its packs of coins from their file, the captions of
// their amounts, and the purchase reported from outside the game.
#include "screens/shop/treasure_widget.h"

#include "engine/render/render_device.h"
#include "tests/screens/screens_test_support.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Each test starts with the panel built but not yet initialised. SetUp registers the badge, three
// looks of seven pack pictures and the "Pack" text, and writes the options file before the widget
// exists. It leaves the Init message to the test, so a test can fill the override tables first.
class TreasureWidgetTest : public ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        pictures.Add("#FreeBadge", 30, 30);
        // Pictures 1 to 7 match the seven packs of the file, each 210 x 190, in the looks Normal,
        // Active and Press.
        for (int n = 1; n <= 7; ++n) {
            for (const char* look : { "Normal", "Active", "Press" }) {
                pictures.Add("#TreasureOption" + std::to_string(n) + look, 210, 190);
            }
        }
        // The title text is formatted in the "small" font, the one the title test later reads its
        // glyphs from.
        texts.AddFormatted("Pack", "Pack", "small");
        WriteWholeFile(TreasureWidget::kOptionsFile, kTreasureOptions);
        panel = std::make_unique<TreasureWidget>("Treasure", nullptr);
        // Starting at 50 makes each credit visible as a sum: 50 + 1000 for silver gives 1050, then
        // + 70 for the seventh pack gives 1120.
        Player().money = 50;
    }

    void Init() { panel->AcceptMessage(Message("Init")); }

    std::unique_ptr<TreasureWidget> panel;
};

// Only one comma is placed, before the last three digits: 1234567 gives "1234,567", not two
// groups, and amounts under 1000 get none.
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
    // A second Init must not read the file again, so the list stays at seven rather than fourteen.
    Init();
    const auto& options = panel->GetOptions();
    ASSERT_EQ(options.size(), 7u);
    EXPECT_EQ(options[0]->id, "gold");
    EXPECT_EQ(options[0]->button->GetName(), "TreasureOption_gold");
    // (105, 95) is half of each side of the 210 x 190 pack picture, while the pack itself lies at
    // (10, 20).
    EXPECT_EQ(options[0]->button->GetPosition(), Point(105, 95));
    // Only the gold pack names freeTex in the file, so silver has no badge.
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
    // The tables are static and shared by every test. Entries are set before Init, which applies
    // them, and put back to zero right after, since a zero entry is what leaves the file's value
    // in place for the other tests.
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
    // Pressing a pack's button alone buys nothing; only the HavePurchase message reported from
    // outside credits money, saves and calls the script.
    panel->AcceptMessage(Message("TreasureOption_silver", "press"));
    EXPECT_EQ(Player().money, 50);
    EXPECT_EQ(Saves(), 0);
    EXPECT_TRUE(script.calls.empty());

    panel->AcceptMessage(Message("HavePurchase", "silver"));
    EXPECT_EQ(Player().money, 1050);
    EXPECT_EQ(Saves(), 1);
    EXPECT_EQ(script.calls, guitest::Journal({ "call HavePurchaseTreasure" }));

    script.calls.clear();
    // The seventh pack lies past the six table entries, yet it is still credited with its file
    // amount of 70.
    panel->AcceptMessage(Message("HavePurchase", "seventh"));
    EXPECT_EQ(Player().money, 1120);
    EXPECT_EQ(script.calls, guitest::Journal({ "call HavePurchaseTreasure" }));
}

TEST_F(TreasureWidgetTest, APurchaseOfAPackNoOfferHasChangesNothing)
{
    Init();
    LogLines log;
    // An id that no pack has is only logged, by name.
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
    // The badge's corner is the pack's position plus (165, 64): gold at (10, 20) gives (175, 84).
    EXPECT_FLOAT_EQ(Corner(badges[0]).x, 10.0f + 165.0f);
    EXPECT_FLOAT_EQ(Corner(badges[0]).y, 20.0f + 64.0f);
}

// Each pack's title is centred on (105, 182) of the pack, and its "$" at
// 0.9 of its font's size centred across (105, 6), its baseline not moved.
TEST_F(TreasureWidgetTest, TheTitleAndTheDollarStandAtTheirPointsOfThePack)
{
    // Block fonts make every glyph a single draw, so each title and each "$" yields exactly one
    // corner to compare.
    const Platform::GfxTexture dollarFont = AddBlockFont("TreasureOption");
    const Platform::GfxTexture titleFont = AddBlockFont("small");
    Init();
    // Where the glyphs lie when printed so at the origin.
    TakeDraws();
    // Printing the same lines and "$" at the origin first gives the glyph offsets that the panel's
    // draws must add to each pack point.
    g_renderDevice.PrintLines(Point(0, 0), panel->GetOptions()[0]->title->GetLines(), 1, 2);
    ASSERT_NE(g_renderDevice.BindFont("TreasureOption"), nullptr);
    g_renderDevice.PrintString(0, 0, "$", 0.9f, 2, false);
    const std::vector<FPoint> titleAtOrigin = CornersOf(titleFont);
    const std::vector<FPoint> dollarAtOrigin = CornersOf(dollarFont);
    ASSERT_EQ(titleAtOrigin.size(), 1u);
    ASSERT_EQ(dollarAtOrigin.size(), 1u);
    // A block glyph is 10 wide with its spacing: at 0.9, 9 centred on x 0,
    // the block itself 0.9 in.
    EXPECT_FLOAT_EQ(dollarAtOrigin[0].x, -4.5f + 0.9f);

    TakeDraws();
    panel->Draw();
    const std::vector<FPoint> titles = CornersOf(titleFont);
    const std::vector<FPoint> dollars = CornersOf(dollarFont);
    // The two titled packs, then one "$" for each of the seven.
    ASSERT_EQ(titles.size(), 2u);
    ASSERT_EQ(dollars.size(), 7u);
    struct Case {
        size_t pack;
        FPoint position;
    } cases[] = { { 0, FPoint(10, 20) }, { 1, FPoint(250, 20) } };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(titles[c.pack].x, c.position.x + 105 + titleAtOrigin[0].x) << c.pack;
        EXPECT_FLOAT_EQ(titles[c.pack].y, c.position.y + 182 + titleAtOrigin[0].y) << c.pack;
        EXPECT_FLOAT_EQ(dollars[c.pack].x, c.position.x + 105 + dollarAtOrigin[0].x) << c.pack;
        EXPECT_FLOAT_EQ(dollars[c.pack].y, c.position.y + 6 + dollarAtOrigin[0].y) << c.pack;
    }
    // The seventh pack at (500, 300) has no title, so only its "$" is checked: x is 605 - 3.6 =
    // 601.4.
    EXPECT_FLOAT_EQ(dollars[6].x, 500 + 105 + dollarAtOrigin[0].x);
    EXPECT_FLOAT_EQ(dollars[6].y, 300 + 6 + dollarAtOrigin[0].y);
}

} // namespace
} // namespace screenstest
