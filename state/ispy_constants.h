#pragma once

#include "engine/core/value_types.h"

#include <map>
#include <memory>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

// Named tuning constants of a level or screen: each child element of a
// section is one constant, named by its tag, with its attributes as texts.
// A widget mixes the "Constants" element of its layer file with a section
// of "GameplayConst.xml"; a name met twice keeps its first constant, so the
// widget's own element wins.
class ISpyConstants {
public:
    struct Constant {
        std::string name;
        std::map<std::string, std::string> attributes;
    };

    // The constants of the root's first child element named section.
    ISpyConstants(const std::string& fileName, const std::string& sectionName);
    // The constants of the element's children; a null element gives none.
    explicit ISpyConstants(const tinyxml2::XMLElement* element);
    // The element's children first, then the file section's.
    ISpyConstants(const tinyxml2::XMLElement* element, const std::string& fileName,
        const std::string& sectionName);

    // Attribute "value" as a float (text that is not a number gives 0), as a
    // whole number, as it is written, and as true exactly for "true".
    float GetFloat(const std::string& name) const;
    int GetInt(const std::string& name) const;
    std::string GetString(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    // Attributes "x" and "y" as whole numbers.
    Point GetPoint(const std::string& name) const;

    // A further section of a file; names already there keep their values.
    void Load(const std::string& fileName, const std::string& sectionName) { AddFileSection(fileName, sectionName); }

    // The section "Common" of "GameplayConst.xml", read on the first call
    // and kept until the program ends.
    static std::shared_ptr<ISpyConstants> GetCommon();
    static float GetCommonFloat(const std::string& name);
    static int GetCommonInt(const std::string& name);

    std::map<std::string, std::shared_ptr<Constant>> constants;

private:
    void AddChildren(const tinyxml2::XMLElement* section);
    void AddFileSection(const std::string& fileName, const std::string& sectionName);
    // The constant, the attribute's text, or null with a log line when the
    // name or the attribute is unknown.
    const Constant* FindConstant(const std::string& name) const;
    static const std::string* AttributeOf(const Constant& constant, const char* attribute);
    const std::string* Find(const std::string& name, const char* attribute) const;
};
