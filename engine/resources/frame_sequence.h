#pragma once

#include "engine/resources/frame_sequence_files.h"

#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class RectangleTexture;

// An animation of one numbered picture file per frame, loaded into video
// memory and out of it as a whole. The frames exist from the start, empty,
// with linear filtering; nothing is decoded until Load.
class FrameSequence {
public:
    explicit FrameSequence(const FrameSequenceFiles& files);
    ~FrameSequence();
    FrameSequence(const FrameSequence&) = delete;
    FrameSequence& operator=(const FrameSequence&) = delete;

    // An "animation" element of a frame-sequence section; null when "path",
    // "prefix", "format" or "keys" is missing, or (logged) "keys" is below 0.
    static std::unique_ptr<FrameSequence> CreateFromXml(
        const tinyxml2::XMLElement& element, const std::string& id);

    // Loads and uploads every frame, freeing its pixels. A frame whose file
    // cannot be read stays empty and draws nothing.
    void Load();
    void Unload();

    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
    // Null outside 0..count - 1.
    RectangleTexture* GetFrame(int k) const;
    const FrameSequenceFiles& GetFiles() const { return m_files; }

private:
    FrameSequenceFiles m_files;
    std::vector<std::unique_ptr<RectangleTexture>> m_frames;
};
