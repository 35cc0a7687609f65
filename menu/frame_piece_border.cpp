/*
 * Animates a chain of small textured quads round a rectangle, with every border drawing through
 * one shared vertex buffer. Init stores the layout, counts the tiles and makes sure the buffer
 * exists on the device. Update advances the phase that drives both the fade-in and the moving
 * wave. Draw walks the cells round the rectangle in one continuous order and sets a quad for each
 * from its wave step. It then uploads and draws only as many vertices as it laid.
 */
#include "menu/frame_piece_border.h"

#include "engine/core/global_order.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/render/vertex_buffer.h"
#include "engine/resources/resource_manager.h"

#include <algorithm>
#include <cmath>

VertexBuffer g_framePieceVertices AQN_GLOBAL(FramePieceVertices);

namespace {

// Six vertices per tile, matching SetVertexCount(q * 6) in Draw.
constexpr int kFramePieceVertexCount = FramePieceBorder::kMaxTiles * 6;

// Created once per device: a border made while others draw from the buffer
// must not replace it under them.
void PrepareFramePieceVertices()
{
    if (!g_renderDevice.OwnsBuffer(g_framePieceVertices)
        || static_cast<int>(g_framePieceVertices.GetVertices().size()) < kFramePieceVertexCount) {
        g_framePieceVertices.Create(kFramePieceVertexCount);
    }
}

} // namespace

void FramePieceBorder::Init(
    const Rect& rectangle, const Color& color, int tileSize, float speed, float wobble, int maxAlpha)
{
    m_rect = rectangle;
    m_color = color;
    m_tileSize = tileSize;
    m_speed = speed;
    m_wobble = wobble;
    m_maxAlpha = maxAlpha;
    m_phase = 0.0f;
    m_texture = Core::g_resourceManager.GetTexture("#FramePiece");
    if (m_texture != nullptr) {
        m_texture->SetFilter(kLinearFilter);
    }
    // Example: 100×60 with tile 20 gives 2 × (5 + 3) − 4 = 12. The −4 counts each corner cell
    // once, which matches the cells Draw lays.
    m_tileCount = tileSize > 0 ? 2 * (rectangle.width / tileSize + rectangle.height / tileSize) - 4 : 0;
    // The wave is counted modulo the tile count, so a border needs a tile.
    m_disabled = m_tileCount > kMaxTiles || m_tileCount <= 0;
    if (m_disabled) {
        m_rect = Rect();
    }
    PrepareFramePieceVertices();
}

void FramePieceBorder::Update(float dt)
{
    m_phase += m_speed * dt;
    // The fade raises alpha only while it is below the maximum. Example with maxAlpha 200: phase
    // 0.5 gives 200 × sin(π/4) ≈ 141.
    if (m_color.a < m_maxAlpha) {
        const float alpha = m_phase >= 1.0f ? static_cast<float>(m_maxAlpha)
                                            : static_cast<float>(m_maxAlpha) * std::sin(m_phase * kPi / 2.0f);
        m_color.a = static_cast<uint8_t>(static_cast<int>(alpha) & 0xFF);
    }
}

void FramePieceBorder::SetTile(VertexBuffer& buffer, int index, int cx, int cy, int wave) const
{
    // t places the tile at 0..1 round the ring. The radius 3.5 sin(πt) is 0 at t = 0 and peaks at
    // 3.5 halfway, so a quad is at most 7 points wide and centred on its cell. The offsets swing
    // by up to m_wobble.
    const float t = static_cast<float>(wave) / static_cast<float>(m_tileCount);
    const float r = std::max(0.0f, 3.5f * std::sin(t * kPi));
    const float ox = m_wobble * std::sin(3.0f * t - 4.0f * m_phase);
    const float oy = m_wobble * std::sin(4.0f * t - 3.0f * m_phase + 3.0f);
    const int half = m_tileSize / 2;
    buffer.SetQuad(index, static_cast<float>(cx + half) - r + ox, static_cast<float>(cy + half) - r + oy, 2.0f * r,
        2.0f * r, ColorToArgb(m_color));
}

void FramePieceBorder::Draw()
{
    if (m_disabled || m_texture == nullptr) {
        return;
    }
    VertexBuffer& buffer = g_framePieceVertices;
    const int tile = m_tileSize;
    const int across = m_rect.width / tile;
    const int up = m_rect.height / tile;
    // k shifts the wave by 50 steps per unit of phase. Adding q gives neighbouring tiles
    // neighbouring steps, and the double modulo keeps the step within 0..count−1 even for a
    // negative sum.
    const int k = static_cast<int>(m_phase * 50.0f);
    int q = 0;
    // Narrow rectangles lay a tile or two more than they count; the buffer
    // holds no more than its tiles.
    const auto lay = [&](int cx, int cy) {
        if (q < kMaxTiles) {
            const int wave = ((k + q) % m_tileCount + m_tileCount) % m_tileCount;
            SetTile(buffer, q, cx, cy, wave);
            ++q;
        }
    };
    const int x = m_rect.x;
    const int y = m_rect.y;
    // Cells run along the row at y left to right, then down the far column, back along the last
    // row, and up the first column, so the chain is unbroken.
    for (int i = 0; i <= across - 1; ++i) {
        lay(x + tile * i, y);
    }
    for (int i = 1; i <= up - 1; ++i) {
        lay(x + m_rect.width - tile, y + tile * i);
    }
    for (int i = across - 2; i >= 1; --i) {
        lay(x + tile * i, y + m_rect.height - tile);
    }
    for (int i = up - 1; i >= 1; --i) {
        lay(x, y + tile * i);
    }
    // A rectangle smaller than a tile lays no cells and draws nothing.
    if (q == 0) {
        return;
    }
    m_texture->Bind();
    buffer.SetVertexCount(q * 6);
    g_renderDevice.UploadVertices(buffer);
    g_renderDevice.DrawVertexBuffer(buffer);
}
