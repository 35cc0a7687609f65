#pragma once

// The definitions of BasicResourceManager. Only the file that instantiates a
// manager (and the tests) include this; everyone else includes
// basic_resource_manager.h.

#include "engine/resources/basic_resource_manager.h"

#include "engine/app/hi_res_timer.h"
#include "engine/app/log.h"
#include "engine/app/paths.h"
#include "engine/core/conversions.h"
#include "engine/core/xml_read.h"
#include "engine/resources/loading_progress.h"
#include "engine/sound/sound_system.h"

#include <tinyxml2.h>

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
    if (document.LoadFile(NativePath(fileName).c_str()) != tinyxml2::XML_SUCCESS) {
        LogError("Can't load resource file", fileName + ": " + document.ErrorStr());
        return;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr || std::strcmp(root->Name(), "Resources") != 0) {
        LogError("Can't load resource file", fileName + ": its root element is not \"Resources\"");
        return;
    }
    ReadFonts(root->FirstChildElement("Fonts"));
    ReadTextures(root->FirstChildElement("Textures"));
    ReadRectangleTextures(root->FirstChildElement("Textures2D"));
    ReadBigTextures(root->FirstChildElement("BigTextures"));
    ReadSounds(root->FirstChildElement("Sounds"));
    ReadStripAnimations(root->FirstChildElement("Animations"));
    ReadFrameSequences(root->FirstChildElement("FrameAnimations"));
}

template <class Objects>
void BasicResourceManager<Objects>::ReadFonts(const tinyxml2::XMLElement* section)
{
    ResourceManagerDetail::ForEachChild(section, "font", [this](const tinyxml2::XMLElement& element) {
        FontDeclaration font;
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
void BasicResourceManager<Objects>::ReadTextures(const tinyxml2::XMLElement* section)
{
    ResourceManagerDetail::ForEachChild(section, "texture", [this](const tinyxml2::XMLElement& element) {
        std::string id;
        if (!ReadXmlString(&element, "id", id)) {
            return;
        }
        std::unique_ptr<Texture> object = m_objects.CreateTexture(element);
        if (!object) {
            return;
        }
        std::string path = "None";
        bool upload = true;
        std::string group = "Common";
        ReadXmlString(&element, "path", path);
        ReadXmlBool(&element, "upload", upload);
        ReadXmlString(&element, "group", group);
        ResourceEntry<Texture>& entry = AddEntry(m_textures, id, std::move(object), path, group, std::string());
        if (upload) {
            HoldByGroup(entry);
            DrawLoadingProgress();
        }
    });
}

template <class Objects>
void BasicResourceManager<Objects>::ReadRectangleTextures(const tinyxml2::XMLElement* section)
{
    ResourceManagerDetail::ForEachChild(section, "texture2D", [this](const tinyxml2::XMLElement& element) {
        std::string id;
        if (!ReadXmlString(&element, "id", id)) {
            return;
        }
        std::unique_ptr<RectangleTexture> object = m_objects.CreateRectangleTexture(element, id);
        if (!object) {
            return;
        }
        std::string path = "None";
        bool upload = true;
        std::string group = "Common";
        std::string group2;
        ReadXmlString(&element, "path", path);
        ReadXmlBool(&element, "upload", upload);
        ReadXmlString(&element, "group", group);
        ReadXmlString(&element, "group2", group2);
        ResourceEntry<RectangleTexture>& entry
            = AddEntry(m_rectangleTextures, id, std::move(object), path, group, group2);
        if (upload) {
            HoldByGroup(entry);
            DrawLoadingProgress();
        }
    });
}

template <class Objects>
void BasicResourceManager<Objects>::ReadBigTextures(const tinyxml2::XMLElement* section)
{
    ResourceManagerDetail::ForEachChild(section, "bigtexture", [this](const tinyxml2::XMLElement& element) {
        std::string id;
        if (!ReadXmlString(&element, "id", id)) {
            return;
        }
        std::unique_ptr<BigTexture> object = m_objects.CreateBigTexture(element);
        if (!object) {
            return;
        }
        std::string path = "None";
        bool upload = true;
        std::string group = "Common";
        ReadXmlString(&element, "path", path);
        ReadXmlBool(&element, "upload", upload);
        ReadXmlString(&element, "group", group);
        ResourceEntry<BigTexture>& entry = AddEntry(m_bigTextures, id, std::move(object), path, group, std::string());
        if (upload) {
            HoldByGroup(entry);
        }
        DrawLoadingProgress();
    });
}

template <class Objects>
void BasicResourceManager<Objects>::ReadSounds(const tinyxml2::XMLElement* section)
{
    if (section == nullptr) {
        return;
    }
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
        AddEntry(m_stripAnimations, id, std::move(object), "None", "Common", std::string());
        DrawLoadingProgress();
    });
}

template <class Objects>
void BasicResourceManager<Objects>::ReadFrameSequences(const tinyxml2::XMLElement* section)
{
    ResourceManagerDetail::ForEachChild(section, "animation", [this](const tinyxml2::XMLElement& element) {
        std::string id;
        if (!ReadXmlString(&element, "id", id)) {
            return;
        }
        std::unique_ptr<FrameSequence> object = m_objects.CreateFrameSequence(element, id);
        if (!object) {
            return;
        }
        std::string path = "None";
        bool upload = true;
        std::string group = "Common";
        ReadXmlString(&element, "path", path);
        ReadXmlBool(&element, "upload", upload);
        ReadXmlString(&element, "group", group);
        ResourceEntry<FrameSequence>& entry
            = AddEntry(m_frameSequences, id, std::move(object), path, group, std::string());
        if (upload) {
            HoldByGroup(entry);
        }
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
    ResourceEntry<T>& entry = map[id];
    entry.object = std::move(object);
    entry.path = path;
    entry.group = group;
    entry.group2 = group2;
    return entry;
}

template <class Objects>
template <class T>
void BasicResourceManager<Objects>::HoldByGroup(ResourceEntry<T>& entry)
{
    if (!entry.heldByGroup) {
        entry.heldByGroup = true;
        if (!entry.heldByGroup2) {
            m_objects.Upload(*entry.object, entry.path);
        }
    }
}

template <class Objects>
template <class T>
void BasicResourceManager<Objects>::HoldByGroup2(ResourceEntry<T>& entry)
{
    if (!entry.heldByGroup2) {
        entry.heldByGroup2 = true;
        if (!entry.heldByGroup) {
            m_objects.Upload(*entry.object, entry.path);
        }
    }
}

template <class Objects>
template <class T>
void BasicResourceManager<Objects>::DropByGroup(ResourceEntry<T>& entry)
{
    if (entry.heldByGroup) {
        entry.heldByGroup = false;
        if (!entry.heldByGroup2) {
            m_objects.Release(*entry.object);
        }
    }
}

template <class Objects>
template <class T>
void BasicResourceManager<Objects>::DropByGroup2(ResourceEntry<T>& entry)
{
    if (entry.heldByGroup2) {
        entry.heldByGroup2 = false;
        if (!entry.heldByGroup) {
            m_objects.Release(*entry.object);
        }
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
    if (hashId.empty()) {
        LogResourceMiss(hashId);
        return nullptr;
    }
    return FindResource(m_rectangleTextures, hashId.substr(1));
}

template <class Objects>
void BasicResourceManager<Objects>::UploadResourceGroup(const std::string& group)
{
    ResourceManagerDetail::FrameTimerPause pause(m_frameTimer);
    ForEachUploadableMap([this, &group](auto& map) {
        for (auto& item : map) {
            auto& entry = item.second;
            if (entry.group == group) {
                HoldByGroup(entry);
            } else if (!entry.group2.empty() && entry.group2 == group) {
                HoldByGroup2(entry);
            }
        }
    });
}

template <class Objects>
void BasicResourceManager<Objects>::ReleaseResourceGroup(const std::string& group)
{
    ResourceManagerDetail::FrameTimerPause pause(m_frameTimer);
    ForEachUploadableMap([this, &group](auto& map) {
        for (auto& item : map) {
            auto& entry = item.second;
            if (entry.group == group) {
                DropByGroup(entry);
            } else if (!entry.group2.empty() && entry.group2 == group) {
                DropByGroup2(entry);
            }
        }
    });
}

template <class Objects>
void BasicResourceManager<Objects>::UploadResource(const std::string& id)
{
    ResourceManagerDetail::FrameTimerPause pause(m_frameTimer);
    ForEachUploadableMap([this, &id](auto& map) {
        const auto found = map.find(id);
        if (found != map.end()) {
            HoldByGroup(found->second);
        }
    });
}

template <class Objects>
void BasicResourceManager<Objects>::ReleaseResource(const std::string& id)
{
    ResourceManagerDetail::FrameTimerPause pause(m_frameTimer);
    ForEachUploadableMap([this, &id](auto& map) {
        const auto found = map.find(id);
        if (found != map.end()) {
            DropByGroup(found->second);
        }
    });
}

template <class Objects>
void BasicResourceManager<Objects>::ResourceWriteInfo() const
{
    Log& log = GetLog();
    log.Message("");
    log.Message("Uploaded resources:");
    log.Message("");
    for (const auto& item : m_rectangleTextures) {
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
            DropByGroup(item.second);
            item.second.object.reset();
        }
        map.clear();
    };
    destroy(m_textures);
    destroy(m_rectangleTextures);
}

} // namespace Core
