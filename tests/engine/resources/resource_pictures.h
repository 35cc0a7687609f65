#pragma once

// Pictures for the animation resource tests, written as PNG files, and the
// objects made from an element of a resource file.
#include "tests/engine/render/texture_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace resourcetest {

struct Rgb {
    int r;
    int g;
    int b;
};

inline bool operator==(const Rgb& a, const Rgb& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A colour of its own for each frame up to 8.
inline Rgb FrameColour(int k)
{
    static const Rgb colours[] = {
        { 250, 20, 20 }, { 20, 250, 20 }, { 20, 20, 250 }, { 250, 250, 20 },
        { 20, 250, 250 }, { 250, 20, 250 }, { 130, 60, 10 }, { 10, 60, 130 },
    };
    return colours[k % 8];
}

// A strip picture of columns x rows frames, frame k filled with
// FrameColour(k); frames run along rows from the top of the picture.
inline void WriteFramePicture(const std::string& path, int columns, int rows, int frameWidth, int frameHeight)
{
    const int width = columns * frameWidth;
    const int height = rows * frameHeight;
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = FrameColour((y / frameHeight) * columns + x / frameWidth);
            rgba.insert(rgba.end(), { uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255 });
        }
    }
    texturetest::WriteRgbaPng(path, width, height, rgba);
}

// The colour of a big picture's pixel (x, y), counted from its lower-left
// corner: no two pixels of a picture up to 1024 x 1024 points share one.
inline Rgb BigPicturePixel(int x, int y)
{
    return Rgb { x % 256, y % 256, 16 * (x / 256) + 4 * (y / 256) + 1 };
}

inline void WriteBigPicture(const std::string& path, int width, int height)
{
    std::vector<uint8_t> rgba;
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            const Rgb c = BigPicturePixel(x, y);
            rgba.insert(rgba.end(), { uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255 });
        }
    }
    texturetest::WriteRgbaPng(path, width, height, rgba);
}

// T::CreateFromXml(element, more...) of an element written out in full.
template <class T, class... More>
std::unique_ptr<T> FromXml(const std::string& element, More&&... more)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(element.c_str()) != tinyxml2::XML_SUCCESS) {
        ADD_FAILURE() << "not XML: " << element;
        return nullptr;
    }
    return T::CreateFromXml(*document.RootElement(), std::forward<More>(more)...);
}

} // namespace resourcetest
