// The memory the idle title screen holds, in a window on a virtual X desktop
// (Xvfb) and on SDL's off-screen driver, which the tests start the game on
// many times at once; and how long the game takes to end after SIGTERM.
// Off-screen, frames that are never swapped must not pile up in the
// graphics driver: the resident memory stays near the windowed figure and
// does not grow while the title runs, and the shut-down is as quick as in
// a window.
//
// Starts the game on the sample content once per driver, waits for the
// title screen's frames (counted through a small preloaded library), lets
// it settle, reads the resident memory, runs the title for a while longer
// and reads it again, then sends SIGTERM and times the end.
//
//   bench_title_memory [seconds, may be a fraction]
#include "bench/bench_short.h"
#include "bench/game/title_run.h"
#include "tests/support/child_process.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb_desktop.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A field of /proc/<pid>/status in kB; -1 when it cannot be read.
long StatusKilobytes(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            std::istringstream values(line.substr(field.size() + 1));
            long kilobytes = -1;
            values >> kilobytes;
            return kilobytes;
        }
    }
    return -1;
}

struct Figures {
    bool ran = false;
    long settledKb = -1;
    long laterKb = -1;
    long peakKb = -1;
    double framesPerSecond = 0.0;
    double shutdownSeconds = -1.0;
    std::optional<int> exitCode;
};

Figures RunTitle(const char* driver, const std::optional<std::string>& display, double seconds)
{
    Figures figures;
    TitleRun run(driver, display);
    if (!run.Started()) {
        std::fprintf(stderr, "bench_title_memory: cannot start %s\n", AQN_GAME_PROGRAM);
        return figures;
    }
    TestSupport::ScopedChild& game = run.Game();
    if (run.WaitForFrames()) {
        figures.ran = true;
        // A short run's settling is a quarter second: thousands of frames
        // off-screen, where frames piling up would show.
        std::this_thread::sleep_for(benchcheck::Short() ? std::chrono::milliseconds(250) : std::chrono::seconds(3));
        figures.settledKb = StatusKilobytes(game.Pid(), "VmRSS");
        const uint64_t framesBefore = run.Frames();
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        figures.laterKb = StatusKilobytes(game.Pid(), "VmRSS");
        figures.peakKb = StatusKilobytes(game.Pid(), "VmHWM");
        figures.framesPerSecond = static_cast<double>(run.Frames() - framesBefore)
            / std::chrono::duration<double>(Clock::now() - start).count();

        const auto asked = Clock::now();
        kill(game.Pid(), SIGTERM);
        figures.exitCode = game.Wait(std::chrono::minutes(10));
        figures.shutdownSeconds = std::chrono::duration<double>(Clock::now() - asked).count();
    }
    return figures;
}

// The figures printed; false when the game did not come up or did not end
// well after SIGTERM.
bool Print(const char* name, const Figures& figures)
{
    if (!figures.ran) {
        std::printf("  %-30s the game presented no frames\n", name);
        return false;
    }
    std::printf("  %-30s %8.1f MB %8.1f MB %8.1f MB %7.0f %9.2f s%s\n", name, figures.settledKb / 1024.0,
        figures.laterKb / 1024.0, figures.peakKb / 1024.0, figures.framesPerSecond, figures.shutdownSeconds,
        figures.exitCode == std::optional<int>(0) ? "" : " (did not exit with 0)");
    return figures.exitCode == std::optional<int>(0);
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 30.0;
    std::printf("idle title screen, resident memory settled and %g s later, peak, frames per second, and the "
                "end after SIGTERM:\n",
        seconds);
    std::printf("  %-30s %11s %11s %11s %7s %11s\n", "", "settled", "later", "peak", "fps", "shut-down");

    bool well = true;
    const std::string missing = XvfbDesktop::Missing(false);
    if (missing.empty()) {
        std::unique_ptr<XvfbDesktop> desktop = std::make_unique<XvfbDesktop>(1024, 768, false);
        if (desktop->Started()) {
            well = Print("window under Xvfb (x11)", RunTitle("x11", desktop->Name(), seconds));
        } else {
            std::printf("  window under Xvfb: the X desktop did not start\n");
            well = false;
        }
    } else {
        std::printf("  window under Xvfb: %s\n", missing.c_str());
    }
    well = Print("off-screen driver", RunTitle("offscreen", std::nullopt, seconds)) && well;
    return well ? 0 : 1;
}
