#pragma once

// The background of the Carthage levels: trees, lights and fires, a shade
// that flaps in the wind, and a large dish that rocks, stretches and tilts
// with its shadow following it.

#include "countries/elements/lights.h"
#include "countries/elements/plants.h"
#include "countries/super_country.h"
#include "countries/sun_glow.h"
#include "engine/core/spline.h"

#include <memory>
#include <vector>

namespace Country {

class DataPlace;

struct Dish {
    // The attributes and pictures of a "Dish" element with the paths drawn
    // from them; false (logged) when something is missing.
    bool Read(const tinyxml2::XMLElement* element, const DataPlace& place);
    void Update(float dt);
    void Draw(const Color& day) const;
    // The stretches and the tilt now.
    float StretchX() const;
    float StretchY() const;
    float Tilt() const;

    float amplitudeAngle = 0.0f;
    float phaseX = 0.0f;
    float phaseY = 0.0f;
    float phaseAngle = 0.0f;
    float timeScaleX = 0.0f;
    float timeScaleY = 0.0f;
    float timeScaleAngle = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    int pivotX = 0;
    int pivotY = 0;
    int shadePivotX = 0;
    int shadePivotY = 0;
    int dishX = 0;
    int dishY = 0;
    int shadeX = 0;
    int shadeY = 0;
    int shadeTurn = 1;
    RectangleTexture* dayPicture = nullptr;
    RectangleTexture* shadePicture = nullptr;
    RectangleTexture* nightPicture = nullptr;
    SplinePath<float> stretchX;
    SplinePath<float> stretchY;
    SplinePath<float> tilt;
};

// The shade picture whose right edge bobs in the wind.
struct FlappingShade {
    void Draw(const Color& day) const;

    RectangleTexture* picture = nullptr;
    float x = 251.0f;
    float y = 118.0f;
    float phase = 0.0f;
    float speed = 0.11f;
};

class Karfagen : public SuperCountry {
public:
    Karfagen(const std::string& name, const tinyxml2::XMLElement* element);

    void Draw() override;
    void Update(float dt) override;

    void LoadKarfagen();

    RectangleTexture* stars = nullptr;
    RectangleTexture* day = nullptr;
    RectangleTexture* night = nullptr;
    std::vector<Tree> backTrees;
    std::vector<Tree> frontTrees;
    std::vector<LightProjector> lights;
    std::vector<Flame> flames;
    std::unique_ptr<LightingKeys> sunGlow;
    FlappingShade shade;
    Dish dish;
    bool hasDish = false;
};

} // namespace Country
