#pragma once

// A drawing device that hands every call to another one and counts the
// vertex-buffer uploads and draws, so a benchmark can tell how many calls a
// frame costs on the real device.
#include "platform/gfx_device.h"
#include "tests/support/forwarding_gfx_device.h"

#include <memory>
#include <utility>

struct GfxCallCounts {
    long uploads = 0;
    long bufferDraws = 0;
};

class CountingGfxDevice : public TestSupport::ForwardingGfxDevice {
public:
    CountingGfxDevice(std::unique_ptr<Platform::GfxDevice> device, GfxCallCounts& counts)
        : ForwardingGfxDevice(*device), m_device(std::move(device)), m_counts(counts)
    {
    }

    void UploadVertexBuffer(Platform::GfxBuffer buffer, const Platform::GfxVertex* vertices,
                            int vertexCount) override
    {
        ++m_counts.uploads;
        m_device->UploadVertexBuffer(buffer, vertices, vertexCount);
    }
    void DrawVertexBuffer(Platform::GfxBuffer buffer, Platform::GfxPrimitive primitive, int firstVertex,
                          int vertexCount) override
    {
        ++m_counts.bufferDraws;
        m_device->DrawVertexBuffer(buffer, primitive, firstVertex, vertexCount);
    }

private:
    std::unique_ptr<Platform::GfxDevice> m_device;
    GfxCallCounts& m_counts;
};
