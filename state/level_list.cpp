// The campaign and the bonus boxes, and which level the active player is at.
#include "state/game_info.h"

#include "engine/core/conversions.h"
#include "engine/core/xml_read.h"
#include "engine/system/log.h"
#include "engine/core/math_utils.h"
#include "engine/system/paths.h"
#include "state/state_numbers.h"

#include <tinyxml2.h>

#include <algorithm>
#include <map>
#include <utility>

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

const char* const kBonusMatch3Type = "BonusMatch3";

int LevelTypeOf(const std::string& text)
{
    if (text == "Match3") {
        return LevelTypeMatch3;
    }
    if (text == "ISpy") {
        return LevelTypeISpy;
    }
    if (text == "Bonus") {
        return LevelTypeBonus;
    }
    return LevelTypeUnknown;
}

// The "id" of every child of the given name, in order. A child without an
// id still counts (as an empty id): the number of rounds of a level is the
// number of its "level" children.
void AppendIds(const XMLElement* parent, const char* name, std::vector<std::string>& ids)
{
    for (const XMLElement* e = parent->FirstChildElement(name); e != nullptr; e = e->NextSiblingElement(name)) {
        std::string id;
        ReadXmlString(e, "id", id);
        ids.push_back(id);
    }
}

LevelInfo ReadLevel(const XMLElement* e)
{
    LevelInfo level;
    std::string type;
    ReadXmlString(e, "type", type);
    level.type = LevelTypeOf(type);
    if (level.type == LevelTypeISpy || level.type == LevelTypeBonus) {
        ReadXmlString(e, "file", level.file);
    }
    if (level.type == LevelTypeBonus) {
        ReadXmlString(e, "actions", level.actions);
    }
    AppendIds(e, "level", level.levelIds);
    AppendIds(e, "artefact", level.artefactIds);
    return level;
}

// Every child of the root is a stage (or a box), whatever its name; a file
// that does not load gives no stages.
std::vector<LevelStage> ReadLevelList(const char* fileName, bool readAchive)
{
    std::vector<LevelStage> list;
    XMLDocument doc;
    std::string error;
    if (!LoadXmlFile(doc, NativePath(fileName), error)) {
        if (doc.ErrorID() != tinyxml2::XML_ERROR_FILE_NOT_FOUND) {
            LogError(std::string("Can't load ") + fileName, error);
        }
        return list;
    }
    for (const XMLElement* s = doc.RootElement()->FirstChildElement(); s != nullptr; s = s->NextSiblingElement()) {
        LevelStage stage;
        if (readAchive) {
            ReadXmlString(s, "achive", stage.achive);
        }
        for (const XMLElement* l = s->FirstChildElement("Levels"); l != nullptr;
             l = l->NextSiblingElement("Levels")) {
            stage.levels.push_back(ReadLevel(l));
        }
        list.push_back(std::move(stage));
    }
    return list;
}

const LevelInfo* LevelOf(const std::vector<LevelStage>& list, int stage, int level)
{
    const LevelStage* s = NthEntry(list, stage);
    return s != nullptr ? NthEntry(s->levels, level) : nullptr;
}

std::string TextOf(const std::string* text)
{
    return text != nullptr ? *text : std::string();
}

// Level ids and artefact ids of a bonus box are those of its first level.
const LevelInfo* BoxOf(const std::vector<LevelStage>& boxes, int box)
{
    return LevelOf(boxes, box, 1);
}

// The stage the player is in: the bonus box in a bonus match-3 level, else
// the stage of the campaign.
const LevelStage* CurrentStageOf(
    const std::vector<LevelStage>& stages, const std::vector<LevelStage>& boxes, const PlayerInfo& p)
{
    return p.currentGameType == kBonusMatch3Type ? NthEntry(boxes, p.bonusStage) : NthEntry(stages, p.stage);
}

// Only the match-3 and hidden-object levels of a stage award artefacts.
bool AwardsArtefacts(const LevelInfo& level)
{
    return level.type == LevelTypeMatch3 || level.type == LevelTypeISpy;
}

// A box number from a script is checked before it indexes the boxes.
bool IsBox(const std::vector<LevelStage>& boxes, int box, const char* operation)
{
    if (NthEntry(boxes, box) == nullptr) {
        LogError(operation,
            "no bonus box " + ToString(box) + " (" + ToString(static_cast<int>(boxes.size())) + " boxes)");
        return false;
    }
    return true;
}

// The levels of a map are numbered 1..28 round and round.
const int kMapLevels = 28;

// Brings a saved place within lo..count of a level list, logging a change
// with the player whose record it is.
void FitSavedPlace(
    const char* what, int& value, int lo, int count, const std::string& where, const char* list)
{
    const int fitted = std::clamp(value, lo, count);
    if (fitted != value) {
        LogStateProblem("the saved " + std::string(what) + " " + ToString(value) + where + " is not in "
            + ToString(lo) + ".." + ToString(count) + " of the " + list + "; it is read as "
            + ToString(fitted));
        value = fitted;
    }
}

// A saved place that the campaign does not hold (a save edited by hand, or
// one made under another level list) sends every "play" of the map to a
// level that is not there, and the player can never move on: the stage,
// level and round are brought to the nearest ones the campaign holds, each
// change logged. A player before the first stage (0, the altar) stays there;
// a stage or level without levels or rounds has nothing to bring the place
// to.
void FitSavedPlaces(const std::vector<LevelStage>& stages, std::map<std::string, PlayerInfo>& profiles)
{
    if (stages.empty()) {
        return;
    }
    const auto fit = [](const char* what, int& value, int count, const std::string& where) {
        FitSavedPlace(what, value, 1, count, where, "level list");
    };
    for (auto& [name, player] : profiles) {
        if (player.stage < 1) {
            continue;
        }
        const StateReadingPlayer reading(name);
        fit("stage", player.stage, static_cast<int>(stages.size()), std::string());
        const LevelStage& stage = stages[static_cast<size_t>(player.stage - 1)];
        if (stage.levels.empty()) {
            continue;
        }
        fit("level", player.level, static_cast<int>(stage.levels.size()), " of stage " + ToString(player.stage));
        const LevelInfo& level = stage.levels[static_cast<size_t>(player.level - 1)];
        if (level.levelIds.empty()) {
            continue;
        }
        fit("round", player.number, static_cast<int>(level.levelIds.size()),
            " of level " + ToString(player.level) + " of stage " + ToString(player.stage));
    }
}

// A bonus level's field is continued when its chest is chosen again, and
// the chests that can be chosen are the open ones, 1..the box being opened.
// A field kept in a chest that is not open yet (a file edited by hand)
// cannot be continued while the chest stays closed: it is logged at every
// load of the list, and stays as it is, saved with the player, until the
// chest opens and the level is chosen from the chest's list, which
// continues it.
void LogFieldOfAClosedChest(const PlayerInfo& player)
{
    if (player.currentGameType != kBonusMatch3Type || player.match3State.lines.empty()
        || player.bonusStage <= player.openingBonusBox) {
        return;
    }
    const std::string open = player.openingBonusBox < 1
        ? std::string("no chest is open")
        : "the open ones are 1.." + ToString(player.openingBonusBox);
    LogStateProblem("the saved match-3 field of bonus stage " + ToString(player.bonusStage)
        + " cannot be continued: that chest is not open (" + open + ")");
}

// The same for the bonus campaign: a bonus box (the bonus stage) or a bonus
// level that the list does not hold would be played, counted and saved as
// if it were there, and a box being opened past the last one the list
// holds would wait for boxes that never come. The bonus stage is brought to
// 1..the number of boxes and the bonus level to 1..the levels of that box;
// the box being opened to 0 (none opened yet) .. boxes + 1, the most that
// opening boxes one after the other gives (every box opened and its own
// opening shown). A box without levels has nothing to bring the bonus level
// to.
void FitSavedBonusPlaces(const std::vector<LevelStage>& boxes, std::map<std::string, PlayerInfo>& profiles)
{
    if (boxes.empty()) {
        return;
    }
    const int count = static_cast<int>(boxes.size());
    const char* const list = "bonus level list";
    for (auto& [name, player] : profiles) {
        const StateReadingPlayer reading(name);
        FitSavedPlace("opening bonus box", player.openingBonusBox, 0, count + 1, std::string(), list);
        FitSavedPlace("bonus stage", player.bonusStage, 1, count, std::string(), list);
        LogFieldOfAClosedChest(player);
        const LevelInfo* box = BoxOf(boxes, player.bonusStage);
        if (box == nullptr || box->levelIds.empty()) {
            continue;
        }
        FitSavedPlace("bonus level", player.bonusLevel, 1, static_cast<int>(box->levelIds.size()),
            " of bonus stage " + ToString(player.bonusStage), list);
    }
}

} // namespace

void GameInfo::LoadLevelLists()
{
    LoadLevelList();
    LoadBonusLevelList();
}

void GameInfo::LoadLevelList()
{
    stages = ReadLevelList("LevelList.xml", false);
    FitSavedPlaces(stages, profiles);
}

void GameInfo::LoadBonusLevelList()
{
    bonusBoxes = ReadLevelList("BonusLevelList.xml", true);
    FitSavedBonusPlaces(bonusBoxes, profiles);
}

int PlayerInfo::GetRound() const
{
    return GetRound(gameInfo.stages);
}

int PlayerInfo::GetRound(const std::vector<LevelStage>& stageList) const
{
    int round = number;
    if (const LevelStage* s = NthEntry(stageList, stage)) {
        for (int k = 1; k < level; ++k) {
            const LevelInfo* before = NthEntry(s->levels, k);
            if (before == nullptr) {
                break;
            }
            round = SaturatingAdd(round, static_cast<int>(before->levelIds.size()));
        }
    }
    return round;
}

int GameInfo::getStage()
{
    const int stage = GetPlayerInfo(activePlayerName).stage;
    return stage >= 0 && stage <= kStageCount ? stage : 1;
}

int GameInfo::getBonusStage()
{
    return GetPlayerInfo(activePlayerName).bonusStage;
}

int GameInfo::getRound()
{
    return GetPlayerInfo(activePlayerName).GetRound(stages);
}

std::string GameInfo::getLevelFileName()
{
    const PlayerInfo& p = GetPlayerInfo(activePlayerName);
    if (p.currentGameType == kBonusMatch3Type) {
        const LevelInfo* box = BoxOf(bonusBoxes, p.bonusStage);
        return box != nullptr ? TextOf(NthEntry(box->levelIds, p.bonusLevel)) : std::string();
    }
    if (p.stage == 0) {
        return "Altar";
    }
    const LevelInfo* level = LevelOf(stages, p.stage, p.level);
    return level != nullptr ? TextOf(NthEntry(level->levelIds, p.number)) : std::string();
}

std::string GameInfo::GetLevelFile()
{
    const PlayerInfo& p = GetPlayerInfo(activePlayerName);
    const LevelInfo* level = LevelOf(stages, p.stage, p.level);
    return level != nullptr ? level->file : std::string();
}

std::string GameInfo::GetLevelActions()
{
    const PlayerInfo& p = GetPlayerInfo(activePlayerName);
    const LevelInfo* level = LevelOf(stages, p.stage, p.level);
    return level != nullptr ? level->actions : std::string();
}

std::string GameInfo::GetLevelArtefactId()
{
    const PlayerInfo& p = GetPlayerInfo(activePlayerName);
    const LevelInfo* level = LevelOf(stages, p.stage, p.level);
    return level != nullptr ? TextOf(NthEntry(level->artefactIds, 1)) : std::string();
}

std::vector<std::string> GameInfo::GetLevelArtefacts()
{
    const PlayerInfo& p = GetPlayerInfo(activePlayerName);
    const LevelInfo* level = LevelOf(stages, p.stage, p.level);
    if (level == nullptr) {
        return {};
    }
    if (level->type != LevelTypeMatch3) {
        return level->artefactIds;
    }
    // A match-3 level awards one artefact per round.
    const std::string* id = NthEntry(level->artefactIds, p.number);
    return id != nullptr ? std::vector<std::string> { *id } : std::vector<std::string>();
}

std::string GameInfo::GetCurrentArtefactId()
{
    const PlayerInfo& p = GetPlayerInfo(activePlayerName);
    if (p.currentGameType == kBonusMatch3Type) {
        return GetBonusArtefactId(p.bonusStage, p.bonusLevel);
    }
    const LevelInfo* level = LevelOf(stages, p.stage, p.level);
    return level != nullptr ? TextOf(NthEntry(level->artefactIds, p.number)) : std::string();
}

std::vector<std::string> GameInfo::GetStageArtefacts()
{
    const LevelStage* stage = CurrentStageOf(stages, bonusBoxes, GetPlayerInfo(activePlayerName));
    std::vector<std::string> ids;
    if (stage == nullptr) {
        return ids;
    }
    for (const LevelInfo& level : stage->levels) {
        if (AwardsArtefacts(level)) {
            ids.insert(ids.end(), level.artefactIds.begin(), level.artefactIds.end());
        }
    }
    return ids;
}

std::string GameInfo::GetBonusArtefactId(int box, int n) const
{
    const LevelInfo* first = BoxOf(bonusBoxes, box);
    return first != nullptr ? TextOf(NthEntry(first->artefactIds, n)) : std::string();
}

int GameInfo::GetBonusBoxLevelCount(int i) const
{
    if (!IsBox(bonusBoxes, i, "GetBonusBoxLevelCount")) {
        return 0;
    }
    const LevelInfo* first = BoxOf(bonusBoxes, i);
    return first != nullptr ? static_cast<int>(first->levelIds.size()) : 0;
}

std::string GameInfo::getTypeLevel()
{
    const PlayerInfo& p = Active();
    if (p.stage < 1 || p.level < 1) {
        return std::string();
    }
    const LevelInfo* level = LevelOf(stages, p.stage, p.level);
    if (level == nullptr) {
        LogError("getTypeLevel", "no level " + ToString(p.level) + " in stage " + ToString(p.stage));
        return std::string();
    }
    switch (level->type) {
    case LevelTypeMatch3:
        return "TYPE_MATCH3";
    case LevelTypeISpy:
        return "TYPE_ISPY";
    case LevelTypeBonus:
        return "TYPE_BONUS";
    default:
        return std::string();
    }
}

int GameInfo::GetLevelOrdinal()
{
    // A round below 1 (a script may set the number to 0) must still give a
    // level of the map.
    const int remainder = (StatisticsLevelNumber(getRound(), getStage()) - 1) % kMapLevels;
    const int ordinal = remainder < 0 ? remainder + kMapLevels : remainder;
    return ordinal == 0 ? kMapLevels : ordinal;
}

int GameInfo::GetCurrentLevelArtefactCount()
{
    PlayerInfo& p = Active();
    if (p.currentGameType != kBonusMatch3Type && p.stage < 1) {
        p.stage = 1;
    }
    const LevelStage* stage = CurrentStageOf(stages, bonusBoxes, p);
    if (stage == nullptr) {
        LogError("GetCurrentLevelArtefactCount",
            p.currentGameType == kBonusMatch3Type ? "no bonus box " + ToString(p.bonusStage)
                                              : "no stage " + ToString(p.stage));
        return 0;
    }
    int count = 0;
    for (const LevelInfo& level : stage->levels) {
        if (AwardsArtefacts(level)) {
            count += static_cast<int>(level.artefactIds.size());
        }
    }
    return count;
}

int GameInfo::GetBoxCompletedLevels(int i)
{
    if (!IsBox(bonusBoxes, i, "GetBoxCompletedLevels")) {
        return 0;
    }
    const PlayerInfo& p = Active();
    if (i < p.openingBonusBox) {
        return GetBonusBoxLevelCount(i);
    }
    if (i > p.openingBonusBox) {
        return 0;
    }
    // The box being opened has what is left once the boxes before it are
    // counted full.
    int completed = p.numOfCompleteLevels;
    for (int box = 1; box < i; ++box) {
        completed -= GetBonusBoxLevelCount(box);
    }
    return completed;
}

bool GameInfo::IsBoxOpeningPending()
{
    const PlayerInfo& p = Active();
    return p.showOpeningBox || p.openingBonusBox > GetBonusBoxCount();
}

void GameInfo::OpenNextBonusBox()
{
    PlayerInfo& p = Active();
    if (p.openingBonusBox <= GetBonusBoxCount()) {
        ++p.openingBonusBox;
    }
    p.showOpeningBox = false;
}
