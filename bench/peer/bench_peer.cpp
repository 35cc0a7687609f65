// Our drawing and start-up side by side with a peer engine (LÖVE), in one
// run, interleaved, on a virtual X desktop (Xvfb) with the software OpenGL
// driver. run.sh beside this file installs the peer, builds and runs it.
//
//   bench_peer sprites [repeats] [N...]
//     N = 100, 1,000, 5,000 and 20,000 (or those given) blended 64x64 sprites a frame, through
//     a vertex buffer and with one picture draw per sprite: milliseconds per
//     frame of ours, of ours with every draw sent on its own (as before the
//     draws were gathered), and of the peer, with the ratios. The median of
//     the repeats; the three runs of a case follow each other.
//
//   bench_peer level [repeats]
//     The peak resident memory of the peer showing a scene like a level of
//     ours (three full-window layers that scroll, 300 chips of ten strips),
//     which bench_game_frames' memory of a match-3 level is held against.
//
//   bench_peer startup [repeats] [older game program]
//     The time from the start of the process to its first frame, the
//     processor time it used until then (steadier than the time on a loaded
//     machine) and the peak resident memory (/usr/bin/time -v) on the title
//     screen, of our
//     game on its sample content and of the peer showing the same pictures
//     and music, without and with a window manager, each with a fresh data
//     folder. An older build of the game, when given, runs beside them.
#include "bench/bench_short.h"
#include "tests/support/child_process.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb_desktop.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const char* const kLove = "/usr/bin/love";
const char* const kTime = "/usr/bin/time";

double Median(std::vector<double> values)
{
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The number after `key` in a text, if any.
std::optional<double> NumberAfter(const std::string& text, const std::string& key)
{
    const size_t at = text.find(key);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    return std::strtod(text.c_str() + at + key.size(), nullptr);
}

// Runs a program to its end (ten minutes at most) with its output in a
// file; the number it printed after "ms_per_frame".
std::optional<double> FrameTime(const std::string& program, const std::vector<std::string>& args,
    const std::string& output)
{
    TestSupport::ProcessOptions options;
    options.quietErrors = true;
    options.outputFile = output;
    const pid_t pid = TestSupport::StartProcess(program, args, options);
    if (pid <= 0 || TestSupport::WaitWithLimit(pid, std::chrono::minutes(10)).value_or(-1) != 0) {
        return std::nullopt;
    }
    return NumberAfter(ReadFile(output), "ms_per_frame");
}

int Sprites(int repeats, const std::vector<int>& counts)
{
    XvfbDesktop desktop(1024, 768, false);
    if (!desktop.Started()) {
        std::fprintf(stderr, "bench_peer: the X desktop did not start\n");
        return 1;
    }
    TempFolder root;
    EnvironmentGuard display("DISPLAY", desktop.Name());
    EnvironmentGuard driver("SDL_VIDEODRIVER", std::string("x11"));
    EnvironmentGuard runtime("XDG_RUNTIME_DIR", root.Path());
    EnvironmentGuard dataHome("XDG_DATA_HOME", root / "data");
    const std::string output = root / "output.txt";
    const std::string script = std::string(AQN_PEER_DIR) + "/love/sprites";

    std::printf("ms per frame, median of %d, 800x600 window under Xvfb, software OpenGL; pairs: the median of\n"
                "ours/peer taken run by run, and its least and greatest\n", repeats);
    std::printf("%-7s %6s %10s %10s %10s %10s %12s %6s %9s\n", "mode", "N", "ours", "ours 1by1", "peer", "ours/peer",
        "1by1/peer", "pairs", "spread");
    // The test suite's short run starts every program in each mode, with the
    // counts it gives and few frames.
    for (const char* mode : { "buffer", "draw" }) {
        for (int sprites : counts) {
            const int frames = benchcheck::Iterations(std::clamp(400000 / sprites, 10, 200), 10);
            const std::string n = std::to_string(sprites);
            const std::string f = std::to_string(frames);
            std::vector<double> ours;
            std::vector<double> single;
            std::vector<double> peer;
            for (int r = 0; r < repeats; ++r) {
                const auto a = FrameTime(AQN_PEER_SPRITES, { "bench_peer_sprites", mode, n, f }, output);
                const auto b = FrameTime(AQN_PEER_SPRITES, { "bench_peer_sprites", mode, n, f, "single" }, output);
                const auto c = FrameTime(kLove, { "love", script, mode, n, f }, output);
                if (!a || !b || !c) {
                    std::fprintf(stderr, "bench_peer: a run of %s %d failed\n", mode, sprites);
                    return 1;
                }
                ours.push_back(*a);
                single.push_back(*b);
                peer.push_back(*c);
            }
            const double o = Median(ours);
            const double s = Median(single);
            const double p = Median(peer);
            // The runs of a repeat follow each other: their ratio, run by
            // run, is steadier than the ratio of the medians on a machine
            // whose speed drifts, and its spread says how far to trust it.
            std::vector<double> ratios;
            for (size_t r = 0; r < ours.size(); ++r) {
                ratios.push_back(ours[r] / peer[r]);
            }
            const auto [least, most] = std::minmax_element(ratios.begin(), ratios.end());
            std::printf("%-7s %6d %10.2f %10.2f %10.2f %10.2f %12.2f %6.2f %5.2f-%.2f\n", mode, sprites, o, s, p, o / p,
                s / p, Median(ratios), *least, *most);
            std::fflush(stdout);
        }
    }
    return 0;
}

uint64_t MonotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

// The frame counter the preloaded library writes: frames, time of the first.
class SwapCounter {
public:
    explicit SwapCounter(const std::string& path) : m_path(path)
    {
        {
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            const uint64_t zero[2] = { 0, 0 };
            file.write(reinterpret_cast<const char*>(zero), sizeof(zero));
        }
        const int fd = open(path.c_str(), O_RDONLY);
        void* memory = fd >= 0 ? mmap(nullptr, 2 * sizeof(uint64_t), PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
        if (fd >= 0) {
            close(fd);
        }
        m_slots = memory == MAP_FAILED ? nullptr : static_cast<const volatile uint64_t*>(memory);
    }
    ~SwapCounter()
    {
        if (m_slots != nullptr) {
            munmap(const_cast<uint64_t*>(m_slots), 2 * sizeof(uint64_t));
        }
    }
    SwapCounter(const SwapCounter&) = delete;
    SwapCounter& operator=(const SwapCounter&) = delete;

    bool Valid() const { return m_slots != nullptr; }
    uint64_t Frames() const { return m_slots[0]; }
    uint64_t FirstFrame() const { return m_slots[1]; }

private:
    std::string m_path;
    const volatile uint64_t* m_slots = nullptr;
};

// The pid of the only child of a process, once it has one.
pid_t ChildOf(pid_t parent)
{
    const std::string path = "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children";
    for (int i = 0; i < 200; ++i) {
        std::istringstream children(ReadFile(path));
        pid_t child = 0;
        if (children >> child && child > 0) {
            return child;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

struct StartResult {
    double firstFrameMs = 0.0;
    double cpuToFirstFrameMs = 0.0;
    double peakMegabytes = 0.0;
};

// Starts a program under /usr/bin/time -v with a fresh data folder and the
// frame counter preloaded, waits for its first frame, lets it run a few
// seconds more (the title screen comes up and plays), stops it and reads the
// peak resident memory.
std::optional<StartResult> StartOnce(const std::vector<std::string>& command, const std::string& folder,
    const std::string& scratch)
{
    const std::string fresh = scratch + "/home-" + std::to_string(MonotonicNanoseconds());
    EnvironmentGuard dataHome("XDG_DATA_HOME", fresh + "/data");
    EnvironmentGuard configHome("XDG_CONFIG_HOME", fresh + "/config");
    EnvironmentGuard home("HOME", fresh);
    SwapCounter counter(scratch + "/swaps");
    if (!counter.Valid()) {
        return std::nullopt;
    }
    EnvironmentGuard counterFile("AQN_SWAP_COUNTER", scratch + "/swaps");
    EnvironmentGuard preload("LD_PRELOAD", std::string(AQN_SWAP_COUNTER_LIBRARY));
    const std::string report = scratch + "/time.txt";
    std::vector<std::string> args = { "time", "-v", "-o", report };
    args.insert(args.end(), command.begin(), command.end());
    TestSupport::ProcessOptions options;
    options.quietErrors = true;
    options.folder = folder;
    options.outputFile = "/dev/null";
    const uint64_t start = MonotonicNanoseconds();
    const pid_t timer = TestSupport::StartProcess(kTime, args, options);
    if (timer <= 0) {
        return std::nullopt;
    }
    const pid_t program = ChildOf(timer);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (counter.FirstFrame() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const uint64_t first = counter.FirstFrame();
    const double cpu = program > 0 ? TestSupport::ProcessorSeconds(program) : 0.0;
    std::this_thread::sleep_for(std::chrono::seconds(4));
    // The program ends; /usr/bin/time then writes its report.
    if (program > 0) {
        kill(program, SIGTERM);
        for (int i = 0; i < 500 && kill(program, 0) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(program, SIGKILL);
    }
    TestSupport::WaitWithLimit(timer, std::chrono::seconds(20));
    const auto peak = NumberAfter(ReadFile(report), "Maximum resident set size (kbytes):");
    if (first == 0 || !peak) {
        return std::nullopt;
    }
    StartResult result;
    result.firstFrameMs = static_cast<double>(first - start) / 1e6;
    result.cpuToFirstFrameMs = cpu * 1000.0;
    result.peakMegabytes = *peak / 1024.0;
    return result;
}

int Startup(int repeats, const std::string& olderGame)
{
    struct Program {
        std::string name;
        std::vector<std::string> command;
        std::string folder;
        std::vector<double> firstFrame;
        std::vector<double> cpu;
        std::vector<double> peak;
    };
    const std::string data = AQN_DATA_DIR;
    std::vector<Program> programs = {
        { "ours", { AQN_GAME_PROGRAM }, data, {}, {}, {} },
        { "peer", { kLove, std::string(AQN_PEER_DIR) + "/love/title", data }, data, {}, {}, {} },
    };
    if (!olderGame.empty()) {
        programs.push_back({ "older", { olderGame }, data, {}, {}, {} });
    }
    std::printf("first frame (ms from the start), processor time until then (ms) and peak resident memory\n"
                "(MB) on the title screen,\n"
                "median of %d, fresh data folders, 1024x768 Xvfb, software OpenGL, null sound device\n",
        repeats);
    for (bool windowManager : { false, true }) {
        XvfbDesktop desktop(1024, 768, windowManager);
        if (!desktop.Started()) {
            std::fprintf(stderr, "bench_peer: the X desktop did not start\n");
            return 1;
        }
        TempFolder scratch;
        EnvironmentGuard display("DISPLAY", desktop.Name());
        EnvironmentGuard driver("SDL_VIDEODRIVER", std::string("x11"));
        EnvironmentGuard sound("ALSOFT_DRIVERS", std::string("null"));
        EnvironmentGuard runtime("XDG_RUNTIME_DIR", scratch.Path());
        for (Program& program : programs) {
            program.firstFrame.clear();
            program.cpu.clear();
            program.peak.clear();
        }
        for (int r = 0; r < repeats; ++r) {
            for (Program& program : programs) {
                const auto result = StartOnce(program.command, program.folder, scratch.Path());
                if (!result) {
                    std::fprintf(stderr, "bench_peer: %s showed no frame\n", program.name.c_str());
                    return 1;
                }
                program.firstFrame.push_back(result->firstFrameMs);
                program.cpu.push_back(result->cpuToFirstFrameMs);
                program.peak.push_back(result->peakMegabytes);
            }
        }
        std::printf("%s a window manager:\n", windowManager ? "with" : "without");
        const Program& peer = programs[1];
        for (const Program& program : programs) {
            std::printf("  %-6s first frame %8.0f ms (%.2f x peer)   processor %6.0f ms (%.2f x peer)   "
                        "peak %7.1f MB (%.2f x peer)\n",
                program.name.c_str(), Median(program.firstFrame),
                Median(program.firstFrame) / Median(peer.firstFrame), Median(program.cpu),
                Median(program.cpu) / Median(peer.cpu), Median(program.peak),
                Median(program.peak) / Median(peer.peak));
        }
        std::fflush(stdout);
    }
    return 0;
}

// The peer's scene like a level of ours (love/level: three full-window
// layers that scroll and 300 chips of ten chip strips), run for ten seconds
// under /usr/bin/time -v: its peak resident memory, which a match-3 level of
// ours (bench_game_frames, res MB of "match-3 idle") is held against.
int Level(int repeats)
{
    XvfbDesktop desktop(1024, 768, false);
    if (!desktop.Started()) {
        std::fprintf(stderr, "bench_peer: the X desktop did not start\n");
        return 1;
    }
    TempFolder scratch;
    EnvironmentGuard display("DISPLAY", desktop.Name());
    EnvironmentGuard driver("SDL_VIDEODRIVER", std::string("x11"));
    EnvironmentGuard sound("ALSOFT_DRIVERS", std::string("null"));
    EnvironmentGuard runtime("XDG_RUNTIME_DIR", scratch.Path());
    EnvironmentGuard dataHome("XDG_DATA_HOME", scratch / "data");
    const std::string report = scratch / "time.txt";
    const int seconds = benchcheck::Short() ? 2 : 10;
    std::vector<double> peaks;
    for (int r = 0; r < repeats; ++r) {
        TestSupport::ProcessOptions options;
        options.quietErrors = true;
        options.outputFile = "/dev/null";
        const pid_t timer = TestSupport::StartProcess(kTime,
            { "time", "-v", "-o", report, kLove, std::string(AQN_PEER_DIR) + "/love/level", AQN_DATA_DIR,
                std::to_string(seconds) },
            options);
        if (timer <= 0 || TestSupport::WaitWithLimit(timer, std::chrono::minutes(2)).value_or(-1) != 0) {
            std::fprintf(stderr, "bench_peer: the peer's level scene did not run\n");
            return 1;
        }
        const auto peak = NumberAfter(ReadFile(report), "Maximum resident set size (kbytes):");
        if (!peak) {
            std::fprintf(stderr, "bench_peer: no peak memory of the peer's level scene\n");
            return 1;
        }
        peaks.push_back(*peak / 1024.0);
    }
    const auto [least, most] = std::minmax_element(peaks.begin(), peaks.end());
    std::printf("peer level scene (three full-window layers, 300 chips of ten strips), %d s, 800x600 under Xvfb:\n"
                "  peak resident memory %.1f MB (median of %d, %.1f-%.1f)\n",
        seconds, Median(peaks), repeats, *least, *most);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string missing = XvfbDesktop::Missing(what == "startup");
    if (!missing.empty()) {
        std::fprintf(stderr, "bench_peer: %s\n", missing.c_str());
        return 1;
    }
    if (access(kLove, X_OK) != 0) {
        std::fprintf(stderr, "bench_peer: the peer engine is not installed (bench/peer/run.sh installs it)\n");
        return 1;
    }
    if (what == "sprites") {
        std::vector<int> counts;
        for (int i = 3; i < argc; ++i) {
            counts.push_back(std::max(1, std::atoi(argv[i])));
        }
        if (counts.empty()) {
            counts = { 100, 1000, 5000, 20000 };
        }
        return Sprites(repeats, counts);
    }
    if (what == "startup") {
        return Startup(repeats, argc > 3 ? argv[3] : "");
    }
    if (what == "level") {
        return Level(repeats);
    }
    std::fprintf(stderr, "usage: bench_peer sprites [repeats] [N...] | startup [repeats] [older game program] | "
                         "level [repeats]\n");
    return 2;
}
