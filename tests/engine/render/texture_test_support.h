#pragma once

#include "engine/render/image_record.h"

#include "tests/engine/render/image_test_support.h"

#include <cstdint>
#include <string>
#include <vector>

// Pictures and surroundings for the texture tests: picture files written by
// the tests, a working folder, decode buffers and the program log.

namespace texturetest {

// An 8-bit RGBA PNG; pixels r, g, b, a, top row first as a viewer sees them.
void WriteRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaTopFirst);
// 3 x 3: top row red, green, blue; middle row white, grey at half alpha,
// clear; bottom row black, dark grey, magenta.
void WriteSmallPicture(const std::string& path);
// A picture of one colour.
void WriteFilledPng(
    const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// While it lives: a fresh working folder, 1 MiB decode buffers of its own
// as the process-wide ones, plain (not converted) pictures, and the program
// log in "log.htm" of the folder.
class PictureWorkspace {
public:
    PictureWorkspace();
    ~PictureWorkspace();
    PictureWorkspace(const PictureWorkspace&) = delete;
    PictureWorkspace& operator=(const PictureWorkspace&) = delete;

    std::string LogText() const;
    const DecodeBuffers& Buffers() const { return m_view; }

private:
    imagetest::WorkingFolder m_folder;
    OwnedDecodeBuffers m_buffers;
    DecodeBuffers m_view;
};

} // namespace texturetest
