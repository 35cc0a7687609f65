/*
 * Greece's background. The constructor fetches fixed textures from the resource manager, and
 * LoadGreece reads the lights, sun glow, cypresses, water, strips and glints from the country's
 * section of the backgrounds file. Update takes time × 24 as the hour and advances each part with
 * it. Draw paints in numbered layers from back to front, each piece's night picture first and its
 * day picture over it in dayColour. The fires burn only after 19:00 and before 5:30.
 */
#include "countries/greece.h"

#include "countries/background_file.h"
#include "countries/scenery.h"
#include "effects/particle_effect.h"
#include "effects/rain.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace Country {

namespace {

// The glints stand this high less their picture's height.
constexpr float kGreeceGlintBase = 395.0f;

} // namespace

Greece::Greece(const std::string& name, const tinyxml2::XMLElement* element)
    : SuperCountry(name, element)
{
    // Textures are looked up by fixed names before LoadGreece, which reads only the parts the file
    // describes.
    Core::ResourceManagerImpl& resources = Core::g_resourceManager;
    stars = resources.GetTexture("#GreeceStars");
    day = resources.GetTexture("#GreeceDay");
    night = resources.GetTexture("#GreeceNight");
    sea = resources.GetTexture("#GreeceSea");
    backTempleDay = resources.GetTexture("#GreeceBackTempleDay");
    backTempleNight = resources.GetTexture("#GreeceBackTempleNight");
    leftTempleDay = resources.GetTexture("#GreeceLeftTempleDay");
    leftTempleNight = resources.GetTexture("#GreeceLeftTempleNight");
    vase1Day = resources.GetTexture("#GreeceVase1Day");
    vase1Night = resources.GetTexture("#GreeceVase1Night");
    vase2Day = resources.GetTexture("#GreeceVase2Day");
    vase2Night = resources.GetTexture("#GreeceVase2Night");
    vase2NightIntro = resources.GetTexture("#GreeceVase2NightIntro");
    vase1NightIntro = resources.GetTexture("#GreeceVase1NightIntro");
    backDay = resources.GetTexture("#GreeceBackDay");
    backNight = resources.GetTexture("#GreeceBackNight");
    LoadGreece();
}

Greece::~Greece()
{
    // fires holds both flame effects that Update keeps, and they are destroyed along with the
    // country.
    fires.Destroy();
}

void Greece::LoadGreece()
{
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* section = LoadBackgroundSection(document, countryName);
    const DataPlace place(kBackgroundsFile, countryName);
    // When the section is missing, every child is null, so no missing section is ever
    // dereferenced.
    auto child = [section](const char* tag) {
        return section != nullptr ? section->FirstChildElement(tag) : nullptr;
    };
    // The first two LightMasks elements become the back lights, drawn among the temples, and the
    // front lights, drawn near the end.
    const ElementPair masks = FirstTwo(section, place, "LightMasks");
    backLights = ReadLights(masks.first, masks.firstPlace);
    frontLights = ReadLights(masks.second, masks.secondPlace);
    sunGlow = std::make_unique<LightingKeys>(child("SunGlow"), place.Below("SunGlow"));
    const tinyxml2::XMLElement* cypress = child("Cypress");
    cypresses = ReadSwayingTrees(
        cypress != nullptr ? cypress->FirstChildElement("Cypress") : nullptr, place.Below("Cypress"));
    water = ReadWaterList(child("Water"), place.Below("Water"));
    // Only the first water surface is kept, and any later ones in the file are dropped.
    if (water.size() > 1) {
        water.resize(1);
    }
    // The defaults of the rows are Greece's.
    glints = GenerateGlintRows(GlintPicture(), GlintRows());
    strips = ReadStripList(child("Strips"), place.Below("Strips"));
}

void Greece::UpdateGlintAlpha(float h)
{
    glintAlpha = EveningGlintAlpha(h, glintAlpha);
}

void Greece::Update(float dt)
{
    UpdateBase(dt);
    // time 0.75 gives the hour 18.
    const float h = time * 24.0f;
    UpdateLights(backLights, dt, h);
    UpdateLights(frontLights, dt, h);
    for (Strip& strip : strips) {
        strip.Update(dt, h);
    }
    // True at 22:00 or 3:00 but not at noon; each frame this flag is passed to KeepEffect with
    // each flame's effect name and position.
    const bool burning = h > 19.0f || h < 5.5f;
    KeepEffect(fires, fire1, burning, "GreeceFlame", 480.0f, 77.0f);
    KeepEffect(fires, fire2, burning, "GreeceFlame2", 446.0f, 217.0f);
    sunGlow->Evaluate(h);
    sunGlow->rays.Update(dt);
    for (WaterStrip& surface : water) {
        surface.Update(dt, h);
    }
    UpdatePlants(cypresses, dt);
    // glintAlpha is updated before the glints because each glint reads it.
    UpdateGlintAlpha(h);
    for (MoonGlint& glint : glints) {
        glint.Update(dt, time, glintAlpha, kGreeceGlintBase);
    }
    rain.Update(dt);
}

void Greece::Draw()
{
    const Color& d = dayColour;
    const float h = time * 24.0f;
    // r sets both the rain clouds' alpha, ceil(r × 255), and the strength of the haze.
    const float r = RainReduction();
    // 1.
    DrawSkyAndClouds(*this, stars, StarsAlpha(h, 20.0f, 8.0f));
    // 2.
    DrawPicture(sea, 0, 260);
    for (const MoonGlint& glint : glints) {
        glint.Draw(GlintRain::BeforeClamp);
    }
    for (const WaterStrip& surface : water) {
        surface.Draw();
    }
    // 3.-4.
    if (rain.enabled) {
        DrawRainClouds(std::ceil(r * 255.0f));
    }
    rain.DrawBolt();
    // 5.
    DrawPicture(backNight, 199, 394);
    DrawPicture(backDay, 217, 394, d);
    // 6. A haze band along the horizon.
    if (rain.enabled) {
        // The haze alpha goes from 0 to 140 with r; the band fades in from 290 to 394, holds until
        // 444, then fades out by 600.
        const Color c0(100, 100, 100, static_cast<uint8_t>(LerpClampedInt(0, 140, r)));
        const Color c1(100, 100, 100, 0);
        DrawBand(290.0f, c1, 394.0f, c0);
        DrawBand(394.0f, c0, 444.0f, c0);
        DrawBand(444.0f, c0, 600.0f, c1);
    }
    // 7.
    DrawPicture(backTempleNight, 119, 271);
    DrawPicture(leftTempleNight, 0, 260);
    DrawLights(backLights);
    DrawWhenDay(backTempleDay, 131, 271, d);
    DrawWhenDay(leftTempleDay, 0, 260, d);
    // 8.
    for (Strip& strip : strips) {
        strip.Draw();
    }
    DrawPlants(cypresses, d);
    // 9.
    DrawPicture(night, 0, 0);
    DrawWhenDay(day, 0, 0, d);
    // 10.
    DrawPicture(vase2NightIntro, 439, 64);
    DrawPicture(vase1NightIntro, 431, 200);
    fires.DrawAll();
    DrawPicture(vase1Night, 415, 192);
    DrawPicture(vase2Night, 432, 40);
    DrawWhenDay(vase1Day, 379, 159, d);
    DrawWhenDay(vase2Day, 408, 2, d);
    // 11.
    DrawLights(frontLights);
    DrawSunGlow(*this, *sunGlow);
    // 12.-13.
    if (rain.enabled) {
        DrawForegroundHaze(d, r, 300.0f);
    }
    DrawRainInFront();
}

} // namespace Country
