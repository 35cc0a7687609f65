#pragma once

// The evening lights of the country backgrounds: glows round lamps and
// fires that flicker and fade with the hour (some swinging like
// searchlights), torches and braziers whose fire is a particle effect of
// the background widget, and house windows that light up at a random
// evening hour. Their hour windows may wrap midnight.

#include "engine/core/spline.h"
#include "engine/core/value_types.h"
#include "gui/particle_effect_handle.h"

#include <string>
#include <vector>

class RectangleTexture;
class Widget;

namespace tinyxml2 {
class XMLElement;
}

namespace Country {

class DataPlace;

// Whether the hour lies in [start, end); a window with start > end wraps
// midnight.
bool HourWindow(float start, float end, float hour);

// The flicker path's keys: the first and the last at the least alpha.
constexpr int kFlickerKeys = 52;

struct LightProjector {
    void Update(float dt, float hour);
    void Draw() const;
    // The alpha of the flicker at the phase, faded: 0..255.
    int CurrentAlpha() const;

    float fade = 0.0f;
    SplinePath<float> flicker;
    float phase = 0.0f;
    float speed = 0.0f;
    bool inside = false;
    bool additive = false;
    float start = 0.0f;
    float end = 0.0f;
    RectangleTexture* picture = nullptr; // the resource manager's; null when missing
    bool hasProjector = false;
    int pivotX = 0;
    int pivotY = 0;
    float angleMin = 0.0f;
    float angleMax = 0.0f;
    float swingSpeed = 0.0f;
    float swingPhase = 0.0f;
    int x = 0;
    int y = 0;
};

// A fire whose particle effect runs on the owning widget while it burns.
struct Flame {
    // Starts the effect on the owner inside the hours and finishes it
    // outside them.
    void Update(float dt, float hour, Widget& owner);
    bool Burning(float hour) const;

    float x = 0.0f;
    float y = 0.0f;
    float start = 0.0f;
    float duration = 0.0f;
    std::string effectName;
    ParticleEffectHandle effect;
    float glow = 0.0f;
};

struct LitWindow {
    void Update(float dt, float hour);
    // k dims the window by half of it.
    void Draw(float k = 0.0f) const;

    int offsetX = 0;
    int offsetY = 0;
    RectangleTexture* picture = nullptr;
    Rect source;
    int x = 0;
    int y = 0;
    float start = 0.0f;
    float duration = 0.0f;
    bool lit = false;
    bool rolledToday = false;
    bool fixedTime = false;
    float light = 0.0f;
    bool hasMirror = false;
    Rect mirrorSource;
    Rect mirrorRect;
};

// The flicker of a light: kFlickerKeys keys, the first and the last at
// alphaMin, those between drawn at random up to alphaMax.
void BuildFlicker(SplinePath<float>& flicker, float alphaMin, float alphaMax);
// One light with its own hour window from the element's attributes and its
// "Position"; false (logged) when something it needs is missing.
bool ReadLightMask(const tinyxml2::XMLElement* element, const DataPlace& place, LightProjector& light);
// Each "LightMask" of the run that starts at the element's first
// "LightMask" child, with its own hour window.
std::vector<LightProjector> ReadLights(const tinyxml2::XMLElement* element, const DataPlace& place);
// Each "Flame" child; a flame's "LightMask" joins the lights with the
// flame's hours.
std::vector<Flame> ReadFlames(
    const tinyxml2::XMLElement* element, const DataPlace& place, std::vector<LightProjector>& lights);
// Each "Window" child, placed on the lit-windows picture drawn at the
// offsets; flip turns the y of the rectangles round (599 - y).
std::vector<LitWindow> ReadWindows(const tinyxml2::XMLElement* element, const DataPlace& place,
    RectangleTexture* picture, int offsetX, int offsetY, bool flip);

template <class Light>
void UpdateLights(std::vector<Light>& lights, float dt, float hour)
{
    for (Light& light : lights) {
        light.Update(dt, hour);
    }
}

inline void DrawLights(const std::vector<LightProjector>& lights)
{
    for (const LightProjector& light : lights) {
        light.Draw();
    }
}

inline void UpdateFlames(std::vector<Flame>& flames, float dt, float hour, Widget& owner)
{
    for (Flame& flame : flames) {
        flame.Update(dt, hour, owner);
    }
}

} // namespace Country
