#pragma once

// Flags that wave from their fixing point: the cloth hangs down in rows,
// each row a quad whose edges ripple with waves along the cloth, the wave
// growing over the first three rows from nothing at the fixing point, the
// cloth slanting away and shaded by the folds. The night picture is drawn
// in grey shades, the day picture over it in the day colour times the same
// shades. Rain makes the waves wider.

#include "engine/core/value_types.h"

#include <vector>

class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

namespace Country {

class DataPlace;

struct WavingFlag {
    void Update(float dt) { phase += timeScale * dt; }
    void Draw(const Color& day) const;

    RectangleTexture* dayPicture = nullptr; // the resource manager's; null when missing
    RectangleTexture* nightPicture = nullptr;
    float amp1 = 0.0f; // across the cloth
    float amp2 = 0.0f; // along it
    float shade = 1.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;
    int x = 0; // the fixing point
    int y = 0;
    // The rows the cloth hangs in, and how many times the rain's intensity
    // widens the waves by their amplitude.
    int rows = 12;
    float rainGrowth = 1.0f;
    // Where the free edge hangs higher than the fixing point's side.
    int freeEdgeRise = 0;
    // One picture for day and night: drawn once, in grey shades.
    bool onePicture = false;
};

// Each "Flag" of the run that starts at `first`, as Egypt's flags: 12 rows,
// the phase starting at 0, one picture when "texDay" equals "texNight". A
// flag without all its attributes is logged and left out.
std::vector<WavingFlag> ReadWavingFlags(const tinyxml2::XMLElement* first, const DataPlace& place);
// The same run as Troy's flags: 24 rows, twice the rain's widening, a
// random phase, the free edge raised by "Position2" y, always both
// pictures.
std::vector<WavingFlag> ReadTroyFlags(const tinyxml2::XMLElement* first, const DataPlace& place);

} // namespace Country
