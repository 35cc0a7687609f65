#pragma once

#include <string>
#include <vector>

// Runs the real slicewright program and collects what it writes.
struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

struct ProgramOptions {
    // The working folder of the run.
    std::string folder;
    // A limit on the size of every file the program writes (bytes); 0 for none.
    long fileSizeLimit = 0;
    // Runs as the unprivileged user "nobody" when the tests run as root, so
    // that folder permissions count.
    bool unprivileged = false;
};

ProgramResult RunSlicewrightProgram(const std::vector<std::string>& args, const ProgramOptions& options);
