/*
 * Drives RunEntry, the game's start-up, through fakes that each add a line to one shared journal,
 * so each test checks the order of steps by comparing the journal with an expected list.
 * FakeInstance answers the single-instance questions, EntryGameState stands for the stored game
 * state and records what it saw at its load, FakeRuntime reports a chosen graphics version, and
 * EntryApplication journals its life up to its destruction. EntryTest wires these into
 * EntryServices before each run and puts the log, working folder, data folder and settings back
 * afterwards. GameProgramTest instead starts the built program as a child process, with its
 * runtime and data folders in a temporary folder.
 */
#include "game/entry.h"

#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "engine/system/settings.h"
#include "tests/platform/guard_probe_start.h"
#include "tests/support/child_process.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/support/build_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Journal = std::vector<std::string>;

// The anotherRuns and windowFound flags set what the guard and the window search report, and every
// call is journaled, so tests see which of them RunEntry asked and in what order.
class FakeInstance : public SingleInstance {
public:
    explicit FakeInstance(Journal& journal) : m_journal(journal) {}
    bool AnotherRuns() override
    {
        m_journal.push_back("guard");
        return anotherRuns;
    }
    bool FindRunningWindow() override
    {
        m_journal.push_back("find window");
        return windowFound;
    }
    void BringRunningWindowToFront() override { m_journal.push_back("bring to front"); }
    void AnswerLaterStarts() override { m_journal.push_back("answer later starts"); }

    // Both default to false, a first copy with no other window, which StartsUpInOrder shows runs
    // the start-up to its end.
    bool anotherRuns = false;
    bool windowFound = false;

private:
    Journal& m_journal;
};

// At LoadGameState it records the working folder and whether the log file already exists, so tests
// can check that settings move the folder and that the log opens before the state loads.
class EntryGameState : public StartupGameState {
public:
    explicit EntryGameState(Journal& journal) : m_journal(journal) {}
    void LoadGameState() override
    {
        m_journal.push_back("load game state");
        folderAtLoad = std::filesystem::current_path().string();
        // The path comes from PathUtils at the time of the call, after RunEntry has set its
        // folders, not from the test's own DataFolder().
        logExistedAtLoad = FileExists(PathUtils::GetBaseFolder() + "Log/log.htm");
    }
    void LoadLevelList() override { m_journal.push_back("load level list"); }
    void LoadBonusLevelList() override { m_journal.push_back("load bonus level list"); }
    void StartLevelRows() override { m_journal.push_back("start level rows"); }
    void StartActionRows() override { m_journal.push_back("start action rows"); }
    bool GetFullScreenOption() const override { return fullScreenOption; }
    void SetScreensaver(bool screensaver) override
    {
        m_journal.push_back(std::string("screensaver ") + (screensaver ? "on" : "off"));
    }

    bool fullScreenOption = false;
    std::string folderAtLoad;
    bool logExistedAtLoad = false;

private:
    Journal& m_journal;
};

class FakeRuntime : public GraphicsRuntime {
public:
    explicit FakeRuntime(Journal& journal) : m_journal(journal) {}
    void SetGameWindowMode(bool fullScreen) override
    {
        m_journal.push_back(std::string("check for ") + (fullScreen ? "full" : "window"));
    }
    // It always succeeds and hands back the number field; the tests show 0x80000 passes the check
    // and 0x70001 ends the start with the version box.
    bool GetDirectXVersion(int& n) override
    {
        m_journal.push_back("graphics check");
        n = number;
        return true;
    }

    // This default passes the version check, as StartsUpInOrder reaches app init with it.
    int number = 0x80000;

private:
    Journal& m_journal;
};

// It is made through services.makeApplication; its destructor's journal line shows that RunEntry
// destroys the application after Shutdown.
class EntryApplication : public GameApplication {
public:
    explicit EntryApplication(Journal& journal) : m_journal(journal) {}
    ~EntryApplication() override { m_journal.push_back("app destroyed"); }
    void Init(bool fullScreen) override { m_journal.push_back(std::string("app init ") + (fullScreen ? "full" : "window")); }
    void Run() override { m_journal.push_back("app run"); }
    void Shutdown() override { m_journal.push_back("app shutdown"); }

private:
    Journal& m_journal;
};

// Runs the start-up in a working folder of its own, with the data folder
// below the test's folder, and puts the process back afterwards.
class EntryTest : public ::testing::Test {
protected:
    // The old folder and data folder are saved before anything changes; a failed mkdir or chdir
    // stops SetUp before any run.
    void SetUp() override
    {
        m_oldFolder = std::filesystem::current_path();
        m_oldDataFolder = PathUtils::GetDataFolder();
        // Only the root is named here; the data folder below it is left for the start-up to
        // create, which the second-copy test relies on to see that the start-up did not go on.
        m_dataHome.Set((m_root / "data").c_str());
        ASSERT_EQ(mkdir((m_root / "work").c_str(), 0755), 0);
        ASSERT_EQ(chdir((m_root / "work").c_str()), 0);

        // The services point at fixture members, which outlive every Run in a test.
        services.instance = &instance;
        services.gameState = &gameState;
        services.graphics = &runtime;
        // Message boxes and the crash handler are journaled instead of shown or installed, so they
        // appear among the ordered steps.
        services.showError = [this](const std::string& caption, const std::string& text) {
            journal.push_back("box " + caption + " " + text);
        };
        services.installCrashHandler = [this] { journal.push_back("crash handler"); };
        // Each Run gets a fresh application, since RunEntry takes it as a unique_ptr and destroys
        // it, journaling "app destroyed".
        services.makeApplication = [this] { return std::make_unique<EntryApplication>(journal); };
    }

    void TearDown() override
    {
        // This undoes the start-up's global effects: the log is reset with an empty name, then the
        // folder and data folder are restored, and the settings are reloaded from a file that does
        // not exist.
        GetLog().Init("", false);
        std::filesystem::current_path(m_oldFolder);
        PathUtils::SetDataFolder(m_oldDataFolder);
        LoadSettings(m_root / "no-settings.ini");
    }

    // The arguments default to the program name alone; the vector's storage serves as argv for the
    // length of the call.
    int Run(std::vector<const char*> args = { "aquenor" })
    {
        return RunEntry(static_cast<int>(args.size()), args.data(), services);
    }

    // This is the folder the start-up builds below XDG_DATA_HOME, with a trailing slash so that
    // file names append directly.
    std::string DataFolder() const { return m_root / "data/Quorvane Entertainment/Aquenor Qir/"; }
    std::string LogFile() const { return DataFolder() + "Log/log.htm"; }

    TempFolder m_root;
    EnvironmentGuard m_dataHome { "XDG_DATA_HOME" };
    std::filesystem::path m_oldFolder;
    std::string m_oldDataFolder;

    Journal journal;
    FakeInstance instance { journal };
    EntryGameState gameState { journal };
    FakeRuntime runtime { journal };
    EntryServices services;
};

// With the default fakes every step runs: the guard comes first, the runtime is told the mode
// right before the graphics check, and later starts are answered only after the check passes.
TEST_F(EntryTest, StartsUpInOrder)
{
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(journal,
        (Journal { "guard", "crash handler", "find window", "load game state", "load level list",
            "load bonus level list", "start level rows", "start action rows", "check for window",
            "graphics check", "answer later starts", "app init window", "app run", "app shutdown", "app destroyed" }));
    EXPECT_TRUE(gameState.logExistedAtLoad) << "the log is open before the game state loads";
    EXPECT_EQ(PathUtils::GetDataFolder(), DataFolder());
    EXPECT_TRUE(FileExists(LogFile()));
}

// A second copy ends right after the window search whether or not it finds a window, before the
// crash handler and any folder or log, and still returns 0.
TEST_F(EntryTest, ASecondCopyOnlyAsksTheFirstToComeToFront)
{
    instance.anotherRuns = true;
    instance.windowFound = true;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(journal, (Journal { "guard", "find window", "bring to front" }));
    EXPECT_FALSE(std::filesystem::exists(m_root / "data")) << "no data folder, no log";

    journal.clear();
    instance.windowFound = false;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(journal, (Journal { "guard", "find window" }));
}

// With no other copy but a window found, the state still loads and the rows start, then that
// window is brought to front instead of the application running; the journal holds a single "find
// window", so that one answer decides.
TEST_F(EntryTest, AWindowFoundLaterEndsTheStartAfterTheGameStateLoads)
{
    instance.windowFound = true;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(journal,
        (Journal { "guard", "crash handler", "find window", "load game state", "load level list",
            "load bonus level list", "start level rows", "start action rows", "bring to front" }));
    EXPECT_TRUE(FileExists(LogFile()));
}

// 0x70001 fails the version check: the box is the last journal entry, right after the check, and
// the run still returns 0.
TEST_F(EntryTest, AnOldGraphicsRuntimeShowsTheMessageAndEnds)
{
    runtime.number = 0x70001;
    EXPECT_EQ(Run(), 0);
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[journal.size() - 2], "graphics check");
    EXPECT_EQ(journal.back(), "box DirectX Version: Required DirectX 8.0 or latest");
}

// Only an exact -screensaver or /screensaver as the first argument turns the screensaver on and
// forces full screen; another case, a trailing space, /s or a later position leave the game
// state's option in charge.
TEST_F(EntryTest, TheScreensaverSwitchForcesFullScreen)
{
    struct Case {
        std::vector<const char*> args;
        bool option;
        bool full;
        bool screensaver;
    } cases[] = {
        { { "aquenor" }, false, false, false },
        { { "aquenor" }, true, true, false },
        { { "aquenor", "-screensaver" }, false, true, true },
        { { "aquenor", "/screensaver" }, false, true, true },
        { { "aquenor", "-Screensaver" }, false, false, false },
        { { "aquenor", "/s" }, false, false, false },
        { { "aquenor", "-screensaver " }, false, false, false },
        { { "aquenor", "x", "-screensaver" }, false, false, false },
    };
    for (const Case& c : cases) {
        journal.clear();
        gameState.fullScreenOption = c.option;
        EXPECT_EQ(Run(c.args), 0);
        // The label names the first argument in failure messages, or "(none)" when there is no
        // argument.
        const std::string label = c.args.size() > 1 ? c.args[1] : "(none)";
        EXPECT_NE(std::find(journal.begin(), journal.end(), c.full ? "app init full" : "app init window"),
            journal.end())
            << label;
        // The check may make the game window itself: it is told the mode first.
        const auto check = std::find(journal.begin(), journal.end(), "graphics check");
        // ASSERT here so that check - 1 below is never taken from the journal's first entry.
        ASSERT_NE(check, journal.begin()) << label;
        EXPECT_EQ(*(check - 1), c.full ? "check for full" : "check for window") << label;
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "screensaver on"), c.screensaver ? 1 : 0) << label;
    }
}

// settings.ini in the work folder names the game folder on its path line; the start-up moves there
// before the state loads and reads the other lines, such as splashes=2.
TEST_F(EntryTest, SettingsMoveTheWorkingFolderAndKeepTheLogWhenAsked)
{
    ASSERT_EQ(mkdir((m_root / "game").c_str(), 0755), 0);
    WriteWholeFile("settings.ini", "path=" + (m_root / "game") + "\nx=1\nsplashes=2\nconverted=0\ny=0\nclear=0\n");
    ASSERT_EQ(mkdir((m_root / "data").c_str(), 0755), 0);
    std::filesystem::create_directories(DataFolder() + "Log");
    WriteWholeFile(LogFile(), "earlier lines\n");

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(gameState.folderAtLoad, m_root / "game");
    EXPECT_EQ(GetSettings().splashCount, 2);
    EXPECT_EQ(ReadWholeFile(LogFile()).rfind("earlier lines\n", 0), 0u) << "line 6 keeps the old log";

    // Without line 6 the log starts anew.
    WriteWholeFile(m_root / "game/settings.ini", "a=b\n");
    // The working folder is still the game folder from the first run, so this run reads the
    // rewritten game/settings.ini, which has no path line.
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(ReadWholeFile(LogFile()).find("earlier lines"), std::string::npos);

    // A folder that is not there, or a file, is logged and the game stays.
    for (const std::string& named : { m_root / "nowhere", m_root / "game/settings.ini" }) {
        // Each bad path leaves the working folder at game, and the log names both settings.ini and
        // the rejected path.
        WriteWholeFile(m_root / "game/settings.ini", "path=" + named + "\n");
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(gameState.folderAtLoad, m_root / "game") << named;
        const std::string log = ReadWholeFile(LogFile());
        EXPECT_NE(log.find("settings.ini : "), std::string::npos) << log;
        EXPECT_NE(log.find(named), std::string::npos) << log;
    }
}

// The real program, started with its runtime and data folders in the test's
// folder.
class GameProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both variables point into the temporary root, so the child's guard and data folder are
        // made there.
        m_runtime.Set(m_root.Path().c_str());
        m_dataHome.Set((m_root / "data").c_str());
    }

    // Starts the built program in the temporary root with its errors written to errors.txt, and
    // waits up to 60 seconds for its exit code.
    std::optional<int> RunGame()
    {
        TestSupport::ProcessOptions options;
        options.folder = m_root.Path();
        options.errorFile = m_root / "errors.txt";
        TestSupport::ScopedChild game(TestSupport::StartProcess(TestPaths::GameProgram(), { "aquenor" }, options));
        return game.Wait(std::chrono::seconds(60));
    }

    TempFolder m_root;
    EnvironmentGuard m_runtime { "XDG_RUNTIME_DIR" };
    EnvironmentGuard m_dataHome { "XDG_DATA_HOME" };
};

// The GuardHolder takes the guard under the game's name in the same runtime folder and reports
// "ready", then "front" once the game has asked it to come forward.
TEST_F(GameProgramTest, ASecondStartAsksTheFirstToComeToFrontAndEnds)
{
    GuardHolder first(m_root.Path(), "Aqn-B5F3F853-F798-4b97-AA4E-A18E163BCB1F");
    ASSERT_EQ(first.NextReport(), std::optional<std::string>("ready"));

    EXPECT_EQ(RunGame(), std::optional<int>(0));
    EXPECT_EQ(first.NextReport(), std::optional<std::string>("front"));
    EXPECT_FALSE(std::filesystem::exists(m_root / "data")) << "the second copy went on with the start-up";
}

TEST_F(GameProgramTest, AloneItStartsUpAndWritesItsLog)
{
    // A start script that closes the game at once.
    WriteWholeFile(m_root / "start_local.lua", "CloseApplication()\n");
    // The run ends by itself with 0, having made its log, and errors.txt has no version message.
    EXPECT_EQ(RunGame(), std::optional<int>(0));
    EXPECT_TRUE(FileExists(m_root / "data/Quorvane Entertainment/Aquenor Qir/Log/log.htm"));
    EXPECT_EQ(ReadWholeFile(m_root / "errors.txt").find("DirectX"), std::string::npos);
}

// The dummy SDL driver with no DISPLAY leaves no OpenGL, which the program reports with the
// version text, logs under CheckDirectXVersion, and still exits with 0.
TEST_F(GameProgramTest, WithoutOpenGLItSaysSoAndEnds)
{
    EnvironmentGuard driver("SDL_VIDEODRIVER");
    driver.Set("dummy");
    EnvironmentGuard display("DISPLAY");
    display.Set(nullptr);
    EXPECT_EQ(RunGame(), std::optional<int>(0));
    EXPECT_NE(ReadWholeFile(m_root / "errors.txt").find("DirectX Version:: Required DirectX 8.0 or latest"),
        std::string::npos)
        << ReadWholeFile(m_root / "errors.txt");
    const std::string log = ReadWholeFile(m_root / "data/Quorvane Entertainment/Aquenor Qir/Log/log.htm");
    EXPECT_NE(log.find("CheckDirectXVersion"), std::string::npos) << "the reason is logged";
}

// With no video driver named, a missing or unopenable display ends the program with 1: one line in
// errors.txt names the cause, the log holds the same text, and no application start is logged.
TEST_F(GameProgramTest, WithoutADisplayItSaysWhichAndEndsWithOne)
{
    // No driver asked for: SDL would fall back to a window nobody sees.
    EnvironmentGuard driver("SDL_VIDEODRIVER", std::nullopt);
    EnvironmentGuard wayland("WAYLAND_DISPLAY", std::nullopt);
    struct Case {
        std::optional<std::string> display;
        const char* named; // in the message
    } cases[] = {
        { std::nullopt, "neither DISPLAY nor WAYLAND_DISPLAY is set" },
        { std::string(":97"), "\":97\" cannot be opened" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        EnvironmentGuard display("DISPLAY", c.display);
        WriteWholeFile(m_root / "start_local.lua", "CloseApplication()\n");
        EXPECT_EQ(RunGame(), std::optional<int>(1));
        const std::string errors = ReadWholeFile(m_root / "errors.txt");
        EXPECT_NE(errors.find(c.named), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << "one line: " << errors;
        const std::string log = ReadWholeFile(m_root / "data/Quorvane Entertainment/Aquenor Qir/Log/log.htm");
        EXPECT_NE(log.find(c.named), std::string::npos) << log;
        EXPECT_EQ(log.find("Application start!"), std::string::npos) << "no window was made";
    }
}

TEST_F(GameProgramTest, AnUnwritableDataFolderIsSaidOnceAndTheGameStillRuns)
{
    // A file where the data home should be: no folder can be made below it,
    // whoever runs the test.
    WriteWholeFile(m_root / "blocked", "not a folder");
    m_dataHome.Set((m_root / "blocked").c_str());
    WriteWholeFile(m_root / "start_local.lua", "CloseApplication()\n");
    EXPECT_EQ(RunGame(), std::optional<int>(0));
    const std::string errors = ReadWholeFile(m_root / "errors.txt");
    // Hits that overlap are counted too, since each search resumes one character past the last
    // hit.
    const auto count = [&errors](const std::string& text) {
        size_t found = 0;
        for (size_t at = errors.find(text); at != std::string::npos; at = errors.find(text, at + 1)) {
            ++found;
        }
        return found;
    };
    // Each message must appear exactly once, the data folder's error with ENOTDIR's text after the
    // blocked path.
    EXPECT_EQ(count("cannot be written"), 1u) << errors;
    EXPECT_EQ(count((m_root / "blocked") + ": " + std::strerror(ENOTDIR)), 1u) << errors;
    // The save at the end fails as well, and says so there too.
    EXPECT_EQ(count("Can't save game info"), 1u) << errors;
}

} // namespace
