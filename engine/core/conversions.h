#pragma once

#include <string>

// Text to numbers.
int StringToInt(const std::string& text);     // sscanf "%d"; 0 when nothing reads
float StringToFloat(const std::string& text); // sscanf "%f"; 0 when nothing reads
// The same, leaving the value as it was when nothing reads: false.
bool ReadLeadingNumber(const std::string& text, int& value);
bool ReadLeadingNumber(const std::string& text, float& value);
bool StringToBoolFlag(const std::string& text); // "true" or "1"
bool StringToBool(const std::string& text);     // "true" only
int ParseInt(const std::string& text);
float ParseFixedFloat(const std::string& text);
int HexToInt(const std::string& text);

// Numbers to text.
std::string ToString(int value);
std::string ToString(float value);
std::string IntToString(int value);
std::string FloatToString(float value);
std::string FloatToStringPrecision(float value, int decimals);
