// The pointer moving over ten click regions of a generated scene, each a
// ring-shaped mask of 256 points a side with its outline, at an accuracy
// radius of 10 points: BM_RegionPointerMove reports "us_per_move", the main
// thread's CPU time of one move in microseconds (goal: under 0.5 ms), and
// "allocations_per_move" (goal: none). The pointer sweeps the screen in
// rows, so it enters, crosses and leaves regions and their overlaps, and
// passes over the clear middle of the rings, where a miss tests the whole
// square of the radius.
#include "bench/render/bench_files.h"
#include "bench/render/counting_new.h"
#include "bench/render/offscreen_bench.h"
#include "engine/core/math_utils.h"
#include "engine/render/image_loader.h"
#include "hidden/ispy_item_list.h"
#include "hidden/ispy_level_file.h"
#include "hidden/ispy_regions.h"
#include "hidden/item_settings.h"
#include "state/ispy_constants.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kRegions = 10;
constexpr int kSide = 256;

struct Scene {
    std::unique_ptr<ISpyLevelFile> level;
    std::unique_ptr<ISpyConstants> constants;
    ItemSettings settings;
    std::unique_ptr<ISpyItemList> items;
    std::unique_ptr<ISpyRegionList> regions;
};
std::unique_ptr<Scene> g_scene;

std::string LevelXml()
{
    std::string xml = "<level><Resources><texture2D id=\"ring\" path=\"ring.tga\"/></Resources><objects>";
    for (int i = 0; i < kRegions; ++i) {
        const std::string x = std::to_string(130 + (i % 5) * 135);
        const std::string y = std::to_string(170 + (i / 5) * 260);
        for (const char* type : { "mask", "outline" }) {
            xml += "<picture x=\"" + x + "\" y=\"" + y + "\" color=\"#ffffff\" angle=\""
                + std::to_string(i * 17)
                + "\" xZoom=\"1\" yZoom=\"1\" alpha=\"255\" textureId=\"ring\" enabled=\"true\" "
                  "visible=\"true\" "
                  "objectId=\"r"
                + std::to_string(i) + type + "\"><attributes regionId=\"r" + std::to_string(i) + "\" type=\""
                + type + "\"/></picture>";
        }
    }
    return xml + "</objects></level>";
}

void BM_RegionPointerMove(benchmark::State& state)
{
    Scene& scene = *g_scene;
    long allocations = 0;
    int hovered = 0;
    const double start = BenchThreadCpuSeconds();
    int i = 0;
    for (auto _ : state) {
        // Rows 7 points apart, 3 points a move.
        const Point p((i * 3) % 800, (i * 3 / 800 * 7) % 600);
        const long before = benchalloc::Count();
        hovered += scene.regions->MouseMove(p, false) ? 1 : 0;
        allocations += benchalloc::Count() - before;
        ++i;
    }
    const double moves = static_cast<double>(state.iterations());
    state.counters["us_per_move"] = (BenchThreadCpuSeconds() - start) / moves * 1e6;
    state.counters["allocations_per_move"] = static_cast<double>(allocations) / moves;
    state.counters["moves_over_a_region"] = hovered / moves;
}

BENCHMARK(BM_RegionPointerMove)->Iterations(benchcheck::Iterations(20000));

bool Prepare(OwnedDecodeBuffers& buffers)
{
    ImageLoader::SetDecodeBuffers(buffers.View());
    // A ring: opaque between a third and all of the half side.
    WriteBenchTga("ring.tga", kSide, kSide, [](int x, int y, uint8_t* bgra) {
        const float u = (x + 0.5f) / kSide * 2.0f - 1.0f;
        const float v = (y + 0.5f) / kSide * 2.0f - 1.0f;
        const float r = u * u + v * v;
        bgra[0] = bgra[1] = bgra[2] = 200;
        bgra[3] = r < 1.0f && r > 0.11f ? 255 : 0;
    });
    std::ofstream("level.xml") << LevelXml();
    g_scene = std::make_unique<Scene>();
    Scene& scene = *g_scene;
    scene.level = std::make_unique<ISpyLevelFile>("level.xml");
    tinyxml2::XMLDocument constants;
    constants.Parse("<Constants><AccuracyRadius value=\"10\"/><TooltipShowDelayRegion value=\"0.5\"/>"
                    "<IsAdditiveOutline value=\"true\"/></Constants>");
    scene.constants = std::make_unique<ISpyConstants>(constants.RootElement());
    scene.items
        = std::make_unique<ISpyItemList>(scene.level->GetPictures(), scene.settings, nullptr, nullptr);
    scene.regions = std::make_unique<ISpyRegionList>(
        scene.level->GetPictures(), scene.items.get(), scene.constants.get());
    const bool ready = static_cast<int>(scene.regions->GetRegions().size()) == kRegions;
    if (!ready) {
        std::fprintf(stderr, "bench_hidden_regions: the regions did not load\n");
    }
    return ready;
}

void Finish()
{
    g_scene.reset();
    ImageLoader::SetDecodeBuffers(DecodeBuffers());
}

} // namespace

int main(int argc, char** argv)
{
    SeedRandom(1);
    return RunWidgetBench(argc, argv, "bench_hidden_regions", Prepare, Finish);
}
