#pragma once

#include <string>
#include <vector>

namespace Platform {

// Starts `program` (looked up on PATH when it holds no "/") with the
// argument vector `args` (args[0] is the name the program sees for itself)
// and this process's environment, and returns at once. No shell is
// involved. The child is reaped when it ends, so it never lingers as a
// zombie. False when it could not be started.
bool StartDetached(const std::string& program, const std::vector<std::string>& args);

// Hands a web link or a folder's absolute path to the desktop's opener
// ("xdg-open"), which shows it in the browser or the file manager. False
// when the opener could not be started (none installed); what the opener
// then does is not waited for.
bool OpenWithDesktop(const std::string& target);

} // namespace Platform
