// The pictures the country backgrounds share, checked against where the
// sky reads its lights and how the cloud bands scroll.

#include "tests/tools/contentgen/file_readers.h"

#include "tests/support/build_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using ContentGenTest::Alpha;
using ContentGenTest::Image;

const std::string kCountries = TestPaths::BuiltDataFolder() + "/Textures/Countries/";

Image ReadCountryPicture(const std::string& file)
{
    Image image;
    EXPECT_TRUE(ContentGenTest::DecodePicture(kCountries + file, image)) << file;
    return image;
}

// The sky draws each light from its own cell of the atlas; nothing of a
// light may reach past its cell, and each is solid at its middle.
TEST(CountryPictureTest, EachLightStaysInTheCellTheSkyReads)
{
    const Image atlas = ReadCountryPicture("lightings.png");
    ASSERT_EQ(atlas.width, 512);
    ASSERT_EQ(atlas.height, 256);
    struct Cell {
        const char* what;
        int x0, y0, x1, y1; // rows from the top: v 1 is row 0
        int leastMiddleAlpha;
    };
    const Cell cells[] = {
        { "sun", 256, 0, 384, 128, 250 }, // u 0.5..0.75, v 0.5..1
        { "halo", 256, 128, 384, 256, 200 }, // u 0.5..0.75, v 0..0.5
        { "moon", 384, 0, 512, 128, 250 }, // u 0.75..1, v 0.5..1
        { "moon glow", 32, 32, 224, 224, 180 }, // u 0.0625..0.4375, v 0.125..0.875
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.what);
        EXPECT_GE(Alpha(atlas, (c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2), c.leastMiddleAlpha);
        int edge = 0;
        for (int x = c.x0; x < c.x1; ++x) {
            edge = std::max({ edge, Alpha(atlas, x, c.y0), Alpha(atlas, x, c.y1 - 1) });
        }
        for (int y = c.y0; y < c.y1; ++y) {
            edge = std::max({ edge, Alpha(atlas, c.x0, y), Alpha(atlas, c.x1 - 1, y) });
        }
        EXPECT_EQ(edge, 0);
    }
}

// A band scrolls round: across the seam it changes no more than from one
// column to the next anywhere else, and it fades out at its top and bottom.
TEST(CountryPictureTest, CloudBandsWrapWithoutASeam)
{
    for (const char* file : { "clouds1.png", "clouds2.png", "cloud_light.png" }) {
        SCOPED_TRACE(file);
        const Image band = ReadCountryPicture(file);
        int steepest = 0;
        int seam = 0;
        int densest = 0;
        for (int y = 0; y < band.height; ++y) {
            for (int x = 0; x + 1 < band.width; ++x) {
                steepest = std::max(steepest, std::abs(Alpha(band, x, y) - Alpha(band, x + 1, y)));
                densest = std::max(densest, Alpha(band, x, y));
            }
            seam = std::max(seam, std::abs(Alpha(band, 0, y) - Alpha(band, band.width - 1, y)));
        }
        EXPECT_LE(seam, steepest + 2);
        EXPECT_GT(densest, 150);
        for (int x = 0; x < band.width; ++x) {
            EXPECT_EQ(Alpha(band, x, 0), 0) << x;
            EXPECT_EQ(Alpha(band, x, band.height - 1), 0) << x;
        }
    }
}

// The day and the night picture of a piece are the same shapes: laid one
// over the other (the night picture shifted where its picture has a margin)
// they cover the same pixels.
TEST(CountrySceneryTest, DayAndNightPicturesCoverTheSamePixels)
{
    struct Pair {
        const char* day;
        const char* night;
        int nightShiftX; // the night picture's shape lies this far right
    };
    const Pair pairs[] = { { "rome_day.png", "rome_night.png", 0 }, { "greece_day.png", "greece_night.png", 0 },
        { "karfagen_day.png", "karfagen_night.png", 0 }, { "tree_day.png", "tree_night.png", 0 },
        { "greece_back_day.png", "greece_back_night.png", 18 },
        { "greece_back_temple_day.png", "greece_back_temple_night.png", 12 }, { "troy_day.png", "troy_night.png", 0 },
        { "phoenicia_town_day.png", "phoenicia_town_night.png", 0 }, { "babylon_day.png", "babylon_night.png", 0 },
        { "egypt_back_day.png", "egypt_back_night.png", 0 }, { "boat_day.png", "boat_night.png", 0 },
        { "flag_day.png", "flag_night.png", 0 } };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.day);
        const Image day = ReadCountryPicture(pair.day);
        const Image night = ReadCountryPicture(pair.night);
        ASSERT_EQ(night.width, day.width + pair.nightShiftX);
        ASSERT_EQ(night.height, day.height);
        int differing = 0;
        int covered = 0;
        for (int y = 0; y < day.height; ++y) {
            for (int x = 0; x < day.width; ++x) {
                const bool dayCovers = Alpha(day, x, y) > 128;
                covered += dayCovers ? 1 : 0;
                differing += dayCovers != (Alpha(night, x + pair.nightShiftX, y) > 128) ? 1 : 0;
            }
        }
        EXPECT_GT(covered, day.width * day.height / 10);
        EXPECT_EQ(differing, 0);
    }
}

// The ground of each country is solid up to the sky's horizon (180 points
// above the bottom), so that nothing shows through below the sky.
TEST(CountrySceneryTest, TheGroundIsSolidUpToTheHorizon)
{
    for (const char* file : { "rome_day.png", "greece_day.png", "karfagen_day.png" }) {
        SCOPED_TRACE(file);
        const Image ground = ReadCountryPicture(file);
        ASSERT_EQ(ground.width, 800);
        int holes = 0;
        for (int y = ground.height - 180; y < ground.height; ++y) {
            for (int x = 0; x < ground.width; ++x) {
                holes += Alpha(ground, x, y) < 255 ? 1 : 0;
            }
        }
        EXPECT_EQ(holes, 0);
    }
}

} // namespace
