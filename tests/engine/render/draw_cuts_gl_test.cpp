// What the device leaves out of a picture (its blending where it is opaque,
// its transparent margins) changes no pixel: each scene is drawn on a fresh
// device with the cuts and without them, over the same backdrop, and the
// whole back buffers are compared byte for byte.
#include "engine/render/render_device.h"

#include "tests/engine/render/gl_suite_device.h"

#include "engine/render/vertex_buffer.h"
#include "platform/gfx_device.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Named, as its names would meet those of the other files of the unit.
namespace DrawCutsScenes {

using Platform::GfxAddress;
using Platform::GfxColorOp;
using Platform::GfxFilter;
using Platform::GfxTexture;

enum Picture { Padded, Holed, Opaque, Faint, Islands, Framed, PictureCount };

// A picture of w x h texels in the corner of a texture of side x side,
// padded with transparent texels as pictures are loaded; each texel's alpha
// by a function of its place in the picture, its colours varied.
std::vector<uint8_t> PictureTexels(int side, int w, int h, const std::function<uint8_t(int, int)>& alpha)
{
    std::vector<uint8_t> bgra(static_cast<size_t>(side) * side * 4, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* texel = &bgra[(static_cast<size_t>(y) * side + x) * 4];
            texel[0] = static_cast<uint8_t>(x * 7 + y * 3);
            texel[1] = static_cast<uint8_t>(x * 2 + y * 11);
            texel[2] = static_cast<uint8_t>((x ^ y) * 5);
            texel[3] = alpha(x, y);
        }
    }
    return bgra;
}

// The side of each picture's texture.
const int kSides[PictureCount] = { 512, 256, 64, 128, 256, 256 };

// The texels of the pictures, made once: every frame of the suite starts
// with new textures of them.
const std::vector<uint8_t>& Texels(Picture which)
{
    static const std::vector<std::vector<uint8_t>> texels = [] {
        std::vector<std::vector<uint8_t>> made(PictureCount);
        made[Padded] = PictureTexels(512, 400, 300, [](int, int) { return uint8_t { 255 }; });
        // Round corners and a see-through hole in the middle.
        made[Holed] = PictureTexels(256, 200, 150, [](int x, int y) {
            const bool corner = (x < 6 || x >= 194) && (y < 6 || y >= 144);
            const bool hole = x >= 90 && x < 110 && y >= 60 && y < 90;
            return static_cast<uint8_t>(corner ? 0 : hole ? 100 : 255);
        });
        made[Opaque] = PictureTexels(64, 64, 64, [](int, int) { return uint8_t { 255 }; });
        made[Faint] = PictureTexels(128, 100, 100, [](int x, int) { return static_cast<uint8_t>(60 + x); });
        // Round islands with soft shores in a clear sea, large enough for
        // the device to draw them by the cells of their texture.
        made[Islands] = PictureTexels(256, 240, 220, [](int x, int y) {
            const int centres[3][3] = { { 60, 60, 45 }, { 170, 80, 30 }, { 110, 170, 40 } };
            int alpha = 0;
            for (const auto& c : centres) {
                const double d = std::hypot(x - c[0], y - c[1]);
                alpha = std::max(alpha, d < c[2] ? 255 : d < c[2] + 12 ? static_cast<int>(255 - (d - c[2]) * 20) : 0);
            }
            return static_cast<uint8_t>(alpha);
        });
        // A frame round a window onto the scene: a panel down its right
        // side, the largest of its opaque parts, and a bar along its top
        // and along its bottom.
        made[Framed] = PictureTexels(256, 256, 256, [](int x, int y) {
            return static_cast<uint8_t>(x >= 192 || y < 40 || y >= 216 ? 255 : 0);
        });
        return made;
    }();
    return texels[which];
}

std::vector<GfxTexture> MakePictures(Platform::GfxDevice& gfx)
{
    std::vector<GfxTexture> textures(PictureCount);
    for (int which = 0; which < PictureCount; ++which) {
        const Picture picture = static_cast<Picture>(which);
        textures[picture] = gfx.CreateTexture(kSides[picture], kSides[picture], true, Texels(picture).data());
    }
    return textures;
}

// The window and device the suite draws on; each frame or run of frames
// gets a render device of its own, as new.
pixeltest::SuiteGLDevice suiteDevice;

class DrawCutsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { suiteDevice.Open(800, 600, true); }
    static void TearDownTestSuite() { suiteDevice.Close(); }
};

void Bind(const std::vector<GfxTexture>& textures, Picture which, GfxFilter filter = GfxFilter::Linear,
    GfxAddress address = GfxAddress::Wrap, GfxColorOp op = GfxColorOp::Modulate)
{
    g_renderDevice.SetTexture(textures[which]);
    Platform::GfxDevice* gfx = g_renderDevice.GetGfx();
    gfx->SetTextureFilter(filter);
    gfx->SetTextureAddress(address);
    gfx->SetTextureColorOp(op);
}

// Translucent stripes and a shaded quad under everything, so that blending
// that should have happened, or pixels that should not have changed, show.
void Backdrop()
{
    g_renderDevice.SetTexture(0);
    for (int i = 0; i < 12; ++i) {
        g_renderDevice.SetColor(Color(static_cast<uint8_t>(i * 20), static_cast<uint8_t>(250 - i * 17),
            static_cast<uint8_t>(90 + i * 13), static_cast<uint8_t>(70 + i * 15)));
        g_renderDevice.DrawRect(i * 67, 0, 50, 600);
    }
    const glm::vec3 corners[4] = { { 0, 0, 0 }, { 800, 0, 0 }, { 0, 600, 0 }, { 800, 600, 0 } };
    const Color colors[4] = { Color(255, 0, 0, 90), Color(0, 255, 0, 120), Color(0, 0, 255, 60),
        Color(255, 255, 0, 150) };
    g_renderDevice.DrawQuad(corners, colors, 0.0f, 1.0f, 0.0f, 1.0f);
    g_renderDevice.SetColor(Color::White());
}

struct FrameResult {
    std::vector<uint8_t> pixels;
    int drawCalls = -1;
    Platform::GfxFrameCuts cuts;
};

using Scene = std::function<void(const std::vector<GfxTexture>&)>;

// Draws the scenes as frames one after another on a fresh device, and
// reads the last one into result (whose pixel buffer serves again: a new
// one for every read cost as much as the read).
void DrawFramesInto(bool cuts, const std::vector<Scene>& scenes, FrameResult& result)
{
    result.pixels.clear();
    result.drawCalls = -1;
    result.cuts = Platform::GfxFrameCuts();
    if (suiteDevice.CreateRenderDevice(1)) {
        Platform::GfxDevice* gfx = g_renderDevice.GetGfx();
        gfx->SetDrawingCuts(cuts);
        const std::vector<GfxTexture> textures = MakePictures(*gfx);
        for (size_t frame = 0; frame < scenes.size(); ++frame) {
            g_renderDevice.BeginFrame();
            g_renderDevice.SetAlphaBlend(true);
            g_renderDevice.SetBlendMode(0);
            g_renderDevice.PushOrtho();
            Backdrop();
            scenes[frame](textures);
            g_renderDevice.PopOrtho();
            if (frame + 1 == scenes.size()) {
                EXPECT_TRUE(gfx->ReadBackBuffer(0, 0, 800, 600, result.pixels));
            }
            g_renderDevice.EndFrame();
        }
        result.drawCalls = gfx->DrawCallsOfLastFrame();
        result.cuts = gfx->CutsOfLastFrame();
        g_renderDevice.SetTexture(0);
        g_renderDevice.SetColor(Color());
        g_renderDevice.Release();
    } else {
        ADD_FAILURE() << suiteDevice.LastError();
    }
}

FrameResult DrawFrames(bool cuts, const std::vector<Scene>& scenes)
{
    FrameResult result;
    DrawFramesInto(cuts, scenes, result);
    return result;
}

FrameResult DrawFrame(bool cuts, const Scene& scene)
{
    return DrawFrames(cuts, { scene });
}

// The whole texture, as a picture of the render device is drawn.
void WholeTexture(int x, int y, int side)
{
    g_renderDevice.DrawRect(x, y, side, side);
}

// Moved and scaled by the world matrix around the drawing.
void Placed(float x, float y, float sx, float sy, const std::function<void()>& draw)
{
    g_renderDevice.PushMatrix();
    g_renderDevice.Translate(x, y, 0.0f);
    g_renderDevice.Scale(sx, sy, 1.0f);
    draw();
    g_renderDevice.PopMatrix();
}

std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size()) {
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    }
    if (a == b) {
        return std::string();
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            const size_t pixel = i / 4;
            return "pixel (" + std::to_string(pixel % 800) + ", " + std::to_string(pixel / 800) + ") byte "
                + std::to_string(i % 4) + ": " + std::to_string(a[i]) + " and " + std::to_string(b[i]);
        }
    }
    return std::string();
}

TEST_F(DrawCutsTest, PicturesDrawnWithTheCutsGiveTheSamePixels)
{
    struct Case {
        const char* name;
        Scene scene;
        // Whether the device leaves something out of the pictures.
        bool cut;
    };
    const Case cases[] = {
        { "a padded opaque picture", [](const auto& t) {
             Bind(t, Padded);
             WholeTexture(0, 0, 512);
         },
            true },
        { "clamped and point-sampled", [](const auto& t) {
             Bind(t, Padded, GfxFilter::Point, GfxAddress::Clamp);
             WholeTexture(150, 60, 512);
         },
            true },
        { "scaled, at a fractional place", [](const auto& t) {
             Bind(t, Padded);
             Placed(33.3f, 21.7f, 1.37f, 1.21f, [] { WholeTexture(0, 0, 512); });
         },
            true },
        { "mirrored", [](const auto& t) {
             Bind(t, Padded, GfxFilter::Point);
             Placed(700.0f, 50.0f, -1.0f, 1.0f, [] { WholeTexture(0, 0, 512); });
         },
            true },
        { "in a clip rectangle", [](const auto& t) {
             Bind(t, Padded);
             g_renderDevice.SetLogicalClipRect(100, 80, 300, 250);
             WholeTexture(-40, -30, 512);
             g_renderDevice.RestoreViewport();
         },
            true },
        { "translucent", [](const auto& t) {
             Bind(t, Padded);
             g_renderDevice.SetColor(Color(255, 200, 255, 180));
             WholeTexture(100, 20, 512);
         },
            true },
        { "added to the screen", [](const auto& t) {
             Bind(t, Padded);
             g_renderDevice.SetBlendMode(2);
             WholeTexture(120, 40, 512);
             g_renderDevice.SetBlendMode(0);
         },
            true },
        { "without the alpha test", [](const auto& t) {
             Bind(t, Padded);
             g_renderDevice.GetGfx()->SetAlphaTest(false, 1);
             WholeTexture(10, 70, 512);
             g_renderDevice.GetGfx()->SetAlphaTest(true, 1);
         },
            true },
        { "without blending", [](const auto& t) {
             Bind(t, Padded);
             g_renderDevice.SetAlphaBlend(false);
             WholeTexture(200, 30, 512);
             g_renderDevice.SetAlphaBlend(true);
         },
            true },
        { "without blending or the alpha test", [](const auto& t) {
             Bind(t, Padded);
             g_renderDevice.SetAlphaBlend(false);
             g_renderDevice.GetGfx()->SetAlphaTest(false, 1);
             WholeTexture(200, 30, 512);
             g_renderDevice.GetGfx()->SetAlphaTest(true, 1);
             g_renderDevice.SetAlphaBlend(true);
         },
            false },
        { "with round corners and a hole", [](const auto& t) {
             Bind(t, Holed);
             Placed(90.0f, 100.0f, 2.5f, 2.5f, [] { WholeTexture(0, 0, 256); });
         },
            true },
        { "faint", [](const auto& t) {
             // Clamped: wrapped, the filter takes the first column and row
             // again past the last ones, and nothing is transparent.
             Bind(t, Faint, GfxFilter::Linear, GfxAddress::Clamp);
             Placed(300.0f, 200.0f, 3.0f, 3.0f, [] { WholeTexture(0, 0, 128); });
         },
            true },
        { "colours added to the texture, and the vertex colour alone", [](const auto& t) {
             Bind(t, Padded, GfxFilter::Linear, GfxAddress::Wrap, GfxColorOp::Add);
             g_renderDevice.SetColor(Color(40, 0, 90, 255));
             WholeTexture(0, 0, 512);
             Bind(t, Padded, GfxFilter::Linear, GfxAddress::Wrap, GfxColorOp::VertexColorAlpha);
             g_renderDevice.SetColor(Color(200, 30, 90, 255));
             WholeTexture(300, 100, 512);
         },
            true },
        { "corner colours", [](const auto& t) {
             Bind(t, Padded);
             const glm::vec3 corners[4] = { { 50, 40, 0 }, { 562, 40, 0 }, { 50, 552, 0 }, { 562, 552, 0 } };
             const Color colors[4] = { Color(255, 0, 0, 255), Color(0, 255, 0, 255), Color(0, 0, 255, 255),
                 Color(255, 255, 255, 255) };
             g_renderDevice.DrawQuad(corners, colors, 0.0f, 0.999f, 0.0f, 0.999f);
         },
            true },
        { "fogged", [](const auto& t) {
             g_renderDevice.GetGfx()->SetLinearFog(-1.0f, 1.0f, 0xff3060a0u);
             g_renderDevice.SetFogEnable(true);
             Bind(t, Padded);
             WholeTexture(80, 60, 512);
             g_renderDevice.SetFogEnable(false);
         },
            true },
        { "a scrolling texture", [](const auto& t) {
             Bind(t, Padded);
             g_renderDevice.SetMatrixMode(RenderDevice::Texture);
             g_renderDevice.Translate(0.31f, -0.27f, 0.0f);
             g_renderDevice.ScaleUniform(1.6f);
             WholeTexture(0, 0, 600);
             g_renderDevice.LoadIdentity();
             g_renderDevice.SetMatrixMode(RenderDevice::World);
         },
            true },
        { "opaque pictures and rectangles among translucent ones", [](const auto& t) {
             for (int i = 0; i < 30; ++i) {
                 Bind(t, i % 3 == 0 ? Faint : Opaque);
                 g_renderDevice.SetColor(Color(255, 255, 255, i % 5 == 0 ? 140 : 255));
                 WholeTexture((i * 53) % 700, (i * 37) % 500, 64);
                 g_renderDevice.SetTexture(0);
                 g_renderDevice.SetColor(Color(static_cast<uint8_t>(i * 8), 90, 200, i % 2 == 0 ? 255 : 100));
                 g_renderDevice.DrawRect((i * 71) % 700, (i * 29) % 500, 70, 40);
             }
             g_renderDevice.SetColor(Color::White());
         },
            true },
        { "a vertex buffer of opaque quads over an opaque texture", [](const auto& t) {
             Bind(t, Opaque);
             VertexBuffer buffer;
             buffer.CreateQuads(4);
             for (int q = 0; q < 4; ++q) {
                 buffer.SetQuad(q, 100.0f + 90.0f * static_cast<float>(q), 300.0f, 80.0f, 80.0f,
                     q == 2 ? 0x80ffffffu : 0xffc0a080u);
             }
             g_renderDevice.UploadVertices(buffer);
             g_renderDevice.DrawVertexBuffer(buffer);
             g_renderDevice.DrawVertexBufferPart(buffer, 2);
         },
            false },
        { "an opaque rectangle over the whole screen, then pictures", [](const auto& t) {
             Bind(t, Padded);
             WholeTexture(30, 20, 512);
             g_renderDevice.SetTexture(0);
             g_renderDevice.SetColor(Color(20, 90, 160, 255));
             g_renderDevice.DrawRect(0, 0, 800, 600);
             Bind(t, Faint, GfxFilter::Linear, GfxAddress::Clamp);
             g_renderDevice.SetColor(Color(255, 255, 255, 200));
             Placed(100.0f, 80.0f, 2.0f, 2.0f, [] { WholeTexture(0, 0, 128); });
         },
            true },
        { "opaque pictures over parts of earlier ones", [](const auto& t) {
             Bind(t, Holed);
             Placed(10.0f, 10.0f, 3.0f, 2.0f, [] { WholeTexture(0, 0, 256); });
             Bind(t, Opaque);
             Placed(100.5f, 120.0f, 4.0f, 3.0f, [] { WholeTexture(0, 0, 64); });
             Bind(t, Opaque, GfxFilter::Point);
             Placed(500.0f, 40.0f, -3.0f, 5.0f, [] { WholeTexture(0, 0, 64); });
         },
            true },
        { "a padded opaque picture over earlier pictures", [](const auto& t) {
             Bind(t, Faint, GfxFilter::Point, GfxAddress::Clamp);
             Placed(40.0f, 30.0f, 2.0f, 2.0f, [] { WholeTexture(0, 0, 128); });
             Bind(t, Padded);
             WholeTexture(0, 0, 512);
         },
            true },
        { "a clear after some pictures", [](const auto& t) {
             Bind(t, Padded);
             WholeTexture(60, 50, 512);
             g_renderDevice.BeginFrame();
             Bind(t, Holed);
             WholeTexture(100, 100, 256);
         },
            true },
        { "opaque rectangles in a clip rectangle", [](const auto& t) {
             Bind(t, Holed);
             WholeTexture(150, 150, 256);
             g_renderDevice.SetLogicalClipRect(120, 100, 400, 300);
             g_renderDevice.SetTexture(0);
             g_renderDevice.SetColor(Color(200, 30, 60, 255));
             g_renderDevice.DrawRect(-100, -100, 700, 500);
             g_renderDevice.RestoreViewport();
         },
            true },
        { "a texel to a pixel, filtered", [](const auto& t) {
             Bind(t, Faint, GfxFilter::Linear, GfxAddress::Clamp);
             g_renderDevice.DrawTexturedRect(Rect(301, 203, 100, 100), 0.0f, 100.0f / 128, 0.0f, 100.0f / 128);
             Bind(t, Opaque);
             g_renderDevice.DrawTexturedRect(Rect(37, 411, 64, 64), 0.0f, 1.0f, 0.0f, 1.0f);
         },
            true },
        { "a texel to a pixel, mirrored and filtered", [](const auto& t) {
             Bind(t, Holed);
             Placed(700.0f, 20.0f, -1.0f, 1.0f, [] {
                 g_renderDevice.DrawTexturedRect(Rect(0, 0, 256, 256), 0.0f, 1.0f, 0.0f, 1.0f);
             });
         },
            true },
        { "a texel to a pixel but half a pixel off, filtered", [](const auto& t) {
             Bind(t, Faint, GfxFilter::Linear, GfxAddress::Clamp);
             Placed(300.5f, 200.0f, 1.0f, 1.0f, [] {
                 g_renderDevice.DrawTexturedRect(Rect(0, 0, 100, 100), 0.0f, 100.0f / 128, 0.0f, 100.0f / 128);
             });
         },
            false },
        { "islands by their cells, a texel to a pixel and at a fraction", [](const auto& t) {
             Bind(t, Islands, GfxFilter::Linear, GfxAddress::Clamp);
             WholeTexture(0, 0, 256);
             Bind(t, Islands);
             Placed(400.25f, 13.5f, 1.0f, 1.0f, [] { WholeTexture(0, 0, 256); });
         },
            true },
        { "islands by their cells over a picture they cover in part, scaled and mirrored", [](const auto& t) {
             Bind(t, Padded);
             WholeTexture(0, 0, 512);
             Bind(t, Islands, GfxFilter::Linear, GfxAddress::Clamp);
             Placed(20.0f, 10.0f, 2.7f, 2.3f, [] { WholeTexture(0, 0, 256); });
             Bind(t, Islands, GfxFilter::Point);
             Placed(790.0f, 300.0f, -1.5f, 1.1f, [] { WholeTexture(0, 0, 256); });
         },
            true },
        { "islands by their cells, shrunk and scrolling", [](const auto& t) {
             Bind(t, Islands);
             Placed(500.0f, 320.0f, 0.7f, 0.6f, [] { WholeTexture(0, 0, 256); });
             g_renderDevice.SetMatrixMode(RenderDevice::Texture);
             g_renderDevice.Translate(0.37f, -0.21f, 0.0f);
             g_renderDevice.ScaleUniform(1.3f);
             WholeTexture(0, 250, 350);
             g_renderDevice.LoadIdentity();
             g_renderDevice.SetMatrixMode(RenderDevice::World);
         },
            true },
        { "an opaque picture added to the screen covers nothing", [](const auto& t) {
             Bind(t, Opaque);
             g_renderDevice.SetBlendMode(2);
             Placed(0.0f, 0.0f, 10.0f, 8.0f, [] { WholeTexture(0, 0, 64); });
             g_renderDevice.SetBlendMode(0);
         },
            false },
    };
    FrameResult plain;
    FrameResult cut;
    for (const Case& c : cases) {
        DrawFramesInto(false, { c.scene }, plain);
        DrawFramesInto(true, { c.scene }, cut);
        ASSERT_EQ(plain.pixels.size(), 800u * 600u * 4u) << c.name;
        EXPECT_EQ(FirstDifference(plain.pixels, cut.pixels), "") << c.name;
        EXPECT_EQ(cut.cuts.leftOut + cut.cuts.unblended + cut.cuts.pointSampled > 0, c.cut) << c.name;
        EXPECT_EQ(plain.cuts.leftOut + plain.cuts.unblended + plain.cuts.pointSampled, 0) << c.name;
    }
}

// The cuts leave out margins that take only transparent texels: on the
// screen they were never seen, whatever lay under them.
TEST_F(DrawCutsTest, PicturesOfNothingButMarginDrawNothing)
{
    const Scene margin = [](const auto& t) {
        Bind(t, Padded, GfxFilter::Point, GfxAddress::Clamp);
        // Only the part of the texture right of the picture: transparent.
        g_renderDevice.DrawTexturedRect(Rect(0, 0, 400, 400), 0.8f, 0.99f, 0.0f, 0.99f);
    };
    const FrameResult plain = DrawFrame(false, margin);
    const FrameResult cut = DrawFrame(true, margin);
    EXPECT_EQ(FirstDifference(plain.pixels, cut.pixels), "");
    EXPECT_EQ(cut.drawCalls, plain.drawCalls - 1);
}

// What an opaque picture or a clear covers is left out of the draws before
// it: those wholly covered cost no call, those covered in part are drawn in
// the parts they still show.
TEST_F(DrawCutsTest, WhatAnOpaquePictureCoversCostsNoCall)
{
    struct Case {
        const char* name;
        Scene scene;
        int callsWithCuts;
    };
    const auto cover = [] {
        g_renderDevice.SetTexture(0);
        g_renderDevice.SetColor(Color(20, 90, 160, 255));
        g_renderDevice.DrawRect(0, 0, 800, 600);
        g_renderDevice.SetColor(Color::White());
    };
    const Case cases[] = {
        // The backdrop and the picture are covered: the rectangle alone.
        { "the whole screen", [&](const auto& t) {
             Bind(t, Holed);
             WholeTexture(10, 10, 256);
             cover();
         },
            1 },
        // The backdrop is drawn in the half beside the rectangle.
        { "its left half", [&](const auto& t) {
             g_renderDevice.SetLogicalClipRect(0, 0, 400, 600);
             cover();
             g_renderDevice.RestoreViewport();
             (void)t;
         },
            2 },
        { "a clear", [&](const auto& t) {
             Bind(t, Holed);
             WholeTexture(10, 10, 256);
             g_renderDevice.BeginFrame();
         },
            0 },
    };
    for (const Case& c : cases) {
        const FrameResult plain = DrawFrame(false, c.scene);
        const FrameResult cut = DrawFrame(true, c.scene);
        EXPECT_EQ(FirstDifference(plain.pixels, cut.pixels), "") << c.name;
        EXPECT_EQ(cut.drawCalls, c.callsWithCuts) << c.name << ", " << plain.drawCalls << " calls without the cuts";
        EXPECT_GT(cut.cuts.leftOut, 0) << c.name;
    }
}

// Each opaque part of a texture covers what lies under it, not only its
// largest: a picture wholly under the frame's panel or either of its bars
// costs no call.
TEST_F(DrawCutsTest, EachOpaquePartOfAPictureCoversWhatLiesUnderIt)
{
    const auto frame = [](const auto& t) {
        Bind(t, Framed);
        Placed(0.0f, 0.0f, 800.0f / 256, 600.0f / 256, [] { WholeTexture(0, 0, 256); });
    };
    struct Case {
        const char* name;
        float x;
        float y;
    };
    // The bars are 94 pixels high, the panel 200 wide.
    const Case cases[] = { { "under the panel", 630, 250 }, { "under the top bar", 100, 12 },
        { "under the bottom bar", 300, 522 } };
    const FrameResult alone = DrawFrame(true, frame);
    for (const Case& c : cases) {
        const Scene scene = [&](const auto& t) {
            Bind(t, Faint);
            Placed(c.x, c.y, 1.0f, 0.5f, [] { WholeTexture(0, 0, 128); });
            frame(t);
        };
        const FrameResult plain = DrawFrame(false, scene);
        const FrameResult cut = DrawFrame(true, scene);
        EXPECT_EQ(FirstDifference(plain.pixels, cut.pixels), "") << c.name;
        EXPECT_EQ(cut.drawCalls, alone.drawCalls) << c.name << ", " << plain.drawCalls << " calls without the cuts";
    }
}

// A roll of paper as a scroll draws it: bands one above the other, each a
// quad with level edges whose sides bulge out towards the roll's middle,
// showing the opaque picture of Padded across (400 texels) and the rows
// from `row` up.
void Roll(const std::vector<GfxTexture>& t, float row, uint8_t alpha)
{
    Bind(t, Padded);
    constexpr int kBands = 20;
    constexpr float kPi = 3.14159265f;
    const float width = 400.0f;
    const float side = static_cast<float>(kSides[Padded]);
    const Color color(255, 255, 255, alpha);
    const Color colors[4] = { color, color, color, color };
    float lowLeft = 0.0f;
    float lowRight = width;
    float lowY = 0.0f;
    for (int i = 0; i < kBands; ++i) {
        const float a = static_cast<float>(i + 1) * kPi / kBands;
        const float y = (1.0f - std::cos(a)) * 4.0f + static_cast<float>(i + 1) * 6.0f;
        const float left = -8.0f * std::sin(a);
        const float right = width + 8.0f * std::sin(a);
        const glm::vec3 corners[4] = { { lowLeft, lowY, 0.0f }, { lowRight, lowY, 0.0f }, { left, y, 0.0f },
            { right, y, 0.0f } };
        g_renderDevice.DrawQuad(corners, colors, 0.0f, width / side, (row + static_cast<float>(i) * 6.0f) / side,
            (row + static_cast<float>(i + 1) * 6.0f) / side);
        lowLeft = left;
        lowRight = right;
        lowY = y;
    }
}

// The bands of a roll of opaque paper cover what lies under them together:
// a picture wholly under the roll costs no call, though no band alone is
// large enough to be worth a cover. Where the roll shows see-through texels
// or is drawn translucent, what lies under it is drawn.
TEST_F(DrawCutsTest, TheBandsOfAnOpaqueRollCoverWhatLiesUnderThem)
{
    struct Case {
        const char* name;
        float x;
        float y;
        float row;
        uint8_t alpha;
        bool covers;
    };
    const Case cases[] = {
        { "on whole pixels", 150.0f, 200.0f, 10.0f, 255, true },
        { "at parts of a pixel", 150.3f, 200.6f, 37.25f, 255, true },
        // The picture's last rows and the transparent ones past them.
        { "its rows running into the margin", 150.0f, 200.0f, 250.0f, 255, false },
        { "translucent", 150.0f, 200.0f, 10.0f, 254, false },
    };
    for (const Case& c : cases) {
        const auto roll = [&c](const std::vector<GfxTexture>& t) {
            Placed(c.x, c.y, 1.0f, 1.0f, [&] { Roll(t, c.row, c.alpha); });
        };
        const Scene scene = [&](const std::vector<GfxTexture>& t) {
            Bind(t, Faint);
            Placed(c.x + 40.0f, c.y + 30.0f, 1.0f, 0.5f, [] { WholeTexture(0, 0, 128); });
            roll(t);
        };
        const FrameResult alone = DrawFrame(true, roll);
        const FrameResult plain = DrawFrame(false, scene);
        const FrameResult cut = DrawFrame(true, scene);
        EXPECT_EQ(FirstDifference(plain.pixels, cut.pixels), "") << c.name;
        if (c.covers) {
            EXPECT_EQ(cut.drawCalls, alone.drawCalls) << c.name << ", " << plain.drawCalls << " calls without the cuts";
        } else {
            EXPECT_GT(cut.drawCalls, alone.drawCalls) << c.name;
        }
    }

    // A roll drawn before a watch of the window begins covers nothing for
    // it, however late its cover is worked out.
    ASSERT_TRUE(suiteDevice.CreateRenderDevice(1)) << suiteDevice.LastError();
    Platform::GfxDevice* gfx = g_renderDevice.GetGfx();
    gfx->SetDrawingCuts(true);
    const std::vector<GfxTexture> textures = MakePictures(*gfx);
    g_renderDevice.BeginFrame();
    g_renderDevice.SetAlphaBlend(true);
    g_renderDevice.SetBlendMode(0);
    g_renderDevice.PushOrtho();
    Backdrop();
    Placed(150.0f, 200.0f, 1.0f, 1.0f, [&] { Roll(textures, 10.0f, 255); });
    const int watch = g_renderDevice.WatchWindowCover();
    ASSERT_GE(watch, 0);
    // A translucent quad after it, which ends the roll's bands.
    g_renderDevice.SetTexture(0);
    g_renderDevice.SetColor(Color(20, 90, 160, 128));
    g_renderDevice.DrawRect(0, 0, 10, 10);
    g_renderDevice.SetColor(Color::White());
    std::vector<Platform::GfxRect> open;
    EXPECT_TRUE(g_renderDevice.UncoveredSince(watch, open));
    EXPECT_EQ(Platform::AreaOf(open), 800 * 600);
    g_renderDevice.PopOrtho();
    g_renderDevice.EndFrame();
    g_renderDevice.SetTexture(0);
    g_renderDevice.Release();
}

// A frame that draws what the frame before drew but in a few places is
// drawn only there: what it shows is what it shows drawn whole.
TEST_F(DrawCutsTest, AFrameDrawnOnlyWhereItDiffersFromTheLastGivesTheSamePixels)
{
    struct Case {
        const char* name;
        Scene last;
        Scene next;
        // Whether most of the window is kept from the last frame; if not,
        // none of it is.
        bool kept;
    };
    const auto pictureAt = [](int x, int y, uint8_t alpha) {
        return [x, y, alpha](const std::vector<GfxTexture>& t) {
            Bind(t, Holed);
            WholeTexture(20, 300, 256);
            Bind(t, Faint, GfxFilter::Linear, GfxAddress::Clamp);
            g_renderDevice.SetColor(Color(255, 255, 255, alpha));
            WholeTexture(x, y, 128);
            g_renderDevice.SetColor(Color::White());
        };
    };
    const auto twoAt = [](int x0, int y0, int x1, int y1) {
        return [=](const std::vector<GfxTexture>& t) {
            Bind(t, Holed);
            WholeTexture(20, 300, 256);
            Bind(t, Faint, GfxFilter::Linear, GfxAddress::Clamp);
            WholeTexture(x0, y0, 128);
            WholeTexture(x1, y1, 128);
        };
    };
    // A picture of another texture between two others: the frames pair
    // the runs before and after it.
    const auto withBetween = [](bool between, int x) {
        return [=](const std::vector<GfxTexture>& t) {
            Bind(t, Holed);
            WholeTexture(20, 300, 256);
            if (between) {
                Bind(t, Faint, GfxFilter::Point, GfxAddress::Clamp);
                WholeTexture(300, 60, 128);
            }
            Bind(t, Faint, GfxFilter::Linear, GfxAddress::Clamp);
            WholeTexture(x, 420, 128);
        };
    };
    // A picture at the window's corner moving under an opaque one that
    // covers all but a pixel along two edges.
    const auto underCover = [](int y) {
        return [=](const std::vector<GfxTexture>& t) {
            Bind(t, Faint, GfxFilter::Linear, GfxAddress::Clamp);
            WholeTexture(0, y, 128);
            Bind(t, Opaque, GfxFilter::Point);
            g_renderDevice.DrawRect(1, 0, 799, 599);
        };
    };
    const Scene newTexels = [](const std::vector<GfxTexture>& t) {
        // The opaque texture's colours change after the last frame; it
        // stays opaque, drawn with the same states.
        std::vector<uint8_t> texels = PictureTexels(64, 64, 64, [](int, int) { return uint8_t { 255 }; });
        for (size_t i = 0; i < texels.size(); ++i) {
            texels[i] = i % 4 == 3 ? texels[i] : static_cast<uint8_t>(255 - texels[i]);
        }
        g_renderDevice.GetGfx()->UpdateTexture(t[Opaque], 64, 64, true, texels.data());
        Bind(t, Opaque);
        WholeTexture(400, 100, 64);
    };
    const Scene oldTexels = [](const std::vector<GfxTexture>& t) {
        Bind(t, Opaque);
        WholeTexture(400, 100, 64);
    };
    const auto scattered = [](int shift) {
        return [shift](const std::vector<GfxTexture>& t) {
            Bind(t, Faint, GfxFilter::Linear, GfxAddress::Clamp);
            for (int i = 0; i < 40; ++i) {
                WholeTexture((i * 97 + shift * 5) % 700, (i * 61 + shift * 3) % 500, 128);
            }
        };
    };
    // Three hundred small pictures sent as one run, every thirtieth of them
    // moved: a little changed in many places, each of which would take the
    // run again.
    const auto many = [](int shift) {
        return [shift](const std::vector<GfxTexture>& t) {
            Bind(t, Faint, GfxFilter::Linear, GfxAddress::Clamp);
            for (int i = 0; i < 300; ++i) {
                const int moved = i % 30 == 0 ? shift : 0;
                WholeTexture((i % 20) * 40 + moved, (i / 20) * 40, 16);
            }
        };
    };
    const Case cases[] = {
        { "the same frame", pictureAt(500, 200, 255), pictureAt(500, 200, 255), true },
        { "a picture moved", pictureAt(500, 200, 255), pictureAt(530, 190, 255), true },
        { "a picture fading", pictureAt(500, 200, 255), pictureAt(500, 200, 140), true },
        { "a picture gone", pictureAt(500, 200, 255), [](const auto& t) { Bind(t, Holed); WholeTexture(20, 300, 256); },
            true },
        { "two pictures moved far apart", twoAt(40, 40, 600, 420), twoAt(46, 44, 594, 430), true },
        { "a picture shown between two, one of them moved", withBetween(false, 500), withBetween(true, 530), true },
        { "a picture gone between two, one of them moved", withBetween(true, 500), withBetween(false, 470), true },
        { "a picture moved under one that covers all but the edges", underCover(472), underCover(466), true },
        { "a picture over the last frame's", pictureAt(500, 200, 255), [&](const auto& t) {
             pictureAt(500, 200, 255)(t);
             Bind(t, Holed);
             WholeTexture(540, 240, 256);
         },
            true },
        { "new texels of a texture drawn alike", oldTexels, newTexels, false },
        // Putting the copy back would cost more than the pixels it spares.
        { "pictures moved all over the window", scattered(0), scattered(9), false },
    };
    FrameResult plain;
    FrameResult cut;
    for (const Case& c : cases) {
        DrawFramesInto(false, { c.next }, plain);
        DrawFramesInto(true, { c.last, c.next }, cut);
        ASSERT_EQ(plain.pixels.size(), 800u * 600u * 4u) << c.name;
        EXPECT_EQ(FirstDifference(plain.pixels, cut.pixels), "") << c.name;
        // What is not kept is where the frames may differ.
        if (c.kept) {
            EXPECT_GT(cut.cuts.kept, 800 * 600 / 2) << c.name;
            EXPECT_EQ(cut.cuts.kept + cut.cuts.changed, 800 * 600) << c.name;
        } else {
            EXPECT_EQ(cut.cuts.kept, 0) << c.name;
            EXPECT_GT(cut.cuts.changed, 800 * 600 / 2) << c.name;
        }
        EXPECT_EQ(plain.cuts.kept, 0) << c.name;
        EXPECT_EQ(plain.cuts.changed, 800 * 600) << c.name;
    }
    // A little changed in many places of one run: sending the run for each
    // of them would cost more than the pixels it spares, and the frame is
    // drawn whole.
    DrawFramesInto(false, { many(3) }, plain);
    const FrameResult spread = DrawFrames(true, { many(0), many(3) });
    EXPECT_EQ(FirstDifference(plain.pixels, spread.pixels), "");
    EXPECT_EQ(spread.cuts.kept, 0);
    EXPECT_LT(spread.cuts.changed, 800 * 600 / 2);
    // A frame that changed all over is drawn whole and leaves no copy: the
    // frame after it, though the same, is drawn whole again and copied, and
    // only the one after that is kept.
    DrawFramesInto(false, { scattered(9) }, plain);
    const FrameResult once = DrawFrames(true, { scattered(0), scattered(9), scattered(9) });
    const FrameResult twice = DrawFrames(true, { scattered(0), scattered(9), scattered(9), scattered(9) });
    EXPECT_EQ(FirstDifference(plain.pixels, once.pixels), "");
    EXPECT_EQ(FirstDifference(plain.pixels, twice.pixels), "");
    EXPECT_EQ(once.cuts.kept, 0);
    EXPECT_EQ(twice.cuts.kept, 800 * 600);
    EXPECT_EQ(twice.cuts.changed, 0);
}

// Checking, a frame drawn only where it changed is drawn whole as well and
// the two compared; a frame drawn whole, or not at all, is not checked.
TEST_F(DrawCutsTest, CheckedFramesDrawnInPartMatchThemDrawnWhole)
{
    const auto at = [](int x) {
        return [x](const std::vector<GfxTexture>& t) {
            Bind(t, Faint, GfxFilter::Linear, GfxAddress::Clamp);
            WholeTexture(x, 200, 128);
        };
    };
    ASSERT_TRUE(suiteDevice.CreateRenderDevice(1)) << suiteDevice.LastError();
    Platform::GfxDevice* gfx = g_renderDevice.GetGfx();
    gfx->SetCheckingKeptFrames(true);
    const std::vector<GfxTexture> textures = MakePictures(*gfx);
    // Drawn whole (nothing kept yet), in part, in part, not at all.
    const int places[] = { 100, 120, 140, 140 };
    const bool checked[] = { false, true, true, false };
    for (int frame = 0; frame < 4; ++frame) {
        g_renderDevice.BeginFrame();
        g_renderDevice.SetAlphaBlend(true);
        g_renderDevice.SetBlendMode(0);
        g_renderDevice.PushOrtho();
        Backdrop();
        at(places[frame])(textures);
        g_renderDevice.PopOrtho();
        g_renderDevice.EndFrame();
        const Platform::GfxFrameCuts cuts = gfx->CutsOfLastFrame();
        EXPECT_EQ(cuts.checked, checked[frame]) << "frame " << frame;
        EXPECT_EQ(cuts.mismatched, 0) << "frame " << frame;
    }
    g_renderDevice.SetTexture(0);
    g_renderDevice.SetColor(Color());
    g_renderDevice.Release();
}

// A frame that draws just what the window shows is neither drawn nor shown
// again; read, it still holds its pixels, and the frame after it is drawn
// over them as usual.
TEST_F(DrawCutsTest, AFrameThatRepeatsTheWindowIsNeitherDrawnNorShownAgain)
{
    const Scene still = [](const std::vector<GfxTexture>& t) {
        Bind(t, Holed);
        WholeTexture(20, 300, 256);
    };
    const Scene moved = [](const std::vector<GfxTexture>& t) {
        Bind(t, Holed);
        WholeTexture(60, 280, 256);
    };
    struct Frame {
        Scene scene;
        bool read;
        bool repeated;
    };
    // The read frame is shown: what the window shows is no longer known.
    const Frame frames[] = { { still, false, false }, { still, false, true }, { still, true, false },
        { still, false, true }, { still, false, true }, { moved, true, false }, { moved, false, true } };
    const FrameResult stillWhole = DrawFrame(false, still);
    const FrameResult movedWhole = DrawFrame(false, moved);

    ASSERT_TRUE(suiteDevice.CreateRenderDevice(1)) << suiteDevice.LastError();
    Platform::GfxDevice* gfx = g_renderDevice.GetGfx();
    const std::vector<GfxTexture> textures = MakePictures(*gfx);
    int index = 0;
    for (const Frame& frame : frames) {
        g_renderDevice.BeginFrame();
        g_renderDevice.SetAlphaBlend(true);
        g_renderDevice.SetBlendMode(0);
        g_renderDevice.PushOrtho();
        Backdrop();
        frame.scene(textures);
        g_renderDevice.PopOrtho();
        if (frame.read) {
            std::vector<uint8_t> pixels;
            EXPECT_TRUE(gfx->ReadBackBuffer(0, 0, 800, 600, pixels));
            const FrameResult& whole = index < 5 ? stillWhole : movedWhole;
            EXPECT_EQ(FirstDifference(whole.pixels, pixels), "") << "frame " << index;
        }
        g_renderDevice.EndFrame();
        EXPECT_EQ(gfx->CutsOfLastFrame().repeated, frame.repeated) << "frame " << index;
        if (frame.repeated) {
            EXPECT_EQ(gfx->DrawCallsOfLastFrame(), 0) << "frame " << index;
        }
        ++index;
    }
    // Drawn without the cuts, every frame is drawn and shown.
    gfx->SetDrawingCuts(false);
    for (int i = 0; i < 2; ++i) {
        g_renderDevice.BeginFrame();
        g_renderDevice.PushOrtho();
        Backdrop();
        still(textures);
        g_renderDevice.PopOrtho();
        g_renderDevice.EndFrame();
        EXPECT_FALSE(gfx->CutsOfLastFrame().repeated);
    }
    g_renderDevice.SetTexture(0);
    g_renderDevice.SetColor(Color());
    g_renderDevice.Release();
}

// The device finds where the draws after a watch leave the window open (not
// covered with opaque pixels, so that what was drawn before may show), takes
// back the draws after a watch begun right after the frame's clear (the frame
// then shows what it shows without them, drawn with the states it had then,
// where they were still kept and where some went to the driver already), and
// keeps draws within a region, drawn there as if clipped to it.
TEST_F(DrawCutsTest, WatchesOfTheWindowFindWhereItIsLeftOpenAndTakeBackWhatWasDrawn)
{
    const auto rect = [](int x, int y, int width, int height, uint8_t alpha) {
        g_renderDevice.SetTexture(0);
        g_renderDevice.SetColor(Color(20, 90, 160, alpha));
        g_renderDevice.DrawRect(x, y, width, height);
        g_renderDevice.SetColor(Color::White());
    };
    using Platform::GfxRect;
    struct CoverCase {
        const char* name;
        std::function<void()> draw;
        long long open;
    };
    const CoverCase covers[] = {
        { "the window, opaque", [&] { rect(0, 0, 800, 600, 255); }, 0 },
        { "its two halves", [&] {
             rect(0, 0, 400, 600, 255);
             rect(400, 0, 400, 600, 255);
         },
            0 },
        { "its left half", [&] { rect(0, 0, 400, 600, 255); }, 400 * 600 },
        { "the window, translucent", [&] { rect(0, 0, 800, 600, 254); }, 800 * 600 },
        { "the window, added", [&] {
             g_renderDevice.SetBlendMode(2);
             rect(0, 0, 800, 600, 255);
             g_renderDevice.SetBlendMode(0);
         },
            800 * 600 },
    };
    for (const CoverCase& c : covers) {
        ASSERT_TRUE(suiteDevice.CreateRenderDevice(1)) << suiteDevice.LastError();
        for (const bool cuts : { true, false }) {
            g_renderDevice.GetGfx()->SetDrawingCuts(cuts);
            g_renderDevice.BeginFrame();
            g_renderDevice.SetAlphaBlend(true);
            g_renderDevice.SetBlendMode(0);
            g_renderDevice.PushOrtho();
            Backdrop();
            // Without the cuts the device looks for no cover.
            const int watch = g_renderDevice.WatchWindowCover();
            EXPECT_EQ(watch >= 0, cuts) << c.name;
            c.draw();
            std::vector<GfxRect> open;
            EXPECT_EQ(g_renderDevice.UncoveredSince(watch, open), cuts) << c.name;
            if (cuts) {
                EXPECT_EQ(Platform::AreaOf(open), c.open) << c.name;
            }
            g_renderDevice.PopOrtho();
            g_renderDevice.EndFrame();
        }
        g_renderDevice.Release();
    }

    // The frame as drawn without any watch: what lies under, then a picture
    // added over it that leaves its states changed.
    const auto under = [](const std::vector<GfxTexture>& t) {
        Backdrop();
        Bind(t, Holed);
        WholeTexture(100, 100, 256);
    };
    const auto over = [](const std::vector<GfxTexture>& t) {
        g_renderDevice.SetBlendMode(2);
        g_renderDevice.SetColor(Color(255, 60, 60, 160));
        g_renderDevice.Translate(30.0f, 10.0f, 0.0f);
        Bind(t, Faint, GfxFilter::Point, GfxAddress::Clamp);
        WholeTexture(300, 200, 128);
    };
    const FrameResult plain = DrawFrame(false, [&](const std::vector<GfxTexture>& t) {
        // DrawFrame draws the backdrop first; this frame's own is in `under`.
        g_renderDevice.BeginFrame();
        under(t);
        over(t);
    });
    for (const bool sentBefore : { false, true }) {
        SCOPED_TRACE(sentBefore ? "sent to the driver before" : "kept");
        ASSERT_TRUE(suiteDevice.CreateRenderDevice(1)) << suiteDevice.LastError();
        Platform::GfxDevice* gfx = g_renderDevice.GetGfx();
        const std::vector<GfxTexture> textures = MakePictures(*gfx);
        g_renderDevice.BeginFrame();
        g_renderDevice.SetAlphaBlend(true);
        g_renderDevice.SetBlendMode(0);
        g_renderDevice.PushOrtho();
        const int start = g_renderDevice.WatchToTakeBack();
        ASSERT_GE(start, 0);
        over(textures);
        if (sentBefore) {
            // A texture changed that a kept draw uses: the kept draws go to
            // the driver first.
            gfx->UpdateTexture(textures[Faint], kSides[Faint], kSides[Faint], true, Texels(Faint).data());
        }
        EXPECT_TRUE(g_renderDevice.TakeBackDrawsSince(start));
        EXPECT_FALSE(g_renderDevice.TakeBackDrawsSince(start)) << "the watch ends with the draws taken back";
        under(textures);
        over(textures);
        g_renderDevice.PopOrtho();
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(gfx->ReadBackBuffer(0, 0, 800, 600, pixels));
        EXPECT_EQ(FirstDifference(plain.pixels, pixels), "");
        g_renderDevice.EndFrame();
        g_renderDevice.SetTexture(0);
        g_renderDevice.SetColor(Color());
        g_renderDevice.Release();
    }

    // Only right after the frame's clear.
    ASSERT_TRUE(suiteDevice.CreateRenderDevice(1)) << suiteDevice.LastError();
    g_renderDevice.BeginFrame();
    g_renderDevice.PushOrtho();
    Backdrop();
    EXPECT_LT(g_renderDevice.WatchToTakeBack(), 0);
    g_renderDevice.PopOrtho();
    g_renderDevice.EndFrame();
    g_renderDevice.Release();

    // Draws kept within a strip along the bottom (a picture across it and
    // one that misses it) show there as drawn whole, and nowhere else.
    const auto pictures = [](const std::vector<GfxTexture>& t) {
        Bind(t, Holed);
        WholeTexture(100, 40, 256);
        WholeTexture(300, 300, 256);
    };
    const FrameResult whole = DrawFrame(false, pictures);
    const FrameResult none = DrawFrame(false, [](const std::vector<GfxTexture>&) {});
    const FrameResult kept = DrawFrame(true, [&](const std::vector<GfxTexture>& t) {
        g_renderDevice.KeepDrawsWithin({ GfxRect { 0, 0, 800, 100 } });
        pictures(t);
        g_renderDevice.KeepDrawsWithin({});
    });
    ASSERT_EQ(kept.pixels.size(), whole.pixels.size());
    const size_t strip = 800u * 100u * 4u;
    std::vector<uint8_t> expected(whole.pixels.begin(), whole.pixels.begin() + static_cast<std::ptrdiff_t>(strip));
    expected.insert(expected.end(), none.pixels.begin() + static_cast<std::ptrdiff_t>(strip), none.pixels.end());
    EXPECT_EQ(FirstDifference(expected, kept.pixels), "");
    EXPECT_NE(FirstDifference(whole.pixels, none.pixels), "") << "the pictures show outside the strip";
}

} // namespace DrawCutsScenes
