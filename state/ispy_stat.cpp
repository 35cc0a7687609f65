/*
 * Tracks a player's play of one search, bonus or altar level: counters for hits, misses, hints and
 * time, plus one Click record per found object, keyed by object id. The Start methods reset the
 * counters and set the type, the Add methods update them during play, and the accuracy methods
 * turn hits and misses into a score bonus using constants from the Common section. Read and Write
 * keep the counters as attributes of an ISpyStat child of the player element. When stat logs are
 * enabled, the clicks also go to a semicolon-separated file, and WriteLevelLog adds one summary
 * line per level to a second file.
 */
#include "state/ispy_stat.h"

#include "engine/core/conversions.h"
#include "state/durable_file.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"
#include "state/state_numbers.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// ReadClicksLog skips the first line without comparing it to this header.
const char* const kClicksHeader = "ID;Time;Clicks;Hints;";

// An unknown type writes "". On Read that text matches no known type, so the type keeps its value.
const char* TypeText(int type)
{
    switch (type) {
    case ISpyStat::TypeISpy:
        return "ispy";
    case ISpyStat::TypeBonus:
        return "bonus";
    case ISpyStat::TypeAltar:
        return "altar";
    default:
        return "";
    }
}

// Fields of a line, each ended by ";" (text after the last ";" is not a field).
std::vector<std::string> SplitFields(const std::string& line)
{
    // "a;b;c" gives {"a","b"}, "a;;b;" gives {"a","","b"}, and a line with no ";" gives nothing.
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t pos = line.find(';'); pos != std::string::npos; pos = line.find(';', start)) {
        fields.push_back(line.substr(start, pos - start));
        start = pos + 1;
    }
    return fields;
}

// An attribute read with the statistics' decimal parser; false when absent.
// Every number of the statistics is a count or seconds, which the level
// adds to.
bool ReadDecimal(const tinyxml2::XMLElement* element, const char* name, int& target)
{
    const char* text = element->Attribute(name);
    if (text == nullptr) {
        return false;
    }
    // Only the presence of the attribute decides the result. Text that is present but not a number
    // still writes target with whatever ParseInt and CutStateInt make of it.
    target = CutStateInt(name, ParseInt(text), 0, kMostSavedCount);
    return true;
}

// Used for counters that may be absent from the file; these start at zero instead of keeping the
// previous level's value.
void ReadDecimalOrZero(const tinyxml2::XMLElement* element, const char* name, int& target)
{
    if (!ReadDecimal(element, name, target)) {
        target = 0;
    }
}

void ReadTime(const tinyxml2::XMLElement* element, const char* name, float& target)
{
    // Times are written as ints through ClampedFloor, so they are read back here as whole seconds.
    int seconds = 0;
    if (ReadDecimal(element, name, seconds)) {
        target = static_cast<float>(seconds);
    }
}

} // namespace

namespace {

std::string StatLogPath(const std::string& baseFolder, const char* prefix, const std::string& playerName)
{
    // Adds exactly one "/" between folder and "Log/" when it is missing. An empty folder gives a
    // relative path starting with "Log/".
    std::string path = baseFolder;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path + "Log/" + prefix + SafeFileNamePart(playerName) + ".ods";
}

// The first line of a file, "" when it cannot be read.
std::string FirstLine(const std::string& path)
{
    // For a missing file the getline fails and line stays empty, so it never equals the non-empty
    // level log header.
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// A field of a level log line: the value and its ";", or the ";" alone.
void AddField(std::string& line, const std::string& value)
{
    // Every field is closed with ";", so an empty value still keeps its column.
    line += value;
    line += ';';
}

} // namespace

std::string StatClicksLogPath(const std::string& baseFolder, const std::string& playerName)
{
    return StatLogPath(baseFolder, "StatClicks_", playerName);
}

std::string StatLevelLogPath(const std::string& baseFolder, const std::string& playerName)
{
    return StatLogPath(baseFolder, "StatISpy_", playerName);
}

AccuracyConstants AccuracyConstants::FromCommon()
{
    AccuracyConstants constants;
    constants.quant = ISpyConstants::GetCommonInt("AccuracyBonusQuant");
    constants.maxBonus = ISpyConstants::GetCommonInt("AccuracyMaxBonus");
    constants.outstandingMinPercent = ISpyConstants::GetCommonFloat("AccuracyOutstandingMinPercent");
    constants.outstandingBonus = ISpyConstants::GetCommonInt("AccuracyOutstandingBonus");
    return constants;
}

// The header names eleven columns, one for each AddField call in WriteLevelLog, in the same order.
ISpyStat::ISpyStat()
    : logHeader("PlayT;Lvl;Name;Time;T;L;Hint;BTime;BT;BL;BHint")
{
    Reset();
}

// Neither clicks nor type is touched here. The Start methods set the type afterwards, and click
// records carry over from level to level.
void ISpyStat::Reset()
{
    levelTime = 0.0f;
    bonus1Time = 0.0f;
    hits = 0;
    missed = 0;
    hints = 0;
    bonus1Hits = 0;
    bonus1Missed = 0;
    bonus1Hints = 0;
    missedBeforeHit = 0;
    hintsBeforeHit = 0;
    hitsInSuccession = 0;
    bonus1HitsInSuccession = 0;
    accuracyBonusAdded = false;
    notStarted = true;
}

// With no ISpyStat element, or no player element, the counters return to the not-started state.
// The clicks file is read in both cases, and an id already held keeps its record, because emplace
// does not replace.
void ISpyStat::Read(const tinyxml2::XMLElement* player, const std::string& name, const StatLogSettings& logs)
{
    const tinyxml2::XMLElement* element = player != nullptr ? player->FirstChildElement("ISpyStat") : nullptr;
    if (element == nullptr) {
        Reset();
    } else {
        notStarted = false;
        // A missing counter keeps its value; the game writes all of them.
        ReadTime(element, "levelTime", levelTime);
        ReadDecimal(element, "hits", hits);
        ReadDecimal(element, "missed", missed);
        ReadDecimal(element, "hints", hints);
        ReadTime(element, "bonus1Time", bonus1Time);
        ReadDecimal(element, "bonus1Hits", bonus1Hits);
        ReadDecimal(element, "bonus1Missed", bonus1Missed);
        ReadDecimalOrZero(element, "bonus1Hints", bonus1Hints);
        // Type text that matches no known type leaves type as it was.
        if (const char* text = element->Attribute("type")) {
            for (int known : { TypeISpy, TypeBonus, TypeAltar }) {
                if (std::string(text) == TypeText(known)) {
                    type = known;
                }
            }
        }
        ReadDecimalOrZero(element, "missedBeforeHit", missedBeforeHit);
        ReadDecimalOrZero(element, "hintsBeforeHit", hintsBeforeHit);
        ReadDecimalOrZero(element, "hitsInSuccession", hitsInSuccession);
        ReadDecimalOrZero(element, "bonus1HitsInSuccession", bonus1HitsInSuccession);
        int added = 0;
        ReadDecimalOrZero(element, "accuracyBonusAdded", added);
        // Write stores this flag only when it is true, and an absent attribute reads as 0, so the
        // two agree.
        accuracyBonusAdded = added != 0;
    }
    ReadClicksLog(name, logs);
}

void ISpyStat::Write(tinyxml2::XMLElement* player, const std::string& name, const StatLogSettings& logs) const
{
    // A not-started stat writes no element, so the next Read resets it again. The clicks file is
    // still written, and player must be non-null here, unlike in Read.
    if (!notStarted) {
        tinyxml2::XMLElement* element = player->InsertNewChildElement("ISpyStat");
        element->SetAttribute("levelTime", ClampedFloor(levelTime));
        element->SetAttribute("hits", hits);
        element->SetAttribute("missed", missed);
        element->SetAttribute("hints", hints);
        element->SetAttribute("bonus1Time", ClampedFloor(bonus1Time));
        element->SetAttribute("bonus1Hits", bonus1Hits);
        element->SetAttribute("bonus1Missed", bonus1Missed);
        element->SetAttribute("bonus1Hints", bonus1Hints);
        element->SetAttribute("type", TypeText(type));
        element->SetAttribute("missedBeforeHit", missedBeforeHit);
        element->SetAttribute("hintsBeforeHit", hintsBeforeHit);
        element->SetAttribute("hitsInSuccession", hitsInSuccession);
        element->SetAttribute("bonus1HitsInSuccession", bonus1HitsInSuccession);
        if (accuracyBonusAdded) {
            element->SetAttribute("accuracyBonusAdded", 1);
        }
    }
    WriteClicksLog(name, logs);
}

void ISpyStat::ReadClicksLog(const std::string& name, const StatLogSettings& logs)
{
    if (!logs.enabled) {
        return;
    }
    std::ifstream in(StatClicksLogPath(logs.baseFolder, name));
    if (!in) {
        return;
    }
    std::string line;
    std::getline(in, line); // the header
    // Reading stops at the first empty line; lines after a blank one are ignored.
    while (std::getline(in, line) && !line.empty()) {
        // A line that lost its final ";" gets one back, so SplitFields still counts its last
        // field.
        if (line.back() != ';') {
            line += ';';
        }
        const std::vector<std::string> fields = SplitFields(line);
        // A short line (a cut-off write, a hand edit) has nothing to read.
        if (fields.size() < 4) {
            continue;
        }
        Click click;
        click.time = StringToFloat(fields[1]);
        click.missed = StringToInt(fields[2]);
        click.hints = StringToInt(fields[3]);
        clicks.emplace(fields[0], click);
    }
}

void ISpyStat::WriteClicksLog(const std::string& name, const StatLogSettings& logs) const
{
    if (!logs.enabled) {
        return;
    }
    // The whole file is built in memory and then replaces the old file in one write, with times
    // kept to one decimal. If the file cannot be opened, nothing is written and nothing is logged.
    std::string text = std::string(kClicksHeader) + "\n";
    for (const auto& [id, click] : clicks) {
        text += id + ";" + FloatToStringPrecision(click.time, 1) + ";" + IntToString(click.missed) + ";"
            + IntToString(click.hints) + ";\n";
    }
    FILE* file = std::fopen(StatClicksLogPath(logs.baseFolder, name).c_str(), "w");
    if (file == nullptr) {
        return;
    }
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

void ISpyStat::StartISpy()
{
    Reset();
    notStarted = false;
    type = TypeISpy;
}

void ISpyStat::StartBonus()
{
    Reset();
    notStarted = false;
    type = TypeBonus;
}

void ISpyStat::StartAltar()
{
    Reset();
    notStarted = false;
    type = TypeAltar;
}

// Stores the level time and the misses and hints since the previous hit, then restarts those two
// counts. A second hit on the same id leaves the first record in place.
void ISpyStat::AddHit(const std::string& objectId)
{
    ++hits;
    Click click;
    click.time = levelTime;
    click.missed = missedBeforeHit;
    click.hints = hintsBeforeHit;
    clicks.emplace(objectId, click);
    missedBeforeHit = 0;
    hintsBeforeHit = 0;
    ++hitsInSuccession;
}

// A miss breaks the hit streak that hitsInSuccession counts.
void ISpyStat::AddMiss()
{
    ++missedBeforeHit;
    ++missed;
    hitsInSuccession = 0;
}

// A hint breaks the streak just as a miss does.
void ISpyStat::AddHint()
{
    ++hintsBeforeHit;
    ++hints;
    hitsInSuccession = 0;
}

void ISpyStat::AddTime(float seconds)
{
    levelTime += seconds;
}

// Bonus counters run apart from the main ones and add no Click records.
void ISpyStat::AddBonusHit()
{
    ++bonus1Hits;
    ++bonus1HitsInSuccession;
}

void ISpyStat::AddBonusMiss()
{
    ++bonus1Missed;
    bonus1HitsInSuccession = 0;
}

void ISpyStat::AddBonusHint()
{
    ++bonus1Hints;
    bonus1HitsInSuccession = 0;
}

void ISpyStat::AddBonusTime(float seconds)
{
    bonus1Time += seconds;
}

float ISpyStat::GetAccuracy() const
{
    // Before the first click there is no accuracy to speak of; 0/0 would
    // give NaN and poison the bonus computed from it.
    const int clicked = hits + missed;
    if (clicked == 0) {
        return 0.0f;
    }
    return static_cast<float>(hits) / static_cast<float>(clicked);
}

bool ISpyStat::IsAccuracyOutstanding(const AccuracyConstants& constants) const
{
    // outstandingMinPercent is a percent and accuracy a fraction, so 80 compares against 0.8.
    return GetAccuracy() >= constants.outstandingMinPercent / 100.0f;
}

int ISpyStat::GetAccuracyBonus(const AccuracyConstants& constants) const
{
    const float accuracy = GetAccuracy();
    // A quantum below one point (a missing constant) rounds to whole points
    // rather than divide by zero.
    const int quant = std::max(constants.quant, 1);
    // Rounding up means any nonzero accuracy earns at least one quantum. For example, with
    // maxBonus 1000, quant 50, and 7 hits in 9 clicks: 1000 × 0.778 / 50 = 15.56, rounded up to 16
    // steps, giving 800 points. outstandingBonus is added only when accuracy reaches the
    // threshold.
    const float steps = std::ceil(static_cast<float>(constants.maxBonus) * accuracy / static_cast<float>(quant));
    int bonus = ClampedTruncate(static_cast<float>(quant) * steps);
    if (accuracy >= constants.outstandingMinPercent / 100.0f) {
        bonus += constants.outstandingBonus;
    }
    return bonus;
}

void ISpyStat::WriteLevelLog(GameInfo& info) const
{
    // With logs disabled, both the level line and the clicks file are skipped.
    const StatLogSettings logs = info.GetStatLogSettings();
    if (!logs.enabled) {
        return;
    }
    const PlayerInfo& player = info.GetPlayerInfo(info.activePlayerName);
    const bool altar = type == TypeAltar;
    const bool bonus = type == TypeBonus;
    const bool ispy = type == TypeISpy;

    std::string line;
    // The first column is totalTime divided by 60 and floored.
    AddField(line, IntToString(ClampedFloor(player.totalTime / 60.0f)));
    AddField(line, IntToString(StatisticsLevelNumber(player.GetRound(info.stages), info.getStage())));
    // Altar levels leave T, L and Hint empty. BTime and BHint are filled only for bonus levels,
    // and BT and BL for bonus and altar levels.
    AddField(line, altar ? std::string("Altar") : info.GetLevelFile());
    AddField(line, IntToString(ClampedRound(levelTime)));
    AddField(line, altar ? std::string() : IntToString(hits));
    AddField(line, altar ? std::string() : IntToString(missed));
    AddField(line, altar ? std::string() : IntToString(hints));
    AddField(line, bonus ? IntToString(ClampedRound(bonus1Time)) : std::string());
    AddField(line, ispy ? std::string() : IntToString(bonus1Hits));
    AddField(line, ispy ? std::string() : IntToString(bonus1Missed));
    AddField(line, bonus ? IntToString(bonus1Hints) : std::string());
    line += '\n';

    // A log another header heads (an older layout, a damaged file) is
    // started anew, so every line under the header matches it.
    const std::string path = StatLevelLogPath(logs.baseFolder, player.name);
    const bool append = FirstLine(path) == logHeader;
    if (FILE* file = std::fopen(path.c_str(), append ? "a" : "w")) {
        const std::string text = append ? line : logHeader + "\n" + line;
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    // After each level line, the clicks file is rewritten with every click held so far.
    WriteClicksLog(player.name, logs);
}
