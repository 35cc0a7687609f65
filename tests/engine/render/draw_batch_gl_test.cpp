// Pictures drawn one after another are gathered into one draw call: the
// frame's pixels stay those of one call per picture, and the call count
// drops only where nothing changes between pictures.
#include "engine/render/render_device.h"

#include "engine/render/vertex_buffer.h"
#include "platform/gfx_device.h"
#include "tests/engine/render/gl_suite_device.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Platform::GfxAddress;
using Platform::GfxColorOp;
using Platform::GfxFilter;
using Platform::GfxTexture;

// An 8 x 8 picture of varied colours and alphas (a few fully transparent
// texels, which the alpha test keeps off the screen).
std::vector<uint8_t> Pattern(int seed)
{
    std::vector<uint8_t> bgra;
    for (int i = 0; i < 64; ++i) {
        bgra.push_back(static_cast<uint8_t>((i * 37 + seed * 11) & 0xff));
        bgra.push_back(static_cast<uint8_t>((i * 91 + seed * 53) & 0xff));
        bgra.push_back(static_cast<uint8_t>((i * 13 + seed * 29) & 0xff));
        bgra.push_back(static_cast<uint8_t>(i % 9 == 0 ? 0 : (i * 61 + seed * 7) & 0xff));
    }
    return bgra;
}

// A frame on a fresh device on an offscreen window, with or without
// batching: the scene is drawn, the whole back buffer read back, the frame
// shown. Gives the pixels and the frame's draw calls.
struct FrameResult {
    std::vector<uint8_t> pixels;
    int drawCalls = -1;
};

// The suite's windows and devices, one drawing one call per picture, one
// gathering the calls; each frame gets a render device of its own in front
// of one of them, as a new one.
pixeltest::SuiteGLDevice batchSuiteDevices[2];

class DrawBatchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        batchSuiteDevices[0].Open(800, 600, false);
        batchSuiteDevices[1].Open(800, 600, true);
    }
    static void TearDownTestSuite()
    {
        for (pixeltest::SuiteGLDevice& device : batchSuiteDevices) {
            device.Close();
        }
    }
};

FrameResult DrawFrame(bool batch, const std::function<void(const std::vector<GfxTexture>&)>& scene)
{
    FrameResult result;
    pixeltest::SuiteGLDevice& device = batchSuiteDevices[batch ? 1 : 0];
    if (device.CreateRenderDevice(1)) {
        Platform::GfxDevice* gfx = g_renderDevice.GetGfx();
        std::vector<GfxTexture> textures;
        for (int seed = 0; seed < 2; ++seed) {
            textures.push_back(gfx->CreateTexture(8, 8, true, Pattern(seed).data()));
        }
        g_renderDevice.BeginFrame();
        g_renderDevice.SetAlphaBlend(true);
        g_renderDevice.SetBlendMode(0);
        g_renderDevice.PushOrtho();
        scene(textures);
        g_renderDevice.PopOrtho();
        EXPECT_TRUE(gfx->ReadBackBuffer(0, 0, 800, 600, result.pixels));
        g_renderDevice.EndFrame();
        result.drawCalls = gfx->DrawCallsOfLastFrame();
        g_renderDevice.SetTexture(0);
        g_renderDevice.SetColor(Color());
        g_renderDevice.Release();
    } else {
        ADD_FAILURE() << device.LastError();
    }
    return result;
}

// Binds a texture of the scene with its sampling, as RenderDevice::Bind does.
void BindWith(const std::vector<GfxTexture>& textures, int which, GfxFilter filter, GfxColorOp op)
{
    g_renderDevice.SetTexture(textures[static_cast<size_t>(which)]);
    Platform::GfxDevice* gfx = g_renderDevice.GetGfx();
    gfx->SetTextureFilter(filter);
    gfx->SetTextureAddress(GfxAddress::Wrap);
    gfx->SetTextureColorOp(op);
}

// Pictures of two textures, colours, turns, corner colours, blend modes,
// sampling, matrices, a clip, a vertex buffer, a strip with depth and a
// read-back in the middle: every reason to end a batch, and long runs with
// none.
void MixedScene(const std::vector<GfxTexture>& textures)
{
    for (int i = 0; i < 120; ++i) {
        // Binding the same texture again before each picture, as widgets do.
        BindWith(textures, 0, GfxFilter::Linear, GfxColorOp::Modulate);
        g_renderDevice.SetColor(Color(255 - i, 128 + i, 40 + i, 90 + i));
        g_renderDevice.DrawTexturedRect(Rect((i * 53) % 700, (i * 31) % 500, 40 + i % 30, 30 + i % 20), 0.1f,
            0.9f, 0.05f, 1.0f);
    }
    BindWith(textures, 1, GfxFilter::Point, GfxColorOp::Modulate);
    for (int i = 0; i < 40; ++i) {
        g_renderDevice.SetColor(Color(200, 200, 255, 200));
        g_renderDevice.DrawTexturedRectRotated(Rect(20 + i * 18, 300, 30, 17), 0.0f, 1.0f, 0.0f, 1.0f, i % 4);
    }
    const glm::vec3 corners[4] = { { 100, 100, 0 }, { 300, 120, 0 }, { 90, 260, 0 }, { 310, 280, 0 } };
    const Color colors[4] = { Color(255, 0, 0, 255), Color(0, 255, 0, 128), Color(0, 0, 255, 60),
        Color(255, 255, 0, 200) };
    g_renderDevice.DrawQuad(corners, colors, 0.0f, 2.0f, 0.0f, 2.0f);

    g_renderDevice.SetBlendMode(2);
    for (int i = 0; i < 20; ++i) {
        g_renderDevice.SetColor(Color(120, 60, 30, 128));
        g_renderDevice.DrawRect(400 + i * 7, 100 + i * 5, 64, 64);
    }
    g_renderDevice.SetBlendMode(0);
    BindWith(textures, 0, GfxFilter::Point, GfxColorOp::Add);
    g_renderDevice.DrawRect(500, 400, 100, 80);
    BindWith(textures, 0, GfxFilter::Linear, GfxColorOp::VertexColorAlpha);
    g_renderDevice.SetColor(Color(10, 250, 90, 230));
    g_renderDevice.DrawRect(540, 420, 100, 80);

    // Moved by matrices between pictures.
    BindWith(textures, 1, GfxFilter::Linear, GfxColorOp::Modulate);
    g_renderDevice.SetColor(Color(255, 255, 255, 180));
    for (int i = 0; i < 10; ++i) {
        g_renderDevice.PushMatrix();
        g_renderDevice.Translate(30.0f * static_cast<float>(i), 450.0f, 0.0f);
        g_renderDevice.Rotate(0.0f, 0.0f, 1.0f, 9.0f * static_cast<float>(i));
        g_renderDevice.DrawRect(0, 0, 50, 50);
        g_renderDevice.PopMatrix();
        g_renderDevice.DrawRect(30 * i, 560, 25, 25);
    }

    // A read-back in the middle must see every picture drawn before it.
    std::vector<uint8_t> pixel;
    g_renderDevice.GetGfx()->ReadBackBuffer(0, 0, 1, 1, pixel);

    // Clipped, then the whole screen again.
    g_renderDevice.SetLogicalClipRect(150, 150, 200, 120);
    BindWith(textures, 0, GfxFilter::Linear, GfxColorOp::Modulate);
    for (int i = 0; i < 15; ++i) {
        g_renderDevice.SetColor(Color(255, 255, 255, 255));
        g_renderDevice.DrawRect(-20 + i * 15, -10 + i * 9, 60, 60);
    }
    g_renderDevice.RestoreViewport();
    g_renderDevice.DrawRect(340, 200, 60, 60);

    // A vertex buffer between pictures keeps its place in the order.
    VertexBuffer buffer;
    buffer.CreateQuads(3);
    for (int q = 0; q < 3; ++q) {
        buffer.SetQuad(q, 600.0f + 30.0f * static_cast<float>(q), 150.0f, 50.0f, 50.0f, 0x80ff4020u);
    }
    g_renderDevice.UploadVertices(buffer);
    g_renderDevice.DrawRect(590, 140, 40, 40);
    g_renderDevice.DrawVertexBuffer(buffer);
    g_renderDevice.DrawRect(610, 160, 40, 40);

    // A strip with the depth test, then pictures again.
    VertexBuffer strip;
    strip.Create(6);
    const float xs[6] = { 700, 740, 705, 750, 710, 760 };
    const float ys[6] = { 300, 300, 340, 345, 380, 390 };
    for (int v = 0; v < 6; ++v) {
        strip.GetVertices()[static_cast<size_t>(v)] = Vertex { xs[v], ys[v], 0.5f, 0xc0ffffffu,
            static_cast<float>(v % 2), static_cast<float>(v / 2) * 0.5f };
    }
    strip.SetPrimitiveCount(4);
    g_renderDevice.DrawStripWithDepth(strip);
    g_renderDevice.DrawRect(720, 320, 40, 40);
}

size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) {
            return i;
        }
    }
    return a.size() == b.size() ? std::string::npos : std::min(a.size(), b.size());
}

TEST_F(DrawBatchTest, AMixedSceneGivesTheSamePixelsAsOneCallPerPicture)
{
    const FrameResult single = DrawFrame(false, MixedScene);
    const FrameResult batched = DrawFrame(true, MixedScene);
    ASSERT_EQ(single.pixels.size(), 800u * 600u * 4u);
    const size_t at = FirstDifference(single.pixels, batched.pixels);
    EXPECT_EQ(at, std::string::npos) << "first different byte at pixel (" << (at / 4) % 800 << ", "
                                     << (at / 4) / 800 << ")";
    // Something was drawn at all.
    EXPECT_NE(FirstDifference(single.pixels, std::vector<uint8_t>(single.pixels.size(), single.pixels[0])),
        std::string::npos);
    EXPECT_LT(batched.drawCalls, single.drawCalls / 4) << single.drawCalls << " calls one by one";
}

TEST_F(DrawBatchTest, OnlyAChangeBetweenPicturesCostsAnotherCall)
{
    struct Case {
        const char* name;
        std::function<void(const std::vector<GfxTexture>&)> scene;
        int batchedCalls;
        int singleCalls;
    };
    const auto pictures = [](int count) {
        for (int i = 0; i < count; ++i) {
            g_renderDevice.SetColor(Color(255, 255, 255, 100 + i));
            g_renderDevice.DrawRect(i * 3, i * 2, 64, 64);
        }
    };
    const Case cases[] = {
        { "one texture, colours change", [&](const std::vector<GfxTexture>& t) {
             BindWith(t, 0, GfxFilter::Linear, GfxColorOp::Modulate);
             pictures(100);
         },
            1, 100 },
        { "the same texture bound before each picture", [&](const std::vector<GfxTexture>& t) {
             for (int i = 0; i < 50; ++i) {
                 BindWith(t, 0, GfxFilter::Linear, GfxColorOp::Modulate);
                 pictures(1);
             }
         },
            1, 50 },
        { "another texture halfway", [&](const std::vector<GfxTexture>& t) {
             BindWith(t, 0, GfxFilter::Linear, GfxColorOp::Modulate);
             pictures(30);
             BindWith(t, 1, GfxFilter::Linear, GfxColorOp::Modulate);
             pictures(30);
         },
            2, 60 },
        { "additive blending halfway", [&](const std::vector<GfxTexture>& t) {
             BindWith(t, 0, GfxFilter::Linear, GfxColorOp::Modulate);
             pictures(10);
             g_renderDevice.SetBlendMode(2);
             pictures(10);
         },
            2, 20 },
        { "a matrix around each picture", [&](const std::vector<GfxTexture>& t) {
             BindWith(t, 0, GfxFilter::Linear, GfxColorOp::Modulate);
             for (int i = 0; i < 10; ++i) {
                 g_renderDevice.PushMatrix();
                 g_renderDevice.Translate(static_cast<float>(i), 0.0f, 0.0f);
                 pictures(1);
                 g_renderDevice.PopMatrix();
             }
         },
            10, 10 },
        { "a read-back halfway", [&](const std::vector<GfxTexture>& t) {
             BindWith(t, 0, GfxFilter::Linear, GfxColorOp::Modulate);
             pictures(10);
             std::vector<uint8_t> pixel;
             g_renderDevice.GetGfx()->ReadBackBuffer(0, 0, 1, 1, pixel);
             pictures(10);
         },
            2, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DrawFrame(true, c.scene).drawCalls, c.batchedCalls);
        EXPECT_EQ(DrawFrame(false, c.scene).drawCalls, c.singleCalls);
    }
}

} // namespace
