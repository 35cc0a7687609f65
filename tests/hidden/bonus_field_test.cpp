/*
 * Tests the bonus quest level widget, ISpyBonusField, by driving it the way the game does and
 * checking what it leaves behind. The fixture writes a catalogue, a scene, an actions file,
 * control textures, a particle effect and a small Lua stub to disk. It then loads a layer set in
 * which the widget factory builds the field, and puts player P on a quest of stage 2 with
 * artefacts A and B already found. Tests send messages, mouse presses and frames through Run or
 * RunWhile. They check the score, the player statistics, the recorded samples, the messages the
 * tutorial and statistics recorders received, and which layer is on top. Most tests must call Play
 * first, which builds the level and closes the welcome window. A parameterised subclass resets the
 * render device per display mode and checks where recorded draws land on the logical 800x600
 * screen.
 */
#include "hidden/ispy_bonus_field.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_panel.h"
#include "artefacts/assembling_grid.h"
#include "artefacts/ispy_artefact_assembled.h"
#include "artefacts/ispy_artefact_assembling.h"
#include "effects/particle_manager.h"
#include "engine/resources/resource_manager.h"
#include "gui/controller_manager.h"
#include "gui/factories.h"
#include "gui/gui_manager.h"
#include "gui/layer_services.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "gui/script/lua_host.h"
#include "gui/text_table.h"
#include "gui/train_window.h"
#include "hidden/bonus_scroll.h"
#include "hidden/hint_button.h"
#include "hidden/ispy_item.h"
#include "hidden/ispy_item_list.h"
#include "hidden/ispy_regions.h"
#include "state/game_info.h"
#include "state/ispy_stat.h"

#include "tests/artefacts/panel_test_support.h"
#include "tests/gui/controls/controls_test_support.h"
#include "tests/hidden/hidden_test_support.h"
#include "tests/hidden/scene_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using hiddentest::MessageRecorder;
using paneltest::Lines;

// Handed to GUI::SetLayerTextureLookup so that layers resolve texture ids through the global
// resource manager; it returns whatever GetTexture gives for the id.
RectangleTexture* QuestProgramTexture(const std::string& hashId) { return Core::g_resourceManager.GetTexture(hashId); }

// Every tutorial window the field may raise. LoadLayers gives each one a MessageRecorder named
// TrainWindow, so tests can read what the field sent it and see which window is on top.
const char* const kQuestTutorialLayers[] = { "Welcome-Bonus", "Train-Bonus-Hello", "Train-Bonus-Items", "Train-Bonus-Drag",
    "Train-Bonus-Use", "Train-Bonus-Hint-Exists", "Train-Bonus-AfterArtefactBroken" };

// Where the regions and the crystal's pieces lie in the scene.
const std::map<std::string, Point> kQuestRegionOf = { { "A", Point(300, 300) }, { "B", Point(450, 300) },
    { "C", Point(450, 180) } };
// Piece i of the crystal K is placed here with nElement i, and the quest test clicks the pieces in
// this order.
const Point kQuestPieces[] = { Point(200, 450), Point(300, 450), Point(400, 450) };
// A point in the scene away from every niche and piece, used for wrong presses and right presses.
const Point kQuestEmpty(550, 450);
// Inside the hint button's hit rectangle, which exists only after the field has drawn once.
const Point kQuestHintButton(100, 120);

// A quest of the stage's artefacts A and B, each with its niche, and the
// crystal K of three pieces hidden in the scene; the level widget built by
// the factory from its layer, in a level of stage 2 unless a test moves the
// player to the game's first level.
class BonusFieldTest : public paneltest::PanelFixture {
protected:
    // These must match UseRegionPointsBase and UseRegionPointsStep in LevelLayer. A first use
    // gains 200 and a second use in a row gains 300.
    static constexpr int kUseBase = 200;
    static constexpr int kUseStep = 100;

    // The order matters: every file the layers read is written, and every resource is loaded,
    // before LoadLayers builds the field. The Lua state must also exist before the layers load.
    void SetUp() override
    {
        PanelFixture::SetUp();
        // The crystal's art folder, with one picture for each of the three elements K has in the
        // catalogue.
        artefacttest::WriteArtefactFolder("crystal/", 30, 10, { { 8, 8 }, { 8, 8 }, { 8, 8 } });
        WriteCatalogue({ "A", "B", "C" });
        // Each sample the field may play is recorded, so TakeSamples reports it by name.
        for (const char* name : { "found_item_crystal", "false_click", "false_using_click", "StartLevel",
                 "ispy_level_complete", "hint_ispy", "crystal_breaking" }) {
            RecordSample(name);
        }
        scenetest::WriteBoxPicture("box.png", 40, 40, 4);
        scenetest::WriteBoxPicture("back.png", 200, 200, 0);
        texturetest::WriteFilledPng("button.png", 40, 40, 200, 200, 200, 255);
        // All seven control textures point to the same button.png in group Level. The group is
        // uploaded at once, so the hint button and menu button find their textures when the layer
        // loads.
        std::string resources = "<Resources><Textures2D>";
        for (const char* id : { "ButtonHintISpy", "ButtonHintISpyActive", "ButtonHintISpyPressed",
                 "ButtonHintISpyInactive", "GameMenuNormal", "GameMenuActive", "GameMenuPressed" }) {
            resources += std::string("<texture2D id=\"") + id + "\" path=\"button.png\" group=\"Level\"/>";
        }
        WriteWholeFile("level_controls.xml", resources + "</Textures2D></Resources>");
        Core::g_resourceManager.LoadResource("level_controls.xml");
        Core::g_resourceManager.UploadResourceGroup("Level");
        GUI::SetLayerTextureLookup(&QuestProgramTexture);

        // The particle texture goes under textures/Particles, while the effect names only
        // spark.png.
        std::filesystem::create_directories("textures/Particles");
        texturetest::WriteFilledPng("textures/Particles/spark.png", 8, 8, 255, 255, 255, 255);
        tinyxml2::XMLDocument effects;
        effects.Parse("<Effects><Effect name='ISpyBonusHint'><ParticleSystem texture='spark.png' numOfParticles='4' "
                      "lifeInitial='0.2'/></Effect></Effects>");
        particleManager.ReadEffects(effects.RootElement());

        // Niches exist for A and B only, yet actions.xml also maps rC to C. A test that adds C to
        // the stage therefore gets an artefact that no region in the scene accepts.
        WriteLevel({ "A", "B" });
        WriteWholeFile("actions.xml",
            "<actions><defaultAction start=\"0\" duration=\"0.5\"/>"
            "<region idRegion=\"rA\" idArtefact=\"A\"/><region idRegion=\"rB\" idArtefact=\"B\"/>"
            "<region idRegion=\"rC\" idArtefact=\"C\"/></actions>");
        common.Set("AccuracyBonusQuant", "50");
        common.Set("AccuracyMaxBonus", "500");
        common.Set("AccuracyOutstandingMinPercent", "90");
        common.Set("AccuracyOutstandingBonus", "100");
        texts["Country2"] = "Greece";
        texts["LevelComplete"] = "Done";

        // getCurrentLayer always answers the field's layer. BonusCrossFade only counts its calls,
        // and CrossFades returns that count as a string for the quest test.
        Script::CreateState();
        Script::DoString("crossFades = 0 function getCurrentLayer() return 'ISpyBonusField' end "
                         "function BonusCrossFade() crossFades = crossFades + 1 end "
                         "function CrossFades() return tostring(crossFades) end");
        widgetFactory.Register({ "MessageRecorder", &CreateWidgetOf<MessageRecorder> });
        widgetFactory.Register({ "ISpyBonusField", &CreateWidgetOf<ISpyBonusField> });
        // Stage 2 with a trained player, so Play meets the welcome window rather than the
        // training.
        UseStage(2, { "A", "B" });
        gameInfo.lifeBonusScores = 100000;
        // The load itself produces messages, recorder lines and samples; taking them here gives
        // each test empty logs.
        LoadLayers(true);
        controlstest::TakeMessages();
        MessageRecorder::Take();
        TakeSamples();
        // Developer mode is saved and switched off, so developer keys act only in tests that
        // switch it on; TearDown restores it.
        m_debugBefore = gameInfo.dev;
        gameInfo.dev = false;
    }

    void TearDown() override
    {
        gameInfo.dev = m_debugBefore;
        gameInfo.lifeBonusScores = 0;
        // Reset in case a test stopped between setting and clearing the right button.
        links.rightButton = false;
        // A flush and a long update let running processes finish before the layers they belong to
        // are deleted.
        Core::kernel.Flush();
        Core::kernel.Update(10.0f);
        GUI::SetLayerTextureLookup(nullptr);
        Core::screen.ForgetLayers();
        Core::guiManager.DeleteLayers();
        Core::effectObserver.Update(10.0f);
        particleManager.Clear();
        Script::CloseState();
        controlstest::TakeMessages();
        MessageRecorder::Take();
        PanelFixture::TearDown();
    }

    // The catalogue of the stage's artefacts (one piece each) and the
    // crystal K, three pieces side by side under a big shift.
    void WriteCatalogue(const std::vector<std::string>& ids)
    {
        std::string xml = "<Artefacts>";
        for (const std::string& id : ids) {
            xml += "<Artefact idArtefact=\"" + id
                + "\" path=\"art/\" isPrepareLevel=\"false\" cx=\"9\" cy=\"7\" smallSubstrX=\"2\" "
                  "smallSubstrY=\"3\"><element x=\"0\" y=\"0\" cx=\"4\" cy=\"4\"/></Artefact>";
        }
        xml += "<Artefact idArtefact=\"K\" path=\"crystal/\" isPrepareLevel=\"false\" cx=\"15\" cy=\"5\" "
               "bigShiftX=\"30\" bigShiftY=\"20\"><element x=\"0\" y=\"0\" cx=\"4\" cy=\"4\"/>"
               "<element x=\"10\" y=\"0\" cx=\"4\" cy=\"4\"/><element x=\"20\" y=\"0\" cx=\"4\" cy=\"4\"/>"
               "</Artefact>";
        WriteWholeFile("Artefact.xml", xml + "</Artefacts>");
        // Cleared first, so entries from an earlier load do not carry over into this one.
        artefactCatalogue.Clear();
        artefactCatalogue.Load();
    }

    // A niche (mask and outline) for each artefact and the crystal's pieces.
    void WriteLevel(const std::vector<std::string>& regions)
    {
        std::vector<std::string> pictures = { scenetest::PictureXml("back", "back", 350, 350) };
        for (const std::string& id : regions) {
            // at() throws for an id that has no entry in kQuestRegionOf, so only A, B or C may be
            // passed.
            const Point at = kQuestRegionOf.at(id);
            const float x = static_cast<float>(at.x);
            const float y = static_cast<float>(at.y);
            // The outline and the mask of a niche share the box texture and the same point. Their
            // regionId "r"+id is the id that actions.xml links to the artefact.
            pictures.push_back(scenetest::PictureXml(
                "r" + id + "line", "box", x, y, "", "<attributes regionId=\"r" + id + "\" type=\"outline\"/>"));
            pictures.push_back(scenetest::PictureXml(
                "r" + id + "mask", "box", x, y, "", "<attributes regionId=\"r" + id + "\" type=\"mask\"/>"));
        }
        // K's pieces carry idArtefact and nElement instead of a regionId, which makes them found
        // items rather than niches.
        for (int i = 0; i < 3; ++i) {
            pictures.push_back(scenetest::PictureXml("k" + std::to_string(i), "box",
                static_cast<float>(kQuestPieces[i].x), static_cast<float>(kQuestPieces[i].y), "",
                "<attributes idArtefact=\"K\" nElement=\"" + std::to_string(i) + "\"/>"));
        }
        WriteWholeFile("level.xml", scenetest::LevelXml({ { "box", "box.png" }, { "back", "back.png" } }, pictures));
    }

    // The stage: a match-3 level that awarded the artefacts, then the quest,
    // which the player has reached with the artefacts found.
    void UseStage(int stageNumber, const std::vector<std::string>& ids)
    {
        LevelInfo match3;
        match3.type = LevelTypeMatch3;
        match3.artefactIds = ids;
        match3.levelIds = ids;
        LevelInfo quest;
        quest.type = LevelTypeBonus;
        quest.file = "level.xml";
        quest.actions = "actions.xml";
        quest.artefactIds = { "K" };
        quest.levelIds = { "bonus" };
        LevelStage stage;
        stage.levels = { match3, quest };
        // All seven stages are the same, so a test can place the player on any stage from 1 to 7.
        gameInfo.stages.assign(7, stage);
        PlayerInfo& p = gameInfo.GetPlayerInfo("P");
        // The player is replaced by a fresh PlayerInfo, so flags and progress from an earlier case
        // in the same test do not leak into this one.
        p = PlayerInfo("P");
        p.currentGameType = "Bonus";
        p.stage = stageNumber;
        p.level = 2;
        p.number = 1;
        p.cycle = 1;
        p.isTrainedBonus = true;
        p.score = 1000;
        // Marking each id as found puts that artefact on the field's panel.
        for (const std::string& id : ids) {
            gameInfo.AddFoundArtefact(id);
        }
    }

    // Drops any earlier layers first, then loads a fresh set and pushes the field's layer. The
    // ASSERT only returns from this helper, so a test continues with field null if the widget is
    // missing.
    void LoadLayers(bool withStatistics)
    {
        Core::screen.ForgetLayers();
        Core::guiManager.DeleteLayers();
        std::string layers = "<Layers>" + LevelLayer();
        if (withStatistics) {
            // The recorder named GameStatistics stands where the statistics window would be;
            // TheStatisticsGoOnWithoutTheirWindowAndSayItOnce loads without it.
            layers += R"(<Layer name="Statistics"><Controls><MessageRecorder name="GameStatistics" layer="Statistics"/></Controls></Layer>)";
        }
        for (const char* tutorial : kQuestTutorialLayers) {
            layers += std::string("<Layer name=\"") + tutorial
                + "\"><Controls><MessageRecorder name=\"TrainWindow\" layer=\"" + tutorial + "\"/></Controls></Layer>";
        }
        WriteWholeFile("layers.xml", layers + "</Layers>");
        Core::guiManager.LoadLayers("layers.xml");
        Core::screen.pushLayer(Core::guiManager.getLayer("ISpyBonusField"));
        field = dynamic_cast<ISpyBonusField*>(Core::guiManager.getLayer("ISpyBonusField")->getWidget("GameField"));
        ASSERT_NE(field, nullptr);
    }

    // Frames of the level and the running effects in steps of dt: an
    // artefact flies back into its cell as it is drawn.
    void Run(float seconds, float dt = 0.05f)
    {
        // The bound subtracts 1e-4 so float rounding adds no extra frame. For example, Run(1.0f)
        // with dt 0.05 takes 20 frames, not 21.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            field->Update(dt);
            Core::effectObserver.Update(dt);
            field->Draw();
        }
    }

    // Runs until the level leaves the state, at most for the time given.
    void RunWhile(int state, float seconds)
    {
        // Checks the state before each 0.05 s step, so it stops within one step of the state
        // changing. It also draws the field's StartLevel process layer each step.
        for (float t = 0.0f; t < seconds && field->GetState() == state; t += 0.05f) {
            Run(0.05f);
            field->GetProcessLayers().Draw("StartLevel");
        }
    }

    // The level built and in play (the intro run through and the welcome
    // window closed).
    void Play()
    {
        // InitBonus precedes InitLevel. Init may take up to 1 s and the intro up to 20 s, and both
        // must end in the welcome state with Welcome-Bonus on top.
        gameInfo.InitBonus();
        field->AcceptMessage(Message("InitLevel"));
        RunWhile(ISpyBonusField::STATE_INIT, 1.0f);
        RunWhile(ISpyBonusField::STATE_INTRO, 20.0f);
        ASSERT_EQ(field->GetState(), ISpyBonusField::STATE_WELCOME);
        ASSERT_EQ(TopLayer(), "Welcome-Bonus");
        // Closing a tutorial window takes both steps: popping its layer and telling the field with
        // TrainWindowKilled. CloseTip does the same.
        Core::screen.popLayer();
        field->AcceptMessage(Message("TrainWindowKilled"));
        ASSERT_EQ(field->GetState(), ISpyBonusField::STATE_PLAY);
        // Clears what the build and the welcome window produced, so a test sees only its own
        // lines.
        MessageRecorder::Take();
        TakeSamples();
        controlstest::TakeMessages();
    }

    // The first bonus level of a player not yet taught, run up to its
    // first tip.
    void OpenTheTrainingLevel()
    {
        // Stage 1 with an untrained player gives the training level, which shows Train-Bonus-Hello
        // instead of the welcome window. That is why this helper does not call Play.
        UseStage(1, { "A", "B" });
        gameInfo.GetPlayerInfo("P").isTrainedBonus = false;
        field->AcceptMessage(Message("InitLevel"));
        EXPECT_EQ(field->GetTrainState(), ISpyBonusField::TRAIN_NO_MESSAGES_SHOWN);
        RunWhile(ISpyBonusField::STATE_INIT, 1.0f);
        RunWhile(ISpyBonusField::STATE_INTRO, 20.0f);
    }

    // Closes the tutorial window on top, as its script does.
    void CloseTip()
    {
        Core::screen.popLayer();
        field->AcceptMessage(Message("TrainWindowKilled"));
    }

    // FindCell may return an empty pointer for an id not on the panel; CellPoint dereferences it
    // without a check.
    ArtefactPanel::CellPtr CellOf(const std::string& id) const { return field->GetArtefactPanel().FindCell(id); }

    // Five points inside the cell's corner, so the press lands on the cell.
    Point CellPoint(const std::string& id) const { return CellOf(id)->GetPosition() + Point(5, 5); }

    // Picks the artefact up from its cell.
    void Pick(const std::string& id)
    {
        field->MouseDown(CellPoint(id));
        // On failure, the message names the cell's state, which tells why the pick did not take.
        ASSERT_TRUE(field->GetArtefactPanel().IsCarrying()) << id << " in state " << CellOf(id)->GetState();
    }

    // Carries the artefact onto the niche at the point and lets it go there.
    void DropAt(const Point& p)
    {
        // The move brings the carried artefact over the niche, and the press while carrying is
        // what drops it.
        field->MouseMove(p);
        field->MouseDown(p);
    }

    // Picks the artefact and drops it on its niche; the score it gained.
    int Use(const std::string& id)
    {
        // Returns only the score change from the drop, for example 200 for a first use.
        const int before = Score();
        Pick(id);
        DropAt(kQuestRegionOf.at(id));
        return Score() - before;
    }

    std::string TopLayer() const
    {
        Layer* top = Core::screen.GetMainLayer();
        // An empty name when no layer is on the screen.
        return top != nullptr ? top->GetName() : "";
    }

    int Score() { return gameInfo.getScore(); }
    ISpyStat& Stat() { return gameInfo.GetPlayerStat(); }

    bool RegionHovered(const std::string& id) const
    {
        // Assumes a region exists for the artefact; for C, which has no niche, FindByArtefact
        // would give nothing to call.
        return field->GetRegions()->FindByArtefact(id)->IsHovered();
    }

    static std::string CrossFades() { return CallLuaStringFunction("CrossFades"); }

    static std::string LevelLayer()
    {
        // The numbers the tests rely on come from here. The tutorial waits of 8 s and then 4 s,
        // DelayAfterLastUse of 0.5 s, use points of 200 plus 100, piece points of 100 plus 50, and
        // A as the training artefact.
        return R"(<Layer name="ISpyBonusField"><Controls>
        <ISpyBonusField name="GameField">
            <Constants>
                <InactionTimeHint value="20"/><InactionTimeTutorial value="8"/><InactionTimeTutorial2 value="4"/>
                <DelayAfterLastUse value="0.5"/><UseRegionPointsBase value="200"/><UseRegionPointsStep value="100"/>
                <FindElementPointsBase value="100"/><FindElementPointsStep value="50"/>
                <RandomBlicDelayMin value="1"/><RandomBlicDelayMax value="2"/>
                <TrainArtefactId value="A"/><TooltipShowDelayRegion value="0"/><IsAdditiveOutline value="true"/>
                <AccuracyRadius value="0"/>
)" + std::string(hiddentest::kLevelControlConstants) + R"(
            </Constants>
            <AssemblingArtefacts><pos x="20" y="200"/><spacing x="80" y="80"/></AssemblingArtefacts>
            <AssembledArtefacts><pos x="700" y="100"/></AssembledArtefacts>
            <ItemSettings type="crystal"><pulse><time value="0.2"/><addKey value="1"/><addKey value="1.2"/></pulse>
                <fly><baseTime value="0.5"/><speed value="1000"/><rps value="1"/></fly><hideTime value="0.2"/>
                <train effectId="none"/></ItemSettings>
        </ISpyBonusField></Controls></Layer>)";
    }

    // Holds the Accuracy constants set in SetUp.
    hiddentest::CommonConstants common;
    ISpyBonusField* field = nullptr;

private:
    bool m_debugBefore = true;
};

TEST_F(BonusFieldTest, UsesScoreBaseThenAStepMoreInARowAndAMissOrAHintStartsAgain)
{
    // One case per thing that may come between the two uses, with the gains expected from A's use
    // and then B's.
    struct Case {
        const char* what;
        const char* between; // "", "miss" or "hint"
        std::vector<int> gains;
    };
    const Case cases[] = {
        { "two in a row", "", { kUseBase, kUseBase + kUseStep } },
        { "a wrong drop between", "miss", { kUseBase, kUseBase } },
        { "a hint between", "hint", { kUseBase, kUseBase } },
    };
    for (const Case& c : cases) {
        // Each case releases the level and rebuilds the stage and player, so the run of uses and
        // the statistics start again from zero.
        field->AcceptMessage(Message("ReleaseResources"));
        UseStage(2, { "A", "B" });
        Play();
        std::vector<int> gains = { Use("A") };
        // Run(1.0f) outlasts the default action of 0.5 s, so A's niche finishes its actions before
        // the next step.
        Run(1.0f); // the niche's actions play
        const std::string between = c.between;
        if (between == "miss") {
            Pick("B");
            TakeSamples();
            DropAt(kQuestRegionOf.at("A")); // A's niche, used: it takes nothing
            EXPECT_EQ(TakeSamples(), Lines { "false_using_click" }) << c.what;
            EXPECT_EQ(Stat().bonus1Missed, 1) << c.what;
            // A press on B's own cell while carrying takes it back. The 1.5 s run lets it fly into
            // the cell before the next pick.
            field->MouseDown(CellPoint("B")); // back into its cell
            Run(1.5f);
        } else if (between == "hint") {
            field->AcceptMessage(Message("ShowHint"));
            EXPECT_EQ(Stat().bonus1Hints, 1) << c.what;
            // 5.1 s passes the end of the hint, which the hint test sees at phase 0 by 5.05 s.
            Run(5.1f);
        }
        ASSERT_FALSE(field->GetArtefactPanel().IsCarrying());
        gains.push_back(Use("B"));
        // Only two uses in a row earn the step: 200 then 300. A miss or a hint in between gives
        // 200 twice.
        EXPECT_EQ(gains, c.gains) << c.what;
        EXPECT_TRUE(field->GetRegions()->FindByArtefact("B")->IsUsed()) << c.what;
        EXPECT_EQ(gameInfo.GetUsedArtefacts(), (std::set<std::string> { "A", "B" })) << c.what;
        Run(1.5f);
        // The on-screen counter lags behind the score, so it is compared only after 1.5 s more.
        EXPECT_EQ(field->GetScoreCounter().GetScore(), Score()) << "the counter catches up: " << c.what;
    }
}

TEST_F(BonusFieldTest, ARightPressOrAPressOverThePanelReturnsTheArtefactWithoutAMiss)
{
    Play();
    // A right press in the empty scene, then a left press at a point away from the scene's niches.
    // Each must return the artefact with no miss and no false_using_click.
    for (const bool right : { true, false }) {
        Pick("A");
        TakeSamples();
        links.rightButton = right;
        field->MouseDown(right ? kQuestEmpty : Point(650, 300));
        links.rightButton = false;
        EXPECT_FALSE(field->GetArtefactPanel().IsCarrying()) << right;
        EXPECT_EQ(Stat().bonus1Missed, 0) << right;
        const Lines samples = TakeSamples();
        EXPECT_EQ(std::count(samples.begin(), samples.end(), "false_using_click"), 0) << right;
        // Lets the artefact fly back before the next pick, so Pick finds it in its cell.
        Run(2.0f);
    }
    // A wrong left press in the scene is a miss.
    Pick("A");
    TakeSamples();
    // Unlike the cases above, a left press in the scene counts a miss and keeps the artefact in
    // hand.
    field->MouseDown(kQuestEmpty);
    EXPECT_EQ(TakeSamples(), Lines { "false_using_click" });
    EXPECT_EQ(Stat().bonus1Missed, 1);
    EXPECT_TRUE(field->GetArtefactPanel().IsCarrying());
}

TEST_F(BonusFieldTest, TheHintButtonWhileCarryingReturnsTheArtefactAndGivesNoHint)
{
    Play();
    // The button has no hit rectangle until the field has drawn, so the press would miss it.
    field->Draw(); // places the button's hit rectangle
    Pick("A");
    // The press only returns the artefact: the hint phase stays 0, no hint is counted, and the
    // button stays ready.
    EXPECT_FALSE(field->MouseDown(kQuestHintButton));
    EXPECT_FALSE(field->GetArtefactPanel().IsCarrying());
    EXPECT_EQ(field->GetHintPhase(), 0);
    EXPECT_EQ(Stat().bonus1Hints, 0);
    EXPECT_TRUE(field->GetHintButton().IsReady());
}

TEST_F(BonusFieldTest, TheRegionHintShowsTheCellThenItsNicheAndKeepsThePointerAway)
{
    Play();
    field->Draw();
    field->AcceptMessage(Message("ShowHint"));
    // The hinted artefact is one of A or B; the test reads which one and checks the other niche
    // against it.
    ASSERT_EQ(field->GetHintPhase(), 1);
    const std::string hinted = field->GetHintRegion()->GetArtefactId();
    const std::string other = hinted == "A" ? "B" : "A";
    EXPECT_EQ(CellOf(hinted)->GetState(), ISpyArtefactAssembled::Appearing);
    EXPECT_FALSE(field->GetHintButton().IsReady());
    EXPECT_EQ(gameInfo.IsHintShow("ISpyHintExists"), true);
    TakeSamples();

    struct Phase {
        float until; // level time since the hint
        int phase;
        bool hovered;
    };
    // Checkpoints on each side of every phase change. Phase 1 ends between 0.55 s and 0.65 s,
    // phase 2 between 4.45 s and 4.55 s, and phase 3 between 4.95 s and 5.05 s. The hinted niche
    // is hovered from phase 2 until the end.
    const Phase phases[] = { { 0.55f, 1, false }, { 0.65f, 2, true }, { 4.45f, 2, true }, { 4.55f, 3, true },
        { 4.95f, 3, true }, { 5.05f, 0, false } };
    float now = 0.0f;
    for (const Phase& p : phases) {
        // Runs only the time from the last checkpoint, so now tracks the level time since the
        // hint.
        Run(p.until - now);
        now = p.until;
        EXPECT_EQ(field->GetHintPhase(), p.phase) << "at " << p.until;
        EXPECT_EQ(RegionHovered(hinted), p.hovered) << "at " << p.until;
        if (p.phase == 2) {
            EXPECT_EQ(field->GetEffectGroups().Find("ShowHint")->GetCount(), 1u) << "at " << p.until;
        }
        if (p.phase != 0) {
            // The pointer reaches neither the other niche nor the button.
            field->MouseMove(kQuestRegionOf.at(other));
            EXPECT_FALSE(RegionHovered(other)) << "at " << p.until;
            field->MouseMove(kQuestHintButton);
            EXPECT_FALSE(field->GetHintButton().IsMouseOver()) << "at " << p.until;
        }
    }
    // Over the whole hint, exactly one hint_ispy sample plays.
    EXPECT_EQ(TakeSamples(), Lines { "hint_ispy" });
    EXPECT_NE(CellOf(hinted)->GetState(), ISpyArtefactAssembled::Appearing);
    field->MouseMove(kQuestRegionOf.at(other));
    // Once the phase is back to 0, the other niche takes hover again.
    EXPECT_TRUE(RegionHovered(other)) << "the pointer is back";
}

TEST_F(BonusFieldTest, TheCrystalWaitsForTheLastArtefactToFadeIntoItsCell)
{
    Play();
    Use("A");
    Run(1.0f);
    Use("B");
    // Every artefact is in place the moment B is dropped, but the state does not change yet.
    ASSERT_TRUE(field->GetArtefactPanel().AllPlaced());
    // At 0.9 s after the last use the field still plays; by 1.1 s it shows the crystal.
    Run(0.9f);
    EXPECT_EQ(field->GetState(), ISpyBonusField::STATE_PLAY);
    Run(0.2f);
    EXPECT_EQ(field->GetState(), ISpyBonusField::STATE_SHOW_CRYSTAL);
    EXPECT_EQ(field->GetCrystal().GetState(), ISpyCrystal::Appearing);
    // The crystal's own clock still holds it back by more than 0.3 s and at most 0.5 s, in line
    // with DelayAfterLastUse of 0.5.
    const float wait = field->GetCrystal().GetAppearAt() - field->GetCrystal().GetClock();
    EXPECT_GT(wait, 0.3f) << "it shows up after \"DelayAfterLastUse\"";
    EXPECT_LE(wait, 0.5f);
}

TEST_F(BonusFieldTest, AReopenedLevelWithEveryArtefactUsedGoesOnWhereItStood)
{
    struct Case {
        const char* what;
        bool firstLevel;
        bool crystalTrained;
        bool piecesFound;
        int state;
    };
    // With both artefacts used before InitLevel, the level goes straight on from where it stood.
    // That is assembling on another level, showing the crystal on the first level before its
    // tutorial, and complete once all three pieces were found.
    const Case cases[] = {
        { "another level", false, false, false, ISpyBonusField::STATE_ASSEMBLE_CRYSTAL },
        { "the first level before the crystal's tutorial", true, false, false, ISpyBonusField::STATE_SHOW_CRYSTAL },
        { "the first level with the crystal whole", true, true, true, ISpyBonusField::STATE_LEVEL_COMPLETE },
    };
    for (const Case& c : cases) {
        field->AcceptMessage(Message("ReleaseResources"));
        UseStage(c.firstLevel ? 1 : 2, { "A", "B" });
        gameInfo.AddUsedArtefact("A");
        gameInfo.AddUsedArtefact("B");
        gameInfo.GetPlayerInfo("P").isTrainedBonusCrystal = c.crystalTrained;
        if (c.piecesFound) {
            for (int i = 0; i < 3; ++i) {
                gameInfo.AddFoundElement("K", i);
            }
        }
        field->AcceptMessage(Message("InitLevel"));
        EXPECT_EQ(field->GetState(), c.state) << c.what;
        EXPECT_TRUE(field->GetRegions()->FindByArtefact("A")->IsUsed()) << c.what;
        Run(0.1f);
        // No intro runs on a reopened level, and no window covers it.
        EXPECT_FALSE(field->GetProcessLayers().HasProcesses("StartLevel")) << c.what;
        EXPECT_EQ(TopLayer(), "ISpyBonusField") << c.what;
        // Pieces are in the scene only while assembling. That gives 3 + 3 = 6 draw-list entries
        // there, and 3 in the other cases.
        const int pieces = c.state == ISpyBonusField::STATE_ASSEMBLE_CRYSTAL ? 3 : 0;
        EXPECT_EQ(field->GetDrawList().GetCount(), 3 + pieces) << "background, two niches, pieces: " << c.what;
    }
}

TEST_F(BonusFieldTest, TheQuestRunsFromTheUsesThroughTheCrystalToTheStatisticsAndTheFlight)
{
    Play();
    Use("A");
    Run(1.0f);
    Use("B");
    RunWhile(ISpyBonusField::STATE_PLAY, 2.0f);
    ASSERT_EQ(field->GetState(), ISpyBonusField::STATE_SHOW_CRYSTAL);
    // The level draws every frame, so the crystal's pieces say when they fly.
    for (int i = 0; i < 400 && field->GetState() == ISpyBonusField::STATE_SHOW_CRYSTAL; ++i) {
        Run(0.05f);
        field->Draw();
    }
    ASSERT_EQ(field->GetState(), ISpyBonusField::STATE_ASSEMBLE_CRYSTAL);
    EXPECT_TRUE(gameInfo.IsBonusCrystalTrainingDone());
    EXPECT_TRUE(field->GetAssemblingGrid().IsVisible());
    EXPECT_FLOAT_EQ(field->GetScroll().GetProgress(), 1.0f) << "the scroll rolled to the crystal";
    EXPECT_EQ(field->GetDrawList().GetCount(), 6) << "the pieces are in the scene";

    controlstest::TakeMessages();
    // While the level is being assembled, key 27 reaches the menu button; once complete it reaches
    // nothing.
    field->AcceptMessage(Message("KeyPress", "27"));
    EXPECT_EQ(controlstest::TakeMessages(), Lines { "MenuButton press" }) << "the menu is there";

    TakeSamples();
    const int before = Score();
    for (const Point& piece : kQuestPieces) {
        field->MouseDown(piece);
    }
    // FindElementPointsBase 100 and FindElementPointsStep 50 give 100, 150 and 200 for three
    // pieces found in a row.
    EXPECT_EQ(Score() - before, 100 + 150 + 200);
    const Lines samples = TakeSamples();
    EXPECT_EQ(std::count(samples.begin(), samples.end(), "found_item_crystal"), 3);
    EXPECT_EQ(Stat().hits, 3);

    field->AcceptMessage(Message("ShowHint"));
    // With every piece found, a hint has nothing to point at and only logs this line.
    EXPECT_TRUE(LogHolds("Can't find crystal part!")) << "no piece is left";

    RunWhile(ISpyBonusField::STATE_ASSEMBLE_CRYSTAL, 10.0f);
    ASSERT_EQ(field->GetState(), ISpyBonusField::STATE_LEVEL_COMPLETE);
    controlstest::TakeMessages();
    field->AcceptMessage(Message("KeyPress", "27"));
    EXPECT_TRUE(controlstest::TakeMessages().empty()) << "no menu once complete";

    // The statistics wait while a window lies over the level.
    ShowTrainWindow("Train-Bonus-Hello", "");
    MessageRecorder::Take();
    RunWhile(ISpyBonusField::STATE_LEVEL_COMPLETE, 15.0f);
    EXPECT_EQ(field->GetState(), ISpyBonusField::STATE_LEVEL_COMPLETE);
    EXPECT_TRUE(controlstest::TakeMessages().empty());
    Core::screen.popLayer();
    Run(0.05f);
    ASSERT_EQ(field->GetState(), ISpyBonusField::STATE_STATISTICS);
    EXPECT_EQ(MessageRecorder::Take(), (Lines { "Statistics: SetLevelType TYPE_BONUS_QUEST", "Statistics: Start" }));
    EXPECT_EQ(controlstest::TakeMessages(), Lines { "ShowStatistics " });
    // The level result is the count of panel artefacts, two here.
    EXPECT_EQ(gameInfo.levelResultValue, 2) << "the panel's artefacts";

    const int level = gameInfo.GetPlayerInfo("P").level;
    field->AcceptMessage(Message("Statistics finished"));
    EXPECT_NE(gameInfo.GetPlayerInfo("P").level, level) << "the level is complete in the game state";
    EXPECT_EQ(CrossFades(), "0");
    // Runs frame by frame until the grid's first item is done. At each frame the Lua counter must
    // still be 0, so the cross-fade is not called before the crystal's flight ends.
    for (int i = 0; i < 400 && field->GetAssemblingGrid().GetItem(0)->GetState() != ISpyArtefactAssembling::Done;
         ++i) {
        field->Update(0.05f);
        Core::effectObserver.Update(0.05f);
        field->Draw();
        // The crystal says it from its own update, which the scripts' answer
        // (the level let go) must not cut short.
        ASSERT_EQ(CrossFades(), "0");
    }
    Run(0.05f);
    // One more frame after the flight: BonusCrossFade has been called exactly once.
    EXPECT_EQ(CrossFades(), "1") << "the crystal flew away and the scripts took over";
}

TEST_F(BonusFieldTest, AnArtefactNoRegionAcceptsIsNamedAndItsHintShowsNoNiche)
{
    // The scene keeps niches for A and B only, while the stage below adds C to the panel.
    WriteLevel({ "A", "B" });
    field->AcceptMessage(Message("ReleaseResources"));
    UseStage(2, { "A", "B", "C" });
    TakeErrorLines();
    Play();
    const Lines errors = TakeErrorLines();
    // The error log names artefact C while the level is built.
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
        [](const std::string& line) { return line.find("artefact C") != std::string::npos; }));
    Use("A");
    Run(1.0f);
    Use("B");
    Run(1.5f);
    field->AcceptMessage(Message("ShowHint"));
    ASSERT_EQ(field->GetHintPhase(), 1) << "C is the only one left";
    // C is hinted, yet it has no region, so the hint region is empty.
    EXPECT_EQ(field->GetHintRegion(), nullptr);
    Run(1.0f);
    EXPECT_EQ(field->GetHintPhase(), 2);
    EXPECT_TRUE(field->GetEffectGroups().Find("ShowHint")->IsEmpty()) << "nowhere to show it";
    Run(5.0f);
    // C can never be used, so the crystal never comes and the state stays in play.
    EXPECT_EQ(field->GetState(), ISpyBonusField::STATE_PLAY) << "no crystal without C's use";
}

TEST_F(BonusFieldTest, TheStatisticsGoOnWithoutTheirWindowAndSayItOnce)
{
    // Loads the layers without the statistics layer, so no GameStatistics widget exists.
    LoadLayers(false);
    gameInfo.dev = true;
    field->AcceptMessage(Message("InitLevel"));
    TakeErrorLines();
    // Developer key 113 shows the statistics. The one missing window is named once in the error
    // log, and ShowStatistics is still sent.
    field->AcceptMessage(Message("KeyPress", "113"));
    EXPECT_EQ(controlstest::TakeMessages(), Lines { "ShowStatistics " });
    const Lines errors = TakeErrorLines();
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                  [](const std::string& line) { return line.find("\"Statistics\"") != std::string::npos; }),
        1);
}

// In developer mode: '+' uses the carried artefact on its niche at once, '-'
// takes the last placed one back and clears the score floating up from it,
// '/' builds the level again straight into play, and '*' goes on to the
// next stage's quest, stage 7 to stage 1.
TEST_F(BonusFieldTest, DeveloperKeysUseTakeBackReloadAndStepOn)
{
    UseStage(7, { "A", "B" });
    Play();
    gameInfo.dev = true;
    // std::to_string of a char gives its numeric code, for example '+' becomes "43", which is how
    // the field receives keys.
    const auto key = [this](char c) { field->AcceptMessage(Message("KeyPress", std::to_string(c))); };

    Pick("A");
    const int before = Score();
    // '+' drops the carried artefact on its niche and scores a first use of 200.
    key('+');
    EXPECT_EQ(Score() - before, kUseBase);
    EXPECT_EQ(Stat().bonus1Hits, 1);
    EXPECT_TRUE(field->GetRegions()->FindByArtefact("A")->IsUsed());
    EXPECT_FALSE(field->GetArtefactPanel().IsCarrying());
    // A second '+' with nothing carried changes no count.
    key('+');
    EXPECT_EQ(Stat().bonus1Hits, 1) << "nothing carried, nothing used";

    // Either process may hold the floating score at this point, so both are accepted.
    const bool floating = field->GetProcessLayers().HasProcesses("ScoreLevitation")
        || field->GetProcessLayers().HasProcesses("ScoreIncreasing");
    EXPECT_TRUE(floating) << "the use's score floats up";
    key('-');
    EXPECT_FALSE(field->GetRegions()->FindByArtefact("A")->IsUsed()) << "taken back";
    EXPECT_FALSE(field->GetProcessLayers().HasProcesses("ScoreLevitation"));
    EXPECT_FALSE(field->GetProcessLayers().HasProcesses("ScoreIncreasing"));

    // '/' rebuilds the level straight into play and stays on stage 7.
    key('/');
    EXPECT_EQ(field->GetState(), ISpyBonusField::STATE_PLAY) << "straight into play";
    EXPECT_EQ(gameInfo.getStage(), 7);

    // Stage 7 is the last one UseStage fills, so '*' wraps to stage 1.
    key('*');
    EXPECT_EQ(gameInfo.getStage(), 1) << "stage 7 goes to stage 1";
    EXPECT_EQ(gameInfo.getLevel(), 4);
}

TEST_F(BonusFieldTest, TheFirstLevelTeachesThePanelTheDragAndTheUse)
{
    OpenTheTrainingLevel();
    // The training level skips the welcome window, so play starts with the first tip on top.
    EXPECT_EQ(field->GetState(), ISpyBonusField::STATE_PLAY) << "no welcome window on the training level";
    EXPECT_EQ(TopLayer(), "Train-Bonus-Hello");

    CloseTip();
    EXPECT_EQ(field->GetTrainState(), ISpyBonusField::TRAIN_ITEMS);
    EXPECT_EQ(TopLayer(), "Train-Bonus-Items");
    // While the items tip is up, the panel is frozen and cannot be picked from.
    EXPECT_TRUE(field->GetArtefactPanel().IsFrozen());
    // The cells glint in turn and their niches sweep.
    bool swept = false;
    // Waits up to 80 frames, so 4 s, for either niche to start sweeping.
    for (int i = 0; i < 80 && !swept; ++i) {
        Run(0.05f);
        swept = field->GetRegions()->FindByArtefact("A")->IsSweeping()
            || field->GetRegions()->FindByArtefact("B")->IsSweeping();
    }
    EXPECT_TRUE(swept);

    CloseTip();
    EXPECT_EQ(field->GetTrainState(), ISpyBonusField::TRAIN_ALL_MESSAGES_SHOWN);
    EXPECT_FALSE(field->GetArtefactPanel().IsFrozen());
    // After the items tip closes, the panel is free and the use tip waits for inaction.
    ASSERT_TRUE(field->IsUseTipArmed());
    // A first pick shortens the wait for the drag tip.
    Pick("B");
    // The first pick changes the wait from InactionTimeTutorial 8 to InactionTimeTutorial2 4.
    EXPECT_FLOAT_EQ(field->GetInactionTimeTutorial(), 4.0f);
    Run(4.1f);
    EXPECT_EQ(TopLayer(), "Train-Bonus-Drag");
    EXPECT_EQ(field->GetTrainState(), ISpyBonusField::TRAIN_DRAG);
    // When the drag tip comes up, the artefact in hand goes back to its cell.
    EXPECT_FALSE(field->GetArtefactPanel().IsCarrying()) << "the carried artefact went back";
    MessageRecorder::Take();
    Pick("A");
    // Picking while the drag tip shows tells that window to hide.
    EXPECT_EQ(MessageRecorder::Take(), Lines { "Train-Bonus-Drag: Hide" });

    CloseTip();
    EXPECT_EQ(field->GetTrainState(), ISpyBonusField::TRAIN_USE);
    EXPECT_EQ(TopLayer(), "Train-Bonus-Use");
    // The use tip points at A's niche, A being TrainArtefactId.
    EXPECT_TRUE(RegionHovered("A")) << "the training artefact's niche";
    MessageRecorder::Take();
    field->MouseDown(kQuestRegionOf.at("A"));
    EXPECT_TRUE(field->GetRegions()->FindByArtefact("A")->IsUsed());
    // Dropping A while carrying it uses the niche and hides the use tip. Closing the window then
    // ends the training.
    EXPECT_EQ(MessageRecorder::Take(), Lines { "Train-Bonus-Use: Hide" });
    CloseTip();
    EXPECT_EQ(field->GetTrainState(), ISpyBonusField::TRAIN_ALL_MESSAGES_SHOWN);
    EXPECT_TRUE(gameInfo.IsBonusTrainingDone());
}

// A player who takes longer than the shorter wait to make the first pick
// keeps the artefact picked: the shorter wait counts from the pick.
TEST_F(BonusFieldTest, AFirstPickAfterALongLookKeepsTheArtefactInHandForTheShorterWait)
{
    OpenTheTrainingLevel();
    ASSERT_EQ(TopLayer(), "Train-Bonus-Hello");
    CloseTip();
    CloseTip();
    ASSERT_TRUE(field->IsUseTipArmed());
    // 6 s passes the shorter wait of 4 s, but not the first wait of 8 s, so no tip yet.
    Run(6.0f); // past the shorter wait of 4 s, short of the first of 8 s
    Pick("B");
    Run(0.1f);
    EXPECT_EQ(field->GetTrainState(), ISpyBonusField::TRAIN_ALL_MESSAGES_SHOWN);
    EXPECT_TRUE(field->GetArtefactPanel().IsCarrying());
    // 0.1 s plus 3.8 s since the pick is 3.9 s, still short of 4 s. The 0.2 s that follow cross
    // it.
    Run(3.8f);
    EXPECT_EQ(field->GetTrainState(), ISpyBonusField::TRAIN_ALL_MESSAGES_SHOWN);
    Run(0.2f);
    EXPECT_EQ(TopLayer(), "Train-Bonus-Drag") << "the shorter wait runs out 4 s after the pick";
}

TEST_F(BonusFieldTest, AReleasedLevelDrawsOnWithoutItsCrystal)
{
    Play();
    Use("A");
    Run(1.0f);
    Use("B");
    RunWhile(ISpyBonusField::STATE_PLAY, 2.0f);
    Run(3.0f);
    // Three seconds after the level left play, the crystal is breaking.
    ASSERT_EQ(field->GetCrystal().GetState(), ISpyCrystal::Breaking);
    // Releasing the level mid-break puts it in the die state and drops its crystal.
    field->AcceptMessage(Message("ReleaseResources"));
    EXPECT_EQ(field->GetState(), ISpyBonusField::STATE_DIE);
    // Further draws and frames must go on without a crystal.
    m_record.draws.clear();
    field->Draw();
    EXPECT_FALSE(field->GetCrystal().HasCrystal());
    Run(1.0f);
    field->Draw();
}

// The quest in each display mode of the game: a 4:3 and a wide full screen,
// and a window. The scroll on the left clips its window, which changes the
// viewport and the matrices on the way; what the quest draws after it (the
// artefact carried to a niche) must land where the pointer is, as what it
// draws before it does, and the quest leaves the device as it found it.
struct QuestDisplayMode {
    // Shown by PrintTo in failure output and used as the suite's test name.
    const char* name;
    int desktopWidth;
    int desktopHeight;
    bool fullScreen;
};

// Lets gtest print a mode by its name in failure messages.
void PrintTo(const QuestDisplayMode& mode, std::ostream* out)
{
    *out << mode.name;
}

class BonusFieldDisplayModeTest : public BonusFieldTest, public ::testing::WithParamInterface<QuestDisplayMode> {
protected:
    void SetUp() override
    {
        // The desktop size goes into the record before the base SetUp builds anything.
        m_record.desktopWidth = GetParam().desktopWidth;
        m_record.desktopHeight = GetParam().desktopHeight;
        BonusFieldTest::SetUp();
        // As the game switches: the device is reset, its pictures kept.
        g_renderDevice.SetFullScreen(GetParam().fullScreen);
        g_renderDevice.Reset(GetParam().fullScreen ? 0 : 1);
    }

    // Where the draw's first corner lands on the logical screen.
    FPoint Landed(const FakeGfxRecord::Draw& draw) const
    {
        // Uses only the first vertex, so it gives where the quad's first corner lands.
        return hiddentest::LogicalPlace(draw, draw.vertices.at(0).x, draw.vertices.at(0).y, g_renderDevice.GetWidth(),
            g_renderDevice.GetHeight(), GetParam().fullScreen);
    }

    // The draws of the texture, in their order.
    std::vector<FakeGfxRecord::Draw> DrawsOf(const Texture* texture) const
    {
        // Empty when the picture has no texture, so an ASSERT on the size fails rather than
        // crashing.
        return texture != nullptr ? hiddentest::DrawsOf(m_record, DeviceTextureOf(*texture))
                                  : std::vector<FakeGfxRecord::Draw>();
    }
};

TEST_P(BonusFieldDisplayModeTest, TheQuestDrawsWhereThePointerIsAndLeavesTheDeviceAsItFoundIt)
{
    const QuestDisplayMode& mode = GetParam();
    Play();
    Pick("A");
    const Point pointer(500, 420);
    // The game's cursor and the field's pointer are set to the same point, so both agree where the
    // pointer is.
    links.cursor = pointer;
    field->MouseMove(pointer);
    Run(1.0f); // the carried artefact has settled under the pointer

    RenderDevice& device = g_renderDevice;
    if (mode.fullScreen) {
        // Full screen pushes a centred 4:3 area. At 1920x1080 the width is 1080 * 800 / 600 =
        // 1440, placed at (1920 - 1440) / 2 = 240; at 1024x768 it is 1024 at 0.
        const int width = device.GetHeight() * 800 / 600;
        device.PushWideOrtho((device.GetWidth() - width) / 2, 0, width, device.GetHeight());
    } else {
        device.PushOrtho();
    }
    // A snapshot of the device's view, taken after the push and before the draw, to compare
    // against once the field has drawn.
    const hiddentest::DeviceView before = hiddentest::CurrentDeviceView();
    m_record.draws.clear();
    field->Draw();
    hiddentest::ExpectDeviceViewAsBefore(before, mode.name);

    // Before the scroll: the scene's back wall at its place.
    const ISpyPicture& wall = field->GetItems()->GetItem("back")->GetPicture();
    // The wall is drawn before the scroll, so it shows that the early draws land right.
    const auto walls = DrawsOf(wall.GetTexture());
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_NEAR(Landed(walls.front()).x, wall.GetCorner().x, 0.01f);
    EXPECT_NEAR(Landed(walls.front()).y, wall.GetCorner().y, 0.01f);
    // After it: the carried artefact held by the middle of a cell under the
    // pointer, lifted 5 points, its shadow 10 to the right and 5 below.
    const RectangleTexture* cellPicture = Core::g_resourceManager.GetTexture("#Cell");
    ASSERT_NE(cellPicture, nullptr);
    // The carried artefact is held by the middle of the cell picture. For example, with a cell
    // picture 40 wide, x is 500 - 20 = 480.
    const FPoint held(static_cast<float>(pointer.x - cellPicture->GetPictureWidth() / 2),
        static_cast<float>(pointer.y - cellPicture->GetPictureHeight() / 2));
    const auto carried = DrawsOf(artefactCatalogue.GetArtefact("A").GetSmallTexture());
    ASSERT_EQ(carried.size(), 2u) << "the shadow and the picture, nothing in the cell";
    // The first draw of A's small texture is expected 10 right and 5 up from held, and the second
    // 5 down.
    const FPoint expected[] = { FPoint(held.x + 10.0f, held.y - 5.0f), FPoint(held.x, held.y + 5.0f) };
    for (size_t i = 0; i < carried.size(); ++i) {
        EXPECT_NEAR(Landed(carried[i]).x, expected[i].x, 0.01f) << i;
        EXPECT_NEAR(Landed(carried[i]).y, expected[i].y, 0.01f) << i;
    }
    // Pops the ortho pushed above and restores the world matrix mode, so TearDown sees the device
    // as this test found it.
    device.PopOrtho();
    device.SetMatrixMode(RenderDevice::World);
}

// A 4:3 full screen, a wide full screen, and a window on the same wide desktop.
const QuestDisplayMode kQuestDisplayModes[] = {
    { "FullScreen4x3", 1024, 768, true },
    { "WideFullScreen", 1920, 1080, true },
    { "Window", 1920, 1080, false },
};

// Each instance is named after its mode, for example
// EveryMode/BonusFieldDisplayModeTest.TheQuestDrawsWhereThePointerIsAndLeavesTheDeviceAsItFoundIt/Window.
INSTANTIATE_TEST_SUITE_P(EveryMode, BonusFieldDisplayModeTest, ::testing::ValuesIn(kQuestDisplayModes),
    [](const ::testing::TestParamInfo<QuestDisplayMode>& info) { return std::string(info.param.name); });

} // namespace
