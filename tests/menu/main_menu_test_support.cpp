/*
 * Builds the world the MainMenuTest fixture runs in. MenuEffectXml writes the menu section from
 * SceneOptions, with switches that drop or miscount single parts. Build writes that file and a
 * layer file, loads the layers and stacks the scene under the menu. SetUp loads pictures, effects,
 * texts, a test player profile and the widget factories, then builds. TearDown kills the active
 * controllers and restores the shared game state. Frame follows the frame loop's order, and Run
 * and TravelToEnd repeat it.
 */
#include "tests/menu/main_menu_test_support.h"

#include "effects/particle_manager.h"
#include "engine/core/math_utils.h"
#include "gui/controller_manager.h"
#include "gui/factories.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "gui/text_table.h"
#include "menu/main_menu_fon.h"
#include "menu/my_main_menu.h"
#include "state/game_info.h"
#include "tests/support/temp_folder.h"

#include <tinyxml2.h>

namespace menutest {

namespace {

// Name of the test player's profile. SetUp replaces it and TearDown erases it.
const char kPlayer[] = "MenuTester";

// One layer for the scene, one for the menu and one empty layer.
const char kLayers[] = R"(<Layers>
    <Layer name="MainMenuFon"><Controls><MainMenuFon name="MainMenuFon"/></Controls></Layer>
    <Layer name="MyMainMenu"><Controls><MyMainMenu name="MyMainMenu"/></Controls></Layer>
    <Layer name="Other"><Controls/></Layer>
</Layers>)";

// Each effect is a single particle living 0.5 s, registered under the name the scenes use.
const char kMainMenuEffects[] = "<Effects>"
                        "<Effect name='AltarStoneStar'><ParticleSystem numOfParticles='1' lifeInitial='0.5'/></Effect>"
                        "<Effect name='AltarStoneUnderMouse'><ParticleSystem numOfParticles='1' lifeInitial='0.5'/></Effect>"
                        "<Effect name='BubbleUp'><ParticleSystem numOfParticles='1' lifeInitial='0.5'/></Effect>"
                        "<Effect name='BubbleDown'><ParticleSystem numOfParticles='1' lifeInitial='0.5'/></Effect>"
                        "<Effect name='BubbleAltar'><ParticleSystem numOfParticles='1' lifeInitial='0.5'/></Effect>"
                        "<Effect name='StartButton'><ParticleSystem numOfParticles='1' lifeInitial='0.5'/></Effect>"
                        "</Effects>";

// For example, Button("Button", "AltarBack", 0, 0) gives <Button name='AltarBack'> with all three
// states on #Btn and position x='0' y='0'.
std::string Button(const char* tag, const std::string& name, int x, int y)
{
    return std::string("<") + tag + " name='" + name
        + "'><state normal='#Btn' active='#Btn' pressed='#Btn'/><position x='" + std::to_string(x) + "' y='"
        + std::to_string(y) + "'/></" + tag + ">";
}

} // namespace

std::string MenuEffectXml(const SceneOptions& o)
{
    std::string xml = "<MenuEffect>";
    if (o.sceneSection) {
        xml += "<MainMenuFon><TownPlane><Background>"
               "<Item type='texture' texId='#Still' x='10' y='20'/>";
        if (o.unknownItem) {
            xml += "<Item type='hologram' x='1' y='2'/>";
        }
        if (o.altarLight) {
            xml += "<AltarLight texId='#Still' x='340' y='180'/>";
        }
        xml += "</Background></TownPlane>";
        xml += "<Button>" + Button("Button", "AltarBack", 0, 0) + "</Button>";
        // Key heights of the trip; the last one, 4562, is the value the trip test subtracts from.
        xml += "<KeyMove><Key y='0'/><Key y='2281'/><Key y='4562'/></KeyMove>";
        if (o.fishTrack) {
            xml += "<FishTrack numFishes='3'><key x='-100' y='300' z='-100'/><key x='400' y='350' z='-50'/>"
                   "<key x='900' y='300' z='-100'/></FishTrack>";
        }
        xml += "<Fishes><Fish numOfFishes='2' StartY='100' EndY='400'/></Fishes><Stone>";
        // Stone i stands at x 20 + 60 i, y 420, and takes its Number and its text StoryN from
        // stoneNumbers[i]. With the numbers 6 down to 0, number n lands at x 20 + 60 (6 - n).
        for (size_t i = 0; i < o.stoneNumbers.size(); ++i) {
            const std::string n = std::to_string(o.stoneNumbers[i]);
            xml += "<Stone texture='#Stone' texSimvol='#Still' texScroll='#Still' text='Story" + n + "' Number='" + n
                + "'><position x='" + std::to_string(20 + 60 * static_cast<int>(i))
                + "' y='420'/><posSimvol x='420' y='330'/></Stone>";
        }
        xml += "</Stone>";
        if (o.altarPlane) {
            xml += "<AltarPlane ScaleX='1.2' ScaleY='1.2'><Move x='0' y='-100'/></AltarPlane>";
        }
        xml += "<Rays>";
        for (int i = 0; i < o.rays; ++i) {
            // Ray i gets the angle 10 i and a green part of 30 i, so the rays differ from each
            // other.
            xml += "<Ray angle='" + std::to_string(10 * i)
                + "'><PositionStart x='461' y='301'/><Color r='255' g='" + std::to_string(30 * i) + "' b='0'/></Ray>";
        }
        xml += "</Rays><FlashStone>";
        for (int i = 0; i < o.flashTracks; ++i) {
            xml += "<KeyStone><Key x='" + std::to_string(40 + 60 * i) + "' y='200' Height='20'/>"
                   "<Key x='300' y='260' Height='12'/><Key x='461' y='301' Height='8'/></KeyStone>";
        }
        xml += "</FlashStone><SlotToolTips>";
        for (int i = 0; i < o.tooltips; ++i) {
            xml += "<ToolTips Texture='#Slot' Text='SlotTip'><Position x='" + std::to_string(20 + 60 * i)
                + "' y='400'/></ToolTips>";
        }
        xml += "</SlotToolTips></MainMenuFon>";
    }
    xml += "<MyMainMenu><Mosaika Pause='3'><Position x='200' y='300'/></Mosaika><Button>";
    if (o.altarButton) {
        xml += Button("ButtonAltar", "ButtonAltar", 200, 590);
    }
    if (o.profileButton) {
        xml += Button("ButtonProfile", "ButtonProfile", 20, 590);
    }
    xml += Button("ButtonRight", "NewGame", 600, 200) + Button("ButtonRight", "screensavers", 600, 250)
        + Button("ButtonRight", "Menu_altar", 600, 300) + Button("Extra", "moregames", 600, 350) + "</Button></MyMainMenu>";
    xml += "<Mult>";
    // Always seven FishStoneTrack entries; "StartMult" reads them as the seven carried stones.
    for (int i = 0; i < 7; ++i) {
        xml += "<FishStoneTrack pauseStone='-2' numFishes='2'><posMove x='0' y='200'/><key x='0' y='0' z='0'/>"
               "<key x='100' y='100' z='0'/></FishStoneTrack>";
    }
    xml += "</Mult></MenuEffect>";
    return xml;
}

void MainMenuTest::SetUp()
{
    MenuDrawTest::SetUp();
    // The fourth value 4 given to Stone and Slot is the clear band the hover test relies on,
    // around a 32 x 32 picture.
    LoadPictures({
        { "Btn", 100, 40, 0 },
        { "Stone", 32, 32, 4 },
        { "Slot", 32, 32, 4 },
        { "FonSeaBetween", 16, 16, 0 },
        { "FonSeaBetween2", 16, 16, 0 },
        { "AltarFon", 16, 16, 0 },
        { "Altar", 64, 16, 0 },
        { "AltarMenuLeft", 16, 16, 0 },
        { "AltarMenuRight", 16, 16, 0 },
        { "AltarMenuTop", 16, 16, 0 },
        { "AltarMenuBottom", 16, 16, 0 },
        { "CountryName0", 16, 16, 0 },
        { "AltarSimvol", 16, 16, 0 },
        { "Bubble", 16, 16, 0 },
        { "AltarScroll", 16, 16, 0 },
        { "AltarRay", 16, 16, 0 },
        { "MainMenuLeft", 16, 16, 0 },
        { "MainMenuRight", 16, 16, 0 },
        { "MainMenuTopPremium", 16, 16, 0 },
        { "MainMenuBottom", 16, 16, 0 },
        { "UnderStart", 16, 16, 0 },
        { "UnderAltar", 16, 16, 0 },
        { "LogoTextInMenu", 16, 16, 0 },
        { "DotJpg", 16, 16, 0 },
        { "ARROW", 16, 16, 0 },
        { "HintWindow", 16, 16, 0 },
    });
    tinyxml2::XMLDocument effects;
    // A failed parse stops SetUp before any effect is read.
    ASSERT_EQ(effects.Parse(kMainMenuEffects), tinyxml2::XML_SUCCESS);
    particleManager.ReadEffects(effects.RootElement());

    strings = { { "Country4", "Phoenicia" }, { "Round", "Round" }, { "AltarOfThalorn", "The altar" },
        { "WelcomePlayer", "Welcome" }, { "WelcomeBackPlayer", "Welcome back" },
        { "SSOptionsButtonToolTip", "Screensavers" } };
    TextTable::SetStrings(&strings);
    for (const char* id : { "ScrollAltarText", "AltarButtonToolTip", "KLVButtonToolTip", "Story0", "Story1",
             "Story2", "Story3", "Story4", "Story5", "Story6" }) {
        // Each paper and tooltip text is rich text in the "Paper" font at width 180. Tests compare
        // pointers into this map.
        formatted[id] = RichText(id, "Paper", 180, 1.0f);
    }
    TextTable::SetFormattedTexts(&formatted);

    // The active player and the dev flag are shared, so they are kept for TearDown.
    m_activeBefore = gameInfo.activePlayerName;
    // Erasing first replaces any profile left behind by an earlier test with a fresh one.
    gameInfo.profiles.erase(kPlayer);
    gameInfo.profiles.emplace(kPlayer, PlayerInfo(kPlayer));
    gameInfo.activePlayerName = kPlayer;
    gameInfo.ResetPlayerLookup();
    m_devBefore = gameInfo.dev;
    gameInfo.dev = false;
    gameInfo.timeShowHint = 8.0f;
    gameInfo.timeButtonBlock = 1.0f;

    // Lets LoadLayers create the two widgets from their tags in kLayers.
    widgetFactory.Register({ "MainMenuFon", &CreateWidgetOf<MainMenuFon> });
    widgetFactory.Register({ "MyMainMenu", &CreateWidgetOf<MyMainMenu> });
    Core::guiManager.SetLayerLoadingProgress(false);
    GUI::SetScriptLink(&script);
    Core::MessageManager.Clear();
    // Stage 3 of cycle 1 places two stones in the default scene.
    SetProgress(3, 1);
    Build(SceneOptions());
}

void MainMenuTest::TearDown()
{
    // Pending controllers join first so they are marked killed too. The zero-length Update lets
    // the kernel drop them before the layers they may point to are deleted.
    Core::kernel.Flush();
    for (IController* controller : Core::kernel.GetActiveControllers()) {
        controller->killed = true;
    }
    Core::kernel.Update(0.0f);
    Core::screen.ForgetLayers();
    Core::guiManager.DeleteLayers();
    Core::MessageManager.Clear();
    GUI::SetScriptLink(nullptr);
    gameInfo.profiles.erase(kPlayer);
    gameInfo.activePlayerName = m_activeBefore;
    gameInfo.ResetPlayerLookup();
    gameInfo.dev = m_devBefore;
    TextTable::SetStrings(nullptr);
    TextTable::SetFormattedTexts(nullptr);
    MenuDrawTest::TearDown();
}

void MainMenuTest::Build(const SceneOptions& options)
{
    // The old layers go first, so the new scene and menu replace them and Scene() finds the new
    // widget.
    Core::screen.ForgetLayers();
    Core::guiManager.DeleteLayers();
    WriteWholeFile("MenuEffect.xml", MenuEffectXml(options));
    WriteWholeFile("menu_layers.xml", kLayers);
    Core::guiManager.LoadLayers("menu_layers.xml");
    SetStack({ "MainMenuFon", "MyMainMenu" });
    // Drops the draws from loading, so tests start with an empty record.
    TakeDraws();
}

void MainMenuTest::SetProgress(int stage, int cycle)
{
    // at() throws if SetUp has not made the profile.
    PlayerInfo& player = gameInfo.profiles.at(kPlayer);
    player.stage = stage;
    player.cycle = cycle;
}

void MainMenuTest::BuildWithThreeStonesNumberedBackwards()
{
    // A fixed seed for the random draws that follow, such as the flash timers.
    SeedRandom(17);
    // Energy3 is the ribbon picture the flash test looks for.
    LoadPictures({ { "Energy3", 16, 16, 0 } });
    SceneOptions options;
    // Numbers written backwards; with progress 4 of cycle 1, three stones are placed.
    options.stoneNumbers = { 6, 5, 4, 3, 2, 1, 0 };
    SetProgress(4, 1);
    Build(options);
}

Layer& MainMenuTest::LayerOf(const std::string& name)
{
    Layer* layer = Core::guiManager.getLayer(name);
    EXPECT_NE(layer, nullptr) << name;
    return *layer;
}

MainMenuFon& MainMenuTest::Scene()
{
    return *static_cast<MainMenuFon*>(LayerOf("MainMenuFon").getWidget("MainMenuFon"));
}

MyMainMenu& MainMenuTest::Menu()
{
    return *static_cast<MyMainMenu*>(LayerOf("MyMainMenu").getWidget("MyMainMenu"));
}

void MainMenuTest::SetStack(const std::vector<std::string>& names)
{
    // The stack is rebuilt in the given order, so the last name ends on top.
    Core::screen.ForgetLayers();
    for (const std::string& name : names) {
        Core::screen.pushLayer(&LayerOf(name));
    }
}

std::vector<std::string> MainMenuTest::Stack() const
{
    std::vector<std::string> names;
    for (const Layer* layer : Core::screen.GetLayers()) {
        names.push_back(layer->GetName());
    }
    return names;
}

void MainMenuTest::Frame(float dt)
{
    // As the frame loop: what was handed over joins before the passes.
    if (Core::kernel.IsPendingAdded()) {
        Core::kernel.Flush();
    }
    Core::kernel.Update(dt);
    // A copy: a transition may change the stack.
    const std::vector<Layer*> layers = Core::screen.GetLayers();
    for (Layer* layer : layers) {
        layer->Update(dt);
    }
}

float MainMenuTest::TravelToEnd(float dt)
{
    float time = 0.0f;
    // Stops when the trip ends or after 20 s of stepping. The return value is the sum of the
    // steps, so it carries the float error of adding dt many times.
    while (Scene().travelling && time < 20.0f) {
        Frame(dt);
        time += dt;
    }
    return time;
}

void MainMenuTest::Run(float seconds, float dt)
{
    // The half-step margin absorbs float drift: Run(1.0f, 0.01f) runs 100 frames, not 101, and
    // Run(0.05f, 0.05f) runs exactly one.
    for (float t = 0.0f; t < seconds - dt / 2.0f; t += dt) {
        Frame(dt);
    }
}

} // namespace menutest
