#pragma once

// Pictures and a bitmap font that the drawing benchmarks write into their
// working folder: plain uncompressed TGA files, so no encoder is needed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// A 32-bit TGA, bottom row first; `pixel` gives B, G, R, A of (x, y) counted
// from the bottom-left corner.
inline void WriteBenchTga(
    const std::string& path, int width, int height, const std::function<void(int x, int y, uint8_t* bgra)>& pixel)
{
    constexpr size_t kHeader = 18;
    // Every byte zero until set; each pixel is written in place (growing the
    // file pixel by pixel took seconds for the large pictures in the
    // unoptimised, sanitized build).
    std::vector<uint8_t> tga(kHeader + static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    tga[2] = 2; // uncompressed true colour
    tga[12] = width & 0xff;
    tga[13] = static_cast<uint8_t>(width >> 8);
    tga[14] = height & 0xff;
    tga[15] = static_cast<uint8_t>(height >> 8);
    tga[16] = 32;
    tga[17] = 8; // alpha bits, bottom row first
    uint8_t* bgra = tga.data() + kHeader;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, bgra += 4) {
            pixel(x, y, bgra);
        }
    }
    std::ofstream picture(path, std::ios::binary);
    picture.write(reinterpret_cast<const char*>(tga.data()), static_cast<std::streamsize>(tga.size()));
}

// A soft white disc of 64 x 64 pixels, the stand-in for glows, sparks and
// flames in the effect benchmarks.
inline void WriteSoftBenchDisc(const std::string& path)
{
    WriteBenchTga(path, 64, 64, [](int x, int y, uint8_t* bgra) {
        const int dx = x - 31;
        const int dy = y - 31;
        bgra[0] = bgra[1] = bgra[2] = 255;
        bgra[3] = dx * dx + dy * dy < 31 * 31 ? 200 : 0;
    });
}

// "font/<name>.txt" and "font/<name>.tga": printable ASCII in 8 x 16 cells of
// a 1024 x 16 picture, each cell a filled block with a clear column on its
// right.
inline void WriteBenchFont(const std::string& name)
{
    std::filesystem::create_directories("font");
    std::ofstream metrics("font/" + name + ".txt", std::ios::binary);
    metrics << "ascent = 12\ndescent = 4\nheight = 16\nxOffset = 0\nyOffset = 0\nnumChars = 95\n";
    for (int code = 32; code <= 126; ++code) {
        metrics << "char = " << code << "; A = 1; B = 7; C = 1; x = " << (code - 32) * 8 << "; y = 12;\n";
    }
    WriteBenchTga("font/" + name + ".tga", 1024, 16, [](int x, int, uint8_t* bgra) {
        const bool ink = x % 8 != 7 && x < 95 * 8;
        bgra[0] = bgra[1] = bgra[2] = 255;
        bgra[3] = ink ? 255 : 0;
    });
}

// Runs `run` with a fresh folder under /tmp as the working folder, where the
// benchmark writes its files; the folder goes afterwards. 1 when there is no
// folder, else what `run` returns.
inline int RunInScratchFolder(const char* program, const std::function<int()>& run)
{
    std::string folder = std::string("/tmp/") + program + ".XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        std::perror(program);
        return 1;
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const int result = run();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
    return result;
}
