// Feeds arbitrary bytes to the colour-and-alpha JPEG decoder: the first byte
// says where the colour file ends and the alpha file begins.
#include "fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t bytes)
{
    imagefuzz::Setup();
    if (bytes < 1) {
        return 0;
    }
    const size_t rest = bytes - 1;
    const size_t split = rest * data[0] / 255;
    std::FILE* colour = imagefuzz::Open(data + 1, split);
    std::FILE* alpha = imagefuzz::Open(data + 1 + split, rest - split);
    if (colour != nullptr && alpha != nullptr) {
        DecodedSize size;
        DecodeSplitJpeg(colour, "fuzzb.jpg", alpha, "fuzza.jpg", imagefuzz::Buffers(), size);
    }
    if (colour != nullptr) {
        std::fclose(colour);
    }
    if (alpha != nullptr) {
        std::fclose(alpha);
    }
    return 0;
}
