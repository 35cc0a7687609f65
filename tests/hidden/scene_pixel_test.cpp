// A turned, scaled and tinted picture on a real OpenGL context (SDL's
// offscreen driver): the pixels it lights are those its hit test claims.
#include "engine/render/render_device.h"
#include "hidden/ispy_level_file.h"
#include "hidden/ispy_picture.h"

#include "tests/engine/render/gl_pixel_support.h"
#include "tests/hidden/scene_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace scenepixeltest {

class ScenePixelTest : public pixeltest::OffscreenFrameTest {
protected:
    texturetest::PictureWorkspace workspace;
};

TEST_F(ScenePixelTest, ATurnedTintedPictureLightsThePixelsItsHitTestClaims)
{
    // 32 x 16: opaque but for a clear notch of 10 x 6 in the top-right.
    std::vector<std::string> rows;
    for (int y = 0; y < 16; ++y) {
        std::string row(32, '#');
        if (y < 6) {
            row.replace(22, 10, 10, '.');
        }
        rows.push_back(row);
    }
    scenetest::WriteMaskPicture("notched.png", rows);
    WriteWholeFile("level.xml",
        scenetest::LevelXml({ { "n", "notched.png" } },
            { scenetest::PictureXml("p", "n", 200, 150, "angle=\"30\" xZoom=\"1.5\" yZoom=\"2\" color=\"#ff8000\"") }));
    const ISpyLevelFile level("level.xml");
    ASSERT_EQ(level.GetPictures().GetCount(), 1);
    const ISpyPicture& picture = *level.GetPictures().Get(0);
    picture.Draw(false);

    constexpr int kLeft = 160;
    constexpr int kBottom = 110;
    constexpr int kSide = 80;
    std::vector<uint8_t> bgra;
    ASSERT_TRUE(g_renderDevice.GetGfx()->ReadBackBuffer(kLeft, kBottom, kSide, kSide, bgra));
    ASSERT_EQ(bgra.size(), static_cast<size_t>(kSide * kSide * 4));
    const auto hit = [&](int x, int y) { return picture.HitTest(Point(x, y)); };
    int lit = 0;
    int clear = 0;
    for (int y = kBottom + 2; y < kBottom + kSide - 2; ++y) {
        for (int x = kLeft + 2; x < kLeft + kSide - 2; ++x) {
            // Only where the hit test says the same two points around: the
            // edges of the drawing are blended by the smooth filter.
            bool uniform = true;
            for (int dx = -2; dx <= 2 && uniform; ++dx) {
                for (int dy = -2; dy <= 2 && uniform; ++dy) {
                    uniform = hit(x + dx, y + dy) == hit(x, y);
                }
            }
            if (!uniform) {
                continue;
            }
            const uint8_t* p = &bgra[static_cast<size_t>(((y - kBottom) * kSide + (x - kLeft)) * 4)];
            const pixeltest::Pixel seen { p[2], p[1], p[0] };
            const pixeltest::Pixel expected = hit(x, y) ? pixeltest::Pixel { 255, 128, 0 } : pixeltest::kBackground;
            EXPECT_TRUE(std::abs(seen.r - expected.r) <= 3 && std::abs(seen.g - expected.g) <= 3
                && std::abs(seen.b - expected.b) <= 3)
                << "pixel (" << x << ", " << y << ") is " << seen << ", expected " << expected;
            (hit(x, y) ? lit : clear)++;
        }
    }
    // Both kinds are there in numbers, the notch among the clear ones.
    EXPECT_GT(lit, 600);
    EXPECT_GT(clear, 2000);
    EXPECT_FALSE(hit(200, 150) == hit(216, 168));
}

} // namespace scenepixeltest
