// Pixel tests on a real OpenGL context (SDL's offscreen driver in the test
// runs): draw, read the back buffer back, look at the pixels.
#include "engine/render/render_device.h"

#include "engine/render/vertex_buffer.h"
#include "platform/gfx_device.h"
#include "tests/engine/render/gl_pixel_support.h"
#include "tests/engine/render/gl_suite_device.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Platform::GfxAddress;
using Platform::GfxColorOp;
using Platform::GfxFilter;
using Platform::GfxTexture;

using pixeltest::At;
using pixeltest::ExpectPixel;
using pixeltest::kBackground;
using pixeltest::Pixel;

// The suite's window and device; each test draws on a render device of its
// own in front of them, as on a new one.
pixeltest::SuiteGLDevice glPixelSuiteDevice;

class GLPixelTest : public pixeltest::OffscreenFrameTest {
protected:
    static void SetUpTestSuite() { glPixelSuiteDevice.Open(800, 600, true); }
    static void TearDownTestSuite() { glPixelSuiteDevice.Close(); }

    void SetUp() override
    {
        g_renderDevice.SetFullScreen(false);
        ASSERT_TRUE(glPixelSuiteDevice.CreateRenderDevice(1)) << glPixelSuiteDevice.LastError();
        StartFrame();
    }

    void TearDown() override
    {
        for (GfxTexture texture : m_textures) {
            if (g_renderDevice.GetGfx() != nullptr) {
                g_renderDevice.GetGfx()->ReleaseTexture(texture);
            }
        }
        OffscreenFrameTest::TearDown();
    }

    // A texture from B, G, R, A pixels, bottom row first, bound with the
    // given sampling.
    GfxTexture Bind(int width, int height, const std::vector<uint8_t>& bgra, GfxFilter filter = GfxFilter::Point,
                    GfxAddress address = GfxAddress::Wrap, GfxColorOp op = GfxColorOp::Modulate)
    {
        Platform::GfxDevice* gfx = g_renderDevice.GetGfx();
        const GfxTexture texture = gfx->CreateTexture(width, height, true, bgra.data());
        EXPECT_NE(texture, 0u);
        m_textures.push_back(texture);
        g_renderDevice.SetTexture(texture);
        gfx->SetTextureFilter(filter);
        gfx->SetTextureAddress(address);
        gfx->SetTextureColorOp(op);
        return texture;
    }

    // Red on the left, green on the right.
    GfxTexture BindRedGreen(GfxFilter filter = GfxFilter::Point, GfxAddress address = GfxAddress::Wrap)
    {
        return Bind(2, 1, {0, 0, 255, 255, 0, 255, 0, 255}, filter, address);
    }

    std::vector<GfxTexture> m_textures;
};

TEST_F(GLPixelTest, AFrameStartsGrey)
{
    ExpectPixel(0, 0, kBackground);
    ExpectPixel(799, 599, kBackground);
}

TEST_F(GLPixelTest, QuadAtTheOriginCoversExactlyTheBottomLeftPixels)
{
    g_renderDevice.SetColor(Color(200, 50, 10));
    g_renderDevice.DrawRect(0, 0, 10, 10);
    std::vector<uint8_t> bgra;
    ASSERT_TRUE(g_renderDevice.GetGfx()->ReadBackBuffer(0, 0, 12, 12, bgra));
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const uint8_t* p = &bgra[static_cast<size_t>(y * 12 + x) * 4];
            const Pixel pixel{p[2], p[1], p[0]};
            const Pixel expected = (x < 10 && y < 10) ? Pixel{200, 50, 10} : kBackground;
            EXPECT_TRUE(pixel.r == expected.r && pixel.g == expected.g && pixel.b == expected.b)
                << "pixel (" << x << ", " << y << ") is " << pixel;
        }
    }
    // Nothing at the top of the screen.
    ExpectPixel(5, 595, kBackground);
}

TEST_F(GLPixelTest, PicturesAreBottomRowFirstInBlueGreenRedAlpha)
{
    // Bottom row: red, green; top row: blue, white.
    Bind(2, 2, {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255});
    g_renderDevice.DrawRect(100, 100, 20, 20);
    ExpectPixel(105, 105, Pixel{255, 0, 0});
    ExpectPixel(115, 105, Pixel{0, 255, 0});
    ExpectPixel(105, 115, Pixel{0, 0, 255});
    ExpectPixel(115, 115, Pixel{255, 255, 255});
}

TEST_F(GLPixelTest, TexelsLandOnPixelsOneToOne)
{
    // A 4 x 1 picture drawn at its own size with point sampling: every
    // pixel shows its own texel, none is shifted by half a pixel.
    Bind(4, 1, {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255});
    g_renderDevice.DrawTexturedRect(Rect(200, 200, 4, 1), 0.0f, 1.0f, 0.0f, 1.0f);
    ExpectPixel(199, 200, kBackground);
    ExpectPixel(200, 200, Pixel{255, 0, 0});
    ExpectPixel(201, 200, Pixel{0, 255, 0});
    ExpectPixel(202, 200, Pixel{0, 0, 255});
    ExpectPixel(203, 200, Pixel{255, 255, 255});
    ExpectPixel(204, 200, kBackground);
    ExpectPixel(200, 201, kBackground);
    ExpectPixel(200, 199, kBackground);
}

TEST_F(GLPixelTest, BlendModes)
{
    struct Case {
        const char* name;
        bool blend;
        int mode;
        Color under;
        Color over;
        Pixel expected;
    };
    const Case cases[] = {
        {"normal", true, 0, Color(255, 255, 255), Color(255, 0, 0, 128), {255, 127, 127}},
        {"normal (1)", true, 1, Color(0, 0, 0), Color(0, 0, 255, 64), {0, 0, 64}},
        {"additive", true, 2, Color(60, 60, 60), Color(255, 0, 0, 128), {188, 60, 60}},
        {"blending off", false, 0, Color(255, 255, 255), Color(255, 0, 0, 128), {255, 0, 0}},
    };
    int x = 0;
    for (const Case& c : cases) {
        g_renderDevice.SetAlphaBlend(true);
        g_renderDevice.SetBlendMode(0);
        g_renderDevice.SetColor(c.under);
        g_renderDevice.DrawRect(x, 0, 10, 10);
        g_renderDevice.SetAlphaBlend(c.blend);
        g_renderDevice.SetBlendMode(c.mode);
        g_renderDevice.SetColor(c.over);
        g_renderDevice.DrawRect(x, 0, 10, 10);
        SCOPED_TRACE(c.name);
        ExpectPixel(x + 5, 5, c.expected, 1);
        x += 20;
    }
}

TEST_F(GLPixelTest, PixelsOfAlphaZeroAreNeverWritten)
{
    g_renderDevice.SetAlphaBlend(false);
    g_renderDevice.SetColor(Color(255, 0, 0, 0));
    g_renderDevice.DrawRect(0, 0, 10, 10);
    ExpectPixel(5, 5, kBackground);
    g_renderDevice.SetColor(Color(255, 0, 0, 1));
    g_renderDevice.DrawRect(0, 0, 10, 10);
    ExpectPixel(5, 5, Pixel{255, 0, 0});
}

TEST_F(GLPixelTest, ClipRectCountsFromTheTopAndClips)
{
    g_renderDevice.SetLogicalClipRect(0, 0, 100, 100);
    g_renderDevice.SetColor(Color(255, 0, 0));
    g_renderDevice.DrawRect(-50, -50, 900, 700);
    g_renderDevice.SetColor(Color(0, 0, 255));
    // The clip's own origin is its lower-left corner.
    g_renderDevice.DrawRect(0, 0, 10, 10);
    g_renderDevice.RestoreViewport();
    ExpectPixel(50, 550, Pixel{255, 0, 0});
    ExpectPixel(5, 505, Pixel{0, 0, 255});
    ExpectPixel(50, 499, kBackground);
    ExpectPixel(100, 550, kBackground);
    // The frame's projection is back.
    g_renderDevice.SetColor(Color(0, 255, 0));
    g_renderDevice.DrawRect(700, 0, 10, 10);
    ExpectPixel(705, 5, Pixel{0, 255, 0});
}

TEST_F(GLPixelTest, TextureTransformMovesAndRepeatsTheTexture)
{
    struct Case {
        const char* name;
        void (*steps)(RenderDevice&);
        Pixel expected[4]; // every 10 pixels along a 40-pixel quad
    };
    const Pixel red{255, 0, 0};
    const Pixel green{0, 255, 0};
    const Case cases[] = {
        {"translated by half", [](RenderDevice& d) { d.Translate(0.5f, 0.0f, 0.0f); }, {green, green, red, red}},
        {"scaled by two", [](RenderDevice& d) { d.Scale(2.0f, 1.0f, 1.0f); }, {red, green, red, green}},
    };
    int y = 0;
    for (const Case& c : cases) {
        BindRedGreen();
        g_renderDevice.SetMatrixMode(RenderDevice::Texture);
        c.steps(g_renderDevice);
        g_renderDevice.DrawTexturedRect(Rect(0, y, 40, 10), 0.0f, 1.0f, 0.0f, 1.0f);
        g_renderDevice.LoadIdentity();
        g_renderDevice.SetMatrixMode(RenderDevice::World);
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 4; ++i) {
            ExpectPixel(i * 10 + 5, y + 5, c.expected[i]);
        }
        y += 20;
    }
}

TEST_F(GLPixelTest, AddressModes)
{
    struct Case {
        GfxAddress address;
        Pixel third;
    };
    const Case cases[] = {{GfxAddress::Wrap, {255, 0, 0}}, {GfxAddress::Clamp, {0, 255, 0}}};
    int y = 0;
    for (const Case& c : cases) {
        BindRedGreen(GfxFilter::Point, c.address);
        g_renderDevice.DrawTexturedRect(Rect(0, y, 40, 10), 0.0f, 2.0f, 0.0f, 1.0f);
        ExpectPixel(5, y + 5, Pixel{255, 0, 0});
        ExpectPixel(15, y + 5, Pixel{0, 255, 0});
        ExpectPixel(25, y + 5, c.third);
        y += 20;
    }
}

TEST_F(GLPixelTest, LinearFilteringMixesNeighbouringTexels)
{
    BindRedGreen(GfxFilter::Linear, GfxAddress::Clamp);
    g_renderDevice.DrawTexturedRect(Rect(0, 0, 20, 10), 0.0f, 1.0f, 0.0f, 1.0f);
    const Pixel middle = At(10, 5);
    EXPECT_GT(middle.r, 60);
    EXPECT_GT(middle.g, 60);
    BindRedGreen(GfxFilter::Point, GfxAddress::Clamp);
    g_renderDevice.DrawTexturedRect(Rect(0, 20, 20, 10), 0.0f, 1.0f, 0.0f, 1.0f);
    ExpectPixel(9, 25, Pixel{255, 0, 0});
}

TEST_F(GLPixelTest, ColourOperationsOfTheTextureStage)
{
    struct Case {
        const char* name;
        GfxColorOp op;
        std::vector<uint8_t> texel; // B, G, R, A
        Color vertex;
        Pixel expected;
    };
    const Case cases[] = {
        {"modulate", GfxColorOp::Modulate, {0, 128, 128, 255}, Color(255, 128, 0), {128, 64, 0}},
        {"add", GfxColorOp::Add, {100, 100, 100, 255}, Color(50, 100, 200), {150, 200, 255}},
        {"vertex colour", GfxColorOp::VertexColorAlpha, {0, 255, 0, 255}, Color(255, 0, 0), {255, 0, 0}},
    };
    g_renderDevice.SetAlphaBlend(false);
    int x = 0;
    for (const Case& c : cases) {
        Bind(1, 1, c.texel, GfxFilter::Point, GfxAddress::Wrap, c.op);
        g_renderDevice.SetColor(c.vertex);
        g_renderDevice.DrawRect(x, 0, 10, 10);
        SCOPED_TRACE(c.name);
        ExpectPixel(x + 5, 5, c.expected, 1);
        x += 20;
    }
}

TEST_F(GLPixelTest, VertexColourKeepsTheTexturesAlpha)
{
    // A glow: the colour comes from the vertices, the shape from the alpha.
    Bind(2, 1, {255, 255, 255, 0, 255, 255, 255, 255}, GfxFilter::Point, GfxAddress::Wrap,
         GfxColorOp::VertexColorAlpha);
    g_renderDevice.SetColor(Color(0, 0, 255));
    g_renderDevice.DrawTexturedRect(Rect(0, 0, 20, 10), 0.0f, 1.0f, 0.0f, 1.0f);
    ExpectPixel(5, 5, kBackground);
    ExpectPixel(15, 5, Pixel{0, 0, 255});
}

TEST_F(GLPixelTest, UpdatedAndReleasedTextures)
{
    Platform::GfxDevice* gfx = g_renderDevice.GetGfx();
    const GfxTexture texture = Bind(1, 1, {0, 0, 255, 255});
    const std::vector<uint8_t> blue = {255, 0, 0, 255};
    ASSERT_TRUE(gfx->UpdateTexture(texture, 1, 1, true, blue.data()));
    g_renderDevice.DrawRect(0, 0, 10, 10);
    ExpectPixel(5, 5, Pixel{0, 0, 255});
    // Drawing with a released texture draws in the vertex colour alone.
    gfx->ReleaseTexture(texture);
    m_textures.clear();
    g_renderDevice.SetColor(Color(0, 255, 0));
    g_renderDevice.EnableTexture(true);
    g_renderDevice.DrawRect(20, 0, 10, 10);
    ExpectPixel(25, 5, Pixel{0, 255, 0});
}

TEST_F(GLPixelTest, EnableTextureSwitchesBetweenTextureAndPlainColour)
{
    Bind(1, 1, {255, 0, 0, 255});
    g_renderDevice.SetColor(Color(255, 255, 0));
    g_renderDevice.EnableTexture(false);
    g_renderDevice.DrawRect(0, 0, 10, 10);
    g_renderDevice.EnableTexture(true);
    g_renderDevice.DrawRect(20, 0, 10, 10);
    ExpectPixel(5, 5, Pixel{255, 255, 0});
    // Blue texture times yellow: black.
    ExpectPixel(25, 5, Pixel{0, 0, 0});
}

TEST_F(GLPixelTest, PerspectiveClipsOutsideNearAndFar)
{
    struct Case {
        float z;
        bool visible;
    };
    const Case cases[] = {{-5.0f, true}, {-0.8f, false}, {-1.1f, true}, {-20.0f, false}, {-9.9f, true}};
    for (const Case& c : cases) {
        g_renderDevice.BeginFrame();
        g_renderDevice.SetMatrixMode(RenderDevice::Projection);
        g_renderDevice.PushMatrix();
        g_renderDevice.SetPerspective(-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 10.0f);
        g_renderDevice.SetMatrixMode(RenderDevice::World);
        g_renderDevice.PushMatrix();
        g_renderDevice.LoadIdentity();
        g_renderDevice.SetColor(Color(255, 0, 0));
        const glm::vec3 corners[4] = {{-1, -1, c.z}, {1, -1, c.z}, {-1, 1, c.z}, {1, 1, c.z}};
        g_renderDevice.DrawQuad3D(corners, 0, 1, 0, 1);
        g_renderDevice.PopMatrix();
        g_renderDevice.SetMatrixMode(RenderDevice::Projection);
        g_renderDevice.PopMatrix();
        g_renderDevice.SetMatrixMode(RenderDevice::World);
        SCOPED_TRACE(c.z);
        ExpectPixel(400, 300, c.visible ? Pixel{255, 0, 0} : kBackground);
    }
}

// A frame's draws that test depth test it against the frame's own clear,
// whatever an earlier frame wrote into the depth buffer, also when they come
// after the frame's first draws have gone to the driver.
TEST_F(GLPixelTest, DepthIsTestedAgainstTheFramesOwnClear)
{
    Platform::GfxDevice* gfx = g_renderDevice.GetGfx();
    // z -60 lies at depth 0.2 of the ortho projection, z 0 at 0.5.
    const auto quad = [](float z, const Color& color) {
        const glm::vec3 corners[4] = { { 100, 100, z }, { 200, 100, z }, { 100, 200, z }, { 200, 200, z } };
        const Color colors[4] = { color, color, color, color };
        g_renderDevice.DrawQuad(corners, colors, 0.0f, 1.0f, 0.0f, 1.0f);
    };
    g_renderDevice.EnableTexture(false);
    for (const bool sentBefore : { false, true }) {
        SCOPED_TRACE(sentBefore ? "after draws sent" : "first draw");
        // A frame writes a near depth where the next one draws.
        gfx->SetDepthWrite(true);
        quad(-60.0f, Color(255, 0, 0));
        ExpectPixel(150, 150, Pixel { 255, 0, 0 });
        g_renderDevice.EndFrame();

        g_renderDevice.BeginFrame();
        if (sentBefore) {
            quad(50.0f, Color(0, 0, 255));
            ExpectPixel(150, 150, Pixel { 0, 0, 255 });
        }
        // Written with depth, so the test is made: farther than the last
        // frame's depth, nearer than the clear's.
        quad(0.0f, Color(0, 255, 0));
        gfx->SetDepthWrite(false);
        ExpectPixel(150, 150, Pixel { 0, 255, 0 });
        g_renderDevice.EndFrame();
        g_renderDevice.BeginFrame();
    }
    g_renderDevice.EnableTexture(true);
}

TEST_F(GLPixelTest, VertexBuffersDrawTheirQuads)
{
    VertexBuffer buffer;
    buffer.CreateQuads(3);
    buffer.SetQuad(0, 0, 0, 10, 10, 0xffff0000u);
    buffer.SetQuad(1, 20, 0, 10, 10, 0xff0000ffu);
    buffer.SetQuad(2, 40, 0, 10, 10, 0xff00ff00u);
    g_renderDevice.UploadVertices(buffer);
    g_renderDevice.DrawVertexBufferPart(buffer, 2);
    ExpectPixel(5, 5, Pixel{255, 0, 0});
    ExpectPixel(25, 5, Pixel{0, 0, 255});
    ExpectPixel(45, 5, kBackground);
    g_renderDevice.DrawVertexBuffer(buffer);
    ExpectPixel(45, 5, Pixel{0, 255, 0});
    ExpectPixel(15, 5, kBackground);
}

TEST_F(GLPixelTest, VertexBuffersReleaseTheirDeviceBufferWithTheLastCopy)
{
    Platform::GfxDevice* gfx = g_renderDevice.GetGfx();
    const int before = gfx->LiveVertexBufferCount();
    for (int i = 0; i < 100; ++i) {
        VertexBuffer buffer;
        buffer.CreateQuads(4);
        const VertexBuffer copy = buffer;
        buffer.CreateQuads(8); // a buffer of its own; the copy keeps the first
        ASSERT_EQ(gfx->LiveVertexBufferCount(), before + 2);
    }
    EXPECT_EQ(gfx->LiveVertexBufferCount(), before);

    // A copy draws from the shared buffer after the original is gone.
    auto original = std::make_unique<VertexBuffer>();
    original->CreateQuads(1);
    original->SetQuad(0, 0, 0, 10, 10, 0xffff0000u);
    g_renderDevice.UploadVertices(*original);
    VertexBuffer copy = *original;
    original.reset();
    EXPECT_EQ(gfx->LiveVertexBufferCount(), before + 1);
    g_renderDevice.DrawVertexBuffer(copy);
    ExpectPixel(5, 5, Pixel{255, 0, 0});
}

TEST_F(GLPixelTest, ABufferOfAReleasedDeviceLeavesTheNextDevicesBuffersAlone)
{
    auto old = std::make_unique<VertexBuffer>();
    old->CreateQuads(1);
    g_renderDevice.PopOrtho();
    g_renderDevice.Release();
    // A new OpenGL device, whose names start again: the old buffer's name
    // is likely one of the new device's.
    std::string error;
    m_window = Platform::OpenGfxWindow("pixel test", 800, 600, false, error);
    ASSERT_NE(m_window, nullptr) << error;
    ASSERT_TRUE(g_renderDevice.Create(Platform::CreateGLDevice(m_window), 1));
    g_renderDevice.BeginFrame();
    g_renderDevice.PushOrtho();
    Platform::GfxDevice* gfx = g_renderDevice.GetGfx();
    const int live = gfx->LiveVertexBufferCount();
    VertexBuffer fresh;
    fresh.CreateQuads(1);
    fresh.SetQuad(0, 0, 0, 10, 10, 0xff0000ffu);
    g_renderDevice.UploadVertices(fresh);
    // The old buffer's name may be the new one's: it must not be released.
    old.reset();
    EXPECT_EQ(gfx->LiveVertexBufferCount(), live + 1);
    g_renderDevice.DrawVertexBuffer(fresh);
    ExpectPixel(5, 5, Pixel{0, 0, 255});
}

TEST_F(GLPixelTest, AnotherThreadCanDrawAndHandTheDeviceBack)
{
    g_renderDevice.DetachFromThread();
    bool attached = false;
    std::thread worker([&attached] {
        attached = g_renderDevice.AttachToThread();
        if (attached) {
            g_renderDevice.SetColor(Color(0, 255, 0));
            g_renderDevice.DrawRect(0, 0, 800, 600);
            g_renderDevice.DetachFromThread();
        }
    });
    worker.join();
    ASSERT_TRUE(attached);
    ASSERT_TRUE(g_renderDevice.AttachToThread());
    ExpectPixel(400, 300, Pixel{0, 255, 0});
}

// Full screen on the offscreen driver's desktop.
// The fog is table fog: a picture at depth z in the frame's projection keeps
// (100 - z) / 200 of its colour and takes the rest from the fog's colour
// (1, 47, 141), as the menus' fishes are tinted by their depth, also where z
// is below 0 or above 1.
TEST_F(GLPixelTest, FogFollowsTheDepthOfThePicture)
{
    const struct {
        float z;
        float kept;
    } cases[] = { { -100.0f, 1.0f }, { -60.0f, 0.8f }, { -20.0f, 0.6f }, { 0.0f, 0.5f }, { 40.0f, 0.3f } };
    g_renderDevice.EnableTexture(false);
    g_renderDevice.SetFogEnable(true);
    int x = 20;
    for (const auto& c : cases) {
        const glm::vec3 corners[4] = { { x, 20, c.z }, { x + 20, 20, c.z }, { x, 40, c.z }, { x + 20, 40, c.z } };
        const Color white[4] = { Color(255, 255, 255), Color(255, 255, 255), Color(255, 255, 255),
            Color(255, 255, 255) };
        g_renderDevice.DrawQuad(corners, white, 0.0f, 1.0f, 0.0f, 1.0f);
        x += 40;
    }
    g_renderDevice.SetFogEnable(false);
    g_renderDevice.EnableTexture(true);
    x = 30;
    for (const auto& c : cases) {
        const auto mix = [&](int fog) { return static_cast<int>(std::lround(255.0f * c.kept + fog * (1.0f - c.kept))); };
        ExpectPixel(x, 30, Pixel { mix(1), mix(47), mix(141) }, 2);
        x += 40;
    }
}

class GLFullScreenPixelTest : public GLPixelTest {
protected:
    // A window of its own.
    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}
    void SetUp() override { Open(800, 600, true); }
};

TEST_F(GLFullScreenPixelTest, LogicalScreenIsScaledOntoTheDesktop)
{
    // The desktop is whatever the driver offers: the expected pixels follow
    // from its size. The logical screen is the centred 4:3 area whose height
    // is the desktop's.
    const int width = g_renderDevice.GetWidth();
    const int height = g_renderDevice.GetHeight();
    ASSERT_GE(height, 60);
    ASSERT_GE(width, height * 4 / 3 - 1) << "a full-screen desktop narrower than 4:3";
    const float areaWidth = static_cast<float>(height) / 600.0f * 800.0f;
    const int left = static_cast<int>((static_cast<float>(width) - areaWidth) * 0.5f);
    const int right = left + static_cast<int>(areaWidth); // one past the area
    const float sx = static_cast<float>(static_cast<int>(areaWidth)) / 800.0f;
    const float sy = static_cast<float>(height) / 600.0f;
    // A pixel is drawn when its centre lies inside the quad: the first pixel
    // past an edge at e is ceil(e - 0.5).
    const auto firstPast = [](float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); };

    g_renderDevice.SetLogicalViewport();
    g_renderDevice.SetColor(Color(255, 0, 0));
    g_renderDevice.DrawRect(0, 0, 10, 10);
    g_renderDevice.DrawRect(790, 590, 10, 10);
    g_renderDevice.PopOrtho();

    const Pixel red { 255, 0, 0 };
    const int lowRight = left + firstPast(10.0f * sx);
    const int lowTop = firstPast(10.0f * sy);
    ExpectPixel(left, 0, red);
    ExpectPixel(lowRight - 1, lowTop - 1, red);
    ExpectPixel(lowRight, 0, kBackground);
    ExpectPixel(left, lowTop, kBackground);
    const int highLeft = left + firstPast(790.0f * sx);
    ExpectPixel(right - 1, height - 1, red);
    ExpectPixel(highLeft, height - 1, red);
    ExpectPixel(highLeft - 1, height - 1, kBackground);
    ExpectPixel(right - 1, firstPast(590.0f * sy) - 1, kBackground);
    if (left > 0) {
        ExpectPixel(left - 1, 0, kBackground);
        ExpectPixel(right, height - 1, kBackground);
    }
}

TEST(GfxWindow, NoOpenGLGivesAReasonInsteadOfACrash)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            std::string error;
            Platform::GfxWindow* window = Platform::OpenGfxWindow("no gl", 800, 600, false, error);
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(window == nullptr ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "no OpenGL");
}

TEST(GLDeviceCreation, ADeviceWithoutAWindowIsRefused)
{
    RenderDevice device;
    EXPECT_FALSE(device.Create(Platform::CreateGLDevice(nullptr), 1));
    EXPECT_NE(device.GetLastError().find("no window"), std::string::npos) << device.GetLastError();
    EXPECT_FALSE(device.IsCreated());
}

} // namespace
