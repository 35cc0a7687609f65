/*
 * Defines BasicResourceManager. LoadResource reads a resource file's XML sections in a fixed order
 * into per-kind maps, making each object through Objects and holding those marked for upload. An
 * entry may be held by its first and by its second group: Hold uploads only with the first hold
 * taken, and Drop releases only when no hold is left. Group and id operations walk the same four
 * maps in one order with the frame timer paused. DestroyAll frees textures at shutdown and then
 * runs the registered forget functions once each.
 */
#pragma once

// The definitions of BasicResourceManager. Only the file that instantiates a
// manager (and the tests) include this; everyone else includes
// basic_resource_manager.h.

#include "engine/resources/basic_resource_manager.h"

#include "engine/core/conversions.h"
#include "engine/core/xml_read.h"
#include "engine/resources/loading_progress.h"
#include "engine/sound/sound_system.h"
#include "engine/system/hi_res_timer.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace Core {

namespace ResourceManagerDetail {

// Keeps the frame timer paused while it lives.
class FrameTimerPause {
public:
    explicit FrameTimerPause(HiResTimer* timer) : m_timer(timer)
    {
        if (m_timer != nullptr) {
            m_timer->Pause();
        }
    }
    ~FrameTimerPause()
    {
        if (m_timer != nullptr) {
            m_timer->Resume();
        }
    }
    FrameTimerPause(const FrameTimerPause&) = delete;
    FrameTimerPause& operator=(const FrameTimerPause&) = delete;

private:
    HiResTimer* m_timer;
};

template <class Read>
void ForEachChild(const tinyxml2::XMLElement* section, const char* name, Read read)
{
    if (section == nullptr) {
        return;
    }
    // Only children with the given name are visited, in document order.
    for (const tinyxml2::XMLElement* element = section->FirstChildElement(name); element != nullptr;
         element = element->NextSiblingElement(name)) {
        read(*element);
    }
}

} // namespace ResourceManagerDetail

template <class Objects>
BasicResourceManager<Objects>::BasicResourceManager(Objects objects) : m_objects(std::move(objects))
{
}

template <class Objects>
void BasicResourceManager<Objects>::LoadResource(const std::string& fileName)
{
    tinyxml2::XMLDocument document;
    // A file that fails to load or parse is logged with tinyxml2's error text, and nothing is read
    // from it.
    if (document.LoadFile(NativePath(fileName).c_str()) != tinyxml2::XML_SUCCESS) {
        LogError("Can't load resource file", fileName + ": " + document.ErrorStr());
        return;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr || std::strcmp(root->Name(), "Resources") != 0) {
        LogError("Can't load resource file", fileName + ": its root element is not \"Resources\"");
        return;
    }
    // Strip animations are read after rectangle textures, so CreateStripAnimation can find their
    // "#id" textures through the manager. A missing section is a null element, and it reads
    // nothing.
    ReadFonts(root->FirstChildElement("Fonts"));
    // Plain and big textures ignore the id. Only rectangle textures read a second group.
    ReadEntries(root->FirstChildElement("Textures"), EntryKind { "texture", false, false }, m_textures,
        [this](const tinyxml2::XMLElement& element, const std::string&) { return m_objects.CreateTexture(element); });
    ReadEntries(root->FirstChildElement("Textures2D"), EntryKind { "texture2D", true, false }, m_rectangleTextures,
        [this](const tinyxml2::XMLElement& element, const std::string& id) {
            return m_objects.CreateRectangleTexture(element, id);
        });
    ReadEntries(root->FirstChildElement("BigTextures"), EntryKind { "bigtexture", false, true }, m_bigTextures,
        [this](const tinyxml2::XMLElement& element, const std::string&) { return m_objects.CreateBigTexture(element); });
    ReadSounds(root->FirstChildElement("Sounds"));
    ReadStripAnimations(root->FirstChildElement("Animations"));
    ReadEntries(root->FirstChildElement("FrameAnimations"), EntryKind { "animation", false, true }, m_frameSequences,
        [this](const tinyxml2::XMLElement& element, const std::string& id) {
            return m_objects.CreateFrameSequence(element, id);
        });
}

template <class Objects>
void BasicResourceManager<Objects>::ReadFonts(const tinyxml2::XMLElement* section)
{
    ResourceManagerDetail::ForEachChild(section, "font", [this](const tinyxml2::XMLElement& element) {
        FontDeclaration font;
        // A font without a name is skipped. Other attributes that are absent keep the
        // FontDeclaration defaults.
        if (!ReadXmlString(&element, "name", font.name)) {
            return;
        }
        std::string texturePrint;
        if (ReadXmlString(&element, "texturePrint", texturePrint)) {
            font.texturePrint = StringToBool(texturePrint);
        }
        ReadXmlFloat(&element, "scale", font.scale);
        ReadXmlFloat(&element, "track", font.track);
        ReadXmlInt(&element, "spaceSize", font.spaceSize);
        m_objects.AddFont(font);
        DrawLoadingProgress();
    });
}

template <class Objects>
template <class T, class Create>
void BasicResourceManager<Objects>::ReadEntries(
    const tinyxml2::XMLElement* section, const EntryKind& kind, ResourceMap<T>& map, Create create)
{
    ResourceManagerDetail::ForEachChild(section, kind.element, [&](const tinyxml2::XMLElement& element) {
        std::string id;
        if (!ReadXmlString(&element, "id", id)) {
            return;
        }
        // The object is made before duplicates are checked, so a repeated id still makes an
        // object, and AddEntry then frees it.
        std::unique_ptr<T> object = create(element, id);
        if (!object) {
            return;
        }
        std::string path = "None";
        bool upload = true;
        std::string group = "Common";
        std::string group2;
        // Absent attributes keep these defaults: path "None", upload on, group "Common", and no
        // second group.
        ReadXmlString(&element, "path", path);
        ReadXmlBool(&element, "upload", upload);
        ReadXmlString(&element, "group", group);
        if (kind.hasGroup2) {
            ReadXmlString(&element, "group2", group2);
        }
        ResourceEntry<T>& entry = AddEntry(map, id, std::move(object), path, group, group2);
        // For a repeated id, Hold acts on the first entry. An entry loaded earlier with upload off
        // is therefore uploaded now if this element asks for it.
        if (upload) {
            Hold(entry, entry.heldByGroup);
        }
        // Each uploaded entry takes one progress step. Big textures and frame sequences take one
        // for every entry.
        if (upload || kind.stepWhenNotUploaded) {
            DrawLoadingProgress();
        }
    });
}

template <class Objects>
void BasicResourceManager<Objects>::ReadSounds(const tinyxml2::XMLElement* section)
{
    if (section == nullptr) {
        return;
    }
    // Every child is visited whatever its name, but only "sample" and "track" are used. id and
    // path stay empty when absent.
    for (const tinyxml2::XMLElement* element = section->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        std::string id;
        std::string path;
        ReadXmlString(element, "id", id);
        ReadXmlString(element, "path", path);
        if (std::strcmp(element->Name(), "sample") == 0) {
            int mix = 2;
            float volumeFactor = 1.0f;
            float freqFactor = -1.0f;
            float freqFactorVariation = 0.0f;
            int pan = -101;
            ReadXmlInt(element, "mix", mix);
            ReadXmlFloat(element, "volumeFactor", volumeFactor);
            ReadXmlFloat(element, "freqFactor", freqFactor);
            ReadXmlFloat(element, "freqFactorVariation", freqFactorVariation);
            ReadXmlInt(element, "pan", pan);
            if (m_soundSystem != nullptr) {
                m_soundSystem->AddSample(id, path, mix, volumeFactor, freqFactor, freqFactorVariation, pan);
            }
            // Only samples take a loading step; tracks take none.
            DrawLoadingProgress();
        } else if (std::strcmp(element->Name(), "track") == 0) {
            std::string tag = "Common";
            bool useSoundVolume = false;
            bool useEnvVolume = false;
            float scaleVolume = 1.0f;
            ReadXmlString(element, "tag", tag);
            ReadXmlBool(element, "useSoundVolume", useSoundVolume);
            ReadXmlBool(element, "useEnvVolume", useEnvVolume);
            ReadXmlFloat(element, "scaleVolume", scaleVolume);
            if (m_soundSystem != nullptr) {
                // The second flag is true only when neither volume attribute is set.
                m_soundSystem->AddTrack(id, tag, path, useSoundVolume, !useSoundVolume && !useEnvVolume,
                    useEnvVolume, scaleVolume);
            }
        }
    }
}

template <class Objects>
void BasicResourceManager<Objects>::ReadStripAnimations(const tinyxml2::XMLElement* section)
{
    ResourceManagerDetail::ForEachChild(section, "animation", [this](const tinyxml2::XMLElement& element) {
        std::string id;
        if (!ReadXmlString(&element, "id", id)) {
            return;
        }
        std::unique_ptr<StripAnimation> object = m_objects.CreateStripAnimation(element, id, *this);
        if (!object) {
            return;
        }
        // Strip animations get no path and are never held; ForEachUploadableMap leaves their map
        // out, so group and id operations never touch them.
        AddEntry(m_stripAnimations, id, std::move(object), "None", "Common", std::string());
        DrawLoadingProgress();
    });
}

template <class Objects>
template <class T>
ResourceEntry<T>& BasicResourceManager<Objects>::AddEntry(ResourceMap<T>& map, const std::string& id,
    std::unique_ptr<T> object, const std::string& path, const std::string& group, const std::string& group2)
{
    const auto found = map.find(id);
    if (found != map.end()) {
        // The first entry of an id stays; the new object goes with `object`.
        return found->second;
    }
    // operator[] default-constructs the entry before its fields are filled.
    ResourceEntry<T>& entry = map[id];
    entry.object = std::move(object);
    entry.path = path;
    entry.group = group;
    entry.group2 = group2;
    return entry;
}

template <class Objects>
template <class T>
void BasicResourceManager<Objects>::Hold(ResourceEntry<T>& entry, bool& hold)
{
    // Taking a hold already set does nothing, so uploading a group twice does not upload again.
    if (hold) {
        return;
    }
    hold = true;
    // Both flags set after this one means the other hold already had the object in memory. For
    // example, taking the second-group hold of an entry its group holds uploads nothing.
    if (!(entry.heldByGroup && entry.heldByGroup2)) {
        m_objects.Upload(*entry.object, entry.path);
    }
}

template <class Objects>
template <class T>
void BasicResourceManager<Objects>::Drop(ResourceEntry<T>& entry, bool& hold)
{
    if (!hold) {
        return;
    }
    hold = false;
    // For example, dropping the group's hold while the second group still holds the entry leaves
    // it uploaded.
    if (!entry.heldByGroup && !entry.heldByGroup2) {
        m_objects.Release(*entry.object);
    }
}

template <class Objects>
template <class Action>
void BasicResourceManager<Objects>::ForEachUploadableMap(Action action)
{
    action(m_textures);
    action(m_rectangleTextures);
    action(m_frameSequences);
    action(m_bigTextures);
}

template <class Objects>
auto BasicResourceManager<Objects>::GetTexture(const std::string& hashId) const -> RectangleTexture*
{
    // substr(1) would throw on an empty string. "#" alone gives an empty id, which is logged as a
    // miss.
    if (hashId.empty()) {
        LogResourceMiss(hashId);
        return nullptr;
    }
    return FindResource(m_rectangleTextures, hashId.substr(1));
}

template <class Objects>
template <class Change>
void BasicResourceManager<Objects>::ChangeGroup(const std::string& group, Change change)
{
    ResourceManagerDetail::FrameTimerPause pause(m_frameTimer);
    ForEachUploadableMap([&group, &change](auto& map) {
        for (auto& item : map) {
            auto& entry = item.second;
            // An entry whose two groups are the same name is changed only through its first hold.
            // An empty second group never matches.
            if (entry.group == group) {
                change(entry, entry.heldByGroup);
            } else if (!entry.group2.empty() && entry.group2 == group) {
                change(entry, entry.heldByGroup2);
            }
        }
    });
}

template <class Objects>
template <class Change>
void BasicResourceManager<Objects>::ChangeId(const std::string& id, Change change)
{
    ResourceManagerDetail::FrameTimerPause pause(m_frameTimer);
    ForEachUploadableMap([&id, &change](auto& map) {
        const auto found = map.find(id);
        if (found != map.end()) {
            // The id may appear in several maps; each entry found is changed through its first
            // hold.
            change(found->second, found->second.heldByGroup);
        }
    });
}

template <class Objects>
void BasicResourceManager<Objects>::UploadResourceGroup(const std::string& group)
{
    ChangeGroup(group, [this](auto& entry, bool& hold) { this->Hold(entry, hold); });
}

template <class Objects>
void BasicResourceManager<Objects>::ReleaseResourceGroup(const std::string& group)
{
    ChangeGroup(group, [this](auto& entry, bool& hold) { this->Drop(entry, hold); });
}

template <class Objects>
void BasicResourceManager<Objects>::ReadResourceGroupAhead(const std::string& group, bool heldToo)
{
    // Only rectangle textures are read ahead, and the frame timer is not paused here. held tells
    // Objects whether the group's next upload would find the entry held already.
    for (auto& item : m_rectangleTextures) {
        auto& entry = item.second;
        const bool held = entry.heldByGroup || entry.heldByGroup2;
        if (entry.object && (entry.group == group || (!entry.group2.empty() && entry.group2 == group))
            && (heldToo || !held)) {
            m_objects.ReadAhead(*entry.object, entry.path, held);
        }
    }
}

template <class Objects>
void BasicResourceManager<Objects>::ForgetResourceGroupAhead(const std::string& group)
{
    for (auto& item : m_rectangleTextures) {
        auto& entry = item.second;
        // The hold is not checked here: every rectangle texture of the group is passed, whether
        // held or not.
        if (entry.object && (entry.group == group || (!entry.group2.empty() && entry.group2 == group))) {
            m_objects.ForgetReadAhead(*entry.object);
        }
    }
}

template <class Objects>
void BasicResourceManager<Objects>::UploadResource(const std::string& id)
{
    ChangeId(id, [this](auto& entry, bool& hold) { this->Hold(entry, hold); });
}

template <class Objects>
void BasicResourceManager<Objects>::ReleaseResource(const std::string& id)
{
    ChangeId(id, [this](auto& entry, bool& hold) { this->Drop(entry, hold); });
}

template <class Objects>
void BasicResourceManager<Objects>::ResourceWriteInfo() const
{
    Log& log = GetLog();
    log.Message("");
    log.Message("Uploaded resources:");
    log.Message("");
    for (const auto& item : m_rectangleTextures) {
        // Only first-group holds are listed. Entries held by their second group alone, frame
        // sequences and big textures are left out.
        if (item.second.heldByGroup) {
            log.Message(item.first);
        }
    }
    for (const auto& item : m_textures) {
        if (item.second.heldByGroup) {
            log.Message(item.first);
        }
    }
    log.Message("---------------------------------------------------------------------");
    log.Message("");
}

template <class Objects>
void BasicResourceManager<Objects>::DestroyAll()
{
    // Strips may share these textures, but nothing draws after shutdown;
    // the entries go, so that no lookup hands out a freed texture.
    auto destroy = [this](auto& map) {
        for (auto& item : map) {
            this->Drop(item.second, item.second.heldByGroup);
            item.second.object.reset();
        }
        map.clear();
    };
    destroy(m_textures);
    destroy(m_rectangleTextures);
    // A strip keeps a plain pointer to its "#id" texture.
    m_stripAnimations.clear();
    // The list is swapped out before the functions run, so any ForgetOnDestroy made while they run
    // adds to the new empty list, and each function runs once here.
    std::vector<void (*)()> forget;
    forget.swap(m_forgetOnDestroy);
    for (void (*f)() : forget) {
        f();
    }
}

template <class Objects>
void BasicResourceManager<Objects>::ForgetOnDestroy(void (*forget)())
{
    // A linear search keeps each function pointer in the list at most once.
    if (std::find(m_forgetOnDestroy.begin(), m_forgetOnDestroy.end(), forget) == m_forgetOnDestroy.end()) {
        m_forgetOnDestroy.push_back(forget);
    }
}

} // namespace Core
