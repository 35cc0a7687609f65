#include "tools/slicewright/cropping_run.h"

#include "engine/app/paths.h"
#include "engine/core/conversions.h"
#include "engine/render/image_decode.h"
#include "tools/slicewright/check.h"
#include "tools/slicewright/cropping.h"
#include "tools/slicewright/picture_read.h"
#include "tools/slicewright/png_save.h"
#include "tools/slicewright/staged_files.h"

#include <tinyxml2.h>

#include <exception>
#include <iostream>
#include <map>
#include <string>

namespace Slicewright {

namespace {

using tinyxml2::XMLElement;

struct TextureInfo {
    std::string path;
    bool processed = false;
    Rect oldRect;
    Rect newRect;
};

// The picture code's reports are message boxes in this tool; on the console
// they are lines on the error stream.
void ImageErrorToConsole(const std::string& title, const std::string& text)
{
    ShowMessageBox((title == kTgaErrorTitle ? std::string("TGA") : title) + ": " + text);
}

class ImageErrorsToConsole {
public:
    ImageErrorsToConsole() { SetImageErrorSink(ImageErrorToConsole); }
    ~ImageErrorsToConsole() { SetImageErrorSink(nullptr); }
    ImageErrorsToConsole(const ImageErrorsToConsole&) = delete;
    ImageErrorsToConsole& operator=(const ImageErrorsToConsole&) = delete;
};

void Stop(const std::string& message)
{
    ShowMessageBox(message);
    throw RunAborted{1};
}

void CannotWrite(const std::string& path)
{
    Stop("Error: cannot write to `" + path + "`.");
}

const char* RequiredAttribute(const XMLElement* element, const char* name, const std::string& condition)
{
    const char* value = element->Attribute(name);
    SLICEWRIGHT_CHECK(value != nullptr, condition);
    return value;
}

float RequiredFloat(const XMLElement* pictureXml, const char* name)
{
    return StringToFloat(
        RequiredAttribute(pictureXml, name, std::string("pictureXml->Attribute(\"") + name + "\")"));
}

bool EndsWithPng(const std::string& path)
{
    return path.compare(path.size() - 4, 4, ".png") == 0;
}

class CroppingRun {
public:
    explicit CroppingRun(const DecodeBuffers& buffers) : m_buffers(buffers) {}

    int Run(const std::string& levelPath);

private:
    void ReadTextures(const XMLElement* resourcesXml);
    void MovePicture(XMLElement* pictureXml);
    void Measure(XMLElement* pictureXml, TextureInfo& info);

    DecodeBuffers m_buffers;
    std::map<std::string, TextureInfo> m_mapTextures;
    // Cropped pictures and the level file, put in place only at the end.
    StagedFiles m_staged;
};

int CroppingRun::Run(const std::string& levelPath)
{
    tinyxml2::XMLDocument document;
    if (document.LoadFile(levelPath.c_str()) != tinyxml2::XML_SUCCESS) {
        std::cerr << "Error: cannont find file `" << levelPath << "`." << std::endl;
        return 1;
    }
    XMLElement* levelXml = document.RootElement();
    SLICEWRIGHT_CHECK(levelXml != nullptr, "levelXml");
    const XMLElement* resourcesXml = levelXml->FirstChildElement("Resources");
    SLICEWRIGHT_CHECK(resourcesXml != nullptr, "resourcesXml");
    ReadTextures(resourcesXml);

    XMLElement* objectsXml = levelXml->FirstChildElement("objects");
    SLICEWRIGHT_CHECK(objectsXml != nullptr, "objectsXml");
    int count = 0;
    for (XMLElement* pictureXml = objectsXml->FirstChildElement("picture"); pictureXml != nullptr;
         pictureXml = pictureXml->NextSiblingElement("picture")) {
        MovePicture(pictureXml);
        ++count;
    }
    std::cout << count << " resizes made." << std::endl;

    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    const std::string levelTemporary = m_staged.Add(levelPath);
    if (levelTemporary.empty() ||
        !WriteWholeFile(levelTemporary, std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1)))) {
        CannotWrite(levelPath);
    }
    std::string failed;
    if (!m_staged.Commit(failed)) {
        CannotWrite(failed);
    }
    std::cout << "`" << levelPath << "` has been written successfully." << std::endl;
    return 0;
}

void CroppingRun::ReadTextures(const XMLElement* resourcesXml)
{
    for (const XMLElement* textureXml = resourcesXml->FirstChildElement("texture2D"); textureXml != nullptr;
         textureXml = textureXml->NextSiblingElement("texture2D")) {
        const char* id = RequiredAttribute(textureXml, "id", "textureXml->Attribute(\"id\")");
        TextureInfo info;
        info.path = RequiredAttribute(textureXml, "path", "textureXml->Attribute(\"path\")");
        const bool isInserted = m_mapTextures.emplace(id, info).second;
        SLICEWRIGHT_CHECK(isInserted, "isInserted");
    }
}

void CroppingRun::MovePicture(XMLElement* pictureXml)
{
    const float x = RequiredFloat(pictureXml, "x");
    const float y = RequiredFloat(pictureXml, "y");
    const float angle = RequiredFloat(pictureXml, "angle");
    const float xZoom = RequiredFloat(pictureXml, "xZoom");
    const float yZoom = RequiredFloat(pictureXml, "yZoom");
    const std::string textureId =
        RequiredAttribute(pictureXml, "textureId", "pictureXml->Attribute(\"textureId\")");
    const auto found = m_mapTextures.find(textureId);
    SLICEWRIGHT_CHECK(found != m_mapTextures.end(), "_mapTextures.find(textureId) != _mapTextures.end()");
    TextureInfo& info = found->second;
    // The first picture of a texture decides for every later one.
    if (!info.processed) {
        Measure(pictureXml, info);
    }
    SLICEWRIGHT_CHECK(info.oldRect.x == 0, "oldRect.x == 0");
    SLICEWRIGHT_CHECK(info.oldRect.y == 0, "oldRect.y == 0");

    float newX = 0.0f;
    float newY = 0.0f;
    MovedPosition(FPoint(x, y), info.oldRect, info.newRect, xZoom, yZoom, angle).Get(newX, newY);
    pictureXml->SetAttribute("x", PositionText(newX).c_str());
    pictureXml->SetAttribute("y", PositionText(newY).c_str());
}

void CroppingRun::Measure(XMLElement* pictureXml, TextureInfo& info)
{
    const std::string& pathToTexture = info.path;
    const LoadedPicture picture = LoadPicture(pathToTexture, m_buffers);
    if (!FileExists(pathToTexture)) {
        AssertionFailed("Error", "File not exists: " + pathToTexture, __FILE__, __LINE__);
    }
    if (!picture.fits) {
        Stop("Error: cannot crop `" + pathToTexture + "`: a picture of " + IntToString(picture.width) + " x " +
            IntToString(picture.height) + " pixels is outside what the tool takes (sides of 3 to 4096 pixels, at most " +
            IntToString(static_cast<int>(m_buffers.size)) + " bytes once padded to power-of-two sides).");
    }
    const Rect oldRect(0, 0, picture.width, picture.height);
    Rect newRect = FindOpaqueBounds(m_buffers.shared, picture.width, picture.height);
    bool crop = true;

    const char* objectId = pictureXml->Attribute("objectId");
    SLICEWRIGHT_CHECK(objectId != nullptr, "pictureXml->Attribute(\"objectId\") != NULL");
    // An artefact picture keeps its file. It is moved as if it had been cut,
    // once: the "cropped" mark keeps a later run from moving it again.
    const XMLElement* attributesXml = pictureXml->FirstChildElement("attributes");
    if ((attributesXml != nullptr && attributesXml->Attribute("idArtefact") != nullptr) ||
        IsArtefactElementId(objectId)) {
        crop = false;
        if (pictureXml->Attribute("cropped") != nullptr) {
            newRect = oldRect;
        } else {
            pictureXml->SetAttribute("cropped", "true");
        }
    }
    SLICEWRIGHT_CHECK(pathToTexture.size() >= 4, "pathToTexture.size() >= 4");
    if (!EndsWithPng(pathToTexture)) {
        crop = false;
        newRect = oldRect;
    }

    if (crop) {
        CropPixels(m_buffers.shared, oldRect.width, oldRect.height, newRect);
        const std::string temporary = m_staged.Add(NativePath(pathToTexture));
        if (temporary.empty() || !SavePng(temporary, m_buffers.shared, newRect.width, newRect.height)) {
            CannotWrite(pathToTexture);
        }
    }
    info.oldRect = oldRect;
    info.newRect = newRect;
    info.processed = true;
}

} // namespace

int RunSlicewright(int argc, const char* const* argv)
{
    const OwnedDecodeBuffers buffers(kWorkBufferSize);
    if (argc != 2) {
        std::cerr << "Usage: Slicewright.exe <Path-to.xml>" << std::endl;
        return 1;
    }
    const ImageErrorsToConsole imageErrors;
    try {
        CroppingRun run(buffers.View());
        return run.Run(argv[1]);
    } catch (const RunAborted& aborted) {
        return aborted.exitCode;
    } catch (const std::exception& error) {
        std::cerr << "Error: " << error.what() << std::endl;
        return 1;
    }
}

} // namespace Slicewright
