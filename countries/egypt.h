#pragma once

// The background of the Egypt levels: palms and trees, two great bowls, two
// fires that burn at night, flags waving over the scene, and a sand storm
// that blows while it rains.

#include "countries/elements/lights.h"
#include "countries/elements/plants.h"
#include "countries/elements/waving_flag.h"
#include "countries/super_country.h"
#include "countries/sun_glow.h"
#include "effects/effect_observer.h"

#include <memory>
#include <vector>

namespace Country {

class EgyptNew : public SuperCountry {
public:
    EgyptNew(const std::string& name, const tinyxml2::XMLElement* element);
    ~EgyptNew() override;

    void Draw() override;
    void Update(float dt) override;

    void LoadEgypt();

    RectangleTexture* stars = nullptr;
    RectangleTexture* day = nullptr;
    RectangleTexture* night = nullptr;
    RectangleTexture* backDay = nullptr;
    RectangleTexture* backNight = nullptr;
    RectangleTexture* bowl1Day = nullptr;
    RectangleTexture* bowl1Night = nullptr;
    RectangleTexture* bowl2Day = nullptr;
    RectangleTexture* bowl2Night = nullptr;
    std::vector<LightProjector> frontLights;
    std::vector<LightProjector> backLights;
    std::vector<Flame> flames;
    std::vector<Tree> backTrees;
    std::vector<Tree> frontTrees;
    Palm palm;
    bool hasPalm = false;
    std::vector<WavingFlag> flags;
    std::unique_ptr<LightingKeys> sunGlow;
    ParticleEffectGroup fires;
    ParticleEffectGroup storm;
    ParticleEffectHandle fire1;
    ParticleEffectHandle fire2;
    ParticleEffectHandle sandStorm;
};

} // namespace Country
