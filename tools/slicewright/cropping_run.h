#pragma once

#include <functional>

namespace Slicewright {

// Points at which tests stop a run the way a signal or a kill would.
struct RunHooks {
    // After the new version of the n-th cropped picture (from 1) was written
    // beside it.
    std::function<void(int)> pictureStaged;
    // During the final step: 0 once the journal is written, n once the n-th
    // file is in place (the level file last), and the count of files + 1
    // once the journal is removed.
    std::function<void(int)> finalStep;
};

// The whole run on one hidden-object level file: `argv` as main gets it,
// with the level file's path as the only argument. Every picture the level
// uses is measured and checked and every position worked out before any file
// changes; then the cropped pictures and the level file replace the old ones
// together, through a journal that the next run finishes when this one is
// killed part-way. SIGINT, SIGTERM and SIGHUP stop the run between two steps
// and remove what it made. Reports go to the console's output and error
// streams; the result is the exit code (0 success, 1 failure, with every file
// left as it was).
int RunSlicewright(int argc, const char* const* argv, const RunHooks& hooks = RunHooks());

} // namespace Slicewright
