#pragma once

#include "engine/core/value_types.h"

#include <vector>

namespace tinyxml2 {
class XMLElement;
}

namespace Menu {

// The path of a crystal flash's ribbon: keys of a position and the ribbon's
// width there, and the ribbon's colour.
struct KeyTrack {
    struct Key {
        float x = 0.0f;
        float y = 0.0f;
        float height = 0.0f;
    };

    std::vector<Key> keys;
    Color color;
};

// One track element: its "Key" children in order ("x", "y", "Height"; text
// that is not a number reads 0) and the colour of its first "Color" child
// (an absent channel, or an absent child, leaves 255).
KeyTrack ReadKeyTrack(const tinyxml2::XMLElement* element);

// Clears the list, then reads `first` and each following sibling named
// "KeyStone" as a track. A "KeyStone" without keys keeps its place and its
// colour.
void ReadKeyStoneTracks(const tinyxml2::XMLElement* first, std::vector<KeyTrack>& tracks);

} // namespace Menu
