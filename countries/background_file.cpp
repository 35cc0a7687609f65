/*
 * Reads the country backgrounds file and reports its faults. A DataPlace holds a file name and an
 * element path as log text. Its readers look up elements, attributes, points, pictures, colours
 * and key ids; when one is missing they log a fault through LogError and return false or null, and
 * the caller keeps its defaults. LoadBackgroundSection parses the file into a document the caller
 * owns and returns the country's section. FirstTwo and FirstChild then walk below that section
 * alongside the matching places.
 */
#include "countries/background_file.h"

#include "engine/core/conversions.h"
#include "engine/core/xml_read.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"

#include <tinyxml2.h>

namespace Country {

const char kBackgroundsFile[] = "backgrounds.xml";

namespace {

const char kBackgroundLogTitle[] = "Country background";
// The texture's address mode that stretches its edges beyond it.
constexpr int kClampedAddressing = 1;

template <class Number>
bool ReadPointOf(const DataPlace& at, const tinyxml2::XMLElement* parent, const char* tag, Number& x, Number& y)
{
    const tinyxml2::XMLElement* e = at.Required(parent, tag);
    if (e == nullptr) {
        return false;
    }
    const DataPlace place = at.Below(tag);
    const bool hasX = place.Read(e, "x", x);
    // y is read before hasX is tested, so a missing x does not hide a missing y. Each absent
    // number gets its own log line.
    return place.Read(e, "y", y) && hasX;
}

} // namespace

// The text is built once. ("backgrounds.xml", "Babylon") gives "backgrounds.xml, Babylon", and an
// empty path gives the file name alone.
DataPlace::DataPlace(const std::string& file, const std::string& path)
    : m_file(file)
    , m_path(path)
    , m_text(path.empty() ? file : file + ", " + path)
{
}

// A name is joined to the path with "/", or starts the path when there is none. Below("Tree", 2)
// under "Babylon" gives "backgrounds.xml, Babylon/Tree #2".
DataPlace DataPlace::Below(const std::string& name) const
{
    return DataPlace(m_file, m_path.empty() ? name : m_path + "/" + name);
}

DataPlace DataPlace::Below(const std::string& name, int number) const
{
    return Below(name + " #" + ToString(number));
}

void DataPlace::Fault(const std::string& text) const
{
    LogError(kBackgroundLogTitle, m_text + ": " + text);
}

const tinyxml2::XMLElement* DataPlace::Required(const tinyxml2::XMLElement* parent, const char* tag) const
{
    // A null parent counts as a missing child and is logged the same way, so a chain of lookups
    // can carry null through.
    const tinyxml2::XMLElement* child = parent != nullptr ? parent->FirstChildElement(tag) : nullptr;
    if (child == nullptr) {
        Fault(std::string("no \"") + tag + "\"");
    }
    return child;
}

bool DataPlace::Read(const tinyxml2::XMLElement* element, const char* name, float& target) const
{
    if (ReadXmlNumber(element, name, target)) {
        return true;
    }
    Fault(std::string("no number \"") + name + "\"");
    return false;
}

bool DataPlace::Read(const tinyxml2::XMLElement* element, const char* name, int& target) const
{
    if (ReadXmlNumber(element, name, target)) {
        return true;
    }
    Fault(std::string("no number \"") + name + "\"");
    return false;
}

bool DataPlace::Read(const tinyxml2::XMLElement* element, const char* name, std::string& target) const
{
    if (ReadXmlString(element, name, target)) {
        return true;
    }
    Fault(std::string("no \"") + name + "\"");
    return false;
}

bool DataPlace::ReadPoint(const tinyxml2::XMLElement* parent, const char* tag, float& x, float& y) const
{
    return ReadPointOf(*this, parent, tag, x, y);
}

bool DataPlace::ReadPoint(const tinyxml2::XMLElement* parent, const char* tag, int& x, int& y) const
{
    return ReadPointOf(*this, parent, tag, x, y);
}

bool DataPlace::ReadPicture(
    const tinyxml2::XMLElement* element, const char* name, RectangleTexture*& picture, bool clamped) const
{
    std::string id;
    if (!Read(element, name, id)) {
        return false;
    }
    // A picture the resource manager lacks still returns true, since the attribute was there.
    // Filtering and addressing are set only on a picture that was found.
    picture = Core::g_resourceManager.GetTexture(id);
    if (picture != nullptr) {
        picture->SetFilter(kLinearFilter);
        if (clamped) {
            picture->SetAddressMode(kClampedAddressing);
        }
    }
    return true;
}

std::vector<Color> DataPlace::ReadColours(const tinyxml2::XMLElement* parent, const char* tag) const
{
    std::vector<Color> colours;
    for (const tinyxml2::XMLElement* e = parent != nullptr ? parent->FirstChildElement(tag) : nullptr; e != nullptr;
         e = e->NextSiblingElement(tag)) {
        Color colour;
        colour.ReadXml(e);
        colours.push_back(colour);
    }
    return colours;
}

std::vector<int> DataPlace::ReadKeyIds(const tinyxml2::XMLElement* parent, const char* tag) const
{
    std::vector<int> ids;
    for (const tinyxml2::XMLElement* e = parent != nullptr ? parent->FirstChildElement(tag) : nullptr; e != nullptr;
         e = e->NextSiblingElement(tag)) {
        // An element without a readable "value" is logged and still adds 0, so the list keeps one
        // id per element.
        int id = 0;
        Read(e, "value", id);
        ids.push_back(id);
    }
    return ids;
}

// Only the first out-of-range id is reported. The ids {0, 3, 5} against 3 colours give one line,
// naming key 3 of 3.
void DataPlace::CheckKeyIds(const std::vector<int>& keyIds, size_t colours, const std::string& what) const
{
    for (int id : keyIds) {
        if (id < 0 || static_cast<size_t>(id) >= colours) {
            Fault(what + " names key " + ToString(id) + " of " + ToString(static_cast<int>(colours))
                + ": the nearest is taken");
            return;
        }
    }
}

// The second element is whatever element follows the first, of any tag, and its place uses that
// element's own name with "#2". Without a first element, both elements are null.
ElementPair FirstTwo(const tinyxml2::XMLElement* section, const DataPlace& place, const char* tag)
{
    const tinyxml2::XMLElement* first = FirstChild(section, tag);
    const tinyxml2::XMLElement* second = first != nullptr ? first->NextSiblingElement() : nullptr;
    return { first, place.Below(tag), second, place.Below(second != nullptr ? second->Name() : tag, 2) };
}

const tinyxml2::XMLElement* FirstChild(const tinyxml2::XMLElement* parent, const char* tag)
{
    return parent != nullptr ? parent->FirstChildElement(tag) : nullptr;
}

const tinyxml2::XMLElement* LoadBackgroundSection(tinyxml2::XMLDocument& document, const std::string& countryName)
{
    const DataPlace file(kBackgroundsFile, "");
    if (document.LoadFile(NativePath(kBackgroundsFile).c_str()) != tinyxml2::XML_SUCCESS
        || document.RootElement() == nullptr) {
        file.Fault(std::string("the file cannot be read: ") + document.ErrorStr());
        return nullptr;
    }
    // The section is found by tag, so the country name must match a child of the root exactly. The
    // element belongs to the document and is valid only while the document lives.
    const tinyxml2::XMLElement* section = document.RootElement()->FirstChildElement(countryName.c_str());
    if (section == nullptr) {
        file.Fault("no section \"" + countryName + "\"");
    }
    return section;
}

} // namespace Country
