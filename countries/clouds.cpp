/*
 * Loads each "Cloud" record from a country's background data and draws it as an 800-by-256 band of
 * a wrapping picture, tinted by the hour. ReadClouds makes one CloudRecord per element, and
 * CloudRecord::Read fills its position, speed, pictures and key colours. Each frame the owner
 * calls UpdateColours with the hour to blend the body and light colours, then Draw, which scrolls
 * both bands by DrawnX(). The light band is optional and uses the body's key list, so its colour
 * changes at the same hours.
 */
#include "countries/clouds.h"

#include "countries/background_file.h"
#include "countries/day_keys.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"

#include <tinyxml2.h>

namespace Country {

namespace {

// Scrolling a band moves its picture by texels of a 1024-wide picture.
constexpr float kCloudScrollWidth = 1024.0f;
// The bands have a fixed height. DrawBand stacks them from y downward in y + 256.
constexpr float kCloudBandHeight = 256.0f;

// A band picture: linear filtering, wrapping so that it scrolls round.
RectangleTexture* CloudPicture(const std::string& name)
{
    // Pictures come from the shared resource manager under the name with "#" in front. A missing
    // picture is returned as null and left unconfigured, and every draw path checks for null.
    RectangleTexture* picture = Core::g_resourceManager.GetTexture("#" + name);
    if (picture != nullptr) {
        picture->SetFilter(kLinearFilter);
        picture->SetAddressMode(0);
    }
    return picture;
}

// Draws one screen-wide quad, 800 wide, with the same colour at all four corners. The horizontal
// texture range u0..u1 is what makes the band scroll.
void DrawBand(float y, const Color& colour, float u0, float u1, float v1)
{
    const glm::vec3 corners[4] = {
        glm::vec3(0.0f, y, 0.0f),
        glm::vec3(800.0f, y, 0.0f),
        glm::vec3(0.0f, y + kCloudBandHeight, 0.0f),
        glm::vec3(800.0f, y + kCloudBandHeight, 0.0f),
    };
    const Color colours[4] = { colour, colour, colour, colour };
    g_renderDevice.DrawQuad(corners, colours, u0, u1, 0.0f, v1);
}

} // namespace

void CloudRecord::Read(const tinyxml2::XMLElement* cloud, const DataPlace& place)
{
    float v = 0.0f;
    float variation = 0.0f;
    place.Read(cloud, "x", x);
    place.Read(cloud, "y", y);
    place.Read(cloud, "v", v);
    place.Read(cloud, "vVariation", variation);
    // The speed is fixed once per read. For example, v = 10 and variation = 2 give 10 +
    // RandomFloat(4) - 2, so each cloud keeps its own speed for as long as the record lives.
    speed = v + RandomFloat(2.0f * variation) - variation;
    if (place.Read(cloud, "texture", textureName)) {
        texture = CloudPicture(textureName);
    }
    const tinyxml2::XMLElement* normal = place.Required(cloud, "Normal");
    const DataPlace normalPlace = place.Below("Normal");
    keys = normalPlace.ReadColours(normalPlace.Required(normal, "Keys"), "Key");
    const tinyxml2::XMLElement* list = normalPlace.Required(normal, "KeyList");
    keyList = normalPlace.ReadKeyIds(list, "KeyID");
    // This only warns when a KeyList element exists but holds no KeyID. A missing KeyList is
    // already reported by Required. With an empty list BlendByHour returns false, so the colour
    // never changes.
    if (list != nullptr && keyList.empty()) {
        normalPlace.Fault("the key list is empty: the cloud keeps its colour");
    }
    normalPlace.CheckKeyIds(keyList, keys.size(), "the key list");

    std::string lightName;
    // The light is optional, and its absence is not logged. Without textureLight the record keeps
    // a null lightTexture, and neither UpdateColours nor Draw touches the light.
    if (!ReadXmlString(cloud, "textureLight", lightName)) {
        return;
    }
    lightTexture = CloudPicture(lightName);
    const tinyxml2::XMLElement* light = place.Required(cloud, "Light");
    const DataPlace lightPlace = place.Below("Light");
    lightKeys = lightPlace.ReadColours(lightPlace.Required(light, "Keys"), "Key");
    lightKeyList = lightPlace.ReadKeyIds(lightPlace.Required(light, "KeyList"), "KeyID");
    // The light follows the body's key list.
    lightPlace.CheckKeyIds(keyList, lightKeys.size(), "the body's key list");
}

void CloudRecord::UpdateColours(float hour)
{
    // BlendByHour leaves the colour untouched when the list or the keys are empty. A cloud with
    // bad keys therefore keeps its previous or default colour.
    BlendByHour(keys, keyList, hour, colour);
    if (lightTexture != nullptr) {
        // The light colours are indexed by the body's keyList. An index past lightKeys is clamped
        // to the last light colour by KeyAt.
        BlendByHour(lightKeys, keyList, hour, lightColour);
    }
}

float CloudRecord::DrawnX() const
{
    // A unit of x scrolls the light band a pixel across the 800 of the
    // window, and the body about as much (its picture is about as wide).
    return DriftStep(x, 1.0f);
}

void CloudRecord::Draw(float alpha)
{
    const float drawnX = DrawnX();
    if (alpha != kKeyedCloudAlpha) {
        // Any alpha other than the marker overwrites the body's keyed alpha for this and later
        // frames.
        colour.a = static_cast<uint8_t>(static_cast<int>(alpha));
    }
    if (texture != nullptr) {
        texture->Bind();
        // pictureU is the fraction of the texture that the picture really fills, so the band shows
        // only the picture. For example, a 600-texel picture in a 1024-texel texture gives 0.586.
        // A zero-width texture gives 0 instead of dividing by zero.
        const float pictureU = texture->GetTextureWidth() > 0
            ? static_cast<float>(texture->GetPictureWidth()) / static_cast<float>(texture->GetTextureWidth())
            : 0.0f;
        const float pictureV = texture->GetTextureHeight() > 0
            ? static_cast<float>(texture->GetPictureHeight()) / static_cast<float>(texture->GetTextureHeight())
            : 0.0f;
        // The offset is in texture units. An x of 512 shifts the band by half a texture, and the
        // wrapping address mode repeats it.
        const float shift = drawnX / kCloudScrollWidth;
        DrawBand(y, colour, shift, pictureU + shift, pictureV);
    }
    if (lightTexture != nullptr) {
        if (alpha != 0.0f) {
            lightColour.a = static_cast<uint8_t>(static_cast<int>(alpha) & 0xFF);
        }
        lightTexture->Bind();
        const float shift = drawnX;
        // The light's u range spans 800 texels of a 1024-wide texture and starts at the same drawn
        // x.
        DrawBand(y, lightColour, shift / kCloudScrollWidth, (shift + 800.0f) / kCloudScrollWidth, 1.0f);
    }
}

std::vector<CloudRecord> ReadClouds(const tinyxml2::XMLElement* parent, const DataPlace& place)
{
    std::vector<CloudRecord> clouds;
    // number counts the Cloud elements from 1 so that logged faults name the right cloud. Every
    // cloud is kept even when parts of it are missing. A null parent gives an empty list.
    int number = 1;
    for (const tinyxml2::XMLElement* e = parent != nullptr ? parent->FirstChildElement("Cloud") : nullptr;
         e != nullptr; e = e->NextSiblingElement("Cloud"), ++number) {
        CloudRecord cloud;
        cloud.Read(e, place.Below("Cloud", number));
        clouds.push_back(cloud);
    }
    return clouds;
}

} // namespace Country
