// Feeds arbitrary bytes to the game-state reader as the user's GameInfo.xml
// beside a good default file. Whatever the file holds, the start must not
// crash, and a state it loaded must come back the same from its own save:
// the same profiles, active player and hi-scores.
#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "state/game_info.h"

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
};

Seen SeenIn(GameInfo& info)
{
    Seen seen;
    for (const auto& entry : info.profiles) {
        seen.profiles.push_back(entry.first + "/" + entry.second.name + "/" + std::to_string(entry.second.score));
    }
    seen.active = info.activePlayerName;
    for (const HiScoresElem& entry : info.hiScores) {
        seen.hiScores.push_back(entry.name + "/" + std::to_string(entry.score) + "/" + std::to_string(entry.uid));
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

    GameInfo second;
    second.loaders = GameStateLoaders();
    second.LoadGameState();
    const Seen reloaded = SeenIn(second);
    Check(reloaded.profiles == loaded.profiles);
    Check(reloaded.active == loaded.active);
    Check(reloaded.hiScores == loaded.hiScores);
    return 0;
}
