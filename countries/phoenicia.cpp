/*
 * Draws and animates the Phoenicia harbour. The constructor fetches the pictures, and
 * LoadPhoenicia reads the lights, the sun glow, the first water surface, the front and back boats,
 * the lamp with its masks, the sail and three strip lists. Update advances every part with the
 * hour taken as time times 24. Draw paints from the sky through the sea, bank, boats and town to
 * the sail, lamp and rain. The lamp, sail and water are updated and drawn only when they were
 * read, and the glints share one alpha kept from frame to frame.
 */
#include "countries/phoenicia.h"

#include "countries/background_file.h"
#include "countries/scenery.h"
#include "effects/rain.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "gui/message.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Country {

namespace {

// The glints stand this high less their picture's height.
constexpr float kPhoeniciaGlintBase = 270.0f;
// The file counts the lamp's hook and the sail from the top.
constexpr int kPhoeniciaTop = 599;
// The sail's glow and the lamp's flame fade in or out in half a second.
constexpr float kSailFadeRate = 2.0f;

// Each value is read before the && with whole, so all missing values are reported; the result is
// true only when none was missing.
bool ReadLamp(const tinyxml2::XMLElement* e, const DataPlace& at, HangingLamp& lamp)
{
    bool whole = at.ReadPicture(e, "texDay", lamp.dayPicture, true);
    whole = at.ReadPicture(e, "texNight", lamp.nightPicture, true) && whole;
    whole = at.Read(e, "amp", lamp.amp) && whole;
    whole = at.Read(e, "timeScale", lamp.timeScale) && whole;
    whole = at.ReadPoint(e, "Position", lamp.x, lamp.y) && whole;
    // The hook's y is flipped against 599: a file y of 100 becomes 499.
    lamp.y = kPhoeniciaTop - lamp.y;
    // The phase never wraps, since it only feeds sines, so a random start just sets where the
    // swing begins.
    lamp.phase = RandomFloat(100.0f);
    return whole;
}

bool ReadSail(const tinyxml2::XMLElement* e, const DataPlace& at, Naves& sail)
{
    bool whole = at.ReadPicture(e, "texDay", sail.dayPicture, true);
    whole = at.ReadPicture(e, "texNight", sail.nightPicture, true) && whole;
    whole = at.ReadPicture(e, "texture", sail.glowPicture, true) && whole;
    whole = at.Read(e, "amp", sail.amp) && whole;
    whole = at.Read(e, "timeScale", sail.timeScale) && whole;
    whole = at.ReadPoint(e, "Position", sail.x, sail.y) && whole;
    sail.y = kPhoeniciaTop - sail.y;
    whole = at.Read(e, "timeStart", sail.start) && whole;
    whole = at.Read(e, "timeEnd", sail.end) && whole;
    // The alpha bounds only shape the flicker path; they are not kept.
    float alphaMin = 0.0f;
    float alphaMax = 0.0f;
    whole = at.Read(e, "alphaMin", alphaMin) && whole;
    whole = at.Read(e, "alphaMax", alphaMax) && whole;
    sail.phase = RandomFloat(100.0f);
    // A start above 1 keeps only its fraction on the first Update: 37.4 becomes 0.4 plus the step.
    sail.flickerPhase = RandomFloat(100.0f);
    BuildFlicker(sail.flicker, alphaMin, alphaMax);
    return whole;
}

} // namespace

void HangingLamp::Update(float dt, float h)
{
    phase += timeScale * dt;
    UpdateLights(lights, dt, h);
    UpdateLights(backLights, dt, h);
    // The flame is wanted from 20:00 to 5:30; the window crosses midnight, hence the or.
    KeepEffect(effects, flame, h > 20.0f || h < 5.5f, "Lamp", 374.0f, 521.0f);
}

void HangingLamp::Draw(const Color& day)
{
    const float a = RaisedByRain(amp, 1.5f);
    // Two sines at rates 1 and 2.3 keep the swing irregular and within a either way.
    const float angle = std::sin(phase) * a * std::sin(phase * 2.3f + 1.7f);
    const float w = dayPicture != nullptr ? static_cast<float>(dayPicture->GetPictureWidth()) : 0.0f;
    const float h = dayPicture != nullptr ? static_cast<float>(dayPicture->GetPictureHeight()) : 0.0f;
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    // The middle of the picture's top edge hangs on the hook.
    device.Translate(static_cast<float>(x), static_cast<float>(y), 0.0f);
    device.Rotate(0.0f, 0.0f, 1.0f, angle);
    // A picture drawn at (x, y) has its point (x + w/2, y + h) brought to the origin, turned there
    // and set on (x, y). With w 40 and h 60, the pivot is 20 across and 60 along the picture.
    device.Translate(-static_cast<float>(x) - w * 0.5f, -(h + static_cast<float>(y)), 0.0f);
    // Back lights, flame, both pictures and front lights share the swing's matrix, so all of them
    // move with the lamp.
    DrawLights(backLights);
    effects.DrawAll();
    DrawPicture(nightPicture, x, y);
    DrawPicture(dayPicture, x, y, day);
    DrawLights(lights);
    device.PopMatrix();
    device.SetColor(Color::White());
}

void Naves::Update(float dt, float h)
{
    inside = HourWindow(start, end, h);
    // fade moves 2 per second toward 1 inside the hours and toward 0 outside, clamped; e.g. dt 0.1
    // inside takes 0.3 to 0.5.
    fade = std::min(1.0f, std::max(0.0f, fade + (inside ? kSailFadeRate : -kSailFadeRate) * dt));
    phase += timeScale * dt;
    // The flicker runs at a fifth of the flutter's rate and is kept within 0..1 for the path.
    flickerPhase += timeScale * dt / 5.0f;
    if (flickerPhase >= 1.0f) {
        flickerPhase -= std::floor(flickerPhase);
    }
}

int Naves::GlowAlpha() const
{
    // The flicker sample is clamped to 0..255 before the fade scales it: 300 with fade 0.5 gives
    // about 128.
    const int a = std::min(255, std::max(0, static_cast<int>(SampleOverLife(flicker, flickerPhase))));
    return LerpClampedInt(0, a, fade);
}

void Naves::Draw(const Color& day) const
{
    // The day picture's size sets every texture coordinate, so without it nothing is drawn.
    if (dayPicture == nullptr || dayPicture->GetTextureWidth() <= 0 || dayPicture->GetTextureHeight() <= 0) {
        return;
    }
    const float p = phase;
    const float a = RaisedByRain(amp);
    const float w = static_cast<float>(dayPicture->GetPictureWidth());
    const float h = static_cast<float>(dayPicture->GetPictureHeight());
    const float u1 = w / static_cast<float>(dayPicture->GetTextureWidth());
    const float v1 = h / static_cast<float>(dayPicture->GetTextureHeight());
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // Only the left corners move, and only leftward. The first moves up to 2a left and up to a
    // either way in y; the third moves up to a/2 left and up to a beyond y + h. The right edge
    // stays put.
    const glm::vec3 corners[4] = {
        glm::vec3(fx + (std::sin(p) * std::sin(p * 2.2f + 1.3f) * 0.5f - 0.5f) * a * 2.0f,
            fy + std::cos(p) * std::cos(p * 2.2f + 1.3f) * a, 0.0f),
        glm::vec3(fx + w, fy, 0.0f),
        glm::vec3(fx + (std::sin(p * 1.5f) * std::sin(p * 1.2f + 0.3f) * 0.5f - 0.5f) * a * 0.5f,
            fy + h + (std::sin(p * 1.7f) * std::sin(p * 1.5f + 0.2f) * 0.5f + 0.5f) * a, 0.0f),
        glm::vec3(fx + w, fy + h, 0.0f),
    };
    RenderDevice& device = g_renderDevice;
    // All three layers use the same corners; a missing layer is skipped.
    const auto quad = [&](const RectangleTexture* picture, const Color& colour) {
        if (picture != nullptr) {
            picture->Bind();
            const Color colours[4] = { colour, colour, colour, colour };
            device.DrawQuad(corners, colours, 0.0f, u1, 0.0f, v1);
        }
    };
    quad(nightPicture, Color::White());
    quad(dayPicture, day);
    // The glow is added on top, then normal blending is restored for what is drawn next.
    device.SetBlendMode(kAdditiveBlending);
    quad(glowPicture, Color::FromAlpha(static_cast<uint8_t>(GlowAlpha())));
    device.SetBlendMode(kNormalBlending);
    device.SetColor(Color::White());
}

Phoenicia::Phoenicia(const std::string& name, const tinyxml2::XMLElement* element)
    : SuperCountry(name, element)
{
    Core::ResourceManagerImpl& resources = Core::g_resourceManager;
    historyBackground = resources.GetTexture("#history_bg");
    stars = resources.GetTexture("#PhoeniciaStars");
    day = resources.GetTexture("#PhoeniciaDay");
    night = resources.GetTexture("#PhoeniciaNight");
    seaDay = resources.GetTexture("#PhoeniciaSeaDay");
    seaNight = resources.GetTexture("#PhoeniciaSeaNight");
    bankDay = resources.GetTexture("#PhoeniciaBankDay");
    bankDayReflection = resources.GetTexture("#PhoeniciaBankDayRefl");
    bankNightReflection = resources.GetTexture("#PhoeniciaBankNightRefl");
    bankNight = resources.GetTexture("#PhoeniciaBankNight");
    townDay = resources.GetTexture("#PhoeniciaTownDay");
    townNight = resources.GetTexture("#PhoeniciaTownNight");
    LoadPhoenicia();
}

Phoenicia::~Phoenicia()
{
    // The lamp's flame lives in this effect group, which is destroyed with the country.
    lamp.effects.Destroy();
}

void Phoenicia::LoadPhoenicia()
{
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* section = LoadBackgroundSection(document, countryName);
    const DataPlace place(kBackgroundsFile, countryName);
    const tinyxml2::XMLElement* masks = FirstChild(section, "LightMasks");
    const DataPlace masksAt = place.Below("LightMasks");
    // The masks come nested, LightMasks inside LightMasks with LightBackMasks beside it, and each
    // DataPlace follows the same path.
    lights = ReadLights(FirstChild(masks, "LightMasks"), masksAt.Below("LightMasks"));
    backLights = ReadLights(FirstChild(masks, "LightBackMasks"), masksAt.Below("LightBackMasks"));
    sunGlow = std::make_unique<LightingKeys>(FirstChild(section, "SunGlow"), place.Below("SunGlow"));
    const std::vector<WaterStrip> surfaces = ReadWaterList(FirstChild(section, "Water"), place.Below("Water"));
    // Only the first surface is kept; hasWater guards its update and draw.
    hasWater = !surfaces.empty();
    if (hasWater) {
        water = surfaces.front();
    }
    const tinyxml2::XMLElement* allBoats = FirstChild(section, "Boats");
    const DataPlace boatsAt = place.Below("Boats");
    boats = ReadBoats(FirstChild(FirstChild(allBoats, "Boats"), "Boat"), boatsAt.Below("Boats"));
    backBoats = ReadBoats(FirstChild(FirstChild(allBoats, "BoatsBack"), "Boat"), boatsAt.Below("BoatsBack"));
    // Rows down to the horizon at row 149, of nine glints and fewer.
    glints = GenerateGlintRows(GlintPicture(), { 0.75f, 200.0f, 200.0f, 149, 9, 15, 100 });
    const tinyxml2::XMLElement* lampElement = FirstChild(FirstChild(section, "Lamp"), "Lamp");
    // The && skips ReadLamp when there is no element. A lamp read only in part leaves hasLamp
    // false, though its fields keep what was read.
    hasLamp = lampElement != nullptr && ReadLamp(lampElement, place.Below("Lamp"), lamp);
    const tinyxml2::XMLElement* lampMasks = FirstChild(masks, "LightLampMasks");
    const DataPlace lampMasksAt = masksAt.Below("LightLampMasks");
    // The lamp's masks are read even without a lamp; they are used only through its Update and
    // Draw.
    lamp.lights = ReadLights(FirstChild(lampMasks, "LightLampMasks"), lampMasksAt.Below("LightLampMasks"));
    lamp.backLights = ReadLights(FirstChild(lampMasks, "LightLampMasksBack"), lampMasksAt.Below("LightLampMasksBack"));
    const tinyxml2::XMLElement* sailElement = FirstChild(FirstChild(section, "Naves"), "Naves");
    hasSail = sailElement != nullptr && ReadSail(sailElement, place.Below("Naves"), sail);
    const tinyxml2::XMLElement* stripLists = FirstChild(section, "Strips");
    const DataPlace stripsAt = place.Below("Strips");
    frontStrips = ReadStripList(FirstChild(stripLists, "StripFront"), stripsAt.Below("StripFront"));
    strips = ReadStripList(FirstChild(stripLists, "Strips"), stripsAt.Below("Strips"));
    backStrips = ReadStripList(FirstChild(stripLists, "StripBack"), stripsAt.Below("StripBack"));
}

void Phoenicia::UpdateGlintAlpha(float h)
{
    glintAlpha = EveningGlintAlpha(h, glintAlpha);
}

void Phoenicia::Update(float dt)
{
    UpdateBase(dt);
    const float h = time * 24.0f;
    // Front and back boats update alike; only their draw order differs.
    for (std::vector<Boat>* list : { &boats, &backBoats }) {
        for (Boat& boat : *list) {
            boat.Update(dt, h);
        }
    }
    UpdateLights(lights, dt, h);
    UpdateLights(backLights, dt, h);
    sunGlow->Evaluate(h);
    sunGlow->rays.Update(dt);
    if (hasWater) {
        water.Update(dt, h);
    }
    UpdateGlintAlpha(h);
    for (MoonGlint& glint : glints) {
        // Every glint gets the same alpha and the same base, and the raw time rather than the
        // hour.
        glint.Update(dt, time, glintAlpha, kPhoeniciaGlintBase);
    }
    if (hasLamp) {
        lamp.Update(dt, h);
    }
    if (hasSail) {
        sail.Update(dt, h);
    }
    rain.Update(dt);
}

Message Phoenicia::QueryState(const Message&)
{
    std::ostringstream text;
    // The stream's default format gives six significant digits, e.g. 0.541667.
    text << time;
    return Message("TimeIs", text.str());
}

void Phoenicia::Draw()
{
    // A history level on a wide screen shows its own picture over the
    // whole back buffer.
    if (g_renderDevice.IsWidescreen() && gameInfo.GetCurrentGameType() == "BonusHistory") {
        return;
    }
    const Color& d = dayColour;
    const float h = time * 24.0f;
    const float r = RainReduction();
    // 1.-4.
    DrawSkyAndClouds(*this, stars, StarsAlpha(h, 20.0f, 8.0f, r), 323);
    if (rain.enabled) {
        DrawHorizonHaze(*this, r);
    }
    rain.DrawBolt();
    // 5.-7. The sea and the bank.
    DrawPicture(seaNight, 0, 0);
    // The glints are drawn between the night sea and the day sea.
    for (const MoonGlint& glint : glints) {
        glint.Draw(GlintRain::BeforeClamp);
    }
    DrawPicture(bankNightReflection, 0, 150, d);
    DrawPicture(seaDay, 0, 0, d);
    DrawPicture(bankDayReflection, 0, 150, d);
    if (hasWater) {
        water.Draw();
    }
    DrawPicture(bankNight, 0, 240);
    DrawPicture(bankDay, 0, 240, d);
    // 8.-11. The boats behind the town and in front of it.
    for (const Boat& boat : backBoats) {
        // Each reflection goes down before its boat.
        boat.DrawReflection(d);
        boat.Draw(d);
    }
    // The town goes between the back and front boats, with the back lights on it.
    DrawPicture(townNight, 0, 226);
    DrawPicture(townDay, 0, 226, d);
    DrawLights(backLights);
    for (const Boat& boat : boats) {
        boat.DrawReflection(d);
        boat.Draw(d);
    }
    // 12.-14.
    DrawPicture(night, 0, 0);
    DrawWhenDay(day, 0, 0, d);
    if (hasSail) {
        sail.Draw(d);
    }
    DrawLights(lights);
    if (hasLamp) {
        lamp.Draw(d);
    }
    DrawSunGlow(*this, *sunGlow);
    // 15.-16.
    if (rain.enabled) {
        DrawForegroundHaze(d, r, 250.0f);
    }
    DrawRainInFront();
}

} // namespace Country
