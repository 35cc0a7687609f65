// The generated pictures of the movies, checked against how the movies
// show them: the gull's frames beat its wings from up to down, so that
// played there and back they flap; the ship sits in its picture with its
// keel where the movie puts its pivot, clear round it; the god's hall,
// which floats in the sky, is clear round it too.

#include "tests/tools/contentgen/file_readers.h"

#include "tests/support/build_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ContentGenTest;

const std::string kVideo = TestPaths::BuiltDataFolder() + "/video/";

Image ReadMoviePicture(const std::string& file)
{
    Image image;
    EXPECT_TRUE(DecodePicture(kVideo + file, image)) << file;
    return image;
}

// The first and the last row holding ink in the columns x0..x1 - 1, from the
// top; -1 for none.
std::pair<int, int> InkRows(const Image& image, int x0, int x1)
{
    std::pair<int, int> rows { -1, -1 };
    for (int y = 0; y < image.height; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (Alpha(image, x, y) > 128) {
                rows.first = rows.first < 0 ? y : rows.first;
                rows.second = y;
            }
        }
    }
    return rows;
}

TEST(MoviePicturesTest, TheGullsWingTipsGoDownFrameByFrame)
{
    int previousTip = -1;
    for (int frame = 1; frame <= 9; ++frame) {
        SCOPED_TRACE(frame);
        const Image gull = ReadMoviePicture("gull0" + std::to_string(frame) + ".png");
        ASSERT_EQ(gull.width, 64);
        ASSERT_EQ(gull.height, 32);
        // The outer eighth of each side holds only the wing tips.
        const auto left = InkRows(gull, 0, 8);
        const auto right = InkRows(gull, 56, 64);
        ASSERT_GE(left.first, 0);
        EXPECT_EQ(left, right) << "both wings beat together";
        const int tip = (left.first + left.second) / 2;
        EXPECT_GT(tip, previousTip);
        previousTip = tip;
    }
    // From well above the body (row 17) to below it.
    EXPECT_GT(previousTip, 17);
}

// Every pixel along the picture's four edges is clear: nothing of it ends
// in a straight cut on the sky.
void ExpectClearEdges(const Image& image)
{
    for (int x = 0; x < image.width; ++x) {
        EXPECT_EQ(Alpha(image, x, 0), 0) << x;
        EXPECT_EQ(Alpha(image, x, image.height - 1), 0) << x;
    }
    for (int y = 0; y < image.height; ++y) {
        EXPECT_EQ(Alpha(image, 0, y), 0) << y;
        EXPECT_EQ(Alpha(image, image.width - 1, y), 0) << y;
    }
}

TEST(MoviePicturesTest, TheShipsKeelIs56PixelsBelowItsTopAndItsEdgesAreClear)
{
    const Image ship = ReadMoviePicture("ship.png");
    ASSERT_EQ(ship.width, 128);
    ASSERT_EQ(ship.height, 64);
    // The last row the keel covers ends 56 pixels below the top.
    EXPECT_EQ(InkRows(ship, 0, 128).second, 55);
    ExpectClearEdges(ship);
}

// The hall stands on its cloud: below the temple's steps the picture's
// middle column is cloud, not sky, and the picture fades out before its
// edges.
TEST(MoviePicturesTest, TheGodsHallStandsOnItsCloudClearRoundIt)
{
    const Image hall = ReadMoviePicture("hall.png");
    ASSERT_EQ(hall.width, 200);
    ASSERT_EQ(hall.height, 150);
    ExpectClearEdges(hall);
    // From the pediment's ornament (its soft rim left aside) down to where
    // the cloud's foot fades out.
    const auto [top, bottom] = InkRows(hall, 88, 92);
    ASSERT_GE(top, 0);
    EXPECT_GT(bottom - top, 100) << "the temple and the cloud under it";
    for (int y = top + 2; y <= bottom - 8; ++y) {
        EXPECT_GT(Alpha(hall, 90, y), 200) << "the sky shows through the hall or its cloud at row " << y;
    }
}

} // namespace
