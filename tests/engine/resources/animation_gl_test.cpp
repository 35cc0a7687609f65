// Strip frames and big-picture chunks drawn on a real OpenGL context (SDL's
// offscreen driver in the test runs) and read back from the back buffer.
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/big_texture.h"
#include "engine/resources/strip_animation.h"

#include "tests/engine/render/gl_pixel_support.h"
#include "tests/engine/render/texture_test_support.h"
#include "tests/engine/resources/resource_pictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using pixeltest::ExpectPixel;
using pixeltest::kBackground;
using pixeltest::Pixel;
using resourcetest::Rgb;

Pixel ToPixel(const Rgb& c)
{
    return Pixel { c.r, c.g, c.b };
}

// Each test draws in the offscreen frame of OffscreenFrameTest, and its PictureWorkspace keeps the
// written pictures in a fresh folder decoded with the workspace's buffers.
class AnimationPixelTest : public pixeltest::OffscreenFrameTest {
protected:
    texturetest::PictureWorkspace workspace;
};

TEST_F(AnimationPixelTest, AStripFrameOfAPaddedPictureShowsThatFrameUpright)
{
    // 3 x 2 frames of 64 x 48 in a 192 x 96 picture, padded to 256 x 128.
    resourcetest::WriteFramePicture("sheet.png", 3, 2, 64, 48);
    std::unique_ptr<StripAnimation> strip = resourcetest::FromXml<StripAnimation>(
        R"(<animation texture="sheet.png"><frames width="64" height="48" count="6" last="5"/></animation>)", "sheet",
        StripAnimation::TextureLookup());
    ASSERT_NE(strip, nullptr);
    // Frames 0 and 4 are drawn 200 pixels apart from x = 100, so the 64 x 48 frames never overlap;
    // with 3 columns, frame 4 is the middle frame of the second row, which checks the row offset
    // as well as the column.
    const int shown[] = { 0, 4 };
    int x = 100;
    for (int frame : shown) {
        strip->SetFrame(frame);
        strip->Bind();
        strip->Draw(Point(x, 100));
        x += 200;
    }
    x = 100;
    for (int frame : shown) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Pixel colour = ToPixel(resourcetest::FrameColour(frame));
        // Two opposite inner corners, (x + 1, 101) and (x + 62, 146), and the centre must show the
        // frame's colour, so the whole frame is drawn upright and unshifted.
        ExpectPixel(x + 1, 101, colour, 2);
        ExpectPixel(x + 62, 146, colour, 2);
        ExpectPixel(x + 32, 124, colour, 2);
        // x + 65 and y 149 lie just past the 64 x 48 frame drawn at (x, 100), so neither the
        // neighbouring frame nor the padding of the 256 x 128 texture may show.
        ExpectPixel(x + 65, 124, kBackground);
        ExpectPixel(x + 32, 149, kBackground);
        x += 200;
    }
    strip->GetTexture()->Unload();
}

TEST_F(AnimationPixelTest, BigPictureChunksDrawnAtTheirPositionsMakeUpThePicture)
{
    resourcetest::WriteBigPicture("big.png", 600, 300);
    std::unique_ptr<BigTexture> big = resourcetest::FromXml<BigTexture>(R"(<bigtexture path="big.png"/>)");
    ASSERT_NE(big, nullptr);
    // Uploads the chunks so that each chunk.texture can be bound in the loop below.
    big->Upload();
    for (const BigTexture::Chunk& chunk : big->GetChunks()) {
        chunk.texture->Bind();
        // Every chunk is drawn at its own position with the full chunk size and texture
        // coordinates 0 to 1, so each screen pixel of the picture comes from exactly one chunk.
        g_renderDevice.DrawTexturedRect(Rect(chunk.position.x, chunk.position.y, big->GetChunkWidth(),
                                            big->GetChunkHeight()),
            0.0f, 1.0f, 0.0f, 1.0f);
    }
    // Corners, both sides of each chunk border, and past the picture.
    const Point inside[] = { Point(0, 0), Point(599, 0), Point(0, 299), Point(599, 299), Point(255, 100),
        Point(256, 100), Point(511, 255), Point(512, 256), Point(300, 255), Point(300, 256) };
    for (const Point& p : inside) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        ExpectPixel(p.x, p.y, ToPixel(resourcetest::BigPicturePixel(p.x, p.y)));
    }
    // x = 600 and y = 300 are the first pixels past the 600 x 300 picture; the padded parts of the
    // edge chunks must leave the background as it was.
    ExpectPixel(600, 100, kBackground);
    ExpectPixel(100, 300, kBackground);
    big->Unload();
}

} // namespace
