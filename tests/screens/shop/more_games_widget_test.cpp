// The more-games panel: its pages and icons from the layout and advertising
// files, the page turns that wait for the icons to go, the icons' appearing,
// hover and tooltip, and the links a click opens.
#include "screens/shop/more_games_widget.h"

#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "state/game_info.h"
#include "tests/engine/render/texture_test_support.h"
#include "tests/screens/screens_test_support.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// What a player sees of the first page of two icons and a second page: the
// icon under the pointer at full glow grows by a twentieth and shows its
// hover picture; each shown icon draws its frame cut to nine tenths of its
// texture, then whole and added on at half the glow; one dot per page from
// (379, 75), 25 apart, the current one active.
TEST_F(MoreGamesTest, AShownIconDrawsItsPictureFrameAndGlowAndTheDotsShowThePage)
{
    const std::string textures = Folder() + "screenbranding/advertisement/Textures/";
    for (const char* name : { "m.png", "u.png", "p.png" }) {
        texturetest::WriteFilledPng(textures + name, 8, 8, 255, 255, 255, 255);
    }
    Build({ { "web", "plain" }, { "picture" } });
    Send("Upload");
    ShowPage();
    // The first icon at (100, 250) under the pointer until its glow is full.
    panel->MouseMove(Point(160, 300));
    Run(0.3f);
    g_renderDevice.SetBlendMode(kNormalBlending);
    TakeDraws();
    panel->Draw();

    const std::vector<FakeGfxRecord::Draw> frames = DrawsOfPicture("#KLV_Frame");
    ASSERT_EQ(frames.size(), 4u) << "two passes for each icon";
    const RectangleTexture& frame = *pictures.Get("#KLV_Frame");
    const FPoint whole(static_cast<float>(frame.GetTextureWidth()), static_cast<float>(frame.GetTextureHeight()));
    const FPoint cut(whole.x - 24, whole.y - 24);
    struct Case {
        const char* label;
        size_t draw;
        float scale;
        FPoint corner;
        FPoint size;
        float maxU; // the cut quad's texture reach; -1: the whole picture
        bool additive;
        uint32_t alpha;
    } cases[] = {
        // Scaled by 1.05 about the frame's centre (160, 300).
        { "the hovered icon's cut frame", 0, 1.05f, FPoint(160 - 1.05f * 60, 300 - 1.05f * 50), cut, 0.9f,
            false, 255 },
        { "the hovered icon's glow", 1, 1.05f, FPoint(160 - 1.05f * 60, 300 - 1.05f * 50), whole, -1.0f, true,
            127 },
        { "the other icon's cut frame", 2, 1.0f, FPoint(500, 150), cut, 0.9f, false, 255 },
        { "the other icon's glow, unlit", 3, 1.0f, FPoint(500, 150), whole, -1.0f, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const FakeGfxRecord::Draw& d = frames[c.draw];
        EXPECT_NEAR(d.world[0], c.scale, 1e-4f);
        EXPECT_NEAR(Corner(d).x, c.corner.x, 1e-3f);
        EXPECT_NEAR(Corner(d).y, c.corner.y, 1e-3f);
        EXPECT_NEAR(Size(d).x, c.size.x, 1e-3f);
        EXPECT_NEAR(Size(d).y, c.size.y, 1e-3f);
        float maxU = 0.0f;
        for (const auto& v : d.vertices) {
            maxU = std::max(maxU, v.u);
        }
        if (c.maxU > 0.0f) {
            EXPECT_NEAR(maxU, c.maxU, 1e-4f);
        }
        EXPECT_EQ(d.destination,
            c.additive ? Platform::GfxBlendFactor::One : Platform::GfxBlendFactor::InvSrcAlpha);
        ASSERT_FALSE(d.vertices.empty());
        EXPECT_NEAR(static_cast<double>(d.vertices[0].color >> 24), c.alpha, 1.0);
    }

    // The hovered icon shows its hover picture, the other its main one.
    const auto drawsOf = [&](const RectangleTexture* picture) {
        return std::count_if(record.draws.begin(), record.draws.end(),
            [&](const FakeGfxRecord::Draw& d) { return d.texture == Handle(*picture); });
    };
    EXPECT_EQ(drawsOf(Icon(0, 0).hoverPicture.get()), 1);
    EXPECT_EQ(drawsOf(Icon(0, 0).mainPicture.get()), 0);
    EXPECT_EQ(drawsOf(Icon(0, 1).mainPicture.get()), 1);

    const std::vector<FakeGfxRecord::Draw> active = DrawsOfPicture("#KLV_DotActive");
    const std::vector<FakeGfxRecord::Draw> inactive = DrawsOfPicture("#KLV_DotInactive");
    ASSERT_EQ(active.size(), 1u);
    ASSERT_EQ(inactive.size(), 1u);
    EXPECT_EQ(Corner(active[0]), FPoint(379, 75));
    EXPECT_EQ(Corner(inactive[0]), FPoint(404, 75));
}

// Half way in (0.2 of its 0.4 s), an icon is half opaque, turned and slid
// off its place, and draws its frame once, whole, without a glow.
TEST_F(MoreGamesTest, AnAppearingIconIsHalfOpaqueTurnedAndSlidAndHasNoGlow)
{
    const std::string textures = Folder() + "screenbranding/advertisement/Textures/";
    for (const char* name : { "m.png", "u.png", "p.png" }) {
        texturetest::WriteFilledPng(textures + name, 8, 8, 255, 255, 255, 255);
    }
    Build({ { "plain" } });
    Send("Upload");
    Send("Appear");
    while (Icon(0, 0).appearProgress < 0.2f - 1e-4f) {
        panel->Update(0.01f);
    }
    ASSERT_NEAR(Icon(0, 0).appearProgress, 0.2f, 1e-3f);
    g_renderDevice.SetBlendMode(kNormalBlending);
    TakeDraws();
    panel->Draw();
    const std::vector<FakeGfxRecord::Draw> frames = DrawsOfPicture("#KLV_Frame");
    ASSERT_EQ(frames.size(), 1u);
    const FakeGfxRecord::Draw& d = frames[0];
    const RectangleTexture& frame = *pictures.Get("#KLV_Frame");
    EXPECT_NEAR(Size(d).x, static_cast<float>(frame.GetTextureWidth()), 1e-3f);
    EXPECT_NEAR(Size(d).y, static_cast<float>(frame.GetTextureHeight()), 1e-3f);
    EXPECT_EQ(d.destination, Platform::GfxBlendFactor::InvSrcAlpha);
    ASSERT_FALSE(d.vertices.empty());
    EXPECT_NEAR(static_cast<double>(d.vertices[0].color >> 24), 127.5, 1.0);
    // The one icon slides in from the left ("right": -40, 3, 0), half way
    // at its overshoot of 3 points past its place, and turns from -3
    // degrees to 0, half way at -1.5; about the frame's centre.
    EXPECT_NEAR(d.world[12], 300.0f + 3.0f + 60.0f, 1e-3f);
    EXPECT_NEAR(d.world[13], 250.0f + 50.0f, 1e-3f);
    EXPECT_NEAR(d.world[1], std::sin(-1.5f * 3.14159265f / 180.0f), 1e-4f);
}

} // namespace
} // namespace screenstest
