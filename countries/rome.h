#pragma once

// The background of the Rome levels: a garden with a fountain and flower
// beds, a stone table and a torch holder, two waterfalls and two torches of
// particles, swaying trees and cypresses, leaves that fall, slide and turn
// over the ground and fade away, bands of mist and the evening lights.

#include "countries/elements/lights.h"
#include "countries/elements/plants.h"
#include "countries/elements/water_strips.h"
#include "countries/super_country.h"
#include "countries/sun_glow.h"
#include "effects/effect_observer.h"
#include "engine/core/spline.h"

#include <memory>
#include <vector>

namespace Country {

// One of Rome's ten leaves: it fades in, falls for t 0..1, slides and turns
// on the ground for t 1..2, fades out from t 1.5 and is built anew.
struct FallingLeaf {
    // A new life for the kind (0: falls behind the trees; 1, 2: falls in
    // front; 3..5: lies on the ground at once), in the rain r (0 when dry).
    void Build(int kind, float r);
    void Update(float dt, float r);
    void Draw(const Color& day) const;
    // Where the leaf lands.
    float LandingX() const;
    float LandingY() const;

    RectangleTexture* dayPicture = nullptr;
    RectangleTexture* nightPicture = nullptr;
    SplinePath<float> fallX;
    SplinePath<float> slideX;
    SplinePath<float> fallY;
    SplinePath<float> turn;
    float t = 0.0f;
    float speed = 0.0f;
    float fade = 0.0f;
    int kind = 0;
    float moves = 1.0f;
    float scale = 1.0f;
};

class Rome : public SuperCountry {
public:
    static constexpr int kLeaves = 10;
    static constexpr int kLeafPictures = 3;

    Rome(const std::string& name, const tinyxml2::XMLElement* element);
    ~Rome() override;

    // The background never takes the mouse.
    bool MouseDown(const Point&) override { return false; }
    void MouseDoubleClick(const Point&) override {}
    void MouseUp(const Point&) override {}
    void MouseMove(const Point&) override {}
    void Draw() override;
    void Update(float dt) override;

    // The country's own part of "backgrounds.xml", read again.
    void LoadRome();
    // The waterfalls' colour factors for the day colour.
    void TintWaterfalls();

    RectangleTexture* stars = nullptr;
    RectangleTexture* day = nullptr;
    RectangleTexture* night = nullptr;
    RectangleTexture* fountainNight = nullptr;
    RectangleTexture* fountainDay = nullptr;
    RectangleTexture* flowersNight = nullptr;
    RectangleTexture* flowersDay = nullptr;
    RectangleTexture* torchHolder = nullptr;
    RectangleTexture* tableNight = nullptr;
    RectangleTexture* tableDay = nullptr;
    RectangleTexture* oneFlowerNight = nullptr;
    RectangleTexture* oneFlowerDay = nullptr;
    RectangleTexture* dayLeafPictures[kLeafPictures] = {};
    RectangleTexture* nightLeafPictures[kLeafPictures] = {};
    std::vector<Strip> strips;
    std::vector<LightProjector> lights;
    ParticleEffectGroup effects;
    ParticleEffectHandle torch1;
    ParticleEffectHandle torch2;
    ParticleEffectHandle waterfall1;
    ParticleEffectHandle waterfall2;
    std::vector<Tree> trees;
    std::vector<SwayingTree> cypresses;
    std::vector<SwayingTree> backCypresses;
    std::vector<Flame> flames;
    std::vector<FallingLeaf> frontLeaves;
    std::vector<FallingLeaf> backLeaves;
    std::unique_ptr<LightingKeys> sunGlow;
};

} // namespace Country
