// The sun at its busiest: the active sun's 18 rays and a killer sun of 20
// rays updated and drawn every frame at 60 frames a second (each starts
// again when it has ended, so that the load stays the same).
// BM_SunEffectsFrame reports "cpu_ms_per_frame", the main thread's CPU time
// of a frame, and "cpu_ms_beyond_empty", the same less that of an empty
// frame (goal: at most 1 ms). BM_RibbonBand reports the heap allocations of
// a 50-segment ribbon's band update (goal: none).
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "bench/effects/effect_bench_pictures.h"
#include "bench/render/bench_files.h"
#include "bench/render/counting_new.h"
#include "bench/render/offscreen_bench.h"
#include "effects/spline_ribbon.h"
#include "effects/sun_effects.h"
#include "engine/core/math_utils.h"
#include "engine/render/image_loader.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kKillerRays = 20;

// A field that keeps the values the killer sun changes and nothing else.
class BenchSunField : public SunEffectsLinks {
public:
    void AddSunPulse(float) override {}
    void CountLevelStat(const std::string&) override {}
    void SetKillerSunRunning(bool) override {}
    void SetSunFull(bool) override {}
    void SetBusy(bool) override {}
    Point GetFieldOrigin() const override { return Point(180, 100); }
    ApproachValue& SunEnergy() override { return energy; }
    int GetSunSectorValue(int index) const override { return sectors[index % 7]; }
    void SetSunSectorValue(int index, int value) override { sectors[index % 7] = value; }
    int GetSunSectorCount() const override { return 7; }
    void DestroyCell(int, int) override {}
    void FallAndRefill() override {}
    void StartFieldEffect(const std::string&, float, float) override {}
    void PlaySunSample(const std::string&, float) override {}

    ApproachValue energy { 1.0f, 1.0f, 0.0f };
    int sectors[7] = { 255, 255, 255, 255, 255, 255, 255 };
};

std::vector<Point> KillerTargets()
{
    std::vector<Point> targets;
    for (int k = 0; k < kKillerRays; ++k) {
        targets.emplace_back(k % 11, k / 11 * 5 + k % 3);
    }
    return targets;
}

void BM_SunEffectsFrame(benchmark::State& state)
{
    BenchSunField field;
    auto active = std::make_unique<ActiveSun>();
    auto killer = std::make_unique<KillerSun>(KillerTargets(), &field);
    const auto frame = [&] {
        active->Update(kFrameTime);
        killer->Update(kFrameTime);
        DrawBenchFrame([&] {
            active->Draw();
            killer->Draw();
        });
        if (active->IsFinished()) {
            active = std::make_unique<ActiveSun>();
        }
        if (killer->IsFinished()) {
            killer->OnFinish();
            killer = std::make_unique<KillerSun>(KillerTargets(), &field);
        }
    };

    MeasureBenchFrames(state, frame);
}

BENCHMARK(BM_SunEffectsFrame)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(600));

void BM_RibbonBand(benchmark::State& state)
{
    SplineRibbon ribbon;
    ribbon.AddPoint(500.0f, 40.0f, 5.0f);
    ribbon.AddPoint(420.0f, 160.0f, 25.0f);
    ribbon.AddPoint(300.0f, 300.0f, 5.0f);
    ribbon.Build(50);
    float progress = 0.0f;
    long allocations = 0;
    long updates = 0;
    for (auto _ : state) {
        const long before = benchalloc::Count();
        ribbon.SetProgress(progress, Color(255, 107, 67));
        allocations += benchalloc::Count() - before;
        ++updates;
        progress = progress >= 1.0f ? 0.0f : progress + 0.01f;
        benchmark::DoNotOptimize(ribbon.strip.GetVertices().data());
    }
    state.counters["allocations_per_update"] = updates > 0 ? static_cast<double>(allocations) / updates : 0.0;
}

BENCHMARK(BM_RibbonBand)->Unit(benchmark::kNanosecond);

bool Prepare(OwnedDecodeBuffers& buffers)
{
    ImageLoader::SetDecodeBuffers(buffers.View());
    return LoadSoftBenchPictures("bench_sun_effects", { "Energy", "Energy2", "Energy3", "flash_ball" });
}

} // namespace

int main(int argc, char** argv)
{
    SeedRandom(1);
    return RunWidgetBench(argc, argv, "bench_sun_effects", Prepare, [] {
        Core::g_resourceManager.DestroyAll();
        ImageLoader::SetDecodeBuffers(DecodeBuffers());
    });
}
