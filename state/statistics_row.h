#pragma once

#include <map>
#include <memory>
#include <string>

class GameInfo;

// One row of play statistics: named text values that live only while the
// program runs. A row is a handle: its copies share the values, so the row
// a level fills is the row the statistics window reads back.
class StatisticsRow {
public:
    StatisticsRow();

    void SetValue(const std::string& column, const std::string& text);
    // A column read before it was set reads "" and exists from then on.
    std::string GetValue(const std::string& column);
    // Adds 1 to the column's number; a text that is not a number counts as 0.
    void AddValue(const std::string& column);

    // The columns of a new level row, each with its first value, taken from
    // the active player of the game state.
    void FillLevel(GameInfo& info);
    // The columns of a new action row, each "0".
    void ResetActions();

    const std::map<std::string, std::string>& GetValues() const { return *m_values; }

private:
    std::shared_ptr<std::map<std::string, std::string>> m_values;
};

// The level number the statistics show: the round within the stage, plus 6
// for stage 2 and 10 more for every stage after it, so that the stages'
// rounds follow one another.
int StatisticsLevelNumber(int round, int stage);
