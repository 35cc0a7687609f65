// The more-games panel: its pages and icons from the layout and advertising
// files, the page turns that wait for the icons to go, the icons' appearing,
// hover and tooltip, and the links a click opens.
#include "screens/shop/more_games_widget.h"

#include "engine/render/texture.h"
#include "state/game_info.h"
#include "tests/engine/render/texture_test_support.h"
#include "tests/screens/screens_test_support.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace screenstest {
namespace {

// Layouts for one, two and three icons; none for four.
const char kLayout[] = R"(<settings>
  <icons count="1"><icon dir="right" x="300" y="250"/></icons>
  <icons count="2"><icon dir="right" x="100" y="250"/><icon dir="left" x="500" y="150"/></icons>
  <icons count="3"><icon x="50" y="300"/><icon x="300" y="300"/><icon dir="right" x="550" y="100"/></icons>
</settings>)";

std::string Link(const std::string& name)
{
    return "<link name=\"" + name + "\" mainTexture=\"m.png\" underTexture=\"u.png\" pressedTexture=\"p.png\">"
           "<Description><line font=\"small\">About " + name + "</line></Description></link>";
}

class MoreGamesTest : public ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        // The advertising folder lies beside the game's folder.
        std::filesystem::create_directories(Folder() + "game");
        std::filesystem::create_directories(Folder() + "screenbranding/advertisement/Textures");
        ASSERT_EQ(chdir((Folder() + "game").c_str()), 0);
        m_linksBefore = advertisingLinks;
        advertisingLinks["web"] = "https://example.org/web";
        advertisingLinks["plain"] = "http://example.org/plain";
        advertisingLinks["picture"] = "image";
        advertisingLinks["local"] = "file:///etc/passwd";
        advertisingLinks["script"] = "javascript:alert(1)";
        advertisingLinks["try-more-games"] = "https://example.org/more";
        pictures.Add("#KLV_Frame", 120, 100);
        pictures.Add("#KLV_DotActive", 10, 10);
        pictures.Add("#KLV_DotInactive", 10, 10);
        pictures.Add("#HintWindow", 64, 64);
        texts.AddString("unused", "");
        WriteWholeFile(MoreGamesWidget::kSettingsFile, kLayout);
    }
    void TearDown() override
    {
        panel.reset();
        advertisingLinks = m_linksBefore;
        ASSERT_EQ(chdir(Folder().c_str()), 0);
        ShopFixture::TearDown();
    }

    // The panel over pages of these links.
    void Build(const std::vector<std::vector<std::string>>& pages, const std::string& extra = "")
    {
        std::string text = "<resources>";
        for (const auto& page : pages) {
            text += "<Page>";
            for (const std::string& name : page) {
                text += Link(name);
            }
            text += "</Page>";
        }
        WriteWholeFile(MoreGamesWidget::kAdvertisingFile, text + extra + "</resources>");
        panel = std::make_unique<MoreGamesWidget>("MoreGames", nullptr);
    }
    void Send(const std::string& publisher, const std::string& data = "")
    {
        panel->AcceptMessage(Message(publisher, data));
    }
    void Run(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.01f) {
            panel->Update(0.01f);
        }
    }
    // Every icon of the page shown after "Appear" and a second.
    void ShowPage()
    {
        Send("Appear");
        Run(1.0f);
    }
    KLVIcon& Icon(size_t page, size_t i) { return *panel->GetPages().at(page).at(i); }
    // Moves onto the point, presses and releases there.
    void Click(const Point& p)
    {
        panel->MouseMove(p);
        panel->MouseDown(p);
        panel->MouseUp(p);
    }

    std::unique_ptr<MoreGamesWidget> panel;

private:
    std::map<std::string, std::string> m_linksBefore;
};

TEST_F(MoreGamesTest, IconsTakeTheirPlacesDelaysAndCurvesByTheirPageCount)
{
    Build({ { "web", "missing", "plain", "picture" }, { "plain" } });
    ASSERT_EQ(panel->GetPages().size(), 2u);
    // The link without a value makes no icon, so the first page has three.
    ASSERT_EQ(panel->GetPages()[0].size(), 3u);
    EXPECT_EQ(Icon(0, 0).link, "https://example.org/web");
    EXPECT_EQ(Icon(0, 1).link, "http://example.org/plain");
    EXPECT_FLOAT_EQ(Icon(0, 0).delay, 0.0f);
    EXPECT_FLOAT_EQ(Icon(0, 1).delay, 0.07f);
    EXPECT_FLOAT_EQ(Icon(0, 2).delay, 0.14f);
    EXPECT_EQ(Icon(0, 1).position, Point(300, 300));
    EXPECT_EQ(Icon(1, 0).position, Point(300, 250));
    // "right" slides in from the left, any other direction from the right.
    EXPECT_FLOAT_EQ(Icon(0, 2).slide.getGlobalFrame(0.0f), -40.0f);
    EXPECT_FLOAT_EQ(Icon(0, 0).slide.getGlobalFrame(0.0f), 40.0f);
    EXPECT_FLOAT_EQ(Icon(0, 0).turn.getGlobalFrame(0.0f), 3.0f);
    EXPECT_FLOAT_EQ(Icon(0, 0).slide.getGlobalFrame(1.0f), 0.0f);
}

TEST_F(MoreGamesTest, TheSecondIconAppearsSevenHundredthsAfterTheFirst)
{
    Build({ { "web", "plain", "picture" } });
    Send("Appear");
    for (int frame = 0; frame < 20; ++frame) {
        panel->Update(0.01f);
    }
    // Each grows from the frame in which its delay ran out.
    EXPECT_NEAR(Icon(0, 0).appearProgress, 0.2f, 1e-4f);
    EXPECT_NEAR(Icon(0, 1).appearProgress, 0.13f, 0.011f);
    EXPECT_NEAR(Icon(0, 2).appearProgress, 0.06f, 0.011f);
    Run(0.5f);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Icon(0, i).state, KLVIcon::Shown) << i;
        EXPECT_FLOAT_EQ(Icon(0, i).appearProgress, 0.4f) << i;
    }
}

TEST_F(MoreGamesTest, PagesTurnRoundOnceTheIconsHaveGone)
{
    Build({ { "web" }, { "plain" }, { "picture" } });
    ShowPage();
    struct Step {
        const char* button;
        int requested;
        int current; // a second later
    } steps[] = {
        { "Left", 2, 2 },
        { "Right", 0, 0 },
        { "Right", 1, 1 },
        { "Right", 2, 2 },
        { "Right", 0, 0 },
    };
    for (const Step& step : steps) {
        Send(step.button, "press");
        EXPECT_EQ(panel->GetRequestedPage(), step.requested) << step.button;
        Run(1.0f);
        EXPECT_EQ(panel->GetCurrentPage(), step.current) << step.button;
        EXPECT_EQ(Icon(step.current, 0).state, KLVIcon::Shown) << step.button;
    }
}

TEST_F(MoreGamesTest, ATurnWhileAPageChangesIsRefused)
{
    Build({ { "web" }, { "plain" }, { "picture" } });
    ShowPage();
    Send("Right", "press");
    panel->Update(0.1f);
    Send("Right", "press");
    Send("Left", "press");
    EXPECT_EQ(panel->GetRequestedPage(), 1);
    Run(1.0f);
    EXPECT_EQ(panel->GetCurrentPage(), 1);
    EXPECT_EQ(Icon(0, 0).state, KLVIcon::Hidden);
}

TEST_F(MoreGamesTest, OnASinglePageATurnHidesTheIconsUntilTheNextAppear)
{
    Build({ { "web", "plain" } });
    ShowPage();
    Send("Right", "press");
    Run(1.0f);
    EXPECT_EQ(panel->GetCurrentPage(), 0);
    EXPECT_EQ(Icon(0, 0).state, KLVIcon::Hidden);
    EXPECT_EQ(Icon(0, 1).state, KLVIcon::Hidden);
    ShowPage();
    EXPECT_EQ(Icon(0, 1).state, KLVIcon::Shown);
}

TEST_F(MoreGamesTest, WithoutPagesThePanelIsEmptyAndTurnsDoNothing)
{
    LogLines log;
    Build({});
    EXPECT_TRUE(panel->GetPages().empty());
    Send("Right", "press");
    Send("Left", "press");
    Send("Appear");
    Run(0.1f);
    panel->Draw();
    EXPECT_FALSE(panel->MouseDown(Point(100, 100)));
    EXPECT_EQ(panel->GetCurrentPage(), 0);
    EXPECT_EQ(panel->GetRequestedPage(), 0);
}

TEST_F(MoreGamesTest, WithoutTheAdvertisingFolderThePanelIsEmptyAndNothingIsAnError)
{
    LogLines log;
    panel = std::make_unique<MoreGamesWidget>("MoreGames", nullptr);
    EXPECT_TRUE(panel->GetPages().empty());
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("No advertising file"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find(" : "), std::string::npos) << lines[0];
}

TEST_F(MoreGamesTest, AnIconWithoutAPlaceInTheLayoutIsLeftOut)
{
    LogLines log;
    Build({ { "web", "plain", "picture", "local" } });
    EXPECT_TRUE(panel->GetPages()[0].empty());
    EXPECT_TRUE(log.Holds("has no place"));
}

TEST_F(MoreGamesTest, TheTooltipShowsBelowAHighIconAndAboveALowOne)
{
    Build({ { "web", "plain" } });
    const KLVIcon& high = Icon(0, 0); // y 250
    const KLVIcon& low = Icon(0, 1); // y 150
    EXPECT_EQ(high.description->GetAnchor().y, -high.description->GetHeight() - 3);
    EXPECT_EQ(low.description->GetAnchor().y, 100 + 5);
    EXPECT_EQ(high.description->GetAnchor().x, (120 - high.description->GetWidth()) / 2);
}

TEST_F(MoreGamesTest, AClickOpensOnlyAWebLinkAndOnlyOnce)
{
    struct Case {
        const char* name;
        std::vector<std::string> opened;
    } cases[] = {
        { "web", { "https://example.org/web" } },
        { "plain", { "http://example.org/plain" } },
        { "picture", {} },
        { "local", {} },
        { "script", {} },
    };
    for (const Case& c : cases) {
        Build({ { c.name } });
        ShowPage();
        opened.clear();
        // The icon at (300, 250) with a frame of 120 x 100.
        Click(Point(360, 300));
        EXPECT_EQ(opened, c.opened) << c.name;
        EXPECT_TRUE(Icon(0, 0).hovered) << c.name;
        EXPECT_TRUE(Icon(0, 0).description->IsShowing()) << c.name;
        // A press off the icon and a release on it opens nothing.
        opened.clear();
        panel->MouseMove(Point(10, 10));
        EXPECT_FALSE(panel->MouseDown(Point(10, 10)));
        panel->MouseMove(Point(360, 300));
        panel->MouseUp(Point(360, 300));
        EXPECT_TRUE(opened.empty()) << c.name;
    }
}

TEST_F(MoreGamesTest, AnIconTakesTheMouseOnlyWhenShown)
{
    Build({ { "web" } });
    panel->MouseMove(Point(360, 300));
    EXPECT_FALSE(panel->MouseDown(Point(360, 300)));
    ShowPage();
    // Inside the frame less 10 on every side, edges included.
    struct Case {
        Point p;
        bool hit;
    } cases[] = {
        { Point(310, 260), true },
        { Point(410, 340), true },
        { Point(309, 260), false },
        { Point(411, 300), false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Icon(0, 0).HitTest(c.p), c.hit) << c.p.x << "," << c.p.y;
    }
}

TEST_F(MoreGamesTest, TryMoreGamesOpensItsLink)
{
    Build({ { "web" } },
        "<TryMoreGames x=\"400\" y=\"60\"><Textures normal=\"n.png\" active=\"a.png\" pressed=\"p.png\"/></TryMoreGames>");
    ASSERT_NE(panel->GetTryButton(), nullptr);
    EXPECT_EQ(panel->GetTryButton()->GetPosition(), Point(400, 60));
    Send("TryMoreGames", "press");
    EXPECT_EQ(opened, std::vector<std::string>({ "https://example.org/more" }));
}

TEST_F(MoreGamesTest, ReleaseFreesOnlyTheMainPicture)
{
    const std::string textures = Folder() + "screenbranding/advertisement/Textures/";
    for (const char* name : { "m.png", "u.png", "p.png" }) {
        texturetest::WriteFilledPng(textures + name, 8, 8, 255, 255, 255, 255);
    }
    Build({ { "web" } });
    Send("Upload");
    EXPECT_NE(Icon(0, 0).mainPicture, nullptr);
    EXPECT_GT(Icon(0, 0).mainPicture->GetPictureWidth(), 0);
    Send("Release");
    EXPECT_EQ(Icon(0, 0).mainPicture, nullptr);
    EXPECT_NE(Icon(0, 0).hoverPicture, nullptr);
    Send("Upload");
    EXPECT_NE(Icon(0, 0).mainPicture, nullptr);
}

} // namespace
} // namespace screenstest
