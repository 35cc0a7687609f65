// The altar level built by the factory from its layer, on the recording
// device with a recording sound system, a test player and the real altar
// screen embedded; and its amulet, flashes and seals on their own.
#include "hidden/prepare_altar_level.h"

#include "artefacts/artefact_panel.h"
#include "artefacts/ispy_artefact_assembled.h"
#include "effects/particle_manager.h"
#include "engine/core/math_utils.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "gui/controller_manager.h"
#include "gui/factories.h"
#include "gui/gui_manager.h"
#include "gui/layer_services.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "hidden/altar_amulet.h"
#include "hidden/altar_level_panel.h"
#include "hidden/ispy_regions.h"
#include "match3/music_volume_controller.h"
#include "menu/prepare_altar_effects.h"
#include "state/game_info.h"
#include "state/ispy_stat.h"

#include "tests/artefacts/panel_test_support.h"
#include "tests/gui/controls/controls_test_support.h"
#include "tests/hidden/hidden_test_support.h"
#include "tests/hidden/scene_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using hiddentest::MessageRecorder;
using paneltest::Lines;

// Each name here becomes a layer holding one MessageRecorder named TrainWindow, so a test tells
// which tutorial or finish window the level opened by reading the name of the layer on top of the
// screen.
const char* const kAltarWindowLayers[] = { "Train-Prepare-Hello", "Train-Prepare-Items", "Train-Prepare-Slots",
    "Train-Prepare-Drag", "Train-Prepare-Use", "Train-Prepare-Finish", "Train-you-win" };

// The wanted artefacts, their slots in the scene and their cells.
const char* const kAltarArtefacts[] = { "S", "T", "U" };
// SetUp puts one outline and one mask picture of the box at each of these points, so DropAt on a
// point here lands on the slot of that artefact.
const std::map<std::string, Point> kAltarSlotOf = { { "S", Point(150, 300) }, { "T", Point(300, 300) },
    { "U", Point(450, 300) } };
// These match the cell positions that SetUp writes into wanted.xml, so S sits at the bottom of the
// column and U at the top.
const std::map<std::string, Point> kAltarCellOf = { { "S", Point(700, 400) }, { "T", Point(700, 330) },
    { "U", Point(700, 260) } };
// A point on no slot, used where a press must hit nothing but open floor.
const Point kAltarEmpty(300, 480);

// Every stepped run advances in frames of this length, so timing checks allow one frame of slack,
// as in 0.4 + kAltarFrame between flashes.
constexpr float kAltarFrame = 0.02f;

// What the layer holds; fewer entries make the mended cases.
struct AltarShape {
    // Seven sectors and seven tracks are the full set; the logged errors in the mended cases read
    // "of 7" when fewer are written.
    int sectors = 7;
    int tracks = 7;
    // With -1 no index of the loop in LevelLayer ever matches, so every track gets its three keys.
    int emptyTrack = -1; // a track without keys
};

// A seal picture drawn at y 600 - 500 = 100.
std::string PressXml(int i, const std::string& extra = "")
{
    // For i = 0 this gives x 100 and y 500, which the seal test reads back as Point(100, 100). For
    // i = 6, x is 580. The two Number entries become the emitter numbers {0, 5}, and extra is
    // spliced into the Press tag's attributes.
    return "<Press texture='#Seal' nameEffect='Smoke' pause='0.5' pausePress='0' time_scale='1'" + extra
        + "><position x='" + std::to_string(100 + 80 * i)
        + "' y='500'/><posEffect x='3' y='4'/><Color r='255' g='0' b='51'/><Number n='0'/><Number n='5'/></Press>";
}

std::string MultXml(int presses)
{
    // The presses sit inside a Mult section of a MenuEffectOld root. SetUp writes seven of them,
    // and the short-list case writes two.
    std::string xml = "<MenuEffectOld><Mult>";
    for (int i = 0; i < presses; ++i) {
        xml += PressXml(i);
    }
    return xml + "</Mult></MenuEffectOld>";
}

// Each test starts on a freshly built altar level pushed on the screen with the default shape, no
// used artefacts set yet, and the error log already drained.
class AltarLevelTest : public paneltest::PanelFixture {
protected:
    // The order matters: the sounds, pictures and effects must exist before Build loads the
    // layers, and the Altar group is uploaded so Handle can find a device texture for every id
    // that draws are matched against.
    void SetUp() override
    {
        PanelFixture::SetUp();
        LoadCatalogue({ "S", "T", "U" });
        for (const char* name : { "PanelSlide", "false_using_click", "Boom", "CrystallFlash", "SunComplete" }) {
            RecordSample(name);
        }
        scenetest::WriteBoxPicture("box.png", 40, 40, 4);
        texturetest::WriteFilledPng("plain.png", 16, 16, 200, 200, 200, 255);
        texturetest::WriteFilledPng("left.png", 30, 600, 100, 100, 100, 255);
        std::string resources = "<Resources><Textures2D>";
        for (const char* id : { "AltarMenuLeft", "AltarMenuRight", "AltarMenuTop", "AltarMenuBottom",
                 "AltarMenuNormal", "AltarMenuActive", "AltarMenuPressed", "AltarTitle", "Amulet", "AmuletShade",
                 "Seal", "flash_ball", "Energy2", "Energy3", "Grass", "AltarScroll", "prepare_level_script",
                 "CountryName0" }) {
            // AltarMenuLeft alone gets the 30 by 600 picture. Every other id shares the 16 by 16
            // grey one, which is why centred pictures sit 8 pixels up and left of their given
            // points.
            const std::string path = std::string(id) == "AltarMenuLeft" ? "left.png" : "plain.png";
            resources += std::string("<texture2D id=\"") + id + "\" path=\"" + path + "\" group=\"Altar\"/>";
        }
        for (int i = 0; i < 7; ++i) {
            // These ids, Sector0 to Sector6, are the ones that LevelLayer names as "#Sector" plus
            // the index.
            resources += "<texture2D id=\"Sector" + std::to_string(i) + "\" path=\"plain.png\" group=\"Altar\"/>";
        }
        WriteWholeFile("altar_pictures.xml", resources + "</Textures2D></Resources>");
        Core::g_resourceManager.LoadResource("altar_pictures.xml");
        Core::g_resourceManager.UploadResourceGroup("Altar");

        tinyxml2::XMLDocument effects;
        effects.Parse("<Effects><Effect name='LoadScreenGlow'><ParticleSystem numOfParticles='2' lifeInitial='0.5'/>"
                      "</Effect><Effect name='Pechat'><ParticleSystem numOfParticles='2' lifeInitial='5'/>"
                      "<ParticleSystem numOfParticles='2' lifeInitial='5'/></Effect>"
                      "<Effect name='Smoke'><ParticleSystem numOfParticles='2' lifeInitial='5'/></Effect></Effects>");
        // Smoke is the effect that PressXml names for each seal. Each effect here has two short
        // particle systems or fewer, which keeps runs cheap.
        particleManager.ReadEffects(effects.RootElement());

        // The altar screen's scene: one front grass, which a flash lights.
        WriteWholeFile("MenuEffect.xml",
            "<MenuEffect><MainMenuFon><WaterGrass><WaterGrass tex='#Grass' amp1='2' amp2='1' timeScale='1' "
            "Shade='0.7'><Position x='40' y='560'/></WaterGrass></WaterGrass><GrassBack/></MainMenuFon></MenuEffect>");
        // The seals file holds the full seven presses, and the mult tests read it when "StartMult"
        // arrives.
        WriteWholeFile("MenuEffectOld.xml", MultXml(7));
        WriteScene({ "S", "T", "U" });
        WriteWholeFile("wanted.xml",
            "<ElementsWanted><element x='700' y='400' artefactId='S'/><element x='700' y='330' artefactId='T'/>"
            "<element x='700' y='260' artefactId='U'/></ElementsWanted>");

        // Registering both tags lets LoadLayers create the level and the window recorders from
        // layers.xml.
        widgetFactory.Register({ "MessageRecorder", &CreateWidgetOf<MessageRecorder> });
        widgetFactory.Register({ "PrepareAltarLevel", &CreateWidgetOf<PrepareAltarLevel> });
        // Developer mode is switched off so the developer keys stay inert unless a test turns them
        // on. The old values are restored in TearDown.
        m_debugBefore = gameInfo.dev;
        gameInfo.dev = false;
        m_saveStatBefore = gameInfo.saveStat;
        Build(AltarShape());
        // Build may log errors while loading; draining them here means a test that reads
        // TakeErrorLines sees only what it caused itself.
        TakeErrorLines();
    }

    void TearDown() override
    {
        // The global game settings go back first, and the right button is cleared in case a test
        // failed between setting and clearing it.
        gameInfo.dev = m_debugBefore;
        gameInfo.saveStat = m_saveStatBefore;
        links.rightButton = false;
        // The screen drops its layers before the manager deletes them, so it holds no layer that
        // is already gone.
        Core::screen.ForgetLayers();
        Core::guiManager.DeleteLayers();
        // A 10 second step after the flush lets any process or effect still running finish before
        // the particles and queued messages are cleared.
        Core::kernel.Flush();
        Core::kernel.Update(10.0f);
        Core::effectObserver.Update(10.0f);
        particleManager.Clear();
        Core::MessageManager.Clear();
        MessageRecorder::Take();
        PanelFixture::TearDown();
    }

    // A slot (mask and outline) for each artefact and a decoration.
    static void WriteScene(const std::vector<std::string>& slots)
    {
        std::vector<std::string> pictures = { scenetest::PictureXml("deco", "box", 600, 500) };
        for (const std::string& id : slots) {
            const Point at = kAltarSlotOf.at(id);
            for (const char* type : { "outline", "mask" }) {
                pictures.push_back(scenetest::PictureXml("r" + id + type, "box", static_cast<float>(at.x),
                    static_cast<float>(at.y), "", "<attributes regionId=\"r" + id + "\" type=\"" + type + "\"/>"));
            }
        }
        std::filesystem::create_directories("Levels");
        // The level files live under Levels, which may not exist yet in the working directory.
        WriteWholeFile("Levels/PrepareAltar.xml", scenetest::LevelXml({ { "box", "box.png" } }, pictures));
        std::string actions = "<actions><defaultAction start=\"0\" duration=\"0.5\"/>";
        for (const std::string& id : slots) {
            actions += "<region idRegion=\"r" + id + "\" idArtefact=\"" + id + "\"/>";
        }
        WriteWholeFile("Levels/PrepareAltarActions.xml", actions + "</actions>");
    }

    // The constants the tests lean on are these: DelayAfterLastUse 0.5 s before the amulet
    // appears, InactionTimeTutorial 8 s and InactionTimeTutorial2 4 s before the drag tip,
    // InactionTimeHint 20 s, TrainArtefactId T, and ButtonMenuPos (60, 560).
    static std::string LevelLayer(const AltarShape& shape)
    {
        std::string xml = R"(<Layer name="PrepareAltarLevel"><Controls><PrepareAltarLevel name="GameField">
            <Constants>
                <DelayAfterLastUse value="0.5"/><InactionTimeHint value="20"/><InactionTimeTutorial value="8"/>
                <InactionTimeTutorial2 value="4"/><RandomBlicDelayMin value="1"/><RandomBlicDelayMax value="2"/>
                <TrainArtefactId value="T"/><ButtonMenuPos x="60" y="560"/><TitleTextureId value="#AltarTitle"/>
                <PanelTitlePos x="680" y="520"/><LevelInfoPos x="600" y="450"/><ScriptPos x="600" y="300"/>
                <TooltipShowDelayRegion value="0"/><IsAdditiveOutline value="true"/><AccuracyRadius value="0"/>
                <DropMinX value="600"/><DropMaxX value="800"/><CellTextureId value="#Cell"/>
                <CellOffTextureId value="#CellOff"/><TickPlacedPos x="12" y="12"/><LeftTooltipsOnItems value="true"/>
            </Constants>
            <AssembledArtefacts><pos x="0" y="0"/><ElementsWanted file="wanted.xml"/></AssembledArtefacts>
            <Amulet Texture="#Amulet" TextureShade="#AmuletShade">)";
        for (int i = 0; i < shape.sectors; ++i) {
            // Sector i sits at x = 10 * i, so each of the seven is placed apart from the others.
            xml += "<Sectors Texture=\"#Sector" + std::to_string(i) + "\"><Position x=\"" + std::to_string(10 * i)
                + "\" y=\"5\"/></Sectors>";
        }
        xml += "</Amulet>";
        for (int i = 0; i < shape.tracks; ++i) {
            xml += "<FlashAmulet>";
            if (i != shape.emptyTrack) {
                // Only the first key differs between tracks, at x = 100 + 50 * i. The track chosen
                // as emptyTrack keeps its Color but gets no keys.
                xml += "<Key x=\"" + std::to_string(100 + 50 * i)
                    + "\" y=\"150\" Height=\"10\"/><Key x=\"200\" y=\"300\" Height=\"20\"/>"
                      "<Key x=\"280\" y=\"380\" Height=\"5\"/>";
            }
            xml += "<Color r=\"200\" g=\"100\" b=\"50\"/></FlashAmulet>";
        }
        return xml + "</PrepareAltarLevel></Controls></Layer>";
    }

    void Build(const AltarShape& shape)
    {
        // Clearing the screen and the manager first lets a test call Build again with another
        // shape, or for a second pass, and start from a fresh level.
        Core::screen.ForgetLayers();
        Core::guiManager.DeleteLayers();
        std::string layers = "<Layers>" + LevelLayer(shape);
        for (const char* window : kAltarWindowLayers) {
            layers += std::string("<Layer name=\"") + window + "\"><Controls><MessageRecorder name=\"TrainWindow\" layer=\""
                + window + "\"/></Controls></Layer>";
        }
        WriteWholeFile("layers.xml", layers + "</Layers>");
        Core::guiManager.LoadLayers("layers.xml");
        Core::screen.pushLayer(Core::guiManager.getLayer("PrepareAltarLevel"));
        // The level is the GameField widget of the PrepareAltarLevel layer. The ASSERT returns
        // only from Build, so callers go on even when it fails.
        level = dynamic_cast<PrepareAltarLevel*>(Core::guiManager.getLayer("PrepareAltarLevel")->getWidget("GameField"));
        ASSERT_NE(level, nullptr);
    }

    // The player has placed these before; then "InitLevel".
    void Open(const std::set<std::string>& used)
    {
        // The used set has to be in place before "InitLevel", because the level already shows U as
        // placed straight after the message.
        gameInfo.GetUsedArtefacts() = used;
        level->AcceptMessage(Message("InitLevel"));
    }

    // A returning player in play with the panel in place: U placed, S and
    // T waiting.
    void OpenInPlay(const std::set<std::string>& used = { "U" })
    {
        Open(used);
        // The panel is in place at about 0.61 s, so 0.7 s leaves the level in play with no slide
        // left. The samples and messages from the slide are then drained.
        Run(0.7f);
        ASSERT_EQ(level->GetLevelState(), PrepareAltarLevel::StatePlay);
        ASSERT_EQ(level->GetPanelSlideX(), 0.0f);
        TakeSamples();
        Core::MessageManager.Clear();
    }

    // Frames of the level and the running effects.
    void Run(float seconds, float dt = kAltarFrame)
    {
        // The 1e-4 slack keeps float sums from adding a frame. Run(0.02) makes exactly one frame,
        // and Run(0.58) makes 29, from t = 0 to t = 0.56.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            // The level updates before the effect observer and draws last, the same order as a
            // real frame.
            level->Update(dt);
            Core::effectObserver.Update(dt);
            level->Draw();
        }
    }

    Point CellPoint(const std::string& id) const
    {
        // Pressing 5 pixels in from the cell's position lands inside the cell and not on its edge.
        return level->GetArtefactPanel().FindCell(id)->GetPosition() + Point(5, 5);
    }

    void Pick(const std::string& id)
    {
        level->MouseDown(CellPoint(id));
        // A pick must leave the panel carrying the artefact. Otherwise the test stops here and
        // names the id.
        ASSERT_TRUE(level->GetArtefactPanel().IsCarrying()) << id;
    }

    void DropAt(const Point& p)
    {
        // A drop is a second press after a move, with no release, and the move puts the carried
        // artefact over p before the press.
        level->MouseMove(p);
        level->MouseDown(p);
    }

    std::string TopLayer() const
    {
        Layer* top = Core::screen.GetMainLayer();
        // An empty name stands for a screen with no layer at all.
        return top != nullptr ? top->GetName() : "";
    }

    // Closes the window on top as the scripts do.
    void CloseWindow()
    {
        // The window is popped first, then the level is told it died, and the level answers by
        // opening the next window of the walk.
        Core::screen.popLayer();
        level->AcceptMessage(Message("TrainWindowKilled"));
    }

    // This takes and empties the queued GUI messages, so each call sees only what came after the
    // last one.
    Lines Queued() { return controlstest::TakeMessages(); }

    static int CountOf(const Lines& lines, const std::string& line)
    {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    // Every slot filled and the amulet rising.
    void ChargeAmulet()
    {
        // With U and S placed, dropping T fills the last slot. The frames are then stepped one at
        // a time until the amulet starts to appear, and the placement sounds are drained.
        OpenInPlay({ "U", "S" });
        Pick("T");
        DropAt(kAltarSlotOf.at("T"));
        Run(kAltarFrame);
        ASSERT_EQ(level->GetLevelState(), PrepareAltarLevel::StateAllPlaced);
        while (level->GetAmulet().state != Amulet::Appearing) {
            Run(kAltarFrame);
        }
        TakeSamples();
    }

    Platform::GfxTexture Handle(const std::string& hashId) const
    {
        // Draws are matched by device texture, so a picture id is turned into the handle that its
        // uploaded texture got.
        return DeviceTextureOf(*Core::g_resourceManager.GetTexture(hashId));
    }

    PrepareAltarLevel* level = nullptr;

private:
    // These hold the global settings for TearDown to restore.
    bool m_debugBefore = true;
    bool m_saveStatBefore = false;
};

// --- The slide and the start ---------------------------------------------------------

TEST_F(AltarLevelTest, AReturningPlayerPlaysAtOnceWhileThePanelSlidesInWithItsSoundOnce)
{
    Open({ "U" });
    EXPECT_EQ(level->GetLevelState(), PrepareAltarLevel::StatePlay);
    // Seven is the tutorial state that the first visit's walk ends in, as the next test shows, so
    // a returning player starts past the tutorial.
    EXPECT_EQ(level->GetTutorialState(), 7);
    EXPECT_FALSE(level->GetArtefactPanel().IsFrozen());
    EXPECT_EQ(level->GetArtefactPanel().FindCell("U")->GetState(), ISpyArtefactAssembled::Placed);
    EXPECT_TRUE(level->GetRegions()->FindByArtefact("U")->IsUsed());

    Run(kAltarFrame);
    EXPECT_EQ(TakeSamples(), Lines { "PanelSlide" });
    EXPECT_EQ(gameInfo.screenMode, 10) << "sliding";
    // With the single frame before it, this makes 0.60 s of slide in total.
    Run(0.58f);
    EXPECT_GT(level->GetPanelSlideY(), 0.0f) << "still on its way at 0.6 s";
    EXPECT_EQ(level->GetPanelSlideX(), level->GetPanelSlideY());
    // One more frame brings the total to 0.62 s, past the 0.61 s at which the panel rests.
    Run(0.02f);
    EXPECT_EQ(level->GetPanelSlideX(), 0.0f) << "in place at about 0.61 s";
    EXPECT_EQ(level->GetPanelSlideY(), 0.0f);
    EXPECT_EQ(gameInfo.screenMode, 3);
    Run(2.0f);
    EXPECT_EQ(TakeSamples(), Lines {});
    EXPECT_EQ(TopLayer(), "PrepareAltarLevel") << "no tutorial";
    EXPECT_EQ(level->GetTutorialState(), 7);
}

TEST_F(AltarLevelTest, AFirstVisitWalksTheTutorialWindowsInTurn)
{
    Open({});
    EXPECT_EQ(level->GetLevelState(), PrepareAltarLevel::StateStart);
    EXPECT_EQ(gameInfo.GetPlayerStat().type, ISpyStat::TypeAltar);
    EXPECT_TRUE(level->GetArtefactPanel().IsFrozen());
    // Half a second of start puts the level in the tutorial, but the first window waits for the
    // panel.
    Run(0.5f);
    EXPECT_EQ(level->GetLevelState(), PrepareAltarLevel::StateTutorial);
    EXPECT_EQ(TopLayer(), "PrepareAltarLevel") << "the panel is not in place yet";
    // By 0.7 s the panel has passed 0.61 s and is in place, so the hello window is on top.
    Run(0.2f);
    ASSERT_EQ(TopLayer(), "Train-Prepare-Hello");
    EXPECT_EQ(level->GetTutorialState(), 1);

    CloseWindow();
    EXPECT_EQ(TopLayer(), "Train-Prepare-Items");
    EXPECT_EQ(level->GetTutorialState(), 2);
    // The cells blink one by one: within the longest first delay one glints.
    bool glinted = false;
    for (float t = 0.0f; t < 4.2f && !glinted; t += kAltarFrame) {
        Run(kAltarFrame);
        for (const char* id : kAltarArtefacts) {
            glinted = glinted || level->GetArtefactPanel().FindCell(id)->IsGlintRunning();
        }
    }
    EXPECT_TRUE(glinted);

    CloseWindow();
    EXPECT_EQ(TopLayer(), "Train-Prepare-Slots");
    EXPECT_EQ(level->GetTutorialState(), 3);
    for (const char* id : kAltarArtefacts) {
        EXPECT_TRUE(level->GetRegions()->FindByArtefact(id)->IsSweeping()) << id;
    }
    EXPECT_TRUE(level->GetArtefactPanel().IsFrozen());

    CloseWindow();
    // Closing the third window skips states 4 to 6 and ends the walk, which unfreezes the panel
    // and starts watching for idleness.
    EXPECT_EQ(level->GetTutorialState(), 7);
    EXPECT_EQ(level->GetLevelState(), PrepareAltarLevel::StatePlay);
    EXPECT_FALSE(level->GetArtefactPanel().IsFrozen());
    EXPECT_TRUE(level->IsIdleWatched());
    EXPECT_EQ(TopLayer(), "PrepareAltarLevel");
}

TEST_F(AltarLevelTest, IdlingOpensTheDragTipSoonerAfterAFirstPickThenTheUseTipHoversTheTrainingSlot)
{
    // The untouched pass waits the 8 s InactionTimeTutorial. The pass with a pick waits only the 4
    // s InactionTimeTutorial2. Each pass rebuilds the level so the first pass leaves nothing
    // behind.
    for (const bool picked : { false, true }) {
        SCOPED_TRACE(picked ? "after a pick" : "untouched");
        Build(AltarShape());
        Open({});
        Run(0.7f);
        CloseWindow();
        Run(3.0f); // the cells flash in
        CloseWindow();
        CloseWindow();
        ASSERT_TRUE(level->IsIdleWatched());
        if (picked) {
            Pick("S");
            EXPECT_EQ(level->GetIdleDelay(), 4.0f) << "\"InactionTimeTutorial2\"";
        }
        const float delay = picked ? 4.0f : 8.0f;
        // 0.1 s short of the wait no tip has opened, and 0.1 s past it the drag window is on top.
        Run(delay - 0.1f);
        EXPECT_EQ(level->GetTutorialState(), 7);
        Run(0.2f);
        ASSERT_EQ(TopLayer(), "Train-Prepare-Drag");
        EXPECT_EQ(level->GetTutorialState(), 5);
        EXPECT_FALSE(level->GetArtefactPanel().IsCarrying()) << "the carried artefact shows its hint";

        CloseWindow();
        EXPECT_EQ(TopLayer(), "Train-Prepare-Use");
        EXPECT_TRUE(level->GetRegions()->FindByArtefact("T")->IsHovered()) << "the training artefact's slot";
        CloseWindow();
        EXPECT_EQ(level->GetTutorialState(), 7);
        EXPECT_FALSE(level->GetArtefactPanel().IsFrozen());
        // Ten more idle seconds open no tip a second time.
        Run(10.0f);
        EXPECT_EQ(level->GetTutorialState(), 7) << "the tip shows once";
    }
}

// A player who takes longer than the shorter wait to make the first pick
// keeps the artefact picked: the shorter wait counts from the pick.
TEST_F(AltarLevelTest, AFirstPickAfterALongLookKeepsTheArtefactInHandForTheShorterWait)
{
    Build(AltarShape());
    Open({});
    Run(0.7f);
    CloseWindow();
    Run(3.0f);
    CloseWindow();
    CloseWindow();
    ASSERT_TRUE(level->IsIdleWatched());
    // At 6 s the 4 s wait would already have run out had it counted from the walk's end.
    Run(6.0f); // past the shorter wait of 4 s, short of the first of 8 s
    Pick("S");
    Run(0.1f);
    EXPECT_EQ(level->GetTutorialState(), 7);
    EXPECT_TRUE(level->GetArtefactPanel().IsCarrying());
    // After the 0.1 s just run, the pick is 3.9 s old; the next 0.2 s takes it to 4.1 s.
    Run(3.8f);
    EXPECT_EQ(level->GetTutorialState(), 7);
    Run(0.2f);
    EXPECT_EQ(TopLayer(), "Train-Prepare-Drag") << "the shorter wait runs out 4 s after the pick";
}

// --- Drops -----------------------------------------------------------------------------

TEST_F(AltarLevelTest, AWrongDropIsAMissARightPressNothingAndARightDropPlacesWithAShake)
{
    OpenInPlay();
    ISpyStat& stat = gameInfo.GetPlayerStat();
    Pick("S");
    TakeSamples();
    // Dropping S on T's slot plays the miss sound, counts one miss and leaves S in hand.
    DropAt(kAltarSlotOf.at("T"));
    EXPECT_EQ(TakeSamples(), Lines { "false_using_click" });
    EXPECT_EQ(stat.bonus1Missed, 1);
    EXPECT_TRUE(level->GetArtefactPanel().IsCarrying());

    // The right button is held only for this one press.
    links.rightButton = true;
    level->MouseDown(kAltarEmpty);
    links.rightButton = false;
    EXPECT_EQ(CountOf(TakeSamples(), "false_using_click"), 0);
    EXPECT_EQ(stat.bonus1Missed, 1) << "a right press is no miss";
    EXPECT_FALSE(level->GetArtefactPanel().IsCarrying()) << "it takes the artefact back";
    Run(2.0f);
    Pick("S");

    PrepareAltarEffects& altar = level->GetAltarEffects();
    ASSERT_EQ(altar.frontGrass.size(), 1u);
    // The front grass is unlit before the right drop, so the lit count of 1 after it comes from
    // the drop.
    EXPECT_EQ(altar.frontGrass[0].lit, 0);
    DropAt(kAltarSlotOf.at("S"));
    EXPECT_FALSE(level->GetArtefactPanel().IsCarrying());
    EXPECT_EQ(level->GetArtefactPanel().FindCell("S")->GetState(), ISpyArtefactAssembled::Placed);
    EXPECT_TRUE(level->GetRegions()->FindByArtefact("S")->IsUsed());
    EXPECT_EQ(gameInfo.GetUsedArtefacts(), (std::set<std::string> { "S", "U" }));
    EXPECT_EQ(stat.bonus1Hits, 1);
    EXPECT_TRUE(level->GetProcessLayers().HasProcesses("SmallTickAlphaChanger")) << "the artefact fades in";
    EXPECT_EQ(altar.frontGrass[0].lit, 1) << "the altar flashes at the drop";
    EXPECT_EQ(level->GetLevelState(), PrepareAltarLevel::StatePlay) << "T still waits";

    ASSERT_TRUE(level->IsShaking());
    // The shake must stay inside an envelope of 5 sin(pi i / 29) at t = i / 29. That is 0 at both
    // ends, so the shake starts and ends still, and 5 at the middle sample, i = 14.5.
    for (int i = 0; i < 30; ++i) {
        const float c = 5.0f * std::sin(static_cast<float>(i) * 3.1415925f / 29.0f);
        const float t = static_cast<float>(i) / 29.0f;
        EXPECT_LE(std::fabs(level->GetShakeX().getGlobalFrame(t)), c + 1e-3f) << i;
        EXPECT_LE(std::fabs(level->GetShakeY().getGlobalFrame(t)), c + 1e-3f) << i;
    }
    // Shaking is still on at 1.78 s and off at 1.82 s, which brackets 1.8 s.
    Run(1.78f);
    EXPECT_TRUE(level->IsShaking());
    Run(0.04f);
    EXPECT_FALSE(level->IsShaking()) << "1.8 s of shaking";
    EXPECT_FALSE(level->GetProcessLayers().HasProcesses("SmallTickAlphaChanger"));
}

TEST_F(AltarLevelTest, TheHintGlintsAWaitingCellAndSweepsItsSlotAfterTheIdleTime)
{
    OpenInPlay();
    // OpenInPlay already ran 0.7 s, so 19.7 s have passed and the 20 s hint is due about 0.3 s
    // into the loop. The loop checks for it between 0.2 s and 0.4 s.
    Run(19.0f);
    float waited = 0.0f;
    auto anySweeps = [this]() {
        return level->GetRegions()->FindByArtefact("S")->IsSweeping()
            || level->GetRegions()->FindByArtefact("T")->IsSweeping();
    };
    EXPECT_FALSE(anySweeps());
    while (!anySweeps() && waited < 1.5f) {
        Run(kAltarFrame);
        waited += kAltarFrame;
    }
    EXPECT_GT(waited, 0.2f) << "not before \"InactionTimeHint\"";
    EXPECT_LT(waited, 0.4f);
    int sweeping = 0;
    // Exactly one waiting artefact is hinted. Its slot sweeps while its cell glints.
    for (const char* id : { "S", "T" }) {
        if (level->GetRegions()->FindByArtefact(id)->IsSweeping()) {
            ++sweeping;
            EXPECT_TRUE(level->GetArtefactPanel().FindCell(id)->IsGlintRunning()) << id;
        }
    }
    EXPECT_EQ(sweeping, 1);
    EXPECT_FALSE(level->GetRegions()->FindByArtefact("U")->IsSweeping()) << "a placed one is never hinted";
}

// --- The end ---------------------------------------------------------------------------

TEST_F(AltarLevelTest, TheLastPlacementLightsTheAltarTheAmuletRisesChargesAndClosingTheFinishEndsTheLevelOnce)
{
    // Saving stats is switched on and the Log folder created, so the finish writes its row to the
    // stats file.
    gameInfo.saveStat = true;
    std::filesystem::create_directories("Log");
    OpenInPlay({ "U", "S" });
    Pick("T");
    DropAt(kAltarSlotOf.at("T"));
    // One frame after the last drop the level sees every slot filled and starts the altar's light.
    Run(kAltarFrame);
    EXPECT_EQ(level->GetLevelState(), PrepareAltarLevel::StateAllPlaced);
    EXPECT_EQ(level->GetAltarEffects().appearing, 1) << "the light appears";
    level->AcceptMessage(Message("KeyPress", "27"));
    EXPECT_EQ(Queued(), Lines {}) << "Escape does nothing once every slot is filled";

    // With the 0.02 s frame before, 0.48 s have passed, short of the 0.5 s delay. At 0.56 s the
    // amulet is appearing.
    Run(0.46f);
    EXPECT_EQ(level->GetAmulet().state, Amulet::Hidden);
    Run(0.08f);
    EXPECT_EQ(level->GetAmulet().state, Amulet::Appearing) << "after \"DelayAfterLastUse\"";
    // At 1.50 s it is still rising, and by 1.60 s it is charging, about a second after it began to
    // appear.
    Run(0.94f);
    EXPECT_EQ(level->GetAmulet().state, Amulet::Appearing);
    Run(0.1f);
    EXPECT_EQ(level->GetAmulet().state, Amulet::Charging) << "a second of rising";
    TakeSamples();
    // Charging takes about 3 / 0.87, which is roughly 3.45 s. At 4.96 s the amulet still charges,
    // and by 5.10 s it is complete, with one SunComplete and the finish window opened.
    Run(3.36f);
    EXPECT_EQ(level->GetAmulet().state, Amulet::Charging);
    EXPECT_EQ(TopLayer(), "PrepareAltarLevel");
    Run(0.14f);
    EXPECT_EQ(level->GetAmulet().state, Amulet::Complete) << "time 3 at 0.87 a second";
    EXPECT_EQ(CountOf(TakeSamples(), "SunComplete"), 1);
    EXPECT_EQ(TopLayer(), "Train-Prepare-Finish");
    EXPECT_EQ(Queued(), Lines {});

    // Only closing the finish window ends the level, and the one second of frames after it must
    // queue a single "KillMe ".
    CloseWindow();
    EXPECT_EQ(level->GetLevelState(), PrepareAltarLevel::StateFinished);
    Run(1.0f);
    EXPECT_EQ(Queued(), Lines { "KillMe " }) << "once";
    EXPECT_TRUE(gameInfo.GetNeedShowAltarTip());
    std::ifstream log("Log/StatISpy_P.ods");
    std::string line;
    int lines = 0;
    // Counting the lines shows that exactly one stats row was written under its header.
    while (std::getline(log, line)) {
        ++lines;
    }
    EXPECT_EQ(lines, 2) << "the header and one row";
}

// Frames until the amulet is complete and its last flash has ended: the
// tracks of the flashes in the order they came, when they came and the
// number of booms.
struct FlashRun {
    // tracks and times hold one entry per CrystallFlash sound, and booms counts every Boom sound.
    std::vector<int> tracks;
    std::vector<float> times;
    int booms = 0;
};

TEST_F(AltarLevelTest, FlashesComeWithinFourTenthsTakeTheTracksInTurnAndEachBoomsOnce)
{
    ChargeAmulet();
    FlashRun run;
    float now = 0.0f;
    // The loop runs at most 1000 frames, ending once the amulet is complete and no flash is still
    // flying. Samples are taken after Update, so a new CrystallFlash belongs to the newest flash
    // at the back of the list. The Booms are counted after Draw.
    for (int frame = 0; frame < 1000 && (level->GetAmulet().state != Amulet::Complete || !level->GetFlashes().empty());
         ++frame) {
        level->Update(kAltarFrame);
        now += kAltarFrame;
        if (CountOf(TakeSamples(), "CrystallFlash") == 1) {
            run.tracks.push_back(level->GetFlashes().back().GetTrackIndex());
            run.times.push_back(now);
        }
        level->Draw();
        run.booms += CountOf(TakeSamples(), "Boom");
    }
    // Nine or more flashes are needed so the run wraps past the seventh track and shows the turn
    // going back to track 0.
    ASSERT_GE(run.tracks.size(), 9u);
    for (size_t i = 0; i < run.tracks.size(); ++i) {
        EXPECT_EQ(run.tracks[i], static_cast<int>(i % 7)) << i;
    }
    for (size_t i = 1; i < run.times.size(); ++i) {
        // Flashes are seen only at frame steps, so a gap of up to one frame beyond 0.4 s is
        // allowed.
        EXPECT_LE(run.times[i] - run.times[i - 1], 0.4f + kAltarFrame + 1e-4f) << i;
    }
    EXPECT_EQ(run.booms, static_cast<int>(run.tracks.size())) << "one Boom a flash";
    for (const AmuletSector& sector : level->GetAmulet().sectors) {
        EXPECT_TRUE(sector.lit);
        EXPECT_LE(sector.alpha, 1.0f);
    }
    // Eight more seconds let the amulet's scale settle.
    Run(8.0f);
    EXPECT_NEAR(level->GetAmulet().scale, 0.9f, 0.01f) << "it settles at about 0.9";
    // Settled, it no longer drifts: it only swings by a frame's step across
    // 0.9, dipping just below it and never sinking away from it.
    float low = level->GetAmulet().scale;
    float high = low;
    for (int frame = 0; frame < 30; ++frame) {
        Run(kAltarFrame);
        low = std::min(low, level->GetAmulet().scale);
        high = std::max(high, level->GetAmulet().scale);
    }
    // A frame's shrink of 0.05 a second is 0.001, and a frame's growth of 0.1 a second is 0.002.
    // These bound how far the settled scale may swing across 0.9.
    EXPECT_LT(low, 0.9f) << "just below 0.9";
    EXPECT_GT(low, 0.9f - 0.05f * kAltarFrame - 1e-5f) << "by no more than a frame's shrink";
    EXPECT_LT(high, 0.9f + 0.1f * kAltarFrame) << "up again by at most a frame's growth";
}

// Every flash that ends on a sector already lit leaves it as it was: still
// lit, its alpha only taking its ordinary step towards 1.
TEST_F(AltarLevelTest, ASecondFlashOnALitSectorChangesNothing)
{
    ChargeAmulet();
    int secondFlashes = 0;
    for (int frame = 0; frame < 1000 && (level->GetAmulet().state != Amulet::Complete || !level->GetFlashes().empty());
         ++frame) {
        // The sectors and the count of flashes in flight per track are taken before the frame. A
        // drop in that count on track i means a flash ended there during the frame.
        const std::vector<AmuletSector> before = level->GetAmulet().sectors;
        std::vector<int> inFlight(before.size(), 0);
        for (const CrystalFlash& flash : level->GetFlashes()) {
            ++inFlight.at(static_cast<size_t>(flash.GetTrackIndex()));
        }
        Run(kAltarFrame);
        std::vector<int> after(before.size(), 0);
        for (const CrystalFlash& flash : level->GetFlashes()) {
            ++after.at(static_cast<size_t>(flash.GetTrackIndex()));
        }
        for (size_t i = 0; i < before.size(); ++i) {
            // The check needs a sector that was already lit before a flash on its track ended.
            // Every other sector is skipped.
            if (!before[i].lit || after[i] >= inFlight[i]) {
                continue;
            }
            ++secondFlashes;
            const AmuletSector& sector = level->GetAmulet().sectors[i];
            EXPECT_TRUE(sector.lit) << "sector " << i << " frame " << frame;
            // At 0.7 a second, one frame raises alpha by 0.014, capped at 1. For example, 0.99
            // goes to 1.0, not 1.004.
            EXPECT_FLOAT_EQ(sector.alpha, std::min(1.0f, before[i].alpha + 0.7f * kAltarFrame))
                << "sector " << i << " frame " << frame;
        }
    }
    ASSERT_GE(secondFlashes, 1) << "the run must bring a flash to a lit sector";
}

TEST_F(AltarLevelTest, AFlashHeadFlickersSmallThenShrinksAndItsBandAsksForTheBoomOnce)
{
    Menu::KeyTrack track;
    track.keys = { { 100.0f, 100.0f, 10.0f }, { 200.0f, 200.0f, 20.0f }, { 300.0f, 300.0f, 5.0f } };
    track.color = Color(200, 100, 50);
    // The three keys rise from 10 to 20 and back to 5, and building the flash plays CrystallFlash
    // at once.
    CrystalFlash flash(track, 3);
    EXPECT_EQ(TakeSamples(), Lines { "CrystallFlash" });
    ASSERT_EQ(flash.GetRays().size(), 1u);
    const float speed = flash.GetRays()[0].speed;
    EXPECT_GE(speed, 0.6f);
    EXPECT_LT(speed, 1.0f);
    const Platform::GfxTexture ball = Handle("#flash_ball");
    int booms = 0;
    bool ended = false;
    // Each frame until Update reports the end, the single ray's head is drawn and its width
    // measured. While the band's head is at 1.2 or less, the head flickers between 25 and 48 wide
    // and no boom comes. After that, its width lies between the floor of headSize and a third
    // more.
    while (!ended) {
        ended = flash.Update(kAltarFrame);
        if (ended) {
            break;
        }
        const CrystalFlash::Ray ray = flash.GetRays()[0];
        m_record.draws.clear();
        flash.Draw();
        // TakeBoom reports a boom once and clears it, so the count over the whole flight must come
        // to 1, and a call after the end gives false.
        const bool boom = flash.TakeBoom();
        booms += boom ? 1 : 0;
        const std::vector<FakeGfxRecord::Draw> heads = hiddentest::DrawsOf(m_record, ball);
        ASSERT_EQ(heads.size(), 1u);
        const float side = hiddentest::WorldVertex(heads[0], 1).x - hiddentest::WorldVertex(heads[0], 0).x;
        const float head = flash.BandHead(ray);
        if (head <= 1.2f) {
            EXPECT_GE(side, 25.0f) << head;
            EXPECT_LE(side, 48.0f) << head;
            EXPECT_FALSE(boom);
        } else {
            const float size = std::floor(ray.headSize);
            EXPECT_GE(side, size) << head;
            EXPECT_LE(side, size + size / 3.0f) << head;
        }
        if (head < 1.8f) {
            EXPECT_EQ(ray.headSize, 80.0f) << head;
        }
    }
    EXPECT_EQ(booms, 1);
    EXPECT_FALSE(flash.TakeBoom());

    Menu::KeyTrack empty;
    // A track with no keys makes a flash that is empty, ends on its first Update and plays no
    // sound.
    CrystalFlash none(empty, 0);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_TRUE(none.Update(kAltarFrame));
    EXPECT_EQ(TakeSamples(), Lines {}) << "a track without keys makes no flash";
}

// --- The mult ----------------------------------------------------------------------------

TEST_F(AltarLevelTest, ASealShowsAfterASecondIsOpaqueAt355FlaresAdditivelyAndRestsAt510)
{
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(PressXml(0).c_str()), tinyxml2::XML_SUCCESS);
    // The parsed position flips y from 500 to 100, and the two Number entries become the emitter
    // list.
    PressRecord press(document.RootElement());
    EXPECT_EQ(press.position, Point(100, 100)) << "y counted from the top";
    EXPECT_EQ(press.emitterNumbers, (std::vector<int> { 0, 5 }));
    const Platform::GfxTexture seal = Handle("#Seal");

    struct Moment {
        float at; // seconds since the press
        int plainAlpha;
        int additiveAlpha; // -1: no additive draw
    };
    // Brightness b = 100 (t - 1); over 255 the additive alpha is 3 (b - 255),
    // mirrored at 255.
    const Moment moments[] = { { 0.9f, 0, -1 }, { 2.0f, 100, -1 }, { 3.55f, 255, -1 }, { 3.85f, 255, 90 },
        { 4.4f, 255, 255 }, { 5.0f, 255, 75 }, { 5.5f, 255, 0 }, { 9.0f, 255, 0 } };
    float now = 0.0f;
    for (const Moment& m : moments) {
        // Each moment is reached in 0.01 s steps. The 1e-4 slack keeps float sums from adding a
        // step.
        while (now < m.at - 1e-4f) {
            press.Update(0.01f);
            now += 0.01f;
        }
        m_record.draws.clear();
        press.Draw();
        const std::vector<FakeGfxRecord::Draw> draws = hiddentest::DrawsOf(m_record, seal);
        ASSERT_EQ(draws.size(), m.additiveAlpha < 0 ? 1u : 2u) << m.at;
        // Alpha is read from the top byte of the first vertex colour, with a tolerance of 2 for
        // the plain draw and 3 for the additive one.
        EXPECT_NEAR(static_cast<int>(draws[0].vertices.at(0).color >> 24), m.plainAlpha, 2) << m.at;
        if (m.additiveAlpha >= 0) {
            // The second draw of the seal is the additive flare, blended with a destination factor
            // of One. For example, at 5.0 s b = 400, 3(b - 255) = 435, and mirrored at 255 this
            // gives 510 - 435 = 75.
            EXPECT_EQ(draws[1].destination, Platform::GfxBlendFactor::One) << m.at;
            EXPECT_NEAR(static_cast<int>(draws[1].vertices.at(0).color >> 24), m.additiveAlpha, 3) << m.at;
        }
    }
    // By 9 s the brightness has stopped at 510 and does not keep rising with time.
    EXPECT_EQ(press.brightness, 510.0f);
}

TEST_F(AltarLevelTest, StoppingTheBlinkLetsARunningGlintEndAndCancelsAWaitingOne)
{
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(PressXml(0).c_str()), tinyxml2::XML_SUCCESS);
    PressRecord press(document.RootElement());
    // A started blink begins negative, between -15 and -5, which is a wait before its glint.
    press.StartBlink();
    EXPECT_TRUE(press.blinking);
    EXPECT_GE(press.blink, -15.0f);
    EXPECT_LT(press.blink, -5.0f);

    // StopBlink on a waiting blink jumps it to 2.0, so no glint ever shows.
    press.blink = -3.0f; // waiting
    press.StopBlink();
    EXPECT_EQ(press.blink, 2.0f);

    press.StartBlink();
    // On a glint already running, StopBlink changes nothing. The 2 s of updates that follow carry
    // it to 2.0, and it stays there.
    press.blink = 0.5f; // glinting
    press.StopBlink();
    EXPECT_EQ(press.blink, 0.5f);
    for (int i = 0; i < 100; ++i) {
        press.Update(0.02f);
    }
    EXPECT_EQ(press.blink, 2.0f) << "the glint ends and none follows";
}

TEST_F(AltarLevelTest, TheMultPressesTheSealsInTurnInPlaceOfTheSceneAndEndsOnTheScriptsWord)
{
    OpenInPlay();
    // "StartMult" loads the seven presses from MenuEffectOld.xml and sets every one blinking.
    level->AcceptMessage(Message("StartMult"));
    EXPECT_TRUE(level->IsMultRunning());
    ASSERT_EQ(level->GetPresses().size(), 7u);
    for (const PressRecord& press : level->GetPresses()) {
        EXPECT_TRUE(press.blinking);
    }
    // No seal is pressed at 0.98 s, and one is by 1.02 s.
    Run(0.98f);
    EXPECT_EQ(level->GetPressCount(), 0);
    Run(0.04f);
    EXPECT_EQ(level->GetPressCount(), 1) << "the first after a second";
    // By 1.57 s the second press follows the first press's 0.5 s pause. Seven presses need about 1
    // + 6 * 0.5 = 4 s, well inside the 6.57 s run.
    Run(0.55f);
    EXPECT_EQ(level->GetPressCount(), 2) << "the next after the press's pause";
    Run(5.0f);
    EXPECT_EQ(level->GetPressCount(), 7);
    EXPECT_GT(level->GetPresses()[0].brightness, level->GetPresses()[6].brightness) << "pressed earlier";

    m_record.draws.clear();
    level->Draw();
    // While the mult runs, the panel's left border is not drawn, and every seal is drawn at least
    // once.
    EXPECT_EQ(hiddentest::DrawsOf(m_record, Handle("#AltarMenuLeft")).size(), 0u) << "no panel during the mult";
    EXPECT_EQ(hiddentest::DrawsOf(m_record, Handle("#Seal")).size() >= 7u, true);

    // "StopBlick" stops every blink, and "EndMult" ends the mult so no seal is drawn.
    level->AcceptMessage(Message("StopBlick"));
    for (const PressRecord& press : level->GetPresses()) {
        EXPECT_FALSE(press.blinking);
    }
    level->AcceptMessage(Message("EndMult"));
    EXPECT_FALSE(level->IsMultRunning());
    m_record.draws.clear();
    level->Draw();
    EXPECT_EQ(hiddentest::DrawsOf(m_record, Handle("#Seal")).size(), 0u);
}

// --- Keys, restart and the mended cases ---------------------------------------------------

TEST_F(AltarLevelTest, EscapeOpensTheMenuWhilePlayingAndRestartStartsTheFirstVisitAgain)
{
    OpenInPlay();
    level->AcceptMessage(Message("KeyPress", "27"));
    // In play, Escape asks for the menu through a "MenuButton press" message.
    EXPECT_EQ(Queued(), Lines { "MenuButton press" });

    // "Restart" empties the used set and returns to the start with the panel 500 out, all three
    // cells back and U's slot free again.
    level->AcceptMessage(Message("Restart"));
    EXPECT_TRUE(gameInfo.GetUsedArtefacts().empty());
    EXPECT_EQ(level->GetLevelState(), PrepareAltarLevel::StateStart);
    EXPECT_EQ(level->GetTutorialState(), 0);
    EXPECT_EQ(level->GetPanelSlideX(), 500.0f);
    EXPECT_EQ(level->GetArtefactPanel().GetCellCount(), 3);
    EXPECT_FALSE(level->GetRegions()->FindByArtefact("U")->IsUsed());
    // A second of frames opens the hello window again, as on a first visit, and ends nothing.
    Run(1.0f);
    EXPECT_EQ(Queued(), Lines {}) << "no KillMe";
    EXPECT_EQ(TopLayer(), "Train-Prepare-Hello");
}

TEST_F(AltarLevelTest, ShortTrackAndSectorListsAreLoggedAndTheFlashesTurnOverTheTracksThereAre)
{
    // Two sectors, four tracks and track 1 without keys are each short of the seven expected, and
    // both shortfalls are logged by Build.
    AltarShape shape;
    shape.sectors = 2;
    shape.tracks = 4;
    shape.emptyTrack = 1;
    Build(shape);
    const Lines errors = TakeErrorLines();
    EXPECT_TRUE(scenetest::AnyHolds(errors, "2 sectors of 7")) << ::testing::PrintToString(errors);
    EXPECT_TRUE(scenetest::AnyHolds(errors, "4 \"FlashAmulet\" tracks of 7")) << ::testing::PrintToString(errors);

    ChargeAmulet();
    std::vector<int> tracks;
    for (int frame = 0; frame < 1000 && (level->GetAmulet().state != Amulet::Complete || !level->GetFlashes().empty());
         ++frame) {
        level->Update(kAltarFrame);
        const Lines played = TakeSamples();
        if (CountOf(played, "CrystallFlash") == 1) {
            tracks.push_back(level->GetFlashes().back().GetTrackIndex());
        }
        level->Draw();
    }
    ASSERT_GE(tracks.size(), 4u);
    for (size_t i = 0; i < tracks.size(); ++i) {
        EXPECT_NE(tracks[i], 1) << "the track without keys makes no flash";
    }
    // The turn skips track 1, which has no keys, giving 0, 2, 3 and then 0 again.
    EXPECT_EQ(tracks[0], 0);
    EXPECT_EQ(tracks[1], 2);
    EXPECT_EQ(tracks[2], 3);
    EXPECT_EQ(tracks[3], 0) << "and back to the first";
    EXPECT_TRUE(level->GetAmulet().sectors[0].lit);
    // Sector 1 stays dark because its track sends no flash, and the amulet still completes.
    EXPECT_FALSE(level->GetAmulet().sectors[1].lit) << "its track made no flash";
    EXPECT_EQ(level->GetAmulet().state, Amulet::Complete) << "the amulet completes all the same";
}

TEST_F(AltarLevelTest, WithoutTracksNoFlashFlies)
{
    AltarShape shape;
    shape.tracks = 0;
    // With no tracks written, the log reads "0 of 7".
    Build(shape);
    EXPECT_TRUE(scenetest::AnyHolds(TakeErrorLines(), "0 \"FlashAmulet\" tracks of 7"));
    // With all three used the level starts with every slot filled. Over 400 frames, 8 s, no flash
    // ever flies and no CrystallFlash plays.
    Open({ "U", "S", "T" });
    for (int frame = 0; frame < 400; ++frame) {
        Run(kAltarFrame);
        EXPECT_TRUE(level->GetFlashes().empty());
    }
    EXPECT_EQ(CountOf(TakeSamples(), "CrystallFlash"), 0);
}

TEST_F(AltarLevelTest, MissingOrShortSealListsAreLoggedAndOnlyTheSealsThereArePressed)
{
    OpenInPlay();
    // Each case sets the seals file before a fresh "StartMult", which reads it again. The file
    // field is null for no file, and "two" stands for MultXml(2).
    const struct {
        const char* what;
        const char* file; // null: no file
        size_t presses;
        const char* logged;
    } cases[] = {
        { "no file", nullptr, 0, "MenuEffectOld.xml could not be read" },
        { "no Mult", "<MenuEffectOld><MainMenuFonOld/></MenuEffectOld>", 0, "no section \"Mult\"" },
        { "two seals", "two", 2, "2 \"Press\" entries of 7" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed first so the "no file" case finds none, and every other case writes
        // its own.
        std::filesystem::remove("MenuEffectOld.xml");
        if (c.file != nullptr) {
            WriteWholeFile("MenuEffectOld.xml", std::string(c.file) == "two" ? MultXml(2) : std::string(c.file));
        }
        TakeErrorLines();
        level->AcceptMessage(Message("StartMult"));
        EXPECT_TRUE(scenetest::AnyHolds(TakeErrorLines(), c.logged));
        EXPECT_EQ(level->GetPresses().size(), c.presses);
        // Three seconds is enough for two presses (1 s, then 1.5 s) to fall, so the pressed count
        // must equal the count that was loaded.
        Run(3.0f);
        EXPECT_EQ(level->GetPressCount(), static_cast<int>(c.presses));
        // "EndMult" ends each case's mult before the next one starts.
        level->AcceptMessage(Message("EndMult"));
    }
}

TEST_F(AltarLevelTest, AnArtefactWithoutASlotIsLoggedAndItsUseTouchesNoSlot)
{
    // The scene gives slots to S and T only, so the used U has no region to fill.
    WriteScene({ "S", "T" });
    Open({ "U" });
    EXPECT_TRUE(scenetest::AnyHolds(TakeErrorLines(), "accepts the artefact U"));
    // U's cell still shows as placed and the miss is logged, but no region belongs to U and S and
    // T stay unused.
    EXPECT_EQ(level->GetArtefactPanel().FindCell("U")->GetState(), ISpyArtefactAssembled::Placed);
    EXPECT_EQ(level->GetRegions()->FindByArtefact("U"), nullptr);
    Run(0.7f);
    for (const char* id : { "S", "T" }) {
        EXPECT_FALSE(level->GetRegions()->FindByArtefact(id)->IsUsed()) << id;
    }
}

TEST_F(AltarLevelTest, AMissingSceneFileIsNamedAndLeavesAnEmptyScene)
{
    // With the scene file gone, opening logs its name and leaves no pictures and no regions. The
    // level still runs a second of frames and draws.
    std::filesystem::remove("Levels/PrepareAltar.xml");
    Open({ "U" });
    const Lines errors = TakeErrorLines();
    EXPECT_TRUE(scenetest::AnyHolds(errors, "PrepareAltar.xml")) << ::testing::PrintToString(errors);
    EXPECT_EQ(level->GetDrawList().GetCount(), 0);
    EXPECT_TRUE(level->GetRegions()->GetRegions().empty());
    Run(1.0f);
    level->Draw();
}

TEST_F(AltarLevelTest, DeveloperKeysPlaceTheCarriedArtefactAndTakeTheLastBack)
{
    // Developer mode turns on the two key codes used below.
    gameInfo.dev = true;
    OpenInPlay({ "S" });
    Pick("T");
    // Key 43 places the carried T as a normal hit: its cell is placed, its slot used, one hit
    // counted and the shake started.
    level->AcceptMessage(Message("KeyPress", "43"));
    EXPECT_EQ(level->GetArtefactPanel().FindCell("T")->GetState(), ISpyArtefactAssembled::Placed);
    EXPECT_TRUE(level->GetRegions()->FindByArtefact("T")->IsUsed());
    EXPECT_EQ(gameInfo.GetPlayerStat().bonus1Hits, 1);
    EXPECT_TRUE(level->IsShaking());
    // Key 45 undoes the last placement. T's slot is freed, T leaves the used set, and the shake
    // and fade-in stop.
    level->AcceptMessage(Message("KeyPress", "45"));
    EXPECT_FALSE(level->GetRegions()->FindByArtefact("T")->IsUsed());
    EXPECT_NE(level->GetArtefactPanel().FindCell("T")->GetState(), ISpyArtefactAssembled::Placed);
    EXPECT_EQ(gameInfo.GetUsedArtefacts(), (std::set<std::string> { "S" }));
    EXPECT_FALSE(level->IsShaking());
    EXPECT_FALSE(level->GetProcessLayers().HasProcesses("SmallTickAlphaChanger"));
}

// --- The panel ---------------------------------------------------------------------------

TEST_F(AltarLevelTest, ThePanelBordersComeInFromOutsideAndRestInPlace)
{
    AltarLevelPanel& panel = level->GetAltarPanel();
    EXPECT_TRUE(panel.IsAttached());
    // PanelTitlePos is (680, 520), and centring the 16 by 16 title moves it 8 back on each axis to
    // (672, 512).
    EXPECT_EQ(panel.GetTitlePos(), Point(672, 512)) << "the title centred on \"PanelTitlePos\"";
    const struct {
        const char* picture;
        Point inPlace;
        // Slid by 500, each piece is pushed out through its own side. The left border and bottom
        // go down or left by 500, and the rest go right or up by 500.
        Point slid; // at 500
    } borders[] = {
        { "#AltarMenuLeft", Point(0, 0), Point(-500, 0) },
        { "#AltarMenuTop", Point(133, 510), Point(133, 1010) },
        { "#AltarMenuBottom", Point(24, 0), Point(24, -500) },
        { "#AltarMenuRight", Point(784, 0), Point(1284, 0) },
        { "#AltarTitle", Point(672, 512), Point(1172, 512) },
        { "#AltarMenuNormal", Point(52, 552), Point(52, 1052) },
    };
    // The lowest corner of the last draw of each picture is compared, within a pixel, against its
    // slid place and then its resting place.
    for (const float slide : { 500.0f, 0.0f }) {
        m_record.draws.clear();
        panel.Draw(slide, slide);
        for (const auto& border : borders) {
            const std::vector<FakeGfxRecord::Draw> draws = hiddentest::DrawsOf(m_record, Handle(border.picture));
            ASSERT_FALSE(draws.empty()) << border.picture;
            const Point expected = slide == 0.0f ? border.inPlace : border.slid;
            FPoint low = hiddentest::WorldVertex(draws.back(), 0);
            for (size_t i = 0; i < draws.back().vertices.size(); ++i) {
                low.x = std::min(low.x, hiddentest::WorldVertex(draws.back(), i).x);
                low.y = std::min(low.y, hiddentest::WorldVertex(draws.back(), i).y);
            }
            EXPECT_NEAR(low.x, expected.x, 1.0f) << border.picture << " at " << slide;
            EXPECT_NEAR(low.y, expected.y, 1.0f) << border.picture << " at " << slide;
        }
    }
}

TEST_F(AltarLevelTest, TheMenuButtonActsOnlyBeforeEverySlotIsFilled)
{
    OpenInPlay({ "U", "S" });
    level->Draw();
    // This is the ButtonMenuPos from the layer's constants.
    const Point button(60, 560);
    level->MouseMove(button);
    // Before every slot is filled, a press on the button is taken and queues down, press and up in
    // that order.
    EXPECT_TRUE(level->MouseDown(button));
    level->MouseUp(button);
    EXPECT_EQ(Queued(), (Lines { "MenuButton down", "MenuButton press", "MenuButton up" }));

    Pick("T");
    DropAt(kAltarSlotOf.at("T"));
    Run(0.1f);
    ASSERT_EQ(level->GetLevelState(), PrepareAltarLevel::StateAllPlaced);
    // The messages from the placement are drained, so only the button's would show after it.
    Queued();
    level->MouseMove(button);
    // Once every slot is filled, the button takes no press and queues nothing.
    EXPECT_FALSE(level->MouseDown(button));
    level->MouseUp(button);
    EXPECT_EQ(Queued(), Lines {});
}

TEST_F(AltarLevelTest, TheFactoryBuildsTheLevelFromItsTag)
{
    EXPECT_EQ(level->GetName(), "GameField");
    // The default layer gives seven tracks and seven sectors, and the altar effects widget carries
    // its fixed name.
    EXPECT_EQ(level->GetFlashTracks().size(), 7u);
    EXPECT_EQ(level->GetAmulet().sectors.size(), 7u);
    EXPECT_EQ(level->GetAltarEffects().GetName(), "prepareAltarEffects");
    EXPECT_EQ(level->GetAltarEffects().uninitialised, 1) << "never sent \"Init\"";
}

} // namespace
