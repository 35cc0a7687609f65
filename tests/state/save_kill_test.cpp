// A save can be cut off at any instant (a crash, a kill, a power cut): the
// file on disk must then still be whole, with every profile.
#include "state/game_info.h"

#include "game_state_test_files.h"
#include "state_test_util.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <chrono>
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

class SaveKillTest : public TempFolderTest { };

TEST_F(SaveKillTest, AKilledSaveNeverLeavesABrokenFile)
{
    WriteText(work / "GameInfoDefault.xml", kDefaultFile);
    GameInfo info;
    info.LoadGameState();
    std::set<std::string> expected;
    for (int i = 0; i < kProfiles; ++i) {
        const std::string name = "Player " + std::to_string(i);
        PlayerInfo record(name);
        record.shownHints = { "TipA", "TipB", "TipC" };
        record.artefactsFound.assign(20, "Artefact" + std::to_string(i));
        info.profiles.emplace(name, record);
        expected.insert(name);
    }
    info.saveEnabled = true;
    // Twice, so that the backup holds the profiles too.
    info.SaveGameState();
    info.SaveGameState();
    const fs::path file = data / "GameInfo.xml";
    ASSERT_EQ(ProfileNamesIn(file), expected);

    std::mt19937 random(1234);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    for (int kill = 0; kill < kKills; ++kill) {
        int saves[2];
        ASSERT_EQ(pipe(saves), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(saves[0]);
            for (;;) {
                // Each save differs from the last, so every write has work to do.
                info.profiles.begin()->second.score += 1;
                info.SaveGameState();
                if (::write(saves[1], "s", 1) != 1) {
                    _exit(1);
                }
            }
        }
        ::close(saves[1]);
        // Time one whole save, then strike at a random point of the next one.
        ASSERT_TRUE(ReadByte(saves[0]));
        const Clock::time_point start = Clock::now();
        ASSERT_TRUE(ReadByte(saves[0]));
        const Clock::duration oneSave = Clock::now() - start;
        std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(oneSave * share(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ::close(saves[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        ASSERT_EQ(ProfileNamesIn(file), expected) << "after kill " << kill;
        ASSERT_EQ(ProfileNamesIn(data / "GameInfo.xml.bak"), expected) << "backup after kill " << kill;
    }

    // A left-over temporary does not stand in the way of the next start.
    GameInfo next;
    next.LoadGameState();
    EXPECT_EQ(next.profiles.size(), static_cast<size_t>(kProfiles));
}

} // namespace
