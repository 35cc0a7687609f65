// The altar screen on the recording device, with a scene section of the
// test's own, a test player and the real controller kernel and message
// queue.
#include "menu/prepare_altar_effects.h"

#include "effects/particle_manager.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "gui/controller_manager.h"
#include "gui/message_manager.h"
#include "gui/text_table.h"
#include "match3/music_volume_controller.h"
#include "state/game_info.h"
#include "tests/menu/menu_test_support.h"
#include "tests/support/temp_folder.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using menutest::AlphaOf;

// The screen's own log for a short section reports counts "of 7", so seven is the number of
// stones, rays, key tracks and tooltips a full section must hold; the fixture also loads seven
// stone pictures and seven stories to match.
constexpr int kAltarStoneCount = 7;

// What the scene section holds; fewer entries make a short section.
struct AltarSectionShape {
    // Each count sets how many entries of that list AltarSectionXml writes, so lowering one below
    // seven gives the short section whose logging and handling the short-section case checks.
    int stones = kAltarStoneCount;
    int rays = kAltarStoneCount;
    int tracks = kAltarStoneCount;
    int tooltips = kAltarStoneCount;
    // When false, the KeyTremble block is left out entirely, so the screen reads no tremble keys;
    // the keyless-tremble case depends on this to show that a tremble then leaves the background
    // unmoved.
    bool tremble = true;
};

// Stone i: the picture "Stone<i>" (40 x 40, its outer 4 points clear) with
// its lower-left corner at (50 + 100 i, 200), number i, story "Story<i>",
// symbol "Symbol" at (300 + 20 i, 300); ray i in the colour (10 i, 20, 30);
// key track i from (100 + 10 i, 200) to (300, 260); slot tooltip i; the
// altar buttons "map" and "back".
std::string AltarSectionXml(const AltarSectionShape& shape)
{
    // The Button container holds one plain Button, "MenuOnly", beside the two ButtonAltar entries;
    // the screen is expected to list only "map" and "back". One FishTrack and a Fish entry with
    // numOfFishes='2' give one fish track and two fishes.
    std::string xml = "<MenuEffect><MainMenuFon>"
                      "<Button><Button name='MenuOnly'><state normal='#Button'/><position x='0' y='0'/></Button>"
                      "<ButtonAltar name='map'><state normal='#Button' active='#Button' pressed='#Button'/>"
                      "<position x='250' y='590'/></ButtonAltar>"
                      "<ButtonAltar name='back'><state normal='#Button'/><position x='20' y='590'/></ButtonAltar>"
                      "</Button>"
                      "<FishTrack numFishes='3'><key x='0' y='0' z='-50'/><key x='400' y='100' z='-60'/>"
                      "<key x='800' y='0' z='-50'/></FishTrack>"
                      "<Fishes><Fish numOfFishes='2' StartY='100' EndY='300'/></Fishes>";
    // Stone i sits at x = 50 + 100 i, so stone 1 spans x 150 to 190; the hover cases aim at (170,
    // 220) for it and expect (151, 201) to fall in its clear 4-point border.
    xml += "<Stone>";
    for (int i = 0; i < shape.stones; ++i) {
        const std::string n = std::to_string(i);
        xml += "<Stone texture='#Stone" + n + "' texSimvol='#Symbol' texScroll='#StoryPicture' text='Story" + n
            + "' Number='" + n + "'><position x='" + std::to_string(50 + 100 * i)
            + "' y='400'/><posSimvol x='" + std::to_string(300 + 20 * i) + "' y='300'/></Stone>";
    }
    // Every ray starts at the same point with angle 10 and differs only in its red channel, 10 i;
    // stone 3's ray, for example, has the colour (30, 20, 30).
    xml += "</Stone><Rays>";
    for (int i = 0; i < shape.rays; ++i) {
        xml += "<Ray angle='10'><PositionStart x='400' y='300'/><Color r='" + std::to_string(10 * i)
            + "' g='20' b='30'/></Ray>";
    }
    // Each key track runs between two keys, so track 2 goes from (120, 200) to (300, 260). Without
    // a track for a stone, no crystal flash reaches that stone's symbol.
    xml += "</Rays><FlashStone>";
    for (int i = 0; i < shape.tracks; ++i) {
        xml += "<KeyStone><Key x='" + std::to_string(100 + 10 * i)
            + "' y='200' Height='20'/><Key x='300' y='260' Height='10'/><Color r='255' g='200' b='100'/></KeyStone>";
    }
    // Tooltip i shares its x with stone i, 50 + 100 i, but sits at y 100.
    xml += "</FlashStone><SlotToolTips>";
    for (int i = 0; i < shape.tooltips; ++i) {
        xml += "<ToolTips Texture='#Slot' Text='SlotTip'><Position x='" + std::to_string(50 + 100 * i)
            + "' y='100'/></ToolTips>";
    }
    // The back-grass container holds one full WaterGrass and one bare one with only a texture,
    // which is why the screen ends up with two back grasses but one front grass.
    xml += "</SlotToolTips>"
           "<WaterGrass><WaterGrass tex='#Grass' amp1='2' amp2='1' timeScale='1' Shade='0.7'>"
           "<Position x='40' y='560'/></WaterGrass></WaterGrass>"
           "<GrassBack><WaterGrass tex='#Grass' amp1='2' amp2='1' timeScale='1' Shade='0.6'>"
           "<Position x='600' y='560'/></WaterGrass><WaterGrass tex='#Grass'/></GrassBack>"
           "<Tree><Tree texture='#Tree' timeScale='1'><Position x='600' y='200'/></Tree></Tree>";
    // Four keys: the screen splits each into its x and y tremble track, so key 1 gives 3 on the x
    // track and -2 on the y track.
    if (shape.tremble) {
        xml += "<KeyTremble><Key x='0' y='0'/><Key x='3' y='-2'/><Key x='-2' y='2'/><Key x='0' y='0'/></KeyTremble>";
    }
    xml += "</MainMenuFon></MenuEffect>";
    return xml;
}

// Each named effect is two particles with a half-second life, which keeps the particle work small
// while the altar plays its bubbles, stars and splashes.
const char kAltarEffects[] = "<Effects>"
                             "<Effect name='BubbleAltar'><ParticleSystem numOfParticles='2' lifeInitial='0.5'/></Effect>"
                             "<Effect name='AltarStoneStar'><ParticleSystem numOfParticles='2' lifeInitial='0.5'/></Effect>"
                             "<Effect name='AltarStoneUnderMouse'><ParticleSystem numOfParticles='2' "
                             "lifeInitial='0.5'/></Effect>"
                             "<Effect name='BubbleStone'><ParticleSystem numOfParticles='2' lifeInitial='0.5'/></Effect>"
                             "<Effect name='Splash'><ParticleSystem numOfParticles='2' lifeInitial='0.5'/></Effect>"
                             "<Effect name='Il'><ParticleSystem numOfParticles='2' lifeInitial='0.5'/></Effect>"
                             "</Effects>";

class AltarScreenTest : public menutest::MenuDrawTest {
protected:
    // The base SetUp runs first so that pictures, particles, texts and game state are built on the
    // base fixture's device and log.
    void SetUp() override
    {
        menutest::MenuDrawTest::SetUp();
        // Each entry gives a picture's name, width, height and clear border; Slot has a 2-point
        // border and the stones get 4, the border that hover checks step inside.
        std::vector<ExtraPicture> pictures = {
            { "AltarFon", 64, 64, 0 },
            { "Altar", 64, 64, 0 },
            { "AltarSimvol", 16, 16, 0 },
            { "AltarHole", 16, 16, 0 },
            { "AltarRay", 20, 100, 0 },
            { "AltarMenuLeft", 24, 24, 0 },
            { "AltarMenuRight", 24, 24, 0 },
            { "AltarMenuTop", 24, 24, 0 },
            { "AltarMenuBottom", 24, 24, 0 },
            { "CountryName0", 24, 24, 0 },
            { "AltarScroll", 16, 16, 0 },
            { "StoryPicture", 16, 16, 0 },
            { "ARROW", 64, 64, 0 },
            { "Symbol", 16, 16, 0 },
            { "Slot", 20, 20, 2 },
            { "Button", 40, 20, 0 },
            { "Grass", 24, 96, 0 },
            { "Tree", 32, 32, 0 },
            { "Energy2", 32, 32, 0 },
            { "Energy3", 32, 32, 0 },
            { "flash_ball", 16, 16, 0 },
        };
        for (int i = 0; i < kAltarStoneCount; ++i) {
            pictures.push_back({ "Stone" + std::to_string(i), 40, 40, 4 });
        }
        LoadPictures(pictures);
        // Parsing is asserted, so a malformed effects list stops the test before the screen can
        // look up an effect that was never read.
        tinyxml2::XMLDocument effects;
        ASSERT_EQ(effects.Parse(kAltarEffects), tinyxml2::XML_SUCCESS);
        particleManager.ReadEffects(effects.RootElement());

        // ScrollAltarText is the paper's default text; FinalCredits and Credits are the texts the
        // credits roll. Each gets one line so the screen finds a text under every id it asks for.
        for (const char* id : { "ScrollAltarText", "FinalCredits", "Credits" }) {
            m_texts[id].AddLine(id, "NoFont", 0, 1.0f);
        }
        for (int i = 0; i < kAltarStoneCount; ++i) {
            m_texts["Story" + std::to_string(i)].AddLine("story", "NoFont", 0, 1.0f);
        }
        // The texts are installed globally here and removed in TearDown, since the map they live
        // in dies with the fixture.
        TextTable::SetFormattedTexts(&m_texts);

        // A single profile is made active so that game state reads and writes during the tests go
        // to "AltarPlayer"; the lookup reset makes the new active name take effect.
        gameInfo.profiles.emplace("AltarPlayer", PlayerInfo("AltarPlayer"));
        gameInfo.activePlayerName = "AltarPlayer";
        gameInfo.ResetPlayerLookup();
        gameInfo.finalScrollSpeed = 30.0f;
        gameInfo.creditsScrollSpeed = 40.0f;
        // Cycle 1, stage 1 makes NewArtefact play the seventh stone with the final credits, while
        // Init lights no stone; cases needing another state call SetProgress themselves before
        // making the screen.
        SetProgress(1, 1, 0);
        // Starting from an empty queue lets TakeMessages report only what the screen posts during
        // the case.
        Core::MessageManager.Clear();
        // Every case starts from a full section; cases that need another shape rewrite the file
        // before building their screen, since the section is read at construction.
        WriteAltarSection(AltarSectionShape());
    }

    void TearDown() override
    {
        // The screen is destroyed before the queue is cleared, so anything it posts while going
        // away is discarded too.
        screen.reset();
        Core::MessageManager.Clear();
        // Dips still held by the kernel are removed and deleted here; TakeKernelDip hands them
        // over to the caller to free, as the altar-level case does with its own.
        for (MusicVolumeController* dip : TakeKernelDip()) {
            delete dip;
        }
        gameInfo.profiles.clear();
        gameInfo.activePlayerName.clear();
        gameInfo.ResetPlayerLookup();
        TextTable::SetFormattedTexts(nullptr);
        menutest::MenuDrawTest::TearDown();
    }

    static void WriteAltarSection(const AltarSectionShape& shape) { WriteWholeFile("MenuEffect.xml", AltarSectionXml(shape)); }

    // The round is the stored number while the stage has no level list.
    static void SetProgress(int cycle, int stage, int round)
    {
        gameInfo.setCycle(cycle);
        gameInfo.setStage(stage);
        // With level 0 and no level list for the stage, the stored number serves as the round, so
        // SetProgress(2, 1, 2) means round 2 of cycle 2.
        gameInfo.setLevel(0);
        gameInfo.setNumber(round);
    }

    // The screen as a layer builds it, or as the altar level does.
    PrepareAltarEffects& MakeScreen(const std::string& name = "Altar")
    {
        // Assigning a new screen destroys the previous one, so cases that loop over game states
        // get a fresh screen each time. The name "Altar" gives the menu screen,
        // "prepareAltarEffects" the altar level's use.
        screen = std::make_unique<PrepareAltarEffects>(name, nullptr);
        // The log and draws made while constructing are thrown away, so later checks see only what
        // happens after the screen exists.
        TakeLog();
        TakeDraws();
        return *screen;
    }

    void Send(const char* name, const std::string& data = std::string())
    {
        screen->AcceptMessage(Message(name, data));
    }

    // Updates in steps of dt for the seconds.
    void Run(float seconds, float dt = 0.02f)
    {
        // Rounding the step count keeps float division from losing an update: 0.6 / 0.01 can come
        // out just under 60, and truncation would then run 59 steps and stop before the stone
        // lands at about 0.588 s.
        const long steps = std::lround(seconds / dt);
        for (long i = 0; i < steps; ++i) {
            screen->Update(dt);
        }
    }
    // Updates until the credits run; false when they do not start within
    // the seconds.
    bool RunUntilCredits(float seconds)
    {
        // The flag is checked before each 0.05 s update, so the loop stops on the first update
        // that starts the credits, and the later timing checks count from that point.
        for (float t = 0.0f; t < seconds && screen->creditsRunning == 0; t += 0.05f) {
            screen->Update(0.05f);
        }
        return screen->creditsRunning != 0;
    }

    // The names of the queued messages, oldest first; the queue is emptied.
    static std::vector<std::string> TakeMessages()
    {
        std::vector<std::string> names;
        while (!Core::MessageManager.IsEmpty()) {
            // TakeNewest removes the newest entry; inserting each at the front rebuilds the order
            // oldest first, so two clicks yield { "GameWin", "GameWin" } in posting order.
            names.insert(names.begin(), Core::MessageManager.TakeNewest().getPublisher());
        }
        return names;
    }

    // Takes the music dips the screen handed to the kernel out of it.
    static std::vector<MusicVolumeController*> TakeKernelDip()
    {
        // The kernel is flushed first so that the active list that is read next is its current
        // one.
        Core::kernel.Flush();
        std::vector<MusicVolumeController*> found;
        for (IController* controller : Core::kernel.GetActiveControllers()) {
            if (auto* dip = dynamic_cast<MusicVolumeController*>(controller)) {
                found.push_back(dip);
            }
        }
        // Removal happens in a second loop, apart from the walk over the active controllers, so
        // that list is not changed while it is being walked.
        for (MusicVolumeController* dip : found) {
            Core::kernel.RemoveController(dip);
        }
        return found;
    }

    // Paper and credit texts are compared by address, so the expected value is the RichText stored
    // in the fixture's map, not a copy.
    const RichText* TextOf(const std::string& id) { return &m_texts.at(id); }

    // The draws of a picture in the last draw of the screen.
    std::vector<FakeGfxRecord::Draw> DrawnWith(const std::string& id)
    {
        return DrawsWith(m_lastDraws, id);
    }
    void DrawScreen()
    {
        // Draws left over from earlier updates are dropped first, so the kept record holds exactly
        // one call to Draw.
        TakeDraws();
        screen->Draw();
        m_lastDraws = TakeDraws();
    }

    std::unique_ptr<PrepareAltarEffects> screen;

private:
    // The texts live here for the whole case because TextTable holds a pointer to this map until
    // TearDown clears it.
    std::map<std::string, RichText> m_texts;
    std::vector<FakeGfxRecord::Draw> m_lastDraws;
};

// --- Reading the section -------------------------------------------------------

TEST_F(AltarScreenTest, ReadsTheSceneSectionWithOnlyTheAltarButtons)
{
    PrepareAltarEffects& altar = MakeScreen();
    // Each list holds seven entries because the section written in SetUp is full.
    EXPECT_EQ(altar.stones.size(), 7u);
    EXPECT_EQ(altar.rays.size(), 7u);
    EXPECT_EQ(altar.keyTracks.size(), 7u);
    EXPECT_EQ(altar.slotTooltips.size(), 7u);
    EXPECT_EQ(altar.fishes.size(), 2u);
    EXPECT_EQ(altar.fishTracks.size(), 1u);
    EXPECT_EQ(altar.frontGrass.size(), 1u);
    // The back grass is the container after the front one, whatever its tag.
    EXPECT_EQ(altar.backGrass.size(), 2u);
    EXPECT_EQ(altar.trees.size(), 1u);
    std::vector<std::string> names;
    for (const HandButton* button : altar.buttons.GetButtons()) {
        names.push_back(button->GetName());
    }
    // "MenuOnly" is a plain Button in the section, not a ButtonAltar, and must not appear; the
    // order follows the section.
    EXPECT_EQ(names, (std::vector<std::string> { "map", "back" }));
    for (const Menu::AltarRay& ray : altar.rays) {
        EXPECT_FLOAT_EQ(ray.speed, 5.0f) << "the stone symbols are made after the rays";
    }
    // The four KeyTremble keys become four keys on each of the x and y tracks.
    ASSERT_EQ(altar.trembleX.getKeyCount(), 4);
    EXPECT_FLOAT_EQ(altar.trembleX.keys()[1].first, 3.0f);
    EXPECT_FLOAT_EQ(altar.trembleY.keys()[1].first, -2.0f);
    // The screen stays uninitialised until Init arrives, and a full section leaves no "Altar
    // scene" complaint in the log.
    EXPECT_EQ(altar.uninitialised, 1);
    EXPECT_EQ(TakeLog().find("Altar scene"), std::string::npos);
}

TEST_F(AltarScreenTest, ReadingAgainEmptiesEveryListFirst)
{
    PrepareAltarEffects& altar = MakeScreen();
    // Reading twice more must not append: every count stays at seven and the buttons at two. The
    // stone symbols are also rebuilt by each reading.
    altar.ReadSection();
    altar.ReadSection();
    EXPECT_EQ(altar.stones.size(), 7u);
    EXPECT_EQ(altar.rays.size(), 7u);
    EXPECT_EQ(altar.keyTracks.size(), 7u);
    EXPECT_EQ(altar.slotTooltips.size(), 7u);
    EXPECT_EQ(altar.buttons.GetButtons().size(), 2u);
    EXPECT_EQ(altar.trembleX.getKeyCount(), 4);
    EXPECT_EQ(altar.stoneSymbols.size(), 7u);
}

TEST_F(AltarScreenTest, AShortSectionIsLoggedAndOnlyItsEntriesTakePart)
{
    AltarSectionShape shape;
    shape.stones = 2;
    shape.rays = 1;
    shape.tracks = 0;
    shape.tooltips = 3;
    WriteAltarSection(shape);
    // The screen is built directly rather than through MakeScreen, so the log of its construction,
    // which holds the shortfall counts, is still there to read.
    screen = std::make_unique<PrepareAltarEffects>("Altar", nullptr);
    const std::string log = TakeLog();
    for (const char* what : { "2 stones of 7", "1 rays of 7", "0 key tracks of 7", "3 slot tooltips of 7" }) {
        EXPECT_NE(log.find(what), std::string::npos) << what << "\n" << log;
    }
    // Every state of the game, the falls, the flashes, the light sequence
    // and the drawing keep to the entries there are.
    SetProgress(3, 1, 0);
    Send("NewArtefact");
    EXPECT_EQ(screen->newArtefactPhase, 0) << "no stone at position 6 to fall";
    EXPECT_NE(TakeLog().find("no stone at list position 6"), std::string::npos);
    Send("Init");
    // Init counts seven lit stones from the cycle even though only two exist, and the later
    // updates and draws must keep to the two.
    EXPECT_EQ(screen->stoneCount, 7);
    // Thirteen seconds passes every flash timer, which Init sets between 5 and 12 s, so the lack
    // of a flash comes from there being no key track.
    Run(13.0f, 0.1f);
    EXPECT_TRUE(screen->crystalFlashes.empty()) << "no key track, no flash";
    screen->CreateStoneSymbols();
    screen->StartLightAppearing();
    Run(9.0f, 0.1f);
    DrawScreen();
    // (60, 210) lies over stone 0, which exists, so hovering is exercised on a short list too.
    screen->MouseMove(Point(60, 210));
    // Stage 2 makes stone 0 fall: falling stone = stage - 2 = 0. After it lands the count is 1,
    // but with no key track its symbol stays dark.
    SetProgress(1, 2, 0);
    Send("NewArtefact");
    Run(3.0f);
    EXPECT_EQ(screen->stoneCount, 1);
    EXPECT_EQ(screen->stones[0].symbolVisible, 0) << "no key track: no flash lights the symbol";
}

TEST_F(AltarScreenTest, AMissingFileOrSectionLeavesAnInertScreen)
{
    // The empty string stands for a missing file, which is removed; the second content has a
    // MenuEffect root but none of the expected scene section.
    for (const char* content : { "", "<MenuEffect><MyMainMenu/></MenuEffect>" }) {
        if (*content == '\0') {
            std::remove("MenuEffect.xml");
        } else {
            WriteWholeFile("MenuEffect.xml", content);
        }
        screen = std::make_unique<PrepareAltarEffects>("Altar", nullptr);
        EXPECT_NE(TakeLog().find("the altar shows no scene"), std::string::npos) << content;
        EXPECT_TRUE(screen->stones.empty());
        // On an inert screen every entry point is driven once, Init, NewArtefact, updates, a draw
        // and a click on the map button's place, and the click must report nothing handled.
        Send("Init");
        Send("NewArtefact");
        Run(1.0f);
        DrawScreen();
        EXPECT_FALSE(screen->MouseDown(Point(270, 20)));
    }
}

// --- The stones lit by the game state --------------------------------------------

TEST_F(AltarScreenTest, InitLightsTheStonesOfTheStagesReached)
{
    // lit is the number of stones Init lights. In cycle 1 it is stage - 1, never below 0: stage 3
    // lights 2, stage 7 lights 6. From cycle 2 on, all seven are lit.
    struct Case {
        int cycle;
        int stage;
        int round;
        int lit;
    } cases[] = {
        { 1, 3, 0, 2 },
        { 1, 1, 0, 0 },
        { 1, 0, 0, 0 }, // a new game: stage 0 lights none
        { 1, 7, 0, 6 },
        { 2, 1, 1, 7 },
        { 2, 4, 3, 7 },
        { 3, 1, 1, 7 },
    };
    for (const Case& c : cases) {
        SetProgress(c.cycle, c.stage, c.round);
        PrepareAltarEffects& altar = MakeScreen();
        Send("Init");
        // A star goes with each lit stone, and only lit stones show their symbol.
        EXPECT_EQ(altar.stoneCount, c.lit) << "cycle " << c.cycle << " stage " << c.stage;
        EXPECT_EQ(altar.uninitialised, 0);
        EXPECT_EQ(altar.stars.size(), static_cast<size_t>(c.lit));
        for (int i = 0; i < kAltarStoneCount; ++i) {
            EXPECT_EQ(altar.stones[static_cast<size_t>(i)].symbolVisible, i < c.lit ? 1 : 0) << i;
        }
        for (const Menu::AltarRay& ray : altar.rays) {
            // The rays switch on only when all seven stones are lit.
            EXPECT_EQ(ray.on, c.lit == 7 ? 1 : 0);
        }
        ASSERT_EQ(altar.flashTimers.size(), 7u);
        for (float timer : altar.flashTimers) {
            // Each stone's flash timer starts between 5 and 12 s, so flashes never fire
            // immediately after Init.
            EXPECT_GE(timer, 5.0f);
            EXPECT_LT(timer, 12.0f);
        }
        EXPECT_EQ(altar.paper.text, TextOf("ScrollAltarText"));
    }
}

TEST_F(AltarScreenTest, NewArtefactLetsTheNextStoneFallAfterTheOnesLitBefore)
{
    // falling is the stone that drops: stage - 2, with a negative result meaning the seventh
    // stone, index 6. Once all seven are lit, the seventh is played again.
    struct Case {
        int cycle;
        int stage;
        int round;
        int falling;
        bool finalText;
    } cases[] = {
        { 1, 3, 0, 1, false }, // two stages done: stone 1 falls, stone 0 is lit
        { 1, 1, 0, 6, true }, // stage - 2 below 0: the seventh stone
        { 2, 1, 1, 6, true },
        { 2, 1, 2, 6, true }, // all seven lit: the seventh is played again
        { 3, 5, 1, 6, true },
    };
    for (const Case& c : cases) {
        SetProgress(c.cycle, c.stage, c.round);
        PrepareAltarEffects& altar = MakeScreen();
        Send("NewArtefact");
        EXPECT_EQ(altar.stoneCount, c.falling) << "cycle " << c.cycle << " stage " << c.stage;
        EXPECT_EQ(altar.newArtefactPhase, 1);
        // The falling stone's story is pinned on the paper, and only the seventh stone queues the
        // final credits text.
        EXPECT_EQ(altar.newStone.number, c.falling);
        EXPECT_EQ(altar.newStone.moving, 1);
        EXPECT_EQ(altar.paper.text, TextOf("Story" + std::to_string(c.falling)));
        EXPECT_TRUE(altar.paper.pinned);
        EXPECT_EQ(altar.credits.finalPending, c.finalText);
        if (c.finalText) {
            EXPECT_EQ(altar.credits.text, TextOf("FinalCredits"));
        }
    }
}

TEST_F(AltarScreenTest, TheStoneFallsInOneOverOnePointSevenSeconds)
{
    SetProgress(1, 3, 0);
    PrepareAltarEffects& altar = MakeScreen();
    Send("NewArtefact");
    altar.Update(0.01f);
    // Slowing down only over the second half: linear at first.
    EXPECT_NEAR(altar.newStone.offsetY, 500.0f * (1.0f - 2.0f * 0.017f / 1.5f), 0.05f);
    // At 1.7 per second the fall ends after 1 / 1.7, about 0.588 s.
    const float arrival = 1.0f / 1.7f;
    float t = 0.01f;
    float lastOffset = altar.newStone.offsetY;
    // Updates stop just short of arrival; the offset must never rise on the way down.
    while (t + 0.01f < arrival - 0.005f) {
        altar.Update(0.01f);
        t += 0.01f;
        EXPECT_LE(altar.newStone.offsetY, lastOffset);
        lastOffset = altar.newStone.offsetY;
    }
    EXPECT_EQ(altar.stoneCount, 1) << "still falling at " << t;
    // The extra 0.02 s crosses the arrival time, so the landing happens in this update.
    altar.Update(0.02f);
    EXPECT_EQ(altar.stoneCount, 2) << "arrived by " << t + 0.02f;
    EXPECT_EQ(altar.newStone.moving, 0);
    // Landing sets off a tremble, one crystal flash to the stone's symbol, one more star and the
    // light on the front grass.
    EXPECT_GT(altar.trembleTime, 0.0f);
    EXPECT_EQ(altar.crystalFlashes.size(), 1u) << "the flash to the stone's symbol";
    EXPECT_EQ(altar.stars.size(), 2u);
    EXPECT_EQ(altar.frontGrass[0].lit, 1);
}

TEST_F(AltarScreenTest, TheSeventhStoneStartsTheFinalFlashesTheLongTrembleAndTheCredits)
{
    SetProgress(1, 1, 0);
    PrepareAltarEffects& altar = MakeScreen();
    Send("NewArtefact");
    Run(0.6f, 0.01f);
    ASSERT_EQ(altar.stoneCount, 7);
    EXPECT_EQ(altar.finalFlashCount, 0);
    // The final flashes are due 0.4 s of screen time after landing.
    EXPECT_NEAR(altar.finalFlashStart, altar.time + 0.4f, 0.02f);
    // The section's four keys, then 0, 25 random keys and three more.
    EXPECT_EQ(altar.trembleX.getKeyCount(), 4 + 1 + 25 + 3);
    // Key 31 is among the three keys after the 25 random ones, so its value does not depend on
    // chance.
    EXPECT_FLOAT_EQ(altar.trembleY.keys()[31].first, 2.0f);

    // The screen clock runs at half speed: the flashes start 0.8 s later and
    // follow one every half second, never two in one update.
    altar.Update(0.7f);
    EXPECT_EQ(altar.finalFlashCount, 0);
    altar.Update(0.2f);
    EXPECT_EQ(altar.finalFlashCount, 1);
    // Five seconds in a single update adds only one flash, even though several half-second
    // intervals pass.
    altar.Update(5.0f);
    EXPECT_EQ(altar.finalFlashCount, 2);

    // The tremble runs five times slower; a second after it the credits.
    Run(7.0f, 0.05f);
    EXPECT_EQ(altar.finalFlashCount, 7);
    ASSERT_EQ(altar.creditsRunning, 1);
    EXPECT_EQ(altar.newArtefactPhase, 0);
    for (const Menu::AltarRay& ray : altar.rays) {
        EXPECT_EQ(ray.on, 1) << "a finished flash switched the rays on";
    }
}

TEST_F(AltarScreenTest, CreditsClicksPostGameWinOnlyAfterTheirFirstSecond)
{
    SetProgress(1, 1, 0);
    PrepareAltarEffects& altar = MakeScreen();
    Send("NewArtefact");
    ASSERT_TRUE(RunUntilCredits(10.0f));
    TakeMessages();
    // Half a second into the credits a click is ignored and posts nothing.
    altar.Update(0.5f);
    EXPECT_FALSE(altar.MouseDown(Point(400, 300)));
    EXPECT_TRUE(TakeMessages().empty());
    // At 1.1 s, each click posts GameWin, yet MouseDown still reports false; a click away from the
    // centre counts just the same.
    altar.Update(0.6f);
    EXPECT_FALSE(altar.MouseDown(Point(400, 300)));
    EXPECT_FALSE(altar.MouseDown(Point(100, 100)));
    EXPECT_EQ(TakeMessages(), (std::vector<std::string> { "GameWin", "GameWin" }));
    // The credits fade in over two seconds before they roll.
    EXPECT_NEAR(altar.creditsAlpha, 0.55f, 0.01f);
    EXPECT_FLOAT_EQ(altar.credits.progress, 0.0f);
    Run(1.0f, 0.1f);
    EXPECT_GT(altar.credits.progress, 0.0f);
    // The flash sound's volume goes down once the credits roll.
    EXPECT_LT(altar.flashVolume, 1.0f);
}

// The closing credits cover the middle of the screen only: beside them the
// altar goes dark under a black veil laid over its frame and paper, which
// comes in with the credits to the darkness of the veil the main menu's
// credits fly in over. No veil lies over the altar before the credits.
TEST_F(AltarScreenTest, TheClosingCreditsRollOverTheAltarUnderAVeil)
{
    SetProgress(1, 1, 0);
    PrepareAltarEffects& altar = MakeScreen();
    Send("NewArtefact");
    const Platform::GfxTexture frame = PictureHandle("CountryName0");
    // The alphas of the black untextured draws over the whole screen that
    // come after the altar's frame.
    const auto veils = [this, &altar, frame] {
        TakeDraws();
        altar.Draw();
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        std::vector<int> alphas;
        bool afterTheFrame = false;
        for (const FakeGfxRecord::Draw& draw : draws) {
            afterTheFrame = afterTheFrame || draw.texture == frame;
            // A veil has no texture and has vertices; anything else is skipped.
            if (draw.texture != 0 || draw.vertices.empty() || !afterTheFrame) {
                continue;
            }
            const menutest::DrawBox box = menutest::BoxOf(draw);
            const menutest::WorldPoint low = menutest::ToWorld(draw, box.minX, box.minY);
            const menutest::WorldPoint high = menutest::ToWorld(draw, box.maxX, box.maxY);
            // A veil covers at least the 800 by 600 screen in world space and is black: every
            // colour bit below the top byte is zero. Its alpha is then recorded.
            if (low.x <= 0.0f && low.y <= 0.0f && high.x >= 800.0f && high.y >= 600.0f
                && (draw.vertices.front().color & 0xffffffu) == 0u) {
                alphas.push_back(menutest::AlphaOf(draw));
            }
        }
        return alphas;
    };
    // After the stone lands but before the credits start, no veil may appear.
    Run(0.6f, 0.01f);
    ASSERT_EQ(altar.creditsRunning, 0);
    EXPECT_EQ(veils(), std::vector<int>()) << "a veil before the credits";
    ASSERT_TRUE(RunUntilCredits(10.0f));
    // One second into the credits the fade is halfway, and the veil's alpha is half of 128, about
    // 64.
    altar.Update(1.0f);
    ASSERT_NEAR(altar.creditsAlpha, 0.5f, 0.03f);
    std::vector<int> shown = veils();
    ASSERT_EQ(shown.size(), 1u) << "one veil under the credits as they come in";
    EXPECT_NEAR(shown[0], 64, 4);
    // Another 1.2 s completes the fade, and the veil reaches 128.
    Run(1.2f, 0.1f);
    ASSERT_FLOAT_EQ(altar.creditsAlpha, 1.0f);
    shown = veils();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], 128) << "as dark as the main menu's veil under its credits";
}

// --- Hover, stories and tutorials ----------------------------------------------------

TEST_F(AltarScreenTest, LeavingAStoneShowsTheDefaultStoryUnlessANewStoryIsPinned)
{
    struct Case {
        const char* message;
        // after is the text the paper shows once the pointer leaves the stone: the default after
        // Init, and the pinned Story1 after stone 1 falls at stage 3.
        const char* after;
    } cases[] = {
        { "Init", "ScrollAltarText" },
        { "NewArtefact", "Story1" },
    };
    for (const Case& c : cases) {
        SetProgress(1, 3, 0);
        PrepareAltarEffects& altar = MakeScreen();
        Send(c.message);
        DrawScreen(); // the stones take their hit rectangles
        // (70, 220) is over stone 0, which is lit in both cases, so hovering starts the
        // under-mouse effect.
        altar.MouseMove(Point(70, 220));
        EXPECT_TRUE(altar.underMouse.IsRunning()) << c.message;
        // The new story's guard runs out while the pointer rests.
        Run(5.5f, 0.1f);
        // (70, 400) lies below every stone, so the pointer leaves stone 0.
        altar.MouseMove(Point(70, 400));
        EXPECT_FALSE(altar.underMouse.IsRunning());
        EXPECT_EQ(altar.paper.text, TextOf(c.after)) << c.message;
    }
}

TEST_F(AltarScreenTest, HoveringALitStoneTellsItsStory)
{
    SetProgress(1, 3, 0);
    PrepareAltarEffects& altar = MakeScreen();
    Send("Init");
    DrawScreen();
    // Stage 3 lights stones 0 and 1; (170, 220) is inside stone 1's picture, which spans x 150 to
    // 190.
    altar.MouseMove(Point(170, 220));
    EXPECT_EQ(altar.paper.text, TextOf("Story1"));
    EXPECT_EQ(altar.stones[1].hovered, 1);
    // The clear border of a stone's picture is not the stone.
    altar.MouseMove(Point(151, 201));
    EXPECT_EQ(altar.stones[1].hovered, 0);
    // Stones not yet lit tell nothing.
    altar.MouseMove(Point(370, 220));
    EXPECT_EQ(altar.stones[3].hovered, 0);
}

TEST_F(AltarScreenTest, TheTutorialWindowsOpenAtStageTwoAndTenSecondsAfterTheHint)
{
    // In a test build no layer exists, so the log line "no layer" marks the attempt to open a
    // window. Stage 2 opens Adventure-continue; stage 3 does not.
    for (int stage : { 2, 3 }) {
        SetProgress(1, stage, 0);
        MakeScreen();
        Send("NewArtefact");
        Run(2.8f, 0.05f);
        EXPECT_EQ(screen->newArtefactPhase, 0);
        const bool opened = TakeLog().find("no layer \"Adventure-continue\"") != std::string::npos;
        EXPECT_EQ(opened, stage == 2) << stage;
    }

    SetProgress(1, 3, 0);
    PrepareAltarEffects& altar = MakeScreen();
    Send("Init");
    // Hiding the training window starts a ten-second wait for the map button hint.
    Send("HideTrainWindow");
    Run(9.9f, 0.1f);
    EXPECT_EQ(TakeLog().find("AltarMapButton"), std::string::npos);
    EXPECT_EQ(altar.arrowShown, 0);
    // The step from 9.9 to 10.1 s crosses the ten seconds: the AltarMapButton window is tried and
    // the arrow is aimed at the map button.
    Run(0.2f, 0.1f);
    EXPECT_NE(TakeLog().find("no layer \"AltarMapButton\""), std::string::npos);
    EXPECT_EQ(altar.arrowShown, 1);
    EXPECT_EQ(altar.arrowPos, Point(283, 550));
    EXPECT_FLOAT_EQ(altar.arrowAngle, 180.0f);
    DrawScreen();
    // The arrow is drawn twice, once for its shadow and once for itself.
    EXPECT_EQ(DrawnWith("ARROW").size(), 2u) << "the arrow and its shadow";

    Send("HideTrainWindow");
    Run(5.0f, 0.1f);
    // The map training window closing within the ten seconds cancels the pending hint and hides
    // the arrow; six more seconds bring no hint.
    Send("HideTrainWindowOnMap");
    EXPECT_EQ(altar.arrowShown, 0);
    Run(6.0f, 0.1f);
    EXPECT_EQ(TakeLog().find("AltarMapButton"), std::string::npos);
}

// --- Developer keys ------------------------------------------------------------------

TEST_F(AltarScreenTest, DeveloperKeysActOnlyOnAnInitialisedScreenAtRest)
{
    SetProgress(1, 3, 0);
    PrepareAltarEffects& altar = MakeScreen();
    // Key 110 starts the next artefact, but only once Init has run.
    Send("KeyPress", "110");
    EXPECT_EQ(altar.newArtefactPhase, 0) << "not initialised";
    Send("Init");
    Send("KeyPress", "110");
    EXPECT_EQ(altar.newArtefactPhase, 1);
    // Stage 3 lights stones 0 and 1, so key 110 drops stone 2, which is not the seventh and so
    // queues no final text.
    EXPECT_EQ(altar.newStone.number, 2);
    EXPECT_FALSE(altar.credits.finalPending);
    // Key 99 is ignored while the new stone's sequence runs; afterwards it clears every lit stone
    // and marks all seven final flashes as done.
    Send("KeyPress", "99");
    EXPECT_EQ(altar.stoneCount, 2) << "ignored during the sequence";
    Run(3.0f, 0.05f);
    ASSERT_EQ(altar.newArtefactPhase, 0);
    EXPECT_EQ(altar.stoneCount, 3);
    Send("KeyPress", "99");
    EXPECT_EQ(altar.stoneCount, 0);
    EXPECT_EQ(altar.finalFlashCount, 7);
    for (const Menu::AltarStone& stone : altar.stones) {
        EXPECT_EQ(stone.symbolVisible, 0);
    }
    // dev is restored right after the key press so later cases still run in developer mode.
    gameInfo.dev = false;
    Send("Init");
    Send("KeyPress", "110");
    gameInfo.dev = true;
    EXPECT_EQ(altar.newArtefactPhase, 0) << "outside developer mode";
}

// --- The altar level's use, without Init ---------------------------------------------------

TEST_F(AltarScreenTest, TheAltarLevelsRoutinesWorkWithoutInit)
{
    // Built under the altar level's name, the screen is used through its routines directly,
    // without Init.
    PrepareAltarEffects& altar = MakeScreen("prepareAltarEffects");
    altar.CreateStoneSymbols();
    ASSERT_EQ(altar.stoneSymbols.size(), 7u);
    // Symbol k belongs to stone (k + 3) mod 7, so symbol 0 is on stone 3 and symbol 6 on stone 2.
    const int positions[] = { 3, 4, 5, 6, 0, 1, 2 };
    for (int k = 0; k < kAltarStoneCount; ++k) {
        EXPECT_EQ(altar.stoneSymbols[static_cast<size_t>(k)]->index, k);
        EXPECT_EQ(altar.stoneSymbols[static_cast<size_t>(k)]->stone, positions[k]);
        EXPECT_EQ(altar.stoneSymbols[static_cast<size_t>(k)]->running, 0);
    }
    EXPECT_EQ(altar.appearing, 0);

    altar.StartLightAppearing();
    EXPECT_EQ(altar.appearing, 1);
    // StartLightAppearing hands one music dip to the kernel: down to 0.2 of the game track and
    // back to 1.0 at a rate of 1/3. The case takes it out and frees it.
    const std::vector<MusicVolumeController*> dips = TakeKernelDip();
    ASSERT_EQ(dips.size(), 1u) << "the music dip is handed to the kernel";
    EXPECT_EQ(dips[0]->GetTrack(), gameInfo.GetGameTrackName(""));
    EXPECT_FLOAT_EQ(dips[0]->GetMidFactor(), 0.2f);
    EXPECT_FLOAT_EQ(dips[0]->GetEndFactor(), 1.0f);
    EXPECT_NEAR(dips[0]->GetRate(), 1.0f / 3.0f, 1e-5f);
    delete dips[0];

    // Before the sequence the hole shows; half a second in, hole and symbol
    // cross-fade; nothing of the menu frame or the stones is drawn.
    DrawScreen();
    ASSERT_EQ(DrawnWith("AltarHole").size(), 1u);
    EXPECT_EQ(AlphaOf(DrawnWith("AltarHole")[0]), 255);
    // Half a second in, the hole fades out as the symbol fades in, each near 127 of 255.
    altar.Update(0.5f);
    DrawScreen();
    ASSERT_EQ(DrawnWith("AltarHole").size(), 1u);
    ASSERT_EQ(DrawnWith("AltarSimvol").size(), 1u);
    EXPECT_NEAR(AlphaOf(DrawnWith("AltarHole")[0]), 127, 1);
    EXPECT_NEAR(AlphaOf(DrawnWith("AltarSimvol")[0]), 127, 1);
    EXPECT_TRUE(DrawnWith("AltarMenuLeft").empty());
    EXPECT_TRUE(DrawnWith("Stone0").empty());
    EXPECT_FALSE(DrawnWith("Symbol").empty()) << "the symbols of the sequence";

    // A flash at the centre lights the first front grass but not the first back grass.
    altar.FlashAt(Point(400, 300));
    EXPECT_EQ(altar.frontGrass[0].lit, 1);
    EXPECT_EQ(altar.backGrass[0].lit, 0);
    altar.ResetKeyStones();
    for (const Menu::AltarRay& ray : altar.rays) {
        EXPECT_FLOAT_EQ(ray.speed, 1.0f);
    }
    // Before Init no button reacts, and ten seconds of updates bring no tremble, flash or message.
    EXPECT_FALSE(altar.MouseDown(Point(270, 20))) << "no button before Init";
    altar.MouseUp(Point(270, 20));
    Run(10.0f, 0.1f);
    EXPECT_FLOAT_EQ(altar.trembleTime, 0.0f);
    EXPECT_TRUE(altar.crystalFlashes.empty());
    EXPECT_TRUE(TakeMessages().empty());
    // The altar level draws the two halves with its own scene between.
    TakeDraws();
    // DrawAltar draws the background and the altar without the symbol; DrawScene draws the symbol
    // at full alpha without the background. The altar level draws its own scene between the two.
    altar.DrawAltar();
    const std::vector<FakeGfxRecord::Draw> back = TakeDraws();
    EXPECT_EQ(DrawsWith(back, "AltarFon").size(), 1u);
    EXPECT_EQ(DrawsWith(back, "Altar").size(), 1u);
    EXPECT_TRUE(DrawsWith(back, "AltarSimvol").empty());
    altar.DrawScene();
    const std::vector<FakeGfxRecord::Draw> front = TakeDraws();
    ASSERT_EQ(DrawsWith(front, "AltarSimvol").size(), 1u);
    EXPECT_EQ(AlphaOf(DrawsWith(front, "AltarSimvol")[0]), 255);
    EXPECT_TRUE(DrawsWith(front, "AltarFon").empty());
}

TEST_F(AltarScreenTest, StoneSymbolPhasesFollowTheirPlaceInTheSequence)
{
    struct Case {
        int k;
        float t;
        int phase;
        float alpha;
        float glow;
    } cases[] = {
        { 6, 1.19f, 0, 0.0f, 0.0f },
        { 6, 1.45f, 1, 0.5f, 0.25f },
        { 6, 4.31f, 4, 1.0f, 1.0f },
        { 6, 4.99f, 4, 1.0f, 1.0f },
        { 6, 5.01f, 5, 1.0f, 1.0f },
        { 6, 8.69f, 5, 0.0f, 0.0f },
        { 6, 8.71f, 6, 0.0f, 0.0f },
        { 0, 0.0f, 1, 0.0f, 0.0f },
        { 0, 0.25f, 1, 0.5f, 0.25f },
        { 0, 0.5f, 2, 1.0f, 0.5f },
        { 0, 4.01f, 3, 1.0f, 0.6f },
        { 0, 8.09f, 5, 0.0f, 0.0f },
        { 0, 8.11f, 6, 0.0f, 0.0f },
    };
    for (const Case& c : cases) {
        float alpha = -1.0f;
        float glow = -1.0f;
        // Phase writes both outputs; starting them at -1 shows that each is set in every phase.
        EXPECT_EQ(PrepareAltarEffects::StoneSymbol::Phase(c.t, c.k, alpha, glow), c.phase)
            << "k " << c.k << " t " << c.t;
        EXPECT_NEAR(alpha, c.alpha, 0.01f) << "k " << c.k << " t " << c.t;
        EXPECT_NEAR(glow, c.glow, 0.01f) << "k " << c.k << " t " << c.t;
    }
}

TEST_F(AltarScreenTest, TheSequenceSwitchesEachRayOnAndOffOnce)
{
    PrepareAltarEffects& altar = MakeScreen("prepareAltarEffects");
    altar.CreateStoneSymbols();
    altar.StartLightAppearing();
    delete TakeKernelDip().at(0);
    // Symbol 6 (stone 2) starts at 1.2 s.
    Menu::AltarRay& ray = altar.rays[2];
    altar.Update(1.1f);
    DrawScreen();
    EXPECT_EQ(ray.on, 0);
    // At 1.3 s the symbol has started, and the ray turns on at speed 0.5; by 5.3 s it is off again
    // at speed 0.2, with the symbol marked as having stopped it.
    altar.Update(0.2f);
    DrawScreen();
    EXPECT_EQ(ray.on, 1);
    EXPECT_FLOAT_EQ(ray.speed, 0.5f);
    altar.Update(4.0f);
    DrawScreen();
    EXPECT_EQ(ray.on, 0);
    EXPECT_FLOAT_EQ(ray.speed, 0.2f);
    EXPECT_EQ(altar.stoneSymbols[6]->rayStopped, 1);
    // Turning the ray back on by hand shows the symbol does not switch it off a second time.
    ray.SwitchOn(0.0f);
    altar.Update(0.5f);
    DrawScreen();
    EXPECT_EQ(ray.on, 1) << "switched off only once";
}

// --- The tremble ---------------------------------------------------------------------------

TEST_F(AltarScreenTest, ATrembleWithoutKeysMovesNothing)
{
    AltarSectionShape shape;
    shape.tremble = false;
    WriteAltarSection(shape);
    SetProgress(1, 3, 0);
    PrepareAltarEffects& altar = MakeScreen();
    Send("NewArtefact");
    Run(0.6f, 0.01f);
    // The stone has landed and the tremble runs, yet with no keys the background's world offset
    // stays zero.
    ASSERT_GT(altar.trembleTime, 0.0f);
    DrawScreen();
    const std::vector<FakeGfxRecord::Draw> fon = DrawnWith("AltarFon");
    ASSERT_EQ(fon.size(), 1u);
    // Entries 12 and 13 of the world matrix hold the x and y offset the tremble would add.
    EXPECT_FLOAT_EQ(fon[0].world[12], 0.0f);
    EXPECT_FLOAT_EQ(fon[0].world[13], 0.0f);
}

TEST_F(AltarScreenTest, TrackValuesAreReadOverEquallySpacedKeys)
{
    SplinePath<float> track;
    // An empty track reads 0; a single key is read at every time.
    EXPECT_FLOAT_EQ(TrackValueAt(track, 0.5f), 0.0f);
    track.addKey(4.0f);
    EXPECT_FLOAT_EQ(TrackValueAt(track, 0.5f), 4.0f);
    track.addKey(8.0f);
    track.addKey(2.0f);
    track.CalculateGradient(false);
    // Three keys sit at times 0, 0.5 and 1; a time past 1 reads the last key.
    EXPECT_FLOAT_EQ(TrackValueAt(track, 0.0f), 4.0f);
    EXPECT_FLOAT_EQ(TrackValueAt(track, 0.5f), 8.0f);
    EXPECT_FLOAT_EQ(TrackValueAt(track, 1.0f), 2.0f);
    EXPECT_FLOAT_EQ(TrackValueAt(track, 1.5f), 2.0f);
}

// --- Drawing ---------------------------------------------------------------------------------

TEST_F(AltarScreenTest, AnInitialisedScreenDrawsItsFrameButtonsAndLitStones)
{
    // Stage 4 in cycle 1 lights stones 0, 1 and 2, so exactly these three are drawn.
    SetProgress(1, 4, 0);
    PrepareAltarEffects& altar = MakeScreen();
    Send("Init");
    DrawScreen();
    for (const char* id : { "AltarFon", "Altar", "AltarMenuLeft", "AltarMenuTop", "AltarMenuBottom",
             "AltarMenuRight", "CountryName0", "AltarSimvol" }) {
        EXPECT_EQ(DrawnWith(id).size(), 1u) << id;
    }
    EXPECT_EQ(AlphaOf(DrawnWith("AltarSimvol")[0]), 255);
    EXPECT_GE(DrawnWith("Button").size(), 2u);
    for (int i = 0; i < kAltarStoneCount; ++i) {
        EXPECT_EQ(DrawnWith("Stone" + std::to_string(i)).empty(), i >= 3) << i;
    }
    EXPECT_TRUE(DrawnWith("AltarRay").empty()) << "no rays before the seventh stone";
    EXPECT_EQ(altar.stoneCount, 3);
    // The "map" button's corner is 250 from the left and 590 from the top.
    EXPECT_TRUE(altar.MouseDown(Point(270, 20)));
    altar.MouseUp(Point(270, 20));
    std::vector<std::string> posted = TakeMessages();
    EXPECT_NE(std::find(posted.begin(), posted.end(), "map"), posted.end());
}

} // namespace
