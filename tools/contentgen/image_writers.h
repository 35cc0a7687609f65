#pragma once

// Encoders of the three picture formats the game reads. Each returns the
// whole file; nothing in them depends on time or place, so the same picture
// always gives the same bytes.

#include "tools/contentgen/image.h"

#include <cstdint>
#include <vector>

namespace ContentGen {

using Bytes = std::vector<uint8_t>;

// 8-bit PNG: colour type RGB when every pixel is opaque, else RGBA. No gamma,
// time or text chunks.
Bytes EncodePng(const Image& image);

// Run-length true-colour TGA (image type 10), 32 bits a pixel with 8 alpha
// bits, rows stored bottom row first (the format's default origin); packets
// never cross a row.
Bytes EncodeTga(const Image& image);

// Baseline JPEG of the colour channels (the picture must be opaque), with the
// exact integer transform so the bytes do not depend on the processor.
Bytes EncodeJpeg(const Image& image, int quality);

} // namespace ContentGen
