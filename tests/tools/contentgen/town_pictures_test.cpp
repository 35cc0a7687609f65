// The pictures of the old menu scene's town, checked against how the scene
// lays them: the day and storm looks swap over one outline, the sea and the
// town's reflection lie below the quay, the flag flies from the pole's tip,
// the far shore leaves the top of its band to the sky laid over it, and a
// boat's reflection hangs from its keel.

#include "tools/contentgen/town_pictures.h"

#include "tests/tools/contentgen/file_readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace ContentGen;
using ContentGenTest::Alpha;

// The scene's pictures, drawn once for the suite.
const Image& OldMenuPicture(const std::string& file)
{
    static const std::vector<NamedPicture> pictures = DrawOldMenuScene();
    for (const NamedPicture& picture : pictures) {
        if (picture.file == file) {
            return picture.image;
        }
    }
    static const Image none;
    ADD_FAILURE() << "no picture " << file;
    return none;
}

// Whether a picture and its other look (or its reflection) both have the
// size the scene lays them at.
::testing::AssertionResult BothOfSize(const Image& one, const Image& other, int width, int height)
{
    if (one.width == width && one.height == height && other.width == width && other.height == height) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << one.width << "x" << one.height << " and " << other.width << "x"
                                         << other.height << ", not " << width << "x" << height;
}

// The quay's row and the first row below it, where the sea begins.
constexpr int kQuayRow = 139;
constexpr int kSeaRow = 140;

TEST(TownPicturesTest, TheDayAndStormTownsShareOneOutlineStandingOnTheQuay)
{
    const Image& day = OldMenuPicture("old_town.png");
    const Image& storm = OldMenuPicture("old_town_storm.png");
    ASSERT_TRUE(BothOfSize(day, storm, 400, 210));
    int differing = 0;
    for (int y = 0; y < day.height; ++y) {
        for (int x = 0; x < day.width; ++x) {
            differing += std::abs(Alpha(day, x, y) - Alpha(storm, x, y)) > 2 ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "the storm would move the town's outline";
    for (int x = 0; x < day.width; ++x) {
        EXPECT_EQ(Alpha(day, x, kQuayRow), 255) << "a gap in the quay at " << x;
        for (int y = kSeaRow; y < day.height; ++y) {
            ASSERT_EQ(Alpha(day, x, y), 0) << "the town covers the sea at " << x << ", " << y;
        }
    }
    // The reflection begins where the town ends.
    const Image& mirror = OldMenuPicture("old_town_mirror.png");
    for (int x = 0; x < mirror.width; ++x) {
        EXPECT_EQ(Alpha(mirror, x, kQuayRow), 0) << x;
        EXPECT_GT(Alpha(mirror, x, kSeaRow), 0) << x;
    }
}

// The scene hangs the flag on the pole's tip at the top of the middle
// column: no roof or ornament stands higher or beside it.
TEST(TownPicturesTest, TheFlagpolesTipIsTheTownsHighestPointOverItsMiddle)
{
    const Image& town = OldMenuPicture("old_town.png");
    int top = -1;
    for (int y = 0; y < town.height && top < 0; ++y) {
        for (int x = 0; x < town.width; ++x) {
            if (Alpha(town, x, y) > 128) {
                top = y;
                break;
            }
        }
    }
    ASSERT_GE(top, 0) << "the town has no ink";
    EXPECT_LE(top, 2);
    for (int y = 0; y <= 6; ++y) {
        for (int x = 0; x < town.width; ++x) {
            if (Alpha(town, x, y) > 128) {
                EXPECT_NEAR(x, town.width / 2, 3) << "ink beside the pole at row " << y;
            }
        }
    }
}

// The far shore is an opaque band the sky's foot overlaps by its top
// fifth: no roof or tower reaches there to be cut.
TEST(TownPicturesTest, TheFarShoreLeavesItsTopFifthToTheSky)
{
    const Image& shore = OldMenuPicture("old_horizon.png");
    ASSERT_EQ(shore.width, 800);
    ASSERT_EQ(shore.height, 100);
    EXPECT_TRUE(shore.IsOpaque());
    const auto grey = [&shore](int x, int y) {
        const uint8_t* p = shore.At(x, y);
        return p[0] + p[1] + p[2];
    };
    for (int y = 0; y < shore.height / 5; ++y) {
        for (int x = 1; x < shore.width; ++x) {
            ASSERT_NEAR(grey(x, y), grey(0, y), 3) << "something stands in the sky's overlap at " << x << ", " << y;
        }
    }
}

// The scene hangs a boat's reflection 31 points under the boat's top
// ("PositionMirror"), so its first row lies on the boat's last: the keel
// sits on the boat picture's foot, and the reflection starts there as wide
// as the hull and fades away below.
TEST(TownPicturesTest, TheBoatsReflectionHangsFromItsKeel)
{
    const Image& boat = OldMenuPicture("old_boat.png");
    const Image& mirror = OldMenuPicture("old_boat_mirror.png");
    ASSERT_TRUE(BothOfSize(boat, mirror, 48, 32));
    const auto inkWidth = [](const Image& image, int y) {
        int count = 0;
        for (int x = 0; x < image.width; ++x) {
            count += Alpha(image, x, y) > 32 ? 1 : 0;
        }
        return count;
    };
    const auto alphaSum = [](const Image& image, int y0, int y1) {
        int sum = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < image.width; ++x) {
                sum += Alpha(image, x, y);
            }
        }
        return sum;
    };
    // The keel along the last row, the hull above it wider still.
    EXPECT_GT(inkWidth(boat, boat.height - 1), 16);
    EXPECT_GT(inkWidth(boat, boat.height - 8), inkWidth(boat, boat.height - 1));
    // The reflection starts at its top row, under the keel, and thins out.
    EXPECT_GE(inkWidth(mirror, 0), inkWidth(boat, boat.height - 1) - 2);
    EXPECT_GT(alphaSum(mirror, 0, 8), 2 * alphaSum(mirror, 24, 32));
    // It is the boat's colours dimmed by the water, never brighter: the
    // light sails under the hull.
    int brightest = 0;
    for (int y = 16; y < mirror.height; ++y) {
        for (int x = 0; x < mirror.width; ++x) {
            const uint8_t* p = mirror.At(x, y);
            brightest = std::max(brightest, p[3] > 8 ? static_cast<int>(p[0]) : 0);
        }
    }
    EXPECT_GT(brightest, 120) << "no sail shows in the reflection";
}

} // namespace
