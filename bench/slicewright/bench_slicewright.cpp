// Crops a set of generated pictures with transparent margins twice in one
// run: with slicewright (one run on a level that names them all) and with
// ImageMagick's "convert -trim +repage" (one process for all of them). Checks
// that both cut the same pixels and prints the times and their ratio.
//
//   bench_slicewright [picture count] [repeats] [side]
//
// Without a side the pictures are 160 to 1020 pixels a side; with one they
// are all side x side.
#include "engine/render/image_decode.h"
#include "tests/support/child_process.h"
#include "tools/slicewright/png_save.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs a program (no shell) in `folder` and waits for it; the exit code, or
// -1 when it could not start or ran for more than ten minutes. Its output
// goes to `output`.
int Run(const std::vector<std::string>& args, const std::string& folder = "", const std::string& output = "/dev/null")
{
    TestSupport::ProcessOptions options;
    options.quietErrors = true;
    options.folder = folder;
    options.outputFile = output;
    const pid_t pid = TestSupport::StartProcess(args[0], args, options);
    if (pid < 0) {
        return -1;
    }
    return TestSupport::WaitWithLimit(pid, std::chrono::minutes(10)).value_or(-1);
}

bool HaveImageMagick(const fs::path& scratch)
{
    const std::string versionFile = (scratch / "version.txt").string();
    if (Run({"convert", "-version"}, "", versionFile) != 0) {
        return false;
    }
    std::ifstream in(versionFile);
    std::string first;
    std::getline(in, first);
    return first.rfind("Version: ImageMagick", 0) == 0;
}

// A repeatable pseudo-random sequence.
struct Sequence {
    uint32_t state;
    int Next(int n)
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
    }
};

// An opaque-ish blob with soft edges inside transparent margins (all bytes
// zero), so that both tools see the same background.
std::vector<uint8_t> MakePicture(int width, int height, Sequence& random)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u, 0);
    const int left = random.Next(width / 3);
    const int right = random.Next(width / 3);
    const int bottom = random.Next(height / 3);
    const int top = random.Next(height / 3);
    const float cx = (left + width - right) / 2.0f;
    const float cy = (bottom + height - top) / 2.0f;
    const float rx = (width - right - left) / 2.0f;
    const float ry = (height - top - bottom) / 2.0f;
    for (int y = bottom; y < height - top; ++y) {
        for (int x = left; x < width - right; ++x) {
            const float dx = (x + 0.5f - cx) / rx;
            const float dy = (y + 0.5f - cy) / ry;
            const float d = dx * dx + dy * dy;
            if (d > 1.0f) {
                continue;
            }
            uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u];
            p[0] = static_cast<uint8_t>(x * 3 + random.Next(16));
            p[1] = static_cast<uint8_t>(y * 2 + random.Next(16));
            p[2] = static_cast<uint8_t>((x ^ y) + random.Next(16));
            p[3] = d > 0.8f ? static_cast<uint8_t>(1 + (1.0f - d) * 1200.0f) : 255;
        }
    }
    return pixels;
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra;
};

bool ReadPng(const fs::path& path, const DecodeBuffers& buffers, Picture& picture)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    DecodedSize size;
    const bool ok = DecodePng(file, buffers, path.string(), size);
    std::fclose(file);
    if (ok) {
        picture.width = size.width;
        picture.height = size.height;
        picture.bgra.assign(buffers.shared, buffers.shared + static_cast<size_t>(size.width) * size.height * 4u);
    }
    return ok;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const int side = argc > 3 ? std::max(16, std::atoi(argv[3])) : 0;

    char pattern[] = "/tmp/bench-slicewright-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::cerr << "cannot make a scratch folder\n";
        return 1;
    }
    const fs::path scratch = pattern;
    struct Cleanup {
        fs::path path;
        ~Cleanup()
        {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } cleanup {scratch};

    if (!HaveImageMagick(scratch)) {
        std::cout << "ImageMagick's convert is not installed (apt-get install imagemagick): skipped.\n";
        return 0;
    }

    // The originals, and a level that names every one of them.
    const fs::path originals = scratch / "originals";
    fs::create_directories(originals);
    Sequence random {12345u};
    std::string level = "<level>\n<Resources>\n";
    std::string objects;
    long long bytes = 0;
    for (int i = 0; i < count; ++i) {
        const int width = side > 0 ? side : 160 + random.Next(860);
        const int height = side > 0 ? side : 160 + random.Next(860);
        const std::vector<uint8_t> pixels = MakePicture(width, height, random);
        const std::string name = "p" + std::to_string(i) + ".png";
        if (!Slicewright::SavePng((originals / name).string(), pixels.data(), width, height)) {
            std::cerr << "cannot write " << name << "\n";
            return 1;
        }
        bytes += static_cast<long long>(width) * height * 4;
        level += "<texture2D id=\"t" + std::to_string(i) + "\" path=\"pics/" + name + "\"/>\n";
        objects += "<picture objectId=\"o" + std::to_string(i) + "\" textureId=\"t" + std::to_string(i) +
            "\" x=\"400\" y=\"300\" angle=\"0\" xZoom=\"1\" yZoom=\"1\"/>\n";
    }
    level += "</Resources>\n<objects>\n" + objects + "</objects>\n</level>\n";

    const fs::path toolFolder = scratch / "tool";
    const fs::path magickFolder = scratch / "magick";
    double toolBest = 1e30;
    double magickBest = 1e30;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        // Fresh copies each time: the tool crops in place.
        fs::remove_all(toolFolder);
        fs::remove_all(magickFolder);
        fs::create_directories(toolFolder);
        fs::create_directories(magickFolder);
        fs::copy(originals, toolFolder / "pics");
        std::ofstream(toolFolder / "level.xml") << level;

        std::vector<std::string> magick = {"convert"};
        for (int i = 0; i < count; ++i) {
            magick.push_back((originals / ("p" + std::to_string(i) + ".png")).string());
        }
        magick.insert(magick.end(), {"-trim", "+repage", (magickFolder / "p%d.png").string()});

        const auto toolStart = std::chrono::steady_clock::now();
        const int toolExit = Run({SLICEWRIGHT_PROGRAM, "level.xml"}, toolFolder.string());
        const auto toolEnd = std::chrono::steady_clock::now();
        const int magickExit = Run(magick);
        const auto magickEnd = std::chrono::steady_clock::now();
        if (toolExit != 0 || magickExit != 0) {
            std::cerr << "a run failed: slicewright " << toolExit << ", convert " << magickExit << "\n";
            return 1;
        }
        toolBest = std::min(toolBest, Seconds(toolEnd - toolStart));
        magickBest = std::min(magickBest, Seconds(magickEnd - toolEnd));
    }

    // Both must have kept the same pixels.
    const OwnedDecodeBuffers buffers(16u << 20);
    for (int i = 0; i < count; ++i) {
        const std::string name = "p" + std::to_string(i) + ".png";
        Picture tool;
        Picture magick;
        if (!ReadPng(toolFolder / "pics" / name, buffers.View(), tool) ||
            !ReadPng(magickFolder / name, buffers.View(), magick)) {
            std::cerr << "cannot read the results for " << name << "\n";
            return 1;
        }
        if (tool.width != magick.width || tool.height != magick.height || tool.bgra != magick.bgra) {
            std::cerr << name << ": slicewright kept " << tool.width << " x " << tool.height << ", convert -trim "
                      << magick.width << " x " << magick.height << (tool.width == magick.width && tool.height == magick.height ? " (pixels differ)" : "")
                      << "\n";
            return 1;
        }
    }

    std::printf("%d pictures, %.1f MB of pixels, best of %d runs, same crop from both\n", count,
        static_cast<double>(bytes) / 1e6, repeats);
    std::printf("slicewright:           %8.1f ms\n", toolBest * 1000.0);
    std::printf("convert -trim +repage: %8.1f ms\n", magickBest * 1000.0);
    std::printf("ratio convert / slicewright: %.2f\n", magickBest / toolBest);
    return 0;
}
