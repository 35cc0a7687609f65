// Runs that are stopped part-way (by a signal, or killed outright) and the
// next run on the same level, which must leave the pictures and the level
// file exactly as one run that was never stopped.
#include "tests/support/temp_folder.h"
#include "tests/tools/slicewright/level_folder.h"
#include "tests/tools/slicewright/picture_fixture.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Slicewright::RunHooks;

const Rect kAOpaque(2, 3, 5, 4);
const Rect kBOpaque(3, 4, 4, 3);

// A level of two small pictures that the tool cuts; the second has another
// name in another folder, so the tool writes it in place. The final step
// replaces three files: a.png, b.png, then the level file.
void MakeLevel(const std::string& folder)
{
    std::filesystem::create_directories(folder + "/pics");
    std::filesystem::create_directories(folder + "/other");
    WritePicture(folder + "/pics/a.png", MarginPicture(16, 12, kAOpaque));
    WritePicture(folder + "/pics/b.png", MarginPicture(10, 10, kBOpaque));
    std::filesystem::create_hard_link(folder + "/pics/b.png", folder + "/other/b.png");
    WriteWholeFile(folder + "/levels/level.xml", R"(<level>
  <Resources>
    <texture2D id="a" path="pics/a.png"/>
    <texture2D id="b" path="pics\b.png"/>
  </Resources>
  <objects>
    <picture objectId="a1" textureId="a" x="100" y="100" angle="0" xZoom="1" yZoom="1"/>
    <picture objectId="b1" textureId="b" x="50" y="60" angle="30" xZoom="2" yZoom="1"/>
  </objects>
</level>
)");
}

const char* const kJournal = "levels/.slicewright-journal-level.xml";
const char* const kPutBack =
    "An earlier run on `levels/level.xml` was stopped while it replaced its files: every file it had replaced was "
    "put back.\n";

// What one run that is never stopped leaves behind.
const Files& UninterruptedResult()
{
    static const Files result = [] {
        TempFolder folder;
        MakeLevel(folder.Path());
        const ProgramResult run = RunInFolder(folder.Path(), {"levels/level.xml"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return Snapshot(folder.Path());
    }();
    return result;
}

// Every picture is there under each of its names, whole: as it was or as the
// tool cuts it, and the level file can be read.
void ExpectEveryFileWhole(const std::string& folder, const std::string& when)
{
    const struct {
        const char* name;
        Pixels original;
        Rect opaque;
    } pictures[] = {
        {"pics/a.png", MarginPicture(16, 12, kAOpaque), kAOpaque},
        {"pics/b.png", MarginPicture(10, 10, kBOpaque), kBOpaque},
        {"other/b.png", MarginPicture(10, 10, kBOpaque), kBOpaque},
    };
    for (const auto& picture : pictures) {
        Pixels now;
        ASSERT_TRUE(ReadPicture(folder + "/" + picture.name, now)) << when << ": " << picture.name;
        EXPECT_TRUE(now.bgra == picture.original.bgra || now.bgra == Cut(picture.original, picture.opaque).bgra)
            << when << ": " << picture.name;
    }
    tinyxml2::XMLDocument level;
    EXPECT_EQ(level.LoadFile((folder + "/levels/level.xml").c_str()), tinyxml2::XML_SUCCESS) << when;
}

// Runs the tool in a child process that its hooks may kill; returns the
// signal that ended it, or 0 when it ended by itself.
int RunInChild(const std::string& folder, const RunHooks& hooks)
{
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet < 0 || dup2(quiet, 1) < 0 || dup2(quiet, 2) < 0 || chdir(folder.c_str()) != 0) {
            _exit(100);
        }
        const char* const argv[] = {"slicewright", "levels/level.xml"};
        _exit(Slicewright::RunSlicewright(2, argv, hooks));
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

RunHooks KillAtFinalStep(int step)
{
    RunHooks hooks;
    hooks.finalStep = [step](int now) {
        if (now == step) {
            raise(SIGKILL);
        }
    };
    return hooks;
}

TEST(InterruptedRunTest, KilledFinalStepIsFinishedByTheNextRun)
{
    const Files& expected = UninterruptedResult();
    const struct {
        int step;
        const char* firstLine; // of the next run
    } cases[] = {
        {0, kPutBack}, // the journal is written, nothing replaced yet
        {1, kPutBack}, // a.png renamed in
        {2, kPutBack}, // b.png written in place
        {3, "An earlier run on `levels/level.xml` was stopped after it had replaced all its files: its journal and "
            "backups were removed.\n"},
        {4, "Removed 3 files that an interrupted run had left.\n"}, // the journal was removed, the backups not yet
    };
    for (const auto& c : cases) {
        const std::string when = "killed at step " + std::to_string(c.step);
        TempFolder folder;
        MakeLevel(folder.Path());
        ASSERT_EQ(RunInChild(folder.Path(), KillAtFinalStep(c.step)), SIGKILL) << when;
        ExpectEveryFileWhole(folder.Path(), when);
        EXPECT_EQ(std::filesystem::exists(folder / kJournal), c.step < 4) << when;

        const ProgramResult next = RunInFolder(folder.Path(), {"levels/level.xml"});
        EXPECT_EQ(next.exitCode, 0) << when << ": " << next.err;
        EXPECT_EQ(next.out.rfind(c.firstLine, 0), 0u) << when << ": " << next.out;
        EXPECT_EQ(Changes(expected, Snapshot(folder.Path())), std::vector<std::string>()) << when;
        // The picture written in place keeps both its names.
        EXPECT_TRUE(std::filesystem::equivalent(folder / "pics/b.png", folder / "other/b.png")) << when;
    }
}

TEST(InterruptedRunTest, SignalsStopTheRunAndRemoveWhatItMade)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        TempFolder folder;
        MakeLevel(folder.Path());
        const Files before = Snapshot(folder.Path());
        // What the process had (a run under nohup ignores SIGHUP).
        struct sigaction had = {};
        ASSERT_EQ(sigaction(signal, nullptr, &had), 0);
        RunHooks hooks;
        // a.png is cut and waits beside the old one when the signal comes.
        hooks.pictureStaged = [signal](int picture) {
            if (picture == 1) {
                raise(signal);
            }
        };
        const ProgramResult result = RunInFolder(folder.Path(), {"levels/level.xml"}, hooks);
        EXPECT_EQ(result.exitCode, 1) << signal;
        EXPECT_EQ(result.err, "Interrupted: nothing was changed.\n") << signal;
        EXPECT_EQ(result.out, "") << signal;
        EXPECT_EQ(Changes(before, Snapshot(folder.Path())), std::vector<std::string>()) << signal;

        // The signal's own handling is back once the run is over.
        struct sigaction now = {};
        ASSERT_EQ(sigaction(signal, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, had.sa_handler) << signal;
    }
}

TEST(InterruptedRunTest, SignalInTheFinalStepLeavesTheJournalToTheNextRun)
{
    TempFolder folder;
    MakeLevel(folder.Path());
    RunHooks hooks;
    hooks.finalStep = [](int step) {
        if (step == 1) {
            raise(SIGTERM);
        }
    };
    const ProgramResult result = RunInFolder(folder.Path(), {"levels/level.xml"}, hooks);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err.rfind("Interrupted while the files were being replaced: the next run on `levels/level.xml` "
                  "finishes the journal `", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(kJournal), std::string::npos) << result.err;
    ExpectEveryFileWhole(folder.Path(), "after the signal");
    EXPECT_TRUE(std::filesystem::exists(folder / kJournal));

    const ProgramResult next = RunInFolder(folder.Path(), {"levels/level.xml"});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(next.out.rfind(kPutBack, 0), 0u) << next.out;
    EXPECT_EQ(Changes(UninterruptedResult(), Snapshot(folder.Path())), std::vector<std::string>());
}

// A killed run leaves its new versions beside the pictures. The next run on
// that level removes them; a run on another level in the same folders leaves
// them alone.
TEST(InterruptedRunTest, LeftoversAreRemovedByTheNextRunOnTheirLevel)
{
    TempFolder folder;
    MakeLevel(folder.Path());
    std::filesystem::rename(folder / "levels/level.xml", folder / "levels/first.xml");
    std::filesystem::copy_file(folder / "levels/first.xml", folder / "levels/level.xml");
    RunHooks hooks;
    hooks.pictureStaged = [](int picture) {
        if (picture == 2) {
            raise(SIGKILL);
        }
    };
    ASSERT_EQ(RunInChild(folder.Path(), hooks), SIGKILL);
    const auto leftovers = [&folder] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder / "pics")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(".slicewright-", 0) == 0) {
                names.push_back(name);
            }
        }
        return names;
    };
    ASSERT_EQ(leftovers().size(), 2u);

    const ProgramResult other = RunInFolder(folder.Path(), {"levels/first.xml"});
    EXPECT_EQ(other.exitCode, 0) << other.err;
    EXPECT_EQ(other.out.find("Removed"), std::string::npos) << other.out;
    EXPECT_EQ(leftovers().size(), 2u);

    const ProgramResult same = RunInFolder(folder.Path(), {"levels/level.xml"});
    EXPECT_EQ(same.exitCode, 0) << same.err;
    EXPECT_EQ(same.out.rfind("Removed 2 files that an interrupted run had left.\n", 0), 0u) << same.out;
    EXPECT_EQ(leftovers(), std::vector<std::string>());
}

std::string Fields(const std::vector<std::string>& fields)
{
    std::string text;
    for (const std::string& field : fields) {
        text += field;
        text += '\0';
    }
    return text;
}

TEST(InterruptedRunTest, DamagedJournalStopsTheRunAndChangesNothing)
{
    TempFolder folder;
    MakeLevel(folder.Path());
    const std::string picture = std::filesystem::canonical(folder / "pics/a.png").string();
    const std::string pics = std::filesystem::path(picture).parent_path().string();
    const struct {
        const char* what;
        std::string journal;
    } cases[] = {
        {"not a journal", "hello"},
        {"cut short", Fields({"slicewright journal 1", "L", "1", "2", picture, pics + "/.slicewright-x-old"})},
        {"unknown kind", Fields({"slicewright journal 1", "X", "1", "2", picture, pics + "/.slicewright-x-old",
                             pics + "/.slicewright-x", "end"})},
        // A journal may only name the tool's own files beside their picture.
        {"a backup elsewhere", Fields({"slicewright journal 1", "L", "1", "2", picture,
                                   folder / "levels/level.xml", pics + "/.slicewright-x", "end"})},
        {"a backup of another name", Fields({"slicewright journal 1", "L", "1", "2", picture, pics + "/b.png",
                                         pics + "/.slicewright-x", "end"})},
    };
    for (const auto& c : cases) {
        WriteWholeFile(folder / kJournal, c.journal);
        const Files before = Snapshot(folder.Path());
        const ProgramResult result = RunInFolder(folder.Path(), {"levels/level.xml"});
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_EQ(result.err.rfind("Error: cannot finish the journal `", 0), 0u) << c.what << ": " << result.err;
        EXPECT_NE(result.err.find("` of an earlier run: it is damaged.\n"), std::string::npos) << c.what;
        EXPECT_EQ(Changes(before, Snapshot(folder.Path())), std::vector<std::string>()) << c.what;
    }
}

} // namespace
