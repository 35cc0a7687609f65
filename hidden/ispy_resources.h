#pragma once

#include <map>
#include <memory>
#include <string>

class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

// The textures of a hidden-object level by their ids in the level file.
// Each carries the hit mask of its picture (every pixel that is not fully
// transparent), so clicks are tested against what the player sees even
// without a drawing device; the device copy, when there is a device, draws
// smoothly and never wraps at the edges.
class ISpyResources {
public:
    // The "texture2D" children of "Resources"; a null element gives none.
    // `source` names the level file in the log lines.
    explicit ISpyResources(const tinyxml2::XMLElement* resources, const std::string& source = "level file");
    // Releases every texture from the device.
    ~ISpyResources();
    ISpyResources(const ISpyResources&) = delete;
    ISpyResources& operator=(const ISpyResources&) = delete;

    // Null for an id the level does not declare.
    RectangleTexture* GetTexture(const std::string& id) const;
    int GetCount() const { return static_cast<int>(m_textures.size()); }

private:
    std::map<std::string, std::unique_ptr<RectangleTexture>> m_textures;
};
