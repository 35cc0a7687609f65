// The generated pictures of the match-3 screen, checked against where the
// field takes its parts from: the frame pieces the field's frame builder
// lays round the cells, the cells of the atlas, the sun's sectors at their
// offsets and the sun's ribbons.

#include "tests/tools/contentgen/file_readers.h"

#include "match3/field_frame.h"
#include "tests/support/build_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ContentGenTest;

const std::string kMatch3 = TestPaths::BuiltDataFolder() + "/Textures/Match3/";

Image ReadMatch3Picture(const std::string& file)
{
    Image image;
    EXPECT_TRUE(DecodePicture(kMatch3 + file, image)) << file;
    return image;
}

// The frame as the field draws it: every piece over the point (x, y) of
// field pixels (y upward), its texel read as the device maps the piece's
// texture rectangle (v = 1 at the picture's top), composed in the pieces'
// order. The opacity 0..1 of the result.
float FrameCoverage(const Image& scope, const std::vector<FramePiece>& pieces, float x, float y)
{
    float alpha = 0.0f;
    for (const FramePiece& piece : pieces) {
        const Rect& r = piece.rect;
        if (x < r.x || y < r.y || x >= r.x + r.width || y >= r.y + r.height) {
            continue;
        }
        const float u = piece.uv.u0 + (x - r.x) / r.width * (piece.uv.u1 - piece.uv.u0);
        const float v = piece.uv.v0 + (y - r.y) / r.height * (piece.uv.v1 - piece.uv.v0);
        const int px = static_cast<int>(u * scope.width);
        const int py = static_cast<int>((1.0f - v) * scope.height);
        if (px < 0 || py < 0 || px >= scope.width || py >= scope.height) {
            ADD_FAILURE() << "piece " << piece.piece << " reads outside the picture at " << px << ", " << py;
            continue;
        }
        const float a = Alpha(scope, px, py) / 255.0f;
        alpha = a + alpha * (1.0f - a);
    }
    return alpha;
}

struct FrameCase {
    const char* name;
    std::set<std::pair<int, int>> cells; // (column, row), row 0 at the bottom
};

// Over every field shape, each stage's frame is solid just outside every
// edge between a playable cell and a missing one, all along the edge (where
// the pieces of neighbouring corners meet too), and leaves the playable
// cells' middles clear for the chips.
TEST(FieldFramePictureTest, PiecesJoinIntoABorderRoundThePlayableCells)
{
    const FrameCase cases[] = {
        { "one cell", { { 5, 5 } } },
        { "a row of three", { { 2, 4 }, { 3, 4 }, { 4, 4 } } },
        { "an L", { { 2, 2 }, { 2, 3 }, { 2, 4 }, { 3, 2 }, { 4, 2 } } },
        { "two cells touching at a corner", { { 4, 4 }, { 5, 5 } } },
        { "a square with a hole", { { 3, 3 }, { 4, 3 }, { 5, 3 }, { 3, 4 }, { 5, 4 }, { 3, 5 }, { 4, 5 }, { 5, 5 } } },
    };
    for (int stage = 1; stage <= 7; ++stage) {
        const Image scope = ReadMatch3Picture("scope" + std::to_string(stage) + ".png");
        ASSERT_EQ(scope.width, 512);
        ASSERT_EQ(scope.height, 256);
        for (const FrameCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", stage " + std::to_string(stage));
            const auto playable = [&c](int column, int row) { return c.cells.count({ column, row }) != 0; };
            const std::vector<FramePiece> pieces = BuildFramePieces(playable);
            for (const auto& cell : c.cells) {
                const float left = cell.first * 40.0f;
                const float bottom = cell.second * 40.0f;
                EXPECT_LT(FrameCoverage(scope, pieces, left + 20.0f, bottom + 20.0f), 0.05f);
                // Outside each side with no playable neighbour, 8 points out.
                const struct {
                    int dc, dr;
                } sides[] = { { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } };
                for (const auto& side : sides) {
                    if (playable(cell.first + side.dc, cell.second + side.dr)) {
                        continue;
                    }
                    for (float along : { 5.0f, 14.0f, 20.0f, 26.0f, 35.0f }) {
                        const float x = side.dc < 0 ? left - 8.0f : side.dc > 0 ? left + 48.0f : left + along;
                        const float y = side.dr < 0 ? bottom - 8.0f : side.dr > 0 ? bottom + 48.0f : bottom + along;
                        EXPECT_GT(FrameCoverage(scope, pieces, x, y), 0.9f)
                            << "cell " << cell.first << "," << cell.second << " side " << side.dc << ","
                            << side.dr << " at " << along;
                    }
                }
            }
        }
    }
}

// The cells the field draws from the atlas hold their pictures, the cells
// it never draws stay empty, the covers let the chip under them show, and
// each bonus's glow is bright in its own 64-point square.
TEST(SquaresAtlasPictureTest, TheFieldsCellsHoldTheirPictures)
{
    const Image atlas = ReadMatch3Picture("squares.png");
    ASSERT_EQ(atlas.width, 512);
    ASSERT_EQ(atlas.height, 256);
    const auto opaqueShare = [&atlas](int cell) {
        int opaque = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                opaque += Alpha(atlas, cell % 7 * 40 + x, cell / 7 * 40 + y) > 128 ? 1 : 0;
            }
        }
        return opaque / 1600.0f;
    };
    // The bonus chips are round tokens; the block fills its cell.
    for (int cell : { 14, 15, 16, 17, 21, 22, 23, 24 }) {
        EXPECT_GT(opaqueShare(cell), 0.5f) << cell;
    }
    EXPECT_GT(opaqueShare(20), 0.85f);
    EXPECT_GT(opaqueShare(19), 0.25f);
    for (int cell : { 35, 36 }) {
        EXPECT_GT(opaqueShare(cell), 0.1f) << cell;
        EXPECT_LT(opaqueShare(cell), 0.6f) << cell;
    }
    // Ice is see-through all over; double ice is thicker.
    for (int cell : { 38, 39 }) {
        EXPECT_GT(Alpha(atlas, cell % 7 * 40 + 28, cell / 7 * 40 + 28), 60) << cell;
        EXPECT_LT(Alpha(atlas, cell % 7 * 40 + 28, cell / 7 * 40 + 28), 200) << cell;
    }
    EXPECT_GT(Alpha(atlas, 39 % 7 * 40 + 24, 39 / 7 * 40 + 30), Alpha(atlas, 38 % 7 * 40 + 24, 38 / 7 * 40 + 30));
    for (int cell : { 18, 25, 26, 27, 34, 37, 40, 41 }) {
        EXPECT_EQ(opaqueShare(cell), 0.0f) << cell;
    }
    for (int glow = 0; glow < 4; ++glow) {
        EXPECT_GT(Alpha(atlas, glow * 64 + 32, 32), 200) << glow;
        EXPECT_EQ(Alpha(atlas, glow * 64 + 1, 1), 0) << glow;
    }
}

// Each sector picture, drawn at its offset from the sun's corner, lies on
// the sun's ring, in its own seventh of it clockwise from the top, without
// covering another sector.
TEST(SunPictureTest, SectorsFillTheRingAtTheirOffsets)
{
    const int offsets[7][2] = { { 28, 39 }, { 39, 24 }, { 40, 6 }, { 18, 2 }, { 3, 7 }, { 2, 26 }, { 10, 37 } };
    const double kPi = 3.14159265358979323846;
    std::set<std::pair<int, int>> covered;
    for (int sector = 1; sector <= 7; ++sector) {
        SCOPED_TRACE(sector);
        const Image picture = ReadMatch3Picture("sun_sector" + std::to_string(sector) + ".png");
        ASSERT_EQ(picture.width, 32);
        ASSERT_EQ(picture.height, 32);
        int solid = 0;
        for (int py = 0; py < 32; ++py) {
            for (int px = 0; px < 32; ++px) {
                if (Alpha(picture, px, py) < 128) {
                    continue;
                }
                ++solid;
                // The picture's bottom row lies at the offset, y upward.
                const int x = offsets[sector - 1][0] + px;
                const int y = offsets[sector - 1][1] + (31 - py);
                const double dx = x + 0.5 - 32.0;
                const double dy = y + 0.5 - 32.0;
                const double radius = std::sqrt(dx * dx + dy * dy);
                EXPECT_GT(radius, 17.5) << px << "," << py;
                EXPECT_LT(radius, 30.5) << px << "," << py;
                double clockwise = kPi / 2.0 - std::atan2(dy, dx);
                if (clockwise < 0.0) {
                    clockwise += 2.0 * kPi;
                }
                const int seventh = static_cast<int>(clockwise / (2.0 * kPi / 7.0));
                EXPECT_EQ(seventh, sector - 1) << px << "," << py;
                EXPECT_TRUE(covered.insert({ x, y }).second) << "covered twice at " << x << "," << y;
            }
        }
        EXPECT_GT(solid, 120);
    }
}

// The ribbons of the sun's rays repeat along their length without a seam.
TEST(SunPictureTest, RayRibbonsRepeatWithoutASeam)
{
    for (const char* file : { "energy1.png", "energy2.png", "energy3.png" }) {
        SCOPED_TRACE(file);
        const Image ribbon = ReadMatch3Picture(file);
        ASSERT_EQ(ribbon.width, 128);
        int brightest = 0;
        for (int y = 0; y < ribbon.height; ++y) {
            // Across the seam it changes no more than from one column to
            // the next anywhere else.
            int steepest = 0;
            for (int x = 0; x + 1 < ribbon.width; ++x) {
                steepest = std::max(steepest, std::abs(Alpha(ribbon, x, y) - Alpha(ribbon, x + 1, y)));
                brightest = std::max(brightest, Alpha(ribbon, x, y));
            }
            EXPECT_LE(std::abs(Alpha(ribbon, 0, y) - Alpha(ribbon, ribbon.width - 1, y)), steepest + 2) << y;
        }
        EXPECT_GT(brightest, 150);
    }
}

} // namespace
