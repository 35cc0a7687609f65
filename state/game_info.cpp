/*
 * Defines the program's global store prices, link table and game state, and the profile lookup
 * GameInfo caches. GetPlayerInfo remembers the last name asked for and its record pointer, so
 * repeated calls for the active player skip the map search. ResetPlayerLookup must follow any
 * change of the profiles map, or the cached pointer could outlive its record.
 */
#include "state/game_info.h"

#include "engine/core/global_order.h"
#include "engine/system/paths.h"

StorePriceTable storePriceTable;
std::map<std::string, std::string> advertisingLinks AQN_GLOBAL(AdvertisingLinks);
GameInfo gameInfo AQN_GLOBAL(GameState);

GameInfo::GameInfo()
    : defaultPlayer(std::string())
{
    loaders.levelMap = [](GameInfo& info) { info.LoadLevelMap(); };
    loaders.music = [](GameInfo& info) { info.LoadMusic(); };
    loaders.gameplayConst = [](GameInfo& info) { info.LoadGameplayConst(); };
    loaders.difficulty = [](GameInfo& info) { info.LoadDifficulty(); };
}

PlayerInfo& GameInfo::GetPlayerInfo(std::string name)
{
    // With no profiles, defaultPlayer is returned and the cache is left untouched.
    if (profiles.empty()) {
        return defaultPlayer;
    }
    if (!m_lookupValid || name != lookupName) {
        lookupName = name;
        const auto found = profiles.find(name);
        // A miss is cached as null, so the name keeps giving defaultPlayer until a reset.
        m_lookupRecord = found != profiles.end() ? &found->second : nullptr;
        m_lookupValid = true;
    }
    return m_lookupRecord != nullptr ? *m_lookupRecord : defaultPlayer;
}

void GameInfo::ResetPlayerLookup()
{
    lookupName.clear();
    m_lookupValid = false;
    m_lookupRecord = nullptr;
}

StatLogSettings GameInfo::GetStatLogSettings() const
{
    StatLogSettings logs;
    logs.enabled = saveStat;
    // When saving is off, baseFolder stays empty.
    if (saveStat) {
        logs.baseFolder = PathUtils::GetBaseFolder();
    }
    return logs;
}
