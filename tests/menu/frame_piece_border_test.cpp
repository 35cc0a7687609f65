// The animated tile border round a rectangle: its tiles, its wave, its
// fade-in and its one batch of the shared buffer, on the recording device.
#include "menu/frame_piece_border.h"

#include "engine/render/vertex_buffer.h"
#include "engine/resources/resource_manager.h"
#include "tests/menu/menu_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Fixture that reads back the tiles a border uploaded to the shared vertex buffer.
class FramePieceBorderTest : public menutest::MenuDrawTest {
protected:
    // The help screen's border, without wobble when asked.
    void InitHelpBorder(FramePieceBorder& border, float wobble = 1.5f)
    {
        // The arguments are the rectangle, colour, tile size 4, speed 1, the given wobble and
        // maximum alpha 255.
        border.Init(Rect(80, 301, 88, 48), Color(255, 255, 32, 255), 4, 1.0f, wobble, 255);
    }

    // The tiles the last draw uploaded: lower-left corner and side.
    struct Tile {
        float x;
        float y;
        float size;
        uint32_t color;
    };
    // Expects exactly one draw. Each tile is six vertices: the first is its lower-left corner and
    // the sixth the opposite one, so their x difference is the size, and the checks require equal
    // x and y differences.
    std::vector<Tile> DrawnTiles()
    {
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        EXPECT_EQ(draws.size(), 1u);
        std::vector<Tile> tiles;
        if (draws.size() != 1) {
            return tiles;
        }
        const std::vector<Platform::GfxVertex>& v = record.bufferContents[draws[0].buffer];
        EXPECT_EQ(static_cast<int>(v.size()), draws[0].vertexCount) << "one upload of what is drawn";
        // The q + 5 bound skips any trailing group of fewer than six vertices.
        for (size_t q = 0; q + 5 < v.size(); q += 6) {
            EXPECT_NEAR(v[q + 5].x - v[q].x, v[q + 5].y - v[q].y, 1e-4f) << "square";
            tiles.push_back(Tile { v[q].x, v[q].y, v[q + 5].x - v[q].x, v[q].color });
        }
        return tiles;
    }
};

// The expected counts follow 2 × (w / tile + h / tile) - 4 with integer division. 88 × 48 by 4
// gives 2 × (22 + 12) - 4 = 64, and 3 × 40 gives 2 × (0 + 10) - 4 = 16. 127 × 126 by 1 needs 502,
// beyond the 500 tiles the 3000-vertex buffer holds. A zero or negative count, or a tile size at
// or below zero, disables the border.
TEST_F(FramePieceBorderTest, TheTileCountAndTheRectanglesThatDisableTheBorder)
{
    const struct {
        Rect rect;
        int tile;
        int count;
        bool disabled;
    } cases[] = {
        { Rect(80, 301, 88, 48), 4, 64, false },
        { Rect(0, 0, 8, 4), 4, 2, false },
        { Rect(0, 0, 126, 126), 1, 500, false },
        { Rect(0, 0, 127, 126), 1, 502, true }, // more than the buffer holds
        { Rect(0, 0, 4, 4), 4, 0, true }, // no tile to count the wave by
        { Rect(0, 0, 3, 40), 4, 16, false },
        { Rect(0, 0, -40, 8), 4, -20, true },
        { Rect(0, 0, 40, 40), 0, 0, true },
        { Rect(0, 0, 40, 40), -4, 0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.width << " x " << c.rect.height << " / " << c.tile);
        FramePieceBorder border;
        border.Init(c.rect, Color(), c.tile, 1.0f, 1.0f, 255);
        EXPECT_EQ(border.GetTileCount(), c.count);
        EXPECT_EQ(border.IsDisabled(), c.disabled);
        border.Update(0.3f);
        border.Draw();
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        if (c.disabled) {
            EXPECT_TRUE(draws.empty());
        } else {
            ASSERT_EQ(draws.size(), 1u);
            EXPECT_EQ(draws[0].primitive, Platform::GfxPrimitive::TriangleList);
            EXPECT_EQ(draws[0].texture, PictureHandle("FramePiece"));
            EXPECT_LE(draws[0].vertexCount, 6 * FramePieceBorder::kMaxTiles);
        }
    }
}

// With no wobble the tiles sit exactly on their cells. Tile 0 is the lower-left corner at (80,
// 301), and tiles 1 to 21 run right to x 164. Tiles 22 to 32 run up to y 345, tiles 33 to 52 run
// back left, and tiles 53 to 63 run down the left side.
TEST_F(FramePieceBorderTest, TilesRunRoundTheRectangleFromItsLowerLeftCorner)
{
    FramePieceBorder border;
    InitHelpBorder(border, 0.0f);
    border.Draw();
    const std::vector<Tile> tiles = DrawnTiles();
    ASSERT_EQ(tiles.size(), 64u);
    // Cell corners, their centres 2 points in.
    const struct {
        int q;
        int x;
        int y;
    } cells[] = {
        { 1, 84, 301 }, { 21, 164, 301 }, // along the bottom
        { 22, 164, 305 }, { 32, 164, 345 }, // up the right side
        { 33, 160, 345 }, { 52, 84, 345 }, // back along the top
        { 53, 80, 345 }, { 63, 80, 305 }, // down the left side
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.q);
        const Tile& tile = tiles[static_cast<size_t>(c.q)];
        EXPECT_NEAR(tile.x + tile.size / 2, c.x + 2.0f, 1e-4f);
        EXPECT_NEAR(tile.y + tile.size / 2, c.y + 2.0f, 1e-4f);
        // The packed colour holds alpha in the top byte, so Color(255, 255, 32, 255) reads as
        // 0xffffff20.
        EXPECT_EQ(tile.color, 0xffffff20u);
    }
}

// The tile size is 0 at the wave's index 0 and 7 at index 32. The wave moves 50 tiles a second
// towards lower indices: after 1 s the empty tile is 0 - 50 mod 64 = 14, and 0.1 s later it is 14
// - 5 = 9.
TEST_F(FramePieceBorderTest, TheWaveMoves50TilesASecondAtSpeedOne)
{
    FramePieceBorder border;
    InitHelpBorder(border);
    const struct {
        float seconds; // since the last row
        int emptyTile; // wave index 0
        int fullTile; // wave index N / 2
    } steps[] = { { 0.0f, 0, 32 }, { 1.0f, 14, 46 }, { 0.1f, 9, 41 } };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.seconds);
        border.Update(step.seconds);
        border.Draw();
        const std::vector<Tile> tiles = DrawnTiles();
        ASSERT_EQ(tiles.size(), 64u);
        EXPECT_NEAR(tiles[static_cast<size_t>(step.emptyTile)].size, 0.0f, 1e-4f);
        EXPECT_NEAR(tiles[static_cast<size_t>(step.fullTile)].size, 7.0f, 1e-4f);
        // A quarter of the way round: 3.5 sin(pi / 4) on each side.
        EXPECT_NEAR(tiles[static_cast<size_t>((step.fullTile + 16) % 64)].size, 7.0f * std::sqrt(0.5f), 1e-3f);
    }
}

// The phase grows by seconds × speed, so at speed 0.5 the first unit of phase takes 2 s. The
// alpha, which starts at 0, reaches the maximum of 100 there and stays at it.
TEST_F(FramePieceBorderTest, ALowAlphaFadesInOverTheFirstUnitOfPhase)
{
    FramePieceBorder border;
    // The map's border: speed 0.5, maximum alpha 100.
    border.Init(Rect(10, 10, 66, 66), Color(255, 255, 32, 0), 5, 0.5f, 0.7f, 100);
    const struct {
        float seconds;
        int alpha;
    } steps[] = { { 0.0f, 0 }, { 1.0f, 70 }, { 1.0f, 100 }, { 5.0f, 100 } };
    for (const auto& step : steps) {
        border.Update(step.seconds);
        EXPECT_EQ(border.GetColor().a, step.alpha) << border.GetPhase();
    }
    border.Draw();
    EXPECT_EQ(DrawnTiles().at(3).color >> 24, 100u);

    // A colour given at the maximum shows at once.
    InitHelpBorder(border);
    border.Update(0.01f);
    EXPECT_EQ(border.GetColor().a, 255);
    EXPECT_EQ(border.GetPhase(), 0.01f) << "Init starts again from phase 0";
}

// All borders draw from g_framePieceVertices, 3000 vertices or 500 tiles. A later Init reuses it,
// and each draw covers only its own tiles: 64 × 6, then 36 × 6 for the 40 × 40 border.
TEST_F(FramePieceBorderTest, BordersShareOneBufferThatANewBorderDoesNotReplace)
{
    FramePieceBorder first;
    InitHelpBorder(first);
    const Platform::GfxBuffer buffer = g_framePieceVertices.GetDeviceBuffer();
    ASSERT_NE(buffer, 0u);
    EXPECT_EQ(record.bufferSizes[buffer], 3000);
    const Platform::GfxBuffer nextBuffer = record.nextBuffer;

    FramePieceBorder second;
    second.Init(Rect(200, 100, 40, 40), Color(), 4, 2.0f, 1.0f, 255);
    EXPECT_EQ(g_framePieceVertices.GetDeviceBuffer(), buffer);
    EXPECT_EQ(record.nextBuffer, nextBuffer) << "no buffer was made again";

    first.Draw();
    second.Draw();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].buffer, buffer);
    EXPECT_EQ(draws[0].vertexCount, 64 * 6);
    EXPECT_EQ(draws[1].buffer, buffer);
    EXPECT_EQ(draws[1].vertexCount, 36 * 6);
}

TEST_F(FramePieceBorderTest, WithoutItsPictureTheBorderDrawsNothing)
{
    // With every resource destroyed, Init logs the missing "FramePiece" picture, and the border
    // then draws nothing.
    Core::g_resourceManager.DestroyAll();
    FramePieceBorder border;
    InitHelpBorder(border);
    EXPECT_NE(TakeLog().find("FramePiece"), std::string::npos);
    border.Update(0.5f);
    border.Draw();
    EXPECT_TRUE(TakeDraws().empty());
}

} // namespace
