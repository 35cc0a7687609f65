#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Platform {

// Starts `program` with the argument vector `args` (args[0] is the name the
// program sees for itself) and this process's environment, in `folder` as its
// working folder (the current one when `folder` is empty), and waits until it
// ends. No shell is involved: every argument reaches the program exactly as
// given, whatever blanks or quotes it holds.
// Returns the program's exit code (128 + the signal number when a signal ended
// it), or nothing when it could not be started (a missing or non-executable
// program, a missing folder).
std::optional<int> RunProcessAndWait(const std::string& program, const std::vector<std::string>& args,
    const std::string& folder);

// The full path of the running program with every link resolved (as the
// system knows it, not as it was called); empty when it cannot be read.
std::string OwnProgramPath();

} // namespace Platform
