/*
 * Draws and animates the Carthage background. The constructor fetches the sky and town pictures.
 * LoadKarfagen then reads trees, lights, flames, the sun glow and the dish from this country's
 * section. Update advances each part by dt, with the hour taken as time times 24, and Draw paints
 * from back to front. The dish keeps three phases that wrap at 1 and samples three spline paths
 * that Read builds with random keys, so each load rocks a little differently.
 */
#include "countries/karfagen.h"

#include "countries/background_file.h"
#include "countries/scenery.h"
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

// The file counts the dish's and the shadow's y from the top.
constexpr int kDishTop = 599;

// A phase that starts again from 0 once it has passed 1; true then.
bool Advance(float& phase, float step)
{
    phase += step;
    // Wrapping sets 0 rather than subtracting 1, so any overshoot is dropped: 0.98 plus 0.05
    // becomes 0, not 0.03.
    if (phase > 1.0f) {
        phase = 0.0f;
        return true;
    }
    return false;
}

} // namespace

// Every read runs even after one fails, because the call comes before the && with whole. All
// missing values are therefore reported, and the result is true only when none was missing.
bool Dish::Read(const tinyxml2::XMLElement* e, const DataPlace& at)
{
    // With no element nothing is read or built, and the paths stay empty.
    if (e == nullptr) {
        return false;
    }
    bool whole = at.Read(e, "amplitudeAngle", amplitudeAngle);
    whole = at.Read(e, "timeScaleX", timeScaleX) && whole;
    whole = at.Read(e, "timeScaleY", timeScaleY) && whole;
    whole = at.Read(e, "timeScaleAngle", timeScaleAngle) && whole;
    whole = at.Read(e, "scaleX", scaleX) && whole;
    whole = at.Read(e, "scaleY", scaleY) && whole;
    whole = at.ReadPoint(e, "CenterRotate", pivotX, pivotY) && whole;
    whole = at.ReadPoint(e, "CenterRotateShade", shadePivotX, shadePivotY) && whole;
    whole = at.ReadPoint(e, "PositionDish", dishX, dishY) && whole;
    // Flips the file's y against 599, so a file y of 100 becomes 499; the shadow's y below is
    // flipped the same way.
    dishY = kDishTop - dishY;
    whole = at.ReadPoint(e, "PositionShade", shadeX, shadeY) && whole;
    shadeY = kDishTop - shadeY;
    whole = at.ReadPicture(e, "textureDay", dayPicture, true) && whole;
    whole = at.ReadPicture(e, "textureShade", shadePicture) && whole;
    whole = at.ReadPicture(e, "textureNight", nightPicture, true) && whole;
    phaseX = RandomFloat(100.0f);
    phaseY = RandomFloat(100.0f);
    phaseAngle = RandomFloat(100.0f);
    // shadeTurn flips sign each time phaseY wraps, so the shadow leans one way on one vertical
    // cycle and the other way on the next.
    shadeTurn = 1;
    stretchX.clear();
    // The width starts at q, between scaleX and 1, dips a little and ends at 1; e.g. scaleX 0.9
    // and a draw of 0.03 give q 0.93.
    float q = scaleX + RandomFloat((1.0f - scaleX) * 0.5f);
    stretchX.addKey(q);
    stretchX.addKey(q - RandomFloat(0.007f));
    stretchX.addKey(1.0f);
    stretchX.CalculateGradient(true);
    stretchY.clear();
    q = scaleY + RandomFloat((1.0f - scaleY) * 0.5f);
    stretchY.addKey(1.0f);
    stretchY.addKey(q);
    stretchY.addKey(q + RandomFloat((1.0f - scaleY) / 10.0f));
    stretchY.addKey(1.0f);
    stretchY.CalculateGradient(false);
    tilt.clear();
    // The tilt goes near +amplitudeAngle, back through 0 to near -amplitudeAngle and to 0 again,
    // each side jittered; e.g. amplitudeAngle 2 with draws 0.1 and 0.2 gives a 1.95 and b -2.0.
    const float a = amplitudeAngle - 0.15f + RandomFloat(0.3f);
    const float b = -amplitudeAngle - 0.2f + RandomFloat(0.4f);
    tilt.addKey(a);
    tilt.addKey(a + RandomFloat(0.05f) - 0.05f);
    tilt.addKey(0.0f);
    tilt.addKey(b);
    tilt.addKey(b - (RandomFloat(0.05f) - 0.05f));
    tilt.addKey(0.0f);
    tilt.CalculateGradient(true);
    return whole;
}

void Dish::Update(float dt)
{
    Advance(phaseX, timeScaleX * dt);
    if (Advance(phaseY, timeScaleY * dt)) {
        shadeTurn = -shadeTurn;
    }
    Advance(phaseAngle, timeScaleAngle * dt);
}

float Dish::StretchX() const { return SampleOverLife(stretchX, phaseX); }

float Dish::StretchY() const { return SampleOverLife(stretchY, phaseY); }

float Dish::Tilt() const { return SampleOverLife(tilt, phaseAngle); }

void Dish::Draw(const Color& day) const
{
    if (dayPicture == nullptr) {
        return;
    }
    const float sx = StretchX();
    const float sy = StretchY();
    const float a = Tilt();
    const int halfW = dayPicture->GetPictureWidth() / 2;
    const float h = static_cast<float>(dayPicture->GetPictureHeight());
    const float px = static_cast<float>(dishX);
    const float py = static_cast<float>(dishY);
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    // Translating by c(1 - s) before scaling by s keeps c fixed. Here c is the picture's middle
    // column, and for Y it is the picture's edge at its y plus its height; e.g. c 300 and sx 0.9
    // move by 30, and 0.9 times 300 plus 30 is 300.
    device.Translate(static_cast<float>(halfW - pivotX + dishX) * (1.0f - sx), 0.0f, 0.0f);
    device.Scale(sx, 1.0f, 1.0f);
    device.Translate(0.0f, (h - static_cast<float>(pivotY) + py) * (1.0f - sy), 0.0f);
    device.Scale(1.0f, sy, 1.0f);
    device.Translate(px, py, 0.0f);
    device.Rotate(0.0f, 0.0f, 1.0f, a);
    device.Translate(-px, -py, 0.0f);
    DrawPicture(nightPicture, dishX - pivotX, dishY - pivotY);
    DrawPicture(dayPicture, dishX - pivotX, dishY - pivotY, day);
    device.PopMatrix();
    if (shadePicture != nullptr) {
        const int halfShade = shadePicture->GetPictureWidth() / 2;
        const float qx = static_cast<float>(shadeX);
        const float qy = static_cast<float>(shadeY);
        device.PushMatrix();
        // The shadow stretches the other way.
        device.Translate(static_cast<float>(halfShade - shadePivotX + shadeX) * (sx - 1.0f), 0.0f, 0.0f);
        // 2 - sx mirrors the dish's stretch about 1: a dish narrowed to 0.9 widens its shadow to
        // 1.1.
        device.Scale(2.0f - sx, 1.0f, 1.0f);
        device.Translate(qx, qy, 0.0f);
        // The shadow's turn grows with the dish's squash and takes shadeTurn's sign: sy 0.95 gives
        // 5 either way.
        device.Rotate(0.0f, 0.0f, 1.0f, static_cast<float>(shadeTurn) * 100.0f * (1.0f - sy));
        device.Translate(-qx, -qy, 0.0f);
        DrawPicture(shadePicture, shadeX - shadePivotX, shadeY - shadePivotY, day);
        device.PopMatrix();
    }
    device.SetColor(Color::White());
}

void FlappingShade::Draw(const Color& day) const
{
    // The texture's size divides the texture coordinates below, so a zero size draws nothing.
    if (picture == nullptr || picture->GetTextureWidth() <= 0 || picture->GetTextureHeight() <= 0) {
        return;
    }
    // Rain quickens the flap: k is 4 when dry and 4 plus four times the rain's intensity when
    // raining, e.g. intensity 0.5 gives 6.
    const float k = rain.enabled ? std::fabs(rain.intensity) * 4.0f + 4.0f : 4.0f;
    const float f = std::sin(phase * 2.2f + 4.0f) * std::sin(phase) * k;
    const float w = static_cast<float>(picture->GetPictureWidth());
    const float h = static_cast<float>(picture->GetPictureHeight());
    // The right corners move by 2 sin f, never more than 2 up or down, while the left edge stays
    // put.
    const float bob = 2.0f * std::sin(f);
    const glm::vec3 corners[4] = {
        glm::vec3(x, y, 0.0f),
        glm::vec3(x + w, y + bob, 0.0f),
        glm::vec3(x, y + h, 0.0f),
        glm::vec3(x + w, y + h + bob, 0.0f),
    };
    const Color colours[4] = { day, day, day, day };
    picture->Bind();
    g_renderDevice.DrawQuad(corners, colours, 0.0f, w / static_cast<float>(picture->GetTextureWidth()), 0.0f,
        h / static_cast<float>(picture->GetTextureHeight()));
    g_renderDevice.SetColor(Color::White());
}

Karfagen::Karfagen(const std::string& name, const tinyxml2::XMLElement* element)
    : SuperCountry(name, element)
{
    stars = Core::g_resourceManager.GetTexture("#StarSky");
    day = Core::g_resourceManager.GetTexture("#KarfagenDay");
    night = Core::g_resourceManager.GetTexture("#KarfagenNight");
    LoadKarfagen();
}

void Karfagen::LoadKarfagen()
{
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* section = LoadBackgroundSection(document, countryName);
    const DataPlace place(kBackgroundsFile, countryName);
    auto child = [section](const char* tag) {
        return section != nullptr ? section->FirstChildElement(tag) : nullptr;
    };
    const ElementPair trees = FirstTwo(section, place, "Tree");
    ReadTrees(trees.first, trees.firstPlace, backTrees);
    ReadTrees(trees.second, trees.secondPlace, frontTrees);
    lights = ReadLights(child("LightMasks"), place.Below("LightMasks"));
    flames = ReadFlames(child("Flames"), place.Below("Flames"), lights);
    // The sun glow is made even from a missing element, since Update and Draw use it without a
    // check.
    sunGlow = std::make_unique<LightingKeys>(child("SunGlow"), place.Below("SunGlow"));
    // hasDish is Read's result, so a dish missing any value is never drawn, though Update still
    // moves it.
    hasDish = dish.Read(place.Required(section, "Dish"), place.Below("Dish"));
    shade = FlappingShade();
    shade.picture = Core::g_resourceManager.GetTexture("#KarfagenShade");
    if (shade.picture != nullptr) {
        shade.picture->SetFilter(kLinearFilter);
    }
}

void Karfagen::Update(float dt)
{
    UpdateBase(dt);
    const float h = time * 24.0f;
    UpdatePlants(backTrees, dt);
    UpdatePlants(frontTrees, dt);
    UpdateLights(lights, dt, h);
    UpdateFlames(flames, dt, h, *this);
    dish.Update(dt);
    sunGlow->Evaluate(h);
    sunGlow->rays.Update(dt);
    shade.phase += shade.speed * dt * 3.0f;
    rain.Update(dt);
}

void Karfagen::Draw()
{
    const Color& d = dayColour;
    const float h = time * 24.0f;
    const float r = RainReduction();
    // The clamped reduction sets the grey band and the haze, while the raw one sets the rain
    // clouds.
    const float clamped = std::min(1.0f, std::max(0.0f, r));
    // 1.
    DrawSkyAndClouds(*this, stars, StarsAlpha(h, 20.5f, 7.0f));
    // 2.-3.
    if (rain.enabled) {
        // The band's alpha runs from 0 to 200 with the clamped reduction, e.g. 0.5 gives 100.
        const Color grey(100, 100, 100, static_cast<uint8_t>(LerpClampedInt(0, 200, clamped)));
        DrawBand(283.0f, grey, 600.0f, grey);
        DrawRainClouds(std::ceil(r * 255.0f));
    }
    rain.DrawBolt();
    // 4.-6.
    DrawPlants(backTrees, d);
    DrawPicture(night, 0, 0);
    DrawLights(lights);
    DrawPicture(day, 0, 0, d);
    shade.Draw(d);
    if (hasDish) {
        dish.Draw(d);
    }
    DrawPlants(frontTrees, d);
    // 7.
    DrawSunGlow(*this, *sunGlow);
    // 8.-9.
    if (rain.enabled) {
        DrawForegroundHaze(d, clamped, 300.0f);
    }
    DrawRainInFront();
}

} // namespace Country
