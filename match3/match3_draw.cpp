// The drawing of the match-3 field.
#include "match3/match3_field.h"

#include "engine/render/render_device.h"

void Match3::BuildFrame()
{
    framePieces = BuildFramePieces([this](int column, int row) {
        const Match3Cell* cell = CellAt(column, row);
        return cell != nullptr && cell->state != CellOutside;
    });
    frameQuads.CreateQuads(static_cast<int>(framePieces.size()));
    for (size_t i = 0; i < framePieces.size(); ++i) {
        const FramePiece& piece = framePieces[i];
        const float width = static_cast<float>(piece.rect.width);
        const float height = static_cast<float>(piece.rect.height);
        frameQuads.SetQuadUV(static_cast<int>(i), static_cast<float>(fieldOrigin.x + piece.rect.x) + width / 2.0f,
            static_cast<float>(fieldOrigin.y + piece.rect.y) + height / 2.0f, width, height, 0.0f, Color::White(),
            piece.uv.u0, piece.uv.u1, piece.uv.v0, piece.uv.v1);
    }
    g_renderDevice.UploadVertices(frameQuads);
}
