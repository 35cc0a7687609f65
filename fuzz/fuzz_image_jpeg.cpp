// Feeds arbitrary bytes to the JPEG decoder and its size probe.
#include "fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t bytes)
{
    imagefuzz::Setup();
    if (std::FILE* file = imagefuzz::Open(data, bytes)) {
        DecodedSize size;
        DecodeJpeg(file, imagefuzz::Buffers(), "fuzz.jpg", size);
        std::fclose(file);
    }
    if (std::FILE* file = imagefuzz::Open(data, bytes)) {
        DecodedSize size;
        int components = 0;
        ProbeJpegSize(file, "fuzz.jpg", size, components);
        std::fclose(file);
    }
    return 0;
}
