/*
 * Reads the ribbon tracks of crystal flashes from XML. ReadKeyTrack turns one element into keys
 * and a colour, and ReadKeyStoneTracks walks a run of "KeyStone" siblings into a list with one
 * track per element.
 */
#include "menu/scene/key_track.h"

#include "engine/core/xml_read.h"

#include <tinyxml2.h>

namespace Menu {

KeyTrack ReadKeyTrack(const tinyxml2::XMLElement* element)
{
    KeyTrack track;
    if (element == nullptr) {
        return track;
    }
    for (const tinyxml2::XMLElement* key = element->FirstChildElement("Key"); key != nullptr;
         key = key->NextSiblingElement("Key")) {
        KeyTrack::Key read;
        ReadXmlFloat(key, "x", read.x);
        ReadXmlFloat(key, "y", read.y);
        ReadXmlFloat(key, "Height", read.height);
        // Keys keep document order, and their count is not checked, so a track may have no keys or
        // just one.
        track.keys.push_back(read);
    }
    track.color.ReadXml(element->FirstChildElement("Color"));
    return track;
}

void ReadKeyStoneTracks(const tinyxml2::XMLElement* first, std::vector<KeyTrack>& tracks)
{
    tracks.clear();
    for (const tinyxml2::XMLElement* element = first; element != nullptr;
         element = element->NextSiblingElement("KeyStone")) {
        tracks.push_back(ReadKeyTrack(element));
    }
}

} // namespace Menu
