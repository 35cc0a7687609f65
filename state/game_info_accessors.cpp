// The accessors of the game state that do more than read or write a field.
#include "state/game_info.h"

#include "engine/system/log.h"
#include "engine/core/conversions.h"

#include <algorithm>

namespace {

// The counter of a bonus kind, or null, with a log line, for a number that
// names no kind: scripts pass these numbers, and a typo must not reach
// beyond the four counters.
int* KindCounter(int (&counts)[BonusKindCount], int kind, const char* operation)
{
    if (kind < 0 || kind >= BonusKindCount) {
        LogError(operation, "no bonus kind " + ToString(kind));
        return nullptr;
    }
    return &counts[kind];
}

int ReadKind(int (&counts)[BonusKindCount], int kind, const char* operation)
{
    const int* counter = KindCounter(counts, kind, operation);
    return counter != nullptr ? *counter : 0;
}

void WriteKind(int (&counts)[BonusKindCount], int kind, int count, const char* operation)
{
    if (int* counter = KindCounter(counts, kind, operation)) {
        *counter = count;
    }
}

void AddToKind(int (&counts)[BonusKindCount], int kind, const char* operation)
{
    if (int* counter = KindCounter(counts, kind, operation)) {
        ++*counter;
    }
}

} // namespace

int GameInfo::getBonusCount(int kind)
{
    return ReadKind(Active().bonusCounts, kind, "getBonusCount");
}

void GameInfo::setBonusCount(int kind, int count)
{
    WriteKind(Active().bonusCounts, kind, count, "setBonusCount");
}

int GameInfo::getBonusBeforeStageCount(int kind)
{
    return ReadKind(Active().bonusBeforeStageCounts, kind, "getBonusBeforeStageCount");
}

void GameInfo::setBonusBeforeStageCount(int kind, int count)
{
    WriteKind(Active().bonusBeforeStageCounts, kind, count, "setBonusBeforeStageCount");
}

int GameInfo::getBonusQirCount(int kind)
{
    return ReadKind(Active().bonusQirCounts, kind, "getBonusQirCount");
}

void GameInfo::setBonusQirCount(int kind, int count)
{
    WriteKind(Active().bonusQirCounts, kind, count, "setBonusQirCount");
}

int GameInfo::getBonusQirBeforeStageCount(int kind)
{
    return ReadKind(Active().bonusQirBeforeStageCounts, kind, "getBonusQirBeforeStageCount");
}

void GameInfo::setBonusQirBeforeStageCount(int kind, int count)
{
    WriteKind(Active().bonusQirBeforeStageCounts, kind, count, "setBonusQirBeforeStageCount");
}

void GameInfo::AddBonusCount(int kind)
{
    AddToKind(Active().bonusCounts, kind, "AddBonusCount");
}

void GameInfo::AddBonusQirCount(int kind)
{
    AddToKind(Active().bonusQirCounts, kind, "AddBonusQirCount");
}

int GameInfo::getMaxStage()
{
    const PlayerInfo& player = Active();
    return player.cycle == 1 ? player.stage : kStageCount;
}

bool GameInfo::isAnyBackgroundSelected()
{
    const int reached = getCycle() > 1 ? kStageCount : getStage();
    const bool* begin = ssOptions.backgroundEnabled;
    return std::any_of(begin, begin + reached, [](bool enabled) { return enabled; });
}

int GameInfo::GetEnabledSSBackgroundCount()
{
    // A stored stage past the last one (or before the first) must not count
    // backgrounds that are not there.
    const int reached = std::clamp(getMaxStage(), 0, kStageCount);
    const bool* begin = ssOptions.backgroundEnabled;
    return static_cast<int>(std::count(begin, begin + reached, true));
}

float GameInfo::GetAdjustedValue(float value, int a, int b, int c, int d) const
{
    const int thresholds[] = { a, b, c, d };
    for (int band = 0; band < 4; ++band) {
        if (value < static_cast<float>(thresholds[band])) {
            return difficultyFactors[band];
        }
    }
    return difficultyFactors[4];
}
