// The drawing primitives: quads built on the stack and drawn from memory, the
// shine strip, and the vertex buffers kept on the device.
#include "engine/render/render_device.h"

#include "engine/render/vertex_buffer.h"

#include <algorithm>
#include <cmath>

using Platform::GfxVertex;

namespace {

// The texture coordinates at the lower-left, lower-right, upper-left and
// upper-right corners for each quarter turn.
void TurnedCorners(int turn, float u0, float u1, float v0, float v1, float (&u)[4], float (&v)[4])
{
    // Default covers turn 0 and any other value, mapping the texture unrotated; each case moves
    // the same four (u, v) pairs one corner further round, so turn 2 puts (u1, v1) at the
    // lower-left.
    switch (turn) {
    case 1:
        u[0] = u1, v[0] = v0, u[1] = u1, v[1] = v1, u[2] = u0, v[2] = v0, u[3] = u0, v[3] = v1;
        break;
    case 2:
        u[0] = u1, v[0] = v1, u[1] = u0, v[1] = v1, u[2] = u1, v[2] = v0, u[3] = u0, v[3] = v0;
        break;
    case 3:
        u[0] = u0, v[0] = v1, u[1] = u0, v[1] = v0, u[2] = u1, v[2] = v1, u[3] = u1, v[3] = v0;
        break;
    default:
        u[0] = u0, v[0] = v0, u[1] = u1, v[1] = v0, u[2] = u0, v[2] = v1, u[3] = u1, v[3] = v1;
        break;
    }
}

// The brightness of the shine at the right edge of segment k.
int BlickAlpha(int k, float phase)
{
    // The shine peaks where k/24 equals phase; with phase 0.5, segment 12 gets 255, segment 6 (t =
    // -0.25) gets 62 and segment 18 (t = 0.25) gets 80, so the slope is steeper on the left.
    const float t = static_cast<float>(k) / 24.0f - phase;
    const float alpha = t < 0.0f ? 255.0f - std::fabs(t * 770.0f) : 255.0f - std::fabs(t * 700.0f);
    // Once past the peak's reach (t below about -0.33 or above about 0.36) the value turns
    // negative and is reported as 0.
    if (alpha < 0.0f || alpha > 255.0f) {
        return 0;
    }
    return static_cast<int>(alpha);
}

} // namespace

// Cells run seven to a row, counted from the top edge down: n = 9 gives column 2, row 1, so u
// spans 0.15625 to 0.234375 and v spans 0.6875 to 0.84375.
UVRect AtlasCellUV(int n)
{
    const int column = n % 7;
    const int row = n / 7;
    UVRect uv;
    uv.u0 = static_cast<float>(column) * 0.078125f;
    uv.u1 = static_cast<float>(column + 1) * 0.078125f;
    uv.v0 = 1.0f - static_cast<float>(row + 1) * 0.15625f;
    uv.v1 = 1.0f - static_cast<float>(row) * 0.15625f;
    return uv;
}

void RenderDevice::DrawStrip(const GfxVertex (&vertices)[4])
{
    // Without a graphics device every drawing call here ends silently.
    if (m_gfx) {
        m_gfx->DrawPrimitiveUP(Platform::GfxPrimitive::TriangleStrip, vertices, 4);
    }
}

void RenderDevice::DrawRect(int x, int y, int width, int height)
{
    // Maps the whole texture using 0.999 as the upper u and v instead of 1.0.
    DrawTexturedRect(Rect(x, y, width, height), 0.0f, 0.999f, 0.0f, 0.999f);
}

void RenderDevice::DrawUpright(
    float x, float y, float right, float top, float u0, float u1, float v0, float v1)
{
    // Vertex order is lower-left, lower-right, upper-left, upper-right, which the triangle strip
    // turns into two triangles covering the rectangle.
    const GfxVertex vertices[4] = {
        GfxVertex{x, y, 0.0f, m_color, u0, v0},
        GfxVertex{right, y, 0.0f, m_color, u1, v0},
        GfxVertex{x, top, 0.0f, m_color, u0, v1},
        GfxVertex{right, top, 0.0f, m_color, u1, v1},
    };
    DrawStrip(vertices);
}

void RenderDevice::DrawTexturedRect(const Rect& rect, float u0, float u1, float v0, float v1)
{
    const float x = static_cast<float>(rect.x);
    const float y = static_cast<float>(rect.y);
    const float right = x + static_cast<float>(rect.width);
    const float top = y + static_cast<float>(rect.height);
    DrawUpright(x, y, right, top, u0, u1, v0, v1);
}

void RenderDevice::DrawTexturedRectUV(const Rect& rect, const UVRect& uv)
{
    DrawTexturedRect(rect, uv.u0, uv.u1, uv.v0, uv.v1);
}

void RenderDevice::DrawTexturedRectRotated(const Rect& rect, float u0, float u1, float v0, float v1, int turn)
{
    // Transparent colour or a turn outside 0 to 3 draws nothing.
    if (IsTransparent() || turn < 0 || turn > 3) {
        return;
    }
    const bool sideways = turn == 1 || turn == 3;
    const float x = static_cast<float>(rect.x);
    const float y = static_cast<float>(rect.y);
    // A quarter or three-quarter turn swaps the extents, so a 40 by 10 rect drawn with turn 1
    // covers 10 across and 40 up from its origin.
    const float right = x + static_cast<float>(sideways ? rect.height : rect.width);
    const float top = y + static_cast<float>(sideways ? rect.width : rect.height);
    float u[4];
    float v[4];
    TurnedCorners(turn, u0, u1, v0, v1, u, v);
    const GfxVertex vertices[4] = {
        GfxVertex{x, y, 0.0f, m_color, u[0], v[0]},
        GfxVertex{right, y, 0.0f, m_color, u[1], v[1]},
        GfxVertex{x, top, 0.0f, m_color, u[2], v[2]},
        GfxVertex{right, top, 0.0f, m_color, u[3], v[3]},
    };
    DrawStrip(vertices);
}

void RenderDevice::DrawRectRotated(float left, float right, float bottom, float top, float u0, float u1, float v0,
                                   float v1, int turn)
{
    // Each value is truncated toward zero separately: left 1.7 and right 5.2 give x = 1 and width
    // int(3.5) = 3.
    const Rect rect(static_cast<int>(left), static_cast<int>(bottom), static_cast<int>(right - left),
                    static_cast<int>(top - bottom));
    DrawTexturedRectRotated(rect, u0, u1, v0, v1, turn);
}

void RenderDevice::DrawRectTurned(const Rect& rect, int turn)
{
    if (IsTransparent()) {
        return;
    }
    // Turn 0 takes the DrawRect path with its 0.999 upper coordinates, while other turns use the
    // full 0 to 1 range.
    if (turn == 0) {
        DrawRect(rect.x, rect.y, rect.width, rect.height);
        return;
    }
    DrawTexturedRectRotated(rect, 0.0f, 1.0f, 0.0f, 1.0f, turn);
}

void RenderDevice::DrawQuad(const glm::vec3 (&corners)[4], const Color (&colors)[4], float u0, float u1, float v0,
                            float v1)
{
    // Skipped only when all four corner alphas are zero; the device colour is not consulted here.
    if (colors[0].a == 0 && colors[1].a == 0 && colors[2].a == 0 && colors[3].a == 0) {
        return;
    }
    // Corners must come in the strip order lower-left, lower-right, upper-left, upper-right to
    // match these u and v patterns.
    const float u[4] = {u0, u1, u0, u1};
    const float v[4] = {v0, v0, v1, v1};
    GfxVertex vertices[4];
    for (int k = 0; k < 4; ++k) {
        vertices[k] = GfxVertex{corners[k].x, corners[k].y, corners[k].z, ColorToArgb(colors[k]), u[k], v[k]};
    }
    DrawStrip(vertices);
}

void RenderDevice::DrawQuad3D(const glm::vec3 (&corners)[4], float u0, float u1, float v0, float v1)
{
    const float u[4] = {u0, u1, u0, u1};
    const float v[4] = {v0, v0, v1, v1};
    GfxVertex vertices[4];
    for (int k = 0; k < 4; ++k) {
        // Unlike DrawQuad, every corner takes the device colour and nothing is skipped for
        // transparency.
        vertices[k] = GfxVertex{corners[k].x, corners[k].y, corners[k].z, m_color, u[k], v[k]};
    }
    DrawStrip(vertices);
}

void RenderDevice::DrawRectInset(float x, float y, float width, float height, float inset)
{
    if (IsTransparent()) {
        return;
    }
    // An inset of 0.1 samples 0.1 to 0.9 on both axes, cropping the same margin from every edge of
    // the texture.
    const float far = 1.0f - inset;
    DrawUpright(x, y, x + width, y + height, inset, far, inset, far);
}

void RenderDevice::DrawRectScaledUV(float x, float y, float width, float height, float uRange, float vRange)
{
    if (IsTransparent()) {
        return;
    }
    DrawUpright(x, y, x + width, y + height, 0.0f, uRange, 0.0f, vRange);
}

void RenderDevice::DrawQuadScrolled(float x, float y, float width, float height, float vOffset)
{
    if (IsTransparent()) {
        return;
    }
    // The v span stays one unit wide while shifting, so vOffset 0.25 samples 0.25 to 1.25.
    DrawUpright(x, y, x + width, y + height, 0.0f, 1.0f, vOffset, 1.0f + vOffset);
}

void RenderDevice::DrawStripWithDepth(const VertexBuffer& buffer)
{
    if (!m_gfx || buffer.GetPrimitiveCount() <= 0) {
        return;
    }
    // Depth testing is switched on and still enabled after this returns.
    m_gfx->SetDepthTest(true);
    // A strip of n triangles has n + 2 vertices; never more than the buffer holds.
    const size_t wanted = static_cast<size_t>(buffer.GetPrimitiveCount()) + 2;
    // Ten primitives want 12 vertices; a buffer of 8 draws only 8.
    const size_t count = std::min(wanted, buffer.GetVertices().size());
    m_gfx->DrawPrimitiveUP(Platform::GfxPrimitive::TriangleStrip, buffer.GetVertices().data(),
                           static_cast<int>(count));
}

void RenderDevice::DrawBlickStrip(float width, float height, float textureWidth, float textureHeight, int segments,
                                  float phase, float)
{
    // Invalid sizes return before the blend mode is touched, so it stays unchanged.
    if (segments <= 0 || textureWidth <= 0.0f || textureHeight <= 0.0f) {
        return;
    }
    const float segmentWidth = width / static_cast<float>(segments);
    // The texture keeps its pixel scale vertically: height 64 on a 32-high texture gives v up to
    // 2.
    const float vTop = height / textureHeight;
    SetBlendMode(2);
    // Starting at 0 makes the first segment fade in from nothing at x = 0.
    int leftAlpha = 0;
    for (int k = 0; k < segments; ++k) {
        // Brightness is taken from k/24, not from the segment count, so the peak sits at segment
        // phase*24 however many segments are drawn.
        const int rightAlpha = BlickAlpha(k, phase);
        const float x0 = static_cast<float>(k) * segmentWidth;
        const float x1 = static_cast<float>(k + 1) * segmentWidth;
        const glm::vec3 corners[4] = {
            glm::vec3(x0, 0.0f, 0.0f),
            glm::vec3(x1, 0.0f, 0.0f),
            glm::vec3(x0, height, 0.0f),
            glm::vec3(x1, height, 0.0f),
        };
        const Color left(255, 255, 255, static_cast<uint8_t>(leftAlpha));
        const Color right(255, 255, 255, static_cast<uint8_t>(rightAlpha));
        // Alpha is interpolated across each segment, and the right value carries over as the next
        // segment's left, so neighbouring segments join without a step.
        const Color colors[4] = {left, right, left, right};
        // Twice: the added light is doubled.
        for (int pass = 0; pass < 2; ++pass) {
            DrawQuad(corners, colors, x0 / textureWidth, x1 / textureWidth, 0.0f, vTop);
        }
        leftAlpha = rightAlpha;
    }
    // Restored to 0 regardless of the mode in effect before the call.
    SetBlendMode(0);
}

// --- Vertex buffers ------------------------------------------------------------

bool RenderDevice::OwnsBuffer(const VertexBuffer& buffer) const
{
    // A buffer created under an earlier device generation, or whose creation returned no handle,
    // counts as not owned, so upload and draw ignore it.
    return m_gfx && buffer.m_device && buffer.m_device->handle != 0 && buffer.m_device->generation == m_generation;
}

void RenderDevice::CreateVertexBuffer(VertexBuffer& buffer)
{
    // A slot of its own: copies that shared the old one keep it, and the old
    // buffer goes with the last of them.
    buffer.m_device = std::make_shared<VertexBuffer::DeviceSlot>();
    // Without a device the buffer still gets its fresh slot, but no handle is created for it.
    if (!m_gfx) {
        return;
    }
    VertexBuffer::DeviceSlot& slot = *buffer.m_device;
    slot.handle = m_gfx->CreateVertexBuffer(buffer.m_vertexCount);
    slot.generation = m_generation;
    // A failed creation records capacity 0, so later uploads and draws clamp to nothing.
    slot.capacity = slot.handle != 0 ? buffer.m_vertexCount : 0;
}

void RenderDevice::ReleaseVertexBufferOf(Platform::GfxBuffer handle, uint32_t generation)
{
    // Handles from an older generation are not passed to the current device for release.
    if (handle != 0 && m_gfx && generation == m_generation) {
        m_gfx->ReleaseVertexBuffer(handle);
    }
}

void RenderDevice::UploadVertices(VertexBuffer& buffer)
{
    if (!OwnsBuffer(buffer)) {
        return;
    }
    // The smallest of requested count, device capacity and held vertices wins: 300, 240 and 250
    // upload 240.
    const int count = std::min({buffer.m_vertexCount, buffer.m_device->capacity, static_cast<int>(buffer.m_vertices.size())});
    if (count > 0) {
        m_gfx->UploadVertexBuffer(buffer.m_device->handle, buffer.m_vertices.data(), count);
    }
}

void RenderDevice::DrawVertexBuffer(const VertexBuffer& buffer)
{
    if (!OwnsBuffer(buffer)) {
        return;
    }
    // Rounds down to whole triangles: 100 vertices draw 33 triangles, that is 99 vertices.
    const int triangles = std::min(buffer.m_vertexCount, buffer.m_device->capacity) / 3;
    if (triangles > 0) {
        m_gfx->DrawVertexBuffer(buffer.m_device->handle, Platform::GfxPrimitive::TriangleList, 0, triangles * 3);
    }
}

void RenderDevice::DrawVertexBufferPart(const VertexBuffer& buffer, int quads)
{
    if (!OwnsBuffer(buffer) || quads <= 0) {
        return;
    }
    // n quads are 2n triangles; never past the vertices the buffer holds.
    const int available = std::min(buffer.m_vertexCount, buffer.m_device->capacity);
    // The multiply is done in long long so a large quad count cannot overflow int; 20 quads want
    // 120 vertices, but 100 available allows only 99.
    const int count = static_cast<int>(std::min<long long>(static_cast<long long>(quads) * 6, available / 3 * 3));
    if (count > 0) {
        m_gfx->DrawVertexBuffer(buffer.m_device->handle, Platform::GfxPrimitive::TriangleList, 0, count);
    }
}
