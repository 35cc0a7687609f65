// The history screen's background, checked against how the screen draws on
// it: with no cutscene playing, the picture of the sea map lies in the
// background's window, whose clear part it must fill, so that nothing of
// the screen beneath shows between it and the row of countries.

#include "tests/tools/contentgen/file_readers.h"

#include "tests/support/build_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ContentGenTest;

const std::string kMult = TestPaths::BuiltDataFolder() + "/Textures/Mult/";

TEST(HistoryScreenPictureTest, BackgroundIsClearJustWhereThePictureOfItsWindowLies)
{
    Image background;
    ASSERT_TRUE(DecodePicture(kMult + "mult_country_fon.png", background));
    ASSERT_EQ(background.width, 800);
    ASSERT_EQ(background.height, 600);
    for (const char* file : { "mult_no_mult_map.png", "mult_no_cutscene.png" }) {
        SCOPED_TRACE(file);
        Image picture;
        ASSERT_TRUE(DecodePicture(kMult + file, picture));
        // Drawn with its lower left corner 110 points from the screen's left
        // and 127 above its foot; rows counted from the top here.
        const int left = 110;
        const int right = left + picture.width;
        const int bottom = 600 - 127;
        const int top = bottom - picture.height;
        int shown = 0;
        int hidden = 0;
        for (int y = 0; y < background.height; ++y) {
            for (int x = 0; x < background.width; ++x) {
                const bool inside = x >= left + 5 && x < right - 5 && y >= top + 5 && y < bottom - 5;
                const bool outside = x < left || x >= right || y < top || y >= bottom;
                if (inside && Alpha(background, x, y) >= 128) {
                    ++hidden;
                } else if (outside && Alpha(background, x, y) < 250) {
                    ++shown;
                }
            }
        }
        EXPECT_EQ(hidden, 0) << "pixels of the background cover the picture";
        EXPECT_EQ(shown, 0) << "pixels of the screen beneath show beside the picture";
    }
}

} // namespace
