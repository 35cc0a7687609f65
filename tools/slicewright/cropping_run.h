#pragma once

namespace Slicewright {

// The whole run on one hidden-object level file: `argv` as main gets it,
// with the level file's path as the only argument. Every picture the level
// uses is measured and checked and every position worked out before any file
// changes; then the cropped pictures and the level file replace the old ones
// together. Reports go to the console's output and error streams; the result
// is the exit code (0 success, 1 failure, with every file left as it was).
int RunSlicewright(int argc, const char* const* argv);

} // namespace Slicewright
