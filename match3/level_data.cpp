#include "match3/level_data.h"

#include "engine/core/xml_read.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace {

const char* const kLogTitle = "Match-3 level";

void Complain(const std::string& fileName, const std::string& levelName, const std::string& what)
{
    LogError(kLogTitle, fileName + ", entry \"" + levelName + "\": " + what);
}

// A required number; false (and logged) when it is missing or not a number.
bool ReadRequired(const tinyxml2::XMLElement* entry, const char* name, float& target, const std::string& fileName,
    const std::string& levelName)
{
    if (ReadXmlNumber(entry, name, target) && std::isfinite(target)) {
        return true;
    }
    Complain(fileName, levelName, std::string("the attribute \"") + name + "\" is missing or not a number");
    return false;
}

bool ReadChips(const tinyxml2::XMLElement* entry, Match3LevelEntry& level, const std::string& fileName,
    const std::string& levelName)
{
    std::string chips;
    if (!ReadXmlString(entry, "chips", chips)) {
        Complain(fileName, levelName, "the attribute \"chips\" is missing");
        return false;
    }
    if (chips.size() > static_cast<size_t>(kMaxLevelKinds)) {
        Complain(fileName, levelName,
            "\"chips\" names " + std::to_string(chips.size()) + " kinds; the first "
                + std::to_string(kMaxLevelKinds) + " are used");
        chips.resize(kMaxLevelKinds);
    }
    level.chips = chips;
    std::string skipped;
    for (char c : chips) {
        const int kind = LevelChipKind(c);
        if (kind < 0) {
            skipped += c;
        } else {
            level.kinds.push_back(kind);
        }
    }
    if (level.kinds.empty()) {
        Complain(fileName, levelName, "\"chips\" names no kind");
        return false;
    }
    if (!skipped.empty()) {
        Complain(fileName, levelName, "\"chips\" has characters that name no kind, which are skipped: \"" + skipped + "\"");
    }
    return true;
}

bool ReadLines(const tinyxml2::XMLElement* entry, Match3LevelEntry& level, const std::string& fileName,
    const std::string& levelName)
{
    std::vector<std::string> lines;
    for (const tinyxml2::XMLElement* line = entry->FirstChildElement("Line"); line != nullptr;
         line = line->NextSiblingElement("Line")) {
        const char* text = line->GetText();
        lines.emplace_back(text != nullptr ? text : "");
    }
    if (lines.empty() || lines.front().empty()) {
        Complain(fileName, levelName, "there is no \"Line\" to give the field its width");
        return false;
    }
    if (lines.size() > static_cast<size_t>(kFieldSize)) {
        Complain(fileName, levelName,
            "it has " + std::to_string(lines.size()) + " lines; the first " + std::to_string(kFieldSize)
                + " are used");
        lines.resize(kFieldSize);
    }
    const size_t width = lines.front().size();
    if (width > static_cast<size_t>(kFieldSize)) {
        Complain(fileName, levelName,
            "its first line is " + std::to_string(width) + " cells long; " + std::to_string(kFieldSize)
                + " are used");
    }
    level.width = static_cast<int>(std::min(width, static_cast<size_t>(kFieldSize)));
    level.height = static_cast<int>(lines.size());
    for (int index = 0; index < level.height; ++index) {
        const std::string& text = lines[static_cast<size_t>(index)];
        if (index > 0 && text.size() != width) {
            Complain(fileName, levelName,
                "line " + std::to_string(index + 1) + " is " + std::to_string(text.size())
                    + " cells long, not " + std::to_string(width) + "; only its cells inside the field are read");
        }
        // The first line is the top row.
        const int row = level.height - 1 - index;
        const int cells = std::min(static_cast<int>(text.size()), level.width);
        for (int column = 0; column < cells; ++column) {
            level.layout[column][row] = text[static_cast<size_t>(column)];
        }
    }
    return true;
}

} // namespace

int LevelChipKind(char c)
{
    if (c >= '1' && c <= '9') {
        return c - '1';
    }
    if (c >= 'A' && c <= 'G') {
        return 9 + (c - 'A');
    }
    return -1;
}

Match3LevelEntry ReadMatch3LevelEntry(
    const tinyxml2::XMLElement* root, const std::string& levelName, const std::string& fileName)
{
    Match3LevelEntry level;
    const tinyxml2::XMLElement* entry = nullptr;
    for (const tinyxml2::XMLElement* child = root != nullptr ? root->FirstChildElement() : nullptr;
         child != nullptr && entry == nullptr; child = child->NextSiblingElement()) {
        const char* name = child->Attribute("name");
        if (name != nullptr && levelName == name) {
            entry = child;
        }
    }
    if (entry == nullptr) {
        Complain(fileName, levelName, "there is no such entry");
        return level;
    }
    bool valid = ReadRequired(entry, "time", level.time, fileName, levelName);
    if (valid && !(level.time > 0.0f)) {
        Complain(fileName, levelName, "\"time\" is not a positive number of seconds");
        valid = false;
    }
    // Every fault is said, not only the first.
    valid = ReadRequired(entry, "sun_inc4", level.sunInc4, fileName, levelName) && valid;
    valid = ReadRequired(entry, "sun_inc5", level.sunInc5, fileName, levelName) && valid;
    valid = ReadRequired(entry, "sun_inc6", level.sunInc6, fileName, levelName) && valid;
    valid = ReadChips(entry, level, fileName, levelName) && valid;
    level.hasAlpha = ReadXmlNumber(entry, "alpha", level.alpha);
    valid = ReadLines(entry, level, fileName, levelName) && valid;
    level.valid = valid;
    return level;
}

Match3LevelEntry LoadMatch3LevelEntry(const std::string& fileName, const std::string& levelName)
{
    tinyxml2::XMLDocument document;
    if (document.LoadFile(NativePath(fileName).c_str()) != tinyxml2::XML_SUCCESS
        || document.RootElement() == nullptr) {
        Complain(fileName, levelName, "the file cannot be read: " + std::string(document.ErrorStr()));
        return Match3LevelEntry();
    }
    return ReadMatch3LevelEntry(document.RootElement(), levelName, fileName);
}

std::vector<float> ReadBonusFactors(const tinyxml2::XMLElement* root, const std::string& fileName)
{
    std::vector<float> factors;
    for (const tinyxml2::XMLElement* child = root != nullptr ? root->FirstChildElement() : nullptr;
         child != nullptr; child = child->NextSiblingElement()) {
        float value = 0.0f;
        ReadXmlFloat(child, "val", value);
        factors.push_back(value);
    }
    if (factors.size() < kBonusFactorCount) {
        LogError(kLogTitle,
            fileName + ": " + std::to_string(factors.size()) + " bonus factors instead of "
                + std::to_string(kBonusFactorCount) + "; the missing ones are 0");
        factors.resize(kBonusFactorCount, 0.0f);
    }
    return factors;
}

std::vector<float> LoadBonusFactors(const std::string& fileName)
{
    tinyxml2::XMLDocument document;
    if (document.LoadFile(NativePath(fileName).c_str()) != tinyxml2::XML_SUCCESS) {
        LogError(kLogTitle, fileName + ": the file cannot be read: " + std::string(document.ErrorStr()));
    }
    return ReadBonusFactors(document.RootElement(), fileName);
}

Point CentredFieldOrigin(int width, int height)
{
    return Point(static_cast<int>(503.0f - static_cast<float>(width * kCellSize) * 0.5f),
        static_cast<int>(312.0f - static_cast<float>(height * kCellSize) * 0.5f));
}

float TimeForDifficulty(float time, float difficulty, float scale)
{
    // Past this many steps any scale but 1 leaves no usable time.
    constexpr float kMostSteps = 64.0f;
    if (!(scale > 0.0f) || !std::isfinite(scale) || !std::isfinite(difficulty)) {
        return time;
    }
    const int steps = static_cast<int>(std::max(-kMostSteps, std::min(kMostSteps, std::floor(difficulty))));
    float scaled = time;
    for (int i = 0; i < steps; ++i) {
        scaled *= scale;
    }
    for (int i = 0; i > steps; --i) {
        scaled /= scale;
    }
    // The level must keep a time that can run out.
    return scaled > 0.0f && std::isfinite(scaled) ? scaled : time;
}

int DebrisLimitForCycle(int cycle, int maxTrashOnField, int addMaxTrashOnCycle)
{
    return cycle < 2 ? 0 : maxTrashOnField + (cycle - 2) * addMaxTrashOnCycle;
}

BonusStageLook BonusStageLookOf(int bonusStage)
{
    switch (bonusStage) {
    case 1:
        return { 4, 0.17f };
    case 2:
        return { 2, 0.33f };
    case 3:
        return { 5, 0.5f };
    case 4:
        return { 6, 0.66f };
    case 5:
        return { 3, 0.66f };
    case 6:
        return { 7, 0.66f };
    default:
        return { 1, 0.66f };
    }
}

bool BonusSerialCollected(const std::string& collected, int serial)
{
    return collected.find(std::to_string(serial)) != std::string::npos;
}
