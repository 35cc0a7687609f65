/*
 * Keeps a table from picture path to size, component count and alpha flag, read from and written
 * to an XML file through tinyxml2, and answers the loader's size probe from it. Load replaces the
 * whole table, Save writes every entry, Find looks one up and Insert adds one. GetTextureInfo
 * tries the table first and otherwise reads only file headers, using the converted JPEG names in
 * converted mode. Of the header results, only unconverted PNG probes are added to the table, so
 * later probes of that path and the next developer-mode save include them.
 */
#include "engine/render/image_size_cache.h"

#include "engine/core/conversions.h"
#include "engine/core/global_order.h"
#include "engine/render/image_decode.h"
#include "engine/render/image_loader.h"
#include "engine/system/paths.h"

#include <tinyxml2.h>

ImageSizeCache g_imageSizeCache AQN_GLOBAL(ImageSizeCache);

const char* const ImageSizeCache::kFileName = "GfxFileInfo.xml";

namespace {

int IntAttribute(const tinyxml2::XMLElement* element, const char* name)
{
    const char* text = element->Attribute(name);
    // A missing attribute reads as 0.
    return text != nullptr ? StringToInt(text) : 0;
}

} // namespace

bool ImageSizeCache::Load(const std::string& file)
{
    // The table is emptied before anything is checked, so a missing or unreadable file leaves an
    // empty table rather than the old one.
    m_entries.clear();
    if (!FileExists(file)) {
        return false;
    }
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(NativePath(file).c_str()) != tinyxml2::XML_SUCCESS) {
        return false;
    }
    // Neither the root element's name nor the children's names are checked.
    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    if (root == nullptr) {
        return false;
    }
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        const char* fileName = e->Attribute("fileName");
        if (fileName == nullptr) {
            continue;
        }
        GfxFileInfo info;
        const char* alpha = e->Attribute("alphaChannel");
        // Only the exact text "true" sets the flag; "TRUE" or "1" read as false.
        info.alphaChannel = alpha != nullptr && std::string(alpha) == "true";
        info.components = IntAttribute(e, "components");
        info.width = IntAttribute(e, "width");
        info.height = IntAttribute(e, "height");
        info.origWidth = IntAttribute(e, "origWidth");
        info.origHeight = IntAttribute(e, "origHeight");
        // emplace keeps the first entry for a repeated fileName.
        m_entries.emplace(fileName, info);
    }
    return true;
}

bool ImageSizeCache::Save(const std::string& file) const
{
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* root = doc.NewElement("root");
    doc.InsertEndChild(root);
    for (const auto& entry : m_entries) {
        tinyxml2::XMLElement* e = doc.NewElement("File");
        e->SetAttribute("fileName", entry.first.c_str());
        e->SetAttribute("width", entry.second.width);
        e->SetAttribute("height", entry.second.height);
        e->SetAttribute("origWidth", entry.second.origWidth);
        e->SetAttribute("origHeight", entry.second.origHeight);
        e->SetAttribute("alphaChannel", entry.second.alphaChannel ? "true" : "false");
        e->SetAttribute("components", entry.second.components);
        root->InsertEndChild(e);
    }
    return doc.SaveFile(NativePath(file).c_str()) == tinyxml2::XML_SUCCESS;
}

const GfxFileInfo* ImageSizeCache::Find(const std::string& fileName) const
{
    auto it = m_entries.find(fileName);
    return it != m_entries.end() ? &it->second : nullptr;
}

void ImageSizeCache::Insert(const std::string& fileName, const GfxFileInfo& info)
{
    // An existing entry for the name is not replaced.
    m_entries.emplace(fileName, info);
}

// ---------------------------------------------------------------------------
// The size probe and the cache file, as the image loader offers them.

void ImageLoader::LoadGfxFileInfo()
{
    // The result is ignored; when the file cannot be read, the table stays empty and every probe
    // reads headers.
    g_imageSizeCache.Load(ImageSizeCache::kFileName);
}

bool ImageLoader::SaveGfxFileInfo(bool developerMode)
{
    // Outside developer mode nothing is written or logged.
    if (!developerMode) {
        return false;
    }
    if (!g_imageSizeCache.Save(ImageSizeCache::kFileName)) {
        ReportImageError(kImageErrorTitle, std::string("Can't save ") + ImageSizeCache::kFileName + ".");
        return false;
    }
    return true;
}

namespace {

// Opens the file and runs one header probe on it.
template <class Probe>
bool ProbeFile(const std::string& path, Probe probe)
{
    std::FILE* file = OpenImageFile(path);
    if (file == nullptr) {
        // An open failure is not logged; the caller just gets false.
        return false;
    }
    const bool ok = probe(file);
    std::fclose(file);
    return ok;
}

void SetProbedSize(PictureRecord& record, const DecodedSize& size, bool hasAlpha, int bytesPerPixel)
{
    record.width = size.width;
    record.height = size.height;
    record.hasAlpha = hasAlpha;
    record.bytesPerPixel = bytesPerPixel;
}

// A JPEG's size for the probe; the record is changed only when it answers.
bool ProbeJpeg(PictureRecord& record, const std::string& path, bool hasAlpha, int bytesPerPixel)
{
    DecodedSize size;
    int components = 0;
    if (!ProbeFile(path, [&](std::FILE* file) { return ProbeJpegSize(file, path, size, components); })) {
        return false;
    }
    // A bytesPerPixel of 0 takes the JPEG's own component count, for example 1 for greyscale and 3
    // for colour.
    SetProbedSize(record, size, hasAlpha, bytesPerPixel > 0 ? bytesPerPixel : components);
    return true;
}

} // namespace

bool ImageLoader::GetTextureInfo(PictureRecord& record, const std::string& path)
{
    // The lookup uses the path exactly as given, so the table is keyed by the unconverted name,
    // and a hit also fills the original sizes.
    if (const GfxFileInfo* cached = g_imageSizeCache.Find(path)) {
        record.hasAlpha = cached->alphaChannel;
        record.bytesPerPixel = cached->components;
        record.width = cached->width;
        record.height = cached->height;
        record.origWidth = cached->origWidth;
        record.origHeight = cached->origHeight;
        return true;
    }
    const ImageFileType type = ImageFileTypeOf(path);
    if (ConvertedImages()) {
        if (type == ImageFileType::Png || type == ImageFileType::Tga) {
            std::string colour;
            std::string alpha;
            SplitJpegPaths(path, colour, alpha);
            // The pair's colour JPEG gives the size; the flags describe the joined BGRA picture.
            return ProbeJpeg(record, colour, true, 4);
        }
        // Every other type in converted mode, .msk and unknown names included, probes base +
        // "_b.jpg" as three-byte colour.
        const std::string base = path.size() >= 4 ? path.substr(0, path.size() - 4) : path;
        return ProbeJpeg(record, base + "_b.jpg", false, 3);
    }
    DecodedSize size;
    switch (type) {
    case ImageFileType::Jpeg:
        return ProbeJpeg(record, path, false, 0);
    case ImageFileType::Tga:
        if (!ProbeFile(path, [&](std::FILE* file) { return ProbeTgaSize(file, size); })) {
            return false;
        }
        // Whatever the TGA's bit depth, the record reports four bytes and alpha, because the
        // decoder always produces BGRA.
        SetProbedSize(record, size, true, 4);
        return true;
    case ImageFileType::Png: {
        if (!ProbeFile(path, [&](std::FILE* file) { return ProbePngSize(file, path, size); })) {
            return false;
        }
        SetProbedSize(record, size, true, 4);
        GfxFileInfo info;
        info.width = size.width;
        info.height = size.height;
        // The probe does not set the original sizes, so the record's earlier values are what gets
        // stored.
        info.origWidth = record.origWidth;
        info.origHeight = record.origHeight;
        info.components = 4;
        info.alphaChannel = true;
        g_imageSizeCache.Insert(path, info);
        return true;
    }
    default:
        // In unconverted mode, Mask and Unknown paths give false, and the record is left
        // unchanged.
        return false;
    }
}
