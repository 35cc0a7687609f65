/*
 * Checks the vertices RenderDevice emits for its immediate quad helpers, and how VertexBuffer and
 * RenderDevice manage device buffers. Both run on a FakeGfxDevice that writes every draw, buffer
 * size, upload and release into a FakeGfxRecord. The immediate tests use a local device and read
 * record.draws. The vertex buffer tests create the global g_renderDevice, whose record shows the
 * buffers VertexBuffer makes, and release it after each test. Corners are listed in strip order
 * (x0, y0), (x1, y0), (x0, y1), (x1, y1), and colour and depth are checked apart from the
 * geometry.
 */
#include "engine/render/render_device.h"

#include "engine/render/vertex_buffer.h"
#include "tests/engine/render/fake_gfx_device.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Platform::GfxPrimitive;
using Platform::GfxVertex;

// Holds only the fields the geometry checks compare; colour and z are checked by the tests that
// need them.
struct Corner {
    float x;
    float y;
    float u;
    float v;
};

// The size check is fatal, so a count mismatch stops before indexing past the shorter list; it
// returns from this helper only.
void ExpectCorners(const std::vector<GfxVertex>& vertices, const std::vector<Corner>& expected)
{
    ASSERT_EQ(vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(vertices[i].x, expected[i].x) << "vertex " << i;
        EXPECT_FLOAT_EQ(vertices[i].y, expected[i].y) << "vertex " << i;
        EXPECT_FLOAT_EQ(vertices[i].u, expected[i].u) << "vertex " << i;
        EXPECT_FLOAT_EQ(vertices[i].v, expected[i].v) << "vertex " << i;
    }
}

// record is declared before device, so the device, which writes into it, is destroyed first.
class RenderDeviceDrawTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.Create(std::make_unique<FakeGfxDevice>(record), 1)); }

    // Returns the last recorded draw after expecting it to be the only one.
    const FakeGfxRecord::Draw& OnlyDraw()
    {
        EXPECT_EQ(record.draws.size(), 1u);
        return record.draws.back();
    }

    FakeGfxRecord record;
    RenderDevice device;
};

// --- Immediate quads -----------------------------------------------------------------

TEST_F(RenderDeviceDrawTest, RectLeavesOutTheLastTexelRowAndColumn)
{
    // Colour packs with alpha in the top byte, then red, green and blue: (1, 2, 3, 4) becomes
    // 0x04010203.
    device.SetColor(Color(1, 2, 3, 4));
    // The arguments are x, y, width and height, so the corners span 10..40 and 20..60. The texture
    // coordinates stop at 0.999 instead of 1.
    device.DrawRect(10, 20, 30, 40);
    const FakeGfxRecord::Draw& draw = OnlyDraw();
    EXPECT_EQ(draw.primitive, GfxPrimitive::TriangleStrip);
    ExpectCorners(draw.vertices,
                  {{10, 20, 0, 0}, {40, 20, 0.999f, 0}, {10, 60, 0, 0.999f}, {40, 60, 0.999f, 0.999f}});
    for (const GfxVertex& v : draw.vertices) {
        EXPECT_EQ(v.color, 0x04010203u);
        EXPECT_EQ(v.z, 0.0f);
    }
}

TEST_F(RenderDeviceDrawTest, TexturedRectTakesTheGivenCoordinates)
{
    // The UVRect fields are u0, u1, v0, v1 and are used unchanged at the corners.
    device.DrawTexturedRectUV(Rect(0, 0, 8, 4), UVRect{0.25f, 0.75f, 0.1f, 0.9f});
    ExpectCorners(OnlyDraw().vertices,
                  {{0, 0, 0.25f, 0.1f}, {8, 0, 0.75f, 0.1f}, {0, 4, 0.25f, 0.9f}, {8, 4, 0.75f, 0.9f}});
}

// Turns 1 and 3 swap the sides, so the 100 x 50 rectangle is drawn 50 wide and 100 high from the
// same corner; turn 2 keeps the size. Each turn moves the coordinate pairs round the corners, e.g.
// for turn 1 the first corner takes (u1, v0) and the third takes (u0, v0).
TEST_F(RenderDeviceDrawTest, QuarterTurnsTurnTheTextureAndSwapTheSides)
{
    struct Case {
        int turn;
        std::vector<Corner> corners;
    };
    // Rectangle (10, 20) of 100 x 50, u 0.1..0.9, v 0.2..0.8.
    const Case cases[] = {
        {0, {{10, 20, 0.1f, 0.2f}, {110, 20, 0.9f, 0.2f}, {10, 70, 0.1f, 0.8f}, {110, 70, 0.9f, 0.8f}}},
        {1, {{10, 20, 0.9f, 0.2f}, {60, 20, 0.9f, 0.8f}, {10, 120, 0.1f, 0.2f}, {60, 120, 0.1f, 0.8f}}},
        {2, {{10, 20, 0.9f, 0.8f}, {110, 20, 0.1f, 0.8f}, {10, 70, 0.9f, 0.2f}, {110, 70, 0.1f, 0.2f}}},
        {3, {{10, 20, 0.1f, 0.8f}, {60, 20, 0.1f, 0.2f}, {10, 120, 0.9f, 0.8f}, {60, 120, 0.9f, 0.2f}}},
    };
    for (const Case& c : cases) {
        // Cleared each round so that OnlyDraw sees just this turn's draw.
        record.draws.clear();
        device.DrawTexturedRectRotated(Rect(10, 20, 100, 50), 0.1f, 0.9f, 0.2f, 0.8f, c.turn);
        SCOPED_TRACE(c.turn);
        ExpectCorners(OnlyDraw().vertices, c.corners);
    }
}

TEST_F(RenderDeviceDrawTest, EdgeFormOfTheTurnedRectTruncatesItsEdges)
{
    // The edges 10.7..60.9 across and 20.2..120.99 down are truncated rather than rounded, to 10,
    // 60, 20 and 120.
    device.DrawRectRotated(10.7f, 60.9f, 20.2f, 120.99f, 0.0f, 1.0f, 0.0f, 1.0f, 1);
    // (10, 20) with 50 x 100, turned: the quad covers 100 x 50.
    ExpectCorners(OnlyDraw().vertices, {{10, 20, 1, 0}, {110, 20, 1, 1}, {10, 70, 0, 0}, {110, 70, 0, 1}});
}

TEST_F(RenderDeviceDrawTest, TurnedWholeTextureUsesTheFullRangeOnlyWhenTurned)
{
    // Without a turn the coordinates stop at 0.999, as in DrawRect. A half turn flips both ranges
    // to run from 1 to 0 over the full range.
    device.DrawRectTurned(Rect(0, 0, 4, 2), 0);
    ExpectCorners(record.draws.back().vertices,
                  {{0, 0, 0, 0}, {4, 0, 0.999f, 0}, {0, 2, 0, 0.999f}, {4, 2, 0.999f, 0.999f}});
    device.DrawRectTurned(Rect(0, 0, 4, 2), 2);
    ExpectCorners(record.draws.back().vertices, {{0, 0, 1, 1}, {4, 0, 0, 1}, {0, 2, 1, 0}, {4, 2, 0, 0}});
}

// Turns 4, -1 and 7 lie outside 0..3 and draw nothing. After SetAlphaByte(0) every helper listed
// is skipped, and alpha 1 is already enough to draw again.
TEST_F(RenderDeviceDrawTest, InvisibleOrUnknownTurnsDrawNothing)
{
    device.DrawTexturedRectRotated(Rect(0, 0, 4, 4), 0, 1, 0, 1, 4);
    device.DrawTexturedRectRotated(Rect(0, 0, 4, 4), 0, 1, 0, 1, -1);
    device.DrawRectTurned(Rect(0, 0, 4, 4), 7);
    device.SetAlphaByte(0);
    device.DrawTexturedRectRotated(Rect(0, 0, 4, 4), 0, 1, 0, 1, 1);
    device.DrawRectRotated(0, 4, 0, 4, 0, 1, 0, 1, 0);
    device.DrawRectTurned(Rect(0, 0, 4, 4), 0);
    device.DrawRectInset(0, 0, 4, 4, 0.1f);
    device.DrawRectScaledUV(0, 0, 4, 4, 1, 1);
    EXPECT_TRUE(record.draws.empty());
    device.SetAlphaByte(1);
    device.DrawRectTurned(Rect(0, 0, 4, 4), 0);
    EXPECT_EQ(record.draws.size(), 1u);
}

TEST_F(RenderDeviceDrawTest, QuadWithOneVisibleCornerIsDrawnWhole)
{
    // Every corner's alpha is 0, so the quad is dropped.
    const glm::vec3 corners[4] = {{0, 0, 1}, {10, 0, 2}, {0, 10, 3}, {10, 10, 4}};
    const Color hidden[4] = {Color(255, 0, 0, 0), Color(0, 255, 0, 0), Color(0, 0, 255, 0), Color(1, 1, 1, 0)};
    device.DrawQuad(corners, hidden, 0, 1, 0, 1);
    EXPECT_TRUE(record.draws.empty());

    // Only the last corner is visible, with alpha 4, yet the whole quad is drawn. Each corner
    // keeps its own colour, ignoring the SetColor below.
    const Color colors[4] = {Color(255, 0, 0, 0), Color(0, 255, 0, 0), Color(0, 0, 255, 0), Color(1, 2, 3, 4)};
    device.SetColor(Color(9, 9, 9, 9));
    // The coordinate arguments are u0, u1, v0, v1, so u runs 0.1..0.2 and v 0.3..0.4. Each
    // corner's z comes from its vec3.
    device.DrawQuad(corners, colors, 0.1f, 0.2f, 0.3f, 0.4f);
    const FakeGfxRecord::Draw& draw = OnlyDraw();
    ExpectCorners(draw.vertices, {{0, 0, 0.1f, 0.3f}, {10, 0, 0.2f, 0.3f}, {0, 10, 0.1f, 0.4f}, {10, 10, 0.2f, 0.4f}});
    const uint32_t expected[4] = {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0x04010203u};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(draw.vertices[k].color, expected[k]) << "corner " << k;
        EXPECT_EQ(draw.vertices[k].z, static_cast<float>(k + 1)) << "corner " << k;
    }
}

TEST_F(RenderDeviceDrawTest, InsetZoomsIntoTheMiddleOfTheTexture)
{
    // An inset of 0.25 trims that much from each side of the texture, leaving 0.25..0.75 on both
    // axes. The quad keeps its full 10 x 20 at (1.5, 2.5).
    device.DrawRectInset(1.5f, 2.5f, 10, 20, 0.25f);
    ExpectCorners(OnlyDraw().vertices, {{1.5f, 2.5f, 0.25f, 0.25f},
                                         {11.5f, 2.5f, 0.75f, 0.25f},
                                         {1.5f, 22.5f, 0.25f, 0.75f},
                                         {11.5f, 22.5f, 0.75f, 0.75f}});
}

TEST_F(RenderDeviceDrawTest, ScaledCoordinatesShowTheLowerLeftPartOfTheTexture)
{
    // The coordinates run from 0 up to the given scales, 0.3 across and 0.5 down.
    device.DrawRectScaledUV(4, 8, 30, 16, 0.3f, 0.5f);
    ExpectCorners(OnlyDraw().vertices, {{4, 8, 0, 0}, {34, 8, 0.3f, 0}, {4, 24, 0, 0.5f}, {34, 24, 0.3f, 0.5f}});
    device.SetAlphaByte(0);
    // At alpha 0 nothing more is recorded, so the count stays at the first draw.
    device.DrawRectScaledUV(4, 8, 30, 16, 0.3f, 0.5f);
    EXPECT_EQ(record.draws.size(), 1u);
}

TEST_F(RenderDeviceDrawTest, ScrolledQuadShiftsOnlyTheVerticalCoordinates)
{
    // The offset 0.375 is added to v at both edges, giving 0.375..1.375, which goes past 1. u
    // stays 0..1 and the positions keep their fractions.
    device.DrawQuadScrolled(4.5f, 8, 30, 16.25f, 0.375f);
    ExpectCorners(OnlyDraw().vertices,
                  {{4.5f, 8, 0, 0.375f}, {34.5f, 8, 1, 0.375f}, {4.5f, 24.25f, 0, 1.375f}, {34.5f, 24.25f, 1, 1.375f}});
    device.SetAlphaByte(0);
    device.DrawQuadScrolled(4, 8, 30, 16, 0.0f);
    EXPECT_EQ(record.draws.size(), 1u);
}

// Ten vertices whose x equals their index, so the last drawn vertex shows how many were used.
TEST_F(RenderDeviceDrawTest, StripWithDepthDrawsItsTrianglesFromMemory)
{
    VertexBuffer strip;
    strip.GetVertices().resize(10);
    for (size_t i = 0; i < 10; ++i) {
        strip.GetVertices()[i].x = static_cast<float>(i);
    }
    // Turned off in the record beforehand, so the draw's own depthTest flag shows the call enables
    // it.
    record.depthTest = false;
    strip.SetPrimitiveCount(4);
    // Four triangles in a strip take 4 + 2 = 6 vertices, the sixth with x 5.
    device.DrawStripWithDepth(strip);
    ASSERT_EQ(record.draws.size(), 1u);
    EXPECT_EQ(record.draws[0].primitive, GfxPrimitive::TriangleStrip);
    EXPECT_TRUE(record.draws[0].depthTest);
    EXPECT_EQ(record.draws[0].vertices.size(), 6u);
    EXPECT_EQ(record.draws[0].vertices[5].x, 5.0f);

    // Never past the vertices the buffer holds.
    strip.SetPrimitiveCount(50);
    device.DrawStripWithDepth(strip);
    // 50 triangles would need 52 vertices, so the draw is cut to the 10 the buffer holds.
    EXPECT_EQ(record.draws[1].vertices.size(), 10u);
}

TEST_F(RenderDeviceDrawTest, BlickStripSweepsABandOfAddedLight)
{
    device.SetBlendMode(0);
    // 250 across in 25 segments makes each segment 10 wide. u is x / 256 and the lower corners' v
    // is 0.5.
    device.DrawBlickStrip(250.0f, 64.0f, 256.0f, 128.0f, 25, 0.0f, 150.0f);
    // Ten segments, each drawn twice, give 20 draws.
    ASSERT_EQ(record.draws.size(), 20u);
    // Right edge of segment k at phase 0: 255 - 700 k / 24, 0 from segment 9 on.
    const int right[10] = {255, 225, 196, 167, 138, 109, 80, 50, 21, 0};
    int drawnSegments = 0;
    for (size_t i = 0; i < record.draws.size(); i += 2) {
        const FakeGfxRecord::Draw& draw = record.draws[i];
        // The segment index is recovered from the left x, which is 10 k.
        const int k = static_cast<int>(draw.vertices[0].x / 10.0f + 0.5f);
        SCOPED_TRACE(k);
        ++drawnSegments;
        EXPECT_EQ(draw.source, Platform::GfxBlendFactor::SrcAlpha);
        // The segments are blended additively: source colour scaled by its alpha, added to what is
        // already there.
        EXPECT_EQ(draw.destination, Platform::GfxBlendFactor::One);
        // Each segment twice, the same.
        ASSERT_EQ(record.draws[i + 1].vertices.size(), 4u);
        EXPECT_EQ(record.draws[i + 1].vertices[1].color, draw.vertices[1].color);
        const int expectedRight = k < 10 ? right[k] : 0;
        // A segment's left corners carry the previous segment's right value, so the band has no
        // steps at the joins; segment 0 starts at 0.
        const int expectedLeft = k == 0 ? 0 : (k - 1 < 10 ? right[k - 1] : 0);
        EXPECT_EQ(draw.vertices[1].color, (static_cast<uint32_t>(expectedRight) << 24) | 0xffffffu);
        EXPECT_EQ(draw.vertices[3].color, (static_cast<uint32_t>(expectedRight) << 24) | 0xffffffu);
        EXPECT_EQ(draw.vertices[0].color, (static_cast<uint32_t>(expectedLeft) << 24) | 0xffffffu);
        EXPECT_FLOAT_EQ(draw.vertices[1].x - draw.vertices[0].x, 10.0f);
        EXPECT_FLOAT_EQ(draw.vertices[1].u, draw.vertices[1].x / 256.0f);
        EXPECT_FLOAT_EQ(draw.vertices[3].v, 0.5f);
    }
    // Segments whose four corners are dark are not drawn at all.
    EXPECT_EQ(drawnSegments, 10);
    // Afterwards the blend factors are back to SrcAlpha and InvSrcAlpha.
    EXPECT_EQ(record.source, Platform::GfxBlendFactor::SrcAlpha);
    EXPECT_EQ(record.destination, Platform::GfxBlendFactor::InvSrcAlpha);
}

TEST_F(RenderDeviceDrawTest, BlickBandFadesInFasterThanItFadesOut)
{
    // Half a segment's step before the band (t < 0) and after it (t > 0).
    device.DrawBlickStrip(24.0f, 1.0f, 24.0f, 1.0f, 3, 1.0f / 24.0f, 0.0f);
    ASSERT_FALSE(record.draws.empty());
    // Segment 0: t = -1/24 -> 255 - 770/24 = 222.9; segment 1: t = 0 -> 255; segment 2: 255 - 700/24.
    EXPECT_EQ(record.draws[0].vertices[1].color >> 24, 222u);
    // Draws 0, 2 and 4 are the first copies of segments 0, 1 and 2, since every segment is drawn
    // twice. Alpha falls by 770 per unit of t before the band and by 700 after it.
    EXPECT_EQ(record.draws[2].vertices[1].color >> 24, 255u);
    EXPECT_EQ(record.draws[4].vertices[1].color >> 24, 225u);
}

// Cells are 5/64 wide and 10/64 tall, seven to a row, with row 0 at the highest v, 0.84375..1.
// E.g. n = 15 is row 2, column 1: u 5/64..10/64 and v 0.53125..0.6875.
TEST(AtlasCell, CellsRunAlongRowsFromTheTop)
{
    struct Case {
        int n;
        UVRect uv;
    };
    const Case cases[] = {
        {0, {0.0f, 0.078125f, 0.84375f, 1.0f}},
        {6, {0.46875f, 0.546875f, 0.84375f, 1.0f}},
        {7, {0.0f, 0.078125f, 0.6875f, 0.84375f}},
        {15, {0.078125f, 0.15625f, 0.53125f, 0.6875f}},
    };
    for (const Case& c : cases) {
        const UVRect uv = AtlasCellUV(c.n);
        EXPECT_FLOAT_EQ(uv.u0, c.uv.u0) << c.n;
        EXPECT_FLOAT_EQ(uv.u1, c.uv.u1) << c.n;
        EXPECT_FLOAT_EQ(uv.v0, c.uv.v0) << c.n;
        EXPECT_FLOAT_EQ(uv.v1, c.uv.v1) << c.n;
    }
}

// --- Vertex buffers ------------------------------------------------------------------

class VertexBufferTest : public ::testing::Test {
protected:
    // The global device is created for each test and released in TearDown, which runs before
    // record is destroyed, so the device never outlives the record it writes to.
    void SetUp() override { ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1)); }
    void TearDown() override { g_renderDevice.Release(); }

    FakeGfxRecord record;
};

TEST_F(VertexBufferTest, QuadIsTwoTrianglesOfSixVertices)
{
    VertexBuffer buffer;
    // Each quad takes six vertices as two separate triangles, so 3 quads need 18, and the device
    // buffer is sized to match.
    buffer.CreateQuads(3);
    EXPECT_EQ(buffer.GetVertexCount(), 18);
    EXPECT_EQ(record.bufferSizes[buffer.GetDeviceBuffer()], 18);
    // Quad 1 fills vertices 6..11, starting at x 10, y 20 with size 30 x 40; the colour is stored
    // exactly as given.
    buffer.SetQuad(1, 10, 20, 30, 40, 0x80112233u);
    const std::vector<GfxVertex> quad(buffer.GetVertices().begin() + 6, buffer.GetVertices().begin() + 12);
    // In texture space, triangle (0,0), (1,0), (0,1) comes first, then (0,1), (1,0), (1,1).
    ExpectCorners(quad, {{10, 20, 0, 0}, {40, 20, 1, 0}, {10, 60, 0, 1}, {10, 60, 0, 1}, {40, 20, 1, 0}, {40, 60, 1, 1}});
    for (const GfxVertex& v : quad) {
        EXPECT_EQ(v.color, 0x80112233u);
    }
    // Quads 0 and 2 are untouched.
    EXPECT_EQ(buffer.GetVertices()[5].x, 0.0f);
    EXPECT_EQ(buffer.GetVertices()[12].x, 0.0f);
}

TEST_F(VertexBufferTest, RotatedQuadTurnsAboutItsCentre)
{
    VertexBuffer buffer;
    buffer.CreateQuads(1);
    // Centre (100, 50), size 20 x 10, turned a quarter turn in radians.
    buffer.SetRotatedQuad(0, 100, 50, 20, 10, 3.14159265f / 2.0f, Color(1, 2, 3, 4));
    // A quarter turn: the lower-left corner (-10, -5) goes to (5, -10).
    const std::vector<GfxVertex>& v = buffer.GetVertices();
    // (x, y) becomes (-y, x) about the centre, so corner (-10, -5) goes to (5, -10), i.e. (105,
    // 40). The opposite corner (10, 5) goes to (95, 60).
    EXPECT_NEAR(v[0].x, 105.0f, 1e-4f);
    EXPECT_NEAR(v[0].y, 40.0f, 1e-4f);
    EXPECT_NEAR(v[5].x, 95.0f, 1e-4f);
    EXPECT_NEAR(v[5].y, 60.0f, 1e-4f);
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[5].u, 1.0f);
    EXPECT_EQ(v[5].v, 1.0f);
    EXPECT_EQ(v[0].color, 0x04010203u);
}

TEST_F(VertexBufferTest, QuadWithCoordinatesIsPlacedSizedAndTurnedLikeTheRotatedQuad)
{
    VertexBuffer buffer;
    buffer.CreateQuads(2);
    // With no turn the quad is centred on (500, 400), so 20 x 10 spans 490..510 and 395..405. The
    // coordinate arguments run u0, u1, v0, v1.
    buffer.SetQuadUV(0, 500, 400, 20, 10, 0.0f, Color(1, 2, 3, 4), 0.25f, 0.5f, 0.125f, 0.375f);
    // A quarter turn about (100, 50): the lower-left corner (-10, -5) goes to (5, -10).
    buffer.SetQuadUV(1, 100, 50, 20, 10, 3.14159265f / 2.0f, Color(), 0.25f, 0.5f, 0.125f, 0.375f);
    const std::vector<GfxVertex>& v = buffer.GetVertices();
    const std::vector<GfxVertex> first(v.begin(), v.begin() + 6);
    ExpectCorners(first, {{490, 395, 0.25f, 0.125f}, {510, 395, 0.5f, 0.125f}, {490, 405, 0.25f, 0.375f},
                          {490, 405, 0.25f, 0.375f}, {510, 395, 0.5f, 0.125f}, {510, 405, 0.5f, 0.375f}});
    EXPECT_EQ(v[0].color, 0x04010203u);
    // The turned quad's first corner keeps (u0, v0) and its last keeps (u1, v1); only the
    // positions turn.
    EXPECT_NEAR(v[6].x, 105.0f, 1e-4f);
    EXPECT_NEAR(v[6].y, 40.0f, 1e-4f);
    EXPECT_NEAR(v[11].x, 95.0f, 1e-4f);
    EXPECT_NEAR(v[11].y, 60.0f, 1e-4f);
    EXPECT_EQ(v[6].u, 0.25f);
    EXPECT_EQ(v[6].v, 0.125f);
    EXPECT_EQ(v[11].u, 0.5f);
    EXPECT_EQ(v[11].v, 0.375f);
}

TEST_F(VertexBufferTest, QuadsOutsideTheBufferAreIgnored)
{
    VertexBuffer buffer;
    buffer.CreateQuads(1);
    // A full copy, so the raw bytes can be compared afterwards.
    const std::vector<GfxVertex> before = buffer.GetVertices();
    // Indices 1, -1, 5 and 2 all lie outside a one-quad buffer, and each call must leave every
    // vertex alone and the size at 6.
    buffer.SetQuad(1, 1, 1, 1, 1, 0);
    buffer.SetQuad(-1, 1, 1, 1, 1, 0);
    buffer.SetRotatedQuad(5, 1, 1, 1, 1, 0, Color());
    buffer.SetQuadUV(2, 0, 0, 0, 0, 0, Color(), 0, 1, 0, 1);
    ASSERT_EQ(buffer.GetVertices().size(), 6u);
    EXPECT_EQ(std::memcmp(before.data(), buffer.GetVertices().data(), sizeof(GfxVertex) * 6), 0);
}

TEST_F(VertexBufferTest, UploadAndDrawUseTheVertexCount)
{
    VertexBuffer buffer;
    buffer.CreateQuads(4);
    for (int i = 0; i < 4; ++i) {
        buffer.SetQuad(i, static_cast<float>(i), 0, 1, 1, 0xffffffffu);
    }
    // Only the first two quads' 12 vertices count.
    buffer.SetVertexCount(12);
    g_renderDevice.UploadVertices(buffer);
    g_renderDevice.DrawVertexBuffer(buffer);
    // The upload holds 12 vertices, not the 24 created, and the draw is a triangle list starting
    // at vertex 0.
    EXPECT_EQ(record.bufferContents[buffer.GetDeviceBuffer()].size(), 12u);
    ASSERT_EQ(record.draws.size(), 1u);
    EXPECT_EQ(record.draws[0].primitive, GfxPrimitive::TriangleList);
    EXPECT_EQ(record.draws[0].buffer, buffer.GetDeviceBuffer());
    EXPECT_EQ(record.draws[0].firstVertex, 0);
    EXPECT_EQ(record.draws[0].vertexCount, 12);

    // A count beyond the created size never reaches past the device buffer.
    buffer.SetVertexCount(600);
    g_renderDevice.UploadVertices(buffer);
    g_renderDevice.DrawVertexBuffer(buffer);
    // 600 is capped at the 24 vertices created, for both the upload and the draw.
    EXPECT_EQ(record.bufferContents[buffer.GetDeviceBuffer()].size(), 24u);
    EXPECT_EQ(record.draws[1].vertexCount, 24);
}

TEST_F(VertexBufferTest, PartialDrawCountsQuads)
{
    struct Case {
        int quads;
        int vertices; // drawn; 0 for no draw
    };
    // Six vertices per quad, capped at the ten quads created: 11 and 1000000000 both draw 60, and
    // zero or negative counts draw nothing.
    const Case cases[] = {{1, 6}, {3, 18}, {10, 60}, {11, 60}, {1000000000, 60}, {0, 0}, {-2, 0}};
    VertexBuffer buffer;
    buffer.CreateQuads(10);
    for (const Case& c : cases) {
        record.draws.clear();
        g_renderDevice.DrawVertexBufferPart(buffer, c.quads);
        if (c.vertices == 0) {
            EXPECT_TRUE(record.draws.empty()) << c.quads;
        } else {
            ASSERT_EQ(record.draws.size(), 1u) << c.quads;
            EXPECT_EQ(record.draws[0].vertexCount, c.vertices) << c.quads;
        }
    }
}

TEST_F(VertexBufferTest, RecreatingReleasesTheOldDeviceBuffer)
{
    VertexBuffer buffer;
    // Create takes a vertex count, here 30.
    buffer.Create(30);
    const Platform::GfxBuffer first = buffer.GetDeviceBuffer();
    // Recreating releases exactly the old device buffer and makes a new one of 60.
    buffer.Create(60);
    ASSERT_EQ(record.releasedBuffers.size(), 1u);
    EXPECT_EQ(record.releasedBuffers[0], first);
    EXPECT_NE(buffer.GetDeviceBuffer(), first);
    EXPECT_EQ(record.bufferSizes[buffer.GetDeviceBuffer()], 60);
}

TEST_F(VertexBufferTest, ABufferOfAnEarlierDeviceIsNeverUsedOnANewOne)
{
    // The second device's record outlives the buffer, which releases its
    // device buffer there when it goes.
    FakeGfxRecord second;
    VertexBuffer buffer;
    buffer.CreateQuads(2);
    g_renderDevice.Release();
    ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(second), 1));
    // Counts the buffers the new device made on its own during Create, so the later check counts
    // only the buffer's new one.
    const size_t sharedBuffers = second.bufferSizes.size();
    // The buffer still refers to a device buffer of the released device, so none of these three
    // calls reaches the new one.
    g_renderDevice.UploadVertices(buffer);
    g_renderDevice.DrawVertexBuffer(buffer);
    g_renderDevice.DrawVertexBufferPart(buffer, 1);
    EXPECT_TRUE(second.draws.empty());
    EXPECT_TRUE(second.bufferContents.empty());
    // Recreating it makes a buffer on the new device and releases nothing there.
    buffer.CreateQuads(2);
    EXPECT_TRUE(second.releasedBuffers.empty());
    EXPECT_EQ(second.bufferSizes.size(), sharedBuffers + 1);
}

TEST_F(VertexBufferTest, CopiesShareTheDeviceBufferAndTheLastReleasesIt)
{
    // A baseline of live device buffers, so the final check ignores whatever the device holds for
    // itself.
    const int live = g_renderDevice.GetGfx()->LiveVertexBufferCount();
    auto original = std::make_unique<VertexBuffer>();
    original->CreateQuads(2);
    const Platform::GfxBuffer shared = original->GetDeviceBuffer();
    // Copies share one device buffer, and it stays alive while any copy does.
    VertexBuffer copy = *original;
    {
        const VertexBuffer another = copy;
        EXPECT_EQ(another.GetDeviceBuffer(), shared);
    }
    // Destroying the original releases nothing, since copy still holds the buffer.
    original.reset();
    EXPECT_TRUE(record.releasedBuffers.empty()) << "a copy still holds it";
    EXPECT_EQ(copy.GetDeviceBuffer(), shared);
    g_renderDevice.DrawVertexBuffer(copy);
    ASSERT_EQ(record.draws.size(), 1u);
    EXPECT_EQ(record.draws[0].buffer, shared);
    // A new Create of the last copy lets the shared one go.
    copy.CreateQuads(1);
    EXPECT_EQ(record.releasedBuffers, std::vector<Platform::GfxBuffer>{ shared });
    // One shared buffer was released and one new buffer made for the recreated copy, so the live
    // count is the baseline plus one.
    EXPECT_EQ(g_renderDevice.GetGfx()->LiveVertexBufferCount(), live + 1);
}

} // namespace
