#pragma once

#include "engine/render/font.h"
#include "engine/resources/resource_log.h"
#include "engine/sound/sound_links.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class HiResTimer;

namespace Sound {
class SoundSystemImpl;
extern SoundSystemImpl g_soundSystem;
} // namespace Sound

namespace tinyxml2 {
class XMLElement;
}

namespace Core {

// One resource kept by id. Its object is in video memory exactly while the
// entry is held by its group or by its second group.
template <class T>
struct ResourceEntry {
    std::unique_ptr<T> object;
    bool heldByGroup = false;
    bool heldByGroup2 = false;
    std::string path = "None";
    std::string group = "Common";
    std::string group2; // empty: none
};

template <class T>
using ResourceMap = std::map<std::string, ResourceEntry<T>>;

// A "font" element of a resource file.
struct FontDeclaration {
    std::string name;
    bool texturePrint = false; // keep a pixel copy of the glyph picture
    float scale = 1.0f;
    float track = Font::kDefaultTrack;
    int spaceSize = Font::kNoSpaceSize;
};

// The registry of the game's pictures and animations: resource files declare
// them by id, each with a group; they are kept by id and loaded into video
// memory ("upload") and out of it ("release") by id or by whole groups, so
// that a screen's pictures are in memory only while it is shown. Fonts and
// sounds declared in the same files go to the render device and the sound
// system, and the manager keeps nothing of them.
//
// The manager's rules do not depend on what the objects are: `Objects`
// makes, uploads and releases them. It provides
//   - the types Texture, RectangleTexture, FrameSequence, StripAnimation and
//     BigTexture;
//   - std::unique_ptr<X> CreateTexture(element),
//     CreateRectangleTexture(element, id) (named after the id),
//     CreateBigTexture(element), CreateFrameSequence(element, id) and
//     CreateStripAnimation(element, id, manager) (which looks a "#id"
//     texture up through the manager); each null for an element that makes
//     no object;
//   - Upload(X&, path) and Release(X&) for every kind but strip animations,
//     which the manager never uploads;
//   - AddFont(const FontDeclaration&).
//
// Uploading and releasing pause the frame timer, so that loading never
// enters a frame's time.
template <class Objects>
class BasicResourceManager : public Sound::SoundListLoader {
public:
    using Texture = typename Objects::Texture;
    using RectangleTexture = typename Objects::RectangleTexture;
    using FrameSequence = typename Objects::FrameSequence;
    using StripAnimation = typename Objects::StripAnimation;
    using BigTexture = typename Objects::BigTexture;

    BasicResourceManager() = default;
    explicit BasicResourceManager(Objects objects);
    BasicResourceManager(const BasicResourceManager&) = delete;
    BasicResourceManager& operator=(const BasicResourceManager&) = delete;

    // The application's frame timer; without one nothing is paused.
    void SetFrameTimer(HiResTimer* timer) { m_frameTimer = timer; }
    // Where "sample" and "track" entries go; the game's sound system unless
    // set otherwise, none when null.
    void SetSoundSystem(Sound::SoundSystemImpl* soundSystem) { m_soundSystem = soundSystem; }

    // Reads a resource file (named relative to the working folder). A file
    // that cannot be read or is not a resource file is logged and loads
    // nothing. Elements without their required attributes are skipped; an
    // id already held keeps its first entry and the new object is freed.
    void LoadResource(const std::string& fileName) override;

    // The rectangle texture of the id after the first character ("#id");
    // an empty argument or an unknown id is logged and gives null.
    RectangleTexture* GetTexture(const std::string& hashId) const;
    // The object of the id in one of the maps; an unknown id is logged and
    // gives null.
    template <class T>
    T* FindResource(const ResourceMap<T>& map, const std::string& id) const;

    // Every entry of the group, in textures, rectangle textures, frame
    // sequences and big textures, in this order.
    void UploadResourceGroup(const std::string& group);
    void ReleaseResourceGroup(const std::string& group);
    // Has the pictures of the group's rectangle textures read ahead, through
    // Objects::ReadAhead(texture, path, held): those the group does not hold
    // for its next upload, which then only uploads them; those it holds
    // whose pixels are not on the device for their next draw. Nothing is
    // held or released. Without `heldToo`, only those the group does not
    // hold.
    void ReadResourceGroupAhead(const std::string& group, bool heldToo = true);
    // The pictures read ahead for the group's rectangle textures and not yet
    // uploaded are no longer wanted (Objects::ForgetReadAhead): their pixels
    // go, and the group's next upload reads its files.
    void ForgetResourceGroupAhead(const std::string& group);
    // The entry of the id in each of those maps, by its first group: an
    // entry held only by its second group stays uploaded. Unknown ids do
    // nothing.
    void UploadResource(const std::string& id);
    void ReleaseResource(const std::string& id);

    // Logs the ids of the rectangle textures, then of the textures, that
    // their group holds.
    void ResourceWriteInfo() const;
    // At shutdown: releases the textures and rectangle textures their group
    // holds and frees every texture; they are forgotten. Then every function
    // given to ForgetOnDestroy since the last time runs once.
    void DestroyAll();
    // For a class-wide pointer kept into these resources: the function lets
    // it go when they are destroyed, so that a later run in the same process
    // looks its resource up again. A function given twice runs once.
    void ForgetOnDestroy(void (*forget)());

    const ResourceMap<Texture>& GetTextures() const { return m_textures; }
    const ResourceMap<RectangleTexture>& GetRectangleTextures() const { return m_rectangleTextures; }
    const ResourceMap<FrameSequence>& GetFrameSequences() const { return m_frameSequences; }
    const ResourceMap<StripAnimation>& GetStripAnimations() const { return m_stripAnimations; }
    const ResourceMap<BigTexture>& GetBigTextures() const { return m_bigTextures; }

    Objects& GetObjects() { return m_objects; }

private:
    // How the entries of one section are read.
    struct EntryKind {
        const char* element;
        bool hasGroup2;
        // Whether an entry left out of memory still takes a loading step.
        bool stepWhenNotUploaded;
    };

    void ReadFonts(const tinyxml2::XMLElement* section);
    // Textures, rectangle textures, big textures and frame sequences: an id,
    // an object made by `create` (element, id), a path, the upload flag and
    // the groups.
    template <class T, class Create>
    void ReadEntries(const tinyxml2::XMLElement* section, const EntryKind& kind, ResourceMap<T>& map, Create create);
    void ReadSounds(const tinyxml2::XMLElement* section);
    void ReadStripAnimations(const tinyxml2::XMLElement* section);

    // Inserts the entry unless the id is held already; the entry of the id.
    template <class T>
    ResourceEntry<T>& AddEntry(ResourceMap<T>& map, const std::string& id, std::unique_ptr<T> object,
        const std::string& path, const std::string& group, const std::string& group2);

    // Sets or clears one of the entry's two holds (`hold` is one of its
    // flags): the object goes into memory with the first hold and out of it
    // with the last.
    template <class T>
    void Hold(ResourceEntry<T>& entry, bool& hold);
    template <class T>
    void Drop(ResourceEntry<T>& entry, bool& hold);
    // Calls change(entry, hold) for every entry of the group with the hold
    // the group has on it, or for the entries of the id with their first
    // hold; the frame timer is paused meanwhile.
    template <class Change>
    void ChangeGroup(const std::string& group, Change change);
    template <class Change>
    void ChangeId(const std::string& id, Change change);
    // The maps that uploads and releases touch, in their order.
    template <class Action>
    void ForEachUploadableMap(Action action);

    Objects m_objects;
    HiResTimer* m_frameTimer = nullptr;
    Sound::SoundSystemImpl* m_soundSystem = &Sound::g_soundSystem;

    ResourceMap<Texture> m_textures;
    ResourceMap<RectangleTexture> m_rectangleTextures;
    ResourceMap<FrameSequence> m_frameSequences;
    ResourceMap<StripAnimation> m_stripAnimations;
    std::vector<void (*)()> m_forgetOnDestroy;
    ResourceMap<BigTexture> m_bigTextures;
};

template <class Objects>
template <class T>
T* BasicResourceManager<Objects>::FindResource(const ResourceMap<T>& map, const std::string& id) const
{
    const auto found = map.find(id);
    if (found == map.end() || !found->second.object) {
        LogResourceMiss(id);
        return nullptr;
    }
    return found->second.object.get();
}

} // namespace Core
