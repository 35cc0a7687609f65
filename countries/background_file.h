#pragma once

// Reading the country backgrounds' file "backgrounds.xml": the section of a
// country and the places inside it. The file ships with the game, but a
// fault in it (a missing section, element or attribute) must not crash the
// game: each is one log line naming the file and the place, the reader
// keeps its defaults, and the rest of the file is still read.

#include "engine/core/value_types.h"

#include <string>
#include <vector>

class RectangleTexture;

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

namespace Country {

extern const char kBackgroundsFile[]; // "backgrounds.xml"

// A place in a data file for the log lines of its faults: the file and the
// elements down to the place ("backgrounds.xml, Rome/Sky"). The log is
// HTML, so the path is written without angle brackets.
class DataPlace {
public:
    DataPlace(const std::string& file, const std::string& path);

    // The place of a child element; "#n" names the n-th of a run.
    DataPlace Below(const std::string& name) const;
    DataPlace Below(const std::string& name, int number) const;
    const std::string& GetText() const { return m_text; }

    // One log line: the place, then the text.
    void Fault(const std::string& text) const;

    // The child element of that tag; a missing one is a fault (null).
    const tinyxml2::XMLElement* Required(const tinyxml2::XMLElement* parent, const char* tag) const;
    // Required attributes: a missing one (or one that is not a number) is a
    // fault and leaves the target as it was.
    bool Read(const tinyxml2::XMLElement* element, const char* name, float& target) const;
    bool Read(const tinyxml2::XMLElement* element, const char* name, int& target) const;
    bool Read(const tinyxml2::XMLElement* element, const char* name, std::string& target) const;

    // The "x" and "y" of the child element of that tag; false (a fault)
    // when the child or either number is missing.
    bool ReadPoint(const tinyxml2::XMLElement* parent, const char* tag, float& x, float& y) const;
    bool ReadPoint(const tinyxml2::XMLElement* parent, const char* tag, int& x, int& y) const;

    // Colours of the run "parent > tag": each element with "r", "g", "b",
    // "a" (a missing channel is 255).
    std::vector<Color> ReadColours(const tinyxml2::XMLElement* parent, const char* tag) const;
    // The "value" of each element of the run "parent > tag".
    std::vector<int> ReadKeyIds(const tinyxml2::XMLElement* parent, const char* tag) const;
    // The picture the attribute names ("#id"), with linear filtering and,
    // when asked, clamped addressing. False (a fault) without the
    // attribute; a picture the resource manager lacks is logged by it and
    // gives null, which draws nothing.
    bool ReadPicture(const tinyxml2::XMLElement* element, const char* name, RectangleTexture*& picture,
        bool clamped = false) const;
    // A key list that names colours beyond those there are: said once; the
    // blends clamp such entries to the last colour.
    void CheckKeyIds(const std::vector<int>& keyIds, size_t colours, const std::string& what) const;

private:
    std::string m_file;
    std::string m_path;
    std::string m_text;
};

// The section's first element of a tag and the element that follows it
// (normally a second of the same tag), with their places: a country keeps
// two lists of one kind, behind and in front, in such a pair.
struct ElementPair {
    const tinyxml2::XMLElement* first;
    DataPlace firstPlace;
    const tinyxml2::XMLElement* second;
    DataPlace secondPlace;
};
ElementPair FirstTwo(const tinyxml2::XMLElement* section, const DataPlace& place, const char* tag);

// The parent's first child element of that tag; null without a parent.
const tinyxml2::XMLElement* FirstChild(const tinyxml2::XMLElement* parent, const char* tag);

// Parses "backgrounds.xml" of the working folder into the document and
// gives the root's child named after the country; null, with a log line,
// when the file cannot be read or has no such section.
const tinyxml2::XMLElement* LoadBackgroundSection(tinyxml2::XMLDocument& document, const std::string& countryName);

} // namespace Country
