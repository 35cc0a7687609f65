#pragma once

#include "engine/resources/basic_resource_manager.h"
#include "engine/resources/big_texture.h"
#include "engine/resources/frame_sequence.h"
#include "engine/resources/strip_animation.h"

#include <memory>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

class Texture;
class RectangleTexture;

namespace Core {

// The game's resource objects for the resource manager: textures and
// rectangle textures, frame sequences, strip animations and big textures,
// uploaded to and released from the render device; fonts go to the device's
// font table.
class EngineResourceObjects {
public:
    using Texture = ::Texture;
    using RectangleTexture = ::RectangleTexture;
    using FrameSequence = ::FrameSequence;
    using StripAnimation = ::StripAnimation;
    using BigTexture = ::BigTexture;

    std::unique_ptr<Texture> CreateTexture(const tinyxml2::XMLElement& element);
    // Named after its id, so that error lines name it.
    std::unique_ptr<RectangleTexture> CreateRectangleTexture(
        const tinyxml2::XMLElement& element, const std::string& id);
    std::unique_ptr<BigTexture> CreateBigTexture(const tinyxml2::XMLElement& element);
    std::unique_ptr<FrameSequence> CreateFrameSequence(
        const tinyxml2::XMLElement& element, const std::string& id);
    // A "#id" texture is looked up through the manager.
    std::unique_ptr<StripAnimation> CreateStripAnimation(const tinyxml2::XMLElement& element,
        const std::string& id, BasicResourceManager<EngineResourceObjects>& manager);

    // A picture that cannot be read leaves the object with nothing uploaded;
    // its entry still counts as uploaded.
    void Upload(Texture& texture, const std::string& path);
    void Upload(RectangleTexture& texture, const std::string& path);
    void Upload(FrameSequence& sequence, const std::string& path);
    void Upload(BigTexture& big, const std::string& path);
    void Release(Texture& texture);
    void Release(RectangleTexture& texture);
    // A texture held reads its picture ahead of its next draw when that
    // would read it (Texture::ReadAhead); one not held ahead of its upload
    // from the path (Texture::ReadFileAhead).
    void ReadAhead(RectangleTexture& texture, const std::string& path, bool held);
    void ForgetReadAhead(RectangleTexture& texture);
    void Release(FrameSequence& sequence);
    void Release(BigTexture& big);

    void AddFont(const FontDeclaration& font);

    // While on, rectangle textures brought into memory are decoded and
    // uploaded only when first drawn (those with a bite mask still at once).
    void SetUploadOnFirstDraw(bool on) { m_uploadOnFirstDraw = on; }

private:
    bool m_uploadOnFirstDraw = false;
};

extern template class BasicResourceManager<EngineResourceObjects>;

// The registry of the game's pictures and animations (see
// BasicResourceManager), on the render device and the sound system.
class ResourceManagerImpl : public BasicResourceManager<EngineResourceObjects> {
public:
    ~ResourceManagerImpl() override;
};

// The one manager of the program. Start-up gives it the frame timer
// (SetFrameTimer) and makes it the sound system's list loader
// (Sound::g_soundSystem.SetListLoader).
extern ResourceManagerImpl g_resourceManager;

} // namespace Core
