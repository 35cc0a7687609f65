// Crops a set of pictures with transparent margins twice in one run: with
// slicewright (one run on a level that names them all) and with ImageMagick's
// "convert -trim +repage" (one process for all of them). Checks that both cut
// the same pixels and prints the times of each, the tool's processor time and
// the ratio of the times run by run: the median and its spread.
//
//   bench_slicewright [picture count] [repeats] [side]
//   bench_slicewright --level <content folder> <level file> [repeats]
//
// Generated pictures are 160 to 1020 pixels a side, or all side x side with a
// side. With --level, the ".png" pictures a level of the content names, copied
// with the level as the tool finds them in the content's folder.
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
#include <iterator>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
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

// Processor time (user + system) of the children waited for so far.
double ChildrenSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The median, least and greatest of a run's figures.
struct Spread {
    double median = 0;
    double least = 0;
    double most = 0;
};

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return {n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0, values.front(), values.back()};
}

// What both crop: the level the tool runs on (its path under the tool's
// folder and its text), each picture's file as convert reads it and its
// path under the tool's folder.
struct CropSet {
    std::string levelPath;
    std::string levelText;
    std::vector<fs::path> originals;
    std::vector<std::string> toolPaths;
    // The level's other pictures, which the tool checks but does not crop:
    // each file and its path under the tool's folder.
    std::vector<std::pair<fs::path, std::string>> others;
    long long bytes = 0;
};

// A set of generated pictures in `originals`, with a level that names them.
bool GeneratedSet(int count, int side, const fs::path& originals, CropSet& set)
{
    fs::create_directories(originals);
    Sequence random {12345u};
    set.levelPath = "level.xml";
    set.levelText = "<level>\n<Resources>\n";
    std::string objects;
    for (int i = 0; i < count; ++i) {
        const int width = side > 0 ? side : 160 + random.Next(860);
        const int height = side > 0 ? side : 160 + random.Next(860);
        const std::vector<uint8_t> pixels = MakePicture(width, height, random);
        const std::string name = "p" + std::to_string(i) + ".png";
        if (!Slicewright::SavePng((originals / name).string(), pixels.data(), width, height)) {
            std::cerr << "cannot write " << name << "\n";
            return false;
        }
        set.bytes += static_cast<long long>(width) * height * 4;
        set.originals.push_back(originals / name);
        set.toolPaths.push_back("pics/" + name);
        set.levelText += "<texture2D id=\"t" + std::to_string(i) + "\" path=\"pics/" + name + "\"/>\n";
        objects += "<picture objectId=\"o" + std::to_string(i) + "\" textureId=\"t" + std::to_string(i) +
            "\" x=\"400\" y=\"300\" angle=\"0\" xZoom=\"1\" yZoom=\"1\"/>\n";
    }
    set.levelText += "</Resources>\n<objects>\n" + objects + "</objects>\n</level>\n";
    return true;
}

// The ".png" pictures a level of the content folder names (the tool crops
// those alone), with the level itself.
bool LevelSet(const fs::path& content, const std::string& levelPath, CropSet& set)
{
    std::ifstream in(content / levelPath, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << (content / levelPath).string() << "\n";
        return false;
    }
    set.levelPath = levelPath;
    set.levelText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const std::regex texture("<texture2D[^>]*\\spath=\"([^\"]+)\"");
    const OwnedDecodeBuffers buffers(16u << 20);
    for (auto match = std::sregex_iterator(set.levelText.begin(), set.levelText.end(), texture);
         match != std::sregex_iterator(); ++match) {
        std::string path = (*match)[1].str();
        std::replace(path.begin(), path.end(), '\\', '/');
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0) {
            set.others.emplace_back(content / path, path);
            continue;
        }
        Picture picture;
        if (!ReadPng(content / path, buffers.View(), picture)) {
            std::cerr << "cannot read the level's picture " << path << "\n";
            return false;
        }
        set.bytes += static_cast<long long>(picture.width) * picture.height * 4;
        set.originals.push_back(content / path);
        set.toolPaths.push_back(path);
    }
    if (set.originals.empty()) {
        std::cerr << "the level names no .png picture\n";
        return false;
    }
    return true;
}

} // namespace

// bench_slicewright [picture count] [repeats] [side]
// bench_slicewright --level <content folder> <level file> [repeats]
int main(int argc, char** argv)
{
    const bool levelMode = argc > 1 && std::string(argv[1]) == "--level";
    if (levelMode && argc < 4) {
        std::cerr << "usage: bench_slicewright --level <content folder> <level file> [repeats]\n";
        return 2;
    }
    const int count = !levelMode && argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const int repeatArgument = levelMode ? 4 : 2;
    const int repeats = argc > repeatArgument ? std::max(1, std::atoi(argv[repeatArgument])) : 3;
    const int side = !levelMode && argc > 3 ? std::max(16, std::atoi(argv[3])) : 0;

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

    CropSet set;
    if (levelMode ? !LevelSet(argv[2], argv[3], set) : !GeneratedSet(count, side, scratch / "originals", set)) {
        return 1;
    }
    const size_t pictures = set.originals.size();

    const fs::path toolFolder = scratch / "tool";
    const fs::path magickFolder = scratch / "magick";
    std::vector<double> toolTimes;
    std::vector<double> toolProcessor;
    std::vector<double> magickTimes;
    std::vector<double> ratios;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        // Fresh copies each time: the tool crops in place.
        fs::remove_all(toolFolder);
        fs::remove_all(magickFolder);
        fs::create_directories(magickFolder);
        for (size_t i = 0; i < pictures; ++i) {
            const fs::path copy = toolFolder / set.toolPaths[i];
            fs::create_directories(copy.parent_path());
            fs::copy_file(set.originals[i], copy);
        }
        for (const auto& [file, path] : set.others) {
            fs::create_directories((toolFolder / path).parent_path());
            fs::copy_file(file, toolFolder / path);
        }
        fs::create_directories((toolFolder / set.levelPath).parent_path());
        std::ofstream(toolFolder / set.levelPath, std::ios::binary) << set.levelText;

        std::vector<std::string> magick = {"convert"};
        for (const fs::path& original : set.originals) {
            magick.push_back(original.string());
        }
        magick.insert(magick.end(), {"-trim", "+repage", (magickFolder / "p%d.png").string()});

        const double processorBefore = ChildrenSeconds();
        const auto toolStart = std::chrono::steady_clock::now();
        const int toolExit = Run({SLICEWRIGHT_PROGRAM, set.levelPath}, toolFolder.string());
        const auto toolEnd = std::chrono::steady_clock::now();
        const double processorAfter = ChildrenSeconds();
        const int magickExit = Run(magick);
        const auto magickEnd = std::chrono::steady_clock::now();
        if (toolExit != 0 || magickExit != 0) {
            std::cerr << "a run failed: slicewright " << toolExit << ", convert " << magickExit << "\n";
            return 1;
        }
        toolTimes.push_back(Seconds(toolEnd - toolStart) * 1000.0);
        toolProcessor.push_back((processorAfter - processorBefore) * 1000.0);
        magickTimes.push_back(Seconds(magickEnd - toolEnd) * 1000.0);
        ratios.push_back(magickTimes.back() / toolTimes.back());
    }

    // Both must have kept the same pixels.
    const OwnedDecodeBuffers buffers(16u << 20);
    for (size_t i = 0; i < pictures; ++i) {
        const std::string& name = set.toolPaths[i];
        Picture tool;
        Picture magick;
        if (!ReadPng(toolFolder / name, buffers.View(), tool) ||
            !ReadPng(magickFolder / ("p" + std::to_string(i) + ".png"), buffers.View(), magick)) {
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

    const auto print = [](const char* what, const Spread& s) {
        std::printf("%-30s %8.1f ms (%.1f-%.1f)\n", what, s.median, s.least, s.most);
    };
    std::printf("%zu pictures%s, %.1f MB of pixels, median of %d runs (least-greatest), same crop from both\n",
        pictures, levelMode ? (" of " + set.levelPath).c_str() : "", static_cast<double>(set.bytes) / 1e6, repeats);
    print("slicewright:", SpreadOf(toolTimes));
    print("  its processor time:", SpreadOf(toolProcessor));
    print("convert -trim +repage:", SpreadOf(magickTimes));
    const Spread ratio = SpreadOf(ratios);
    std::printf("ratio convert / slicewright, run by run: %.2f (%.2f-%.2f)\n", ratio.median, ratio.least, ratio.most);
    return 0;
}
