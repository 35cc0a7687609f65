// Frames per second of the idle title screen in a window on a virtual X
// desktop (Xvfb), where the software OpenGL driver does not wait for the
// retrace: the game itself must keep to the display's refresh rate, or it
// draws as fast as it can and keeps processors busy for nothing.
//
// Starts Xvfb and the game on the sample content, lets the title screen
// settle, then counts the frames presented (through a small preloaded
// library) and the processor time the game used over ten seconds.
//
//   bench_title_fps [seconds]
#include "bench/bench_short.h"
#include "bench/game/title_run.h"
#include "tests/support/child_process.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb_desktop.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

using TestSupport::ProcessorSeconds;

// The display's 60 frames a second, with room for the timer's rounding.
constexpr double kMostFramesPerSecond = 66.0;

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const std::string missing = XvfbDesktop::Missing(false);
    if (!missing.empty()) {
        std::fprintf(stderr, "bench_title_fps: %s\n", missing.c_str());
        return 1;
    }
    XvfbDesktop desktop(1024, 768, false);
    if (!desktop.Started()) {
        std::fprintf(stderr, "bench_title_fps: the X desktop did not start\n");
        return 1;
    }
    TitleRun run("x11", desktop.Name());
    if (!run.Started()) {
        std::fprintf(stderr, "bench_title_fps: cannot start %s\n", AQN_GAME_PROGRAM);
        return 1;
    }
    TestSupport::ScopedChild& game = run.Game();

    // The title screen is up once frames come; give it a few seconds more
    // to settle after the start-up.
    if (!run.WaitForFrames()) {
        std::fprintf(stderr, "bench_title_fps: the game presented no frames\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(benchcheck::Short() ? 1 : 3));

    const auto start = std::chrono::steady_clock::now();
    const uint64_t framesBefore = run.Frames();
    const double processorBefore = ProcessorSeconds(game.Pid());
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const uint64_t framesAfter = run.Frames();
    const double processorAfter = ProcessorSeconds(game.Pid());
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const double framesPerSecond = static_cast<double>(framesAfter - framesBefore) / elapsed;
    std::printf("idle title screen in a window under Xvfb, %d s:\n", seconds);
    std::printf("  frames per second: %.1f\n", framesPerSecond);
    std::printf("  processors busy:   %.2f\n", (processorAfter - processorBefore) / elapsed);
    game.Stop();
    // The title's glows change every frame, which the device shows by
    // copying the parts that changed: a count that stops has missed how it
    // presents them.
    if (framesAfter == framesBefore) {
        std::fprintf(stderr, "bench_title_fps: no frame counted in %d s\n", seconds);
        return 1;
    }
    // The display shows 60 frames a second; a game that draws more than it
    // can show has lost its pacing.
    if (framesPerSecond > kMostFramesPerSecond) {
        std::fprintf(stderr, "bench_title_fps: %.1f frames per second, more than the display's %.0f\n",
            framesPerSecond, kMostFramesPerSecond);
        return 1;
    }
    return 0;
}
