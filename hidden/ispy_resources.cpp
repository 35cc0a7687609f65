#include "hidden/ispy_resources.h"

#include "engine/core/xml_read.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"

#include <tinyxml2.h>

namespace {

constexpr int kLevelTextureClamped = 1;

} // namespace

ISpyResources::ISpyResources(const tinyxml2::XMLElement* resources, const std::string& source)
{
    if (resources == nullptr) {
        return;
    }
    for (const tinyxml2::XMLElement* entry = resources->FirstChildElement("texture2D"); entry != nullptr;
         entry = entry->NextSiblingElement("texture2D")) {
        std::string id;
        std::string path;
        const bool hasId = ReadXmlString(entry, "id", id);
        if (!hasId || !ReadXmlString(entry, "path", path)) {
            LogError(source, std::string("a texture2D without ") + (hasId ? "\"path\"" : "\"id\"")
                    + (hasId ? " (id " + id + ")" : std::string()) + " is left out");
            continue;
        }
        if (m_textures.count(id) != 0) {
            LogError(source, "the texture id " + id + " is declared again; the first one stays");
            continue;
        }
        // The picture is decoded with its mask and uploaded right away, while
        // the decode buffer still holds it; a picture that cannot be read is
        // reported by the loader and draws and hits nothing.
        auto texture = std::make_unique<RectangleTexture>(path, true);
        texture->Upload(true);
        texture->SetFilter(kLinearFilter);
        texture->SetAddressMode(kLevelTextureClamped);
        m_textures.emplace(id, std::move(texture));
    }
}

ISpyResources::~ISpyResources()
{
    for (auto& entry : m_textures) {
        entry.second->Unload();
    }
}

RectangleTexture* ISpyResources::GetTexture(const std::string& id) const
{
    const auto found = m_textures.find(id);
    return found != m_textures.end() ? found->second.get() : nullptr;
}
