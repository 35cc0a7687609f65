/*
 * Fills the in-memory vertices of a VertexBuffer quad by quad, six vertices per quad, and has the
 * render device create the device buffer on Create. Every quad setter goes through the same bounds
 * check, QuadAt, so an index outside the array does nothing. The two turned-quad setters share one
 * corner builder. Two global buffers are defined here, and the particle one is sized by
 * CreateParticleVertexBuffer.
 */
#include "engine/render/vertex_buffer.h"

#include "engine/core/global_order.h"
#include "engine/render/render_device.h"

#include <cmath>

VertexBuffer g_sharedVertexBuffer AQN_GLOBAL(GameEffectVertexBuffer);
VertexBuffer g_particleVertexBuffer AQN_GLOBAL(ParticleVertexBuffer);

namespace {

// Corner offsets from the centre in the order lower-left, lower-right,
// upper-left, upper-right, turned by the angle.
void FillTurnedQuad(Vertex* quad, float centerX, float centerY, float halfWidth, float halfHeight, float angle,
                    uint32_t argb, const UVRect& uv)
{
    // Each corner offset is rotated about the centre. For example, at angle π/2 the lower-right
    // offset (halfWidth, −halfHeight) becomes (halfHeight, halfWidth).
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float dx[4] = {-halfWidth, halfWidth, -halfWidth, halfWidth};
    const float dy[4] = {-halfHeight, -halfHeight, halfHeight, halfHeight};
    const float us[4] = {uv.u0, uv.u1, uv.u0, uv.u1};
    const float vs[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
    Vertex corners[4];
    for (int k = 0; k < 4; ++k) {
        corners[k] =
            Vertex{centerX + c * dx[k] - s * dy[k], centerY + s * dx[k] + c * dy[k], 0.0f, argb, us[k], vs[k]};
    }
    // Two triangles: LL, LR, UL and UL, LR, UR.
    quad[0] = corners[0];
    quad[1] = corners[1];
    quad[2] = corners[2];
    quad[3] = corners[2];
    quad[4] = corners[1];
    quad[5] = corners[3];
}

} // namespace

VertexBuffer::DeviceSlot::~DeviceSlot()
{
    // The slot dies with the last VertexBuffer copy sharing it, and its handle goes back to the
    // render device together with the generation it was made under.
    RenderDevice::ReleaseGlobalVertexBuffer(handle, generation);
}

void VertexBuffer::Create(int n)
{
    // A negative count becomes zero. The array is refilled with default vertices, dropping earlier
    // contents, before the device buffer is made for the new size.
    m_vertexCount = n < 0 ? 0 : n;
    m_vertices.assign(static_cast<size_t>(m_vertexCount), Vertex());
    g_renderDevice.CreateVertexBuffer(*this);
}

Vertex* VertexBuffer::QuadAt(int index)
{
    // A quad fits only when its last vertex, 6 × index + 5, lies inside the array. For example,
    // 1800 vertices hold quads 0 to 299, while index 300 would need 1806. The check uses the
    // array's size, not m_vertexCount, so lowering SetVertexCount does not shrink the writable
    // range.
    if (index < 0 || (static_cast<size_t>(index) + 1) * 6 > m_vertices.size()) {
        return nullptr;
    }
    return &m_vertices[static_cast<size_t>(index) * 6];
}

void VertexBuffer::SetQuad(int index, float x, float y, float width, float height, uint32_t argb)
{
    Vertex* quad = QuadAt(index);
    if (quad == nullptr) {
        return;
    }
    // The UVs span the whole texture: v = 0 at y and v = 1 at y + height. quad[3] and quad[4]
    // repeat the corners the second triangle shares with the first.
    quad[0] = Vertex{x, y, 0.0f, argb, 0.0f, 0.0f};
    quad[1] = Vertex{x + width, y, 0.0f, argb, 1.0f, 0.0f};
    quad[2] = Vertex{x, y + height, 0.0f, argb, 0.0f, 1.0f};
    quad[3] = quad[2];
    quad[4] = quad[1];
    quad[5] = Vertex{x + width, y + height, 0.0f, argb, 1.0f, 1.0f};
}

void VertexBuffer::SetRotatedQuad(int index, float centerX, float centerY, float width, float height, float angle,
                                  const Color& color)
{
    Vertex* quad = QuadAt(index);
    if (quad == nullptr) {
        return;
    }
    FillTurnedQuad(quad, centerX, centerY, width * 0.5f, height * 0.5f, angle, ColorToArgb(color),
                   UVRect{0.0f, 1.0f, 0.0f, 1.0f});
}

void VertexBuffer::SetQuadUV(int index, float centerX, float centerY, float width, float height, float angle,
                             const Color& color, float u0, float u1, float v0, float v1)
{
    Vertex* quad = QuadAt(index);
    if (quad == nullptr) {
        return;
    }
    FillTurnedQuad(quad, centerX, centerY, width * 0.5f, height * 0.5f, angle, ColorToArgb(color),
                   UVRect{u0, u1, v0, v1});
}

void CreateParticleVertexBuffer()
{
    // 1800 vertices make 300 quads of six.
    g_particleVertexBuffer.Create(1800);
}
