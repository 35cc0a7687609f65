// Textures drawn on a real OpenGL context (SDL's offscreen driver in the test
// runs): picture files written by the tests, uploaded, bound, drawn and read
// back from the back buffer.
#include "engine/render/texture.h"

#include "engine/render/render_device.h"
#include "platform/gfx_device.h"
#include "tests/engine/render/gl_pixel_support.h"
#include "tests/engine/render/texture_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using texturetest::WriteFilledPng;
using texturetest::WriteRgbaPng;

using pixeltest::At;
using pixeltest::ExpectPixel;
using pixeltest::kBackground;
using pixeltest::Pixel;

class TexturePixelTest : public pixeltest::OffscreenFrameTest {
protected:
    texturetest::PictureWorkspace workspace;
};

TEST_F(TexturePixelTest, APictureIsDrawnUprightAtItsPointWithItsPaddingClear)
{
    texturetest::WriteSmallPicture("small.png");
    RectangleTexture texture("small.png", false);
    ASSERT_TRUE(texture.Upload(true));
    texture.Bind();
    texture.Draw(Point(10, 20));
    struct Case {
        int x;
        int y;
        Pixel expected;
    };
    const Case cases[] = {
        { 10, 22, { 255, 0, 0 } },
        { 11, 22, { 0, 255, 0 } },
        { 12, 22, { 0, 0, 255 } },
        { 10, 21, { 255, 255, 255 } },
        { 11, 21, { 94, 94, 94 } }, // grey at half alpha over the background
        { 12, 21, kBackground },
        { 10, 20, { 0, 0, 0 } },
        { 12, 20, { 255, 0, 255 } },
        { 13, 20, kBackground }, // padding
        { 10, 23, kBackground }, // padding
        { 9, 20, kBackground },
    };
    for (const Case& c : cases) {
        ExpectPixel(c.x, c.y, c.expected, 2);
    }
}

TEST_F(TexturePixelTest, ATextureWithoutAnUploadedPictureDrawsNothing)
{
    texturetest::WriteSmallPicture("small.png");
    std::vector<uint8_t> corrupt = imagetest::ReadBytes("small.png");
    corrupt.resize(corrupt.size() - 20);
    imagetest::WriteBytes("corrupt.png", corrupt);
    // The decode buffer holds a good picture the failed texture must not show.
    RectangleTexture good("small.png", false);
    RectangleTexture failed;
    failed.LoadInfo("small.png");
    EXPECT_FALSE(failed.Load("corrupt.png"));
    EXPECT_FALSE(failed.Upload(true));
    RectangleTexture neverLoaded;

    g_renderDevice.SetColor(Color(255, 255, 0));
    const RectangleTexture* textures[] = { &failed, &neverLoaded };
    int x = 0;
    for (const RectangleTexture* texture : textures) {
        texture->Bind();
        g_renderDevice.DrawRect(x, 0, 10, 10);
        texture->BindAlpha();
        g_renderDevice.DrawRect(x, 20, 10, 10);
        ExpectPixel(x + 1, 1, kBackground);
        ExpectPixel(x + 1, 21, kBackground);
        x += 20;
    }
}

TEST_F(TexturePixelTest, BindAlphaDrawsTheVertexColourThroughTheTexturesAlpha)
{
    // Mid grey: left half opaque, right half at alpha 128.
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 4 * 4; ++i) {
        const uint8_t alpha = (i % 4) < 2 ? 255 : 128;
        pixels.insert(pixels.end(), { 128, 128, 128, alpha });
    }
    WriteRgbaPng("glow.png", 4, 4, pixels);
    RectangleTexture texture("glow.png", false);
    ASSERT_TRUE(texture.Upload(true));
    g_renderDevice.SetColor(Color(200, 100, 50));
    texture.BindAlpha();
    texture.Draw(Point(0, 0));
    // The vertex colour itself, not shaded by the grey, nor squared.
    ExpectPixel(0, 0, Pixel { 200, 100, 50 }, 1);
    ExpectPixel(3, 0, Pixel { 130, 80, 55 }, 2);
    // A normal bind gives the texture its colour back: grey times the colour.
    texture.Bind();
    texture.Draw(Point(20, 0));
    ExpectPixel(20, 0, Pixel { 100, 50, 25 }, 1);
}

TEST_F(TexturePixelTest, TheShineGridLightsTheCornerItsBandStartsFrom)
{
    WriteFilledPng("stone.png", 40, 40, 100, 100, 100, 255);
    RectangleTexture texture("stone.png", false);
    ASSERT_TRUE(texture.Upload(true));
    // Band 1 over 4 x 4 cells at progress 9/16: strongest (100 at most)
    // near the starting corner, about 38 at the far corner.
    struct Case {
        bool direction;
        int originX;
        Point bright; // in the picture
        Point dim;
    };
    const Case cases[] = {
        { true, 0, Point(5, 5), Point(35, 35) },
        { false, 100, Point(5, 35), Point(35, 5) },
    };
    for (const Case& c : cases) {
        g_renderDevice.SetMatrixMode(RenderDevice::World);
        g_renderDevice.PushMatrix();
        g_renderDevice.Translate(static_cast<float>(c.originX), 0.0f, 0.0f);
        g_renderDevice.DrawTextureGrid(texture, 4, 4, 1.0f, 0.5625f, 100, Color(255, 255, 255), c.direction);
        g_renderDevice.SetMatrixMode(RenderDevice::World);
        g_renderDevice.PopMatrix();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction ? "from the lower-left" : "from the upper-left");
        const Pixel bright = At(c.originX + c.bright.x, c.bright.y);
        const Pixel dim = At(c.originX + c.dim.x, c.dim.y);
        EXPECT_NEAR(bright.r, 198, 6) << bright;
        EXPECT_NEAR(dim.r, 138, 8) << dim;
        // The padding beside the picture stays clear.
        ExpectPixel(c.originX + 50, 5, kBackground);
    }
    // Blending is normal again: half-transparent white over the background.
    g_renderDevice.SetTexture(0);
    g_renderDevice.SetColor(Color(255, 255, 255, 128));
    g_renderDevice.DrawRect(300, 0, 10, 10);
    ExpectPixel(301, 1, Pixel { 158, 158, 158 }, 2);
}

} // namespace
