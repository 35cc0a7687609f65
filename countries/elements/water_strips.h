#pragma once

// Water surfaces and strips of mist, smoke or light in the country
// backgrounds, both tinted by the hour through one built-in key list:
// key 0 at night, blending through keys 1 and 2 to key 3 by day.
//
// A water surface is a rectangle filled three times with one scrolling
// picture under additive blending, each layer drifting its own way. A strip
// is a textured ribbon along a curve, drawn twice with its own texture
// scale, scroll speed and bobbing, its colour pulsing between two keyed
// colours.

#include "effects/spline_ribbon.h"
#include "engine/core/value_types.h"

#include <vector>

class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

namespace Country {

class DataPlace;

// The hour key list of water and strips: 18 entries, one every 24/17 hours.
constexpr int kWaterKeyEntries = 18;
extern const int kWaterKeyList[kWaterKeyEntries];
// The keyed colours need indices 0 to 3.
constexpr size_t kWaterKeyColours = 4;

struct WaterStrip {
    void Update(float dt, float hour);
    void Draw() const;

    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    RectangleTexture* picture = nullptr; // the resource manager's; null when missing
    Color colour;
    std::vector<Color> keyColours;
    FPoint drift1;
    FPoint drift2;
    FPoint drift3;
    float scale = 1.0f;
    float offset = 0.0f;
    float speed = 0.0f;
};

// The length of a strip's ribbon in pixels, as its steps take it (a strip
// crosses the window).
constexpr float kStripSpanPixels = 840.0f;

struct Strip {
    // withAlpha: the alpha byte of both colours is the strip's "alpha";
    // without it they keep their keyed alpha.
    void Update(float dt, float hour, bool withAlpha = true);
    void Draw();
    // The phase it is drawn at (its scroll, bobbing and pulse): `phase` in
    // steps (DriftStep) of its faster pass; a strip drifts a few pixels a
    // second.
    float DrawnPhase() const;

    float phase = 0.0f;
    RectangleTexture* picture = nullptr; // the resource manager's; null when missing
    SplineRibbon ribbon;
    Color minColour;
    Color maxColour;
    float scale1 = 1.0f;
    float scale2 = 1.0f;
    float speed1 = 0.0f;
    float speed2 = 0.0f;
    float alpha = 255.0f;
    std::vector<Color> minColours;
    std::vector<Color> maxColours;
    float bob = 0.0f;
};

// Every element of the section becomes a water surface.
std::vector<WaterStrip> ReadWaterList(const tinyxml2::XMLElement* section, const DataPlace& place);
// Every "Strip" of the section becomes a strip, updated once at noon (dt
// 0.3). A strip with fewer than four colours in a list is logged and left
// out. withAlpha as for Strip::Update; a reader without it does not ask
// for "alpha".
std::vector<Strip> ReadStripList(const tinyxml2::XMLElement* section, const DataPlace& place, bool withAlpha = true);

} // namespace Country
