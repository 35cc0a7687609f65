#pragma once

// The background of the Babylon levels: a city by a river and a pool, with
// stairs, walls, grass, a palm and cypresses, a river that glitters under
// the moon after midnight and two fires that burn at night.

#include "countries/elements/lights.h"
#include "countries/elements/moon_glint.h"
#include "countries/elements/plants.h"
#include "countries/elements/water_strips.h"
#include "countries/super_country.h"
#include "countries/sun_glow.h"
#include "effects/effect_observer.h"

#include <memory>
#include <vector>

namespace Country {

class Babylon : public SuperCountry {
public:
    Babylon(const std::string& name, const tinyxml2::XMLElement* element);
    ~Babylon() override;

    // The background never takes the mouse.
    bool MouseDown(const Point&) override { return false; }
    void MouseDoubleClick(const Point&) override {}
    void MouseUp(const Point&) override {}
    void MouseMove(const Point&) override {}
    void Draw() override;
    void Update(float dt) override;

    void LoadBabylon();
    // The glints' shared alpha for the hour: recomputed only while the
    // river brightens after midnight or darkens towards 2:42, else kept.
    void UpdateGlintAlpha(float hour);

    RectangleTexture* stars = nullptr;
    RectangleTexture* day = nullptr;
    RectangleTexture* night = nullptr;
    RectangleTexture* stairsDay = nullptr;
    RectangleTexture* stairsNight = nullptr;
    RectangleTexture* riverNight = nullptr;
    RectangleTexture* riverDay = nullptr;
    RectangleTexture* poolNight = nullptr;
    RectangleTexture* poolDay = nullptr;
    RectangleTexture* poolReflectionDay = nullptr;
    RectangleTexture* poolReflectionNight = nullptr;
    RectangleTexture* riverReflection = nullptr;
    RectangleTexture* grassDay = nullptr;
    RectangleTexture* grassNight = nullptr;
    RectangleTexture* wall1 = nullptr;
    RectangleTexture* wall2 = nullptr;
    RectangleTexture* wall1Day = nullptr;
    RectangleTexture* wall2Day = nullptr;
    RectangleTexture* patch = nullptr;
    std::vector<WaterStrip> water;
    std::vector<Strip> strips;
    std::vector<MoonGlint> glints;
    int glintAlpha = 0;
    std::vector<LightProjector> frontLights;
    std::vector<LightProjector> backLights;
    ParticleEffectGroup fires;
    ParticleEffectHandle fire1;
    ParticleEffectHandle fire2;
    std::vector<Tree> backTrees;
    std::vector<Tree> frontTrees;
    Palm palm;
    bool hasPalm = false;
    std::vector<SwayingTree> cypresses;
    std::vector<SwayingTree> backCypresses;
    std::unique_ptr<LightingKeys> sunGlow;
};

} // namespace Country
