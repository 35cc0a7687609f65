// The match-3 field's effects at a busy moment: a cascade of 30 broken chips
// (240 pieces) and a lightning of 10 bolts, updated and drawn every frame at
// 60 frames a second (each starts again when it has run out, so that the
// load stays the same). BM_FieldEffectsFrame reports "cpu_ms_per_frame", the
// main thread's CPU time of a frame, and "cpu_ms_beyond_empty", the same less
// that of an empty frame (goal, with the flying rewards that come later: at
// most 1.5 ms).
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "bench/effects/effect_bench_pictures.h"
#include "bench/render/bench_files.h"
#include "bench/render/offscreen_bench.h"
#include "effects/chip_destroyers.h"
#include "effects/field_effects.h"
#include "engine/core/math_utils.h"
#include "engine/render/image_loader.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"
#include "gui/message.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kBursts = 30;
constexpr int kBolts = 10;

// A field that only counts its bolts.
class BenchField : public FieldEffectsOwner {
public:
    int& RunningFlashes() override { return flashes; }
    void TellField(const Message&) override {}
    void SetCellAppear(int, int, int) override {}
    void SetFrameAlpha(float) override {}

    int flashes = 0;
};

// The effects of one busy frame; those that ended start again.
struct Scene {
    BenchField field;
    GameEffectSequence effects;

    void Refill()
    {
        for (auto& effect : effects) {
            if (effect != nullptr && effect->IsFinished()) {
                effect->OnFinish();
                effect.reset();
            }
        }
        int bursts = 0;
        int bolts = 0;
        for (auto& effect : effects) {
            if (effect == nullptr) {
                continue;
            }
            (dynamic_cast<Flash*>(effect.get()) != nullptr ? bolts : bursts) += 1;
        }
        for (auto& effect : effects) {
            if (effect != nullptr) {
                continue;
            }
            if (bursts < kBursts) {
                const int i = bursts++;
                effect = std::make_unique<SquareDestroyerD>(i % 7, 20 + (i % 11) * 40, 20 + (i / 11) * 40, "",
                    static_cast<float>(i % 5) * 0.05f);
            } else if (bolts < kBolts) {
                const int i = bolts++;
                effect = std::make_unique<Flash>(&field, 20 + i * 40, 60, 60 + i * 40, 100, 1.0f, i * 0.08f,
                    (kBolts - i) * 0.08f + i * 0.1f);
            }
        }
    }
};

void BM_FieldEffectsFrame(benchmark::State& state)
{
    Scene scene;
    scene.effects.resize(kBursts + kBolts);
    scene.Refill();
    const auto frame = [&] {
        for (auto& effect : scene.effects) {
            effect->Update(kFrameTime);
        }
        DrawBenchFrame([&] { DrawGameEffects(scene.effects); });
        scene.Refill();
    };

    MeasureBenchFrames(state, frame);
}

BENCHMARK(BM_FieldEffectsFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

bool Prepare(OwnedDecodeBuffers& buffers)
{
    ImageLoader::SetDecodeBuffers(buffers.View());
    return LoadSoftBenchPictures("bench_field_effects", { "squarePieces", "squarePieces2", "flash", "flash_ball" });
}

} // namespace

int main(int argc, char** argv)
{
    SeedRandom(1);
    return RunWidgetBench(argc, argv, "bench_field_effects", Prepare, [] {
        SquareDestroyerD::ForgetStripTextures();
        Core::g_resourceManager.DestroyAll();
        ImageLoader::SetDecodeBuffers(DecodeBuffers());
    });
}
