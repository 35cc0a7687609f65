#pragma once

// The background of the Phoenicia levels: a harbour town on a bank above
// the sea, boats that rock on the water with their reflections and rocking
// parts, a sail that flutters and glows at night, a lamp that swings from
// its hook with its flame, moonlight glittering on the sea at night and the
// evening lights. The scripts can ask it for the time of day.

#include "countries/elements/boats.h"
#include "countries/elements/lights.h"
#include "countries/elements/moon_glint.h"
#include "countries/elements/water_strips.h"
#include "countries/super_country.h"
#include "countries/sun_glow.h"
#include "effects/effect_observer.h"

#include <memory>
#include <vector>

namespace Country {

// The lamp that swings from its hook, its lights and flame with it.
struct HangingLamp {
    void Update(float dt, float hour);
    void Draw(const Color& day);

    RectangleTexture* dayPicture = nullptr;
    RectangleTexture* nightPicture = nullptr;
    float amp = 0.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;
    int x = 0; // the hook
    int y = 0;
    ParticleEffectGroup effects;
    ParticleEffectHandle flame;
    std::vector<LightProjector> lights;
    std::vector<LightProjector> backLights;
};

// The sail: its right edge stands still while its left corners flutter; it
// glows with a flicker inside its hours.
struct Naves {
    void Update(float dt, float hour);
    void Draw(const Color& day) const;
    // The glow's alpha now: the flicker faded in by the hours.
    int GlowAlpha() const;

    RectangleTexture* dayPicture = nullptr;
    RectangleTexture* nightPicture = nullptr;
    RectangleTexture* glowPicture = nullptr;
    float amp = 0.0f;
    float phase = 0.0f;
    float flickerPhase = 0.0f;
    float timeScale = 0.0f;
    int x = 0;
    int y = 0;
    float fade = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    SplinePath<float> flicker;
    bool inside = false;
};

class Phoenicia : public SuperCountry {
public:
    Phoenicia(const std::string& name, const tinyxml2::XMLElement* element);
    ~Phoenicia() override;

    // The background never takes the mouse.
    bool MouseDown(const Point&) override { return false; }
    void MouseDoubleClick(const Point&) override {}
    void MouseUp(const Point&) override {}
    void MouseMove(const Point&) override {}
    void Draw() override;
    void Update(float dt) override;
    // Whatever is asked: "TimeIs" with the time of day (0..1) as text.
    Message QueryState(const Message& message) override;

    void LoadPhoenicia();
    // The glints' shared alpha for the hour: recomputed only while the sea
    // darkens in the evening or brightens in the morning, else kept.
    void UpdateGlintAlpha(float hour);

    RectangleTexture* historyBackground = nullptr; // fetched, never drawn
    RectangleTexture* stars = nullptr;
    RectangleTexture* day = nullptr;
    RectangleTexture* night = nullptr;
    RectangleTexture* seaDay = nullptr;
    RectangleTexture* seaNight = nullptr;
    RectangleTexture* bankDay = nullptr;
    RectangleTexture* bankDayReflection = nullptr;
    RectangleTexture* bankNightReflection = nullptr;
    RectangleTexture* bankNight = nullptr;
    RectangleTexture* townDay = nullptr;
    RectangleTexture* townNight = nullptr;
    std::vector<Boat> boats;
    std::vector<Boat> backBoats;
    std::vector<MoonGlint> glints;
    int glintAlpha = 0;
    HangingLamp lamp;
    bool hasLamp = false;
    Naves sail;
    bool hasSail = false;
    std::vector<LightProjector> backLights;
    std::vector<LightProjector> lights;
    WaterStrip water;
    bool hasWater = false;
    std::unique_ptr<LightingKeys> sunGlow;
    // Read with the rest of the section, but the harbour shows no mist:
    // they are neither updated nor drawn.
    std::vector<Strip> frontStrips;
    std::vector<Strip> strips;
    std::vector<Strip> backStrips;
};

} // namespace Country
