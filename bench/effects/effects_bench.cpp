// N particle effects of three emitters of 300 particles each (N = 10, 30,
// 100), read from an effects file through the particle manager:
//  - BM_Update: every effect updated twice per frame, as the effect observer
//    does, in the four kinds of motion (parameter or velocity mode, with or
//    without splines); "per_particle_update" is the main thread's CPU time
//    per live particle and update (goal: at most 0.2 us);
//  - BM_Draw: every effect drawn once per frame; "per_drawn_particle" is the
//    CPU time per particle for filling, uploading and drawing (goal: at most
//    1 us), with the uploads and draw calls per emitter (goal: one each);
//  - both count the heap allocations while they run (goal: none);
//  - BM_StartEffect: copying one effect and resetting it, the cost of
//    starting it;
//  - BM_Observer: 100 effects of one emitter of 20 particles run by the
//    effect observer as the kernel runs it, two updates a frame; with the
//    effects paused, what remains is the observer's own walk and removal
//    ("per_entry", goal: at most 0.1 us per entry and update);
//  - BM_GameEffectLists: 200 trivial game effects in the match-3 field's two
//    lists, walked once per update ("per_game_effect", goal: at most
//    0.05 us);
//  - both count the heap allocations of updates that create and remove
//    nothing (goal: none).
//
// The test suite's short run (AQN_BENCH_SHORT=1) runs N = 100 only, with
// its copies of one warmed effect.
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "bench/render/counting_new.h"
#include "bench/bench_short.h"
#include "bench/render/bench_files.h"
#include "bench/render/counting_gfx_device.h"
#include "bench/render/offscreen_bench.h"
#include "effects/effect_observer.h"
#include "effects/game_effect.h"
#include "effects/particle_manager.h"
#include "engine/core/math_utils.h"
#include "engine/render/image_loader.h"
#include "engine/render/image_record.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
// Frames run after the timed ones with the heap allocations counted; the
// benchmark's own bookkeeping allocates around the timed loop.
constexpr int kCountedFrames = 20;

GfxCallCounts g_calls;

// The kinds of motion, by the benchmark's second argument.
const char* const kEffectNames[] = { "Parameters", "ParameterSplines", "Velocity", "VelocitySplines" };

// Three emitters of 300 particles: a point, a line and an animated ellipse,
// additive and normal; the lives are short enough for particles to be born
// again all the time. `motion` holds the Params of the kind.
std::string BenchEffect(const std::string& name, const std::string& mode, const std::string& motion)
{
    const std::string common = "numOfParticles='300' lifeInitial='1.5' lifeVariation='0.5' " + mode;
    const std::string looks = "<Param name='size' initial='8' variation='3'/>"
                              "<Param name='angle' initial='0' variation='180' d='90'/>"
                              "<Param name='red' initial='255'/><Param name='green' initial='200' d='-100'/>"
                              "<Param name='blue' initial='120' variation='60'/>";
    return "<Effect name='" + name + "'>"
        + "<ParticleSystem texture='spark.tga' emitterType='point' emitterAngle='90' emitterRange='60' " + common
        + ">" + looks + motion + "</ParticleSystem>"
        + "<ParticleSystem texture='spark.tga' additive='false' emitterType='line' lineLength='200' "
          "emitterOrientation='20' "
        + common + ">" + looks + motion + "</ParticleSystem>"
        + "<ParticleSystem texture='grid.tga' isAnimation='true' frameWidth='32' frameHeight='32' "
          "emitterType='ellipse' ellipseRHor='60' ellipseRVert='30' ellipseThickness='10' emitterRange='360' "
        + common + ">" + looks + motion + "<Param name='fps' initial='8' variation='4'/></ParticleSystem>"
        + "</Effect>";
}

std::string BenchEffectsFile()
{
    const std::string fade = "<Param name='alpha' initial='255' d='-150'/>";
    const std::string fadeSpline =
        "<Param name='alpha'><spline><key initial='0'/><key initial='255'/><key initial='0'/></spline></Param>";
    return "<Effects>"
        + BenchEffect(kEffectNames[0], "", "<Param name='x' variation='20' d='0' dVariation='60'/>"
                                           "<Param name='y' d='80' dVariation='30' d2='-40'/>" + fade)
        + BenchEffect(kEffectNames[1], "",
            "<Param name='x'><spline><key initial='0'/><key initial='40' variation='20'/>"
            "<key initial='-30' variation='10' offset='true'/></spline></Param>"
            "<Param name='y'><spline><key time='0' initial='0'/><key time='0.3' initial='60'/>"
            "<key time='1' initial='150' variation='30'/></spline></Param>" + fadeSpline)
        + BenchEffect(kEffectNames[2], "isVelocity='true' orientParticles='true'",
            "<Param name='v' initial='90' variation='30' d='-20'/><Param name='spin' d='45' dVariation='30'/>"
            + fade)
        + BenchEffect(kEffectNames[3], "isVelocity='true'",
            "<Param name='v'><spline><key initial='150'/><key initial='20' variation='10'/></spline></Param>"
            "<Param name='spin' d='30'/><Param name='size'><spline><key initial='2'/><key initial='12'/>"
            "<key initial='4'/></spline></Param>" + fadeSpline)
        + "<Effect name='Observed'><ParticleSystem texture='spark.tga' numOfParticles='20' lifeInitial='1' "
          "lifeVariation='0.3' emitterRange='360' isVelocity='true'>"
          "<Param name='v' initial='40'/><Param name='size' initial='4'/>"
          "<Param name='red' initial='255'/><Param name='green' initial='255'/><Param name='blue' initial='255'/>"
          "<Param name='alpha' initial='200' d='-150'/></ParticleSystem></Effect>"
        + "</Effects>";
}

// N running copies spread over the screen, run until every particle lives.
// A short run warms the first one only and copies it running: the checks
// need every particle alive, not each copy's own first second; the copies'
// new particles leave from their own places.
std::vector<ParticleEffect> StartEffects(const std::string& name, int count)
{
    const ParticleEffect& prototype = particleManager.FindEffect(name);
    const auto place = [](ParticleEffect& effect, int i) {
        effect.posX = static_cast<float>(80 + (i * 97) % 640);
        effect.posY = static_cast<float>(80 + (i * 61) % 440);
    };
    const int warmed = benchcheck::Short() ? 1 : count;
    std::vector<ParticleEffect> effects(static_cast<size_t>(warmed), prototype);
    effects.reserve(static_cast<size_t>(count));
    for (int i = 0; i < warmed; ++i) {
        ParticleEffect& effect = effects[static_cast<size_t>(i)];
        place(effect, i);
        effect.Reset();
        for (int frame = 0; frame < 60; ++frame) {
            effect.Update(kFrameTime);
        }
    }
    for (int i = warmed; i < count; ++i) {
        // Within the reserved room: the first one stays where it is.
        effects.push_back(effects.front());
        place(effects.back(), i);
    }
    return effects;
}

// The goal of every benchmark here: frames that start and end nothing
// allocate nothing.
void FailIfAllocated(benchmark::State& state, double allocations)
{
    if (allocations > 0.0) {
        state.SkipWithError("a steady frame allocated on the heap");
    }
}

// Runs the timed frames, then counts the heap allocations of a few more;
// the allocations per frame.
template <typename Frame>
double RunFramesCountingAllocations(benchmark::State& state, const Frame& frame)
{
    for (auto _ : state) {
        frame();
    }
    const long before = benchalloc::Count();
    for (int i = 0; i < kCountedFrames; ++i) {
        frame();
    }
    return static_cast<double>(benchalloc::Count() - before) / kCountedFrames;
}

long LiveParticles(const std::vector<ParticleEffect>& effects)
{
    long live = 0;
    for (const ParticleEffect& effect : effects) {
        for (const ParticleEmitter& emitter : effect.emitters) {
            for (const Particle& particle : emitter.particles) {
                live += particle.age >= 0.0f && particle.alive;
            }
        }
    }
    return live;
}

void BM_Update(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string name = kEffectNames[state.range(1)];
    std::vector<ParticleEffect> effects = StartEffects(name, count);
    const long live = LiveParticles(effects);
    // The observer runs on both passes of the controller kernel.
    const auto frame = [&effects] {
        for (int pass = 0; pass < 2; ++pass) {
            for (ParticleEffect& effect : effects) {
                effect.Update(kFrameTime);
            }
        }
    };
    const double allocations = RunFramesCountingAllocations(state, frame);
    state.SetLabel(name);
    state.counters["live_particles"] = static_cast<double>(live);
    state.counters["per_particle_update"] =
        benchmark::Counter(static_cast<double>(live) * 2.0, benchmark::Counter::kIsIterationInvariantRate
                                                                | benchmark::Counter::kInvert);
    state.counters["allocations_per_frame"] = allocations;
    FailIfAllocated(state, allocations);
}

void BM_Draw(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<ParticleEffect> effects = StartEffects(kEffectNames[2], count);
    const long drawn = LiveParticles(effects);
    std::vector<uint8_t> pixel;
    const auto frame = [&effects, &pixel] {
        g_renderDevice.BeginFrame();
        g_renderDevice.SetAlphaBlend(true);
        g_renderDevice.SetBlendMode(0);
        g_renderDevice.PushOrtho();
        for (ParticleEffect& effect : effects) {
            effect.Draw();
        }
        g_renderDevice.PopOrtho();
        // Reading a pixel waits until the frame is drawn.
        g_renderDevice.GetGfx()->ReadBackBuffer(0, 0, 1, 1, pixel);
        g_renderDevice.EndFrame();
    };
    const GfxCallCounts callsBefore = g_calls;
    for (auto _ : state) {
        frame();
    }
    const GfxCallCounts callsAfter = g_calls;
    const long before = benchalloc::Count();
    for (int i = 0; i < kCountedFrames; ++i) {
        frame();
    }
    const long allocations = benchalloc::Count() - before;
    const double emitterDraws = static_cast<double>(state.iterations()) * count * 3;
    state.counters["drawn_particles"] = static_cast<double>(drawn);
    state.counters["per_drawn_particle"] = benchmark::Counter(static_cast<double>(drawn),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["uploads_per_emitter"] =
        static_cast<double>(callsAfter.uploads - callsBefore.uploads) / emitterDraws;
    state.counters["draws_per_emitter"] =
        static_cast<double>(callsAfter.bufferDraws - callsBefore.bufferDraws) / emitterDraws;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / kCountedFrames;
    FailIfAllocated(state, static_cast<double>(allocations));
}

void BM_StartEffect(benchmark::State& state)
{
    const ParticleEffect& prototype = particleManager.FindEffect(kEffectNames[state.range(0)]);
    for (auto _ : state) {
        ParticleEffect effect = prototype;
        effect.Reset();
        benchmark::DoNotOptimize(effect.emitters.data());
    }
    state.SetLabel(kEffectNames[state.range(0)]);
}

// Argument: 1 with the effects paused, so that only the observer's own
// work is timed.
void BM_Observer(benchmark::State& state)
{
    constexpr int kEntries = 100;
    const bool paused = state.range(0) != 0;
    Core::EffectObserver observer(particleManager);
    ParticleEffectGroup group(observer);
    for (int i = 0; i < kEntries; ++i) {
        if (ParticleEffect* effect = group.StartEffect("Observed").Get()) {
            effect->posX = static_cast<float>(100 + (i * 37) % 600);
            effect->posY = static_cast<float>(100 + (i * 53) % 400);
            effect->Reset();
        }
    }
    for (int frame = 0; frame < 60; ++frame) {
        observer.Update(kFrameTime);
        observer.Update(kFrameTime);
    }
    if (paused) {
        group.PauseAll();
    }
    // The kernel's two passes.
    const auto frame = [&observer] {
        observer.Update(kFrameTime);
        observer.Update(kFrameTime);
    };
    const double allocations = RunFramesCountingAllocations(state, frame);
    if (observer.GetEntries().size() != static_cast<size_t>(kEntries)) {
        state.SkipWithError("an observed effect ended");
    }
    state.SetLabel(paused ? "observer's own work" : "with the effects' update");
    state.counters["per_entry"] = benchmark::Counter(
        2.0 * kEntries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_frame"] = allocations;
    FailIfAllocated(state, allocations);
}

// Does almost nothing, so that the walk is what is timed.
class TrivialGameEffect : public GameEffect {
public:
    TrivialGameEffect() : GameEffect("Trivial", 1.0f) {}
    void Update(float dt) override { progress += rate * dt * 1e-6f; }
    bool IsFinished() override { return progress >= 1.0f; }
    void Draw() override {}
};

void BM_GameEffectLists(benchmark::State& state)
{
    constexpr int kEffects = 200;
    for (int i = 0; i < kEffects; ++i) {
        (i % 2 == 0 ? LowerEffectList : GameEffectList).push_back(std::make_unique<TrivialGameEffect>());
    }
    const double allocations = RunFramesCountingAllocations(state, [] { UpdateFieldEffects(kFrameTime); });
    ClearFieldEffects();
    state.counters["per_game_effect"] = benchmark::Counter(
        kEffects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_update"] = allocations;
    FailIfAllocated(state, allocations);
}

// The numbers of effects. A short run keeps the largest, where a high-water
// mark of the heap or of a buffer would show: the number changes nothing
// else of a frame, each emitter being drawn on its own.
std::vector<int64_t> EffectCounts()
{
    return benchcheck::Short() ? std::vector<int64_t> { 100 } : std::vector<int64_t> { 10, 30, 100 };
}

BENCHMARK(BM_Update)
    ->ArgsProduct({ EffectCounts(), { 0, 1, 2, 3 } })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw)->ArgsProduct({ EffectCounts() })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartEffect)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Observer)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameEffectLists)->Unit(benchmark::kMicrosecond);

// A soft round spark and a 2 x 2 grid of frames, both 64 x 64.
void WriteBenchPictures()
{
    std::filesystem::create_directories("textures/Particles");
    WriteBenchTga("textures/Particles/spark.tga", 64, 64, [](int x, int y, uint8_t* bgra) {
        const float dx = (static_cast<float>(x) - 31.5f) / 32.0f;
        const float dy = (static_cast<float>(y) - 31.5f) / 32.0f;
        const float falloff = 1.0f - std::sqrt(dx * dx + dy * dy);
        bgra[0] = bgra[1] = bgra[2] = 255;
        bgra[3] = falloff > 0.0f ? static_cast<uint8_t>(falloff * 255.0f) : 0;
    });
    WriteBenchTga("textures/Particles/grid.tga", 64, 64, [](int x, int y, uint8_t* bgra) {
        bgra[0] = static_cast<uint8_t>((y / 32) * 120 + 60);
        bgra[1] = static_cast<uint8_t>((x / 32) * 120 + 60);
        bgra[2] = 255;
        bgra[3] = (x % 32 > 4 && y % 32 > 4) ? 255 : 0;
    });
}

} // namespace

// The pictures and the effects file are written into a folder of their own,
// which is the working folder while the benchmarks run.
int main(int argc, char** argv)
{
    return RunInScratchFolder("bench_effects", [&] {
        WriteBenchPictures();
        std::ofstream("effects.xml") << BenchEffectsFile();
        SeedRandom(1);
        return RunOnOffscreenDevice(
            argc, argv, "bench_effects",
            [] {
                OwnedDecodeBuffers buffers(1 << 20);
                ImageLoader::SetDecodeBuffers(buffers.View());
                particleManager.LoadEffects("effects.xml");
                ImageLoader::SetDecodeBuffers(DecodeBuffers());
                for (const char* name : kEffectNames) {
                    const ParticleEffect& effect = particleManager.FindEffect(name);
                    if (effect.emitters.size() != 3 || effect.emitters[2].texture == nullptr
                        || !effect.emitters[2].texture->IsUploaded()) {
                        std::fprintf(stderr, "bench_effects: the effect %s did not load\n", name);
                        return false;
                    }
                }
                return true;
            },
            {},
            [](std::unique_ptr<Platform::GfxDevice> device) -> std::unique_ptr<Platform::GfxDevice> {
                return std::make_unique<CountingGfxDevice>(std::move(device), g_calls);
            });
    });
}
