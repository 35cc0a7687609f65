#pragma once

#include "engine/core/value_types.h"
#include "engine/resources/strip_frames.h"

#include <functional>
#include <memory>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

class RectangleTexture;

// An animation whose frames all lie in one texture, played by time. Its
// users copy it by value (each match-3 chip has its own playing copy), so
// copies share the texture: a "#id" texture belongs to its resource entry,
// and a texture the strip loaded from a path lives as long as the last copy
// that shows it. No copy ever releases it from the device.
class StripAnimation {
public:
    // Finds a rectangle texture by "#id" (the resource manager's GetTexture).
    using TextureLookup = std::function<RectangleTexture*(const std::string& hashId)>;

    // An "animation" element: its "texture" is a "#id" found through `lookup`
    // or the path of a picture loaded and uploaded at once; then the
    // "frames" and "playback" children. A strip without a usable texture or
    // frames is logged under `id` and gives null (a "#id" that is not known
    // is logged by the lookup).
    static std::unique_ptr<StripAnimation> CreateFromXml(
        const tinyxml2::XMLElement& element, const std::string& id, const TextureLookup& lookup);

    void Bind() const;
    // The texture's filter (0 point, 1 linear); copies share it.
    void SetFilter(int filter);
    // The current frame at its own size with its lower-left corner at the
    // point, with whatever texture is bound.
    void Draw(const Point& point) const;

    void Update(float dt) { m_frames.Update(dt); }
    void SetFrame(int i) { m_frames.SetFrame(i); }
    void SetFirst(int n) { m_frames.SetFirst(n); }
    void SetLast(int n) { m_frames.SetLast(n); }
    void SetMode(int flags) { m_frames.SetMode(flags); }
    void Play(bool playing) { m_frames.Play(playing); }

    // Frame sizes, current frame, playing, mode and texture coordinates.
    const StripFrames& GetFrames() const { return m_frames; }
    RectangleTexture* GetTexture() const { return m_texture; }

private:
    RectangleTexture* m_texture = nullptr;
    // Set only when the strip loaded its texture itself.
    std::shared_ptr<RectangleTexture> m_loadedTexture;
    StripFrames m_frames;
};
