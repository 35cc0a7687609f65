// The statistics rows: the row itself, the rows of a player and the rows of
// the active player that the levels fill in.
#include "state/statistics_row.h"

#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "state/game_info.h"
#include "state/state_numbers.h"

#include <climits>
#include <cstdlib>

namespace {

// The level row's columns that start at "0", after the ones computed from
// the player, in the order they are filled.
const char* const kZeroColumnsAfterLevel[] = { "LiveL" };
const char* const kZeroColumnsAfterDifficulty[] = { "Time" };
const char* const kZeroColumnsAfterTimes[] = { "RealT", "RT%", "Sun", "SunU" };
const char* const kZeroColumnsAfterBonuses[]
    = { "gB", "gL", "gT", "gS", "gC", "uB", "uL", "uT", "uS", "cB", "cL", "cT", "cS", "cH" };
const char* const kZeroColumnsAfterBlank[] = { "F3", "F4", "F5", "F6", "F7", "F8", "F>", "Complete" };
const char* const kZeroColumnsAfterTip[] = { "scoreBonus", "levelBonus", "iceLockDestroy" };

const char* const kActionColumns[]
    = { "AMenu", "AMap", "SkipIntro", "ScreenSaver", "SkipScene1", "SkipScene2", "SkipScene3" };

template <size_t N> void SetZeros(StatisticsRow& row, const char* const (&columns)[N])
{
    for (const char* column : columns) {
        row.SetValue(column, "0");
    }
}

// The text's leading decimal number, 0 when it does not start with one.
long long LeadingNumber(const std::string& text)
{
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    return end == text.c_str() ? 0 : value;
}

// The player's current row: the last one started, none before the first.
StatisticsRow* CurrentRow(std::vector<StatisticsRow>& rows)
{
    return rows.empty() ? nullptr : &rows.back();
}

} // namespace

int StatisticsLevelNumber(int round, int stage)
{
    int number = round;
    if (stage > 1) {
        // The stage is the game's (getStage, 0..7); the round may be any
        // the player's record holds.
        number = SaturatingAdd(number, 6 + 10 * (stage - 2));
    }
    return number;
}

StatisticsRow::StatisticsRow()
    : m_values(std::make_shared<std::map<std::string, std::string>>())
{
}

void StatisticsRow::SetValue(const std::string& column, const std::string& text)
{
    (*m_values)[column] = text;
}

std::string StatisticsRow::GetValue(const std::string& column)
{
    return (*m_values)[column];
}

void StatisticsRow::AddValue(const std::string& column)
{
    std::string& text = (*m_values)[column];
    const long long value = LeadingNumber(text);
    // A count that reached the end of the range stays there rather than wrap.
    text = std::to_string(value < LLONG_MAX ? value + 1 : value);
}

void StatisticsRow::FillLevel(GameInfo& info)
{
    const PlayerInfo& player = info.GetPlayerInfo(info.activePlayerName);
    SetValue("playT", ToString(Round(player.totalTime / 60.0f)));
    SetValue("Lvl", ToString(StatisticsLevelNumber(player.GetRound(info.stages), info.getStage())));
    SetValue("Name", info.getLevelFileName());
    SetValue("Live", ToString(player.lives));
    SetZeros(*this, kZeroColumnsAfterLevel);
    SetValue("Dif", ToString(player.difficultyLevel));
    SetZeros(*this, kZeroColumnsAfterDifficulty);
    SetValue("DTime", ToString(ClampedTruncate(player.timeToLevel)));
    SetZeros(*this, kZeroColumnsAfterTimes);
    SetValue("B", ToString(player.bonusCounts[BonusBomb]));
    SetValue("L", ToString(player.bonusCounts[BonusFlash]));
    SetValue("T", ToString(player.bonusCounts[BonusTime]));
    SetValue("S", ToString(player.bonusCounts[BonusSwaper]));
    SetZeros(*this, kZeroColumnsAfterBonuses);
    // A blank column keeps the statistics table's groups apart.
    SetValue(" ", " ");
    SetZeros(*this, kZeroColumnsAfterBlank);
    SetValue("Tip", player.hintsEnabled ? "1" : "0");
    SetZeros(*this, kZeroColumnsAfterTip);
}

void StatisticsRow::ResetActions()
{
    SetZeros(*this, kActionColumns);
}

void PlayerInfo::StartLevelRow(GameInfo& info)
{
    // The altar is no match-3 level: the current row stays the last one.
    if (info.getLevelFileName() == "Altar") {
        return;
    }
    StatisticsRow row;
    row.FillLevel(info);
    levelRows.push_back(row);
}

void PlayerInfo::StartActionRow()
{
    StatisticsRow row;
    row.ResetActions();
    actionRows.push_back(row);
}

void GameInfo::StartLevelRows()
{
    for (auto& entry : profiles) {
        entry.second.StartLevelRow(*this);
    }
}

void GameInfo::StartActionRows()
{
    for (auto& entry : profiles) {
        entry.second.StartActionRow();
    }
}

void GameInfo::StartLevelRow()
{
    GetPlayerInfo(activePlayerName).StartLevelRow(*this);
}

void GameInfo::SetLevelStatValue(const std::string& column, const std::string& text)
{
    if (StatisticsRow* row = CurrentRow(GetPlayerInfo(activePlayerName).levelRows)) {
        row->SetValue(column, text);
    }
}

void GameInfo::IncLevelStat(const std::string& column)
{
    if (StatisticsRow* row = CurrentRow(GetPlayerInfo(activePlayerName).levelRows)) {
        row->AddValue(column);
    }
}

std::string GameInfo::GetLevelStatValue(const std::string& column)
{
    StatisticsRow* row = CurrentRow(GetPlayerInfo(activePlayerName).levelRows);
    return row != nullptr ? row->GetValue(column) : std::string();
}

void GameInfo::SetActionStatValue(const std::string& column, const std::string& text)
{
    if (StatisticsRow* row = CurrentRow(GetPlayerInfo(activePlayerName).actionRows)) {
        row->SetValue(column, text);
    }
}

void GameInfo::AddActionStat(const std::string& column)
{
    if (StatisticsRow* row = CurrentRow(GetPlayerInfo(activePlayerName).actionRows)) {
        row->AddValue(column);
    }
}
