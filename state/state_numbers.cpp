#include "state/state_numbers.h"

#include "engine/core/conversions.h"
#include "engine/core/xml_read.h"
#include "engine/system/log.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace {

// The player of the record being read on this thread, as the log shows it.
thread_local const std::string* t_readingPlayer = nullptr;

// A name as long as a player could type it is shown whole; a longer one
// (a file edited by hand) is cut in the log.
constexpr size_t kShownNameLength = 40;

// The blanks that "%d" and "%f" pass over before a number; after one they
// are no fault either.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

size_t SkipBlanks(const std::string& text, size_t at)
{
    while (at < text.size() && IsBlank(text[at])) {
        ++at;
    }
    return at;
}

size_t SkipSign(const std::string& text, size_t at)
{
    return at < text.size() && (text[at] == '+' || text[at] == '-') ? at + 1 : at;
}

size_t SkipDigits(const std::string& text, size_t at)
{
    while (at < text.size() && IsDigit(text[at])) {
        ++at;
    }
    return at;
}

// A number read from the start of a saved text: its own text, and whether
// nothing but blanks follows it.
struct LeadingNumber {
    std::string text; // empty: the text starts with no number
    bool plain = false;
};

LeadingNumber Leading(const std::string& text, size_t start, size_t end)
{
    LeadingNumber number;
    number.text = text.substr(start, end - start);
    number.plain = SkipBlanks(text, end) == text.size();
    return number;
}

// Blanks, an optional sign and decimal digits, as "%d" takes them.
LeadingNumber LeadingWhole(const std::string& text)
{
    const size_t start = SkipBlanks(text, 0);
    const size_t at = SkipSign(text, start);
    const size_t end = SkipDigits(text, at);
    return end > at ? Leading(text, start, end) : LeadingNumber();
}

// Blanks, an optional sign, digits with an optional point and fraction (a
// digit on either side of it), and an optional exponent: a decimal number,
// as the game writes its floats. "%f" takes more (a hexadecimal number,
// "inf", "nan"), which the game never writes.
LeadingNumber LeadingDecimal(const std::string& text)
{
    const size_t start = SkipBlanks(text, 0);
    const size_t at = SkipSign(text, start);
    const size_t integerEnd = SkipDigits(text, at);
    size_t end = integerEnd;
    bool digits = integerEnd > at;
    if (end < text.size() && text[end] == '.') {
        const size_t fractionEnd = SkipDigits(text, end + 1);
        digits = digits || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!digits) {
        return LeadingNumber();
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        const size_t exponent = SkipSign(text, end + 1);
        const size_t exponentEnd = SkipDigits(text, exponent);
        if (exponentEnd > exponent) {
            end = exponentEnd;
        }
    }
    return Leading(text, start, end);
}

// The int of a whole number's text, held at the int's ends.
long long SaturatedWhole(const std::string& number)
{
    const bool negative = number[0] == '-';
    long long value = 0;
    for (char c : number) {
        if (!IsDigit(c)) {
            continue;
        }
        value = value * 10 + (c - '0');
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
            break;
        }
    }
    return negative ? -value : value;
}

std::string RangeText(int lo, int hi)
{
    if (lo == std::numeric_limits<int>::min() && hi == std::numeric_limits<int>::max()) {
        return "the int range";
    }
    return std::to_string(lo) + ".." + std::to_string(hi);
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

std::string ShownPlayerName(const std::string& name)
{
    return name.size() > kShownNameLength ? name.substr(0, kShownNameLength) + "..." : name;
}

StateReadingPlayer::StateReadingPlayer(const std::string& name)
    : m_shown(ShownPlayerName(name))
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

StateWholeNumber ParseStateWhole(const std::string& text)
{
    StateWholeNumber number;
    const LeadingNumber leading = LeadingWhole(text);
    if (leading.text.empty()) {
        number.text = "0";
        return number;
    }
    number.found = true;
    const long long value = SaturatedWhole(leading.text);
    number.value = static_cast<int>(std::clamp(value, static_cast<long long>(std::numeric_limits<int>::min()),
        static_cast<long long>(std::numeric_limits<int>::max())));
    number.plain = leading.plain;
    number.fits = number.value == value;
    number.text = leading.text;
    return number;
}

bool ReadStateInt(const tinyxml2::XMLElement* element, const char* name, int& target)
{
    return ReadStateInt(
        element, name, target, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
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

namespace {

// Reads an integer as ParseStateWhole reads it; a number outside lo..hi is
// read as `outside` when given, else as the nearer end. One log line says
// what a text that is not a whole number, or a number outside, is read as.
bool ReadStateIntWithin(const tinyxml2::XMLElement* element, const char* name, int& target, int lo, int hi,
    std::optional<int> outside)
{
    std::string text;
    if (!ReadXmlString(element, name, text)) {
        return false;
    }
    // Read as the format's own reader reads it, so that a value edited by
    // hand means what it meant to the game it was written for; only the
    // silence about it was the fault.
    const StateWholeNumber number = ParseStateWhole(text);
    const bool within = number.fits && number.value >= lo && number.value <= hi;
    const int read = within ? number.value : outside.value_or(std::clamp(number.value, lo, hi));
    const std::string range = RangeText(lo, hi);
    if (!number.plain) {
        LogStateProblem(std::string(name) + " = " + LoggedQuote(text) + " is not a whole number"
            + (within ? std::string() : ", and " + LoggedText(number.text) + " is outside " + range)
            + "; it is read as " + std::to_string(read));
    } else if (!within) {
        LogStateProblem(std::string(name) + " = " + LoggedText(number.text) + " is outside " + range
            + "; it is read as " + std::to_string(read));
    }
    target = read;
    return true;
}

} // namespace

bool ReadStateInt(const tinyxml2::XMLElement* element, const char* name, int& target, int lo, int hi)
{
    return ReadStateIntWithin(element, name, target, lo, hi, std::nullopt);
}

bool ReadStateCount(const tinyxml2::XMLElement* element, const char* name, int& target)
{
    return ReadStateInt(element, name, target, 0, kMostSavedCount);
}

bool ReadStateStage(const tinyxml2::XMLElement* element, const char* name, int& target)
{
    return ReadStateIntWithin(element, name, target, 0, kSavedStages, 1);
}

bool ReadStateFloat(const tinyxml2::XMLElement* element, const char* name, float& target, float lo, float hi)
{
    std::string text;
    if (!ReadXmlString(element, name, text)) {
        return false;
    }
    // The number is the one the format's reader takes; whether the text is
    // one the game writes (a decimal number, blanks around it) only decides
    // whether it is logged.
    const float value = StringToFloat(text);
    const LeadingNumber decimal = LeadingDecimal(text);
    const bool plain = decimal.plain;
    const std::string range = ToString(lo) + ".." + ToString(hi);
    // NaN passes every comparison with the range, and would be played and
    // saved as it is.
    const bool nan = std::isnan(value);
    const float read = nan ? std::clamp(0.0f, lo, hi) : std::clamp(value, lo, hi);
    const bool outside = !nan && read != value;
    std::string why;
    if (nan) {
        why = " is not a number";
    } else if (!plain) {
        why = " is not a plain decimal number"
            + (outside ? ", and " + ToString(value) + " is outside " + range : std::string());
    } else if (outside) {
        why = " is outside " + range;
    }
    if (!why.empty()) {
        const std::string shown = plain ? LoggedText(decimal.text) : LoggedQuote(text);
        LogStateProblem(std::string(name) + " = " + shown + why + "; it is read as " + ToString(read));
    }
    target = read;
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
