// Six burning captions with their flames, and the rain at full strength
// with its splashes and a flash that never ends, updated and drawn every
// frame at 60 frames a second (the captions start again when all are shown).
// BM_BurningRainFrame reports "cpu_ms_per_frame", the main thread's CPU time
// of a frame, and "cpu_ms_beyond_empty", the same less that of an empty
// frame (goal: at most 1 ms).
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "bench/render/bench_files.h"
#include "bench/render/offscreen_bench.h"
#include "effects/burning_string.h"
#include "effects/effect_observer.h"
#include "effects/particle_manager.h"
#include "effects/rain.h"
#include "engine/core/math_utils.h"
#include "engine/render/font.h"
#include "engine/render/image_loader.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Every update in the frame advances by one sixtieth of a second, so the 120 warm-up frames below
// cover two seconds of caption and rain time.
constexpr float kFrameTime = 1.0f / 60.0f;

// Counts only the CPU time of the calling thread, so time spent waiting on other threads is left
// out; 2 s and 500000000 ns come back as 2.5.
double ThreadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A stormy stage 2 of strength 3, silent.
class StormLinks : public RainLinks {
public:
    int GetStormStrength() override { return 3; }
    int GetStage() override { return 2; }
    int GetRound() override { return 2; }
    // Sound requests are dropped, so no audio work enters the timed frames.
    void PlaySampleScaled(const std::string&, float) override {}
};

// The start times step by 0.2 s from 1 to 2; the CenterBurn captions carry flames on both sides,
// the RightBurn ones only on the right. Font 'bench' and effect 'Flame' are the ones Prepare
// writes.
const char kCaptions[] = "<Text>"
    "<String name='1' x='400' y='500' font='bench' value='Level complete' align='Center' startTime='1'"
    " startMode='CenterBurn' leftFlame='Flame' rightFlame='Flame'/>"
    "<String name='2' x='200' y='440' font='bench' value='Chips matched 1234' startTime='1.2'"
    " startMode='RightBurn' rightFlame='Flame'/>"
    "<String name='3' x='200' y='400' font='bench' value='Tablets found 3' startTime='1.4'"
    " startMode='RightBurn' rightFlame='Flame'/>"
    "<String name='4' x='200' y='360' font='bench' value='Time left 01:23' startTime='1.6'"
    " startMode='RightBurn' rightFlame='Flame'/>"
    "<String name='5' x='400' y='300' font='bench' value='Score 987654' align='Center' startTime='1.8'"
    " startMode='CenterBurn' leftFlame='Flame' rightFlame='Flame'/>"
    "<String name='6' x='400' y='240' font='bench' value='Well done' align='Center' startTime='2'"
    " startMode='CenterBurn' leftFlame='Flame' rightFlame='Flame'/>"
    "</Text>";

// Builds the captions and the rain once, measures an empty frame, runs two seconds of warm-up and
// then times the frames the benchmark asks for.
void BM_BurningRainFrame(benchmark::State& state)
{
    // The caption group is tied to this observer over the global particle manager, so the caption
    // flames only move when observer.Update runs.
    Core::EffectObserver observer(particleManager);
    ParticleEffectGroup captionGroup(observer);
    BurningString captions;
    tinyxml2::XMLDocument document;
    document.Parse(kCaptions);
    // Reads the String elements under the root Text element; SetOwner then gives the captions the
    // group their flames are started in.
    captions.Load(document.RootElement());
    captions.SetOwner(&captionGroup);

    StormLinks links;
    Rain weather;
    weather.SetLinks(&links);
    weather.enabled = true;
    weather.frozen = true;
    weather.stormHalf = true;
    weather.phase = 0.5f;
    weather.intensityCap = 1.0f;
    weather.layers[0] = { 0.1f, 0.2f, 3.75f, 0.75f };
    weather.layers[1] = { 0.3f, 0.4f, 4.55f, 0.91f };
    // Seven point lists, of which only list 1 is filled, with eight points: x = 60 + 90k runs from
    // 60 to 690, and y = 20 + (37k mod 240) gives, for k = 7, 20 + 19 = 39.
    weather.rainPoints.assign(7, {});
    for (int k = 0; k < 8; ++k) {
        weather.rainPoints[1].push_back(Point(60 + k * 90, 20 + (k * 37) % 240));
    }
    // The rain owns its texture; rain.tga is the file Prepare writes.
    weather.rainTexture = std::make_unique<RectangleTexture>();
    weather.rainTexture->Load("rain.tga");
    weather.rainTexture->Upload(true);
    // The id with its leading '#' matches the FlashLighting texture that Prepare registers in
    // resources.xml.
    weather.boltTexture = Core::g_resourceManager.GetTexture("#FlashLighting");
    weather.boltYMin = 100;
    weather.boltYMax = 350;
    weather.rainEffect = weather.splashGroup.StartEffect("Rain");
    weather.rainNoiseEffect = weather.splashGroup.StartEffect("RainNoise");

    const auto frame = [&] {
        weather.nextFlash = 0.0f; // a flash all the time
        weather.Update(kFrameTime);
        captions.Update(kFrameTime);
        // Restarting once every caption is shown keeps the flames burning however many frames are
        // timed.
        if (captions.allDone) {
            captions.Reset();
        }
        // Two observer updates per frame, the same count that BM_Observer times.
        observer.Update(kFrameTime);
        observer.Update(kFrameTime);
        // The bolt is drawn behind the rain, the caption flames come before the caption text, and
        // the flash is drawn last, over everything.
        DrawBenchFrame([&] {
            weather.DrawBolt();
            weather.DrawRain();
            captionGroup.DrawAll();
            captions.DrawItems();
            weather.DrawFlash();
        });
    };

    // The empty-frame cost is averaged over 50 frames: 0.1 s of CPU time gives 2 ms per frame.
    constexpr int kEmptyFrames = 50;
    const double emptyStart = ThreadCpuSeconds();
    for (int i = 0; i < kEmptyFrames; ++i) {
        DrawBenchFrame([] {});
    }
    const double emptyFrame = (ThreadCpuSeconds() - emptyStart) / kEmptyFrames;
    // Into the storm: the splashes and flames under way.
    for (int i = 0; i < 120; ++i) {
        frame();
    }
    // The clock starts after the warm-up, so the start-up frames are not counted.
    const double start = ThreadCpuSeconds();
    for (auto _ : state) {
        frame();
    }
    // Total CPU time divided by the iterations: 1.2 s over 600 frames is 2 ms, and with a 1.5 ms
    // empty frame, 0.5 ms remains beyond empty.
    const double perFrame = (ThreadCpuSeconds() - start) / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_frame"] = perFrame * 1e3;
    state.counters["cpu_ms_beyond_empty"] = (perFrame - emptyFrame) * 1e3;
    state.counters["splash_effects"] = static_cast<double>(weather.splashGroup.GetCount());
    captionGroup.Destroy();
    weather.splashGroup.Destroy();
}

// The number of frames is fixed through benchcheck::Iterations rather than chosen by the library.
BENCHMARK(BM_BurningRainFrame)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(600));

const char kEffects[] = "<Effects>"
    "<Effect name='Flame'><ParticleSystem texture='spark.tga' numOfParticles='30' lifeInitial='0.45'"
    " startTime='0.2' isVelocity='true' emitterAngle='90' emitterRange='50' additive='true'>"
    "<Param name='v' initial='60'/><Param name='size' initial='6' d='-8'/>"
    "<Param name='alpha' initial='220' d='-420'/></ParticleSystem></Effect>"
    "<Effect name='RainBlow'><ParticleSystem texture='spark.tga' numOfParticles='6' lifeInitial='0.35'"
    " startTime='0.02' isVelocity='true' emitterAngle='90' emitterRange='120' needStartDeadCounter='true'"
    " deadCountTime='0.05' bornTime='0'><Param name='v' initial='60' d='-220'/>"
    "<Param name='size' initial='2'/></ParticleSystem></Effect>"
    "<Effect name='Rain'><ParticleSystem texture='spark.tga' numOfParticles='60' lifeInitial='1.2'"
    " startTime='0.5' emitterType='line' lineLength='800' isVelocity='true' emitterAngle='265'>"
    "<Param name='v' initial='520'/><Param name='size' initial='1'/></ParticleSystem></Effect>"
    "<Effect name='RainNoise'><ParticleSystem texture='spark.tga' numOfParticles='40' lifeInitial='1.6'"
    " startTime='0.5' emitterType='line' lineLength='800' isVelocity='true' emitterAngle='260'>"
    "<Param name='v' initial='380'/><Param name='size' initial='3'/></ParticleSystem></Effect>"
    "</Effects>";

// Writes the font, the pictures, resources.xml and effects.xml into the working folder and loads
// them, with the given decode buffers active for image loading; it is false, with a line on
// stderr, if the font, the bolt or the Flame emitters are missing.
bool Prepare(OwnedDecodeBuffers& buffers)
{
    ImageLoader::SetDecodeBuffers(buffers.View());
    WriteBenchFont("bench");
    Font font("bench", false, 1.0f);
    // With &&, AddFont is skipped when the font texture has zero width.
    bool loaded = font.GetTextureWidth() > 0 && g_renderDevice.AddFont(font);
    std::filesystem::create_directories("textures/Particles");
    WriteSoftBenchDisc("textures/Particles/spark.tga");
    // Light grey with alpha 200 only where x mod 8 is 3 and (y/8 + x) mod 5 is 0: at x = 3, y = 16
    // that is 2 + 3 = 5, visible; at x = 3, y = 0 it is 3, transparent.
    WriteBenchTga("rain.tga", 256, 256, [](int x, int y, uint8_t* bgra) {
        bgra[0] = bgra[1] = bgra[2] = 230;
        bgra[3] = (x % 8 == 3 && (y / 8 + x) % 5 == 0) ? 200 : 0;
    });
    // Opaque white only in columns 57 to 71, a strip 15 pixels wide in the middle of 128.
    WriteBenchTga("bolt.tga", 128, 512, [](int x, int, uint8_t* bgra) {
        bgra[0] = bgra[1] = bgra[2] = 255;
        bgra[3] = (x > 56 && x < 72) ? 255 : 0;
    });
    std::ofstream("resources.xml")
        << "<Resources><Textures2D><texture2D id='FlashLighting' path='bolt.tga'/></Textures2D></Resources>";
    std::ofstream("effects.xml") << kEffects;
    Core::g_resourceManager.SetSoundSystem(nullptr);
    Core::g_resourceManager.LoadResource("resources.xml");
    Core::g_resourceManager.UploadResourceGroup("Common");
    particleManager.LoadEffects("effects.xml");
    // The font result is carried forward, so any one failure makes Prepare false.
    loaded = loaded && Core::g_resourceManager.GetTexture("#FlashLighting") != nullptr
        && !particleManager.FindEffect("Flame").emitters.empty();
    if (!loaded) {
        std::fprintf(stderr, "bench_burning_rain: the font, the pictures or the effects did not load\n");
    }
    return loaded;
}

} // namespace

// Random seed 1 makes the runs repeatable; the second lambda destroys the resources, clears the
// fonts and gives the image loader empty decode buffers.
int main(int argc, char** argv)
{
    SeedRandom(1);
    return RunWidgetBench(argc, argv, "bench_burning_rain", Prepare, [] {
        Core::g_resourceManager.DestroyAll();
        g_renderDevice.ClearFonts();
        ImageLoader::SetDecodeBuffers(DecodeBuffers());
    });
}
