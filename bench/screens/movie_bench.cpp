// A movie at its busiest, stepped and drawn every frame at 60 frames a
// second: 50 objects (40 pictures, 5 frame animations and 5 particle
// effects) with every curve of each keyed at four frames, a few triggers,
// and no script (BM_MovieFrame), or a Lua function for every object
// (BM_MovieFrameWithScript). Each reports "us_per_step", the main thread's
// CPU time of a step in microseconds, "us_per_draw", that of drawing the
// movie, and "allocations_per_step", the heap allocations of a step and its
// draw once the movie is loaded (goal without the script: 0). A movie that
// ends is loaded again outside the measured time.
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "bench/render/bench_files.h"
#include "bench/render/counting_new.h"
#include "bench/render/offscreen_bench.h"
#include "bench/screens/shop_bench.h"
#include "effects/particle_manager.h"
#include "engine/core/math_utils.h"
#include "engine/render/image_loader.h"
#include "engine/render/render_device.h"
#include "screens/movie/movie_player.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kPictures = 40;
constexpr int kAnimations = 5;
constexpr int kEffects = 5;
constexpr int kFrameCount = 200;

// Four keys of a curve between two values, the middle ones smooth, the
// pair at the end straight.
std::string Curve(const char* name, float from, float to)
{
    const float middle = (from + to) * 0.5f;
    return std::string("<") + name + "><key t='0' value='" + std::to_string(from) + "'/><key t='60' value='"
        + std::to_string(middle) + "' const='true'/><key t='130' value='" + std::to_string(to)
        + "' linear='true'/><key t='199' value='" + std::to_string(from) + "' linear='true'/></" + name + ">";
}

// Every curve an object of every kind has.
std::string CommonCurves(int index)
{
    const float x = static_cast<float>(index % 10) * 80.0f;
    const float y = static_cast<float>(index / 10) * 120.0f;
    return Curve("x", x, x + 60.0f) + Curve("y", y, y + 40.0f) + Curve("centerX", 0.0f, 32.0f)
        + Curve("centerY", 0.0f, 32.0f) + Curve("xZoom", 0.5f, 1.5f) + Curve("yZoom", 1.5f, 0.5f)
        + Curve("alpha", 0.2f, 1.0f) + Curve("red", 0.0f, 1.0f) + Curve("green", 1.0f, 0.0f)
        + Curve("blue", 0.5f, 1.0f) + Curve("angle", 350.0f, 20.0f);
}

std::string MovieText(bool script)
{
    std::string movie = "<movie duration='20' x='0' y='0' width='800' height='600' frameCount='"
        + std::to_string(kFrameCount) + "'" + (script ? " bindedLua='movie.lua'" : "") + "><Resources>"
        + "<texture id='pic' path='pic.tga'/>"
        + "<FrameAnimation id='anim' path='frames/' prefix='f' extension='tga' first='0' count='4'/>"
        + "<Effect id='fx'><ParticleSystem texture='disc.tga' additive='true' numOfParticles='30'"
          " lifeInitial='1' startTime='1'><Param name='size' initial='6'/><Param name='v' initial='40'/>"
          "<Param name='alpha' initial='180'/></ParticleSystem></Effect></Resources><objects>";
    const std::string function = script ? " luaFunction='Move'" : "";
    int index = 0;
    for (int k = 0; k < kPictures; ++k, ++index) {
        movie += "<picture id='p" + std::to_string(k) + "' resId='pic'" + function + ">" + CommonCurves(index)
            + "<triggers><trigger t='50' command='hide'/><trigger t='100' command='show'/></triggers></picture>";
    }
    for (int k = 0; k < kAnimations; ++k, ++index) {
        movie += "<animation id='a" + std::to_string(k) + "' resId='anim' pingpong='true'" + function + ">"
            + CommonCurves(index) + Curve("fps", 4.0f, 20.0f)
            + "<triggers><trigger t='80' command='stop'/><trigger t='120' command='start'/></triggers></animation>";
    }
    for (int k = 0; k < kEffects; ++k, ++index) {
        movie += "<effect id='e" + std::to_string(k) + "' resId='fx'" + function + ">" + CommonCurves(index)
            + Curve("emitterPosX", 100.0f, 700.0f) + Curve("emitterPosY", 100.0f, 500.0f) + "</effect>";
    }
    return movie + "</objects></movie>";
}

void MeasureMovie(benchmark::State& state, const char* file)
{
    MoviePlayer player;
    player.Load(file);
    player.SetPaused(false);
    if (player.GetObjects().size() != static_cast<size_t>(kPictures + kAnimations + kEffects)) {
        state.SkipWithError("the movie did not load");
        return;
    }
    // A second of play first: what a step first makes (the particles, the
    // device's stacks) is made by then.
    for (int frame = 0; frame < 60; ++frame) {
        player.Update(kFrameTime);
        DrawBenchFrame([&] { player.Draw(0, 1.0f); });
    }
    double stepSeconds = 0.0;
    double drawSeconds = 0.0;
    long allocations = 0;
    for (auto _ : state) {
        if (!player.IsLoaded()) {
            state.PauseTiming();
            player.Load(file);
            player.SetPaused(false);
            player.Update(kFrameTime);
            state.ResumeTiming();
        }
        const long count = benchalloc::Count();
        const double start = BenchThreadCpuSeconds();
        player.Update(kFrameTime);
        const double stepped = BenchThreadCpuSeconds();
        DrawBenchFrame([&] { player.Draw(0, 1.0f); });
        drawSeconds += BenchThreadCpuSeconds() - stepped;
        stepSeconds += stepped - start;
        allocations += benchalloc::Count() - count;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["us_per_step"] = stepSeconds / steps * 1e6;
    state.counters["us_per_draw"] = drawSeconds / steps * 1e6;
    state.counters["allocations_per_step"] = static_cast<double>(allocations) / steps;
}

void BM_MovieFrame(benchmark::State& state)
{
    MeasureMovie(state, "movie.xml");
}

void BM_MovieFrameWithScript(benchmark::State& state)
{
    MeasureMovie(state, "scripted.xml");
}

BENCHMARK(BM_MovieFrame)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(3000));
BENCHMARK(BM_MovieFrameWithScript)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(3000));

// The movies, a picture and four animation frames as TGA files, and the
// effects' disc among the particle pictures.
bool Prepare(OwnedDecodeBuffers& buffers)
{
    ImageLoader::SetDecodeBuffers(buffers.View());
    std::filesystem::create_directories("frames");
    std::filesystem::create_directories("textures/Particles");
    WriteSoftBenchDisc("textures/Particles/disc.tga");
    const auto solid = [](int, int, uint8_t* bgra) {
        bgra[0] = 90;
        bgra[1] = 160;
        bgra[2] = 220;
        bgra[3] = 255;
    };
    WriteBenchTga("pic.tga", 64, 64, solid);
    for (int frame = 0; frame < 4; ++frame) {
        WriteBenchTga("frames/f" + std::to_string(frame) + ".tga", 32, 32, solid);
    }
    std::ofstream("movie.xml") << MovieText(false);
    std::ofstream("scripted.xml") << MovieText(true);
    std::ofstream("movie.lua") << "function Init() end\n"
                                  "function Move(object, progress)\n"
                                  "    object.x = math.sin(progress * 30) * 10\n"
                                  "    object.angle = progress * 90\n"
                                  "end\n";
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    SeedRandom(1);
    return RunWidgetBench(
        argc, argv, "bench_screens",
        [](OwnedDecodeBuffers& buffers) {
            return Prepare(buffers) && PrepareShopBenches() && PrepareMultBenches() && PrepareHelpBenches();
        },
        [] {
            FinishHelpBenches();
            FinishMultBenches();
            FinishShopBenches();
            ImageLoader::SetDecodeBuffers(DecodeBuffers());
        });
}
