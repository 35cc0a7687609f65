// The spline ribbon: its strip, its band, its head and how it draws, on a
// recording device and once on a real OpenGL context.
#include "effects/spline_ribbon.h"

#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "tests/engine/render/fake_gfx_device.h"
#include "tests/engine/render/gl_pixel_support.h"
#include "tests/engine/render/texture_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

int AlphaOf(const Vertex& vertex) { return static_cast<int>(vertex.color >> 24); }

// Straight along x from (0, 0) to (10, 0), half-width 2.
SplineRibbon StraightRibbon(int segments)
{
    SplineRibbon ribbon;
    ribbon.AddPoint(0.0f, 0.0f, 2.0f);
    ribbon.AddPoint(10.0f, 0.0f, 2.0f);
    ribbon.Build(segments);
    return ribbon;
}

TEST(SplineRibbonTest, OneSegmentHasTwoPointsOnTheRightAndLeftOfItsPath)
{
    const SplineRibbon ribbon = StraightRibbon(1);
    ASSERT_EQ(ribbon.strip.GetVertices().size(), 4u);
    EXPECT_EQ(ribbon.strip.GetPrimitiveCount(), 2);
    EXPECT_EQ(ribbon.segments, 1);
    const std::vector<Vertex>& v = ribbon.strip.GetVertices();
    // Travelling along +x, the right-hand side is -y.
    const float expected[4][4] = { { 0, -2, 0, 0 }, { 0, 2, 0, 1 }, { 10, -2, 1, 0 }, { 10, 2, 1, 1 } };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(v[i].x, expected[i][0], 1e-5f);
        EXPECT_NEAR(v[i].y, expected[i][1], 1e-5f);
        EXPECT_FLOAT_EQ(v[i].u, expected[i][2]);
        EXPECT_FLOAT_EQ(v[i].v, expected[i][3]);
        EXPECT_EQ(v[i].z, 0.0f);
        // Built at progress 0: transparent.
        EXPECT_EQ(v[i].color, 0x00ffffffu);
    }
}

TEST(SplineRibbonTest, TheBandLightsThePointsAtZeroAndOneHalf)
{
    // Band width 0.25: the centre is 1.5 x progress - 0.25, and the two
    // points of one segment sit at 0 and 1/2 along the ribbon.
    SplineRibbon ribbon = StraightRibbon(1);
    const struct {
        float progress;
        int first;
        int second;
    } cases[] = {
        { 0.0f, 0, 0 },
        { 1.0f / 6.0f, 255, 0 },
        { 0.5f, 0, 255 },
        { 5.0f / 12.0f, 0, 127 }, // centre at 3/8: 1/8 from the second point
        { 1.0f, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        ribbon.SetBandAlpha(c.progress);
        const std::vector<Vertex>& v = ribbon.strip.GetVertices();
        EXPECT_NEAR(AlphaOf(v[0]), c.first, 1);
        EXPECT_EQ(v[1].color, v[0].color);
        EXPECT_NEAR(AlphaOf(v[2]), c.second, 1);
        EXPECT_EQ(v[3].color, v[2].color);
        EXPECT_EQ(v[0].color & 0xffffffu, 0xffffffu);
        EXPECT_EQ(ribbon.progress, c.progress);
    }
}

TEST(SplineRibbonTest, TheStripHasTwoVerticesPerPointAndRunsUAlongIt)
{
    for (const int n : { 2, 7, 50 }) {
        SCOPED_TRACE(n);
        const SplineRibbon ribbon = StraightRibbon(n);
        const std::vector<Vertex>& v = ribbon.strip.GetVertices();
        ASSERT_EQ(v.size(), static_cast<size_t>(2 * n + 2));
        EXPECT_EQ(ribbon.strip.GetVertexCount(), 2 * n + 2);
        EXPECT_EQ(ribbon.strip.GetPrimitiveCount(), 2 * n);
        for (int i = 0; i <= n; ++i) {
            EXPECT_NEAR(v[2 * i].u, static_cast<float>(i) / static_cast<float>(n), 1e-5f);
            EXPECT_NEAR(v[2 * i].x, 10.0f * static_cast<float>(i) / static_cast<float>(n), 1e-3f);
            // Two points apart by twice the width everywhere, the end included.
            EXPECT_NEAR(v[2 * i + 1].y - v[2 * i].y, 4.0f, 1e-4f);
        }
    }
}

TEST(SplineRibbonTest, TheNormalTurnsWithTheCurve)
{
    // Up the y axis: the right-hand side is +x.
    SplineRibbon ribbon;
    ribbon.AddPoint(0.0f, 0.0f, 3.0f);
    ribbon.AddPoint(0.0f, 10.0f, 3.0f);
    ribbon.AddPoint(0.0f, 20.0f, 3.0f);
    ribbon.Build(4);
    for (const Vertex* pair = ribbon.strip.GetVertices().data(); pair < ribbon.strip.GetVertices().data() + 10;
         pair += 2) {
        EXPECT_NEAR(pair[0].x, 3.0f, 1e-4f);
        EXPECT_NEAR(pair[1].x, -3.0f, 1e-4f);
    }
}

TEST(SplineRibbonTest, ANegativeWidthPinchesTheStripToALine)
{
    SplineRibbon ribbon;
    ribbon.AddPoint(0.0f, 0.0f, 5.0f);
    ribbon.AddPoint(10.0f, 0.0f, -1.0f);
    ribbon.AddPoint(20.0f, 0.0f, 5.0f);
    ribbon.Build(4);
    const std::vector<Vertex>& v = ribbon.strip.GetVertices();
    // Point 2 (t = 1/2) is the pinched key: both vertices on the path.
    EXPECT_FLOAT_EQ(v[4].x, v[5].x);
    EXPECT_FLOAT_EQ(v[4].y, v[5].y);
    EXPECT_NEAR(v[4].y, 0.0f, 1e-5f);
    // Between a wide and a pinched key the width is interpolated, still open here.
    EXPECT_GT(v[3].y - v[2].y, 0.5f);
    EXPECT_NEAR(v[1].y - v[0].y, 10.0f, 1e-4f);
}

TEST(SplineRibbonTest, AStandingPathHasNoSideAndNoNaN)
{
    SplineRibbon ribbon;
    ribbon.AddPoint(5.0f, 7.0f, 3.0f);
    ribbon.AddPoint(5.0f, 7.0f, 3.0f);
    ribbon.Build(3);
    for (const Vertex& vertex : ribbon.strip.GetVertices()) {
        EXPECT_EQ(vertex.x, 5.0f);
        EXPECT_EQ(vertex.y, 7.0f);
    }
}

TEST(SplineRibbonTest, ColourWithoutBandKeepsTheProgress)
{
    SplineRibbon ribbon = StraightRibbon(4);
    ribbon.SetColor(0.3f, Color(10, 20, 30, 40));
    EXPECT_EQ(ribbon.progress, 0.3f);
    for (const Vertex& vertex : ribbon.strip.GetVertices()) {
        EXPECT_EQ(vertex.color, 0x280a141eu);
    }
    // A colour with the band: its red, green and blue, the band's alpha.
    ribbon.SetProgress(1.0f / 6.0f, Color(10, 20, 30, 40));
    const std::vector<Vertex>& v = ribbon.strip.GetVertices();
    EXPECT_EQ(v[0].color, 0xff0a141eu);
    EXPECT_EQ(v[9].color, 0x000a141eu);
    EXPECT_EQ(ribbon.progress, 1.0f / 6.0f);
}

TEST(SplineRibbonTest, TheHeadRunsAlongThePathAndLeavesIt)
{
    // Band width 0.25: the head is at 1.5 x progress along the ribbon.
    const SplineRibbon base = StraightRibbon(10);
    const struct {
        float progress;
        glm::vec3 head;
    } cases[] = {
        { -0.2f, { 0.0f, 0.0f, 0.0f } },
        { 0.0f, { 0.0f, 0.0f, 0.0f } },
        { 0.5f, { 7.5f, 0.0f, 0.0f } },
        { 2.0f / 3.0f, { 10.0f, 0.0f, 0.0f } },
        { 0.8f, { 10.0f, 0.0f, 1.0f } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        SplineRibbon ribbon = base;
        ribbon.SetBandAlpha(c.progress);
        const glm::vec3 head = ribbon.GetHeadPoint();
        EXPECT_NEAR(head.x, c.head.x, 1e-4f);
        EXPECT_NEAR(head.y, c.head.y, 1e-4f);
        EXPECT_EQ(head.z, c.head.z);
    }
}

TEST(SplineRibbonTest, CopiesHaveTheirOwnVertices)
{
    const SplineRibbon original = StraightRibbon(3);
    SplineRibbon copy = original;
    copy.SetColor(0.5f, Color(1, 2, 3, 4));
    EXPECT_EQ(original.strip.GetVertices()[0].color, 0x00ffffffu);
    EXPECT_EQ(original.progress, 0.0f);
    EXPECT_EQ(copy.pathX.getKeyCount(), 2);
    SplineRibbon assigned;
    assigned = copy;
    EXPECT_EQ(assigned.strip.GetVertices()[0].color, 0x04010203u);
    EXPECT_EQ(assigned.segments, 3);
}

// --- Drawing on the recording device ------------------------------------------

class SplineRibbonDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
        g_renderDevice.SetMatrixMode(RenderDevice::World);
        g_renderDevice.LoadIdentity();
    }
    void TearDown() override { g_renderDevice.Release(); }

    FakeGfxRecord record;
};

TEST_F(SplineRibbonDrawTest, TheStripDrawsWithDepthAndAScrolledRepeatedTexture)
{
    SplineRibbon ribbon = StraightRibbon(5);
    ribbon.scroll = -1.5f;
    ribbon.repeat = 2.0f;
    ribbon.SetBandAlpha(0.4f);
    // Whatever the texture matrix held before is replaced, not added to.
    g_renderDevice.SetMatrixMode(RenderDevice::Texture);
    g_renderDevice.Translate(0.3f, 0.7f, 0.0f);
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    record.draws.clear();
    ribbon.Draw();
    ASSERT_EQ(record.draws.size(), 1u);
    const FakeGfxRecord::Draw& draw = record.draws[0];
    EXPECT_EQ(draw.primitive, Platform::GfxPrimitive::TriangleStrip);
    EXPECT_TRUE(draw.depthTest);
    ASSERT_EQ(draw.vertices.size(), 12u);
    EXPECT_EQ(draw.vertices[4].color, ribbon.strip.GetVertices()[4].color);
    // u' = m0 u + m4 v + m8, v' = m1 u + m5 v + m9: u x repeat - scroll x progress.
    const float* m = draw.textureMatrix;
    for (const float u : { 0.0f, 0.5f, 1.0f }) {
        for (const float v : { 0.0f, 1.0f }) {
            EXPECT_NEAR(m[0] * u + m[4] * v + m[8], u * 2.0f + 1.5f * 0.4f, 1e-5f);
            EXPECT_NEAR(m[1] * u + m[5] * v + m[9], v, 1e-5f);
        }
    }
    // Afterwards: the identity in the texture matrix, the world one selected.
    EXPECT_EQ(g_renderDevice.GetMatrixMode(), RenderDevice::World);
    const float* after = record.transforms[static_cast<int>(Platform::GfxTransform::Texture)];
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(after[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    }
}

TEST_F(SplineRibbonDrawTest, ARibbonWithoutAStripDrawsNothing)
{
    SplineRibbon none;
    SplineRibbon onePoint;
    onePoint.AddPoint(3.0f, 4.0f, 2.0f);
    SplineRibbon noSegments;
    noSegments.AddPoint(0.0f, 0.0f, 2.0f);
    noSegments.AddPoint(5.0f, 0.0f, 2.0f);
    // The head of a ribbon with a path but no strip still follows the path.
    const struct {
        SplineRibbon* ribbon;
        int segments;
        glm::vec3 head;
    } cases[] = { { &none, 5, { 0, 0, 0 } }, { &onePoint, 5, { 3, 4, 0 } }, { &noSegments, 0, { 5, 0, 1 } } };
    for (const auto& c : cases) {
        c.ribbon->Build(c.segments);
        c.ribbon->SetBandAlpha(0.9f);
        c.ribbon->SetColor(0.9f, Color());
        c.ribbon->Draw();
        EXPECT_EQ(c.ribbon->segments, 0);
        EXPECT_TRUE(c.ribbon->strip.GetVertices().empty());
        const glm::vec3 head = c.ribbon->GetHeadPoint();
        EXPECT_EQ(head.x, c.head.x);
        EXPECT_EQ(head.y, c.head.y);
        EXPECT_EQ(head.z, c.head.z);
    }
    EXPECT_TRUE(record.draws.empty());
}

// --- On a real OpenGL context ----------------------------------------------------

class SplineRibbonPixelTest : public pixeltest::OffscreenFrameTest {};

TEST_F(SplineRibbonPixelTest, ARibbonReachesTheScreenThroughTheDepthTest)
{
    texturetest::PictureWorkspace workspace;
    // Left half red, right half green; it wraps along u.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool left = x < 32;
            rgba.insert(rgba.end(), { static_cast<uint8_t>(left ? 255 : 0), static_cast<uint8_t>(left ? 0 : 255), 0, 255 });
        }
    }
    texturetest::WriteRgbaPng("halves.png", 64, 4, rgba);
    RectangleTexture texture;
    ASSERT_TRUE(texture.Load("halves.png"));
    ASSERT_TRUE(texture.Upload(true));

    SplineRibbon ribbon;
    ribbon.AddPoint(100.0f, 300.0f, 20.0f);
    ribbon.AddPoint(300.0f, 300.0f, 20.0f);
    ribbon.Build(8);
    ribbon.repeat = 1.0f;
    ribbon.scroll = 0.0f;
    ribbon.SetColor(1.0f, Color());
    g_renderDevice.Bind(texture);
    ribbon.Draw();
    pixeltest::ExpectPixel(150, 300, { 255, 0, 0 }, 2);
    pixeltest::ExpectPixel(250, 300, { 0, 255, 0 }, 2);
    pixeltest::ExpectPixel(200, 340, pixeltest::kBackground, 0);
    pixeltest::ExpectPixel(50, 300, pixeltest::kBackground, 0);

    // Scrolled by half the texture: the halves change places.
    g_renderDevice.BeginFrame();
    ribbon.scroll = -0.5f;
    ribbon.Draw();
    pixeltest::ExpectPixel(150, 300, { 0, 255, 0 }, 2);
    pixeltest::ExpectPixel(250, 300, { 255, 0, 0 }, 2);
    g_renderDevice.SetTexture(0);
}

} // namespace
