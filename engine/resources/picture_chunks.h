#pragma once

#include "engine/core/value_types.h"
#include "engine/render/image_record.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A big picture is cut into chunks of power-of-two sides so that each chunk
// can be a texture of its own. The chunks cover the picture padded up to
// whole chunks; the padding is transparent black.

// The chunk side a resource file asks for: a value above 0 rounded up to a
// power of two (a power of two stays), else 256.
int ChunkSide(int requested);

// One chunk: its own pixel copy (chunk width x height pixels, rows bottom
// row first) and the position of its lower-left corner in the picture.
struct PictureChunk {
    std::unique_ptr<uint8_t[]> pixels;
    Point position;
};

// Cuts a picture (rows bottom row first, no gap between rows) into chunks,
// row of chunks after row, left to right. The picture is read where it is:
// it is never padded in place, so it needs no room beyond its own bytes.
std::vector<PictureChunk> SplitPicture(const uint8_t* pixels, int width, int height, int bytesPerPixel,
    int chunkWidth, int chunkHeight);

// A decoded picture cut into chunks.
struct ChunkedPicture {
    int chunkWidth = 0;
    int chunkHeight = 0;
    int columns = 0;
    int rows = 0;
    int bytesPerPixel = 0;
    bool hasAlpha = false;
    std::vector<PictureChunk> chunks;
};

// Decodes the picture file through the decode buffers and cuts it. Each
// chunk is later uploaded through the decode buffer, so a chunk that does not
// fit it is refused: logged, false. A picture that cannot be decoded gives
// false (the decoder says why).
bool DecodeChunkedPicture(const std::string& path, int chunkWidth, int chunkHeight, const DecodeBuffers& buffers,
    ChunkedPicture& out);
