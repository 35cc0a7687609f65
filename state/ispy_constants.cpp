/*
 * Holds named constants read from XML. Each child element becomes a Constant keyed by its tag, its
 * attributes are kept as text, and the typed getters parse that text on every call. The
 * constructors fill the map from an element, from a file section, or from both in that order.
 * Because map emplace does not replace an entry, whichever source adds a name first keeps it.
 * Lookups go through FindConstant and AttributeOf, which log and return null for an unknown name
 * or attribute, and each getter turns that null into its zero value.
 */
#include "state/ispy_constants.h"

#include "engine/core/conversions.h"
#include "engine/core/xml_read.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"

#include <tinyxml2.h>

namespace {

const char* const kConstantsFile = "GameplayConst.xml";

// Accepts an optional leading minus followed by one or more digits and nothing else. "-12" passes;
// "", "-", "+3", " 4" and "1.5" fail.
bool IsWholeNumber(const std::string& text)
{
    const size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    if (first == text.size()) {
        return false;
    }
    for (size_t i = first; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

// A text that is not a whole number gives 0, as a float constant does.
int WholeNumber(const std::string* text)
{
    // Null or non-whole text gives 0, so "2.5" reads as 0 rather than 2.
    return text != nullptr && IsWholeNumber(*text) ? ParseInt(*text) : 0;
}

} // namespace

ISpyConstants::ISpyConstants(const std::string& fileName, const std::string& sectionName)
{
    AddFileSection(fileName, sectionName);
}

ISpyConstants::ISpyConstants(const tinyxml2::XMLElement* element)
{
    AddChildren(element);
}

ISpyConstants::ISpyConstants(
    const tinyxml2::XMLElement* element, const std::string& fileName, const std::string& sectionName)
{
    AddChildren(element);
    AddFileSection(fileName, sectionName);
}

void ISpyConstants::AddChildren(const tinyxml2::XMLElement* section)
{
    if (section == nullptr) {
        return;
    }
    for (const tinyxml2::XMLElement* e = section->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        auto constant = std::make_shared<Constant>();
        constant->name = e->Name();
        for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a != nullptr; a = a->Next()) {
            constant->attributes.emplace(a->Name(), a->Value());
        }
        // An earlier constant of the same name stays, whether it came from another source or from
        // a repeated tag in the same section.
        constants.emplace(constant->name, constant);
    }
}

void ISpyConstants::AddFileSection(const std::string& fileName, const std::string& sectionName)
{
    // The document is local, but names and attribute values are copied into std::string before it
    // is destroyed, so nothing points into it afterwards.
    tinyxml2::XMLDocument doc;
    std::string error;
    if (!LoadXmlFile(doc, NativePath(fileName), error)) {
        LogError("Can't load constants from " + fileName, error);
        return;
    }
    const tinyxml2::XMLElement* section = doc.RootElement()->FirstChildElement(sectionName.c_str());
    if (section == nullptr) {
        LogError("Constants", fileName + " has no section " + sectionName);
        return;
    }
    AddChildren(section);
}

const ISpyConstants::Constant* ISpyConstants::FindConstant(const std::string& name) const
{
    const auto constant = constants.find(name);
    if (constant == constants.end()) {
        LogError("Constants", "unknown constant " + name);
        return nullptr;
    }
    return constant->second.get();
}

const std::string* ISpyConstants::AttributeOf(const Constant& constant, const char* attribute)
{
    const auto text = constant.attributes.find(attribute);
    if (text == constant.attributes.end()) {
        LogError("Constants", "constant " + constant.name + " has no " + attribute);
        return nullptr;
    }
    return &text->second;
}

const std::string* ISpyConstants::Find(const std::string& name, const char* attribute) const
{
    const Constant* constant = FindConstant(name);
    return constant != nullptr ? AttributeOf(*constant, attribute) : nullptr;
}

float ISpyConstants::GetFloat(const std::string& name) const
{
    const std::string* text = Find(name, "value");
    return text != nullptr ? StringToFloat(*text) : 0.0f;
}

int ISpyConstants::GetInt(const std::string& name) const
{
    return WholeNumber(Find(name, "value"));
}

std::string ISpyConstants::GetString(const std::string& name) const
{
    const std::string* text = Find(name, "value");
    return text != nullptr ? *text : std::string();
}

bool ISpyConstants::GetBool(const std::string& name) const
{
    const std::string* text = Find(name, "value");
    return text != nullptr && StringToBool(*text);
}

Point ISpyConstants::GetPoint(const std::string& name) const
{
    const Constant* constant = FindConstant(name);
    if (constant == nullptr) {
        return Point();
    }
    // A missing x or y is logged and only that coordinate becomes 0. An unknown name gives a
    // default Point.
    return Point(WholeNumber(AttributeOf(*constant, "x")), WholeNumber(AttributeOf(*constant, "y")));
}

// The file is read only on the first call. If the load fails or the section is missing, the
// dictionary stays empty for the rest of the run, and every lookup then logs an unknown constant.
std::shared_ptr<ISpyConstants> ISpyConstants::GetCommon()
{
    // Shared ownership: a widget that keeps the dictionary keeps it alive
    // even while the program's statics are being destroyed.
    static const std::shared_ptr<ISpyConstants> common
        = std::make_shared<ISpyConstants>(kConstantsFile, "Common");
    return common;
}

float ISpyConstants::GetCommonFloat(const std::string& name)
{
    return GetCommon()->GetFloat(name);
}

int ISpyConstants::GetCommonInt(const std::string& name)
{
    return GetCommon()->GetInt(name);
}
