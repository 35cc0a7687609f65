// A save can be cut off at any instant (a crash, a kill, a power cut): the
// file on disk must then still be whole, with every profile.
#include "state/game_info.h"

#include "game_state_test_files.h"
#include "state_test_util.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <chrono>
#include <functional>
#include <csignal>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace state_test;
using Clock = std::chrono::steady_clock;

const int kProfiles = 50;
const int kKills = 40;
const int kRestoreKills = 16;

std::set<std::string> ProfileNamesIn(const fs::path& file)
{
    tinyxml2::XMLDocument doc;
    std::set<std::string> names;
    if (doc.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS) {
        names.insert("<unreadable>");
        return names;
    }
    const tinyxml2::XMLElement* list = doc.RootElement()->FirstChildElement("Profiles");
    for (const tinyxml2::XMLElement* p = list != nullptr ? list->FirstChildElement("Player") : nullptr;
         p != nullptr; p = p->NextSiblingElement("Player")) {
        names.insert(p->Attribute("name"));
    }
    return names;
}

bool ReadByte(int fd)
{
    char byte = 0;
    return ::read(fd, &byte, 1) == 1;
}

class SaveKillTest : public TempFolderTest {
protected:
    // Loads the default and gives the state many profiles with some weight
    // each; their names.
    std::set<std::string> AddProfiles(GameInfo& info)
    {
        WriteText(work / "GameInfoDefault.xml", kDefaultFile);
        info.LoadGameState();
        std::set<std::string> names;
        for (int i = 0; i < kProfiles; ++i) {
            const std::string name = "Player " + std::to_string(i);
            PlayerInfo record(name);
            record.shownHints = { "TipA", "TipB", "TipC" };
            record.artefactsFound.assign(20, "Artefact" + std::to_string(i));
            info.profiles.emplace(name, record);
            names.insert(name);
        }
        return names;
    }

    // Runs the step over and over in a child process and kills it at a random
    // instant of one run of the step.
    void KillDuring(const std::function<void()>& step, std::mt19937& random)
    {
        std::uniform_real_distribution<double> share(0.0, 1.0);
        int steps[2];
        ASSERT_EQ(pipe(steps), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(steps[0]);
            for (;;) {
                step();
                if (::write(steps[1], "s", 1) != 1) {
                    _exit(1);
                }
            }
        }
        ::close(steps[1]);
        // The first run after the fork is slower than the rest (the child's
        // memory is copied as it writes): the strike falls in a later one.
        // A later one is timed now and then, as the machine's load changes;
        // in between, the strike falls in the second run, and a kill costs
        // one run less.
        ASSERT_TRUE(ReadByte(steps[0]));
        if (m_kills++ % kTimedEvery == 0) {
            const Clock::time_point start = Clock::now();
            ASSERT_TRUE(ReadByte(steps[0]));
            m_oneStep = Clock::now() - start;
        }
        std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(m_oneStep * share(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ::close(steps[0]);
        ASSERT_TRUE(WIFSIGNALED(status));
    }

    static constexpr int kTimedEvery = 8;
    int m_kills = 0;
    Clock::duration m_oneStep {};
};

TEST_F(SaveKillTest, AKilledSaveNeverLeavesABrokenFile)
{
    GameInfo info;
    const std::set<std::string> expected = AddProfiles(info);
    info.saveEnabled = true;
    // Twice, so that the backup holds the profiles too.
    info.SaveGameState();
    info.SaveGameState();
    const fs::path file = data / "GameInfo.xml";
    ASSERT_EQ(ProfileNamesIn(file), expected);

    std::mt19937 random(1234);
    for (int kill = 0; kill < kKills; ++kill) {
        KillDuring(
            [&info] {
                // Each save differs from the last, so every write has work to do.
                info.profiles.begin()->second.score += 1;
                info.SaveGameState();
            },
            random);
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(ProfileNamesIn(file), expected) << "after kill " << kill;
        ASSERT_EQ(ProfileNamesIn(data / "GameInfo.xml.bak"), expected) << "backup after kill " << kill;
    }

    // A left-over temporary does not stand in the way of the next start.
    GameInfo next;
    next.LoadGameState();
    EXPECT_EQ(next.profiles.size(), static_cast<size_t>(kProfiles));
}

// A suite of its own, so that it runs beside the one above.
class RestoreKillTest : public SaveKillTest { };

TEST_F(RestoreKillTest, AKillWhileTheBackupIsBroughtBackLosesNothing)
{
    std::set<std::string> expected;
    {
        GameInfo info;
        expected = AddProfiles(info);
        info.saveEnabled = true;
        info.SaveGameState();
        info.SaveGameState();
    }
    const fs::path file = data / "GameInfo.xml";
    const fs::path backup = data / "GameInfo.xml.bak";
    const std::string backupText = ReadText(backup);
    ASSERT_EQ(ProfileNamesIn(backup), expected);

    std::mt19937 random(4321);
    for (int kill = 0; kill < kRestoreKills; ++kill) {
        // The user file gone, or unreadable, at every start of the child.
        const bool unreadable = kill % 2 == 1;
        KillDuring(
            [&] {
                for (const fs::path& aside : FilesStartingWith(data, "GameInfo.xml.unreadable-")) {
                    fs::remove(aside);
                }
                if (unreadable) {
                    WriteText(file, "<AqnState version=\"1\"><Profiles>");
                } else {
                    fs::remove(file);
                }
                GameInfo start;
                start.LoadGameState();
            },
            random);
        if (HasFatalFailure()) {
            return;
        }
        // The next start has the progress, and the backup is untouched.
        GameInfo next;
        next.LoadGameState();
        std::set<std::string> names;
        for (const auto& entry : next.profiles) {
            names.insert(entry.first);
        }
        ASSERT_EQ(names, expected) << "after kill " << kill;
        ASSERT_EQ(ReadText(backup), backupText) << "backup after kill " << kill;
    }
}

} // namespace
