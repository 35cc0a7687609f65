// The generated pictures of the menu scenes, checked against how the scenes
// draw them: fishes facing right with their tail on the left, the caustic
// light wrapped round its texture, the grass rooted in its bottom row, the
// altar's pieces drawn the way the altar screen uses them.

#include "tests/tools/contentgen/file_readers.h"

#include "tests/support/build_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using namespace ContentGenTest;

const std::string kMenu = TestPaths::BuiltDataFolder() + "/Textures/Menu/";

Image ReadMenuPicture(const std::string& file)
{
    Image image;
    EXPECT_TRUE(DecodePicture(kMenu + file, image)) << file;
    return image;
}

// The brightest channel.
int Brightness(const Image& image, int x, int y)
{
    const uint8_t* p = image.At(x, y);
    return std::max({ p[0], p[1], p[2] });
}

// The mean row of the opaque pixels of a column range.
float InkRow(const Image& image, int x0, int x1)
{
    float sum = 0.0f;
    float count = 0.0f;
    for (int y = 0; y < image.height; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float a = static_cast<float>(Alpha(image, x, y)) / 255.0f;
            sum += a * static_cast<float>(y);
            count += a;
        }
    }
    return count > 0.0f ? sum / count : -1.0f;
}

TEST(MenuFishPictureTest, FishesFaceRightAndSwingTheirTailsOverTheirFrames)
{
    for (int kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(kind);
        float lowestTail = 1e9f;
        float highestTail = -1e9f;
        for (int frame = 0; frame < 4; ++frame) {
            const Image fish = ReadMenuPicture("fish" + std::to_string(kind) + "_0" + std::to_string(frame) + ".png");
            ASSERT_EQ(fish.width, 64);
            ASSERT_EQ(fish.height, 32);
            // Clear round the fish, so that its quad shows only the fish.
            EXPECT_EQ(Alpha(fish, 0, 0), 0);
            EXPECT_EQ(Alpha(fish, 63, 31), 0);
            // The dark of the eye lies in the front half.
            int darkFront = 0;
            int darkBack = 0;
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 64; ++x) {
                    if (Alpha(fish, x, y) > 200 && Brightness(fish, x, y) < 40) {
                        (x >= 32 ? darkFront : darkBack) += 1;
                    }
                }
            }
            EXPECT_GT(darkFront, 0);
            EXPECT_EQ(darkBack, 0);
            const float tail = InkRow(fish, 0, 10);
            lowestTail = std::min(lowestTail, tail);
            highestTail = std::max(highestTail, tail);
        }
        EXPECT_GT(highestTail - lowestTail, 3.0f) << "the tail swings";
    }
    const Image school = ReadMenuPicture("fishka.png");
    EXPECT_EQ(school.width, 32);
    EXPECT_EQ(school.height, 16);
}

TEST(MenuCausticPictureTest, TheLightTilesWithoutASeam)
{
    const Image caustic = ReadMenuPicture("caustic.png");
    ASSERT_EQ(caustic.width, 128);
    ASSERT_EQ(caustic.height, 128);
    ASSERT_TRUE(caustic.IsOpaque());
    int brightest = 0;
    int darkest = 255;
    int steepest = 0;
    for (int a = 0; a < 128; ++a) {
        for (int b = 0; b + 1 < 128; ++b) {
            steepest = std::max(steepest, std::abs(Brightness(caustic, b, a) - Brightness(caustic, b + 1, a)));
            steepest = std::max(steepest, std::abs(Brightness(caustic, a, b) - Brightness(caustic, a, b + 1)));
            brightest = std::max(brightest, Brightness(caustic, b, a));
            darkest = std::min(darkest, Brightness(caustic, b, a));
        }
    }
    for (int a = 0; a < 128; ++a) {
        EXPECT_LE(std::abs(Brightness(caustic, 0, a) - Brightness(caustic, 127, a)), steepest) << a;
        EXPECT_LE(std::abs(Brightness(caustic, a, 0) - Brightness(caustic, a, 127)), steepest) << a;
    }
    EXPECT_GT(brightest, 200);
    EXPECT_LT(darkest, 20);
}

TEST(MenuGrassPictureTest, TheBladeRisesFromTheMiddleOfItsBottomRow)
{
    const Image grass = ReadMenuPicture("sea_grass.png");
    ASSERT_EQ(grass.width, 32);
    ASSERT_EQ(grass.height, 128);
    EXPECT_GT(Alpha(grass, 16, 127), 200);
    for (const int x : { 0, 31 }) {
        EXPECT_EQ(Alpha(grass, x, 127), 0);
        EXPECT_EQ(Alpha(grass, x, 0), 0);
    }
    // Thinner at the tip than at the root.
    int root = 0;
    int tip = 0;
    for (int x = 0; x < 32; ++x) {
        root += Alpha(grass, x, 120) > 128 ? 1 : 0;
        tip += Alpha(grass, x, 10) > 128 ? 1 : 0;
    }
    EXPECT_GT(tip, 0);
    EXPECT_GT(root, tip);
}

// The stones and slots are hit only over their opaque pixels: clear margins
// round an opaque middle.
TEST(AltarPictureTest, StonesAndSlotsHaveClearMarginsRoundAnOpaqueMiddle)
{
    for (const char* kind : { "altar_stone", "altar_slot" }) {
        for (int k = 0; k < 7; ++k) {
            const Image picture = ReadMenuPicture(kind + std::to_string(k) + ".png");
            SCOPED_TRACE(kind + std::to_string(k));
            ASSERT_EQ(picture.width, 64);
            ASSERT_EQ(picture.height, 64);
            for (const int edge : { 0, 3, 60, 63 }) {
                EXPECT_EQ(Alpha(picture, edge, 32), 0);
                EXPECT_EQ(Alpha(picture, 32, edge), 0);
            }
            EXPECT_EQ(Alpha(picture, 32, 32), 255);
        }
    }
}

// Cloud bands scroll sideways and the deep water drifts every way: both tile
// without a seam along those sides; a band is clear above and below.
TEST(AltarPictureTest, CloudsAndDeepWaterTileWhereTheyScroll)
{
    for (const char* file : { "clouds_front.png", "clouds_back.png", "clouds_storm.png" }) {
        SCOPED_TRACE(file);
        const Image band = ReadMenuPicture(file);
        ASSERT_EQ(band.width, 256);
        ASSERT_EQ(band.height, 128);
        int cloudy = 0;
        for (int y = 0; y < 128; ++y) {
            EXPECT_LE(std::abs(Alpha(band, 0, y) - Alpha(band, 255, y)), 24) << y;
            cloudy += Alpha(band, 128, y) > 128 ? 1 : 0;
        }
        EXPECT_GT(cloudy, 0);
        for (int x = 0; x < 256; x += 17) {
            EXPECT_EQ(Alpha(band, x, 0), 0);
            EXPECT_EQ(Alpha(band, x, 127), 0);
        }
    }
    const Image water = ReadMenuPicture("deep_water.png");
    ASSERT_EQ(water.width, 128);
    ASSERT_TRUE(water.IsOpaque());
    for (int a = 0; a < 128; ++a) {
        EXPECT_LE(std::abs(Brightness(water, 0, a) - Brightness(water, 127, a)), 48) << a;
        EXPECT_LE(std::abs(Brightness(water, a, 0) - Brightness(water, a, 127)), 48) << a;
    }
}

// The ray hangs from its top; the paper is opaque; the shades are dark at
// their roll's side.
TEST(AltarPictureTest, TheRayPaperAndShadesFaceTheWayTheyAreDrawn)
{
    const Image ray = ReadMenuPicture("altar_ray.png");
    ASSERT_EQ(ray.height, 256);
    EXPECT_GT(Alpha(ray, 16, 2), Alpha(ray, 16, 200));
    EXPECT_GT(Alpha(ray, 16, 2), Alpha(ray, 2, 2));
    EXPECT_TRUE(ReadMenuPicture("altar_paper.png").IsOpaque());
    const Image top = ReadMenuPicture("roll_shade_top.png");
    const Image bottom = ReadMenuPicture("roll_shade_bottom.png");
    EXPECT_GT(Alpha(top, 100, 0), Alpha(top, 100, 11));
    EXPECT_LT(Alpha(bottom, 100, 0), Alpha(bottom, 100, 11));
}

// Before its symbol lights the altar shows a socket in the symbol's place:
// a bronze rim round a stone recess, shaded under its upper edge and lit at
// its floor, never a black disc; its corners are clear.
TEST(AltarPictureTest, TheHoleIsARimmedStoneRecessWithClearCorners)
{
    const Image hole = ReadMenuPicture("altar_hole.png");
    ASSERT_EQ(hole.width, 64);
    ASSERT_EQ(hole.height, 64);
    EXPECT_EQ(Alpha(hole, 32, 32), 255);
    EXPECT_GT(Brightness(hole, 32, 32), 48) << "a stone recess, not a black hole";
    EXPECT_LT(Brightness(hole, 32, 14), Brightness(hole, 32, 48)) << "shaded under its upper edge";
    const uint8_t* rim = hole.At(32, 56);
    EXPECT_EQ(rim[3], 255);
    EXPECT_GT(rim[0], rim[2] + 30) << "a bronze rim";
    for (const int corner : { 0, 63 }) {
        EXPECT_EQ(Alpha(hole, corner, corner), 0);
        EXPECT_EQ(Alpha(hole, corner, 63 - corner), 0);
    }
}

} // namespace
