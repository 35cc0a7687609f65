// The level list of a bonus box: which rows may be chosen, clicks, drags and
// the wheel, a list shorter than the view, the first visit's intro, the
// developer's long press and the new artefact's sequence.
#include "screens/level_list.h"

#include "artefacts/artefact_catalogue.h"
#include "engine/system/settings.h"
#include "gui/controls/control_services.h"
#include "gui/message_manager.h"

#include "tests/engine/render/texture_test_support.h"
#include "tests/screens/screens_test_support.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using controlstest::Lines;
using controlstest::TakeMessages;

class LevelListTest : public screenstest::ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        // Saved before Box replaces the boxes, so TearDown can put the game's own boxes back.
        m_boxesBefore = gameInfo.bonusBoxes;
        // The settings test finds its log lines by this file name. titleScale 0.8 is what
        // GetTitleScale reports later, and the empty Background gives no items.
        std::ofstream("LevelListSettings.xml") << R"(<LevelList><Params titleScale="0.8"/><Background/></LevelList>)";
        // The sample and the picture are added to the fixture's stores so that lookups by these
        // names find an entry.
        samples.Add("LevelListAppearArtefact");
        pictures.Add("#LevelsBgLine", 512, 80);
        Box(5);
        // With two levels done and the artefact already shown, the highlight goes to row 2, the
        // next playable level, and no new-artefact sequence runs.
        SetProgress(Player(), 2, true);
        // The widget takes wheel turns from this int and sets it back to 0 when it uses them,
        // which the wheel and intro tests check.
        GUI::SetWheelDeltaSource(&wheel);
    }

    void TearDown() override
    {
        // Unhooked before the fixture goes, because the hooked int is a member that dies with it.
        GUI::SetWheelDeltaSource(nullptr);
        gameInfo.bonusBoxes = m_boxesBefore;
        ShopFixture::TearDown();
    }

    // The first box with that many levels, the second with one.
    static void Box(int levels)
    {
        // Cleared so each call leaves exactly two boxes. Ids are numbered from 1, so a box of 5
        // holds Bonus_1 to Bonus_5 and B_1 to B_5.
        gameInfo.bonusBoxes.clear();
        for (int count : { levels, 1 }) {
            LevelStage stage;
            LevelInfo info;
            for (int level = 1; level <= count; ++level) {
                info.levelIds.push_back("Bonus_" + std::to_string(level));
                info.artefactIds.push_back("B_" + std::to_string(level));
            }
            stage.levels.push_back(info);
            gameInfo.bonusBoxes.push_back(stage);
        }
    }

    // The player opening the first box with that many of its levels done.
    static void SetProgress(PlayerInfo& player, int completed, bool artefactShown)
    {
        // Box 1 is the one opened, and its done levels are counted from its start.
        player.bonusStage = 1;
        player.openingBonusBox = 1;
        player.numOfCompleteLevels = completed;
        player.showNewArtefact = artefactShown;
        for (int level = 1; level <= completed; ++level) {
            player.bonusLevelStats.clear();
        }
    }

    GUI::LevelsWidget* List()
    {
        // Build returns the control named "LevelList" as a LevelsWidget, or null. The "Init"
        // message then sets the list up from the current boxes and player; the wheel test sends it
        // again after Box(3).
        GUI::LevelsWidget* list = Build<GUI::LevelsWidget>("<LevelList name=\"LevelList\"/>", "LevelList");
        if (list != nullptr) {
            list->AcceptMessage(Message("Init"));
        }
        return list;
    }

    // The middle of a row's line at the scroller's position.
    static Point RowPoint(const GUI::LevelsWidget& list, int row)
    {
        // x 300 is right of the line's left edge, since x 99 misses. +45 is half of the 90 points
        // between rows, so the point falls inside the row at the scroller's current position.
        return Point(300, static_cast<int>(list.RowY(row)) + 45);
    }

    int wheel = 0;

private:
    std::vector<LevelStage> m_boxesBefore;
};

TEST_F(LevelListTest, OnlyReachedRowsInsideTheBandMayBeChosen)
{
    GUI::LevelsWidget* list = List();
    ASSERT_NE(list, nullptr);
    // Five rows for the five levels; two done means rows 0 to 2 can be played.
    EXPECT_EQ(list->GetRowCount(), 5);
    EXPECT_EQ(list->GetHighlighted(), 2) << "the next playable row";
    EXPECT_FLOAT_EQ(list->GetTitleScale(), 0.8f);
    EXPECT_EQ(list->GetEntries().size(), 5u) << "unknown artefacts give empty rows";
    // Row 0 is at the top, and y falls by 90 for each row at scroll position 0.
    const float rows[] = { 440.0f, 350.0f, 260.0f, 170.0f, 80.0f };
    for (int row = 0; row < 5; ++row) {
        EXPECT_FLOAT_EQ(list->RowY(row), rows[row]) << row;
        EXPECT_EQ(list->IsPlayable(row), row <= 2) << row;
        EXPECT_EQ(list->RowAt(RowPoint(*list, row)), row) << row;
    }
    // 560 is above the first row's band, which ends at 440 + 90 = 530, and 20 is below the last
    // row's, which starts at 80.
    EXPECT_EQ(list->RowAt(Point(99, 400)), -1) << "left of the line";
    EXPECT_EQ(list->RowAt(Point(300, 560)), -1) << "above the first row";
    EXPECT_EQ(list->RowAt(Point(300, 20)), -1) << "below the last row";
}

TEST_F(LevelListTest, SettingsThatCannotBeReadGiveTitlesAtScaleOneAndAreLogged)
{
    struct Case {
        const char* name;
        const char* settings; // nullptr: no file
        const char* said;
    } cases[] = {
        { "no file", nullptr, "could not be read" },
        { "not XML", "<LevelList><Params titleScale=\"0.8\">", "could not be read" },
        { "no titleScale", "<LevelList><Params/><Background/></LevelList>", "\"titleScale\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first, because SetUp wrote a readable file; the "no file" case must have none.
        std::filesystem::remove("LevelListSettings.xml");
        if (c.settings != nullptr) {
            std::ofstream("LevelListSettings.xml") << c.settings;
        }
        LogLines log;
        GUI::LevelsWidget* list = List();
        ASSERT_NE(list, nullptr);
        EXPECT_FLOAT_EQ(list->GetTitleScale(), 1.0f);
        EXPECT_EQ(list->GetItemCount(), 0u);
        Lines said;
        // Only lines naming the settings file are counted, so other log output cannot break the
        // single-line check.
        for (const std::string& line : log.Take()) {
            if (line.find("LevelListSettings.xml") != std::string::npos) {
                said.push_back(line);
            }
        }
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
        // Drawing with no background items must still work.
        list->Draw();
    }
}

TEST_F(LevelListTest, BackgroundItemsOfNoKnownTypeAreLoggedAndSkipped)
{
    // Only the lower-case "texture" is a known type. The capitalised type and the item with no
    // type are each logged and skipped, which leaves one item.
    std::ofstream("LevelListSettings.xml") << R"(<LevelList><Params titleScale="0.8"/><Background>
        <Item type="Texture" texId="#Back"/>
        <Item type="texture" texId="#Back"/>
        <Item texId="#Back"/>
    </Background></LevelList>)";
    LogLines log;
    GUI::LevelsWidget* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemCount(), 1u);
    EXPECT_FLOAT_EQ(list->GetTitleScale(), 0.8f);
    Lines skipped;
    for (const std::string& line : log.Take()) {
        if (line.find("no known type") != std::string::npos) {
            // Kept from the first quote on, so the check holds whatever text comes before the
            // quoted type.
            skipped.push_back(line.substr(line.find('"')));
        }
    }
    EXPECT_EQ(skipped, (Lines { "\"Texture\"; skipped", "\"\"; skipped" }));
    list->Update(0.1f);
    list->Draw();
}

TEST_F(LevelListTest, AClickChoosesTheRowsLevelAndAPressDraggedOver20PointsNothing)
{
    struct Case {
        int dy;
        bool chosen;
    } cases[] = { { 0, true }, { 20, true }, { 21, false }, { -21, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        GUI::LevelsWidget* list = List();
        ASSERT_NE(list, nullptr);
        TakeMessages();
        samples.TakePlayed();
        // Row 1 is playable, so a click there chooses its level.
        const Point press = RowPoint(*list, 1);
        const Point release(press.x, press.y + c.dy);
        list->MouseDown(press);
        list->MouseMove(release);
        list->MouseUp(release);
        // The level is chosen where the press began when the list has not
        // moved under it.
        list->Draw();
        // The test draws and updates twice before checking. A click is expected to post two "Start
        // level " messages and play one ButtonClick sample.
        list->Update(0.0f);
        list->Update(0.0f);
        EXPECT_EQ(list->IsStartRequested(), c.chosen);
        EXPECT_EQ(TakeMessages(), c.chosen ? (Lines { "Start level ", "Start level " }) : Lines {});
        EXPECT_EQ(samples.TakePlayed(), c.chosen ? (Lines { "ButtonClick" }) : Lines {});
        // Row 1 holds the second level, so a click sets bonusLevel to 2; it is set back to 1 for
        // the next case.
        EXPECT_EQ(Player().bonusLevel, c.chosen ? 2 : 1);
        Player().bonusLevel = 1;
    }
}

TEST_F(LevelListTest, TheWheelMovesHalfItsTurnAndAShortListCannotScroll)
{
    Box(10);
    GUI::LevelsWidget* list = List();
    ASSERT_NE(list, nullptr);
    // A turn of -120 moves the list by half of it, to -60, and sets the counter back to 0.
    wheel = -120;
    list->Update(0.0f);
    EXPECT_FLOAT_EQ(list->Scroller().GetPosition(), -60.0f);
    EXPECT_EQ(wheel, 0) << "the list takes the turn";
    // +240 would give +60, but the position stops at 0, the list's start.
    wheel = 240;
    list->Update(0.0f);
    EXPECT_FLOAT_EQ(list->Scroller().GetPosition(), 0.0f) << "not past the start";

    // Three rows fit in the view, so no wheel turn in either direction moves the list.
    Box(3);
    list->AcceptMessage(Message("Init"));
    for (int turn : { -120, -360, 120 }) {
        wheel = turn;
        list->Update(0.0f);
        EXPECT_FLOAT_EQ(list->Scroller().GetPosition(), 0.0f) << turn;
    }
    const Point row = RowPoint(*list, 0);
    list->MouseDown(row);
    // Ten moves of 15 points with an update after each make a 150-point drag. The release
    // therefore carries speed.
    for (int step = 1; step <= 10; ++step) {
        list->MouseMove(Point(row.x, row.y + 15 * step));
        list->Update(0.05f);
    }
    list->MouseUp(Point(row.x, row.y + 150));
    // One hundred updates of 0.05 s give 5 s, enough for the list to come to rest.
    for (int i = 0; i < 100; ++i) {
        list->Update(0.05f);
    }
    EXPECT_FLOAT_EQ(list->Scroller().GetPosition(), 0.0f) << "back at the start after a drag";
}

TEST_F(LevelListTest, TheFirstVisitsIntroScrollsByItselfAndIgnoresTheMouse)
{
    Box(10);
    // With no level done and the artefact not yet shown, the intro starts. The test expects
    // showNewArtefact to be set once the list is built.
    SetProgress(Player(), 0, false);
    GUI::LevelsWidget* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsIntro());
    EXPECT_TRUE(Player().showNewArtefact);
    EXPECT_FLOAT_EQ(list->Scroller().GetPosition(), -450.0f) << "the list's end";
    // The intro's movement is started by this message. The first update after it moves the
    // position above -450.
    list->AcceptMessage(Message("StartBorderEffect"));

    const Point row = RowPoint(*list, 0);
    // During the intro a press is refused. The wheel counter is left untouched until the intro
    // ends, and only then is it set back to 0.
    EXPECT_FALSE(list->MouseDown(row));
    list->MouseUp(row);
    wheel = 120;
    list->Update(0.1f);
    EXPECT_EQ(wheel, 120) << "the wheel waits for the intro";
    EXPECT_FALSE(list->IsStartRequested());
    float last = list->Scroller().GetPosition();
    EXPECT_GT(last, -450.0f) << "flung toward the start";
    float seconds = 0.1f;
    // Capped at 10 s so an intro that never ends fails the near-3 s check rather than hanging the
    // test.
    while (list->IsIntro() && seconds < 10.0f) {
        list->Update(0.1f);
        seconds += 0.1f;
    }
    EXPECT_NEAR(seconds, 3.0f, 0.25f);
    EXPECT_FALSE(list->IsIntro());
    list->Update(0.1f);
    EXPECT_EQ(wheel, 0) << "the wheel works once the intro is over";
}

TEST_F(LevelListTest, AnArtefactJustWonFadesInThenTheBorderMovesOn)
{
    // Two levels done with the artefact not shown, so the new artefact's row, row 1, is
    // highlighted and its sequence waits at newTime -5.
    SetProgress(Player(), 2, false);
    GUI::LevelsWidget* list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetHighlighted(), 1) << "the row of the new artefact";
    EXPECT_FLOAT_EQ(list->GetNewTime(), -5.0f);
    EXPECT_FLOAT_EQ(list->GetGlow(), 1.0f);
    // Before StartBorderEffect, one second adds only 0.5 to newTime.
    list->Update(1.0f);
    EXPECT_FLOAT_EQ(list->GetNewTime(), -4.5f) << "without the effect it waits, at half speed";
    samples.TakePlayed();
    // The message plays the appearance sample once.
    list->AcceptMessage(Message("StartBorderEffect"));
    EXPECT_EQ(samples.TakePlayed(), (Lines { "LevelListAppearArtefact" }));

    struct Step {
        float newTime;
        float glow;
        int highlighted;
    } steps[] = {
        { 0.25f, 1.0f, 1 },
        { 0.5f, 1.0f, 1 },
        { 0.75f, 1.0f, 1 },
        { 1.0f, 1.0f, 1 },
        { 1.25f, 1.0f - std::sin(3.14159265f * 0.25f), 1 },
        // At 1.5 the border moves to the next playable row and pulses there.
        { 0.0f, 0.0f, 2 },
        { 0.5f, 0.5f * 0.75f, 2 },
        { 1.0f, 1.0f, 2 },
    };
    // Each 0.5 s update adds 0.25 to newTime, and the glow stays 1 up to newTime 1. At 1.25 the
    // glow is 1 - sin(0.25 pi), about 0.29. At 1.5 the highlight moves to row 2 and both values
    // start again from 0, with the glow at 0.375 after the next update.
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(++n);
        list->Update(0.5f);
        EXPECT_NEAR(list->GetNewTime(), step.newTime, 1e-5f);
        EXPECT_NEAR(list->GetGlow(), step.glow, 1e-5f);
        EXPECT_EQ(list->GetHighlighted(), step.highlighted);
    }
}

TEST_F(LevelListTest, TheDevelopersLongPressCompletesTheLevelAndAnyOtherStartsIt)
{
    TempFolder settingsFolder;
    const std::string settings = settingsFolder / "settings.ini";
    // The DebugAccessCode line names the player whose long press completes a level; the other keys
    // here are plain values.
    std::ofstream(settings) << "a=1\nb=1\nc=0\nd=0\ne=1\nf=1\nDebugAccessCode=Dev\n";
    LoadSettings(settings);
    struct Case {
        const char* player;
        bool completed;
    } cases[] = { { "Dev", true }, { "Ann", false } };
    const std::string before = gameInfo.activePlayerName;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        // A fresh profile is used for each case. The active name and the player lookup are changed
        // together, both here and when restoring.
        gameInfo.profiles.erase(c.player);
        gameInfo.profiles.emplace(c.player, PlayerInfo(c.player));
        gameInfo.activePlayerName = c.player;
        gameInfo.ResetPlayerLookup();
        SetProgress(gameInfo.profiles.at(c.player), 2, true);
        GUI::LevelsWidget* list = List();
        ASSERT_NE(list, nullptr);
        const Point row = RowPoint(*list, 2);
        list->MouseDown(row);
        // An update of 1.1 s while the press is held makes it a long press.
        list->Update(1.1f);
        list->MouseUp(row);
        // Row 2 is level 3 of box 1. Completing it takes the box from 2 completed levels to 3, and
        // then no start is requested.
        EXPECT_EQ(gameInfo.IsBonusLevelComplete(1, 3), c.completed);
        EXPECT_EQ(list->IsStartRequested(), !c.completed);
        EXPECT_EQ(gameInfo.GetBoxCompletedLevels(1), c.completed ? 3 : 2);
        gameInfo.activePlayerName = before;
        gameInfo.ResetPlayerLookup();
        gameInfo.profiles.erase(c.player);
    }
    LoadSettings(settings + ".missing");
}

TEST_F(LevelListTest, ACompletedRowShowsItsArtefactAtItsOwnSizeFromMinus40AroundItsPicturePoint)
{
    // The first level's artefact, 96 x 64 points, its level completed.
    std::filesystem::create_directories("art");
    // The picture is 96 x 64 pixels of one colour, written where the catalogue entry's path
    // points.
    texturetest::WriteFilledPng("art/full.png", 96, 64, 200, 120, 40, 255);
    std::ofstream("Artefact.xml") << R"(<Artefacts><Artefact idArtefact="B_1" path="art/" isPrepareLevel="false"
        cx="48" cy="32"><element x="0" y="0" cx="4" cy="4"/></Artefact></Artefacts>)";
    artefactCatalogue.Clear();
    artefactCatalogue.Load();
    Player().bonusLevel = 1;
    // With bonusLevel 1, the result is recorded for the first level, so row 0 counts as completed
    // and shows its artefact.
    gameInfo.SetBonusLevelResult(10.0f, 0, "");
    GUI::LevelsWidget* list = List();
    ASSERT_NE(list, nullptr);
    const RectangleTexture* picture = artefactCatalogue.GetArtefactAt(artefactCatalogue.FindIndex("B_1")).GetFullTexture();
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->IsUploaded());

    TakeDraws();
    list->Draw();
    std::vector<FakeGfxRecord::Draw> draws;
    // Only draws that use the artefact's own texture handle count.
    for (const auto& draw : record.draws) {
        if (draw.texture == Handle(*picture)) {
            draws.push_back(draw);
        }
    }
    ASSERT_EQ(draws.size(), 1u);
    // At its own size, unscaled, its corner 40 points left of and below the
    // row's picture point (179, row + 52).
    const FPoint corner = Corner(draws.front());
    // The picture point is x 179, so the corner's x is 179 - 40 = 139. Its y is RowY(0) + 52 - 40,
    // which is 452 at scroll position 0.
    EXPECT_FLOAT_EQ(corner.x, 179.0f - 40.0f);
    EXPECT_FLOAT_EQ(corner.y, list->RowY(0) + 52.0f - 40.0f);
    const auto& world = draws.front().world;
    // Entries 0 and 5 are the world matrix's x and y scales, and both must be 1.
    EXPECT_FLOAT_EQ(world[0], 1.0f);
    EXPECT_FLOAT_EQ(world[5], 1.0f);
    const FPoint size = Size(draws.front());
    // The size is compared with the width and height of the texture the catalogue loaded.
    EXPECT_FLOAT_EQ(size.x, static_cast<float>(picture->GetTextureWidth()));
    EXPECT_FLOAT_EQ(size.y, static_cast<float>(picture->GetTextureHeight()));
    // Cleared so later tests do not find B_1 in the catalogue.
    artefactCatalogue.Clear();
}

} // namespace
