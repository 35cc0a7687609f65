// Feeds arbitrary bytes to the PNG decoder and its size probe.
#include "fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t bytes)
{
    imagefuzz::Setup();
    if (std::FILE* file = imagefuzz::Open(data, bytes)) {
        DecodedSize size;
        DecodePng(file, imagefuzz::Buffers(), "fuzz.png", size);
        std::fclose(file);
    }
    if (std::FILE* file = imagefuzz::Open(data, bytes)) {
        DecodedSize size;
        ProbePngSize(file, "fuzz.png", size);
        std::fclose(file);
    }
    return 0;
}
