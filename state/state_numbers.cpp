#include "state/state_numbers.h"

#include "engine/core/conversions.h"
#include "engine/core/xml_read.h"

#include <tinyxml2.h>

#include <cmath>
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
