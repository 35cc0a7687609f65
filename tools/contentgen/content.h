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

// The record of the last run: the written paths, one a line. Throws
// std::runtime_error when it cannot be written.
void WriteStamp(const std::string& stampFile, const std::vector<std::string>& written);

// Why the content below `outputDir` must be made again, or an empty text when
// it need not: the stamp is missing or lists nothing, or a file it lists is
// missing or older than one of the inputs (the generator, the outline fonts).
std::string StaleReason(const std::string& outputDir, const std::string& stampFile,
    const std::vector<std::string>& inputs);

} // namespace ContentGen
