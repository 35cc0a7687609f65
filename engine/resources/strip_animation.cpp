/*
 * Builds a strip animation from an XML element, then binds, filters and draws it through one
 * texture while a StripFrames value tracks which frame shows. CreateFromXml resolves the texture
 * first, either through the lookup or by loading a picture, and only then reads the frames and
 * attaches them to that texture's sizes. This order gives the frame's texture coordinates a value
 * before the first Draw.
 */
#include "engine/resources/strip_animation.h"

#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"

#include <tinyxml2.h>

std::unique_ptr<StripAnimation> StripAnimation::CreateFromXml(
    const tinyxml2::XMLElement& element, const std::string& id, const TextureLookup& lookup)
{
    std::string texture;
    if (!ReadXmlString(&element, "texture", texture)) {
        LogError("Animation skipped", "\"" + id + "\": it has no texture");
        return nullptr;
    }
    auto strip = std::make_unique<StripAnimation>();
    // A name starting with '#' goes through the lookup. Any other name, the empty one included, is
    // loaded as a file path.
    if (!texture.empty() && texture[0] == '#') {
        // With no lookup set, a '#' texture fails the same way as an unknown id, with no log line
        // here.
        strip->m_texture = lookup ? lookup(texture) : nullptr;
        if (strip->m_texture == nullptr) {
            return nullptr;
        }
    } else {
        strip->m_loadedTexture = std::make_shared<RectangleTexture>(texture, false);
        strip->m_loadedTexture->Upload(true);
        strip->m_texture = strip->m_loadedTexture.get();
    }
    strip->m_frames.ReadXml(element);
    const RectangleTexture& attached = *strip->m_texture;
    if (!strip->m_frames.Attach(id, attached.GetPictureWidth(), attached.GetPictureHeight(),
            attached.GetTextureWidth(), attached.GetTextureHeight())) {
        // On a refused attach, only a texture this strip loaded itself is unloaded. A looked-up
        // texture belongs to its resource entry and is left alone.
        if (strip->m_loadedTexture) {
            strip->m_loadedTexture->Unload();
        }
        return nullptr;
    }
    return strip;
}

void StripAnimation::Bind() const
{
    if (m_texture != nullptr) {
        m_texture->Bind();
    }
}

void StripAnimation::SetFilter(int filter)
{
    if (m_texture != nullptr) {
        m_texture->SetFilter(filter);
    }
}

// Draw binds nothing itself, so Bind (or another bind of the same texture) must come first.
void StripAnimation::Draw(const Point& point) const
{
    g_renderDevice.DrawTexturedRect(
        Rect(point.x, point.y, m_frames.GetFrameWidth(), m_frames.GetFrameHeight()), m_frames.GetU0(),
        m_frames.GetU1(), m_frames.GetV0(), m_frames.GetV1());
}
