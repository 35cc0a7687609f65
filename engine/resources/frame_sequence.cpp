/*
 * Builds an animation from numbered picture files. The constructor makes one empty, linearly
 * filtered frame per counted file. Load reads and uploads each frame from the name FileName gives
 * it. Unload releases the frames but keeps the frame objects, so Load can run again.
 */
#include "engine/resources/frame_sequence.h"

#include "engine/render/texture.h"

#include <tinyxml2.h>

namespace {

constexpr int kLinear = 1;

} // namespace

FrameSequence::FrameSequence(const FrameSequenceFiles& files)
    : m_files(files)
{
    // A negative count reserves nothing, and the loop below then makes no frames.
    m_frames.reserve(static_cast<size_t>(files.count > 0 ? files.count : 0));
    for (int k = 0; k < files.count; ++k) {
        auto frame = std::make_unique<RectangleTexture>();
        frame->SetFilter(kLinear);
        m_frames.push_back(std::move(frame));
    }
}

FrameSequence::~FrameSequence() = default;

std::unique_ptr<FrameSequence> FrameSequence::CreateFromXml(
    const tinyxml2::XMLElement& element, const std::string& id)
{
    FrameSequenceFiles files;
    if (!files.ReadXml(element, id)) {
        return nullptr;
    }
    return std::make_unique<FrameSequence>(files);
}

void FrameSequence::Load()
{
    for (size_t k = 0; k < m_frames.size(); ++k) {
        RectangleTexture& frame = *m_frames[k];
        frame.SetFilter(kLinear);
        // A frame whose file fails is unloaded, so it keeps nothing from an earlier Load.
        if (frame.Load(m_files.FileName(static_cast<int>(k)))) {
            frame.Upload(true);
        } else {
            frame.Unload();
        }
    }
}

void FrameSequence::Unload()
{
    for (const auto& frame : m_frames) {
        frame->Unload();
    }
}

RectangleTexture* FrameSequence::GetFrame(int k) const
{
    // The frame count comes from the vector, so an index is checked against the frames actually
    // made.
    if (k < 0 || k >= GetFrameCount()) {
        return nullptr;
    }
    return m_frames[static_cast<size_t>(k)].get();
}
