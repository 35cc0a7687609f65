/*
 * Loads, animates and draws the Troy background on top of the work shared by all countries. The
 * constructor takes the pictures from the resource manager. LoadTroy then reads the country's
 * section into lights, sun glow, trees, fires, mist strips, water, windows, boats and flags, and
 * builds the moonlight glints. Update runs UpdateBase first, then updates each part at the current
 * hour. Draw layers sky, sea, glints, water, boats, town, lights, trees, windows, sun glow, haze
 * and rain from back to front, tinting day pictures with the day colour.
 */
#include "countries/troy.h"

#include "countries/background_file.h"
#include "countries/scenery.h"
#include "effects/rain.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"

#include <tinyxml2.h>

#include <algorithm>

namespace Country {

namespace {

// The glints stand this high, less their picture's height, sinking towards
// the right.
constexpr float kTroyGlintBase = 388.0f;
constexpr float kTroyGlintSink = 0.05f;
constexpr float kTroyMoonCentre = 375.0f;
constexpr int kTroyGlintRows = 49;

} // namespace

std::vector<MoonGlint> GenerateTroyGlints(RectangleTexture* picture)
{
    std::vector<MoonGlint> glints;
    MoonGlint glint;
    glint.picture = picture;
    glint.scaleFactor = 1.0f;
    for (int c = 0; c < kTroyGlintRows; ++c) {
        // Integer division puts row 0 at y 0, row 7 at -8 and row 48 at -54.
        const int y = (-80 * c) / 70;
        // The spread shrinks towards the horizon: u is 30 on row 0 and 17 on row 48, because y/4
        // truncates -54 to -13.
        const int u = y / 4 + 30;
        // Rows 0 to 6 get seven glints each, one fewer every seven rows, down to one for rows 42
        // to 48: 196 glints in all.
        for (int n = 0; n < 7 - c / 7; ++n) {
            // The same glint is copied on each push, so only phase, x and y differ between glints.
            glint.phase = RandomFloat(100.0f);
            glint.x = RandomInt(2 * u) + 20 - u;
            glint.y = y;
            glints.push_back(glint);
        }
    }
    return glints;
}

Troy::Troy(const std::string& name, const tinyxml2::XMLElement* element)
    : SuperCountry(name, element)
{
    Core::ResourceManagerImpl& resources = Core::g_resourceManager;
    stars = resources.GetTexture("#TroyStars");
    day = resources.GetTexture("#TroyDay");
    night = resources.GetTexture("#TroyNight");
    seaDay = resources.GetTexture("#TroySeaDay");
    seaNight = resources.GetTexture("#TroySeaNight");
    flagPoles = resources.GetTexture("#TroyFlags");
    // LoadTroy relies on countryName, which the base constructor has already set.
    LoadTroy();
}

void Troy::LoadTroy()
{
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* section = LoadBackgroundSection(document, countryName);
    const DataPlace place(kBackgroundsFile, countryName);
    // Lights are read before the flames, because the flames are read against them.
    lights = ReadLights(FirstChild(section, "LightMasks"), place.Below("LightMasks"));
    sunGlow = std::make_unique<LightingKeys>(FirstChild(section, "SunGlow"), place.Below("SunGlow"));
    ReadTrees(FirstChild(section, "Tree"), place.Below("Tree"), trees);
    flames = ReadFlames(FirstChild(section, "Flames"), place.Below("Flames"), lights);
    strips = ReadStripList(FirstChild(section, "Strips"), place.Below("Strips"));
    const std::vector<WaterStrip> surfaces = ReadWaterList(FirstChild(section, "Water"), place.Below("Water"));
    // Only the first water surface is kept; with none, the water is neither updated nor drawn.
    hasWater = !surfaces.empty();
    if (hasWater) {
        water = surfaces.front();
    }
    RectangleTexture* windowPicture = Core::g_resourceManager.GetTexture("#TroyLight");
    if (windowPicture != nullptr) {
        windowPicture->SetFilter(kLinearFilter);
    }
    // The window picture is filtered linearly and passed with its screen offsets kWindowsX and
    // kWindowsY.
    windows = ReadWindows(FirstChild(section, "Windows"), place.Below("Windows"), windowPicture, kWindowsX, kWindowsY, true);
    boats = ReadTroyBoats(FirstChild(FirstChild(section, "Boats"), "Boat"), place.Below("Boats"));
    flags = ReadTroyFlags(FirstChild(FirstChild(section, "Flags"), "Flag"), place.Below("Flags"));
    glints = GenerateTroyGlints(GlintPicture());
}

void Troy::UpdateGlintAlpha(float h)
{
    // The alpha falls only while it is still above 0. At 4.5 hours it is 153 ((4.8 - 4.5) * 510),
    // and from 4.8 hours it is 0. It then stays 0 until midnight, since neither branch applies.
    if (h > 4.3f && glintAlpha > 0) {
        glintAlpha = std::max(0, static_cast<int>((4.8f - h) * 255.0f * 2.0f));
    } else if (h > 0.0f && h < 1.0f) {
        glintAlpha = static_cast<int>(h * 255.0f);
    }
}

void Troy::Update(float dt)
{
    // UpdateBase runs first because it moves time, so every part below uses this frame's hour.
    UpdateBase(dt);
    const float h = time * 24.0f;
    UpdatePlants(boats, dt);
    for (Strip& strip : strips) {
        strip.Update(dt, h);
    }
    UpdateLights(windows, dt, h);
    UpdatePlants(flags, dt);
    UpdateLights(lights, dt, h);
    UpdateFlames(flames, dt, h, *this);
    UpdatePlants(trees, dt);
    // Evaluate sets the rays' alpha before they are aged and turned.
    sunGlow->Evaluate(h);
    sunGlow->rays.Update(dt);
    if (hasWater) {
        water.Update(dt, h);
    }
    UpdateGlintAlpha(h);
    for (MoonGlint& glint : glints) {
        glint.Update(dt, time, glintAlpha, kTroyGlintBase, kTroyMoonCentre);
        // The sink is applied after each glint's own Update: an offsetX of 100 takes 5 off
        // offsetY.
        glint.offsetY -= glint.offsetX * kTroyGlintSink;
    }
    rain.Update(dt);
}

void Troy::Draw()
{
    RenderDevice& device = g_renderDevice;
    const Color& d = dayColour;
    const float h = time * 24.0f;
    // r is 0 while the rain is off and is passed to the stars and the haze.
    const float r = RainReduction();
    // 1.-3.
    DrawSkyAndClouds(*this, stars, StarsAlpha(h, 20.0f, 8.0f, r), 323);
    if (rain.enabled) {
        DrawHorizonHaze(*this, r);
    }
    rain.DrawBolt();
    // 4. The sea over its whole texture; its day picture in the day colour
    // whatever its alpha.
    const RectangleTexture* seas[2] = { seaNight, seaDay };
    for (const RectangleTexture* sea : seas) {
        if (sea != nullptr) {
            device.SetColor(sea == seaDay ? d : Color::White());
            sea->Bind();
            sea->DrawPart(Point(0, 280), 0.0f, 0.999f, 0.0f, 0.99f, 0.0f);
        }
    }
    // 5.-7.
    for (const MoonGlint& glint : glints) {
        glint.Draw(GlintRain::Brighter);
    }
    if (hasWater) {
        water.Draw();
    }
    for (const TroyBoat& boat : boats) {
        // Each boat's reflection is drawn before the boat itself.
        boat.DrawReflection();
        boat.Draw(d);
    }
    // 8.-14. The town with its flags, the mist behind the lights, trees and
    // windows.
    DrawPicture(night, 0, 0);
    // The day town is drawn over the night town in d, as with the sea.
    DrawWhenDay(day, 0, 0, d);
    DrawPicture(flagPoles, 401, 423);
    DrawPlants(flags, d);
    for (Strip& strip : strips) {
        strip.Draw();
    }
    DrawLights(lights);
    DrawPlants(trees, d);
    // A lit window shows at 255 less half the day's alpha, halved in
    // integers.
    const float dimming = static_cast<float>(d.a / 2 * 2);
    for (const LitWindow& window : windows) {
        window.Draw(dimming);
    }
    // 15.-18. The mist once more, in front of everything but the rain.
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
