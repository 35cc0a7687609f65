#include "countries/egypt.h"

#include "countries/background_file.h"
#include "countries/scenery.h"
#include "effects/rain.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"

#include <tinyxml2.h>

namespace Country {

namespace {

// The storm blows while the rain is stronger than this.
constexpr float kStormIntensity = 0.1f;

} // namespace

// Builds the Egypt background from its named pictures, then reads its trees, lights, flames, glow,
// palm and flags. Each frame Update advances the base time, starts or stops the two night fires
// and the sand storm, and moves every element. Draw then lays the layers back to front: night
// pictures under their day pictures tinted by dayColour, and the effects and lights between them.
// The two particle groups are destroyed with the object.
EgyptNew::EgyptNew(const std::string& name, const tinyxml2::XMLElement* element)
    : SuperCountry(name, element)
{
    Core::ResourceManagerImpl& resources = Core::g_resourceManager;
    // The star picture is shared with Troy's background.
    stars = resources.GetTexture("#TroyStars");
    day = resources.GetTexture("#EgyptDay");
    night = resources.GetTexture("#EgyptNight");
    backDay = resources.GetTexture("#EgyptBackGroundDay");
    backNight = resources.GetTexture("#EgyptBackGroundNight");
    bowl1Day = resources.GetTexture("#EgyptChasha1Day");
    bowl1Night = resources.GetTexture("#EgyptChasha1Night");
    bowl2Day = resources.GetTexture("#EgyptChasha2Day");
    bowl2Night = resources.GetTexture("#EgyptChasha2Night");
    LoadEgypt();
}

EgyptNew::~EgyptNew()
{
    fires.Destroy();
    storm.Destroy();
}

void EgyptNew::LoadEgypt()
{
    tinyxml2::XMLDocument document;
    // The section's elements belong to the local document, so every read of them happens inside
    // this function.
    const tinyxml2::XMLElement* section = LoadBackgroundSection(document, countryName);
    const DataPlace place(kBackgroundsFile, countryName);
    // Of the first two "Tree" elements, the first gives the trees behind the bowls and the second
    // those in front.
    const ElementPair trees = FirstTwo(section, place, "Tree");
    ReadTrees(trees.first, trees.firstPlace, backTrees);
    ReadTrees(trees.second, trees.secondPlace, frontTrees);
    // Here the first list of lights is the front one.
    const ElementPair masks = FirstTwo(section, place, "LightMasks");
    frontLights = ReadLights(masks.first, masks.firstPlace);
    backLights = ReadLights(masks.second, masks.secondPlace);
    // ReadFlames appends each flame's own light mask to frontLights. It must therefore run after
    // frontLights is assigned, or those lights would be overwritten.
    flames = ReadFlames(FirstChild(section, "Flames"), place.Below("Flames"), frontLights);
    sunGlow = std::make_unique<LightingKeys>(FirstChild(section, "SunGlow"), place.Below("SunGlow"));
    // The palm's data sits in a "Palma" element inside the "Palma" element.
    hasPalm = ReadPalm(FirstChild(FirstChild(section, "Palma"), "Palma"), place.Below("Palma"), palm);
    flags = ReadWavingFlags(FirstChild(FirstChild(section, "Flags"), "Flag"), place.Below("Flags"));
}

void EgyptNew::Update(float dt)
{
    UpdateBase(dt);
    const float h = time * 24.0f;
    // The fires burn from after 21:00 until before 05:00, wrapping over midnight.
    const bool burning = h > 21.0f || h < 5.0f;
    KeepEffect(fires, fire1, burning, "Egypt2Flame2", 500.0f, 120.0f);
    KeepEffect(fires, fire2, burning, "CarfagenFlame", 10.0f, 188.0f);
    // The storm runs only while the rain is stronger than kStormIntensity, and stops once the rain
    // falls back.
    KeepEffect(storm, sandStorm, rain.intensity > kStormIntensity, "EgyptStorm", 0.0f, 300.0f);
    UpdatePlants(backTrees, dt);
    UpdatePlants(frontTrees, dt);
    UpdateLights(frontLights, dt, h);
    UpdateLights(backLights, dt, h);
    UpdateFlames(flames, dt, h, *this);
    sunGlow->Evaluate(h);
    sunGlow->rays.Update(dt);
    if (hasPalm) {
        palm.Update(dt);
    }
    UpdatePlants(flags, dt);
    rain.Update(dt);
}

void EgyptNew::Draw()
{
    const Color& d = dayColour;
    const float h = time * 24.0f;
    const float r = RainReduction();
    // 1.-2. The sky, and the sand the rain whirls up over the horizon.
    DrawSkyAndClouds(*this, stars, StarsAlpha(h, 20.5f, 7.0f));
    if (rain.enabled) {
        // The sand's alpha comes from the range 0..170 using the rain factor r. It is drawn right
        // after the sky, so everything later covers it.
        const Color sand(242, 176, 55, static_cast<uint8_t>(LerpClampedInt(0, 170, r)));
        DrawBand(283.0f, sand, 600.0f, sand);
    }
    // 3.-5. Egypt lays its day pictures whatever the day's alpha.
    DrawPicture(backNight, 0, 0);
    DrawPicture(backDay, 0, 0, d);
    DrawLights(backLights);
    DrawPlants(flags, d);
    DrawPlants(backTrees, d);
    if (hasPalm) {
        palm.Draw(d);
    }
    DrawPicture(night, 0, 0);
    DrawPicture(day, 0, 0, d);
    // 6.-9.
    fires.DrawAll();
    // The bowls are drawn in the same two steps as the background: night pictures first, then the
    // day pictures at the same places.
    DrawPicture(bowl1Night, 452, 88);
    DrawPicture(bowl2Night, 0, 172);
    DrawPicture(bowl1Day, 452, 88, d);
    DrawPicture(bowl2Day, 0, 172, d);
    DrawLights(frontLights);
    DrawPlants(frontTrees, d);
    DrawSunGlow(*this, *sunGlow);
    // 10.-11. A haze of sand over the foreground, and the storm.
    if (rain.enabled) {
        // The haze thins as the day brightens. For example, d.a = 0 gives 150 and d.a = 255 gives
        // 123.
        DrawRisingHaze(Color(142, 63, 21, 255), 150 - d.a * 27 / 255, r, 250.0f);
    }
    storm.DrawAll();
    // This restores white so that the drawing that follows is not tinted by the last colour set.
    g_renderDevice.SetColor(Color::White());
}

} // namespace Country
