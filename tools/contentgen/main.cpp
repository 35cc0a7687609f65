// contentgen: writes the generated pictures, bitmap fonts and sounds of the
// sample content into a data folder.
//
//   contentgen [--font-dir DIR] [--stamp FILE] OUTPUT_DIR
//
// With a stamp, the run records the files it wrote there, and a later run
// writes nothing while every recorded file is there and newer than the
// generator and its outline fonts.

#include "tools/contentgen/content.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::string fontDir = "/usr/share/fonts/truetype/dejavu";
    std::string outputDir;
    std::string stampFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--font-dir" && i + 1 < argc) {
            fontDir = argv[++i];
        } else if (arg == "--stamp" && i + 1 < argc) {
            stampFile = argv[++i];
        } else if (outputDir.empty() && !arg.empty() && arg[0] != '-') {
            outputDir = arg;
        } else {
            outputDir.clear();
            break;
        }
    }
    if (outputDir.empty()) {
        std::fprintf(stderr, "Usage: contentgen [--font-dir DIR] [--stamp FILE] OUTPUT_DIR\n");
        return 2;
    }
    try {
        if (!stampFile.empty()) {
            const std::vector<std::string> inputs = { "/proc/self/exe", fontDir + "/DejaVuSans.ttf",
                fontDir + "/DejaVuSans-Bold.ttf", fontDir + "/DejaVuSerif-Bold.ttf" };
            const std::string reason = ContentGen::StaleReason(outputDir, stampFile, inputs);
            if (reason.empty()) {
                return 0;
            }
            std::printf("contentgen: %s\n", reason.c_str());
        }
        const auto written = ContentGen::GenerateContent(outputDir, fontDir);
        if (!stampFile.empty()) {
            ContentGen::WriteStamp(stampFile, written);
        }
        std::printf("contentgen: wrote %zu files to %s\n", written.size(), outputDir.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contentgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
