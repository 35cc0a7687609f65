#pragma once

#include "tests/tools/slicewright/program_runner.h"
#include "tools/slicewright/cropping_run.h"

#include <map>
#include <string>
#include <vector>

// Every file below a folder (hidden ones too) with its content, by its path
// relative to the folder.
using Files = std::map<std::string, std::string>;
Files Snapshot(const std::string& folder);

// The names of the files that differ, came or went between two snapshots.
std::vector<std::string> Changes(const Files& before, const Files& after);

// The tool's run inside the test process, which starts much faster than the
// program, in `folder` as the working folder.
ProgramResult RunInFolder(const std::string& folder, const std::vector<std::string>& args,
    const Slicewright::RunHooks& hooks = Slicewright::RunHooks());
