/*
 * Converts between text and numbers in several separate styles. The sscanf readers skip leading
 * spaces and stop at the first character that cannot belong to the number. ParseInt and
 * ParseFixedFloat take characters as digits without always checking them, and accumulate in
 * unsigned types. HexToInt stops at the first non-hex character. For output, ToString uses a
 * stream's default format, IntToString builds the digits by hand, and FloatToString prints six
 * decimals and cuts the result to eight characters before the sign.
 */
#include "engine/core/conversions.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of one hex digit in either case, for example 'b' gives 11; anything else gives -1.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Digits accumulate in unsigned arithmetic: malformed or huge input wraps
// instead of overflowing a signed int.
uint32_t AccumulateDigits(const std::string& text, size_t from)
{
    uint32_t value = 0;
    for (size_t i = from; i < text.size(); ++i) {
        value = value * 10u + static_cast<uint32_t>(static_cast<unsigned char>(text[i]) - '0');
    }
    return value;
}

} // namespace

bool ReadLeadingNumber(const std::string& text, int& value)
{
    int read = 0;
    // sscanf returns 1 only when a number was converted. On 0 or EOF the caller's value is left
    // untouched.
    if (std::sscanf(text.c_str(), "%d", &read) != 1) {
        return false;
    }
    value = read;
    return true;
}

bool ReadLeadingNumber(const std::string& text, float& value)
{
    float read = 0.0f;
    if (std::sscanf(text.c_str(), "%f", &read) != 1) {
        return false;
    }
    value = read;
    return true;
}

int StringToInt(const std::string& text)
{
    int value = 0;
    ReadLeadingNumber(text, value);
    return value;
}

float StringToFloat(const std::string& text)
{
    float value = 0.0f;
    ReadLeadingNumber(text, value);
    return value;
}

bool StringToBoolFlag(const std::string& text)
{
    return text == "true" || text == "1";
}

bool StringToBool(const std::string& text)
{
    return text == "true";
}

int ParseInt(const std::string& text)
{
    if (text.empty()) {
        return 0;
    }
    // A leading '-' is handled by negating the magnitude in unsigned arithmetic, so "-12"
    // accumulates 12 and gives 0u - 12 = -12.
    if (text[0] == '-') {
        return static_cast<int>(0u - AccumulateDigits(text, 1));
    }
    // A leading '0' makes the result 0 whatever follows, so "042" gives 0.
    if (text[0] == '0') {
        return 0;
    }
    return static_cast<int>(AccumulateDigits(text, 0));
}

float ParseFixedFloat(const std::string& text)
{
    // Text containing "/0x" is read as the float's bit pattern, written in hex after that marker;
    // everything before the marker is ignored.
    const size_t hex = text.find("/0x");
    if (hex != std::string::npos) {
        const uint32_t bits = static_cast<uint32_t>(HexToInt(text.substr(hex + 3)));
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && text[pos] == '-') {
        negative = true;
        ++pos;
    }
    // The first character of each part counts as a digit without a check;
    // every further one must be a digit.
    uint64_t mantissa = 0;
    auto readDigits = [&](bool countFraction) {
        int count = 0;
        if (pos < text.size()) {
            mantissa = mantissa * 10u + static_cast<uint64_t>(static_cast<unsigned char>(text[pos]) - '0');
            ++pos;
            ++count;
            while (pos < text.size() && IsDigit(text[pos])) {
                mantissa = mantissa * 10u + static_cast<uint64_t>(text[pos] - '0');
                ++pos;
                ++count;
            }
        }
        return countFraction ? count : 0;
    };
    // The digit count of the integer part is thrown away; only the fraction's count sets the
    // divisor.
    readDigits(false);
    int fractionDigits = 0;
    // Whatever character follows the integer digits is taken as the separator, without checking
    // what it is.
    if (pos < text.size()) {
        ++pos; // the separator
        fractionDigits = readDigits(true);
    }
    // Example "3.25": the mantissa becomes 3, then 325 after the separator, with 2 fraction
    // digits. The divisor is therefore 100, giving 3.25.
    double divisor = 1.0;
    for (int i = 0; i < fractionDigits; ++i) {
        divisor *= 10.0;
    }
    // Divides in double, then rounds once to float.
    const float value = static_cast<float>(static_cast<double>(mantissa) / divisor);
    return negative ? -value : value;
}

// Reads from the start until the first non-hex character, so "1fZ" gives 31. Longer inputs wrap in
// unsigned arithmetic.
int HexToInt(const std::string& text)
{
    uint32_t value = 0;
    for (char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0) {
            break;
        }
        value = value * 16u + static_cast<uint32_t>(digit);
    }
    return static_cast<int>(value);
}

std::string ToString(int value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string ToString(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string IntToString(int value)
{
    if (value == 0) {
        return "0";
    }
    // Work on the magnitude as unsigned so that the smallest int has one.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    std::string digits;
    // Digits are prepended, least significant first: 305 builds "5", then "05", then "305".
    while (magnitude > 0) {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10u));
        magnitude /= 10u;
    }
    return value < 0 ? "-" + digits : digits;
}

std::string FloatToString(float value)
{
    // Negative zero also compares equal here, so it prints without a sign.
    if (value == 0.0f) {
        return "0.000000";
    }
    char buffer[64];
    // The magnitude is printed and the sign added afterwards. The cut to eight characters keeps
    // all six decimals only below 10: 12.5 becomes "12.50000", and 123456.0 becomes "123456.0".
    std::snprintf(buffer, sizeof buffer, "%.6f", static_cast<double>(value < 0.0f ? -value : value));
    std::string text(buffer);
    if (text.size() > 8) {
        text.resize(8);
    }
    return value < 0.0f ? "-" + text : text;
}

// Cuts FloatToString's text after `decimals` digits without rounding: 2.789 with 2 decimals gives
// "2.78". Zero or fewer decimals drops the point as well.
std::string FloatToStringPrecision(float value, int decimals)
{
    const std::string text = FloatToString(value);
    const size_t point = text.find('.');
    if (point == std::string::npos) {
        return text;
    }
    if (decimals <= 0) {
        return text.substr(0, point);
    }
    const size_t length = point + static_cast<size_t>(decimals) + 1;
    return text.substr(0, length < text.size() ? length : text.size());
}
