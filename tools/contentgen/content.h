#pragma once

// The catalogue of the sample content: every file the generator writes.

#include <string>
#include <vector>

namespace ContentGen {

// Writes every font, picture and sound below `outputDir`, creating folders as
// needed, and returns the written paths relative to it ("/"-separated) in the
// order written. The outline fonts are read from `fontDir`. Throws
// std::runtime_error with a readable message when a file cannot be read or
// written.
std::vector<std::string> GenerateContent(const std::string& outputDir, const std::string& fontDir);

} // namespace ContentGen
