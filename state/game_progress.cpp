// How a player moves through the campaign: a new game, completing a level,
// the difficulty change after a match-3 level and the bonus-level records.
#include "state/game_info.h"

#include "engine/system/log.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"

#include <algorithm>

namespace {

// The thresholds (percent) between the five difficulty steps of a stage.
struct DifficultyThresholds {
    int t1;
    int t2;
    int t3;
    int t4;
};

// The first cycle, stages 1 to 7.
const DifficultyThresholds kFirstCycle[kStageCount] = {
    { 28, 40, 65, 75 },
    { 47, 55, 75, 83 },
    { 53, 60, 80, 87 },
    { 53, 60, 80, 87 },
    { 55, 62, 80, 87 },
    { 62, 67, 85, 90 },
    { 70, 73, 90, 93 },
};
// Later cycles: stages up to 5, stage 6 and stage 7.
const DifficultyThresholds kLaterCycleUpTo5 = { 53, 60, 80, 87 };
const DifficultyThresholds kLaterCycleStage6 = { 62, 67, 85, 90 };
const DifficultyThresholds kLaterCycleStage7 = { 70, 73, 90, 93 };

// The thresholds of a stage (as getStage reads it, 0..7) in a cycle; null
// where the first cycle has no row, which leaves the difficulty as it is.
const DifficultyThresholds* ThresholdsOf(int stage, int cycle)
{
    // A cycle below 1 (a damaged profile) plays as the first.
    if (cycle <= 1) {
        return stage >= 1 && stage <= kStageCount ? &kFirstCycle[stage - 1] : nullptr;
    }
    if (stage == 7) {
        return &kLaterCycleStage7;
    }
    if (stage == 6) {
        return &kLaterCycleStage6;
    }
    return &kLaterCycleUpTo5;
}

std::string BonusLevelKey(int bonusStage, int bonusLevel)
{
    return "BonusLevel_" + ToString(bonusStage) + "_" + ToString(bonusLevel);
}

} // namespace

void GameInfo::StartNewGame()
{
    PlayerInfo& player = Active();
    player.lives = 3;
    player.score = 0;
    setUID();
    player.stage = 0;
    player.level = 1;
    player.number = 1;
    KillShowHints();
    for (int kind = 0; kind < BonusKindCount; ++kind) {
        player.bonusCounts[kind] = 0;
    }
    for (int kind = 0; kind < BonusKindCount; ++kind) {
        player.bonusBeforeStageCounts[kind] = player.bonusCounts[kind];
    }
    player.maxStage = getStage();
    player.sunCollected = 0;
    player.difficultyLevel = 0.0f;
    player.cycle = 1;
    player.needShowMapAltarTip = true;
    player.needShowAltarTip = false;
}

void GameInfo::KillProgress()
{
    PlayerInfo& player = Active();
    player.maxStage = getStage();
    player.level = 1;
    player.sunCollected = 0;
}

void GameInfo::CompleteLevel()
{
    ClearSavedData();
    PlayerInfo& player = Active();
    if (player.currentGameType == "ISpy" || player.currentGameType == "Bonus") {
        player.stat->WriteLevelLog(*this);
    }
    player.currentGameType = "Map";
    if (player.stage <= 0) {
        return;
    }

    // A position the lists do not hold (a changed level list under an old
    // profile, a script's setStage) has no rounds and no levels: the player
    // moves on to the next level or stage rather than read past the lists.
    const LevelStage* stage = NthEntry(stages, player.stage);
    const LevelInfo* level = stage != nullptr ? NthEntry(stage->levels, player.level) : nullptr;
    if (level == nullptr) {
        LogError("CompleteLevel",
            "no level " + ToString(player.level) + " in stage " + ToString(player.stage) + " of the level list");
    }
    const int rounds = level != nullptr ? static_cast<int>(level->levelIds.size()) : 0;
    const int levels = stage != nullptr ? static_cast<int>(stage->levels.size()) : 0;

    // A position a script set at the int's end moves on as any other past
    // the lists does, without overflowing.
    player.number = SaturatingAdd(player.number, 1);
    if (player.number > rounds) {
        player.level = SaturatingAdd(player.level, 1);
        player.number = 1;
    }
    if (player.level > levels) {
        player.level = 1;
        player.stage = SaturatingAdd(player.stage, 1);
        if (player.stage > kStageCount) {
            player.stage = 1;
            player.cycle = SaturatingAdd(player.cycle, 1);
        }
        NewSSOptions();
    }
    if (player.level > player.maxLevel && player.stage == player.maxStage) {
        player.maxLevel = player.level;
    }
    if (player.stage > player.maxStage) {
        player.maxStage = player.stage;
        player.maxLevel = 1;
    }
}

void GameInfo::ChangeDifficultyLevel(float percent)
{
    float step = 0.0f;
    if (percent >= 100.0f) {
        step = -1.0f;
    } else if (const DifficultyThresholds* t = ThresholdsOf(getStage(), getCycle())) {
        step = GetAdjustedValue(percent, t->t1, t->t2, t->t3, t->t4);
    }
    PlayerInfo& player = Active();
    float level = player.difficultyLevel + step;
    if (level > difficultyConstants.highestLevel) {
        level = difficultyConstants.highestLevel;
    }
    if (level < difficultyConstants.lowestLevel) {
        level = difficultyConstants.lowestLevel;
    }
    player.difficultyLevel = level;
}

BonusLevelStat& GameInfo::BonusLevelRecord(int bonusStage, int bonusLevel)
{
    return Active().bonusLevelStats[BonusLevelKey(bonusStage, bonusLevel)];
}

void GameInfo::SetBonusLevelResult(float time, int money, const std::string& collectedBonuses)
{
    PlayerInfo& player = Active();
    BonusLevelStat& record = BonusLevelRecord(player.bonusStage, player.bonusLevel);
    if (record.numOfComplete > 0) {
        record.time = std::min(record.time, time);
        record.money = std::max(record.money, money);
        record.collectedBonuses = collectedBonuses;
        ++record.numOfComplete;
        record.numOfLose = 0;
        return;
    }
    record.time = time;
    record.money = money;
    record.collectedBonuses = collectedBonuses;
    record.numOfComplete = 1;
    record.numOfLose = 0;
    ++player.numOfCompleteLevels;

    const int box = player.bonusStage;
    if (box < 1 || box > GetBonusBoxCount()) {
        // No box of the list to finish: opening the next one would skip a
        // box the player never played.
        LogError("SetBonusLevelResult", "no bonus box " + ToString(box) + " to finish");
        return;
    }
    if (GetBoxCompletedLevels(box) == GetBonusBoxLevelCount(box)) {
        OpenNextBonusBox();
        player.showNewArtefact = false;
    }
}

void GameInfo::AddBonusLevelLose(int bonusStage, int bonusLevel)
{
    ++BonusLevelRecord(bonusStage, bonusLevel).numOfLose;
}

bool GameInfo::IsBonusLevelComplete(int bonusStage, int bonusLevel)
{
    return BonusLevelRecord(bonusStage, bonusLevel).numOfComplete > 0;
}

float GameInfo::GetBonusLevelTime(int bonusStage, int bonusLevel)
{
    const BonusLevelStat& record = BonusLevelRecord(bonusStage, bonusLevel);
    return record.numOfComplete >= 1 ? record.time : 0.0f;
}

int GameInfo::GetBonusLevelLoses(int bonusStage, int bonusLevel)
{
    return BonusLevelRecord(bonusStage, bonusLevel).numOfLose;
}

std::string GameInfo::GetBonusLevelCollectedBonuses()
{
    const PlayerInfo& player = Active();
    const BonusLevelStat& record = BonusLevelRecord(player.bonusStage, player.bonusLevel);
    return record.numOfComplete >= 1 ? record.collectedBonuses : std::string();
}
