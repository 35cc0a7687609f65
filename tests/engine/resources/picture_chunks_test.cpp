/*
 * Tests cutting pictures into fixed chunks: ChunkSide rounds a requested side, SplitPicture copies
 * a pixel buffer into zero-padded chunks, and DecodeChunkedPicture reads a picture file into
 * chunks using the decode buffers it is given. Chunks come row by row, left to right, and each
 * chunk's bytes are compared with the source bytes at the same place. The file tests run in a
 * working folder and check the log through LogLines.
 */
#include "engine/resources/picture_chunks.h"

#include "tests/engine/render/image_test_support.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

TEST(PictureChunksTest, ChunkSidesAreRoundedUpToPowersOfTwo)
{
    struct Case {
        int requested;
        int side;
    };
    // Sides round up to a power of two (300 to 512, 3 to 4); zero and negative requests give 256,
    // and INT_MAX stops at 1 << 30, the largest power of two an int holds.
    for (const Case& c : { Case { 300, 512 }, Case { 256, 256 }, Case { 257, 512 }, Case { 3, 4 }, Case { 1, 1 },
             Case { 2, 2 }, Case { 0, 256 }, Case { -64, 256 }, Case { INT_MAX, 1 << 30 } }) {
        EXPECT_EQ(ChunkSide(c.requested), c.side) << c.requested;
    }
}

// Copies the first size bytes of a chunk; size must not pass the chunk's allocation.
std::vector<uint8_t> Bytes(const PictureChunk& chunk, size_t size)
{
    return std::vector<uint8_t>(chunk.pixels.get(), chunk.pixels.get() + size);
}

TEST(PictureChunksTest, ChunksCoverThePictureAndArePaddedWithZeros)
{
    // One byte a pixel; rows bottom row first.
    const std::vector<uint8_t> wide = { 1, 2, 3, 4, 5, 6 }; // 3x2
    // A 3 x 2 picture of one byte a pixel in 2 x 2 chunks gives ceil(3 / 2) = 2 columns and one
    // row; the second chunk holds column 2 only, so its right column is zeros.
    std::vector<PictureChunk> chunks = SplitPicture(wide.data(), 3, 2, 1, 2, 2);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(Bytes(chunks[0], 4), (std::vector<uint8_t> { 1, 2, 4, 5 }));
    EXPECT_EQ(Bytes(chunks[1], 4), (std::vector<uint8_t> { 3, 0, 6, 0 }));
    EXPECT_EQ(chunks[0].position, Point(0, 0));
    EXPECT_EQ(chunks[1].position, Point(2, 0));

    const std::vector<uint8_t> tall = { 1, 2, 3, 4, 5, 6 }; // 2x3
    // A 2 x 3 picture gives one column and two rows; the second chunk, at y = 2, holds the last
    // row 5, 6 and a row of zeros.
    chunks = SplitPicture(tall.data(), 2, 3, 1, 2, 2);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(Bytes(chunks[0], 4), (std::vector<uint8_t> { 1, 2, 3, 4 }));
    EXPECT_EQ(Bytes(chunks[1], 4), (std::vector<uint8_t> { 5, 6, 0, 0 }));
    EXPECT_EQ(chunks[1].position, Point(0, 2));
}

TEST(PictureChunksTest, EveryChunkPixelIsThePicturePixelAtItsPlace)
{
    const int width = 600;
    const int height = 300;
    const int bytes = 4;
    std::vector<uint8_t> picture(static_cast<size_t>(width) * height * bytes);
    for (size_t i = 0; i < picture.size(); ++i) {
        // 1 + i % 251 keeps every byte non-zero, so a picture byte lost to padding shows as a
        // mismatch, and 251 divides neither the 2400-byte row nor the 1024-byte chunk row, so a
        // shifted copy differs too.
        picture[i] = static_cast<uint8_t>(1 + i % 251);
    }
    // 600 / 256 and 300 / 256 round up to 3 columns and 2 rows of 256 x 256 chunks.
    const std::vector<PictureChunk> chunks = SplitPicture(picture.data(), width, height, bytes, 256, 256);
    // 3 columns and 2 rows: the picture padded to 768x512.
    ASSERT_EQ(chunks.size(), 6u);
    const Point positions[] = { { 0, 0 }, { 256, 0 }, { 512, 0 }, { 0, 256 }, { 256, 256 }, { 512, 256 } };
    for (size_t k = 0; k < chunks.size(); ++k) {
        EXPECT_EQ(chunks[k].position, positions[k]) << k;
        int mismatches = 0;
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                const int px = chunks[k].position.x + x;
                const int py = chunks[k].position.y + y;
                for (int b = 0; b < bytes; ++b) {
                    // Bytes past the 600 x 300 picture must be zero.
                    const uint8_t expected = px < width && py < height
                        ? picture[(static_cast<size_t>(py) * width + px) * bytes + b]
                        : 0;
                    // Mismatches are counted, so a bad chunk gives one failure instead of one for
                    // each of its 262,144 bytes.
                    if (chunks[k].pixels[(static_cast<size_t>(y) * 256 + x) * bytes + b] != expected) {
                        ++mismatches;
                    }
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << "chunk " << k;
    }
}

TEST(PictureChunksTest, NothingIsCutFromAnEmptyPicture)
{
    const uint8_t pixel[4] = { 1, 2, 3, 4 };
    // A zero width, a zero height or a null pixel pointer each give an empty vector.
    EXPECT_TRUE(SplitPicture(pixel, 0, 1, 4, 256, 256).empty());
    EXPECT_TRUE(SplitPicture(pixel, 1, 0, 4, 256, 256).empty());
    EXPECT_TRUE(SplitPicture(nullptr, 1, 1, 4, 256, 256).empty());
}

class ChunkedPictureTest : public ::testing::Test {
protected:
    imagetest::WorkingFolder m_folder;
    LogLines m_log;
};

// A picture that fills most of the game's decode buffer: padded to whole
// chunks of 256 it would need 2048x1280 pixels, 10 MiB, more than the buffer.
TEST_F(ChunkedPictureTest, AFullHdPictureIsCutWithinTheGameDecodeBuffers)
{
    // 1920 / 256 = 7.5 and 1080 / 256 = 4.2 round up to 8 columns and 5 rows, 40 chunks; the last
    // one sits at (7 * 256, 4 * 256) = (1792, 1024).
    const int width = 1920;
    const int height = 1080;
    std::vector<uint8_t> body(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < body.size(); ++i) {
        // Non-zero bytes tell picture bytes apart from zero padding.
        body[i] = static_cast<uint8_t>(1 + i % 253);
    }
    // An uncompressed true-colour TGA (type 2) of 32 bits a pixel, so the decoded picture has four
    // bytes a pixel and alpha.
    imagetest::WriteBytes("big.tga", imagetest::TgaBytes(2, width, height, 32, body));
    OwnedDecodeBuffers buffers(kDecodeBufferSize);
    ChunkedPicture picture;
    ASSERT_TRUE(DecodeChunkedPicture("big.tga", 256, 256, buffers.View(), picture));
    EXPECT_EQ(picture.columns, 8);
    EXPECT_EQ(picture.rows, 5);
    EXPECT_EQ(picture.bytesPerPixel, 4);
    EXPECT_TRUE(picture.hasAlpha);
    ASSERT_EQ(picture.chunks.size(), 40u);
    const PictureChunk& corner = picture.chunks.back();
    EXPECT_EQ(corner.position, Point(1792, 1024));
    auto chunkPixel = [&](int x, int y) {
        const uint8_t* p = corner.pixels.get() + (static_cast<size_t>(y) * 256 + x) * 4;
        return std::vector<uint8_t>(p, p + 4);
    };
    // The corner chunk's pixel (127, 55) is picture pixel (1792 + 127, 1024 + 55) = (1919, 1079),
    // the last one in the body; one step right or up lands in padding.
    const size_t last = (static_cast<size_t>(height - 1) * width + width - 1) * 4;
    EXPECT_EQ(chunkPixel(127, 55), std::vector<uint8_t>(body.begin() + last, body.begin() + last + 4));
    EXPECT_EQ(chunkPixel(128, 55), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(chunkPixel(127, 56), std::vector<uint8_t>(4, 0));
    // The 256 x 256 chunks fit kDecodeBufferSize, so nothing is logged.
    EXPECT_EQ(m_log.Take(), std::vector<std::string> {});
}

TEST_F(ChunkedPictureTest, ChunksLargerThanTheDecodeBufferAreRefused)
{
    imagetest::WriteBytes("small.tga", imagetest::TgaBytes(2, 4, 4, 32, std::vector<uint8_t>(64, 7)));
    // A buffer of exactly one 64 x 64 RGBA chunk: 64 x 64 chunks fit, while 128 x 64 needs twice
    // the room.
    OwnedDecodeBuffers buffers(64 * 64 * 4);
    ChunkedPicture picture;
    EXPECT_TRUE(DecodeChunkedPicture("small.tga", 64, 64, buffers.View(), picture));
    EXPECT_EQ(picture.chunks.size(), 1u);
    EXPECT_EQ(m_log.Take(), std::vector<std::string> {});

    ChunkedPicture refused;
    // Refusal returns false, leaves the chunks empty and logs one line with the file and chunk
    // size.
    EXPECT_FALSE(DecodeChunkedPicture("small.tga", 128, 64, buffers.View(), refused));
    EXPECT_TRUE(refused.chunks.empty());
    EXPECT_EQ(m_log.Take(),
        std::vector<std::string> { "Can't split big texture : small.tga: chunks of 128x64 do not fit the decode buffer" });
}

TEST_F(ChunkedPictureTest, APictureThatCannotBeReadGivesNoChunks)
{
    OwnedDecodeBuffers buffers(1 << 16);
    ChunkedPicture picture;
    // A missing file returns false with no chunks; the log is not checked here.
    EXPECT_FALSE(DecodeChunkedPicture("missing.png", 256, 256, buffers.View(), picture));
    EXPECT_TRUE(picture.chunks.empty());
}

} // namespace
