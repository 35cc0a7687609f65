// The menu scenes' pieces at their busiest, updated and drawn every frame at
// 60 frames a second: a school of 120 fishes on a hand-made track (started
// again once it has rested), 20 swimming fishes in their four layers, ten
// background items of each of the seven kinds and three frame borders.
// BM_MenuSceneFrame reports "us_per_frame", the main thread's CPU time of a
// frame in microseconds, "us_beyond_empty", the same less that of an empty
// frame, and the heap allocations while updating and drawing after the
// first second: "allocations" in all and "allocations_beside_bubbles", those
// of frames in which no fish started the bubbles of a new path (goal: 0).
// Every goal of 0 here is a check: an allocation beside the frames left out
// fails the benchmark, in the short run as in a full one. A frame that
// starts a particle effect is told by the effect observer's count of
// started effects, since an effect may end in the frame that starts it (a
// name that no file defines) or as another starts; a flash, a transit fish
// or a school's track by the timer that its start sets again or the count
// it moves on.
// BM_AltarSceneFrame does the same for the paper scroll, asked for another
// text every second, and the records of the altar and sea scenes: seven
// stones with their symbols, rays and light masks, two crystal flashes (a new
// one started as one ends), water grass, 23 bubbles of a dive, clouds and the
// deep water in a storm. Its "allocations_beside_flashes" leaves out the
// frames that start a flash (goal: 0).
// BM_AltarScreenAtRest runs the altar screen with all seven stones lit (their
// crystal flashes, rays, grass and fishes, the menu frame and the paper) and
// BM_AltarScreenFinal its final sequence: the seventh stone falling, the
// tremble, the seven final flashes and the credits rolling. Both leave out
// of "allocations_beside_starts" (goal: 0) the frames that start a flash or
// an effect, and count the screen's update apart in
// "update_allocations_beside_starts".
// BM_OldMenuSceneFrame/0, /1 and /2 run the old menu scene widget read from
// its file: the town in the intro's storm, dives down and up again with
// their transit fishes, and the altar view with its seven lit stones. Its
// "allocations_beside_starts" leaves out the frames that start a transit
// fish, a crystal flash, a particle effect, the school's next track or the
// dive's slider (goal: 0).
// BM_SeaMenuFrame/0, /1 and /2 run the main menu as the game shows it: the
// sea scene's layer and the menu's layer read from the scene file on the
// screen, with the messages, the slides and the particle effects, as the
// game's frame runs them; /0 the menu standing at the surface with its tip, /1 one trip after
// the other down to the altar and up again, /2 the view standing at the
// altar with its seven stones lit. It reports "update_us_per_frame" and
// "draw_us_per_frame" and, through the frames that start nothing,
// "allocations_per_frame" (goal: 0) with "update_allocations", those of
// the updates alone. Apart are the frames that start a trip, that start a
// crystal flash, a bubble effect, a slide, the altar's resource groups or
// post a message ("start_frames"), and those in which a slide runs
// ("slide_frames", with their "slide_allocations").
// BM_MapFrameAtRest and BM_MapFrameHopping update and draw the country map
// of seven countries with its flag, boats, waves and a panel of eight
// artefacts: standing, and hopping every two seconds with an artefact
// flying into the panel. Their "allocations_beside_effects" leaves out the
// frames in which the map starts a particle effect or a hop (goal: 0).
// The altar screens, the old scene and the map show new things as time
// passes; each plays once unmeasured before its measured run, so that the
// software renderer has compiled every combination of states it draws.
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "bench/render/bench_files.h"
#include "bench/render/counting_new.h"
#include "bench/render/offscreen_bench.h"
#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "effects/particle_manager.h"
#include "engine/core/math_utils.h"
#include "engine/render/font.h"
#include "engine/render/image_loader.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "engine/render/rich_text.h"
#include "effects/rain.h"
#include "effects/slide_transitions.h"
#include "gui/controller_manager.h"
#include "gui/factories.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/message.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "gui/text_table.h"
#include "artefacts/artefact_catalogue.h"
#include "bench/artefacts/bench_png.h"
#include "menu/map/map.h"
#include "state/game_info.h"
#include "menu/frame_piece_border.h"
#include "menu/main_menu_fon.h"
#include "menu/main_menu_fon_old.h"
#include "menu/my_main_menu.h"
#include "menu/prepare_altar_effects.h"
#include "menu/scroll_paper.h"
#include "menu/scene/altar_elements.h"
#include "menu/scene/background_items.h"
#include "menu/scene/fish_school.h"
#include "menu/scene/key_track.h"
#include "menu/scene/sea_elements.h"
#include "menu/scene/swimming_fish.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;

const char kTrack[] = "<FishTrack numFishes='120' timeScale='1.5' pause='0'>"
                      "<key x='-100' y='300' z='-100' vx='30' vy='30' vz='30'/>"
                      "<key x='300' y='380' z='-40' vx='30' vy='30' vz='30'/>"
                      "<key x='600' y='260' z='-160' vx='30' vy='30' vz='30'/>"
                      "<key x='900' y='320' z='-80' vx='30' vy='30' vz='30'/>"
                      "</FishTrack>";
const char kFishes[] = "<Fishes><Fish numOfFishes='20' StartY='100' EndY='500'/></Fishes>";
const char* const kItems[] = {
    "<Item type='texture' texId='#Still' x='40' y='60'/>",
    "<Item type='alphaTexture' texId='#Still' x='300' y='200' timeScale='1'/>",
    "<Item type='effect' effId='Glow' x='200' y='300'/>",
    "<Item type='flyEffect' effId='Glow' x='400' y='300' timeScale='1'/>",
    "<Item type='caustic' x='0' y='0' width='800' height='200' alpha='0.4' timeScale='1'/>",
    "<Item type='grass' texId='#Blade' x='120' y='0' flip='0' scale='1' timeScale='1' amp1='2' amp2='1' Shade='0.7'/>",
    "<Item type='fish' startY='150' endY='450'/>",
};
const char kEffects[] = "<Effects>"
    "<Effect name='BubbleFish'><ParticleSystem texture='disc.tga' additive='false' numOfParticles='6'"
    " lifeInitial='1.6' startTime='1.6'><Param name='y' d='45'/><Param name='size' initial='3'/>"
    "<Param name='alpha' initial='200'/></ParticleSystem></Effect>"
    "<Effect name='Glow'><ParticleSystem texture='disc.tga' additive='true' numOfParticles='20'"
    " lifeInitial='1' startTime='1'><Param name='size' initial='8'/><Param name='v' initial='20'/>"
    "<Param name='alpha' initial='160'/></ParticleSystem></Effect>"
    "<Effect name='MultFlame'><ParticleSystem texture='disc.tga' additive='true' numOfParticles='20'"
    " lifeInitial='1' startTime='1'><Param name='size' initial='8'/><Param name='v' initial='20'/>"
    "<Param name='alpha' initial='160'/></ParticleSystem></Effect>"
    "<Effect name='FlagEffect'><ParticleSystem texture='disc.tga' additive='true' numOfParticles='10'"
    " lifeInitial='1' startTime='1'><Param name='size' initial='5'/><Param name='v' initial='10'/>"
    "<Param name='alpha' initial='140'/></ParticleSystem></Effect>"
    "<Effect name='FlagMove'><ParticleSystem texture='disc.tga' additive='true' numOfParticles='10'"
    " lifeInitial='0.5' startTime='0.5'><Param name='size' initial='4'/><Param name='alpha' initial='200'/>"
    "</ParticleSystem></Effect>"
    "<Effect name='BubbleUp'><ParticleSystem texture='disc.tga' additive='false' numOfParticles='20'"
    " lifeInitial='1.5' startTime='1.5'><Param name='y' d='-300'/><Param name='size' initial='4'/>"
    "<Param name='alpha' initial='200'/></ParticleSystem></Effect>"
    "<Effect name='BubbleDown'><ParticleSystem texture='disc.tga' additive='false' numOfParticles='20'"
    " lifeInitial='1.5' startTime='1.5'><Param name='y' d='300'/><Param name='size' initial='4'/>"
    "<Param name='alpha' initial='200'/></ParticleSystem></Effect>"
    "<Effect name='BubbleAltar'><ParticleSystem texture='disc.tga' additive='false' numOfParticles='8'"
    " lifeInitial='3' startTime='3'><Param name='y' d='-60'/><Param name='size' initial='3'/>"
    "<Param name='alpha' initial='180'/></ParticleSystem></Effect>"
    "<Effect name='AltarStoneStar'><ParticleSystem texture='disc.tga' additive='true' numOfParticles='6'"
    " lifeInitial='1' startTime='1'><Param name='size' initial='6'/><Param name='alpha' initial='200'/>"
    "</ParticleSystem></Effect>"
    "<Effect name='AltarStoneUnderMouse'><ParticleSystem texture='disc.tga' additive='true' numOfParticles='12'"
    " lifeInitial='1' startTime='1'><Param name='size' initial='8'/><Param name='alpha' initial='200'/>"
    "</ParticleSystem></Effect>"
    "<Effect name='StartButton'><ParticleSystem texture='disc.tga' additive='true' numOfParticles='10'"
    " lifeInitial='1.5' startTime='1.5'><Param name='size' initial='6'/><Param name='v' initial='20'/>"
    "<Param name='alpha' initial='180'/></ParticleSystem></Effect>"
    "</Effects>";

struct MenuScene {
    Menu::FishSchool school;
    Menu::FishTrack track;
    std::vector<Menu::SwimmingFish> fishes;
    std::vector<std::unique_ptr<Menu::BackgroundItem>> items;
    FramePieceBorder borders[3];
    const RectangleTexture* schoolPicture = nullptr;
    tinyxml2::XMLDocument documents[3];
};

bool Build(MenuScene& scene)
{
    if (scene.documents[0].Parse(kTrack) != tinyxml2::XML_SUCCESS
        || !Menu::ReadFishTrack(scene.documents[0].RootElement(), scene.track)) {
        return false;
    }
    scene.school.SetTrack(scene.track, false);
    scene.documents[1].Parse(kFishes);
    Menu::ReadSwimmingFishes(scene.documents[1].RootElement(), scene.fishes);
    for (int copy = 0; copy < 10; ++copy) {
        for (const char* item : kItems) {
            tinyxml2::XMLDocument document;
            document.Parse(item);
            scene.items.push_back(Menu::CreateBackgroundItem(*document.RootElement()));
        }
    }
    scene.borders[0].Init(Rect(80, 301, 88, 48), Color(255, 255, 32, 255), 4, 1.0f, 1.5f, 255);
    scene.borders[1].Init(Rect(300, 100, 66, 238), Color(255, 255, 32, 0), 5, 2.0f, 0.7f, 100);
    scene.borders[2].Init(Rect(500, 400, 66, 66), Color(255, 255, 32, 0), 5, 0.5f, 0.7f, 100);
    scene.schoolPicture = Core::g_resourceManager.GetTexture("#Fishka");
    return scene.schoolPicture != nullptr && scene.fishes.size() == 20;
}

void Update(MenuScene& scene)
{
    scene.school.Update(kFrameTime);
    if (scene.school.restTime > 2.0f) {
        scene.school.SetTrack(scene.track, false);
    }
    for (Menu::SwimmingFish& fish : scene.fishes) {
        fish.Update(kFrameTime);
    }
    for (auto& item : scene.items) {
        item->Update(kFrameTime);
    }
    for (FramePieceBorder& border : scene.borders) {
        border.Update(kFrameTime);
    }
    // The kernel's pass over the fishes' bubbles.
    Core::effectObserver.Update(kFrameTime);
}

void Draw(MenuScene& scene)
{
    // The owners' passes: back fishes fogged, the school in perspective
    // from the back, the front fishes, then the decorations.
    for (const int pass : { 4, 3, 2 }) {
        g_renderDevice.SetFogEnable(true);
        for (Menu::SwimmingFish& fish : scene.fishes) {
            fish.Draw(pass);
        }
        g_renderDevice.SetFogEnable(false);
    }
    scene.schoolPicture->Bind();
    for (const int layer : { 3, 2, 1, 0 }) {
        scene.school.DrawLayer(layer, 0.0f);
    }
    for (Menu::SwimmingFish& fish : scene.fishes) {
        fish.Draw(1);
    }
    for (auto& item : scene.items) {
        item->Draw();
    }
    for (FramePieceBorder& border : scene.borders) {
        border.Draw();
    }
}

// The particle effects started so far. A frame that starts one changes it,
// also when the effect ends in the same frame (a name that no file defines)
// or another ends as it starts: neither the running effects' addresses nor
// their number tell those frames.
size_t EffectStarts()
{
    return Core::effectObserver.GetStartedCount();
}

// The goal of every benchmark here: after the first second, a frame that
// starts nothing allocates nothing.
void FailIfSteadyFramesAllocated(benchmark::State& state, double allocations)
{
    if (allocations > 0.0) {
        state.SkipWithError("a frame that started nothing allocated on the heap");
    }
}

// The frames of a benchmark measured by MeasureFrames, which counts the
// allocations after the first second: a short run has that second and half
// a second more (at least `least` frames in all).
int MeasuredFrames(int least = kFramesPerSecond + kFramesPerSecond / 2)
{
    return benchcheck::Iterations(1200, least);
}

// Runs the benchmark's frames; `frame` updates and draws one and says
// whether it did the one thing that may allocate (`allowed` names how many
// frames did). Reports the CPU time of a frame, with and without that of an
// empty frame, and the allocations after the first second, in all and
// beside the allowed frames (under `beside`); fails when there are any of
// the latter.
template <class Frame>
void MeasureFrames(benchmark::State& state, const char* beside, const char* allowed, Frame frame)
{
    constexpr int kEmptyFrames = 50;
    const double emptyStart = BenchThreadCpuSeconds();
    for (int i = 0; i < kEmptyFrames; ++i) {
        DrawBenchFrame([] {});
    }
    const double emptyFrame = (BenchThreadCpuSeconds() - emptyStart) / kEmptyFrames;
    long frames = 0;
    long allocations = 0;
    long besideAllowed = 0;
    long allowedFrames = 0;
    const double start = BenchThreadCpuSeconds();
    for (auto _ : state) {
        const long count = benchalloc::Count();
        const bool wasAllowed = frame();
        const long made = benchalloc::Count() - count;
        if (++frames > kFramesPerSecond) {
            allocations += made;
            if (wasAllowed) {
                ++allowedFrames;
            } else {
                besideAllowed += made;
            }
        }
    }
    const double perFrame = (BenchThreadCpuSeconds() - start) / static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = perFrame * 1e6;
    state.counters["us_beyond_empty"] = (perFrame - emptyFrame) * 1e6;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters[beside] = static_cast<double>(besideAllowed);
    state.counters[allowed] = static_cast<double>(allowedFrames);
    FailIfSteadyFramesAllocated(state, static_cast<double>(besideAllowed));
}

// Measures a scene that shows new things as time passes (a flash's first
// ribbon, the credits, a marker's flash): `scene` builds it afresh and runs
// its frames through the runner it is given, which takes MeasureFrames'
// arguments. It plays once unmeasured first, as many frames as the measured
// run: the software renderer compiles each combination of states the first
// time it draws it, allocating as it does, and whether a benchmark before
// this one has shown it those states must not decide this one's check.
template <class Scene>
void RehearseAndMeasure(benchmark::State& state, Scene scene)
{
    scene([&state](const char*, const char*, auto frame) {
        for (benchmark::IterationCount i = 0; i < state.max_iterations; ++i) {
            frame();
        }
    });
    scene([&state](const char* beside, const char* allowed, auto frame) {
        MeasureFrames(state, beside, allowed, frame);
    });
}

void BM_MenuSceneFrame(benchmark::State& state)
{
    MenuScene scene;
    if (!Build(scene)) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    MeasureFrames(state, "allocations_beside_bubbles", "frames_starting_bubbles", [&] {
        const size_t started = EffectStarts();
        Update(scene);
        DrawBenchFrame([&] { Draw(scene); });
        return EffectStarts() != started;
    });
}

BENCHMARK(BM_MenuSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(MeasuredFrames());

const char kAltarScene[] = "<Scene>"
    "<Cloud texture='#Cloud' textureStorm='#CloudStorm' y='400' x='0' v='10' vStorm='-30'/>"
    "<CloudBack texture='#Cloud' y='440' x='100' v='5'/>"
    "<Water tex='#DeepWater' Speed='0.01' x='0' y='0' Width='800' Height='300' sX1='1' sY1='1' sX2='-1' sY2='1'"
    " sX3='1' sY3='-1' Scale='2' alpha='120'/>"
    "<Stone texture='#Stone' texSimvol='#Symbol'><position x='100' y='300'/><posSimvol x='60' y='200'/></Stone>"
    "<Ray angle='10'><PositionStart x='400' y='300'/><Color r='255' g='220' b='160'/></Ray>"
    "<LightMask texture='#Mask' alphaMin='40' alphaMax='220' timeScale='0.3'><Position x='300' y='200'/></LightMask>"
    "<WaterGrass tex='#Blade' amp1='2' amp2='1' timeScale='1' Shade='0.7'><Position x='40' y='560'/></WaterGrass>"
    "</Scene>";

struct AltarScene {
    ScrollPaper paper { false };
    RichText texts[2];
    int textShown = 0;
    float textTime = 0.0f;
    Menu::MenuCloud clouds[2];
    Menu::DeepWater water;
    Menu::AltarStone stones[7];
    Menu::AltarRay rays[7];
    Menu::MenuLightMask masks[7];
    Menu::WaterGrass grasses[3];
    Menu::MenuBubble bubbles[Menu::kMenuBubbleCount];
    Menu::KeyTrack track;
    std::vector<std::unique_ptr<Menu::CrystalFlash>> flashes;
    const RectangleTexture* bubblePicture = nullptr;
    float scroll = 0.0f;
    tinyxml2::XMLDocument document;
};

bool Build(AltarScene& scene)
{
    if (scene.document.Parse(kAltarScene) != tinyxml2::XML_SUCCESS) {
        return false;
    }
    const tinyxml2::XMLElement* root = scene.document.RootElement();
    scene.texts[0].SetText("The first stone of the altar", "bench", 180, 1.0f);
    scene.texts[1].SetText("The second stone, with a longer story to tell", "bench", 180, 1.0f);
    scene.paper.SetText(&scene.texts[0], nullptr);
    scene.clouds[0].Read(*root->FirstChildElement("Cloud"));
    scene.clouds[1].Read(*root->FirstChildElement("CloudBack"));
    for (Menu::MenuCloud& cloud : scene.clouds) {
        cloud.storm = 1;
    }
    scene.water.Read(*root->FirstChildElement("Water"));
    for (int i = 0; i < 7; ++i) {
        scene.stones[i].Read(*root->FirstChildElement("Stone"));
        scene.stones[i].position.x += 90 * i;
        scene.stones[i].light = 1.5f;
        scene.rays[i].Read(*root->FirstChildElement("Ray"));
        scene.rays[i].SwitchOn(0.5f);
        scene.masks[i].Read(*root->FirstChildElement("LightMask"));
    }
    for (Menu::WaterGrass& grass : scene.grasses) {
        grass.Read(*root->FirstChildElement("WaterGrass"));
    }
    for (Menu::MenuBubble& bubble : scene.bubbles) {
        bubble.Respawn(true);
    }
    scene.track.keys = { { 100, 300, 20 }, { 200, 340, 14 }, { 300, 320, 10 } };
    scene.track.color = Color(255, 230, 160, 255);
    scene.flashes.reserve(4);
    for (int i = 0; i < 2; ++i) {
        scene.flashes.push_back(std::make_unique<Menu::CrystalFlash>(scene.track, Point(640, 420), i));
    }
    scene.bubblePicture = Core::g_resourceManager.GetTexture("#Bubble");
    return scene.bubblePicture != nullptr;
}

// Updates the scene; true when it started a crystal flash.
bool Update(AltarScene& scene)
{
    scene.textTime += kFrameTime;
    if (scene.textTime >= 1.0f) {
        scene.textTime -= 1.0f;
        scene.textShown = 1 - scene.textShown;
        scene.paper.ShowText(&scene.texts[scene.textShown], nullptr);
    }
    scene.paper.Update(kFrameTime);
    for (Menu::MenuCloud& cloud : scene.clouds) {
        cloud.Update(kFrameTime);
    }
    scene.water.time += scene.water.Speed * kFrameTime;
    for (int i = 0; i < 7; ++i) {
        scene.rays[i].Update(kFrameTime);
        scene.masks[i].Update(kFrameTime);
    }
    for (Menu::WaterGrass& grass : scene.grasses) {
        grass.Update(kFrameTime);
    }
    // The view dives and rises again every few seconds.
    const float delta = std::sin(scene.scroll) * kFrameTime;
    scene.scroll += kFrameTime;
    for (Menu::MenuBubble& bubble : scene.bubbles) {
        bubble.Update(kFrameTime, delta);
    }
    bool started = false;
    for (auto& flash : scene.flashes) {
        flash->Update(kFrameTime);
        if (!flash->HasRibbons()) {
            const int owner = flash->owner;
            flash = std::make_unique<Menu::CrystalFlash>(scene.track, Point(640, 420), owner);
            started = true;
        }
    }
    return started;
}

void Draw(AltarScene& scene)
{
    scene.clouds[1].Draw(0.0f, 0.6f);
    scene.clouds[0].Draw(0.0f, 0.6f);
    scene.water.Draw(0.6f);
    for (Menu::MenuLightMask& mask : scene.masks) {
        mask.Draw();
    }
    for (Menu::AltarRay& ray : scene.rays) {
        ray.Draw();
    }
    for (int i = 0; i < 7; ++i) {
        scene.stones[i].DrawSymbol();
        scene.stones[i].Draw();
    }
    for (auto& flash : scene.flashes) {
        flash->Draw(-1);
    }
    for (Menu::WaterGrass& grass : scene.grasses) {
        grass.Draw();
    }
    scene.bubblePicture->Bind();
    for (Menu::MenuBubble& bubble : scene.bubbles) {
        bubble.Draw(12.0f, 180);
    }
    scene.paper.Draw(0.0f, 0.0f);
}

void BM_AltarSceneFrame(benchmark::State& state)
{
    AltarScene scene;
    if (!Build(scene)) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    MeasureFrames(state, "allocations_beside_flashes", "frames_starting_flashes", [&] {
        const bool started = Update(scene);
        DrawBenchFrame([&] { Draw(scene); });
        return started;
    });
}

BENCHMARK(BM_AltarSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(MeasuredFrames());

// The altar screen's section: seven stones, rays, key tracks and slot
// tooltips, two buttons, grass, four swimming fishes and the tremble.
std::string AltarSection()
{
    std::string xml = "<MenuEffect><MainMenuFon><Fishes><Fish numOfFishes='4' StartY='100' EndY='400'/></Fishes>"
                      "<Button><ButtonAltar name='map'><state normal='#Still'/><position x='250' y='590'/></ButtonAltar>"
                      "<ButtonAltar name='back'><state normal='#Still'/><position x='20' y='590'/></ButtonAltar>"
                      "</Button><Stone>";
    for (int i = 0; i < 7; ++i) {
        const std::string n = std::to_string(i);
        xml += "<Stone texture='#Stone' texSimvol='#Symbol' text='AltarStory' Number='" + n + "'><position x='"
            + std::to_string(60 + 100 * i) + "' y='400'/><posSimvol x='" + std::to_string(330 + 20 * i)
            + "' y='330'/></Stone>";
    }
    xml += "</Stone><Rays>";
    for (int i = 0; i < 7; ++i) {
        xml += "<Ray angle='" + std::to_string(10 * i - 30) + "'><PositionStart x='430' y='300'/>"
            "<Color r='255' g='220' b='160'/></Ray>";
    }
    xml += "</Rays><FlashStone>";
    for (int i = 0; i < 7; ++i) {
        xml += "<KeyStone><Key x='" + std::to_string(90 + 100 * i) + "' y='220' Height='20'/>"
            "<Key x='300' y='280' Height='12'/><Color r='255' g='230' b='160'/></KeyStone>";
    }
    xml += "</FlashStone><SlotToolTips>";
    for (int i = 0; i < 7; ++i) {
        xml += "<ToolTips Texture='#Still' Text='Slot'><Position x='" + std::to_string(60 + 100 * i)
            + "' y='150'/></ToolTips>";
    }
    return xml + "</SlotToolTips><WaterGrass><WaterGrass tex='#Blade' amp1='2' amp2='1' timeScale='1' Shade='0.7'>"
                 "<Position x='40' y='560'/></WaterGrass></WaterGrass><GrassBack><WaterGrass tex='#Blade' amp1='2'"
                 " amp2='1' timeScale='1' Shade='0.6'><Position x='700' y='560'/></WaterGrass></GrassBack>"
                 "<KeyTremble><Key x='0' y='0'/><Key x='3' y='-2'/><Key x='-2' y='2'/><Key x='0' y='0'/></KeyTremble>"
                 "</MainMenuFon></MenuEffect>";
}

// What a frame of the altar screen may start: a crystal flash (a lit
// stone's timer starts again, a stone lands, the final sequence flashes the
// next one) or a particle effect. The number of flashes does not tell it:
// one may end as another starts.
struct AltarStarts {
    float flashTimers = 0.0f;
    int stones = 0;
    int finalFlashes = 0;
    size_t effects = 0;
};

AltarStarts StartsOf(PrepareAltarEffects& altar)
{
    AltarStarts starts;
    for (float timer : altar.flashTimers) {
        starts.flashTimers += timer;
    }
    starts.stones = altar.stoneCount;
    starts.finalFlashes = altar.finalFlashCount;
    starts.effects = EffectStarts();
    return starts;
}

bool Started(const AltarStarts& before, const AltarStarts& after)
{
    return after.flashTimers > before.flashTimers || after.stones != before.stones
        || after.finalFlashes != before.finalFlashes || after.effects != before.effects;
}

// The altar screen after `message` for a player of that cycle and stage,
// its frames measured; the texts it shows are the bench's own.
void MeasureAltarScreen(benchmark::State& state, int cycle, int stage, const char* message)
{
    std::ofstream("MenuEffect.xml") << AltarSection();
    std::map<std::string, RichText> texts;
    for (const char* id : { "ScrollAltarText", "AltarStory", "FinalCredits", "Credits" }) {
        texts[id].SetText(std::string("The text ") + id + " of the altar screen", "bench", 300, 1.0f);
    }
    TextTable::SetFormattedTexts(&texts);
    gameInfo.setCycle(cycle);
    gameInfo.setStage(stage);
    // As the game ships: the developer's overlay of the pointer is off.
    gameInfo.dev = false;
    RehearseAndMeasure(state, [&](auto run) {
        PrepareAltarEffects altar("Altar", nullptr);
        altar.AcceptMessage(Message(message));
        // The screen's own update apart from the drawing device's work.
        long frames = 0;
        long updateAllocations = 0;
        run("allocations_beside_starts", "frames_starting", [&] {
            const AltarStarts before = StartsOf(altar);
            const long count = benchalloc::Count();
            altar.Update(kFrameTime);
            const long made = benchalloc::Count() - count;
            DrawBenchFrame([&] { altar.Draw(); });
            const bool started = Started(before, StartsOf(altar));
            if (++frames > kFramesPerSecond && !started) {
                updateAllocations += made;
            }
            return started;
        });
        state.counters["update_allocations_beside_starts"] = static_cast<double>(updateAllocations);
        state.counters["credits_running"] = altar.creditsRunning;
    });
    TextTable::SetFormattedTexts(nullptr);
}

void BM_AltarScreenAtRest(benchmark::State& state) { MeasureAltarScreen(state, 3, 1, "Init"); }

BENCHMARK(BM_AltarScreenAtRest)->Unit(benchmark::kMillisecond)->Iterations(MeasuredFrames());

void BM_AltarScreenFinal(benchmark::State& state) { MeasureAltarScreen(state, 1, 1, "NewArtefact"); }

BENCHMARK(BM_AltarScreenFinal)->Unit(benchmark::kMillisecond)->Iterations(MeasuredFrames());
// The old menu scene's file: a town with waves, storm waves, two boats (one
// splashing), a flag and smoke; a strip, clouds and the deep water; the dive;
// two fish tracks and eight swimming fishes; seven stones with their masks,
// rays, flash tracks and slots; the intro's seven stone tracks.
std::string OldMenuFile()
{
    std::string text = "<MenuEffectOld><MainMenuFonOld MoveSky='-40' WaterScaleX='1.3' WaterScaleY='1.2'>"
        "<TownPlane><Item tex='#Town' texStorm='#Town' texMiracle='#Town' ScaleX='1.4' ScaleY='1.3'>"
        "<PositionStart x='200' y='320'/><Move x='-60' y='-120'/>"
        "<Volna tex='#Symbol' alpha='100' timeScale='1.5' w='24'><Position x='150' y='420'/></Volna>"
        "<Volna tex='#Symbol' alpha='60' timeScale='1.1' w='30' sea='1'><Position x='520' y='440'/></Volna>"
        "<VolnaStorm tex='#Symbol' alpha='120' timeScale='2.5' w='40'><Position x='330' y='430'/></VolnaStorm>"
        "<Boat amp='3' texDay='#Symbol' texMirror='#Symbol' speed='0.04' StartTime='0.3' timeScale='1' volnaName='Splash'>"
        "<PosStart x='80' y='200'/><PosEnd x='640' y='200'/><PosVolna x='20' y='-8'/></Boat>"
        "<Boat amp='2' texDay='#Symbol' texMirror='#Symbol' speed='0.03' timeScale='0.8'>"
        "<PosStart x='600' y='160'/><PosEnd x='150' y='160'/></Boat>"
        "<Flags tex='#Symbol' amp1='1' amp2='1' Shade='0.7' timeScale='2'><Position x='404' y='448'/></Flags>"
        "<Effects name='Glow'><position x='330' y='420'/></Effects></Item></TownPlane>"
        "<Strips><Strip Texture='#Energy2' alpha='150' Scale1='2' Scale2='3' Speed1='0.5' Speed2='1' ySpeed='4'>"
        "<ColorsMin r='255' g='210' b='140'/><ColorsMax/><Keys><Key x='0' y='210' Height='6'/>"
        "<Key x='400' y='226' Height='9'/><Key x='800' y='212' Height='6'/></Keys></Strip></Strips>"
        "<Clouds><Cloud texture='#Cloud' textureStorm='#CloudStorm' y='470' v='8'/><CloudBack texture='#Cloud' y='500' v='4'/></Clouds>"
        "<Water><Water tex='#DeepWater' Speed='0.02' Width='800' Height='300' sX1='1' sY1='0.5' sX2='-0.8' sY2='0.6'"
        " sX3='0.5' sY3='-0.7' Scale='2' alpha='90'/></Water>"
        "<KeyMove><Key y='0'/><Key y='2400'/><Key y='4834'/></KeyMove>"
        "<FishTrack numFishes='30'><key x='-100' y='320' z='-100' vx='30' vy='30' vz='20'/>"
        "<key x='400' y='380' z='-60'/><key x='900' y='320' z='-100'/></FishTrack>"
        "<FishTrack numFishes='20'><key x='900' y='200' z='-150' vx='20' vy='20' vz='20'/>"
        "<key x='400' y='260' z='-120'/><key x='-100' y='220' z='-150'/></FishTrack>"
        "<Fishes><Fish numOfFishes='8' StartY='120' EndY='480'/></Fishes>"
        "<WaterGrass><WaterGrass tex='#Blade' amp1='2' amp2='1' timeScale='1' Shade='0.7'><Position x='30' y='590'/></WaterGrass></WaterGrass>"
        "<GrassBack><WaterGrass tex='#Blade' amp1='1' amp2='1' timeScale='0.8' Shade='0.5'><Position x='640' y='520'/></WaterGrass></GrassBack>"
        "<Stone>";
    for (int k = 0; k < 7; ++k) {
        const std::string x = std::to_string(170 + 68 * k);
        text += "<Stone texture='#Stone' texSimvol='#Symbol' Number='" + std::to_string(k) + "'><position x='" + x
            + "' y='470'/><posSimvol x='" + x + "' y='520'/></Stone>";
    }
    text += "</Stone>";
    std::string rays;
    std::string tracks;
    std::string slots;
    std::string carried;
    for (int k = 0; k < 7; ++k) {
        const std::string x = std::to_string(200 + 68 * k);
        text += "<LightMask texture='#Mask' alphaMin='60' alphaMax='160' timeScale='0.3'><Position x='" + x + "' y='500'/></LightMask>";
        rays += "<Ray angle='" + std::to_string(10 * k - 30) + "'><PositionStart x='461' y='301'/><Color r='200' g='180' b='120'/></Ray>";
        tracks += "<KeyStone><Key x='" + x + "' y='120' Height='16'/><Key x='330' y='220' Height='12'/>"
                  "<Key x='440' y='290' Height='8'/></KeyStone>";
        slots += "<ToolTips Texture='#Stone' Text='None'><Position x='" + x + "' y='130'/></ToolTips>";
        carried += "<FishStoneTrack pauseStone='-1' numFishes='12'><posMove x='0' y='250'/><key x='" + x
            + "' y='140' z='-40' vx='10' vy='10' vz='5'/><key x='" + x + "' y='420' z='-40'/><key x='" + x
            + "' y='640' z='-40'/></FishStoneTrack>";
    }
    text += "<AltarPlane ScaleX='1.15' ScaleY='1.15'><Move y='-80'/></AltarPlane>";
    text += "<Rays>" + rays + "</Rays><FlashStone>" + tracks + "</FlashStone><SlotToolTips>" + slots + "</SlotToolTips>";
    text += "</MainMenuFonOld><Mult>" + carried + "</Mult></MenuEffectOld>";
    return text;
}

// What a frame of the old scene may allocate for: transit fishes, crystal
// flashes, particle effects and the school's new tracks it starts (and
// sliders, which the kernel tells). A start sets its timer again; the
// numbers of fishes and flashes do not tell it, as one may end in the frame
// that starts another. A school that sets out on a track of more fishes
// than it swam with before makes room for them.
struct OldSceneStarts {
    float transitTimer = 0.0f;
    float flashTimers = 0.0f;
    float schoolRest = 0.0f;
    size_t effects = 0;

    void Take(MainMenuFonOld& scene)
    {
        transitTimer = scene.transitTimer;
        schoolRest = scene.school.restTime;
        flashTimers = 0.0f;
        for (float timer : scene.flashTimers) {
            flashTimers += timer;
        }
        effects = EffectStarts();
    }
    bool StartedSince(const OldSceneStarts& before) const
    {
        return transitTimer > before.transitTimer || flashTimers > before.flashTimers
            || schoolRest < before.schoolRest || effects != before.effects;
    }
};

void BM_OldMenuSceneFrame(benchmark::State& state)
{
    const int view = static_cast<int>(state.range(0));
    std::ofstream("MenuEffectOld.xml") << OldMenuFile();
    // The player's view, without the developer's cursor read-out.
    gameInfo.dev = false;
    RehearseAndMeasure(state, [&](auto run) {
        MainMenuFonOld scene("MainMenuFonOld", nullptr);
        // The kernel's passes run the dive's sliders and the effects; a frame
        // that handed the kernel a slider is told by its pending list.
        bool sliderStarted = false;
        const auto frame = [&scene, &sliderStarted] {
            scene.Update(kFrameTime);
            DrawBenchFrame([&scene] { scene.Draw(); });
            sliderStarted = Core::kernel.IsPendingAdded();
            Core::kernel.Flush();
            Core::kernel.Update(kFrameTime);
            Core::effectObserver.Update(kFrameTime);
        };
        if (view == 0) {
            MultIntroRunning = true;
            scene.AcceptMessage(Message("StartMult"));
            scene.AcceptMessage(Message("MultStorm"));
        } else {
            scene.AcceptMessage(Message("Init"));
            scene.stoneCount = 7;
        }
        if (view == 2) {
            scene.AcceptMessage(Message("NaDno"));
        }
        for (int i = 0; i < 6 * kFramesPerSecond; ++i) {
            frame();
        }
        OldSceneStarts before;
        OldSceneStarts after;
        run("allocations_beside_starts", "frames_starting", [&] {
            // The menu's message that starts the next dive is counted with it.
            const bool dives = view == 1 && !scene.moving;
            if (dives) {
                scene.AcceptMessage(Message("NaDno"));
            }
            before.Take(scene);
            frame();
            after.Take(scene);
            return dives || sliderStarted || after.StartedSince(before);
        });
        state.counters["storm"] = scene.storm;
        state.counters["scroll"] = scene.scroll;
        MultIntroRunning = false;
        rain.enabled = false;
        rain.frozen = false;
    });
}

BENCHMARK(BM_OldMenuSceneFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(MeasuredFrames());
// --- The main menu over its sea scene --------------------------------------------

const char kSeaLayers[] = "<Layers>"
                          "<Layer name='MainMenuFon'><Controls><MainMenuFon name='MainMenuFon'/></Controls></Layer>"
                          "<Layer name='MyMainMenu'><Controls><MyMainMenu name='MyMainMenu'/></Controls></Layer>"
                          "</Layers>";

std::string SeaButton(const char* tag, const std::string& name, int x, int y)
{
    return std::string("<") + tag + " name='" + name + "'><state normal='#Btn' active='#Btn' pressed='#Btn'/>"
        + "<position x='" + std::to_string(x) + "' y='" + std::to_string(y) + "'/></" + tag + ">";
}

// The scene file's two sections as the game's: two pictures, a caustic, two
// fishes and two grasses at the surface with the altar light; the altar
// frame's back button; the dive's keys; two fish tracks of 24 fishes and
// four swimming fishes; seven stones with their stories, the altar plane,
// seven rays, flash tracks and slot tooltips. The menu: six sparks, the
// altar and profile buttons and five right-hand buttons.
std::string SeaSceneFile()
{
    std::string xml = "<MenuEffect><MainMenuFon><TownPlane><Background>"
                      "<Item type='texture' texId='#MenuSurface' x='0' y='0'/>"
                      "<Item type='texture' texId='#FonSeaBetween' x='0' y='-600'/>"
                      "<Item type='caustic' x='0' y='0' width='800' height='260' alpha='0.25' timeScale='0.6'/>"
                      "<Item type='fish' startY='120' endY='300'/><Item type='fish' startY='200' endY='380'/>"
                      "<Item type='grass' texId='#Blade' x='60' y='0'/><Item type='grass' texId='#Blade' x='130' y='0'/>"
                      "<AltarLight texId='#Mask' timeScale='1' x='336' y='40'/></Background></TownPlane><Button>"
        + SeaButton("Button", "AltarBack", 300, 75) + "</Button><KeyMove><Key y='0'/><Key y='2281'/><Key y='4562'/>"
        + "</KeyMove>";
    for (const char* direction : { "-100' y='330", "900' y='260" }) {
        xml += std::string("<FishTrack numFishes='24' timeScale='1' pause='0'><key x='") + direction
            + "' z='-100' vx='30' vy='20' vz='30'/><key x='300' y='380' z='-40'/><key x='600' y='260' z='-160'/>"
              "<key x='400' y='300' z='-80'/></FishTrack>";
    }
    xml += "<Fishes><Fish numOfFishes='4' StartY='140' EndY='460'/></Fishes><Stone>";
    std::string rays;
    std::string tracks;
    std::string slots;
    for (int i = 0; i < 7; ++i) {
        const std::string n = std::to_string(i);
        const std::string x = std::to_string(40 + 110 * i);
        xml += "<Stone texture='#Stone' texSimvol='#Symbol' texScroll='#Symbol' text='StoneStory" + n + "' Number='"
            + n + "'><position x='" + x + "' y='520'/><posSimvol x='" + std::to_string(331 + 20 * i)
            + "' y='330'/></Stone>";
        rays += "<Ray angle='" + std::to_string(15 * i - 45) + "'><PositionStart x='461' y='301'/>"
            + "<Color r='230' g='" + std::to_string(30 * i) + "' b='70'/></Ray>";
        tracks += "<KeyStone><Key x='" + x + "' y='112' Height='22'/><Key x='300' y='220' Height='14'/>"
            + "<Key x='461' y='301' Height='8'/><Color r='230' g='90' b='70'/></KeyStone>";
        slots += "<ToolTips Texture='#Stone' Text='SlotTip'><Position x='" + x + "' y='80'/></ToolTips>";
    }
    xml += "</Stone><AltarPlane ScaleX='1.2' ScaleY='1.2'><Move x='0' y='-100'/></AltarPlane><Rays>" + rays
        + "</Rays><FlashStone>" + tracks + "</FlashStone><SlotToolTips>" + slots + "</SlotToolTips></MainMenuFon>";
    xml += "<MyMainMenu>";
    for (int i = 0; i < 6; ++i) {
        xml += "<Mosaika Pause='" + std::to_string(i) + "'><Position x='" + std::to_string(60 + 130 * i)
            + "' y='520'/></Mosaika>";
    }
    xml += "<Button>" + SeaButton("ButtonAltar", "ButtonAltar", 150, 595)
        + SeaButton("ButtonProfile", "ButtonProfile", 370, 595);
    int y = 176;
    for (const char* name : { "NewGame", "Options", "Title", "Help", "Quit" }) {
        xml += SeaButton("ButtonRight", name, 574, y);
        y += 56;
    }
    return xml + "</Button></MyMainMenu></MenuEffect>";
}

// The main menu's two layers read from the scene file, for a player of the
// second cycle (all seven stones on the altar) who has seen the altar's and
// the screensavers' tips: the menu shows the more-games tip for good.
class SeaMenu {
public:
    SeaMenu()
    {
        std::ofstream("MenuEffect.xml") << SeaSceneFile();
        std::ofstream("sea_layers.xml") << kSeaLayers;
        for (const char* id : { "ScrollAltarText", "KLVButtonToolTip", "AltarButtonToolTip", "SlotTip" }) {
            m_formatted[id].SetText(std::string("The text ") + id + " of the main menu", "bench", 180, 1.0f);
        }
        for (int i = 0; i < 7; ++i) {
            m_formatted["StoneStory" + std::to_string(i)].SetText("The story of a stone", "bench", 180, 1.0f);
        }
        TextTable::SetStrings(&m_strings);
        TextTable::SetFormattedTexts(&m_formatted);
        gameInfo.dev = false;
        gameInfo.setCycle(2);
        gameInfo.setStage(4);
        gameInfo.setNumShowSS(4);
        gameInfo.SetNeedShowAltarTip(false);
        gameInfo.SetNeedShowKLVTip(true);
        gameInfo.timeShowHint = 8.0f;
        gameInfo.timeButtonBlock = 1.0f;
        gameInfo.posWelcomeInMainMenu = Point(190, 560);
        widgetFactory.Register({ "MainMenuFon", &CreateWidgetOf<MainMenuFon> });
        widgetFactory.Register({ "MyMainMenu", &CreateWidgetOf<MyMainMenu> });
        Core::guiManager.SetLayerLoadingProgress(false);
        Core::guiManager.LoadLayers("sea_layers.xml");
        Core::screen.ForgetLayers();
        Layer* sceneLayer = Core::guiManager.getLayer("MainMenuFon");
        Layer* menuLayer = Core::guiManager.getLayer("MyMainMenu");
        if (sceneLayer == nullptr || menuLayer == nullptr) {
            return;
        }
        Core::screen.pushLayer(sceneLayer);
        Core::screen.pushLayer(menuLayer);
        scene = dynamic_cast<MainMenuFon*>(sceneLayer->getWidget("MainMenuFon"));
        menu = dynamic_cast<MyMainMenu*>(menuLayer->getWidget("MyMainMenu"));
        if (menu != nullptr) {
            menu->AcceptMessage(Message("InitMainMenu"));
        }
    }
    ~SeaMenu()
    {
        // A slide still running acts on the layers that go.
        Core::kernel.DeleteAll();
        Core::screen.ForgetLayers();
        Core::guiManager.DeleteLayers();
        Core::MessageManager.Clear();
        TextTable::SetStrings(nullptr);
        TextTable::SetFormattedTexts(nullptr);
    }
    SeaMenu(const SeaMenu&) = delete;
    SeaMenu& operator=(const SeaMenu&) = delete;

    bool IsReady() const { return scene != nullptr && menu != nullptr && scene->IsLoaded(); }
    // The view stands and no slide runs.
    bool Standing() const
    {
        return !scene->travelling && Core::kernel.GetActiveControllers().empty() && !Core::kernel.IsPendingAdded();
    }
    // A dive as the menu's altar button starts it: the panel slides away and
    // its layer goes; a climb as the altar frame's back button starts it.
    void StartTrip() const
    {
        if (scene->angle == 0.0f) {
            VariableSet keys;
            keys.setString("Layer1", "MyMainMenu");
            keys.setString("NeedPopLayer", "true");
            Core::kernel.addController(new MenuPopSlider(keys));
        } else {
            scene->AcceptMessage(Message("NaDno"));
        }
    }

    // One frame in the game loop's order, the update and the drawing timed
    // apart; whether the frame handed the kernel a slide.
    bool Frame()
    {
        const long allocationsBefore = benchalloc::Count();
        const double start = BenchThreadCpuSeconds();
        Core::screen.DispatchMessages();
        if (Core::kernel.IsPendingAdded()) {
            Core::kernel.Flush();
        }
        Core::kernel.Update(kFrameTime);
        Core::screen.Update(kFrameTime);
        const bool handed = Core::kernel.IsPendingAdded();
        Core::effectObserver.Update(kFrameTime);
        updateSeconds += BenchThreadCpuSeconds() - start;
        updateAllocations = benchalloc::Count() - allocationsBefore;
        DrawBenchFrame([this] {
            const double drawStart = BenchThreadCpuSeconds();
            Core::screen.Draw();
            drawSeconds += BenchThreadCpuSeconds() - drawStart;
        });
        return handed;
    }

    MainMenuFon* scene = nullptr;
    MyMainMenu* menu = nullptr;
    // The CPU time of the frames' updates and drawing so far, and the heap
    // allocations of the last frame's update.
    double updateSeconds = 0.0;
    double drawSeconds = 0.0;
    long updateAllocations = 0;

private:
    std::map<std::string, std::string> m_strings { { "WelcomePlayer", "Welcome" },
        { "WelcomeBackPlayer", "Welcome back" }, { "Country4", "Phoenicia" }, { "Round", "Round" } };
    std::map<std::string, RichText> m_formatted;
};

// What a frame of the sea scene may allocate for: a crystal flash (its
// slot's timer starts again), a bubble effect of the trip or of a fish, the
// altar's resource groups, a message posted (the altar light's, while it
// hides).
struct SeaStarts {
    float flashTimers = 0.0f;
    bool groups = false;
    size_t messages = 0;
    size_t effects = 0;

    void Take(MainMenuFon& scene)
    {
        flashTimers = 0.0f;
        for (float timer : scene.flashTimers) {
            flashTimers += timer;
        }
        groups = scene.altarGroupsUploaded;
        messages = Core::MessageManager.GetSize();
        effects = EffectStarts();
    }
    bool StartedSince(const SeaStarts& before) const
    {
        return flashTimers > before.flashTimers || groups != before.groups || messages > before.messages
            || effects != before.effects;
    }
};

bool SlideRunning()
{
    return !Core::kernel.GetActiveControllers().empty() || Core::kernel.IsPendingAdded();
}

// state.range(0): 0 the menu standing at the surface with its tip shown, 1
// one trip after the other down to the altar and up again, 2 the view
// standing at the altar.
void BM_SeaMenuFrame(benchmark::State& state)
{
    const int view = static_cast<int>(state.range(0));
    SeaMenu sea;
    if (!sea.IsReady()) {
        state.SkipWithError("the main menu could not be built");
        return;
    }
    // The frames before the measured ones: at the menu, the tip shows; the
    // trips begin with a whole one, down and up; at the altar, the dive ends,
    // the frame slides in and every stone starts its first crystal flash.
    // The drawing device meets every picture and state it will draw.
    const auto runFor = [&](int seconds) {
        for (int i = 0; i < seconds * kFramesPerSecond || (!sea.Standing() && i < 30 * kFramesPerSecond); ++i) {
            sea.Frame();
        }
    };
    runFor(2);
    for (int trip = 0; trip < (view == 1 ? 2 : view == 2 ? 1 : 0); ++trip) {
        sea.StartTrip();
        runFor(1);
    }
    if (view == 2) {
        runFor(13);
    }
    sea.updateSeconds = 0.0;
    sea.drawSeconds = 0.0;
    long updateAllocations = 0;
    long slideAllocations = 0;
    SeaStarts before;
    SeaStarts after;
    benchalloc::FrameAllocations allocations({ "trip_start_frames", "start_frames", "slide_frames" });
    for (auto _ : state) {
        allocations.Run([&]() -> const char* {
            const long count = benchalloc::Count();
            const bool trip = view == 1 && sea.Standing();
            if (trip) {
                sea.StartTrip();
            }
            before.Take(*sea.scene);
            const bool sliding = SlideRunning();
            const bool handed = sea.Frame();
            after.Take(*sea.scene);
            if (trip) {
                return "trip_start_frames";
            }
            if (handed || after.StartedSince(before)) {
                return "start_frames";
            }
            if (sliding || SlideRunning()) {
                slideAllocations += benchalloc::Count() - count;
                return "slide_frames";
            }
            updateAllocations += sea.updateAllocations;
            return nullptr;
        });
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["update_us_per_frame"] = sea.updateSeconds / frames * 1e6;
    state.counters["draw_us_per_frame"] = sea.drawSeconds / frames * 1e6;
    allocations.Report(state);
    FailIfSteadyFramesAllocated(state, allocations.PerFrame());
    state.counters["update_allocations"] = static_cast<double>(updateAllocations);
    state.counters["slide_allocations"] = static_cast<double>(slideAllocations);
    state.counters["view_scroll"] = sea.scene->viewScroll;
}

BENCHMARK(BM_SeaMenuFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(1200));
// --- The country map ---------------------------------------------------------------

const char kMapLayerElement[] = "<Map name='Map'><Constants><CellTextureId value='#Cell'/>"
    "<CellOffTextureId value='#Cell'/><TickPlacedPos x='12' y='12'/><LeftTooltipsOnItems value='true'/>"
    "</Constants><AssembledArtefacts><pos x='615' y='50'/></AssembledArtefacts></Map>";

// The scene file's "Map" section: seven countries, the first of five points
// and six texts, the others of nine and ten; two boats, three waves.
std::string MapScene()
{
    std::string xml = "<MenuEffect><Map><Button><Button name='play'><state normal='#Still' active='#Still'"
                      " pressed='#Still'/><position x='90' y='590'/></Button></Button>"
                      "<Water><Water tex='#DeepWater' Speed='1' x='0' y='76' Width='560' Height='524' sX1='0.01'"
                      " sY1='0.02' sX2='-0.01' sY2='0.015' sX3='0.005' sY3='-0.01' Scale='2' alpha='110'/></Water>"
                      "<Flags><Flag timeScale='1.5' amp1='1' amp2='1' tex='#Still' texDrevko='#Still' Shade='0.8'><key>";
    for (int k = 0; k < 7; ++k) {
        xml += "<p x='" + std::to_string(40 + 70 * k) + "' y='200'/>";
    }
    xml += "</key><Position2 x='5' y='30'/></Flag></Flags><Country>";
    for (int k = 0; k < 7; ++k) {
        const int points = k == 0 ? 5 : 9;
        xml += "<CountryText Country='Country" + std::to_string(k + 1) + "' maxMove='0'><position x='"
            + std::to_string(60 + 70 * k) + "' y='400'/></CountryText><CountryFishka name='#Symbol' nameSmall='#Stone'"
              " nameISpy='#Stone'><position x='" + std::to_string(40 + 70 * k) + "' y='420'/>";
        for (int j = 0; j < points; ++j) {
            xml += "<positionSmall x='" + std::to_string(40 + 70 * k) + "' y='" + std::to_string(220 + 15 * j) + "'/>";
        }
        for (int j = 0; j <= points; ++j) {
            xml += "<Texts Text='None'/>";
        }
        xml += "</CountryFishka><CountryNoActive Texture='#Mask'><Position x='" + std::to_string(70 * k)
            + "' y='300'/><PositionEffect x='" + std::to_string(70 * k) + "' y='300'/></CountryNoActive>";
    }
    xml += "</Country><Boats>";
    for (int i = 0; i < 2; ++i) {
        xml += "<Boat timeScale='1' amp='3' tex='#Still' speed='0' texMirror='#Still'><Position x='"
            + std::to_string(200 + 100 * i) + "' y='300'/><PositionMirror x='0' y='0'/></Boat>";
    }
    xml += "</Boats><Volna>";
    for (int i = 0; i < 3; ++i) {
        xml += "<Volna tex='#Still' timeScale='1' alpha='90' h='2' w='6'><Position x='" + std::to_string(100 + 80 * i)
            + "' y='300'/></Volna>";
    }
    return xml + "</Volna></Map></MenuEffect>";
}

// The first stage: a match-3 level of two rounds, a hidden-object level, a
// match-3 level of two rounds, eight artefacts in all.
bool PrepareMapBench()
{
    // The map and the main menu print in these fonts; the bench's font
    // stands in for each.
    static std::vector<std::unique_ptr<Font>> fonts;
    for (const char* name : { "MapCountryActive", "MapCountryNoActive", "CountryName", "TextInPanel17", "Journey",
             "Welcome", "WelcomeName", "Tutorial" }) {
        WriteBenchFont(name);
        fonts.push_back(std::make_unique<Font>(name, false, 1.0f));
        if (!g_renderDevice.AddFont(*fonts.back())) {
            return false;
        }
    }
    std::filesystem::create_directories("art");
    bool ok = WritePng("art/small.png", 50, 50) && WritePng("art/smallSubstr.png", 50, 50);
    std::ofstream artefacts("Artefact.xml");
    artefacts << "<Artefacts>";
    const char* const ids[] = { "A1", "A2", "H1", "H2", "H3", "H4", "A4", "A5" };
    for (const char* id : ids) {
        artefacts << "<Artefact idArtefact='" << id << "' path='art/' isPrepareLevel='false' cx='25' cy='25'>"
                  << "<element x='0' y='0' cx='20' cy='20'/></Artefact>";
    }
    artefacts << "</Artefacts>";
    artefacts.close();
    artefactCatalogue.Load();
    LevelStage stage;
    LevelInfo first;
    first.type = LevelTypeMatch3;
    first.levelIds = { "a", "b" };
    first.artefactIds = { "A1", "A2" };
    LevelInfo hidden;
    hidden.type = LevelTypeISpy;
    hidden.levelIds = { "h" };
    hidden.artefactIds = { "H1", "H2", "H3", "H4" };
    LevelInfo last = first;
    last.artefactIds = { "A4", "A5" };
    stage.levels = { first, hidden, last };
    gameInfo.stages.assign(7, stage);
    gameInfo.profiles.emplace("Bench", PlayerInfo("Bench"));
    gameInfo.activePlayerName = "Bench";
    gameInfo.ResetPlayerLookup();
    gameInfo.setStage(1);
    return ok;
}

// The map after the player's first round; hopping, it lets the flag hop
// from the first point to the second and back every two seconds, an
// artefact flying in each time.
void BenchMap(benchmark::State& state, bool hopping)
{
    // The altar screen's bench writes its own scene file and player.
    std::ofstream("MenuEffect.xml") << MapScene();
    RehearseAndMeasure(state, [&](auto run) {
        gameInfo.setCycle(1);
        gameInfo.setStage(1);
        tinyxml2::XMLDocument element;
        element.Parse(kMapLayerElement);
        Map map("Map", element.RootElement());
        if (!map.IsReady()) {
            state.SkipWithError("the map could not be built");
            return;
        }
        gameInfo.setLevel(1);
        gameInfo.setNumber(2);
        map.AcceptMessage(Message("SetFlag"));
        map.AcceptMessage(Message("InitLevel"));
        int frame = 0;
        long mapFrames = 0;
        long mapAllocations = 0;
        run("allocations_beside_effects", "frames_starting_effects", [&] {
            bool started = false;
            if (hopping && ++frame % (2 * kFramesPerSecond) == 0) {
                gameInfo.setNumber(gameInfo.getNumber() == 2 ? 1 : 2);
                gameInfo.setLevel(gameInfo.getNumber() == 1 ? 2 : 1);
                for (const char* step : { "SetMoveFlag", "SetFlag", "InitLevel", "MoveFlag" }) {
                    map.AcceptMessage(Message(step));
                }
                started = true;
            }
            const size_t effects = EffectStarts();
            const long before = benchalloc::Count();
            map.Update(kFrameTime);
            Core::effectObserver.Update(kFrameTime);
            long made = benchalloc::Count() - before;
            DrawBenchFrame([&] {
                const long drawStart = benchalloc::Count();
                map.Draw();
                made += benchalloc::Count() - drawStart;
            });
            started = started || EffectStarts() != effects;
            if (++mapFrames > kFramesPerSecond && !started) {
                mapAllocations += made;
            }
            return started;
        });
        // The map's own update and draw calls, without the device's end of frame.
        state.counters["map_allocations_beside_effects"] = static_cast<double>(mapAllocations);
    });
}

void BM_MapFrameAtRest(benchmark::State& state)
{
    BenchMap(state, false);
}

void BM_MapFrameHopping(benchmark::State& state)
{
    BenchMap(state, true);
}

BENCHMARK(BM_MapFrameAtRest)->Unit(benchmark::kMillisecond)->Iterations(MeasuredFrames());
// A short run sees the first hop, after two seconds, and the second after it.
BENCHMARK(BM_MapFrameHopping)->Unit(benchmark::kMillisecond)->Iterations(MeasuredFrames(3 * kFramesPerSecond));

// Fish frames, the school's fish, the caustic, a grass blade, a still
// picture and the altar scene's pictures as TGA files, a font for the paper, the bubbles' and glows' disc among the particle
// pictures, and the resource file that names them.
bool Prepare(OwnedDecodeBuffers& buffers)
{
    ImageLoader::SetDecodeBuffers(buffers.View());
    // The paper's texts are measured and printed in a font of their own.
    WriteBenchFont("bench");
    Font font("bench", false, 1.0f);
    if (font.GetTextureWidth() <= 0 || !g_renderDevice.AddFont(font)) {
        return false;
    }
    SetFontMetrics(&g_renderDevice.GetFontTable());
    std::filesystem::create_directories("Fish");
    std::filesystem::create_directories("textures/Particles");
    WriteSoftBenchDisc("textures/Particles/disc.tga");
    const auto solid = [](int, int, uint8_t* bgra) {
        bgra[0] = 200;
        bgra[1] = 180;
        bgra[2] = 120;
        bgra[3] = 255;
    };
    std::string resources = "<Resources><Textures2D>";
    const struct {
        const char* id;
        int width;
        int height;
    } pictures[] = { { "FramePiece", 8, 8 }, { "Fishka", 32, 16 }, { "BoxListCaustic", 128, 128 },
        { "Blade", 32, 128 }, { "Still", 64, 64 }, { "AltarPapper", 210, 480 }, { "MapTopPapper", 210, 30 },
        { "MapBottomPapper", 210, 30 }, { "MapPapperSmall", 200, 19 }, { "RollShadeTop", 200, 12 },
        { "AltarRollShadeBottom", 200, 12 }, { "Cloud", 256, 128 }, { "CloudStorm", 256, 128 },
        { "DeepWater", 128, 128 }, { "Stone", 64, 64 }, { "Symbol", 32, 32 }, { "AltarRay", 32, 256 },
        { "Mask", 128, 128 }, { "Energy2", 64, 32 }, { "Energy3", 64, 32 }, { "flash_ball", 32, 32 },
        { "Bubble", 16, 16 }, { "Town", 400, 140 }, { "FonSea", 800, 320 }, { "FonSky", 800, 205 },
        { "FonSea2", 800, 100 }, { "FonSeaBetween", 800, 700 }, { "FonSeaBetween2", 256, 256 },
        { "AltarFon", 800, 600 }, { "Altar", 800, 260 }, { "Skala", 131, 256 }, { "Skala2", 317, 256 },
        { "Cell", 56, 56 }, { "MenuSurface", 800, 600 }, { "AltarMenuLeft", 140, 600 },
        { "AltarMenuRight", 352, 600 }, { "AltarMenuTop", 534, 90 }, { "AltarMenuBottom", 752, 90 },
        { "CountryName0", 180, 40 }, { "AltarSimvol", 64, 64 }, { "AltarScroll", 210, 480 },
        { "MainMenuLeft", 130, 600 }, { "MainMenuRight", 354, 600 }, { "MainMenuTopPremium", 540, 28 },
        { "MainMenuBottom", 756, 50 }, { "UnderStart", 200, 60 }, { "UnderAltar", 200, 60 },
        { "LogoTextInMenu", 300, 120 }, { "DotJpg", 64, 64 }, { "ARROW", 128, 64 }, { "HintWindow", 64, 64 },
        { "Btn", 160, 50 } };
    for (const auto& picture : pictures) {
        WriteBenchTga(std::string(picture.id) + ".tga", picture.width, picture.height, solid);
        resources += std::string("<texture2D id='") + picture.id + "' path='" + picture.id + ".tga'/>";
    }
    resources += "</Textures2D><FrameAnimations>";
    for (int digit = 0; digit < 6; ++digit) {
        const std::string prefix = "fish" + std::to_string(digit) + "_";
        for (int frame = 0; frame < 4; ++frame) {
            WriteBenchTga("Fish/" + prefix + "0" + std::to_string(frame) + ".tga", 64, 32, solid);
        }
        resources += "<animation id='fish" + std::to_string(digit) + "' path='Fish/' prefix='" + prefix
            + "' format='tga' keys='4'/>";
    }
    std::ofstream("resources.xml") << resources << "</FrameAnimations></Resources>";
    Core::g_resourceManager.SetSoundSystem(nullptr);
    Core::g_resourceManager.LoadResource("resources.xml");
    Core::g_resourceManager.UploadResourceGroup("Common");
    tinyxml2::XMLDocument effects;
    effects.Parse(kEffects);
    particleManager.ReadEffects(effects.RootElement());
    return PrepareMapBench() && Core::g_resourceManager.GetTexture("#FramePiece") != nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    SeedRandom(1);
    return RunWidgetBench(argc, argv, "bench_menu_scene", Prepare, [] {
        SetFontMetrics(nullptr);
        artefactCatalogue.Clear();
        Core::g_resourceManager.DestroyAll();
        ImageLoader::SetDecodeBuffers(DecodeBuffers());
    });
}
