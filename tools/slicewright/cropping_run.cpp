/*
 * Crops the pictures of one level file and moves their objects to match: it reads the level's
 * textures, visits every picture object, measures a texture the first time a picture uses it, cuts
 * PNG files down to their opaque pixels and rewrites the picture positions so nothing on screen
 * shifts. While this happens no file is replaced; cropped pictures and the new level text go into
 * StagedFiles, which Commit puts in place under a journal at the end. Before any of it, a journal
 * left by a killed run is finished and files an earlier run on the same level left behind are
 * removed. Failures leave as RunAborted or RunInterrupted, which RunSlicewright turns into the
 * exit code.
 */
#include "tools/slicewright/cropping_run.h"

#include "engine/core/conversions.h"
#include "engine/render/image_decode.h"
#include "engine/system/paths.h"
#include "tools/slicewright/check.h"
#include "tools/slicewright/cropping.h"
#include "tools/slicewright/interruption.h"
#include "tools/slicewright/journal.h"
#include "tools/slicewright/picture_read.h"
#include "tools/slicewright/png_save.h"
#include "tools/slicewright/staged_files.h"

#include <tinyxml2.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

namespace Slicewright {

namespace {

using tinyxml2::XMLElement;

// One texture2D entry: its path as the level writes it and, once processed, the rectangle the
// picture had and the one it keeps, which every later picture of the texture reuses.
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
    // Reports carrying the TGA decoder's title are shortened to "TGA".
    ShowMessageBox((title == kTgaErrorTitle ? std::string("TGA") : title) + ": " + text);
}

// Sends picture-decoding reports to the console for as long as it lives; the destructor clears the
// sink so it is not used once the run is over.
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
    // Thrown, not an exit, so the staged files unwind and their temporaries go before the process
    // ends.
    throw RunAborted{1};
}

void CannotWrite(const std::string& path)
{
    Stop("Error: cannot write to `" + path + "`.");
}

// Gives back the attribute's text; when it is missing the failed check reports `condition` with
// the caller's file and line and stops the run.
const char* RequiredAttribute(const XMLElement* element, const char* name, const char* condition, const char* file,
    int line)
{
    const char* value = element->Attribute(name);
    Check(value != nullptr, condition, file, line);
    return value;
}

// The report of a missing attribute names the line that asked for it.
#define REQUIRED_ATTRIBUTE(element, name) \
    RequiredAttribute(element, name, #element "->Attribute(\"" name "\")", __FILE__, __LINE__)

// The run's own files beside a level's files carry a tag made from the level
// file's full path, so that a run cleans up only what an earlier run on the
// same level left, never the files of a run on another level nearby.
std::string LevelTag(const std::string& resolvedLevel)
{
    // The 64-bit FNV-1a hash of the path's bytes, printed as 16 hex digits, so the same resolved
    // level path always gives the same tag.
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : resolvedLevel) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    // Sixteen hex digits and the terminating zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The run may only change files that this user may change: the file itself,
// and its folder, which takes the new version and the backup.
void CheckWritable(const std::string& path, const std::string& nativePath)
{
    // Checked on the resolved path, so a link is judged by the file it points at and by that
    // file's real folder.
    const std::string target = ResolvedPath(nativePath);
    if (access(target.c_str(), W_OK) != 0) {
        AssertionFailed("Error", "File not writable: " + path, __FILE__, __LINE__);
    }
    if (access(FolderOf(target).c_str(), W_OK) != 0) {
        AssertionFailed("Error", "Folder of file not writable: " + path, __FILE__, __LINE__);
    }
}

bool EndsWithPng(const std::string& path)
{
    // Needs at least four characters; Measure checks that before calling.
    return path.compare(path.size() - 4, 4, ".png") == 0;
}

class CroppingRun {
public:
    CroppingRun(const DecodeBuffers& buffers, const std::string& levelPath, const RunHooks& hooks)
        : m_buffers(buffers),
          m_levelPath(levelPath),
          m_resolvedLevel(ResolvedPath(levelPath)),
          m_tag(LevelTag(m_resolvedLevel)),
          m_journal(FolderOf(m_resolvedLevel) + "/" + kOwnFilePrefix + "journal-" + FileNameOf(m_resolvedLevel)),
          m_hooks(hooks),
          m_staged(m_tag)
    {
    }

    // Returns 1 when the level cannot be loaded and 0 on success; other failures leave by
    // exception.
    int Run();

private:
    void FinishEarlierRun();
    void RemoveLeftovers();
    void ReadTextures(const XMLElement* resourcesXml);
    void MovePicture(XMLElement* pictureXml);
    void Measure(XMLElement* pictureXml, TextureInfo& info);

    DecodeBuffers m_buffers;
    std::string m_levelPath;
    std::string m_resolvedLevel;
    std::string m_tag;
    std::string m_journal;
    RunHooks m_hooks;
    // Counts the cropped pictures handed to StagedFiles, for the pictureStaged hook.
    int m_picturesStaged = 0;
    // Keyed by texture id; ReadTextures stops the run on a duplicate id.
    std::map<std::string, TextureInfo> m_mapTextures;
    // Cropped pictures and the level file, put in place only at the end.
    StagedFiles m_staged;
};

int CroppingRun::Run()
{
    // An earlier killed run is settled first, so the level read below is the settled version.
    FinishEarlierRun();
    StopIfInterrupted();
    const std::string& levelPath = m_levelPath;
    tinyxml2::XMLDocument document;
    if (document.LoadFile(levelPath.c_str()) != tinyxml2::XML_SUCCESS) {
        std::cerr << "Error: cannont find file `" << levelPath << "`." << std::endl;
        return 1;
    }
    // Checked before any picture is measured, so an unwritable level fails before work is done.
    CheckWritable(levelPath, levelPath);
    XMLElement* levelXml = document.RootElement();
    SLICEWRIGHT_CHECK(levelXml != nullptr, "levelXml");
    const XMLElement* resourcesXml = levelXml->FirstChildElement("Resources");
    SLICEWRIGHT_CHECK(resourcesXml != nullptr, "resourcesXml");
    ReadTextures(resourcesXml);
    // Runs after ReadTextures because the texture folders are searched too.
    RemoveLeftovers();

    XMLElement* objectsXml = levelXml->FirstChildElement("objects");
    SLICEWRIGHT_CHECK(objectsXml != nullptr, "objectsXml");
    int count = 0;
    for (XMLElement* pictureXml = objectsXml->FirstChildElement("picture"); pictureXml != nullptr;
         pictureXml = pictureXml->NextSiblingElement("picture")) {
        MovePicture(pictureXml);
        ++count;
    }
    // The count is of picture objects visited, not of files cropped.
    std::cout << count << " resizes made." << std::endl;

    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    // The level is added after every picture, so it is replaced last; the printer's size includes
    // the terminating zero, hence the minus one.
    const std::string levelTemporary = m_staged.Add(levelPath);
    if (levelTemporary.empty() ||
        !WriteWholeFile(levelTemporary, std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1)))) {
        CannotWrite(levelPath);
    }
    std::string failed;
    // When Commit fails part-way and cannot put the replaced files back, the journal stays for the
    // next run on this level to finish.
    if (!m_staged.Commit(m_journal, failed, m_hooks.finalStep)) {
        if (m_staged.JournalLeft()) {
            Stop("Error: cannot write to `" + failed + "`, and the files replaced before it cannot be put back: "
                "the next run on `" + levelPath + "` finishes the journal `" + m_journal + "`.");
        }
        // Otherwise the report names only the file that could not be written.
        CannotWrite(failed);
    }
    std::cout << "`" << levelPath << "` has been written successfully." << std::endl;
    return 0;
}

void CroppingRun::FinishEarlierRun()
{
    std::string error;
    switch (FinishJournal(m_journal, error)) {
    case JournalOutcome::None:
        break;
    case JournalOutcome::PutBack:
        std::cout << "An earlier run on `" << m_levelPath
                  << "` was stopped while it replaced its files: every file it had replaced was put back." << std::endl;
        break;
    case JournalOutcome::Completed:
        std::cout << "An earlier run on `" << m_levelPath
                  << "` was stopped after it had replaced all its files: its journal and backups were removed."
                  << std::endl;
        break;
    case JournalOutcome::Failed:
        // A journal that cannot be finished stops the run before the level is read.
        Stop("Error: cannot finish the journal `" + m_journal + "` of an earlier run: " + error + ".");
    }
}

void CroppingRun::RemoveLeftovers()
{
    // A set, so a folder shared by the level and several textures is searched once.
    std::set<std::string> folders = {FolderOf(m_resolvedLevel)};
    for (const auto& texture : m_mapTextures) {
        folders.insert(FolderOf(ResolvedPath(NativePath(texture.second.path))));
    }
    // Only names starting with the prefix and this level's tag are removed; files of a run on
    // another level carry another tag.
    const std::string prefix = std::string(kOwnFilePrefix) + m_tag + "-";
    int removed = 0;
    for (const std::string& folder : folders) {
        std::error_code error;
        // An unreadable folder or a failed step ends that folder's scan without a report, and only
        // successful unlinks are counted.
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            const std::string name = entry->path().filename().string();
            if (name.rfind(prefix, 0) == 0 && unlink(entry->path().c_str()) == 0) {
                ++removed;
            }
        }
    }
    if (removed > 0) {
        std::cout << "Removed " << removed << (removed == 1 ? " file" : " files")
                  << " that an interrupted run had left." << std::endl;
    }
}

void CroppingRun::ReadTextures(const XMLElement* resourcesXml)
{
    for (const XMLElement* textureXml = resourcesXml->FirstChildElement("texture2D"); textureXml != nullptr;
         textureXml = textureXml->NextSiblingElement("texture2D")) {
        const char* id = REQUIRED_ATTRIBUTE(textureXml, "id");
        TextureInfo info;
        info.path = REQUIRED_ATTRIBUTE(textureXml, "path");
        // emplace refuses an id already in the map, which the check then turns into a stopped run.
        const bool isInserted = m_mapTextures.emplace(id, info).second;
        SLICEWRIGHT_CHECK(isInserted, "isInserted");
    }
}

void CroppingRun::MovePicture(XMLElement* pictureXml)
{
    StopIfInterrupted();
    // Every one of these attributes is required; a missing one stops the run before this picture
    // changes.
    const float x = StringToFloat(REQUIRED_ATTRIBUTE(pictureXml, "x"));
    const float y = StringToFloat(REQUIRED_ATTRIBUTE(pictureXml, "y"));
    const float angle = StringToFloat(REQUIRED_ATTRIBUTE(pictureXml, "angle"));
    const float xZoom = StringToFloat(REQUIRED_ATTRIBUTE(pictureXml, "xZoom"));
    const float yZoom = StringToFloat(REQUIRED_ATTRIBUTE(pictureXml, "yZoom"));
    const std::string textureId = REQUIRED_ATTRIBUTE(pictureXml, "textureId");
    const auto found = m_mapTextures.find(textureId);
    SLICEWRIGHT_CHECK(found != m_mapTextures.end(), "_mapTextures.find(textureId) != _mapTextures.end()");
    TextureInfo& info = found->second;
    // The first picture of a texture decides for every later one.
    if (!info.processed) {
        Measure(pictureXml, info);
    }
    // Measure always builds oldRect at 0, 0, which MovedPosition assumes.
    SLICEWRIGHT_CHECK(info.oldRect.x == 0, "oldRect.x == 0");
    SLICEWRIGHT_CHECK(info.oldRect.y == 0, "oldRect.y == 0");

    float newX = 0.0f;
    float newY = 0.0f;
    // Get writes the moved centre into newX and newY.
    MovedPosition(FPoint(x, y), info.oldRect, info.newRect, xZoom, yZoom, angle).Get(newX, newY);
    pictureXml->SetAttribute("x", PositionText(newX).c_str());
    pictureXml->SetAttribute("y", PositionText(newY).c_str());
}

void CroppingRun::Measure(XMLElement* pictureXml, TextureInfo& info)
{
    const std::string& pathToTexture = info.path;
    // Decodes into m_buffers.shared, where FindOpaqueBounds and CropPixels then work in place.
    const LoadedPicture picture = LoadPicture(pathToTexture, m_buffers);
    if (!FileExists(pathToTexture)) {
        AssertionFailed("Error", "File not exists: " + pathToTexture, __FILE__, __LINE__);
    }
    // A picture that does not fit the tool's limits stops the run with its size and the limits
    // named.
    if (!picture.fits) {
        Stop("Error: cannot crop `" + pathToTexture + "`: a picture of " + IntToString(picture.width) + " x " +
            IntToString(picture.height) + " pixels is outside what the tool takes (sides of 3 to 4096 pixels, at most " +
            IntToString(static_cast<int>(m_buffers.size)) + " bytes once padded to power-of-two sides).");
    }
    const Rect oldRect(0, 0, picture.width, picture.height);
    // Measured for every texture, even one that is then kept whole; the cases below reset it where
    // nothing is cut.
    Rect newRect = FindOpaqueBounds(m_buffers.shared, picture.width, picture.height);
    bool crop = true;

    const char* objectId = pictureXml->Attribute("objectId");
    SLICEWRIGHT_CHECK(objectId != nullptr, "pictureXml->Attribute(\"objectId\") != NULL");
    // An artefact picture keeps its file. It is moved as if it had been cut,
    // once: the "cropped" mark keeps a later run from moving it again.
    const XMLElement* attributesXml = pictureXml->FirstChildElement("attributes");
    // A picture counts as an artefact when its attributes carry idArtefact or its objectId reads
    // as an artefact element id.
    if ((attributesXml != nullptr && attributesXml->Attribute("idArtefact") != nullptr) ||
        IsArtefactElementId(objectId)) {
        crop = false;
        if (pictureXml->Attribute("cropped") != nullptr) {
            // Already marked on an earlier run: newRect equal to oldRect makes the shift zero, so
            // the position is not moved twice.
            newRect = oldRect;
        } else {
            pictureXml->SetAttribute("cropped", "true");
        }
    }
    SLICEWRIGHT_CHECK(pathToTexture.size() >= 4, "pathToTexture.size() >= 4");
    // Textures other than PNG are never rewritten, and their pictures keep their positions.
    if (!EndsWithPng(pathToTexture)) {
        crop = false;
        newRect = oldRect;
    }

    if (crop) {
        CheckWritable(pathToTexture, NativePath(pathToTexture));
        // Packs the opaque rows at the start of the buffer, the layout SavePng then reads at
        // newRect's size.
        CropPixels(m_buffers.shared, oldRect.width, oldRect.height, newRect);
        const std::string temporary = m_staged.Add(NativePath(pathToTexture));
        if (temporary.empty() || !SavePng(temporary, m_buffers.shared, newRect.width, newRect.height)) {
            CannotWrite(pathToTexture);
        }
        ++m_picturesStaged;
        // Called after the temporary PNG is written, with the count so far counting from 1.
        if (m_hooks.pictureStaged) {
            m_hooks.pictureStaged(m_picturesStaged);
        }
        // Checked after each file written so a signal stops the run between steps.
        StopIfInterrupted();
    }
    // Recorded only after every step above has passed, so a stopped run leaves no half-measured
    // entry.
    info.oldRect = oldRect;
    info.newRect = newRect;
    info.processed = true;
}

} // namespace

int RunSlicewright(int argc, const char* const* argv, const RunHooks& hooks)
{
    // The guard and the work buffers live for the whole call and are created before the arguments
    // are checked.
    const InterruptionGuard interruptions;
    const OwnedDecodeBuffers buffers(kWorkBufferSize);
    if (argc != 2) {
        std::cerr << "Usage: Slicewright.exe <Path-to.xml>" << std::endl;
        return 1;
    }
    // Image reports go to the console only while the run is in this call.
    const ImageErrorsToConsole imageErrors;
    try {
        CroppingRun run(buffers.View(), argv[1], hooks);
        return run.Run();
    } catch (const RunAborted& aborted) {
        // RunAborted carries the exit code that Stop or a failed check set, always 1 in this file.
        return aborted.exitCode;
    } catch (const RunInterrupted& interrupted) {
        // The run's files are gone by now: the run unwound before this.
        if (interrupted.journal.empty()) {
            std::cerr << "Interrupted: nothing was changed." << std::endl;
        } else {
            std::cerr << "Interrupted while the files were being replaced: the next run on `" << argv[1]
                      << "` finishes the journal `" << interrupted.journal << "`." << std::endl;
        }
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "Error: " << error.what() << std::endl;
        return 1;
    }
}

} // namespace Slicewright
