#include "tools/slicewright/check.h"

#include "engine/core/conversions.h"

#include <exception>
#include <iostream>

namespace Slicewright {

void ShowMessageBox(const std::string& text)
{
    std::cerr << text << std::endl;
}

void AssertionFailed(const std::string& title, const std::string& condition, const char* file, int line)
{
    // A second report in the middle of unwinding would end the process
    // before the first one has cleaned up.
    if (std::uncaught_exceptions() > 0) {
        return;
    }
    ShowMessageBox(title + ": " + condition + "\n\n" + file + ", line " + IntToString(line));
    throw RunAborted{1};
}

} // namespace Slicewright
