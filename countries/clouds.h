#pragma once

// The clouds of a country background: bands of a wrapping picture scrolled
// sideways, coloured by the hour, some with a light overlay.

#include "engine/core/value_types.h"

#include <string>
#include <vector>

class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

namespace Country {

class DataPlace;

// The marker alpha of DrawClouds: the body keeps its keyed alpha, and the
// light overlay takes the marker's low byte (44).
constexpr float kKeyedCloudAlpha = 300.0f;

// One "Cloud".
struct CloudRecord {
    // Position, speed (its variation drawn once here), pictures, and the
    // colours of the body ("Normal") and of the light ("Light"); a missing
    // part is logged and leaves its default.
    void Read(const tinyxml2::XMLElement* cloud, const DataPlace& place);
    // The body's colour by its key list; the light's by the same list,
    // clamped to the light colours there are.
    void UpdateColours(float hour);
    // alpha: kKeyedCloudAlpha, or the alpha byte of the body (and of the
    // light, unless 0). The bands are drawn at DrawnX().
    void Draw(float alpha);
    // Where the bands are drawn: x in steps of kDriftStepPixels (DriftStep),
    // which scroll the light band half a pixel and the body about as much.
    // The clouds drift a few pixels a second; drawn at every frame's x, each
    // frame would draw their whole bands again for a small fraction of a
    // pixel, while between two steps the frames repeat them.
    float DrawnX() const;

    std::vector<Color> keys;
    std::vector<int> keyList;
    std::vector<Color> lightKeys;
    std::vector<int> lightKeyList; // read, not used: the light follows keyList
    Color colour;
    Color lightColour;
    RectangleTexture* texture = nullptr; // the resource manager's; null when missing
    RectangleTexture* lightTexture = nullptr;
    float y = 0.0f;
    float x = 0.0f;
    float speed = 0.0f;
    std::string textureName;
};

// The "Cloud" elements of a run, in file order.
std::vector<CloudRecord> ReadClouds(const tinyxml2::XMLElement* parent, const DataPlace& place);

} // namespace Country
