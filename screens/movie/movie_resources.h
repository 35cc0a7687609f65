#pragma once

#include "effects/particle_effect.h"
#include "engine/render/texture.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}

// The pictures, particle effects, frame animations and texts that a movie
// declares in its "Resources" element. They belong to the movie: its objects
// find them by id, and they go when the movie is unloaded. They do not go
// through the resource manager.

// A picture of a movie; deleting it takes its texture off the device.
struct MovieTextureRelease {
    void operator()(RectangleTexture* texture) const;
};
using MovieTexture = std::unique_ptr<RectangleTexture, MovieTextureRelease>;
// The frames of an animation resource, shared by every animation object
// that shows it.
using MovieFrameList = std::vector<MovieTexture>;
// An animation of more frames is a mistake in the movie, not frames: the
// rest are not read.
constexpr size_t kMaxMovieFrames = 4096;

// Every picture made here is sampled linearly with clamped edges, has no hit
// mask and keeps no pixel copy once uploaded.
MovieTexture MakeMovieTexture();

// A picture file. One that cannot be read leaves the texture empty (it
// draws nothing), and is logged.
MovieTexture LoadMoviePicture(const std::string& path);

// A picture of width x height pixels that `fill` writes into the decode
// buffer (rows bottom row first, blue, green, red, alpha), uploaded. A size
// that the decode buffer cannot hold is logged under `name` and gives an
// empty texture.
MovieTexture MakeMoviePicture(
    int width, int height, const std::string& name, const std::function<void(uint8_t* bottomFirst)>& fill);

// Frames cut from one picture: frames of frameWidth x frameHeight counted
// from the top-left corner, left to right, then row after row downwards,
// the frames first..last of them. Only the frames that lie wholly in the
// picture are cut, at most kMaxMovieFrames.
class MoviePlayerTextureCutter {
public:
    MoviePlayerTextureCutter(int frameWidth, int frameHeight, int first, int last);
    MovieFrameList Cut(const std::string& path) const;

private:
    int m_frameWidth;
    int m_frameHeight;
    int m_first;
    int m_last;
};

// Frames from numbered picture files: frame k is path + prefix + the number
// first + k * step, padded on the left with "0" to as many digits as first +
// count has, + "." + extension.
class MoviePlayerAnimationResource {
public:
    MoviePlayerAnimationResource(const std::string& path, const std::string& prefix, const std::string& extension,
        int first, int count, int step);
    std::string FileName(int k) const;
    int GetCount() const { return m_count; }
    // Every frame (at most kMaxMovieFrames); one whose file cannot be read
    // stays empty.
    MovieFrameList Load() const;

private:
    std::string m_path;
    std::string m_prefix;
    std::string m_extension;
    long long m_first;
    int m_count;
    long long m_step;
    size_t m_digits;
};

// A "text" element of a movie's text file, kept with its document until a
// text object renders it.
struct MoviePlayerTextResource {
    std::shared_ptr<const tinyxml2::XMLDocument> document;
    const tinyxml2::XMLElement* element = nullptr;
};

// A movie's resources by id, one map per kind.
class MoviePlayerResources {
public:
    MoviePlayerResources();
    ~MoviePlayerResources();
    MoviePlayerResources(const MoviePlayerResources&) = delete;
    MoviePlayerResources& operator=(const MoviePlayerResources&) = delete;

    // Each child of "Resources" in order: "texture" ("path"), "Effect" (its
    // "ParticleSystem" children as in the effect files), "Animation"
    // ("path", "frameWidth", "frameHeight", "first", "last"),
    // "FrameAnimation" ("path", "prefix", "extension", "first", "count",
    // "step") and, after all the others, "TextFile" ("path"): each "text"
    // element of the file's root under its "id" with every space turned into
    // "_". A later "texture" of an id replaces the earlier one; of the other
    // kinds the first of an id stays. The two kinds of frame lists are kept
    // apart, so an id may name one of each.
    void Load(const tinyxml2::XMLElement* resources);
    // Everything goes, its textures off the device.
    void Release();

    // Null, or an empty list, when the id names nothing of that kind. A
    // frame list is looked up among the cut pictures first, then among the
    // numbered files.
    const RectangleTexture* FindTexture(const std::string& id) const;
    const ParticleEffect* FindEffect(const std::string& id) const;
    std::shared_ptr<const MovieFrameList> FindFrames(const std::string& id) const;
    const MoviePlayerTextResource* FindText(const std::string& id) const;

    size_t GetTextureCount() const { return m_textures.size(); }
    size_t GetEffectCount() const { return m_effects.size(); }
    size_t GetFrameListCount() const { return m_cutFrames.size() + m_fileFrames.size(); }
    size_t GetTextCount() const { return m_texts.size(); }

private:
    void LoadTextFile(const std::string& path);

    std::map<std::string, MovieTexture> m_textures;
    std::map<std::string, ParticleEffect> m_effects;
    std::map<std::string, std::shared_ptr<const MovieFrameList>> m_cutFrames; // "Animation"
    std::map<std::string, std::shared_ptr<const MovieFrameList>> m_fileFrames; // "FrameAnimation"
    std::map<std::string, MoviePlayerTextResource> m_texts;
};
