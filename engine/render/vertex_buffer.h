#pragma once

#include "engine/core/value_types.h"
#include "platform/gfx_device.h"

#include <cstdint>
#include <memory>
#include <vector>

// Position, ARGB colour, one pair of texture coordinates: 24 bytes.
using Vertex = Platform::GfxVertex;

// Vertices kept in memory and in a buffer on the device: filled quad by quad,
// uploaded when they changed (RenderDevice::UploadVertices) and drawn in one
// call (RenderDevice::DrawVertexBuffer). A quad is six vertices, two
// triangles: lower-left, lower-right, upper-left, upper-left, lower-right,
// upper-right; quad i occupies vertices 6i to 6i + 5.
//
// The device buffer belongs to the vertex buffer: copies share it, and it is
// released with the last of them, or by a new Create of the last. A buffer
// of a device that has since been released died with that device.
class VertexBuffer {
public:
    // n vertices in memory and on the render device.
    void Create(int n);
    void CreateQuads(int quads) { Create(quads * 6); }

    // Axis-aligned quad with the whole texture (0..1).
    void SetQuad(int index, float x, float y, float width, float height, uint32_t argb);
    // A width x height quad centred on the point and turned by the angle (radians).
    void SetRotatedQuad(int index, float centerX, float centerY, float width, float height, float angle,
                        const Color& color);
    // The same with a texture rectangle: u0 on the left edge, u1 on the right,
    // v0 on the lower edge, v1 on the upper one.
    void SetQuadUV(int index, float centerX, float centerY, float width, float height, float angle,
                   const Color& color, float u0, float u1, float v0, float v1);

    int GetVertexCount() const { return m_vertexCount; }
    // Callers that fill only part of the buffer draw that many vertices.
    void SetVertexCount(int count) { m_vertexCount = count; }
    // For strips drawn from memory (RenderDevice::DrawStripWithDepth).
    int GetPrimitiveCount() const { return m_primitiveCount; }
    void SetPrimitiveCount(int count) { m_primitiveCount = count; }
    std::vector<Vertex>& GetVertices() { return m_vertices; }
    const std::vector<Vertex>& GetVertices() const { return m_vertices; }
    Platform::GfxBuffer GetDeviceBuffer() const { return m_device ? m_device->handle : 0; }

private:
    friend class RenderDevice;

    // The six vertices of quad index, or null when it lies outside the buffer.
    Vertex* QuadAt(int index);

    // The device buffer, shared by copies; a handle belongs to the device of
    // its generation only.
    struct DeviceSlot {
        DeviceSlot() = default;
        ~DeviceSlot();
        DeviceSlot(const DeviceSlot&) = delete;
        DeviceSlot& operator=(const DeviceSlot&) = delete;

        Platform::GfxBuffer handle = 0;
        uint32_t generation = 0;
        int capacity = 0; // vertices of the device buffer
    };

    std::shared_ptr<DeviceSlot> m_device;
    int m_vertexCount = 0;
    int m_primitiveCount = 0;
    std::vector<Vertex> m_vertices;
};

// The shared buffer of 3000 vertices of the game effects and the particles'
// buffer of 1800 (300 quads); both are created with the render device.
extern VertexBuffer g_sharedVertexBuffer;
extern VertexBuffer g_particleVertexBuffer;

// Sizes the particle buffer and creates its device buffer.
void CreateParticleVertexBuffer();
