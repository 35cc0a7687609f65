// Starting the desktop's opener without a shell and without waiting for it,
// on the real kernel: a fake "xdg-open" on PATH records what it was given.
#include "platform/desktop_open.h"

#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The children of this process that have ended and were not reaped.
int ZombieChildren()
{
    int zombies = 0;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        return 0;
    }
    while (dirent* entry = readdir(proc)) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line)) {
            continue;
        }
        // pid (name) state ppid ...; the name may hold blanks.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        char state = 0;
        int parent = 0;
        if (sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == getpid() && state == 'Z') {
            ++zombies;
        }
    }
    closedir(proc);
    return zombies;
}

// Waits up to five seconds for the file to hold a whole record, which ends
// in a line with a point; the record without its last line break.
std::string WaitForRecord(const std::string& path)
{
    for (int i = 0; i < 500; ++i) {
        if (std::filesystem::exists(path)) {
            const std::string text = ReadWholeFile(path);
            if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".\n") == 0) {
                return text.substr(0, text.size() - 1);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::string();
}

class DesktopOpenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.Valid());
        std::filesystem::create_directories(folder / "bin");
    }

    // A fake opener that writes each argument on a line of `record`, then a
    // point.
    void InstallOpener()
    {
        const std::string opener = folder / "bin/xdg-open";
        WriteWholeFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + (folder / "record.tmp") + "\"\necho . >> \""
                + (folder / "record.tmp") + "\"\nmv \"" + (folder / "record.tmp") + "\" \"" + (folder / "record")
                + "\"\n");
        chmod(opener.c_str(), 0755);
    }

    TempFolder folder;
};

TEST_F(DesktopOpenTest, HandsTheTargetToTheOpenerAsOneArgumentAndReapsIt)
{
    InstallOpener();
    EnvironmentGuard path("PATH", folder / "bin" + ":/usr/bin:/bin");
    const std::string target = "https://example.org/a b?x=1;$(touch boom)'\"";
    ASSERT_TRUE(Platform::OpenWithDesktop(target));
    EXPECT_EQ(WaitForRecord(folder / "record"), target + "\n.");
    EXPECT_FALSE(std::filesystem::exists(folder / "boom"));
    bool reaped = false;
    for (int i = 0; i < 500 && !reaped; ++i) {
        reaped = ZombieChildren() == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(reaped);
}

TEST_F(DesktopOpenTest, ReturnsAtOnceWhileTheChildRuns)
{
    const std::string marker = folder / "done";
    const auto before = std::chrono::steady_clock::now();
    ASSERT_TRUE(Platform::StartDetached("/bin/sh", { "sh", "-c", "sleep 1; echo . > \"$0\"", marker }));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(900));
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(WaitForRecord(marker), ".");
}

TEST_F(DesktopOpenTest, AnswersFalseWhenNothingCanBeStarted)
{
    EnvironmentGuard path("PATH", folder / "bin");
    EXPECT_FALSE(Platform::OpenWithDesktop("https://example.org/"));
    EXPECT_FALSE(Platform::StartDetached(folder / "missing", { "missing" }));
}

} // namespace
