#pragma once

#include <string>

namespace Slicewright {

// The tool stops on the first broken precondition. The report is written at
// once; the exception then unwinds the run, so that temporary files are
// removed before the process ends with the exit code.
struct RunAborted {
    int exitCode;
};

// The console's stand-in for a message box: the text on the error stream.
void ShowMessageBox(const std::string& text);

// Reports a failed check ("<title>: <condition>", a blank line, then the
// source file and its line) and ends the run with exit code 1. While an
// exception is already unwinding, it reports nothing and returns.
void AssertionFailed(const std::string& title, const std::string& condition, const char* file, int line);

inline void Check(bool ok, const std::string& condition, const char* file, int line)
{
    if (!ok) {
        AssertionFailed("Assertion failed", condition, file, line);
    }
}

} // namespace Slicewright

// `condition` is the text the report names.
#define SLICEWRIGHT_CHECK(ok, condition) ::Slicewright::Check((ok), (condition), __FILE__, __LINE__)
