/*
 * Tests of the main menu background scene run through the MainMenuTest fixture. Each test builds
 * the layers from generated XML and drives the scene with its messages ("NaDno", "Init",
 * "StartMult", "KeyPress" and others). Time moves through Frame, Run or TravelToEnd. The tests
 * then check the scene's public fields, the layer stack, the active controllers, the log and the
 * recorded draws. Scene() looks the widget up again on each call, so a loop that calls Build for
 * each case always reaches the new scene. The shared gameInfo, rain and random generator are set
 * by the tests and, where changed, put back.
 */
#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "effects/rain.h"
#include "engine/core/math_utils.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "gui/controller_manager.h"
#include "gui/controls/button_group.h"
#include "gui/controls/hand_button.h"
#include "gui/message.h"
#include "menu/main_menu_fon.h"
#include "state/game_info.h"
#include "tests/menu/main_menu_test_support.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace menutest {
namespace {

// Two pi at float precision, the angle a whole trip ends on. The menu trip is expected to last
// kFullTurn / 1.3, about 4.833 s, and the cutscene trip kFullTurn, about 6.283 s.
constexpr float kFullTurn = 6.283185f;

// Counts the places where part occurs in text. The search restarts one character past each hit, so
// overlapping hits count: "aaa" holds "aa" twice.
size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// Starts a trip the menu way or the cutscene way and runs it for 1 s. A second NaDno is then sent
// and must not reverse the trip. The trip is run to its end in 1 ms steps and the total time is
// compared with the mode's speed.
TEST_F(MainMenuTest, ATripKeepsItsDirectionAndTakesAFullTurnAtTheModesSpeed)
{
    const struct {
        const char* what;
        std::vector<const char*> start;
        float seconds;
    } cases[] = {
        { "menu", { "NaDno" }, kFullTurn / 1.3f },
        { "cutscene", { "StartMult", "MultMoveDown" }, kFullTurn },
    };
    for (const auto& c : cases) {
        Build(SceneOptions());
        for (const char* message : c.start) {
            Scene().AcceptMessage(Message(message));
        }
        ASSERT_TRUE(Scene().travelling) << c.what;
        Run(1.0f);
        Scene().AcceptMessage(Message("NaDno"));
        EXPECT_EQ(Scene().direction, 1) << c.what << ": a second NaDno on the way does not turn the trip";
        // The one second already run plus the time TravelToEnd counted. For the menu case 6.283185
        // / 1.3 gives about 4.8332 s, and the 2 ms tolerance allows for the 1 ms stepping.
        EXPECT_NEAR(1.0f + TravelToEnd(0.001f), c.seconds, 0.002f) << c.what;
        // Exact equality: the angle must stop on kFullTurn itself, not past it, and then the
        // direction flips to -1 for the way back.
        EXPECT_EQ(Scene().angle, kFullTurn) << c.what;
        EXPECT_EQ(Scene().direction, -1) << c.what;
        // 4562 is the last KeyMove key that MenuEffectXml writes.
        EXPECT_FLOAT_EQ(Scene().viewScroll, 4562.0f - 2850.0f) << c.what;
    }
}

TEST_F(MainMenuTest, TheDiveSlidesTheAltarFrameInAndTheClimbPushesTheMenuOnce)
{
    // Only the scene layer is on the stack, so the climb back must be what pushes MyMainMenu.
    SetStack({ "MainMenuFon" });
    EXPECT_EQ(Scene().stepY, 300.0f);
    Scene().AcceptMessage(Message("NaDno"));
    // The largest number of active controllers seen in any frame. A value of 1 means the trip ran
    // one transition and never two at once.
    size_t most = 0;
    while (Scene().travelling) {
        Frame(0.01f);
        most = std::max(most, Core::kernel.GetActiveControllers().size());
    }
    EXPECT_EQ(most, 1u) << "one transition a trip";
    // After arriving, 1.5 s is enough for stepY to go from 300 to 0.
    Run(1.5f);
    EXPECT_EQ(Scene().stepY, 0.0f) << "the altar frame has slid in";
    EXPECT_EQ(Stack(), (std::vector<std::string> { "MainMenuFon" }));

    Scene().AcceptMessage(Message("NaDno"));
    EXPECT_EQ(Scene().direction, -1);
    most = 0;
    while (Scene().travelling) {
        Frame(0.01f);
        most = std::max(most, Core::kernel.GetActiveControllers().size());
    }
    EXPECT_EQ(most, 1u);
    EXPECT_EQ(Stack(), (std::vector<std::string> { "MainMenuFon", "MyMainMenu" })) << "the menu is back on top";
    Run(1.5f);
    // Once the climb's transition has run out, nothing is left active, and angle and direction are
    // back to their starting values.
    EXPECT_TRUE(Core::kernel.GetActiveControllers().empty());
    EXPECT_EQ(Scene().angle, 0.0f);
    EXPECT_EQ(Scene().direction, 1);
}

TEST_F(MainMenuTest, RaysShineOnlyOverSevenPlacedStones)
{
    const struct {
        int stage, cycle;
        size_t rays;
    } cases[] = { { 7, 1, 0 }, { 1, 2, 7 } };
    for (const auto& c : cases) {
        SetProgress(c.stage, c.cycle);
        Build(SceneOptions());
        Scene().AcceptMessage(Message("Init"));
        Scene().AcceptMessage(Message("NaDno"));
        TravelToEnd();
        Run(3.0f);
        // Drops the draws recorded so far, so the following TakeDraws holds only this one Draw.
        TakeDraws();
        Scene().Draw();
        EXPECT_EQ(DrawsWith(TakeDraws(), "AltarRay").size(), c.rays) << "stones " << Scene().stoneCount;
    }
}

TEST_F(MainMenuTest, InitPlacesTheStonesOfTheProgressWithAStarEach)
{
    const struct {
        int stage, cycle, stones;
    } cases[] = {
        { 1, 1, 0 }, { 0, 1, 0 }, { 4, 1, 3 }, { 7, 1, 6 }, { 1, 2, 7 }, { 5, 3, 7 },
    };
    for (const auto& c : cases) {
        SetProgress(c.stage, c.cycle);
        Build(SceneOptions());
        Scene().AcceptMessage(Message("Init"));
        const std::string what = "stage " + std::to_string(c.stage) + " cycle " + std::to_string(c.cycle);
        EXPECT_EQ(Scene().stoneCount, c.stones) << what;
        EXPECT_EQ(Scene().stoneStars.size(), static_cast<size_t>(c.stones)) << what;
        // Each placed stone gets one star handle and one entry in stoneEffects.
        EXPECT_EQ(Scene().stoneEffects.GetCount(), static_cast<size_t>(c.stones)) << what;
        // At the altar the slots from the placed stones on show their hints.
        Scene().AcceptMessage(Message("NaDno"));
        TravelToEnd();
        TakeDraws();
        Scene().Draw();
        // Each stone with its glow over it.
        EXPECT_EQ(DrawsWith(TakeDraws(), "Stone").size(), 2u * static_cast<size_t>(c.stones)) << what;
    }
}

TEST_F(MainMenuTest, TheMenuGroupComesBackWhenTheClimbPassesScroll3000)
{
    // Two textures that are not uploaded at load, one in the MainMenu group and one in the Altar
    // group. Their upload state shows when the scene loads each group.
    WriteWholeFile("groups.xml",
        "<Resources><Textures2D>"
        "<texture2D id='MenuOnly' path='extra_Still.png' upload='false' group='MainMenu'/>"
        "<texture2D id='AltarOnly' path='extra_Still.png' upload='false' group='Altar'/>"
        "</Textures2D></Resources>");
    LoadPictures({ { "Still", 16, 16, 0 } });
    Core::g_resourceManager.LoadResource("groups.xml");
    const RectangleTexture* menuOnly = Core::g_resourceManager.GetTexture("#MenuOnly");
    const RectangleTexture* altarOnly = Core::g_resourceManager.GetTexture("#AltarOnly");
    ASSERT_NE(menuOnly, nullptr);
    ASSERT_NE(altarOnly, nullptr);

    Scene().AcceptMessage(Message("NaDno"));
    TravelToEnd();
    EXPECT_TRUE(altarOnly->IsUploaded());
    EXPECT_TRUE(Scene().altarGroupsUploaded);
    // Releases the menu group, so the climb has to upload it again.
    Core::g_resourceManager.ReleaseResourceGroup("MainMenu");

    Scene().AcceptMessage(Message("NaDno"));
    float uploadedAt = -1.0f;
    float before = Scene().scroll;
    // Stops on the first frame after which the menu texture is uploaded. before then holds the
    // scroll from before that frame and uploadedAt the scroll after it.
    while (Scene().travelling && uploadedAt < 0.0f) {
        before = Scene().scroll;
        Frame(0.01f);
        if (menuOnly->IsUploaded()) {
            uploadedAt = Scene().scroll;
        }
    }
    EXPECT_LT(uploadedAt, 3000.0f);
    EXPECT_GE(before, 3000.0f) << "uploaded in the frame that crossed 3000";
    EXPECT_FALSE(Scene().altarGroupsUploaded);
}

TEST_F(MainMenuTest, BubblesKeepTheLastStepsScrollChangeAfterATrip)
{
    Scene().AcceptMessage(Message("NaDno"));
    TravelToEnd();
    ASSERT_FALSE(Scene().travelling);
    // After arrival, prevScroll still differs from scroll by the last step of the trip.
    const float delta = Scene().scroll - Scene().prevScroll;
    EXPECT_NE(delta, 0.0f);
    std::vector<float> heights;
    for (const Menu::MenuBubble& bubble : Scene().bubbles) {
        heights.push_back(bubble.y);
    }
    // One more frame must move every bubble and leave the scroll difference as it was, so the
    // bubbles keep drifting by the last step.
    Frame(0.01f);
    size_t moved = 0;
    for (size_t i = 0; i < heights.size(); ++i) {
        moved += Scene().bubbles[i].y != heights[i] ? 1 : 0;
    }
    EXPECT_EQ(moved, heights.size());
    EXPECT_EQ(Scene().scroll - Scene().prevScroll, delta);
}

TEST_F(MainMenuTest, ButtonsStandByTheirCornerCountedFromTheTop)
{
    const std::vector<HandButton*>& buttons = Scene().Buttons().GetButtons();
    ASSERT_EQ(buttons.size(), 1u);
    // AltarBack is the only entry in the scene's Button section. MenuEffectXml writes it at 0, 0,
    // and the scene puts it at 50, 620.
    EXPECT_EQ(buttons[0]->GetName(), "AltarBack");
    EXPECT_EQ(buttons[0]->GetPosition(), Point(50, 620));
}

TEST_F(MainMenuTest, OnlyThePlacedStonesAreSortedByTheirNumbers)
{
    // The stones are written with the numbers 6 down to 0 and progress 4 of cycle 1 places three
    // of them. Only the first three, 6, 5 and 4, come out sorted as 4, 5, 6; the rest keep their
    // file order.
    BuildWithThreeStonesNumberedBackwards();
    std::vector<int> numbers;
    for (const Menu::AltarStone& stone : Scene().stones.stones) {
        numbers.push_back(stone.number);
    }
    EXPECT_EQ(numbers, (std::vector<int> { 4, 5, 6, 3, 2, 1, 0 }));
}

TEST_F(MainMenuTest, AMissingPartIsLoggedOnceAndTheSceneGoesOnWithoutIt)
{
    const struct {
        const char* what;
        std::function<void(SceneOptions&)> change;
        const char* logged; // null: nothing logged
    } cases[] = {
        { "no altar light", [](SceneOptions& o) { o.altarLight = false; }, "AltarLight" },
        { "no altar plane", [](SceneOptions& o) { o.altarPlane = false; }, "AltarPlane" },
        { "no fish track", [](SceneOptions& o) { o.fishTrack = false; }, "FishTrack" },
        { "five rays", [](SceneOptions& o) { o.rays = 5; }, "Rays/Ray" },
        { "three flash tracks", [](SceneOptions& o) { o.flashTracks = 3; }, "FlashStone/KeyStone" },
        { "four tooltips", [](SceneOptions& o) { o.tooltips = 4; }, "SlotToolTips/ToolTips" },
        { "two stones", [](SceneOptions& o) { o.stoneNumbers = { 0, 1 }; }, "\"Stone\"" },
        { "an unknown item", [](SceneOptions& o) { o.unknownItem = true; }, nullptr },
    };
    // Cycle 2 places all seven stones, so the "two stones" case does not have enough stone entries
    // for its progress.
    SetProgress(1, 2);
    for (const auto& c : cases) {
        SceneOptions options;
        c.change(options);
        // Empties the log, so the checks see only what this Build wrote.
        TakeLog();
        Build(options);
        const std::string log = TakeLog();
        if (c.logged != nullptr) {
            // A missing part is logged once under the file and section and names the part. An
            // unknown item is not logged against the file at all.
            EXPECT_EQ(Count(log, "MenuEffect.xml, section"), 1u) << c.what << ": " << log;
            EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << ": " << log;
        } else {
            EXPECT_EQ(log.find("MenuEffect.xml"), std::string::npos) << c.what << ": " << log;
        }
        MainMenuFon& scene = Scene();
        EXPECT_TRUE(scene.IsLoaded()) << c.what;
        // The whole life of the scene, at both ends and on the way.
        scene.AcceptMessage(Message("Init"));
        scene.AcceptMessage(Message("NaDno"));
        // 500 frames of 0.03 s make 15 s, well past the roughly 4.8 s trip. Each frame hovers the
        // point over stone 0 and draws, so the broken parts are used at the menu end, on the way
        // and at the altar.
        for (int frame = 0; frame < 500; ++frame) {
            Frame(0.03f);
            scene.MouseMove(Point(36, 196));
            scene.Draw();
        }
        EXPECT_FALSE(scene.travelling) << c.what;
        if (std::string(c.what) == "no altar plane") {
            EXPECT_TRUE(DrawsWith(TakeDraws(), "AltarRay").empty()) << c.what;
        }
        if (std::string(c.what) == "an unknown item") {
            // The texture item comes first and the unknown item second, so slot 1 stays in the
            // list as null.
            ASSERT_EQ(scene.items.size(), 2u);
            EXPECT_EQ(scene.items[1], nullptr) << "the entry keeps its place";
        }
    }
}

TEST_F(MainMenuTest, WithoutItsSectionTheSceneIsInert)
{
    SceneOptions options;
    options.sceneSection = false;
    TakeLog();
    Build(options);
    // Without the section, loading fails and the scene ignores messages, frames, drawing and
    // clicks.
    EXPECT_NE(TakeLog().find("no section \"MainMenuFon\""), std::string::npos);
    MainMenuFon& scene = Scene();
    EXPECT_FALSE(scene.IsLoaded());
    scene.AcceptMessage(Message("NaDno"));
    scene.AcceptMessage(Message("Init"));
    Frame(0.1f);
    EXPECT_FALSE(scene.travelling);
    TakeDraws();
    scene.Draw();
    EXPECT_TRUE(TakeDraws().empty());
    EXPECT_FALSE(scene.MouseDown(Point(50, 600)));
}

TEST_F(MainMenuTest, AStoneUnderTheMouseTellsItsStoryOnThePaper)
{
    SetProgress(1, 2);
    Build(SceneOptions());
    MainMenuFon& scene = Scene();
    scene.AcceptMessage(Message("Init"));
    // The paper holds a pointer to the entry in formatted, so the check is identity with that
    // entry, not equal text.
    EXPECT_EQ(scene.paper.text, &formatted["ScrollAltarText"]);
    scene.AcceptMessage(Message("NaDno"));
    TravelToEnd();
    scene.Draw();
    const size_t effects = scene.stoneEffects.GetCount();
    // Stone 0 stands at (20, 180), 32 x 32 with a clear band of 4.
    scene.MouseMove(Point(36, 196));
    EXPECT_EQ(scene.paper.text, &formatted["Story0"]);
    // Hovering a stone adds one effect to stoneEffects.
    EXPECT_EQ(scene.stoneEffects.GetCount(), effects + 1);
    // One pixel inside the stone's corner lies in its 4-pixel clear band, so the paper goes back
    // to the altar text.
    scene.MouseMove(Point(21, 181));
    EXPECT_EQ(scene.paper.text, &formatted["ScrollAltarText"]) << "the clear band is not the stone";
    EXPECT_FALSE(scene.underMouseOn);
}

TEST_F(MainMenuTest, TheDeveloperKeysCountTheStonesRoundAndReadTheSectionAgain)
{
    gameInfo.dev = true;
    Scene().AcceptMessage(Message("Init"));
    const int placed = Scene().stoneCount;
    std::vector<int> seen;
    // In developer mode, key 110 steps stoneCount through the eight values 0 to 7 and wraps, so
    // eight presses come back to the start.
    for (int press = 0; press < 8; ++press) {
        Scene().AcceptMessage(Message("KeyPress", "110"));
        seen.push_back(Scene().stoneCount);
    }
    EXPECT_EQ(seen.back(), placed) << "eight presses go once round 0..7";
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 7);
    EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 0);

    SceneOptions options;
    options.rays = 3;
    // Rewrites the file with three rays; key 117 then reads the section again from disk.
    WriteWholeFile("MenuEffect.xml", MenuEffectXml(options));
    Scene().AcceptMessage(Message("KeyPress", "117"));
    EXPECT_EQ(Scene().rays.size(), 3u);

    gameInfo.dev = false;
    Scene().AcceptMessage(Message("KeyPress", "110"));
    EXPECT_EQ(Scene().stoneCount, placed) << "only in developer mode";
}

// The country cutscene drives the scene by its messages, one after the
// other as it plays: seven stones all along, the rain switched off for the
// carried stones and their move, unfrozen for the descent, and back at the
// end, calm but enabled, with the stones of the player's progress.
TEST_F(MainMenuTest, TheCutsceneMessagesSetTheModeTheStonesAndTheRain)
{
    SetProgress(4, 1);
    Build(SceneOptions());
    Scene().AcceptMessage(Message("Init"));
    const struct {
        bool enabled, frozen;
        float phase, intensity;
    } before = { rain.enabled, rain.frozen, rain.phase, rain.intensity };
    struct Case {
        const char* message;
        int mode;
        int stones;
        bool travelling;
        // The rain after the message, from a frozen storm at 0.8.
        bool rainEnabled;
        bool rainFrozen;
        float rainPhase;
        float rainIntensity;
    } cases[] = {
        { "StartMult", MainMenuFon::ModeCarried, 7, false, false, false, 0.0f, 0.0f },
        { "MultMoveDown", MainMenuFon::ModeCarried, 7, true, true, false, 0.5f, 0.8f },
        { "MultMoveStone", MainMenuFon::ModeStonesMoving, 7, true, false, false, 0.0f, 0.0f },
        { "MultPress", MainMenuFon::ModePress, 7, true, true, true, 0.5f, 0.8f },
        { "EndMult", MainMenuFon::ModeMenu, 3, false, true, false, 0.0f, 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case starts from the same frozen storm at intensity 0.8, so each row shows what its
        // message alone does to the rain.
        rain.enabled = true;
        rain.frozen = true;
        rain.phase = 0.5f;
        rain.intensity = 0.8f;
        Scene().AcceptMessage(Message(c.message));
        EXPECT_EQ(Scene().mode, c.mode);
        EXPECT_EQ(Scene().stoneCount, c.stones);
        EXPECT_EQ(Scene().travelling, c.travelling);
        EXPECT_EQ(rain.enabled, c.rainEnabled);
        EXPECT_EQ(rain.frozen, c.rainFrozen);
        EXPECT_EQ(rain.phase, c.rainPhase);
        EXPECT_EQ(rain.intensity, c.rainIntensity);
    }
    rain.enabled = before.enabled;
    rain.frozen = before.frozen;
    rain.phase = before.phase;
    rain.intensity = before.intensity;
}

// At the altar each placed stone sends a crystal flash every 5 to 12
// seconds, owned by the stone's number; the stones not yet placed send
// none, and nothing counts down away from the altar.
TEST_F(MainMenuTest, AtTheAltarEachPlacedStoneFlashesEvery5To12Seconds)
{
    BuildWithThreeStonesNumberedBackwards();
    Scene().AcceptMessage(Message("Init"));
    ASSERT_EQ(Scene().stoneCount, 3);
    // Init draws each of the seven timers between 5 and 12 seconds, placed or not.
    const std::array<float, 7> atRest = Scene().flashTimers;
    for (float timer : atRest) {
        EXPECT_GE(timer, 5.0f);
        EXPECT_LE(timer, 12.0f);
    }
    // Two seconds at the menu view leave every timer untouched and make no flash.
    Run(2.0f, 0.05f);
    EXPECT_EQ(Scene().flashTimers, atRest) << "the menu view";
    EXPECT_TRUE(Scene().flashes.empty());

    Scene().AcceptMessage(Message("NaDno"));
    TravelToEnd(0.05f);
    ASSERT_EQ(Scene().angle, kFullTurn);
    // On the way nothing counted down but the arriving frame.
    const std::array<float, 7> arrived = Scene().flashTimers;
    for (size_t i = 0; i < 7; ++i) {
        // Only the three placed slots, 0 to 2, lost the one 0.05 s arriving frame.
        EXPECT_NEAR(arrived[i], atRest[i] - (i < 3 ? 0.05f : 0.0f), 1e-4f) << i;
    }
    std::array<float, 7> last = arrived;
    std::map<int, std::vector<float>> made; // by slot, when
    std::set<int> owners;
    int drawnAlone = 0;
    // About 2000 frames of 0.05 s. A timer that rose since the last frame has fired and drawn a
    // new wait, and t records when.
    for (float t = 0.05f; t < 100.0f; t += 0.05f) {
        Run(0.05f, 0.05f);
        for (size_t i = 0; i < 7; ++i) {
            if (Scene().flashTimers[i] > last[i]) {
                made[static_cast<int>(i)].push_back(t);
            }
        }
        last = Scene().flashTimers;
        for (const auto& flash : Scene().flashes) {
            owners.insert(flash.owner);
        }
        if (Scene().flashes.size() == 1 && drawnAlone < 20) {
            // A flash is drawn over its own stone, under the next one: the
            // stone of number n stands at x 20 + 60 (6 - n) here.
            TakeDraws();
            Scene().Draw();
            float stoneX = -1.0f;
            int ribbons = 0;
            for (const auto& draw : TakeDraws()) {
                if (draw.texture == PictureHandle("Stone")) {
                    stoneX = ToWorld(draw, BoxOf(draw).minX, BoxOf(draw).minY).x;
                } else if (draw.texture == PictureHandle("Energy3")) {
                    ++ribbons;
                    // The stone with number n was written at index 6 - n, so it stands at x 20 +
                    // 60 (6 - n). The ribbon must come after that stone's draw and before the next
                    // stone's draw.
                    EXPECT_EQ(stoneX, 20.0f + 60.0f * static_cast<float>(6 - Scene().flashes.front().owner)) << t;
                }
            }
            EXPECT_GT(ribbons, 0) << t;
            ++drawnAlone;
        }
    }
    EXPECT_GT(drawnAlone, 0);
    EXPECT_EQ(owners, (std::set<int> { 4, 5, 6 })) << "the placed stones, by number";
    ASSERT_EQ(made.size(), 3u) << "only the placed stones' slots";
    float shortest = 100.0f;
    float longest = 0.0f;
    for (const auto& [slot, times] : made) {
        EXPECT_LT(slot, 3);
        ASSERT_GE(times.size(), 2u) << slot;
        // A slot's first firing comes once its arrival timer runs out, within one frame.
        EXPECT_NEAR(times[0], arrived[static_cast<size_t>(slot)], 0.06f) << slot << ": its first wait";
        for (size_t k = 1; k < times.size(); ++k) {
            shortest = std::min(shortest, times[k] - times[k - 1]);
            longest = std::max(longest, times[k] - times[k - 1]);
        }
    }
    // Some thirty waits spread over 5 to 12 seconds. Other tests of the
    // program may have drawn from the shared generator first, so only the
    // range and a spread that thirty draws from it all but surely reach are
    // checked, not the draws themselves.
    EXPECT_GE(shortest, 5.0f - 0.06f);
    EXPECT_LE(longest, 12.0f + 0.06f);
    EXPECT_GT(longest - shortest, 3.0f) << "waits drawn anew each time";
}

// The cutscene's messages let the scene's effects go: "StartMult" stops the
// stones' stars and reads the seven carried stones, passing the plateau on
// the way down starts them fading, and "EndMult" stops the bubbles and
// stars and empties the effect groups.
TEST_F(MainMenuTest, TheCutsceneMessagesLetTheStarsAndBubblesGoAndFadeTheCarriedStones)
{
    // True when no respawning emitter of any live effect is still unfinished. A handle whose
    // effect is gone counts as stopped.
    const auto stopped = [](const std::vector<ParticleEffectHandle>& handles) {
        for (const ParticleEffectHandle& handle : handles) {
            const ParticleEffect* effect = handle.Get();
            for (size_t i = 0; effect != nullptr && i < effect->emitters.size(); ++i) {
                if (effect->emitters[i].respawn && !effect->emitters[i].finished) {
                    return false;
                }
            }
        }
        return true;
    };
    SetProgress(4, 1);
    Build(SceneOptions());
    Scene().AcceptMessage(Message("Init"));
    // Keeps the handles, so they can still be checked after the scene drops them.
    std::vector<ParticleEffectHandle> stars = Scene().stoneStars;
    ASSERT_EQ(stars.size(), 3u);
    ASSERT_FALSE(stopped(stars));
    Scene().AcceptMessage(Message("StartMult"));
    EXPECT_TRUE(Scene().stoneStars.empty());
    EXPECT_TRUE(stopped(stars));
    ASSERT_EQ(Scene().carriedStones.size(), 7u) << "read from the cutscene's section";
    for (const auto& stone : Scene().carriedStones) {
        EXPECT_EQ(stone.fading, 0);
    }

    Scene().AcceptMessage(Message("MultMoveDown"));
    // Waits up to 20 s in 0.01 s frames for the plateau's bubbles to start.
    for (int i = 0; i < 2000 && !Scene().surfaceBubble.IsRunning(); ++i) {
        Run(0.01f);
    }
    ASSERT_TRUE(Scene().surfaceBubble.IsRunning()) << "the bubbles of the plateau";
    EXPECT_EQ(Scene().mode, MainMenuFon::ModeCarried);
    for (int i = 0; i < 2000 && !Scene().altarBubble.IsRunning(); ++i) {
        Run(0.01f);
    }
    ASSERT_TRUE(Scene().altarBubble.IsRunning());
    EXPECT_EQ(Scene().mode, MainMenuFon::ModeStonesMoving) << "past the plateau the stones move";
    for (const auto& stone : Scene().carriedStones) {
        EXPECT_EQ(stone.fading, 1);
    }

    // A second Init makes new stars, so EndMult has stars to stop.
    Scene().AcceptMessage(Message("Init"));
    stars = Scene().stoneStars;
    const std::vector<ParticleEffectHandle> bubbles = { Scene().altarBubble };
    ASSERT_FALSE(stars.empty());
    Scene().AcceptMessage(Message("EndMult"));
    EXPECT_FALSE(Scene().surfaceBubble.IsRunning());
    EXPECT_FALSE(Scene().altarBubble.IsRunning());
    EXPECT_TRUE(Scene().stoneStars.empty());
    for (const ParticleEffectGroup* group :
        { &Scene().surfaceBubbleEffects, &Scene().altarBubbleEffects, &Scene().stoneEffects }) {
        // Each group must still hold entries, and every one of them must be marked dead.
        EXPECT_FALSE(group->GetEntries().empty());
        for (const EffectObserverEntry* entry : group->GetEntries()) {
            EXPECT_TRUE(entry->effect->dead) << entry->name << ": killed";
        }
    }
    EXPECT_TRUE(stopped(stars));
    EXPECT_TRUE(stopped(bubbles));
}

} // namespace
} // namespace menutest
