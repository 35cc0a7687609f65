#include "state/ispy_stat.h"

#include "engine/core/conversions.h"
#include "state/durable_file.h"
#include "state/state_numbers.h"

#include <tinyxml2.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

const char* const kClicksHeader = "ID;Time;Clicks;Hints;";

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
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t pos = line.find(';'); pos != std::string::npos; pos = line.find(';', start)) {
        fields.push_back(line.substr(start, pos - start));
        start = pos + 1;
    }
    return fields;
}

// An attribute read with the statistics' decimal parser; false when absent.
bool ReadDecimal(const tinyxml2::XMLElement* element, const char* name, int& target)
{
    const char* text = element->Attribute(name);
    if (text == nullptr) {
        return false;
    }
    target = ParseInt(text);
    return true;
}

void ReadDecimalOrZero(const tinyxml2::XMLElement* element, const char* name, int& target)
{
    if (!ReadDecimal(element, name, target)) {
        target = 0;
    }
}

void ReadTime(const tinyxml2::XMLElement* element, const char* name, float& target)
{
    int seconds = 0;
    if (ReadDecimal(element, name, seconds)) {
        target = static_cast<float>(seconds);
    }
}

} // namespace

std::string StatClicksLogPath(const std::string& baseFolder, const std::string& playerName)
{
    std::string path = baseFolder;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path + "Log/StatClicks_" + SafeFileNamePart(playerName) + ".ods";
}

ISpyStat::ISpyStat()
    : logHeader("PlayT;Lvl;Name;Time;T;L;Hint;BTime;BT;BL;BHint")
{
    Reset();
}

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
    notStarted = true;
}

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
    }
    ReadClicksLog(name, logs);
}

void ISpyStat::Write(tinyxml2::XMLElement* player, const std::string& name, const StatLogSettings& logs) const
{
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
    while (std::getline(in, line) && !line.empty()) {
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
