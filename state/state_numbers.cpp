#include "state/state_numbers.h"

#include "engine/core/conversions.h"
#include "engine/core/xml_read.h"
#include "engine/system/log.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

int ClampToInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

} // namespace

int ClampedTruncate(float value)
{
    return ClampToInt(std::trunc(static_cast<double>(value)));
}

int ClampedFloor(float value)
{
    return ClampToInt(std::floor(static_cast<double>(value)));
}

int ClampedRound(float value)
{
    return ClampToInt(std::round(static_cast<double>(value)));
}

bool ReadStateInt(const tinyxml2::XMLElement* element, const char* name, int& target)
{
    std::string text;
    if (!ReadXmlString(element, name, text)) {
        return false;
    }
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(start, &end, 10);
    if (end == start) {
        target = 0;
        return true;
    }
    if (errno == ERANGE || value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
        LogError("Game info", std::string(name) + " = \"" + text + "\" is out of range; it keeps "
            + std::to_string(target));
        return false;
    }
    target = static_cast<int>(value);
    return true;
}

int CutStateInt(const char* name, int value, int lo, int hi)
{
    const int cut = std::clamp(value, lo, hi);
    if (cut != value) {
        LogError("Game info", std::string(name) + " = " + std::to_string(value) + " is outside "
            + std::to_string(lo) + ".." + std::to_string(hi) + "; it is read as " + std::to_string(cut));
    }
    return cut;
}

bool ReadStateInt(const tinyxml2::XMLElement* element, const char* name, int& target, int lo, int hi)
{
    int value = target;
    if (!ReadStateInt(element, name, value)) {
        return false;
    }
    target = CutStateInt(name, value, lo, hi);
    return true;
}

bool ReadStateCount(const tinyxml2::XMLElement* element, const char* name, int& target)
{
    return ReadStateInt(element, name, target, 0, kMostSavedCount);
}

bool ReadStateStage(const tinyxml2::XMLElement* element, const char* name, int& target)
{
    int value = target;
    if (!ReadStateInt(element, name, value)) {
        return false;
    }
    if (value < 0 || value > kSavedStages) {
        LogError("Game info", std::string(name) + " = " + std::to_string(value) + " is no stage of 0.."
            + std::to_string(kSavedStages) + "; it is read as 1");
        value = 1;
    }
    target = value;
    return true;
}

bool ReadStateFloat(const tinyxml2::XMLElement* element, const char* name, float& target, float lo, float hi)
{
    float value = target;
    if (!ReadXmlFloat(element, name, value)) {
        return false;
    }
    if (std::isnan(value)) {
        LogError("Game info", std::string(name) + " is not a number; it keeps " + ToString(target));
        return true;
    }
    const float cut = std::clamp(value, lo, hi);
    if (cut != value) {
        LogError("Game info", std::string(name) + " = " + ToString(value) + " is outside " + ToString(lo) + ".."
            + ToString(hi) + "; it is read as " + ToString(cut));
    }
    target = cut;
    return true;
}

int ClampedVolume(int volume)
{
    return std::clamp(volume, 0, 100);
}

void ReadTrueFalse(const tinyxml2::XMLElement* element, const char* name, bool& target)
{
    std::string text;
    if (ReadXmlString(element, name, text)) {
        target = StringToBool(text);
    }
}

void WriteTrueFalse(tinyxml2::XMLElement* element, const char* name, bool value)
{
    element->SetAttribute(name, value ? "true" : "false");
}
