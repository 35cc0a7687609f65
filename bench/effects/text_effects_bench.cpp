// The match-3 field's texts at their busiest: a 13-letter end word, the round
// caption and 20 rising scores, updated and drawn every frame at 60 frames a
// second (each restarts when it has run out, so that the load stays the
// same). BM_TextEffectsFrame reports:
//  - "cpu_ms_per_frame": the main thread's CPU time of a frame, and
//    "cpu_ms_beyond_empty": the same less that of an empty frame (goal: at
//    most 1 ms);
//  - the heap allocations of their Update per frame, for the word, the
//    scores and the caption (goal: none); a frame in which the caption
//    starts a letter's spark, which copies a particle effect, is counted
//    apart ("caption_spark_frames" of "counted_frames").
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "bench/render/bench_files.h"
#include "bench/render/counting_new.h"
#include "bench/render/offscreen_bench.h"
#include "effects/effect_observer.h"
#include "effects/letter_text.h"
#include "effects/particle_manager.h"
#include "effects/round_caption.h"
#include "effects/text_effects.h"
#include "engine/core/math_utils.h"
#include "engine/render/font.h"
#include "engine/render/image_loader.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"
#include "gui/text_table.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
// Frames of one whole caption at speed 0.8 and delay 1.0, and more.
constexpr int kCountedFrames = 600;

const char* const kFonts[] = { "LevelComplete", "Round", "scores" };

// The texts of one busy frame.
struct Scene {
    GameEffectSequence word;
    std::vector<float> wordStarts;
    GameEffectSequence scores;
    std::unique_ptr<RoundCaption> caption;

    explicit Scene(Core::EffectObserver& observer)
    {
        ShowWordInLetters(word, "LEVELCOMPLETE", "LevelComplete");
        for (const auto& letter : word) {
            wordStarts.push_back(letter->progress);
        }
        for (int i = 0; i < 20; ++i) {
            scores.push_back(std::make_unique<ScoreLevitation>("+" + std::to_string(15 * (i + 1)),
                Point(40 + (i * 83) % 400, 40 + (i * 47) % 400), i % 6, true));
            scores.back()->progress = static_cast<float>(i) / 20.0f;
        }
        caption = std::make_unique<RoundCaption>(observer);
        caption->Start(0.8f, 1.0f);
    }

    // Effects that ran out start again, outside their Update.
    void Restart()
    {
        for (size_t i = 0; i < word.size(); ++i) {
            if (word[i]->IsFinished()) {
                word[i]->progress = wordStarts[i];
            }
        }
        for (auto& score : scores) {
            if (score->IsFinished()) {
                score->progress -= 1.0f;
            }
        }
        if (caption->IsFinished()) {
            caption->Start(0.8f, 1.0f);
        }
    }

    void Draw()
    {
        DrawGameEffects(word);
        DrawGameEffects(scores);
        caption->Draw();
    }
};

void UpdateAll(GameEffectSequence& list)
{
    for (auto& effect : list) {
        effect->Update(kFrameTime);
    }
}

void BM_TextEffectsFrame(benchmark::State& state)
{
    Core::EffectObserver observer(particleManager);
    Scene scene(observer);
    const auto frame = [&] {
        UpdateAll(scene.word);
        UpdateAll(scene.scores);
        scene.caption->Update(kFrameTime);
        observer.Update(kFrameTime);
        observer.Update(kFrameTime);
        DrawBenchFrame([&] { scene.Draw(); });
        scene.Restart();
    };

    MeasureBenchFrames(state, frame);

    // The allocations of each Update, over a whole caption and more.
    long wordAllocations = 0;
    long scoreAllocations = 0;
    long captionAllocations = 0;
    int sparkFrames = 0;
    for (int i = 0; i < kCountedFrames; ++i) {
        long before = benchalloc::Count();
        UpdateAll(scene.word);
        wordAllocations += benchalloc::Count() - before;
        before = benchalloc::Count();
        UpdateAll(scene.scores);
        scoreAllocations += benchalloc::Count() - before;
        const size_t sparks = scene.caption->GetSparks().GetCount();
        before = benchalloc::Count();
        scene.caption->Update(kFrameTime);
        const long captionFrame = benchalloc::Count() - before;
        if (scene.caption->GetSparks().GetCount() > sparks) {
            ++sparkFrames;
        } else {
            captionAllocations += captionFrame;
        }
        observer.Update(kFrameTime);
        observer.Update(kFrameTime);
        DrawBenchFrame([&] { scene.Draw(); });
        scene.Restart();
    }
    state.counters["word_update_allocations_per_frame"] = static_cast<double>(wordAllocations) / kCountedFrames;
    state.counters["score_update_allocations_per_frame"] = static_cast<double>(scoreAllocations) / kCountedFrames;
    state.counters["caption_update_allocations_per_frame"] =
        static_cast<double>(captionAllocations) / (kCountedFrames - sparkFrames);
    state.counters["caption_spark_frames"] = sparkFrames;
    state.counters["counted_frames"] = kCountedFrames;
}

BENCHMARK(BM_TextEffectsFrame)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(600));

// The caption's spark: a few motes that fade and end.
const char kEffects[] = "<Effects><Effect name='OneWildDot'><ParticleSystem texture='spark.tga' "
                        "numOfParticles='6' lifeInitial='0.9' startTime='0.05' isVelocity='true' emitterRange='160' "
                        "needStartDeadCounter='true' deadCountTime='0.1' bornTime='0'>"
                        "<Param name='v' initial='70' d='-50'/><Param name='size' initial='6'/>"
                        "<Param name='alpha' initial='255' d='-260'/></ParticleSystem></Effect></Effects>";

const std::map<std::string, std::string> kTexts = { { "Round", "Round" } };

bool Prepare(OwnedDecodeBuffers& buffers)
{
    ImageLoader::SetDecodeBuffers(buffers.View());
    bool loaded = true;
    for (const char* name : kFonts) {
        WriteBenchFont(name);
        Font font(name, false, 1.0f);
        loaded = loaded && font.GetTextureWidth() > 0 && g_renderDevice.AddFont(font);
    }
    std::filesystem::create_directories("textures/Particles");
    WriteSoftBenchDisc("light.tga");
    WriteSoftBenchDisc("textures/Particles/spark.tga");
    std::ofstream("resources.xml")
        << "<Resources><Textures2D><texture2D id='Light' path='light.tga'/></Textures2D></Resources>";
    std::ofstream("effects.xml") << kEffects;
    Core::g_resourceManager.SetSoundSystem(nullptr);
    Core::g_resourceManager.LoadResource("resources.xml");
    Core::g_resourceManager.UploadResourceGroup("Common");
    particleManager.LoadEffects("effects.xml");
    TextTable::SetStrings(&kTexts);
    loaded = loaded && Core::g_resourceManager.GetTexture("#Light") != nullptr
        && !particleManager.FindEffect("OneWildDot").emitters.empty();
    if (!loaded) {
        std::fprintf(stderr, "bench_text_effects: the fonts, the glow or the spark did not load\n");
    }
    return loaded;
}

} // namespace

int main(int argc, char** argv)
{
    SeedRandom(1);
    return RunWidgetBench(argc, argv, "bench_text_effects", Prepare, [] {
        TextTable::SetStrings(nullptr);
        Core::g_resourceManager.DestroyAll();
        g_renderDevice.ClearFonts();
        ImageLoader::SetDecodeBuffers(DecodeBuffers());
    });
}
