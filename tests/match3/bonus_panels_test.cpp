// The bonus panel and the coins panel on the recording device: what they
// draw, where, and in which order, the messages they take and the presses
// they post.
#include "match3/bonus_panels.h"

#include "effects/game_effect.h"
#include "game/factory_types.h"
#include "gui/factories.h"
#include "gui/message.h"
#include "gui/message_manager.h"
#include "state/game_info.h"
#include "tests/gui/controls/controls_test_support.h"
#include "tests/match3/display_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <memory>
#include <string>
#include <vector>

namespace displaytest {
namespace {

using controlstest::Lines;
using controlstest::TakeMessages;

class StockPanelsTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        // counts is static and shared by every BonusPanel, so each test starts from four zero
        // counters instead of whatever the test before it left.
        GUI::BonusPanel::counts.assign(4, 0);
        // Drops any messages still queued from earlier tests, so each TakeMessages check sees only
        // the posts made by this test.
        TakeMessages();
    }
    void TearDown() override
    {
        TakeMessages();
        // Money lives in the shared gameInfo, so it goes back to zero before the next test builds
        // a coins panel.
        gameInfo.setMoney(0);
        DisplayTest::TearDown();
    }

    // Delivers an "UpdateCounter" straight to the panel; num is added to the counter at index
    // bonus, so a negative num lowers it.
    static void Post(GUI::BonusPanel& panel, int bonus, int num)
    {
        Message message("UpdateCounter");
        message.getVariables().setInt("bonus", bonus);
        message.getVariables().setInt("num", num);
        panel.AcceptMessage(message);
    }
};

// A store effect that notes how many draws came before its own.
class DrawOrderProbe : public GameEffect {
public:
    // Both references are kept, so the record and the counter must outlive the probe while it sits
    // in StoreBonusMoverList.
    DrawOrderProbe(const FakeGfxRecord& record, size_t& drawsBefore)
        : GameEffect("Probe", 1.0f), m_record(record), m_drawsBefore(drawsBefore)
    {
    }
    void Update(float) override {}
    bool IsFinished() override { return false; }
    // Stores the size of the draw record at the moment the probe itself is drawn.
    void Draw() override { m_drawsBefore = m_record.draws.size(); }

private:
    const FakeGfxRecord& m_record;
    size_t& m_drawsBefore;
};

TEST_F(StockPanelsTest, BonusCountersDrawInTheirOrderAndPlacesThenTheStoreMovers)
{
    LoadContent();
    GUI::BonusPanel panel("BonusPanel", nullptr);
    // Flash 1, Bomb 2, Swaper 0 (not drawn), Time 12 (shrunk).
    GUI::BonusPanel::counts = { 1, 2, 0, 12 };
    size_t drawsBeforeMover = 0;
    // The probe joins the store movers that the panel draws along with its counters.
    StoreBonusMoverList.push_back(std::make_unique<DrawOrderProbe>(record, drawsBeforeMover));
    // Clears the draws made while loading, so the next TakeDraws holds only what panel.Draw
    // produced.
    TakeDraws();
    panel.Draw();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    // Six draws are a text and an icon for each of the three counters above zero; the Swaper's
    // count of 0 draws neither.
    ASSERT_EQ(draws.size(), 6u);
    EXPECT_EQ(drawsBeforeMover, record.draws.size());

    // The rows are in draw order: bomb, lightning, then hourglass.
    struct Expected {
        const char* icon;
        float textCentre;
        int glyphs;
        float textScale;
        Point iconCentre;
        float iconScale;
        int quadWidth; // the icon's texture size
        int quadHeight;
    } expected[] = {
        { "BombSmallIcon", 270.0f, 2, 1.0f, Point(241, 32), 0.72f, 32, 32 },
        { "LightningSmallIcon", 365.0f, 2, 1.0f, Point(341, 33), 0.72f, 32, 32 },
        // "x12" is 30 wide: shrunk to 20.
        { "HourglassSmallIcon", 460.0f, 3, 20.0f / 30.0f, Point(437, 33), 0.72f, 32, 64 },
    };
    const Platform::GfxTexture font = FontHandle();
    for (size_t i = 0; i < 3; ++i) {
        const Expected& e = expected[i];
        // Each drawn counter gives two draws in a row, its text first and then its icon, so
        // counter i owns draws 2i and 2i+1.
        const FakeGfxRecord::Draw& text = draws[2 * i];
        const FakeGfxRecord::Draw& icon = draws[2 * i + 1];
        SCOPED_TRACE(e.icon);
        EXPECT_EQ(text.texture, font);
        EXPECT_EQ(GlyphsOf(text), e.glyphs);
        EXPECT_NEAR(ScaleOf(text), e.textScale, 1e-4f);
        // Centred: the text's left edge lies half its scaled width left of
        // the centre.
        EXPECT_NEAR(MoveX(text), e.textCentre - kGlyphAdvance * e.glyphs * e.textScale / 2.0f, 1.0f);
        EXPECT_EQ(icon.texture, PictureHandle(e.icon));
        EXPECT_FLOAT_EQ(MoveX(icon), static_cast<float>(e.iconCentre.x));
        EXPECT_FLOAT_EQ(MoveY(icon), static_cast<float>(e.iconCentre.y));
        EXPECT_NEAR(ScaleOf(icon), e.iconScale, 1e-5f);
        // The icon quad is centred on its move point, so its lower corner sits at minus half the
        // texture size; the 32 by 64 hourglass spans -16 to 16 by -32 to 32.
        EXPECT_FLOAT_EQ(MinX(icon), -e.quadWidth / 2.0f);
        EXPECT_FLOAT_EQ(MinY(icon), -e.quadHeight / 2.0f);
    }
}

// The panel keeps its counters' texts between frames: each draw must still
// show the count of that moment, however it changed.
TEST_F(StockPanelsTest, ACounterShowsItsCountOfTheMomentAfterEveryKindOfChange)
{
    LoadContent();
    GUI::BonusPanel panel("BonusPanel", nullptr);
    struct Step {
        const char* change;
        int bomb; // the count set, or -1 for one more by "UpdateCounter"
        int glyphs; // of the bomb's text; 0 when nothing is drawn
    } steps[] = {
        { "first count", 9, 2 },
        { "one more by message", -1, 3 },
        { "set directly", 7, 2 },
        { "none left", 0, 0 },
        { "back to the earlier count", 7, 2 },
        { "a wider count", 125, 4 },
    };
    // Each step changes only the bomb counter, either through the message path or by writing the
    // static vector, and then draws once.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        if (step.bomb < 0) {
            // Adds one through AcceptMessage: after the first step's 9, the text grows from two
            // glyphs to three.
            Post(panel, BonusBomb, 1);
        } else {
            GUI::BonusPanel::counts[BonusBomb] = step.bomb;
        }
        TakeDraws();
        panel.Draw();
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        // A bomb count of zero draws neither text nor icon, so draws is empty.
        if (step.glyphs == 0) {
            EXPECT_TRUE(draws.empty());
            continue;
        }
        ASSERT_EQ(draws.size(), 2u) << "the bomb's text and icon";
        EXPECT_EQ(GlyphsOf(draws[0]), step.glyphs);
    }
}

TEST_F(StockPanelsTest, MissingIconsAndFontAreSkippedWhereTheyWouldBeDrawn)
{
    // Content is loaded without the counter font and the swap icon.
    LoadContent({ kCounterFont, "SwapSmallIcon" });
    GUI::BonusPanel panel("BonusPanel", nullptr);
    // Building the panel leaves exactly one log line for what it could not load.
    EXPECT_EQ(log.Take().size(), 1u);
    EXPECT_EQ(panel.swapIcon, nullptr);
    // Counters 2 and 3 are above zero, but with no font and no swap icon only the hourglass icon
    // can be drawn.
    GUI::BonusPanel::counts = { 0, 0, 3, 1 };
    TakeDraws();
    panel.Draw();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    // Only the hourglass: no texts, no swap icon.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, PictureHandle("HourglassSmallIcon"));

    GUI::CoinsPanel coins("CoinsPanel", nullptr);
    // The coins panel needs the same missing font, so even 50 coins draw nothing.
    gameInfo.setMoney(50);
    coins.Draw();
    EXPECT_TRUE(TakeDraws().empty());
}

TEST_F(StockPanelsTest, BonusCountersFollowTheirMessagesAndSurviveANewPanel)
{
    for (int i = 0; i < 4; ++i) {
        gameInfo.setBonusQirBeforeStageCount(i, 10 + i);
        gameInfo.setBonusQirCount(i, 20 + i);
    }
    // A one-element counts vector; the constructor below grows it to four.
    GUI::BonusPanel::counts = { 7 };
    GUI::BonusPanel panel("BonusPanel", nullptr);
    // Drops the log lines from icons that were never loaded in this test.
    log.Take(); // no icons in this test
    // Resized to four, keeping what was there.
    EXPECT_EQ(GUI::BonusPanel::counts, (std::vector<int> { 7, 0, 0, 0 }));

    // "Init" copies the before-stage stocks, 10 to 13, and "InitFromMatch3" copies the other
    // stocks, 20 to 23; "Start" leaves the counters alone.
    panel.AcceptMessage(Message("Init"));
    EXPECT_EQ(GUI::BonusPanel::counts, (std::vector<int> { 10, 11, 12, 13 }));
    panel.AcceptMessage(Message("InitFromMatch3"));
    EXPECT_EQ(GUI::BonusPanel::counts, (std::vector<int> { 20, 21, 22, 23 }));
    panel.AcceptMessage(Message("Start"));
    EXPECT_EQ(GUI::BonusPanel::counts, (std::vector<int> { 20, 21, 22, 23 }));

    // 22 + 3 gives 25 at index 2, and 20 - 25 gives -5 at index 0: counters are not held at zero.
    Post(panel, 2, 3);
    Post(panel, 0, -25);
    EXPECT_EQ(GUI::BonusPanel::counts, (std::vector<int> { -5, 21, 25, 23 }));
    EXPECT_TRUE(log.Take().empty());
    // A bonus no counter shows is logged and changes nothing.
    Post(panel, 7, 1);
    // Index -1 is refused and logged in the same way as 7.
    Post(panel, -1, 1);
    EXPECT_EQ(GUI::BonusPanel::counts, (std::vector<int> { -5, 21, 25, 23 }));
    EXPECT_EQ(log.Take().size(), 2u);

    // Since counts is static, a new panel keeps the counters as they were; the loop below resets
    // the stocks for later tests.
    GUI::BonusPanel again("BonusPanel", nullptr);
    EXPECT_EQ(GUI::BonusPanel::counts, (std::vector<int> { -5, 21, 25, 23 }));
    for (int i = 0; i < 4; ++i) {
        gameInfo.setBonusQirBeforeStageCount(i, 0);
        gameInfo.setBonusQirCount(i, 0);
    }
}

TEST_F(StockPanelsTest, BonusPanelPostsAPressInsideAnySlotEdgesIncluded)
{
    GUI::BonusPanel panel("BonusPanel", nullptr);
    // Counts of 0 draw nothing but still take presses.
    struct Case {
        Point p;
        bool taken;
    } cases[] = {
        { Point(216, 10), true }, { Point(256, 50), true }, { Point(215, 30), false }, { Point(257, 30), false },
        { Point(313, 30), true }, { Point(300, 30), false }, { Point(448, 50), true }, { Point(546, 10), true },
        { Point(530, 51), false }, { Point(530, 9), false },
    };
    // The first slot spans x 216 to 256 and every slot y 10 to 50, ends included; x 300 falls in
    // the gap between two slots.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p.x) + ", " + std::to_string(c.p.y));
        EXPECT_EQ(panel.MouseDown(c.p), c.taken);
        // A taken press posts exactly one "BonusPanel press" message, and a refused one posts
        // nothing.
        EXPECT_EQ(TakeMessages(), c.taken ? Lines { "BonusPanel press" } : Lines {});
    }
}

TEST_F(StockPanelsTest, CoinCountIsCutToThousandsRightAlignedInItsBox)
{
    LoadContent();
    GUI::CoinsPanel panel("CoinsPanel", nullptr);
    struct Case {
        int coins;
        const char* mode;
        int glyphs; // the text's length
        float right; // the box's right edge
    } cases[] = {
        { 99999, "", 5, 728.0f }, // "99999"
        { 100000, "", 4, 728.0f }, // "100K"
        { 1234567, "", 5, 728.0f }, // "1234K"
        { 99999, "Treasure", 5, 775.0f },
        { 100000, "Treasure", 6, 775.0f },
        { 1234567, "Treasure", 7, 775.0f }, // whole
        { 12345678, "Treasure", 8, 775.0f },
        { 0, "", 1, 728.0f },
    };
    const Platform::GfxTexture font = FontHandle();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " " + c.mode);
        // Money and mode are set fresh before each draw, so every case is checked on its own.
        gameInfo.setMoney(c.coins);
        panel.AcceptMessage(Message("SetMode", c.mode));
        TakeDraws();
        panel.Draw();
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].texture, font);
        EXPECT_EQ(GlyphsOf(draws[0]), c.glyphs);
        EXPECT_FLOAT_EQ(ScaleOf(draws[0]), 1.0f);
        // The text is right-aligned: its left edge plus its width reaches 728 in the default mode
        // and 775 in Treasure mode.
        EXPECT_NEAR(MoveX(draws[0]) + kGlyphAdvance * c.glyphs, c.right, 1.0f);
    }
    // ShortenedCount keeps a count that fits the length and otherwise shows thousands with "K":
    // 12345678 has eight digits, more than seven, so 12345678 / 1000 gives "12345K".
    EXPECT_EQ(GUI::ShortenedCount(12345678, 7), "12345K");
    EXPECT_EQ(GUI::ShortenedCount(1234567, 7), "1234567");
}

TEST_F(StockPanelsTest, CoinsPressAreaWidensOnlyOnEnteringTreasureMode)
{
    GUI::CoinsPanel panel("CoinsPanel", nullptr);
    struct Case {
        const char* mode; // sent first; null sends nothing
        Point p;
        bool taken;
    } cases[] = {
        { nullptr, Point(605, 8), true },
        { nullptr, Point(728, 48), true },
        { nullptr, Point(604, 20), false },
        { nullptr, Point(729, 20), false },
        { nullptr, Point(700, 49), false },
        { "Treasure", Point(775, 48), true },
        { nullptr, Point(608, 8), true },
        { nullptr, Point(607, 20), false },
        { nullptr, Point(776, 20), false },
        // Another mode draws the coin box again; the press area stays.
        { "Shop", Point(770, 20), true },
        { nullptr, Point(606, 20), false },
    };
    // With no mode sent, presses are taken in x 605 to 728 and y 8 to 48, ends included;
    // "Treasure" moves this to x 608 to 775, and a later "Shop" keeps that.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p.x) + ", " + std::to_string(c.p.y));
        if (c.mode != nullptr) {
            panel.AcceptMessage(Message("SetMode", c.mode));
            EXPECT_EQ(panel.mode, c.mode);
        }
        EXPECT_EQ(panel.MouseDown(c.p), c.taken);
        EXPECT_EQ(TakeMessages(), c.taken ? Lines { "CoinsPanel press" } : Lines {});
    }
}

TEST_F(StockPanelsTest, PanelsComeFromTheirLayerTags)
{
    // Registers the tag names so widgetFactory.Create builds each panel from its element, and the
    // name attribute becomes the widget's name.
    RegisterFactoryTypes();
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse("<r><BonusPanel name='Stock'/><CoinsPanel name='Coins'/></r>"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* bonus = document.RootElement()->FirstChildElement("BonusPanel");
    const tinyxml2::XMLElement* coins = document.RootElement()->FirstChildElement("CoinsPanel");
    // The unique_ptrs own the created widgets and delete them when the test ends.
    std::unique_ptr<Widget> bonusPanel(widgetFactory.Create(bonus));
    std::unique_ptr<Widget> coinsPanel(widgetFactory.Create(coins));
    ASSERT_NE(dynamic_cast<GUI::BonusPanel*>(bonusPanel.get()), nullptr);
    ASSERT_NE(dynamic_cast<GUI::CoinsPanel*>(coinsPanel.get()), nullptr);
    EXPECT_EQ(bonusPanel->GetName(), "Stock");
    EXPECT_EQ(coinsPanel->GetName(), "Coins");
}

} // namespace
} // namespace displaytest
