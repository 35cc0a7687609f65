#include "match3/field_frame.h"

#include "match3/match3_shared.h"

namespace {

// The pieces of each corner mask: bit 1 the upper-left cell, 2 the upper
// right, 4 the lower left, 8 the lower right. Masks 0 and 15 lie outside or
// inside the field and have none.
struct MaskPieces {
    int first;
    int second; // 0 for none
};
const MaskPieces kMaskPieces[16] = {
    { 0, 0 }, { 36, 0 }, { 34, 0 }, { 35, 0 }, { 14, 0 }, { 25, 0 }, { 5, 17 }, { 5, 0 },
    { 12, 0 }, { 6, 16 }, { 23, 0 }, { 6, 0 }, { 13, 0 }, { 16, 0 }, { 17, 0 }, { 0, 0 },
};

// The pieces that are not one plain tile: their tile, size and the corner
// they are drawn from.
struct PieceShape {
    int piece;
    int tile;
    int width;
    int height;
    bool shiftLeft; // from corner i - 1
    bool shiftDown; // from corner j - 1
};
const PieceShape kPieceShapes[] = {
    { 12, 11, 80, 80, true, false },
    { 13, 13, 40, 80, false, false },
    { 14, 14, 80, 80, false, false },
    { 23, 22, 80, 40, true, false },
    { 25, 25, 80, 40, false, false },
    { 34, 44, 80, 80, true, true },
    { 35, 46, 40, 80, false, true },
    { 36, 47, 80, 80, false, true },
};

const int kTilesPerRow = 11;
const float kPictureWidth = 512.0f;
const float kPictureHeight = 256.0f;

} // namespace

void AddFramePiece(int piece, std::vector<FramePiece>& list, int i, int j)
{
    PieceShape shape { piece, piece, kCellSize, kCellSize, false, false };
    for (const PieceShape& known : kPieceShapes) {
        if (known.piece == piece) {
            shape = known;
        }
    }
    const int column = i - (shape.shiftLeft ? 1 : 0);
    const int row = j - (shape.shiftDown ? 1 : 0);
    FramePiece result;
    result.piece = piece;
    result.rect = Rect(column * kCellSize - kCellSize / 2, row * kCellSize - kCellSize / 2, shape.width, shape.height);
    const int tileColumn = shape.tile % kTilesPerRow;
    const int tileRow = shape.tile / kTilesPerRow;
    result.uv.u0 = static_cast<float>(tileColumn * kCellSize) / kPictureWidth;
    result.uv.u1 = result.uv.u0 + static_cast<float>(shape.width) / kPictureWidth;
    result.uv.v0 = 1.0f - static_cast<float>((tileRow + 1) * kCellSize) / kPictureHeight;
    result.uv.v1 = result.uv.v0 + static_cast<float>(shape.height) / kPictureHeight;
    list.push_back(result);
}

std::vector<FramePiece> BuildFramePieces(const CellInField& inField)
{
    auto counts = [&inField](int column, int row) { return InField(column, row) && inField(column, row); };
    std::vector<FramePiece> pieces;
    for (int i = 0; i <= kFieldSize; ++i) {
        for (int j = 0; j <= kFieldSize; ++j) {
            const int mask = (counts(i - 1, j) ? 1 : 0) | (counts(i, j) ? 2 : 0) | (counts(i - 1, j - 1) ? 4 : 0)
                | (counts(i, j - 1) ? 8 : 0);
            const MaskPieces& entry = kMaskPieces[mask];
            if (entry.first != 0) {
                AddFramePiece(entry.first, pieces, i, j);
            }
            if (entry.second != 0) {
                AddFramePiece(entry.second, pieces, i, j);
            }
        }
    }
    return pieces;
}
