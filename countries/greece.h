#pragma once

// The background of the Greece levels: temples and vases above the sea,
// cypresses, the sea's surface and bands of mist, moonlight glittering on
// the sea at night and two fires that burn at night.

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

class Greece : public SuperCountry {
public:
    Greece(const std::string& name, const tinyxml2::XMLElement* element);
    ~Greece() override;

    bool MouseDown(const Point&) override { return false; }
    void MouseDoubleClick(const Point&) override {}
    void MouseUp(const Point&) override {}
    void MouseMove(const Point&) override {}
    void Draw() override;
    void Update(float dt) override;

    void LoadGreece();
    // The glints' shared alpha for the hour: recomputed only while the sea
    // darkens or brightens, else kept.
    void UpdateGlintAlpha(float hour);

    RectangleTexture* stars = nullptr;
    RectangleTexture* day = nullptr;
    RectangleTexture* night = nullptr;
    RectangleTexture* sea = nullptr;
    RectangleTexture* backTempleDay = nullptr;
    RectangleTexture* backTempleNight = nullptr;
    RectangleTexture* leftTempleDay = nullptr;
    RectangleTexture* leftTempleNight = nullptr;
    RectangleTexture* vase1Day = nullptr;
    RectangleTexture* vase1Night = nullptr;
    RectangleTexture* vase2Day = nullptr;
    RectangleTexture* vase2Night = nullptr;
    RectangleTexture* vase2NightIntro = nullptr;
    RectangleTexture* vase1NightIntro = nullptr;
    RectangleTexture* backDay = nullptr;
    RectangleTexture* backNight = nullptr;
    std::vector<SwayingTree> cypresses;
    std::vector<WaterStrip> water; // the first surface only
    std::vector<Strip> strips;
    std::vector<LightProjector> backLights;
    std::vector<LightProjector> frontLights;
    std::vector<MoonGlint> glints;
    int glintAlpha = 0;
    std::unique_ptr<LightingKeys> sunGlow;
    ParticleEffectGroup fires;
    ParticleEffectHandle fire1;
    ParticleEffectHandle fire2;
};

} // namespace Country
