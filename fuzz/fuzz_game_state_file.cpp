// Feeds arbitrary bytes to the game-state reader as the user's GameInfo.xml
// beside a good default file. Whatever the file holds, the start must not
// crash, and a state it loaded must come back from its own save with the
// same profiles, active player and hi-scores (names XML cannot hold as they
// are written otherwise), and the same again from the next save.
#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "state/game_info.h"
#include "state/state_xml_printer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char kDefault[] = R"(<?xml version="1.0"?>
<State version="1">
    <Profiles/>
    <ActivePlayer name=""/>
    <Options music="50"/>
    <HiScores/>
</State>
)";

void WriteFile(const fs::path& path, const char* data, size_t bytes)
{
    std::ofstream(path, std::ios::binary).write(data, static_cast<std::streamsize>(bytes));
}

// A folder of its own, made once: the default file in the working folder,
// the data folder below it.
const fs::path& DataFolder()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "aqn-fuzz-state-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        const fs::path root = pattern;
        fs::create_directories(root / "data");
        WriteFile(root / "GameInfoDefault.xml", kDefault, sizeof kDefault - 1);
        fs::current_path(root);
        PathUtils::SetDataFolder((root / "data").string() + "/");
        GetLog().Init("", false);
        return root / "data";
    }();
    return folder;
}

struct Seen {
    std::vector<std::string> profiles;
    std::string active;
    std::vector<std::string> hiScores;
    // The same without the names, which a save may write otherwise: the
    // profiles' scores and uids in order of those, and the active one's.
    std::vector<std::string> records;
    std::string activeRecord;
    std::vector<std::string> writtenHiScores;

    bool operator==(const Seen& other) const
    {
        return profiles == other.profiles && active == other.active && hiScores == other.hiScores;
    }
};

std::string RecordOf(const PlayerInfo& record)
{
    return std::to_string(record.score) + "/" + std::to_string(record.uid);
}

Seen SeenIn(GameInfo& info)
{
    Seen seen;
    for (const auto& entry : info.profiles) {
        seen.profiles.push_back(entry.first + "/" + entry.second.name + "/" + std::to_string(entry.second.score));
        seen.records.push_back(RecordOf(entry.second));
    }
    std::sort(seen.records.begin(), seen.records.end());
    seen.active = info.activePlayerName;
    const auto active = info.profiles.find(info.activePlayerName);
    seen.activeRecord = active != info.profiles.end() ? RecordOf(active->second) : "none";
    for (const HiScoresElem& entry : info.hiScores) {
        const std::string rest = "/" + std::to_string(entry.score) + "/" + std::to_string(entry.uid);
        seen.hiScores.push_back(entry.name + rest);
        seen.writtenHiScores.push_back(XmlWritableText(entry.name) + rest);
    }
    return seen;
}

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t bytes)
{
    const fs::path& folder = DataFolder();
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        fs::remove_all(entry.path(), ignored);
    }
    WriteFile(folder / "GameInfo.xml", reinterpret_cast<const char*>(data), bytes);

    GameInfo first;
    first.loaders = GameStateLoaders();
    first.LoadGameState();
    const Seen loaded = SeenIn(first);
    first.saveEnabled = true;
    first.SaveGameState();

    // A name that XML cannot hold as it is comes back otherwise (with "?",
    // under a number when another is written so); every profile comes back
    // with what it holds, and the active player stays the profile it was.
    GameInfo second;
    second.loaders = GameStateLoaders();
    second.LoadGameState();
    const Seen reloaded = SeenIn(second);
    Check(reloaded.records == loaded.records);
    Check(reloaded.activeRecord == loaded.activeRecord);
    Check(reloaded.writtenHiScores == loaded.writtenHiScores);
    second.saveEnabled = true;
    second.SaveGameState();

    // What a save wrote comes back the same from the next save.
    GameInfo third;
    third.loaders = GameStateLoaders();
    third.LoadGameState();
    Check(SeenIn(third) == reloaded);
    return 0;
}
