// contentgen: writes the generated pictures, bitmap fonts and sounds of the
// sample content into a data folder.
//
//   contentgen [--font-dir DIR] OUTPUT_DIR

#include "tools/contentgen/content.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    std::string fontDir = "/usr/share/fonts/truetype/dejavu";
    std::string outputDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--font-dir" && i + 1 < argc) {
            fontDir = argv[++i];
        } else if (outputDir.empty() && !arg.empty() && arg[0] != '-') {
            outputDir = arg;
        } else {
            outputDir.clear();
            break;
        }
    }
    if (outputDir.empty()) {
        std::fprintf(stderr, "Usage: contentgen [--font-dir DIR] OUTPUT_DIR\n");
        return 2;
    }
    try {
        const auto written = ContentGen::GenerateContent(outputDir, fontDir);
        std::printf("contentgen: wrote %zu files to %s\n", written.size(), outputDir.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contentgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
