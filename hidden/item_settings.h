#pragma once

#include "engine/core/spline.h"

#include <string>

namespace tinyxml2 {
class XMLElement;
}

// How the findable items of a level pulse, fly to the assembling grid and
// fade, read from the level widget's "ItemSettings" element, and the layer
// whose "GameField" the items tell that an element was found.
struct ItemSettings {
    enum Type { Artefact, Crystal };

    // Every part is required; one that is missing is logged and read as 0
    // (without pulse keys the element keeps its size), a speed of 0 or less
    // is logged and the flight lasts its base time, an unknown "type" is
    // logged and read as "artefact". A null element reads as all missing.
    static ItemSettings Read(const tinyxml2::XMLElement* element, const std::string& layerName);

    Type type = Artefact;
    float pulseTime = 0.0f;
    // Scale factors spread evenly over the pulse, gradients computed once.
    SplinePath<float> pulseKeys;
    float baseTime = 0.0f;
    float speed = 0.0f;
    float turnsPerSecond = 0.0f;
    float hideTime = 0.0f;
    std::string trainEffectId;
    std::string layerName;
};
