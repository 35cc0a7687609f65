// An artefact's description: reading it, its picture groups and its glow
// curves. The drawing is in artefact_picture_draw.cpp.
#include "artefacts/artefact_picture.h"

#include "artefacts/artefact_shared.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/resources/resource_manager.h"
#include "engine/system/paths.h"
#include "gui/text_table.h"

#include <tinyxml2.h>

namespace {

// Each curve gets 16 random keys plus a closing key equal to its first, 17 in all.
constexpr int kGlowKeys = 16;
// A glow must be bright often enough: the whole draw is repeated until this
// many alpha keys lie above kBrightAlpha.
constexpr int kBrightKeysWanted = 4;
constexpr float kBrightAlpha = 128.0f;
constexpr size_t kReservedElements = 20;
constexpr int kLinear = 1;
constexpr int kClamped = 1;

// An attribute read as text: only "true" is true; a missing one is false.
bool ReadFlag(const tinyxml2::XMLElement& element, const char* name)
{
    std::string text;
    ReadXmlString(&element, name, text);
    return StringToBool(text);
}

// Sizes only: the size cache or the file's header, no pixels.
void LookUpSize(RectangleTexture& texture, const std::string& file)
{
    texture.LoadInfo(file);
    texture.SetFilter(kLinear);
}

// How a group's pictures are sampled.
enum Sampling { AsLoaded = 0, Linear = 1, LinearClamped = 2 };

// Decodes, uploads and drops the CPU copy. A picture that cannot be read
// leaves the texture with nothing uploaded, which draws nothing.
void LoadAndUpload(RectangleTexture& texture, const std::string& file, Sampling sampling)
{
    texture.Load(file);
    // AsLoaded keeps the texture's own filter. Linear sets the filter, and LinearClamped also sets
    // the address mode.
    if (sampling != AsLoaded) {
        texture.SetFilter(kLinear);
    }
    if (sampling == LinearClamped) {
        texture.SetAddressMode(kClamped);
    }
    texture.Upload(true);
}

std::shared_ptr<RectangleTexture> CreateAndUpload(const std::string& file, bool hitMask, Sampling sampling)
{
    auto texture = std::make_shared<RectangleTexture>();
    texture->SetBiteMaskWanted(hitMask);
    LoadAndUpload(*texture, file, sampling);
    return texture;
}

void Delete(std::shared_ptr<RectangleTexture>& texture)
{
    // An empty pointer is left as it is, so releasing twice does nothing more.
    if (texture) {
        texture->Unload();
        texture->FreeBiteMask();
        texture.reset();
    }
}

std::string ElementFile(const std::string& path, int number, const char* suffix)
{
    // For example, "art/vase/" with 3 and "_small.png" gives "art/vase/3_small.png".
    return path + IntToString(number) + suffix;
}

} // namespace

namespace ArtefactShared {

// One counter serves every picture, so element serials run on across the whole catalogue in load
// order until ResetSharedState.
int g_nextSerial = 0;
// This makes the "#Light" texture fetched once for all pictures, until the resources are
// destroyed.
bool g_lightFetched = false;
RectangleTexture* g_light = nullptr;

} // namespace ArtefactShared

namespace {

// The glow picture goes with the resources; the next read fetches it again.
void ForgetLight()
{
    ArtefactShared::g_lightFetched = false;
    ArtefactShared::g_light = nullptr;
}

} // namespace

ArtefactPicture::ArtefactPicture(int index)
    : m_index(index)
{
    // Each picture draws its own random curves, so no two artefacts glow alike.
    BuildGlowCurves();
}

// No glow curves are built, and m_hasFiles false makes LoadSmallTextures do nothing.
ArtefactPicture::ArtefactPicture(MissingTag)
    : m_hasFiles(false)
    , m_index(-1)
    , m_isPrepareLevel(false)
{
}

ArtefactPicture& ArtefactPicture::Missing()
{
    static ArtefactPicture missing { MissingTag() };
    return missing;
}

void ArtefactPicture::ResetSharedState()
{
    ArtefactShared::g_nextSerial = 0;
    ArtefactShared::g_lightFetched = false;
    ArtefactShared::g_light = nullptr;
}

void ArtefactPicture::BuildGlowCurves()
{
    int bright = 0;
    // The whole 16-key draw is repeated until at least 4 alpha keys exceed 128. With
    // RandomFloat(x) spanning 0 to x, alpha and blue range from 32 to 255, and red and green from
    // 128 to 255.
    while (bright < kBrightKeysWanted) {
        bright = 0;
        for (SplinePath<float>& curve : m_glow) {
            curve.clear();
        }
        for (int k = 0; k < kGlowKeys; ++k) {
            const float alpha = RandomFloat(223.0f) + 32.0f;
            m_glow[GlowAlpha].addKey(alpha);
            m_glow[GlowRed].addKey(RandomFloat(127.0f) + 128.0f);
            m_glow[GlowGreen].addKey(RandomFloat(127.0f) + 128.0f);
            m_glow[GlowBlue].addKey(RandomFloat(223.0f) + 32.0f);
            if (alpha > kBrightAlpha) {
                ++bright;
            }
        }
    }
    // The curves return to where they start, so the glow loops without a jump.
    for (SplinePath<float>& curve : m_glow) {
        // Repeating the first key makes each curve end where it starts.
        curve.addKey(curve.keys().front().first);
        curve.CalculateGradient(false);
    }
}

float ArtefactPicture::GetGlow(GlowChannel channel, float phase) const
{
    return m_glow[channel].getGlobalFrame(phase);
}

void ArtefactPicture::ReadXml(const tinyxml2::XMLElement& element)
{
    m_hasSmallElements = ReadFlag(element, "hasSmallElements");
    m_isPrepareLevel = ReadFlag(element, "isPrepareLevel");
    // isSubstrList keeps its default unless the attribute is present; the other two flags fall to
    // false when absent.
    if (element.Attribute("isSubstrList") != nullptr) {
        m_isSubstrList = ReadFlag(element, "isSubstrList");
    }

    if (!ArtefactShared::g_lightFetched) {
        ArtefactShared::g_lightFetched = true;
        ArtefactShared::g_light = Core::g_resourceManager.GetTexture("#Light");
        // Registering ForgetLight means a reload of the resources fetches the light again.
        Core::g_resourceManager.ForgetOnDestroy(&ForgetLight);
        if (ArtefactShared::g_light != nullptr) {
            ArtefactShared::g_light->SetFilter(kLinear);
        }
    }

    ReadXmlString(&element, "path", m_path);
    ReadXmlString(&element, "idArtefact", m_id);
    if (m_id.empty()) {
        m_id = PathUtils::GetFileName(m_path);
    }

    // Prepare-level artefacts get no full or substr textures, so LoadFull and LoadTextures find
    // nothing to load for them.
    if (!m_isPrepareLevel) {
        m_fullTexture = std::make_shared<RectangleTexture>();
        LookUpSize(*m_fullTexture, m_path + "full.png");
        m_substrTexture = std::make_shared<RectangleTexture>();
        LookUpSize(*m_substrTexture, m_path + "substr.png");
    }

    m_elements.reserve(kReservedElements);
    // Element files are numbered from 1, so the first element reads "<path>1.png".
    // LoadElementTextures counts the same way.
    int number = 1;
    for (const tinyxml2::XMLElement* e = element.FirstChildElement("element"); e != nullptr;
         e = e->NextSiblingElement("element"), ++number) {
        ArtefactElement piece;
        piece.serial = ArtefactShared::g_nextSerial++;
        ReadXmlInt(e, "x", piece.position.x);
        ReadXmlInt(e, "y", piece.position.y);
        ReadXmlInt(e, "cx", piece.centre.x);
        ReadXmlInt(e, "cy", piece.centre.y);
        ReadXmlInt(e, "small_cx", piece.smallCentre.x);
        ReadXmlInt(e, "small_cy", piece.smallCentre.y);
        LookUpSize(piece.bigTexture, ElementFile(m_path, number, ".png"));
        if (m_hasSmallElements) {
            LookUpSize(piece.smallTexture, ElementFile(m_path, number, "_small.png"));
            // A big picture that cannot be read has no width to divide by.
            const int bigWidth = piece.bigTexture.GetPictureWidth();
            // For example, a big picture 200 wide and a small one 50 wide give 0.25.
            piece.smallScale = bigWidth > 0
                ? static_cast<float>(piece.smallTexture.GetPictureWidth()) / static_cast<float>(bigWidth)
                : 0.0f;
        }
        // A "Points" child is optional; only the "Point" children of the first one are read.
        for (const tinyxml2::XMLElement* p = e->FirstChildElement("Points") != nullptr
                 ? e->FirstChildElement("Points")->FirstChildElement("Point")
                 : nullptr;
             p != nullptr; p = p->NextSiblingElement("Point")) {
            Point spot;
            spot.ReadXml(p);
            piece.points.push_back(spot);
        }
        m_elements.push_back(std::move(piece));
    }

    Point centre;
    // The centre and big shift are replaced only when both coordinates read; otherwise they keep
    // their defaults.
    if (ReadXmlInt(&element, "cx", centre.x) && ReadXmlInt(&element, "cy", centre.y)) {
        m_centre = centre;
    }
    Point shift;
    if (ReadXmlInt(&element, "bigShiftX", shift.x) && ReadXmlInt(&element, "bigShiftY", shift.y)) {
        m_bigShift = shift;
    }
    ReadXmlInt(&element, "smallSubstrX", m_smallSubstrShift.x);
    ReadXmlInt(&element, "smallSubstrY", m_smallSubstrShift.y);
}

std::string ArtefactPicture::GetDescriptionText() const
{
    // The text table key is the id with "-Desc" appended, such as "vase-Desc".
    return TextTable::GetText(m_id + "-Desc");
}

// --- Picture groups ------------------------------------------------------------------

void ArtefactPicture::LoadFull()
{
    if (m_fullTexture) {
        // There is no loaded flag here, so every call of LoadFull decodes and uploads again.
        LoadAndUpload(*m_fullTexture, m_path + "full.png", LinearClamped);
    }
}

void ArtefactPicture::LoadTextures()
{
    // The flag makes a repeated call do nothing until ReleaseTextures clears it.
    if (m_texturesLoaded) {
        return;
    }
    LoadFull();
    if (m_substrTexture) {
        LoadAndUpload(*m_substrTexture, m_path + "substr.png", LinearClamped);
    }
    m_texturesLoaded = true;
}

void ArtefactPicture::ReleaseTextures()
{
    if (!m_texturesLoaded) {
        return;
    }
    if (m_fullTexture) {
        m_fullTexture->Unload();
    }
    if (m_substrTexture) {
        m_substrTexture->Unload();
    }
    m_texturesLoaded = false;
}

void ArtefactPicture::LoadElementTextures()
{
    if (m_elementTexturesLoaded) {
        return;
    }
    // The counter restarts at 1 so the file names match the ones ReadXml sized.
    int number = 1;
    for (ArtefactElement& piece : m_elements) {
        if (m_hasSmallElements) {
            LoadAndUpload(piece.smallTexture, ElementFile(m_path, number, "_small.png"), LinearClamped);
        }
        LoadAndUpload(piece.bigTexture, ElementFile(m_path, number, ".png"), LinearClamped);
        ++number;
    }
    m_elementTexturesLoaded = true;
}

void ArtefactPicture::ReleaseElementTextures()
{
    if (!m_elementTexturesLoaded) {
        return;
    }
    for (ArtefactElement& piece : m_elements) {
        if (m_hasSmallElements) {
            piece.smallTexture.Unload();
        }
        piece.bigTexture.Unload();
    }
    m_elementTexturesLoaded = false;
}

void ArtefactPicture::LoadSmallTextures()
{
    if (!m_hasFiles) {
        return;
    }
    // Loading twice would otherwise leave the first pictures on the device.
    ReleaseSmallTextures();
    // Only the small picture gets a hit mask; the small substr picture does not.
    m_smallTexture = CreateAndUpload(m_path + "small.png", true, LinearClamped);
    if (!m_isPrepareLevel) {
        m_smallSubstrTexture = CreateAndUpload(m_path + "smallSubstr.png", false, Linear);
    }
    m_smallTexturesLoaded = true;
}

void ArtefactPicture::ReleaseSmallTextures()
{
    if (!m_smallTexturesLoaded) {
        return;
    }
    Delete(m_smallTexture);
    Delete(m_smallSubstrTexture);
    m_smallTexturesLoaded = false;
}

void ArtefactPicture::LoadListTextures()
{
    LoadFull();
    // List pictures exist only for artefacts marked as substr lists, and they keep their loaded
    // sampling.
    if (m_isSubstrList) {
        // Loading twice would otherwise leave the first pictures on the device.
        Delete(m_listTexture);
        Delete(m_listActiveTexture);
        m_listTexture = CreateAndUpload(m_path + "substr_list.png", false, AsLoaded);
        m_listActiveTexture = CreateAndUpload(m_path + "substr_list_active.png", false, AsLoaded);
    }
}

void ArtefactPicture::ReleaseListTextures()
{
    if (m_fullTexture) {
        m_fullTexture->Unload();
    }
    // Delete passes over empty pointers, so this may run without a prior load.
    Delete(m_listTexture);
    Delete(m_listActiveTexture);
}
