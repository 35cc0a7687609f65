/*
 * Tests the cropping helpers on pictures built in memory. FindOpaqueBounds finds the rectangle of
 * visible pixels, and CropPixels packs that rectangle in place. MovedPosition shifts the object so
 * its kept pixels stay where they were, and PositionText writes that position. Bad input must stop
 * the run with a named failed check, which StopReport captures.
 */
#include "tools/slicewright/check.h"
#include "tools/slicewright/cropping.h"

#include "tests/tools/slicewright/stop_report.h"

#include <gtest/gtest.h>

#include <vector>

namespace Slicewright {
namespace {

// A picture laid out as after loading: rows at the padded stride, bottom row
// first; every pixel is transparent except those set.
struct TestPicture {
    int width;
    int height;
    int stride;
    std::vector<uint8_t> bytes;

    // The stride is the width rounded up to a power of two, so width 100 gives stride 128. All
    // bytes start at zero, so every pixel starts transparent.
    TestPicture(int w, int h) : width(w), height(h), stride(NextPowerOfTwo(w)), bytes(size_t(stride) * size_t(h) * 4u, 0) {}

    // A pixel's byte offset is (row * stride + column) * 4, where row 0 is the bottom row.
    uint8_t* Pixel(int column, int row) { return &bytes[(size_t(row) * size_t(stride) + size_t(column)) * 4u]; }

    // An opaque pixel whose colour tells where it came from.
    void SetOpaque(int column, int row, uint8_t alpha = 255)
    {
        uint8_t* p = Pixel(column, row);
        // The colour bytes encode the pixel's own column and row, so a pixel copied to the wrong
        // place no longer matches its source.
        p[0] = uint8_t(column);
        p[1] = uint8_t(row);
        p[2] = uint8_t(column ^ row);
        p[3] = alpha;
    }
};

TEST(CroppingTest, NextPowerOfTwo)
{
    // Zero and negative inputs give 1, and exact powers of two are returned unchanged.
    const std::pair<int, int> cases[] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8},
        {100, 128}, {1024, 1024}, {1025, 2048}, {4096, 4096}};
    for (const auto& c : cases) {
        EXPECT_EQ(NextPowerOfTwo(c.first), c.second) << c.first;
    }
}

TEST(CroppingTest, OpaqueBoundsCountRowsFromTheBottom)
{
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> opaque; // column, row from the bottom
        Rect expected;
    } cases[] = {
        // Columns 10 to 29, rows 5 to 14.
        {100, 60, {{10, 5}, {29, 14}, {15, 9}}, Rect(10, 5, 20, 10)},
        {100, 60, {{0, 0}, {99, 59}}, Rect(0, 0, 100, 60)},
        {5, 3, {{4, 2}}, Rect(4, 2, 1, 1)},
        {1, 1, {{0, 0}}, Rect(0, 0, 1, 1)},
    };
    for (const Case& c : cases) {
        TestPicture picture(c.width, c.height);
        for (const auto& p : c.opaque) {
            picture.SetOpaque(p.first, p.second);
        }
        // Only width and height are passed, yet the bytes are laid out at the padded stride, so
        // the function must derive that stride itself. Width is last minus first column plus one:
        // 29 - 10 + 1 = 20.
        EXPECT_EQ(FindOpaqueBounds(picture.bytes.data(), c.width, c.height), c.expected) << c.width << "x" << c.height;
    }

    // Any alpha but zero counts; colour under zero alpha does not.
    TestPicture faint(8, 8);
    faint.SetOpaque(2, 3, 1);
    // Only the first colour byte is set here and alpha stays zero, so this pixel must not widen
    // the bounds.
    faint.Pixel(7, 7)[0] = 255;
    EXPECT_EQ(FindOpaqueBounds(faint.bytes.data(), 8, 8), Rect(2, 3, 1, 1));
}

TEST(CroppingTest, PictureWithoutVisiblePixelsStopsTheRun)
{
    TestPicture clear(16, 4);
    EXPECT_NE(StopReport([&] { FindOpaqueBounds(clear.bytes.data(), 16, 4); })
                  .find("Assertion failed: 0 <= iMin && iMin <= iMax && iMax <= height"),
        std::string::npos);
    // A picture that read nothing has no size.
    EXPECT_NE(StopReport([&] { FindOpaqueBounds(clear.bytes.data(), 0, 0); }).find("iMin <= iMax"), std::string::npos);
}

TEST(CroppingTest, CropPacksTheKeptRowsBottomFirst)
{
    struct Case {
        int width, height;
        Rect keep;
    } cases[] = {
        {100, 60, Rect(10, 5, 20, 10)},
        {7, 5, Rect(0, 0, 7, 5)}, // the whole picture, re-packed from stride 8 to 7
        {7, 5, Rect(6, 4, 1, 1)},
        {9, 9, Rect(1, 0, 8, 9)}, // rows overlap their own source
    };
    for (const Case& c : cases) {
        TestPicture picture(c.width, c.height);
        for (int row = 0; row < c.height; ++row) {
            for (int column = 0; column < c.width; ++column) {
                picture.SetOpaque(column, row);
            }
        }
        // The copy is taken before cropping because CropPixels rewrites the same buffer in place.
        const TestPicture original = picture;
        CropPixels(picture.bytes.data(), c.width, c.height, c.keep);
        for (int row = 0; row < c.keep.height; ++row) {
            for (int column = 0; column < c.keep.width; ++column) {
                // Kept rows are packed at keep.width pixels each from the start of the buffer,
                // while the source is read at the padded stride. In the 9x9 case (stride 16), kept
                // row 1 goes to byte 32 but comes from byte (16 + 1) * 4 = 68.
                const uint8_t* got = &picture.bytes[(size_t(row) * size_t(c.keep.width) + size_t(column)) * 4u];
                const uint8_t* want = &original.bytes[(size_t(row + c.keep.y) * size_t(original.stride) + size_t(column + c.keep.x)) * 4u];
                ASSERT_TRUE(std::equal(got, got + 4, want)) << "row " << row << " column " << column;
            }
        }
    }
}

TEST(CroppingTest, CropOutsideThePictureStopsTheRun)
{
    struct Case {
        Rect r;
        const char* failedCheck;
    } cases[] = {
        {Rect(-1, 0, 2, 2), "0 <= r.x && r.x < width"},
        {Rect(10, 0, 1, 1), "0 <= r.x && r.x < width"},
        {Rect(0, 6, 1, 1), "0 <= r.y && r.y < height"},
        {Rect(5, 0, 6, 1), "0 <= r.x + r.width && r.x + r.width <= width"},
        {Rect(0, 2, 1, 5), "0 <= r.y + r.height && r.y + r.height <= height"},
    };
    for (const Case& c : cases) {
        TestPicture picture(10, 6);
        // The picture is 10 by 6, so Rect(5, 0, 6, 1) ends at column 5 + 6 = 11, past the width.
        EXPECT_NE(StopReport([&] { CropPixels(picture.bytes.data(), 10, 6, c.r); })
                      .find(std::string("Assertion failed: ") + c.failedCheck + "\n"),
            std::string::npos)
            << c.failedCheck;
    }
}

TEST(CroppingTest, ArtefactElementIds)
{
    const std::pair<const char*, bool> cases[] = {
        {"a12e3", true}, {"a0e0", true}, {"a1023e1023", true}, {"a007e01", true},
        {"a12e3x", false}, {"b12e3", false}, {"A12e3", false}, {"a12E3", false}, {"ae3", false},
        {"a12e", false}, {"a12", false}, {"", false}, {"a", false}, {" a1e2", false}, {"a-1e2", false},
        {"a1e2e3", false}, {"box1", false},
    };
    for (const auto& c : cases) {
        // An accepted id is lower-case "a", digits, lower-case "e", digits, and nothing else.
        // Leading zeros are allowed, but signs, spaces and empty digit runs are not.
        EXPECT_EQ(IsArtefactElementId(c.first), c.second) << c.first;
    }
    const std::pair<const char*, const char*> stops[] = {
        {"a1024e1", "artefact < 1024"},
        {"a99999999999999999999e1", "artefact < 1024"},
        {"a1e1024", "element < 1024"},
    };
    for (const auto& c : stops) {
        // A number of 1024 or more, even one too long for any integer, stops the run instead of
        // returning false.
        EXPECT_NE(StopReport([&] { IsArtefactElementId(c.first); }).find(std::string("Assertion failed: ") + c.second),
            std::string::npos)
            << c.first;
    }
}

TEST(CroppingTest, MovedPositionKeepsTheVisiblePixelsInPlace)
{
    const Rect box100x60(0, 0, 100, 60);
    const Rect kept(10, 5, 20, 10);
    struct Case {
        float x, y, xZoom, yZoom, angle;
        Rect oldRect, newRect;
        const char* xText;
        const char* yText;
    } cases[] = {
        {200, 300, 1, 1, 0, box100x60, kept, "170.0000", "280.0000"},
        {200, 300, 2, 2, 0, box100x60, kept, "140.0000", "260.0000"},
        {200, 300, 1, 1, 90, box100x60, kept, "220.0000", "270.0000"},
        {400, 100, 1, 1, 90, box100x60, kept, "420.0000", "70.00000"},
        {200, 300, 1, 1, 180, box100x60, kept, "230.0000", "320.0000"},
        {200, 300, -1, 0.5f, 0, box100x60, kept, "230.0000", "290.0000"},
        // Integer halves: a 5-wide picture has its centre at 2.
        {0, 0, 1, 1, 0, Rect(0, 0, 5, 5), Rect(1, 1, 3, 3), "0.000000", "0.000000"},
        {0, 0, 1, 1, 0, Rect(0, 0, 5, 4), Rect(0, 0, 4, 4), "0.000000", "0.000000"},
        {10, 10, 1, 1, 0, Rect(0, 0, 64, 64), Rect(0, 0, 32, 32), "-6.000000", "-6.000000"},
        // No offset: only the rounding to one decimal.
        {-12.34f, 300.06f, 1, 1, 37, box100x60, box100x60, "-12.30000", "300.1000"},
    };
    for (const Case& c : cases) {
        float x = 0.0f, y = 0.0f;
        // In the first case the old centre is (100/2, 60/2) = (50, 30) and the kept centre is (10
        // + 20/2, 5 + 10/2) = (20, 10), an offset of (-30, -20). At zoom 1 and angle 0 this gives
        // (170, 280). At angle 90 the offset turns to (20, -30), giving (220, 270).
        MovedPosition(Slicewright::FPoint(c.x, c.y), c.oldRect, c.newRect, c.xZoom, c.yZoom, c.angle).Get(x, y);
        EXPECT_EQ(PositionText(x), c.xText) << c.x << "," << c.y << " angle " << c.angle;
        EXPECT_EQ(PositionText(y), c.yText) << c.x << "," << c.y << " angle " << c.angle;
    }
}

TEST(CroppingTest, PositionTextRoundsHalfAwayFromZero)
{
    const std::pair<float, const char*> cases[] = {
        {0.04f, "0.000000"}, {-0.04f, "0.000000"}, {0.05f, "0.100000"}, {-0.05f, "-0.100000"},
        {2.25f, "2.300000"}, {-2.25f, "-2.300000"}, {99999.96f, "100000.0"}, {-12.34f, "-12.30000"},
    };
    for (const auto& c : cases) {
        // The value is rounded to one decimal with halves going away from zero, so 99999.96
        // becomes "100000.0" and -0.04 loses its sign.
        EXPECT_EQ(PositionText(c.first), c.second) << c.first;
    }
}

} // namespace
} // namespace Slicewright
