/*
 * Wraps tinyxml2 file loading and attribute reads behind one rule: a null element or a missing
 * attribute returns false and leaves the target alone. AttributeText holds the shared null checks.
 * The typed readers store whatever the conversions.h functions return for any present attribute.
 * ReadXmlNumber instead lets ReadLeadingNumber decide both the value and the result.
 */
#include "engine/core/xml_read.h"

#include "engine/core/conversions.h"

#include <tinyxml2.h>

namespace {

const char* AttributeText(const tinyxml2::XMLElement* element, const char* name)
{
    return element != nullptr ? element->Attribute(name) : nullptr;
}

} // namespace

bool LoadXmlFile(tinyxml2::XMLDocument& document, const std::string& path, std::string& error)
{
    // ErrorStr may give null, in which case the error becomes empty rather than being built from a
    // null pointer.
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        const char* text = document.ErrorStr();
        error = text != nullptr ? text : "";
        return false;
    }
    // This is a parse that succeeded but found no root element.
    if (document.RootElement() == nullptr) {
        error = path + " holds no root element";
        return false;
    }
    return true;
}

bool ReadXmlInt(const tinyxml2::XMLElement* element, const char* name, int& target)
{
    const char* text = AttributeText(element, name);
    if (text == nullptr) {
        return false;
    }
    // Once the attribute exists the target is always overwritten, whatever StringToInt makes of
    // the text.
    target = StringToInt(text);
    return true;
}

bool ReadXmlFloat(const tinyxml2::XMLElement* element, const char* name, float& target)
{
    const char* text = AttributeText(element, name);
    if (text == nullptr) {
        return false;
    }
    target = StringToFloat(text);
    return true;
}

bool ReadXmlBool(const tinyxml2::XMLElement* element, const char* name, bool& target)
{
    const char* text = AttributeText(element, name);
    if (text == nullptr) {
        return false;
    }
    target = StringToBoolFlag(text);
    return true;
}

bool ReadXmlString(const tinyxml2::XMLElement* element, const char* name, std::string& target)
{
    const char* text = AttributeText(element, name);
    if (text == nullptr) {
        return false;
    }
    target = text;
    return true;
}

bool ReadXmlNumber(const tinyxml2::XMLElement* element, const char* name, int& target)
{
    const char* text = AttributeText(element, name);
    // The && stops a missing attribute before ReadLeadingNumber sees a null text.
    return text != nullptr && ReadLeadingNumber(text, target);
}

bool ReadXmlNumber(const tinyxml2::XMLElement* element, const char* name, float& target)
{
    const char* text = AttributeText(element, name);
    return text != nullptr && ReadLeadingNumber(text, target);
}
