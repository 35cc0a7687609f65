#pragma once

#include "engine/core/value_types.h"

class RectangleTexture;
class VertexBuffer;

// An animated highlight round a rectangle: small "#FramePiece" tiles laid
// along its sides, swelling and shrinking in a wave that runs round it,
// wobbling a little, and fading in when it starts. Its owner updates and
// draws it.
class FramePieceBorder {
public:
    // Tiles the shared buffer holds, and so the most a border may have.
    static constexpr int kMaxTiles = 500;

    // Starts the border again from phase 0. A rectangle that needs more
    // tiles than the buffer holds, or none at all, and a tile size below 1
    // disable the border: it then draws nothing.
    void Init(const Rect& rectangle, const Color& color, int tileSize, float speed, float wobble, int maxAlpha);
    // Moves the wave; an alpha below the maximum fades in over the first
    // unit of phase, then stays at the maximum.
    void Update(float dt);
    // All tiles in one upload and one draw of the shared buffer.
    void Draw();

    // Tiles round the rectangle: 2 (width / tile + height / tile) - 4.
    int GetTileCount() const { return m_tileCount; }
    bool IsDisabled() const { return m_disabled; }
    const Color& GetColor() const { return m_color; }
    float GetPhase() const { return m_phase; }

private:
    // Puts tile `index` of the chain, the cell at (cx, cy), into the buffer.
    void SetTile(VertexBuffer& buffer, int index, int cx, int cy, int wave) const;

    Color m_color;
    Rect m_rect;
    bool m_disabled = true;
    int m_tileSize = 1;
    RectangleTexture* m_texture = nullptr; // the resource manager's
    float m_phase = 0.0f;
    float m_speed = 0.0f;
    float m_wobble = 0.0f;
    int m_tileCount = 0;
    int m_maxAlpha = 255;
};

// The quads of every border, filled and drawn at once by each border's Draw:
// 500 tiles of six vertices, created on the render device by the first Init
// that finds it missing there.
extern VertexBuffer g_framePieceVertices;
