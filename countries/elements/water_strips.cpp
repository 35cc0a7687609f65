/*
 * Reads the water surfaces and strips of a background section and animates them by the hour. A
 * WaterStrip moves a scroll offset by its speed and blends its colour from four key colours
 * through kWaterKeyList at the hour. Its Draw binds the picture once, switches the device to the
 * texture matrix and additive blending, draws three scrolled layers, then restores the world
 * matrix, normal blending and white. A Strip blends a min and a max colour the same way, and its
 * Draw mixes them by the sine of its stepped phase while drawing its ribbon once for each of two
 * passes.
 */
#include "countries/elements/water_strips.h"

#include "countries/background_file.h"
#include "countries/day_keys.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace Country {

// One entry for each hour step, each an index into the keyed colours; every entry lies in 0 to 3,
// which is why a strip's colour list shorter than kWaterKeyColours is refused.
const int kWaterKeyList[kWaterKeyEntries] = { 0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3, 2, 1, 0, 0, 0, 0 };

namespace {

// A strip's ribbon is sampled into this many sections.
constexpr int kStripSegments = 50;
// A new strip shows its noon colours.
constexpr float kStripFirstHour = 12.0f;
// The dt of the one update a strip gets when read, so its phase starts at 0.3 rather than 0.
constexpr float kStripFirstStep = 0.3f;

RectangleTexture* LinearPicture(const DataPlace& place, const tinyxml2::XMLElement* element, const char* attribute)
{
    // Starts as null so that a picture ReadPicture does not set stays null, which both Draw
    // methods treat as nothing to draw.
    RectangleTexture* picture = nullptr;
    place.ReadPicture(element, attribute, picture);
    return picture;
}

FPoint ReadDrift(const DataPlace& place, const tinyxml2::XMLElement* element, int layer)
{
    FPoint drift;
    const std::string number = ToString(layer);
    // Layer 2, for example, reads "sX2" and "sY2".
    place.Read(element, ("sX" + number).c_str(), drift.x);
    place.Read(element, ("sY" + number).c_str(), drift.y);
    return drift;
}

// One water layer: the texture moved by the offset and scaled, then the
// texture matrix back to identity.
void DrawWaterLayer(const WaterStrip& water, float u, float v)
{
    RenderDevice& device = g_renderDevice;
    // Translate and scale act on the texture matrix that Draw selected, so they shift and size the
    // texture, not the quad; LoadIdentity resets it so the next layer's shift does not add to this
    // one's.
    device.Translate(u, v, 0.0f);
    device.ScaleUniform(water.scale);
    device.DrawQuadScrolled(water.x, water.y, water.width, water.height, 0.0f);
    device.LoadIdentity();
}

} // namespace

void WaterStrip::Update(float dt, float hour)
{
    // offset keeps growing, and each layer turns it into a texture shift through its drift: a
    // drift x of 0.1 at speed 2 shifts that layer by 0.2 texture units a second.
    offset += speed * dt;
    BlendByHour(keyColours, kWaterKeyList, kWaterKeyEntries, hour, colour);
}

void WaterStrip::Draw() const
{
    if (picture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.SetColor(colour);
    picture->Bind();
    device.SetMatrixMode(RenderDevice::Texture);
    device.SetBlendMode(kAdditiveBlending);
    // The added constants set the first two layers apart even while offset is still 0; the third
    // layer reuses the colour and blending set for the second.
    DrawWaterLayer(*this, drift1.x * offset + 0.7f, drift1.y * offset + 3.5f);
    device.SetColor(colour);
    device.SetBlendMode(kAdditiveBlending);
    DrawWaterLayer(*this, drift2.x * offset + 2.6f, drift2.y * offset + 1.0f);
    DrawWaterLayer(*this, drift3.x * offset, drift3.y * offset);
    // Restores the world matrix mode, normal blending and white so the background's later drawing
    // is not scrolled, added or tinted.
    device.SetMatrixMode(RenderDevice::World);
    device.SetBlendMode(kNormalBlending);
    device.SetColor(Color::White());
}

void Strip::Update(float dt, float hour, bool withAlpha)
{
    BlendByHour(minColours, kWaterKeyList, kWaterKeyEntries, hour, minColour);
    BlendByHour(maxColours, kWaterKeyList, kWaterKeyEntries, hour, maxColour);
    if (withAlpha) {
        // Only the low byte of alpha is kept: 255 stays 255, 300 becomes 44.
        const uint8_t a = static_cast<uint8_t>(static_cast<int>(alpha) & 0xFF);
        minColour.a = a;
        maxColour.a = a;
    }
    phase += dt;
}

// The step is given in pixels per unit of phase for the faster pass: speed1 0.5 with scale1 2
// gives 840 × 0.25 = 210. A scale near zero is held at 1e-3 so the ratio stays finite.
float Strip::DrawnPhase() const
{
    // A unit of phase scrolls a pass's texture by its speed in turns of a
    // picture repeated `scale` times along the ribbon.
    return DriftStep(phase,
        kStripSpanPixels
            * std::max(std::fabs(speed1) / std::max(std::fabs(scale1), 1e-3f),
                std::fabs(speed2) / std::max(std::fabs(scale2), 1e-3f)));
}

void Strip::Draw()
{
    if (picture == nullptr) {
        return;
    }
    const float phase = DrawnPhase();
    // t runs from 0 to 1 with the sine of the phase; phase 0 gives 0.5, an even mix of the two
    // colours.
    const float t = (std::sin(phase) + 1.0f) * 0.5f;
    picture->Bind();
    const Color colour = LerpColor(minColour, maxColour, t);
    RenderDevice& device = g_renderDevice;
    // Each pass is {scale, speed}: the ribbon's texture repeat, its scroll, and a factor on the
    // bob.
    const float passes[2][2] = { { scale1, speed1 }, { scale2, speed2 } };
    for (const auto& pass : passes) {
        // The one ribbon serves both passes, so its repeat and scroll are set anew for each pass.
        ribbon.repeat = pass[0];
        ribbon.SetColor(phase, colour);
        ribbon.scroll = pass[1];
        device.PushMatrix();
        // Lifts the ribbon by bob × sin(phase) × the pass's speed, so a pass of speed 0 does not
        // bob; the push and pop keep the shift out of the second pass.
        device.Translate(0.0f, -(bob * std::sin(phase) * pass[1]), 0.0f);
        ribbon.Draw();
        device.PopMatrix();
    }
    device.SetColor(Color::White());
}

std::vector<WaterStrip> ReadWaterList(const tinyxml2::XMLElement* section, const DataPlace& place)
{
    std::vector<WaterStrip> list;
    int number = 1;
    // Every child element is read whatever its tag, numbered from 1; the key colours are fixed
    // here and never read from the file.
    for (const tinyxml2::XMLElement* e = section != nullptr ? section->FirstChildElement() : nullptr; e != nullptr;
         e = e->NextSiblingElement(), ++number) {
        const DataPlace at = place.Below(e->Name(), number);
        WaterStrip water;
        at.Read(e, "x", water.x);
        at.Read(e, "y", water.y);
        at.Read(e, "Width", water.width);
        at.Read(e, "Height", water.height);
        water.picture = LinearPicture(at, e, "tex");
        water.keyColours = { Color(40, 40, 60, 190), Color(120, 80, 80, 128), Color(170, 120, 120, 128),
            Color(255, 255, 255, 64) };
        water.drift1 = ReadDrift(at, e, 1);
        water.drift2 = ReadDrift(at, e, 2);
        water.drift3 = ReadDrift(at, e, 3);
        at.Read(e, "Scale", water.scale);
        at.Read(e, "Speed", water.speed);
        list.push_back(water);
    }
    return list;
}

std::vector<Strip> ReadStripList(const tinyxml2::XMLElement* section, const DataPlace& place, bool withAlpha)
{
    std::vector<Strip> list;
    int number = 1;
    for (const tinyxml2::XMLElement* e = section != nullptr ? section->FirstChildElement("Strip") : nullptr;
         e != nullptr; e = e->NextSiblingElement("Strip"), ++number) {
        const DataPlace at = place.Below("Strip", number);
        Strip strip;
        strip.minColours = at.ReadColours(at.Required(e, "ColorsMin"), "Color");
        strip.maxColours = at.ReadColours(at.Required(e, "ColorsMax"), "Color");
        // kWaterKeyList indexes colours up to 3, so both lists need at least four; a skipped strip
        // still advances number through the loop's increment.
        if (strip.minColours.size() < kWaterKeyColours || strip.maxColours.size() < kWaterKeyColours) {
            at.Fault("fewer than " + ToString(static_cast<int>(kWaterKeyColours))
                + " colours in a list: the strip is left out");
            continue;
        }
        strip.picture = LinearPicture(at, e, "Texture");
        const tinyxml2::XMLElement* keys = at.Required(e, "Keys");
        for (const tinyxml2::XMLElement* key = keys != nullptr ? keys->FirstChildElement("Key") : nullptr;
             key != nullptr; key = key->NextSiblingElement("Key")) {
            float x = 0.0f;
            float y = 0.0f;
            float width = 0.0f;
            at.Read(key, "x", x);
            at.Read(key, "y", y);
            // The key's "Height" is the ribbon's width at that point.
            at.Read(key, "Height", width);
            strip.ribbon.AddPoint(x, y, width);
        }
        strip.ribbon.Build(kStripSegments);
        at.Read(e, "Scale1", strip.scale1);
        at.Read(e, "Scale2", strip.scale2);
        at.Read(e, "Speed1", strip.speed1);
        at.Read(e, "Speed2", strip.speed2);
        if (withAlpha) {
            at.Read(e, "alpha", strip.alpha);
        }
        at.Read(e, "ySpeed", strip.bob);
        // Sets minColour and maxColour before the first frame, since Draw uses them.
        strip.Update(kStripFirstStep, kStripFirstHour, withAlpha);
        list.push_back(strip);
    }
    return list;
}

} // namespace Country
