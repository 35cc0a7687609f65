// Feeds arbitrary bytes to the TGA decoder and its size probe.
#include "fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t bytes)
{
    imagefuzz::Setup();
    if (std::FILE* file = imagefuzz::Open(data, bytes)) {
        DecodedSize size;
        DecodeTga(file, imagefuzz::Buffers(), "fuzz.tga", size);
        std::fclose(file);
    }
    if (std::FILE* file = imagefuzz::Open(data, bytes)) {
        DecodedSize size;
        ProbeTgaSize(file, size);
        std::fclose(file);
    }
    return 0;
}
