#include "tools/slicewright/png_save.h"

#include "tests/support/temp_folder.h"
#include "tests/tools/slicewright/picture_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(SavePngTest, WritesWhatTheDecoderReadsBack)
{
    TempFolder folder;
    // Uneven sides, a row order that shows, every alpha from 1 up, and
    // transparent pixels around them.
    const Pixels picture = MarginPicture(13, 7, Rect(1, 0, 11, 6));
    WritePicture(folder / "p.png", picture);
    Pixels read;
    ASSERT_TRUE(ReadPicture(folder / "p.png", read));
    EXPECT_EQ(read.width, 13);
    EXPECT_EQ(read.height, 7);
    EXPECT_EQ(read.bgra, picture.bgra);
}

TEST(SavePngTest, StoresTheTopRowFirstInRgbaOrder)
{
    TempFolder folder;
    // One column, two rows: the bottom row blue, the top row red.
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 255, 128};
    ASSERT_TRUE(Slicewright::SavePng(folder / "p.png", pixels, 1, 2));
    const std::string bytes = ReadWholeFile(folder / "p.png");
    // The header: 1 x 2, 8 bits, colour type 6 (RGBA), not interlaced.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\0\1\0\0\0\2", 8));
    EXPECT_EQ(bytes.substr(24, 5), std::string("\x08\x06\0\0\0", 5));
    Pixels read;
    ASSERT_TRUE(ReadPicture(folder / "p.png", read));
    EXPECT_EQ(read.bgra, std::vector<uint8_t>(pixels, pixels + 8));
}

TEST(SavePngTest, FailuresAreReported)
{
    TempFolder folder;
    const Pixels picture = MarginPicture(64, 64, Rect(0, 0, 64, 64));
    EXPECT_FALSE(Slicewright::SavePng(folder / "no/such/folder.png", picture.bgra.data(), 64, 64));
    EXPECT_FALSE(Slicewright::SavePng("/dev/full", picture.bgra.data(), 64, 64));
    EXPECT_FALSE(Slicewright::SavePng(folder / "empty.png", picture.bgra.data(), 0, 5));
}

} // namespace
