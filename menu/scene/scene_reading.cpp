/*
 * Helpers shared by the scene readers and drawers: picture lookups by id or attribute through the
 * resource manager, number and point reads with zero defaults, the share of a padded texture that
 * a picture fills, a half-open hit test, and drawing a picture at a point.
 */
#include "menu/scene/scene_reading.h"

#include "engine/core/xml_read.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"

#include <tinyxml2.h>

namespace Menu {

RectangleTexture* LinearSceneTexture(const std::string& id, bool clamped)
{
    RectangleTexture* texture = Core::g_resourceManager.GetTexture(id);
    if (texture != nullptr) {
        // The filter and addressing are set on the resource manager's own texture, so every other
        // user of that id also draws with them.
        texture->SetFilter(kLinearFilter);
        if (clamped) {
            texture->SetAddressMode(1);
        }
    }
    return texture;
}

RectangleTexture* LinearSceneTextureOf(const tinyxml2::XMLElement& element, const char* attribute, bool clamped)
{
    std::string id;
    if (!ReadXmlString(&element, attribute, id)) {
        return nullptr;
    }
    return LinearSceneTexture(id, clamped);
}

RectangleTexture* SceneTextureOf(const tinyxml2::XMLElement& element, const char* attribute)
{
    std::string id;
    if (!ReadXmlString(&element, attribute, id)) {
        return nullptr;
    }
    return Core::g_resourceManager.GetTexture(id);
}

float SceneFloat(const tinyxml2::XMLElement& element, const char* name)
{
    float value = 0.0f;
    ReadXmlFloat(&element, name, value);
    return value;
}

Point SceneChildPoint(const tinyxml2::XMLElement& element, const char* name)
{
    Point point;
    if (const tinyxml2::XMLElement* child = element.FirstChildElement(name)) {
        point.ReadXml(child);
    }
    return point;
}

float PictureUShare(const RectangleTexture& texture)
{
    const int tw = texture.GetTextureWidth();
    // A 600-wide picture in a 1024-wide texture gives 0.5859, the u at which the picture ends.
    return tw > 0 ? static_cast<float>(texture.GetPictureWidth()) / static_cast<float>(tw) : 0.0f;
}

float PictureVShare(const RectangleTexture& texture)
{
    const int th = texture.GetTextureHeight();
    return th > 0 ? static_cast<float>(texture.GetPictureHeight()) / static_cast<float>(th) : 0.0f;
}

bool InsideHitRect(const Rect& rect, const Point& p)
{
    // For a rect at (10, 10) of size 20 x 20, (10, 29) is inside and (30, 15) is not.
    return p.x >= rect.x && p.y >= rect.y && p.x < rect.x + rect.width && p.y < rect.y + rect.height;
}

void DrawPictureAt(const RectangleTexture* texture, int x, int y)
{
    if (texture != nullptr) {
        texture->Bind();
        texture->Draw(Point(x, y));
    }
}

} // namespace Menu
