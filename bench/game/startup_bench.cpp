// The sample game's start-up on SDL's off-screen driver, in this process:
// from the application's start (splashes, common resources, start.lua on
// its thread with every loading step, the loading picture clicked away at
// once) to the first frame of the main menu, once with the start-up's
// progress frames and once without, several times each, alternating. Prints
// the median of each, how much the frames add (goal: at most 20 %, checked
// but in a short run, whose sanitizers and neighbours make times
// meaningless) and how many steps the loading counted and frames it drew.
//
//   bench_startup [runs]
#include "bench/bench_short.h"
#include "game/application.h"
#include "game/program_parts.h"
#include "gui/input_router.h"
#include "gui/screen.h"
#include "screens/loading_screen.h"
#include "state/game_info.h"
#include "tests/game/sample_player.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What the progress frames may add to a start-up, in per cent.
constexpr double kMostAdded = 20.0;

// Clicks the loading picture away as a player would, and ends the run at
// the first frame of the main menu, noting when. The splash loop draws
// through the same parts before the start script has run: its frames are
// not the game's.
class FirstMenuFrame : public ProgramFrameParts {
public:
    void DrawScreen() override
    {
        ProgramFrameParts::DrawScreen();
        if (!started || drawn) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        if (top == "LoadScreen") {
            inputRouter.OnMouseDown(Point(400, 300));
            inputRouter.OnMouseUp(Point(400, 300));
        } else if (top == "MyMainMenu") {
            drawn = true;
            at = Clock::now();
            GetApplication()->CloseWindow();
        }
    }

    bool started = false;
    bool drawn = false;
    Clock::time_point at;
};

// Seconds from the start to the main menu's first frame; negative when it
// failed.
// `steps` is set to the loading steps the run counted, `frames` to the
// frames they drew.
// `lastSteps`, when not 0, is the count of the start-up before, which a
// player's saved game holds from the second start on (a first start counts
// on a default that is far off).
double StartUp(bool progressFrames, int lastSteps, int& steps, int& frames)
{
    TempFolder written;
    samplerun::Begin(written.Path());
    if (lastSteps > 0) {
        gameInfo.loadCallsNumber = lastSteps;
    }
    gameInfo.loadingProgressOn = progressFrames;
    gameInfo.loadCallsCounted = 0;

    ProgramApplicationParts parts;
    FirstMenuFrame frame;
    double seconds = -1.0;
    {
        Application app(parts.Links(&frame));
        const Clock::time_point start = Clock::now();
        app.Init(false);
        frame.started = true;
        if (app.IsRunning()) {
            app.Run();
            if (frame.drawn) {
                seconds = std::chrono::duration<double>(frame.at - start).count();
            }
        }
        steps = gameInfo.loadCallsCounted;
        frames = GetLoadingScreen().FramesShown();
        gameInfo.saveEnabled = false;
        app.Shutdown();
    }

    samplerun::End();
    return seconds;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::filesystem::current_path(AQN_DATA_DIR);

    std::vector<double> with;
    std::vector<double> without;
    int steps = 0;
    int drawn = 0;
    for (int run = 0; run < runs; ++run) {
        for (const bool frames : { true, false }) {
            int counted = 0;
            int shown = 0;
            const double seconds = StartUp(frames, steps, counted, shown);
            if (frames) {
                steps = counted;
                drawn = shown;
            }
            if (seconds < 0.0) {
                std::fprintf(stderr, "bench_startup: the start-up did not reach its first frame\n");
                return 1;
            }
            (frames ? with : without).push_back(seconds);
        }
    }
    const double on = Median(with);
    const double off = Median(without);
    const double added = off > 0.0 ? (on - off) / off * 100.0 : 0.0;
    std::printf("start-up to the main menu's first frame, median of %d runs each\n", runs);
    std::printf("  with the progress frames:    %8.3f s\n", on);
    std::printf("  without the progress frames: %8.3f s\n", off);
    std::printf("  added by the frames:         %8.1f %% (goal: at most 20 %%)\n", added);
    std::printf("  loading steps:               %8d\n", steps);
    std::printf("  progress frames drawn:       %8d (%.3f ms each)\n", drawn,
        drawn > 0 ? (on - off) / drawn * 1e3 : 0.0);
    if (drawn == 0 || drawn > steps) {
        std::fprintf(stderr, "bench_startup: %d frames for %d loading steps\n", drawn, steps);
        return 1;
    }
    if (!benchcheck::Short() && added > kMostAdded) {
        std::fprintf(stderr, "bench_startup: the progress frames add more than %.0f %%\n", kMostAdded);
        return 1;
    }
    return 0;
}
