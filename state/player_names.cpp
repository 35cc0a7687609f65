#include "state/player_names.h"

#include "engine/core/xml_read.h"
#include "engine/system/paths.h"

#include <tinyxml2.h>

namespace {

// The first child of the parent of that tag whose "name" is the name.
const tinyxml2::XMLElement* NamedChild(const tinyxml2::XMLElement* parent, const char* tag, const char* name)
{
    for (const tinyxml2::XMLElement* child = parent != nullptr ? parent->FirstChildElement(tag) : nullptr;
         child != nullptr; child = child->NextSiblingElement(tag)) {
        const char* text = child->Attribute("name");
        if (text != nullptr && std::string(text) == name) {
            return child;
        }
    }
    return nullptr;
}

// A byte that continues a UTF-8 sequence rather than starting a character.
bool ContinuesACharacter(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

const char* const kPlayerNameLayerFile = "Layers.xml";

int ReadNewPlayerNameLimit(const std::string& layerFile)
{
    tinyxml2::XMLDocument document;
    if (document.LoadFile(NativePath(layerFile).c_str()) != tinyxml2::XML_SUCCESS) {
        return 0;
    }
    const tinyxml2::XMLElement* layer = NamedChild(document.RootElement(), "Layer", "NewPlayer");
    const tinyxml2::XMLElement* box
        = NamedChild(layer != nullptr ? layer->FirstChildElement("Controls") : nullptr, "EditBox", "Name");
    int limit = 0;
    return ReadXmlInt(box, "limit", limit) && limit > 0 ? limit : 0;
}

int PlayerNameLength(const std::string& name)
{
    int length = 0;
    for (const char c : name) {
        length += ContinuesACharacter(static_cast<unsigned char>(c)) ? 0 : 1;
    }
    return length;
}

std::string CutPlayerName(const std::string& name, int limit)
{
    if (limit <= 0) {
        return name;
    }
    int characters = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (!ContinuesACharacter(static_cast<unsigned char>(name[i])) && ++characters > limit) {
            return name.substr(0, i);
        }
    }
    return name;
}
