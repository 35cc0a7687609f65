// What a frame of the real screens costs, whole process, in a window on a
// virtual X desktop (Xvfb with openbox), where OpenGL is the software
// renderer and the game keeps to its paced 60 frames per second.
//
// The program starts the way the game program does, on the sample content,
// and a player walks the road of a new game: the main menu, its "Title" to
// the title over it, the title's "Play" back to the menu, the menu's
// "Credits" rolling and left by a click, "New game" through the intro,
// skipped by its button, to the country map. The map's "quest" opens the
// second campaign's boxes, the first box its levels, and the first level a
// bonus level, left idle, then won and its statistics passed, back to the
// map, timed again once the device has let the level's pictures go. The
// map's "play" opens the first match-3 level, which it leaves idle and then
// plays, swapping the chips of the moves the field's hint search finds; the
// level won, the map stands again until the level's pictures have gone, and
// its "menu" brings the main menu back. Each screen is timed once it has
// settled: frames per second and the processor time of all the process's
// threads per frame (user + system), with the main thread's share. Then,
// for a second with the timing done, the device counts what a frame asks of
// the renderer.
//
// Every frame of the walk is also clocked, from one frame's start to the
// next: for each screen while it stands (from the moment it has come in
// until the click that leaves it) and for each change from one screen to
// the next, the longest frame and the frames that took longer than two
// periods of the display, which a player sees as a stutter. A screen found
// standing in the very frame that first shows it stands from the next one:
// until that frame is shown, the screen before it stays on the window. A
// walk whose log lacks a screen or a change, clocked one without frames, or
// clocked a screen as standing from the frame that first shows it, fails
// the run, the short one too; the times themselves are only reported.
//
// Between the idle and the played level, the level idles for minutes of game
// time, its clock run 30 times as fast by the program's own time scale, and
// the heap in use in their first and last quarters is compared.
//
// The test suite's short run (AQN_BENCH_SHORT=1) counts fewer frames per
// screen and runs the clock ten times as fast on the way from one screen to
// the next (the splashes, the menu's slides, the intro, the level's start),
// where nothing is timed or counted; every screen settles, is timed and
// counted at the game's own pace.
//
// With --check, the frames counted on each screen that the device draws only
// where they changed are also drawn whole and compared, pixel for pixel.
//
//   bench_game_frames [seconds per screen] [--layers] [--check] [--idle real seconds]
#include "bench/bench_short.h"
#include "engine/render/render_device.h"
#include "engine/system/time_scale.h"
#include "game/application.h"
#include "game/entry.h"
#include "game/graphics_check.h"
#include "game/main_window.h"
#include "game/program_parts.h"
#include "gui/layer.h"
#include "gui/screen.h"
#include "gui/widget.h"
#include "match3/match3_field.h"
#include "menu/map/map.h"
#include "menu/my_main_menu.h"
#include "platform/gfx_device.h"
#include "platform/window.h"
#include "state/game_info.h"

#include "bench/game/frame_counting_device.h"
#include "bench/game/virtual_desktop.h"
#include "tests/game/sample_player.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using sampleplay::BoxesTakeAClick;
using sampleplay::BoxListOnTop;
using sampleplay::LevelClick;
using sampleplay::kMapMenuX;
using sampleplay::kMapPlayX;
using sampleplay::kMapPlayY;
using sampleplay::kMapQuestX;
using sampleplay::LevelListOnTop;
using sampleplay::MapTakesPresses;
using sampleplay::MenuButtonCentre;
using sampleplay::MenuTakesPresses;
using sampleplay::StatisticsOk;
using sampleplay::StatisticsOnTop;

double Seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// User + system seconds of the process's threads, or of the calling one.
double ProcessorSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// Moves the program's time scale to `factor`, one of its speed-ups or 1.
void SetTimeScale(float factor)
{
    TimeScaleControl& scale = GetTimeScaleControl();
    while (scale.GetFactor() != factor) {
        scale.OnKey(TimeScaleControl::kKeyScrollLock);
    }
}

// The process's resident memory in KiB; 0 when unknown.
long ResidentKb()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    long kilobytes = 0;
    char line[256];
    while (status != nullptr && std::fgets(line, sizeof(line), status) != nullptr) {
        if (std::sscanf(line, "VmRSS: %ld", &kilobytes) == 1) {
            break;
        }
    }
    if (status != nullptr) {
        std::fclose(status);
    }
    return kilobytes;
}

// The program's device wrapped in the counting one.
class CountingProgramDevice : public ProgramDevice {
public:
    bool Create(Platform::Window& window, int windowed) override
    {
        g_renderDevice.SetFullScreen(windowed == 0);
        auto counting = std::make_unique<FrameCountingDevice>(Platform::CreateGLDevice(window.GetGfxWindow()));
        counting_ = counting.get();
        const bool created = g_renderDevice.Create(std::move(counting), windowed);
        g_renderDevice.SetWindowBackBufferSize(MainWindow::kLogicalWidth, MainWindow::kLogicalHeight);
        return created;
    }

    FrameCountingDevice* counting_ = nullptr;
};

struct ScreenFigures {
    const char* name = "";
    double framesPerSecond = 0;
    double processMs = 0; // per frame
    double mainThreadMs = 0;
    FrameCounts counts;
    // Of the counted frames, those drawn only where they changed and
    // checked against whole (--check), and the pixels that differed.
    double checkedFrames = 0;
    double mismatchedPixels = 0;
    // Of the counted frames, those drawn without the layers a layer over
    // them hides and checked against them drawn with every layer (--check),
    // the layers left out, and the pixels that differed.
    double leftOutFrames = 0;
    double leftOutLayers = 0;
    double leftOutMismatchedPixels = 0;
    // The process's resident memory once the screen was timed, in MiB.
    double residentMb = 0;
    bool measured = false;
};

// Times a screen over a number of seconds, then counts a number of frames.
class ScreenMeter {
public:
    ScreenMeter(ScreenFigures& figures, double seconds, FrameCountingDevice* device, bool check)
        : m_figures(figures), m_seconds(seconds), m_device(device), m_check(check)
    {
    }

    // Called once a frame; true once the figures are taken.
    bool Frame()
    {
        const auto now = std::chrono::steady_clock::now();
        if (m_frames == 0) {
            std::fprintf(stderr, "bench_game_frames: timing %s\n", m_figures.name);
            m_start = now;
            m_process = ProcessorSeconds(RUSAGE_SELF);
            m_thread = ProcessorSeconds(RUSAGE_THREAD);
        }
        if (!m_timed) {
            const double elapsed = std::chrono::duration<double>(now - m_start).count();
            if (elapsed < m_seconds || m_frames == 0) {
                ++m_frames;
                return false;
            }
            m_figures.framesPerSecond = m_frames / elapsed;
            m_figures.processMs = (ProcessorSeconds(RUSAGE_SELF) - m_process) * 1000.0 / m_frames;
            m_figures.mainThreadMs = (ProcessorSeconds(RUSAGE_THREAD) - m_thread) * 1000.0 / m_frames;
            m_figures.residentMb = static_cast<double>(ResidentKb()) / 1024.0;
            m_timed = true;
            if (m_device != nullptr) {
                m_device->ResetCounts();
                m_device->SetCounting(true);
                m_device->SetCheckingKeptFrames(m_check);
            }
            return false;
        }
        if (m_device != nullptr && m_device->Counts().frames < CountedFrames()) {
            return false;
        }
        if (m_device != nullptr) {
            m_device->SetCounting(false);
            m_device->SetCheckingKeptFrames(false);
            m_figures.checkedFrames = m_device->Counts().checkedFrames;
            m_figures.mismatchedPixels = m_device->Counts().mismatchedPixels;
            m_figures.counts = m_device->Counts().PerFrame();
        }
        m_figures.measured = true;
        return true;
    }

private:
    // Frames counted per screen: the counts are averages per frame, which a
    // short run needs only to show.
    static double CountedFrames() { return benchcheck::Short() ? 15 : 60; }

    ScreenFigures& m_figures;
    const double m_seconds;
    FrameCountingDevice* m_device;
    // Whether the counted frames drawn in part are checked against whole.
    const bool m_check;
    std::chrono::steady_clock::time_point m_start;
    double m_process = 0;
    double m_thread = 0;
    int m_frames = 0;
    bool m_timed = false;
};


// The frames of the walk, clocked from one frame's start to the next, in
// parts: a screen while it stands, and the change from one screen to the
// next (the first from the program's start to the first screen).
class FrameLog {
public:
    // The virtual desktop's display, to whose refresh the game paces its
    // frames.
    static constexpr double kDisplayPeriodMs = 1000.0 / 60.0;
    static constexpr double kStandingGoalMs = 34.0;
    static constexpr double kComebackGoalMs = 50.0;

    struct Part {
        std::string name;
        // A screen standing, else a change between screens.
        bool standing = false;
        // The longest frame the part should take: 34 ms where a screen
        // stands, 50 ms where a screen comes back after a stay elsewhere;
        // 0 where no goal applies (a first visit, the level idling at the
        // time scale's fastest).
        double goalMs = 0;
        int frames = 0;
        double longestMs = 0;
        // Frames longer than two periods of the display.
        int stutters = 0;
        // Whether the first frame clocked in the part is the first to show
        // its top layer.
        bool firstFrameShowsIt = false;
    };

    FrameLog() { m_parts.push_back(Part { "start -> ", false, 0.0 }); }

    // At the start of each frame: the frame before it is clocked.
    void Frame()
    {
        const auto now = std::chrono::steady_clock::now();
        if (m_last != std::chrono::steady_clock::time_point()) {
            const double ms = std::chrono::duration<double, std::milli>(now - m_last).count();
            Part& part = m_parts.back();
            if (part.frames == 0) {
                part.firstFrameShowsIt = m_drawnTop != m_topBefore;
            }
            ++part.frames;
            part.longestMs = std::max(part.longestMs, ms);
            part.stutters += ms > 2.0 * kDisplayPeriodMs ? 1 : 0;
        }
        m_last = now;
        StandIfDue();
    }

    // The frame has been drawn with `top` as the screen's top layer.
    void Drawn(const std::string& top)
    {
        m_topBefore = m_drawnTop;
        m_drawnTop = top;
    }

    // The screen has come in and stands: the change that brought it ends.
    // A screen that stands goes on as another without a change (the level
    // idle, then played). `cameBack`: the screen was shown before the
    // screens the change passed; `atRest`: nothing but the screen's own
    // life moves it at the game's pace. A screen found standing in the
    // frame that first draws it (the menu in place of the loading screen,
    // which stays on the window until that frame is shown) stands from the
    // next frame: the frame that brings it belongs to the change.
    void Stands(const std::string& screen, bool cameBack, bool atRest)
    {
        if (m_due.has_value()) {
            if (m_due->name == screen) {
                return;
            }
            StandIfDue();
        }
        Part& last = m_parts.back();
        if (last.standing && last.name == screen) {
            return;
        }
        if (!last.standing) {
            last.name += screen;
            last.goalMs = cameBack ? kComebackGoalMs : 0.0;
        }
        Part stands { screen, true, atRest ? kStandingGoalMs : 0.0 };
        if (m_drawnTop != m_topBefore) {
            m_due = stands;
        } else {
            m_parts.push_back(stands);
        }
    }

    // The player leaves the screen that stands.
    void Leaves()
    {
        StandIfDue();
        const Part& screen = m_parts.back();
        if (screen.standing) {
            m_parts.push_back(Part { screen.name + " -> ", false, 0.0 });
        }
    }

    const std::vector<Part>& Parts() const { return m_parts; }

private:
    void StandIfDue()
    {
        if (m_due.has_value()) {
            m_parts.push_back(*m_due);
            m_due.reset();
        }
    }

    std::vector<Part> m_parts;
    // A screen that stands from the next frame on.
    std::optional<Part> m_due;
    // The top layer of the last frame drawn, and of the one before it.
    std::string m_drawnTop;
    std::string m_topBefore;
    std::chrono::steady_clock::time_point m_last;
};

// The player of the road: each screen settles for a second before it is
// timed.
class BenchFrame : public PlayerFrame {
public:
    enum Screen {
        Menu,
        Title,
        CreditsScreen,
        MapScreen,
        BonusLevel,
        MapAgain,
        IdleLevel,
        LongIdle,
        Swapping,
        MapLast,
        MenuAgain,
        ScreenCount
    };

    BenchFrame(double seconds, CountingProgramDevice& device)
        : m_seconds(seconds), m_device(device)
    {
        keepDrawingCuts = true;
        const char* names[ScreenCount] = { "main menu", "title", "credits", "country map", "bonus level",
            "map after a level", "match-3 idle", "match-3 long idle", "match-3 swapping", "map after match-3",
            "menu after the map" };
        for (int screen = 0; screen < ScreenCount; ++screen) {
            figures[screen].name = names[screen];
        }
    }

    void DrawScreen() override
    {
        frameLog.Frame();
        const std::string drawnTop = Core::screen.getMainLayerName();
        StartedFrame::DrawScreen();
        frameLog.Drawn(drawnTop);
        if (GivesUp()) {
            return;
        }
        if (m_check && m_screen < ScreenCount && m_device.counting_ != nullptr && m_device.counting_->IsCounting()
            && Core::screen.LayersLeftOutOfLastFrame() > 0) {
            CheckLeftOutLayers(figures[m_screen]);
        }
        const std::string top = Core::screen.getMainLayerName();
        switch (m_screen) {
        case Menu:
            if (MenuTakesPresses() && Settled() && Measure()) {
                // "Title"
                Click(694, 274);
                frameLog.Leaves();
                Next();
            }
            break;
        case MenuAgain:
            if (MenuTakesPresses() && input.empty() && Settled() && Measure()) {
                Next();
                GetApplication()->CloseWindow();
            }
            break;
        case Title:
            if (Core::screen.GetLayers().size() == 3 && top == "Title" && input.empty() && Settled() && Measure()) {
                // The tutorial's boxes would stand over the idle field and
                // wait for a click.
                gameInfo.HintsEnabled() = false;
                // "Play": back to the menu.
                Click(400, 350);
                frameLog.Leaves();
                m_creditsDue = true;
            }
            if (m_creditsDue && input.empty() && ClickOnTheMenu("Credits")) {
                m_creditsDue = false;
                Next();
            }
            break;
        case CreditsScreen:
            if (!m_newGameDue && top == "Credits" && input.empty() && Settled() && Measure()) {
                // A click leaves them for the menu.
                Click(400, 300);
                frameLog.Leaves();
                m_newGameDue = true;
            }
            if (m_newGameDue && MenuTakesPresses() && input.empty()) {
                // "New game"
                Click(694, 242);
                m_newGameDue = false;
                m_playDue = true;
            }
            if (m_playDue && !SkipTheIntro() && MapTakesPresses() && input.empty()) {
                m_playDue = false;
                Next();
            }
            break;
        case MapScreen:
            if (MapTakesPresses() && input.empty() && Settled() && Measure()) {
                // "quest", right of "play"
                Click(kMapQuestX, kMapPlayY);
                frameLog.Leaves();
                Next();
            }
            break;
        case BonusLevel:
            PlayBonusLevel(top);
            break;
        case MapAgain:
            // Back on the map for as long as the pictures of the level take
            // to go; then "play".
            if (MapTakesPresses() && input.empty() && Settled(LeftBehindSettling()) && Measure()) {
                Click(kMapPlayX, kMapPlayY);
                frameLog.Leaves();
                Next();
            }
            break;
        case MapLast:
            // The level won and left, the map stands until the level's
            // pictures have gone; then its "menu".
            if (m_levelWon && MapTakesPresses() && input.empty() && Settled(LeftBehindSettling())
                && Measure()) {
                Click(kMapMenuX, kMapPlayY);
                frameLog.Leaves();
                Next();
            } else if (!m_levelWon) {
                m_levelWon = WinTheLevel(top);
            }
            break;
        case LongIdle:
            if (LongIdleDone()) {
                Next();
            }
            break;
        case IdleLevel:
        case Swapping:
            PlayLevel(top);
            break;
        case ScreenCount:
            break;
        }
        if (benchcheck::Short() && m_screen != LongIdle) {
            // The next frame's clock: ten times as fast only while no screen
            // settles or is measured.
            SetTimeScale(m_holding ? 1.0f : kBetweenScreensScale);
        }
    }

    ScreenFigures figures[ScreenCount];
    FrameLog frameLog;
    // The long idle level: real seconds at the fastest time scale, and the
    // tenth percentile of the heap in use (bytes) in its first and last
    // quarters.
    double m_longSeconds = 0;
    double m_gameSeconds = 0;
    size_t m_heapBefore = 0;
    size_t m_heapAfter = 0;
    long m_residentBefore = 0;
    long m_residentAfter = 0;
    // Whether each timed screen's layers and widgets are counted one by one.
    bool m_breakdown = false;
    // Whether the counted frames that the device draws only where they
    // changed are drawn whole as well and compared.
    bool m_check = false;

private:
    // Minutes of game time on the idle level, the clock run fast by the
    // program's own time scale; the heap is compared at their start and end.
    bool LongIdleDone()
    {
        TimeScaleControl& scale = GetTimeScaleControl();
        const auto now = std::chrono::steady_clock::now();
        if (m_longStart == std::chrono::steady_clock::time_point()) {
            std::fprintf(stderr, "bench_game_frames: idling on the level\n");
            frameLog.Stands(figures[m_screen].name, false, false);
            SetTimeScale(kLongIdleScale);
            m_longStart = now;
            m_lastFrame = now;
            // Room for every frame's sample, made before the heap is read.
            m_firstHeaps.reserve(kMostHeapSamples);
            m_lastHeaps.reserve(kMostHeapSamples);
            m_residentBefore = ResidentKb();
            return false;
        }
        // The frame loop caps a frame's time before it scales it.
        m_gameSeconds += std::min(std::chrono::duration<double>(now - m_lastFrame).count(), 0.1) * scale.GetFactor();
        m_lastFrame = now;
        const double idled = std::chrono::duration<double>(now - m_longStart).count();
        // The driver's buffers of a frame in flight come and go by several
        // megabytes from one frame to the next, and now and then one frame
        // dips lower still: the tenth percentile of the heap in use in the
        // first and in the last quarter of the idle time is compared, which
        // a leak raises and a single frame does not move.
        const size_t heap = HeapInUse();
        std::vector<size_t>& samples = idled < m_longSeconds / 4 ? m_firstHeaps : m_lastHeaps;
        if ((idled < m_longSeconds / 4 || idled > m_longSeconds * 3 / 4) && samples.size() < kMostHeapSamples) {
            samples.push_back(heap);
        }
        if (idled >= m_nextReport) {
            const struct mallinfo2 info = mallinfo2();
            std::fprintf(stderr,
                "bench_game_frames: %.0f s of game time, heap in use %.2f MB (of %.2f MB held), resident %.1f MB\n",
                m_gameSeconds, static_cast<double>(HeapInUse()) / 1048576.0,
                static_cast<double>(info.arena + info.hblkhd) / 1048576.0, ResidentKb() / 1024.0);
            m_nextReport += 10.0;
        }
        if (idled < m_longSeconds) {
            return false;
        }
        if (m_lastHeaps.empty()) {
            m_lastHeaps.push_back(heap);
        }
        m_heapBefore = TenthPercentile(m_firstHeaps);
        m_heapAfter = TenthPercentile(m_lastHeaps);
        m_residentAfter = ResidentKb();
        SetTimeScale(1.0f);
        figures[m_screen].measured = true;
        return true;
    }


    static size_t TenthPercentile(std::vector<size_t>& samples)
    {
        if (samples.empty()) {
            return 0;
        }
        const auto tenth = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 10);
        std::nth_element(samples.begin(), tenth, samples.end());
        return *tenth;
    }

    static size_t HeapInUse()
    {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    }

    static constexpr float kLongIdleScale = 30.0f;
    static constexpr size_t kMostHeapSamples = 1 << 14;
    std::vector<size_t> m_firstHeaps;
    std::vector<size_t> m_lastHeaps;
    // The clock's speed-up on the way between screens in a short run.
    static constexpr float kBetweenScreensScale = 10.0f;
    // Whether a screen is settling or measured (at the game's own pace).
    bool m_holding = false;
    std::chrono::steady_clock::time_point m_longStart;
    std::chrono::steady_clock::time_point m_lastFrame;
    double m_nextReport = 0;
    bool m_creditsDue = false;
    bool m_newGameDue = false;
    bool m_playDue = false;
    bool m_levelWon = false;
    // A button of the main menu by its name, clicked once the menu takes
    // presses; true on that frame.
    bool ClickOnTheMenu(const std::string& name)
    {
        const Point centre = MenuButtonCentre(name);
        if (!MenuTakesPresses() || centre.x < 0) {
            return false;
        }
        Click(centre.x, 600 - centre.y);
        return true;
    }

    // The second campaign's road from the map's "quest": the first box once
    // the row stands, the first level once the list stands, the level timed
    // idle once it is at rest, then won, its statistics passed in a hurry,
    // and the map's "play" once the map takes presses again.
    enum class BonusStep { Boxes, Levels, Level, Statistics };
    BonusStep m_bonusStep = BonusStep::Boxes;
    bool m_statisticsHurried = false;
    bool m_okClicked = false;

    void PlayBonusLevel(const std::string& top)
    {
        if (!input.empty()) {
            return;
        }
        switch (m_bonusStep) {
        case BonusStep::Boxes:
            if (const auto* boxes = BoxListOnTop(); boxes != nullptr && BoxesTakeAClick(*boxes)) {
                Click(400, 300);
                m_bonusStep = BonusStep::Levels;
            }
            break;
        case BonusStep::Levels:
            if (auto* levels = LevelListOnTop(); levels != nullptr) {
                const Point row = LevelClick(*levels);
                if (row.x >= 0) {
                    Click(row.x, row.y);
                    m_bonusStep = BonusStep::Level;
                }
            }
            break;
        case BonusStep::Level: {
            Match3* field = top == "StageLayer_1" ? Field() : nullptr;
            if (m_meter == nullptr && (field == nullptr || !field->levelLoaded || !AtRest(*field) || !Settled())) {
                return;
            }
            if (Measure() && field != nullptr) {
                field->AcceptMessage(Message("Complete"));
                frameLog.Leaves();
                m_bonusStep = BonusStep::Statistics;
            }
            break;
        }
        case BonusStep::Statistics:
            if (PassTheStatistics()) {
                Next();
            }
            break;
        }
    }

    // The level's end-of-level statistics passed in a hurry: a click lands
    // every value at once, then OK once it shows; true once the window has
    // gone and the map takes presses again.
    bool PassTheStatistics()
    {
        if (const GameStatistics* window = StatisticsOnTop(); window != nullptr) {
            const Point ok = StatisticsOk(*window);
            if (!m_statisticsHurried) {
                Click(400, 300);
                m_statisticsHurried = true;
            } else if (!m_okClicked && ok.x >= 0) {
                m_okClicked = true;
                Click(ok.x, ok.y);
            }
            return false;
        }
        if (m_statisticsHurried && MapTakesPresses()) {
            m_statisticsHurried = false;
            m_okClicked = false;
            return true;
        }
        return false;
    }

    // The match-3 level won once it is at rest, and its statistics passed;
    // true once the map takes presses again.
    bool m_levelCompleted = false;
    bool WinTheLevel(const std::string& top)
    {
        if (!input.empty()) {
            return false;
        }
        if (!m_levelCompleted) {
            Match3* field = top == "StageLayer_1" ? Field() : nullptr;
            if (field != nullptr && field->levelLoaded && AtRest(*field)) {
                field->AcceptMessage(Message("Complete"));
                frameLog.Leaves();
                m_levelCompleted = true;
            }
            return false;
        }
        return PassTheStatistics();
    }

    void PlayLevel(const std::string& top)
    {
        Match3* field = top == "StageLayer_1" ? Field() : nullptr;
        if (m_meter == nullptr && (field == nullptr || !field->levelLoaded || !AtRest(*field) || !Settled())) {
            return;
        }
        if (Measure()) {
            Next();
            return;
        }
        if (m_screen == Swapping && field != nullptr && input.empty() && AtRest(*field)) {
            ClickHintMove(*field);
        }
    }

    // Counts each layer whole and then each of its widgets drawn again on
    // its own (the frame shows them twice); what the layer draws besides its
    // widgets is its background.
    void Breakdown()
    {
        FrameCountingDevice* device = m_device.counting_;
        std::printf("%s, layer by layer (passes: pixels in screens of 800x600):\n", figures[m_screen].name);
        std::printf("  %-28s %6s %7s %7s %7s %7s\n", "", "draws", "passes", "blended", "added", "linear");
        auto row = [](const std::string& name, const FrameCounts& a, const FrameCounts& b) {
            constexpr double kScreen = 800.0 * 600.0;
            std::printf("  %-28s %6.0f %7.3f %7.3f %7.3f %7.3f\n", name.c_str(), b.engineDraws - a.engineDraws,
                (b.pixels - a.pixels) / kScreen, (b.blendedPixels - a.blendedPixels) / kScreen,
                (b.additivePixels - a.additivePixels) / kScreen, (b.filteredPixels - a.filteredPixels) / kScreen);
        };
        device->SetCounting(true);
        for (Layer* layer : Core::screen.GetLayers()) {
            const FrameCounts before = device->Counts();
            layer->Draw();
            const FrameCounts whole = device->Counts();
            std::vector<std::pair<std::string, std::pair<FrameCounts, FrameCounts>>> rows;
            for (Widget* widget : layer->GetWidgets()) {
                if (widget->GetParent() != nullptr) {
                    continue;
                }
                const FrameCounts a = device->Counts();
                widget->DrawTree();
                const FrameCounts b = device->Counts();
                rows.push_back({ widget->GetName(), { a, b } });
            }
            FrameCounts sum;
            for (const auto& r : rows) {
                sum.engineDraws += r.second.second.engineDraws - r.second.first.engineDraws;
                sum.pixels += r.second.second.pixels - r.second.first.pixels;
                sum.blendedPixels += r.second.second.blendedPixels - r.second.first.blendedPixels;
                sum.additivePixels += r.second.second.additivePixels - r.second.first.additivePixels;
                sum.filteredPixels += r.second.second.filteredPixels - r.second.first.filteredPixels;
            }
            FrameCounts withSum = before;
            withSum.engineDraws += sum.engineDraws;
            withSum.pixels += sum.pixels;
            withSum.blendedPixels += sum.blendedPixels;
            withSum.additivePixels += sum.additivePixels;
            withSum.filteredPixels += sum.filteredPixels;
            row("layer " + layer->GetName(), before, whole);
            row("  (background)", withSum, whole);
            for (const auto& r : rows) {
                row("  " + r.first, r.second.first, r.second.second);
            }
        }
        device->SetCounting(false);
    }

    // The frame drawn without the layers that a layer over them hides is
    // read, drawn again with every layer, and read again: the two must not
    // differ by a pixel. The frame drawn again is the one shown.
    void CheckLeftOutLayers(ScreenFigures& into)
    {
        Platform::GfxDevice* gfx = g_renderDevice.GetGfx();
        const int width = g_renderDevice.GetWidth();
        const int height = g_renderDevice.GetHeight();
        const int leftOut = Core::screen.LayersLeftOutOfLastFrame();
        if (!gfx->ReadBackBuffer(0, 0, width, height, m_leftOutPixels)) {
            return;
        }
        m_device.counting_->SetCounting(false);
        Core::screen.SetLeavingOutCoveredLayers(false);
        g_renderDevice.BeginFrame();
        ProgramFrameParts::DrawScreen();
        Core::screen.SetLeavingOutCoveredLayers(true);
        m_device.counting_->SetCounting(true);
        if (!gfx->ReadBackBuffer(0, 0, width, height, m_everyLayerPixels)
            || m_everyLayerPixels.size() != m_leftOutPixels.size()) {
            return;
        }
        double differing = 0;
        for (size_t i = 0; i < m_leftOutPixels.size(); i += 4) {
            differing += std::memcmp(&m_leftOutPixels[i], &m_everyLayerPixels[i], 4) != 0 ? 1.0 : 0.0;
        }
        into.leftOutFrames += 1.0;
        into.leftOutLayers += leftOut;
        into.leftOutMismatchedPixels += differing;
    }

    // Real time for the pictures of a screen left behind to go: the
    // device lets go of those no frame drew for a while. A short run does
    // not wait for it.
    static std::chrono::milliseconds LeftBehindSettling()
    {
        if (benchcheck::Short()) {
            return std::chrono::milliseconds(250);
        }
        const double frames
            = static_cast<double>(RenderDevice::kIdleTextureFrames + 2 * RenderDevice::kIdleSweepFrames);
        return std::chrono::milliseconds(static_cast<long>(frames / 60.0 * 1000.0) + 1000);
    }

    // The screens that come back after a stay on others: the map after a
    // level, the level after the map, the menu after the map.
    static bool CameBack(Screen screen)
    {
        return screen == MapAgain || screen == IdleLevel || screen == MapLast || screen == MenuAgain;
    }

    // A second of frames on the screen before it is timed.
    bool Settled()
    {
        return Settled(benchcheck::Short() ? std::chrono::milliseconds(250) : std::chrono::milliseconds(1000));
    }

    bool Settled(std::chrono::milliseconds settling)
    {
        if (m_settledSince == std::chrono::steady_clock::time_point()) {
            m_settledSince = std::chrono::steady_clock::now();
            m_holding = true;
            frameLog.Stands(figures[m_screen].name, CameBack(m_screen), m_screen != LongIdle);
        }
        return std::chrono::steady_clock::now() - m_settledSince >= settling;
    }

    bool Measure()
    {
        if (m_meter == nullptr) {
            m_meter = std::make_unique<ScreenMeter>(figures[m_screen], m_seconds, m_device.counting_, m_check);
        }
        const bool measured = m_meter->Frame();
        // The road on to the next screen may run fast.
        m_holding = m_holding && !measured;
        // Counted while the screen still stands, before the click that
        // leaves it.
        if (measured && m_breakdown && !m_brokenDown) {
            m_brokenDown = true;
            Breakdown();
        }
        return measured;
    }

    void Next()
    {
        m_brokenDown = false;
        m_meter.reset();
        m_settledSince = std::chrono::steady_clock::time_point();
        m_holding = false;
        m_screen = static_cast<Screen>(m_screen + 1);
    }

    const double m_seconds;
    CountingProgramDevice& m_device;
    Screen m_screen = Menu;
    std::unique_ptr<ScreenMeter> m_meter;
    // Whether the screen's layers were counted one by one (--layers).
    bool m_brokenDown = false;
    std::chrono::steady_clock::time_point m_settledSince;
    std::vector<uint8_t> m_leftOutPixels;
    std::vector<uint8_t> m_everyLayerPixels;
};

class OnlyInstance : public SingleInstance {
public:
    bool AnotherRuns() override { return false; }
    bool FindRunningWindow() override { return false; }
    void BringRunningWindowToFront() override {}
    void AnswerLaterStarts() override {}
};

// What the heap in use may grow by over the long idle level.
constexpr double kMostHeapGrowthKb = 4096.0;

// The parts the walk's frame log must hold, each with its goal (0: none):
// every screen while it stands, and every change from one screen to the
// next, the changes that bring a screen back held to the comeback goal.
struct ExpectedPart {
    const char* name;
    double goalMs;
};
const ExpectedPart kExpectedParts[] = {
    { "start -> main menu", 0.0 },
    { "main menu", FrameLog::kStandingGoalMs },
    { "main menu -> title", 0.0 },
    { "title", FrameLog::kStandingGoalMs },
    { "title -> credits", 0.0 },
    { "credits", FrameLog::kStandingGoalMs },
    { "credits -> country map", 0.0 },
    { "country map", FrameLog::kStandingGoalMs },
    { "country map -> bonus level", 0.0 },
    { "bonus level", FrameLog::kStandingGoalMs },
    { "bonus level -> map after a level", FrameLog::kComebackGoalMs },
    { "map after a level", FrameLog::kStandingGoalMs },
    { "map after a level -> match-3 idle", FrameLog::kComebackGoalMs },
    { "match-3 idle", FrameLog::kStandingGoalMs },
    { "match-3 long idle", 0.0 },
    { "match-3 swapping", FrameLog::kStandingGoalMs },
    { "match-3 swapping -> map after match-3", FrameLog::kComebackGoalMs },
    { "map after match-3", FrameLog::kStandingGoalMs },
    { "map after match-3 -> menu after the map", FrameLog::kComebackGoalMs },
    { "menu after the map", FrameLog::kStandingGoalMs },
};

// What the frame log lacks of the walk: a part missing or clocked without
// frames or a longest frame, a screen clocked as standing from the frame
// that first shows it, or a part held to another goal. Empty when whole.
std::vector<std::string> GapsInTheFrameLog(const std::vector<FrameLog::Part>& parts)
{
    std::vector<std::string> gaps;
    for (const ExpectedPart& expected : kExpectedParts) {
        const auto part = std::find_if(
            parts.begin(), parts.end(), [&](const FrameLog::Part& p) { return p.name == expected.name; });
        if (part == parts.end()) {
            gaps.push_back(std::string(expected.name) + ": not in the log");
        } else if (part->frames == 0 || part->longestMs <= 0.0) {
            gaps.push_back(std::string(expected.name) + ": no frame clocked");
        } else if (part->standing && part->firstFrameShowsIt) {
            gaps.push_back(std::string(expected.name) + ": the frame that first shows it is clocked as standing");
        } else if (part->goalMs != expected.goalMs) {
            gaps.push_back(std::string(expected.name) + ": goal " + std::to_string(static_cast<int>(part->goalMs))
                + " ms, not " + std::to_string(static_cast<int>(expected.goalMs)));
        }
    }
    return gaps;
}

void Print(const ScreenFigures& f)
{
    if (!f.measured) {
        std::printf("%-19s not reached\n", f.name);
        return;
    }
    const FrameCounts& c = f.counts;
    constexpr double kScreenPixels = 800.0 * 600.0;
    std::printf("%-19s %5.1f %5.0f %7.2f %7.2f %6.0f %5.0f %6.2f %7.2f %6.2f %6.2f %6.2f %6.2f %6.2f %6.2f %5.2f %5.1f %7.1f %5.0f %6.0f %5.0f %6.1f\n",
        f.name, f.framesPerSecond, f.processMs * f.framesPerSecond / 10.0, f.processMs, f.mainThreadMs, c.engineDraws, c.driverDraws,
        c.pixels / kScreenPixels, c.blendedPixels / kScreenPixels, c.additivePixels / kScreenPixels,
        c.leftOutPixels / kScreenPixels, c.unblendedPixels / kScreenPixels, c.pointSampledPixels / kScreenPixels,
        c.keptPixels / kScreenPixels, c.changedPixels / kScreenPixels, c.repeatedFrames, c.textureUploads,
        c.uploadedBytes / 1024.0, c.textureChanges, c.transformChanges, c.otherStateChanges, f.residentMb);
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    bool breakdown = false;
    bool check = false;
    double idleSeconds = benchcheck::Short() ? 2.0 : 10.0;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--layers") {
            breakdown = true;
        } else if (argument == "--check") {
            check = true;
        } else if (argument == "--idle" && i + 1 < argc) {
            idleSeconds = std::atof(argv[++i]);
        }
    }
    const std::string missing = VirtualDesktop::Missing();
    if (!missing.empty()) {
        std::fprintf(stderr, "bench_game_frames: %s\n", missing.c_str());
        return 1;
    }
    VirtualDesktop desktop(1024, 768);
    if (!desktop.Started()) {
        std::fprintf(stderr, "bench_game_frames: the X desktop did not start\n");
        return 1;
    }
    TempFolder root;
    EnvironmentGuard display("DISPLAY", desktop.Name());
    EnvironmentGuard driver("SDL_VIDEODRIVER", std::string("x11"));
    EnvironmentGuard sound("ALSOFT_DRIVERS", std::string("null"));
    EnvironmentGuard runtime("XDG_RUNTIME_DIR", root.Path());
    EnvironmentGuard dataHome("XDG_DATA_HOME", root / "data");
    if (chdir(AQN_DATA_DIR) != 0) {
        std::fprintf(stderr, "bench_game_frames: no data folder %s\n", AQN_DATA_DIR);
        return 1;
    }

    ProgramApplicationParts parts;
    CountingProgramDevice device;
    BenchFrame frame(seconds, device);
    frame.m_breakdown = breakdown;
    frame.m_check = check;
    frame.m_longSeconds = idleSeconds;
    OnlyInstance instance;
    OpenGLRuntime graphics;
    EntryServices services;
    services.instance = &instance;
    services.gameState = &parts.gameState;
    services.graphics = &graphics;
    services.showError = [](const std::string& caption, const std::string& text) {
        std::fprintf(stderr, "bench_game_frames: %s: %s\n", caption.c_str(), text.c_str());
    };
    services.installCrashHandler = [] {};
    services.makeApplication = [&parts, &device, &frame] {
        ApplicationLinks links = parts.Links(&frame);
        links.device = &device;
        links.makeWindow = [&frame] { return std::make_unique<PlayerWindow>(frame.input); };
        return std::make_unique<Application>(links);
    };
    const char* programArguments[] = { "aquenor", nullptr };
    RunEntry(1, programArguments, services);

    std::printf("the sample game's screens in an 800x600 window under Xvfb, %.0f s each; per frame:\n", seconds);
    std::printf("%-19s %5s %5s %7s %7s %6s %5s %6s %7s %6s %6s %6s %6s %6s %6s %5s %5s %7s %5s %6s %5s %6s\n", "", "fps", "core%", "cpu ms",
        "main ms", "draws", "calls", "passes", "blended", "added", "cut", "opaque", "point", "kept", "chg", "same", "upl.", "KiB up.",
        "tex.", "matrix", "state", "res MB");
    bool all = true;
    for (int screen = 0; screen < BenchFrame::ScreenCount; ++screen) {
        const ScreenFigures& figures = frame.figures[screen];
        if (screen != BenchFrame::LongIdle) {
            Print(figures);
        }
        all = all && figures.measured;
    }
    std::printf("\nthe frames of the walk, from one frame's start to the next: while each screen stands and\n"
                "on the way from one screen to the next; stutters: frames over two periods of the display\n"
                "(%.1f ms); goal: the longest frame where a screen stands (%.0f ms) or comes back (%.0f ms)\n",
        2.0 * FrameLog::kDisplayPeriodMs, FrameLog::kStandingGoalMs, FrameLog::kComebackGoalMs);
    std::printf("%-44s %7s %11s %9s %5s\n", "", "frames", "longest ms", "stutters", "goal");
    for (const FrameLog::Part& part : frame.frameLog.Parts()) {
        const bool over = part.goalMs > 0 && part.longestMs > part.goalMs;
        std::printf("%-44s %7d %11.1f %9d %5s%s\n", part.name.c_str(), part.frames, part.longestMs, part.stutters,
            part.goalMs > 0 ? std::to_string(static_cast<int>(part.goalMs)).c_str() : "-", over ? "  over" : "");
    }
    // Every screen and every change of the walk is clocked, the comebacks
    // held to their goal: a part missing, or without frames, is a walk
    // whose clock missed it.
    for (const std::string& gap : GapsInTheFrameLog(frame.frameLog.Parts())) {
        std::fprintf(stderr, "bench_game_frames: frame log: %s\n", gap.c_str());
        all = false;
    }
    if (check) {
        // A frame drawn only where it changed must show what it shows drawn
        // whole, to the pixel.
        for (const ScreenFigures& figures : frame.figures) {
            if (!figures.measured) {
                continue;
            }
            std::printf("%-17s %.0f frames drawn only where they changed, checked against whole: %.0f pixels differ\n",
                figures.name, figures.checkedFrames, figures.mismatchedPixels);
            if (figures.mismatchedPixels > 0) {
                std::fprintf(stderr, "bench_game_frames: %s: frames drawn in part differ from whole\n", figures.name);
                all = false;
            }
            // What a layer hides must not show when it is left out.
            if (figures.leftOutFrames > 0) {
                std::printf("%-17s %.0f frames drawn without the %.1f layers under one that covers the window, checked"
                            " against them drawn with every layer: %.0f pixels differ\n",
                    figures.name, figures.leftOutFrames, figures.leftOutLayers / figures.leftOutFrames,
                    figures.leftOutMismatchedPixels);
            }
            if (figures.leftOutMismatchedPixels > 0) {
                std::fprintf(stderr, "bench_game_frames: %s: frames without the covered layers differ\n", figures.name);
                all = false;
            }
        }
    }
    const double growthKb = (static_cast<double>(frame.m_heapAfter) - static_cast<double>(frame.m_heapBefore)) / 1024.0;
    if (frame.figures[BenchFrame::LongIdle].measured) {
        std::printf("match-3 long idle: %.0f s of game time in %.0f s; heap in use (tenth percentile) %.1f MB in the first quarter,"
                    " %.1f MB in the last (%+.0f KiB);"
                    " resident %.1f MB, then %.1f MB\n",
            frame.m_gameSeconds, frame.m_longSeconds, static_cast<double>(frame.m_heapBefore) / 1048576.0,
            static_cast<double>(frame.m_heapAfter) / 1048576.0, growthKb, frame.m_residentBefore / 1024.0,
            frame.m_residentAfter / 1024.0);
    } else {
        std::printf("match-3 long idle: not reached\n");
    }
    // The heap in use swings by a few megabytes with the effects running
    // at a moment; a level that kept what its frames allocate would grow
    // past that within minutes. (The sanitizers' allocator reports nothing.)
    if (frame.m_heapBefore > 0 && growthKb > kMostHeapGrowthKb) {
        std::fprintf(stderr, "bench_game_frames: the idle level's heap grew by %.0f KiB\n", growthKb);
        all = false;
    }
    std::printf("core%%: per cent of one processor the screen takes, all threads;\n"
                "cpu ms: processor time of all threads (user + system); main ms: the main thread's;\n"
                "draws: the engine's draw requests; calls: draws that reached the driver; passes,\n"
                "blended, added: pixels the engine's draws cover, blend and add to the screen; cut,\n"
                "opaque, point, kept: pixels the device left out, wrote without blending, sampled\n"
                "without the linear filter, and kept from the frame before; chg: pixels where the\n"
                "device finds that the frame may differ from the one before (all pixels in screens\n"
                "of 800x600); same: share of frames that repeated the last one shown and were\n"
                "neither drawn nor shown again; upl.: texture uploads; tex., matrix, state: changes of texture,\n"
                "transform and other states the engine asked for; res MB: the process's resident memory (MiB)\n"
                "once the screen was timed (the map after a level: once the level's pictures have gone).\n");
    return all ? 0 : 1;
}
