#pragma once

#include "engine/render/image_decode.h"

#include <cstdint>
#include <cstdio>

// What every picture fuzz target shares: the game's buffer size, silent error
// lines, and a file opened on the fuzzer's bytes.
namespace imagefuzz {

inline const DecodeBuffers& Buffers()
{
    static OwnedDecodeBuffers buffers;
    static const DecodeBuffers view = buffers.View();
    return view;
}

inline void Quiet(const std::string&, const std::string&) {}

inline void Setup()
{
    SetImageErrorSink(Quiet);
}

// Null for no bytes (a memory stream cannot be empty).
inline std::FILE* Open(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return nullptr;
    }
    return fmemopen(const_cast<uint8_t*>(data), size, "rb");
}

} // namespace imagefuzz
