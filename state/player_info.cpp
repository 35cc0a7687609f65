/*
 * Reads and writes one player profile as the attributes and children of a tinyxml2 "Player"
 * element. Read passes each attribute through the range-holding readers of state_numbers.h,
 * rescales the stored sun energy and difficulty, rebuilds the hint, artefact, element and
 * bonus-level collections from child elements, and reads the shared ISpyStat last. Write mirrors
 * each part under the same names. The helpers in the anonymous namespace are used by both
 * directions, so a written profile reads back to the same values: 0/1 flags, four "Bonus"
 * counters, use attributes named "<prefix><kind>", and artefact lists.
 */
#include "state/player_info.h"

#include "engine/core/conversions.h"
#include "engine/core/xml_read.h"
#include "engine/system/log.h"
#include "state/state_numbers.h"

#include <tinyxml2.h>

#include <string>

namespace {

using tinyxml2::XMLElement;

// Flags stored as "0"/"1" and read back as a number, non-zero meaning true.
void WriteFlag(XMLElement* e, const char* name, bool value)
{
    // Stored as an int so that ReadFlag, which parses a whole number, reads it back: true becomes
    // "1".
    e->SetAttribute(name, value ? 1 : 0);
}

// A flag keeps the rule of a number read as "%d" reads it: a text that does
// not start with one ("true") is 0, false, without a word. A number beyond
// the int is no 0 and reads as true, logged.
void ReadFlag(const XMLElement* e, const char* name, bool& target)
{
    const char* text = e->Attribute(name);
    // A missing attribute leaves target as it was, so the record's current value stands.
    if (text == nullptr) {
        return;
    }
    const StateWholeNumber number = ParseStateWhole(text);
    if (!number.fits) {
        LogStateProblem(std::string(name) + " = " + LoggedText(number.text)
            + " is outside the int range; it is read as 1");
    }
    // Any non-zero number counts, so "2" or "-1" also read as true.
    target = number.value != 0;
}

// The file keeps the sun energy in thousandths and the difficulty in
// hundredths: the energy fills 0..1, the difficulty steps within -7..7.
constexpr float kSavedSunEnergy = 1000.0f;
// Read divides these by 100 after clamping, so a saved 250 becomes a difficulty of 2.5 and 900 is
// held to 700, giving 7.
constexpr float kSavedLowestDifficulty = -700.0f;
constexpr float kSavedHighestDifficulty = 700.0f;

// A time in seconds: none below 0, none the game could not have taken.
void ReadSeconds(const XMLElement* e, const char* name, float& target)
{
    // Both bounds are held as the header describes: a saved -5 becomes 0.
    ReadStateFloat(e, name, target, 0.0f, static_cast<float>(kMostSavedCount));
}

// Each child carries the kind's index as its number, as in <Bonus number="2" count="..."/> for
// BonusSwaper. The new element is returned so the caller can add attributes to it, as Write does
// with the global uses on "Bonuses".
XMLElement* WriteCounters(XMLElement* parent, const char* name, const int (&counts)[BonusKindCount])
{
    XMLElement* e = parent->InsertNewChildElement(name);
    for (int kind = 0; kind < BonusKindCount; ++kind) {
        XMLElement* bonus = e->InsertNewChildElement("Bonus");
        bonus->SetAttribute("number", kind);
        bonus->SetAttribute("count", counts[kind]);
    }
    return e;
}

// The first four children, whatever their names, each set one counter. A
// number that names no counter is ignored rather than written past the end,
// and logged: the count it carries is not read.
void ReadCounters(const XMLElement* e, int (&counts)[BonusKindCount])
{
    if (e == nullptr) {
        return;
    }
    const XMLElement* child = e->FirstChildElement();
    // Only the first BonusKindCount children are examined, and a rejected child still uses up one
    // of them. A valid fifth "Bonus" is therefore not read, and a repeated number lets the later
    // child overwrite the earlier count.
    for (int i = 0; i < BonusKindCount && child != nullptr; ++i, child = child->NextSiblingElement()) {
        int number = -1;
        // A number that is not a whole one is read as "%d" reads it, and
        // logged by the reader.
        if (!ReadStateInt(child, "number", number)) {
            LogStateProblem(std::string("a <") + child->Name() + "> of <" + e->Name()
                + "> has no number; its count is not read");
            continue;
        }
        if (number < 0 || number >= BonusKindCount) {
            LogStateProblem(std::string("<") + child->Name() + " number=\"" + std::to_string(number) + "\"> of <"
                + e->Name() + "> is no bonus kind of 0.." + std::to_string(BonusKindCount - 1)
                + "; its count is not read");
            continue;
        }
        // A counter that no child names keeps the value it already had.
        ReadStateCount(child, "count", counts[number]);
    }
}

// The uses of each kind, stored as the attribute "<prefix><kind>".
const char* const kGlobalUseKinds[] = { "Bomb", "Flash", "Swaper", "Time", "Amulet" };
// The match-3 field stores the four panel kinds, without Amulet.
const char* const kMatch3UseKinds[] = { "Bomb", "Flash", "Swaper", "Time" };

template <size_t N>
void ReadUses(
    const XMLElement* e, const char* prefix, const char* const (&kinds)[N], std::map<std::string, int>& uses)
{
    for (const char* kind : kinds) {
        int value = 0;
        // Only attributes present and accepted as counts replace map entries; every other key,
        // including the ones the constructors seed, keeps its value.
        if (ReadStateCount(e, (std::string(prefix) + kind).c_str(), value)) {
            uses[kind] = value;
        }
    }
}

// A kind the map lacks is written as 0.
template <size_t N>
void WriteUses(
    XMLElement* e, const char* prefix, const char* const (&kinds)[N], const std::map<std::string, int>& uses)
{
    for (const char* kind : kinds) {
        const auto use = uses.find(kind);
        // For example, prefix "globalUses" and kind "Bomb" give the attribute "globalUsesBomb".
        // Only the listed kinds are written, so entries such as "Bomb_Qir" are not saved by these
        // calls.
        e->SetAttribute((std::string(prefix) + kind).c_str(), use != uses.end() ? use->second : 0);
    }
}

// The "idArtefact" of each "Artefact" child of a list, in document order.
template <class Add> void ReadArtefactIds(const XMLElement* list, Add add)
{
    if (list == nullptr) {
        return;
    }
    // The add callback lets one reader fill a set or a vector. usedArtefacts, a set, drops
    // duplicates and sorts, while artefactsFound, a vector, keeps document order and duplicates.
    // An "Artefact" without idArtefact is skipped.
    for (const XMLElement* a = list->FirstChildElement("Artefact"); a != nullptr;
         a = a->NextSiblingElement("Artefact")) {
        std::string id;
        if (ReadXmlString(a, "idArtefact", id)) {
            add(id);
        }
    }
}

template <class Ids> void WriteArtefactIds(XMLElement* list, const Ids& ids)
{
    // Ids are written in the container's iteration order: sorted for a set, insertion order for a
    // vector. A round trip therefore keeps the order of artefactsFound.
    for (const std::string& id : ids) {
        list->InsertNewChildElement("Artefact")->SetAttribute("idArtefact", id.c_str());
    }
}

} // namespace

SavedMatch3State::SavedMatch3State()
{
    // All nine use keys start at 0, so a lookup of any kind, "_Qir" ones included, finds an entry
    // before anything is read.
    for (const char* key : { "Bomb", "Flash", "Swaper", "Time", "Bomb_Qir", "Flash_Qir", "Swaper_Qir",
             "Time_Qir", "Amulet_Qir" }) {
        uses[key] = 0;
    }
}

// Each constructed record gets its own ISpyStat, and its copies share it. Nine global use keys are
// seeded at 0.
PlayerInfo::PlayerInfo(const std::string& playerName)
    : name(playerName)
    , stat(std::make_shared<ISpyStat>())
{
    for (const char* key :
        { "Bomb", "Flash", "Swaper", "Time", "Amulet", "Bomb_Qir", "Flash_Qir", "Swaper_Qir", "Time_Qir" }) {
        globalUses[key] = 0;
    }
}

void PlayerInfo::Read(const XMLElement* e, const StatLogSettings& logs)
{
    // The name is read first, so the StateReadingPlayer built next gets the file's name. If the
    // attribute is missing, the constructor's name is kept.
    ReadXmlString(e, "name", name);
    const StateReadingPlayer reading(name);
    ReadStateCount(e, "lives", lives);
    ReadStateCount(e, "score", score);
    ReadStateCount(e, "pieces", pieces);
    ReadStateCount(e, "tiles", tiles);
    ReadStateCount(e, "lastScore", lastScore);
    ReadStateCount(e, "numMatches", numMatches);
    ReadStateCount(e, "bonusInLevel", bonusInLevel);
    ReadSeconds(e, "levelTime", levelTime);
    // Rounds, levels and boxes count from 1.
    ReadStateInt(e, "number", number, 1, kMostSavedPlace);
    ReadStateInt(e, "level", level, 1, kMostSavedPlace);
    ReadStateStage(e, "stage", stage);
    ReadStateInt(e, "maxLevel", maxLevel, 1, kMostSavedPlace);
    // The furthest stage reached is a stage as the stage is: one outside
    // the campaign reads as stage 1 too.
    ReadStateStage(e, "maxStage", maxStage);
    ReadFlag(e, "hintsEnabled", hintsEnabled);
    // The clamp works in the file's thousandths and must come before the division further down: a
    // saved 1500 is held to 1000, which gives 1.0.
    ReadStateFloat(e, "sunEnergy", sunEnergy, 0.0f, kSavedSunEnergy);
    ReadSeconds(e, "timeToLevel", timeToLevel);
    ReadSeconds(e, "totalTime", totalTime);
    ReadFlag(e, "viewHistory", viewHistory);
    ReadFlag(e, "showHelp", showHelp);
    ReadFlag(e, "ignoreShowHints", ignoreShowHints);
    ReadStateInt(e, "cycle", cycle, 1, kMostSavedPlace);
    // An identity: any int is one.
    ReadStateInt(e, "uid", uid);
    ReadStateFloat(e, "difficultyLevel", difficultyLevel, kSavedLowestDifficulty, kSavedHighestDifficulty);
    // Kept and written back; no rule reads it, so any int stands.
    ReadStateInt(e, "completeLevelFactor", completeLevelFactor);
    ReadStateCount(e, "wiseTipNumber", wiseTipNumber);
    ReadFlag(e, "needShowSSTip", needShowSSTip);
    // -1: no bonus taken yet.
    ReadStateInt(e, "maxTakedBonus", maxTakedBonus, -1, kMostSavedCount);
    ReadFlag(e, "needShowFinalTextOnMap", needShowFinalTextOnMap);
    ReadStateCount(e, "numSuperMatch", numSuperMatch);

    ReadStateCount(e, "artefactWithoutBonuses", artefactWithoutBonuses);
    // Unlike the places above, 0 is within the range here.
    ReadStateInt(e, "openingBonusBox", openingBonusBox, 0, kMostSavedPlace);
    ReadStateCount(e, "numOfCompleteLevels", numOfCompleteLevels);
    ReadFlag(e, "showOpeningBox", showOpeningBox);
    ReadFlag(e, "showNewArtefact", showNewArtefact);
    ReadFlag(e, "showHelpInQir", showHelpInQir);
    ReadFlag(e, "showTopPanel", showTopPanel);
    ReadStateCount(e, "spendMoneyTotal", spendMoneyTotal);
    ReadStateCount(e, "bagCoinsOnLevel", bagCoinsOnLevel);
    ReadFlag(e, "mainGameIsStarted", mainGameIsStarted);
    ReadFlag(e, "qirGameIsStarted", qirGameIsStarted);
    ReadStateCount(e, "money", money);
    ReadStateCount(e, "lastMoney", lastMoney);
    ReadXmlString(e, "csvLogName", csvLogName);
    ReadStateCount(e, "localTiles", localTiles);

    // A saved 250 becomes 0.25; Write multiplies by 1000 again.
    sunEnergy /= 1000.0f;
    // isLoaded is set here, whether or not any attribute was present.
    isLoaded = true;
    ReadStateInt(e, "bonusLevel", bonusLevel, 1, kMostSavedPlace);
    ReadStateInt(e, "bonusStage", bonusStage, 1, kMostSavedPlace);
    difficultyLevel /= 100.0f;

    // "Bonuses" holds both the four counters, as children, and the global uses, as its attributes.
    const XMLElement* bonuses = e->FirstChildElement("Bonuses");
    ReadCounters(bonuses, bonusCounts);
    ReadUses(bonuses, "globalUses", kGlobalUseKinds, globalUses);

    ReadCounters(e->FirstChildElement("BonusesQir"), bonusQirCounts);
    ReadCounters(e->FirstChildElement("BonusesBeforeStage"), bonusBeforeStageCounts);
    ReadCounters(e->FirstChildElement("BonusesQirBeforeStage"), bonusQirBeforeStageCounts);

    // The hints are cleared first so a second Read does not merge old hints. With ignoreShowHints
    // set, the saved "Hints" are skipped and isArtefactSwapped is forced to false.
    shownHints.clear();
    if (ignoreShowHints) {
        isArtefactSwapped = false;
    } else if (const XMLElement* hints = e->FirstChildElement("Hints")) {
        ReadFlag(hints, "isArtefactSwapped", isArtefactSwapped);
        // Any child of "Hints" that has a "name" adds a hint, whatever its element name; repeated
        // names collapse in the set.
        for (const XMLElement* hint = hints->FirstChildElement(); hint != nullptr;
             hint = hint->NextSiblingElement()) {
            std::string hintName;
            if (ReadXmlString(hint, "name", hintName)) {
                shownHints.insert(hintName);
            }
        }
    }

    usedArtefacts.clear();
    if (const XMLElement* bonusLevelElement = e->FirstChildElement("BonusLevel")) {
        ReadArtefactIds(bonusLevelElement->FirstChildElement("UsedArtefacts"),
            [this](const std::string& id) { usedArtefacts.insert(id); });
    }

    artefactsFound.clear();
    ReadArtefactIds(e->FirstChildElement("ArtefactsFound"),
        [this](const std::string& id) { artefactsFound.push_back(id); });

    elementsFound.clear();
    if (const XMLElement* ispy = e->FirstChildElement("ISpyLevel")) {
        if (const XMLElement* found = ispy->FirstChildElement("ElementsFound")) {
            // Each "Element" gives an (id, nElement) pair, with nElement reading as 0 when absent.
            // An element without an id is skipped. The same id with different numbers yields
            // separate pairs.
            for (const XMLElement* el = found->FirstChildElement("Element"); el != nullptr;
                 el = el->NextSiblingElement("Element")) {
                std::string id;
                int element = 0;
                if (ReadXmlString(el, "idArtefact", id)) {
                    ReadStateCount(el, "nElement", element);
                    elementsFound.insert({ id, element });
                }
            }
        }
    }

    const XMLElement* m3 = e->FirstChildElement("Match3");
    if (m3 != nullptr) {
        ReadXmlString(m3, "artefact_begin", match3State.artefactBegin);
        ReadXmlString(m3, "sun_energy", match3State.sunEnergyText);
        ReadXmlString(m3, "Time", match3State.timeText);
        ReadXmlString(m3, "Score", match3State.scoreText);
        ReadUses(m3, "uses", kMatch3UseKinds, match3State.uses);
        // Lines are appended in document order, and a <Line/> with no text gives "".
        for (const XMLElement* line = m3->FirstChildElement("Line"); line != nullptr;
             line = line->NextSiblingElement("Line")) {
            const char* text = line->GetText();
            match3State.lines.push_back(text != nullptr ? text : "");
        }
    }

    if (const XMLElement* stats = e->FirstChildElement("BonusLevelStat")) {
        // A "Level" without an id is skipped, and a repeated id replaces the stats read earlier.
        for (const XMLElement* l = stats->FirstChildElement("Level"); l != nullptr;
             l = l->NextSiblingElement("Level")) {
            std::string id;
            if (!ReadXmlString(l, "id", id)) {
                continue;
            }
            BonusLevelStat levelStat;
            ReadStateCount(l, "money", levelStat.money);
            ReadSeconds(l, "time", levelStat.time);
            ReadXmlString(l, "collectedBonuses", levelStat.collectedBonuses);
            ReadStateCount(l, "numOfComplete", levelStat.numOfComplete);
            ReadStateCount(l, "numOfLose", levelStat.numOfLose);
            bonusLevelStats[id] = levelStat;
        }
    }

    // These are set to their defaults before the reads below, so a profile that lacks one of the
    // attributes ends with the default, not the record's earlier value. currentGameType becomes
    // "NewGame" when the file has none.
    isTrainedISpy = false;
    isTrainedBonus = false;
    isTrainedBonusCrystal = false;
    currentGameType = "NewGame";
    numShowSS = 1;
    needShowAltarTip = false;
    needShowMapAltarTip = true;
    needShowKLVTip = false;
    firstInitMainMenuIsPassed = false;
    sunCollected = 0;
    // These flags use the text form that WriteTrueFalse produces, unlike the 0/1 flags above.
    ReadTrueFalse(e, "isTrainedISpy", isTrainedISpy);
    ReadTrueFalse(e, "isTrainedBonus", isTrainedBonus);
    ReadTrueFalse(e, "isTrainedBonusCrystal", isTrainedBonusCrystal);
    ReadXmlString(e, "currentGameType", currentGameType);
    ReadStateCount(e, "numShowSS", numShowSS);
    ReadTrueFalse(e, "needShowAltarTip", needShowAltarTip);
    ReadTrueFalse(e, "needShowMapAltarTip", needShowMapAltarTip);
    ReadTrueFalse(e, "needShowKLVTip", needShowKLVTip);
    ReadTrueFalse(e, "firstInitMainMenuIsPassed", firstInitMainMenuIsPassed);
    ReadStateCount(e, "sunCollected", sunCollected);
    // A field kept under another game type (a file edited by hand: the game
    // writes none) is never continued and goes at the next save.
    if (m3 != nullptr && m3->FirstChildElement("Line") != nullptr && !KeepsMatch3Field()) {
        LogStateProblem("the saved match-3 field is kept under the game type " + LoggedQuote(currentGameType)
            + ", under which no level continues it; it is not saved again");
    }

    // The statistics are read last, with the name as read from the file.
    stat->Read(e, name, logs);
}

void PlayerInfo::Write(XMLElement* e, const StatLogSettings& logs) const
{
    // The attribute names match those Read looks for; the element is expected to be empty, so each
    // name appears once.
    e->SetAttribute("name", name.c_str());
    e->SetAttribute("lives", lives);
    e->SetAttribute("score", score);
    e->SetAttribute("pieces", pieces);
    e->SetAttribute("tiles", tiles);
    e->SetAttribute("lastScore", lastScore);
    e->SetAttribute("numMatches", numMatches);
    e->SetAttribute("bonusInLevel", bonusInLevel);
    e->SetAttribute("number", number);
    e->SetAttribute("bonusLevel", bonusLevel);
    e->SetAttribute("bonusStage", bonusStage);
    e->SetAttribute("level", level);
    e->SetAttribute("stage", stage);
    e->SetAttribute("maxLevel", maxLevel);
    e->SetAttribute("maxStage", maxStage);
    WriteFlag(e, "hintsEnabled", hintsEnabled);
    WriteFlag(e, "viewHistory", viewHistory);
    WriteFlag(e, "showHelp", showHelp);
    WriteFlag(e, "ignoreShowHints", ignoreShowHints);
    e->SetAttribute("cycle", cycle);
    e->SetAttribute("uid", uid);
    e->SetAttribute("completeLevelFactor", completeLevelFactor);
    e->SetAttribute("wiseTipNumber", wiseTipNumber);
    WriteFlag(e, "needShowSSTip", needShowSSTip);
    e->SetAttribute("numShowSS", numShowSS);
    e->SetAttribute("maxTakedBonus", maxTakedBonus);
    WriteFlag(e, "needShowFinalTextOnMap", needShowFinalTextOnMap);
    e->SetAttribute("numSuperMatch", numSuperMatch);
    e->SetAttribute("artefactWithoutBonuses", artefactWithoutBonuses);
    e->SetAttribute("openingBonusBox", openingBonusBox);
    e->SetAttribute("numOfCompleteLevels", numOfCompleteLevels);
    WriteFlag(e, "showOpeningBox", showOpeningBox);
    WriteFlag(e, "showNewArtefact", showNewArtefact);
    WriteFlag(e, "showHelpInQir", showHelpInQir);
    WriteFlag(e, "showTopPanel", showTopPanel);
    e->SetAttribute("spendMoneyTotal", spendMoneyTotal);
    e->SetAttribute("bagCoinsOnLevel", bagCoinsOnLevel);
    WriteFlag(e, "mainGameIsStarted", mainGameIsStarted);
    WriteFlag(e, "qirGameIsStarted", qirGameIsStarted);
    e->SetAttribute("money", money);
    e->SetAttribute("lastMoney", lastMoney);
    e->SetAttribute("csvLogName", csvLogName.c_str());
    e->SetAttribute("localTiles", localTiles);
    // Times, sun energy and difficulty are written as ints by ClampedTruncate. Sun energy is
    // scaled to thousandths and difficulty to hundredths, so Read's divisions restore them: a
    // difficulty of 2.5 is written as 250.
    e->SetAttribute("levelTime", ClampedTruncate(levelTime));
    e->SetAttribute("timeToLevel", ClampedTruncate(timeToLevel));
    e->SetAttribute("sunEnergy", ClampedTruncate(sunEnergy * 1000.0f));
    e->SetAttribute("sunCollected", sunCollected);
    e->SetAttribute("difficultyLevel", ClampedTruncate(difficultyLevel * 100.0f));
    e->SetAttribute("totalTime", ClampedTruncate(totalTime));

    // The global uses become attributes of the "Bonuses" element that WriteCounters returns, which
    // is where ReadUses looks for them.
    WriteUses(WriteCounters(e, "Bonuses", bonusCounts), "globalUses", kGlobalUseKinds, globalUses);
    WriteCounters(e, "BonusesQir", bonusQirCounts);
    WriteCounters(e, "BonusesBeforeStage", bonusBeforeStageCounts);
    WriteCounters(e, "BonusesQirBeforeStage", bonusQirBeforeStageCounts);

    // Hints are written even when ignoreShowHints is set; Read then discards them.
    XMLElement* hints = e->InsertNewChildElement("Hints");
    WriteFlag(hints, "isArtefactSwapped", isArtefactSwapped);
    for (const std::string& hint : shownHints) {
        hints->InsertNewChildElement("Hint")->SetAttribute("name", hint.c_str());
    }

    // The "BonusLevel" and "ISpyLevel" wrappers are always written, even when empty, along the
    // paths Read looks up.
    XMLElement* bonusLevelElement = e->InsertNewChildElement("BonusLevel");
    WriteArtefactIds(bonusLevelElement->InsertNewChildElement("UsedArtefacts"), usedArtefacts);
    WriteArtefactIds(e->InsertNewChildElement("ArtefactsFound"), artefactsFound);

    XMLElement* elements = e->InsertNewChildElement("ISpyLevel")->InsertNewChildElement("ElementsFound");
    for (const auto& [id, element] : elementsFound) {
        XMLElement* el = elements->InsertNewChildElement("Element");
        el->SetAttribute("idArtefact", id.c_str());
        el->SetAttribute("nElement", element);
    }

    // Under any other game type the field is left out entirely, and Read logs a field it finds
    // under such a type.
    if (KeepsMatch3Field()) {
        XMLElement* m3 = e->InsertNewChildElement("Match3");
        m3->SetAttribute("artefact_begin", match3State.artefactBegin.c_str());
        m3->SetAttribute("sun_energy", match3State.sunEnergyText.c_str());
        m3->SetAttribute("Time", match3State.timeText.c_str());
        m3->SetAttribute("Score", match3State.scoreText.c_str());
        WriteUses(m3, "uses", kMatch3UseKinds, match3State.uses);
        for (const std::string& line : match3State.lines) {
            m3->InsertNewChildElement("Line")->SetText(line.c_str());
        }
    }

    XMLElement* stats = e->InsertNewChildElement("BonusLevelStat");
    for (const auto& [id, levelStat] : bonusLevelStats) {
        XMLElement* l = stats->InsertNewChildElement("Level");
        l->SetAttribute("id", id.c_str());
        l->SetAttribute("money", levelStat.money);
        // The time goes through ToString rather than ClampedTruncate; Read takes it back through
        // ReadSeconds.
        l->SetAttribute("time", ToString(levelStat.time).c_str());
        l->SetAttribute("collectedBonuses", levelStat.collectedBonuses.c_str());
        l->SetAttribute("numOfComplete", levelStat.numOfComplete);
        l->SetAttribute("numOfLose", levelStat.numOfLose);
    }

    WriteTrueFalse(e, "isTrainedISpy", isTrainedISpy);
    WriteTrueFalse(e, "isTrainedBonus", isTrainedBonus);
    WriteTrueFalse(e, "isTrainedBonusCrystal", isTrainedBonusCrystal);
    WriteTrueFalse(e, "needShowAltarTip", needShowAltarTip);
    WriteTrueFalse(e, "needShowMapAltarTip", needShowMapAltarTip);
    WriteTrueFalse(e, "needShowKLVTip", needShowKLVTip);
    WriteTrueFalse(e, "firstInitMainMenuIsPassed", firstInitMainMenuIsPassed);
    // Written as text, and Read restores it; any value other than the two match-3 types drops the
    // saved field on the next Write.
    e->SetAttribute("currentGameType", currentGameType.c_str());

    // The statistics are written last, under the same name Read will pass them.
    stat->Write(e, name, logs);
}

bool PlayerInfo::KeepsMatch3Field() const
{
    // The comparison is exact and case-sensitive, so "match3" does not keep the field.
    return currentGameType == "Match3" || currentGameType == "BonusMatch3";
}
