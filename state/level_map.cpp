// The level map "level.xml", the stage music list of "Music.xml" and the
// music track of each kind of level.
#include "state/level_map.h"

#include "engine/core/conversions.h"
#include "engine/core/xml_read.h"
#include "engine/sound/sound_system.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "state/game_info.h"

#include <tinyxml2.h>

namespace {

using tinyxml2::XMLElement;

// A file that is not there is passed over in silence, as it always was; one
// that is there but cannot be read is logged.
bool LoadMapFile(tinyxml2::XMLDocument& doc, const char* fileName)
{
    std::string error;
    if (LoadXmlFile(doc, NativePath(fileName), error)) {
        return true;
    }
    if (doc.ErrorID() != tinyxml2::XML_ERROR_FILE_NOT_FOUND) {
        LogError(std::string("Can't load ") + fileName, error);
    }
    return false;
}

// The texts of a level, kept exactly as written. Only the name and the eight
// numbers after it are in every level; the two timings have defaults.
const struct {
    const char* attribute;
    std::string LevelParams::*field;
} kLevelTexts[] = {
    { "name", &LevelParams::name },
    { "time", &LevelParams::time },
    { "chips", &LevelParams::chips },
    { "sun_inc4", &LevelParams::sun_inc4 },
    { "sun_inc5", &LevelParams::sun_inc5 },
    { "sun_inc6", &LevelParams::sun_inc6 },
    { "tip_time", &LevelParams::tip_time },
    { "qMusor", &LevelParams::qMusor },
    { "addBonusK", &LevelParams::addBonusK },
    { "BGTime", &LevelParams::BGTime },
    { "BGStartTime", &LevelParams::BGStartTime },
};

LevelParams ReadLevelParams(const XMLElement* e)
{
    LevelParams params;
    for (const auto& text : kLevelTexts) {
        ReadXmlString(e, text.attribute, params.*text.field);
    }
    // Kept as text, but written the way the number reads: "007" is "7".
    int rainVolume = 0;
    if (ReadXmlInt(e, "rainVolume", rainVolume)) {
        params.rainVolume = ToString(rainVolume);
    }
    // Present means yes, whatever the value says.
    params.IsBonusLevel = e->Attribute("IsBonusLevel") != nullptr;
    for (const XMLElement* line = e->FirstChildElement("Line"); line != nullptr;
         line = line->NextSiblingElement("Line")) {
        const char* text = line->GetText();
        params.lines.push_back(text != nullptr ? text : "");
    }
    return params;
}

const StageMusicInfo* MusicEntry(const std::vector<StageMusicInfo>& list, int i, const char* getter)
{
    if (i < 0 || static_cast<size_t>(i) >= list.size()) {
        LogError(getter, "no stage music " + ToString(i) + " (" + ToString(static_cast<int>(list.size()))
                + " entries)");
        return nullptr;
    }
    return &list[static_cast<size_t>(i)];
}

} // namespace

std::optional<GameTrackFade> GameTrackFadeFor(const std::string& gameType, const std::string& track)
{
    if (gameType == "Match3" || gameType == "BonusMatch3") {
        return GameTrackFade { track, 6.0f };
    }
    if (gameType == "ISpy" || gameType == "Bonus") {
        return GameTrackFade { track, 2.0f };
    }
    return std::nullopt;
}

void GameInfo::LoadLevelMap()
{
    tinyxml2::XMLDocument doc;
    if (!LoadMapFile(doc, "level.xml")) {
        return;
    }
    levelParams.clear();
    // From the first "Level" on, every element is a level, whatever its name.
    for (const XMLElement* e = doc.RootElement()->FirstChildElement("Level"); e != nullptr;
         e = e->NextSiblingElement()) {
        levelParams.push_back(ReadLevelParams(e));
    }
}

void GameInfo::LoadMusic()
{
    stageMusic.clear();
    tinyxml2::XMLDocument doc;
    if (!LoadMapFile(doc, "Music.xml")) {
        return;
    }
    const XMLElement* info = doc.RootElement()->FirstChildElement("MusicInfo");
    if (info == nullptr) {
        LogError("Music.xml", "missing element MusicInfo");
        return;
    }
    // No attribute of a stage is read: the entries stay empty, one a stage.
    for (const XMLElement* e = info->FirstChildElement("Stage"); e != nullptr; e = e->NextSiblingElement()) {
        stageMusic.emplace_back();
    }
}

std::string GameInfo::getStageStartMusicName(int i) const
{
    const StageMusicInfo* entry = MusicEntry(stageMusic, i, "getStageStartMusicName");
    return entry != nullptr ? entry->startMusicName : std::string();
}

std::string GameInfo::getStageMainMusicName(int i) const
{
    const StageMusicInfo* entry = MusicEntry(stageMusic, i, "getStageMainMusicName");
    return entry != nullptr ? entry->mainMusicName : std::string();
}

float GameInfo::getStageMainMusicDelay(int i) const
{
    const StageMusicInfo* entry = MusicEntry(stageMusic, i, "getStageMainMusicDelay");
    return entry != nullptr ? entry->mainMusicDelay : 0.0f;
}

float GameInfo::getStageStartFadeSpeed(int i) const
{
    const StageMusicInfo* entry = MusicEntry(stageMusic, i, "getStageStartFadeSpeed");
    return entry != nullptr ? entry->startFadeSpeed : 0.0f;
}

float GameInfo::getStageMainFadeSpeed(int i) const
{
    const StageMusicInfo* entry = MusicEntry(stageMusic, i, "getStageMainFadeSpeed");
    return entry != nullptr ? entry->mainFadeSpeed : 0.0f;
}

int GameInfo::GetLevelRainVolume()
{
    if (getStage() <= 0) {
        return 0;
    }
    const std::string name = getLevelFileName();
    for (const LevelParams& params : levelParams) {
        if (params.name == name) {
            return StringToInt(params.rainVolume);
        }
    }
    return 0;
}

std::string GameInfo::GetGameTrackName(const std::string& type)
{
    const std::string gameType = type.empty() ? GetPlayerInfo(activePlayerName).currentGameType : type;
    if (gameType == "Match3" || gameType == "BonusMatch3") {
        const int stage = gameType == "Match3" ? getStage() : getBonusStage();
        // Stages 1, 4, 7 play the third track, 2 and 5 the first, 3 and 6 the second.
        static const char* const kByRemainder[3] = { "2", "3", "1" };
        return std::string("Match3_") + kByRemainder[(stage % 3 + 3) % 3];
    }
    if (gameType == "ISpy") {
        return "ISpy_1";
    }
    if (gameType == "Bonus") {
        return "ISpy_2";
    }
    if (gameType == "PrepareAltarLevel") {
        return "Altar";
    }
    return "TimeOut";
}

void GameInfo::FadeInGameTrack()
{
    const std::string type = GetPlayerInfo(activePlayerName).currentGameType;
    const std::optional<GameTrackFade> fade = GameTrackFadeFor(type, GetGameTrackName(type));
    if (fade) {
        Sound::g_soundSystem.FadeInTrack(fade->track, fade->seconds, true);
    }
}
