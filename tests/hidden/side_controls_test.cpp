/*
 * Tests the hidden-object side controls against a recording graphics device. It covers the menu
 * button's place and messages, the score counter's centring, the panel's titles, background,
 * fading counter plate and opaque hit test, and the developer pointer readout. A last test builds,
 * updates and draws these controls with no content at all. Each draw goes through Drawn, which
 * clears the record first. hiddentest::DrawsOf then picks out one texture's draws, and ExtentOf
 * and WorldVertex measure their vertices in world space.
 */
#include "hidden/side_controls.h"

#include "hidden/bonus_scroll.h"
#include "hidden/hint_button.h"
#include "hidden/ispy_train_window.h"

#include "engine/render/texture.h"
#include "gui/controls/hand_button.h"
#include "gui/screen.h"
#include "gui/widget.h"
#include "state/game_info.h"

#include "tests/engine/render/texture_test_support.h"
#include "tests/hidden/hidden_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using controlstest::Lines;
using controlstest::TakeMessages;

// The pointer rests at (123, 45).
class RestingPointerLinks : public controlstest::RecordingScreenLinks {
public:
    // A fixed pointer position, matching the "123, 45" that the readout test expects to see
    // printed.
    Point GetCursorPos() const override { return Point(123, 45); }
};

// The extent of a draw's vertices through its world transform.
struct Extent {
    float left;
    float right;
    float bottom;
    float top;
};

Extent ExtentOf(const FakeGfxRecord::Draw& draw)
{
    // The extent starts inverted, so the first vertex sets every side. A draw with no vertices
    // keeps these sentinels.
    Extent e{1e9f, -1e9f, 1e9f, -1e9f};
    for (size_t i = 0; i < draw.vertices.size(); ++i) {
        const FPoint p = hiddentest::WorldVertex(draw, i);
        e.left = std::min(e.left, p.x);
        e.right = std::max(e.right, p.x);
        e.bottom = std::min(e.bottom, p.y);
        e.top = std::max(e.top, p.y);
    }
    return e;
}

// Counts glyphs at six vertices each: a draw of 24 vertices is four glyphs.
int GlyphsOf(const FakeGfxRecord::Draw& draw) { return draw.vertexCount / 6; }

class SideControlsTest : public hiddentest::HiddenFixture {
protected:
    void SetUp() override
    {
        HiddenFixture::SetUp();
        // Each state of the menu button gets a 44 x 36 picture, so the test can find the normal
        // one by its handle.
        for (const char* id : {"#GameMenuNormal", "#GameMenuActive", "#GameMenuPressed"}) {
            pictures.Add(id, 44, 36);
        }
        pictures.Add("#ISpyPanel", 200, 600);
        pictures.Add("#LeftPanel8", 200, 600);
        pictures.Add("#ISpyBonusBackgroundWithCount", 100, 50);
        texts.AddString("Round", "Round");
        // These lines give the places the tests check: the menu at (760, 570), the score at (400,
        // 500), the titles centred on x = 100, and the lives at (60, 40).
        constants = hiddentest::MakeConstants({"MenuButtonPos 760 570", "PanelTitlePos 100 500",
            "PanelLivesPos 60 40", "PanelBackground #ISpyPanel", "Background8Shift 0 0", "ScoreCounterPos 400 500"});
    }

    std::vector<FakeGfxRecord::Draw> Drawn(const std::function<void()>& draw)
    {
        // Clearing first leaves only the draws of this one call, so the counts below see a single
        // frame.
        record.draws.clear();
        draw();
        return record.draws;
    }

    RestingPointerLinks links;
    Widget owner{"Level"};
    std::unique_ptr<ISpyConstants> constants;
};

TEST_F(SideControlsTest, TheMenuButtonStandsAtItsPlaceAndPostsMenuButton)
{
    GameMenuButton menu(&owner, *constants);
    Drawn([&] { menu.Draw(); });
    const auto normal = hiddentest::DrawsOf(record, HandleOf("#GameMenuNormal"));
    ASSERT_FALSE(normal.empty());
    // 44 x 36 centred at (760, 570).
    EXPECT_EQ(hiddentest::WorldVertex(normal[0], 0), FPoint(738.0f, 552.0f));
    // The pointer moves in first, then goes down and up at the same point. The links record the
    // three messages in that order.
    menu.MouseMove(Point(760, 570));
    EXPECT_TRUE(menu.MouseDown(Point(760, 570)));
    menu.MouseUp(Point(760, 570));
    EXPECT_EQ(TakeMessages(), (Lines{"MenuButton down", "MenuButton press", "MenuButton up"}));
}

TEST_F(SideControlsTest, TheScoreIsCentredOnItsPlace)
{
    const Platform::GfxTexture font = AddBlockFont("ScoreBig");
    ScoreCounter counter(*constants, 1234);
    Drawn([&] { counter.Draw(); });
    const auto glyphs = hiddentest::DrawsOf(record, font);
    ASSERT_EQ(glyphs.size(), 1u);
    // 1234 has four digits, so there is one draw of four glyphs.
    EXPECT_EQ(GlyphsOf(glyphs[0]), 4);
    const Extent e = ExtentOf(glyphs[0]);
    EXPECT_NEAR((e.left + e.right) / 2.0f, 400.0f, 2.0f);
    EXPECT_NEAR((e.bottom + e.top) / 2.0f, 500.0f, 2.0f);

    // Add sums onto the score, 1234 + 66 = 1300. Set then replaces it, and 7 draws a single glyph.
    counter.Add(66);
    EXPECT_EQ(counter.GetScore(), 1300);
    counter.Set(7);
    Drawn([&] { counter.Draw(); });
    EXPECT_EQ(GlyphsOf(hiddentest::DrawsOf(record, font).at(0)), 1);
}

TEST_F(SideControlsTest, ThePanelPrintsTheCountryAndTheRoundUnderIt)
{
    const Platform::GfxTexture countryFont = AddBlockFont("CountryName");
    const Platform::GfxTexture roundFont = AddBlockFont("TextInPanel17");
    ISpyPanel panel(*constants);
    panel.SetInfo("Rome", 2, 3, true);
    Drawn([&] { panel.Draw(); });

    const auto country = hiddentest::DrawsOf(record, countryFont);
    const auto round = hiddentest::DrawsOf(record, roundFont);
    ASSERT_EQ(country.size(), 1u);
    ASSERT_EQ(round.size(), 1u);
    // "Rome" gives four glyphs.
    EXPECT_EQ(GlyphsOf(country[0]), 4);
    // "Round 3": the space draws no glyph.
    EXPECT_EQ(GlyphsOf(round[0]), 6);
    const Extent title = ExtentOf(country[0]);
    const Extent line = ExtentOf(round[0]);
    EXPECT_NEAR((title.left + title.right) / 2.0f, 100.0f, 2.0f);
    EXPECT_NEAR((line.left + line.right) / 2.0f, 100.0f, 2.0f);
    // The title sits 13 above the round line, measured from the bottoms of their glyphs.
    EXPECT_FLOAT_EQ(title.bottom - line.bottom, 13.0f);

    // The panel at the screen's origin, the second picture over it.
    const auto background = hiddentest::DrawsOf(record, HandleOf("#ISpyPanel"));
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(hiddentest::WorldVertex(background[0], 0), FPoint(0.0f, 0.0f));
    EXPECT_EQ(hiddentest::DrawsOf(record, HandleOf("#LeftPanel8")).size(), 1u);
    // The second picture is drawn only while the last SetInfo argument is true, so false leaves it
    // out.
    panel.SetInfo("Rome", 2, 3, false);
    Drawn([&] { panel.Draw(); });
    EXPECT_TRUE(hiddentest::DrawsOf(record, HandleOf("#LeftPanel8")).empty());

    EXPECT_EQ(panel.GetLivesPosition(), Point(60, 40));
    panel.SetLives(5);
    EXPECT_EQ(panel.GetLives(), 5);
}

TEST_F(SideControlsTest, TheCounterPlateFadesInOverASecondAfterItsStart)
{
    ISpyPanel panel(*constants);
    const Platform::GfxTexture plate = HandleOf("#ISpyBonusBackgroundWithCount");
    const struct {
        bool start;
        float step;
        int alpha;
    } steps[] = {{false, 0.0f, 0}, {false, 5.0f, 0}, {true, 0.5f, 127}, {false, 0.5f, 255}, {false, 3.0f, 255}};
    for (const auto& step : steps) {
        if (step.start) {
            panel.StartCounterFade();
        }
        panel.Update(step.step);
        Drawn([&] { panel.Draw(); });
        const auto drawn = hiddentest::DrawsOf(record, plate);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(AlphaOf(drawn[0]), step.alpha) << panel.GetCounterAlpha();
        EXPECT_EQ(hiddentest::WorldVertex(drawn[0], 0), FPoint(-3.0f, -1.0f));
    }
    // New level information hides the plate again.
    panel.SetInfo("Rome", 2, 3, false);
    EXPECT_EQ(panel.GetCounterAlpha(), 0.0f);
}

TEST_F(SideControlsTest, ThePanelIsHitWhereItsPictureIsOpaque)
{
    // 64 x 64: the left half opaque, the right half clear.
    std::vector<uint8_t> pixels;
    for (int row = 0; row < 64; ++row) {
        for (int column = 0; column < 64; ++column) {
            // Alpha is 255 for columns 0 to 31 and 0 from 32 on, so the hit test should follow
            // that edge.
            pixels.insert(pixels.end(), {200, 100, 50, static_cast<uint8_t>(column < 32 ? 255 : 0)});
        }
    }
    texturetest::WriteRgbaPng("masked.png", 64, 64, pixels);
    // The masked picture goes in under the panel's background id before the panel is built.
    pictures.Put("#ISpyPanel", std::make_unique<RectangleTexture>("masked.png", true));
    ISpyPanel panel(*constants);
    const struct {
        Point at;
        bool hit;
    } cases[] = {{Point(10, 10), true}, {Point(31, 63), true}, {Point(32, 10), false}, {Point(60, 60), false},
        {Point(10, 64), false}, {Point(-1, 10), false}};
    for (const auto& c : cases) {
        EXPECT_EQ(panel.HitTest(c.at), c.hit) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(SideControlsTest, ThePointerReadoutShowsOnlyWhenDeveloperModeWasOnAtItsMaking)
{
    const Platform::GfxTexture font = AddBlockFont("ScoreBig");
    // dev is read when each readout is made. It is switched around the two constructions and then
    // put back, so later tests see it as it was.
    const bool developer = gameInfo.dev;
    gameInfo.dev = false;
    CursorReadout off(Point(50, 550));
    gameInfo.dev = true;
    CursorReadout on(Point(50, 550));
    gameInfo.dev = developer;

    EXPECT_FALSE(off.IsEnabled());
    Drawn([&] { off.Draw(); });
    EXPECT_TRUE(hiddentest::DrawsOf(record, font).empty());

    Drawn([&] { on.Draw(); });
    const auto glyphs = hiddentest::DrawsOf(record, font);
    ASSERT_EQ(glyphs.size(), 1u);
    // "123, 45", left aligned at (50, 550).
    EXPECT_EQ(GlyphsOf(glyphs[0]), 6);
    const Extent e = ExtentOf(glyphs[0]);
    EXPECT_NEAR(e.left, 50.0f, 2.0f);
    // Six glyphs about 10 wide each must reach past x = 105.
    EXPECT_GT(e.right, 50.0f + 6 * 10 - 5);
}

// Without a single picture, font or text the controls are built, drawn and
// pressed without a fault, and take no press.
class MissingContentTest : public controlstest::ControlsDrawFixture {
};

TEST_F(MissingContentTest, ControlsWithoutTheirPicturesDrawNothingAndTakeNoPress)
{
    // The places are given, but no picture, font or text is registered for any of them.
    const auto constants = hiddentest::MakeConstants({"HintButtonPos 700 100", "HintFillTime 30",
        "MenuButtonPos 760 570", "PanelTitlePos 100 500", "PanelLivesPos 60 40", "PanelBackground #ISpyPanel",
        "Background8Shift 0 0", "ScoreCounterPos 400 500"});
    Widget owner("Level");
    HintButton hint(&owner, *constants);
    GameMenuButton menu(&owner, *constants);
    ISpyPanel panel(*constants);
    ScoreCounter score(*constants, 10);
    BonusScroll scroll;
    scroll.SetCountry(3);
    scroll.Start();
    const auto window = Build<ISpyTrainWindow>(R"(<ISpyTrainWindow name="W" continue="true" textId="None">
        <arrow x="10" y="20"/><pos x="400" y="300"/></ISpyTrainWindow>)", "W");
    // Init lays the window out, and with textId "None" it has no text to place.
    window->AcceptMessage(Message("Init"));
    hint.Reset();
    panel.StartCounterFade();
    // Five frames carry the plate's fade past its one second and move the scroll on by 2.5
    // seconds.
    for (int frame = 0; frame < 5; ++frame) {
        hint.Update(1.0f);
        panel.Update(0.5f);
        scroll.Update(0.5f);
        window->Update(0.5f);
        hint.Draw();
        menu.Draw();
        panel.Draw();
        score.Draw();
        scroll.Draw();
        window->Draw();
    }
    // The pointer goes to each button's own place in turn, and neither button takes the press.
    for (const Point& p : {Point(700, 100), Point(760, 570)}) {
        hint.MouseMove(p);
        menu.MouseMove(p);
        EXPECT_FALSE(hint.MouseDown(p));
        EXPECT_FALSE(menu.MouseDown(p));
    }
    // The window is laid out without its text; its OK button has no picture.
    const Point okButton = window->GetCorner() + Point(window->GetWindowWidth() / 2, 40);
    TheLayer().MouseMove(okButton);
    EXPECT_FALSE(TheLayer().MouseDown(okButton));
    EXPECT_FALSE(panel.HitTest(Point(10, 10)));
    // No control posted a message through any of this.
    EXPECT_EQ(TakeMessages(), Lines{});
    // The missing text is reported in the workspace log, by its id.
    EXPECT_NE(workspace.LogText().find("no formatted text \"None\""), std::string::npos);
}

} // namespace
