// The menu scenes' pieces at their busiest, updated and drawn every frame at
// 60 frames a second: a school of 120 fishes on a hand-made track (started
// again once it has rested), 20 swimming fishes in their four layers, ten
// background items of each of the seven kinds and three frame borders.
// BM_MenuSceneFrame reports "us_per_frame", the main thread's CPU time of a
// frame in microseconds, "us_beyond_empty", the same less that of an empty
// frame, and the heap allocations while updating and drawing after the
// first second: "allocations" in all and "allocations_beside_bubbles", those
// of frames in which no fish started the bubbles of a new path (goal: 0).
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "bench/render/bench_files.h"
#include "bench/render/counting_new.h"
#include "bench/render/offscreen_bench.h"
#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "effects/particle_manager.h"
#include "engine/core/math_utils.h"
#include "engine/render/image_loader.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "menu/frame_piece_border.h"
#include "menu/scene/background_items.h"
#include "menu/scene/fish_school.h"
#include "menu/scene/swimming_fish.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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

// The bubbles each fish blows, to tell a frame that started new ones.
void BubblesOf(MenuScene& scene, std::vector<const ParticleEffect*>& bubbles)
{
    bubbles.clear();
    for (Menu::SwimmingFish& fish : scene.fishes) {
        bubbles.push_back(fish.bubble.Get());
    }
    for (auto& item : scene.items) {
        if (const auto* fish = dynamic_cast<const Menu::BackgroundFish*>(item.get())) {
            bubbles.push_back(fish->bubble.Get());
        }
    }
}

bool StartedBubbles(const std::vector<const ParticleEffect*>& before, const std::vector<const ParticleEffect*>& after)
{
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (after[i] != nullptr && after[i] != before[i]) {
            return true;
        }
    }
    return false;
}

void BM_MenuSceneFrame(benchmark::State& state)
{
    MenuScene scene;
    if (!Build(scene)) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    constexpr int kEmptyFrames = 50;
    const double emptyStart = BenchThreadCpuSeconds();
    for (int i = 0; i < kEmptyFrames; ++i) {
        DrawBenchFrame([] {});
    }
    const double emptyFrame = (BenchThreadCpuSeconds() - emptyStart) / kEmptyFrames;

    std::vector<const ParticleEffect*> before;
    std::vector<const ParticleEffect*> after;
    before.reserve(64);
    after.reserve(64);
    long frames = 0;
    long allocations = 0;
    long besideBubbles = 0;
    long bubbleFrames = 0;
    const double start = BenchThreadCpuSeconds();
    for (auto _ : state) {
        BubblesOf(scene, before);
        const long count = benchalloc::Count();
        Update(scene);
        DrawBenchFrame([&] { Draw(scene); });
        const long made = benchalloc::Count() - count;
        BubblesOf(scene, after);
        if (++frames > kFramesPerSecond) {
            allocations += made;
            if (StartedBubbles(before, after)) {
                ++bubbleFrames;
            } else {
                besideBubbles += made;
            }
        }
    }
    const double perFrame = (BenchThreadCpuSeconds() - start) / static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = perFrame * 1e6;
    state.counters["us_beyond_empty"] = (perFrame - emptyFrame) * 1e6;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["allocations_beside_bubbles"] = static_cast<double>(besideBubbles);
    state.counters["frames_starting_bubbles"] = static_cast<double>(bubbleFrames);
}

BENCHMARK(BM_MenuSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);

// Fish frames, the school's fish, the caustic, a grass blade and a still
// picture as TGA files, the bubbles' and glows' disc among the particle
// pictures, and the resource file that names them.
bool Prepare(OwnedDecodeBuffers& buffers)
{
    ImageLoader::SetDecodeBuffers(buffers.View());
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
        { "Blade", 32, 128 }, { "Still", 64, 64 } };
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
    return Core::g_resourceManager.GetTexture("#FramePiece") != nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    SeedRandom(1);
    return RunWidgetBench(argc, argv, "bench_menu_scene", Prepare, [] {
        Core::g_resourceManager.DestroyAll();
        ImageLoader::SetDecodeBuffers(DecodeBuffers());
    });
}
