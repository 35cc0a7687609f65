/*
 * Sets up and tears down the process-wide render, resource and image state around each artefact
 * test, and writes the test pictures. SetUp points decoding at the fixture's own buffers and
 * clears the size cache and the shared ArtefactPicture state. It then installs the recording
 * device, loads and uploads "#Light", and records the texture counter as the baseline for
 * Uploads(). TearDown resets the shared state before it destroys resources and releases the
 * device. TakeErrorLines remembers how many error lines it has already handed out.
 */
#include "tests/artefacts/artefact_test_support.h"

#include "artefacts/artefact_picture.h"
#include "engine/render/image_loader.h"
#include "engine/render/image_size_cache.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"
#include "gui/text_table.h"

#include "tests/engine/render/texture_test_support.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace artefacttest {

namespace {

// Pictures differ only in size and shade; the other fill values are the same for every picture
// written here.
void WritePicture(const std::string& file, int width, int height, uint8_t shade)
{
    texturetest::WriteFilledPng(file, width, height, shade, 100, 200, 255);
}

} // namespace

void WriteArtefactFolder(
    const std::string& folder, int fullWidth, int fullHeight, const std::vector<PieceSizes>& pieces)
{
    // The folder is joined to each name with no separator, so callers must end it with one.
    std::filesystem::create_directories(folder);
    for (const char* name : { "full.png", "substr.png", "small.png", "smallSubstr.png", "substr_list.png",
             "substr_list_active.png" }) {
        // The whole-artefact pictures use shade 10, pieces 20 and small pieces 30.
        WritePicture(folder + name, fullWidth, fullHeight, 10);
    }
    int number = 1;
    for (const PieceSizes& piece : pieces) {
        WritePicture(folder + std::to_string(number) + ".png", piece.width, piece.height, 20);
        // Only smallWidth decides whether a small picture is written; smallHeight is not checked.
        if (piece.smallWidth > 0) {
            WritePicture(folder + std::to_string(number) + "_small.png", piece.smallWidth, piece.smallHeight, 30);
        }
        ++number;
    }
}

void ArtefactFixture::SetUp()
{
    ImageLoader::SetDecodeBuffers(m_buffers.View());
    ImageLoader::SetConvertedImages(false);
    g_imageSizeCache.Clear();
    ArtefactPicture::ResetSharedState();
    // ASSERT_TRUE in SetUp returns early on failure, so the light is then never loaded.
    ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(m_record), 1));

    WritePicture("light.png", 16, 16, 250);
    WriteWholeFile("lights.xml",
        "<Resources><Textures2D><texture2D id=\"Light\" path=\"light.png\"/></Textures2D></Resources>");
    Core::g_resourceManager.SetSoundSystem(nullptr);
    Core::g_resourceManager.LoadResource("lights.xml");
    Core::g_resourceManager.UploadResourceGroup("Common");
    // Read after the light's upload, so Uploads() counts only the test's own textures: if this is
    // 3 and the test uploads two, Uploads() is 2.
    m_firstTexture = static_cast<int>(m_record.nextTexture);
    // Discards the setup's log lines, so later log queries see only what the test wrote.
    m_log.Take();
}

void ArtefactFixture::TearDown()
{
    ArtefactPicture::ResetSharedState();
    Core::g_resourceManager.DestroyAll();
    g_renderDevice.SetTexture(0);
    g_renderDevice.Release();
    g_imageSizeCache.Clear();
    TextTable::SetStrings(nullptr);
    ImageLoader::SetDecodeBuffers(DecodeBuffers());
}

Platform::GfxTexture ArtefactFixture::DeviceTextureOf(const Texture& texture) const
{
    // A texture that is not uploaded gives 0; otherwise binding it makes the device record its
    // handle, which also changes the bound texture.
    if (!texture.IsUploaded()) {
        return 0;
    }
    texture.Bind();
    return m_record.texture;
}

Platform::GfxTexture ArtefactFixture::LightTexture() const
{
    const RectangleTexture* light = Core::g_resourceManager.GetTexture("#Light");
    return light != nullptr ? DeviceTextureOf(*light) : 0;
}

std::vector<std::string> ArtefactFixture::ErrorLines()
{
    return ErrorLinesOf(m_log.Text());
}

std::vector<std::string> ArtefactFixture::TakeErrorLines()
{
    const std::vector<std::string> errors = ErrorLines();
    // std::min keeps the start in range if the log now holds fewer error lines; with 5 lines and 3
    // taken, the last 2 are returned and 5 is remembered.
    const size_t seen = std::min(m_errorsTaken, errors.size());
    m_errorsTaken = errors.size();
    return std::vector<std::string>(errors.begin() + static_cast<long>(seen), errors.end());
}

const tinyxml2::XMLElement& ArtefactFixture::Parse(const std::string& xml)
{
    m_document.Clear();
    // On a parse failure the test fails without stopping, and a fallback root is parsed so a
    // reference can always be returned; it stays valid until the next Parse.
    if (m_document.Parse(xml.c_str()) != tinyxml2::XML_SUCCESS || m_document.RootElement() == nullptr) {
        ADD_FAILURE() << "not XML: " << xml;
        m_document.Parse("<Artefact/>");
    }
    return *m_document.RootElement();
}

} // namespace artefacttest
