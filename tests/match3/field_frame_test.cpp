// The pieces of the field's frame chosen from the shape of the grid.
#include "match3/field_frame.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using Cells = std::set<std::pair<int, int>>;

std::vector<FramePiece> FrameOf(const Cells& cells)
{
    return BuildFramePieces([&cells](int column, int row) { return cells.count({ column, row }) > 0; });
}

struct Expected {
    int piece;
    Rect rect;
};

void ExpectPieces(const std::vector<FramePiece>& pieces, const std::vector<Expected>& expected)
{
    ASSERT_EQ(pieces.size(), expected.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces[i].piece, expected[i].piece);
        EXPECT_EQ(pieces[i].rect, expected[i].rect);
    }
}

TEST(FieldFrameTest, OneCellHasFourCornerPiecesOf80Points)
{
    // Cell (5, 5): its corners have the masks 2, 8, 1 and 4.
    const std::vector<FramePiece> pieces = FrameOf({ { 5, 5 } });
    ExpectPieces(pieces, {
        { 34, Rect(140, 140, 80, 80) }, // lower left, from corner (4, 4)
        { 12, Rect(140, 220, 80, 80) }, // upper left, from corner (4, 6)
        { 36, Rect(220, 140, 80, 80) }, // lower right, from corner (6, 4)
        { 14, Rect(220, 220, 80, 80) }, // upper right
    });
    // Tile 44 of piece 34: column 0 of the fifth row from the picture's
    // bottom; tile 47 of piece 36: column 3 of that row.
    EXPECT_FLOAT_EQ(pieces[0].uv.u0, 0.0f);
    EXPECT_FLOAT_EQ(pieces[0].uv.u1, 80.0f / 512.0f);
    EXPECT_FLOAT_EQ(pieces[0].uv.v0, 1.0f - 200.0f / 256.0f);
    EXPECT_FLOAT_EQ(pieces[0].uv.v1, 1.0f - 200.0f / 256.0f + 80.0f / 256.0f);
    EXPECT_FLOAT_EQ(pieces[2].uv.u0, 120.0f / 512.0f);
    // Tile 11 of piece 12: column 0 of the second row.
    EXPECT_FLOAT_EQ(pieces[1].uv.v0, 1.0f - 80.0f / 256.0f);
}

TEST(FieldFrameTest, LShapedFieldGetsEdgesAndAnInnerCorner)
{
    const std::vector<FramePiece> pieces = FrameOf({ { 0, 0 }, { 1, 0 }, { 0, 1 } });
    ExpectPieces(pieces, {
        { 34, Rect(-60, -60, 80, 80) },
        { 23, Rect(-60, 20, 80, 40) }, // left edge between two cells
        { 12, Rect(-60, 60, 80, 80) },
        { 35, Rect(20, -60, 40, 80) }, // bottom edge between two cells
        { 16, Rect(20, 20, 40, 40) }, // the inner corner: tile 16
        { 14, Rect(20, 60, 80, 80) },
        { 36, Rect(60, -60, 80, 80) },
        { 14, Rect(60, 20, 80, 80) },
    });
    EXPECT_FLOAT_EQ(pieces[4].uv.u0, 5.0f * 40.0f / 512.0f);
    EXPECT_FLOAT_EQ(pieces[4].uv.v0, 1.0f - 80.0f / 256.0f);
    EXPECT_FLOAT_EQ(pieces[4].uv.v1, 1.0f - 40.0f / 256.0f);
}

TEST(FieldFrameTest, DiagonalCornersTakeTwoPiecesAndCellsOutsideTheGridNeverCount)
{
    // Cells (0, 0) and (1, 1) meet at corner (1, 1) with mask 6: 5 then 17.
    std::vector<FramePiece> pieces = FrameOf({ { 0, 0 }, { 1, 1 } });
    std::vector<int> atCorner;
    for (const FramePiece& piece : pieces) {
        if (piece.rect.x == 20 && piece.rect.y == 20) {
            atCorner.push_back(piece.piece);
        }
    }
    EXPECT_EQ(atCorner, (std::vector<int> { 5, 17 }));

    // Asked only inside the grid: a field that claims every cell has only
    // its outer border.
    int outside = 0;
    pieces = BuildFramePieces([&outside](int column, int row) {
        outside += column < 0 || row < 0 || column > 10 || row > 10 ? 1 : 0;
        return true;
    });
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(pieces.size(), 4u + 4u * 10u);
}

} // namespace
