// A generated hidden-object scene of 100 pictures, 60 of them artefact
// pieces, each turned and zoomed, over masks of 128 to 256 points a side:
//  - BM_MissedClick: a click that finds nothing, at the point of the screen
//    where the most pieces come within the click's reach of 5 points
//    without one being hit, so that each of them tests its whole square
//    ("pieces_in_reach"; goal: under 1 ms);
//  - BM_PointerMove: the pointer moving over the draw list;
//  - BM_ItemUpdate: the items updated while ten found pieces fly to their
//    places with their flames;
//  - BM_OffscreenDraw: the scene and the flying pieces drawn on SDL's
//    offscreen driver.
// Each reports "us_per_call", the main thread's CPU time of one call in
// microseconds, and "allocations_per_call" (goal: none).
#include "bench/render/bench_files.h"
#include "bench/render/counting_new.h"
#include "bench/render/offscreen_bench.h"
#include "effects/effect_observer.h"
#include "effects/particle_manager.h"
#include "engine/core/math_utils.h"
#include "engine/render/image_loader.h"
#include "hidden/ispy_effect_groups.h"
#include "hidden/ispy_item.h"
#include "hidden/ispy_item_list.h"
#include "hidden/ispy_level_file.h"
#include "hidden/ispy_object.h"
#include "hidden/item_grid.h"
#include "hidden/item_settings.h"
#include "state/game_info.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int kTextures = 12;
constexpr int kPictures = 100;
constexpr int kPieces = 60;
constexpr int kFlights = 10;
constexpr float kFrameTime = 1.0f / 60.0f;

const char kSettings[] = R"(<ItemSettings type="artefact">
    <pulse><time value="0.5"/><addKey value="1"/><addKey value="1.4"/><addKey value="1"/></pulse>
    <fly><baseTime value="100000"/><speed value="600"/><rps value="1"/></fly>
    <hideTime value="0.5"/><train effectId="none"/>
</ItemSettings>)";

// The flame of a found piece, named after the player's stage.
std::string FlameName()
{
    return "ArtefactFlame" + std::to_string(gameInfo.getStage());
}

std::string EffectsXml()
{
    return "<Effects><Effect name='" + FlameName()
        + "'><ParticleSystem texture='spark.tga' additive='true' numOfParticles='24' lifeInitial='0.8' "
          "isVelocity='true'><Param name='size' initial='12'/><Param name='v' initial='30'/>"
          "<Param name='alpha' initial='200'/></ParticleSystem></Effect></Effects>";
}

// Places of the grid: each piece lands at the top left of the screen and
// turns about the middle of its picture.
class BenchGrid : public ItemGrid {
public:
    Point GetElementPosition(const std::string&, int element) const override
    {
        return Point(20 + 10 * element, 500);
    }
    Point GetElementCentre(const std::string&, int) const override { return Point(64, 64); }
    void AddElement(const std::string&, int) override {}
    void PlaceElement(const std::string&, int) override {}
};

struct Scene {
    std::unique_ptr<ISpyLevelFile> level;
    ItemSettings settings;
    std::unique_ptr<ISpyEffectGroups> groups;
    std::unique_ptr<ISpyItemList> items;
    ISpyDrawList drawList;
    BenchGrid grid;
    Point miss;
    int missReach = 0; // pieces within reach of the missed click
};
std::unique_ptr<Scene> g_scene;

// Texture k: an ellipse filling its square of 128 + 128 k / (kTextures - 1)
// points, with a ring cut out of it.
void WriteTextures()
{
    for (int k = 0; k < kTextures; ++k) {
        const int side = 128 + 128 * k / (kTextures - 1);
        WriteBenchTga("t" + std::to_string(k) + ".tga", side, side, [side](int x, int y, uint8_t* bgra) {
            const float u = (x + 0.5f) / side * 2.0f - 1.0f;
            const float v = (y + 0.5f) / side * 2.0f - 1.0f;
            const float r = u * u + v * v;
            bgra[0] = static_cast<uint8_t>(x);
            bgra[1] = static_cast<uint8_t>(y);
            bgra[2] = 160;
            bgra[3] = r < 1.0f && (r < 0.3f || r > 0.5f) ? 255 : 0;
        });
    }
}

std::string LevelXml()
{
    std::string xml = "<level><Resources>";
    for (int k = 0; k < kTextures; ++k) {
        xml += "<texture2D id=\"t" + std::to_string(k) + "\" path=\"t" + std::to_string(k) + ".tga\"/>";
    }
    xml += "</Resources><objects>";
    for (int i = 0; i < kPictures; ++i) {
        const bool piece = i >= kPictures - kPieces;
        const float zoom = 0.7f + RandomFloat(0.6f);
        xml += "<picture x=\"" + std::to_string(60 + RandomInt(680)) + "\" y=\"" + std::to_string(60 + RandomInt(480))
            + "\" color=\"#ffffff\" angle=\"" + std::to_string(RandomFloat(360.0f)) + "\" xZoom=\""
            + std::to_string(zoom) + "\" yZoom=\"" + std::to_string(zoom * (0.8f + RandomFloat(0.4f)))
            + "\" alpha=\"255\" textureId=\"t" + std::to_string(i % kTextures)
            + "\" enabled=\"true\" visible=\"true\" objectId=\"p" + std::to_string(i) + "\">";
        if (piece) {
            xml += "<attributes idArtefact=\"A" + std::to_string(i % 4) + "\" nElement=\"" + std::to_string(i / 4)
                + "\"/>";
        }
        xml += "</picture>";
    }
    return xml + "</objects></level>";
}

// The point of a coarse grid over the screen where the most pieces could be
// hit within 5 points but none is.
void FindWorstMiss(Scene& scene)
{
    Point worst(400, 300);
    int most = -1;
    for (int y = 10; y < 600; y += 7) {
        for (int x = 10; x < 800; x += 7) {
            const Point p(x, y);
            int near = 0;
            bool hit = false;
            for (const auto& entry : scene.items->GetItems()) {
                const ISpyItem& item = *entry.second;
                if (item.IsElement() && item.GetPicture().MayHitNear(p, 5)) {
                    ++near;
                    for (int i = -5; i <= 5 && !hit; ++i) {
                        for (int j = -5; j <= 5 && !hit; ++j) {
                            hit = item.GetPicture().HitTest(Point(x + i, y + j));
                        }
                    }
                }
            }
            if (!hit && near > most) {
                most = near;
                worst = p;
            }
        }
    }
    scene.miss = worst;
    scene.missReach = most;
}

// Measures `call` over the benchmark's iterations: CPU microseconds and
// heap allocations per call.
void Measure(benchmark::State& state, const std::function<void(int)>& call)
{
    long allocations = 0;
    const double start = BenchThreadCpuSeconds();
    int i = 0;
    for (auto _ : state) {
        const long before = benchalloc::Count();
        call(i++);
        allocations += benchalloc::Count() - before;
    }
    const double calls = static_cast<double>(state.iterations());
    state.counters["us_per_call"] = (BenchThreadCpuSeconds() - start) / calls * 1e6;
    state.counters["allocations_per_call"] = static_cast<double>(allocations) / calls;
}

void BM_MissedClick(benchmark::State& state)
{
    Scene& scene = *g_scene;
    bool found = false;
    Measure(state, [&](int) { found = scene.drawList.HitTest(scene.miss) || found; });
    if (found) {
        state.SkipWithError("the missed click found a piece");
    }
    state.counters["pieces_in_reach"] = scene.missReach;
}

BENCHMARK(BM_MissedClick)->Iterations(benchcheck::Iterations(2000));

void BM_PointerMove(benchmark::State& state)
{
    Scene& scene = *g_scene;
    Measure(state, [&](int i) { scene.drawList.MouseMove(Point(i % 800, (i * 7) % 600)); });
}

BENCHMARK(BM_PointerMove)->Iterations(benchcheck::Iterations(20000));

void BM_ItemUpdate(benchmark::State& state)
{
    Scene& scene = *g_scene;
    Measure(state, [&](int) {
        scene.items->Update(kFrameTime);
        Core::effectObserver.Update(kFrameTime);
        Core::effectObserver.Update(kFrameTime);
    });
}

BENCHMARK(BM_ItemUpdate)->Iterations(benchcheck::Iterations(6000));

void BM_OffscreenDraw(benchmark::State& state)
{
    Scene& scene = *g_scene;
    const auto frame = [&scene] {
        DrawBenchFrame([&scene] {
            scene.drawList.DrawAll(false);
            scene.groups->Find("FindItem")->DrawAll();
            scene.items->DrawFlying();
        });
    };
    // The first frames make what drawing each picture needs once.
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    Measure(state, [&](int) { frame(); });
}

BENCHMARK(BM_OffscreenDraw)->Iterations(benchcheck::Iterations(600));

bool Prepare(OwnedDecodeBuffers& buffers)
{
    ImageLoader::SetDecodeBuffers(buffers.View());
    WriteTextures();
    std::ofstream("level.xml") << LevelXml();
    std::filesystem::create_directories("textures/Particles");
    WriteSoftBenchDisc("textures/Particles/spark.tga");
    std::ofstream("effects.xml") << EffectsXml();
    particleManager.LoadEffects("effects.xml");

    g_scene = std::make_unique<Scene>();
    Scene& scene = *g_scene;
    scene.level = std::make_unique<ISpyLevelFile>("level.xml");
    tinyxml2::XMLDocument settings;
    settings.Parse(kSettings);
    scene.settings = ItemSettings::Read(settings.RootElement(), "ISpyFieldControl");
    scene.groups = std::make_unique<ISpyEffectGroups>();
    scene.groups->Add("FindItem");
    scene.items = std::make_unique<ISpyItemList>(scene.level->GetPictures(), scene.settings, scene.groups.get(), nullptr);
    scene.items->AttachToGrid(&scene.grid);
    scene.items->SetEffectGroups(scene.groups.get());
    for (int i = 0; i < scene.level->GetPictures().GetCount(); ++i) {
        scene.drawList.PushBack(scene.items->GetItem("p" + std::to_string(i)));
    }
    FindWorstMiss(scene);
    // Ten pieces found and flying for the rest of the run.
    for (int i = 0; i < kFlights; ++i) {
        scene.items->TryFindAny();
    }
    const bool ready = scene.level->GetPictures().GetCount() == kPictures && scene.drawList.GetCount() == kPictures
        && !particleManager.FindEffect(FlameName()).emitters.empty();
    if (!ready) {
        std::fprintf(stderr, "bench_hidden_scene: the scene or the flame did not load\n");
    }
    return ready;
}

void Finish()
{
    if (g_scene) {
        g_scene->groups->KillAll();
    }
    Core::effectObserver.Update(0.0f);
    g_scene.reset();
    ImageLoader::SetDecodeBuffers(DecodeBuffers());
}

} // namespace

int main(int argc, char** argv)
{
    SeedRandom(1);
    return RunWidgetBench(argc, argv, "bench_hidden_scene", Prepare, Finish);
}
