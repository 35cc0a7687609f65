#include "tools/contentgen/image_writers.h"

#include "tests/engine/render/image_test_support.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/contentgen/file_readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace {

using ContentGen::Bytes;
using ContentGen::Image;
using namespace ContentGenTest;

void SetPixel(Image& image, int x, int y, int r, int g, int b, int a)
{
    uint8_t* p = image.At(x, y);
    p[0] = static_cast<uint8_t>(r);
    p[1] = static_cast<uint8_t>(g);
    p[2] = static_cast<uint8_t>(b);
    p[3] = static_cast<uint8_t>(a);
}

// 300 × 4: a row of one colour (longer than two run-length packets), a row
// of all-different pixels (longer than two raw packets), a row mixing pairs
// and singles, and a row of varying alpha; every row differs from the others
// so a flipped picture shows.
Image Fixture(bool opaque)
{
    Image image(300, 4);
    for (int x = 0; x < 300; ++x) {
        SetPixel(image, x, 0, 200, 30, 40, opaque ? 255 : 128);
        SetPixel(image, x, 1, x % 256, (x * 7) % 256, 255 - x % 256, 255);
        const int pair = x / 2 % 3;
        SetPixel(image, x, 2, pair * 80, 10, x % 5 == 0 ? 99 : 20, opaque ? 255 : 60 + pair * 50);
        SetPixel(image, x, 3, 5, 250, 5, opaque ? 255 : x % 256);
    }
    return image;
}

// A smooth opaque picture, which a JPEG keeps close.
Image Gradient()
{
    Image image(64, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            SetPixel(image, x, y, x * 4, y * 5, 128, 255);
        }
    }
    return image;
}

std::string WriteTemp(const TempFolder& folder, const Bytes& bytes, const std::string& extension)
{
    const std::string path = folder / ("picture" + extension);
    imagetest::WriteBytes(path, bytes);
    return path;
}

int MaxChannelDifference(const Image& a, const Image& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        worst = std::max(worst, std::abs(a.pixels[i] - b.pixels[i]));
    }
    return worst;
}

TEST(ImageWritersTest, PicturesReadBackAsWritten)
{
    struct Case {
        const char* name;
        Image picture;
        std::function<Bytes(const Image&)> encode;
        const char* extension;
        int tolerance; // largest channel difference allowed after decoding
    } cases[] = {
        { "PNG with alpha", Fixture(false), ContentGen::EncodePng, ".png", 0 },
        { "opaque PNG", Fixture(true), ContentGen::EncodePng, ".png", 0 },
        { "run-length TGA", Fixture(false), ContentGen::EncodeTga, ".tga", 0 },
        { "JPEG", Gradient(), [](const Image& i) { return ContentGen::EncodeJpeg(i, 90); }, ".jpg", 12 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        const std::string path = WriteTemp(folder, c.encode(c.picture), c.extension);
        Image decoded;
        ASSERT_TRUE(DecodePicture(path, decoded));
        EXPECT_EQ(decoded.width, c.picture.width);
        EXPECT_EQ(decoded.height, c.picture.height);
        if (decoded.width == c.picture.width && decoded.height == c.picture.height) {
            EXPECT_LE(MaxChannelDifference(decoded, c.picture), c.tolerance);
        }
    }
}

TEST(ImageWritersTest, HeadersTellWhatTheGameExpects)
{
    // An opaque PNG is stored without alpha (colour type 2 at byte 25).
    const Bytes opaque = ContentGen::EncodePng(Fixture(true));
    const Bytes translucent = ContentGen::EncodePng(Fixture(false));
    ASSERT_GT(opaque.size(), 26u);
    EXPECT_EQ(opaque[25], 2);
    EXPECT_EQ(translucent[25], 6);

    // TGA: run-length true colour, 32 bits, 8 alpha bits, rows from the bottom.
    const Bytes tga = ContentGen::EncodeTga(Fixture(false));
    ASSERT_GT(tga.size(), 18u);
    EXPECT_EQ(tga[2], 10);
    EXPECT_EQ(tga[12] | (tga[13] << 8), 300);
    EXPECT_EQ(tga[14] | (tga[15] << 8), 4);
    EXPECT_EQ(tga[16], 32);
    EXPECT_EQ(tga[17] & 0x0F, 8);
    EXPECT_EQ(tga[17] & 0x20, 0);

    // JPEG: three colour components, the only kind the game widens to 32 bits.
    const TempFolder folder;
    const std::string path = WriteTemp(folder, ContentGen::EncodeJpeg(Gradient(), 90), ".jpg");
    Image decoded;
    int components = 0;
    ASSERT_TRUE(DecodeJpeg(path, decoded, &components));
    EXPECT_EQ(components, 3);
}

TEST(ImageWritersTest, JpegRefusesTransparentPictures)
{
    EXPECT_THROW(ContentGen::EncodeJpeg(Fixture(false), 90), std::runtime_error);
}

} // namespace
