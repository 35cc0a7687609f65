#pragma once

// The glow round a country's sun: a fan of turning rays and a few flares
// that fade in and out and are renewed in place, their strength following
// the hour by the country's "SunGlow" keys.

#include "engine/core/spline.h"

class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

namespace Country {

class DataPlace;

// Renewed in place when its life ends: an angle that turns, a size and a
// colour that rise and fall over its life.
struct SunRay {
    void Reset();
    void Draw(float alpha, float rain) const;

    float angle = 0.0f; // degrees
    float spin = 0.0f; // degrees per second
    float life = 1.0f; // seconds
    float age = 0.0f;
    SplinePath<float> size;
    SplinePath<float> red;
    SplinePath<float> green;
    SplinePath<float> blue;
    SplinePath<float> alphaPath;
};

struct SunFlare {
    void Reset();
    void Draw(float alpha) const;

    float size = 0.0f;
    float life = 1.0f;
    float age = 0.0f;
    SplinePath<float> red;
    SplinePath<float> green;
    SplinePath<float> blue;
    SplinePath<float> alphaPath;
};

// The value of a path of keys at a fraction of a life (0..1): the last key
// from 1 on.
float SampleOverLife(const SplinePath<float>& path, float fraction);

class SunRaySet {
public:
    static constexpr int kRays = 20;
    static constexpr int kFlares = 4;

    // Looks up the pictures ("#NewSunRay", "#NewSunGlow", linear filtering)
    // and renews every ray and flare.
    SunRaySet();

    void Update(float dt);
    // rain: the weather's reduction of the rays' alpha (its intensity while
    // it is enabled, else 0); the flares keep theirs.
    void Draw(float rain) const;

    float x = 0.0f;
    float y = 0.0f;
    float alpha = 1.0f;
    RectangleTexture* rayPicture = nullptr; // the resource manager's; null when missing
    RectangleTexture* flarePicture = nullptr;
    SunRay rays[kRays];
    SunFlare flares[kFlares];
};

// A country's sun glow, read from its "SunGlow" section: the alpha over the
// day and the rays it lights.
class LightingKeys {
public:
    // Keys (hour "time", "alpha") between an alpha of 0 at 0:00 and at
    // 24:00; a key at 0:00 or 24:00 is passed over. A missing section gives
    // a glow that never shows; a key without its numbers is logged and left
    // out.
    LightingKeys(const tinyxml2::XMLElement* sunGlow, const DataPlace& place);

    // The alpha of the hour, 0..1, given to the rays too.
    void Evaluate(float hour);
    void SetPosition(float x, float y)
    {
        rays.x = x;
        rays.y = y;
    }
    void Draw(float rain) const { rays.Draw(rain); }

    TimedSpline curve;
    float alpha = 0.0f;
    SunRaySet rays;
};

} // namespace Country
