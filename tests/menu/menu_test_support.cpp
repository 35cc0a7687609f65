/*
 * Builds the shared stage for the menu tests. It starts a render device over a FakeGfxDevice that
 * records each draw into `record`. It writes small PNGs and a resource list into the working
 * folder, loads and uploads them, and reads two particle effects. Helpers then turn picture ids
 * into the device texture handles those draws carry, and pull out the draws or log text made since
 * the last call. Free functions read a draw's extent, alpha and world position.
 */
#include "tests/menu/menu_test_support.h"

#include "effects/particle_manager.h"
#include "engine/core/math_utils.h"
#include "engine/render/texture.h"
#include "engine/resources/frame_sequence.h"
#include "engine/resources/resource_manager.h"
#include "tests/support/temp_folder.h"

#include <tinyxml2.h>

#include <algorithm>
#include <deque>
#include <filesystem>

namespace menutest {

namespace {

// The pictures SetUp writes and lists; their sizes match the ids and sizes the header promises.
const struct {
    const char* id;
    int width;
    int height;
} kPictures[] = {
    { "FramePiece", 8, 8 },
    { "Fishka", 16, 8 },
    { "BoxListCaustic", 64, 64 },
    { "Blade", 20, 48 },
    { "Still", 16, 16 },
};

// Six animations "fish0" to "fish5", each with two frames.
constexpr int kFishAnimations = 6;
constexpr int kFishFrames = 2;

// Both effects are read into particleManager by SetUp.
const char kEffects[] = "<Effects>"
                        "<Effect name='BubbleFish'><ParticleSystem numOfParticles='2' lifeInitial='0.5'/></Effect>"
                        "<Effect name='Glow'><ParticleSystem numOfParticles='2' lifeInitial='0.5'/></Effect>"
                        "</Effects>";

} // namespace

void MenuDrawTest::SetUp()
{
    // A fixed seed, so each test sees the same random sequence.
    SeedRandom(1);
    // An ASSERT here ends SetUp; the test body then does not run.
    ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
    g_renderDevice.SetBlendMode(kNormalBlending);
    Core::g_resourceManager.SetSoundSystem(nullptr);

    std::string resources = "<Resources><Textures2D>";
    for (const auto& picture : kPictures) {
        const std::string file = std::string(picture.id) + ".png";
        // Every listed picture is a solid opaque white.
        texturetest::WriteFilledPng(file, picture.width, picture.height, 255, 255, 255, 255);
        resources += std::string("<texture2D id=\"") + picture.id + "\" path=\"" + file + "\"/>";
    }
    resources += "</Textures2D><FrameAnimations>";
    // The frame PNGs go in a "Fish" folder, named as prefix, a "0", then the frame number:
    // "Fish/fish3_01.png" is frame 1 of "fish3".
    std::filesystem::create_directories("Fish");
    for (int digit = 0; digit < kFishAnimations; ++digit) {
        const std::string prefix = "fish" + std::to_string(digit) + "_";
        for (int frame = 0; frame < kFishFrames; ++frame) {
            // The green channel is 40 times the digit, 0 to 200, so each animation's frames differ
            // in colour from the other animations'.
            texturetest::WriteFilledPng("Fish/" + prefix + "0" + std::to_string(frame) + ".png", 16, 8, 255,
                static_cast<uint8_t>(40 * digit), 0, 255);
        }
        // keys gives the frame count the loader looks for, matching the files written above.
        resources += "<animation id=\"fish" + std::to_string(digit) + "\" path=\"Fish\\\" prefix=\"" + prefix
            + "\" format=\"png\" keys=\"" + std::to_string(kFishFrames) + "\"/>";
    }
    resources += "</FrameAnimations></Resources>";
    WriteWholeFile("menu_resources.xml", resources);
    Core::g_resourceManager.LoadResource("menu_resources.xml");
    // Upload follows load, so the pictures have device textures before any test draws.
    Core::g_resourceManager.UploadResourceGroup("Common");

    tinyxml2::XMLDocument effects;
    ASSERT_EQ(effects.Parse(kEffects), tinyxml2::XML_SUCCESS);
    particleManager.ReadEffects(effects.RootElement());
    // The log and draws made by setting up are discarded, so the first TakeLog and TakeDraws of a
    // test see only what the test caused.
    TakeLog();
    record.draws.clear();
}

void MenuDrawTest::TearDown()
{
    // The resources go first, while the device they were uploaded to still exists; the device is
    // released last.
    Core::g_resourceManager.DestroyAll();
    g_renderDevice.SetTexture(0);
    g_renderDevice.Release();
}

void MenuDrawTest::LoadPictures(const std::vector<ExtraPicture>& pictures)
{
    // Counts calls across the whole test program, so each call writes its own list file:
    // extra_resources1.xml, extra_resources2.xml and so on.
    static int files = 0;
    std::string resources = "<Resources><Textures2D>";
    for (const ExtraPicture& picture : pictures) {
        std::vector<uint8_t> pixels;
        for (int row = 0; row < picture.height; ++row) {
            for (int column = 0; column < picture.width; ++column) {
                // With width 10 and margin 2, columns 2 to 7 are inside; with margin 0 every pixel
                // is inside.
                const bool inside = column >= picture.margin && column < picture.width - picture.margin
                    && row >= picture.margin && row < picture.height - picture.margin;
                // White RGBA pixels: alpha 255 inside, 0 in the margin band.
                pixels.insert(pixels.end(), { 255, 255, 255, static_cast<uint8_t>(inside ? 255 : 0) });
            }
        }
        const std::string file = "extra_" + picture.id + ".png";
        texturetest::WriteRgbaPng(file, picture.width, picture.height, pixels);
        // Each picture joins the "Extra" group; only pictures with a margin ask for a bite mask.
        resources += "<texture2D id=\"" + picture.id + "\" path=\"" + file + "\" group=\"Extra\""
            + (picture.margin > 0 ? " biteMask=\"true\"" : "") + "/>";
    }
    resources += "</Textures2D></Resources>";
    const std::string list = "extra_resources" + std::to_string(++files) + ".xml";
    WriteWholeFile(list, resources);
    Core::g_resourceManager.LoadResource(list);
    Core::g_resourceManager.UploadResourceGroup("Extra");
    TakeLog();
    record.draws.clear();
}

// Finds the handle by binding the picture and reading back the device's last bound texture, so
// binding state changes as a side effect. An unknown id gives 0.
Platform::GfxTexture MenuDrawTest::PictureHandle(const std::string& id)
{
    const RectangleTexture* picture = Core::g_resourceManager.GetTexture("#" + id);
    if (picture == nullptr) {
        return 0;
    }
    picture->Bind();
    return g_renderDevice.GetLastBoundTexture();
}

// Works like PictureHandle for frame `frame` of animation "fish<digit>". A missing animation or
// frame gives 0.
Platform::GfxTexture MenuDrawTest::FishFrameHandle(int digit, int frame)
{
    const FrameSequence* frames = Core::g_resourceManager.FindResource(
        Core::g_resourceManager.GetFrameSequences(), "fish" + std::to_string(digit));
    if (frames == nullptr || frames->GetFrame(frame) == nullptr) {
        return 0;
    }
    frames->GetFrame(frame)->Bind();
    return g_renderDevice.GetLastBoundTexture();
}

// An unknown id gives handle 0, which then matches any draw recorded with texture 0.
std::vector<FakeGfxRecord::Draw> MenuDrawTest::DrawsWith(
    const std::vector<FakeGfxRecord::Draw>& draws, const std::string& id)
{
    const Platform::GfxTexture handle = PictureHandle(id);
    std::vector<FakeGfxRecord::Draw> found;
    for (const FakeGfxRecord::Draw& draw : draws) {
        if (draw.texture == handle) {
            found.push_back(draw);
        }
    }
    return found;
}

std::vector<FakeGfxRecord::Draw> MenuDrawTest::TakeDraws()
{
    std::vector<FakeGfxRecord::Draw> draws;
    // The swap empties the record, so the next call returns only later draws.
    draws.swap(record.draws);
    return draws;
}

// m_logSeen marks how much of the log was already returned. With a 30-character log and 20 seen,
// the last 10 characters come back and 20 becomes 30. A log shorter than the mark gives an empty
// string and moves the mark back to its length.
std::string MenuDrawTest::TakeLog()
{
    const std::string text = workspace.LogText();
    const std::string fresh = text.substr(std::min(m_logSeen, text.size()));
    m_logSeen = text.size();
    return fresh;
}

const tinyxml2::XMLElement& ParseElement(const std::string& xml)
{
    // Documents live as long as the test program: their elements are
    // handed out by reference.
    static std::deque<tinyxml2::XMLDocument> documents;
    // A deque does not move existing elements when one is added at the end, so references handed
    // out earlier stay valid.
    documents.emplace_back();
    documents.back().Parse(xml.c_str());
    const tinyxml2::XMLElement* root = documents.back().RootElement();
    EXPECT_NE(root, nullptr) << xml;
    // On a parse failure the expectation fails, and the caller still gets a reference to a
    // `<Empty/>` element rather than a null.
    static tinyxml2::XMLDocument empty;
    if (root == nullptr) {
        empty.Parse("<Empty/>");
        return *empty.RootElement();
    }
    return *root;
}

DrawBox BoxOf(const FakeGfxRecord::Draw& draw)
{
    // Each minimum starts at 1e9 and each maximum at -1e9, so the first vertex sets them all. A
    // draw with no vertices keeps these values, minimum above maximum.
    DrawBox box { 1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f };
    for (const Platform::GfxVertex& v : draw.vertices) {
        box.minX = std::min(box.minX, v.x);
        box.maxX = std::max(box.maxX, v.x);
        box.minY = std::min(box.minY, v.y);
        box.maxY = std::max(box.maxY, v.y);
        box.minU = std::min(box.minU, v.u);
        box.maxU = std::max(box.maxU, v.u);
        box.minV = std::min(box.minV, v.v);
        box.maxV = std::max(box.maxV, v.v);
    }
    return box;
}

int AlphaOf(const FakeGfxRecord::Draw& draw)
{
    // The alpha is the top byte of the first vertex's colour, so 0x80FFFFFF gives 128. A draw with
    // no vertices gives -1.
    return draw.vertices.empty() ? -1 : static_cast<int>(draw.vertices.front().color >> 24);
}

WorldPoint ToWorld(const FakeGfxRecord::Draw& draw, const Platform::GfxVertex& v)
{
    const float* m = draw.world;
    // Applies the draw's world matrix, stored column by column with the translation in m[12] and
    // m[13]; only x and y are returned.
    return { m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12], m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] };
}

WorldPoint ToWorld(const FakeGfxRecord::Draw& draw, float x, float y)
{
    // The point is taken at z = 0, its other fields zero.
    return ToWorld(draw, Platform::GfxVertex { x, y, 0, 0, 0, 0 });
}

} // namespace menutest
