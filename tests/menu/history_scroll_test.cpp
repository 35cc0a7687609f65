// The credits' and history pages' paper scroll on the recording device,
// with page files, texts and a wheel of the test's own.
#include "menu/history_scroll.h"

#include "engine/render/font.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "gui/links.h"
#include "gui/message_manager.h"
#include "gui/text_table.h"
#include "state/game_info.h"
#include "tests/engine/render/text_test_support.h"
#include "tests/menu/menu_test_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using menutest::BoxOf;

// The mouse wheel as the window leaves it for the widgets.
class ScrollWheelLinks : public Core::ScreenLinks {
public:
    // Every hook but the wheel returns a constant or does nothing, so between updates only `wheel`
    // changes what the widgets see; the cursor stays at (0, 600).
    Point GetCursorPos() const override { return Point(0, 600); }
    bool IsInactive() const override { return false; }
    bool IsSplashLoopRunning() const override { return false; }
    bool IsSolidRectDrawn() const override { return false; }
    void ClearSolidRectDrawn() override {}
    void DrawSideTextures() override {}
    void DrawSideTexturesForMode(int) override {}
    int GetWheelDelta() const override { return wheel; }
    // Writes straight into `wheel`, so a widget that takes a notch by setting the delta to 0
    // leaves that 0 here for the test to read.
    void SetWheelDelta(int delta) override { wheel = delta; }

    // In the units the tests use, 120 to a notch; a negative value rolls the page toward its end.
    int wheel = 0;
};

// The scroll's pictures, a font that prints ("Paper": lines 16 high), texts
// in it and the two scroll speeds: the final text's 30 and the credits' 60
// (a progress of 1 and 2 per second).
class HistoryScrollTest : public menutest::MenuDrawTest {
protected:
    // The order matters: the font file is written before the Font loads it, the speeds are saved
    // before they are overwritten so TearDown can put the global values back, and the log is
    // emptied last so each test reads only what its own calls wrote.
    void SetUp() override
    {
        menutest::MenuDrawTest::SetUp();
        LoadPictures({
            { "CreditsPapper", 64, 64, 0 },
            { "CreditsPapperSmall", 32, 40, 0 },
            { "CreditsTopShade", 16, 16, 0 },
            { "CreditsBottomShade", 16, 16, 0 },
            { "CreditsAllShade", 16, 16, 0 },
            { "CreditsQuorvaneLogo", 32, 32, 0 },
            { "arrow_up_normal", 20, 20, 0 },
            { "arrow_up_active", 20, 20, 0 },
            { "arrow_up_pressed", 20, 20, 0 },
            { "arrow_down_normal", 20, 20, 0 },
            { "arrow_down_active", 20, 20, 0 },
            { "arrow_down_pressed", 20, 20, 0 },
            { "LevelsSlider", 10, 20, 0 },
            { "LevelsSliderSubstr", 10, 400, 0 },
            { "PagePicture", 16, 16, 0 },
        });
        texttest::WriteBlockFont("Paper");
        m_font = std::make_unique<Font>("Paper", false, 1.0f);
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(g_renderDevice.AddFont(*m_font));
        // The layout font is registered under the device font's name, so the RichText lines built
        // below are measured with it.
        m_text.fonts.Add("Paper", texttest::BlockFont(16, 10, 4));
        m_speeds[0] = gameInfo.finalScrollSpeed;
        m_speeds[1] = gameInfo.creditsScrollSpeed;
        // The timing expectations below, such as the switch to the credits after 1.01 s, hold only
        // for these two values.
        gameInfo.finalScrollSpeed = 30.0f;
        gameInfo.creditsScrollSpeed = 60.0f;
        // Four Credits lines, 64 high, and two PageText lines: the texts the credits and the page
        // files refer to.
        SetTexts({ { "Credits", 4 }, { "PageText", 2 } });
        Core::MessageManager.Clear();
        // Installed before any scroll exists, since a scroll reads and resets the wheel through
        // these links during Update.
        Core::SetScreenLinks(&links);
        TakeLog();
    }

    // Undoes SetUp in reverse: the links and the text table are unhooked before the members they
    // point to are destroyed, and the device's fonts are cleared before the Font they came from is
    // freed.
    void TearDown() override
    {
        Core::SetScreenLinks(nullptr);
        Core::MessageManager.Clear();
        TextTable::SetFormattedTexts(nullptr);
        gameInfo.finalScrollSpeed = m_speeds[0];
        gameInfo.creditsScrollSpeed = m_speeds[1];
        g_renderDevice.ClearFonts();
        m_font.reset();
        menutest::MenuDrawTest::TearDown();
    }

    // The text table's formatted texts: each id with that many lines.
    void SetTexts(const std::map<std::string, int>& lines)
    {
        // Destroys every earlier text, so a pointer got from TableText before this call must not
        // be used after it.
        m_table.clear();
        for (const auto& entry : lines) {
            // operator[] creates the id's empty RichText in place; map nodes keep their address,
            // so pointers from TableText stay valid until the next clear.
            RichText& block = m_table[entry.first];
            for (int i = 0; i < entry.second; ++i) {
                block.AddLine("ab", "Paper", 0, 1.0f);
            }
            // Layout runs after the last line is added, so the block's height covers all of them.
            block.Layout(true);
        }
        // The table is shared by pointer, so it must stay alive while any scroll may look texts
        // up; TearDown sets it back to null.
        TextTable::SetFormattedTexts(&m_table);
    }
    // `at` throws for an id that SetTexts did not add.
    const RichText* TableText(const std::string& id) { return &m_table.at(id); }

    // A text of `lines` lines, 16 high each.
    const RichText* Text(int lines)
    {
        // Owned by `m_texts`, so unlike the table's texts it survives later SetTexts calls until
        // the fixture ends.
        auto block = std::make_unique<RichText>();
        for (int i = 0; i < lines; ++i) {
            block->AddLine("ab", "Paper", 0, 1.0f);
        }
        block->Layout(true);
        m_texts.push_back(std::move(block));
        return m_texts.back().get();
    }

    // Every page written here has two items, a text at (10, -20) and a picture at (30, -100), so
    // only `height` differs between files.
    static void WriteHistoryPage(const std::string& file, int height)
    {
        WriteWholeFile(file, "<Page height='" + std::to_string(height) + "'>"
            "<Image type='text' x='10' y='-20' text='PageText'/>"
            "<Image type='picture' x='30' y='-100' texture='#PagePicture'/></Page>");
    }

    // TakeNewest hands out the latest message first; inserting each at the front returns the
    // publishers oldest first and leaves the manager empty.
    static std::vector<std::string> TakeMessages()
    {
        std::vector<std::string> names;
        while (!Core::MessageManager.IsEmpty()) {
            names.insert(names.begin(), Core::MessageManager.TakeNewest().getPublisher());
        }
        return names;
    }

    size_t GlyphDraws(const std::vector<FakeGfxRecord::Draw>& draws)
    {
        // Binding the font's texture is how its device handle is learned; draws are then matched
        // to glyphs by that handle.
        m_font->GetTexture()->Bind();
        const Platform::GfxTexture glyphs = g_renderDevice.GetLastBoundTexture();
        size_t count = 0;
        for (const FakeGfxRecord::Draw& draw : draws) {
            count += draw.texture == glyphs ? 1 : 0;
        }
        return count;
    }

    // Public so tests can set `wheel` before an Update and read it after.
    ScrollWheelLinks links;

private:
    std::unique_ptr<Font> m_font;
    texttest::TextFixture m_text;
    std::map<std::string, RichText> m_table;
    std::vector<std::unique_ptr<RichText>> m_texts;
    // The global scroll speeds as they were before SetUp.
    float m_speeds[2] = {};
};

TEST_F(HistoryScrollTest, ModesComeFromTheirNamesAndAnUnknownOneShowsTheCredits)
{
    // Two different heights tell which file a mode read.
    WriteHistoryPage("HistorySettings.xml", 300);
    WriteHistoryPage("EndHistorySettings.xml", 500);
    struct Case {
        const char* name;
        int mode;
        int pageHeight;
        bool logged;
    } cases[] = {
        { "credits", HistoryScroll::Credits, 0, false },
        { "history", HistoryScroll::History, 300, false },
        { "end", HistoryScroll::End, 500, false },
        { "History", HistoryScroll::Credits, 0, true },
    };
    // Names match case by case, so "History" with a capital is unknown: it falls back to the
    // credits, reads no page items and logs the name.
    for (const Case& c : cases) {
        HistoryScroll scroll(c.name);
        EXPECT_EQ(scroll.mode, c.mode) << c.name;
        EXPECT_EQ(scroll.pageHeight, c.pageHeight) << c.name;
        EXPECT_EQ(scroll.items.size(), c.mode == HistoryScroll::Credits ? 0u : 2u) << c.name;
        // TakeLog also empties the log, so each case sees only its own construction's lines.
        EXPECT_EQ(TakeLog().find("scroll mode \"History\"") != std::string::npos, c.logged) << c.name;
    }
}

TEST_F(HistoryScrollTest, ABrokenPageKeepsItsGoodItemsAndSaysWhatIsWrong)
{
    // Of six images, the second lacks a text id, the third a texture, the fourth has an unknown
    // type and the fifth names a text the table does not hold.
    WriteWholeFile("HistorySettings.xml",
        "<Page height='900'>"
        "<Image type='text' x='10' y='-20' text='PageText'/>"
        "<Image type='text' x='10' y='-40'/>"
        "<Image type='picture' x='30'/>"
        "<Image type='video' texture='#PagePicture'/>"
        "<Image type='text' text='NoSuchText'/>"
        "<Image type='picture' x='30' y='-100' texture='#PagePicture'/>"
        "</Page>");
    HistoryScroll scroll("history");
    // Three survive: the first, the one with the unknown text id kept with a null text, and the
    // last; images lacking an attribute or of an unknown type are dropped.
    ASSERT_EQ(scroll.items.size(), 3u);
    const auto* first = dynamic_cast<const HistoryText*>(scroll.items[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, TableText("PageText"));
    EXPECT_EQ(first->position, Point(10, -20));
    const auto* unknown = dynamic_cast<const HistoryText*>(scroll.items[1].get());
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->text, nullptr);
    EXPECT_NE(dynamic_cast<const HistoryPicture*>(scroll.items[2].get()), nullptr);
    const std::string log = TakeLog();
    // The numbers count images from 0: "Image 1" is the second element and "Image 2" the third.
    for (const char* said : { "Image 1 of \"HistorySettings.xml\" has no \"text\"",
             "Image 2 of \"HistorySettings.xml\" has no \"texture\"", "the type \"video\"", "\"NoSuchText\"" }) {
        EXPECT_NE(log.find(said), std::string::npos) << said << "\n" << log;
    }
    // It draws: the text item without a text prints nothing.
    scroll.Start(nullptr, false);
    scroll.Update(0.01f);
    scroll.Draw(1.0f);
}

TEST_F(HistoryScrollTest, AMissingPageFileGivesAnEmptyPage)
{
    // A page file that cannot be read is logged and gives no items and a height of 0, and the
    // scroll still starts, updates and draws.
    HistoryScroll scroll("end");
    EXPECT_TRUE(scroll.items.empty());
    EXPECT_EQ(scroll.pageHeight, 0);
    EXPECT_NE(TakeLog().find("\"EndHistorySettings.xml\" cannot be read"), std::string::npos);
    scroll.Start(nullptr, false);
    scroll.Update(0.1f);
    scroll.Draw(1.0f);
    // An empty page is short, so the first Update posts ShowButton as in the short page cases.
    EXPECT_EQ(TakeMessages(), (std::vector<std::string> { "ShowButton" }));
}

TEST_F(HistoryScrollTest, AfterTheFinalTextTheCreditsRollAtLeast512PastTheirHeight)
{
    struct Case {
        int lines;
        int height;
    } cases[] = {
        { 62, 1024 }, // 992 high
        { 64, 1536 }, // 1024 high: a whole multiple still gains 512
        { 1, 512 },
    };
    // The credits height after the switch is the next multiple of 512 strictly above the text's
    // height: 62 lines are 992 high and give 1024, 64 lines are 1024 and give 1536, 1 line is 16
    // and gives 512.
    for (const Case& c : cases) {
        SetTexts({ { "Credits", c.lines } });
        HistoryScroll scroll("credits");
        // The final text has 10 lines, 160 high, which Start takes as the first height.
        const RichText* final = Text(10);
        scroll.Start(final, true);
        EXPECT_EQ(scroll.height, 160);
        EXPECT_TRUE(scroll.finalPending);
        // While the final text rolls, the speed is the final one and there is no ease out.
        EXPECT_FLOAT_EQ(scroll.speed, 30.0f);
        EXPECT_FLOAT_EQ(scroll.easeOut, 0.0f);
        // At a progress of 1 per second, 0.99 s is not yet the end of the final text.
        scroll.Update(0.99f);
        EXPECT_EQ(scroll.text, final);
        // 0.02 s more ends it at 1.01; the credits take over and keep the 0.01 left over as their
        // progress.
        scroll.Update(0.02f);
        EXPECT_FALSE(scroll.finalPending);
        EXPECT_EQ(scroll.text, TableText("Credits"));
        EXPECT_EQ(scroll.height, c.height) << c.lines << " lines";
        EXPECT_NEAR(scroll.progress, 0.01f, 1e-4f);
        // At the switch the fade starts at 1 and the ease in at 0.
        EXPECT_FLOAT_EQ(scroll.fade, 1.0f);
        EXPECT_FLOAT_EQ(scroll.easeIn, 0.0f);
        EXPECT_TRUE(TakeMessages().empty()) << "no end yet";
    }
}

TEST_F(HistoryScrollTest, TheSpeedBlendsFromTheFinalToTheCreditsSpeedWhileTheFadeRuns)
{
    HistoryScroll scroll("credits");
    // Three lines of final text; 1.01 s ends them and starts the fade.
    scroll.Start(Text(3), true);
    scroll.Update(1.01f);
    ASSERT_FLOAT_EQ(scroll.fade, 1.0f);
    // The fade falls 0.1 per second, and the speed is the credits speed plus the difference times
    // the fade: 60 - 30 × 0.9 = 33, then after 2 s more 60 - 30 × 0.7 = 39.
    scroll.Update(1.0f);
    EXPECT_NEAR(scroll.fade, 0.9f, 1e-5f);
    EXPECT_NEAR(scroll.speed, 60.0f + (30.0f - 60.0f) * 0.9f, 1e-3f);
    scroll.Update(2.0f);
    EXPECT_NEAR(scroll.speed, 60.0f + (30.0f - 60.0f) * 0.7f, 1e-3f);
}

TEST_F(HistoryScrollTest, CreditsPostExitAtEveryUpdatePastTheirEndAndRollUpward)
{
    HistoryScroll scroll("credits");
    // Without a final text the credits start at once at the credits speed, from a scroll of 64.
    scroll.Start(TableText("Credits"), false);
    EXPECT_FLOAT_EQ(scroll.speed, 60.0f);
    EXPECT_FLOAT_EQ(scroll.scroll, 64.0f);
    // 0.25 s at 2 per second is a progress of 0.5, so the scroll lies between its start and -512.
    scroll.Update(0.25f);
    const float early = scroll.scroll;
    EXPECT_LT(early, 64.0f);
    EXPECT_GT(early, -512.0f);
    EXPECT_TRUE(TakeMessages().empty());
    // 0.3 s more makes 1.1; progress is held at 1, the scroll at -512, and Exit is posted.
    scroll.Update(0.3f);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string> { "Exit" }));
    EXPECT_FLOAT_EQ(scroll.progress, 1.0f);
    EXPECT_FLOAT_EQ(scroll.scroll, -512.0f);
    // Each later Update posts another Exit, one per frame for as long as the scroll keeps being
    // updated.
    scroll.Update(0.01f);
    scroll.Update(0.01f);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string> { "Exit", "Exit" }));

    WriteHistoryPage("HistorySettings.xml", 2000);
    HistoryScroll page("history");
    page.Start(nullptr, false);
    // A page starts at a slow 0.8 and, however long it runs, posts no Exit.
    EXPECT_FLOAT_EQ(page.speed, 0.8f);
    page.Update(60.0f);
    page.Update(1.0f);
    EXPECT_TRUE(TakeMessages().empty()) << "a page never posts Exit";
}

TEST_F(HistoryScrollTest, TheTextIsPrintedOnlyAtFullOpacity)
{
    HistoryScroll scroll("credits");
    // Before the first Start there is no text: the sheet and rolls only.
    scroll.Draw(1.0f);
    // Draws are matched by texture; a glyph draw is one that used the font's texture.
    std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    EXPECT_EQ(GlyphDraws(draws), 0u);
    EXPECT_FALSE(DrawsWith(draws, "CreditsPapper").empty());

    scroll.Start(TableText("Credits"), false);
    scroll.Update(0.2f);
    // An alpha just below 1 still hides the text, while the logo and the two rolls' bands are
    // drawn at every alpha.
    for (float alpha : { 0.5f, 0.999f, 1.0f }) {
        scroll.Draw(alpha);
        draws = TakeDraws();
        EXPECT_EQ(GlyphDraws(draws) > 0, alpha == 1.0f) << alpha;
        EXPECT_EQ(DrawsWith(draws, "CreditsQuorvaneLogo").size(), 1u) << alpha;
        EXPECT_GE(DrawsWith(draws, "CreditsPapperSmall").size(), 2u * 20u) << "the bands of the two rolls";
    }
    // The logo waits while the final text rolls.
    scroll.Start(TableText("Credits"), true);
    scroll.Draw(1.0f);
    EXPECT_TRUE(DrawsWith(TakeDraws(), "CreditsQuorvaneLogo").empty());
}

TEST_F(HistoryScrollTest, TheSheetsTextureCoordinatesStaySmall)
{
    struct Case {
        float scroll;
        float vTop;
    } cases[] = {
        { 256.0f, 0.5f },
        { 1300.0f, 1300.0f / 512.0f - 2.0f },
        { -700.0f, -700.0f / 512.0f },
        { -2000.0f, -2000.0f / 512.0f + 2.0f },
    };
    // The expected top v is scroll / 512 with whole multiples of 2 taken off toward zero: 1300 /
    // 512 ≈ 2.54 becomes 0.54, -2000 / 512 ≈ -3.91 becomes -1.91, and -700 / 512 ≈ -1.37 stays.
    for (const Case& c : cases) {
        HistoryScroll scroll("history");
        // The scroll is set directly, without Start, and one Draw reads it.
        scroll.scroll = c.scroll;
        scroll.Draw(1.0f);
        const std::vector<FakeGfxRecord::Draw> sheet = DrawsWith(TakeDraws(), "CreditsPapper");
        ASSERT_EQ(sheet.size(), 1u) << c.scroll;
        EXPECT_NEAR(BoxOf(sheet[0]).minV, c.vTop, 1e-4f) << c.scroll;
        // The sheet always spans one texture height of v.
        EXPECT_NEAR(BoxOf(sheet[0]).maxV, c.vTop + 1.0f, 1e-4f) << c.scroll;
    }
}

TEST_F(HistoryScrollTest, AShortPagePostsShowButtonAtTheFirstUpdateOncePerStart)
{
    struct Case {
        int height;
        bool atOnce;
    } cases[] = {
        { 700, true },
        { 717, true },
        { 718, false },
        { 1200, false },
    };
    // Heights up to 717 post ShowButton at the first Update and 718 and above do not; a second
    // Update posts nothing more, and each Start arms it again.
    for (const Case& c : cases) {
        WriteHistoryPage("HistorySettings.xml", c.height);
        HistoryScroll scroll("history");
        scroll.Start(nullptr, false);
        scroll.Update(0.01f);
        EXPECT_EQ(TakeMessages().size(), c.atOnce ? 1u : 0u) << c.height;
        scroll.Update(0.01f);
        EXPECT_TRUE(TakeMessages().empty());
        scroll.Start(nullptr, false);
        scroll.Update(0.01f);
        EXPECT_EQ(TakeMessages().size(), c.atOnce ? 1u : 0u) << c.height;
    }
    // A long page posts it once the reader nears its end.
    WriteHistoryPage("HistorySettings.xml", 1200);
    HistoryScroll scroll("history");
    scroll.Start(nullptr, false);
    // -800 lies past the page's range of 410 - 1200 = -790, at its far end.
    scroll.scroller.SetPosition(-800.0f);
    scroll.Update(0.01f);
    scroll.Update(0.01f);
    // The two updates together post exactly one ShowButton.
    EXPECT_EQ(TakeMessages(), (std::vector<std::string> { "ShowButton" }));
}

TEST_F(HistoryScrollTest, OneWheelNotchMovesThePageSixtyPointsAndIsTaken)
{
    WriteHistoryPage("HistorySettings.xml", 1000);
    HistoryScroll scroll("history");
    scroll.Start(nullptr, false);
    // The range is 410 less the page's height, here -590.
    ASSERT_FLOAT_EQ(scroll.scroller.GetRange(), 410.0f - 1000.0f);
    links.wheel = -120;
    // A notch of -120 moves the position by -60, and the scroll sets the wheel back to 0 to take
    // it.
    scroll.Update(0.01f);
    EXPECT_FLOAT_EQ(scroll.scroller.GetPosition(), -60.0f);
    EXPECT_EQ(links.wheel, 0);
    // The next Update carries the position into `scroll`: -60 + 1000 - 453 = 487.
    scroll.Update(0.01f);
    EXPECT_FLOAT_EQ(scroll.scroll, -60.0f + 1000.0f - 453.0f);
    // Clamped to the page.
    links.wheel = 240 * 3;
    // 720 would move +360, but the position stops at 0; later -2400 would move -1200 and stops at
    // the range, -590.
    scroll.Update(0.01f);
    EXPECT_FLOAT_EQ(scroll.scroller.GetPosition(), 0.0f);
    links.wheel = -120 * 20;
    scroll.Update(0.01f);
    EXPECT_FLOAT_EQ(scroll.scroller.GetPosition(), 410.0f - 1000.0f);
    // The credits leave the wheel to others.
    HistoryScroll credits("credits");
    credits.Start(TableText("Credits"), false);
    links.wheel = 120;
    credits.Update(0.01f);
    EXPECT_EQ(links.wheel, 120);
}

TEST_F(HistoryScrollTest, TheMouseNeverTakesAClickButTheArrowsAndSliderMoveThePage)
{
    WriteHistoryPage("HistorySettings.xml", 1000);
    HistoryScroll scroll("history");
    scroll.Start(nullptr, false);
    scroll.Update(0.01f);
    // The down arrow's corner is at (760, 40).
    EXPECT_FALSE(scroll.MouseDown(Point(765, 45)));
    EXPECT_TRUE(scroll.arrowHeld);
    // A second of holding moves the page toward its end.
    for (int i = 0; i < 20; ++i) {
        scroll.Update(0.05f);
    }
    const float moved = scroll.scroller.GetPosition();
    EXPECT_LT(moved, 0.0f);
    scroll.MouseUp(Point(765, 45));
    EXPECT_FALSE(scroll.arrowHeld);
    // After release the position may still settle a little, but by less than 30.
    scroll.Update(0.05f);
    scroll.Update(0.05f);
    EXPECT_NEAR(scroll.scroller.GetPosition(), moved, 30.0f) << "the hold is released";

    // The thumb sits at the top of the 400 high track at the page's start;
    // dragging it down 100 points moves a quarter of the range.
    scroll.scroller.SetPosition(0.0f);
    // A zero-time Update puts the thumb at the new position before the mouse looks for it.
    scroll.Update(0.0f);
    // A smaller y is lower here: the track runs from 78 up to 478, at position 0 the 20 high thumb
    // covers 458 to 478, and 463 lands on it.
    scroll.MouseMove(Point(775, 78 + 400 - 20 + 5));
    EXPECT_FALSE(scroll.MouseDown(Point(775, 78 + 400 - 20 + 5)));
    EXPECT_TRUE(scroll.sliderDragged);
    scroll.MouseMove(Point(775, 78 + 400 - 20 + 5 - 100));
    // Dragging 100 of the track's 400 moves the position by -590 × 100 / 400 = -147.5.
    EXPECT_NEAR(scroll.scroller.GetPosition(), (410.0f - 1000.0f) * 100.0f / 400.0f, 0.5f);
    // The release ends the drag wherever it happens.
    scroll.MouseUp(Point(775, 383));
    EXPECT_FALSE(scroll.sliderDragged);

    HistoryScroll credits("credits");
    // The credits have no arrows: the press is not taken and holds nothing, but moves are still
    // recorded.
    EXPECT_FALSE(credits.MouseDown(Point(765, 45)));
    EXPECT_FALSE(credits.arrowHeld);
    credits.MouseMove(Point(12, 34));
    EXPECT_EQ(credits.lastMouse, Point(12, 34));
}

} // namespace
