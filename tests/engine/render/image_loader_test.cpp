/*
 * Tests for ImageLoader. It reads PNG, TGA and JPEG files, and colour/alpha JPEG pairs, into the
 * shared decode buffer as four bytes per pixel in B, G, R, A order with the bottom row first. The
 * fixture installs 1 MiB buffers filled with 0xEE, so any byte the loader wrote or left alone can
 * be seen. It also captures logged error lines as title/text pairs. Each failed load must leave
 * its PictureRecord unchanged and log exactly one line. The later tests cover the choice of
 * decoder by extension, the converted-mode file names, the size limits of the buffers and the
 * padding to power-of-two sides.
 */
#include "engine/render/image_decode.h"
#include "engine/render/image_loader.h"
#include "engine/system/log.h"

#include "tests/engine/render/image_test_support.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using imagetest::PngFile;

// 1 << 20 is 1,048,576 bytes per buffer, so 512 x 512 pixels at four bytes fill it exactly. The
// size-limit and padding tests depend on that figure.
const size_t kTestBufferSize = 1 << 20;

// Pixels as a viewer sees them (top row first, R, G, B, A) turned into the
// decode buffer's layout (bottom row first, B, G, R, A).
std::vector<uint8_t> AsDecoded(int width, int height, const std::vector<uint8_t>& rgbaTopFirst)
{
    // Walks the source rows from the last to the first. For a 1 x 2 picture with top row {1,2,3,4}
    // and bottom row {5,6,7,8}, the result is {7,6,5,8, 3,2,1,4}.
    std::vector<uint8_t> out;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgbaTopFirst[static_cast<size_t>((y * width + x) * 4)];
            // Swaps bytes 0 and 2 and keeps alpha fourth, so R, G, B, A becomes B, G, R, A.
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    return out;
}

class ImageLoaderTest : public ::testing::Test {
protected:
    // Every test starts with the fixture's buffers installed for the whole process and with
    // converted mode off, whatever an earlier test left behind.
    void SetUp() override
    {
        ImageLoader::SetDecodeBuffers(buffers.View());
        ImageLoader::SetConvertedImages(false);
        // 0xEE marks bytes nobody has written, so a test can tell the decoded picture apart from
        // an overrun past its end.
        std::memset(buffers.View().shared, 0xEE, kTestBufferSize);
        std::memset(buffers.View().work, 0xEE, kTestBufferSize);
    }
    void TearDown() override
    {
        // Installs an empty DecodeBuffers so that no later test, including tests without this
        // fixture, sees this fixture's buffers.
        ImageLoader::SetDecodeBuffers(DecodeBuffers());
        ImageLoader::SetConvertedImages(false);
    }

    // Copies the first `bytes` bytes of the installed shared buffer, where the loaders leave the
    // picture. `bytes` must stay within kTestBufferSize.
    std::vector<uint8_t> Shared(size_t bytes) const
    {
        const uint8_t* p = buffers.View().shared;
        return std::vector<uint8_t>(p, p + bytes);
    }

    // Loads `path` into a fresh record and checks that a load that failed
    // left the record alone.
    bool Load(const std::string& path, PictureRecord& record)
    {
        // Resetting to the marked record gives a known starting state. A failed load that changed
        // any field then fails the comparison below.
        record = imagetest::MarkedRecord();
        const bool ok = ImageLoader(record, path).Load();
        if (!ok) {
            EXPECT_TRUE(imagetest::SameRecord(record, imagetest::MarkedRecord())) << path;
        }
        return ok;
    }

    // Tolerance covers lossy JPEG coding and gamma rounding. The ASSERT on size returns from this
    // helper only, so the calling test carries on.
    void ExpectNear(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected, int tolerance,
        const std::string& what)
    {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " byte " << i;
        }
    }

    imagetest::WorkingFolder folder;
    // Collects each logged line as a pair of title and text, read through Lines() and emptied by
    // Clear().
    imagetest::ErrorCapture errors;
    // Gives a 1 MiB shared buffer and a 1 MiB work buffer, both reached through View().
    OwnedDecodeBuffers buffers{kTestBufferSize};
};

// ---------------------------------------------------------------------------
// PNG

TEST_F(ImageLoaderTest, PngOfEveryKindEndsAsBgraBottomRowFirst)
{
    struct Case {
        const char* name;
        PngFile file;
        std::vector<uint8_t> seen; // top row first, R, G, B, A
        int tolerance;
    };
    // Builds a PngFile from the packed sample bytes of its rows at the given bit depth.
    auto png = [](int w, int h, int type, int depth, std::vector<uint8_t> rows) {
        PngFile f;
        f.width = w;
        f.height = h;
        f.colorType = type;
        f.bitDepth = depth;
        f.rows = std::move(rows);
        return f;
    };
    // Indices 1 and 2 pick palette entries (0,0,255) and (1,2,3). Entry 1 has alpha 100. Entry 2
    // has no transparency entry and so comes out opaque at 255.
    PngFile palette = png(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 2});
    palette.palette = {255, 0, 0, 0, 0, 255, 1, 2, 3};
    palette.paletteAlpha = {0, 100};
    // One byte 0x01 holds two 4-bit indices, high nibble first: 0 and then 1. They select
    // (10,20,30) and (40,50,60).
    PngFile palette4 = png(2, 1, PNG_COLOR_TYPE_PALETTE, 4, {0x01});
    palette4.palette = {10, 20, 30, 40, 50, 60};
    // Grey 7 is the transparent key, so the first pixel gets alpha 0 and the grey 8 pixel stays
    // opaque.
    PngFile greyKey = png(2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 8});
    greyKey.transparentGrey = 7;
    // Pixel i of the 3 x 3 picture is (20i, 3i, 250 - i). Interlacing only changes how the file
    // stores the rows, so the expected pixels are the same plus alpha 255.
    PngFile interlaced = png(3, 3, PNG_COLOR_TYPE_RGB, 8, {});
    std::vector<uint8_t> interlacedSeen;
    for (uint8_t i = 0; i < 9; ++i) {
        interlaced.rows.insert(interlaced.rows.end(), {uint8_t(i * 20), uint8_t(i * 3), uint8_t(250 - i)});
        interlacedSeen.insert(interlacedSeen.end(), {uint8_t(i * 20), uint8_t(i * 3), uint8_t(250 - i), 255});
    }
    interlaced.interlaced = true;
    // The 136 expected below follows from 64/255 = 0.251, raised to 1/2.2 to give 0.534, times
    // 255. Tolerance 1 covers the rounding.
    PngFile linearGrey = png(1, 1, PNG_COLOR_TYPE_GRAY, 8, {64});
    linearGrey.gamma = 1.0;

    // In the 16-bit case only the high bytes 0x12, 0x56, 0x9a and 0xde survive. In the 1-bit case
    // 0xA0 is the bits 1010, which read as white, black, white, black.
    const Case cases[] = {
        {"rgba", png(2, 2, PNG_COLOR_TYPE_RGBA, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
            {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 0},
        {"rgb gets opaque alpha", png(2, 1, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 40, 50, 60}),
            {10, 20, 30, 255, 40, 50, 60, 255}, 0},
        {"grey without alpha", png(2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 200}), {7, 7, 7, 255, 200, 200, 200, 255}, 0},
        {"grey with alpha", png(1, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {50, 128, 60, 0}),
            {50, 50, 50, 128, 60, 60, 60, 0}, 0},
        {"palette with transparency", palette, {0, 0, 255, 100, 1, 2, 3, 255}, 0},
        {"4-bit palette", palette4, {10, 20, 30, 255, 40, 50, 60, 255}, 0},
        {"16-bit channels keep their high byte",
            png(1, 1, PNG_COLOR_TYPE_RGBA, 16, {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0}),
            {0x12, 0x56, 0x9a, 0xde}, 0},
        {"1-bit grey", png(4, 1, PNG_COLOR_TYPE_GRAY, 1, {0xA0}),
            {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255}, 0},
        {"grey colour key becomes transparent", greyKey, {7, 7, 7, 0, 8, 8, 8, 255}, 0},
        {"interlaced", interlaced, interlacedSeen, 0},
        // A file that says it is linear is brightened for a 2.2 screen.
        {"file gamma", linearGrey, {136, 136, 136, 255}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing errors for each case makes the empty-log check below apply to this case alone.
        // Every case also overwrites the same p.png.
        errors.Clear();
        imagetest::WritePng("p.png", c.file);
        PictureRecord record;
        ASSERT_TRUE(Load("p.png", record));
        EXPECT_EQ(record.width, c.file.width);
        EXPECT_EQ(record.height, c.file.height);
        // Every PNG kind, RGB and grey included, comes out at four bytes per pixel with hasAlpha
        // set.
        EXPECT_EQ(record.bytesPerPixel, 4);
        EXPECT_TRUE(record.hasAlpha);
        // Only the picture's own bytes are compared. Bytes after it keep the 0xEE fill.
        ExpectNear(Shared(c.seen.size()), AsDecoded(c.file.width, c.file.height, c.seen), c.tolerance, c.name);
        EXPECT_TRUE(errors.Lines().empty());
    }
}

// A PNG that fails its signature check or breaks while decoding logs one ERROR line whose text
// begins with the listed prefix.
TEST_F(ImageLoaderTest, BrokenPngIsLoggedAndLeavesTheRecord)
{
    PngFile good;
    good.width = 8;
    good.height = 8;
    good.colorType = PNG_COLOR_TYPE_RGB;
    good.rows.assign(8 * 8 * 3, 90);
    imagetest::WritePng("good.png", good);
    const std::vector<uint8_t> bytes = imagetest::ReadBytes("good.png");
    std::vector<uint8_t> badCrc = bytes;
    // A PNG ends with the 12-byte IEND chunk, and the 4-byte IDAT CRC comes before it, so the
    // offset 20 from the end lies in the IDAT data itself.
    badCrc[bytes.size() - 20] ^= 0xFF; // inside the compressed data
    // Ten bytes starting with a GIF signature, which fails the PNG signature check.
    std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* text;
    } cases[] = {
        {"not a PNG", notPng, "Can't load texture p.png. Error while opening file."},
        {"shorter than the signature", {0x89, 'P', 'N'}, "Can't load texture p.png. Error while opening file."},
        {"cut in the header", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20),
            "Can't load texture p.png. Error while reading texture data"},
        {"cut in the pixels", std::vector<uint8_t>(bytes.begin(), bytes.end() - 30),
            "Can't load texture p.png. Error while reading texture data"},
        {"corrupt pixel data", badCrc, "Can't load texture p.png. Error while reading texture data"},
    };
    // The header case keeps 20 bytes: the 8-byte signature, IHDR's length and type, and 4 bytes of
    // its data. Both signature failures log the opening error, and the later failures log the
    // reading error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.Clear();
        imagetest::WriteBytes("p.png", c.bytes);
        PictureRecord record;
        EXPECT_FALSE(Load("p.png", record));
        ASSERT_EQ(errors.Lines().size(), 1u);
        EXPECT_EQ(errors.Lines()[0].first, "ERROR");
        // rfind(text, 0) == 0 means the logged text starts with the listed prefix. Any detail that
        // follows it is not checked.
        EXPECT_EQ(errors.Lines()[0].second.rfind(c.text, 0), 0u) << errors.Lines()[0].second;
    }
}

// Missing files and unknown extensions log one line naming the path as given, backslashes and
// upper-case extension included.
TEST_F(ImageLoaderTest, AMissingPictureOfAnyTypeIsLoggedByName)
{
    // A picture that is not there (or whose name no decoder takes) shows
    // nothing; the log is where the content maker learns which one.
    struct Case {
        const char* path;
        const char* text;
    } cases[] = {
        {"none.png", "Can't load texture none.png. Error while opening file."},
        {"none.tga", "Can't load texture none.tga. Error while opening file."},
        {"none.jpg", "Can't load texture none.jpg. Error while opening file."},
        {"pieces\\none.PNG", "Can't load texture pieces\\none.PNG. Error while opening file."},
        {"none.bmp", "Can't load texture none.bmp. It is of no known picture type."},
        // No file name is no picture, and no fault of the loader's.
        {"", nullptr},
        {"textures\\Particles\\", nullptr},
    };
    // The cases with a null text are an empty path and a path ending in a separator. Both must
    // fail without logging anything.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        errors.Clear();
        PictureRecord record;
        EXPECT_FALSE(Load(c.path, record));
        if (c.text == nullptr) {
            EXPECT_TRUE(errors.Lines().empty());
            continue;
        }
        ASSERT_EQ(errors.Lines().size(), 1u);
        EXPECT_EQ(errors.Lines()[0].first, "ERROR");
        EXPECT_EQ(errors.Lines()[0].second, c.text);
    }
}

// ---------------------------------------------------------------------------
// TGA

TEST_F(ImageLoaderTest, TgaTypesDecodeToBgra)
{
    using imagetest::TgaBytes;
    // TgaBytes takes the image type, width, height, bit depth and pixel bytes. The optional
    // trailing numbers are read here as identification length, colour-map type, map length and map
    // entry depth. Type 2 is uncompressed true colour and type 10 is run-length true colour.
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int width;
        int height;
        std::vector<uint8_t> decoded; // bottom row first, B, G, R, A
    } cases[] = {
        {"raw 24-bit", TgaBytes(2, 2, 1, 24, {1, 2, 3, 4, 5, 6}), 2, 1, {1, 2, 3, 255, 4, 5, 6, 255}},
        {"raw 32-bit keeps rows in file order", TgaBytes(2, 1, 2, 32, {1, 2, 3, 4, 5, 6, 7, 8}), 1, 2,
            {1, 2, 3, 4, 5, 6, 7, 8}},
        {"run-length repeat packet", TgaBytes(10, 3, 1, 24, {0x82, 9, 8, 7}), 3, 1,
            {9, 8, 7, 255, 9, 8, 7, 255, 9, 8, 7, 255}},
        {"run-length raw and repeat packets", TgaBytes(10, 3, 1, 32, {0x01, 1, 2, 3, 4, 5, 6, 7, 8, 0x80, 9, 9, 9, 9}),
            3, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9}},
        {"packet running past the end is cut", TgaBytes(10, 2, 1, 24, {0x84, 1, 2, 3}), 2, 1,
            {1, 2, 3, 255, 1, 2, 3, 255}},
        {"raw packet running past the end is cut", TgaBytes(10, 1, 1, 24, {0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9}), 1, 1,
            {1, 2, 3, 255}},
        {"identification field is skipped", TgaBytes(2, 1, 1, 24, {'i', 'd', '!', 1, 2, 3}, 3), 1, 1,
            {1, 2, 3, 255}},
        {"colour map of a true-colour file is skipped", TgaBytes(2, 1, 1, 24, {0, 0, 0, 0, 0, 0, 1, 2, 3}, 0, 1, 2, 24),
            1, 1, {1, 2, 3, 255}},
        {"24-bit colour map before true-colour pixels", TgaBytes(1, 1, 1, 24, {0, 0, 0, 1, 2, 3}, 0, 1, 1, 24), 1, 1,
            {1, 2, 3, 255}},
    };
    // 0x82 has its high bit set, so it is a repeat packet of (0x82 & 0x7F) + 1 = 3 pixels. 0x01 is
    // a raw packet of 2 pixels. 0x84 asks for 5 pixels but only 2 fit, and 0x02 asks for 3 where 1
    // fits. The loader cuts both of these short without error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both buffers are refilled for each case. A larger earlier case would otherwise leave
        // written bytes where this case checks for 0xEE.
        std::memset(buffers.View().shared, 0xEE, kTestBufferSize);
        std::memset(buffers.View().work, 0xEE, kTestBufferSize);
        imagetest::WriteBytes("t.tga", c.file);
        PictureRecord record;
        ASSERT_TRUE(Load("t.tga", record));
        EXPECT_EQ(record.width, c.width);
        EXPECT_EQ(record.height, c.height);
        EXPECT_EQ(record.bytesPerPixel, 4);
        EXPECT_TRUE(record.hasAlpha);
        // The TGA's own pixel bytes are already B, G, R(, A) and bottom row first, so 32-bit data
        // passes through unchanged and 24-bit data gains alpha 255.
        EXPECT_EQ(Shared(c.decoded.size()), c.decoded);
        // Nothing lands beyond the picture in either buffer.
        EXPECT_EQ(buffers.View().shared[c.decoded.size()], 0xEE);
        EXPECT_EQ(buffers.View().work[c.decoded.size()], 0xEE);
        EXPECT_TRUE(errors.Lines().empty());
    }
}

// Unsupported formats log under the title held in `tga`. Truncated data and size refusals log
// under ERROR.
TEST_F(ImageLoaderTest, UnsupportedOrCutTgaIsLoggedAndLeavesTheRecord)
{
    using imagetest::TgaBytes;
    // Title of the log lines for formats the TGA reader does not handle.
    const std::string tga = "?????? TGA";
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        std::string title;
        std::string text;
    } cases[] = {
        {"8-bit greyscale", TgaBytes(3, 1, 1, 8, {5}), tga, "Unsupported image depth."},
        {"32-bit greyscale reads no pixels", TgaBytes(3, 1, 1, 32, {1, 2, 3, 4}), tga, "Unsupported image type."},
        {"24-bit run-length greyscale", TgaBytes(11, 1, 1, 24, {0x80, 1, 2, 3}), tga, "Unsupported image type."},
        {"16-bit true colour", TgaBytes(2, 1, 1, 16, {1, 2}), tga, "Unsupported image depth."},
        {"16-bit colour map", TgaBytes(1, 1, 1, 8, {0, 0, 0}, 0, 1, 1, 16), tga,
            "Only 24bit paletted images are supported."},
        {"8-bit indices", TgaBytes(1, 1, 1, 8, {1, 2, 3, 0}, 0, 1, 1, 24), tga, "Unsupported image depth."},
        {"unknown type", TgaBytes(5, 1, 1, 24, {1, 2, 3}), tga, "Unsupported image type."},
        {"header cut short", {0, 0, 2, 0, 0}, "ERROR", "Can't load texture t.tga. Unexpected end of file."},
        {"raw pixels cut short", TgaBytes(2, 2, 2, 24, {1, 2, 3, 4, 5, 6}), "ERROR",
            "Can't load texture t.tga. Unexpected end of file."},
        {"run-length data cut short", TgaBytes(10, 4, 1, 24, {0x81, 1, 2, 3}), "ERROR",
            "Can't load texture t.tga. Unexpected end of file."},
        {"colour map cut short", TgaBytes(1, 1, 1, 24, {1, 2, 3}, 0, 1, 4, 24), "ERROR",
            "Can't load texture t.tga. Unexpected end of file."},
        {"empty picture", TgaBytes(2, 0, 5, 24, {}), "ERROR",
            "Can't load texture t.tga. The picture of 0 x 5 pixels does not fit the decode buffer."},
    };
    // Type 3 is uncompressed greyscale and type 11 run-length greyscale. The header case gives 5
    // bytes of the 18-byte TGA header. The colour-map case needs 4 entries of 3 bytes but holds 3
    // bytes. A 0 x 5 picture is refused as not fitting the buffer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.Clear();
        imagetest::WriteBytes("t.tga", c.file);
        PictureRecord record;
        EXPECT_FALSE(Load("t.tga", record));
        ASSERT_EQ(errors.Lines().size(), 1u);
        // The title tells which path refused the file: the format check, or the read and size
        // checks.
        EXPECT_EQ(errors.Lines()[0].first, c.title);
        EXPECT_EQ(errors.Lines()[0].second, c.text);
    }
}

// ---------------------------------------------------------------------------
// JPEG

TEST_F(ImageLoaderTest, JpegLandsBottomRowFirstWithOpaqueAlpha)
{
    // JPEGs come out at four bytes per pixel but with hasAlpha false. Greyscale is copied into B,
    // G and R.
    struct Case {
        const char* name;
        int width;
        int height;
        int components;
        std::vector<uint8_t> pixels; // top row first
        std::vector<uint8_t> seen;   // top row first, R, G, B, A
    } cases[] = {
        {"one row", 2, 1, 3, {10, 20, 30, 200, 100, 50}, {10, 20, 30, 255, 200, 100, 50, 255}},
        {"two rows", 2, 2, 3, {10, 20, 30, 200, 100, 50, 0, 0, 0, 255, 255, 255},
            {10, 20, 30, 255, 200, 100, 50, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        {"greyscale widened to four bytes", 2, 1, 1, {0, 200}, {0, 0, 0, 255, 200, 200, 200, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        imagetest::WriteJpeg("j.jpg", c.width, c.height, c.components, c.pixels);
        PictureRecord record;
        ASSERT_TRUE(Load("j.jpg", record));
        EXPECT_EQ(record.width, c.width);
        EXPECT_EQ(record.height, c.height);
        EXPECT_EQ(record.bytesPerPixel, 4);
        EXPECT_FALSE(record.hasAlpha);
        // Tolerance 3 absorbs the loss from JPEG compression.
        ExpectNear(Shared(c.seen.size()), AsDecoded(c.width, c.height, c.seen), 3, c.name);
    }
    // Errors are never cleared inside the loop, so this checks that no case across the whole run
    // logged anything.
    EXPECT_TRUE(errors.Lines().empty());
}

// A missing, garbled, truncated or empty JPEG fails the load and logs one ERROR line. For files
// that exist, only the prefix naming the file is checked.
TEST_F(ImageLoaderTest, MissingOrBrokenJpegIsLoggedNeverFatal)
{
    imagetest::WriteJpeg("good.jpg", 16, 16, 3, std::vector<uint8_t>(16 * 16 * 3, 77));
    const std::vector<uint8_t> good = imagetest::ReadBytes("good.jpg");
    struct Case {
        const char* name;
        const char* path;
        std::vector<uint8_t> bytes; // not written when empty
        const char* text;
    } cases[] = {
        {"missing", "none.jpg", {}, "Can't load texture none.jpg. Error while opening file."},
        {"not a JPEG", "j.jpg", {'h', 'e', 'l', 'l', 'o'}, "Can't load texture j.jpg. "},
        {"cut in the header", "j.jpg", std::vector<uint8_t>(good.begin(), good.begin() + 40),
            "Can't load texture j.jpg. "},
        {"empty file", "e.jpg", {}, "Can't load texture e.jpg. "},
    };
    // The loop writes no file when the bytes are empty, so the empty e.jpg is created here, while
    // none.jpg stays missing.
    imagetest::WriteBytes("e.jpg", {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.Clear();
        if (!c.bytes.empty()) {
            imagetest::WriteBytes(c.path, c.bytes);
        }
        PictureRecord record;
        EXPECT_FALSE(Load(c.path, record));
        ASSERT_EQ(errors.Lines().size(), 1u);
        EXPECT_EQ(errors.Lines()[0].first, "ERROR");
        EXPECT_EQ(errors.Lines()[0].second.rfind(c.text, 0), 0u) << errors.Lines()[0].second;
    }
}

// mask.msk reads the colour file maskb.jpg and takes the fourth byte from the grey maska.jpg. Grey
// 0 and 255 become alpha 0 and 255 behind the swapped colour bytes.
TEST_F(ImageLoaderTest, ColourAndAlphaPairMakeOnePicture)
{
    imagetest::WriteJpeg("maskb.jpg", 2, 1, 3, {10, 20, 30, 200, 100, 50});
    imagetest::WriteJpeg("maska.jpg", 2, 1, 1, {0, 255});
    PictureRecord record;
    ASSERT_TRUE(Load("mask.msk", record));
    EXPECT_EQ(record.width, 2);
    EXPECT_EQ(record.height, 1);
    EXPECT_EQ(record.bytesPerPixel, 4);
    EXPECT_TRUE(record.hasAlpha);
    ExpectNear(Shared(8), {30, 20, 10, 0, 50, 100, 200, 255}, 3, "pair");
}

TEST_F(ImageLoaderTest, BrokenColourAndAlphaPairIsRefused)
{
    struct Case {
        const char* name;
        bool colour;
        bool alpha;
        int alphaWidth;
        const char* text;
    } cases[] = {
        {"colour missing", false, true, 2, "Can't load texture maskb.jpg. Error while opening file."},
        {"alpha missing", true, false, 2, "Can't load texture maska.jpg. Error while opening file."},
        {"sizes differ", true, true, 3, "Can't load texture maska.jpg. Its size differs from the colour picture "
                                        "maskb.jpg."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.Clear();
        // Both files are removed first, so each case sees only the files it writes. The error line
        // names whichever file failed to open or to match.
        std::filesystem::remove("maskb.jpg");
        std::filesystem::remove("maska.jpg");
        if (c.colour) {
            imagetest::WriteJpeg("maskb.jpg", 2, 1, 3, {10, 20, 30, 200, 100, 50});
        }
        if (c.alpha) {
            imagetest::WriteJpeg("maska.jpg", c.alphaWidth, 1, 1, std::vector<uint8_t>(c.alphaWidth, 128));
        }
        PictureRecord record;
        EXPECT_FALSE(Load("mask.msk", record));
        ASSERT_EQ(errors.Lines().size(), 1u);
        EXPECT_EQ(errors.Lines()[0].second, c.text);
    }
}

// ---------------------------------------------------------------------------
// Choice of the decoder and converted mode

TEST_F(ImageLoaderTest, ExtensionChoosesTheDecoderExactly)
{
    // The same pixels are written under lower-, upper- and mixed-case names. Mixed case such as
    // .Png is refused even though the file exists.
    PngFile png;
    png.width = 3;
    png.height = 1;
    png.colorType = PNG_COLOR_TYPE_RGB;
    png.rows.assign(9, 40);
    for (const char* name : {"p.png", "p.PNG", "p.Png"}) {
        imagetest::WritePng(name, png);
    }
    for (const char* name : {"j.jpg", "j.JPG", "j.Jpg"}) {
        imagetest::WriteJpeg(name, 5, 1, 3, std::vector<uint8_t>(15, 40));
    }
    for (const char* name : {"t.tga", "t.TGA", "t.Tga"}) {
        imagetest::WriteBytes(name, imagetest::TgaBytes(2, 7, 1, 24, std::vector<uint8_t>(21, 40)));
    }
    // The widths differ by type (3 for PNG, 5 JPEG, 7 TGA, 9 mask), so the width shows which
    // decoder read the file.
    imagetest::WriteJpeg("mb.jpg", 9, 1, 3, std::vector<uint8_t>(27, 40));
    imagetest::WriteJpeg("ma.jpg", 9, 1, 1, std::vector<uint8_t>(9, 40));

    struct Case {
        const char* path;
        int width; // 0: not decoded
        bool hasAlpha;
    } cases[] = {
        {"p.png", 3, true}, {"p.PNG", 3, true}, {"p.Png", 0, false},
        {"j.jpg", 5, false}, {"j.JPG", 5, false}, {"j.Jpg", 0, false},
        {"t.tga", 7, true}, {"t.TGA", 7, true}, {"t.Tga", 0, false},
        {"m.msk", 9, true}, {"m.MSK", 9, true}, {"m.bmp", 0, false}, {"png", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        errors.Clear();
        PictureRecord record;
        const bool ok = Load(c.path, record);
        EXPECT_EQ(ok, c.width != 0);
        if (ok) {
            EXPECT_EQ(record.width, c.width);
            EXPECT_EQ(record.hasAlpha, c.hasAlpha);
            EXPECT_TRUE(errors.Lines().empty());
        } else {
            // The record is as it was (Load checks it) and the file is named.
            ASSERT_EQ(errors.Lines().size(), 1u);
            EXPECT_EQ(errors.Lines()[0].second, std::string("Can't load texture ") + c.path
                    + ". It is of no known picture type.");
        }
    }
}

// Only all-lower or all-upper extensions after a dot are recognised. A bare "png" and the empty
// string are Unknown.
TEST(ImageFileTypeTest, AllLowerOrAllUpperCaseExtensionsOnly)
{
    const struct {
        const char* path;
        ImageFileType type;
    } cases[] = {
        {"a.jpg", ImageFileType::Jpeg}, {"A.JPG", ImageFileType::Jpeg}, {"a\\b.png", ImageFileType::Png},
        {"b.PNG", ImageFileType::Png}, {"c.tga", ImageFileType::Tga}, {"c.TGA", ImageFileType::Tga},
        {"m.msk", ImageFileType::Mask}, {"m.MSK", ImageFileType::Mask}, {"p.Png", ImageFileType::Unknown},
        {"b.bmp", ImageFileType::Unknown}, {"png", ImageFileType::Unknown}, {"", ImageFileType::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImageFileTypeOf(c.path), c.type) << c.path;
    }
}

// PNG names gain _pb/_pa and TGA names gain _tb/_ta before a lower-case .jpg. A .msk name drops
// its extension and gains b/a.
TEST(ConvertedImageNamesTest, DerivedNames)
{
    struct Case {
        const char* path;
        const char* colour;
        const char* alpha;
    } pairs[] = {
        {"textures\\a.png", "textures\\a_pb.jpg", "textures\\a_pa.jpg"},
        {"a.PNG", "a_pb.jpg", "a_pa.jpg"},
        {"font\\arial.tga", "font\\arial_tb.jpg", "font\\arial_ta.jpg"},
        {"b.TGA", "b_tb.jpg", "b_ta.jpg"},
        {"mask.msk", "maskb.jpg", "maska.jpg"},
    };
    for (const Case& c : pairs) {
        std::string colour;
        std::string alpha;
        // SplitJpegPaths gives its two results through the reference arguments.
        ImageLoader::SplitJpegPaths(c.path, colour, alpha);
        EXPECT_EQ(colour, c.colour) << c.path;
        EXPECT_EQ(alpha, c.alpha) << c.path;
    }
    struct Jpeg {
        const char* path;
        const char* read;
    } jpegs[] = {
        {"textures\\b.jpg", "textures\\b_b.jpg"},
        {"B.JPG", "B_b.jpg"},
        {"..\\screenbranding\\loading.jpg", "..\\screenbranding\\loading.jpg"},
        {"..\\screenbranding\\splash2.jpg", "..\\screenbranding\\splash2.jpg"},
        {"..\\screenbranding\\splash3.jpg", "..\\screenbranding\\splash3.jpg"},
        // Only the exact names keep theirs.
        {"../screenbranding/splash2.jpg", "../screenbranding/splash2_b.jpg"},
        {"..\\screenbranding\\splash4.jpg", "..\\screenbranding\\splash4_b.jpg"},
    };
    // ConvertedJpegPath adds _b and writes the extension lower case. Only the three listed
    // backslash paths keep their names, so the same name with forward slashes still gets _b.
    for (const Jpeg& j : jpegs) {
        EXPECT_EQ(ImageLoader::ConvertedJpegPath(j.path), j.read) << j.path;
    }
}

// With converted mode on, PNG and TGA load from their JPEG pairs and a JPEG loads from its _b
// form. The mask pair m.msk fails although mb.jpg and ma.jpg exist.
TEST_F(ImageLoaderTest, ConvertedModeReadsTheJpegForms)
{
    std::filesystem::create_directory("textures");
    imagetest::WriteJpeg("textures/a_pb.jpg", 2, 1, 3, {10, 20, 30, 200, 100, 50});
    imagetest::WriteJpeg("textures/a_pa.jpg", 2, 1, 1, {255, 0});
    imagetest::WriteJpeg("textures/f_tb.jpg", 3, 1, 3, std::vector<uint8_t>(9, 60));
    imagetest::WriteJpeg("textures/f_ta.jpg", 3, 1, 1, std::vector<uint8_t>(3, 60));
    imagetest::WriteJpeg("textures/b_b.jpg", 4, 1, 3, std::vector<uint8_t>(12, 60));
    // The unconverted files are there too and must not be read.
    imagetest::WriteJpeg("textures/b.jpg", 6, 1, 3, std::vector<uint8_t>(18, 60));
    imagetest::WriteJpeg("mb.jpg", 9, 1, 3, std::vector<uint8_t>(27, 40));
    imagetest::WriteJpeg("ma.jpg", 9, 1, 1, std::vector<uint8_t>(9, 40));
    ImageLoader::SetConvertedImages(true);

    struct Case {
        const char* path;
        int width; // 0: nothing loaded
        bool hasAlpha;
    } cases[] = {
        {"textures\\a.png", 2, true},
        {"textures\\f.tga", 3, true},
        {"textures\\b.jpg", 4, false},
        {"m.msk", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        PictureRecord record;
        EXPECT_EQ(Load(c.path, record), c.width != 0);
        if (c.width != 0) {
            EXPECT_EQ(record.width, c.width);
            EXPECT_EQ(record.hasAlpha, c.hasAlpha);
        }
    }
    // The pair's alpha file gives the fourth byte.
    PictureRecord record;
    ASSERT_TRUE(Load("textures\\a.png", record));
    // The grey values 255 and 0 of a_pa.jpg become the alpha bytes behind the B, G, R of a_pb.jpg.
    ExpectNear(Shared(8), {30, 20, 10, 255, 50, 100, 200, 0}, 3, "converted pair");
}

// ---------------------------------------------------------------------------
// Decode buffers

TEST_F(ImageLoaderTest, PictureMustFitTheBuffersBeforeAnythingIsRead)
{
    using imagetest::TgaBytes;
    // 512 x 512 at four bytes is exactly the 1 MiB of the test buffers.
    imagetest::WriteBytes("fits.tga", TgaBytes(2, 512, 512, 32, std::vector<uint8_t>(512 * 512 * 4, 9)));
    // 512 x 513 x 4 = 1,050,624 bytes, one row more than the 1,048,576-byte buffer.
    imagetest::WriteBytes("tall.tga", TgaBytes(2, 512, 513, 32, std::vector<uint8_t>(512 * 513 * 4, 9)));
    // huge.tga has no pixel data at all. The load logs the size refusal rather than an end-of-file
    // error, so the size check comes before any pixel is read.
    imagetest::WriteBytes("huge.tga", TgaBytes(2, 65535, 65535, 32, {}));
    PngFile bigPng;
    bigPng.width = 600;
    bigPng.height = 600;
    // Size is judged at four bytes per output pixel, so a 600 x 600 grey PNG (1,440,000 bytes) is
    // refused despite one byte per pixel in the file.
    bigPng.colorType = PNG_COLOR_TYPE_GRAY;
    bigPng.rows.assign(600 * 600, 0);
    imagetest::WritePng("big.png", bigPng);
    imagetest::WriteJpeg("big.jpg", 600, 600, 1, std::vector<uint8_t>(600 * 600, 0));
    imagetest::WriteJpeg("bigb.jpg", 600, 600, 3, std::vector<uint8_t>(600 * 600 * 3, 0));
    imagetest::WriteJpeg("biga.jpg", 600, 600, 1, std::vector<uint8_t>(600 * 600, 0));

    struct Case {
        const char* path;
        const char* refusal; // null: loads
    } cases[] = {
        {"fits.tga", nullptr},
        {"tall.tga", "Can't load texture tall.tga. The picture of 512 x 513 pixels does not fit the decode buffer."},
        {"huge.tga",
            "Can't load texture huge.tga. The picture of 65535 x 65535 pixels does not fit the decode buffer."},
        {"big.png", "Can't load texture big.png. The picture of 600 x 600 pixels does not fit the decode buffer."},
        {"big.jpg", "Can't load texture big.jpg. The picture of 600 x 600 pixels does not fit the decode buffer."},
        {"big.msk", "Can't load texture bigb.jpg. The picture of 600 x 600 pixels does not fit the decode buffer."},
    };
    // The mask case's message names the colour file bigb.jpg, which is checked first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        errors.Clear();
        PictureRecord record;
        EXPECT_EQ(Load(c.path, record), c.refusal == nullptr);
        if (c.refusal != nullptr) {
            ASSERT_EQ(errors.Lines().size(), 1u);
            EXPECT_EQ(errors.Lines()[0].second, c.refusal);
        }
    }
}

TEST_F(ImageLoaderTest, CallerBuffersLeaveTheSharedOnesAlone)
{
    imagetest::WriteBytes("t.tga", imagetest::TgaBytes(2, 2, 1, 24, {1, 2, 3, 4, 5, 6}));
    // 4096 bytes hold the 2 x 1 picture (8 bytes) with room to spare.
    OwnedDecodeBuffers own(4096);
    PictureRecord record;
    ASSERT_TRUE(ImageLoader(record, "t.tga", own.View()).Load());
    const uint8_t expected[] = {1, 2, 3, 255, 4, 5, 6, 255};
    EXPECT_EQ(std::memcmp(own.View().shared, expected, sizeof(expected)), 0);
    // Passing buffers to the constructor leaves the installed shared and work buffers untouched.
    EXPECT_EQ(Shared(8), std::vector<uint8_t>(8, 0xEE));
    EXPECT_EQ(buffers.View().work[0], 0xEE);

    // A picture too big for the caller's buffers is refused even though the
    // process-wide ones would hold it.
    imagetest::WriteBytes("w.tga", imagetest::TgaBytes(2, 64, 64, 24, std::vector<uint8_t>(64 * 64 * 3, 1)));
    EXPECT_FALSE(ImageLoader(record, "w.tga", own.View()).Load());
    EXPECT_EQ(errors.Lines().size(), 1u);
}

TEST_F(ImageLoaderTest, NoBuffersIsAnErrorNotACrash)
{
    imagetest::WriteBytes("t.tga", imagetest::TgaBytes(2, 2, 1, 24, {1, 2, 3, 4, 5, 6}));
    imagetest::WriteJpeg("j.jpg", 2, 1, 3, std::vector<uint8_t>(6, 0));
    // p.png and m.msk do not exist, yet all four paths log the buffer message, so the buffer check
    // comes before any file is opened.
    ImageLoader::SetDecodeBuffers(DecodeBuffers());
    for (const char* path : {"t.tga", "j.jpg", "p.png", "m.msk"}) {
        errors.Clear();
        PictureRecord record;
        EXPECT_FALSE(Load(path, record));
        ASSERT_EQ(errors.Lines().size(), 1u) << path;
        EXPECT_EQ(errors.Lines()[0].second, std::string("Can't load texture ") + path + ". No decode buffers.");
    }
}

// ---------------------------------------------------------------------------
// Padding

TEST(PowerOfTwoSideTest, NextPowerOfTwoFromThreeTo4096)
{
    // Sides below 3 and above 4096 give 0. Any other side gives the smallest power of two not
    // below it, e.g. 300 gives 512.
    const int cases[][2] = {{-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 4}, {4, 4}, {5, 8}, {300, 512}, {512, 512},
        {513, 1024}, {4095, 4096}, {4096, 4096}, {4097, 0}, {100000, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ImageLoader::PowerOfTwoSide(c[0]), c[1]) << c[0];
    }
}

TEST_F(ImageLoaderTest, PaddingKeepsThePictureBottomLeftOnTransparentBlack)
{
    const int width = 300;
    const int height = 200;
    uint8_t* shared = buffers.View().shared;
    // Values run from 1 to 251 and are never 0, so no picture byte can pass for zero padding.
    auto value = [](int x, int y, int byte) { return static_cast<uint8_t>((x * 7 + y * 13 + byte) % 251 + 1); };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int b = 0; b < 4; ++b) {
                shared[(y * width + x) * 4 + b] = value(x, y, b);
            }
        }
    }
    PictureRecord record;
    record.width = width;
    record.height = height;
    record.bytesPerPixel = 4;
    // Padding works in place in the shared buffer. Rows keep their index while the row stride
    // grows from 300 to 512 pixels. Row 0 is the bottom row, so the picture stays bottom-left, and
    // the new bytes are 0.
    ASSERT_TRUE(ImageLoader::PadToPowerOfTwo(record, "p.png"));
    ASSERT_EQ(record.width, 512);
    ASSERT_EQ(record.height, 256);
    int wrong = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 512; ++x) {
            for (int b = 0; b < 4; ++b) {
                const uint8_t expected = x < width && y < height ? value(x, y, b) : 0;
                wrong += shared[(y * 512 + x) * 4 + b] != expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    // 512 x 256 x 4 = 524,288, the first byte past the padded picture.
    EXPECT_EQ(shared[512 * 256 * 4], 0xEE); // nothing beyond the padded picture
}

TEST_F(ImageLoaderTest, PaddingRefusesUnusableSizes)
{
    struct Case {
        int width;
        int height;
        const char* text;
    } cases[] = {
        {1, 5, "Can't load texture p.png. A picture of 1 x 5 pixels cannot be padded to power-of-two sides."},
        {5, 2, "Can't load texture p.png. A picture of 5 x 2 pixels cannot be padded to power-of-two sides."},
        {4097, 3, "Can't load texture p.png. A picture of 4097 x 3 pixels cannot be padded to power-of-two sides."},
        // 300 x 300 fits 1 MiB before and after padding; 300 x 513 pads to
        // 512 x 1024, twice the buffer.
        {300, 513, "Can't load texture p.png. The picture of 300 x 513 pixels padded to 512 x 1024 does not fit "
                   "the decode buffer."},
    };
    // Sides 1, 2 and 4097 have no usable power of two. 300 x 513 pads to 512 x 1024 = 2 MiB. In
    // each case the record must stay unchanged and one line must name both sizes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        errors.Clear();
        PictureRecord record = imagetest::MarkedRecord();
        record.width = c.width;
        record.height = c.height;
        record.bytesPerPixel = 4;
        const PictureRecord before = record;
        EXPECT_FALSE(ImageLoader::PadToPowerOfTwo(record, "p.png"));
        EXPECT_TRUE(imagetest::SameRecord(record, before));
        ASSERT_EQ(errors.Lines().size(), 1u);
        EXPECT_EQ(errors.Lines()[0].second, c.text);
    }
    // 300 x 300 pads to 512 x 512, which is exactly the 1 MiB buffer and so still fits.
    PictureRecord square;
    square.width = 300;
    square.height = 300;
    square.bytesPerPixel = 4;
    EXPECT_TRUE(ImageLoader::PadToPowerOfTwo(square, "p.png"));
    EXPECT_EQ(square.width, 512);
}

} // namespace

namespace {

// Without the fixture's error capture, the TGA title and text reach the program log file. The
// loader gets its own buffers because none are installed for the process here.
TEST(ImageErrorLinesTest, GoToTheProgramLogUnlessASinkIsSet)
{
    imagetest::WorkingFolder folder;
    OwnedDecodeBuffers buffers(4096);
    imagetest::WriteBytes("grey.tga", imagetest::TgaBytes(3, 1, 1, 8, {5}));
    GetLog().Init("log.htm", true);
    PictureRecord record;
    EXPECT_FALSE(ImageLoader(record, "grey.tga", buffers.View()).Load());
    // The log is set back with an empty name before log.htm is read.
    GetLog().Init("", false);
    const std::string log = ReadWholeFile("log.htm");
    EXPECT_NE(log.find("?????? TGA"), std::string::npos) << log;
    EXPECT_NE(log.find("Unsupported image depth."), std::string::npos) << log;
}

} // namespace
