/*
 * Supplies the engine's resource objects to the BasicResourceManager template, instantiates that
 * template here and defines the program's single manager. Each Create method hands an XML element
 * to its type's own factory. The Upload and Release overloads choose the load or unload step for
 * each object type. AddFont builds a Font from its declaration and passes it to the render device.
 * The upload-on-first-draw flag decides whether a rectangle texture is decoded at once or deferred
 * until drawn.
 */
#include "engine/resources/resource_manager.h"

#include "engine/core/global_order.h"
#include "engine/render/font.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/basic_resource_manager_impl.h"

#include <tinyxml2.h>

namespace Core {

// This explicit instantiation matches the extern template declaration, so files that include the
// header do not instantiate the manager themselves.
template class BasicResourceManager<EngineResourceObjects>;

ResourceManagerImpl g_resourceManager AQN_GLOBAL(ResourceManager);

ResourceManagerImpl::~ResourceManagerImpl() = default;

std::unique_ptr<Texture> EngineResourceObjects::CreateTexture(const tinyxml2::XMLElement& element)
{
    return Texture::CreateFromXml(&element);
}

std::unique_ptr<RectangleTexture> EngineResourceObjects::CreateRectangleTexture(
    const tinyxml2::XMLElement& element, const std::string& id)
{
    // The name is set only on success; a null result is passed back unchanged.
    std::unique_ptr<RectangleTexture> texture = RectangleTexture::CreateFromXml(&element);
    if (texture) {
        texture->SetName(id);
    }
    return texture;
}

std::unique_ptr<BigTexture> EngineResourceObjects::CreateBigTexture(const tinyxml2::XMLElement& element)
{
    return BigTexture::CreateFromXml(element);
}

std::unique_ptr<FrameSequence> EngineResourceObjects::CreateFrameSequence(
    const tinyxml2::XMLElement& element, const std::string& id)
{
    return FrameSequence::CreateFromXml(element, id);
}

std::unique_ptr<StripAnimation> EngineResourceObjects::CreateStripAnimation(
    const tinyxml2::XMLElement& element, const std::string& id,
    BasicResourceManager<EngineResourceObjects>& manager)
{
    // The lookup captures the manager by reference, so hash ids resolve against this manager's
    // textures.
    return StripAnimation::CreateFromXml(
        element, id, [&manager](const std::string& hashId) { return manager.GetTexture(hashId); });
}

void EngineResourceObjects::Upload(Texture& texture, const std::string& path)
{
    texture.LoadAndUpload(path);
}

void EngineResourceObjects::Upload(RectangleTexture& texture, const std::string& path)
{
    // A bite mask is read from the pixels by hit tests, which do not bind.
    if (m_uploadOnFirstDraw && !texture.IsBiteMaskWanted()) {
        // A deferred texture keeps the path to load from when it is first drawn.
        texture.DeferUpload(path);
        return;
    }
    texture.LoadAndUpload(path);
}

// The path is not used; the sequence builds its file names from its own description.
void EngineResourceObjects::Upload(FrameSequence& sequence, const std::string&)
{
    sequence.Load();
}

void EngineResourceObjects::Upload(BigTexture& big, const std::string& path)
{
    // Split replaces any old chunks first. If it fails, no chunks are left and Upload has nothing
    // to do.
    big.Split(path);
    big.Upload();
}

void EngineResourceObjects::ReadAhead(RectangleTexture& texture, const std::string& path, bool held)
{
    // A texture still held only reads its picture ahead; one not held reads ahead from the file
    // path.
    if (held) {
        texture.ReadAhead();
    } else {
        texture.ReadFileAhead(path);
    }
}

void EngineResourceObjects::ForgetReadAhead(RectangleTexture& texture)
{
    texture.ForgetPictureReadAhead();
}

void EngineResourceObjects::Release(Texture& texture)
{
    texture.Unload();
}

void EngineResourceObjects::Release(RectangleTexture& texture)
{
    texture.Unload();
    // Besides the device texture, the bite mask that hit tests read is freed too.
    texture.FreeBiteMask();
}

void EngineResourceObjects::Release(FrameSequence& sequence)
{
    sequence.Unload();
}

void EngineResourceObjects::Release(BigTexture& big)
{
    big.Unload();
}

void EngineResourceObjects::AddFont(const FontDeclaration& declaration)
{
    // Track and space size are set after construction, before the font is handed to the device.
    Font font(declaration.name, declaration.texturePrint, declaration.scale);
    font.SetTrack(declaration.track);
    font.SetSpaceSize(declaration.spaceSize);
    // The table shares the glyph texture; a font it refuses (a name it holds
    // already) takes its texture off the device as it goes.
    g_renderDevice.AddFont(font);
}

} // namespace Core
