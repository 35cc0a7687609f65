/*
 * Draws and animates the Babylon background. The constructor fetches the fixed pictures, and
 * LoadBabylon reads the rest from the country's section of the backgrounds file and generates the
 * moon glints. Update advances each part using the hour derived from time. Draw paints the layers
 * back to front, laying each day picture over the night layer before it, tinted with the day
 * colour.
 */
#include "countries/babylon.h"

#include "countries/background_file.h"
#include "countries/scenery.h"
#include "effects/rain.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"

#include <tinyxml2.h>

#include <algorithm>

namespace Country {

namespace {

// The glints stand this high less their picture's height.
constexpr float kBabylonGlintBase = 270.0f;

} // namespace

Babylon::Babylon(const std::string& name, const tinyxml2::XMLElement* element)
    : SuperCountry(name, element)
{
    Core::ResourceManagerImpl& resources = Core::g_resourceManager;
    stars = resources.GetTexture("#BabylonStars");
    day = resources.GetTexture("#BabylonDay");
    night = resources.GetTexture("#BabylonNight");
    stairsDay = resources.GetTexture("#BabylonStairsDay");
    stairsNight = resources.GetTexture("#BabylonStairsNight");
    riverNight = resources.GetTexture("#BabylonRiverNight");
    riverDay = resources.GetTexture("#BabylonRiverDay");
    poolNight = resources.GetTexture("#BabylonPoolNight");
    poolDay = resources.GetTexture("#BabylonPoolDay");
    poolReflectionDay = resources.GetTexture("#BabylonReflecInPoolDay");
    poolReflectionNight = resources.GetTexture("#BabylonReflecInPoolNight");
    riverReflection = resources.GetTexture("#BabylonReflecInRiver");
    grassDay = resources.GetTexture("#BabylonTravkaDay");
    grassNight = resources.GetTexture("#BabylonTravkaNight");
    wall1 = resources.GetTexture("#BabylonWall1");
    wall2 = resources.GetTexture("#BabylonWall2");
    wall1Day = resources.GetTexture("#BabylonWall1Day");
    wall2Day = resources.GetTexture("#BabylonWall2Day");
    patch = resources.GetTexture("#BabylonZaplatka");
    LoadBabylon();
}

Babylon::~Babylon()
{
    fires.Destroy();
}

// The section points into the local document, so it is valid only during this call.
void Babylon::LoadBabylon()
{
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* section = LoadBackgroundSection(document, countryName);
    const DataPlace place(kBackgroundsFile, countryName);
    // The first element of each pair feeds the lights or trees drawn behind the stairs. The
    // element after it feeds those drawn in front.
    const ElementPair masks = FirstTwo(section, place, "LightMasks");
    backLights = ReadLights(masks.first, masks.firstPlace);
    frontLights = ReadLights(masks.second, masks.secondPlace);
    sunGlow = std::make_unique<LightingKeys>(FirstChild(section, "SunGlow"), place.Below("SunGlow"));
    // The palm sits in a "Palma" element nested in another "Palma". Update and Draw touch palm
    // only when hasPalm says it was read.
    hasPalm = ReadPalm(FirstChild(FirstChild(section, "Palma"), "Palma"), place.Below("Palma"), palm);
    const ElementPair trees = FirstTwo(section, place, "Tree");
    ReadTrees(trees.first, trees.firstPlace, backTrees);
    ReadTrees(trees.second, trees.secondPlace, frontTrees);
    const tinyxml2::XMLElement* cypress = FirstChild(section, "Cypress");
    const DataPlace cypressAt = place.Below("Cypress");
    cypresses = ReadSwayingTrees(FirstChild(cypress, "Cypress"), cypressAt);
    backCypresses = ReadSwayingTrees(FirstChild(FirstChild(cypress, "CypressBack"), "Cypress"), cypressAt.Below("CypressBack"));
    water = ReadWaterList(FirstChild(section, "Water"), place.Below("Water"));
    strips = ReadStripList(FirstChild(section, "Strips"), place.Below("Strips"));
    // Rows down to the horizon at row 99, of ten glints and fewer.
    glints = GenerateGlintRows(GlintPicture(), { 0.6f, 100.0f, 100.0f, 99, 10, 10, 100 });
}

// The alpha is set only in two windows of the hour. After midnight it rises as h times 499, so h
// 0.25 gives 124. Above 2.3 up to 2.7 it falls linearly: h 2.5 gives (2.7 - 2.5) * 255 / 0.4 =
// 127.
void Babylon::UpdateGlintAlpha(float h)
{
    if (h > 2.3f && h <= 2.7f) {
        glintAlpha = std::max(0, static_cast<int>((2.7f - h) * 255.0f / 0.4f));
    } else if (h > 0.0f && h < 0.5f) {
        glintAlpha = static_cast<int>(h * 499.0f);
    }
}

void Babylon::Update(float dt)
{
    UpdateBase(dt);
    // h is time scaled by 24, so time 0.75 gives 18:00.
    const float h = time * 24.0f;
    for (Strip& strip : strips) {
        strip.Update(dt, h);
    }
    UpdateGlintAlpha(h);
    for (MoonGlint& glint : glints) {
        glint.Update(dt, time, glintAlpha, kBabylonGlintBase);
    }
    UpdateLights(backLights, dt, h);
    UpdateLights(frontLights, dt, h);
    UpdatePlants(backTrees, dt);
    UpdatePlants(frontTrees, dt);
    if (hasPalm) {
        palm.Update(dt);
    }
    UpdatePlants(cypresses, dt);
    UpdatePlants(backCypresses, dt);
    // burning is true after 18:00 and before 6:00, both ends excluded. Both fires share this flag
    // and the fires group, and each has its own handle, effect name and position.
    const bool burning = h > 18.0f || h < 6.0f;
    KeepEffect(fires, fire1, burning, "GreeceFlame", 587.0f, 115.0f);
    KeepEffect(fires, fire2, burning, "GreeceFlame2", 433.0f, 187.0f);
    sunGlow->Evaluate(h);
    sunGlow->rays.Update(dt);
    for (WaterStrip& surface : water) {
        surface.Update(dt, h);
    }
    rain.Update(dt);
}

// Layers go strictly back to front, so moving a call moves its layer. Each DrawWhenDay lays a day
// picture over the night layer drawn before it, using the day colour d.
void Babylon::Draw()
{
    const Color& d = dayColour;
    const float h = time * 24.0f;
    // r is used only by the two hazes, which are drawn only while rain is enabled.
    const float r = RainReduction();
    // 1.-2. The sky, and the river and the pool by night.
    DrawSky(*this, stars, StarsAlpha(h, 20.0f, 8.0f));
    DrawPicture(riverNight, 0, 159);
    // The glints lie between the night river and the river reflection.
    for (const MoonGlint& glint : glints) {
        glint.Draw(GlintRain::AfterClamp);
    }
    DrawPicture(riverReflection, 0, 99);
    DrawPicture(poolNight, 0, 0);
    DrawPicture(poolReflectionNight, 0, 0);
    // 3.-4.
    DrawWhenDay(riverDay, 1, 120, d);
    DrawWhenDay(poolDay, 0, 0, d);
    DrawWhenDay(poolReflectionDay, 0, 0, d);
    for (const WaterStrip& surface : water) {
        surface.Draw();
    }
    DrawClouds();
    // 5.-6.
    if (rain.enabled) {
        DrawHorizonHaze(*this, r);
    }
    rain.DrawBolt();
    // 7.-9. The city, the plants behind the stairs and the stairs.
    DrawPicture(night, 0, 0);
    DrawWhenDay(day, 0, 0, d);
    DrawLights(backLights);
    if (hasPalm) {
        palm.Draw(d);
    }
    DrawPlants(backTrees, d);
    DrawPlants(backCypresses, d);
    DrawPicture(stairsNight, 0, 0);
    DrawWhenDay(stairsDay, 0, 0, d);
    DrawWhenDay(patch, 295, 191, d);
    // 10.-11.
    fires.DrawAll();
    DrawPicture(wall1, 422, 171);
    DrawPicture(wall2, 570, 97);
    DrawWhenDay(wall1Day, 420, 172, d);
    DrawWhenDay(wall2Day, 567, 93, d);
    // 12.-13.
    DrawLights(frontLights);
    DrawPlants(cypresses, d);
    DrawPlants(frontTrees, d);
    DrawPicture(grassNight, 616, 0);
    DrawWhenDay(grassDay, 616, 0, d);
    // 14.-17.
    DrawSunGlow(*this, *sunGlow);
    if (rain.enabled) {
        DrawForegroundHaze(d, r, 300.0f);
    }
    for (Strip& strip : strips) {
        strip.Draw();
    }
    DrawRainInFront();
}

} // namespace Country
