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
#include "tests/support/child_process.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb_desktop.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

using TestSupport::ProcessorSeconds;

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
    TempFolder root;
    const std::string counterPath = root / "swaps";
    {
        std::ofstream counter(counterPath, std::ios::binary);
        const uint64_t zero = 0;
        counter.write(reinterpret_cast<const char*>(&zero), sizeof(zero));
    }
    const int fd = open(counterPath.c_str(), O_RDONLY);
    void* memory = mmap(nullptr, sizeof(uint64_t), PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    if (memory == MAP_FAILED) {
        std::fprintf(stderr, "bench_title_fps: cannot map the frame counter\n");
        return 1;
    }
    const volatile uint64_t* swaps = static_cast<const volatile uint64_t*>(memory);

    EnvironmentGuard display("DISPLAY", desktop.Name());
    EnvironmentGuard driver("SDL_VIDEODRIVER", std::string("x11"));
    EnvironmentGuard sound("ALSOFT_DRIVERS", std::string("null"));
    EnvironmentGuard runtime("XDG_RUNTIME_DIR", root.Path());
    EnvironmentGuard dataHome("XDG_DATA_HOME", root / "data");
    EnvironmentGuard preload("LD_PRELOAD", std::string(AQN_SWAP_COUNTER_LIBRARY));
    EnvironmentGuard counterFile("AQN_SWAP_COUNTER", counterPath);
    TestSupport::ProcessOptions options;
    options.folder = AQN_DATA_DIR;
    options.quietErrors = true;
    TestSupport::ScopedChild game(TestSupport::StartProcess(AQN_GAME_PROGRAM, { "aquenor" }, options));
    if (game.Pid() <= 0) {
        std::fprintf(stderr, "bench_title_fps: cannot start %s\n", AQN_GAME_PROGRAM);
        return 1;
    }

    // The title screen is up once frames come; give it a few seconds more
    // to settle after the start-up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (*swaps < 10 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (*swaps < 10) {
        std::fprintf(stderr, "bench_title_fps: the game presented no frames\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));

    const auto start = std::chrono::steady_clock::now();
    const uint64_t framesBefore = *swaps;
    const double processorBefore = ProcessorSeconds(game.Pid());
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const uint64_t framesAfter = *swaps;
    const double processorAfter = ProcessorSeconds(game.Pid());
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("idle title screen in a window under Xvfb, %d s:\n", seconds);
    std::printf("  frames per second: %.1f\n", static_cast<double>(framesAfter - framesBefore) / elapsed);
    std::printf("  processors busy:   %.2f\n", (processorAfter - processorBefore) / elapsed);
    game.Stop();
    return 0;
}
