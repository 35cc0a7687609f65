/*
 * Animates and draws the glow round a country's sun: a set of rays and flares, each with three-key
 * paths for size, colour and alpha. The paths are sampled by the fraction of each one's life, and
 * a ray or flare gets fresh random values once its age reaches its life. SunRaySet::Update ages
 * and turns them, and Draw blends them additively around the set's position, binding one picture
 * per group. LightingKeys turns the "SunGlow" keys into a curve over the day, and Evaluate hands
 * the hour's alpha to the rays, where it scales every ray and flare alpha.
 */
#include "countries/sun_glow.h"

#include "countries/background_file.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace Country {

namespace {

// Three keys give a rise and fall over a life (start, middle, end), and the gradient is
// recalculated once all three are in.
void SetKeys(SplinePath<float>& path, float first, float second, float third)
{
    // Cleared in place: a renewed ray reuses its keys' memory.
    path.clear();
    path.addKey(first);
    path.addKey(second);
    path.addKey(third);
    path.CalculateGradient(false);
}

// Truncates, then clamps to 0..255: 300.0 gives 255, -5.0 gives 0 and 12.7 gives 12.
uint8_t ChannelByte(float value)
{
    return static_cast<uint8_t>(std::min(255, std::max(0, static_cast<int>(value))));
}

RectangleTexture* GlowPicture(const char* id)
{
    // Null when the resource manager has no such picture; the set then skips drawing that whole
    // group.
    RectangleTexture* picture = Core::g_resourceManager.GetTexture(id);
    if (picture != nullptr) {
        picture->SetFilter(kLinearFilter);
    }
    return picture;
}

// A rectangle of float corners in one colour, the whole picture over it.
void DrawGlowRect(float x, float y, float width, float height, const Color& colour)
{
    const glm::vec3 corners[4] = {
        glm::vec3(x, y, 0.0f),
        glm::vec3(x + width, y, 0.0f),
        glm::vec3(x, y + height, 0.0f),
        glm::vec3(x + width, y + height, 0.0f),
    };
    const Color colours[4] = { colour, colour, colour, colour };
    g_renderDevice.DrawQuad(corners, colours, 0.0f, 1.0f, 0.0f, 1.0f);
}

} // namespace

float SampleOverLife(const SplinePath<float>& path, float fraction)
{
    // Splits the fraction evenly over the segments between keys. With 3 keys, 0.75 gives p 1.5,
    // which is segment 1 at 0.5 of its way. A negative fraction counts as 0.
    const int keys = path.getKeyCount();
    if (keys == 0) {
        return 0.0f;
    }
    // From 1 on, and with a single key, the last key's value is taken directly, so the segment
    // never runs past the end.
    if (fraction >= 1.0f || keys == 1) {
        return path.keys().back().first;
    }
    const float p = std::max(0.0f, fraction) * static_cast<float>(keys - 1);
    const int segment = static_cast<int>(p);
    return path.getFrame(segment, p - static_cast<float>(segment));
}

void SunRay::Reset()
{
    angle = RandomFloat(360.0f);
    spin = RandomFloat(8.0f) - 4.0f;
    SetKeys(alphaPath, 0.0f, 16.0f + RandomFloat(58.0f), 0.0f);
    SetKeys(red, 106.0f, 249.0f, 98.0f);
    SetKeys(green, 0.0f, 158.0f, 50.0f);
    SetKeys(blue, 0.0f, 98.0f, 21.0f);
    SetKeys(size, 144.0f + RandomFloat(118.0f), 232.0f + RandomFloat(180.0f), 141.0f);
    age = 0.0f;
    life = 2.0f + RandomFloat(2.0f);
}

void SunRay::Draw(float alpha, float rain) const
{
    // Age can pass life before Update renews the ray, so the fraction is capped at 1.
    const float q = std::min(1.0f, age / life);
    // A size of 256 gives scale 2: the rectangle is then 256 by 64, centred 100 out along the
    // ray's direction.
    const float scale = SampleOverLife(size, q) / 128.0f;
    float a = SampleOverLife(alphaPath, q) * alpha;
    // Rain takes away its share of the alpha in whole steps. An alpha of 60 with rain 0.25 loses
    // 15 and becomes 45; rain 1 leaves 0.
    a -= static_cast<float>(static_cast<int>(std::min(255.0f, std::max(0.0f, a)) * rain));
    const Color colour(ChannelByte(SampleOverLife(red, q)), ChannelByte(SampleOverLife(green, q)),
        ChannelByte(SampleOverLife(blue, q)), ChannelByte(a));
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    // Rotating before translating moves the rectangle out along the ray's angle. Push and Pop keep
    // the set's translation for the next ray.
    device.Rotate(0.0f, 0.0f, 1.0f, angle);
    device.Translate(scale * 50.0f, 0.0f, 0.0f);
    DrawGlowRect(-scale * 64.0f, -scale * 16.0f, scale * 128.0f, scale * 32.0f, colour);
    device.PopMatrix();
}

void SunFlare::Reset()
{
    SetKeys(alphaPath, 0.0f, 90.0f + RandomFloat(60.0f), 0.0f);
    SetKeys(red, 228.0f, 243.0f, 231.0f);
    SetKeys(green, 163.0f, 105.0f, 81.0f);
    SetKeys(blue, 27.0f, 75.0f, 24.0f);
    size = 100.0f + RandomFloat(130.0f);
    age = 0.0f;
    life = 1.0f + RandomFloat(3.0f);
}

void SunFlare::Draw(float alpha) const
{
    const float q = std::min(1.0f, age / life);
    const Color colour(ChannelByte(SampleOverLife(red, q)), ChannelByte(SampleOverLife(green, q)),
        ChannelByte(SampleOverLife(blue, q)), ChannelByte(SampleOverLife(alphaPath, q) * alpha));
    // A square whose side is twice size, centred on the set's position.
    DrawGlowRect(-size, -size, 2.0f * size, 2.0f * size, colour);
}

SunRaySet::SunRaySet()
    : rayPicture(GlowPicture("#NewSunRay"))
    , flarePicture(GlowPicture("#NewSunGlow"))
{
    for (SunRay& ray : rays) {
        ray.Reset();
    }
    for (SunFlare& flare : flares) {
        flare.Reset();
    }
}

void SunRaySet::Update(float dt)
{
    // A ray renewed here gets a new angle, spin and paths, and its alpha path starts again from 0.
    for (SunRay& ray : rays) {
        ray.age += dt;
        ray.angle += ray.spin * dt;
        if (ray.age >= ray.life) {
            ray.Reset();
        }
    }
    for (SunFlare& flare : flares) {
        flare.age += dt;
        if (flare.age >= flare.life) {
            flare.Reset();
        }
    }
}

void SunRaySet::Draw(float rain) const
{
    RenderDevice& device = g_renderDevice;
    device.SetBlendMode(kAdditiveBlending);
    device.PushMatrix();
    device.Translate(x, y, 0.0f);
    // Each group binds its picture once and is skipped whole when the picture is missing; rain
    // reaches only the rays.
    if (rayPicture != nullptr) {
        rayPicture->Bind();
        for (const SunRay& ray : rays) {
            ray.Draw(alpha, rain);
        }
    }
    if (flarePicture != nullptr) {
        flarePicture->Bind();
        for (const SunFlare& flare : flares) {
            flare.Draw(alpha);
        }
    }
    device.PopMatrix();
    device.SetBlendMode(kNormalBlending);
}

LightingKeys::LightingKeys(const tinyxml2::XMLElement* sunGlow, const DataPlace& place)
{
    // The fixed ends at 0 and 1 of the day hold the glow at alpha 0 at midnight, and keys read
    // from the file fall between them.
    curve.addKey(0.0f, 0.0f);
    for (const tinyxml2::XMLElement* key = sunGlow != nullptr ? sunGlow->FirstChildElement("Key") : nullptr;
         key != nullptr; key = key->NextSiblingElement("Key")) {
        float time = 0.0f;
        float keyAlpha = 0.0f;
        if (!place.Read(key, "time", time) || !place.Read(key, "alpha", keyAlpha)) {
            continue;
        }
        // Hours become day fractions, so a key at 12 sits at 0.5. A key at 0 or 24 would duplicate
        // a fixed end and is skipped.
        const float t = time / 24.0f;
        if (std::fabs(t) <= 0.001f || std::fabs(t - 1.0f) <= 0.001f) {
            continue;
        }
        curve.addKey(keyAlpha, t);
    }
    curve.addKey(0.0f, 1.0f);
    curve.CalculateGradient(false);
    // The rays stay at full strength until the first Evaluate sets the hour's alpha.
    rays.alpha = 1.0f;
}

void LightingKeys::Evaluate(float hour)
{
    // The curve can go past its keys between them, so the alpha is clamped to 0..1.
    alpha = std::min(1.0f, std::max(0.0f, curve.getGlobalFrame(hour / 24.0f)));
    rays.alpha = alpha;
}

} // namespace Country
