// The match-3 screen of the sample level "Level_1_1" at 60 frames a second:
// the field updated (chips, time bar with its bubbles and splashes, sun),
// the program's particle effects advanced as the controller kernel does, a
// dozen chip bursts kept running in the field's lower effect list, and the
// whole screen drawn. The level and its frame are built before the timing.
//
// BM_Match3Frame reports "cpu_ms_per_frame", the main thread's CPU time of a
// frame (goal: at most 8 ms, half a 60 Hz frame), "cpu_ms_beyond_empty", the
// same less that of an empty frame, and "wall_ms_per_frame", the wall time of
// a frame, which holds the software rasteriser's share as well; then what the
// frames showed (the last one's draw calls and bubbles, the most particle
// effects running at once).
//
// Runs on the built sample data, headless on SDL's offscreen driver unless
// SDL_VIDEODRIVER says otherwise.
#include "artefacts/artefact_catalogue.h"
#include "bench/render/offscreen_bench.h"
#include "effects/chip_destroyers.h"
#include "effects/effect_observer.h"
#include "effects/game_effect.h"
#include "effects/particle_manager.h"
#include "engine/core/math_utils.h"
#include "engine/render/image_loader.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"
#include "gui/layer_services.h"
#include "gui/timed_action_queue.h"
#include "match3/match3_field.h"
#include "state/game_info.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kBursts = 12;

std::unique_ptr<Match3> g_field;

// The field's broken chips keep a dozen bursts of pieces running.
void KeepBursts(const Match3& field)
{
    int running = 0;
    for (const auto& effect : LowerEffectList) {
        running += dynamic_cast<const SquareDestroyerD*>(effect.get()) != nullptr ? 1 : 0;
    }
    for (int i = running; i < kBursts; ++i) {
        const int column = RandomInt(field.fieldWidth > 0 ? field.fieldWidth : 1);
        const int row = RandomInt(field.fieldHeight > 0 ? field.fieldHeight : 1);
        LowerEffectList.push_back(
            std::make_unique<SquareDestroyerD>(i % 5, column * kCellSize + 20, row * kCellSize + 20, "", 0.0f));
    }
}

void BM_Match3Frame(benchmark::State& state)
{
    Match3& field = *g_field;
    double wallSeconds = 0.0;
    size_t mostEffects = 0;
    const auto frame = [&] {
        const auto start = std::chrono::steady_clock::now();
        field.Update(kFrameTime);
        // The kernel makes two passes over its controllers every frame.
        Core::effectObserver.Update(kFrameTime);
        Core::effectObserver.Update(kFrameTime);
        delayedActions.Update(kFrameTime);
        DrawBenchFrame([&] { field.Draw(); });
        KeepBursts(field);
        mostEffects = std::max(mostEffects, Core::effectObserver.GetEntries().size());
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    MeasureBenchFrames(state, frame);
    state.counters["wall_ms_per_frame"] = wallSeconds * 1e3 / static_cast<double>(state.iterations());
    // What the frames showed: the last one's draw calls and bubbles, and the
    // most particle effects running at once.
    state.counters["draw_calls"] = g_renderDevice.GetDrawCallsOfLastFrame();
    state.counters["bubbles"] = static_cast<double>(field.timeBar.bubbles.size());
    state.counters["most_particle_effects"] = static_cast<double>(mostEffects);
}

BENCHMARK(BM_Match3Frame)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(600));

bool Prepare(OwnedDecodeBuffers& buffers)
{
    std::error_code failed;
    std::filesystem::current_path(AQN_DATA_DIR, failed);
    if (failed) {
        std::fprintf(stderr, "bench_match3_frame: no sample data in %s\n", AQN_DATA_DIR);
        return false;
    }
    ImageLoader::SetDecodeBuffers(buffers.View());
    GUI::SetLayerTextureLookup([](const std::string& id) { return Core::g_resourceManager.GetTexture(id); });
    Core::g_resourceManager.LoadResource("Common.xml");
    Core::g_resourceManager.LoadResource("Screens.xml");
    // Pictures of other groups are uploaded when first drawn, in the
    // warm-up frame below.
    Core::g_resourceManager.GetObjects().SetUploadOnFirstDraw(true);
    Core::g_resourceManager.UploadResourceGroup("Common");
    Core::g_resourceManager.UploadResourceGroup("Match3");
    particleManager.LoadParticles("Particles.xml");
    particleManager.LoadEffects("Particles.xml");
    particleManager.LoadEffects("Effects.xml");
    artefactCatalogue.Load();

    gameInfo.profiles.emplace("Bench", PlayerInfo("Bench"));
    gameInfo.activePlayerName = "Bench";
    gameInfo.ResetPlayerLookup();
    gameInfo.HintsEnabled() = false;
    Match3FieldEffects::samplePlayer = nullptr;
    g_field = std::make_unique<Match3>("GameField", nullptr);
    g_field->LoadMainLevel("Level_1_1");
    if (!g_field->levelLoaded) {
        std::fprintf(stderr, "bench_match3_frame: the sample level did not load\n");
        return false;
    }
    // Playing from the first frame: the panels in place, the field shown.
    g_field->busy = false;
    g_field->paused = false;
    g_field->fieldChanged = true;
    g_field->fadeTimer = 0.0f;
    g_field->slideProgress = 0.0f;
    g_field->slideOffset = 0.0f;
    g_field->frameAlpha = 1.0f;
    // A level near its end: the bar low enough for its bubbles to reach the
    // surface and splash. The timer stands until the first move.
    g_field->levelTimer.Reset(g_field->timeToLevel * 0.08f);
    KeepBursts(*g_field);
    DrawBenchFrame([] { g_field->Draw(); });
    return true;
}

void Finish()
{
    g_field->ReleaseResources();
    g_field.reset();
    ClearFieldEffects();
    delayedActions.Clear();
    SquareDestroyerD::ForgetStripTextures();
    artefactCatalogue.Clear();
    GUI::SetLayerTextureLookup(nullptr);
    Core::g_resourceManager.DestroyAll();
    ImageLoader::SetDecodeBuffers(DecodeBuffers());
}

} // namespace

int main(int argc, char** argv)
{
    SeedRandom(1);
    OwnedDecodeBuffers buffers(1 << 22);
    return RunOnOffscreenDevice(argc, argv, "bench_match3_frame", [&buffers] { return Prepare(buffers); }, Finish);
}
