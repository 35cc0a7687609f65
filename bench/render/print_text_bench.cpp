// Frames of N printed strings of 32 characters each in one bitmap font at
// 800x600, and how many heap allocations one print makes (the goal is none:
// the glyph quads go into the device's fixed buffer). Prints milliseconds per
// frame for N = 10, 100, 400 and 1000, and the counters
// "allocations_per_print" and "cpu_us_per_string": the drawing thread's CPU
// time of a frame beyond that of an empty frame, per string, which stays the
// same for any N when printing is linear.
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "bench/render/bench_files.h"
#include "bench/render/counting_new.h"
#include "bench/render/offscreen_bench.h"
#include "engine/render/font.h"
#include "engine/render/image_loader.h"
#include "engine/render/image_record.h"
#include "engine/render/render_device.h"
#include "platform/gfx_device.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <vector>

namespace {

const char* const kLines[] = {
    "The quick brown fox jumps over ",
    "the lazy dog 0123456789 times! ",
    "Score: 12345  Level 7  Time 3:0",
    "PACK MY BOX WITH FIVE DOZEN JUG",
};

double ThreadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One frame of the given number of strings, waited for.
void PrintFrame(int strings, const std::string (&lines)[4])
{
    DrawBenchFrame([&] {
        g_renderDevice.BindFont("bench");
        for (int i = 0; i < strings; ++i) {
            g_renderDevice.PrintString(10 + (i * 37) % 500, (i * 13) % 580, lines[i % 4], 1.0f, i % 3, false);
        }
    });
}

void BM_PrintStrings(benchmark::State& state)
{
    const int strings = static_cast<int>(state.range(0));
    const std::string lines[] = { kLines[0], kLines[1], kLines[2], kLines[3] };
    constexpr int kEmptyFrames = 50;
    const double emptyStart = ThreadCpuSeconds();
    for (int i = 0; i < kEmptyFrames; ++i) {
        PrintFrame(0, lines);
    }
    const double emptyFrame = (ThreadCpuSeconds() - emptyStart) / kEmptyFrames;

    const double start = ThreadCpuSeconds();
    for (auto _ : state) {
        PrintFrame(strings, lines);
    }
    const double frame = (ThreadCpuSeconds() - start) / static_cast<double>(state.iterations());

    g_renderDevice.PushOrtho();
    const long before = benchalloc::Count();
    constexpr int kCounted = 1000;
    for (int i = 0; i < kCounted; ++i) {
        g_renderDevice.PrintString(10, 10, lines[i % 4], 1.5f, 2, true);
    }
    const long allocations = benchalloc::Count() - before;
    g_renderDevice.PopOrtho();
    state.counters["strings"] = strings;
    state.counters["allocations_per_print"] = static_cast<double>(allocations) / kCounted;
    state.counters["cpu_us_per_string"] = (frame - emptyFrame) * 1e6 / strings;
}

BENCHMARK(BM_PrintStrings)->Arg(10)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The font is written into a folder of its own, which is the working folder
// while the benchmarks run.
int main(int argc, char** argv)
{
    return RunInScratchFolder("bench_print_text", [&] {
        WriteBenchFont("bench");
        return RunOnOffscreenDevice(
            argc, argv, "bench_print_text",
            [] {
                OwnedDecodeBuffers buffers(1 << 20);
                ImageLoader::SetDecodeBuffers(buffers.View());
                Font font("bench", false, 1.0f);
                const bool added = font.GetTextureWidth() > 0 && g_renderDevice.AddFont(font);
                ImageLoader::SetDecodeBuffers(DecodeBuffers());
                if (!added) {
                    std::fprintf(stderr, "bench_print_text: the bench font did not load\n");
                }
                return added;
            },
            [] { g_renderDevice.ClearFonts(); });
    });
}
