/*
 * Tests the hidden-object level widget by driving it with messages, mouse presses and timed
 * updates against a small level of four one-piece artefacts. The fixture writes textures, a level
 * file and layer XML to disk, loads them, and registers a recorder widget that adds every message
 * sent to the statistics and tutorial windows to one shared list. Tests read that list, the posted
 * messages, the played samples and the error lines; they take them just before an action so that
 * only that action's output is checked. Play() brings a freshly set-up level through its intro and
 * welcome window into play, and most tests begin with it.
 */
#include "hidden/ispy_field_control.h"

#include "artefacts/artefact_panel.h"
#include "artefacts/assembling_grid.h"
#include "artefacts/ispy_artefact_assembling.h"
#include "engine/render/rich_text.h"
#include "engine/resources/resource_manager.h"
#include "gui/controller_manager.h"
#include "gui/factories.h"
#include "gui/layer_services.h"
#include "gui/gui_manager.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "gui/script/lua_host.h"
#include "gui/text_table.h"
#include "hidden/hint_button.h"
#include "hidden/ispy_item.h"
#include "hidden/ispy_item_list.h"
#include "hidden/ispy_processes.h"
#include "state/game_info.h"
#include "state/ispy_stat.h"

#include "tests/artefacts/panel_test_support.h"
#include "tests/gui/controls/controls_test_support.h"
#include "tests/hidden/hidden_test_support.h"
#include "tests/hidden/scene_test_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using paneltest::Lines;

// Shared by every recorder instance and emptied by TakeReceived; TearDown clears it so that lines
// from one test never reach the next.
Lines g_received;

// Writes down every message it gets as "layer: publisher data".
class FieldTestRecorder : public Widget {
public:
    // The layer attribute that LoadLayers writes for each window becomes the line prefix, so one
    // widget type can tell the statistics window apart from each tutorial window; a null element
    // or a missing attribute gives an empty prefix.
    FieldTestRecorder(const std::string& name, const tinyxml2::XMLElement* element)
        : Widget(name)
        , m_layer(element != nullptr && element->Attribute("layer") != nullptr ? element->Attribute("layer") : "")
    {
    }
    void AcceptMessage(const Message& message) override
    {
        // Gives lines such as "Statistics: Start"; the data follows after a space only when it is
        // non-empty, so a message with no data leaves no trailing space.
        g_received.push_back(m_layer + ": " + message.getPublisher()
            + (message.getData().empty() ? "" : " " + message.getData()));
    }

private:
    std::string m_layer;
};

// Handed to the GUI as the layer texture lookup in SetUp and reset to null in TearDown; it
// resolves ids through the global resource manager, so it finds the button textures loaded from
// level_controls.xml.
RectangleTexture* ProgramTexture(const std::string& hashId) { return Core::g_resourceManager.GetTexture(hashId); }

Lines TakeReceived()
{
    Lines taken;
    // The swap returns everything received since the last take and leaves the shared list empty.
    taken.swap(g_received);
    return taken;
}

// LoadLayers builds one layer per name, each holding a recorder named TrainWindow, so TopLayer
// shows which tutorial window the field has pushed.
const char* const kTutorialLayers[] = { "Welcome-ISpy", "Train-ISpy-Hello", "Train-ISpy-Show-Artefacts",
    "Train-ISpy-Find1", "Train-ISpy-Hint-Exists", "Train-ISpy-Hint-Delay" };

// Four one-piece artefacts A to D hidden at the corners of a square, over
// a background picture, in a level of stage 2 unless a test moves the
// player; the level widget built by the factory from its layer.
class FieldControlTest : public paneltest::PanelFixture {
protected:
    // These mirror FindElementPointsBase and FindElementPointsStep in LevelLayer: a streak of
    // finds gains 100, 150, 200 and so on.
    static constexpr int kBase = 100;
    static constexpr int kStep = 50;

    void SetUp() override
    {
        PanelFixture::SetUp();
        // Only names that are recorded here can later appear in TakeSamples.
        LoadCatalogue({ "A", "B", "C", "D" });
        for (const char* name : { "found_item", "false_click", "StartLevel", "ispy_level_complete", "AddLife",
                 "hint_ispy" }) {
            RecordSample(name);
        }
        // The pieces are 40 by 40 boxes and the background is 200 by 200.
        scenetest::WriteBoxPicture("box.png", 40, 40, 4);
        scenetest::WriteBoxPicture("back.png", 200, 200, 0);
        texturetest::WriteFilledPng("button.png", 40, 40, 200, 200, 200, 255);
        std::string resources = "<Resources><Textures2D>";
        // All seven ids of the hint and menu button states point to the same grey picture in group
        // Level, which is uploaded just below.
        for (const char* id : { "ButtonHintISpy", "ButtonHintISpyActive", "ButtonHintISpyPressed",
                 "ButtonHintISpyInactive", "GameMenuNormal", "GameMenuActive", "GameMenuPressed" }) {
            resources += std::string("<texture2D id=\"") + id + "\" path=\"button.png\" group=\"Level\"/>";
        }
        WriteWholeFile("level_controls.xml", resources + "</Textures2D></Resources>");
        Core::g_resourceManager.LoadResource("level_controls.xml");
        Core::g_resourceManager.UploadResourceGroup("Level");
        GUI::SetLayerTextureLookup(&ProgramTexture);
        // The pieces sit 100 apart at the corners of a square; tests press these points to find A
        // to D and press (500, 500) to touch no piece.
        WriteLevel({ Element("a", "A", 300, 300), Element("b", "B", 400, 300), Element("c", "C", 300, 400),
            Element("d", "D", 400, 400) });
        // With these values four hits and no miss earn the full 500 plus the outstanding 100,
        // which is the +600 checked when the level completes.
        common.Set("AccuracyBonusQuant", "50");
        common.Set("AccuracyMaxBonus", "500");
        common.Set("AccuracyOutstandingMinPercent", "90");
        common.Set("AccuracyOutstandingBonus", "100");
        // Stage 2 is the default stage, and the first test expects the side panel to show this
        // text as the country.
        texts["Country2"] = "Greece";
        texts["LevelComplete"] = "Done";

        Script::CreateState();
        Script::DoString("function getCurrentLayer() return 'ISpyFieldControl' end");
        // Registered before LoadLayers so that the layer XML can build both widget types by their
        // tag names.
        widgetFactory.Register({ "FieldTestRecorder", &CreateWidgetOf<FieldTestRecorder> });
        widgetFactory.Register({ "ISpyFieldControl", &CreateWidgetOf<ISpyFieldControl> });
        UseStage(2);
        // Far above the starting score of 1000, so ordinary finds never grant a life; the life
        // test lowers it to 40.
        gameInfo.lifeBonusScores = 10000;
        LoadLayers(true);
        // Loading the layers produces messages, samples and recorder lines; draining them here
        // lets each test start with empty lists.
        controlstest::TakeMessages();
        TakeReceived();
        TakeSamples();
        // Developer keys stay off unless a test turns them on, and TearDown restores the earlier
        // value.
        m_debugBefore = gameInfo.dev;
        gameInfo.dev = false;
    }

    void TearDown() override
    {
        gameInfo.dev = m_debugBefore;
        gameInfo.lifeBonusScores = 0;
        // The music dips under the complete caption end by themselves.
        Core::kernel.Flush();
        Core::kernel.Update(10.0f);
        GUI::SetLayerTextureLookup(nullptr);
        // The screen lets go of its layers before the manager deletes them.
        Core::screen.ForgetLayers();
        Core::guiManager.DeleteLayers();
        Script::CloseState();
        controlstest::TakeMessages();
        g_received.clear();
        PanelFixture::TearDown();
    }

    // The level's layer on the screen, its tutorial layers and, when asked
    // for, the statistics window.
    void LoadLayers(bool withStatistics)
    {
        // Loading the layers a second time first drops the old ones, both from the screen and from
        // the manager.
        Core::screen.ForgetLayers();
        Core::guiManager.DeleteLayers();
        std::string layers = "<Layers>" + LevelLayer();
        if (withStatistics) {
            // A test that loads the layers without this window checks how the field behaves when
            // the window is missing.
            layers += R"(<Layer name="Statistics"><Controls><FieldTestRecorder name="GameStatistics" layer="Statistics"/></Controls></Layer>)";
        }
        for (const char* tutorial : kTutorialLayers) {
            layers += std::string("<Layer name=\"") + tutorial + "\"><Controls><FieldTestRecorder name=\"TrainWindow\" layer=\""
                + tutorial + "\"/></Controls></Layer>";
        }
        WriteWholeFile("layers.xml", layers + "</Layers>");
        Core::guiManager.LoadLayers("layers.xml");
        // Pushing the field's layer makes it the main layer, so TopLayer reports
        // "ISpyFieldControl" until a tutorial window is pushed over it.
        Core::screen.pushLayer(Core::guiManager.getLayer("ISpyFieldControl"));
        field = dynamic_cast<ISpyFieldControl*>(Core::guiManager.getLayer("ISpyFieldControl")->getWidget("GameField"));
        // An ASSERT inside a helper only returns from the helper; the calling test carries on.
        ASSERT_NE(field, nullptr);
    }

    static std::string Element(const std::string& id, const std::string& artefact, float x, float y)
    {
        // Element 0 is the only piece of a one-piece artefact, and its attribute links the picture
        // to the artefact id.
        return scenetest::PictureXml(id, "box", x, y, "", "<attributes idArtefact=\"" + artefact + "\" nElement=\"0\"/>");
    }

    void WriteLevel(std::vector<std::string> pictures)
    {
        // The background goes first, so the draw list holds it plus one entry per piece: 5 for the
        // default level.
        pictures.insert(pictures.begin(), scenetest::PictureXml("back", "back", 350, 350));
        WriteWholeFile("level.xml", scenetest::LevelXml({ { "box", "box.png" }, { "back", "back.png" } }, pictures));
    }

    // The player at the level of the stage (the first stage is the game's
    // first level), with the hidden-object training done.
    void UseStage(int stageNumber, const std::vector<std::string>& ids = { "A", "B", "C", "D" })
    {
        LevelInfo level;
        level.type = LevelTypeISpy;
        level.file = "level.xml";
        level.artefactIds = ids;
        level.levelIds = { "level" };
        LevelStage stage;
        // Two levels per stage, so finishing level 1 moves the player on to level 2; seven equal
        // stages cover every stage number the tests use.
        stage.levels = { level, level };
        gameInfo.stages.assign(7, stage);
        PlayerInfo& p = gameInfo.GetPlayerInfo("P");
        p.currentGameType = "ISpy";
        p.stage = stageNumber;
        p.level = 1;
        p.number = 1;
        p.cycle = 1;
        // Trained by default, so stage 2 skips the tutorial; the tutorial tests clear this flag
        // after calling UseStage.
        p.isTrainedISpy = true;
        // 1000 is the starting score that every score expectation builds on.
        p.score = 1000;
    }

    // Updates in steps of dt for the time given.
    void Run(float seconds, float dt = 0.05f)
    {
        // The 1e-4 margin keeps float drift from adding an extra step, so Run(7.1f) with dt 0.05
        // does 142 updates and not 143.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            field->Update(dt);
        }
    }

    // The level built and in play (the intro run through and the welcome
    // window closed).
    void Play()
    {
        // The player's ISpy counters are set up before the level is built.
        gameInfo.InitISpy();
        field->AcceptMessage(Message("InitLevel"));
        // A single update moves the field from init into the intro.
        Run(0.05f);
        ASSERT_EQ(field->GetState(), ISpyFieldControl::STATE_INTRO);
        // Bounded at 400 steps (20 s); the StartLevel caption is drawn as well as updated on each
        // step, as in a real frame.
        for (int i = 0; i < 400 && field->GetState() == ISpyFieldControl::STATE_INTRO; ++i) {
            field->Update(0.05f);
            field->GetProcessLayers().Draw("StartLevel");
        }
        ASSERT_EQ(field->GetState(), ISpyFieldControl::STATE_WELCOME);
        // Popping the welcome window and then sending TrainWindowKilled is how the window closes;
        // only after that does the field enter play.
        Core::screen.popLayer();
        field->AcceptMessage(Message("TrainWindowKilled"));
        ASSERT_EQ(field->GetState(), ISpyFieldControl::STATE_PLAY);
        TakeReceived();
        TakeSamples();
        controlstest::TakeMessages();
    }

    std::string TopLayer() const
    {
        Layer* top = Core::screen.GetMainLayer();
        // Returns an empty name when the screen has no main layer.
        return top != nullptr ? top->GetName() : "";
    }

    int Score() { return gameInfo.getScore(); }

    ISpyStat& Stat() { return gameInfo.GetPlayerStat(); }

    static std::string LevelLayer()
    {
        // InactionTimeHint (20 s) times the hint tip and InactionTimeTutorial (8 s) the find tip;
        // TrainArtefactId A makes the piece at (300, 300) the training piece.
        return R"(<Layer name="ISpyFieldControl"><Controls>
        <ISpyFieldControl name="GameField">
            <Constants>
                <InactionTimeHint value="20"/><InactionTimeTutorial value="8"/>
                <FindElementPointsBase value="100"/><FindElementPointsStep value="50"/>
                <RandomEffectDelayMin value="1"/><RandomEffectDelayMax value="2"/>
                <TrainArtefactId value="A"/>
)" + std::string(hiddentest::kLevelControlConstants) + R"(
            </Constants>
            <AssemblingArtefacts><pos x="20" y="200"/><spacing x="80" y="80"/></AssemblingArtefacts>
            <AssembledArtefacts><pos x="700" y="100"/></AssembledArtefacts>
            <ItemSettings type="artefact"><pulse><time value="0.2"/><addKey value="1"/><addKey value="1.2"/></pulse>
                <fly><baseTime value="0.5"/><speed value="1000"/><rps value="1"/></fly><hideTime value="0.2"/>
                <train effectId="none"/></ItemSettings>
        </ISpyFieldControl></Controls></Layer>)";
    }

    // Holds the accuracy constants that SetUp sets.
    hiddentest::CommonConstants common;
    ISpyFieldControl* field = nullptr;

private:
    bool m_debugBefore = true;
};

TEST_F(FieldControlTest, ALevelIsBuiltOnceAndRestartGoesBackToTheScoreOfItsStart)
{
    // InitLevel builds the items, the draw list, the assembling grid, the artefact panel and the
    // side panel in one step.
    field->AcceptMessage(Message("InitLevel"));
    ASSERT_NE(field->GetItems(), nullptr);
    EXPECT_EQ(field->GetDrawList().GetCount(), 5) << "the background and four pieces";
    EXPECT_EQ(field->GetAssemblingGrid().GetItemCount(), 4);
    EXPECT_GT(field->GetArtefactPanel().GetCellCount(), 0);
    EXPECT_EQ(field->GetSidePanel().GetCountryText(), "Greece");
    ISpyItemList* items = field->GetItems();

    field->AcceptMessage(Message("InitLevel"));
    EXPECT_EQ(field->GetItems(), items) << "a second InitLevel builds nothing";
    EXPECT_EQ(field->GetAssemblingGrid().GetItemCount(), 4);

    Play();
    // The score at the start of play is kept as the last score, and Restart returns to it.
    EXPECT_EQ(gameInfo.getLastScore(), 1000);
    // A first find gains kBase: 1000 becomes 1100.
    EXPECT_TRUE(field->MouseDown(Point(300, 300)));
    EXPECT_EQ(Score(), 1100);
    field->AcceptMessage(Message("Restart"));
    EXPECT_EQ(Score(), 1000);
    // Restart goes back to init with the level still built, and the counter shows 1000 at once.
    EXPECT_EQ(field->GetState(), ISpyFieldControl::STATE_INIT);
    EXPECT_EQ(field->GetScoreCounter().GetScore(), 1000);
    EXPECT_NE(field->GetItems()->GetItem("a"), nullptr);
}

TEST_F(FieldControlTest, FindsScoreBaseThenStepByStepAndAMissOrAHintStartsAgain)
{
    struct Case {
        const char* what;
        // A hint press sends ShowHint and adds no gain entry.
        std::vector<std::string> presses; // "a".."d" a piece, "miss", "hint"
        std::vector<int> gains;           // of each find
    };
    const Case cases[] = {
        { "three in a row", { "a", "b", "c" }, { kBase, kBase + kStep, kBase + 2 * kStep } },
        { "a miss between", { "a", "miss", "b" }, { kBase, kBase } },
        { "a hint between", { "a", "hint", "b" }, { kBase, kBase } },
    };
    const std::map<std::string, Point> at = { { "a", Point(300, 300) }, { "b", Point(400, 300) },
        { "c", Point(300, 400) }, { "miss", Point(500, 500) } };
    for (const Case& c : cases) {
        // Each case releases the level and resets the stage, which brings the score back to 1000,
        // before Play builds the level again.
        field->AcceptMessage(Message("ReleaseResources"));
        UseStage(2);
        Play();
        std::vector<int> gains;
        for (const std::string& press : c.presses) {
            const int before = Score();
            if (press == "hint") {
                field->AcceptMessage(Message("ShowHint"));
                continue;
            }
            const bool taken = field->MouseDown(at.at(press));
            // A press on a piece is taken; a press at the empty point is not.
            EXPECT_EQ(taken, press != "miss") << c.what;
            if (taken) {
                gains.push_back(Score() - before);
            }
        }
        // A miss or a hint breaks the streak, so the press after it gains kBase again rather than
        // kBase + kStep.
        EXPECT_EQ(gains, c.gains) << c.what;
        const Lines samples = TakeSamples();
        EXPECT_EQ(std::count(samples.begin(), samples.end(), "found_item"), static_cast<long>(c.gains.size()));
        // Two seconds of the processes let the animated score counter reach the real score.
        field->GetProcessLayers().UpdateAll(2.0f);
        EXPECT_EQ(field->GetScoreCounter().GetScore(), Score()) << "the counter catches up: " << c.what;
    }
    // Only the third case asks for a hint.
    EXPECT_EQ(Stat().hints, 1);
}

TEST_F(FieldControlTest, PressesFindNothingWhileTheTutorialShowsAndAMissWithNothingLeftIsSilent)
{
    UseStage(1);
    gameInfo.GetPlayerInfo("P").isTrainedISpy = false;
    field->AcceptMessage(Message("InitLevel"));
    // An untrained player on stage 1 gets the tutorial, which starts with no window shown.
    EXPECT_EQ(field->GetTrainState(), ISpyFieldControl::TRAIN_NO_MESSAGES_SHOWN);
    for (int i = 0; i < 400 && field->GetTrainState() == ISpyFieldControl::TRAIN_NO_MESSAGES_SHOWN; ++i) {
        field->Update(0.05f);
        field->GetProcessLayers().Draw("StartLevel");
    }
    ASSERT_EQ(field->GetTrainState(), ISpyFieldControl::TRAIN_HELLO);
    // While the hello window is up, a press on a piece finds nothing.
    EXPECT_FALSE(field->MouseDown(Point(300, 300)));
    Core::screen.popLayer();
    field->AcceptMessage(Message("TrainWindowKilled"));
    ASSERT_EQ(field->GetTrainState(), ISpyFieldControl::TRAIN_SHOW_ARTEFACTS);
    EXPECT_FALSE(field->MouseDown(Point(300, 300)));
    EXPECT_EQ(Score(), 1000);
    // The ignored presses count neither as hits nor as misses.
    EXPECT_EQ(Stat().hits + Stat().missed, 0);

    Core::screen.popLayer();
    field->AcceptMessage(Message("TrainWindowKilled"));
    ASSERT_EQ(field->GetTrainState(), ISpyFieldControl::TRAIN_ALL_MESSAGES_SHOWN);
    for (const Point& p : { Point(300, 300), Point(400, 300), Point(300, 400), Point(400, 400) }) {
        EXPECT_TRUE(field->MouseDown(p));
    }
    TakeSamples();
    // Once all four are found a press on empty space is not taken; it plays no sample and counts
    // no miss.
    EXPECT_FALSE(field->MouseDown(Point(500, 500)));
    EXPECT_TRUE(TakeSamples().empty()) << "nothing left to find";
    EXPECT_EQ(Stat().missed, 0);
}

TEST_F(FieldControlTest, OneFindGivesOneLifeHoweverManyMultiplesItPasses)
{
    gameInfo.lifeBonusScores = 40;
    Play();
    const int lives = gameInfo.getLives();
    // With a step of 40, 1000 to 1010 crosses no multiple.
    field->AddScore(10); // 1000 -> 1010: no multiple of 40 passed
    EXPECT_EQ(gameInfo.getLives(), lives);
    // 1010 to 1110 crosses 1040 and 1080 but grants a single life.
    field->AddScore(100); // 1010 -> 1110: passes 1040, 1080
    EXPECT_EQ(gameInfo.getLives(), lives + 1);
    EXPECT_EQ(Score(), 1110);

    // With a step of 0 no life is granted, and the two adds log one error line between them.
    gameInfo.lifeBonusScores = 0;
    TakeErrorLines();
    field->AddScore(100);
    field->AddScore(100);
    EXPECT_EQ(gameInfo.getLives(), lives + 1);
    EXPECT_EQ(Score(), 1310);
    EXPECT_EQ(TakeErrorLines().size(), 1u) << "a score step below 1 is said once";
}

TEST_F(FieldControlTest, EscapeOpensTheMenuUpToPlayOnly)
{
    field->AcceptMessage(Message("InitLevel"));
    struct Case {
        int state;
        bool menu;
    };
    const Case cases[] = {
        { ISpyFieldControl::STATE_INIT, true },
        { ISpyFieldControl::STATE_INTRO, true },
        { ISpyFieldControl::STATE_PLAY, true },
        { ISpyFieldControl::STATE_LEVEL_COMPLETE, false },
        { ISpyFieldControl::STATE_STATISTICS, false },
    };
    bool pressed = false;
    for (const Case& c : cases) {
        // The cases are listed in rising state order, and the loop advances until the state
        // reaches the target, so it depends on the states being numbered in play order; it is
        // bounded at 2000 steps.
        for (int i = 0; i < 2000 && field->GetState() < c.state; ++i) {
            if (field->GetState() == ISpyFieldControl::STATE_WELCOME) {
                // The welcome window is closed by its message alone here; no layer is popped.
                field->AcceptMessage(Message("TrainWindowKilled"));
            } else if (field->GetState() == ISpyFieldControl::STATE_PLAY && !pressed) {
                for (const Point& p : { Point(300, 300), Point(400, 300), Point(300, 400), Point(400, 400) }) {
                    // All four pieces are pressed once, which leads on to the level's completion.
                    field->MouseDown(p);
                }
                pressed = true;
            } else if (field->GetState() == ISpyFieldControl::STATE_LEVEL_COMPLETE) {
                // On the complete caption a press on empty space opens the statistics.
                field->MouseDown(Point(500, 500));
            } else {
                field->Update(0.05f);
                field->GetProcessLayers().Draw("StartLevel");
            }
        }
        ASSERT_EQ(field->GetState(), c.state);
        controlstest::TakeMessages();
        // Key code 27 is sent as the key's data.
        field->AcceptMessage(Message("KeyPress", "27"));
        const Lines posted = controlstest::TakeMessages();
        // Up to play the key posts exactly one "MenuButton press"; afterwards it posts nothing.
        EXPECT_EQ(posted == Lines { "MenuButton press" }, c.menu) << "state " << c.state;
        EXPECT_EQ(field->IsMenuAvailable(), c.menu) << "state " << c.state;
    }
}

TEST_F(FieldControlTest, TheLevelCompletesWhenEveryArtefactIsAssembledAndHandsOverItsStatistics)
{
    Play();
    for (const Point& p : { Point(300, 300), Point(400, 300), Point(300, 400), Point(400, 400) }) {
        EXPECT_TRUE(field->MouseDown(p));
    }
    const int found = Score();
    TakeSamples();
    // No result of an earlier level waits for its OK.
    const std::vector<HiScoresElem> table = gameInfo.hiScores;
    gameInfo.WriteResultToHiScores();
    gameInfo.hiScores = table;
    for (int i = 0; i < 400 && field->GetState() == ISpyFieldControl::STATE_PLAY; ++i) {
        field->Update(0.05f);
        // The result starts waiting for entry at the same update on which the field leaves play.
        EXPECT_EQ(gameInfo.IsResultAwaitingEntry(), field->GetState() != ISpyFieldControl::STATE_PLAY);
    }
    ASSERT_EQ(field->GetState(), ISpyFieldControl::STATE_LEVEL_COMPLETE);
    EXPECT_EQ(gameInfo.GetPlayerInfo("P").level, 2) << "the game state moved on";
    // The result waits for the statistics' OK, and every save until then
    // enters it into the hi-scores.
    EXPECT_TRUE(gameInfo.IsResultAwaitingEntry());
    // The complete caption runs four processes in its layer.
    EXPECT_EQ(field->GetProcessLayers().GetLayer("LevelComplete")->GetCount(), 4);
    EXPECT_EQ(TakeSamples().back(), "ispy_level_complete");
    // Nothing is posted until the player presses.
    EXPECT_TRUE(controlstest::TakeMessages().empty());

    // The first press opens the statistics at once.
    EXPECT_TRUE(field->MouseDown(Point(500, 500)));
    EXPECT_EQ(field->GetState(), ISpyFieldControl::STATE_STATISTICS);
    EXPECT_EQ(TakeReceived(), (Lines { "Statistics: SetLevelType TYPE_ISPY", "Statistics: Start" }));
    EXPECT_EQ(controlstest::TakeMessages(), Lines { "ShowStatistics " });
    // The player's piece count takes the four assembled pieces.
    EXPECT_EQ(gameInfo.GetPlayerInfo("P").pieces, 4);
    // Four hits, no miss: the whole accuracy bonus and the outstanding one.
    EXPECT_EQ(Score(), found + 600);
    // The result written by this test is cleared again in the same way.
    gameInfo.WriteResultToHiScores();
    gameInfo.hiScores = table;
}

TEST_F(FieldControlTest, TheCaptionsEndOpensTheStatisticsAndAMissingWindowIsSaidOnce)
{
    // Reloaded without the statistics window, so nothing records its messages.
    LoadLayers(false);
    Play();
    for (const Point& p : { Point(300, 300), Point(400, 300), Point(300, 400), Point(400, 400) }) {
        field->MouseDown(p);
    }
    TakeErrorLines();
    // Bounded at 800 updates (40 s) for the captions to run out.
    for (int i = 0; i < 800 && field->GetState() != ISpyFieldControl::STATE_STATISTICS; ++i) {
        field->Update(0.05f);
    }
    ASSERT_EQ(field->GetState(), ISpyFieldControl::STATE_STATISTICS);
    EXPECT_TRUE(TakeReceived().empty());
    EXPECT_EQ(controlstest::TakeMessages(), Lines { "ShowStatistics " });
    const Lines errors = TakeErrorLines();
    // The missing window is named once in the error log, not once per update.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                  [](const std::string& line) { return line.find("\"Statistics\"") != std::string::npos; }),
        1);
}

TEST_F(FieldControlTest, TwoPressesOnTheFillingHintButtonOpenTheDelayTipOncePerPlayer)
{
    Play();
    // Right after a hint the button is filling and not ready.
    field->AcceptMessage(Message("ShowHint"));
    ASSERT_FALSE(field->GetHintButton().IsReady());
    field->Draw(); // places the button's hit rectangle
    // Once the button is drawn, this point falls inside it.
    const Point button(100, 120);
    field->MouseMove(button);
    EXPECT_FALSE(field->MouseDown(button));
    field->MouseMove(Point(500, 500));
    // A press anywhere else resets the count of presses on the button.
    EXPECT_FALSE(field->MouseDown(Point(500, 500))) << "a press elsewhere";
    field->MouseMove(button);
    EXPECT_FALSE(field->MouseDown(button));
    // After the reset the button has been pressed only once.
    EXPECT_EQ(field->GetHintPressCount(), 1) << "the count restarted";
    field->Update(0.05f);
    EXPECT_EQ(TopLayer(), "ISpyFieldControl");

    EXPECT_FALSE(field->MouseDown(button));
    field->Update(0.05f);
    // The second press in a row opens the delay tip on the next update and records it as shown for
    // this player.
    EXPECT_EQ(TopLayer(), "Train-ISpy-Hint-Delay");
    EXPECT_EQ(field->GetTrainState(), ISpyFieldControl::TRAIN_HINT_DELAY);
    EXPECT_TRUE(gameInfo.IsHintShow("ISpyHintDelay"));
    Core::screen.popLayer();
    field->AcceptMessage(Message("TrainWindowKilled"));
    EXPECT_EQ(field->GetTrainState(), ISpyFieldControl::TRAIN_ALL_MESSAGES_SHOWN);

    field->MouseMove(button);
    field->MouseDown(button);
    field->MouseDown(button);
    field->Update(0.05f);
    // The tip has already been shown for this player, so two more presses open nothing.
    EXPECT_EQ(TopLayer(), "ISpyFieldControl") << "once per player";
}

TEST_F(FieldControlTest, AResumedLevelPlaysAtOnceWithoutCaptionOrWindow)
{
    // A found element stored before InitLevel makes the level a resumed one.
    gameInfo.AddFoundElement("A", 0);
    field->AcceptMessage(Message("InitLevel"));
    field->Update(0.05f);
    EXPECT_EQ(field->GetState(), ISpyFieldControl::STATE_PLAY);
    EXPECT_FALSE(field->GetProcessLayers().HasProcesses("StartLevel"));
    EXPECT_EQ(TopLayer(), "ISpyFieldControl");
    EXPECT_TRUE(TakeSamples().empty());
    // The piece found before stays hidden, and any other piece can still be found.
    EXPECT_EQ(field->GetItems()->GetItem("a")->GetState(), ISpyItem::Hidden) << "found before";
    EXPECT_TRUE(field->MouseDown(Point(400, 300)));
}

TEST_F(FieldControlTest, DeveloperKeysWorkOnlyInDeveloperMode)
{
    UseStage(7);
    field->AcceptMessage(Message("InitLevel"));
    // Key code 42 is ignored while developer mode is off.
    field->AcceptMessage(Message("KeyPress", "42"));
    EXPECT_EQ(gameInfo.getStage(), 7) << "not in developer mode";
    gameInfo.dev = true;
    field->AcceptMessage(Message("KeyPress", "42"));
    // In developer mode the same key moves stage 7 on to stage 1 and builds the level again.
    EXPECT_EQ(gameInfo.getStage(), 1) << "'*' on stage 7 goes to stage 1";
    EXPECT_EQ(field->GetState(), ISpyFieldControl::STATE_INIT) << "the level was built again";
    EXPECT_EQ(field->GetAssemblingGrid().GetItemCount(), 4);

    field->AcceptMessage(Message("KeyPress", "-112"));
    EXPECT_TRUE(field->IsHighlighting());
    // These key codes together leave a net shift of (1, -1).
    for (const char* key : { "-39", "-39", "-38", "-37", "-40", "-40" }) {
        field->AcceptMessage(Message("KeyPress", key));
    }
    EXPECT_EQ(field->GetShift(), FPoint(1.0f, -1.0f));
    // This code sets the shift back to zero.
    field->AcceptMessage(Message("KeyPress", "-36"));
    EXPECT_EQ(field->GetShift(), FPoint(0.0f, 0.0f));

    field->AcceptMessage(Message("KeyPress", "96"));
    EXPECT_EQ(field->GetProcessLayers().GetLayer("Signature")->GetCount(), 4)
        << "every assembling item writes its signature through the level";

    // This code opens the statistics and counts one piece for the player.
    field->AcceptMessage(Message("KeyPress", "113"));
    EXPECT_EQ(gameInfo.GetPlayerInfo("P").pieces, 1);
    EXPECT_EQ(TakeReceived(), (Lines { "Statistics: SetLevelType TYPE_ISPY", "Statistics: Start" }));
    EXPECT_EQ(controlstest::TakeMessages(), Lines { "ShowStatistics " });
}

// In developer mode '+' sends the first piece still in the scene flying,
// only in play after the tutorial; '/' builds the level again on its stage.
TEST_F(FieldControlTest, DeveloperKeysFindOnePieceInPlayAndReloadTheLevel)
{
    UseStage(2);
    gameInfo.dev = true;
    gameInfo.InitISpy();
    field->AcceptMessage(Message("InitLevel"));
    const auto flying = [this] {
        int count = 0;
        for (const char* id : { "a", "b", "c", "d" }) {
            count += field->GetItems()->GetItem(id)->GetState() == ISpyItem::Flying ? 1 : 0;
        }
        return count;
    };
    // std::to_string of a char gives its character code in decimal, which is how key codes are
    // sent.
    field->AcceptMessage(Message("KeyPress", std::to_string('+')));
    EXPECT_EQ(flying(), 0) << "nothing is found before play";

    // The level is released before Play builds it again.
    field->AcceptMessage(Message("ReleaseResources"));
    Play();
    for (const int found : { 1, 2 }) {
        field->AcceptMessage(Message("KeyPress", std::to_string('+')));
        EXPECT_EQ(flying(), found) << "one piece a press";
    }
    EXPECT_EQ(field->GetItems()->GetItem("a")->GetState(), ISpyItem::Flying) << "the first piece went first";

    // The reload stays on stage 2 and puts every piece back into the scene.
    field->AcceptMessage(Message("KeyPress", std::to_string('/')));
    EXPECT_EQ(field->GetState(), ISpyFieldControl::STATE_INIT) << "the level was built again";
    EXPECT_EQ(gameInfo.getStage(), 2);
    EXPECT_EQ(field->GetAssemblingGrid().GetItemCount(), 4);
    EXPECT_EQ(flying(), 0) << "the pieces lie in the scene again";
}

// The artefact's signature is typed in the panel's own font, half a second
// late, at 0.4 of the text a second, with no shadow under its letters.
TEST_F(FieldControlTest, TheSignatureIsTypedInThePanelFontLateAndWithoutShadow)
{
    UseStage(7);
    field->AcceptMessage(Message("InitLevel"));
    field->AddLetterText("Signature", Point(150, 195), 11, std::make_shared<RichText>());
    const auto* process = dynamic_cast<const LetterTextProcess*>(
        field->GetProcessLayers().GetLayer("Signature")->GetProcess(0));
    ASSERT_NE(process, nullptr);
    const LetterText& letters = process->GetText();
    EXPECT_EQ(letters.font, "UnderArtefactISpy");
    EXPECT_EQ(letters.kind, 11);
    EXPECT_EQ(letters.position, Point(150, 195));
    EXPECT_EQ(letters.printPoint, Point(0, 0));
    EXPECT_FLOAT_EQ(letters.rate, 0.4f);
    // With progress starting at -0.2 and a rate of 0.4 a second, 0.5 s pass before progress
    // reaches 0.
    EXPECT_FLOAT_EQ(letters.progress, -0.5f * 0.4f) << "half a second before the first letter";
    EXPECT_TRUE(letters.noShadow);
    EXPECT_NE(letters.attachedText, nullptr);
}

TEST_F(FieldControlTest, TheTutorialGoesWindowByWindowAndCanBeSkipped)
{
    UseStage(1);
    gameInfo.GetPlayerInfo("P").isTrainedISpy = false;
    field->AcceptMessage(Message("InitLevel"));
    field->Update(0.05f);
    EXPECT_EQ(field->GetState(), ISpyFieldControl::STATE_INTRO);
    // Starting the intro plays the StartLevel sample exactly once.
    EXPECT_EQ(TakeSamples(), Lines { "StartLevel" });
    // Runs until a window covers the field, bounded at 400 updates.
    for (int i = 0; i < 400 && TopLayer() == "ISpyFieldControl"; ++i) {
        field->Update(0.05f);
        field->GetProcessLayers().Draw("StartLevel");
    }
    // On the training level play begins with the hello window in place of the welcome window.
    EXPECT_EQ(field->GetState(), ISpyFieldControl::STATE_PLAY) << "no welcome window on the training level";
    EXPECT_EQ(TopLayer(), "Train-ISpy-Hello");
    EXPECT_EQ(TakeReceived(), Lines { "Train-ISpy-Hello: Init" });

    Core::screen.popLayer();
    field->AcceptMessage(Message("TrainWindowKilled"));
    EXPECT_EQ(TopLayer(), "Train-ISpy-Show-Artefacts");
    // Items 0, 1, 3 and 2 light up 1.5 s apart from 0.5 s on.
    const int order[] = { 0, 1, 3, 2 };
    for (int step = 0; step < 4; ++step) {
        EXPECT_EQ(field->GetAssemblingGrid().GetItem(order[step])->GetState(), ISpyArtefactAssembling::Paused);
    }
    // The blink starts on item 2.
    EXPECT_EQ(field->GetBlinkItem(), 2);
    Run(7.1f);
    EXPECT_EQ(field->GetBlinkItem(), 0) << "the blink goes on round 0, 1, 3, 2 after 5 s and more";

    // Skip: the scripts hide the window and say so; its end then comes too.
    field->AcceptMessage(Message("TrainSkipPressed"));
    EXPECT_EQ(field->GetTrainState(), ISpyFieldControl::TRAIN_ALL_MESSAGES_SHOWN);
    EXPECT_TRUE(gameInfo.IsISpyTrainingDone());
    Core::screen.popLayer();
    field->AcceptMessage(Message("TrainWindowKilled"));
    EXPECT_EQ(field->GetTrainState(), ISpyFieldControl::TRAIN_ALL_MESSAGES_SHOWN);
    EXPECT_EQ(TopLayer(), "ISpyFieldControl");

    // The find tip: after "InactionTimeTutorial" only the training piece is
    // to be found; finding it hides the window and its flight's end goes on.
    EXPECT_TRUE(field->IsFindTipArmed());
    // 8.1 s of no action goes past InactionTimeTutorial (8 s).
    Run(8.1f);
    ASSERT_EQ(TopLayer(), "Train-ISpy-Find1");
    EXPECT_EQ(field->GetTrainState(), ISpyFieldControl::TRAIN_FIND_PIECE);
    // Only piece A, the training piece, can be found while the find tip is up.
    EXPECT_FALSE(field->MouseDown(Point(400, 300))) << "not the training piece";
    TakeReceived();
    EXPECT_TRUE(field->MouseDown(Point(300, 300)));
    EXPECT_EQ(TakeReceived(), Lines { "Train-ISpy-Find1: Hide" });
    Core::screen.popLayer();
    // The tip ends when the training piece's flight arrives, which is bounded here at 5 s of
    // updates.
    for (int i = 0; i < 100 && field->GetTrainState() == ISpyFieldControl::TRAIN_FIND_PIECE; ++i) {
        field->Update(0.05f);
    }
    EXPECT_EQ(field->GetTrainState(), ISpyFieldControl::TRAIN_ALL_MESSAGES_SHOWN) << "on the piece's arrival";
    EXPECT_TRUE(field->MouseDown(Point(400, 300)));
}

TEST_F(FieldControlTest, TheHintTipComesAfterTheInactionTimeAndAFindPutsItOff)
{
    Play();
    ASSERT_TRUE(field->IsHintTipArmed());
    Run(15.0f);
    // The find at 15 s restarts the 20 s wait.
    EXPECT_TRUE(field->MouseDown(Point(300, 300))) << "a find restarts the wait";
    Run(15.0f);
    // Only 15 s have passed since the find, so there is no tip yet.
    EXPECT_EQ(TopLayer(), "ISpyFieldControl");
    Run(5.1f);
    // 20.1 s after the find, the hint tip opens.
    EXPECT_EQ(TopLayer(), "Train-ISpy-Hint-Exists");
    EXPECT_EQ(field->GetTrainState(), ISpyFieldControl::TRAIN_HINT_EXISTS);
    EXPECT_TRUE(gameInfo.IsHintShow("ISpyHintExists"));

    // A hint while the window is open closes it as its OK button would.
    field->AcceptMessage(Message("ShowHint"));
    EXPECT_EQ(controlstest::TakeMessages(), Lines { "Train-OK press" });
    Core::screen.popLayer();
    field->AcceptMessage(Message("TrainWindowKilled"));
    EXPECT_EQ(field->GetTrainState(), ISpyFieldControl::TRAIN_ALL_MESSAGES_SHOWN);
    // Another 25 s of no action shows no second tip, since the tip is shown once per player.
    Run(25.0f);
    EXPECT_EQ(TopLayer(), "ISpyFieldControl") << "once per player";
}

TEST_F(FieldControlTest, AnUnreadableLevelFileIsNamedAndTheLevelStaysEmpty)
{
    // A truncated XML file that cannot be read as a level.
    WriteWholeFile("level.xml", "<level><Resources>");
    TakeErrorLines();
    field->AcceptMessage(Message("InitLevel"));
    EXPECT_TRUE(scenetest::AnyHolds(TakeErrorLines(), "level.xml"));
    EXPECT_EQ(field->GetDrawList().GetCount(), 0);
    // The draw list is empty, yet the assembling grid still holds four items.
    EXPECT_EQ(field->GetAssemblingGrid().GetItemCount(), 4);
    Run(5.0f);
    // Five seconds later, pressing where a piece would be still finds nothing.
    EXPECT_FALSE(field->MouseDown(Point(300, 300)));
}

TEST_F(FieldControlTest, ATrainingLevelShortOfArtefactsShowsThoseItHasAndSaysSo)
{
    // Only two artefacts are given for the training level.
    UseStage(1, { "A", "B" });
    gameInfo.GetPlayerInfo("P").isTrainedISpy = false;
    field->AcceptMessage(Message("InitLevel"));
    for (int i = 0; i < 400 && field->GetTrainState() == ISpyFieldControl::TRAIN_NO_MESSAGES_SHOWN; ++i) {
        field->Update(0.05f);
        field->GetProcessLayers().Draw("StartLevel");
    }
    Core::screen.popLayer();
    TakeErrorLines();
    field->AcceptMessage(Message("TrainWindowKilled"));
    EXPECT_EQ(field->GetTrainState(), ISpyFieldControl::TRAIN_SHOW_ARTEFACTS);
    // Showing the artefacts with too few of them logs exactly one error and still goes on.
    EXPECT_EQ(TakeErrorLines().size(), 1u);
    // Item 1 is among the artefacts the level has, so it is paused for the show.
    EXPECT_EQ(field->GetAssemblingGrid().GetItem(1)->GetState(), ISpyArtefactAssembling::Paused);
    // Twelve seconds run before the window is closed, and the tutorial then reaches its end.
    Run(12.0f);
    Core::screen.popLayer();
    field->AcceptMessage(Message("TrainWindowKilled"));
    EXPECT_EQ(field->GetTrainState(), ISpyFieldControl::TRAIN_ALL_MESSAGES_SHOWN);
}

} // namespace
