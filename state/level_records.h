#pragma once

#include <string>
#include <utility>
#include <vector>

// The level data the game state holds beside the profiles. Only the records
// live here; the readers of the level lists, the level map, the music list
// and the gameplay constants fill them.

enum LevelType {
    LevelTypeUnknown = 0,
    LevelTypeMatch3 = 1,
    LevelTypeISpy = 2,
    LevelTypeBonus = 3,
};

// One level of a stage, or one entry of a bonus box.
struct LevelInfo {
    int type = LevelTypeUnknown;
    std::string file;
    std::string actions;
    std::vector<std::string> artefactIds;
    std::vector<std::string> levelIds;
};

// One stage of the campaign, or one bonus box.
struct LevelStage {
    std::vector<LevelInfo> levels;
    std::string achive;
};

// Entry n (1-based) of a list, or null outside it: positions come from
// profiles and scripts and are checked before they index a list.
template <typename T>
const T* NthEntry(const std::vector<T>& list, int n)
{
    if (n < 1 || static_cast<size_t>(n) > list.size()) {
        return nullptr;
    }
    return &list[static_cast<size_t>(n - 1)];
}

// One stage of the music list.
struct StageMusicInfo {
    std::string startMusicName;
    std::string mainMusicName;
    float mainMusicDelay = 0.0f;
    float startFadeSpeed = 0.0f;
    float mainFadeSpeed = 0.0f;
};

// One level of the level map; the texts are kept as written in the file.
struct LevelParams {
    std::string name;
    std::string time;
    std::string chips;
    std::string sun_inc4;
    std::string sun_inc5;
    std::string sun_inc6;
    std::string tip_time;
    std::string qMusor;
    std::string addBonusK;
    std::string rainVolume = "0";
    std::string BGTime = "1000";
    std::string BGStartTime = "350";
    bool IsBonusLevel = false;
    std::vector<std::string> lines;
};

// The difficulty scale of a level, its bounds and the retry factors of the
// bonus levels (threshold, factor).
struct DifficultyConstants {
    float difficultyScale = 0.0f;
    float highestLevel = 0.0f;
    float lowestLevel = 0.0f;
    std::vector<std::pair<int, float>> retryFactors;
};
