/*
 * Works out chunk sides and cuts decoded pictures into chunks. ChunkSide rounds a requested side
 * up to a power of two. SplitPicture copies a picture into zero-filled chunks, so the padding at
 * the right and top edges stays zero. DecodeChunkedPicture decodes the file through the decode
 * buffers and refuses chunks larger than the buffer. It then cuts the picture read from the shared
 * buffer. CeilDiv gives the chunk count on each axis, both for the reported rows and columns and
 * inside SplitPicture, so the two agree.
 */
#include "engine/resources/picture_chunks.h"

#include "engine/render/image_loader.h"
#include "engine/system/log.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kDefaultChunkSide = 256;
// Beyond this a chunk could not be a texture anyway; it keeps the doubling
// from overflowing.
constexpr int kLargestChunkSide = 1 << 30;

// The sum is taken in long long so a near the int limit does not overflow; b must be above 0. For
// 600 and 256 the result is (600 + 255) / 256 = 3.
int CeilDiv(int a, int b)
{
    return static_cast<int>((static_cast<long long>(a) + b - 1) / b);
}

} // namespace

int ChunkSide(int requested)
{
    // Zero and negative requests get the default.
    if (requested <= 0) {
        return kDefaultChunkSide;
    }
    int side = 1;
    // For 300 the side doubles 1, 2, 4 and on to 512; 256 stops at 256. Past 1 << 30 the doubling
    // stops.
    while (side < requested && side < kLargestChunkSide) {
        side <<= 1;
    }
    return side;
}

std::vector<PictureChunk> SplitPicture(const uint8_t* pixels, int width, int height, int bytesPerPixel,
    int chunkWidth, int chunkHeight)
{
    std::vector<PictureChunk> chunks;
    // Any empty or invalid input gives an empty vector rather than a partial cut.
    if (pixels == nullptr || width <= 0 || height <= 0 || bytesPerPixel <= 0 || chunkWidth <= 0
        || chunkHeight <= 0) {
        return chunks;
    }
    const int columns = CeilDiv(width, chunkWidth);
    const int rows = CeilDiv(height, chunkHeight);
    const size_t chunkRowBytes = static_cast<size_t>(chunkWidth) * bytesPerPixel;
    const size_t chunkBytes = chunkRowBytes * chunkHeight;
    const size_t pictureRowBytes = static_cast<size_t>(width) * bytesPerPixel;
    chunks.reserve(static_cast<size_t>(columns) * rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            PictureChunk chunk;
            // The trailing () zero-fills the buffer, so any part the loop below does not copy
            // stays transparent black.
            chunk.pixels.reset(new uint8_t[chunkBytes]());
            chunk.position = Point(chunkWidth * c, chunkHeight * r);
            const int left = chunkWidth * c;
            // Edge chunks copy only what the picture has. With width 600 and chunks of 256, column
            // 2 starts at 512 and copies 88 pixels per row, leaving 168 zeroed.
            const size_t copied = static_cast<size_t>(std::min(chunkWidth, width - left)) * bytesPerPixel;
            // The top row of chunks copies only the picture rows left. With height 300 and chunks
            // of 256, row 1 copies 44 rows.
            const int pictureRows = std::min(chunkHeight, height - chunkHeight * r);
            for (int j = 0; j < pictureRows; ++j) {
                const size_t y = static_cast<size_t>(chunkHeight) * r + j;
                std::memcpy(chunk.pixels.get() + j * chunkRowBytes,
                    pixels + y * pictureRowBytes + static_cast<size_t>(left) * bytesPerPixel, copied);
            }
            chunks.push_back(std::move(chunk));
        }
    }
    return chunks;
}

bool DecodeChunkedPicture(const std::string& path, int chunkWidth, int chunkHeight, const DecodeBuffers& buffers,
    ChunkedPicture& out)
{
    PictureRecord record;
    if (!ImageLoader(record, path, buffers).Load()) {
        return false;
    }
    // The size is computed in unsigned long long to avoid overflow. Chunks of 256 x 256 at 4 bytes
    // need 262144 bytes of buffer.
    const unsigned long long chunkBytes
        = static_cast<unsigned long long>(chunkWidth) * chunkHeight * record.bytesPerPixel;
    if (chunkBytes > buffers.size) {
        LogError("Can't split big texture", path + ": chunks of " + std::to_string(chunkWidth) + "x"
                + std::to_string(chunkHeight) + " do not fit the decode buffer");
        return false;
    }
    // The output is written only after both checks pass, so a failure leaves it untouched.
    out.chunkWidth = chunkWidth;
    out.chunkHeight = chunkHeight;
    out.columns = CeilDiv(record.width, chunkWidth);
    out.rows = CeilDiv(record.height, chunkHeight);
    out.bytesPerPixel = record.bytesPerPixel;
    out.hasAlpha = record.hasAlpha;
    // The decoded picture is read from the shared decode buffer.
    out.chunks = SplitPicture(buffers.shared, record.width, record.height, record.bytesPerPixel, chunkWidth,
        chunkHeight);
    return true;
}
