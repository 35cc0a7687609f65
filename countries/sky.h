#pragma once

// The sky of a country background: colour bands whose colours follow the
// hour, and the sun and the moon travelling over it.

#include "engine/core/value_types.h"

#include <vector>

class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

namespace Country {

class DataPlace;

// The "Sky" section: colour sets (one colour per stop), the heights of the
// stops from the bottom of the screen, and the key list that picks a set
// for each part of the day.
class SkyGradient {
public:
    // Height, sets, stops and key list of the section; a missing part is
    // logged and leaves its default (height 420, no bands). True when the
    // height was read.
    bool Read(const tinyxml2::XMLElement* sky, const DataPlace& place);
    // The stop colours of the hour, for every stop both blended sets have;
    // with no key list or no set the colours stay as they were.
    void Evaluate(float hour);
    // Untextured bands over the whole width between neighbouring stops,
    // each from the lower stop's colour to the upper's; nothing with fewer
    // than two stops. The texture bound before is bound again.
    void Draw() const;

    std::vector<std::vector<Color>> keys;
    std::vector<Color> current;
    std::vector<float> stops;
    std::vector<int> keyList;
    int height = 420;
};

// The sun and the moon: where they stand, how big and bright they are, for
// the hour, and their pictures in the atlas "#Lightings".
class SkyLights {
public:
    // Looks the atlas up ("#Lightings", linear filtering).
    void LoadPicture();
    // rain: the weather's reduction of the night light, its intensity while
    // it is enabled, else 0.
    void Evaluate(float h, float rain);
    // The sun with its halo while it is above its limit, the moon with its
    // glow while it is above its own, and then the logical viewport again.
    void Draw() const;
    // The sun's centre as evaluated, without the horizon taken off.
    FPoint GetSunPosition() const { return FPoint(sunX, sunY); }

    float hour = 0.0f;
    float moonRadius = 300.0f;
    float sunRadius = 300.0f;
    float moonFlatten = 1.0f;
    float sunFlatten = 1.0f;
    float skyHeight = 400.0f;
    float horizonY = 400.0f;
    float moonX = 0.0f;
    float moonY = 0.0f;
    float sunX = 0.0f;
    float sunY = 0.0f;
    Color moonColour;
    Color sunTint;
    Color starColour;
    Color haloColour;
    float sunScale = 1.0f;
    float haloScale = 1.0f;
    float moonScale = 1.0f;
    float moonLight = 0.5f;
    int segment = 0;
    float segmentFraction = 0.0f;
    RectangleTexture* picture = nullptr; // the resource manager's; null when missing
};

} // namespace Country
