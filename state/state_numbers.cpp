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

// The player of the record being read on this thread, as the log shows it.
thread_local const std::string* t_readingPlayer = nullptr;

// A name as long as a player could type it is shown whole; a longer one
// (a file edited by hand) is cut in the log.
constexpr size_t kShownNameLength = 40;

// The text without the blanks around it.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::string();
    }
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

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

StateReadingPlayer::StateReadingPlayer(const std::string& name)
    : m_shown(name.size() > kShownNameLength ? name.substr(0, kShownNameLength) + "..." : name)
    , m_before(t_readingPlayer)
{
    t_readingPlayer = &m_shown;
}

StateReadingPlayer::~StateReadingPlayer()
{
    t_readingPlayer = m_before;
}

void LogStateProblem(const std::string& text)
{
    const std::string whose = t_readingPlayer != nullptr ? "player \"" + *t_readingPlayer + "\": " : std::string();
    LogError("Game info", whose + text);
}

bool ReadStateInt(const tinyxml2::XMLElement* element, const char* name, int& target)
{
    std::string text;
    if (!ReadXmlString(element, name, text)) {
        return false;
    }
    // A value that is not a number, or a number with more after it, would
    // be read as 0 or as its first digits: progress, coins and lives lost
    // in silence.
    const std::string number = Trimmed(text);
    const char* start = number.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(start, &end, 10);
    if (number.empty() || end != start + number.size()) {
        LogStateProblem(std::string(name) + " = \"" + text + "\" is not a whole number; it keeps "
            + std::to_string(target));
        return false;
    }
    if (errno == ERANGE || value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
        LogStateProblem(std::string(name) + " = \"" + text + "\" is out of range; it keeps "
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
        LogStateProblem(std::string(name) + " = " + std::to_string(value) + " is outside " + std::to_string(lo)
            + ".." + std::to_string(hi) + "; it is read as " + std::to_string(cut));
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
        LogStateProblem(std::string(name) + " = " + std::to_string(value) + " is no stage of 0.."
            + std::to_string(kSavedStages) + "; it is read as 1");
        value = 1;
    }
    target = value;
    return true;
}

bool ReadStateFloat(const tinyxml2::XMLElement* element, const char* name, float& target, float lo, float hi)
{
    std::string text;
    if (!ReadXmlString(element, name, text)) {
        return false;
    }
    const std::string number = Trimmed(text);
    char* end = nullptr;
    const float value = std::strtof(number.c_str(), &end);
    if (number.empty() || end != number.c_str() + number.size()) {
        LogStateProblem(std::string(name) + " = \"" + text + "\" is not a number; it keeps " + ToString(target));
        return false;
    }
    if (std::isnan(value)) {
        LogStateProblem(std::string(name) + " is not a number; it keeps " + ToString(target));
        return true;
    }
    const float cut = std::clamp(value, lo, hi);
    if (cut != value) {
        LogStateProblem(std::string(name) + " = " + ToString(value) + " is outside " + ToString(lo) + ".."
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
