#pragma once

// The frame of the drawing benchmarks: the frame timer, then an 800x600
// window (smaller in a short run) on SDL's offscreen driver (unless SDL_VIDEODRIVER says otherwise)
// with the render device on it.
#include "bench/bench_checks.h"
#include "bench/render/bench_files.h"
#include "engine/render/image_record.h"
#include "engine/render/render_device.h"
#include "engine/system/hi_res_timer.h"
#include "platform/gfx_device.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Runs the registered benchmarks on the device. `prepare` runs once the
// device exists and may refuse (false); `finish` runs before the device goes;
// `wrap`, when given, stands between the render device and the OpenGL one.
inline int RunOnOffscreenDevice(int argc, char** argv, const char* program,
    const std::function<bool()>& prepare = {}, const std::function<void()>& finish = {},
    const std::function<std::unique_ptr<Platform::GfxDevice>(std::unique_ptr<Platform::GfxDevice>)>& wrap = {})
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!benchcheck::Initialize(&argc, argv)) {
        return 1;
    }
    // The game builds its frame timer before its window, on the thread that
    // draws; so does the benchmark, so that its threads start as the game's.
    HiResTimer frameTimer;
    frameTimer.Restart();
    std::string error;
    // The logical 800x600 screen fills whatever window there is; the short
    // run draws the same frames into a quarter of its size, where the
    // software renderer's pixels cost a sixteenth and the checks, which are
    // about the program's own work, see the same draws.
    const int scale = benchcheck::Short() ? 4 : 1;
    Platform::GfxWindow* window = Platform::OpenGfxWindow("bench", 800 / scale, 600 / scale, false, error);
    if (window == nullptr) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 1;
    }
    int result = 1;
    std::unique_ptr<Platform::GfxDevice> device = Platform::CreateGLDevice(window);
    if (wrap) {
        device = wrap(std::move(device));
    }
    if (g_renderDevice.Create(std::move(device), 1)) {
        if (!prepare || prepare()) {
            result = benchcheck::RunSpecified(program);
        }
        benchmark::Shutdown();
        if (finish) {
            finish();
        }
        g_renderDevice.Release();
    }
    Platform::CloseGfxWindow(window);
    return result;
}

// A widget benchmark: `prepare` writes and loads its pictures and fonts in a
// scratch folder of its own (the working folder while it runs), decoding
// through buffers that last the whole run.
inline int RunWidgetBench(int argc, char** argv, const char* program,
    const std::function<bool(OwnedDecodeBuffers&)>& prepare, const std::function<void()>& finish)
{
    return RunInScratchFolder(program, [&] {
        OwnedDecodeBuffers buffers(1 << 20);
        return RunOnOffscreenDevice(argc, argv, program, [&] { return prepare(buffers); }, finish);
    });
}

// One frame of 2D drawing on the logical screen with normal blending, ended
// only once the device has drawn it (reading a pixel waits for that).
inline void DrawBenchFrame(const std::function<void()>& draw)
{
    static std::vector<uint8_t> pixel;
    g_renderDevice.BeginFrame();
    g_renderDevice.SetAlphaBlend(true);
    g_renderDevice.SetBlendMode(0);
    g_renderDevice.PushOrtho();
    draw();
    g_renderDevice.PopOrtho();
    g_renderDevice.GetGfx()->ReadBackBuffer(0, 0, 1, 1, pixel);
    g_renderDevice.EndFrame();
}

// The CPU time this thread has used, in seconds.
inline double BenchThreadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs `frame` for every iteration of the benchmark and reports the main
// thread's CPU time of one ("cpu_ms_per_frame") and the same less that of an
// empty drawn frame ("cpu_ms_beyond_empty").
inline void MeasureBenchFrames(benchmark::State& state, const std::function<void()>& frame)
{
    constexpr int kEmptyFrames = 50;
    const double emptyStart = BenchThreadCpuSeconds();
    for (int i = 0; i < kEmptyFrames; ++i) {
        DrawBenchFrame([] {});
    }
    const double emptyFrame = (BenchThreadCpuSeconds() - emptyStart) / kEmptyFrames;

    const double start = BenchThreadCpuSeconds();
    for (auto _ : state) {
        frame();
    }
    const double perFrame = (BenchThreadCpuSeconds() - start) / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_frame"] = perFrame * 1e3;
    state.counters["cpu_ms_beyond_empty"] = (perFrame - emptyFrame) * 1e3;
}
