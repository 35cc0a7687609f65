/*
 * Tests MyMainMenu against a scene from MainMenuTest. They cover the close guard after its frame
 * shuts and which single tip InitMainMenu makes from the player's flags. They also cover how
 * presses and the layer stack show, block and settle that tip, the mosaic sparks' timing, and the
 * names the menu sets. Many cases first Build a fresh scene, then set the tip flags, then send
 * "InitMainMenu", since that message reads the flags. MenuCreditsReadAheadTest adds a "Credits"
 * picture that is loaded but not uploaded. It watches when the device's picture read-ahead is
 * asked for it and when that request is forgotten.
 */
#include "engine/render/picture_read_ahead.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "gui/controls/button_group.h"
#include "gui/controls/hand_button.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/gui_manager.h"
#include "gui/message.h"
#include "menu/main_menu_fon.h"
#include "menu/my_main_menu.h"
#include "state/game_info.h"
#include "tests/menu/main_menu_test_support.h"
#include "tests/support/temp_folder.h"

#include <cstdio>

namespace menutest {
namespace {

// "(unset)" lets a check tell a missing variable from one set to an empty string.
std::string Variable(const std::string& name)
{
    const auto& variables = Core::guiManager.GetVariables();
    const auto found = variables.find(name);
    return found != variables.end() ? found->second : "(unset)";
}

std::vector<std::string> ButtonNames(ButtonGroup& group)
{
    std::vector<std::string> names;
    for (const HandButton* button : group.GetButtons()) {
        names.push_back(button->GetName());
    }
    return names;
}

class MyMainMenuTest : public MainMenuTest {
protected:
    // The tip flags of the player, the first visit passed.
    void SetTipFlags(bool altar, int numShowSS, bool klv, bool firstPassed = true)
    {
        gameInfo.SetNeedShowAltarTip(altar);
        gameInfo.setNumShowSS(numShowSS);
        gameInfo.SetNeedShowKLVTip(klv);
        gameInfo.GetPlayerInfo(gameInfo.getName()).firstInitMainMenuIsPassed = firstPassed;
    }
    // Counts the tips made, adding up the three non-null tests, so a case expecting one kind fails
    // if two kinds are made at once.
    std::string TipMade()
    {
        const int made = (Menu().AltarTip() != nullptr) + (Menu().SSTip() != nullptr) + (Menu().KLVTip() != nullptr);
        if (made > 1) {
            return "several";
        }
        return Menu().AltarTip() != nullptr ? "altar"
            : Menu().SSTip() != nullptr     ? "screensavers"
            : Menu().KLVTip() != nullptr    ? "more games"
                                            : "none";
    }
};

TEST_F(MyMainMenuTest, AClosingFrameGuardsTheAltarButtonHalfASecond)
{
    MyMainMenu& menu = Menu();
    // A non-zero step means the frame is open: the menu is busy, with no guard yet.
    menu.AcceptMessage(Message("SetStepY", "120.5"));
    EXPECT_EQ(menu.stepY, 120.5f);
    EXPECT_EQ(menu.closeGuard, 0.0f);
    EXPECT_TRUE(menu.IsBusy());
    // The first 0 after an open frame arms the guard at 0.5 s.
    menu.AcceptMessage(Message("SetStepY", "0"));
    EXPECT_EQ(menu.closeGuard, 0.5f);
    Frame(0.1f);
    menu.AcceptMessage(Message("SetStepY", "0"));
    EXPECT_NEAR(menu.closeGuard, 0.4f, 1e-5f) << "a second 0 lets it run down";
    // Half a second more takes the remaining 0.4 s past zero; the guard stops at 0 and the menu is
    // no longer busy.
    Run(0.5f);
    EXPECT_EQ(menu.closeGuard, 0.0f) << "never below 0";
    EXPECT_FALSE(menu.IsBusy());
}

TEST_F(MyMainMenuTest, InitMainMenuChoosesAtMostOneTip)
{
    const struct {
        int stage;
        bool altar;
        int numShowSS;
        bool klv;
        const char* tip;
        Point anchor;
    } cases[] = {
        { 3, true, 0, true, "altar", Point(240, 50) },
        { 2, true, 5, false, "none", Point(0, 0) },
        { 2, true, 0, false, "screensavers", Point(600, 166) },
        { 3, false, 3, true, "more games", Point(630, 50) },
        { 3, false, 2, true, "screensavers", Point(600, 166) },
        { 0, true, 0, true, "more games", Point(630, 50) },
        { 3, false, 3, false, "none", Point(0, 0) },
    };
    for (const auto& c : cases) {
        SetProgress(c.stage, 1);
        // A fresh scene for each case, so one case's tip does not carry into the next; the flags
        // are set after Build and before the message that reads them.
        Build(SceneOptions());
        SetTipFlags(c.altar, c.numShowSS, c.klv);
        Menu().AcceptMessage(Message("InitMainMenu"));
        const std::string what = "stage " + std::to_string(c.stage) + " altar " + std::to_string(c.altar) + " shown "
            + std::to_string(c.numShowSS) + " more games " + std::to_string(c.klv);
        EXPECT_EQ(TipMade(), c.tip) << what;
        if (std::string(c.tip) != "none") {
            EXPECT_EQ(Menu().tipTimer, 0.5f) << what;
            EXPECT_EQ(Menu().arrowAnchor, c.anchor) << what;
        } else {
            EXPECT_LT(Menu().tipTimer, 0.0f) << what;
        }
    }
}

// A press on the more-games button while its tip is made settles the tip:
// it is not offered again and the tip schedule ends, on any stage.
TEST_F(MyMainMenuTest, APressOnTheMoreGamesButtonSettlesItsTip)
{
    const struct {
        int stage;
        int numShowSS;
        bool klv;
        const char* button;
        const char* tip;
    } cases[] = {
        { 3, 3, true, "moregames", "more games" },
        { 0, 3, true, "moregames", "more games" },
    };
    for (const auto& c : cases) {
        SetProgress(c.stage, 1);
        Build(SceneOptions());
        SetTipFlags(false, c.numShowSS, c.klv);
        Menu().AcceptMessage(Message("InitMainMenu"));
        ASSERT_EQ(TipMade(), c.tip);
        Menu().Draw(); // the buttons take their places
        const HandButton* button = nullptr;
        // Keeps the last button with the wanted name.
        for (const HandButton* b : Menu().Buttons().GetButtons()) {
            button = b->GetName() == c.button ? b : button;
        }
        ASSERT_NE(button, nullptr) << c.button;
        Point on(-1, -1);
        // Scans a 400 x 600 grid round the button's centre in steps of 2 for the first point it
        // contains; on.x turns non-negative once one is found, which ends both loops.
        for (int dy = -300; dy < 300 && on.x < 0; dy += 2) {
            for (int dx = -200; dx < 200 && on.x < 0; dx += 2) {
                const Point p = button->GetPosition() + Point(dx, dy);
                on = button->Contains(p) ? p : on;
            }
        }
        ASSERT_GE(on.x, 0) << c.button;
        Menu().MouseMove(on);
        Menu().MouseDown(on);
        EXPECT_LT(Menu().tipTimer, 0.0f) << c.button;
        EXPECT_FALSE(gameInfo.GetNeedShowKLVTip()) << c.stage;
        EXPECT_EQ(gameInfo.getNumShowSS(), c.numShowSS) << "the screensavers' count stays";
    }
}

TEST_F(MyMainMenuTest, TheFirstVisitOffersTheMoreGamesTipForTheNextOne)
{
    // The last argument false marks this as the player's first visit.
    SetTipFlags(false, 3, false, false);
    Menu().AcceptMessage(Message("InitMainMenu"));
    // The first visit makes no tip but marks the visit passed and sets the more-games flag, so the
    // second InitMainMenu makes that tip.
    EXPECT_EQ(TipMade(), "none");
    EXPECT_TRUE(gameInfo.GetFirstInitMainMenuIsPassed());
    EXPECT_TRUE(gameInfo.GetNeedShowKLVTip());
    Menu().AcceptMessage(Message("InitMainMenu"));
    EXPECT_EQ(TipMade(), "more games");
}

TEST_F(MyMainMenuTest, ATipShowsOnlyWhileTheMenuIsOnTopThenGoesAndIsRemembered)
{
    SetTipFlags(true, 0, false);
    Menu().AcceptMessage(Message("InitMainMenu"));
    ASSERT_EQ(TipMade(), "altar");
    // With another layer over the menu the tip stays hidden and its 0.5 s timer does not run.
    SetStack({ "MainMenuFon", "MyMainMenu", "Other" });
    Run(2.0f);
    EXPECT_FALSE(Menu().AltarTip()->IsShowing());
    EXPECT_EQ(Menu().tipTimer, 0.5f) << "the schedule waits under another layer";

    SetStack({ "MainMenuFon", "MyMainMenu" });
    // Back on top the tip waits 0.5 s: still hidden at 0.45 s, shown by 0.55 s.
    Run(0.45f);
    EXPECT_FALSE(Menu().AltarTip()->IsShowing());
    Run(0.1f);
    EXPECT_TRUE(Menu().AltarTip()->IsShowing());
    EXPECT_TRUE(Menu().blocked);
    // While the tip blocks the menu, a press anywhere is refused.
    EXPECT_TRUE(Menu().MouseDown(Point(-100, -100)) == false);
    // By 0.55 + 1.1 = 1.65 s after the menu came back on top the block has ended, and by 8.65 s
    // the tip is gone for good, its flag cleared and its schedule ended.
    Run(1.1f);
    EXPECT_FALSE(Menu().blocked) << "blocked for TimeButtonBlock";
    Run(7.0f);
    EXPECT_FALSE(Menu().AltarTip()->IsShowing()) << "gone TimeShowHint after it came";
    EXPECT_FALSE(gameInfo.GetNeedShowAltarTip());
    EXPECT_LT(Menu().tipTimer, 0.0f);
}

TEST_F(MyMainMenuTest, ASparkWithPause3LightsAfter10SecondsAndPeaks5Over3SecondsLater)
{
    MosaicSpark spark;
    spark.Read(ParseElement("<Mosaika Pause='3'><Position x='200' y='300'/></Mosaika>"));
    float firstLight = -1.0f;
    // The byte of the peak holds for a while: its middle is the peak.
    float peakFrom = -1.0f;
    // peakFrom is where the highest alpha is first seen, peakTo the last step still at that alpha;
    // their middle stands for the peak.
    float peakTo = -1.0f;
    int peak = -1;
    // Steps of 1 ms up to 12.999 s, far enough past the expected peak at 10 + 5 / 3, about 11.667
    // s.
    const float dt = 0.001f;
    for (int step = 1; step < 13000; ++step) {
        const float t = static_cast<float>(step) * dt;
        spark.Update(dt);
        // Drops anything drawn before, so `draws` holds only the spark's draws of this step.
        TakeDraws();
        spark.Draw(true);
        const auto draws = TakeDraws();
        // Steps where the spark draws nothing are dark and count for neither the first light nor
        // the peak.
        if (draws.empty()) {
            continue;
        }
        if (firstLight < 0.0f) {
            firstLight = t;
        }
        const int alpha = AlphaOf(draws.front());
        if (alpha > peak) {
            peak = alpha;
            peakFrom = t;
        }
        if (alpha == peak) {
            peakTo = t;
        }
    }
    const float peakTime = (peakFrom + peakTo) / 2.0f;
    EXPECT_NEAR(firstLight, 10.0f, 0.01f);
    EXPECT_NEAR(peakTime, 10.0f + 5.0f / 3.0f, 0.02f);
    // The peak byte matches the spark's own alpha scaled to 0 to 255, within 2.
    EXPECT_NEAR(static_cast<float>(peak), 255.0f * spark.alpha, 2.0f);
}

TEST_F(MyMainMenuTest, AGlowingSparkGoesDarkWhenTheFrameMoves)
{
    MosaicSpark spark;
    spark.Read(ParseElement("<Mosaika Pause='0'/>"));
    // With Pause 0 one second is enough for the spark to be glowing.
    spark.Update(1.0f);
    ASSERT_GT(spark.phase, 0.0f);
    TakeDraws();
    // Draw(false), the call this test takes as the moving frame, draws nothing and sets the phase
    // between -3 and -0.1.
    spark.Draw(false);
    EXPECT_TRUE(TakeDraws().empty());
    EXPECT_LE(spark.phase, -0.1f);
    EXPECT_GE(spark.phase, -3.0f);
}

TEST_F(MyMainMenuTest, InitMainMenuNamesTheCountryAndRoundAndInitialisesTheScene)
{
    // gameInfo is shared by all tests, so its stages are saved here and put back at the end.
    const std::vector<LevelStage> stagesBefore = gameInfo.stages;
    // Four empty stages, the fourth holding one match-3 level.
    gameInfo.stages.assign(4, LevelStage());
    LevelInfo match3;
    match3.type = LevelTypeMatch3;
    match3.levelIds = { "A4_1", "A4_2" };
    gameInfo.stages[3].levels = { match3 };
    PlayerInfo& player = gameInfo.GetPlayerInfo(gameInfo.getName());
    player.level = 1;
    // Round 7 is what the "Round 7" level name below is expected to show.
    player.number = 7;

    const struct {
        int stage;
        const char* country;
        const char* level;
        int stones;
    } cases[] = {
        { 0, "The altar", "", 0 },
        { 4, "Phoenicia - Puzzle", "Round 7", 3 },
    };
    for (const auto& c : cases) {
        SetProgress(c.stage, 1);
        Menu().AcceptMessage(Message("InitMainMenu"));
        EXPECT_EQ(Variable("CountryName"), c.country) << c.stage;
        EXPECT_EQ(Variable("LevelName"), c.level) << c.stage;
        EXPECT_EQ(Scene().stoneStars.size(), static_cast<size_t>(c.stones)) << c.stage << ": the scene was told Init";
    }
    gameInfo.stages = stagesBefore;
}

TEST_F(MyMainMenuTest, TheAltarButtonRestsWhileTheFrameIsOpenOrJustClosed)
{
    SetProgress(1, 1);
    Build(SceneOptions());
    gameInfo.SetNeedShowAltarTip(true);
    Menu().Draw();
    // "ButtonAltar" is 100 x 40 with its corner at (200, 590) from the top.
    const Point onAltar(250, 30);
    Menu().MouseMove(onAltar);
    // An open frame refuses the press; after it shuts, the 0.5 s guard refuses it again.
    Menu().AcceptMessage(Message("SetStepY", "100"));
    EXPECT_FALSE(Menu().MouseDown(onAltar));
    Menu().AcceptMessage(Message("SetStepY", "0"));
    EXPECT_FALSE(Menu().MouseDown(onAltar)) << "the close guard";
    // 0.6 s outlasts the 0.5 s guard; the release and move set up a fresh press.
    Run(0.6f);
    Menu().MouseUp(onAltar);
    Menu().MouseMove(onAltar);
    EXPECT_TRUE(Menu().MouseDown(onAltar));
    // A press on the altar clears the altar tip's flag.
    EXPECT_FALSE(gameInfo.GetNeedShowAltarTip());

    // At stage 0 the same press is refused.
    SetProgress(0, 1);
    Menu().MouseUp(onAltar);
    EXPECT_FALSE(Menu().MouseDown(onAltar)) << "no altar before the first country";
}

TEST_F(MyMainMenuTest, TheRightHandButtonsRunFromTheFirstButtonRightOn)
{
    // The altar and profile buttons are kept outside the group; with dev set, "Menu_altar" joins
    // the group between the other two after a Rebuild.
    EXPECT_EQ(ButtonNames(Menu().Buttons()), (std::vector<std::string> { "NewGame", "moregames" }));
    ASSERT_NE(Menu().AltarButton(), nullptr);
    ASSERT_NE(Menu().ProfileButton(), nullptr);
    EXPECT_EQ(Menu().ProfileButton()->GetName(), "ButtonProfile");
    gameInfo.dev = true;
    Menu().Rebuild();
    EXPECT_EQ(ButtonNames(Menu().Buttons()), (std::vector<std::string> { "NewGame", "Menu_altar", "moregames" }));
}

TEST_F(MyMainMenuTest, WithoutAltarOrProfileButtonTheMenuStillWorks)
{
    SceneOptions options;
    options.altarButton = false;
    options.profileButton = false;
    SetProgress(3, 1);
    Build(options);
    // Flags that make no tip at stage 3, so nothing blocks presses.
    SetTipFlags(false, 3, false);
    MyMainMenu& menu = Menu();
    EXPECT_EQ(menu.AltarButton(), nullptr);
    EXPECT_EQ(menu.ProfileButton(), nullptr);
    menu.AcceptMessage(Message("InitMainMenu"));
    // Past the 0.5 s close guard before pressing.
    Run(0.6f);
    menu.Draw();
    menu.MouseMove(Point(250, 30));
    // The altar's place holds no button now, so the press there is refused.
    EXPECT_FALSE(menu.MouseDown(Point(250, 30)));
    menu.MouseUp(Point(250, 30));
    // The right-hand buttons still answer.
    const Point onNewGame(650, 420);
    menu.MouseMove(onNewGame);
    EXPECT_TRUE(menu.MouseDown(onNewGame));
}

TEST_F(MyMainMenuTest, TheMenuDrawsOpaqueAndGivesBackTheCallersAlpha)
{
    RenderDevice& device = g_renderDevice;
    // A caller's alpha of 0.5 is pushed before the menu draws.
    device.PushAlpha(0.5f);
    const size_t depth = device.GetAlphaStackDepth();
    TakeDraws();
    Menu().Draw();
    const auto left = DrawsWith(TakeDraws(), "MainMenuLeft");
    ASSERT_EQ(left.size(), 1u);
    // The menu's left picture still draws at full alpha 255, and the caller's stack depth and
    // alpha are the same afterwards.
    EXPECT_EQ(AlphaOf(left.front()), 255);
    EXPECT_EQ(device.GetAlphaStackDepth(), depth);
    EXPECT_EQ(device.GetAlpha(), 0.5f);
    // Undoes the test's own push.
    device.PopAlpha();
}

// A press while a tip is shown: one that a button or the tip itself takes
// puts an altar or screen-saver tip away for good; the more-games tip goes
// for good only with a press on its button, and only for now with a press
// on the tip; a press that nothing takes, or any press while the tip
// blocks the menu, leaves the tip up.
TEST_F(MyMainMenuTest, APressWhileATipIsShownPutsItAwayAsTheTipsKindSays)
{
    enum Kind { AltarTip, ScreensaversTip, MoreGamesTip };
    enum Where { OnTip, OnNewGame, OnMoreGames, Nowhere };
    const struct {
        Kind kind;
        Where where;
        bool blocked;
        bool taken;
        bool shownAfter;
        int flagAfter; // need-to-show flag of the kind; the shown count for the screen savers
    } cases[] = {
        { AltarTip, OnTip, false, true, false, 0 },
        { AltarTip, OnNewGame, false, true, false, 0 },
        { AltarTip, Nowhere, false, false, true, 1 },
        { AltarTip, OnTip, true, false, true, 1 },
        { ScreensaversTip, OnTip, false, true, false, 3 },
        { ScreensaversTip, OnNewGame, false, true, false, 3 },
        { ScreensaversTip, Nowhere, false, false, true, 0 },
        { MoreGamesTip, OnTip, false, false, false, 1 },
        { MoreGamesTip, OnMoreGames, false, true, false, 0 },
        { MoreGamesTip, OnNewGame, false, true, true, 1 },
    };
    const auto tipOf = [this](Kind kind) {
        return kind == AltarTip ? Menu().AltarTip() : kind == ScreensaversTip ? Menu().SSTip() : Menu().KLVTip();
    };
    const auto flagOf = [](Kind kind) {
        return kind == AltarTip ? static_cast<int>(gameInfo.GetNeedShowAltarTip())
            : kind == ScreensaversTip ? gameInfo.getNumShowSS()
                                      : static_cast<int>(gameInfo.GetNeedShowKLVTip());
    };
    for (const auto& c : cases) {
        const std::string what = "tip " + std::to_string(c.kind) + " press " + std::to_string(c.where)
            + (c.blocked ? " blocked" : "");
        SetProgress(3, 1);
        Build(SceneOptions());
        // Sets only the tested kind's flag; the screensaver count is 0 for its own kind and 3
        // otherwise, which the tip-choice test shows makes no screensavers tip.
        SetTipFlags(c.kind == AltarTip, c.kind == ScreensaversTip ? 0 : 3, c.kind == MoreGamesTip);
        Menu().AcceptMessage(Message("InitMainMenu"));
        SetStack({ "MainMenuFon", "MyMainMenu" });
        // 0.6 s is past the tip's 0.5 s wait but inside its block. 1.7 s is past the 1.65 s at
        // which the tip test saw the block end.
        Run(c.blocked ? 0.6f : 1.7f);
        TooltipHelper* tip = tipOf(c.kind);
        ASSERT_NE(tip, nullptr) << what;
        ASSERT_TRUE(tip->IsShowing()) << what;
        ASSERT_EQ(Menu().blocked, c.blocked) << what;
        Menu().Draw(); // the buttons take their places

        // A point of the place that no other place holds.
        const auto onButton = [this](const Point& p) {
            for (const HandButton* b : Menu().Buttons().GetButtons()) {
                if (b->Contains(p)) {
                    return b->GetName();
                }
            }
            for (const HandButton* b : { Menu().AltarButton(), Menu().ProfileButton() }) {
                if (b != nullptr && b->Contains(p)) {
                    return b->GetName();
                }
            }
            return std::string();
        };
        Point at(-1, -1);
        // Scans the screen in steps of 4 for the first point matching `where`: on the tip but no
        // button, on the named button outside the tip, or on neither.
        for (int y = 2; y < 600 && at.x < 0; y += 4) {
            for (int x = 2; x < 800 && at.x < 0; x += 4) {
                const Point p(x, y);
                const std::string button = onButton(p);
                const bool inTip = tip->Contains(p);
                const bool fits = c.where == OnTip ? inTip && button.empty()
                    : c.where == OnNewGame         ? !inTip && button == "NewGame"
                    : c.where == OnMoreGames       ? !inTip && button == "moregames"
                                                   : !inTip && button.empty();
                at = fits ? p : at;
            }
        }
        ASSERT_GE(at.x, 0) << what;
        const float timerBefore = Menu().tipTimer;
        Menu().MouseMove(at);
        EXPECT_EQ(Menu().MouseDown(at), c.taken) << what;
        Menu().MouseUp(at);
        EXPECT_EQ(tip->IsShowing(), c.shownAfter) << what;
        // For the screensavers a taken press sets the shown count to 3, enough that the tip is no
        // longer offered.
        EXPECT_EQ(flagOf(c.kind), c.flagAfter) << what;
        if (c.shownAfter) {
            EXPECT_EQ(Menu().tipTimer, timerBefore) << what << ": the tip keeps its time";
        } else {
            EXPECT_LT(Menu().tipTimer, 0.0f) << what << ": the schedule ends";
        }
    }
}

// The credits' picture group, as the credits open it from the menu.
class MenuCreditsReadAheadTest : public MyMainMenuTest {
protected:
    void SetUp() override
    {
        MyMainMenuTest::SetUp();
        // An 8 x 4 picture registered with upload="false" in group "Credits": loaded into the
        // manager but not put on the device.
        texturetest::WriteFilledPng("credits_sheet.png", 8, 4, 10, 20, 30, 255);
        WriteWholeFile("credits_resources.xml",
            R"(<Resources><Textures2D><texture2D id="CreditsSheet" path="credits_sheet.png" upload="false" )"
            R"(group="Credits"/></Textures2D></Resources>)");
        Core::g_resourceManager.LoadResource("credits_resources.xml");
        sheet = Core::g_resourceManager.GetTexture("#CreditsSheet");
        ASSERT_NE(sheet, nullptr);
    }

    bool SheetAsked() const
    {
        // True while the device's read-ahead holds a request for the credits sheet.
        return g_renderDevice.GetPictureReadAhead().IsAsked(static_cast<const Texture*>(sheet));
    }

    // The menu alone on top, its frame closed.
    void Stand()
    {
        SetStack({ "MainMenuFon", "MyMainMenu" });
        // Zeroing the step and the guard directly spares the 0.5 s wait after a close.
        Menu().stepY = 0.0f;
        Menu().closeGuard = 0.0f;
    }

    // A point only the button holds.
    static Point PointOn(const HandButton& button)
    {
        // Returns the first point of the scan the button contains, or (-1, -1) if none.
        for (int dy = -300; dy < 300; dy += 2) {
            for (int dx = -200; dx < 200; dx += 2) {
                const Point p = button.GetPosition() + Point(dx, dy);
                if (button.Contains(p)) {
                    return p;
                }
            }
        }
        return Point(-1, -1);
    }

    RectangleTexture* sheet = nullptr;
};

// Read once the menu has stood a little on top, not under another layer
// nor while its frame moves; the opening's upload then reads no file.
TEST_F(MenuCreditsReadAheadTest, TheCreditsAreReadWhileTheMenuStandsAndTheirUploadReadsNoFile)
{
    SetStack({ "MainMenuFon", "MyMainMenu", "Other" });
    Run(2.0f);
    EXPECT_FALSE(SheetAsked()) << "under another layer";
    Stand();
    Menu().stepY = 50.0f;
    Run(2.0f);
    EXPECT_FALSE(SheetAsked()) << "while the frame is open";

    Stand();
    Run(0.4f);
    // The read is asked for between 0.4 s and 0.6 s of the menu standing on top.
    EXPECT_FALSE(SheetAsked()) << "not in the menu's first frames";
    Run(0.2f);
    ASSERT_TRUE(SheetAsked());
    EXPECT_FALSE(sheet->IsUploaded()) << "read, not uploaded";
    // Waits for the read to finish; the following 2 s of frames still must not upload it.
    g_renderDevice.GetPictureReadAhead().WaitIdle();
    Run(2.0f);
    EXPECT_FALSE(sheet->IsUploaded()) << "the menu's frames upload nothing";

    // Deleting the file leaves the read-ahead as the only source for the upload; the empty log
    // afterwards shows that nothing failed.
    ASSERT_EQ(std::remove("credits_sheet.png"), 0);
    TakeLog();
    Core::g_resourceManager.UploadResourceGroup("Credits");
    EXPECT_TRUE(sheet->IsUploaded()) << "from the picture read, the file gone";
    EXPECT_EQ(sheet->GetPictureWidth(), 8);
    EXPECT_EQ(TakeLog(), "");
    EXPECT_FALSE(SheetAsked()) << "taken";

    // Held from then on: a picture of theirs the device let go is not read
    // on the menu, where its read would upload it in a frame at rest.
    sheet->DeferUpload("credits_sheet.png");
    Build(SceneOptions());
    Stand();
    Run(1.0f);
    EXPECT_FALSE(SheetAsked());
}

// "NewGame" and the altar leave the menu for a game: what was read is
// forgotten, and the credits' next upload reads the file. Other buttons
// keep it.
TEST_F(MenuCreditsReadAheadTest, AGameStartedFromTheMenuForgetsThePicturesRead)
{
    const struct {
        const char* button;
        bool forgotten;
    } cases[] = {
        { "NewGame", true },
        { "ButtonAltar", true },
        { "moregames", false },
    };
    for (const auto& c : cases) {
        SetProgress(3, 1);
        Build(SceneOptions());
        Stand();
        // One second of standing is past the 0.4 s to 0.6 s at which the read is asked.
        Run(1.0f);
        ASSERT_TRUE(SheetAsked()) << c.button;
        g_renderDevice.GetPictureReadAhead().WaitIdle();
        Menu().Draw(); // the buttons take their places
        // Defaults to the altar button, which is not in the group; a group button with the wanted
        // name replaces it. The ASSERT catches a name that matched neither.
        const HandButton* button = Menu().AltarButton();
        for (const HandButton* b : Menu().Buttons().GetButtons()) {
            button = b->GetName() == c.button ? b : button;
        }
        ASSERT_EQ(button->GetName(), c.button);
        const Point on = PointOn(*button);
        ASSERT_GE(on.x, 0) << c.button;
        Menu().MouseMove(on);
        ASSERT_TRUE(Menu().MouseDown(on)) << c.button;
        Menu().MouseUp(on);
        EXPECT_EQ(SheetAsked(), !c.forgotten) << c.button;
        // The game's screen over the menu.
        SetStack({ "MainMenuFon", "MyMainMenu", "Other" });
        Run(2.0f);
        EXPECT_EQ(SheetAsked(), !c.forgotten) << c.button << ": not read again on the way out";
        // Clears any request left, so the next case starts with none.
        Core::g_resourceManager.ForgetResourceGroupAhead("Credits");
        EXPECT_FALSE(SheetAsked());
    }
    // The last case forgot its read, so this upload goes to the file, which this test leaves in
    // place.
    Core::g_resourceManager.UploadResourceGroup("Credits");
    EXPECT_TRUE(sheet->IsUploaded()) << "read from its file";
}

} // namespace
} // namespace menutest
