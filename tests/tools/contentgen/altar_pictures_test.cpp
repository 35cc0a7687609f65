// The generated name plates and slot stands of the altar screen and the
// altar level, checked against how the screens lay them out: the name stays
// inside its plate's light field, the stand's recess has the slots' mask's
// shape and the stand stands on its bottom row.

#include "tests/tools/contentgen/file_readers.h"

#include "tests/support/build_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using ContentGenTest::Alpha;
using ContentGenTest::Image;

const std::string kAltarTextures = TestPaths::BuiltDataFolder() + "/Textures/";

Image ReadAltarTexture(const std::string& file)
{
    Image image;
    EXPECT_TRUE(ContentGenTest::DecodePicture(kAltarTextures + file, image)) << file;
    return image;
}

int PlateBrightness(const Image& image, int x, int y)
{
    const uint8_t* p = image.At(x, y);
    return std::max({ p[0], p[1], p[2] });
}

// The plates' light field (x 15..151, y 15..43 of a 170 x 64 plate) holds
// the whole name in dark letters, at least 3 pixels in from its border: a
// name that fills the field loses its last letter under the border.
TEST(AltarNamePlateTest, TheNameStaysInsideThePlatesField)
{
    for (const char* file : { "MainMenu/altar_name.png", "AltarLevel/title.png" }) {
        SCOPED_TRACE(file);
        const Image plate = ReadAltarTexture(file);
        ASSERT_EQ(plate.width, 170);
        ASSERT_EQ(plate.height, 64);
        int left = plate.width;
        int right = -1;
        // The field's rows clear of its rounded corners (radius 8).
        for (int y = 23; y <= 35; ++y) {
            for (int x = 16; x <= 150; ++x) {
                if (PlateBrightness(plate, x, y) < 130) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_GE(right, 0) << "no letters on the field";
        EXPECT_GT(right - left, 60) << "a name of several letters";
        EXPECT_GE(left, 18);
        EXPECT_LE(right, 148);
        // The letters read dark on the light field.
        EXPECT_GT(PlateBrightness(plate, 17, 29), 180);
    }
}

// Each slot of the altar level (one for the altar stone, one for the
// amphora) is a recess of the mask's shape on a stand, and shows in its
// recess the shape of the artefact it waits for.
TEST(AltarSlotStandTest, TheRecessHasTheMasksShapeTheStandItsFootAndItsArtefactsShape)
{
    const Image mask = ReadAltarTexture("ISpy/Quest/region_mask.png");
    ASSERT_EQ(mask.width, 80);
    ASSERT_EQ(mask.height, 80);
    const Image stone = ReadAltarTexture("AltarLevel/socket_stone.png");
    const Image amphora = ReadAltarTexture("AltarLevel/socket_amphora.png");
    for (const Image* stand : { &stone, &amphora }) {
        ASSERT_EQ(stand->width, 80);
        ASSERT_EQ(stand->height, 112);
        // Wherever the mask takes the pointer, the stand's recess is drawn.
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 80; ++x) {
                if (Alpha(mask, x, y) > 0) {
                    ASSERT_EQ(Alpha(*stand, x, y), 255) << x << ", " << y;
                }
            }
        }
        // The recess is darker than its bronze rim, and lit towards its floor.
        EXPECT_LT(PlateBrightness(*stand, 40, 40), PlateBrightness(*stand, 5, 40));
        EXPECT_LT(PlateBrightness(*stand, 40, 12), PlateBrightness(*stand, 40, 68));
        EXPECT_EQ(Alpha(*stand, 0, 0), 0);
        EXPECT_EQ(Alpha(*stand, 79, 0), 0);
        EXPECT_EQ(Alpha(*stand, 40, 111), 255) << "the foot on the bottom row";
    }
    // The two recesses differ where their artefacts' shapes are cut.
    int differ = 0;
    for (int y = 16; y < 68; ++y) {
        for (int x = 16; x < 64; ++x) {
            differ += std::abs(PlateBrightness(stone, x, y) - PlateBrightness(amphora, x, y)) > 12 ? 1 : 0;
        }
    }
    EXPECT_GT(differ, 150) << "the slots do not show what goes in them";
}

} // namespace
