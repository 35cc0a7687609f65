// The match-3 field's effects at a busy moment: a cascade of 30 broken chips
// (240 pieces), a lightning of 10 bolts and four flying rewards with their
// flames (two bonus chips and a money bag flying to their slots, a bought
// bonus flying in the store), updated and drawn every frame at 60 frames a
// second (each starts again when it has run out, so that the load stays the
// same); the flames advance on both of the kernel's passes. BM_FieldEffectsFrame
// reports "cpu_ms_per_frame", the main thread's CPU time of a frame, and
// "cpu_ms_beyond_empty", the same less that of an empty frame (goal: at most
// 1.5 ms).
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "bench/effects/effect_bench_pictures.h"
#include "bench/render/bench_files.h"
#include "bench/render/offscreen_bench.h"
#include "effects/chip_destroyers.h"
#include "effects/effect_observer.h"
#include "effects/field_effects.h"
#include "effects/particle_manager.h"
#include "effects/reward_movers.h"
#include "engine/core/math_utils.h"
#include "engine/render/image_loader.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"
#include "gui/controls/control_services.h"
#include "gui/message.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kBursts = 30;
constexpr int kBolts = 10;
constexpr int kMovers = 4;

// A field that only counts its bolts.
class BenchField : public FieldEffectsLinks {
public:
    int& RunningFlashes() override { return flashes; }
    void TellField(const Message&) override {}
    void SetCellAppear(int, int, int) override {}
    void SetFrameAlpha(float) override {}

    int flashes = 0;
};

// A field that only draws its flames and its chips' atlas.
class BenchRewardField : public RewardMoverLinks {
public:
    explicit BenchRewardField(Core::EffectObserver& observer) : effects(observer) {}

    Point GetFieldOrigin() const override { return Point(180, 110); }
    ParticleEffectGroup& GetFieldEffects() override { return effects; }
    RectangleTexture* GetSquaresTexture() const override { return squares; }
    void ReceiveBonus(int) override {}
    void CountLevelStat(const std::string&) override {}

    ParticleEffectGroup effects;
    RectangleTexture* squares = Core::g_resourceManager.GetTexture("#squares_texture");
};

// Four rewards in flight, each started again at its end.
struct Rewards {
    explicit Rewards(ParticleManager& flames) : prototypes(flames), observer(flames), field(observer) {}

    ParticleManager& prototypes;
    Core::EffectObserver observer;
    BenchRewardField field;
    GameEffectSequence movers;

    void Refill()
    {
        movers.resize(kMovers);
        for (size_t i = 0; i < movers.size(); ++i) {
            std::unique_ptr<GameEffect>& mover = movers[i];
            if (mover != nullptr && mover->IsFinished()) {
                mover->OnFinish();
                mover.reset();
            }
            if (mover != nullptr) {
                continue;
            }
            const glm::vec3 cell(260.0f + 40.0f * static_cast<float>(i), 300.0f, 0.0f);
            switch (i) {
            case 0:
            case 1:
                mover = std::make_unique<BonusMover>(
                    cell, glm::vec3(293.0f + 94.0f * static_cast<float>(i), 7.0f, 0.0f), static_cast<int>(i), 0.35f, &field);
                break;
            case 2: mover = std::make_unique<MoneyBagMover>(cell, glm::vec3(120.0f, 280.0f, 0.0f), 0.35f, &field); break;
            default:
                mover = std::make_unique<BonusStoreMover>(
                    cell, glm::vec3(600.0f, 100.0f, 0.0f), "Bomb", 3, 0.0f, prototypes);
                break;
            }
        }
    }

    void Draw()
    {
        DrawGameEffects(movers);
        const Point origin = field.GetFieldOrigin();
        g_renderDevice.PushMatrix();
        g_renderDevice.Translate(static_cast<float>(origin.x), static_cast<float>(origin.y), 0.0f);
        field.effects.DrawAll();
        g_renderDevice.PopMatrix();
    }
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
    Rewards rewards(particleManager);
    rewards.Refill();
    const auto frame = [&] {
        for (auto& effect : scene.effects) {
            effect->Update(kFrameTime);
        }
        for (auto& mover : rewards.movers) {
            mover->Update(kFrameTime);
        }
        rewards.observer.Update(kFrameTime);
        rewards.observer.Update(kFrameTime);
        DrawBenchFrame([&] {
            DrawGameEffects(scene.effects);
            rewards.Draw();
        });
        scene.Refill();
        rewards.Refill();
    };

    MeasureBenchFrames(state, frame);
    state.counters["flames"] = static_cast<double>(rewards.field.effects.GetCount());
    rewards.movers.clear();
    rewards.field.effects.Destroy();
}

BENCHMARK(BM_FieldEffectsFrame)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(600));

// The flames of the sample content.
const char kFlames[] = "<Effects>"
    "<Effect name='BonusFlame'><ParticleSystem texture='spark.tga' additive='true' numOfParticles='30'"
    " lifeInitial='0.4' lifeVariation='0.1' startTime='0.4' emitterType='point' emitterAngle='90'"
    " emitterRange='50' isVelocity='true'><Param name='size' initial='8' variation='2' d='-10'/>"
    "<Param name='v' initial='25' variation='10'/><Param name='alpha' initial='230' d='-500'/>"
    "</ParticleSystem></Effect>"
    "<Effect name='StatBoom1'><ParticleSystem texture='spark.tga' additive='true' numOfParticles='16'"
    " lifeInitial='0.6' lifeVariation='0.15' startTime='0.05' emitterType='point' emitterAngle='0'"
    " emitterRange='360' isVelocity='true' needStartDeadCounter='true' deadCountTime='0.05' bornTime='0'>"
    "<Param name='size' initial='9' variation='3' d='-12'/><Param name='v' initial='80' variation='20'/>"
    "</ParticleSystem></Effect>"
    "</Effects>";

bool Prepare(OwnedDecodeBuffers& buffers)
{
    ImageLoader::SetDecodeBuffers(buffers.View());
    // The movers' samples go nowhere.
    GUI::SetControlSoundSystem(nullptr);
    std::filesystem::create_directories("textures/Particles");
    WriteSoftBenchDisc("textures/Particles/spark.tga");
    std::ofstream("effects.xml") << kFlames;
    particleManager.LoadEffects("effects.xml");
    if (particleManager.FindEffect("BonusFlame").emitters.empty()) {
        std::fprintf(stderr, "bench_field_effects: the flames did not load\n");
        return false;
    }
    return LoadSoftBenchPictures("bench_field_effects",
        { "squarePieces", "squarePieces2", "flash", "flash_ball", "squares_texture", "BombSmallIcon" });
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
