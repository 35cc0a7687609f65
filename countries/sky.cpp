/*
 * Drives the sky behind each country. SkyGradient reads its colour sets, stop heights and key list
 * from the background data. Its Evaluate blends two sets for the hour into current, and its Draw
 * paints those colours as vertical gradient bands. Read must come before Evaluate, and Draw shows
 * only stops that Evaluate has given a colour. SkyLights follows the same pattern for the sun and
 * moon: Evaluate turns the hour and rain into positions, scales and colours kept in its fields,
 * and Draw renders them from the one atlas that LoadPicture looks up, then restores the logical
 * viewport.
 */
#include "countries/sky.h"

#include "countries/background_file.h"
#include "countries/day_keys.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace Country {

namespace {

// The sun and moon are placed with pi written to this precision.
constexpr float kSkyPi = 3.1415925f;

// The sun's tint at the horizon; Evaluate blends it toward white as the sun climbs.
const Color kLowSunTint(234, 225, 190, 255);
// The moon's colour when there is no night light left after the rain: faint and mostly
// transparent.
const Color kDimMoon(255, 255, 255, 32);

// The texture's colour operations (Texture::SetColorOp).
constexpr int kAddColourOp = 0;
constexpr int kModulateColourOp = 1;

// The sky's colour sets: each "Key" one set, each child element of a key
// one colour.
std::vector<std::vector<Color>> ReadColourSets(const tinyxml2::XMLElement* keys)
{
    // A null element gives no sets. A key with no children gives an empty set, which Evaluate then
    // blends down to no colours.
    std::vector<std::vector<Color>> sets;
    for (const tinyxml2::XMLElement* key = keys != nullptr ? keys->FirstChildElement("Key") : nullptr; key != nullptr;
         key = key->NextSiblingElement("Key")) {
        std::vector<Color> set;
        for (const tinyxml2::XMLElement* c = key->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
            Color colour;
            colour.ReadXml(c);
            set.push_back(colour);
        }
        sets.push_back(set);
    }
    return sets;
}

} // namespace

bool SkyGradient::Read(const tinyxml2::XMLElement* sky, const DataPlace& place)
{
    // Everything is cleared first, so a failed or partial read never mixes with data from an
    // earlier one.
    keys.clear();
    current.clear();
    stops.clear();
    keyList.clear();
    if (sky == nullptr) {
        return false;
    }
    // Only the height decides the return value; missing keys, stops or list are reported through
    // place but do not make Read return false.
    const bool heightRead = place.Read(sky, "height", height);
    keys = ReadColourSets(place.Required(sky, "Keys"));
    const tinyxml2::XMLElement* keyY = place.Required(sky, "KeyY");
    for (const tinyxml2::XMLElement* stop = keyY != nullptr ? keyY->FirstChildElement("Key") : nullptr;
         stop != nullptr; stop = stop->NextSiblingElement("Key")) {
        float y = 0.0f;
        place.Read(stop, "value", y);
        stops.push_back(y);
    }
    const tinyxml2::XMLElement* list = place.Required(sky, "KeyList");
    keyList = place.ReadKeyIds(list, "KeyID");
    if (list != nullptr && keyList.empty()) {
        place.Fault("the key list is empty: the sky keeps its colours");
    }
    place.CheckKeyIds(keyList, keys.size(), "the key list");
    size_t longest = 0;
    for (const std::vector<Color>& set : keys) {
        longest = std::max(longest, set.size());
    }
    // The evaluation then never allocates.
    current.reserve(longest);
    return heightRead;
}

void SkyGradient::Evaluate(float hour)
{
    if (keyList.empty() || keys.empty()) {
        return;
    }
    const HourPosition at = LocateHour(hour, static_cast<int>(keyList.size()));
    const int last = static_cast<int>(keys.size()) - 1;
    // Ids are clamped into the range of sets, so an out-of-range id picks the first or last set
    // instead of reading past the vector.
    const std::vector<Color>& from = keys[static_cast<size_t>(std::min(last, std::max(0, keyList[at.i])))];
    const std::vector<Color>& to = keys[static_cast<size_t>(std::min(last, std::max(0, keyList[at.j])))];
    // Sets of different lengths are blended only over the stops they share; stops beyond the
    // shorter set are dropped from current.
    const size_t count = std::min(from.size(), to.size());
    current.resize(count);
    for (size_t s = 0; s < count; ++s) {
        current[s] = LerpColor(from[s], to[s], at.f);
    }
}

void SkyGradient::Draw() const
{
    // Bands are limited to stops that have a colour. Three stops with three colours give two
    // bands, 0 to 1 and 1 to 2, while two colours over any number of stops give one band.
    const size_t count = std::min(stops.size(), current.size());
    if (stops.size() < 2) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.EnableTexture(false);
    for (size_t s = 0; s + 1 < count; ++s) {
        const glm::vec3 corners[4] = {
            glm::vec3(0.0f, stops[s], 0.0f),
            glm::vec3(800.0f, stops[s], 0.0f),
            glm::vec3(0.0f, stops[s + 1], 0.0f),
            glm::vec3(800.0f, stops[s + 1], 0.0f),
        };
        const Color colours[4] = { current[s], current[s], current[s + 1], current[s + 1] };
        device.DrawQuad(corners, colours, 0.0f, 1.0f, 0.0f, 1.0f);
    }
    device.EnableTexture(true);
}

void SkyLights::LoadPicture()
{
    picture = Core::g_resourceManager.GetTexture("#Lightings");
    if (picture != nullptr) {
        picture->SetFilter(kLinearFilter);
    }
}

void SkyLights::Evaluate(float h, float rain)
{
    hour = h;
    // Three-hour segments: hour 7.5 is segment 2 with fraction 0.5.
    segment = static_cast<int>(h / 3.0f);
    segmentFraction = h / 3.0f - static_cast<float>(segment);

    float height = 0.0f;
    // The sun's height rises as a quarter sine from 6 to 9, stays 1 from 9 to 15, and falls as a
    // quarter cosine from 15 to 18. Elsewhere it is 0 and the tint stays kLowSunTint. At 7.5 the
    // height is sin(pi/4), about 0.71.
    if (segment == 2) {
        height = std::sin(segmentFraction * kSkyPi / 2.0f);
    } else if (segment == 3 || segment == 4) {
        height = 1.0f;
    } else if (segment == 5) {
        height = std::cos(segmentFraction * kSkyPi / 2.0f);
    }
    sunTint = LerpColor(kLowSunTint, Color::White(), height);

    // m is 1 at midnight and noon and 0 at 6 and 18. The halo grey is applied only from hour 6 to
    // before 21, so it is white at noon and black at 6 and 18, while haloScale runs from 3 at noon
    // to 6 at 6 and 18.
    const float m = (std::cos(h / 6.0f * kSkyPi) + 1.0f) * 0.5f;
    const int grey = segment >= 2 && segment <= 6 ? static_cast<int>(m * 255.0f) : 0;
    const uint8_t g = static_cast<uint8_t>(std::min(255, std::max(0, grey)));
    haloColour = Color(g, g, g, 255);

    // The sun circles the point (400, horizonY). At 6 it stands at x 400 + sunRadius on the
    // horizon, at 12 at y horizonY + sunRadius * sunFlatten, and at 18 at x 400 - sunRadius. Its
    // scale is 1 at 6 and 18 and 0.7 at noon.
    sunX = sunRadius * std::cos(h / 12.0f * kSkyPi - kSkyPi / 2.0f) + 400.0f;
    sunY = sunRadius * std::sin(h / 12.0f * kSkyPi - kSkyPi / 2.0f) * sunFlatten + horizonY;
    sunScale = 1.0f - std::sin((h - 6.0f) / 12.0f * kSkyPi) * 0.3f;
    haloScale = (1.0f - m) * 3.0f + 3.0f;

    // night is 1 at midnight and falls to 0 at 6. It stays clamped at 0 through the day, then
    // rises again from 18 to 24.
    float night = segment < 6 ? std::sin((1.0f - h / 6.0f) * kSkyPi / 2.0f)
                              : std::sin((h - 18.0f) / 6.0f * kSkyPi / 2.0f);
    night = std::max(0.0f, night);
    // The rain takes its share off the night light, so with rain 1 the moon stays kDimMoon. The
    // stars' alpha reaches at most 128.
    const float reduced = night - rain * night;
    moonColour = LerpColor(kDimMoon, Color::White(), reduced);
    starColour = Color(255, 255, 255, static_cast<uint8_t>(std::min(255, static_cast<int>(night * 128.0f))));

    // The moon is half a turn behind the sun: highest at midnight with scale 0.6, lowest at noon
    // with scale 1. moonLight runs from 0.5 to 0.9.
    moonX = std::cos(h / 12.0f * kSkyPi + kSkyPi / 2.0f) * moonRadius + 400.0f;
    moonY = std::sin(h / 12.0f * kSkyPi + kSkyPi / 2.0f) * moonRadius * moonFlatten + horizonY;
    moonScale = 0.8f - std::sin((h + 6.0f) / 12.0f * kSkyPi) * 0.2f;
    moonLight = reduced * 0.4f + 0.5f;
}

void SkyLights::Draw() const
{
    RenderDevice& device = g_renderDevice;
    const Rect body(-64, -64, 128, 128);
    // The halo quad reaches 64 * haloScale below the sun's centre, so the sun is drawn while any
    // part of its halo can still show above the horizon.
    if (picture != nullptr && sunY - horizonY > -64.0f * haloScale) {
        device.PushMatrix();
        device.Translate(sunX, sunY - horizonY, 0.0f);

        device.PushMatrix();
        device.ScaleUniform(haloScale);
        device.SetColor(haloColour);
        // The halo's grey is added to the picture: it brightens the glow
        // toward noon instead of darkening it.
        picture->SetColorOp(kAddColourOp);
        picture->Bind();
        device.DrawTexturedRect(body, 0.5f, 0.75f, 0.0f, 0.5f);
        device.PopMatrix();

        // The sun's body goes back to modulation and normal blending, at a quarter of its tint's
        // alpha.
        device.SetBlendMode(kNormalBlending);
        picture->SetColorOp(kModulateColourOp);
        picture->Bind();
        device.PushMatrix();
        device.ScaleUniform(sunScale);
        device.SetColor(Color(sunTint.r, sunTint.g, sunTint.b, static_cast<uint8_t>(sunTint.a / 4)));
        device.DrawTexturedRect(body, 0.5f, 0.75f, 0.5f, 1.0f);
        device.PopMatrix();

        device.PopMatrix();
    }
    if (picture != nullptr && moonY - horizonY > -128.0f) {
        device.PushMatrix();
        device.Translate(moonX, moonY - horizonY, 0.0f);
        device.ScaleUniform(moonScale);
        picture->Bind();
        device.SetColor(Color::FromAlpha(static_cast<uint8_t>(static_cast<int>(moonColour.a * 0.8f))));
        // The glow is added at 80% of the moon's alpha, then the body is drawn with normal
        // blending at full alpha, which leaves normal blending for the next draw.
        device.SetBlendMode(kAdditiveBlending);
        device.DrawTexturedRect(Rect(-96, -96, 192, 192), 0.0625f, 0.4375f, 0.125f, 0.875f);
        device.SetColor(Color::FromAlpha(moonColour.a));
        device.SetBlendMode(kNormalBlending);
        device.DrawTexturedRect(body, 0.75f, 1.0f, 0.5f, 1.0f);
        device.PopMatrix();
    }
    device.SetColor(Color::White());
    device.SetLogicalViewport();
    if (device.IsFullScreen()) {
        // Setting the logical viewport pushed a projection there; the
        // caller's transforms stay as they were.
        device.PopOrtho();
        device.SetMatrixMode(RenderDevice::World);
    }
}

} // namespace Country
