/*
 * Helpers that compare a folder before and after a run, and that run the tool inside the test
 * process. Snapshot maps each regular file's relative path, hidden files included, to its content.
 * Changes lists the paths whose content differs or that exist on only one side. RunInFolder calls
 * RunSlicewright from the level folder and captures its output.
 */
#include "tests/tools/slicewright/level_folder.h"

#include "tests/support/temp_folder.h"
#include "tests/tools/slicewright/stream_capture.h"

#include <filesystem>
#include <iostream>

Files Snapshot(const std::string& folder)
{
    Files files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), folder).string()] = ReadWholeFile(entry.path().string());
        }
    }
    return files;
}

std::vector<std::string> Changes(const Files& before, const Files& after)
{
    std::vector<std::string> changed;
    for (const auto& file : before) {
        const auto now = after.find(file.first);
        // A file that vanished or changed is listed here, and a new file in the second loop. An
        // empty result therefore means both snapshots are identical.
        if (now == after.end() || now->second != file.second) {
            changed.push_back(file.first);
        }
    }
    for (const auto& file : after) {
        if (before.count(file.first) == 0) {
            changed.push_back(file.first);
        }
    }
    return changed;
}

ProgramResult RunInFolder(const std::string& folder, const std::vector<std::string>& args,
    const Slicewright::RunHooks& hooks)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    // The working folder is shared by the whole process, so it is set only for the run and
    // restored afterwards. Relative paths in args are resolved against it.
    std::filesystem::current_path(folder);
    std::vector<const char*> argv = {"slicewright"};
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    ProgramResult result;
    {
        StreamCapture out(std::cout);
        StreamCapture err(std::cerr);
        result.exitCode = Slicewright::RunSlicewright(static_cast<int>(argv.size()), argv.data(), hooks);
        result.out = out.Text();
        result.err = err.Text();
    }
    std::filesystem::current_path(previous);
    return result;
}
