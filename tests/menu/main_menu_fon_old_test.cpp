// The old menu scene: its dive between the town and the altar, the stones
// it lights, the intro's storm, stones and end, and what it does with a file
// that lacks parts, on the recording device.
#include "menu/main_menu_fon_old.h"

#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "effects/particle_manager.h"
#include "effects/rain.h"
#include "effects/slide_transitions.h"
#include "engine/core/math_utils.h"
#include "engine/sound/sound_system.h"
#include "gui/controller_manager.h"
#include "state/game_info.h"
#include "tests/menu/menu_test_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace {

using menutest::AlphaOf;

// Seven of a kind, numbered k from 0, as the scene's section lists them.
std::string Sevens(const std::string& pattern, int count = 7)
{
    // Repeats `pattern` `count` times with every "#K" replaced by the copy's index, so "#K0" gives
    // 0, 10, ... 60 and "1#K0" gives 100, 110, ... 160.
    std::string text;
    for (int k = 0; k < count; ++k) {
        std::string one = pattern;
        // The search restarts from the front after each replacement; the digits put in contain no
        // "#", so the loop ends.
        for (size_t at = one.find("#K"); at != std::string::npos; at = one.find("#K")) {
            one.replace(at, 2, std::to_string(k));
        }
        text += one;
    }
    return text;
}

// The stones come in the file from number 6 down to 0.
std::string StoneList(int count)
{
    // Stone k gets the number 6 - k and the x 100 + 80k, so a count of 3 writes numbers 6, 5 and
    // 4, and a count of 7 lists all seven in reverse.
    std::string text = "<Stone>";
    for (int k = 0; k < count; ++k) {
        const int number = 6 - k;
        text += "<Stone texture='#Stone' texSimvol='#Symbol' text='StoneText' Number='" + std::to_string(number)
            + "'><position x='" + std::to_string(100 + 80 * k) + "' y='400'/><posSimvol x='" + std::to_string(100 + 80 * k)
            + "' y='300'/></Stone>";
    }
    return text + "</Stone>";
}

// The whole scene, or one that lacks what `cut` names.
std::string SceneFile(int stones = 7, bool altarPlane = true, bool fishTrack = true, bool mult = true)
{
    // Each flag drops one section when false: `fishTrack` the FishTrack, `altarPlane` the
    // AltarPlane and `mult` the whole Mult section after MainMenuFonOld; `stones` sets how many
    // stones are written.
    std::string text = "<MenuEffectOld><MainMenuFonOld MoveSky='40' WaterScaleX='1.2' WaterScaleY='1.1'>"
                       "<TownPlane><Item tex='#Town'><PositionStart x='0' y='300'/></Item></TownPlane>"
                       "<Button><Button name='Back'><state normal='#Town' active='#Town' pressed='#Town'/>"
                       "<position x='20' y='590'/></Button></Button>"
                       "<KeyMove><Key y='0'/><Key y='2400'/><Key y='4834'/></KeyMove>"
                       "<Strips><Strip Texture='#Town' alpha='200'><ColorsMin r='0' g='0' b='0'/><ColorsMax r='255' g='255' b='255'/>"
                       "<Keys><Key x='0' y='300' Height='5'/><Key x='800' y='300' Height='5'/></Keys></Strip></Strips>"
                       "<Clouds><Cloud texture='#Town' textureStorm='#Town' y='450'/><CloudBack texture='#Town' y='420'/></Clouds>";
    if (fishTrack) {
        text += "<FishTrack numFishes='3'><key x='0' y='300' z='-100' vx='1' vy='1' vz='1'/>"
                "<key x='400' y='320' z='-100'/><key x='800' y='300' z='-100'/></FishTrack>";
    }
    text += StoneList(stones);
    text += Sevens("<LightMask texture='#Mask' alphaMin='100' alphaMax='200' timeScale='1'><Position x='#K0' y='500'/></LightMask>");
    if (altarPlane) {
        text += "<AltarPlane ScaleX='1.2' ScaleY='1.2'><Move x='0' y='-100'/></AltarPlane>";
    }
    // Rays, flash keys and tooltips come in sevens too, each index giving its own angle, colour or
    // position.
    text += "<Rays>" + Sevens("<Ray angle='#K'><PositionStart x='461' y='301'/><Color r='#K0' g='100' b='200'/></Ray>")
        + "</Rays>";
    text += "<FlashStone>" + Sevens("<KeyStone><Key x='1#K0' y='200' Height='20'/><Key x='300' y='260' Height='12'/></KeyStone>")
        + "</FlashStone>";
    text += "<SlotToolTips>" + Sevens("<ToolTips Texture='#Slot' Text='SlotTip'><Position x='#K0' y='400'/></ToolTips>")
        + "</SlotToolTips>";
    text += "</MainMenuFonOld>";
    if (mult) {
        text += "<Mult>" + Sevens("<FishStoneTrack pauseStone='-1' posCenter='0' numFishes='2'><posMove x='0' y='200'/>"
                                  "<key x='0' y='300' z='-50'/><key x='400' y='350' z='-50'/><key x='800' y='300' z='-50'/>"
                                  "</FishStoneTrack>")
            + "</Mult>";
    }
    return text + "</MenuEffectOld>";
}

// The scene with the samples it plays.
class ListenedScene : public MainMenuFonOld {
public:
    // The scene reads MenuEffectOld.xml when built, so the file must be written before a scene is
    // made.
    ListenedScene() : MainMenuFonOld("MainMenuFonOld", nullptr) {}
    // Each sample's name with `clock` at the moment it was played.
    std::vector<std::pair<std::string, float>> samples; // with the clock
    float clock = 0.0f;

    // Fixed steps of `dt`; the 1e-4 margin stops float rounding of `t` from adding a step, so
    // Run(1.0f) makes 50 steps of 0.02.
    void Run(float seconds, float dt = 0.02f)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            // The clock advances before Update, so a sample played during a step is stamped with
            // that step's end.
            clock += dt;
            Update(dt);
        }
    }

protected:
    // Records instead of playing, so the tests can check which samples played and when.
    void PlaySceneSample(const std::string& name) override { samples.emplace_back(name, clock); }
};

// A storm of strength 3 wherever the player stands.
class StormLinks : public RainLinks {
public:
    // Fixed answers, so the rain sees the same storm in every test.
    int GetStormStrength() override { return 3; }
    int GetStage() override { return 2; }
    int GetRound() override { return 0; }
    void PlaySampleScaled(const std::string&, float) override {}
};

class MainMenuFonOldTest : public menutest::MenuDrawTest {
protected:
    // Resets every global the scene touches: the particle effects it spawns, the two music tracks,
    // the game state, the rain and the intro flag; then it writes the full scene file and empties
    // the log.
    void SetUp() override
    {
        menutest::MenuDrawTest::SetUp();
        LoadPictures({
            { "Town", 64, 32, 0 },
            { "FonSea", 80, 40, 0 },
            { "TownCenterBig", 40, 40, 0 },
            { "AltarFon", 32, 32, 0 },
            { "Altar", 32, 32, 0 },
            { "AltarRay", 8, 32, 0 },
            { "Stone", 40, 40, 4 },
            { "Symbol", 16, 16, 0 },
            { "Mask", 16, 16, 0 },
            { "Slot", 16, 16, 0 },
        });
        tinyxml2::XMLDocument effects;
        // Each effect has one particle, so counting running effects counts flames and stars.
        ASSERT_EQ(effects.Parse("<Effects>"
                                "<Effect name='MultFlame'><ParticleSystem numOfParticles='1' lifeInitial='0.5'/></Effect>"
                                "<Effect name='AltarStoneStar'><ParticleSystem numOfParticles='1' lifeInitial='0.5'/></Effect>"
                                "</Effects>"),
            tinyxml2::XML_SUCCESS);
        particleManager.ReadEffects(effects.RootElement());
        for (const char* track : { "Altar", "MainMenu" }) {
            // The tracks are added only if absent and then set back to stopped, so a state left by
            // an earlier test does not leak into the track checks.
            if (Sound::g_soundSystem.FindTrack(track) == nullptr) {
                Sound::g_soundSystem.AddTrack(track, "Common", std::string(track) + ".ogg", false, true, false, 1.0f);
            }
            Sound::SoundTrack* record = Sound::g_soundSystem.FindTrack(track);
            record->state = Sound::kTrackStopped;
            record->playing = false;
        }
        // Saved here and restored in TearDown, since the tests change them.
        m_dev = gameInfo.dev;
        m_stage = gameInfo.getStage();
        m_cycle = gameInfo.getCycle();
        // Developer mode is off, so key 110 is ignored until a test turns it on.
        gameInfo.dev = false;
        // The rain answers through `m_links` with a storm of 3; it starts off, unfrozen and at
        // zero intensity.
        rain.SetLinks(&m_links);
        rain.enabled = false;
        rain.frozen = false;
        rain.intensity = 0.0f;
        MultIntroRunning = false;
        WriteWholeFile("MenuEffectOld.xml", SceneFile());
        TakeLog();
    }
    void TearDown() override
    {
        // Sliders still held by the kernel are deleted first, then the globals are put back.
        ClearKernel();
        MultIntroRunning = false;
        rain.SetLinks(nullptr);
        rain.enabled = false;
        rain.frozen = false;
        rain.intensity = 0.0f;
        gameInfo.dev = m_dev;
        gameInfo.setStage(m_stage);
        gameInfo.setCycle(m_cycle);
        menutest::MenuDrawTest::TearDown();
    }

    // The menu sliders the scene handed to the kernel since the last look.
    static int TakeSliders()
    {
        // Flushing first counts controllers added since the last frame; ClearKernel then removes
        // them, so each call counts only those added since the previous one.
        Core::kernel.Flush();
        int sliders = 0;
        for (IController* controller : Core::kernel.GetActiveControllers()) {
            sliders += dynamic_cast<MenuPushSlider*>(controller) != nullptr ? 1 : 0;
        }
        ClearKernel();
        return sliders;
    }
    static void ClearKernel()
    {
        Core::kernel.Flush();
        // A copy, so removing controllers does not change the list being walked.
        const std::list<IController*> held = Core::kernel.GetActiveControllers();
        for (IController* controller : held) {
            if (dynamic_cast<MenuPushSlider*>(controller) != nullptr) {
                Core::kernel.RemoveController(controller);
                // Removed sliders are deleted here, so none outlives the test.
                delete controller;
            }
        }
    }
    // Both tracks exist after SetUp, so the lookup is not checked for null.
    static int TrackState(const char* name) { return Sound::g_soundSystem.FindTrack(name)->state; }
    static void DiveToTheEnd(ListenedScene& scene)
    {
        // One NaDno starts a dive; at most 1000 frames of 0.02 s, 20 s, are run while the scene
        // moves.
        scene.AcceptMessage(Message("NaDno"));
        for (int frame = 0; frame < 1000 && scene.moving; ++frame) {
            scene.Update(0.02f);
        }
    }

    StormLinks m_links;

private:
    bool m_dev = false;
    int m_stage = 0;
    int m_cycle = 0;
};

// --- The dive ------------------------------------------------------------------

TEST_F(MainMenuFonOldTest, ADiveTakesTwoPiOverOnePointThreeSecondsAndSwitchesOnceEachWay)
{
    ListenedScene scene;
    EXPECT_EQ(scene.mode, MainMenuFonOld::PlainMenu);
    // A fresh scene is the plain menu, with 23 bubbles.
    EXPECT_EQ(scene.bubbles.size(), 23u);
    scene.AcceptMessage(Message("NaDno"));
    float seconds = 0.0f;
    size_t mostTransitFishes = 0;
    bool reachedView = false;
    // Steps of 0.01 s, capped at 10 s, with a draw each frame; `reachedView` notes whether the
    // scroll ever sat exactly at 625, the view turn.
    while (scene.moving && seconds < 10.0f) {
        scene.Update(0.01f);
        scene.Draw();
        TakeDraws();
        seconds += 0.01f;
        mostTransitFishes = std::max(mostTransitFishes, scene.transitFishes.size());
        reachedView = reachedView || scene.scroll == 625.0f;
        // With 0.01 s steps only one frame falls within 0.005 of 2 s, so the second NaDno is sent
        // once.
        if (std::fabs(seconds - 2.0f) < 0.005f) {
            // A second call on the way only keeps the scene moving down.
            scene.AcceptMessage(Message("NaDno"));
            EXPECT_EQ(scene.direction, 1);
        }
    }
    // The dive lasts 2π / 1.3 ≈ 4.83 s, to within two frames.
    EXPECT_NEAR(seconds, 2.0f * kPi / 1.3f, 0.02f);
    EXPECT_TRUE(reachedView);
    EXPECT_FLOAT_EQ(scene.scroll, 1250.0f) << "the altar view";
    // Ending at the altar turns the direction, so the next NaDno goes back up.
    EXPECT_EQ(scene.direction, -1);
    EXPECT_GT(mostTransitFishes, 0u) << "fishes drift past on the way";
    // Arriving hands the kernel one slider, fades the Altar music in, stops the MainMenu music and
    // lights every ray.
    EXPECT_EQ(TakeSliders(), 1);
    EXPECT_EQ(TrackState("Altar"), Sound::kTrackFadingIn);
    EXPECT_EQ(TrackState("MainMenu"), Sound::kTrackStopped);
    for (const Menu::AltarRay& ray : scene.rays) {
        EXPECT_EQ(ray.on, 1) << "the rays light up on the way down";
    }

    scene.Run(1.0f);
    EXPECT_EQ(TakeSliders(), 0) << "resting at the altar switches nothing";

    // The way back ends at scroll 0 facing down again, with one slider, the MainMenu music fading
    // in and the rays off.
    DiveToTheEnd(scene);
    EXPECT_FLOAT_EQ(scene.scroll, 0.0f);
    EXPECT_EQ(scene.direction, 1);
    EXPECT_EQ(TakeSliders(), 1);
    EXPECT_EQ(TrackState("MainMenu"), Sound::kTrackFadingIn);
    for (const Menu::AltarRay& ray : scene.rays) {
        EXPECT_EQ(ray.on, 0);
    }
}

TEST_F(MainMenuFonOldTest, ScrollFollowsTheDepthWithTheViewTurnBetween)
{
    // ScrollOfDepth follows the depth up to 625, holds 625 from there to 4209, then adds the depth
    // past 4209: 4300 gives 625 + 91 = 716 and 4834 gives 1250.
    const struct {
        float depth;
        float scroll;
    } cases[] = { { 0, 0 }, { 600, 600 }, { 625, 625 }, { 3000, 625 }, { 4209, 625 }, { 4300, 716 }, { 4834, 1250 } };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(MainMenuFonOld::ScrollOfDepth(c.depth), c.scroll) << c.depth;
    }
}

// --- Stones --------------------------------------------------------------------

TEST_F(MainMenuFonOldTest, TheGameStateLightsTheStonesAndAStageOfNoneLightsNone)
{
    const struct {
        int stage;
        int cycle;
        int stones;
    } cases[] = { { 0, 0, 0 }, { 1, 0, 0 }, { 5, 1, 4 }, { 3, 2, 7 } };
    // Stage 0, and stage 1 of cycle 0, light no stones; stage 5 of cycle 1 lights 4 and stage 3 of
    // cycle 2 all 7.
    for (const auto& c : cases) {
        gameInfo.setStage(c.stage);
        gameInfo.setCycle(c.cycle);
        EXPECT_EQ(MainMenuFonOld::StonesOfGameState(), c.stones) << c.stage << " " << c.cycle;
    }
}

TEST_F(MainMenuFonOldTest, SevenLitStonesShowRaysSymbolsStarsAndFlashesAndNoneShowNothing)
{
    for (int lit : { 7, 0 }) {
        SCOPED_TRACE(lit);
        // Stage 3 of cycle 2 lights all seven, stage 0 none.
        gameInfo.setStage(lit == 7 ? 3 : 0);
        gameInfo.setCycle(lit == 7 ? 2 : 0);
        ListenedScene scene;
        // Init takes the lit stone count from the game state and starts one star effect per lit
        // stone.
        scene.AcceptMessage(Message("Init"));
        ASSERT_EQ(scene.stoneCount, lit);
        EXPECT_EQ(scene.starEffects->GetCount(), static_cast<size_t>(lit));
        if (lit == 7) {
            // The file lists the stones from 6 down to 0, yet they come out in number order.
            for (int i = 0; i < 7; ++i) {
                EXPECT_EQ(scene.stones.stones[static_cast<size_t>(i)].number, i) << "sorted by number";
            }
        }
        DiveToTheEnd(scene);
        size_t flashes = 0;
        // 650 frames of 0.02 s, 13 s at the altar, recording the most flashes alive at once.
        for (int frame = 0; frame < 650; ++frame) {
            scene.Update(0.02f);
            flashes = std::max(flashes, scene.crystalFlashes.size());
        }
        scene.Draw();
        const auto draws = TakeDraws();
        // At seven lit stones seven rays are drawn, and none at zero.
        EXPECT_EQ(DrawsWith(draws, "AltarRay").size(), lit == 7 ? 7u : 0u);
        // Each with its glow.
        EXPECT_EQ(DrawsWith(draws, "Symbol").size(), 2u * static_cast<size_t>(lit));
        EXPECT_EQ(DrawsWith(draws, "Stone").size(), 2u * static_cast<size_t>(lit));
        // One light mask per lit stone.
        EXPECT_EQ(DrawsWith(draws, "Mask").size(), static_cast<size_t>(lit));
        if (lit == 0) {
            EXPECT_EQ(flashes, 0u);
        } else {
            EXPECT_GT(flashes, 0u) << "every lit stone flashes within 12 s";
        }
    }
}

TEST_F(MainMenuFonOldTest, TheAltarFramesPaperSlidesWithItsRightPanel)
{
    // The map paper is loaded only for this test.
    LoadPictures({ { "MapTopPapper", 64, 16, 0 } });
    gameInfo.setStage(3);
    gameInfo.setCycle(1);
    ListenedScene scene;
    scene.AcceptMessage(Message("Init"));
    DiveToTheEnd(scene);
    // The paper's top roll, with the frame in place and pushed out by 100.
    float rollX[2] = { 0.0f, 0.0f };
    for (int i = 0; i < 2; ++i) {
        // The frame is drawn with `stepY` 0 and then 100, and the world x of the roll's first
        // vertex is compared.
        scene.stepY = i == 0 ? 0.0f : 100.0f;
        TakeDraws();
        scene.Draw();
        const auto rolls = DrawsWith(TakeDraws(), "MapTopPapper");
        ASSERT_FALSE(rolls.empty()) << scene.stepY;
        rollX[i] = menutest::ToWorld(rolls.front(), rolls.front().vertices.front()).x;
    }
    EXPECT_FLOAT_EQ(rollX[1] - rollX[0], 150.0f) << "the right panel moves 1.5 times stepY, and its paper with it";
}

TEST_F(MainMenuFonOldTest, TheDeveloperKeyCountsTheStonesRoundAndOnlyInDeveloperMode)
{
    ListenedScene scene;
    scene.stoneCount = 7;
    // Key 110 is ignored outside developer mode.
    scene.AcceptMessage(Message("KeyPress", "110"));
    EXPECT_EQ(scene.stoneCount, 7) << "not in developer mode";
    gameInfo.dev = true;
    scene.AcceptMessage(Message("KeyPress", "110"));
    // In developer mode it adds one and wraps 7 round to 0.
    EXPECT_EQ(scene.stoneCount, 0);
    scene.AcceptMessage(Message("KeyPress", "110"));
    EXPECT_EQ(scene.stoneCount, 1);
}

// --- The intro -----------------------------------------------------------------

TEST_F(MainMenuFonOldTest, TheIntroStormDarkensWithTheRainThundersAfterEighteenSecondsAndFlamesOnce)
{
    // The flag is set before the scene is built and StartMult is sent.
    MultIntroRunning = true;
    ListenedScene scene;
    // StartMult enters the intro with all seven stones carried, the rain still off and the strips
    // held at a fixed colour.
    scene.AcceptMessage(Message("StartMult"));
    EXPECT_EQ(scene.mode, MainMenuFonOld::IntroStart);
    EXPECT_EQ(scene.stoneCount, 7);
    EXPECT_EQ(scene.carriedStones.size(), 7u);
    EXPECT_FALSE(rain.enabled);
    ASSERT_FALSE(scene.strips.empty());
    EXPECT_EQ(scene.strips[0].fixedColor, Color(0, 50, 80, 255)) << "read during the intro";

    // MultStorm starts the rain's storm and turns the front clouds to their storm look.
    scene.AcceptMessage(Message("MultStorm"));
    EXPECT_TRUE(rain.enabled) << "the rain's storm started";
    ASSERT_FALSE(scene.frontClouds.empty());
    EXPECT_EQ(scene.frontClouds[0].storm, 1);
    float lastStorm = 0.0f;
    bool risen = true;
    // Steps of the clock that land close to its zero.
    for (int frame = 0; frame < 700; ++frame) {
        // The scene reads the rain before the rain moves on.
        const float intensity = rain.intensity;
        // One step of 0.03 s per frame, 700 frames, 21 s in all.
        scene.Run(0.03f, 0.03f);
        // `risen` stays true only if the storm never falls by more than rounding between frames.
        risen = risen && scene.storm >= lastStorm - 1e-5f;
        lastStorm = scene.storm;
        if (scene.storm < 1.0f) {
            // Below 1 the storm is 1.2 times the rain's intensity read before the step, plus 0.01.
            EXPECT_NEAR(scene.storm, intensity * 1.2f + 0.01f, 1e-4f);
        }
    }
    EXPECT_TRUE(risen);
    EXPECT_FLOAT_EQ(scene.storm, 1.0f);
    // Once the storm reaches 1 the rain is frozen, the storm colour is opaque, one Thunder2 has
    // played about 18 s in, and one flame runs.
    EXPECT_TRUE(rain.frozen) << "the storm holds at its height";
    EXPECT_EQ(scene.stormColor.a, 255);
    ASSERT_EQ(scene.samples.size(), 1u);
    EXPECT_EQ(scene.samples[0].first, "Thunder2");
    EXPECT_NEAR(scene.samples[0].second, 18.0f, 0.03f);
    EXPECT_TRUE(scene.multFlame.IsRunning());
    EXPECT_EQ(scene.introEffects->GetCount(), 1u) << "one flame";
    rain.frozen = false;
}

TEST_F(MainMenuFonOldTest, TheStormShakesTheDrawnSceneOnceThenStandsStill)
{
    MultIntroRunning = true;
    ListenedScene scene;
    scene.AcceptMessage(Message("StartMult"));
    scene.AcceptMessage(Message("MultStorm"));
    int shaken = 0;
    int still = 0;
    bool stillAfterShake = false;
    // 250 frames of 0.02 s, 5 s; in every frame the sea's draw must carry the shake as its
    // translation.
    for (int frame = 0; frame < 250; ++frame) {
        scene.Run(0.02f);
        scene.Draw();
        const auto sea = DrawsWith(TakeDraws(), "FonSea");
        ASSERT_EQ(sea.size(), 1u);
        // Elements 12 and 13 of the recorded world matrix are its x and y translation.
        EXPECT_NEAR(sea[0].world[12], scene.shakeShift.x, 1e-4f);
        EXPECT_NEAR(sea[0].world[13], scene.shakeShift.y, 1e-4f);
        if (scene.shakeShift.x != 0.0f || scene.shakeShift.y != 0.0f) {
            ++shaken;
            // The shake never moves more than 4 in x.
            EXPECT_LE(std::fabs(scene.shakeShift.x), 4.0f);
            stillAfterShake = false;
        } else {
            ++still;
            stillAfterShake = shaken > 0;
        }
    }
    // 1.5 to 2.5 s of waiting, then 1/0.7 s of shaking.
    EXPECT_GE(shaken, 60);
    // 1/0.7 s is about 71 frames of 0.02 s; the bounds 60 and 73 leave room for where the shake
    // starts and ends within a step.
    EXPECT_LE(shaken, 73);
    // The last frames are still, so the shake ended within the 5 s.
    EXPECT_TRUE(stillAfterShake);
}

TEST_F(MainMenuFonOldTest, AnIntroEndedMidShakeLeavesTheSceneInPlace)
{
    MultIntroRunning = true;
    ListenedScene scene;
    scene.AcceptMessage(Message("StartMult"));
    scene.AcceptMessage(Message("MultStorm"));
    // Runs until the first shaken frame, at most 250 frames.
    for (int frame = 0; frame < 250 && scene.shakeShift.x == 0.0f && scene.shakeShift.y == 0.0f; ++frame) {
        scene.Run(0.02f);
    }
    ASSERT_TRUE(scene.shakeShift.x != 0.0f || scene.shakeShift.y != 0.0f) << "the storm shakes the scene";
    // Ending the intro mid-shake puts the sea's translation back to zero by the next drawn frame.
    scene.AcceptMessage(Message("EndMult"));
    scene.Run(0.02f);
    scene.Draw();
    const auto sea = DrawsWith(TakeDraws(), "FonSea");
    ASSERT_EQ(sea.size(), 1u);
    EXPECT_FLOAT_EQ(sea[0].world[12], 0.0f);
    EXPECT_FLOAT_EQ(sea[0].world[13], 0.0f);
}

TEST_F(MainMenuFonOldTest, TheStonesAreCarriedThePressComesAndTheEndPutsEverythingBack)
{
    // Stage 4 of cycle 0 is the game state the end goes back to: 3 stones.
    gameInfo.setStage(4);
    gameInfo.setCycle(0);
    MultIntroRunning = true;
    ListenedScene scene;
    scene.AcceptMessage(Message("StartMult"));
    scene.AcceptMessage(Message("MultStorm"));
    // Three seconds of storm before the move down starts.
    scene.Run(3.0f);
    scene.AcceptMessage(Message("MultMoveDown"));
    EXPECT_TRUE(scene.moving);
    // Steps until the scene leaves IntroStart, which it does past the view turn.
    for (int frame = 0; frame < 1000 && scene.mode == MainMenuFonOld::IntroStart; ++frame) {
        scene.Update(0.02f);
    }
    // Past the view turn the scene carries the stones itself.
    EXPECT_EQ(scene.mode, MainMenuFonOld::StonesCarried);
    // Carrying the stones stops the rain, zeroes its intensity and switches every light mask off.
    EXPECT_FALSE(rain.enabled);
    EXPECT_FLOAT_EQ(rain.intensity, 0.0f);
    for (const Menu::MenuLightMask& mask : scene.lightMasks) {
        EXPECT_EQ(mask.on, 0);
    }
    // The first carried stone's `t` rises while this mode lasts.
    const float before = scene.carriedStones[0].t;
    scene.Run(2.0f);
    EXPECT_GT(scene.carriedStones[0].t, before) << "the stones move in this mode";
    EXPECT_LT(scene.lightMasks[0].level, 1.0f) << "the masks fade";
    scene.Draw();
    EXPECT_FALSE(DrawsWith(TakeDraws(), "Stone").empty()) << "the carried stones are drawn";

    // MultPress moves on to the pressed stage.
    scene.AcceptMessage(Message("MultPress"));
    EXPECT_EQ(scene.mode, MainMenuFonOld::IntroPressed);

    // The intro flag is cleared before EndMult is sent.
    MultIntroRunning = false;
    scene.AcceptMessage(Message("EndMult"));
    // EndMult resets the intro state: stones from the game state, no storm, the scroll at 0 and at
    // rest, strips cycling, clear clouds, the rain back on at zero intensity, and the carried
    // stones waiting at -1.
    EXPECT_EQ(scene.mode, MainMenuFonOld::PlainMenu);
    EXPECT_EQ(scene.stoneCount, 3);
    EXPECT_FLOAT_EQ(scene.storm, 0.0f);
    EXPECT_EQ(scene.stormColor.a, 0);
    EXPECT_FLOAT_EQ(scene.scroll, 0.0f);
    EXPECT_FALSE(scene.moving);
    EXPECT_EQ(scene.strips[0].fixedColor.a, 0) << "the strips cycle again";
    EXPECT_EQ(scene.frontClouds[0].storm, 0);
    EXPECT_TRUE(rain.enabled);
    EXPECT_FLOAT_EQ(rain.intensity, 0.0f);
    EXPECT_FLOAT_EQ(scene.carriedStones[0].t, -1.0f) << "the carried stones wait again";
    // In the plain menu the rain's phase does not move over a second.
    const float phase = rain.phase;
    scene.Run(1.0f);
    EXPECT_FLOAT_EQ(rain.phase, phase) << "the plain menu leaves the rain alone";
}

TEST_F(MainMenuFonOldTest, StartDisappearLeavesTheTownCentreFullyVisible)
{
    ListenedScene scene;
    // StartDisappear after StartMult sets `appear` to 1, with the town centre drawn fully opaque.
    scene.AcceptMessage(Message("StartMult"));
    scene.AcceptMessage(Message("StartDisappear"));
    scene.Run(0.1f);
    EXPECT_FLOAT_EQ(scene.appear, 1.0f);
    scene.Draw();
    const auto centre = DrawsWith(TakeDraws(), "TownCenterBig");
    ASSERT_EQ(centre.size(), 1u);
    EXPECT_EQ(AlphaOf(centre[0]), 255);
    // One second after StartAppear, `appear` is about 0.2.
    scene.AcceptMessage(Message("StartAppear"));
    scene.Run(1.0f);
    EXPECT_NEAR(scene.appear, 0.2001f, 1e-3f) << "the centre fades in over five seconds";
}

// --- A file that lacks parts --------------------------------------------------------

TEST_F(MainMenuFonOldTest, MissingPartsAreLoggedByNameAndTheSceneRunsWithWhatIsThere)
{
    // Three stones, and no AltarPlane, FishTrack or Mult section.
    WriteWholeFile("MenuEffectOld.xml", SceneFile(3, false, false, false));
    gameInfo.setStage(3);
    gameInfo.setCycle(2);
    ListenedScene scene;
    scene.AcceptMessage(Message("Init"));
    const std::string log = TakeLog();
    // The log names AltarPlane, FishTrack and Stone in quotes, and also the file.
    for (const char* element : { "\"AltarPlane\"", "\"FishTrack\"", "\"Stone\"" }) {
        EXPECT_NE(log.find(element), std::string::npos) << element;
    }
    EXPECT_NE(log.find("MenuEffectOld.xml"), std::string::npos);
    // The lit count still comes from the game state, 7, though the file has only three stones, and
    // only those three get star effects.
    EXPECT_EQ(scene.stoneCount, 7);
    EXPECT_EQ(scene.starEffects->GetCount(), 3u) << "stars for the stones there are";
    DiveToTheEnd(scene);
    // 13 s at the altar without its plane: no AltarFon is drawn.
    scene.Run(13.0f);
    scene.Draw();
    EXPECT_TRUE(DrawsWith(TakeDraws(), "AltarFon").empty()) << "no altar view without its plane";
    // Without a Mult section the intro logs it and carries no stones, yet still runs.
    scene.AcceptMessage(Message("StartMult"));
    EXPECT_NE(TakeLog().find("\"Mult\""), std::string::npos);
    EXPECT_TRUE(scene.carriedStones.empty());
    scene.Run(1.0f);

    // A root with no MainMenuFonOld section: the log says so and a dive never starts.
    WriteWholeFile("MenuEffectOld.xml", "<MenuEffectOld/>");
    ListenedScene empty;
    EXPECT_NE(TakeLog().find("has no section \"MainMenuFonOld\""), std::string::npos);
    empty.AcceptMessage(Message("NaDno"));
    empty.Run(6.0f);
    empty.Draw();
    EXPECT_FALSE(empty.moving);

    // With the file removed the scene logs the file's name and still takes Init and draws.
    std::remove("MenuEffectOld.xml");
    ListenedScene none;
    EXPECT_NE(TakeLog().find("MenuEffectOld.xml"), std::string::npos);
    none.AcceptMessage(Message("Init"));
    none.Draw();
}

} // namespace
