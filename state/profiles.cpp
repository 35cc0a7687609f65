// Player profiles, the active player and the hi-score table.
#include "state/game_info.h"

#include "engine/system/log.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"

#include <iterator>
#include <set>
#include <stdexcept>

namespace {

const int kMaxUid = 31999;

} // namespace

bool GameInfo::AddNewPlayer(const std::string& name)
{
    ResetPlayerLookup();
    // A renamed profile is saved under the name it carries: a second profile
    // of that name would take its place at the next load.
    for (const auto& entry : profiles) {
        if (entry.first == name || entry.second.name == name) {
            return false;
        }
    }
    PlayerInfo record { std::string() };
    record.name = name;
    profiles.emplace(name, record);
    ResetPlayerLookup();
    setActivePlayer(name);
    setUID();
    SetCurrentGameType("NewGame");
    NewSSOptions();
    return true;
}

void GameInfo::DeletePlayer(const std::string& name)
{
    ResetPlayerLookup();
    if (profiles.erase(name) == 0) {
        throw std::runtime_error("DeletePlayer: no player named \"" + name + "\"");
    }
    ResetPlayerLookup();
}

void GameInfo::setActivePlayer(const std::string& name)
{
    // A result waiting for its entry is the player's who won it.
    m_resultAwaitsEntry = false;
    activePlayerName = name;
    if (setTextVariable != nullptr) {
        setTextVariable("ActivePlayer", name);
    }
    StartLevelRows();
    StartActionRows();
    GetLog().ColoredError("Select player", "Green", name);
}

void GameInfo::setName(const std::string& newName)
{
    PlayerInfo& active = Active();
    for (const auto& entry : profiles) {
        if (&entry.second != &active && (entry.first == newName || entry.second.name == newName)) {
            LogError("setName",
                "the name \"" + newName + "\" is in use; the player keeps the name \"" + active.name + "\"");
            return;
        }
    }
    active.name = newName;
}

void GameInfo::setUID()
{
    std::set<int> taken;
    for (const auto& entry : profiles) {
        taken.insert(entry.second.uid);
    }
    for (const HiScoresElem& entry : hiScores) {
        taken.insert(entry.uid);
    }
    // Every uid in use (a file can hold that many profiles): drawing would
    // never end.
    if (std::distance(taken.lower_bound(1), taken.upper_bound(kMaxUid)) >= kMaxUid) {
        LogError("setUID", "every uid is in use; the player keeps uid " + ToString(Active().uid));
        return;
    }
    int uid = 0;
    do {
        uid = RandomInt(kMaxUid) + 1;
    } while (taken.count(uid) != 0);
    Active().uid = uid;
}

std::string GameInfo::getPlayerName(int i) const
{
    if (i < 0) {
        LogError("getPlayerName", "no player " + ToString(i));
        return std::string();
    }
    if (static_cast<size_t>(i) >= profiles.size()) {
        return std::string();
    }
    return std::next(profiles.begin(), i)->second.name;
}

void GameInfo::NewSSOptions()
{
    // A new profile stands before the first stage and switches on nothing.
    const int stage = getStage();
    if (stage > 0) {
        ssOptions.backgroundEnabled[stage - 1] = true;
    }
    Active().numShowSS = 1;
}

void GameInfo::WriteResultToHiScores()
{
    m_resultAwaitsEntry = false;
    EnterActiveResult();
}

void GameInfo::EnterActiveResult()
{
    const PlayerInfo& player = Active();
    HiScoresElem result;
    result.uid = player.uid;
    result.score = player.score;
    result.cycle = player.cycle;
    result.round = player.GetRound(stages);
    result.stage = getStage();
    result.name = activePlayerName;

    for (auto it = hiScores.begin(); it != hiScores.end(); ++it) {
        if (it->uid == result.uid) {
            hiScores.erase(it);
            break;
        }
    }
    // After every entry at least as good: equal scores keep the older first.
    auto place = hiScores.begin();
    for (auto it = hiScores.begin(); it != hiScores.end(); ++it) {
        if (it->score >= result.score) {
            place = std::next(it);
        }
    }
    hiScores.insert(place, result);
    if (hiScores.size() > kHiScoreCount) {
        hiScores.resize(kHiScoreCount);
    }
}

HiScoresElem GameInfo::getHiScoresLine(int i) const
{
    if (i < 1 || static_cast<size_t>(i) > hiScores.size()) {
        LogError("getHiScoresLine",
            "no hi-score line " + ToString(i) + " (" + ToString(static_cast<int>(hiScores.size()))
                + " lines)");
        return HiScoresElem();
    }
    return hiScores[static_cast<size_t>(i - 1)];
}

std::string GameInfo::ActiveRecordName() const
{
    const auto found = profiles.find(activePlayerName);
    return found != profiles.end() ? found->second.name : activePlayerName;
}
